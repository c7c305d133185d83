// Pinyin look-up: which texts begin with pinyin that starts with a query, and which queries
// are refused.
#include <gtest/gtest.h>

#include "engine/pinyin_query.h"
#include "test_files.h"

namespace {

bool Matches(const std::u16string& query, const std::string& utf8Text) {
    std::string error;
    std::optional<PinyinQuery> parsed = PinyinQuery::Parse(query, error);
    EXPECT_TRUE(parsed) << error;
    if (!parsed)
        return false;
    const std::string text = qvtest::GbkFromUtf8(utf8Text) + '\0';
    return parsed->Matches(text.data(), text.data() + text.size());
}

TEST(PinyinMatch, QueriesAgainstPinyinLines) {
    const std::string zhongguo = "zhōng guó\r\nChina";
    const std::string capital = "Zhōng guó rén\r\n繁体：中國人\r\nChinese person";
    const std::string zhongdu = "zhòng dú\r\nto be poisoned";
    const std::string green = "lǜ\r\ngreen";
    const std::string europe = "Ou1 zhōu\r\nEurope";  // GBK has no marked capital O
    const std::string numbered = "zhong1 guo2";
    const std::string numberedU = "lu:4 se4";
    const std::string xian = "xī ān\r\nXi'an";
    const std::string neutral = "de\r\nof";
    const std::string latin = "kǎ lā O K\r\nkaraoke";
    const std::string phrase = "yī bù zuò , èr bù xiū\r\nin for a penny";
    struct Case {
        std::u16string query;
        std::string text;
        bool matches;
    } cases[] = {
        // Letters without case, spaces anywhere, the query a beginning of the syllables.
        {u"zhongguo", zhongguo, true},
        {u"zhong guo", zhongguo, true},
        {u"ZhongGuo", capital, true},
        {u"zho ngg uo", zhongguo, true},  // a syllable split across spaces
        {u"zhongguoren", capital, true},
        {u"zhongg", zhongguo, true},
        {u"zhongguoren", zhongguo, false},  // longer than the entry's pinyin
        {u"guo", zhongguo, false},          // not at the beginning
        {u"zhongguo", numbered, true},
        {u"ouzhou", europe, true},
        // A tone number binds the syllable it ends.
        {u"zhong1guo", zhongguo, true},
        {u"zhong1 guo2", numbered, true},
        {u"zhong1guo", zhongdu, false},
        {u"zhong4", zhongdu, true},
        {u"zhong4du2", zhongdu, true},
        {u"zhong4du4", zhongdu, false},
        {u"zho1", zhongguo, false},  // the first syllable does not end after "zho"
        {u"ou1zhou1", europe, true},
        {u"ou2", europe, false},
        {u"xian1", xian, true},  // "an" ends there, with tone 1
        {u"xi1an1", xian, true},
        {u"xi2an", xian, false},
        {u"de5", neutral, true},
        {u"de1", neutral, false},
        // ü, v and u: are one letter; plain u is another.
        {u"lv4", green, true},
        {u"lü", green, true},
        {u"LU:4", green, true},
        {u"lu4", green, false},
        {u"lv4se", numberedU, true},
        // Latin letters of a headword and punctuation of a phrase.
        {u"kalaok", latin, true},
        {u"yibuzuoerbu", phrase, true},
        // Texts that do not begin with pinyin.
        {u"china", "China\r\nzhōng guó", false},
        {u"zhongguo", "中国\r\nzhōng guó", false},
        {u"zhong", "zhōng 中\r\n", false},
        {u"a", "a dog\r\n", false},
        {u"zhongguo", "", false},
        {u"zhong", "zhōng1\r\n", false},  // a mark and a number
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Matches(c.query, c.text), c.matches)
            << "query '" << std::string(c.query.begin(), c.query.end()) << "' text '" << c.text
            << "'";
    }
}

// A match counts the letters of the entry's whole line, which tells the line that is the query
// ("zhongguo" for 中国) from a longer one, as the syllables read again would.
TEST(PinyinMatch, AMatchCountsTheLettersOfTheWholeLine) {
    struct Case {
        std::u16string query;
        std::string text;
        size_t letters;
    } cases[] = {
        {u"zhongguo", "zhōng guó\r\nChina", 8},
        {u"zhongg", "zhōng guó\r\nChina", 8},
        {u"zhong1", "zhong1 guo2", 8},
        {u"zhong", "Zhōng guó rén\r\n繁体：中國人", 11},
        {u"lv", "lǜ\r\ngreen", 2},                     // ü is one letter
        {u"ka", "kǎ lā O K\r\nkaraoke", 6},            // Latin letters count
        {u"yibu", "yī bù zuò , èr bù xiū\r\nin", 14},  // punctuation does not
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<PinyinQuery> query = PinyinQuery::Parse(c.query, error);
        ASSERT_TRUE(query) << error;
        const std::string text = qvtest::GbkFromUtf8(c.text) + '\0';
        size_t letters = 0;
        ASSERT_TRUE(query->Matches(text.data(), text.data() + text.size(), &letters)) << c.text;
        EXPECT_EQ(letters, c.letters) << c.text;
        std::vector<PinyinSyllable> syllables;
        ASSERT_TRUE(ReadPinyinLine(text.data(), text.data() + text.size(), syllables));
        size_t read = 0;
        for (const PinyinSyllable& syllable : syllables)
            read += syllable.letters.size();
        EXPECT_EQ(letters, read) << c.text;
    }
}

