#include "keys/key_making.h"

#include <algorithm>

#include "keys/pinyin_line.h"

std::string ReadingKeyOf(const char* text, const char* end) {
    std::vector<PinyinSyllable> syllables;
    if (!ReadPinyinLine(text, end, syllables))
        return {};
    std::string letters;
    for (const PinyinSyllable& syllable : syllables)
        letters += syllable.letters;
    return letters;
}

namespace {

struct KeyMaking {
    CDict& dict;
    const AlternateHeadwords* alternates;
    KeyWriter writer;
    std::string text;  // a text read from the file when the content file is not mapped
    std::vector<std::string_view> forms;

    void AddEntry(const IndexEntry& entry) {
        const uint32_t walk = writer.AddPlace(entry);
        writer.AddTitle(walk);
        if (alternates) {
            auto found = alternates->find(entry.titleOffset);
            if (found != alternates->end()) {
                const std::string_view title = dict.GetTitle(entry.titleOffset);
                forms.clear();
                for (const std::string& form : found->second) {
                    if (form != title && std::find(forms.begin(), forms.end(), form) == forms.end())
                        forms.push_back(form);
                }
                for (std::string_view form : forms)
                    writer.AddAlternate(walk, form);
            }
        }
        bool inPlace = false;
        std::string_view content = dict.GetContentInPlace(entry.contentOffset, inPlace);
        if (!inPlace) {
            dict.ReadContent(entry.contentOffset, text);
            content = text;
        }
        const std::string reading = ReadingKeyOf(content.data(), content.data() + content.size());
        if (!reading.empty())
            writer.AddPinyin(walk, reading);
    }

    void Walk(const CDictIndex& node) {
        for (const IndexEntry& entry : node.entries) {
            if (entry.IsGroup()) {
                if (const CDictIndex* child = node.Child(entry))
                    Walk(*child);
            } else {
                AddEntry(entry);
            }
        }
    }
};

}  // namespace

std::string MakeKeyFile(CDict& dict, const KeySources& sources,
                        const AlternateHeadwords* alternates) {
    KeyMaking making{dict, alternates, {}, {}, {}};
    making.Walk(dict.root);
    const std::string_view titles(dict.titleView ? dict.titleView : "", dict.titleSize);
    return making.writer.Finish(sources, alternates != nullptr, titles);
}
