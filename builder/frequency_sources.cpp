/*
 * Turns three kinds of UTF-8 text list into calls on a FrequencyWriter. Each reader loads its file
 * whole, walks it line by line through a callback, parses the fields strictly, converts words or
 * characters to GBK and returns a report of what was read and left out. The word and reading lists
 * go to the writer as they are parsed, so a malformed line throws after earlier lines have been
 * added. The variants list is gathered in full first, because a character's script depends on two
 * fields that stand on separate lines.
 */
#include "builder/frequency_sources.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "builder/build_encoding.h"
#include "builder/build_entry.h"
#include "frequency/frequency_writer.h"
#include "keys/pinyin_line.h"

namespace {

// The limit is tested before each append, so `bytes` never grows past kMaxListBytes; a file of
// exactly that size still passes.
std::string ReadWhole(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        throw BuildError(path + ": " + strerror(errno));
    std::string bytes;
    char block[1 << 16];
    size_t got;
    while ((got = fread(block, 1, sizeof block, file)) > 0) {
        if (bytes.size() + got > kMaxListBytes) {
            fclose(file);
            throw BuildError(path + ": larger than " + std::to_string(kMaxListBytes >> 20) +
                             " MiB");
        }
        bytes.append(block, got);
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // must be asked before fclose.
    const bool failed = ferror(file);
    fclose(file);
    if (failed)
        throw BuildError(path + ": cannot be read");
    return bytes;
}

// Calls `line` with each line of the file (without its LF and a CR before it) and its number,
// skipping empty ones and those that begin with "#".
template <typename Line>
void ForEachLine(const std::string& bytes, Line line) {
    // Skipped lines are counted too, so the number in an error message is the line's number in the
    // file.
    size_t number = 0;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            end = bytes.size();
        std::string_view text(bytes.data() + at, end - at);
        // Without a final LF, `end` is the size and `at` goes one past it, which ends the loop.
        at = end + 1;
        ++number;
        // The CR and the byte order mark come off before the test for empty and "#" lines;
        // otherwise a blank CRLF line, or a comment on a first line with a mark, would reach the
        // callback.
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (number == 1 && text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3);
        if (text.empty() || text[0] == '#')
            continue;
        line(text, number);
    }
}

// The number must fill the whole of `digits`: "12x", "-1", an empty field and a value beyond 64
// bits all give false.
bool ReadCount(std::string_view digits, uint64_t& count) {
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, count);
    return error == std::errc() && stop == end && !digits.empty();
}

std::string Where(const std::string& path, size_t line) {
    return path + ":" + std::to_string(line) + ": ";
}

// The GBK form of UTF-8 text, or empty when a character has none (or it is not UTF-8).
std::string GbkOf(std::string_view utf8) {
    std::u16string text = Utf16FromUtf8(utf8);
    // One character that cannot be converted rejects the whole text, so no word is stored with a
    // replacement in it. A U+FFFD that really stands in the input is rejected as well.
    if (text.find(u'\uFFFD') != std::u16string::npos || !HasGbkForm(text))
        return {};
    size_t unmappable = 0;
    return EncodeGbk(text, unmappable);
}

// A code point written "U+597D".
bool ReadCodePoint(std::string_view text, uint32_t& code) {
    if (text.size() < 3 || text.substr(0, 2) != "U+")
        return false;
    const char* end = text.data() + text.size();
    // Parsing starts after "U+" and must reach the end of the text, so "U+597D<" is refused, as is
    // anything above U+10FFFF.
    auto [stop, error] = std::from_chars(text.data() + 2, end, code, 16);
    return error == std::errc() && stop == end && code <= 0x10FFFF;
}

// The GBK form of one code point: two bytes, or empty when it has none.
std::string GbkOfCodePoint(uint32_t code) {
    std::u16string character;
    if (code < 0x10000) {
        character = std::u16string(1, static_cast<char16_t>(code));
    } else {
        // Beyond 16 bits UTF-16 needs a surrogate pair: U+20000 leaves 0x10000 after the
        // subtraction, giving 0xD840 and 0xDC00.
        character = {static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)),
                     static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF))};
    }
    size_t unmappable = 0;
    std::string gbk = HasGbkForm(character) ? EncodeGbk(character, unmappable) : std::string();
    // One-byte forms, such as those of ASCII characters, count as having none.
    return gbk.size() == 2 ? gbk : std::string();
}

}  // namespace

FrequencyListReport ReadWordCounts(const std::string& path, FrequencyWriter& writer) {
    FrequencyListReport report;
    const std::string bytes = ReadWhole(path);
    ForEachLine(bytes, [&](std::string_view line, size_t number) {
        const size_t space = line.find(' ');
        uint64_t count = 0;
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        // The count ends at the next space or at the end of the line: in "word 123 tag", `rest` is
        // "123 tag" and "123" is parsed. A line that begins with a space has no word and is
        // refused.
        if (space == 0 || space == std::string_view::npos ||
            !ReadCount(rest.substr(0, rest.find(' ')), count)) {
            throw BuildError(Where(path, number) + "not a line of a word and its count");
        }
        // Counted before the conversion, so `leftOut` is a part of `read`.
        ++report.read;
        const std::string gbk = GbkOf(line.substr(0, space));
        if (gbk.empty()) {
            ++report.leftOut;
            return;
        }
        writer.AddWord(gbk, count);
    });
    return report;
}

