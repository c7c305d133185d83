// Index files made to hurt: loops, counts whose byte size overflows, negative and huge
// offsets and counts, shared children that would multiply into billions of entries, nesting
// deeper than the loader follows, an empty title file and a content file that is a folder.
// Each loads what the program's rules give, and never crashes or hangs.
#include <gtest/gtest.h>

#include <climits>

#include "damaged_dict.h"

namespace {

using damage::Describe;
using damage::FileContent;
using damage::OpenDict;
using qvtest::Int32Bytes;
using qvtest::TreeNode;
using qvtest::TreeRecord;

const std::string kMarker = Int32Bytes(-1);
const std::string kTitles = std::string("ab\0cd\0ef\0", 9);
const std::string kContents = std::string("text one\0text two\0", 18);

TreeRecord Entry(int32_t title, int32_t content = 0, int32_t extra = 0) {
    return {2, title, 2, content, extra};
}
TreeRecord Group(int32_t child, int32_t title = 0) {
    return {1, title, 0, -1, child};
}

// The root node starts at 4 and holds `count` records; the node after it starts at this.
constexpr int32_t NodeAfterRoot(int32_t count) {
    return 4 + 4 + 17 * count;
}

struct Case {
    const char* name;
    std::string index;
    std::string expected;  // Describe of the loaded root
};

TEST(HostileIndex, EachDamagedTreeLoadsWhatTheRulesGive) {
    const Case cases[] = {
        {"child offset back at the root: the loop is cut, the group stays with an empty child",
         kMarker + TreeNode(2, {Group(4), Entry(3)}), "G(0,-1)[] E(3,2,0,0)"},
        {"a node whose group leads back to the node itself",
         kMarker + TreeNode(1, {Group(NodeAfterRoot(1))}) +
             TreeNode(2, {Entry(0), Group(NodeAfterRoot(1))}),
         "G(0,-1)[E(0,2,0,0) G(0,-1)[]]"},
        {"a grandchild leading back to its grandparent",
         kMarker + TreeNode(1, {Group(NodeAfterRoot(1))}) +
             TreeNode(2, {Entry(0), Group(NodeAfterRoot(1) + 4 + 2 * 17)}) +
             TreeNode(1, {Group(NodeAfterRoot(1))}),
         "G(0,-1)[E(0,2,0,0) G(0,-1)[G(0,-1)[]]]"},
        {"17 x N overflows 32 bits: the node stays empty",
         kMarker + TreeNode(126322568, {Entry(0), Entry(3)}), ""},
        {"the largest count whose size fits: only the whole records present",
         kMarker + TreeNode(126322567, {Entry(0), Entry(3)}), "E(0,2,0,0) E(3,2,0,0)"},
        {"INT32_MAX records promised", kMarker + TreeNode(INT32_MAX, {Entry(0)}), ""},
        {"a negative count gives an empty node", kMarker + TreeNode(-3, {Entry(0)}), ""},
        {"INT32_MIN as the count", kMarker + TreeNode(INT32_MIN, {Entry(0)}), ""},
        {"negative child offset", kMarker + TreeNode(2, {Group(-17), Entry(6)}),
         "G(0,-1)[] E(6,2,0,0)"},
        {"child offset past the end of the file", kMarker + TreeNode(1, {Group(INT32_MAX)}),
         "G(0,-1)[]"},
        {"child offset whose count runs past the end",
         kMarker + TreeNode(1, {Group(NodeAfterRoot(1) - 2)}), "G(0,-1)[]"},
        {"a child count that promises more than the file holds",
         kMarker + TreeNode(1, {Group(NodeAfterRoot(1))}) + TreeNode(1000, {Entry(3)}) + "\x02",
         "G(0,-1)[E(3,2,0,0)]"},
        {"entry marked -1 is a group with an empty child",
         kMarker + TreeNode(1, {TreeRecord{2, 0, -1, 0, NodeAfterRoot(1)}}) +
             TreeNode(1, {Entry(3)}),
         "G(0,0)[]"},
        {"negative and huge title and content offsets load as they are",
         kMarker +
             TreeNode(3, {Entry(-1, -1), Entry(INT32_MAX, INT32_MAX), Entry(INT32_MIN, INT32_MIN)}),
         "E(-1,2,-1,0) E(2147483647,2,2147483647,0) E(-2147483648,2,-2147483648,0)"},
        {"a root without records opens empty", kMarker + TreeNode(0, {}) + std::string(4, '\0'),
         ""},
    };
    qvtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dict = OpenDict(dir, FileContent::Bytes(c.index), FileContent::Bytes(kTitles),
                             FileContent::Bytes(kContents));
        ASSERT_TRUE(dict->opened);
        EXPECT_EQ(Describe(dict->root), c.expected);
        damage::ExpectReadsInside(*dict, kContents.size());
        // Every group expanded, every row can be found and no further one.
        std::vector<CDictIndex*> pending = {&dict->root};
        while (!pending.empty()) {
            CDictIndex* node = pending.back();
            pending.pop_back();
            for (IndexEntry& entry : node->entries) {
                if (CDictIndex* child = node->Child(entry)) {
                    child->SetExpanded(true);
                    pending.push_back(child);
                }
            }
        }
        int rows = dict->root.CountVisible();
        EXPECT_EQ(static_cast<size_t>(rows), damage::CountRecords(dict->root));
        VisibleRow row;
        for (int n = 0; n < rows; ++n)
            EXPECT_TRUE(dict->FindVisibleRow(n, row)) << n;
        EXPECT_FALSE(dict->FindVisibleRow(rows, row));
    }
}

