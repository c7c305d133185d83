// quelvar-dict lookup end to end: the form for people (line breaks, the names standing out
// only on a terminal without NO_COLOR), JSON for any text, the batch of queries on standard
// input, the bad words, and the folders searched without a DIRECTORY.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "test_files.h"
#include "tool_run.h"

namespace {

using Lines = std::vector<std::string>;
using nlohmann::json;

struct Result {
    int status = -1;
    std::string out, errors;
};

class Lookup : public ::testing::Test {
  protected:
    void SetUp() override {
        // Texts with line breaks, quotes, a backslash, a tab and a control character (0x01).
        qvtest::WriteFile(dir.Host("words.txt"),
                          "中国\tzhōng guó\\nChina\\n\"the Middle Kingdom\"\n"
                          "中国人\ta \\\\ b\\tc\x01"
                          "d\n"
                          "国家\tcountry\n");
        ASSERT_EQ(
            Run({"build", "--list", "--name", "词\"典", dir.Host("words.txt"), dir.Host("dicts/w")})
                .status,
            0);
    }

    // Runs the tool (or `tool`) with `input` on standard input and `prefix` before it (such
    // as environment settings).
    Result Run(const std::vector<std::string>& args, const std::string& input = "",
               const std::string& prefix = "", const std::string& tool = "") {
        qvtest::WriteFile(dir.Host("stdin"), input);
        std::string command =
            prefix + " '" + (tool.empty() ? qvtest::FixtureQuelvarDict() : tool) + "'";
        for (const std::string& arg : args)
            command += " '" + arg + "'";
        command += " <'" + dir.Host("stdin") + "' >'" + dir.Host("stdout") + "' 2>'" +
                   dir.Host("stderr") + "'";
        int raw = std::system(command.c_str());
        return Result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, qvtest::ReadFile(dir.Host("stdout")),
                      qvtest::ReadFile(dir.Host("stderr"))};
    }
    std::string Dicts() { return dir.Host("dicts"); }

    qvtest::TempDir dir;
};

TEST_F(Lookup, ForPeopleWithRealLineBreaks) {
    Result r = Run({"lookup", "中国", Dicts()}, "", "NO_COLOR=");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.out,
              "[词\"典] 中国\n"
              "zhōng guó\n"
              "China\n"
              "\"the Middle Kingdom\"\n"
              "\n"
              "[词\"典] 中国人\n"
              "a \\ b\tc\\x01"
              "d\n");
    Result exact = Run({"lookup", "--exact", "国家", Dicts()});
    EXPECT_EQ(exact.out, "[词\"典] 国家\ncountry\n");
    Result none = Run({"lookup", "日本", Dicts()});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "nothing found for 日本\n");
}

