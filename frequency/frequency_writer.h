// Writing a word frequency file (frequency_format.h) from counts: the words of a list with
// how often each is used, the readings of characters with how often each reading is, and the
// characters that only one script writes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "frequency/frequency_format.h"

class FrequencyWriter {
  public:
    // Adds `count` uses of a word given in GBK. A word given again adds its count to the one
    // it has; an empty word, one longer than the format keeps, or a count of 0 adds nothing.
    void AddWord(std::string_view gbk, uint64_t count);
    // Adds `count` uses of a reading of a character given in GBK (two bytes): its letters
    // (lower case a to z, "v" for ü, at most 8) and its tone 1 to 5. False, adding nothing,
    // for anything else; a reading given again adds its count.
    bool AddReading(std::string_view gbkCharacter, std::string_view letters, int tone,
                    uint64_t count);
    // Sets which script writes a character given in GBK (two bytes, a lead byte of 0x81 or
    // more and a trail byte of 0x40 or more, not 0x7F); the last one given counts, and kBoth
    // takes the character out. False, changing nothing, for anything else.
    bool SetScript(std::string_view gbkCharacter, CharacterScript script);
    // The whole file, with `notice` (ASCII; where the counts come from) at its end. Empty
    // when the sections would not fit the format's 32-bit sizes.
    std::string Finish(std::string_view notice) const;

    size_t WordCount() const { return words_.size(); }
    size_t CharacterCount() const { return readings_.size(); }
    size_t ScriptCount(CharacterScript script) const;

    // Writes the check words of a frequency file whose header counts and sections are in
    // place. False, with `file` unchanged, when it is shorter than a header. For the writer,
    // and for tests that make a file wrong in its structure rather than its bytes.
    static bool Seal(std::string& file);

  private:
    std::map<std::string, uint64_t> words_;  // sorted as the format sorts them
    // For each character code, its readings ("letters" + tone digit) with their counts.
    std::map<uint16_t, std::map<std::string, uint64_t>> readings_;
    std::map<uint16_t, CharacterScript> scripts_;  // kTraditionalOnly or kSimplifiedOnly
};
