// Fuzz target: the input parsing of `quelvar-dict build` (CC-CEDICT text and plain lists),
// followed by writing the dictionary and opening it the way the program does. Every entry
// the builder reports as written must come back with its title and text.
//
// Input: [flags:1][the input file]. Flags: bits 0-1 the format (0 detect, 1 CC-CEDICT,
// 2 plain list), bit 2 the tree index format.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "builder/build_cedict.h"
#include "builder/build_encoding.h"
#include "builder/build_source.h"
#include "builder/build_writer.h"
#include "dict/dict.h"
#include "fuzz_support.h"

namespace {

using TitleAndText = std::pair<std::string, std::string>;

void CollectEntries(const CDict& dict, const CDictIndex& node, std::vector<TitleAndText>& out,
                    size_t& groups, CDict& reader) {
    for (const IndexEntry& entry : node.entries) {
        if (entry.IsGroup()) {
            ++groups;
            const CDictIndex* child = node.Child(entry);
            FUZZ_CHECK(child && !child->entries.empty());  // no empty groups
            CollectEntries(dict, *child, out, groups, reader);
            continue;
        }
        std::string text;
        reader.ReadContent(entry.contentOffset, text);
        std::string_view title = dict.GetTitle(entry.titleOffset);
        FUZZ_CHECK(static_cast<int32_t>(title.size()) == entry.titleLength);
        out.emplace_back(std::string(title), text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = qvfuzz::ScratchDir();
    static const std::string input = dir + "/input.txt";
    static const std::string outDir = dir + "/out";
    qvfuzz::ByteReader in(data, size);
    const uint8_t flags = in.Byte();
    const InputFormat formats[4] = {InputFormat::kDetect, InputFormat::kCedict, InputFormat::kList,
                                    InputFormat::kDetect};
    const InputFormat format = formats[flags & 3];
    const bool tree = flags & 4;
    const std::string_view text = in.Rest();
    qvfuzz::PutFile(input, text);

    // The pieces on their own, line by line: none may throw anything but BuildError.
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        std::optional<SourceEntry> cedict = ParseCedictLine(line);
        if (cedict)
            FUZZ_CHECK(!cedict->title.empty());
        try {
            SourceEntry entry = ParseListLine(line);
            FUZZ_CHECK(!entry.title.empty() && entry.groups.size() == 1);
        } catch (const BuildError&) {
        }
        start = end + 1;
    }

    std::vector<TitleAndText> expected;
    BuildStats stats;
    try {
        DictWriter writer(outDir, "fz", tree);
        ReadSource(input, format, [&](SourceEntry&& entry) {
            FUZZ_CHECK(!entry.title.empty());
            FUZZ_CHECK(entry.text.find(u'\0') == std::u16string::npos);
            if (HasGbkForm(entry.title)) {
                size_t unmappable = 0;
                std::string title = EncodeGbk(entry.title, unmappable);
                std::string body = EncodeGbk(entry.text, unmappable);
                expected.emplace_back(title, body);
            }
            writer.Add(entry);
        });
        writer.Finish(u"fuzz");
        stats = writer.stats();
    } catch (const BuildError&) {
        return 0;  // refused input: nothing to read back
    }
    FUZZ_CHECK(stats.entries == expected.size());

    CDict dict;
    dict.indexPath = qvfuzz::Device(outDir + "/fz_index.dat");
    dict.titlePath = qvfuzz::Device(outDir + "/fz_title.dat");
    dict.contentPath = qvfuzz::Device(outDir + "/fz_content.dat");
    dict.Open();
    // A dictionary without entries has an empty title file, which cannot be mapped.
    FUZZ_CHECK(dict.opened == (stats.entries > 0));
    std::vector<TitleAndText> loaded;
    size_t groups = 0;
    CollectEntries(dict, dict.root, loaded, groups, dict);
    FUZZ_CHECK(groups == (tree ? stats.groups : 0));
    if (!tree) {
        FUZZ_CHECK(loaded == expected);  // the flat format keeps the input's order
    } else {
        std::sort(loaded.begin(), loaded.end());
        std::sort(expected.begin(), expected.end());
        FUZZ_CHECK(loaded == expected);
    }
    return 0;
}
