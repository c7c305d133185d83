/*
 * Parses the bytes of the .ifo, .idx and .syn, already in memory, into a StarDictInfo and lists of
 * words and synonyms. The .ifo has to be parsed first, since the other two are held against its
 * counts and sizes. Both lists are read by the same walk: TakeWord takes the text and moves the
 * position past its zero byte, then fixed-width big-endian numbers follow. An entry that does not
 * fit is not skipped; Fail ends the parse with a BuildError that names the file.
 */
#include "builder/stardict_reader.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "builder/build_entry.h"

namespace {

constexpr std::string_view kDictMagic = "StarDict's dict ifo file";
constexpr std::string_view kTreeMagic = "StarDict's treedict ifo file";
constexpr std::string_view kStorageMagic = "StarDict's storage ifo file";

// Marked noreturn because callers go on to use a value right after the check that would have
// failed.
[[noreturn]] void Fail(const std::string& fileName, const std::string& what) {
    throw BuildError(fileName + ": " + what);
}

// The lines of the text, with LF, CR LF or CR ends.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    // A line break at the very end adds no empty line, but empty lines in between are kept:
    // "a\r\n\r\nb" gives "a", "" and "b".
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // CR LF is one line end; without this step its LF would count as an empty line.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

uint64_t ParseCount(std::string_view value, std::string_view key, const std::string& fileName) {
    // At most 19 digits are let through, because even 9999999999999999999 fits in 64 bits while 20
    // digits may not. Signs and spaces are refused too.
    if (value.empty() || value.size() > 19 ||
        value.find_first_not_of("0123456789") != std::string_view::npos) {
        Fail(fileName, std::string(key) + " is not a number: \"" + std::string(value) + "\"");
    }
    uint64_t number = 0;
    for (char digit : value)
        number = number * 10 + static_cast<uint64_t>(digit - '0');
    return number;
}

uint32_t BigEndian32(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
           static_cast<uint32_t>(b[2]) << 8 | b[3];
}

// The high half comes first: 00 00 00 01 00 00 00 02 gives 4294967298.
uint64_t BigEndian64(const char* bytes) {
    return static_cast<uint64_t>(BigEndian32(bytes)) << 32 | BigEndian32(bytes + 4);
}

// Takes the zero-terminated word at `at`; throws when it is empty or has no zero byte.
std::string_view TakeWord(std::string_view bytes, size_t& at, uint64_t number,
                          const std::string& fileName) {
    // The search is bounded by the end of the file, so a cut-off last word is noticed instead of
    // being read past. The callers make sure that at least one byte is left.
    const void* zero = memchr(bytes.data() + at, 0, bytes.size() - at);
    if (!zero) {
        Fail(fileName, "word " + std::to_string(number) +
                           " has no zero byte at its end (the file is cut off)");
    }
    size_t end = static_cast<size_t>(static_cast<const char*>(zero) - bytes.data());
    if (end == at)
        Fail(fileName, "word " + std::to_string(number) + " is empty");
    std::string_view word = bytes.substr(at, end - at);
    // Moves past the zero byte, to where the word's numbers start. The word itself is a view into
    // bytes.
    at = end + 1;
    return word;
}

// Shortens a long word for a message: more than 60 bytes are cut and marked with three dots.
std::string Quoted(std::string_view word) {
    constexpr size_t kShown = 60;
    return "\"" + std::string(word.substr(0, kShown)) + (word.size() > kShown ? "...\"" : "\"");
}

}  // namespace

StarDictInfo ParseStarDictIfo(std::string_view text, const std::string& fileName) {
    // A UTF-8 byte order mark would otherwise be part of the first line and make the comparison
    // with the magic fail.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string_view> lines = SplitLines(text);
    // An empty file has no first line; the empty view then matches none of the three and is
    // reported as not an .ifo file.
    std::string_view first = lines.empty() ? std::string_view() : lines[0];
    if (first == kTreeMagic)
        Fail(fileName, "a tree dictionary (treedict), which cannot be converted");
    if (first == kStorageMagic)
        Fail(fileName, "a resource storage file, not a dictionary");
    if (first != kDictMagic)
        Fail(fileName, "not a StarDict .ifo file (its first line is not \"" +
                           std::string(kDictMagic) + "\")");

    std::map<std::string_view, std::string_view> values;  // a key given twice: the last counts
    for (size_t i = 1; i < lines.size(); ++i) {
        // Only the first "=" divides, so a value may hold more of them. Lines without one are
        // ignored, and spaces are not trimmed from key or value.
        size_t equals = lines[i].find('=');
        if (equals != std::string_view::npos)
            values[lines[i].substr(0, equals)] = lines[i].substr(equals + 1);
    }
    // Tells a missing key from one with an empty value, which the checks below treat differently.
    auto value = [&](std::string_view key) -> std::optional<std::string_view> {
        auto it = values.find(key);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    };
    // Fail does not return, so the value is only read when the key was found.
    auto required = [&](std::string_view key) {
        std::optional<std::string_view> found = value(key);
        if (!found)
            Fail(fileName, "has no " + std::string(key) + "=");
        return *found;
    };

    StarDictInfo info;
    info.version = std::string(required("version"));
    // Tested before the other keys, since what they mean can depend on the version, as
    // idxoffsetbits does below.
    if (info.version != "2.4.2" && info.version != "3.0.0") {
        Fail(fileName, "version " + info.version + " cannot be read (only 2.4.2 and 3.0.0 can)");
    }
    // A dictionary can have the ordinary first line and still give this key. Its presence is
    // enough; the value is not looked at.
    if (value("tdxfilesize"))
        Fail(fileName, "a tree dictionary (treedict), which cannot be converted");
    // An empty dicttype is treated like a missing one.
    if (std::optional<std::string_view> type = value("dicttype"); type && !type->empty()) {
        Fail(fileName, "its dicttype " + std::string(*type) +
                           " needs a program of its own and cannot be converted");
    }
    info.bookName = std::string(required("bookname"));
    if (info.bookName.empty())
        Fail(fileName, "bookname is empty");
    info.wordCount = ParseCount(required("wordcount"), "wordcount", fileName);
    info.idxFileSize = ParseCount(required("idxfilesize"), "idxfilesize", fileName);
    // The count is optional, and ParseStarDictSyn compares it only when it was given.
    if (std::optional<std::string_view> syn = value("synwordcount"))
        info.synWordCount = ParseCount(*syn, "synwordcount", fileName);
    // In a 2.4.2 file the key is ignored, whatever its value, and offsetBits keeps its default.
    if (info.version == "3.0.0") {
        if (std::optional<std::string_view> bits = value("idxoffsetbits")) {
            if (*bits != "32" && *bits != "64") {
                Fail(fileName, "idxoffsetbits " + std::string(*bits) +
                                   " cannot be read (only 32 and 64 can)");
            }
            info.offsetBits = *bits == "64" ? 64 : 32;
        }
    }
    if (std::optional<std::string_view> sequence = value("sametypesequence")) {
        // An empty value must not get through: SplitStarDictFields takes an empty sequence to mean
        // that each field carries its own type letter.
        if (sequence->empty())
            Fail(fileName, "sametypesequence is empty");
        // Any ASCII letter is accepted, known type or not, because its case alone tells how the
        // field ends.
        for (char type : *sequence) {
            bool letter = (type >= 'a' && type <= 'z') || (type >= 'A' && type <= 'Z');
            if (!letter) {
                Fail(fileName, "sametypesequence holds a character that is not a field type: \"" +
                                   std::string(*sequence) + "\"");
            }
        }
        info.sameTypeSequence = std::string(*sequence);
    }
    return info;
}

