// A StarDict dictionary converted by quelvar-dict opens in the program, which finds its
// entries in all four search modes and shows their texts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/resource_ids.h"
#include "dict/catalog.h"
#include "program_fixture.h"
#include "stardict_files.h"
#include "test_files.h"

namespace {

using namespace qvprogram;
using Rows = std::vector<std::string>;
using sdtest::Field;

TEST(StarDictInProgram, ConvertedTreeOpensAndSearchesInAllFourModes) {
    sdtest::StarDict sd;
    sd.bookName = "星词典";
    sd.sameTypeSequence = "th";
    sd.blocks = {sdtest::SameTypeFields("th", {"zhōng guó", "<b>China</b>"}),
                 sdtest::SameTypeFields("th", {"zhōng wén", "Chinese <i>language</i>"}),
                 sdtest::SameTypeFields("th", {"guó", "country<br>state"}),
                 sdtest::SameTypeFields("th", {"zhōng guó", "the Middle Kingdom"})};
    sd.words = {{"中国", 0}, {"中文", 1}, {"国", 2}, {"中国", 3}};
    sd.synonyms = {{"国家", 2}, {"中华", 0}};
    sd.Make();
    qvtest::TempDir input;
    sdtest::WriteOptions compressed;
    compressed.gzipIdx = compressed.dictzip = true;
    std::string ifo = sdtest::Write(sd, input.host(), "star", compressed);

    Program program;
    std::string command = "'" + std::string(QV_BIN_DIR) +
                          "/quelvar-dict' build --stardict --tree '" + ifo + "' '" +
                          program.Path("dicts/star") + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_EQ(App().catalog->dicts.size(), 1u);
    EXPECT_TRUE(App().catalog->dicts[0]->opened);
    EXPECT_EQ(App().catalog->dicts[0]->name, u"星词典");

    // Walk order: the group 中 (中国, 中华, 中文, 中国), then 国 (国, 国家).
    ASSERT_TRUE(Search(program, u"中"));
    EXPECT_EQ(ResultRows(program),
              (Rows{"中国|星词典", "中华|星词典", "中文|星词典", "中国|星词典"}));
    ASSERT_TRUE(PostCommand(program, IDM_TYPE_EXACT));
    ASSERT_TRUE(Search(program, u"中国"));
    EXPECT_EQ(ResultRows(program), (Rows{"中国|星词典", "中国|星词典"}));
    ASSERT_TRUE(PostCommand(program, IDM_TYPE_CONTAINS));
    ASSERT_TRUE(Search(program, u"国"));
    EXPECT_EQ(ResultRows(program),
              (Rows{"中国|星词典", "中国|星词典", "国|星词典", "国家|星词典"}));
    // Full text: the markup is gone from the texts, and a synonym shares its word's text.
    ASSERT_TRUE(PostCommand(program, IDM_FULL_TEXT));
    ASSERT_TRUE(Search(program, u"Chinese language"));
    EXPECT_EQ(ResultRows(program), (Rows{"中文|星词典"}));
    ASSERT_TRUE(Search(program, u"country\r\nstate"));
    EXPECT_EQ(ResultRows(program), (Rows{"国|星词典", "国家|星词典"}));
    ASSERT_TRUE(Search(program, u"<b>"));
    EXPECT_EQ(ResultRows(program), Rows{});

    // Choosing a hit shows its entry: the phonetics and the meaning on their own lines.
    ASSERT_TRUE(Search(program, u"Kingdom"));
    ASSERT_EQ(ResultRows(program), (Rows{"中国|星词典"}));
    ASSERT_TRUE(program.Tap(40, kViewTop + 8));
    EXPECT_EQ(qvprogram::Shown().shownTitle, u"中国");
    EXPECT_EQ(qvprogram::Shown().shownContent,
              qvtest::GbkFromUtf8("zhōng guó\r\nthe Middle Kingdom"));
}

}  // namespace
