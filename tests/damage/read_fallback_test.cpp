// An index file is parsed from a mapping of it, and read with ordinary reads when it cannot be
// mapped. Both ways must build the same tree from the same bytes, damaged ones included, and
// the mapping must be gone once the index has loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "damaged_dict.h"
#include "kernel/fault_injection.h"

namespace {

using damage::Describe;
using damage::FileContent;
using damage::OpenDict;
using qvtest::Int32Bytes;
using qvtest::TreeNode;
using qvtest::TreeRecord;

const std::string kMarker = Int32Bytes(-1);
const std::string kTitles = std::string("ab\0cd\0ef\0", 9);

// Mappings fail while one of these lives.
struct NoMappings {
    NoMappings() { qv::fault::SetMappingFails(true); }
    ~NoMappings() { qv::fault::SetMappingFails(false); }
};

struct Loaded {
    bool ok;
    std::string tree;
};

// Loads `index` into an open dictionary, once from a mapping and once by reads.
std::pair<Loaded, Loaded> LoadBothWays(const qvtest::TempDir& dir, const std::string& index) {
    // A valid index opens the dictionary, so that LoadIndex can then run on its own.
    auto dict = OpenDict(dir, FileContent::Bytes(kMarker + TreeNode(0, {})),
                         FileContent::Bytes(kTitles), FileContent::Bytes(""));
    EXPECT_TRUE(dict->opened);
    qvtest::WriteFile(dir.Host("index.dat"), index);
    Loaded mapped;
    mapped.ok = dict->LoadIndex();
    mapped.tree = Describe(dict->root);
    Loaded read;
    {
        NoMappings noMappings;
        read.ok = dict->LoadIndex();
    }
    read.tree = Describe(dict->root);
    return {mapped, read};
}

void ExpectSameBothWays(const qvtest::TempDir& dir, const std::string& index,
                        const std::string& what) {
    auto [mapped, read] = LoadBothWays(dir, index);
    EXPECT_EQ(mapped.ok, index.size() >= 4) << what;
    EXPECT_EQ(read.ok, mapped.ok) << what;
    EXPECT_EQ(read.tree, mapped.tree) << what;
}

// A tree with the things that make loading interesting: groups, a skipped kind, two groups
// sharing one child, an entry marked -1, a loop back to the root and a child past the end.
std::string HostileTree() {
    const int32_t child = 4 + 4 + 7 * 17;
    const int32_t grandchild = child + 4 + 3 * 17;
    return kMarker +
           TreeNode(7, {{2, 0, 2, 0, 1},
                        {1, 3, 0, -1, child},
                        {0, 6, 2, 0, 0},
                        {1, 6, 0, 5, child},
                        {2, 3, 2, -1, 7},
                        {2, 6, -1, 0, grandchild},
                        {1, 0, 0, -1, INT32_MAX}}) +
           TreeNode(3, {{2, 3, 2, 9, 2}, {1, 0, 0, -1, grandchild}, {1, 0, 0, -1, 4}}) +
           TreeNode(2, {{2, 6, 2, 0, 3}, {2, 0, 2, 5, 4}});
}

TEST(IndexReadFallback, EveryCutOfADamagedTreeLoadsTheSameBothWays) {
    qvtest::TempDir dir;
    const std::string full = HostileTree();
    // The full tree is not trivial: the shared child came twice, the loop and the far child
    // were cut off.
    auto [mapped, read] = LoadBothWays(dir, full);
    EXPECT_EQ(mapped.tree,
              "E(0,2,0,1) G(3,-1)[E(3,2,9,2) G(0,-1)[E(6,2,0,3) E(0,2,5,4)] G(0,-1)[]] "
              "G(6,5)[E(3,2,9,2) G(0,-1)[E(6,2,0,3) E(0,2,5,4)] G(0,-1)[]] E(3,2,-1,7) G(6,0)[] "
              "G(0,-1)[]");
    EXPECT_EQ(read.tree, mapped.tree);
    // Cuts below four bytes leave the index unloaded both ways.
    for (size_t size = 0; size <= full.size(); ++size) {
        ExpectSameBothWays(dir, full.substr(0, size), "cut to " + std::to_string(size));
    }
    ExpectSameBothWays(dir, full + "\x02\x01", "two bytes after the last node");
}

TEST(IndexReadFallback, RandomlyDamagedTreesAndFlatIndexesLoadTheSameBothWays) {
    qvtest::TempDir dir;
    std::mt19937 random(2024);
    const std::string tree = HostileTree();
    for (int round = 0; round < 400; ++round) {
        std::string index = tree;
        // A few bytes changed, a kind, a count or an offset among them most of the time.
        int changes = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < changes; ++k) {
            size_t at = 4 + random() % (index.size() - 4);
            index[at] = static_cast<char>(random() % 4 == 0 ? random() % 256 : random() % 8);
        }
        if (round % 2) {
            index[0] = 'x';  // no tree marker: a flat index of 12-byte records
        }
        ExpectSameBothWays(dir, index, "round " + std::to_string(round));
    }
}

TEST(IndexReadFallback, BudgetAndDepthLimitsHoldBothWays) {
    qvtest::TempDir dir;
    // Two groups per level sharing the next level: the entry budget stops it.
    std::string shared = kMarker;
    for (int level = 0; level < 30; ++level) {
        int32_t next = static_cast<int32_t>(shared.size()) + 4 + 2 * 17;
        shared += TreeNode(2, {{1, 0, 0, -1, next}, {1, 3, 0, -1, next}});
    }
    shared += TreeNode(1, {{2, 6, 2, 0, 0}});
    auto [mappedShared, readShared] = LoadBothWays(dir, shared);
    EXPECT_EQ(std::count(mappedShared.tree.begin(), mappedShared.tree.end(), '('),
              static_cast<long>(16 * (shared.size() / 17)));
    EXPECT_EQ(readShared.tree, mappedShared.tree);

    // Nesting deeper than the loader follows.
    std::string deep = kMarker;
    for (int level = 0; level < TreeLoadLimits::kMaxDepth + 20; ++level) {
        int32_t next = static_cast<int32_t>(deep.size()) + 4 + 17;
        deep += TreeNode(1, {{1, 0, 0, -1, next}});
    }
    deep += TreeNode(1, {{2, 6, 2, 0, 0}});
    auto [mappedDeep, readDeep] = LoadBothWays(dir, deep);
    EXPECT_EQ(std::count(mappedDeep.tree.begin(), mappedDeep.tree.end(), 'G'),
              TreeLoadLimits::kMaxDepth + 1);
    EXPECT_EQ(readDeep.tree, mappedDeep.tree);
}

// Whether this process maps the file at `path`.
bool Mapped(const std::string& path) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.size() >= path.size() &&
            line.compare(line.size() - path.size(), path.size(), path) == 0)
            return true;
    }
    return false;
}

TEST(IndexReadFallback, NoMappingOfTheIndexOutlivesTheLoad) {
    qvtest::TempDir dir;
    auto dict = OpenDict(dir, FileContent::Bytes(HostileTree()), FileContent::Bytes(kTitles),
                         FileContent::Bytes(""));
    ASSERT_TRUE(dict->opened);
    ASSERT_FALSE(dict->root.entries.empty());
    EXPECT_TRUE(Mapped(dir.Host("title.dat")));  // the check sees the mappings that do last
    EXPECT_FALSE(Mapped(dir.Host("index.dat")));
    // So the index file may shrink to nothing while the dictionary is open.
    qvtest::WriteFile(dir.Host("index.dat"), "");
    EXPECT_FALSE(damage::Describe(dict->root).empty());
}

}  // namespace
