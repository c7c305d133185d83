// quelvar-dict build --stardict end to end: the real program converts StarDict files, prints
// what it wrote, and refuses damaged ones with status 2, a message naming the file and no
// output folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "stardict_files.h"
#include "test_files.h"
#include "tool_run.h"

namespace {

using Lines = std::vector<std::string>;
using sdtest::Field;

using Result = qvtest::ToolResult;

// A new fixture object, and with it a new folder, is made for each test.
class StarDictCli : public ::testing::Test {
  protected:
    qvtest::TempDir dir;

    Result Run(const std::vector<std::string>& args) { return qvtest::RunQuelvarDict(dir, args); }
};

// Each part shows up in a printed count: 😀 has no GBK form and is left out, the W field is skipped
// as a sound, and 4 words plus 1 synonym less the one left out give 4 entries. The two 好 have
// different texts, and the second shares its block with 😀.
sdtest::StarDict Book() {
    sdtest::StarDict sd;
    sd.bookName = "小词典";
    sd.blocks = {Field('m', "good\nfine") + Field('W', "wav"), Field('h', "<b>book</b>"),
                 Field('m', "smile")};
    sd.words = {{"好", 0}, {"书", 1}, {"😀", 2}, {"好", 2}};
    sd.synonyms = {{"好的", 0}};
    sd.Make();
    return sd;
}

TEST_F(StarDictCli, BuildsFlatAndTreeAndPrintsTheCounts) {
    sdtest::WriteOptions compressed;
    compressed.gzipIdx = compressed.dictzip = true;
    std::string ifo = sdtest::Write(Book(), dir.host(), "small", compressed);
    std::string flat = dir.Host("flat");
    Result build = Run({"build", "--stardict", ifo, flat});
    EXPECT_EQ(build.status, 0) << build.errors;
    EXPECT_EQ(build.lines,
              (Lines{"wrote 4 entries in 0 groups: " + flat + "/small.ini",
                     "left out 1 entries (title not in GBK), replaced 0 characters of texts by ? "
                     "(not in GBK)",
                     "read 4 words and 1 synonyms; skipped 1 fields that hold no text (sounds, "
                     "pictures, resources, other kinds)"}));
    // 好 0, 好的 3, 书 8, 好 11; texts "good\r\nfine" 0, "book" 11, "smile" 16.
    EXPECT_EQ(Run({"dump", flat + "/small.ini"}).lines,
              (Lines{"name\t小词典", "0\tE\t0\t2\t0\t0\t好", "0\tE\t3\t4\t0\t0\t好的",
                     "0\tE\t8\t2\t11\t0\t书", "0\tE\t11\t2\t16\t0\t好"}));

    // The tree lays texts out in walk order. The second 好 comes before 书 there, so "smile" starts
    // at 11, right after the first text's 10 bytes and its zero byte, not at 16 as in the flat
    // files.
    std::string tree = dir.Host("tree");
    // --name replaces the bookname 小词典 from the .ifo, as the search output below shows.
    build = Run({"build", "--stardict", "--tree", "--name", "Small", ifo, tree});
    EXPECT_EQ(build.status, 0) << build.errors;
    EXPECT_EQ(build.lines.at(0), "wrote 4 entries in 2 groups: " + tree + "/small.ini");
    // Walk order 好, 好的, 好, 书: the texts of 好 and 好的 are one.
    EXPECT_EQ(Run({"search", "--show", "好", tree}).lines,
              (Lines{"Small\t0\t0\t好", "good\\r\\nfine", "", "Small\t3\t0\t好的", "good\\r\\nfine",
                     "", "Small\t8\t11\t好", "smile", ""}));
}

TEST_F(StarDictCli, DamagedInputEndsWithTwoNamesTheFileAndWritesNothing) {
    struct Case {
        const char* what;
        // Runs on the bytes Make() produced, before Write(), so the other files stay as they were.
        std::function<void(sdtest::StarDict&)> change;
        bool compressed;
        const char* file;  // named in the message
        std::vector<std::string> options;
    };
    // The synonym case sets the last byte of the big-endian index to 4; the four words have
    // indexes 0 to 3, so this is the first one out of range. The cut .idx loses the last byte of
    // the last word's size.
    const Case cases[] = {
        {"a tree dictionary",
         [](sdtest::StarDict& sd) { sd.ifo.replace(10, 4, "treedict"); },
         false,
         "small.ifo",
         {}},
        {"a synonym past wordcount",
         [](sdtest::StarDict& sd) { sd.syn.back() = 4; },
         false,
         "small.syn",
         {}},
        {"a truncated .dict.dz", [](sdtest::StarDict&) {}, true, "small.dict.dz", {}},
        {"an .idx cut short",
         [](sdtest::StarDict& sd) { sd.idx.pop_back(); },
         false,
         "small.idx",
         {"--tree"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::TempDir input;
        sdtest::StarDict sd = Book();
        c.change(sd);
        sdtest::WriteOptions options;
        options.gzipIdx = options.dictzip = c.compressed;
        std::string ifo = sdtest::Write(sd, input.host(), "small", options);
        // Compression happens in Write(), so a truncated archive has to be made from the written
        // file. Three bytes less cut into the 8-byte gzip trailer and leave the compressed data
        // itself whole.
        if (c.compressed) {
            std::string dz = qvtest::ReadFile(input.Host("small.dict.dz"));
            qvtest::WriteFile(input.Host("small.dict.dz"), dz.substr(0, dz.size() - 3));
        }
        std::vector<std::string> args = {"build", "--stardict"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // Neither "out" nor "new" exists, so the check on "out" also shows that no parent folder
        // was made. As nothing is left behind, the cases can share the path.
        std::string out = dir.Host("out/new");
        args.insert(args.end(), {ifo, out});
        Result result = Run(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.lines.empty());
        EXPECT_NE(result.errors.find("quelvar-dict: "), std::string::npos) << result.errors;
        EXPECT_NE(result.errors.find(input.Host(c.file)), std::string::npos) << result.errors;
        EXPECT_FALSE(std::filesystem::exists(dir.Host("out"))) << result.errors;
    }
}

TEST_F(StarDictCli, UsageErrors) {
    // An undamaged dictionary, so that the refusals below come from the arguments.
    std::string ifo = sdtest::Write(Book(), dir.host(), "small");
    const std::vector<std::vector<std::string>> cases = {
        {"build", "--stardict", "--list", ifo, dir.Host("out")},
        {"build", "--stardict", "--cedict", ifo, dir.Host("out")},
        {"build", "--stardict", ifo},
        {"build", "--stardict", dir.Host("small.idx"), dir.Host("out")},
        {"build", "--stardict", "--name", "", ifo, dir.Host("out")},
    };
    for (const auto& args : cases) {
        Result result = Run(args);
        EXPECT_EQ(result.status, 2) << args[2];
        EXPECT_TRUE(result.lines.empty()) << args[2];
        EXPECT_NE(result.errors.find("quelvar-dict"), std::string::npos) << args[2];
        EXPECT_FALSE(std::filesystem::exists(dir.Host("out"))) << args[2];
    }
}

}  // namespace
