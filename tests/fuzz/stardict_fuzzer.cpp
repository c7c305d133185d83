// Fuzz target: the StarDict reader of `quelvar-dict build --stardict`. The .ifo, .idx and .syn
// are parsed on their own, and the fields of every word; each parse that succeeds must give
// back exactly the bytes it read. Then the same files are converted whole, as the command
// does, and the dictionary is opened the way the program opens one: the conversion must
// succeed exactly when the pieces did, with every kept headword in order and its text.
//
// Input: [flags:1][ifo length:2][idx length:2][syn length:2][ifo][idx][syn][dict: the rest].
// Flags: bit 0 the idx is written as .idx.gz (and inflated), bit 1 the dict as .dict.dz, bit
// 2 a .syn is written, bit 3 the tree index format.
#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "builder/build_encoding.h"
#include "builder/build_writer.h"
#include "builder/gzip_inflate.h"
#include "builder/stardict_fields.h"
#include "builder/stardict_import.h"
#include "builder/stardict_reader.h"
#include "dict/dict.h"
#include "fuzz_support.h"

namespace {

std::string BigEndian(uint64_t value, int bytes) {
    std::string out;
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out += static_cast<char>(value >> shift & 0xFF);
    return out;
}

// A text as the content file holds it: no zero byte, every CR followed by LF and every LF
// preceded by CR.
void CheckText(const std::string& text) {
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r')
            FUZZ_CHECK(i + 1 < text.size() && text[i + 1] == '\n');
        if (text[i] == '\n')
            FUZZ_CHECK(i > 0 && text[i - 1] == '\r');
    }
}

struct Expected {
    std::string title;  // GBK
    std::string text;   // GBK
};

// Everything the conversion must find, from the pieces; nothing when a piece is refused.
std::optional<std::vector<Expected>> ParsePieces(std::string_view ifo, std::string_view idxFile,
                                                 std::string_view syn, bool hasSyn,
                                                 std::string_view dictFile, uint8_t flags) {
    if (ifo.find('\0') != std::string_view::npos)
        return std::nullopt;  // refused as a whole file
    try {
        StarDictInfo info = ParseStarDictIfo(ifo, "fz.ifo");
        FUZZ_CHECK(info.version == "2.4.2" || info.version == "3.0.0");
        FUZZ_CHECK(!info.bookName.empty());
        FUZZ_CHECK(info.offsetBits == 32 || info.offsetBits == 64);
        FUZZ_CHECK(info.offsetBits == 32 || info.version == "3.0.0");

        std::string idx(idxFile);
        if (flags & 1) {
            Inflated inflated = InflateGzip(idxFile, "fz.idx.gz", {info.idxFileSize, true});
            FUZZ_CHECK(inflated.total == inflated.data.size());
            FUZZ_CHECK(inflated.total <= info.idxFileSize);
            idx = std::move(inflated.data);
        }
        std::vector<StarDictWord> words = ParseStarDictIdx(idx, info, "fz.idx");
        FUZZ_CHECK(words.size() == info.wordCount);
        std::string again;
        for (const StarDictWord& word : words) {
            FUZZ_CHECK(!word.word.empty() && word.word.find('\0') == std::string_view::npos);
            again += std::string(word.word) + '\0' + BigEndian(word.offset, info.offsetBits / 8) +
                     BigEndian(word.size, 4);
        }
        FUZZ_CHECK(again == idx);

        std::vector<StarDictSynonym> synonyms;
        if (hasSyn) {
            synonyms = ParseStarDictSyn(syn, info, "fz.syn");
            again.clear();
            for (const StarDictSynonym& synonym : synonyms) {
                FUZZ_CHECK(synonym.index < info.wordCount);
                again += std::string(synonym.word) + '\0' + BigEndian(synonym.index, 4);
            }
            FUZZ_CHECK(again == syn);
        }

        std::string dict(dictFile);
        if (flags & 2) {
            Inflated inflated = InflateGzip(dictFile, "fz.dict.dz");
            FUZZ_CHECK(inflated.total == inflated.data.size());
            dict = std::move(inflated.data);
        }
        std::vector<std::string> texts;
        for (const StarDictWord& word : words) {
            if (word.offset > dict.size() || word.size > dict.size() - word.offset)
                return std::nullopt;
            std::string_view block =
                std::string_view(dict).substr(static_cast<size_t>(word.offset), word.size);
            std::vector<StarDictField> fields = SplitStarDictFields(block, info.sameTypeSequence);
            for (const StarDictField& field : fields) {
                FUZZ_CHECK(field.data.data() >= block.data() &&
                           field.data.data() + field.data.size() <= block.data() + block.size());
                if (KindOfField(field) == StarDictFieldKind::kMarkup) {
                    FUZZ_CHECK(TextWithoutMarkup(field.data, field.type).size() <=
                               field.data.size());
                }
            }
            size_t skipped = 0;
            std::string text = StarDictText(fields, skipped);
            CheckText(text);
            size_t unmappable = 0;
            texts.push_back(EncodeGbk(Utf16FromUtf8(text), unmappable));
        }

        // Each word, then the synonyms that name it; titles without a GBK form are left out.
        std::vector<Expected> expected;
        auto add = [&](std::string_view word, size_t block) {
            std::u16string title = Utf16FromUtf8(word);
            if (HasGbkForm(title)) {
                size_t unmappable = 0;
                expected.push_back({EncodeGbk(title, unmappable), texts[block]});
            }
        };
        for (size_t i = 0; i < words.size(); ++i) {
            add(words[i].word, i);
            for (const StarDictSynonym& synonym : synonyms) {
                if (synonym.index == i)
                    add(synonym.word, i);
            }
        }
        return expected;
    } catch (const BuildError&) {
        return std::nullopt;
    }
}

