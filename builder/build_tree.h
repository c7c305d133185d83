// The group tree of a tree-format index, and the bytes of both index formats.
//
// The tree owns its groups; the caller gives each group's title offset before the index is
// laid out, and may move the entries' titles and texts once the tree is sorted. In a node the
// groups come first, ordered by their sort key (equal keys in the order first met), then the node's
// own entries in the order added.
//
// Layout refuses (BuildError) what the format cannot hold: a node with more records than
// `maxNodeCount`, or a node that would start beyond `maxOffset`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "builder/build_entry.h"

struct EntryRecord {
    int32_t titleOffset = 0;
    int32_t titleLength = 0;
    int32_t contentOffset = -1;
    int32_t alternates = -1;  // the writer's list of the entry's alternate headwords, or none
};

struct GroupNode {
    std::u16string title;
    std::u16string sortKey;
    int32_t titleOffset = 0;
    int32_t titleLength = 0;
    std::vector<EntryRecord> entries;
    std::vector<std::unique_ptr<GroupNode>> groups;
    std::unordered_map<std::u16string, size_t> groupByTitle;  // index into `groups`
    int64_t fileOffset = 0;                                   // set by the layout
};

struct TreeLimits {
    int64_t maxOffset = INT32_MAX;
    int64_t maxNodeCount = INT32_MAX / 17;  // the reader refuses 17 x N above INT32_MAX
};

class GroupTree {
  public:
    // Puts the record into the group at `path`, making the groups that are missing. A group
    // that is met again keeps the smaller of its sort keys.
    void Add(const EntryRecord& record, const std::vector<GroupLevel>& path);

    // Puts the groups of every node in their final order. No entry may be added after.
    void Sort();
    // Visits every entry in the order of the search walk (a node's groups, each with all that
    // lies below it, then the node's own entries); `visit` may change its offsets.
    void ForEachEntry(const std::function<void(EntryRecord&)>& visit);
    // Visits every group in pre-order; `visit` sets its titleOffset and titleLength.
    void ForEachGroup(const std::function<void(GroupNode&)>& visit);

    // The whole tree index: the marker, the root at offset 4, child nodes in pre-order.
    std::string Serialize(const TreeLimits& limits);

    size_t GroupCount() const { return groupCount_; }

  private:
    GroupNode root_;
    size_t groupCount_ = 0;
};

// The flat index: one 12-byte record per entry. The caller has checked the title lengths.
std::string SerializeFlat(const std::vector<EntryRecord>& records);