TEST(HostileIndex, OffsetsOutsideTheFilesGiveEmptyTitlesAndTexts) {
    qvtest::TempDir dir;
    auto dict = OpenDict(
        dir,
        FileContent::Bytes(kMarker + TreeNode(4, {Entry(-1, -1), Entry(INT32_MAX, INT32_MAX),
                                                  Entry(INT32_MIN, INT32_MIN),
                                                  Entry(static_cast<int32_t>(kTitles.size()),
                                                        static_cast<int32_t>(kContents.size()))})),
        FileContent::Bytes(kTitles), FileContent::Bytes(kContents));
    ASSERT_TRUE(dict->opened);
    std::string text = "stale";
    for (const IndexEntry& entry : dict->root.entries) {
        EXPECT_EQ(dict->GetTitle(entry.titleOffset), "");
        dict->ReadContent(entry.contentOffset, text);
        EXPECT_EQ(text, "");
    }
}

// Each level holds two groups that share the next level's node: followed naively, 2^depth
// entries from a file of a few hundred bytes.
TEST(HostileIndex, SharedChildrenStopAtTheEntryBudgetInsteadOfMultiplying) {
    constexpr int kLevels = 40;
    std::string index = kMarker;
    for (int level = 0; level < kLevels; ++level) {
        int32_t next = static_cast<int32_t>(index.size()) + 4 + 2 * 17;
        index += TreeNode(2, {Group(next), Group(next, 3)});
    }
    index += TreeNode(1, {Entry(6)});
    qvtest::TempDir dir;
    auto dict = OpenDict(dir, FileContent::Bytes(index), FileContent::Bytes(kTitles),
                         FileContent::Bytes(kContents));
    ASSERT_TRUE(dict->opened);
    // Every record is charged before its child loads, so the index holds exactly the budget
    // (also when the budget runs out deep down, with every level's group still open).
    const size_t budget = 16 * (index.size() / 17);
    EXPECT_EQ(damage::CountRecords(dict->root), budget);
    // The left side got its copies all the way down; the root's second group lies past the
    // budget and is left out.
    EXPECT_EQ(dict->root.entries.size(), 1u);
    const CDictIndex* node = &dict->root;
    for (int level = 0; level < kLevels; ++level) {
        ASSERT_FALSE(node->entries.empty()) << level;
        ASSERT_TRUE(node->entries[0].IsGroup());
        node = node->Child(node->entries[0]);
    }
    EXPECT_EQ(Describe(*node), "E(6,2,0,0)");
}

TEST(HostileIndex, NestingDeeperThanTheLoaderFollowsEndsInEmptyNodes) {
    constexpr int kLevels = 250;
    std::string index = kMarker;
    for (int level = 0; level < kLevels; ++level) {
        int32_t next = static_cast<int32_t>(index.size()) + 4 + 2 * 17;
        index += TreeNode(2, {Entry(0), Group(next, 3)});
    }
    index += TreeNode(1, {Entry(6)});
    qvtest::TempDir dir;
    auto dict = OpenDict(dir, FileContent::Bytes(index), FileContent::Bytes(kTitles),
                         FileContent::Bytes(kContents));
    ASSERT_TRUE(dict->opened);
    int depth = 0;
    const CDictIndex* node = &dict->root;
    while (!node->entries.empty()) {
        ASSERT_EQ(node->entries.size(), 2u);
        node = node->Child(node->entries[1]);
        ++depth;
    }
    EXPECT_EQ(depth, TreeLoadLimits::kMaxDepth + 1);
    // The deepest rows still come back, with no bit above 31 in the branch mask.
    CDictIndex* open = &dict->root;
    while (!open->entries.empty()) {
        open = open->Child(open->entries[1]);
        open->SetExpanded(true);
    }
    int rows = dict->root.CountVisible();
    EXPECT_EQ(rows, 2 * depth);
    VisibleRow row;
    ASSERT_TRUE(dict->FindVisibleRow(rows - 1, row));
    EXPECT_EQ(row.depth, depth - 1);
}

TEST(HostileFiles, AnEmptyTitleFileKeepsTheDictionaryClosed) {
    qvtest::TempDir dir;
    auto dict = OpenDict(dir, FileContent::Bytes(kMarker + TreeNode(1, {Entry(0)})),
                         FileContent::Bytes(""), FileContent::Bytes(kContents));
    EXPECT_FALSE(dict->opened);
    EXPECT_TRUE(dict->root.entries.empty());
    EXPECT_EQ(dict->GetTitle(0), "");
}

TEST(HostileFiles, FoldersInPlaceOfFiles) {
    qvtest::TempDir dir;
    const std::string index = kMarker + TreeNode(2, {Entry(0, 0), Entry(3, 9)});
    {
        SCOPED_TRACE("the content file is a folder: the dictionary opens, texts are empty");
        auto dict = OpenDict(dir, FileContent::Bytes(index), FileContent::Bytes(kTitles),
                             FileContent::Folder());
        ASSERT_TRUE(dict->opened);
        EXPECT_EQ(dict->GetTitle(3), "cd");
        std::string text = "stale";
        for (int32_t offset : {0, 9}) {
            dict->ReadContent(offset, text);
            EXPECT_EQ(text, "");
        }
    }
    {
        SCOPED_TRACE("the title file is a folder: closed");
        auto dict = OpenDict(dir, FileContent::Bytes(index), FileContent::Folder(),
                             FileContent::Bytes(kContents));
        EXPECT_FALSE(dict->opened);
        EXPECT_TRUE(dict->root.entries.empty());
    }
    {
        SCOPED_TRACE("the index file is a folder: closed");
        auto dict = OpenDict(dir, FileContent::Folder(), FileContent::Bytes(kTitles),
                             FileContent::Bytes(kContents));
        EXPECT_FALSE(dict->opened);
    }
}

}  // namespace
