// An entry's rank: the commoner word first, a character's common reading before its rare
// ones, and entries that only point at others after the rest; and the count of a dictionary's
// titles that tells one titled in traditional characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/frequency_sources.h"
#include "frequency/entry_rank.h"
#include "frequency/frequency_file.h"
#include "frequency/frequency_writer.h"
#include "test_files.h"

using qvtest::GbkFromUtf8;

namespace {

// The fixture's lists, as the tests of ranking use them.
const FrequencyFile& Fixture() {
    static std::unique_ptr<FrequencyFile> file = [] {
        FrequencyWriter writer;
        const std::string dir = std::string(QV_FIXTURES_DIR) + "/frequency/";
        ReadWordCounts(dir + "words.txt", writer);
        ReadHanyuPinlu(dir + "readings.txt", writer);
        ReadScriptVariants(dir + "variants.txt", writer);
        std::string why;
        auto made = FrequencyFile::FromBytes(writer.Finish("test"), why);
        EXPECT_TRUE(made) << why;
        return made;
    }();
    return *file;
}

EntryRank Rank(const char* title, const char* letters, int tone, const char* senses = "a sense") {
    const EntryReading reading{letters ? letters : "", tone};
    return RankEntry(Fixture(), GbkFromUtf8(title), letters ? &reading : nullptr,
                     GbkFromUtf8(senses));
}

TEST(EntryRank, TheCommonerWordComesFirst) {
    EXPECT_GT(Rank("学习", nullptr, 0), Rank("血洗", nullptr, 0));
    EXPECT_GT(Rank("水", "shui", 3), Rank("浇水", nullptr, 0));
    EXPECT_GT(Rank("中国", nullptr, 0), Rank("中文", nullptr, 0));
    // A word the list does not hold has level 0, below every word it does.
    EXPECT_EQ(Rank("嚆", "hao", 1), kMoreThanAPointer);
    EXPECT_GT(Rank("薅", "hao", 1), Rank("嚆", "hao", 1));
}

TEST(EntryRank, ACharactersCountIsSplitAmongItsReadings) {
    // 好 hǎo(6060) hào(115): the common reading first, and 好 hǎo before 号 hào (44,621 uses).
    EXPECT_GT(Rank("好", "hao", 3), Rank("好", "hao", 4));
    EXPECT_GT(Rank("好", "hao", 3), Rank("号", "hao", 4));
    // 给 gěi(2860) jǐ(80): jǐ falls below 喝 (10,053 uses), which gěi stays above.
    EXPECT_GT(Rank("给", "gei", 3), Rank("喝", "he", 1));
    EXPECT_LT(Rank("给", "ji", 3), Rank("喝", "he", 1));
    // 省 lists shěng alone, of 409 uses: xǐng is taken as half a use of them, far below.
    EXPECT_GT(Rank("省", "sheng", 3), Rank("省", "xing", 3) + 8 * 9);
    // Still above any word the list lacks, and a word with no shares is not split.
    EXPECT_GT(Rank("省", "xing", 3), Rank("嚆", "hao", 1));
    EXPECT_EQ(Rank("水", "shui", 3), Rank("水", "shui", 1));
    // Without its one syllable (no pinyin line, or several syllables) a character keeps its
    // whole count.
    EXPECT_EQ(Rank("给", nullptr, 0), Rank("给", "gei", 3) + 0);
}

TEST(EntryRank, EntriesThatOnlyPointComeAfterTheOthers) {
    // The same count, and the surname entry after the others, even after a rarer word.
    EXPECT_LT(Rank("张", "zhang", 1, "surname Zhang"), Rank("张", "zhang", 1, "1. to open up"));
    EXPECT_LT(Rank("张", "zhang", 1, "surname Zhang"), Rank("嚆", "hao", 1));
}

TEST(EntryRank, SensesThatOnlyPoint) {
    struct Case {
        const char* senses;
        bool onlyPoint;
    };
    const Case cases[] = {
        {"surname Zhang", true},
        {"variant of 嗥[hao2]", true},
        {"繁体：獋\r\nold variant of 嗥[hao2]", true},
        {"see 琵琶[pi2 pa5]", true},
        {"used in 葡萄[pu2 tao5]", true},
        {"abbr. for 北京[Bei3 jing1]", true},
        {"1. surname Lu\r\n2. variant of 卢[Lu2]", true},
        {"surname Zhang; see 张[zhang1]", true},
        {"surname Lu; Lu (place)", false},
        {"1. surname Lu\r\n2. to howl", false},
        {"to howl (like a wolf)", false},
        {"seem", false},
        {"surname", false},  // a kind without what it points at is a sense of its own
        {"(see 张[zhang1]; old)", false},
        {"", false},
        {"繁体：獋", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.senses);
        EXPECT_EQ(SensesOnlyPoint(GbkFromUtf8(c.senses)), c.onlyPoint);
    }
}

// Each character a title holds counts for the script that alone writes it; the dictionary is
// titled in traditional characters when traditional has more, never on a tie.
TEST(EntryRank, TitlesTellADictionaryTitledInTraditionalCharacters) {
    struct Case {
        std::vector<const char*> titles;
        size_t traditional, simplified;
        bool titledInTraditional;
    };
    const Case cases[] = {
        {{"學習", "國家", "說話", "電腦"}, 7, 0, true},
        {{"学习", "国家", "说话", "电脑"}, 0, 6, false},  // 电 and 家 both scripts write
        {{"好", "水", "好人"}, 0, 0, false},              // no character of one script alone
        {{"computer", "OK"}, 0, 0, false},
        {{}, 0, 0, false},
        {{"學習", "國家", "说话"}, 3, 2, true},  // the majority goes
        {{"学习", "国家", "說話"}, 2, 3, false},
        {{"學習", "说话"}, 2, 2, false},  // a tie is not traditional
        {{"號", "号", "后", "後"}, 2, 0, true},
        {{"A學B"}, 1, 0, true},  // between letters
    };
    for (const Case& c : cases) {
        std::string shown;
        TitleScripts scripts(Fixture());
        for (const char* title : c.titles) {
            scripts.Add(GbkFromUtf8(title));
            shown += std::string(title) + " ";
        }
        SCOPED_TRACE(shown);
        EXPECT_EQ(scripts.TraditionalCount(), c.traditional);
        EXPECT_EQ(scripts.SimplifiedCount(), c.simplified);
        EXPECT_EQ(scripts.Traditional(), c.titledInTraditional);
    }
    // A title's bytes are read as GBK characters from its start: a trail byte that looks like
    // a lead byte is not taken for one, and a lead byte cut off at the end counts for neither.
    TitleScripts cut(Fixture());
    const std::string xue = GbkFromUtf8("學");  // 8C 57
    cut.Add("\xB0\x8C" + xue.substr(1) + "\x8C");
    EXPECT_EQ(cut.TraditionalCount(), 0u);
    cut.Add(xue.substr(0, 1));
    EXPECT_EQ(cut.TraditionalCount(), 0u);
}

}  // namespace
