// quelvar-dict search --english end to end: a CC-CEDICT dictionary built by the real program,
// looked up by English words, hits best first and printed as search prints them; the bad
// queries; and the first look-up users try, on the CC-CEDICT sample when the set-up made it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "test_files.h"
#include "tool_run.h"

namespace {

using Lines = std::vector<std::string>;
using Result = qvtest::ToolResult;

class EnglishSearchTool : public ::testing::Test {
  protected:
    qvtest::TempDir dir;

    Result Run(const std::vector<std::string>& args) { return qvtest::RunQuelvarDict(dir, args); }

    static Lines Titles(const Result& result) { return qvtest::HitTitles(result); }

    void Build() {
        qvtest::WriteFile(dir.Host("cedict.u8"),
                          "電腦 电脑 [dian4 nao3] /computer/CL:臺|台[tai2]/\n"
                          "電腦病毒 电脑病毒 [dian4 nao3 bing4 du2] /computer virus/\n"
                          "伯納斯－李 伯纳斯－李 [Bo2 na4 si1 - Li3] /Tim Berners-Lee (1955-), "
                          "British computer scientist/\n"
                          "計算機 计算机 [ji4 suan4 ji1] /computer/(Tw) calculator/\n"
                          "百兆 百兆 [bai3 zhao4] /(computer networking) 100 megabits per "
                          "second/\n"
                          "微電腦 微电脑 [wei1 dian4 nao3] /microcomputer/\n");
        ASSERT_EQ(
            Run({"build", "--tree", "--name", "CE", dir.Host("cedict.u8"), dir.Host("d")}).status,
            0);
    }
};

TEST_F(EnglishSearchTool, ListsHitsBestFirstAsSearchPrintsThem) {
    Build();
    Result result = Run({"search", "--english", "Computer", dir.Host("d")});
    EXPECT_EQ(result.status, 0) << result.errors;
    // Equal senses in the walk's order, then the one that begins with the word, the one
    // that holds it further on, and the one that holds it inside a longer word; 百兆 has it
    // only in parentheses.
    EXPECT_EQ(Titles(result), (Lines{"电脑", "计算机", "电脑病毒", "伯纳斯－李", "微电脑"}));

    // Each hit is printed as search prints it, with --show as well.
    for (bool show : {false, true}) {
        std::vector<std::string> exact = {"search", "--exact", "计算机", dir.Host("d")};
        std::vector<std::string> english = {"search", "--english", "calculator", dir.Host("d")};
        if (show) {
            exact.insert(exact.begin() + 1, "--show");
            english.insert(english.begin() + 2, "--show");  // either place
        }
        Result byTitle = Run(exact);
        ASSERT_FALSE(byTitle.lines.empty());
        EXPECT_EQ(Run(english).lines, byTitle.lines) << show;
    }

    Result none = Run({"search", "--english", "keyboard", dir.Host("d")});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_TRUE(none.errors.empty()) << none.errors;
}

TEST_F(EnglishSearchTool, BadQueriesAreErrors) {
    Build();
    const std::string d = dir.Host("d");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"search", "--english", "", d}, "the English query is empty"},
        {{"search", "--english", "   ", d}, "the English query is empty"},
        {{"search", "--english", "1984", d}, "the English query has no letter"},
        {{"search", "--english", "...;!", d}, "the English query has no letter"},
        {{"search", "--english", "(computer)", d}, "no word outside parentheses"},
        {{"search", "--english", "straße", d}, "characters that GBK cannot write"},
        {{"search", "--english", std::string(256, 'a'), d}, "at most 255 are searched"},
        {{"search", "--english", "--full-text", "computer", d}, "takes no search mode"},
        {{"search", "--english", "computer", dir.Host("missing")}, "does not exist"},
        {{"search", "--english", "computer"}, "usage:"},
    };
    for (const Case& c : cases) {
        Result result = Run(c.args);
        EXPECT_EQ(result.status, 2) << c.args[2];
        EXPECT_NE(result.errors.find(c.error), std::string::npos) << result.errors;
        EXPECT_TRUE(result.lines.empty());
    }
    // The longest query the search box takes is searched.
    EXPECT_EQ(Run({"search", "--english", std::string(255, 'a'), d}).status, 1);
}

// The first look-up on the real dictionary, when the set-up has made it.
TEST_F(EnglishSearchTool, CcCedictSample) {
    const std::string cedict = std::string(QV_SAMPLES_DIR) + "/cedict";
    if (!std::filesystem::exists(cedict + "/cedict.ini"))
        GTEST_SKIP() << "no CC-CEDICT sample in " << cedict << " (scripts/make-samples.sh)";
    Result result = qvtest::RunBuildQuelvarDict(dir, {"search", "--english", "computer", cedict});
    ASSERT_EQ(result.status, 0) << result.errors;
    Lines titles = Titles(result);
    ASSERT_GE(titles.size(), 5u);
    titles.resize(5);
    for (const char* title : {"电脑", "计算机"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
    Result egg = qvtest::RunBuildQuelvarDict(dir, {"search", "--english", "egg", cedict});
    ASSERT_EQ(egg.status, 0);
    Lines eggs = Titles(egg);
    eggs.resize(3);
    EXPECT_NE(std::find(eggs.begin(), eggs.end(), "鸡蛋"), eggs.end());
}

}  // namespace