std::vector<StarDictWord> ParseStarDictIdx(std::string_view bytes, const StarDictInfo& info,
                                           const std::string& fileName) {
    // Checked before any word is read, so a cut-off or overlong index is reported by its size and
    // not by some broken word.
    if (bytes.size() != info.idxFileSize) {
        Fail(fileName, "is " + std::to_string(bytes.size()) +
                           " bytes long, but the .ifo's "
                           "idxfilesize says " +
                           std::to_string(info.idxFileSize));
    }
    // The bytes after each word: an offset of 8 or 4 bytes, then a size that is 4 bytes either
    // way.
    const size_t numbers = info.offsetBits == 64 ? 12 : 8;
    std::vector<StarDictWord> words;
    // Every word takes at least its zero byte, one byte of text and its numbers; a wordcount
    // the file cannot hold reserves no more than it could.
    words.reserve(
        static_cast<size_t>(std::min<uint64_t>(info.wordCount, bytes.size() / (numbers + 2))));
    size_t at = 0;
    while (at < bytes.size()) {
        uint64_t number = words.size() + 1;
        StarDictWord word;
        word.word = TakeWord(bytes, at, number, fileName);
        // TakeWord leaves at no further than the end, so the subtraction cannot wrap.
        if (bytes.size() - at < numbers) {
            Fail(fileName, "word " + std::to_string(number) + " " + Quoted(word.word) +
                               " is cut off before its offset and size");
        }
        word.offset =
            numbers == 12 ? BigEndian64(bytes.data() + at) : BigEndian32(bytes.data() + at);
        // The size is the last 4 bytes of the numbers, so it starts 4 bytes in with 32-bit offsets
        // and 8 bytes in with 64-bit ones.
        word.size = BigEndian32(bytes.data() + at + numbers - 4);
        at += numbers;
        words.push_back(word);
    }
    // ParseStarDictSyn checks its indexes against wordCount and not against this list, so the two
    // must be equal.
    if (words.size() != info.wordCount) {
        Fail(fileName, "holds " + std::to_string(words.size()) +
                           " words, but the .ifo's "
                           "wordcount says " +
                           std::to_string(info.wordCount));
    }
    return words;
}

std::vector<StarDictSynonym> ParseStarDictSyn(std::string_view bytes, const StarDictInfo& info,
                                              const std::string& fileName) {
    std::vector<StarDictSynonym> synonyms;
    size_t at = 0;
    // An empty file gives an empty list. A word may occur more than once, and file order is kept.
    while (at < bytes.size()) {
        uint64_t number = synonyms.size() + 1;
        StarDictSynonym synonym;
        synonym.word = TakeWord(bytes, at, number, fileName);
        if (bytes.size() - at < 4) {
            Fail(fileName, "word " + std::to_string(number) + " " + Quoted(synonym.word) +
                               " is cut off before its index");
        }
        synonym.index = BigEndian32(bytes.data() + at);
        at += 4;
        // The index counts from 0, so with a wordcount of 5 the highest one allowed is 4.
        // StarDictBook::AddTo uses it as a position without a check of its own.
        if (synonym.index >= info.wordCount) {
            Fail(fileName, "word " + std::to_string(number) + " " + Quoted(synonym.word) +
                               " points to index " + std::to_string(synonym.index) +
                               " of the .idx, past its last word (wordcount " +
                               std::to_string(info.wordCount) + ")");
        }
        synonyms.push_back(synonym);
    }
    // Without a synwordcount in the .ifo, any number of synonyms is accepted.
    if (info.synWordCount && synonyms.size() != *info.synWordCount) {
        Fail(fileName, "holds " + std::to_string(synonyms.size()) +
                           " words, but the .ifo's "
                           "synwordcount says " +
                           std::to_string(*info.synWordCount));
    }
    return synonyms;
}