TEST_F(Lookup, NamesStandOutOnlyOnATerminalWithoutNoColor) {
    // script(1) gives the tool a terminal.
    if (std::system("command -v script >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no script(1)";
    std::string tool = std::string(QV_BIN_DIR) + "/quelvar-dict";
    auto onTerminal = [&](const std::string& environment) {
        std::string inner = environment + " '" + tool + "' lookup --exact 国家 '" + Dicts() + "'";
        return Run({"-qec", inner, "/dev/null"}, "", "", "script").out;
    };
    std::string coloured = onTerminal("env -u NO_COLOR");
    EXPECT_NE(coloured.find("\x1b[1;36m[词\"典]\x1b[0m \x1b[1m国家\x1b[0m"), std::string::npos)
        << coloured;
    std::string plain = onTerminal("NO_COLOR=1");
    EXPECT_EQ(plain.find('\x1b'), std::string::npos) << plain;
    EXPECT_NE(plain.find("[词\"典] 国家"), std::string::npos) << plain;
    // Not a terminal: plain, whatever NO_COLOR says.
    EXPECT_EQ(Run({"lookup", "国家", Dicts()}, "", "env -u NO_COLOR").out.find('\x1b'),
              std::string::npos);
}

// On a terminal an answer longer than the screen (less the prompt's line) goes through the
// user's pager, with LESS set for it; a shorter one, or one that is not for a terminal, is
// printed as it is. An empty PAGER or "cat" means none; a pager that cannot be run leaves the
// answer on the terminal.
TEST_F(Lookup, ThePagerTakesOnlyATerminalsAnswerLongerThanTheScreen) {
    if (std::system("command -v script >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no script(1)";
    const std::string pager = dir.Host("pager.sh");
    qvtest::WriteFile(pager,
                      "#!/bin/sh\n{ echo \"LESS=$LESS\"; cat; } > '" + dir.Host("paged") + "'\n");
    ASSERT_EQ(std::system(("chmod +x '" + pager + "'").c_str()), 0);
    std::string tool = std::string(QV_BIN_DIR) + "/quelvar-dict";
    // The tool at a terminal of `rows` rows; what the pager got (or "" when it did not run).
    auto onTerminal = [&](int rows, const std::string& pagerSetting, const std::string& word,
                          std::string* screen = nullptr) {
        std::filesystem::remove(dir.Host("paged"));
        std::string inner = "stty rows " + std::to_string(rows) +
                            " cols 80; env -u LESS NO_COLOR=1 " + pagerSetting + " '" + tool +
                            "' lookup " + word + " '" + Dicts() + "'";
        Result r = Run({"-qec", inner, "/dev/null"}, "", "", "script");
        if (screen)
            *screen = r.out;
        return std::filesystem::exists(dir.Host("paged")) ? qvtest::ReadFile(dir.Host("paged"))
                                                          : std::string("<not paged>");
    };
    const std::string both =
        "[词\"典] 中国\nzhōng guó\nChina\n\"the Middle Kingdom\"\n\n[词\"典] 中国人\na \\ "
        "b\tc\\x01d\n";
    // Seven lines: paged on a screen of seven rows, not on one of eight.
    EXPECT_EQ(onTerminal(7, "PAGER='" + pager + "'", "中国"), "LESS=FRX\n" + both);
    std::string screen;
    EXPECT_EQ(onTerminal(8, "PAGER='" + pager + "'", "中国", &screen), "<not paged>");
    EXPECT_NE(screen.find("中国人"), std::string::npos) << screen;
    EXPECT_EQ(onTerminal(3, "PAGER='" + pager + "'", "--exact 国家"), "<not paged>");
    EXPECT_EQ(onTerminal(3, "PAGER=", "中国"), "<not paged>");
    EXPECT_EQ(onTerminal(3, "PAGER=cat", "中国"), "<not paged>");
    EXPECT_EQ(onTerminal(3, "PAGER='" + dir.Host("no-such-pager") + "'", "中国", &screen),
              "<not paged>");
    EXPECT_NE(screen.find("中国人"), std::string::npos) << screen;
    // Not for a terminal: never paged, whatever the sizes.
    std::filesystem::remove(dir.Host("paged"));
    Result piped = Run({"lookup", "中国", Dicts()}, "", "PAGER='" + pager + "' NO_COLOR=1");
    EXPECT_EQ(piped.out, both);
    EXPECT_FALSE(std::filesystem::exists(dir.Host("paged")));
}

// --max N prints the first N hits of each word; N is a whole number from 1 up.
TEST_F(Lookup, MaxKeepsTheFirstHits) {
    Result one = Run({"lookup", "--max", "1", "中国", Dicts()}, "", "NO_COLOR=1");
    EXPECT_EQ(one.status, 0) << one.errors;
    EXPECT_EQ(one.out, "[词\"典] 中国\nzhōng guó\nChina\n\"the Middle Kingdom\"\n");
    Result json_one = Run({"lookup", "--json", "--max", "1", "-", Dicts()}, "中国\n中国\n");
    EXPECT_EQ(json_one.out,
              "[{\"dict\":\"词\\\"典\",\"word\":\"中国\",\"pinyin\":\"zhōng guó\","
              "\"definition\":\"zhōng guó\\nChina\\n\\\"the Middle Kingdom\\\"\"}]\n"
              "[{\"dict\":\"词\\\"典\",\"word\":\"中国\",\"pinyin\":\"zhōng guó\","
              "\"definition\":\"zhōng guó\\nChina\\n\\\"the Middle Kingdom\\\"\"}]\n");
    EXPECT_EQ(Run({"lookup", "--json", "--max", "5", "中国", Dicts()}).out.find("中国人") !=
                  std::string::npos,
              true);
    for (const char* bad : {"0", "-1", "x", "2x", "99999999999999999999999"}) {
        Result r = Run({"lookup", "--max", bad, "中国", Dicts()});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.errors.find("--max takes a whole number"), std::string::npos) << r.errors;
        EXPECT_EQ(r.out, "");
    }
    Result missing = Run({"lookup", "--max"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.errors.find("--max takes"), std::string::npos);
}

// Both usages list every mode flag of lookup, and --max.
TEST_F(Lookup, TheUsagesListEveryModeFlag) {
    const std::string modes =
        "lookup [--auto|--exact|--contains|--pinyin|--english|--sentence] [--full-text]";
    Result top = Run({});
    EXPECT_EQ(top.status, 2);
    EXPECT_NE(top.errors.find(modes), std::string::npos) << top.errors;
    EXPECT_NE(top.errors.find("[--json] [--max N] WORD|- [DIRECTORY]"), std::string::npos);
    Result own = Run({"lookup"});
    EXPECT_NE(own.errors.find(modes + " [--json] [--max N] WORD|- [DIRECTORY]"), std::string::npos)
        << own.errors;
}

TEST_F(Lookup, JsonHoldsEveryTextAsItIs) {
    Result r = Run({"lookup", "--json", "中国", Dicts()});
    EXPECT_EQ(r.status, 0) << r.errors;
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.back(), '\n');
    json hits = json::parse(r.out);
    ASSERT_EQ(hits.size(), 2u);
    // The pinyin line as "pinyin" beside the text; a text without one has none.
    EXPECT_EQ(hits[0], (json{{"dict", "词\"典"},
                             {"word", "中国"},
                             {"pinyin", "zhōng guó"},
                             {"definition", "zhōng guó\nChina\n\"the Middle Kingdom\""}}));
    EXPECT_FALSE(hits[1].contains("pinyin"));
    EXPECT_EQ(hits[1]["definition"],
              "a \\ b\tc\x01"
              "d");
    // Control characters are escaped, never written raw.
    EXPECT_EQ(r.out.find('\x01'), std::string::npos);
    EXPECT_NE(r.out.find("\\u0001"), std::string::npos);

    Result none = Run({"lookup", "--json", "日本", Dicts()});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "[]\n");
}

TEST_F(Lookup, ABatchAnswersOneQueryALine) {
    Result json_lines =
        Run({"lookup", "--json", "--exact", "-", Dicts()}, "国家\n日本\r\n\n中国人\n");
    EXPECT_EQ(json_lines.status, 0) << json_lines.errors;
    std::vector<json> answers;
    std::istringstream lines(json_lines.out);
    for (std::string line; std::getline(lines, line);)
        answers.push_back(json::parse(line));
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0][0]["word"], "国家");
    EXPECT_TRUE(answers[1].empty());
    EXPECT_TRUE(answers[2].empty());
    EXPECT_EQ(answers[3][0]["word"], "中国人");

    Result people = Run({"lookup", "--exact", "-", Dicts()}, "国家\n日本\n");
    EXPECT_EQ(people.out, "[词\"典] 国家\ncountry\n\x1e\nnothing found for 日本\n\x1e\n");
    // As search's batch, it ends with 0 once every line is answered; a refused line is named
    // and answered empty, the others are answered.
    EXPECT_EQ(Run({"lookup", "-", Dicts()}, "日本\n").status, 0);
    Result refused = Run({"lookup", "--json", "-", Dicts()}, "\xff\xfe\n国家\n");
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(refused.out,
              "[]\n[{\"dict\":\"词\\\"典\",\"word\":\"国家\",\"definition\":\"country\"}]\n");
    EXPECT_NE(refused.errors.find("not valid UTF-8"), std::string::npos);
}

