// The row counts of the index tree: each node's number of visible rows and the row at which
// each of its groups starts, made once for a loaded tree and kept right when a group opens or
// closes.
#include <algorithm>

#include "dict/dict.h"

int CDictIndex::ChildRows(const IndexEntry& entry) const {
    return entry.child && entry.child->expanded ? entry.child->visibleRows_ : 0;
}

void CDictIndex::ResetVisibleCounts() {
    visibleRows_ = 0;
    groupRows_.clear();
    groupRows_.shrink_to_fit();
}

void CDictIndex::RebuildVisibleCounts() {
    ResetVisibleCounts();
    int row = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        IndexEntry& entry = entries[i];
        if (entry.child) {
            entry.child->parent_ = this;
            entry.child->slotInParent_ = groupRows_.size();
            entry.child->RebuildVisibleCounts();
            groupRows_.push_back({i, row});
            row += ChildRows(entry);
        }
        ++row;
    }
    visibleRows_ = row;
}

void CDictIndex::SetExpanded(bool open) {
    if (expanded == open)
        return;
    expanded = open;
    const int delta = open ? visibleRows_ : -visibleRows_;
    // The rows of this node appear or vanish in the node above, after this node's group; that
    // node's own count changes, and so on upwards while the nodes are open.
    for (CDictIndex* node = this; node->parent_ && delta != 0; node = node->parent_) {
        CDictIndex& parent = *node->parent_;
        for (size_t k = node->slotInParent_ + 1; k < parent.groupRows_.size(); ++k)
            parent.groupRows_[k].firstRow += delta;
        parent.visibleRows_ += delta;
        if (!parent.expanded)
            break;
    }
}

size_t CDictIndex::LocateRow(int n, int& inside) const {
    // The last group whose own row is at or before n.
    auto after =
        std::upper_bound(groupRows_.begin(), groupRows_.end(), n,
                         [](int row, const GroupRow& group) { return row < group.firstRow; });
    if (after == groupRows_.begin()) {
        // Only entries without rows of their own below them come before the first group.
        inside = 0;
        return static_cast<size_t>(n);
    }
    const GroupRow& group = *(after - 1);
    const int span = 1 + ChildRows(entries[group.entry]);
    if (n < group.firstRow + span) {
        inside = n - group.firstRow;
        return group.entry;
    }
    inside = 0;
    return group.entry + 1 + static_cast<size_t>(n - group.firstRow - span);
}
