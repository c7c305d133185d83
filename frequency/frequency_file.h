// Reading a word frequency file (frequency_format.h): how common a word is, and how a
// character's uses fall to its readings.
//
// A FrequencyFile owns its bytes (a read-only mapping or a buffer) and is checked whole when
// it is opened: the header and its check word, sections that add up to the size, the check
// word of the sections, every word inside the pool and in order, every character's readings
// inside their section, the script sections sorted, of GBK codes, and apart. A file that fails any
// of it is refused (null, with the reason), so the look-ups below read only checked bytes and never
// past them. The file is read when a dictionary's keys are made, never at look-up.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frequency/frequency_format.h"

// What names a frequency file's contents: the check word of its sections and its size. Two
// files with the same identity give the same ranks; a key file records the identity of the
// frequency file its ranks came from (none: all zero).
struct FrequencyIdentity {
    uint32_t check = 0;
    uint32_t size = 0;

    bool None() const { return check == 0 && size == 0; }
    bool operator==(const FrequencyIdentity&) const = default;
};

class FrequencyFile {
  public:
    // Takes the bytes of a frequency file; null, with the reason in `why`, when they are not a
    // whole, sound file of this version.
    static std::unique_ptr<FrequencyFile> FromBytes(std::string bytes, std::string& why);
    // Maps the file at `path` read-only and checks it as FromBytes does; null (with `why`)
    // when it cannot be opened or mapped, or is refused.
    static std::unique_ptr<FrequencyFile> FromFile(const std::u16string& path, std::string& why);
    ~FrequencyFile();
    FrequencyFile(const FrequencyFile&) = delete;
    FrequencyFile& operator=(const FrequencyFile&) = delete;

    FrequencyIdentity Identity() const { return identity_; }
    uint32_t WordCount() const { return words_; }
    uint32_t CharacterCount() const { return characters_; }
    // How many characters the file takes as written only in traditional script, and only in
    // simplified script.
    uint32_t TraditionalOnlyCount() const { return traditionalOnly_; }
    uint32_t SimplifiedOnlyCount() const { return simplifiedOnly_; }
    // Where the counts come from, and their licences.
    std::string_view Notice() const;

    // The level of a word given in GBK (frequency_format.h's WordLevelOf its count); 0 when
    // the list does not hold it.
    int WordLevel(std::string_view gbk) const;

    struct Reading {
        std::string_view letters;  // lower case, "v" for ü
        int tone = 5;              // 1 to 5
        uint32_t share = 0;        // of the character's uses, in 1/65535; at least 1
    };
    struct CharacterReadings {
        std::vector<Reading> readings;
        uint32_t uses = 0;  // how many uses the shares were counted from
    };
    // The readings of a character given in GBK (two bytes), with their shares; none when the
    // file has none for it.
    CharacterReadings Readings(std::string_view gbkCharacter) const;

    // Which script writes the character of GBK code `code` (the lead byte times 256 plus the
    // trail byte); kBoth for any code the file does not list. A table look-up: making keys
    // asks it for every character of every title.
    CharacterScript ScriptOf(uint16_t code) const {
        return traditional_[code]  ? CharacterScript::kTraditionalOnly
               : simplified_[code] ? CharacterScript::kSimplifiedOnly
                                   : CharacterScript::kBoth;
    }

  private:
    FrequencyFile() = default;
    bool Check(std::string& why);
    std::string_view WordAt(uint32_t i) const;

    std::string owned_;
    const char* mapped_ = nullptr;
    const char* data_ = nullptr;
    size_t size_ = 0;
    FrequencyIdentity identity_;
    uint32_t words_ = 0, characters_ = 0, readings_ = 0, poolBytes_ = 0, noticeBytes_ = 0;
    uint32_t traditionalOnly_ = 0, simplifiedOnly_ = 0;
    size_t wordsAt_ = 0, charactersAt_ = 0, readingsAt_ = 0, poolAt_ = 0, noticeAt_ = 0;
    size_t traditionalAt_ = 0, simplifiedAt_ = 0;
    std::bitset<65536> traditional_, simplified_;  // the script sections, by code
};

// The identity a frequency file's header gives, read without the rest of the file (a key
// file's stamps are compared with it at every look-up that loads keys). False when the file
// cannot be read, or its header is not one of this version or fails its check word.
bool ReadFrequencyIdentity(const std::u16string& path, FrequencyIdentity& identity);

// The frequency file's name in the program's folder.
inline constexpr char16_t kFrequencyFileName[] = u"frequency.dat";