FrequencyListReport ReadHanyuPinlu(const std::string& path, FrequencyWriter& writer) {
    FrequencyListReport report;
    const std::string bytes = ReadWhole(path);
    ForEachLine(bytes, [&](std::string_view line, size_t number) {
        const size_t tab = line.find('\t');
        // The 12 characters are the field name and its tab, which is why the readings start at tab
        // + 13 below.
        if (tab == std::string_view::npos || line.substr(tab + 1, 12) != "kHanyuPinlu\t")
            return;
        const std::string_view point = line.substr(0, tab);
        uint32_t code = 0;
        if (!ReadCodePoint(point, code))
            throw BuildError(Where(path, number) + "not a code point: " + std::string(point));
        ++report.read;
        const std::string gbk = GbkOfCodePoint(code);
        if (gbk.empty()) {
            ++report.leftOut;
            return;
        }
        // "hǎo(6060) hāo(142)": each reading as a pinyin line reads it, with its count.
        std::string_view readings = line.substr(tab + 13);
        while (!readings.empty()) {
            const size_t space = readings.find(' ');
            const std::string_view item = readings.substr(0, space);
            readings =
                space == std::string_view::npos ? std::string_view() : readings.substr(space + 1);
            // Doubled or trailing spaces give empty items, which are passed over.
            if (item.empty())
                continue;
            const size_t open = item.find('(');
            uint64_t count = 0;
            // In "hǎo(6060)" the "ǎ" takes two bytes, so `open` is 4 and the size 10; the count is
            // the 10 - 4 - 2 = 4 bytes between the brackets.
            if (open == std::string_view::npos || open == 0 || item.back() != ')' ||
                !ReadCount(item.substr(open + 1, item.size() - open - 2), count)) {
                throw BuildError(Where(path, number) +
                                 "not a reading and its count: " + std::string(item));
            }
            const std::string syllable = GbkOf(item.substr(0, open));
            std::vector<PinyinSyllable> syllables;
            // A bad count stops the build, but a syllable that has no GBK form, does not parse as
            // exactly one syllable or is refused by the writer is only counted, and the
            // character's other readings still go in.
            if (syllable.empty() ||
                !ReadPinyinLine(syllable.data(), syllable.data() + syllable.size(), syllables) ||
                syllables.size() != 1 ||
                !writer.AddReading(gbk, syllables[0].letters, syllables[0].tone, count)) {
                ++report.unreadable;
            }
        }
    });
    return report;
}

FrequencyListReport ReadScriptVariants(const std::string& path, FrequencyWriter& writer) {
    // What the two fields say of each character: whether they name it itself, another one.
    enum : uint8_t {
        kSimplifiedSelf = 1,
        kSimplifiedOther = 2,
        kTraditionalSelf = 4,
        kTraditionalOther = 8,
    };
    // Keyed by code point; the flags of both fields collect in one value, whichever line comes
    // first.
    std::unordered_map<uint32_t, uint8_t> forms;
    const std::string bytes = ReadWhole(path);
    ForEachLine(bytes, [&](std::string_view line, size_t number) {
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return;
        const std::string_view rest = line.substr(tab + 1);
        const bool simplified = rest.substr(0, 19) == "kSimplifiedVariant\t";
        if (!simplified && rest.substr(0, 20) != "kTraditionalVariant\t")
            return;
        const std::string_view point = line.substr(0, tab);
        uint32_t code = 0;
        if (!ReadCodePoint(point, code))
            throw BuildError(Where(path, number) + "not a code point: " + std::string(point));
        // A new entry starts at 0, and a repeated line only adds flags.
        uint8_t& said = forms[code];
        std::string_view values = rest.substr(simplified ? 19 : 20);
        bool any = false;
        while (!values.empty()) {
            const size_t space = values.find(' ');
            const std::string_view value = values.substr(0, space);
            values =
                space == std::string_view::npos ? std::string_view() : values.substr(space + 1);
            if (value.empty())
                continue;
            uint32_t variant = 0;
            if (!ReadCodePoint(value, variant)) {
                throw BuildError(Where(path, number) + "not a code point: " + std::string(value));
            }
            any = true;
            if (variant == code)
                said |= simplified ? kSimplifiedSelf : kTraditionalSelf;
            else
                said |= simplified ? kSimplifiedOther : kTraditionalOther;
        }
        if (!any)
            throw BuildError(Where(path, number) + "a variant field without a code point");
    });
    FrequencyListReport report;
    // Distinct characters, not lines: one with both fields counts once.
    report.read = forms.size();
    for (const auto& [code, said] : forms) {
        CharacterScript script = CharacterScript::kBoth;
        // U+767C with the simplified form U+53D1 has only kSimplifiedOther (2) and becomes
        // traditional only. A traditional field naming the character itself and another gives 4 +
        // 8 = 12, and one other form in each field gives 2 + 8 = 10; both stay kBoth.
        if ((said & kSimplifiedOther) && !(said & (kSimplifiedSelf | kTraditionalOther)))
            script = CharacterScript::kTraditionalOnly;
        else if ((said & kTraditionalOther) && !(said & (kTraditionalSelf | kSimplifiedOther)))
            script = CharacterScript::kSimplifiedOnly;
        // Characters of both scripts are not passed to the writer, nor counted as left out when
        // they lack a GBK form.
        if (script == CharacterScript::kBoth)
            continue;
        const std::string gbk = GbkOfCodePoint(code);
        if (gbk.empty() || !writer.SetScript(gbk, script))
            ++report.leftOut;
    }
    return report;
}
