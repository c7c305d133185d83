// The rows of the browse tree: finding a row by its number through the row counts, stepping
// from one row to the next, and the plain walk over all of them.
#include <algorithm>

#include "config/gbk_text.h"
#include "dict/dict.h"

namespace {

RowPosition PositionOf(size_t index, size_t count) {
    if (count == 1)
        return RowPosition::Only;
    if (index == 0)
        return RowPosition::First;
    if (index + 1 == count)
        return RowPosition::Last;
    return RowPosition::Middle;
}

// Converts a title to UTF-16, cut to `limit` units. A GBK character takes at most two bytes,
// so no more than 2 x limit bytes are needed.
std::u16string TitleToRow(std::string_view gbk, int limit) {
    std::string_view head =
        gbk.substr(0, std::min<size_t>(gbk.size(), 2 * static_cast<size_t>(limit)));
    if (head.empty())
        return {};
    std::u16string out = Utf16FromGbk(head);
    if (out.size() > static_cast<size_t>(limit))
        out.resize(static_cast<size_t>(limit));
    return out;
}

// Fills the fields of a row that come from its entry and the node that holds it.
void FillRow(const CDict& dict, const CDictIndex& node, size_t i, VisibleRow& row) {
    const IndexEntry& entry = node.entries[i];
    row.title = TitleToRow(dict.GetTitle(entry.titleOffset), CDict::kMaxRowTitle);
    row.titleOffset = entry.titleOffset;
    row.contentOffset = entry.contentOffset;
    row.position = PositionOf(i, node.entries.size());
    row.node = node.Child(entry);
    row.kind = RowKind::Entry;
    if (entry.IsGroup()) {
        bool open = row.node && row.node->expanded;
        row.kind = open ? RowKind::ExpandedGroup : RowKind::CollapsedGroup;
    }
}

// Bit `depth` of a branch mask: set while the walk is below an entry at that depth which is
// not the last of its node. Depths of 32 and more have no bit.
uint32_t DepthBit(size_t depth) {
    return depth < 32 ? 1u << depth : 0;
}

// A place in the tree: the entries the walk went through from the root down to the current
// row's entry, and the branch mask of the current row.
class RowPath {
  public:
    // Goes down from `root` to row n (0 <= n < root.CountVisible()) through the counts.
    RowPath(const CDictIndex& root, int n) {
        const CDictIndex* node = &root;
        for (;;) {
            int inside = 0;
            size_t index = node->LocateRow(n, inside);
            levels_.push_back({node, index});
            if (inside == 0)
                return;
            if (index + 1 != node->entries.size())
                branchMask_ |= DepthBit(levels_.size() - 1);
            node = node->Child(node->entries[index]);
            n = inside - 1;
        }
    }

    void Fill(const CDict& dict, VisibleRow& row) const {
        const Level& here = levels_.back();
        FillRow(dict, *here.node, here.index, row);
        row.depth = static_cast<int>(levels_.size() - 1);
        row.branchMask = branchMask_;
    }

    // Moves to the next visible row in tree order; false after the last one.
    bool Next() {
        Level& here = levels_.back();
        const CDictIndex* child = here.node->Child(here.node->entries[here.index]);
        if (child && child->expanded && !child->entries.empty()) {
            if (here.index + 1 != here.node->entries.size())
                branchMask_ |= DepthBit(levels_.size() - 1);
            levels_.push_back({child, 0});
            return true;
        }
        while (!levels_.empty()) {
            Level& level = levels_.back();
            if (level.index + 1 < level.node->entries.size()) {
                ++level.index;
                return true;
            }
            levels_.pop_back();
            // Back at the group the walk went down through: its bit no longer applies.
            if (!levels_.empty())
                branchMask_ &= ~DepthBit(levels_.size() - 1);
        }
        return false;
    }

  private:
    struct Level {
        const CDictIndex* node;
        size_t index;
    };
    std::vector<Level> levels_;
    uint32_t branchMask_ = 0;
};

void VisitRows(const CDict& dict, const CDictIndex& node, int depth, uint32_t branchMask, int& n,
               const std::function<void(int, const VisibleRow&)>& visit) {
    VisibleRow row;
    for (size_t i = 0; i < node.entries.size(); ++i) {
        row.depth = depth;
        row.branchMask = branchMask;
        FillRow(dict, node, i, row);
        visit(n++, row);
        const CDictIndex* child = node.Child(node.entries[i]);
        if (child && child->expanded) {
            uint32_t childMask = branchMask;
            if (i + 1 != node.entries.size() && depth < 32)
                childMask |= 1u << depth;
            VisitRows(dict, *child, depth + 1, childMask, n, visit);
        }
    }
}

}  // namespace

void CDict::ForEachVisibleRow(
    const std::function<void(int n, const VisibleRow& row)>& visit) const {
    int n = 0;
    VisitRows(*this, root, 0, 0, n, visit);
}

bool CDict::FindVisibleRow(int n, VisibleRow& row) const {
    row = VisibleRow{};
    if (n < 0 || n > root.CountVisible() - 1)
        return false;
    RowPath(root, n).Fill(*this, row);
    return true;
}

int CDict::VisitVisibleRows(int first, int count,
                            const std::function<void(int n, const VisibleRow& row)>& visit) const {
    if (first < 0 || first >= root.CountVisible() || count <= 0)
        return 0;
    RowPath path(root, first);
    VisibleRow row;
    int visited = 0;
    do {
        path.Fill(*this, row);
        visit(first + visited, row);
        ++visited;
    } while (visited < count && path.Next());
    return visited;
}