TEST(PinyinMatch, OnlyTheFirstLineCounts) {
    std::vector<PinyinSyllable> syllables;
    const std::string text = qvtest::GbkFromUtf8("Zhōng guó rén\r\nzhong1");
    ASSERT_TRUE(ReadPinyinLine(text.data(), text.data() + text.size(), syllables));
    ASSERT_EQ(syllables.size(), 3u);
    EXPECT_EQ(syllables[0].letters, "zhong");
    EXPECT_EQ(syllables[0].tone, 1);
    EXPECT_EQ(syllables[2].letters, "ren");
    EXPECT_EQ(syllables[2].tone, 2);
    // The text ends where the bytes end, also inside a syllable and without a zero byte.
    const std::string cut = qvtest::GbkFromUtf8("lǜ");
    ASSERT_TRUE(ReadPinyinLine(cut.data(), cut.data() + cut.size(), syllables));
    EXPECT_EQ(syllables[0].letters, "lv");
    EXPECT_EQ(syllables[0].tone, 4);
    EXPECT_FALSE(ReadPinyinLine(cut.data(), cut.data() + 2, syllables));  // half a character
}

// Which first lines are lines of pinyin: the line check that English look-up runs on every
// candidate against the readers of the syllables, on the same lines. The answers are the rule
// as it was when the line check was made table-driven, so a faster check may not move them.
TEST(PinyinMatch, LinesThatArePinyin) {
    struct Case {
        std::string utf8;  // UTF-8, written to the test as GBK
        bool pinyin;
    } cases[] = {
        // Marked, numbered and toneless syllables; capitals; ü, v and u: as one letter.
        {"zhōng guó", true},
        {"Zhōng guó rén", true},
        {"zhong1 guo2", true},
        {"ZHONG1 GUO2", true},
        {"lu:4 se4", true},
        {"lǜ", true},
        {"lv4", true},
        {"nüè", true},
        {"Ou1 zhōu", true},
        {"de", true},
        {"zhuang4 chuang1 shuang3", true},  // the longest syllables
        {"biáng", true},
        {"hm hng ng m ń ň ǹ ḿ", true},
        {"ê", true},
        {"ɑ ɡ", true},  // the pinyin forms of a and g
        // Blanks, the end of the line, and what follows it.
        {"  zhong1\tguo2  ", true},
        {"zhōng guó\r\nChina", true},
        {"zhōng guó\nChina", true},
        {"", true},
        {"\r\nChina", true},
        // Latin letters of a headword and punctuation tokens.
        {"kǎ lā O K", true},
        {"CP", true},
        {"ABCDEFGH", true},  // eight capitals stand for themselves
        {"V", true},
        {"yī bù zuò , èr bù xiū", true},
        {"xī · ān", true},
        {", . ·", true},
        // Not pinyin: words, characters, syllables that are none, broken tones and letters.
        {"China", false},
        {"a dog", false},
        {"zhōng 中", false},
        {"中国", false},
        {"zhongg", false},
        {"zhuangg", false},
        {"ABCDEFGHI", false},  // more letters than a token holds
        {"abcdefghi", false},
        {"Ab", false},
        {"zhōng1", false},  // a mark and a number
        {"ē1", false},
        {"zhong11", false},
        {"zhong0", false},
        {"zhong6", false},
        {"1zhong", false},
        {"zhong1guo", false},  // a number ends its syllable
        {"zh-ong", false},
        {"xi'an", false},
        {"u:", false},
        {":u", false},
        {"zhong1 guo2 ren", true},
        {"zhong1 guo2 rem", false},
        {"7", false},
    };
    for (const Case& c : cases) {
        const std::string text = qvtest::GbkFromUtf8(c.utf8);
        const char* const end = text.data() + text.size();
        std::vector<PinyinSyllable> syllables;
        std::vector<PinyinToneSpan> spans;
        EXPECT_EQ(IsPinyinLine(text.data(), end), c.pinyin) << "'" << c.utf8 << "'";
        EXPECT_EQ(ReadPinyinLine(text.data(), end, syllables), c.pinyin) << "'" << c.utf8 << "'";
        EXPECT_EQ(ReadPinyinTones(text.data(), end, spans), c.pinyin) << "'" << c.utf8 << "'";
    }
    // Bytes that end the text early: half a character, a zero byte.
    const std::string half = qvtest::GbkFromUtf8("lǜ");
    EXPECT_FALSE(IsPinyinLine(half.data(), half.data() + 2));  // "l" and a lead byte
    const std::string zero("zhong1\0China", 12);
    EXPECT_TRUE(IsPinyinLine(zero.data(), zero.data() + zero.size()));
}

TEST(PinyinMatch, RefusedQueries) {
    const std::u16string refused[] = {u"",       u"   ",    u"1zhong",         u"zhong11",
                                      u"zhong0", u"zhong6", u"zhōng",          u"中国",
                                      u"zh-ong", u":",      u"zhong 1 guo 2 3"};
    for (const std::u16string& query : refused) {
        std::string error;
        EXPECT_FALSE(PinyinQuery::Parse(query, error)) << std::string(query.begin(), query.end());
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    std::optional<PinyinQuery> query = PinyinQuery::Parse(u" Lu:4 se ", error);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->Letters(), "lvse");
    ASSERT_EQ(query->Tones().size(), 1u);
    EXPECT_EQ(query->Tones()[0].end, 2u);
    EXPECT_EQ(query->Tones()[0].tone, 4);
}

}  // namespace
