/*
 * Turns a title's frequency level and its senses' text into one small sortable number, and tallies
 * which script a dictionary's titles use. RankEntry takes the level from the frequency file,
 * lowers it for a single character whose reading is known, and adds the bit that SensesOnlyPoint
 * decides. All text is handled as raw GBK bytes. Only TitleScripts keeps state: its counts grow
 * with each Add, so its verdict holds for just the titles added so far.
 */
#include "frequency/entry_rank.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frequency/frequency_file.h"
#include "frequency/frequency_format.h"

namespace ff = frequency_format;

namespace {

// The GBK bytes that begin the line of traditional forms our builder writes.
constexpr std::string_view kTraditionalMark = "\xB7\xB1\xCC\xE5\xA3\xBA";  // "繁体："

// The closing blank is part of each match, so "seeing double" is not taken for "see ".
constexpr std::string_view kPointerKinds[] = {
    "surname ", "variant of ", "old variant of ", "see ", "used in ", "abbr. for ",
};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A leading "1. " (digits, a full stop and a blank) passed over.
std::string_view WithoutNumber(std::string_view line) {
    size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    // A blank must follow the full stop: "1. see X" becomes "see X", while "3.5 metres" stays
    // whole.
    if (digits > 0 && digits + 1 < line.size() && line[digits] == '.' &&
        (line[digits + 1] == ' ' || line[digits + 1] == '\t'))
        return Trim(line.substr(digits + 2));
    return line;
}

bool PointsOnly(std::string_view sense) {
    return std::any_of(
        std::begin(kPointerKinds), std::end(kPointerKinds), [&](std::string_view kind) {
            return sense.size() > kind.size() && sense.substr(0, kind.size()) == kind;
        });
}

}  // namespace

// One sense of another kind settles the answer: "1. variant of X; see Y" gives true, "see X; to
// run" gives false at its second sense.
bool SensesOnlyPoint(std::string_view senses) {
    bool any = false;
    for (size_t at = 0; at <= senses.size();) {
        size_t end = senses.find('\n', at);
        if (end == std::string_view::npos)
            end = senses.size();
        std::string_view line = Trim(senses.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line.substr(0, kTraditionalMark.size()) == kTraditionalMark)
            continue;
        line = WithoutNumber(line);
        // GBK's trail bytes are 0x40 or more, so every ";" and parenthesis is a character.
        int depth = 0;
        size_t start = 0;
        for (size_t i = 0; i <= line.size(); ++i) {
            // A ";" is supplied past the end to close the last sense, even inside an unclosed
            // parenthesis: "see A (b; c" is one sense.
            const char c = i < line.size() ? line[i] : ';';
            if (c == '(')
                ++depth;
            else if (c == ')' && depth > 0)
                --depth;
            if (c != ';' || (depth > 0 && i < line.size()))
                continue;
            const std::string_view sense = Trim(line.substr(start, i - start));
            start = i + 1;
            if (sense.empty())
                continue;
            if (!PointsOnly(sense))
                return false;
            any = true;
        }
    }
    return any;
}

EntryRank RankEntry(const FrequencyFile& frequency, std::string_view title,
                    const EntryReading* reading, std::string_view senses) {
    int level = frequency.WordLevel(title);
    // An unlisted title must stay at level 0; the floor of 1 below would otherwise lift it.
    if (level > 0 && reading && title.size() == 2) {
        const FrequencyFile::CharacterReadings found = frequency.Readings(title);
        if (!found.readings.empty()) {
            // 0 can mean "not found" because a loaded file holds no share of 0.
            uint32_t share = 0;
            for (const FrequencyFile::Reading& r : found.readings) {
                if (r.letters == reading->letters && r.tone == reading->tone)
                    share = r.share;
            }
            // A reading the counts never met is taken as half a use of them.
            const double part = share ? static_cast<double>(share) / ff::kWholeShare
                                      : 0.5 / std::max<uint32_t>(found.uses, 1);
            // A quarter of the uses costs 8 * 2 = 16 levels, so 100 becomes 84. A reading not
            // listed, with 50 uses counted, has part 0.01 and costs 53.
            level += static_cast<int>(std::lround(ff::kLevelsPerDoubling * std::log2(part)));
            level = std::max(level, 1);  // still above the words the file does not list
        }
    }
    // Levels end at 255, below the 0x100 bit, so the two parts cannot overlap: level 84 gives 340,
    // or 84 for a pointer.
    const EntryRank pointer = SensesOnlyPoint(senses) ? 0 : kMoreThanAPointer;
    return static_cast<EntryRank>(pointer | static_cast<EntryRank>(level));
}

void TitleScripts::Add(std::string_view title) {
    for (size_t i = 0; i < title.size(); ++i) {
        const auto lead = static_cast<uint8_t>(title[i]);
        if (lead < 0x81 || lead == 0xFF || i + 1 == title.size())
            continue;  // one byte (ASCII, 0x80 or 0xFF)
        // The trail byte is consumed here; left in place, one of 0x81 or more would be read as the
        // next lead byte.
        const auto code = static_cast<uint16_t>(lead << 8 | static_cast<uint8_t>(title[++i]));
        switch (frequency_.ScriptOf(code)) {
            case CharacterScript::kTraditionalOnly:
                ++traditional_;
                break;
            case CharacterScript::kSimplifiedOnly:
                ++simplified_;
                break;
            case CharacterScript::kBoth:
                break;
        }
    }
}
