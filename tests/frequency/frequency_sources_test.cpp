// Reading the lists a frequency file is made from: jieba's word counts, Unihan's kHanyuPinlu
// readings and its simplified and traditional variants, each line as its form says, and a
// clear error for one that is not.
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
    EXPECT_EQ(words.read, 32u);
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

// Only the characters one script alone writes are kept: a traditional form whose simplified
// form is another character (學, and 緻, whose second simplified form GBK cannot write), a
// simplified form of another character; not those the variants name as their own form too
// (号 is its own traditional form beside 號, 干 beside 乾 and 幹), nor those without variants.
TEST(FrequencySources, ReadsWhichScriptAloneWritesACharacter) {
    FrequencyWriter writer;
    const std::string dir = std::string(QV_FIXTURES_DIR) + "/frequency/";
    FrequencyListReport variants = ReadScriptVariants(dir + "variants.txt", writer);
    EXPECT_EQ(variants.read, 34u);    // characters with either field; kSemanticVariant passed over
    EXPECT_EQ(variants.leftOut, 1u);  // U+30B2B, simplified only, has no GBK form
    EXPECT_EQ(writer.ScriptCount(CharacterScript::kTraditionalOnly), 16u);
    EXPECT_EQ(writer.ScriptCount(CharacterScript::kSimplifiedOnly), 10u);
    auto file = Made(writer);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->TraditionalOnlyCount(), 16u);
    EXPECT_EQ(file->SimplifiedOnlyCount(), 10u);
    struct Case {
        const char* character;
        CharacterScript script;
    };
    const Case cases[] = {
        {"學", CharacterScript::kTraditionalOnly},
        {"学", CharacterScript::kSimplifiedOnly},
        {"號", CharacterScript::kTraditionalOnly},
        {"号", CharacterScript::kBoth},
        {"發", CharacterScript::kTraditionalOnly},
        {"发", CharacterScript::kSimplifiedOnly},
        {"後", CharacterScript::kTraditionalOnly},
        {"后", CharacterScript::kBoth},
        {"緻", CharacterScript::kTraditionalOnly},
        {"致", CharacterScript::kBoth},
        {"乾", CharacterScript::kBoth},
        {"干", CharacterScript::kBoth},
        {"電", CharacterScript::kTraditionalOnly},
        {"电", CharacterScript::kBoth},
        {"好", CharacterScript::kBoth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        const std::string gbk = GbkFromUtf8(c.character);
        ASSERT_EQ(gbk.size(), 2u);
        const auto code =
            static_cast<uint16_t>(static_cast<uint8_t>(gbk[0]) << 8 | static_cast<uint8_t>(gbk[1]));
        EXPECT_EQ(file->ScriptOf(code), c.script);
    }
}

TEST(FrequencySources, NamesTheLineThatIsNotOfItsForm) {
    struct Case {
        const char* words;
        const char* readings;
        const char* message;
        const char* variants = "";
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
        {"", "", "variants.txt:2: not a code point: U+53FX",
         "#\nU+53FX\tkSimplifiedVariant\tU+53F7\n"},
        {"", "", "variants.txt:1: not a code point: 53F7", "U+865F\tkSimplifiedVariant\t53F7\n"},
        {"", "", "variants.txt:1: not a code point: U+110000",
         "U+865F\tkTraditionalVariant\tU+865F U+110000\n"},
        {"", "", "variants.txt:1: a variant field without a code point",
         "U+865F\tkSimplifiedVariant\t\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        qvtest::TempDir dir;
        qvtest::WriteFile(dir.Host("words.txt"), c.words);
        qvtest::WriteFile(dir.Host("readings.txt"), c.readings);
        qvtest::WriteFile(dir.Host("variants.txt"), c.variants);
        FrequencyWriter writer;
        try {
            ReadWordCounts(dir.Host("words.txt"), writer);
            ReadHanyuPinlu(dir.Host("readings.txt"), writer);
            ReadScriptVariants(dir.Host("variants.txt"), writer);
            ADD_FAILURE() << "no error";
        } catch (const BuildError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    FrequencyWriter writer;
    EXPECT_THROW(ReadWordCounts("/nonexistent/words.txt", writer), BuildError);
}

}  // namespace