TEST_F(Lookup, BadWordsAreRefusedWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"lookup", std::string(10000, 'a'), Dicts()}, "10000 UTF-16 units"},
        {{"lookup", "\xe4\xb8", Dicts()}, "not valid UTF-8"},
        {{"lookup", "   ", Dicts()}, "empty"},
        {{"lookup", "--exact", "中\xf0\x9f\x98\x80", Dicts()}, "GBK cannot write"},
        {{"lookup", "--pinyin", "中", Dicts()}, "quelvar-dict:"},
        {{"lookup", "--pinyin", "--exact", "zhong", Dicts()}, "takes no search mode"},
        {{"lookup", "--pinyin", "--english", "zhong", Dicts()}, "a mode of their own"},
        {{"lookup", "--english", "123", Dicts()}, "quelvar-dict:"},
        {{"lookup", "中国", dir.Host("missing")}, "does not exist"},
        {{"lookup", "--bold", "中国", Dicts()}, "unknown option"},
        {{"lookup"}, "usage"},
    };
    for (const Case& c : cases) {
        Result r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        EXPECT_EQ(r.out, "") << c.message;
    }
    // The pinyin mode finds by the text's first line.
    Result pinyin = Run({"lookup", "--pinyin", "--json", "zhongguo", Dicts()});
    EXPECT_EQ(json::parse(pinyin.out)[0]["word"], "中国");
    // Without a mode the query decides, as the program's 自动 does: pinyin letters find the
    // entry without --pinyin.
    Result automatic = Run({"lookup", "--json", "zhongguo", Dicts()});
    EXPECT_EQ(automatic.status, 0) << automatic.errors;
    EXPECT_EQ(json::parse(automatic.out)[0]["word"], "中国");
    // And the English mode by the senses, best first.
    Result english = Run({"lookup", "--english", "--json", "country", Dicts()});
    EXPECT_EQ(english.status, 0) << english.errors;
    EXPECT_EQ(json::parse(english.out)[0]["word"], "国家");
}

