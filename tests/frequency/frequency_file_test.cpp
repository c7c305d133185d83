// The word frequency file: what the writer puts in, the reader gives back, and every way a
// file can be unsound is refused before anything is read from it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "frequency/frequency_file.h"
#include "frequency/frequency_format.h"
#include "frequency/frequency_writer.h"
#include "test_files.h"

namespace ff = frequency_format;
using qvtest::GbkFromUtf8;

namespace {

// Builds the file that the other tests read back or spoil. The section offsets further down are
// worked out from what survives here, 5 words, 2 characters, 4 readings and 2 + 1 script codes, so
// adding or dropping an accepted item means changing those constants too.
std::string SmallFile() {
    FrequencyWriter writer;
    writer.AddWord(GbkFromUtf8("中"), 243191);
    writer.AddWord(GbkFromUtf8("中国"), 129470);
    writer.AddWord(GbkFromUtf8("中国人"), 1);
    writer.AddWord(GbkFromUtf8("好"), 92000);
    writer.AddWord(GbkFromUtf8("好"), 543);  // given twice: the counts add up
    // Added last of the words kept, yet its bytes start the pool, because the writer sorts words
    // by their bytes and 'O' (0x4F) is below the lead byte of a GBK character.
    writer.AddWord("OK", 4096);
    writer.AddWord("", 5);                     // nothing
    writer.AddWord(GbkFromUtf8("中间"), 0);    // nothing
    writer.AddWord(std::string(256, 'a'), 9);  // longer than the format keeps
    EXPECT_TRUE(writer.AddReading(GbkFromUtf8("好"), "hao", 3, 6060));
    EXPECT_TRUE(writer.AddReading(GbkFromUtf8("好"), "hao", 4, 115));
    EXPECT_TRUE(writer.AddReading(GbkFromUtf8("好"), "hao", 1, 142));
    EXPECT_TRUE(writer.AddReading(GbkFromUtf8("了"), "le", 5, 30101));
    // The refused calls return false and leave nothing behind: 了 still has one reading when the
    // file is read back.
    EXPECT_FALSE(writer.AddReading(GbkFromUtf8("了"), "Le", 5, 1));         // not lower case
    EXPECT_FALSE(writer.AddReading(GbkFromUtf8("了"), "le", 6, 1));         // no tone 6
    EXPECT_FALSE(writer.AddReading("a", "a", 1, 1));                        // not a GBK character
    EXPECT_FALSE(writer.AddReading(GbkFromUtf8("了"), "zhuangzhu", 1, 1));  // too long
    // Set before 學 although its code is larger, 0xCC96 against 0x8C57, so the writer has to sort
    // the codes; the reader refuses a list out of order.
    EXPECT_TRUE(writer.SetScript(GbkFromUtf8("號"), CharacterScript::kTraditionalOnly));
    EXPECT_TRUE(writer.SetScript(GbkFromUtf8("學"), CharacterScript::kTraditionalOnly));
    EXPECT_TRUE(writer.SetScript(GbkFromUtf8("学"), CharacterScript::kSimplifiedOnly));
    EXPECT_TRUE(writer.SetScript(GbkFromUtf8("国"), CharacterScript::kTraditionalOnly));
    EXPECT_TRUE(writer.SetScript(GbkFromUtf8("国"), CharacterScript::kBoth));  // taken out
    EXPECT_TRUE(writer.SetScript(GbkFromUtf8("后"), CharacterScript::kBoth));  // never in
    EXPECT_FALSE(writer.SetScript("ab", CharacterScript::kTraditionalOnly));
    // 0x81 can lead a GBK character, but 0x7F is never a trail byte, so two bytes alone are not
    // enough to be accepted.
    EXPECT_FALSE(writer.SetScript("\x81\x7F", CharacterScript::kTraditionalOnly));
    EXPECT_FALSE(writer.SetScript(GbkFromUtf8("学习"), CharacterScript::kSimplifiedOnly));
    return writer.Finish("counts for a test");
}

TEST(FrequencyFile, GivesBackWhatWasWritten) {
    std::string why;
    auto file = FrequencyFile::FromBytes(SmallFile(), why);
    ASSERT_TRUE(file) << why;
    // Nine calls to AddWord leave five words: 好 is merged from two calls, and the empty word, the
    // word of count 0 and the one of 256 bytes are dropped.
    EXPECT_EQ(file->WordCount(), 5u);
    // Only characters with readings are counted, 好 and 了; 中 is a word here but was given no
    // reading.
    EXPECT_EQ(file->CharacterCount(), 2u);
    EXPECT_EQ(file->Notice(), "counts for a test");
    EXPECT_EQ(file->WordLevel(GbkFromUtf8("中")), ff::WordLevelOf(243191));
    EXPECT_EQ(file->WordLevel(GbkFromUtf8("中国")), ff::WordLevelOf(129470));
    // One use already gives level 1, which keeps the rarest listed word apart from level 0, the
    // answer for a word not listed.
    EXPECT_EQ(file->WordLevel(GbkFromUtf8("中国人")), 1);
    EXPECT_EQ(file->WordLevel(GbkFromUtf8("好")), ff::WordLevelOf(92543));
    EXPECT_EQ(file->WordLevel("OK"), ff::WordLevelOf(4096));
    // Neither a prefix nor a longer word of a listed one, nor an empty word, is listed.
    EXPECT_EQ(file->WordLevel(GbkFromUtf8("中国人民")), 0);
    EXPECT_EQ(file->WordLevel(GbkFromUtf8("中间")), 0);
    EXPECT_EQ(file->WordLevel("O"), 0);
    EXPECT_EQ(file->WordLevel(""), 0);

    std::vector<FrequencyFile::Reading> hao = file->Readings(GbkFromUtf8("好")).readings;
    ASSERT_EQ(hao.size(), 3u);
    uint32_t sum = 0;
    for (const FrequencyFile::Reading& reading : hao) {
        EXPECT_EQ(reading.letters, "hao");
        sum += reading.share;
        // The share is the reading's part of all 6317 uses: 65535 * 6060 / 6317 is about 62868.8,
        // and the tolerance of 1 accepts it rounded either way.
        if (reading.tone == 3) {
            EXPECT_NEAR(reading.share, 65535.0 * 6060 / 6317, 1);
        }
    }
    // Each of the three shares is rounded to a whole number by itself, so together they may miss
    // the whole by a unit or two.
    EXPECT_NEAR(sum, ff::kWholeShare, 2);
    // The uses are the sum of the reading counts, 6317, and have nothing to do with the word count
    // of 92543 given for the same character.
    EXPECT_EQ(file->Readings(GbkFromUtf8("好")).uses, 6060u + 115 + 142);
    ASSERT_EQ(file->Readings(GbkFromUtf8("了")).readings.size(), 1u);
    EXPECT_EQ(file->Readings(GbkFromUtf8("了")).readings[0].share, ff::kWholeShare);
    EXPECT_TRUE(file->Readings(GbkFromUtf8("中")).readings.empty());
    EXPECT_TRUE(file->Readings("a").readings.empty());

    EXPECT_EQ(file->TraditionalOnlyCount(), 2u);
    EXPECT_EQ(file->SimplifiedOnlyCount(), 1u);
    const struct {
        const char* character;
        CharacterScript script;
    } scripts[] = {
        {"號", CharacterScript::kTraditionalOnly},
        {"學", CharacterScript::kTraditionalOnly},
        {"学", CharacterScript::kSimplifiedOnly},
        {"国", CharacterScript::kBoth},
        {"后", CharacterScript::kBoth},
        {"中", CharacterScript::kBoth},
    };
    for (const auto& script : scripts) {
        const std::string gbk = GbkFromUtf8(script.character);
        // The code is the lead byte shifted high with the trail byte below it, so 8C 57 becomes
        // 0x8C57. Going through uint8_t matters where char is signed: a byte from 0x80 up would
        // otherwise widen to a negative number and spoil the upper bits.
        EXPECT_EQ(file->ScriptOf(static_cast<uint16_t>(static_cast<uint8_t>(gbk[0]) << 8 |
                                                       static_cast<uint8_t>(gbk[1]))),
                  script.script)
            << script.character;
    }
    // Two ASCII letters packed as a code are no GBK character; the answer is the same as for a
    // character in neither list, not an error.
    EXPECT_EQ(file->ScriptOf(0x4142), CharacterScript::kBoth);
}

TEST(FrequencyFile, LevelsGrowByAboutNinePercentAStep) {
    EXPECT_EQ(ff::WordLevelOf(0), 0);
    EXPECT_EQ(ff::WordLevelOf(1), 1);
    EXPECT_EQ(ff::WordLevelOf(2), 1 + ff::kLevelsPerDoubling);
    // 1024 is ten doublings of 1, so the level is 1 plus ten times the levels of one doubling.
    EXPECT_EQ(ff::WordLevelOf(1024), 1 + 10 * ff::kLevelsPerDoubling);
    // A rise of 10 percent is more than one step, so the two counts must land on different levels.
    EXPECT_LT(ff::WordLevelOf(1000), ff::WordLevelOf(1100));
    // The largest count is held at the top level. A level has to fit the low byte of a word's
    // record, the byte that the level 0 case below clears.
    EXPECT_EQ(ff::WordLevelOf(UINT64_MAX), ff::kMaxLevel);
}

// With every section empty the file must still pass the reader's checks, and a lookup among no
// words must answer 0.
TEST(FrequencyFile, AnEmptyListIsAFileToo) {
    std::string why;
    auto file = FrequencyFile::FromBytes(FrequencyWriter().Finish(""), why);
    ASSERT_TRUE(file) << why;
    EXPECT_EQ(file->WordLevel(GbkFromUtf8("中")), 0);
}

// Copies the bytes because an offset into a string need not be aligned for a uint32_t. The caller
// keeps at + 4 within the bytes.
uint32_t Get32(const std::string& bytes, size_t at) {
    uint32_t v;
    memcpy(&v, bytes.data() + at, 4);
    return v;
}
void Set32(std::string& bytes, size_t at, uint32_t v) {
    memcpy(bytes.data() + at, &v, 4);
}

// Sections of SmallFile: 5 words, 2 characters, 4 readings, 2 characters only traditional
// script writes (學 0x8C57, 號 0xCC96), 1 only simplified script writes (学 0xD1A7).
constexpr size_t kWords = ff::kHeaderBytes;
// The sections lie end to end without padding, so each one starts where the one before it ends,
// its record count times its record size further on.
constexpr size_t kCharacters = kWords + 5 * ff::kWordBytes;
constexpr size_t kReadings = kCharacters + 2 * ff::kCharacterBytes;
constexpr size_t kTraditional = kReadings + 4 * ff::kReadingBytes;
constexpr size_t kSimplified = kTraditional + 2 * ff::kScriptCodeBytes;
constexpr size_t kPool = kSimplified + 1 * ff::kScriptCodeBytes;

void Set16(std::string& bytes, size_t at, uint16_t v) {
    memcpy(bytes.data() + at, &v, 2);
}

// Each case breaks one thing in a good file and names part of the message expected. Cases that
// seal get fresh check words, so the refusal must come from the check on the content itself; those
// that do not seal are short files or test the check words.
TEST(FrequencyFile, RefusesEveryUnsoundFile) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
        bool seal;  // whether the check words are written again after the change
        const char* why;
    };
    const Case cases[] = {
        {"empty", [](std::string& f) { f.clear(); }, false, "shorter than its header"},
        {"cut in its header", [](std::string& f) { f.resize(40); }, false,
         "shorter than its header"},
        {"another magic", [](std::string& f) { f[0] = 'X'; }, true, "not a frequency file"},
        {"another version", [](std::string& f) { Set32(f, ff::kVersionAt, ff::kVersion + 1); },
         true, "another version"},
        {"the version before the scripts", [](std::string& f) { Set32(f, ff::kVersionAt, 1); },
         true, "another version"},
        {"a header byte changed", [](std::string& f) { f[ff::kWordsAt] ^= 1; }, false,
         "header fails its check"},
        {"a byte of a section changed", [](std::string& f) { f[f.size() - 3] ^= 1; }, false,
         "fail their check"},
        {"cut short", [](std::string& f) { f.resize(f.size() - 1); }, true, "do not add up"},
        {"a byte too many", [](std::string& f) { f += '\0'; }, true, "do not add up"},
        {"a count too large", [](std::string& f) { Set32(f, ff::kWordsAt, 0xFFFFFFFFu); }, true,
         "do not add up"},
        {"a word past the pool",
         [](std::string& f) { Set32(f, kWords + 4 * ff::kWordBytes, 0xFFFF0001u); }, true,
         "outside its pool"},
        {"a word of level 0", [](std::string& f) { Set32(f, kWords, Get32(f, kWords) & ~0xFFu); },
         true, "outside its pool"},
        {"words out of order",
         // The pool starts with "OK", the first word; a larger first byte puts it last.
         [](std::string& f) { f[kPool] = static_cast<char>(0xFF); }, true, "not sorted"},
        {"a character of no uses", [](std::string& f) { Set32(f, kCharacters + 8, 0); }, true,
         "outside its section"},
        {"readings past their section", [](std::string& f) { Set32(f, kCharacters + 4, 3); }, true,
         "outside its section"},
        {"characters out of order",
         [](std::string& f) {
             // Swaps only the two code bytes that start each record; the remaining fields stay
             // where they were, so the order of the codes is what breaks.
             for (size_t i = 0; i < 2; ++i)
                 std::swap(f[kCharacters + i], f[kCharacters + ff::kCharacterBytes + i]);
         },
         true, "outside its section"},
        {"a tone 0", [](std::string& f) { f[kReadings + ff::kReadingLetters] = 0; }, true,
         "not one"},
        {"a reading of no letters", [](std::string& f) { f[kReadings] = 0; }, true, "not one"},
        {"a reading of capitals", [](std::string& f) { f[kReadings] = 'H'; }, true, "not one"},
        {"a notice without its end", [](std::string& f) { f.back() = 'x'; }, true,
         "notice does not end"},
        {"a script count too large",
         [](std::string& f) { Set32(f, ff::kSimplifiedOnlyAt, 0x80000000u); }, true,
         "do not add up"},
        {"script characters out of order",
         [](std::string& f) {
             // Both codes remain valid and distinct, only in falling order, so neither the check
             // for a GBK character nor the one for duplicates can explain the refusal.
             Set16(f, kTraditional, 0xCC96);
             Set16(f, kTraditional + 2, 0x8C57);
         },
         true, "out of order"},
        {"a script character twice", [](std::string& f) { Set16(f, kTraditional + 2, 0x8C57); },
         true, "out of order"},
        {"a character in both scripts", [](std::string& f) { Set16(f, kSimplified, 0xCC96); }, true,
         "in both"},
        {"a script character of one byte", [](std::string& f) { Set16(f, kTraditional, 0x4142); },
         true, "is not one"},
        {"a script character of trail 0x7F", [](std::string& f) { Set16(f, kTraditional, 0x817F); },
         true, "is not one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that one case's damage does not carry into the next.
        std::string bytes = SmallFile();
        c.spoil(bytes);
        // Sealing has to follow the change, since the check words cover the changed bytes.
        if (c.seal) {
            ASSERT_TRUE(FrequencyWriter::Seal(bytes));
        }
        std::string why;
        EXPECT_FALSE(FrequencyFile::FromBytes(bytes, why));
        // Being refused is not enough: a file turned away for another reason would leave the
        // intended check untested.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST(FrequencyFile, IsMappedFromItsFileAndNamedByItsHeader) {
    qvtest::TempDir dir;
    const std::string bytes = SmallFile();
    // Host gives the path the test writes through and Device the path the program opens, both for
    // the same file.
    qvtest::WriteFile(dir.Host("frequency.dat"), bytes);
    std::string why;
    auto file = FrequencyFile::FromFile(dir.Device("frequency.dat"), why);
    ASSERT_TRUE(file) << why;
    EXPECT_EQ(file->WordLevel(GbkFromUtf8("中国")), ff::WordLevelOf(129470));
    EXPECT_EQ(file->Identity().size, bytes.size());
    EXPECT_FALSE(file->Identity().None());

    FrequencyIdentity identity;
    // The identity read from the path alone must equal that of the opened file, so the two can be
    // compared without opening the list again.
    ASSERT_TRUE(ReadFrequencyIdentity(dir.Device("frequency.dat"), identity));
    EXPECT_EQ(identity, file->Identity());
    // Another list is another identity.
    FrequencyWriter other;
    other.AddWord(GbkFromUtf8("中"), 1);
    // The notice is the same as in SmallFile, so the difference in identity has to come from the
    // list.
    qvtest::WriteFile(dir.Host("other.dat"), other.Finish("counts for a test"));
    ASSERT_TRUE(ReadFrequencyIdentity(dir.Device("other.dat"), identity));
    EXPECT_NE(identity, file->Identity());

    EXPECT_FALSE(FrequencyFile::FromFile(dir.Device("missing.dat"), why));
    EXPECT_EQ(why, "no frequency file");
    EXPECT_FALSE(ReadFrequencyIdentity(dir.Device("missing.dat"), identity));
    // The variable still held the identity of other.dat, so a failed read must clear it rather
    // than leave the old value behind.
    EXPECT_TRUE(identity.None());
    // 20 bytes do not reach the end of the header, so both ways of reading the file must refuse
    // it.
    qvtest::WriteFile(dir.Host("short.dat"), bytes.substr(0, 20));
    EXPECT_FALSE(FrequencyFile::FromFile(dir.Device("short.dat"), why));
    EXPECT_FALSE(ReadFrequencyIdentity(dir.Device("short.dat"), identity));
    // The header is whole in length but one bit of its word count is flipped, and reading just the
    // identity must still refuse it.
    std::string header = bytes.substr(0, ff::kHeaderBytes);
    header[ff::kWordsAt] ^= 1;
    qvtest::WriteFile(dir.Host("spoilt.dat"), header);
    EXPECT_FALSE(ReadFrequencyIdentity(dir.Device("spoilt.dat"), identity));
}

}  // namespace
