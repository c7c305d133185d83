// The word frequency file's layout, shared by its reader (frequency_file.h) and its writer
// (frequency_writer.h). The file tells how common a word is and, for a character read in
// several ways, how often each reading is used; making a dictionary's keys turns that into a
// small rank for each entry (the search then orders hits by it).
//
// The file (little-endian, no padding):
//   header      kHeaderBytes: magic, version, the counts and sizes of the sections below, the
//               check word of the sections and the header's own check word
//   words       kWordBytes per word, sorted by the word's GBK bytes (as unsigned bytes, a
//               prefix first), no word twice: the pool offset of its bytes times 256 plus its
//               level (WordLevelOf its count); the words lie in the pool in the same order,
//               so each one ends where the next begins (the last at the pool's end)
//   characters  kCharacterBytes per character with reading shares, sorted by its GBK code (the
//               lead byte times 256 plus the trail byte): the code, the number of its readings,
//               the first of them, and how many uses the shares were counted from (so that a
//               reading the list lacks can be given a share below any it holds)
//   readings    kReadingBytes per reading: its letters (lower case, "v" for ü, as a pinyin
//               line reads them; zero-padded), its tone 1 to 5, and its share of the
//               character's uses in 1/65535 (at least 1)
//   traditional kScriptCodeBytes per character that only traditional script writes (a
//               traditional form whose simplified form is another character), by its GBK
//               code, sorted
//   simplified  the same for the characters that only simplified script writes; no character
//               is in both. The word list is simplified only, so making keys counts these in
//               a dictionary's titles to tell one titled in traditional characters, which the
//               list cannot rank (entry_rank.h).
//   pool        the words' bytes, one after another
//   notice      where the counts come from and under which licences, ASCII, zero-terminated
// The section check is the CRC-32 of every byte after the header; it also names the file's
// contents, so that keys made from one file are made again from another.
#pragma once

#include <cstddef>
#include <cstdint>

namespace frequency_format {

constexpr char kMagic[8] = {'Q', 'V', 'W', 'O', 'R', 'D', 'F', 'Q'};
constexpr uint32_t kVersion = 2;  // 1 had no script sections
constexpr size_t kHeaderBytes = 64;
constexpr size_t kWordBytes = 4;
constexpr size_t kCharacterBytes = 12;
constexpr size_t kReadingBytes = 12;
constexpr size_t kReadingLetters = 8;  // the longest syllable, "zhuang", has 6
constexpr size_t kScriptCodeBytes = 2;

// Where the header keeps its fields.
constexpr size_t kVersionAt = 8;
constexpr size_t kWordsAt = 12;
constexpr size_t kCharactersAt = 16;
constexpr size_t kReadingsAt = 20;
constexpr size_t kPoolBytesAt = 24;
constexpr size_t kNoticeBytesAt = 28;
constexpr size_t kBodyCheckAt = 32;
constexpr size_t kTraditionalOnlyAt = 36;
constexpr size_t kSimplifiedOnlyAt = 40;
constexpr size_t kHeaderCheckAt = kHeaderBytes - 4;

constexpr size_t kMaxWordBytes = 255;         // longer words are not kept
constexpr uint32_t kMaxPoolBytes = 1u << 24;  // the offsets' 24 bits

// A word's level: 0 for a word the list does not hold; otherwise 1 + 8 log2(count), rounded
// and at most 255, so that each step up is about 9% more uses.
constexpr int kLevelsPerDoubling = 8;
constexpr int kMaxLevel = 255;
int WordLevelOf(uint64_t count);

constexpr uint32_t kWholeShare = 65535;

}  // namespace frequency_format

// Which script writes a character: both (most characters, and those the lists say nothing
// of), only traditional script, or only simplified script.
enum class CharacterScript : uint8_t { kBoth, kTraditionalOnly, kSimplifiedOnly };
