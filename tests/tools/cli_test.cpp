// quelvar-dict end to end: the real program builds dictionaries, then dump, rows and search
// read them back; every output line is checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "test_files.h"
#include "tool_run.h"

namespace {

using Result = qvtest::ToolResult;

class QuelvarDict : public ::testing::Test {
  protected:
    qvtest::TempDir dir;

    Result Run(const std::vector<std::string>& args) { return qvtest::RunQuelvarDict(dir, args); }
};

using Lines = std::vector<std::string>;

TEST_F(QuelvarDict, BuildTreeThenDumpRowsAndSearch) {
    qvtest::WriteFile(dir.Host("cedict.u8"),
                      "# CC-CEDICT\n"
                      "中國 中国 [Zhong1 guo2] /China/\n"
                      "中文 中文 [Zhong1 wen2] /Chinese language/\n"
                      "𠀀 𠀀 [xx5] /a character without a GBK form/\n"
                      "愛 爱 [ai4] /to love/affection/\n");
    std::string out = dir.Host("dicts/c");
    Result build = Run({"build", "--tree", "--name", "CE sample", dir.Host("cedict.u8"), out});
    EXPECT_EQ(build.status, 0) << build.errors;
    EXPECT_EQ(build.lines, (Lines{"wrote 3 entries in 4 groups: " + out + "/cedict.ini",
                                  "left out 1 entries (title not in GBK), replaced 0 characters "
                                  "of texts by ? (not in GBK)"}));

    // The data files follow the walk: titles 爱 0, 中国 3, 中文 8, then the groups A 13,
    // 爱 15, Z 18, 中 20; texts of 爱 at 0 (39 bytes), 中国 at 40, 中文 at 71. Nodes: root 4,
    // A 42, 爱 63, Z 84, 中 105.
    const Lines dump = {
        "name\tCE sample",         "0\tG\t13\t-1\t-1\t1\tA",  "1\tG\t15\t-1\t-1\t1\t爱",
        "2\tE\t0\t2\t0\t0\t爱",    "0\tG\t18\t-1\t-1\t1\tZ",  "1\tG\t20\t-1\t-1\t2\t中",
        "2\tE\t3\t4\t40\t0\t中国", "2\tE\t8\t4\t71\t0\t中文",
    };
    EXPECT_EQ(Run({"dump", out + "/cedict.ini"}).lines, dump);
    // Shapes: 21 and 53 are an open first and last group, 5 an open only group.
    const Lines rows = {
        "0\t0\t21\t0\t13\t-1\tA",  "1\t1\t5\t1\t15\t-1\t爱", "2\t2\t0\t1\t0\t0\t爱",
        "3\t0\t53\t0\t18\t-1\tZ",  "4\t1\t5\t0\t20\t-1\t中", "5\t2\t1\t0\t3\t40\t中国",
        "6\t2\t3\t0\t8\t71\t中文",
    };
    EXPECT_EQ(Run({"rows", "--expand-all", out + "/cedict.ini"}).lines, rows);

    std::string dicts = dir.Host("dicts");
    struct Case {
        std::vector<std::string> args;
        int status;
        Lines lines;
    };
    const Case cases[] = {
        {{"中", dicts}, 0, {"CE sample\t3\t40\t中国", "CE sample\t8\t71\t中文"}},
        {{"--exact", "中", dicts}, 1, {}},
        {{"--exact", "中国", dicts}, 0, {"CE sample\t3\t40\t中国"}},
        {{"--contains", "文", dicts}, 0, {"CE sample\t8\t71\t中文"}},
        {{"--contains", "love", dicts}, 1, {}},
        {{"--full-text", "love", dicts}, 0, {"CE sample\t0\t0\t爱"}},
        {{"--full-text", "--show", "China", dicts},
         0,
         {"CE sample\t3\t40\t中国", "Zhōng guó\\r\\n繁体：中國\\r\\nChina", ""}},
        {{"--show", "爱", dicts},
         0,
         {"CE sample\t0\t0\t爱", "ài\\r\\n繁体：愛\\r\\n1. to love\\r\\n2. affection", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"search"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result result = Run(args);
        EXPECT_EQ(result.status, c.status) << args[1] << " " << args[2];
        EXPECT_EQ(result.lines, c.lines) << args[1] << " " << args[2];
    }
}

// search - reads one query a line and ends each answer with a line holding only 0x1E; a line
// that is an error is answered "error: ..." and the batch goes on.
TEST_F(QuelvarDict, BatchSearchAnswersEveryLine) {
    qvtest::WriteFile(dir.Host("words.tsv"), "好\tgood\n好人\ta good person\n书\tbook\n");
    const std::string out = dir.Host("flat");
    ASSERT_EQ(Run({"build", "--tree", dir.Host("words.tsv"), out}).status, 0);
    qvtest::WriteFile(dir.Host("queries"), "好\n\n不\r\n书\r\n\xFF\xFE\n" + std::string(300, 'a') +
                                               "\n" + std::string(2000, 'b') +
                                               "\n\xF0\x9F\x98\x80\n好人");
    const std::string end = "\x1E";
    const Lines begins = {
        "words\t0\t0\t好",
        "words\t3\t5\t好人",
        end,
        end,
        end,
        "words\t8\t19\t书",
        end,
        "error: the search pattern is not UTF-8",
        end,
        "error: the search pattern has 300 UTF-16 units; at most 255 are searched",
        end,
        "error: the line is longer than 1024 bytes",
        end,
        "error: the search pattern has characters that GBK cannot write, so no "
        "dictionary holds them",
        end,
        "words\t3\t5\t好人",
        end};
    Result batch = qvtest::RunQuelvarDict(dir, {"search", "-", out}, dir.Host("queries"));
    EXPECT_EQ(batch.status, 0) << batch.errors;
    EXPECT_EQ(batch.lines, begins);

    // Each answer is what a search of that line alone prints.
    qvtest::WriteFile(dir.Host("two"), "好\n好人\n");
    Result exact =
        qvtest::RunQuelvarDict(dir, {"search", "--exact", "--show", "-", out}, dir.Host("two"));
    Lines expected = Run({"search", "--exact", "--show", "好", out}).lines;
    expected.push_back(end);
    for (const std::string& line : Run({"search", "--exact", "--show", "好人", out}).lines)
        expected.push_back(line);
    expected.push_back(end);
    EXPECT_EQ(exact.lines, expected);

    qvtest::WriteFile(dir.Host("pinyin"), "x\n1\n");
    EXPECT_EQ(
        qvtest::RunQuelvarDict(dir, {"search", "--pinyin", "-", out}, dir.Host("pinyin")).lines,
        (Lines{end,
               "error: the pinyin may hold only letters, ü or u:, spaces, and tone "
               "numbers 1 to 5 after a syllable",
               end}));

    // Standard input that cannot be read (a folder) ends the batch with status 2.
    Result unreadable = qvtest::RunQuelvarDict(dir, {"search", "-", out}, dir.host());
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_NE(unreadable.errors.find("cannot read standard input"), std::string::npos);
}

TEST_F(QuelvarDict, BuildFlatListWithReplacedCharacters) {
    qvtest::WriteFile(dir.Host("words.tsv"), "好\thǎo\\ngood ♫\n书\tshū\\nbook\n");
    std::string out = dir.Host("flat");
    Result build = Run({"build", dir.Host("words.tsv"), out});
    EXPECT_EQ(build.status, 0) << build.errors;
    EXPECT_EQ(build.lines, (Lines{"wrote 2 entries in 0 groups: " + out + "/words.ini",
                                  "left out 0 entries (title not in GBK), replaced 1 characters "
                                  "of texts by ? (not in GBK)"}));
    // 好 at 0, 书 at 3; "hǎo\r\ngood ?" is 12 bytes, so the second text starts at 13.
    EXPECT_EQ(Run({"dump", out + "/words.ini"}).lines,
              (Lines{"name\twords", "0\tE\t0\t2\t0\t0\t好", "0\tE\t3\t2\t13\t0\t书"}));
    Result show = Run({"search", "--show", "好", out});
    EXPECT_EQ(show.lines, (Lines{"words\t0\t0\t好", "hǎo\\r\\ngood ?", ""}));
}

TEST_F(QuelvarDict, BuildErrorsExitWithTwo) {
    qvtest::WriteFile(dir.Host("long.tsv"), std::string(65536, 'x') + "\ttext\n");
    qvtest::WriteFile(dir.Host("bad.u8"), "中國 中国 Zhong1 guo2 /China/\n");
    const std::vector<std::vector<std::string>> cases = {
        {"build", dir.Host("absent.tsv"), dir.Host("out")},
        {"build", dir.Host("long.tsv"), dir.Host("out")},
        {"build", "--cedict", dir.Host("bad.u8"), dir.Host("out")},
        {"build", "--name", "", dir.Host("long.tsv"), dir.Host("out")},
        {"build", "--bogus", dir.Host("long.tsv"), dir.Host("out")},
        {"build", dir.Host("long.tsv")},
        {"search", "", dir.host()},
        {"search", std::string(256, 'a'), dir.host()},
        {"search", "\xF0\x9F\x98\x80", dir.host()},  // no GBK form
        {"search", "--fuzzy", "a", dir.host()},
    };
    for (const auto& args : cases) {
        Result result = Run(args);
        EXPECT_EQ(result.status, 2) << args[1];
        EXPECT_TRUE(result.lines.empty()) << args[1];
        EXPECT_NE(result.errors.find("quelvar-dict"), std::string::npos) << args[1];
    }
}

// What a new user meets first: a folder or file that is not there, an input that is no text,
// a build that fails. Each ends with status 2 and a message that says what is wrong, and a
// failed build leaves nothing it made.
TEST_F(QuelvarDict, BadInputIsNamedAndLeavesNothingBehind) {
    qvtest::WriteFile(dir.Host("file.txt"), "x");
    qvtest::WriteFile(dir.Host("bad.tsv"), "好\tgood\nno tab on this line\n");
    qvtest::MakeDir(dir.Host("empty"));
    qvtest::WriteFile(dir.Host("nothing.tsv"), "# only a comment\n\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"search", "中", dir.Host("no/such/folder")},
         dir.Host("no/such/folder") + " does not exist"},
        {{"search", "中", dir.Host("file.txt")}, dir.Host("file.txt") + " is not a folder"},
        {{"dump", dir.Host("absent.ini")},
         "cannot open " + dir.Host("absent.ini") + ": No such file or directory"},
        {{"rows", dir.Host("absent.ini")}, "cannot open " + dir.Host("absent.ini")},
        {{"dump", dir.Host("empty")}, "cannot open " + dir.Host("empty") + ": it is a folder"},
        {{"build", "/dev/zero", dir.Host("zero/out")},
         "/dev/zero:1: the line is longer than 16 MiB"},
        {{"build", dir.Host("bad.tsv"), dir.Host("new/deeper/out")}, "bad.tsv:2:"},
        {{"build", dir.Host("bad.tsv"), dir.Host("empty")}, "bad.tsv:2:"},
        {{"build", dir.Host("nothing.tsv"), dir.Host("none/out")},
         dir.Host("nothing.tsv") + ": the input holds no entries"},
        {{"build", ".", dir.Host("dot/out")}, "cannot read .: it is a folder"},
        {{"build", dir.Host("empty"), dir.Host("folder/out")},
         "cannot read " + dir.Host("empty") + ": it is a folder"},
    };
    for (const Case& c : cases) {
        Result result = Run(c.args);
        EXPECT_EQ(result.status, 2) << c.args[0] << " " << c.args[1];
        EXPECT_TRUE(result.lines.empty()) << c.args[0] << " " << c.args[1];
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        EXPECT_EQ(result.errors.find("not a dictionary descriptor"), std::string::npos);
    }
    // The folders the failed builds made are gone; the one that was there stays, empty.
    EXPECT_FALSE(std::filesystem::exists(dir.Host("zero")));
    EXPECT_FALSE(std::filesystem::exists(dir.Host("new")));
    for (const char* made : {"none", "dot", "folder"})
        EXPECT_FALSE(std::filesystem::exists(dir.Host(made))) << made;
    EXPECT_TRUE(std::filesystem::is_directory(dir.Host("empty")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Host("empty")));
}

// Without a sound frequency file beside the tool (none, a FIFO that would block a plain open,
// or one whose bytes fail their check when the keys are made from it) the hits keep the
// search's order within each group, and the tool says so once, whatever the number of
// look-ups; it never waits. (A file damaged after the keys were made from it goes unnoticed:
// its header still names it, and the keys keep the ranks it gave.)
TEST_F(QuelvarDict, WithoutAFrequencyFileTheOrderIsTheSearchsAndSaidOnce) {
    qvtest::WriteFile(dir.Host("words.tsv"),
                      "好人\thǎo rén\\ngood person\n好\thǎo\\ngood\n号\thào\\nnumber\n");
    qvtest::WriteFile(dir.Host("queries"), "hao\nhao\n");
    std::string spoilt = qvtest::ReadFile(
        std::filesystem::path(qvtest::FixtureQuelvarDict()).parent_path().string() +
        "/frequency.dat");
    spoilt[spoilt.size() - 2] ^= 1;
    auto linesOf = [](const std::string& text) {
        std::istringstream in(text);
        Lines lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    for (const std::string kind : {"none", "fifo", "damaged"}) {
        SCOPED_TRACE(kind);
        qvtest::TempDir folder;
        const std::string tool = folder.Host("quelvar-dict");
        std::filesystem::copy_file(std::string(QV_BIN_DIR) + "/quelvar-dict", tool);
        if (kind == "damaged")
            qvtest::WriteFile(folder.Host("frequency.dat"), spoilt);
        if (kind == "fifo") {
            ASSERT_EQ(std::system(("mkfifo '" + folder.Host("frequency.dat") + "'").c_str()), 0);
        }
        // The build makes the keys, and says it once.
        Result build = qvtest::RunTool(
            tool, dir, {"build", "--list", dir.Host("words.tsv"), folder.Host("d")});
        EXPECT_EQ(build.status, 0) << build.errors;
        const Lines built = linesOf(build.errors);
        ASSERT_EQ(built.size(), 1u) << build.errors;
        EXPECT_NE(built[0].find(folder.Host("frequency.dat")), std::string::npos) << built[0];
        EXPECT_NE(built[0].find("hits keep the order of the search"), std::string::npos);
        Result batch = qvtest::RunTool(tool, dir, {"search", "--auto", "-", folder.Host("d")},
                                       dir.Host("queries"));
        EXPECT_EQ(batch.status, 0) << batch.errors;
        // 好 and 号 (all of hao's syllables) first, then the longer 好人; the walk's order in
        // each.
        EXPECT_EQ(qvtest::HitTitles(batch),
                  (Lines{"好", "号", "好人", "\x1e", "好", "号", "好人", "\x1e"}));
        // Said once when the file cannot be read; a damaged one is met again only when keys
        // are made from it.
        EXPECT_EQ(linesOf(batch.errors).size(), kind == "damaged" ? 0u : 1u) << batch.errors;
    }
}

// The word list is simplified only, so a dictionary titled in traditional characters gets no
// frequency at all: its hits keep the search's order within each group in 自动, 拼音 and 英文,
// though its titles that both scripts write (好, 水, 好人, 好吃) are in the list. The same
// words titled in simplified characters are ranked. A dictionary of both goes by the script
// that alone writes more of its titles' characters.
TEST_F(QuelvarDict, ADictionaryTitledInTraditionalCharactersKeepsTheSearchsOrder) {
    struct Word {
        const char* traditional;
        const char* simplified;
        const char* text;
    };
    // In the order of the search, which is each group's least common first.
    const Word words[] = {
        {"號", "号", "hào\\nnumber"},
        {"好", "好", "hǎo\\ngood"},
        {"電腦", "电脑", "diàn nǎo\\ncomputer"},
        {"說話", "说话", "shuō huà\\nto speak"},
        {"國家", "国家", "guó jiā\\ncountry"},
        {"學習", "学习", "xué xí\\nto learn"},
        {"澆水", "浇水", "jiāo shuǐ\\nwater"},
        {"水", "水", "shuǐ\\nwater"},
        {"好人", "好人", "hǎo rén\\ngood person"},
        {"好吃", "好吃", "hǎo chī\\ngood to eat"},
    };
    struct Case {
        const char* what;
        const char* scripts;  // T or S for each word: the form it is titled in
        bool ranked;
    };
    const Case cases[] = {
        {"traditional", "TTTTTTTTTT", false},
        {"simplified", "SSSSSSSSSS", true},
        // Characters only one script writes: 號 電 腦 國 澆 against 说 话 学 习.
        {"more traditional", "TTTSTSTTTT", false},
        // 號 電 腦 澆 against 说 话 国 学 习.
        {"more simplified", "TTTSSSTTTT", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string list;
        auto title = [&](size_t i) {
            return std::string(c.scripts[i] == 'T' ? words[i].traditional : words[i].simplified);
        };
        for (size_t i = 0; i < std::size(words); ++i)
            list += title(i) + "\t" + words[i].text + "\n";
        qvtest::TempDir folder;
        qvtest::WriteFile(folder.Host("words.tsv"), list);
        Result build = Run({"build", "--list", folder.Host("words.tsv"), folder.Host("d")});
        ASSERT_EQ(build.status, 0) << build.errors;
        auto search = [&](const char* mode, const char* query) {
            Result found = Run({"search", mode, query, folder.Host("d")});
            EXPECT_EQ(found.status, 0) << found.errors;
            EXPECT_EQ(found.errors, "");
            return qvtest::HitTitles(found);
        };
        if (c.ranked) {
            EXPECT_EQ(search("--auto", "好"), (Lines{"好", "好吃", "好人"}));
            EXPECT_EQ(search("--pinyin", "hao"), (Lines{"好", title(0), "好吃", "好人"}));
            EXPECT_EQ(search("--english", "water"), (Lines{"水", title(6)}));
        } else {
            EXPECT_EQ(search("--auto", "好"), (Lines{"好", "好人", "好吃"}));
            EXPECT_EQ(search("--pinyin", "hao"), (Lines{title(0), "好", "好人", "好吃"}));
            EXPECT_EQ(search("--english", "water"), (Lines{title(6), "水"}));
        }
    }
}

}  // namespace

namespace {

// A key file beside a dictionary that is refused (damaged, or made from other files than the
// dictionary has now) takes with it the traditional forms only a build records: the tool says
// so once, naming the dictionary, the file and the cure, and answers from keys made of the
// index (the same hits for the headwords, none for the traditional forms). A dictionary
// without a key file says nothing, and nor does one whose key file is only ranked by another
// word frequency file: its keys are made anew with the build's alternate headwords.
TEST_F(QuelvarDict, ARefusedKeyFileIsNamedOnceAndTheIndexAnswers) {
    qvtest::ScopedVariable cache("XDG_CACHE_HOME", dir.Host("cache"));
    qvtest::WriteFile(dir.Host("cedict.u8"),
                      "中國 中国 [Zhong1 guo2] /China/\n國家 国家 [guo2 jia1] /country/\n");
    qvtest::WriteFile(dir.Host("queries"), "中國\n中国\n國家\n");
    const std::string out = dir.Host("cedict");
    const std::string keys = out + "/cedict_keys.dat";
    // The titles each query's answer holds, one answer a string.
    auto answers = [](const Result& result) {
        std::vector<std::string> found(1);
        for (const std::string& line : result.lines) {
            if (line == "\x1E")
                found.emplace_back();
            else
                found.back() += line.substr(line.find_last_of('\t') + 1) + " ";
        }
        found.pop_back();
        return found;
    };
    const std::vector<std::string> fromIndex = {"", "中国 ", ""};
    // A tool without the word frequency file the build ranked with (which it says too).
    qvtest::TempDir bare;
    const std::string bareTool = bare.Host("quelvar-dict");
    std::filesystem::copy_file(qvtest::FixtureQuelvarDict(), bareTool);
    struct Case {
        const char* name;
        std::function<void()> harm;
        const char* why;  // the reason said, or nullptr for silence
        bool otherFrequency = false;
    } cases[] = {
        {"sound", [] {}, nullptr},
        {"damaged",
         [&] {
             std::string bytes = qvtest::ReadFile(keys);
             bytes[200] ^= 0x20;
             qvtest::WriteFile(keys, bytes);
         },
         "the key file's bytes fail their check"},
        {"made from other files",
         [&] {
             struct stat info;
             ASSERT_EQ(stat((out + "/cedict_index.dat").c_str(), &info), 0);
             struct timespec times[2] = {info.st_atim, info.st_mtim};
             times[1].tv_sec += 1;
             ASSERT_EQ(utimensat(AT_FDCWD, (out + "/cedict_index.dat").c_str(), times, 0), 0);
         },
         "it was made from other files than the dictionary's"},
        // Only the ranks are out of date: the keys are made anew with the build's alternate
        // headwords, so the traditional forms still answer and nothing is refused.
        {"made with another word frequency file", [] {}, nullptr, true},
        {"missing", [&] { std::filesystem::remove(keys); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.Host("cache"));
        ASSERT_EQ(Run({"build", "--cedict", "--name", "测试", dir.Host("cedict.u8"), out}).status,
                  0);
        c.harm();
        Result batch = qvtest::RunTool(c.otherFrequency ? bareTool : qvtest::FixtureQuelvarDict(),
                                       dir, {"search", "--exact", "-", out}, dir.Host("queries"));
        EXPECT_EQ(batch.status, 0);
        if (std::string(c.name) == "sound") {
            EXPECT_EQ(answers(batch), (std::vector<std::string>{"中国 ", "中国 ", "国家 "}));
            EXPECT_EQ(batch.errors, "");
            continue;
        }
        if (c.otherFrequency) {
            EXPECT_EQ(answers(batch), (std::vector<std::string>{"中国 ", "中国 ", "国家 "}));
            EXPECT_EQ(batch.errors.find("is refused"), std::string::npos) << batch.errors;
            // The keys made anew went to the cache, where a second look-up takes them.
            EXPECT_FALSE(std::filesystem::is_empty(dir.Host("cache") + "/quelvar/keys"));
            Result again = qvtest::RunTool(bareTool, dir, {"search", "--exact", "中國", out});
            EXPECT_EQ(again.status, 0);
            EXPECT_EQ(again.lines.size(), 1u);
            EXPECT_EQ(again.errors.find("is refused"), std::string::npos) << again.errors;
            continue;
        }
        EXPECT_EQ(answers(batch), fromIndex);
        if (!c.why) {
            EXPECT_EQ(batch.errors, "");
            continue;
        }
        const std::string said = "quelvar-dict: the key file of 测试 (" + keys + ") is refused (" +
                                 c.why +
                                 "): its alternate headwords (traditional forms) are missing "
                                 "until the dictionary is built again (quelvar-dict build)\n";
        EXPECT_EQ(batch.errors, said);
        // The look-up for people says it the same way.
        Result lookup = Run({"lookup", "中国", out});
        EXPECT_EQ(lookup.status, 0);
        EXPECT_EQ(std::count(lookup.errors.begin(), lookup.errors.end(), '\n'), 1) << lookup.errors;
    }
}

}  // namespace
