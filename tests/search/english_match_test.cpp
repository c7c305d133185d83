// English look-up of single entries: reading the query, an entry's senses, how a sense holds
// the query, and the bulk case-folded scan that picks the entries to read.
#include <gtest/gtest.h>
#include <platform.h>

#include <random>
#include <string>
#include <vector>

#include "engine/english_match.h"
#include "engine/english_query.h"
#include "engine/folded_scan.h"
#include "test_files.h"

namespace {

using qvtest::GbkFromUtf8;

std::string Utf8FromGbk(const std::string& gbk) {
    if (gbk.empty())
        return {};
    int units =
        MultiByteToWideChar(CP_GBK, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(units), u'\0');
    MultiByteToWideChar(CP_GBK, 0, gbk.data(), static_cast<int>(gbk.size()), wide.data(), units);
    return qvtest::Utf8FromUtf16(wide);
}

EnglishQuery Query(const std::string& utf8) {
    std::string error;
    std::optional<EnglishQuery> query = EnglishQuery::Parse(qvtest::Utf16FromUtf8(utf8), error);
    if (!query)
        ADD_FAILURE() << utf8 << ": " << error;
    return query ? *query : *EnglishQuery::Parse(u"x", error);
}

TEST(EnglishQuery, ReadsTheWordsAsSensesAreRead) {
    struct Case {
        std::string text;
        std::string words;   // as UTF-8, or the error's start when `error`
        std::string anchor;  // as UTF-8
        bool error = false;
    } cases[] = {
        {"Computer", "computer", "computer"},
        {"  to Run  ", "run", "run"},  // a leading "to " marks a verb, as in the senses
        {"to", "to", "to"},            // alone it is the word
        {"to-do list", "to do list", "list"},
        {"egg (chicken)", "egg", "egg"},
        {"ice-cream", "ice cream", "cream"},
        {"don't", "don't", "don't"},
        {"Xi'an 2008", "xi'an 2008", "xi'an"},
        {"ΑΒΓ", "αβγ", ""},                        // Greek folds, but no byte run can stand for it
        {"電腦", "電腦", "電腦"},                  // Chinese characters are letters without case
        {"ＣＰＵ", "ｃｐｕ", ""},                  // full-width letters fold within their width
        {"café au lait", "café au lait", "café"},  // pinyin letters have no case
        {"", "the English query is empty", "", true},
        {" \t　", "the English query is empty", "", true},
        {"2008", "the English query has no letter", "", true},
        {"?!; ...", "the English query has no letter", "", true},
        {"(egg)", "the English query has no word outside parentheses", "", true},
        {"2008 (year)", "the English query has no letter", "", true},
        {"straße", "the English query has characters that GBK cannot write", "", true},
        {"smile 😀", "the English query has characters that GBK cannot write", "", true},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<EnglishQuery> query =
            EnglishQuery::Parse(qvtest::Utf16FromUtf8(c.text), error);
        if (c.error) {
            EXPECT_FALSE(query) << c.text;
            EXPECT_EQ(error.rfind(c.words, 0), 0u) << c.text << ": " << error;
            continue;
        }
        ASSERT_TRUE(query) << c.text << ": " << error;
        EXPECT_EQ(Utf8FromGbk(query->Words().joined), c.words) << c.text;
        EXPECT_EQ(Utf8FromGbk(query->Anchor()), c.anchor) << c.text;
    }
}

std::vector<std::string> Senses(const std::string& titleUtf8, const std::string& textUtf8) {
    std::vector<std::string> senses;
    ForEachSense(GbkFromUtf8(titleUtf8), GbkFromUtf8(textUtf8),
                 [&](size_t sense, const english::SenseWords& words) {
                     EXPECT_EQ(sense, senses.size());
                     senses.push_back(Utf8FromGbk(words.joined));
                 });
    return senses;
}

TEST(EnglishSenses, TitleThenLinesOtherThanPinyinAndTraditionalForms) {
    using Lines = std::vector<std::string>;
    // Our CC-CEDICT build: pinyin, traditional form, numbered senses.
    EXPECT_EQ(Senses("奔",
                     "bēn\r\n繁体：奔跑\r\n1. to run; to hurry (to do sth)\r\n2. (of a "
                     "horse) to gallop"),
              (Lines{"奔", "run", "hurry", "gallop"}));
    // A text whose first line is no pinyin: that line is a sense too.
    EXPECT_EQ(Senses("run", "to move fast\nRUN!"), (Lines{"run", "move fast", "run"}));
    // Numbered pinyin is pinyin; a line of traditional forms anywhere is left out.
    EXPECT_EQ(Senses("", "zhong1 guo2\n繁体：中國\nChina"), (Lines{"", "china"}));
    // Semicolons inside parentheses part nothing; an unclosed parenthesis runs to the end.
    EXPECT_EQ(Senses("", "xi1\nto eat (of animals; literary); to feed\nbig (old; new"),
              (Lines{"", "eat", "feed", "big"}));
    // Full-width semicolons and parentheses, as Chinese texts write them.
    EXPECT_EQ(Senses("", "xi1\n计算机（电子）；电脑"), (Lines{"", "计算机", "电脑"}));
    // Their bytes across two characters are neither: 埃 ends in 0xA3, 花 and ò begin with 0xBB
    // and 0xA8, as "；" and "（" do.
    EXPECT_EQ(Senses("", "xi1\n埃花；郑\n埃ò; b"), (Lines{"", "埃花", "郑", "埃ò", "b"}));
    // Only a line's own leading number goes; a decimal is two words.
    EXPECT_EQ(Senses("", "xi1\n1. one; 2. two\n  12. twelve\n3.5 km"),
              (Lines{"", "one", "2 two", "twelve", "3 5 km"}));
    // An empty line and one of punctuation are senses without words.
    EXPECT_EQ(Senses("", "xi1\n\n--"), (Lines{"", "", ""}));
}

// One sense's words as the matcher reads them: parentheses at any depth, the leading "to ",
// case folding, and bytes that are no character of GBK.
TEST(EnglishSenses, WordsOfOneSense) {
    struct Case {
        std::string gbk;  // the sense's bytes
        std::string words;
    } cases[] = {
        {"a)b", "a b"},  // a closing parenthesis with none open only parts words
        {"x (y (z) w) v", "x v"},
        {GbkFromUtf8("（a(b）c)d"), "d"},
        {"to", "to"},
        {"to run", "run"},
        {"to \trun", "run"},
        {"To Run", "run"},
        {"(x) to run", "run"},
        {"to-run", "to run"},  // only a blank after "to" makes it the verb's mark
        {"tool kit", "tool kit"},
        {"Don't", "don't"},
        {GbkFromUtf8("ＡＢ ΑΒΓ"), GbkFromUtf8("ａｂ αβγ")},
        {"ab\xB0", "ab"},            // a lead byte at the end is a character of its own
        {"a\200b\377c", "a b c"},    // 0x80 and 0xFF are no letters
        {"\xB0\x41x", "\xB0\x41x"},  // a trail byte that is an ASCII letter stays in its character
    };
    for (const Case& c : cases) {
        english::SenseWords words;
        english::NormaliseSense(c.gbk.data(), c.gbk.data() + c.gbk.size(), words);
        EXPECT_EQ(words.joined, c.words) << c.gbk;
        EXPECT_EQ(words.charStarts.size(), words.joined.size()) << c.gbk;
    }
}

TEST(EnglishSenses, HowASenseHoldsTheQuery) {
    using R = EnglishRank;
    struct Case {
        std::string query;
        std::string sense;
        bool holds;
        R rank = R::kEqual;
        size_t otherWords = 0;
    } cases[] = {
        {"egg", "(chicken) egg", true, R::kEqual, 0},
        {"run", "to run", true, R::kEqual, 0},
        {"to run", "to run", true, R::kEqual, 0},
        {"RUN", "Run!", true, R::kEqual, 0},
        {"run", "run fast", true, R::kBegins, 1},
        {"run", "home run", true, R::kElsewhere, 1},
        {"run", "to go for a run; x", true, R::kElsewhere, 3},  // one sense of the line
        {"ice cream", "ice-cream cone", true, R::kBegins, 1},
        {"ice cream", "ice (soft) cream", true, R::kEqual, 0},  // words around a dropped part
        {"run", "running", true, R::kInsideWords, 0},
        {"run", "outrun them", true, R::kInsideWords, 1},
        {"ice cream", "nice creams", true, R::kInsideWords, 0},
        {"ok", "卡拉OK", true, R::kInsideWords, 0},  // one word with the characters
        {"run", "r un", false},
        {"run", "(to run)", false},
        {"ice cream", "ice; cream", false},  // two senses
        {"run", "\xD2\x72un", false},        // 0x72 'r' here is the trail byte of 襯
    };
    for (const Case& c : cases) {
        const EnglishQuery query = Query(c.query);
        std::string sense = c.sense.rfind("\xD2", 0) == 0 ? c.sense : GbkFromUtf8(c.sense);
        std::optional<EnglishMatch> match = MatchEnglishEntry(query, "", "xi1\n" + sense);
        ASSERT_EQ(match.has_value(), c.holds) << c.query << " in " << c.sense;
        if (!match)
            continue;
        EXPECT_EQ(match->rank, c.rank) << c.query << " in " << c.sense;
        EXPECT_EQ(match->otherWords, c.otherWords) << c.query << " in " << c.sense;
        EXPECT_EQ(match->sense, 1u) << c.query << " in " << c.sense;
    }
}

TEST(EnglishSenses, TheEntryTakesItsBestSense) {
    const EnglishQuery run = Query("run");
    // An equal sense beats an earlier one that only begins with the query, and the title is
    // the first sense of all.
    std::optional<EnglishMatch> match =
        MatchEnglishEntry(run, GbkFromUtf8("跑"), GbkFromUtf8("pǎo\n1. run away\n2. to run"));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->rank, EnglishRank::kEqual);
    EXPECT_EQ(match->sense, 2u);
    match = MatchEnglishEntry(run, "Run", GbkFromUtf8("pǎo\nto run"));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->sense, 0u);
    // Fewer other words win over an earlier sense.
    match = MatchEnglishEntry(run, "", GbkFromUtf8("xi1\nrun a business; run fast"));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->rank, EnglishRank::kBegins);
    EXPECT_EQ(match->otherWords, 1u);
    EXPECT_EQ(match->sense, 2u);
    EXPECT_FALSE(MatchEnglishEntry(run, "", GbkFromUtf8("rùn\n繁体：run\n(run) away")));
}

