#include "keys/key_making.h"

#include <algorithm>
#include <optional>

#include "frequency/entry_rank.h"
#include "keys/frequency_source.h"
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

// The part of a text after its first line.
std::string_view AfterFirstLine(std::string_view text) {
    const size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos)
        return {};
    return text.substr(
        text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1);
}

struct KeyMaking {
    CDict& dict;
    const AlternateHeadwords* alternates;
    const FrequencyFile* frequency;       // null: every rank is kNoRank
    std::optional<TitleScripts> scripts;  // the titles' scripts, counted with a frequency file
    KeyWriter writer;
    std::string text;  // a text read from the file when the content file is not mapped
    std::vector<std::string_view> forms;
    std::vector<PinyinSyllable> syllables;

    void AddEntry(const IndexEntry& entry) {
        bool inPlace = false;
        std::string_view content = dict.GetContentInPlace(entry.contentOffset, inPlace);
        if (!inPlace) {
            dict.ReadContent(entry.contentOffset, text);
            content = text;
        }
        content = content.substr(0, std::min(content.find('\0'), content.size()));
        const bool pinyin =
            ReadPinyinLine(content.data(), content.data() + content.size(), syllables);
        EntryRank rank = kNoRank;
        if (frequency) {
            const std::string_view title = dict.GetTitle(entry.titleOffset);
            scripts->Add(title);
            EntryReading reading;
            if (pinyin && syllables.size() == 1)
                reading = {syllables[0].letters, syllables[0].tone};
            rank =
                RankEntry(*frequency, title, pinyin && syllables.size() == 1 ? &reading : nullptr,
                          pinyin ? AfterFirstLine(content) : content);
        }
        const uint32_t walk = writer.AddPlace(entry, rank);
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
        if (pinyin) {
            std::string letters;
            for (const PinyinSyllable& syllable : syllables)
                letters += syllable.letters;
            if (!letters.empty())
                writer.AddPinyin(walk, letters);
        }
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
    // A frequency file that fails its checks gives no ranks, but the keys still name it, so
    // that they are not made again and again from it.
    std::shared_ptr<const FrequencyFile> frequency = FrequencyFileOf(sources.frequency);
    KeyMaking making{dict, alternates, frequency.get(), {}, {}, {}, {}, {}};
    if (frequency)
        making.scripts.emplace(*frequency);
    making.Walk(dict.root);
    // The ranks are made as the titles are counted, in the one walk; a dictionary they then
    // show to be titled in traditional characters keeps none of them.
    if (making.scripts && making.scripts->Traditional())
        making.writer.ClearRanks();
    const std::string_view titles(dict.titleView ? dict.titleView : "", dict.titleSize);
    return making.writer.Finish(sources, alternates != nullptr, titles);
}
