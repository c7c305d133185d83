// Reading titles and texts, and numbering the rows of the browse tree.
#include <algorithm>
#include <cstring>

#include "dict/dict.h"

std::string_view CDict::GetTitle(int32_t titleOffset) const {
    if (!titleView || titleOffset < 0 || static_cast<size_t>(titleOffset) >= titleSize) return {};
    const char* start = titleView + titleOffset;
    size_t available = titleSize - static_cast<size_t>(titleOffset);
    const void* zero = memchr(start, 0, available);
    size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - start) : available;
    return std::string_view(start, length);
}

void CDict::ReadContent(int32_t contentOffset, std::string& text) {
    text.clear();
    if (contentOffset < 0) return;
    std::lock_guard<std::mutex> lock(contentLock_);
    if (!opened || contentFile == INVALID_HANDLE_VALUE) return;
    DWORD position = SetFilePointer(contentFile, contentOffset, nullptr, FILE_BEGIN);
    if (position == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) return;
    char chunk[kContentChunk];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(contentFile, chunk, kContentChunk, &got, nullptr) || got == 0) return;
        const void* zero = memchr(chunk, 0, got);
        if (zero) {
            text.append(chunk, static_cast<const char*>(zero) - chunk);
            return;
        }
        text.append(chunk, got);
    }
}

std::string_view CDict::GetContentInPlace(int32_t contentOffset, bool& available) const {
    available = contentView != nullptr;
    if (!contentView || contentOffset < 0 || static_cast<size_t>(contentOffset) >= contentSize)
        return {};
    const char* start = contentView + contentOffset;
    size_t rest = contentSize - static_cast<size_t>(contentOffset);
    const void* zero = memchr(start, 0, rest);
    return std::string_view(start, zero ? static_cast<const char*>(zero) - start : rest);
}

int CDictIndex::CountVisible() const {
    int count = 0;
    for (const IndexEntry& entry : entries) {
        ++count;
        if (entry.child && entry.child->expanded) count += entry.child->CountVisible();
    }
    return count;
}

namespace {

int PositionCode(size_t index, size_t count) {
    if (count == 1) return 0;
    if (index == 0) return 1;
    if (index + 1 == count) return 3;
    return 2;
}

// Converts a title to UTF-16, cut to `limit` units. A GBK character takes at most two bytes,
// so no more than 2 x limit bytes are needed.
std::u16string TitleToRow(std::string_view gbk, int limit) {
    std::string_view head = gbk.substr(0, std::min<size_t>(gbk.size(), 2 * static_cast<size_t>(limit)));
    if (head.empty()) return {};
    int units = MultiByteToWideChar(CP_GBK, 0, head.data(), static_cast<int>(head.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(units), u'\0');
    MultiByteToWideChar(CP_GBK, 0, head.data(), static_cast<int>(head.size()), out.data(), units);
    if (out.size() > static_cast<size_t>(limit)) out.resize(static_cast<size_t>(limit));
    return out;
}

// Fills the fields of a row that come from its entry and the node that holds it.
void FillRow(const CDict& dict, const CDictIndex& node, size_t i, VisibleRow& row) {
    const IndexEntry& entry = node.entries[i];
    row.title = TitleToRow(dict.GetTitle(entry.titleOffset), CDict::kMaxRowTitle);
    row.titleOffset = entry.titleOffset;
    row.contentOffset = entry.contentOffset;
    row.shape = PositionCode(i, node.entries.size());
    row.node = nullptr;
    if (entry.IsGroup()) {
        bool open = entry.child && entry.child->expanded;
        row.shape = row.shape * 16 + (open ? 5 : 4);
        row.node = entry.child.get();
    }
}

void VisitRows(const CDict& dict, const CDictIndex& node, int depth, uint32_t branchMask, int& n,
               const std::function<void(int, const VisibleRow&)>& visit) {
    VisibleRow row;
    for (size_t i = 0; i < node.entries.size(); ++i) {
        row.depth = depth;
        row.branchMask = branchMask;
        FillRow(dict, node, i, row);
        visit(n++, row);
        const IndexEntry& entry = node.entries[i];
        if (entry.child && entry.child->expanded) {
            uint32_t childMask = branchMask;
            if (i + 1 != node.entries.size() && depth < 32) childMask |= 1u << depth;
            VisitRows(dict, *entry.child, depth + 1, childMask, n, visit);
        }
    }
}

}  // namespace

void CDict::ForEachVisibleRow(const std::function<void(int n, const VisibleRow& row)>& visit) const {
    int n = 0;
    VisitRows(*this, root, 0, 0, n, visit);
}

bool CDict::FindVisibleRow(int n, VisibleRow& row) const {
    row = VisibleRow{};
    if (n < 0 || n > root.CountVisible() - 1) return false;
    const CDictIndex* node = &root;
    for (;;) {
        const size_t count = node->entries.size();
        const CDictIndex* next = nullptr;
        for (size_t i = 0; i < count; ++i) {
            const IndexEntry& entry = node->entries[i];
            if (n == 0) {
                FillRow(*this, *node, i, row);
                return true;
            }
            --n;
            if (entry.child && entry.child->expanded) {
                int inside = entry.child->CountVisible();
                if (n < inside) {
                    if (i + 1 != count && row.depth < 32) row.branchMask |= 1u << row.depth;
                    ++row.depth;
                    next = entry.child.get();
                    break;
                }
                n -= inside;
            }
        }
        if (!next) return false;
        node = next;
    }
}