TEST_F(Lookup, WithoutADirectoryItSearchesWhatTheProgramFinds) {
    namespace fs = std::filesystem;
    // An install: PREFIX/bin/quelvar-dict, the program's folder PREFIX/lib/quelvar.
    fs::create_directories(dir.Host("prefix/bin"));
    fs::copy_file(std::string(QV_BIN_DIR) + "/quelvar-dict", dir.Host("prefix/bin/quelvar-dict"));
    fs::create_directories(dir.Host("prefix/lib/quelvar"));
    fs::rename(Dicts(), dir.Host("prefix/lib/quelvar/dicts"));
    qvtest::WriteFile(dir.Host("mine.txt"), "国家\tmy own country\n");
    ASSERT_EQ(Run({"build", "--list", "--name", "mine", dir.Host("mine.txt"),
                   dir.Host("data/quelvar/dicts/mine")})
                  .status,
              0);
    const std::string home = "XDG_DATA_HOME='" + dir.Host("data") + "'";
    Result installed =
        Run({"lookup", "--exact", "--json", "国家"}, "", home, dir.Host("prefix/bin/quelvar-dict"));
    EXPECT_EQ(installed.status, 0) << installed.errors;
    json hits = json::parse(installed.out);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]["dict"], "词\"典");  // the program's own come first
    EXPECT_EQ(hits[1]["dict"], "mine");

    // In a build tree, the tool's own folder is the program's.
    fs::create_directories(dir.Host("tree"));
    fs::copy_file(std::string(QV_BIN_DIR) + "/quelvar-dict", dir.Host("tree/quelvar-dict"));
    fs::rename(dir.Host("prefix/lib/quelvar/dicts"), dir.Host("tree/dicts"));
    Result tree = Run({"lookup", "--exact", "--json", "国家"}, "",
                      "XDG_DATA_HOME='" + dir.Host("nothing") + "'", dir.Host("tree/quelvar-dict"));
    EXPECT_EQ(json::parse(tree.out).size(), 1u) << tree.errors;
}

}  // namespace
