// Titles, texts and the numbering of the browse rows.
#include <gtest/gtest.h>

#include <functional>

#include "dict_fixture.h"

namespace {

using qvtest::FlatIndex;
using qvtest::Int32Bytes;
using qvtest::TempDir;
using qvtest::TreeNode;

// A title is addressed by byte offset, not by entry number, so offset 1 gives the rest of "ab".
// Offset 5 equals the file size and is already outside, and INT32_MAX checks that a huge offset is
// refused too.
TEST(Titles, ReadInPlaceAndNeverPastTheFile) {
    TempDir dir;
    auto dict = MakeDict(dir, {FlatIndex({{0, 1, 0, 0}}), std::string("ab\0cd", 5), ""});
    ASSERT_TRUE(dict->opened);
    EXPECT_EQ(dict->GetTitle(0), "ab");
    EXPECT_EQ(dict->GetTitle(1), "b");
    EXPECT_EQ(dict->GetTitle(3), "cd");  // no zero byte: ends with the file
    EXPECT_EQ(dict->GetTitle(5), "");
    EXPECT_EQ(dict->GetTitle(-1), "");
    EXPECT_EQ(dict->GetTitle(INT32_MAX), "");
}

TEST(Texts, ChunkBoundariesAndTheEndOfTheFile) {
    const std::string exact(8192, 'a');    // fills the first read; its zero comes second
    const std::string longer(10000, 'b');  // its zero byte is the file's last byte
    const std::string tail = "tail";       // the last text, without a zero byte
    struct Case {
        const char* name;
        std::string contents;
        int32_t offset;
        std::string expected;
    } cases[] = {
        {"negative offset", "text", -1, ""},
        {"offset past the end", "text", 100, ""},
        {"exactly one chunk", exact + '\0' + "next", 0, exact},
        {"longer than a chunk, zero at the very end", longer + '\0', 0, longer},
        {"last text without a zero byte", std::string("x\0", 2) + tail, 2, tail},
        {"empty text", std::string("\0x", 2), 0, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto dict = MakeDict(dir, {FlatIndex({{0, 1, 0, 0}}), std::string("t\0", 2), c.contents});
        ASSERT_TRUE(dict->opened) << c.name;
        // The old text must be replaced even when the offset is invalid; a ReadContent that
        // returned early or appended would leave "previous" behind.
        std::string text = "previous";
        dict->ReadContent(c.offset, text);
        EXPECT_EQ(text, c.expected) << c.name;
        bool available = false;
        std::string_view inPlace = dict->GetContentInPlace(c.offset, available);
        // The flag starts false, so the call has to set it. It is true even for offsets outside
        // the file, so it does not tell whether a text exists there; such offsets give an empty
        // view.
        EXPECT_TRUE(available) << c.name;
        EXPECT_EQ(inPlace, c.expected) << c.name;
    }
}

// ReadContent must empty the caller's string once the dictionary is closed, not leave the old "x"
// in it.
TEST(Texts, ClosedDictionaryGivesEmptyTexts) {
    TempDir dir;
    auto dict = MakeDict(dir, {FlatIndex({{0, 1, 0, 0}}), std::string("t\0", 2), "abc"});
    dict->Close();
    std::string text = "x";
    dict->ReadContent(0, text);
    EXPECT_EQ(text, "");
}

// The one-pass walk gives exactly the rows that the look-up by number gives.
void ExpectWalkMatchesLookUps(const CDict& dict) {
    int count = 0;
    dict.ForEachVisibleRow([&](int n, const VisibleRow& walked) {
        // Comparing with a running counter proves that the walk numbers its rows 0, 1, 2 and so
        // on, without gaps or repeats.
        EXPECT_EQ(n, count++);
        VisibleRow found;
        ASSERT_TRUE(dict.FindVisibleRow(n, found)) << n;
        EXPECT_EQ(walked.title, found.title) << n;
        EXPECT_EQ(walked.titleOffset, found.titleOffset) << n;
        EXPECT_EQ(walked.contentOffset, found.contentOffset) << n;
        EXPECT_EQ(walked.depth, found.depth) << n;
        EXPECT_EQ(walked.ShapeCode(), found.ShapeCode()) << n;
        EXPECT_EQ(walked.branchMask, found.branchMask) << n;
        EXPECT_EQ(walked.node, found.node) << n;
    });
    // The checks inside the callback cannot notice a walk that stops early; only the total can.
    EXPECT_EQ(count, dict.root.CountVisible());
}

// Root: A, group G (children G1, G2), B.
class RowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qvtest::StringFile titles;
        a = titles.Add("A");
        g = titles.Add("G");
        g1 = titles.Add("G1");
        g2 = titles.Add("G2");
        b = titles.Add("B");
        // The child node follows the root directly: 4 bytes of marker, 4 of record count and three
        // records of 17 bytes put it at offset 59.
        const int32_t child = 4 + 4 + 3 * 17;
        std::string index =
            TreeIndex(TreeNode(3, {{2, a, 1, 10, 0}, {1, g, 0, -1, child}, {2, b, 1, 30, 0}}) +
                      TreeNode(2, {{2, g1, 2, 11, 0}, {2, g2, 2, 12, 0}}));
        dict = MakeDict(dir, {index, titles.bytes(), ""});
        ASSERT_TRUE(dict->opened);
    }

