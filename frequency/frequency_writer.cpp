/*
 * Collects word counts, reading counts and script marks in sorted maps, then lays them out as one
 * binary string. The Add and Set methods validate and accumulate; Finish turns the maps into
 * sections, puts a header of counts in front and has Seal write the check words last. Since the
 * maps iterate in key order, the bytes don't depend on the order in which words and readings were
 * added. Finish is const, so more can be added afterwards and the file built again.
 */
#include "frequency/frequency_writer.h"

#include <zlib.h>

#include <cstring>

#include "frequency/frequency_format.h"

namespace ff = frequency_format;

namespace {

uint32_t Crc(const char* bytes, size_t length) {
    return static_cast<uint32_t>(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes), static_cast<z_size_t>(length)));
}

void Put32(std::string& out, uint32_t v) {
    out.append(reinterpret_cast<const char*>(&v), 4);
}
void Put16(std::string& out, uint16_t v) {
    out.append(reinterpret_cast<const char*>(&v), 2);
}
void Set32(std::string& out, size_t at, uint32_t v) {
    memcpy(out.data() + at, &v, 4);
}

}  // namespace

void FrequencyWriter::AddWord(std::string_view gbk, uint64_t count) {
    if (gbk.empty() || gbk.size() > ff::kMaxWordBytes || count == 0)
        return;
    uint64_t& total = words_[std::string(gbk)];
    // Unsigned addition wraps, so a sum below the old total means overflow, and the count then
    // sticks at the maximum: UINT64_MAX - 1 plus 3 wraps to 1 and is stored as UINT64_MAX.
    total = total + count < total ? UINT64_MAX : total + count;
}

bool FrequencyWriter::AddReading(std::string_view gbkCharacter, std::string_view letters, int tone,
                                 uint64_t count) {
    if (gbkCharacter.size() != 2 || static_cast<uint8_t>(gbkCharacter[0]) < 0x81 ||
        letters.empty() || letters.size() > ff::kReadingLetters || tone < 1 || tone > 5)
        return false;
    for (char c : letters) {
        if (c < 'a' || c > 'z')
            return false;
    }
    const uint16_t code = static_cast<uint16_t>(static_cast<uint8_t>(gbkCharacter[0]) << 8 |
                                                static_cast<uint8_t>(gbkCharacter[1]));
    // The tone digit is part of the key, so hao with tone 3 is kept as hao3, apart from hao4. A
    // count of 0 still creates the entry.
    uint64_t& total = readings_[code][std::string(letters) + static_cast<char>('0' + tone)];
    total = total + count < total ? UINT64_MAX : total + count;
    return true;
}

bool FrequencyWriter::SetScript(std::string_view gbkCharacter, CharacterScript script) {
    if (gbkCharacter.size() != 2)
        return false;
    const int lead = static_cast<uint8_t>(gbkCharacter[0]);
    const int trail = static_cast<uint8_t>(gbkCharacter[1]);
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE || trail == 0x7F)
        return false;
    const auto code = static_cast<uint16_t>(lead << 8 | trail);
    // kBoth is stored as absence, which lets Finish treat whatever isn't kTraditionalOnly as
    // simplified.
    if (script == CharacterScript::kBoth)
        scripts_.erase(code);
    else
        scripts_[code] = script;
    return true;
}

size_t FrequencyWriter::ScriptCount(CharacterScript script) const {
    size_t count = 0;
    for (const auto& [code, written] : scripts_)
        count += written == script;
    return count;
}

