// An entry's pinyin line with tone marks, and where its syllables stand for their colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/pinyin_marks.h"
#include "test_files.h"

namespace {

TEST(PinyinMarks, EverySyllableGetsItsMark) {
    struct Case {
        const char* line;  // UTF-8, as the entry's first line
        const char* marked;
    };
    const Case cases[] = {
        {"zhōng guó", "zhōng guó"},                  // marked already
        {"zhong1 guo2", "zhōng guó"},                // numbered: a and o carry the mark
        {"Ou1 zhou1", "Ōu zhōu"},                    // "ou": the o; the capital kept
        {"liu2 gui4 xue2 mei2", "liú guì xué méi"},  // the last vowel, or e
        {"lv4 lu:4 nu:3 lu:e4", "lǜ lǜ nǚ lüè"},     // v and u: are ü
        {"le5 ma", "le ma"},                         // neutral: no mark
        {"m2", "m2"},                                // no vowel to carry it
        {"kǎ lā O K", "kǎ lā O K"},                  // letters standing for themselves
        {"hǎo\r\nto be good", "hǎo"},                // the first line only
        {"to be good", ""},                          // not pinyin
        {"好", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string gbk = qvtest::GbkFromUtf8(c.line);
        EXPECT_EQ(qvtest::Utf8FromUtf16(MarkedPinyinLine(gbk.data(), gbk.data() + gbk.size())),
                  c.marked);
    }
}

TEST(PinyinMarks, RunsNameEachSyllableWithItsTone) {
    const std::string gbk = qvtest::GbkFromUtf8("Ou1 zhōu · kǎ O K le");
    std::vector<PinyinRun> runs;
    const std::u16string marked = MarkedPinyinLine(gbk.data(), gbk.data() + gbk.size(), &runs);
    EXPECT_EQ(marked, u"Ōu zhōu · kǎ O K le");
    ASSERT_EQ(runs.size(), 4u);
    const std::u16string expected[] = {u"Ōu", u"zhōu", u"kǎ", u"le"};
    const int tones[] = {1, 1, 3, 5};
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(marked.substr(runs[i].begin, runs[i].end - runs[i].begin), expected[i]);
        EXPECT_EQ(runs[i].tone, tones[i]);
    }
    // The text's zero byte ends it as its end does.
    const char withZero[] = "hao3\0zhong1";
    EXPECT_EQ(MarkedPinyinLine(withZero, withZero + sizeof withZero - 1), u"hǎo");
}

}  // namespace