    // shape starts from the row's place among its siblings: 0 alone, 1 first, 2 between, 3 last. A
    // group has that place times 16, plus 4 when closed or 5 when open, so G in the middle is 36
    // and then 37. Bit d of branchMask says that the ancestor at depth d has a later sibling.
    struct Expected {
        int depth;
        int shape;
        uint32_t branchMask;
        int32_t titleOffset;
    };
    void ExpectRows(const std::vector<Expected>& rows) {
        ASSERT_EQ(dict->root.CountVisible(), static_cast<int>(rows.size()));
        for (size_t n = 0; n < rows.size(); ++n) {
            VisibleRow row;
            ASSERT_TRUE(dict->FindVisibleRow(static_cast<int>(n), row)) << n;
            EXPECT_EQ(row.depth, rows[n].depth) << n;
            EXPECT_EQ(row.ShapeCode(), rows[n].shape) << n;
            EXPECT_EQ(row.branchMask, rows[n].branchMask) << n;
            EXPECT_EQ(row.titleOffset, rows[n].titleOffset) << n;
        }
        // Rows found by number were checked against the table above, so agreement with them
        // verifies the walk as well.
        ExpectWalkMatchesLookUps(*dict);
        VisibleRow past;
        EXPECT_FALSE(dict->FindVisibleRow(static_cast<int>(rows.size()), past));
        EXPECT_FALSE(dict->FindVisibleRow(-1, past));
    }

    // Members are destroyed in reverse order, so standing before dict keeps this folder alive
    // until the dictionary is gone.
    TempDir dir;
    std::unique_ptr<CDict> dict;
    int32_t a, g, g1, g2, b;
};

TEST_F(RowsTest, CollapsedThenExpanded) {
    ExpectRows({{0, 1, 0, a}, {0, 2 * 16 + 4, 0, g}, {0, 3, 0, b}});
    VisibleRow groupRow;
    ASSERT_TRUE(dict->FindVisibleRow(1, groupRow));
    ASSERT_NE(groupRow.node, nullptr);
    EXPECT_EQ(groupRow.title, u"G");
    // The row's node points into the live tree, so toggling it changes what the next look-ups
    // return.
    groupRow.node->ToggleExpanded();
    // Expanding shifts B down by the child's two rows.
    ExpectRows({{0, 1, 0, a}, {0, 37, 0, g}, {1, 1, 1, g1}, {1, 3, 1, g2}, {0, 3, 0, b}});
    VisibleRow entryRow;
    ASSERT_TRUE(dict->FindVisibleRow(3, entryRow));
    // A null node marks a plain entry. Row 3 is G2, whose record holds content offset 12.
    EXPECT_EQ(entryRow.node, nullptr);
    EXPECT_EQ(entryRow.contentOffset, 12);
}

TEST(Rows, SingleEntryLongTitlesAndDeepNesting) {
    TempDir dir;
    qvtest::StringFile titles;
    const int32_t longTitle = titles.Add(std::string(1500, 'x'));
    const int32_t leaf = titles.Add("leaf");
    // 33 nested groups, each node holding its group and, after it, one more entry, so that no
    // group is the last of its node and every level sets its bit of the branch mask.
    const int levels = 33;
    std::string index = Int32Bytes(-1);
    for (int level = 0; level < levels; ++level) {
        // The index so far ends where this node begins, and the node takes 4 + 2 * 17 = 38 bytes.
        // The first node starts at 4, so its child lies at 42.
        const int32_t next = static_cast<int32_t>(index.size()) + 4 + 2 * 17;
        index += TreeNode(2, {{1, leaf, 0, -1, next}, {2, longTitle, 1500, -1, 0}});
    }
    index += TreeNode(1, {{2, leaf, 4, -1, 0}});
    auto dict = MakeDict(dir, {index, titles.bytes(), ""});
    ASSERT_TRUE(dict->opened);
    // The lambda calls itself, which needs a named std::function captured by reference.
    std::function<void(CDictIndex&)> expandAll = [&](CDictIndex& node) {
        for (IndexEntry& entry : node.entries) {
            if (CDictIndex* child = node.Child(entry)) {
                child->SetExpanded(true);
                expandAll(*child);
            }
        }
    };
    expandAll(dict->root);
    int deepest = -1;
    VisibleRow row;
    for (int n = 0; dict->FindVisibleRow(n, row); ++n) {
        deepest = std::max(deepest, row.depth);
        if (row.depth >= 32) {
            // The ancestors at depths 0 to 31 fill all 32 bits. The row at depth 33 has one more
            // ancestor, for which the mask has no bit, so its value stays the same.
            EXPECT_EQ(row.branchMask, 0xFFFFFFFFu);  // no bit above 31
        }
        if (row.titleOffset == longTitle) {
            // A row carries at most 1024 characters of a title; the stored one has 1500.
            EXPECT_EQ(row.title.size(), 1024u);
        }
    }
    EXPECT_EQ(deepest, levels);
    ExpectWalkMatchesLookUps(*dict);
    // Each of the 33 levels shows its group and the entry after it, and the innermost node adds
    // one leaf: 67 rows.
    EXPECT_EQ(dict->root.CountVisible(), 2 * levels + 1);

    TempDir single;
    auto one = MakeDict(single, {FlatIndex({{0, 1, 0, 0}}), std::string("t\0", 2), ""});
    ASSERT_TRUE(one->FindVisibleRow(0, row));
    // An only row is neither first nor last, so its shape is 0.
    EXPECT_EQ(row.ShapeCode(), 0);
}

}  // namespace
