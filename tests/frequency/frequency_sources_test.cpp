// Reading the lists a frequency file is made from: jieba's word counts and Unihan's
// kHanyuPinlu readings, each line as its form says, and a clear error for one that is not.
#include <gtest/gtest.h>

#include <string>

#include "builder/build_entry.h"
#include "builder/frequency_sources.h"
#include "frequency/frequency_file.h"
#include "frequency/frequency_format.h"
#include "frequency/frequency_writer.h"
#include "test_files.h"

namespace ff = frequency_format;
using qvtest::GbkFromUtf8;

namespace {

std::unique_ptr<FrequencyFile> Made(FrequencyWriter& writer) {
    std::string why;
    auto file = FrequencyFile::FromBytes(writer.Finish("test"), why);
    EXPECT_TRUE(file) << why;
    return file;
}

TEST(FrequencySources, ReadsTheFixtureLists) {
    FrequencyWriter writer;
    const std::string dir = std::string(QV_FIXTURES_DIR) + "/frequency/";
    FrequencyListReport words = ReadWordCounts(dir + "words.txt", writer);
    FrequencyListReport readings = ReadHanyuPinlu(dir + "readings.txt", writer);
    EXPECT_EQ(words.read, 29u);
    EXPECT_EQ(words.leftOut, 0u);
    EXPECT_EQ(readings.read, 9u);  // the kMandarin line is passed over
    EXPECT_EQ(readings.unreadable, 0u);
    auto file = Made(writer);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->WordLevel(GbkFromUtf8("好")), ff::WordLevelOf(92543));
    EXPECT_EQ(file->WordLevel(GbkFromUtf8("学习")), ff::WordLevelOf(13482));
    // 给 gěi(2860) jǐ(80): marks become letters and a tone.
    std::vector<FrequencyFile::Reading> gei = file->Readings(GbkFromUtf8("给")).readings;
    ASSERT_EQ(gei.size(), 2u);
    EXPECT_EQ(gei[0].letters, "gei");
    EXPECT_EQ(gei[0].tone, 3);
    EXPECT_NEAR(gei[0].share, 65535.0 * 2860 / 2940, 1);
    EXPECT_EQ(gei[1].letters, "ji");
    EXPECT_EQ(gei[1].tone, 3);
    // 了 le(30101): no mark is the neutral tone.
    std::vector<FrequencyFile::Reading> le = file->Readings(GbkFromUtf8("了")).readings;
    ASSERT_EQ(le.size(), 3u);
    EXPECT_EQ(le[0].letters, "le");
    EXPECT_EQ(le[0].tone, 5);
}

TEST(FrequencySources, ReadsEachFormOfALine) {
    qvtest::TempDir dir;
    // A byte-order mark, CR LF, a comment, an empty line, a word of Latin letters, a word
    // without a tag, a word GBK cannot write, and ü in a reading.
    qvtest::WriteFile(
        dir.Host("words.txt"),
        "\xEF\xBB\xBF好 5 a\r\n# a comment\n\nAT&T 3 nz\n绿 7\n\xF0\x9F\x98\x80 9 x\n");
    qvtest::WriteFile(dir.Host("readings.txt"),
                      "U+7EFF\tkHanyuPinlu\tlǜ(300) lù(20)\nU+1F600\tkHanyuPinlu\txiào(1)\n"
                      "U+55EF\tkHanyuPinlu\tēn(3) 嗯(2)\n");
    FrequencyWriter writer;
    FrequencyListReport words = ReadWordCounts(dir.Host("words.txt"), writer);
    FrequencyListReport readings = ReadHanyuPinlu(dir.Host("readings.txt"), writer);
    EXPECT_EQ(words.read, 4u);
    EXPECT_EQ(words.leftOut, 1u);
    EXPECT_EQ(readings.read, 3u);
    EXPECT_EQ(readings.leftOut, 1u);     // U+1F600 has no GBK form
    EXPECT_EQ(readings.unreadable, 1u);  // a character is no syllable
    auto file = Made(writer);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->WordLevel(GbkFromUtf8("好")), ff::WordLevelOf(5));
    EXPECT_EQ(file->WordLevel("AT&T"), ff::WordLevelOf(3));
    EXPECT_EQ(file->WordLevel(GbkFromUtf8("绿")), ff::WordLevelOf(7));
    std::vector<FrequencyFile::Reading> lv = file->Readings(GbkFromUtf8("绿")).readings;
    ASSERT_EQ(lv.size(), 2u);
    EXPECT_EQ(lv[0].letters, "lu");
    EXPECT_EQ(lv[0].tone, 4);
    EXPECT_EQ(lv[1].letters, "lv");
    EXPECT_EQ(lv[1].tone, 4);
    ASSERT_EQ(file->Readings(GbkFromUtf8("嗯")).readings.size(), 1u);
}

TEST(FrequencySources, NamesTheLineThatIsNotOfItsForm) {
    struct Case {
        const char* words;
        const char* readings;
        const char* message;
    };
    const Case cases[] = {
        {"好 5\n好\n", "", "words.txt:2: not a line of a word and its count"},
        {"好 many a\n", "", "words.txt:1: not a line of a word and its count"},
        {" 5 a\n", "", "words.txt:1: not a line of a word and its count"},
        {"好 -5\n", "", "words.txt:1: not a line of a word and its count"},
        {"", "U+597X\tkHanyuPinlu\thǎo(1)\n", "readings.txt:1: not a code point: U+597X"},
        {"", "U+110000\tkHanyuPinlu\thǎo(1)\n", "readings.txt:1: not a code point"},
        {"", "\nU+597D\tkHanyuPinlu\thǎo(x)\n",
         "readings.txt:2: not a reading and its count: hǎo(x)"},
        {"", "U+597D\tkHanyuPinlu\thǎo\n", "readings.txt:1: not a reading and its count: hǎo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        qvtest::TempDir dir;
        qvtest::WriteFile(dir.Host("words.txt"), c.words);
        qvtest::WriteFile(dir.Host("readings.txt"), c.readings);
        FrequencyWriter writer;
        try {
            ReadWordCounts(dir.Host("words.txt"), writer);
            ReadHanyuPinlu(dir.Host("readings.txt"), writer);
            ADD_FAILURE() << "no error";
        } catch (const BuildError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    FrequencyWriter writer;
    EXPECT_THROW(ReadWordCounts("/nonexistent/words.txt", writer), BuildError);
}

}  // namespace
