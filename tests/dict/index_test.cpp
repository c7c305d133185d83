// Loading the two index formats, and opening and closing a dictionary.
#include <gtest/gtest.h>

#include "dict_fixture.h"

namespace {

using qvtest::FlatIndex;
using qvtest::Int32Bytes;
using qvtest::TempDir;
using qvtest::TreeNode;

// The titles start at offsets 0, 6 and 11, which the index records below use. The length 17
// includes the zero byte after gamma.
const std::string kTitles = std::string("alpha\0beta\0gamma\0", 17);

// Fewer than four bytes cannot even hold the tree marker, so nothing is loaded and the dictionary
// stays closed.
TEST(IndexLoading, ShortIndexFilesKeepTheDictionaryClosed) {
    for (size_t size = 0; size <= 3; ++size) {
        TempDir dir;
        auto dict = MakeDict(dir, {std::string(size, '\x01'), kTitles, ""});
        EXPECT_FALSE(dict->opened) << size;
        EXPECT_TRUE(dict->root.entries.empty()) << size;
    }
}

TEST(IndexLoading, FlatFormat) {
    TempDir dir;
    // A flat record takes 12 bytes, so two of them and the stray "x" make 25. The second record
    // has the largest 16-bit values, to show how they are widened.
    std::string index = FlatIndex({{0, 5, 0, 7}, {6, 0xFFFF, -1, 0xFFFF}}) + "x";  // 25 bytes
    auto dict = MakeDict(dir, {index, kTitles, "text\0"});
    ASSERT_TRUE(dict->opened);
    ASSERT_EQ(dict->root.entries.size(), 2u);  // the last byte is ignored
    const IndexEntry& first = dict->root.entries[0];
    EXPECT_EQ(first.titleLength, 5);
    EXPECT_EQ(first.extra, 7u);
    const IndexEntry& second = dict->root.entries[1];
    // Groups are marked by a titleLength of -1. Sign-extending 0xFFFF would give just that value
    // and turn this entry into a group.
    EXPECT_EQ(second.titleLength, 65535);  // zero-extended: never the group mark
    EXPECT_FALSE(second.IsGroup());
    EXPECT_EQ(second.contentOffset, -1);
    EXPECT_EQ(second.extra, 65535u);
}

TEST(IndexLoading, FlatIndexStartingWithTheMarkerIsATree) {
    TempDir dir;
    // FF FF FF FF then a node count of 1 and one entry record.
    auto dict = MakeDict(dir, {TreeIndex(TreeNode(1, {{2, 6, 4, 0, 9}})), kTitles, "x"});
    // The file is 25 bytes long, so reading it as flat records would give two entries. One entry
    // shows that the leading marker selected the tree format.
    ASSERT_EQ(dict->root.entries.size(), 1u);
    EXPECT_EQ(dict->root.entries[0].titleOffset, 6);
    EXPECT_EQ(dict->root.entries[0].extra, 9u);
}

TEST(IndexLoading, TreeFormatKindsGroupsAndSharedChildren) {
    TempDir dir;
    // Root at 4: five records (85 bytes) -> the child node lies at 4 + 4 + 85 = 93.
    const int32_t child = 93;
    const int32_t emptyChild = child + 4 + 17;
    // A record holds its kind, title offset, title length, content offset and a last field, which
    // is the extra value of an entry or the child node's offset for a group.
    std::string root = TreeNode(5, {{2, 0, 5, 0, 1},
                                    {0, 6, 4, 0, 0},         // kind 0: skipped
                                    {1, 6, 123, -1, child},  // a group
                                    {1, 11, 0, 0, child},    // the same child again
                                    {3, 0, 0, 0, 0}});       // kind 3: skipped
    std::string index = TreeIndex(root) + TreeNode(1, {{2, 11, 5, 0, 2}});
    // The child node must end exactly at the computed offset; this guards the hand-made arithmetic
    // before the loader is tested with it.
    ASSERT_EQ(index.size(), static_cast<size_t>(emptyChild));
    auto dict = MakeDict(dir, {index, kTitles, "x"});
    ASSERT_TRUE(dict->opened);
    const auto& entries = dict->root.entries;
    // The skipped kinds leave no gaps: records 0, 2 and 3 become entries 0, 1 and 2.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries[0].IsGroup());
    ASSERT_TRUE(entries[1].IsGroup());
    EXPECT_EQ(entries[1].titleLength, -1);  // the record's length field is ignored
    EXPECT_EQ(entries[1].contentOffset, -1);
    ASSERT_TRUE(entries[2].IsGroup());
    // Each group has its own copy of the shared node.
    ASSERT_NE(dict->root.Child(entries[1]), dict->root.Child(entries[2]));
    ASSERT_EQ(dict->root.Child(entries[1])->entries.size(), 1u);
    ASSERT_EQ(dict->root.Child(entries[2])->entries.size(), 1u);
    EXPECT_EQ(dict->root.Child(entries[2])->entries[0].titleOffset, 11);
    // Groups start closed after loading.
    EXPECT_FALSE(dict->root.Child(entries[1])->expanded);
}

TEST(IndexLoading, EmptyChildrenAndEntryRecordsMarkedAsGroups) {
    TempDir dir;
    // The first record is a group whose child, at offset 42, is a node with no records. The second
    // is of kind 2, but its length of -1 is the group mark, so it loads as a group with an empty
    // child.
    std::string root = TreeNode(2, {{1, 0, 0, -1, 4 + 4 + 34}, {2, 6, -1, -1, 0}});
    auto dict = MakeDict(dir, {TreeIndex(root) + TreeNode(0, {}), kTitles, "x"});
    ASSERT_EQ(dict->root.entries.size(), 2u);
    for (const IndexEntry& entry : dict->root.entries) {
        ASSERT_TRUE(entry.IsGroup());
        ASSERT_NE(dict->root.Child(entry), nullptr);
        EXPECT_TRUE(dict->root.Child(entry)->entries.empty());
    }
}

// The node announces five records but holds three. The 10 bytes after them are too few for a
// 17-byte record, so loading stops there and keeps the complete ones.
TEST(IndexLoading, ANodeThatPromisesMoreRecordsThanTheFileHolds) {
    TempDir dir;
    std::string records = TreeNode(5, {{2, 0, 5, 0, 0}, {2, 6, 4, 0, 0}, {2, 11, 5, 0, 0}});
    auto dict = MakeDict(dir, {TreeIndex(records) + std::string(10, '\x02'), kTitles, "x"});
    EXPECT_TRUE(dict->opened);
    EXPECT_EQ(dict->root.entries.size(), 3u);
}

// Without titles a dictionary cannot be used, so a missing title file and an empty one both make
// Open fail, and no title file handle may be left behind.
TEST(OpenClose, MissingOrEmptyTitleFileKeepsItClosed) {
    for (std::optional<std::string> titles :
         {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        TempDir dir;
        auto dict = MakeDict(dir, {FlatIndex({{0, 5, 0, 0}}), titles, "x"});
        EXPECT_FALSE(dict->opened);
        EXPECT_TRUE(dict->root.entries.empty());  // the loaded index was cleared again
        EXPECT_EQ(dict->titleFile, INVALID_HANDLE_VALUE);
    }
}

// Unlike the title file, the content file is optional: titles still work, and each text read comes
// back empty.
TEST(OpenClose, MissingContentFileOpensWithEmptyTexts) {
    TempDir dir;
    auto dict = MakeDict(dir, {FlatIndex({{0, 5, 0, 0}}), kTitles, std::nullopt});
    ASSERT_TRUE(dict->opened);
    EXPECT_EQ(dict->GetTitle(0), "alpha");
    std::string text = "stale";
    dict->ReadContent(0, text);
    EXPECT_EQ(text, "");
}

TEST(OpenClose, ReopeningReloadsTheIndexWithGroupsCollapsed) {
    TempDir dir;
    std::string index =
        TreeIndex(TreeNode(1, {{1, 0, 0, -1, 4 + 4 + 17}}) + TreeNode(1, {{2, 6, 4, 0, 0}}));
    auto dict = MakeDict(dir, {index, kTitles, "x"});
    ASSERT_TRUE(dict->opened);
    dict->root.Child(dict->root.entries[0])->ToggleExpanded();
    // The opened group counts itself and its single entry.
    EXPECT_EQ(dict->root.CountVisible(), 2);
    dict->Close();
    EXPECT_FALSE(dict->opened);
    EXPECT_TRUE(dict->root.entries.empty());
    EXPECT_EQ(dict->GetTitle(6), "beta");  // the titles of old hits stay readable
    // The index file changed meanwhile: reopening reads it again.
    qvtest::WriteFile(dir.Host("index.idx"), FlatIndex({{11, 5, 0, 0}, {0, 5, 0, 0}}));
    dict->Open();
    ASSERT_TRUE(dict->opened);
    EXPECT_EQ(dict->root.entries.size(), 2u);
    // The new file lists the title at offset 11 first, so gamma in front proves that the entries
    // come from the new index.
    EXPECT_EQ(dict->GetTitle(dict->root.entries[0].titleOffset), "gamma");
}

}  // namespace
