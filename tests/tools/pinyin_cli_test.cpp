// quelvar-dict search --pinyin end to end: dictionaries built by the real program, looked up
// by pinyin without tone marks, hits in walk order and printed as search prints them; and the
// cases users type first, on the CC-CEDICT sample when the set-up has made it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "test_files.h"
#include "tool_run.h"

namespace {

using Lines = std::vector<std::string>;

using Result = qvtest::ToolResult;

class PinyinSearch : public ::testing::Test {
  protected:
    qvtest::TempDir dir;

    Result Run(const std::vector<std::string>& args) { return qvtest::RunQuelvarDict(dir, args); }

    // The titles of the hits (the last field of each line).
    static Lines Titles(const Result& result) { return qvtest::HitTitles(result); }
};

TEST_F(PinyinSearch, FindsEntriesOfBothKindsOfDictionary) {
    qvtest::WriteFile(dir.Host("cedict.u8"),
                      "中國 中国 [Zhong1 guo2] /China/\n"
                      "中國人 中国人 [Zhong1 guo2 ren2] /Chinese person/\n"
                      "中毒 中毒 [zhong4 du2] /to be poisoned/\n"
                      "歐洲 欧洲 [Ou1 zhou1] /Europe/\n"
                      "綠 绿 [lu:4] /green/\n"
                      "路 路 [lu4] /road/\n"
                      "卡拉OK 卡拉OK [ka3 la1 O K] /karaoke/\n");
    ASSERT_EQ(
        Run({"build", "--tree", "--name", "CE", dir.Host("cedict.u8"), dir.Host("d/ce")}).status,
        0);
    // A plain list: numbered pinyin, and texts that do not begin with pinyin.
    qvtest::WriteFile(dir.Host("list.tsv"),
                      "中华\tzhong1 hua2\\nChinese\n"
                      "英文\tChina\\nzhōng guó in English\n"
                      "中国话\t中国的话\\nzhong guo hua\n");
    ASSERT_EQ(
        Run({"build", "--list", "--name", "List", dir.Host("list.tsv"), dir.Host("d/list")}).status,
        0);
    const std::string dicts = dir.Host("d");
    struct Case {
        std::string query;
        int status;
        Lines titles;
    } cases[] = {
        {"zhong", 0, {"中国", "中国人", "中毒", "中华"}},  // the tree's walk, then the list
        {"zhongguo", 0, {"中国", "中国人"}},
        {"zhong guo", 0, {"中国", "中国人"}},
        {"ZhongGuo", 0, {"中国", "中国人"}},
        {"zhon gg uo", 0, {"中国", "中国人"}},  // a syllable split across spaces
        {"zhong1", 0, {"中国", "中国人", "中华"}},
        {"zhong4", 0, {"中毒"}},
        {"zhong1guo2ren", 0, {"中国人"}},
        {"ou1zhou", 0, {"欧洲"}},  // written with its tone number: GBK has no marked capital O
        {"lv4", 0, {"绿"}},
        {"lü", 0, {"绿"}},
        {"lu:", 0, {"绿"}},
        {"lu", 0, {"路"}},
        {"kalaok", 0, {"卡拉OK"}},
        {"china", 1, {}},
        {"zhongguohua", 1, {}},
    };
    for (const Case& c : cases) {
        Result result = Run({"search", "--pinyin", c.query, dicts});
        EXPECT_EQ(result.status, c.status) << c.query << ": " << result.errors;
        EXPECT_EQ(Titles(result), c.titles) << c.query;
    }

    // A hit is printed as search prints it, with --show as well.
    for (bool show : {false, true}) {
        std::vector<std::string> exact = {"search", "--exact", "中毒", dicts};
        std::vector<std::string> pinyin = {"search", "--pinyin", "zhong4du", dicts};
        if (show) {
            exact.insert(exact.begin() + 1, "--show");
            pinyin.insert(pinyin.begin() + 1, "--show");
        }
        Result byTitle = Run(exact);
        ASSERT_FALSE(byTitle.lines.empty());
        EXPECT_EQ(Run(pinyin).lines, byTitle.lines) << show;
    }
}

TEST_F(PinyinSearch, BadQueriesAreErrors) {
    qvtest::WriteFile(dir.Host("list.tsv"), "中\tzhōng\n");
    ASSERT_EQ(Run({"build", "--list", dir.Host("list.tsv"), dir.Host("d")}).status, 0);
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"search", "--pinyin", "", dir.Host("d")}, "the pinyin is empty"},
        {{"search", "--pinyin", "  ", dir.Host("d")}, "the pinyin is empty"},
        {{"search", "--pinyin", "zhōng", dir.Host("d")}, "may hold only letters"},
        {{"search", "--pinyin", "zh-ong", dir.Host("d")}, "may hold only letters"},
        {{"search", "--pinyin", "1zhong", dir.Host("d")}, "may hold only letters"},
        {{"search", "--pinyin", "--exact", "zhong", dir.Host("d")}, "takes no search mode"},
    };
    for (const Case& c : cases) {
        Result result = Run(c.args);
        EXPECT_EQ(result.status, 2) << c.args[2];
        EXPECT_NE(result.errors.find(c.error), std::string::npos) << result.errors;
        EXPECT_TRUE(result.lines.empty());
    }
}

// The cases of a first look-up on the real dictionary, when the set-up has made it.
TEST_F(PinyinSearch, CcCedictSample) {
    const std::string cedict = std::string(QV_SAMPLES_DIR) + "/cedict";
    if (!std::filesystem::exists(cedict + "/cedict.ini"))
        GTEST_SKIP() << "no CC-CEDICT sample in " << cedict << " (scripts/make-samples.sh)";
    auto has = [](const Lines& titles, const std::string& title) {
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    };
    for (const char* query : {"zhongguo", "zhong guo", "ZhongGuo", "zhong1guo"}) {
        Result result = qvtest::RunBuildQuelvarDict(dir, {"search", "--pinyin", query, cedict});
        EXPECT_EQ(result.status, 0) << query;
        const Lines titles = Titles(result);
        EXPECT_TRUE(has(titles, "中国")) << query;
        EXPECT_TRUE(has(titles, "中国人")) << query;
    }
    // zhong1 binds the first syllable: none of the hits begins with zhòng, though such
    // entries are there.
    Result bound =
        qvtest::RunBuildQuelvarDict(dir, {"search", "--show", "--pinyin", "zhong1", cedict});
    ASSERT_EQ(bound.status, 0);
    size_t texts = 0;
    for (size_t i = 1; i < bound.lines.size(); i += 3, ++texts) {
        const std::string& text = bound.lines[i];
        EXPECT_TRUE(text.rfind("zhōng", 0) == 0 || text.rfind("Zhōng", 0) == 0) << text;
    }
    EXPECT_GT(texts, 100u);
    EXPECT_TRUE(has(
        Titles(qvtest::RunBuildQuelvarDict(dir, {"search", "--pinyin", "zhong", cedict})), "中毒"));
    EXPECT_FALSE(
        has(Titles(qvtest::RunBuildQuelvarDict(dir, {"search", "--pinyin", "zhong1", cedict})),
            "中毒"));
    EXPECT_TRUE(
        has(Titles(qvtest::RunBuildQuelvarDict(dir, {"search", "--pinyin", "lv4", cedict})), "绿"));
}

}  // namespace
