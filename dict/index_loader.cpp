// Loading the index file into the index tree, in the flat or the tree format.
//
// The whole file is mapped read-only, parsed, and unmapped again before LoadIndex returns, so
// that a file changed or shortened later can never fault the program. A file that cannot be
// mapped (an empty file, a special file, a failed mapping) is read with ordinary reads instead;
// both ways build the same tree and refuse the same damaged nodes.
#include <algorithm>
#include <cstring>
#include <new>

#include "dict/dict.h"
#include "dict/index_format.h"

namespace {

using index_format::ReadInt32;
constexpr int64_t kFlatRecord = index_format::kFlatRecordBytes;
constexpr int64_t kTreeRecord = index_format::kTreeRecordBytes;
constexpr DWORD kFlatBuffer = 49152;  // 4096 flat records, for the read path
constexpr DWORD kTreeBuffer = 34816;  // 2048 tree records, for the read path

// The entry of one flat record.
IndexEntry FlatEntry(const unsigned char* bytes) {
    const index_format::FlatRecord record = index_format::ReadFlatRecord(bytes);
    IndexEntry entry;
    entry.titleOffset = record.titleOffset;
    entry.titleLength = record.titleLength;
    entry.contentOffset = record.contentOffset;
    entry.extra = record.extra;
    return entry;
}

bool SeekTo(HANDLE file, int64_t position) {
    LONG high = static_cast<LONG>(position >> 32);
    DWORD low = SetFilePointer(file, static_cast<LONG>(position & 0xFFFFFFFF), &high, FILE_BEGIN);
    return !(low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS);
}

// Reads until `want` bytes have arrived or a read delivers nothing; returns the count.
DWORD ReadFully(HANDLE file, unsigned char* buffer, DWORD want) {
    DWORD total = 0;
    while (total < want) {
        DWORD got = 0;
        if (!ReadFile(file, buffer + total, want - total, &got, nullptr) || got == 0)
            break;
        total += got;
    }
    return total;
}

int64_t FileSizeOf(HANDLE file) {
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    if (low == 0xFFFFFFFFu && GetLastError() != ERROR_SUCCESS)
        return -1;
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

// The whole index file, mapped read-only for as long as the object lives.
class IndexView {
  public:
    explicit IndexView(HANDLE file) {
        int64_t before = FileSizeOf(file);
        HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (!mapping)
            return;
        view_ = static_cast<const unsigned char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
        CloseHandle(mapping);  // the view outlives its mapping handle
        // The view covers the file as it was when the mapping was made; the smaller of the
        // sizes seen around it never reaches past the view, even if the file changed meanwhile.
        int64_t after = FileSizeOf(file);
        size_ = std::min(before, after);
        if (view_ && size_ <= 0) {
            UnmapViewOfFile(view_);
            view_ = nullptr;
        }
    }
    ~IndexView() {
        if (view_)
            UnmapViewOfFile(view_);
    }
    IndexView(const IndexView&) = delete;
    IndexView& operator=(const IndexView&) = delete;

    const unsigned char* data() const { return view_; }
    int64_t size() const { return size_; }

  private:
    const unsigned char* view_ = nullptr;
    int64_t size_ = 0;
};

// Whether `count` more elements fit in a block whose runs are numbered in 32 bits.
template <typename T>
bool RoomInBlock(const std::vector<T>& block, size_t count) {
    return count <= UINT32_MAX - block.size();
}

// What one level of the tree holds while its node loads: the node's records and the child
// nodes of its groups, which go into the block together once the node is complete.
struct PendingNode {
    std::vector<IndexEntry> entries;
    std::vector<CDictIndex> children;
};

}  // namespace

// The state of one LoadIndex pass over a tree index.
//
// A node's records must lie side by side in the block, but the records of its children come
// while it is still loading. So each node gathers its records and child nodes at its own depth
// and moves them into the block once it is complete. The levels are reused from node to node,
// so that the block is about the only memory a load newly touches.
struct TreeLoadContext {
    HANDLE file = INVALID_HANDLE_VALUE;
    const unsigned char* view = nullptr;  // the whole file mapped, or null: read from `file`
    int64_t fileSize = 0;
    int64_t entryBudget = 0;        // entries this index may still load
    std::vector<int64_t> openPath;  // offsets of the nodes being loaded, root first
    IndexBlock* block = nullptr;    // the root's block, where complete nodes go
    // The node being loaded at each depth, 0 for the root.
    std::vector<PendingNode> levels = std::vector<PendingNode>(TreeLoadLimits::kMaxDepth + 1);
};

// Takes one 17-byte tree record into the node being loaded at `level`: an entry, or a group
// whose child node loads completely before this returns. Records of other kinds are skipped.
// Returns false once the index's entry budget is used up, so that the caller stops taking
// records.
bool CDictIndex::AddTreeRecord(TreeLoadContext& context, size_t level, const unsigned char* bytes) {
    const index_format::TreeRecord record = index_format::ReadTreeRecord(bytes);
    const int kind = record.kind;
    if (kind != index_format::kKindGroup && kind != index_format::kKindEntry)
        return true;
    if (context.entryBudget <= 0)
        return false;
    // The record is charged before its child loads, so that a group whose child used up the
    // budget does not take the index past it.
    --context.entryBudget;
    // An entry marked -1 is a group as well.
    const bool group = kind == index_format::kKindGroup || record.titleLength == -1;
    PendingNode& node = context.levels[level];
    IndexEntry entry;
    entry.titleOffset = record.titleOffset;
    entry.contentOffset = record.contentOffset;
    if (group) {
        entry.titleLength = -1;
        entry.childSlot = static_cast<uint32_t>(node.children.size());
    } else {
        entry.titleLength = record.titleLength;
        entry.extra = static_cast<uint32_t>(record.last);
    }
    // The node has room reserved for every whole record the file holds, so these do not
    // allocate unless the file grew while it was read; when they fail, the record is skipped
    // and loading goes on with the next one.
    try {
        node.entries.push_back(entry);
    } catch (const std::bad_alloc&) {
        ++context.entryBudget;
        return true;
    }
    if (!group)
        return true;
    try {
        node.children.emplace_back();
    } catch (const std::bad_alloc&) {
        node.entries.pop_back();
        ++context.entryBudget;
        return true;
    }
    node.children.back().groupEntry_ = static_cast<uint32_t>(node.entries.size() - 1);
    // Loading the child uses only the levels below, so it stays where it is.
    if (kind == index_format::kKindGroup)
        node.children.back().LoadTreeNode(context, record.last);
    return true;
}

namespace {

void LoadFlatFromView(IndexBlock& block, const unsigned char* view, int64_t size) {
    const int64_t count = size / kFlatRecord;
    if (!RoomInBlock(block.records, static_cast<size_t>(count)))
        return;
    try {
        block.records.reserve(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return;
    }
    for (int64_t i = 0; i < count; ++i)
        block.records.push_back(FlatEntry(view + i * kFlatRecord));
}

}  // namespace

bool CDict::LoadIndex() {
    root.Clear();
    keySlot.Reset();
    indexStamped = GetFileStampW(indexPath.c_str(), &indexStamp);
    HANDLE file = CreateFileW(indexPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool loaded = true;
    {
        IndexView view(file);
        unsigned char head[4];
        if (view.data()) {
            if (view.size() < 4) {
                loaded = false;
            } else {
                memcpy(head, view.data(), 4);
            }
        } else if (ReadFully(file, head, 4) < 4) {
            loaded = false;
        }
        if (loaded && ReadInt32(head) == index_format::kTreeMarker) {
            TreeLoadContext context;
            context.file = file;
            context.view = view.data();
            context.fileSize = view.data() ? view.size() : std::max<int64_t>(0, FileSizeOf(file));
            context.entryBudget = TreeLoadLimits::kEntriesPerRecord *
                                  std::max<int64_t>(1, context.fileSize / kTreeRecord);
            context.block = &root.NewBlock();
            // Room for as many records and nodes as the file holds records: enough for any
            // tree whose groups do not share child nodes. It is only address space until the
            // records are written; the block grows further when it must.
            try {
                const size_t records = static_cast<size_t>(context.fileSize / kTreeRecord);
                context.block->records.reserve(records);
                context.block->nodes.reserve(records);
            } catch (const std::bad_alloc&) {
            }
            root.LoadTreeNode(context, index_format::kRootNodeOffset);
        } else if (loaded && view.data()) {
            IndexBlock& block = root.NewBlock();
            LoadFlatFromView(block, view.data(), view.size());
            root.entries = {block.records, 0, static_cast<uint32_t>(block.records.size())};
        } else if (loaded) {
            root.LoadFlatIndex(file);
        }
    }
    CloseHandle(file);
    root.RebuildVisibleCounts();
    return loaded;
}

IndexBlock& CDictIndex::NewBlock() {
    Clear();
    block_ = std::make_unique<IndexBlock>();
    return *block_;
}

void CDictIndex::LoadTreeNode(TreeLoadContext& context, int64_t offset) {
    if (offset < 0 || offset + 4 > context.fileSize)
        return;
    if (static_cast<int>(context.openPath.size()) > TreeLoadLimits::kMaxDepth)
        return;
    if (std::find(context.openPath.begin(), context.openPath.end(), offset) !=
        context.openPath.end())
        return;  // a loop back to a node being loaded
    if (context.entryBudget <= 0)
        return;

    unsigned char countBytes[4];
    if (context.view) {
        memcpy(countBytes, context.view + offset, 4);
    } else if (!SeekTo(context.file, offset) || ReadFully(context.file, countBytes, 4) < 4) {
        return;
    }
    int64_t count = ReadInt32(countBytes);
    if (count <= 0)
        return;
    int64_t total = kTreeRecord * count;
    if (total > INT32_MAX)
        return;  // 17 x N overflows the format's 32-bit sizes

    // Room for at most the whole records the file still holds after the count.
    const size_t level = context.openPath.size();
    PendingNode& pending = context.levels[level];
    int64_t present = (context.fileSize - offset - 4) / kTreeRecord;
    try {
        pending.entries.reserve(static_cast<size_t>(std::min(count, present)));
    } catch (const std::bad_alloc&) {
        return;
    }
    if (present == 0)
        return;
    context.openPath.push_back(offset);
    if (context.view) {
        const unsigned char* records = context.view + offset + 4;
        const int64_t whole = std::min(count, present);
        for (int64_t i = 0; i < whole; ++i) {
            if (!AddTreeRecord(context, level, records + i * kTreeRecord))
                break;
        }
    } else {
        // The read buffer is sized by what the file can still deliver, not by what the count
        // promises: a damaged count must not cost a full buffer for every node.
        std::vector<unsigned char> buffer(
            static_cast<size_t>(std::min({total, kTreeRecord * present, int64_t{kTreeBuffer}})));
        int64_t done = 0;
        bool budgetLeft = true;
        while (done < total && budgetLeft) {
            // Loading a child moves the file position, so every block starts with a seek.
            if (!SeekTo(context.file, offset + 4 + done))
                break;
            DWORD want = static_cast<DWORD>(std::min<int64_t>(buffer.size(), total - done));
            DWORD got = ReadFully(context.file, buffer.data(), want);
            if (got == 0)
                break;
            for (DWORD at = 0; at + kTreeRecord <= got && budgetLeft; at += kTreeRecord) {
                budgetLeft = AddTreeRecord(context, level, buffer.data() + at);
            }
            done += got;
            if (got < want)
                break;
        }
    }
    context.openPath.pop_back();

    // The node is complete: its child nodes and its records go into the block, each side by
    // side. Without room there the node stays empty, as when its own room could not be
    // reserved.
    IndexBlock& block = *context.block;
    const size_t groups = pending.children.size();
    const size_t records = pending.entries.size();
    if (RoomInBlock(block.nodes, groups) && RoomInBlock(block.records, records)) {
        try {
            const auto firstChild = static_cast<uint32_t>(block.nodes.size());
            block.nodes.insert(block.nodes.end(), std::make_move_iterator(pending.children.begin()),
                               std::make_move_iterator(pending.children.end()));
            const auto firstEntry = static_cast<uint32_t>(block.records.size());
            block.records.insert(block.records.end(), pending.entries.begin(),
                                 pending.entries.end());
            children_ = {block.nodes, firstChild, static_cast<uint32_t>(groups)};
            entries = {block.records, firstEntry, static_cast<uint32_t>(records)};
        } catch (const std::bad_alloc&) {
        }
    }
    pending.entries.clear();
    pending.children.clear();
}

void CDictIndex::LoadFlatIndex(HANDLE file) {
    IndexBlock& block = NewBlock();
    int64_t size = 0;
    {
        LONG high = 0;
        DWORD low = SetFilePointer(file, 0, &high, FILE_END);
        if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS)
            return;
        size =
            static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | low);
    }
    if (size <= 0 || !RoomInBlock(block.records, static_cast<size_t>(size / kFlatRecord)))
        return;
    try {
        block.records.reserve(static_cast<size_t>(size / kFlatRecord));
    } catch (const std::bad_alloc&) {
        return;
    }
    std::vector<unsigned char> buffer(static_cast<size_t>(std::min<int64_t>(size, kFlatBuffer)));
    if (!SeekTo(file, 0))
        return;
    for (;;) {
        DWORD got = ReadFully(file, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (got == 0)
            break;
        for (DWORD at = 0; at + kFlatRecord <= got; at += kFlatRecord)
            block.records.push_back(FlatEntry(buffer.data() + at));
        // A partial record at the end of a full buffer cannot happen: the buffer holds whole
        // records; a short read means the end of the file.
        if (got < buffer.size())
            break;
    }
    entries = {block.records, 0, static_cast<uint32_t>(block.records.size())};
}

void CDictIndex::Clear() {
    entries = {};
    children_ = {};
    block_.reset();
    visibleRows_ = 0;
}
