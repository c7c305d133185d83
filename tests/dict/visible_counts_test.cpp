// The kept row counts against a plain count of the tree: on random trees with groups opened and
// closed in random orders (groups inside closed groups too), every node's count, every row
// found by number and every run of rows stepped through from a row must be what counting the
// tree from the root gives.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dict_fixture.h"

namespace {

using qvtest::TempDir;
using qvtest::TreeNode;
using qvtest::TreeRecord;

// A random tree index: `nodes` gives each node's records; records of kind 1 point at the
// node written next in pre-order.
class RandomTree {
  public:
    RandomTree(uint32_t seed, int maxDepth) : random_(seed) {
        Node(0, maxDepth);
        index_ = qvtest::Int32Bytes(-1);
        Write(0);
    }
    const std::string& index() const { return index_; }
    const std::string& titles() const { return titles_.bytes(); }

  private:
    struct NodeShape {
        std::vector<bool> groups;      // per record: a group?
        std::vector<size_t> children;  // per group record: its node
    };

    size_t Node(int depth, int maxDepth) {
        size_t at = shapes_.size();
        shapes_.emplace_back();
        int count = static_cast<int>(random_() % 6) + (depth == 0 ? 1 : 0);
        for (int i = 0; i < count; ++i) {
            bool group = depth < maxDepth && random_() % 3 == 0;
            shapes_[at].groups.push_back(group);
            if (group) {
                size_t child = Node(depth + 1, maxDepth);
                shapes_[at].children.push_back(child);
            }
        }
        return at;
    }

    // Writes node `at` and then the nodes of its groups, and returns the node's offset.
    int32_t Write(size_t at) {
        const NodeShape shape = shapes_[at];
        const int32_t offset = static_cast<int32_t>(index_.size());
        index_ += std::string(4 + 17 * shape.groups.size(), '\0');
        std::vector<TreeRecord> records;
        size_t group = 0;
        for (bool isGroup : shape.groups) {
            int32_t title = titles_.Add("t" + std::to_string(serial_));
            int32_t content = isGroup ? -1 : serial_;
            ++serial_;
            if (isGroup) {
                int32_t child = Write(shape.children[group++]);
                records.push_back({1, title, -1, content, child});
            } else {
                records.push_back({2, title, 1, content, 0});
            }
        }
        std::string bytes = TreeNode(static_cast<int32_t>(records.size()), records);
        index_.replace(static_cast<size_t>(offset), bytes.size(), bytes);
        return offset;
    }