void Collect(CDict& dict, const CDictIndex& node, std::vector<Expected>& out) {
    for (const IndexEntry& entry : node.entries) {
        if (entry.IsGroup()) {
            const CDictIndex* child = node.Child(entry);
            FUZZ_CHECK(child != nullptr);
            Collect(dict, *child, out);
            continue;
        }
        std::string text;
        dict.ReadContent(entry.contentOffset, text);
        out.push_back({std::string(dict.GetTitle(entry.titleOffset)), text});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = qvfuzz::ScratchDir();
    static const std::string base = dir + "/fz";
    static const std::string outDir = dir + "/out";
    qvfuzz::ByteReader in(data, size);
    const uint8_t flags = in.Byte();
    const uint16_t ifoLength = in.U16();
    const uint16_t idxLength = in.U16();
    const uint16_t synLength = in.U16();
    const std::string_view ifo = in.Bytes(ifoLength);
    const std::string_view idx = in.Bytes(idxLength);
    const std::string_view syn = in.Bytes(synLength);
    const std::string_view dict = in.Rest();
    const bool hasSyn = flags & 4;
    const bool tree = flags & 8;

    std::optional<std::vector<Expected>> expected = ParsePieces(ifo, idx, syn, hasSyn, dict, flags);

    for (const char* suffix : {".idx", ".idx.gz", ".dict", ".dict.dz", ".syn"})
        qvfuzz::RemovePath(base + suffix);
    qvfuzz::PutFile(base + ".ifo", ifo);
    qvfuzz::PutFile(base + (flags & 1 ? ".idx.gz" : ".idx"), idx);
    qvfuzz::PutFile(base + (flags & 2 ? ".dict.dz" : ".dict"), dict);
    if (hasSyn)
        qvfuzz::PutFile(base + ".syn", syn);

    std::optional<StarDictBook> book;
    try {
        book.emplace(base + ".ifo");
    } catch (const BuildError&) {
    }
    FUZZ_CHECK(book.has_value() == expected.has_value());
    if (!book)
        return 0;

    BuildStats stats;
    try {
        DictWriter writer(outDir, "fz", tree);
        book->AddTo(writer);
        writer.Finish(u"fuzz");
        stats = writer.stats();
    } catch (const BuildError&) {
        // Only a dictionary without entries is refused at this size.
        FUZZ_CHECK(expected->empty());
        return 0;
    }
    FUZZ_CHECK(stats.entries == expected->size());
    FUZZ_CHECK(stats.entries + stats.leftOut == book->words() + book->synonyms());

    CDict opened;
    opened.indexPath = qvfuzz::Device(outDir + "/fz_index.dat");
    opened.titlePath = qvfuzz::Device(outDir + "/fz_title.dat");
    opened.contentPath = qvfuzz::Device(outDir + "/fz_content.dat");
    opened.Open();
    FUZZ_CHECK(opened.opened);
    std::vector<Expected> loaded;
    Collect(opened, opened.root, loaded);
    FUZZ_CHECK(loaded.size() == expected->size());
    if (tree) {
        // The groups reorder the entries; each still comes with its own text.
        auto byTitleAndText = [](const Expected& a, const Expected& b) {
            return std::tie(a.title, a.text) < std::tie(b.title, b.text);
        };
        std::sort(loaded.begin(), loaded.end(), byTitleAndText);
        std::sort(expected->begin(), expected->end(), byTitleAndText);
    }
    for (size_t i = 0; i < loaded.size(); ++i) {
        FUZZ_CHECK(loaded[i].title == (*expected)[i].title);
        FUZZ_CHECK(loaded[i].text == (*expected)[i].text);
    }
    return 0;
}
