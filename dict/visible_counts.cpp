// The row counts of the index tree: each node's number of visible rows and the row at which
// its group starts in the node above, made once for a loaded tree and kept right when a group
// opens or closes.
#include <algorithm>

#include "dict/dict.h"

void CDictIndex::RebuildVisibleCounts() {
    // A group's row comes after the rows of the entries before it and of the open groups among
    // them; only the groups need a look.
    int rowsBelow = 0;
    for (CDictIndex& child : children_) {
        child.parent_ = this;
        child.firstRow_ = static_cast<int>(child.groupEntry_) + rowsBelow;
        child.RebuildVisibleCounts();
        rowsBelow += child.ChildRows();
    }
    visibleRows_ = static_cast<int>(entries.size()) + rowsBelow;
}

void CDictIndex::SetExpanded(bool open) {
    if (expanded == open)
        return;
    expanded = open;
    const int delta = open ? visibleRows_ : -visibleRows_;
    // The rows of this node appear or vanish in the node above, after this node's group; that
    // node's own count changes, and so on upwards while the nodes are open. The groups that
    // follow are the child nodes after this one.
    for (CDictIndex* node = this; node->parent_ && delta != 0; node = node->parent_) {
        CDictIndex& parent = *node->parent_;
        for (CDictIndex* later = node + 1; later != parent.children_.end(); ++later)
            later->firstRow_ += delta;
        parent.visibleRows_ += delta;
        if (!parent.expanded)
            break;
    }
}

size_t CDictIndex::LocateRow(int n, int& inside) const {
    // The last group whose own row is at or before n.
    auto after =
        std::upper_bound(children_.begin(), children_.end(), n,
                         [](int row, const CDictIndex& child) { return row < child.firstRow_; });
    if (after == children_.begin()) {
        // Only entries without rows of their own below them come before the first group.
        inside = 0;
        return static_cast<size_t>(n);
    }
    const CDictIndex& group = *(after - 1);
    const int span = 1 + group.ChildRows();
    if (n < group.firstRow_ + span) {
        inside = n - group.firstRow_;
        return group.groupEntry_;
    }
    inside = 0;
    return group.groupEntry_ + 1 + static_cast<size_t>(n - group.firstRow_ - span);
}