    std::mt19937 random_;
    std::vector<NodeShape> shapes_;
    std::string index_;
    qvtest::StringFile titles_;
    int32_t serial_ = 0;
};

// The count as the plain rule gives it: one per entry, plus the rows of open groups.
int PlainCount(const CDictIndex& node) {
    int count = 0;
    for (const IndexEntry& entry : node.entries) {
        ++count;
        const CDictIndex* child = node.Child(entry);
        if (child && child->expanded)
            count += PlainCount(*child);
    }
    return count;
}

struct PlainRow {
    int32_t titleOffset;
    int depth;
    int shape;
    uint32_t branchMask;
    const CDictIndex* node;
};

void PlainRows(const CDictIndex& node, int depth, uint32_t mask, std::vector<PlainRow>& out) {
    const size_t count = node.entries.size();
    for (size_t i = 0; i < count; ++i) {
        const IndexEntry& entry = node.entries[i];
        const CDictIndex* child = node.Child(entry);
        int position = count == 1 ? 0 : i == 0 ? 1 : i + 1 == count ? 3 : 2;
        int shape = entry.IsGroup() ? position * 16 + (child->expanded ? 5 : 4) : position;
        out.push_back({entry.titleOffset, depth, shape, mask, entry.IsGroup() ? child : nullptr});
        if (child && child->expanded) {
            uint32_t inner = mask | (i + 1 != count && depth < 32 ? 1u << depth : 0u);
            PlainRows(*child, depth + 1, inner, out);
        }
    }
}

void AllNodes(CDictIndex& node, std::vector<CDictIndex*>& out) {
    out.push_back(&node);
    for (IndexEntry& entry : node.entries) {
        if (CDictIndex* child = node.Child(entry))
            AllNodes(*child, out);
    }
}

bool Same(const VisibleRow& row, const PlainRow& plain) {
    return row.titleOffset == plain.titleOffset && row.depth == plain.depth &&
           row.ShapeCode() == plain.shape && row.branchMask == plain.branchMask &&
           row.node == plain.node;
}

// Every count, every row by number, and runs of rows from several starting rows.
void ExpectCountsMatchThePlainCount(CDict& dict, std::mt19937& random) {
    std::vector<CDictIndex*> nodes;
    AllNodes(dict.root, nodes);
    for (const CDictIndex* node : nodes)
        ASSERT_EQ(node->CountVisible(), PlainCount(*node));
    std::vector<PlainRow> plain;
    PlainRows(dict.root, 0, 0, plain);
    const int rows = static_cast<int>(plain.size());
    ASSERT_EQ(dict.root.CountVisible(), rows);
    VisibleRow row;
    for (int n = 0; n < rows; ++n) {
        ASSERT_TRUE(dict.FindVisibleRow(n, row)) << n;
        ASSERT_TRUE(Same(row, plain[n])) << n;
    }
    EXPECT_FALSE(dict.FindVisibleRow(rows, row));
    EXPECT_FALSE(dict.FindVisibleRow(-1, row));
    for (int run = 0; run < 4; ++run) {
        const int first = static_cast<int>(random() % static_cast<uint32_t>(rows + 1));
        const int count = static_cast<int>(random() % 30) + 1;
        int expected = first;
        int visited = dict.VisitVisibleRows(first, count, [&](int n, const VisibleRow& walked) {
            ASSERT_EQ(n, expected++);
            ASSERT_TRUE(Same(walked, plain[n])) << n;
        });
        EXPECT_EQ(visited, std::max(0, std::min(count, rows - first))) << first;
    }
}

TEST(VisibleCounts, RandomTreesOpenedAndClosedInRandomOrders) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        RandomTree tree(seed, 4 + seed % 3);
        TempDir dir;
        auto dict = MakeDict(dir, {tree.index(), tree.titles(), ""});
        ASSERT_TRUE(dict->opened);
        std::vector<CDictIndex*> groups;
        AllNodes(dict->root, groups);
        groups.erase(groups.begin());  // the root is no group
        std::mt19937 random(seed * 7919);
        ExpectCountsMatchThePlainCount(*dict, random);
        if (groups.empty())
            continue;
        for (int step = 0; step < 60; ++step) {
            CDictIndex* group = groups[random() % groups.size()];
            if (random() % 4 == 0) {
                group->SetExpanded(random() % 2 == 0);  // also to the state it has
            } else {
                group->ToggleExpanded();
            }
            ExpectCountsMatchThePlainCount(*dict, random);
            if (HasFatalFailure())
                return;
        }
        // Closing clears the tree and its counts; opening again starts with every group closed.
        dict->Close();
        EXPECT_EQ(dict->root.CountVisible(), 0);
        VisibleRow row;
        EXPECT_FALSE(dict->FindVisibleRow(0, row));
        EXPECT_EQ(dict->VisitVisibleRows(0, 5, [](int, const VisibleRow&) {}), 0);
        dict->Open();
        ASSERT_TRUE(dict->opened);
        EXPECT_EQ(dict->root.CountVisible(), static_cast<int>(dict->root.entries.size()));
        ExpectCountsMatchThePlainCount(*dict, random);
    }
}

TEST(VisibleCounts, AGroupOpenedInsideAClosedOneShowsWhenTheOuterOpens) {
    // Root: A, G (G1, H (H1, H2)), B.
    qvtest::StringFile titles;
    int32_t t = titles.Add("x");
    const int32_t g = 4 + 4 + 3 * 17;
    const int32_t h = g + 4 + 2 * 17;
    std::string index =
        TreeIndex(TreeNode(3, {{2, t, 1, 0, 0}, {1, t, 0, -1, g}, {2, t, 1, 0, 0}}) +
                  TreeNode(2, {{2, t, 1, 0, 0}, {1, t, 0, -1, h}}) +
                  TreeNode(2, {{2, t, 1, 0, 0}, {2, t, 1, 0, 0}}));
    TempDir dir;
    auto dict = MakeDict(dir, {index, titles.bytes(), ""});
    ASSERT_TRUE(dict->opened);
    CDictIndex& outer = *dict->root.Child(dict->root.entries[1]);
    CDictIndex& inner = *outer.Child(outer.entries[1]);
    inner.ToggleExpanded();
    EXPECT_EQ(dict->root.CountVisible(), 3);
    EXPECT_EQ(outer.CountVisible(), 4);
    outer.ToggleExpanded();
    EXPECT_EQ(dict->root.CountVisible(), 7);
    VisibleRow row;
    ASSERT_TRUE(dict->FindVisibleRow(6, row));  // B
    EXPECT_EQ(row.depth, 0);
    EXPECT_EQ(row.ShapeCode(), 3);
    ASSERT_TRUE(dict->FindVisibleRow(5, row));  // H2
    EXPECT_EQ(row.depth, 2);
    EXPECT_EQ(row.branchMask, 1u);  // G is not the last of the root; H is the last of G's node
    inner.ToggleExpanded();
    EXPECT_EQ(dict->root.CountVisible(), 5);
    outer.ToggleExpanded();
    inner.ToggleExpanded();
    EXPECT_EQ(dict->root.CountVisible(), 3);
}

}  // namespace