// The plain reading of the folded search: every place, every byte.
size_t NaiveFindFolded(const std::string& data, const std::string& anchor) {
    for (size_t i = 0; i + anchor.size() <= data.size(); ++i) {
        size_t j = 0;
        while (j < anchor.size() && (static_cast<uint8_t>(data[i + j]) | 0x20) ==
                                        (static_cast<uint8_t>(anchor[j]) | 0x20))
            ++j;
        if (j == anchor.size())
            return i;
    }
    return std::string::npos;
}

TEST(FoldedScan, FindsWhatThePlainSearchFinds) {
    // Random bytes drawn from a few that fold together (a A ! and a lead byte), so that the
    // first and last bytes of the anchor meet often and at every place of a block.
    std::mt19937 random(16);
    const char alphabet[] = {'a', 'A', 'b', 'B', '!', '\x01', '\xC1', '\xE1'};
    for (int round = 0; round < 2000; ++round) {
        std::string data(random() % 80, ' ');
        for (char& c : data)
            c = alphabet[random() % sizeof alphabet];
        std::string anchor(1 + random() % 5, ' ');
        for (char& c : anchor)
            c = alphabet[random() % 4];  // letters only, as anchors are
        EXPECT_EQ(FindFolded(data.data(), data.size(), anchor), NaiveFindFolded(data, anchor))
            << round;
    }
    const std::string text = std::string(100, 'x') + "ComPUTER";
    EXPECT_EQ(FindFolded(text.data(), text.size(), "computer"), 100u);
    EXPECT_EQ(FindFolded(text.data(), text.size() - 1, "computer"), std::string::npos);
}

