// quelvar-dict search --sentence and --auto end to end: a CC-CEDICT dictionary built by the
// real program, a sentence cut and listed, 自动 on characters, pinyin and English, the flags
// that do not go together, the bad queries and the length limit; and the sample's sentence.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_files.h"
#include "tool_run.h"

namespace {

using Lines = std::vector<std::string>;
using Result = qvtest::ToolResult;

// Runs the command-line tool against a six-entry dictionary and checks how a query is cut into
// words, how the mode is picked from the query itself, and which queries are refused. Each test
// gets its own temporary folder; the two that use the small dictionary call Build first, since the
// searches read the folder it fills. Run carries the arguments to the tool, and Titles reduces its
// output to headwords, so expectations compare words and their order. The exit status separates
// hits (0), nothing found (1) and a refused query (2).
class ModesTool : public ::testing::Test {
  protected:
    qvtest::TempDir dir;

    Result Run(const std::vector<std::string>& args) { return qvtest::RunQuelvarDict(dir, args); }

    static Lines Titles(const Result& result) { return qvtest::HitTitles(result); }

    // 北京 begins 北京大学 and 中国 begins 中国人, so a test can tell the longest match from a shorter one,
    // and an exact hit from a longer word listed after it.
    void Build() {
        qvtest::WriteFile(dir.Host("cedict.u8"),
                          "我們 我们 [wo3 men5] /we/\n"
                          "北京 北京 [Bei3 jing1] /Beijing/\n"
                          "北京大學 北京大学 [Bei3 jing1 Da4 xue2] /Peking University/\n"
                          "電腦 电脑 [dian4 nao3] /computer/\n"
                          "中國 中国 [Zhong1 guo2] /China/\n"
                          "中國人 中国人 [Zhong1 guo2 ren2] /Chinese person/\n");
        ASSERT_EQ(Run({"build", "--name", "CE", dir.Host("cedict.u8"), dir.Host("d")}).status, 0);
    }
};

TEST_F(ModesTool, SentenceAndAuto) {
    Build();
    // In the first case 我們 is found under its simplified title, 在 has no entry and is dropped, and
    // 北京大学 is taken whole, so the only 北京 listed comes from after the comma.
    struct Case {
        Lines args;
        Lines titles;
    } cases[] = {
        {{"--sentence", "我們在北京大学，北京。"}, {"我们", "北京大学", "北京"}},
        {{"--auto", "中国"}, {"中国", "中国人"}},
        {{"--auto", "我们去北京"}, {"我们", "北京"}},
        {{"--auto", "Zhong guo"}, {"中国", "中国人"}},
        {{"--auto", "computer"}, {"电脑"}},
    };
    for (const Case& c : cases) {
        Lines args = {"search"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(dir.Host("d"));
        Result result = Run(args);
        EXPECT_EQ(result.status, 0) << c.args[1] << result.errors;
        EXPECT_EQ(Titles(result), c.titles) << c.args[1];
    }
    // Nothing found: status 1.
    EXPECT_EQ(Run({"search", "--sentence", "喵喵", dir.Host("d")}).status, 1);
    EXPECT_EQ(Run({"search", "--auto", "xq", dir.Host("d")}).status, 1);
}

TEST_F(ModesTool, BadQueriesAndFlags) {
    Build();
    std::string sentence;
    // Two characters 2048 times make 4096, exactly the longest sentence accepted; the first bad
    // case adds one more and is refused.
    for (int i = 0; i < 2048; ++i)
        sentence += "北京";
    EXPECT_EQ(Run({"search", "--sentence", sentence, dir.Host("d")}).status, 0);
    struct Case {
        Lines args;
        const char* error;  // a part of the message
    } cases[] = {
        {{"--sentence", sentence + "我"}, "at most 4096"},
        {{"--sentence", std::string(10000, 'a')}, "at most 4096"},
        {{"--sentence", ""}, "empty"},
        {{"--sentence", "   "}, "empty"},
        {{"--auto", ""}, "empty"},
        {{"--sentence", "--exact", "北京"}, "no search mode"},
        {{"--auto", "--full-text", "北京"}, "no search mode"},
        {{"--auto", "--english", "北京"}, "a mode of their own"},
    };
    for (const Case& c : cases) {
        Lines args = {"search"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(dir.Host("d"));
        Result result = Run(args);
        // Labelled by the expected message, as the arguments may hold thousands of characters.
        EXPECT_EQ(result.status, 2) << c.error;
        EXPECT_NE(result.errors.find(c.error), std::string::npos) << result.errors;
        EXPECT_TRUE(result.lines.empty());
    }
}

TEST_F(ModesTool, TheSamplesSentence) {
    const std::string cedict = std::string(QV_SAMPLES_DIR) + "/cedict";
    if (!std::filesystem::exists(cedict + "/cedict.ini"))
        GTEST_SKIP() << "no CC-CEDICT sample in " << cedict << " (scripts/make-samples.sh)";
    Result result =
        qvtest::RunBuildQuelvarDict(dir, {"search", "--sentence", "我们今天去北京大学", cedict});
    ASSERT_EQ(result.status, 0) << result.errors;
    Lines words;
    // Neighbouring hits with the same title count once, since a word can have several entries; a
    // title returning after another word would still be kept.
    for (const std::string& title : Titles(result))
        if (words.empty() || words.back() != title)
            words.push_back(title);
    EXPECT_EQ(words, (Lines{"我们", "今天", "去", "北京大学"}));
}

}  // namespace