std::string FrequencyWriter::Finish(std::string_view notice) const {
    std::string wordSection, pool, characterSection, readingSection;
    std::string traditionalSection, simplifiedSection;
    for (const auto& [code, script] : scripts_)
        Put16(script == CharacterScript::kTraditionalOnly ? traditionalSection : simplifiedSection,
              code);
    for (const auto& [word, count] : words_) {
        if (pool.size() + word.size() > ff::kMaxPoolBytes)
            return {};
        // The word's pool offset goes above the low 8 bits and its level into them: offset 5 with
        // level 3 gives 0x503. The pool has no separators between words.
        Put32(wordSection, static_cast<uint32_t>(pool.size()) << 8 |
                               static_cast<uint32_t>(ff::WordLevelOf(count)));
        pool += word;
    }
    uint32_t readings = 0;
    for (const auto& [code, forms] : readings_) {
        long double total = 0;
        for (const auto& form : forms)
            total += static_cast<long double>(form.second);
        // A character whose counts are all 0 would make the share below divide by zero, and the
        // number of forms has to fit 16 bits. Because characters can be skipped here, the header's
        // character count comes from the section's size and not from readings_.
        if (total == 0 || forms.size() > UINT16_MAX)
            continue;
        Put16(characterSection, code);
        Put16(characterSection, static_cast<uint16_t>(forms.size()));
        Put32(characterSection, readings);
        Put32(characterSection, total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total));
        for (const auto& [form, count] : forms) {
            std::string letters = form.substr(0, form.size() - 1);
            letters.resize(ff::kReadingLetters, '\0');
            readingSection += letters;
            readingSection += static_cast<char>(form.back() - '0');
            readingSection += '\0';
            // Adding 0.5 before the cast rounds to nearest: counts of 1 and 3 get a quarter and
            // three quarters of kWholeShare. The floor of 1 keeps a rare reading from ending up
            // with a share of 0.
            const long double share =
                static_cast<long double>(count) * ff::kWholeShare / total + 0.5L;
            Put16(readingSection, static_cast<uint16_t>(share < 1 ? 1 : share));
            ++readings;
        }
    }
    // Summed in 64 bits so that the comparison below sees the real size; the 1 is the zero byte
    // after the notice.
    const uint64_t bodyBytes = uint64_t{wordSection.size()} + characterSection.size() +
                               readingSection.size() + traditionalSection.size() +
                               simplifiedSection.size() + pool.size() + notice.size() + 1;
    if (ff::kHeaderBytes + bodyBytes > UINT32_MAX)
        return {};
    std::string file(ff::kHeaderBytes, '\0');
    memcpy(file.data(), ff::kMagic, sizeof ff::kMagic);
    Set32(file, ff::kVersionAt, ff::kVersion);
    Set32(file, ff::kWordsAt, static_cast<uint32_t>(words_.size()));
    Set32(file, ff::kCharactersAt,
          static_cast<uint32_t>(characterSection.size() / ff::kCharacterBytes));
    Set32(file, ff::kReadingsAt, readings);
    Set32(file, ff::kPoolBytesAt, static_cast<uint32_t>(pool.size()));
    Set32(file, ff::kNoticeBytesAt, static_cast<uint32_t>(notice.size() + 1));
    Set32(file, ff::kTraditionalOnlyAt,
          static_cast<uint32_t>(traditionalSection.size() / ff::kScriptCodeBytes));
    Set32(file, ff::kSimplifiedOnlyAt,
          static_cast<uint32_t>(simplifiedSection.size() / ff::kScriptCodeBytes));
    file += wordSection;
    file += characterSection;
    file += readingSection;
    file += traditionalSection;
    file += simplifiedSection;
    file += pool;
    file += notice;
    file += '\0';
    Seal(file);
    return file;
}

bool FrequencyWriter::Seal(std::string& file) {
    if (file.size() < ff::kHeaderBytes)
        return false;
    Set32(file, ff::kBodyCheckAt,
          Crc(file.data() + ff::kHeaderBytes, file.size() - ff::kHeaderBytes));
    // This check covers the header bytes before its own field, so it is computed once the other
    // fields are in place; changing one of them later means sealing again.
    Set32(file, ff::kHeaderCheckAt, Crc(file.data(), ff::kHeaderCheckAt));
    return true;
}