TEST(FoldedScan, AnswersForEachStringAcrossSlicesAndBackwards) {
    // Strings of a content file: the anchor in the second and the fifth, in other cases.
    qvtest::StringFile file;
    std::vector<int32_t> at;
    for (const char* text : {"nothing here", "a COMPUTER", "", "comput", "er", "Computerized"})
        at.push_back(file.Add(text));
    const std::string& bytes = file.bytes();
    const bool holds[] = {false, true, false, false, false, true};
    std::atomic<bool> cancel{false};
    for (size_t slice : {size_t{0}, size_t{FoldedScanner::kSliceBytes}}) {
        FoldedScanner scanner(bytes.data(), bytes.size(), "computer", cancel, slice);
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_EQ(scanner.Holds(at[i]) == FoldedScanner::Answer::kYes, holds[i])
                << "slice " << slice << ", string " << i;
        }
        // Behind the scanned part each string is looked at on its own.
        EXPECT_EQ(scanner.Holds(at[1]), FoldedScanner::Answer::kYes);
        EXPECT_EQ(scanner.Holds(at[0]), FoldedScanner::Answer::kNo);
        EXPECT_EQ(scanner.Holds(-1), FoldedScanner::Answer::kNo);
        EXPECT_EQ(scanner.Holds(static_cast<int64_t>(bytes.size())), FoldedScanner::Answer::kNo);
    }
    // Cancelled between two slices: no answer.
    cancel = true;
    FoldedScanner scanner(bytes.data(), bytes.size(), "computerized", cancel, 0);
    EXPECT_EQ(scanner.Holds(at[0]), FoldedScanner::Answer::kCancelled);
    FoldedScanner none(nullptr, 0, "computer", cancel);
    EXPECT_EQ(none.Holds(0), FoldedScanner::Answer::kNo);
}

}  // namespace
