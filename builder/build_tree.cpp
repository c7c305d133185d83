/*
 * Builds the group tree of an index in memory and turns it, or a flat list of records, into the
 * bytes of the index file. Add fills the tree and Sort fixes the group order; Serialize then makes
 * two passes, because a group's record holds the offset of a node that is written after it. Title
 * and content offsets are copied as they stand, so changes made through the two visitors must come
 * before Serialize.
 */
#include "builder/build_tree.h"

#include <algorithm>

#include "dict/index_format.h"

namespace {

using index_format::PutInt32;
constexpr int64_t kTreeRecord = index_format::kTreeRecordBytes;

void SortNode(GroupNode& node) {
    std::stable_sort(node.groups.begin(), node.groups.end(),
                     [](const auto& a, const auto& b) { return a->sortKey < b->sortKey; });
    node.groupByTitle.clear();  // indices are stale now, and no more entries come
    for (auto& group : node.groups)
        SortNode(*group);
}

void VisitEntries(GroupNode& node, const std::function<void(EntryRecord&)>& visit) {
    for (auto& group : node.groups)
        VisitEntries(*group, visit);
    for (EntryRecord& entry : node.entries)
        visit(entry);
}

// The root itself is not visited: it has no record, and so needs no title.
void VisitGroups(GroupNode& node, const std::function<void(GroupNode&)>& visit) {
    for (auto& group : node.groups) {
        visit(*group);
        VisitGroups(*group, visit);
    }
}

// Gives every node its file offset, in the pre-order in which WriteNode writes them.
void LayOut(GroupNode& node, int64_t& next, const TreeLimits& limits) {
    int64_t count = static_cast<int64_t>(node.groups.size() + node.entries.size());
    if (count > limits.maxNodeCount) {
        throw BuildError("a node of the tree would hold " + std::to_string(count) +
                         " records; the tree format holds at most " +
                         std::to_string(limits.maxNodeCount));
    }
    // Only the start of a node is checked, since offsets point to starts; the last node may end
    // beyond the limit.
    if (next > limits.maxOffset) {
        throw BuildError("the tree index would pass " + std::to_string(limits.maxOffset) +
                         " bytes, beyond the 32-bit offsets of the format");
    }
    node.fileOffset = next;
    // A node is a 4-byte count and its records, so one with two groups and one entry moves next on
    // by 4 + 3 * kTreeRecord.
    next += 4 + kTreeRecord * count;
    for (auto& group : node.groups)
        LayOut(*group, next, limits);
}

void WriteNode(const GroupNode& node, std::string& out) {
    PutInt32(out, static_cast<int32_t>(node.groups.size() + node.entries.size()));
    for (const auto& group : node.groups) {
        // The -1 stands in the content field, which a group does not use; an entry has 0 in the
        // child offset instead.
        index_format::PutTreeRecord(
            out, {index_format::kKindGroup, group->titleOffset, group->titleLength, -1,
                  static_cast<int32_t>(group->fileOffset)});
    }
    for (const EntryRecord& entry : node.entries) {
        index_format::PutTreeRecord(out, {index_format::kKindEntry, entry.titleOffset,
                                          entry.titleLength, entry.contentOffset, 0});
    }
    // Children follow only after all records of this node, in group order. LayOut assigned the
    // offsets in the same order, so changing one walk alone would make group records point to
    // wrong places.
    for (const auto& group : node.groups)
        WriteNode(*group, out);
}

}  // namespace

void GroupTree::Add(const EntryRecord& record, const std::vector<GroupLevel>& path) {
    GroupNode* node = &root_;
    for (const GroupLevel& level : path) {
        // The size before the push is the index the new group will get. Titles are unique only
        // within a node: the same title under two parents makes two groups.
        auto [it, added] = node->groupByTitle.try_emplace(level.title, node->groups.size());
        if (added) {
            auto group = std::make_unique<GroupNode>();
            group->title = level.title;
            group->sortKey = level.sortKey;
            node->groups.push_back(std::move(group));
            ++groupCount_;
        }
        GroupNode* next = node->groups[it->second].get();
        // A group first met with key "b" and later with "a" ends with "a", whatever the input
        // order.
        if (level.sortKey < next->sortKey)
            next->sortKey = level.sortKey;
        node = next;
    }
    // An empty path leaves node at the root, which then takes the entry.
    node->entries.push_back(record);
}

// Sorting clears the title lookup, so a later Add would make a second group for a title already
// present.
void GroupTree::Sort() {
    SortNode(root_);
}

void GroupTree::ForEachEntry(const std::function<void(EntryRecord&)>& visit) {
    VisitEntries(root_, visit);
}

void GroupTree::ForEachGroup(const std::function<void(GroupNode&)>& visit) {
    VisitGroups(root_, visit);
}

std::string GroupTree::Serialize(const TreeLimits& limits) {
    int64_t next = index_format::kRootNodeOffset;
    LayOut(root_, next, limits);
    std::string out;
    // After the layout, next is the end of the last node and so the size of the whole index.
    out.reserve(static_cast<size_t>(next));
    PutInt32(out, index_format::kTreeMarker);
    WriteNode(root_, out);
    return out;
}

std::string SerializeFlat(const std::vector<EntryRecord>& records) {
    std::string out;
    out.reserve(records.size() * index_format::kFlatRecordBytes);
    for (const EntryRecord& record : records) {
        // The cast keeps 16 bits: a length of 65535 survives, while 65536 would become 0.
        index_format::PutFlatRecord(out,
                                    {record.titleOffset, static_cast<uint16_t>(record.titleLength),
                                     record.contentOffset, 0});
    }
    return out;
}
