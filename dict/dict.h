// A dictionary: its record, its in-memory index tree and the access to its three data files.
//
// A CDict is created closed by the catalogue and opened or closed only from the user-interface
// thread. Opening takes a stamp of each of its four files, so that a dictionary changed on disk
// while the program runs can be noticed and opened again before a search uses it
// (CDictCatalog::ReopenChanged). While it is open, the index tree and the title view may be read
// from any thread; texts are read under the dictionary's own lock, so the search worker and the
// user-interface thread never interleave their seeks and reads of the content file.
#pragma once

#include <platform/kernel.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "dict/block_range.h"

class CDictIndex;
class KeyIndex;
struct IndexBlock;
struct TreeLoadContext;

// One record of an index node, 16 bytes. A group (titleLength -1) has a child node, which the
// node that holds the group gives with CDictIndex::Child; an entry carries the record's last
// word in `extra`.
struct IndexEntry {
    int32_t titleOffset = 0;
    int32_t titleLength = 0;
    int32_t contentOffset = -1;
    union {
        uint32_t extra = 0;  // an entry's last word
        uint32_t childSlot;  // a group's child: its place among the child nodes of its node
    };

    bool IsGroup() const { return titleLength == -1; }
};
static_assert(sizeof(IndexEntry) == 16, "an index keeps its records in 16 bytes each");

// Limits that keep a damaged or hostile tree index from exhausting the stack or memory.
struct TreeLoadLimits {
    static constexpr int kMaxDepth = 200;
    static constexpr int64_t kEntriesPerRecord = 16;
};

// A node of the index tree. Its `entries` are a run of the records of the whole index, which
// the root owns in one block together with every node below it (IndexBlock); the child nodes
// of a node's groups lie side by side in the block, in the order of their groups.
//
// Besides its entries a node keeps the numbers the browse window needs to find a row without
// counting the tree: its own count of visible rows, the row at which its group starts in the
// node above, and a link to that node. RebuildVisibleCounts makes them for a whole tree once
// it is loaded; SetExpanded and ToggleExpanded keep them right along the path to the root.
// These run on the user-interface thread only; the search worker reads `entries` and Child
// alone.
class CDictIndex {
  public:
    BlockRange<IndexEntry> entries;
    // Whether the rows of this node show below its group's row. Read it freely; change it only
    // through SetExpanded or ToggleExpanded, which keep the counts of the nodes above right.
    bool expanded = false;

    // The child node of `entry`, which must be one of this node's entries: never null for a
    // group (its child may be empty), null for an entry.
    CDictIndex* Child(const IndexEntry& entry) const {
        return entry.IsGroup() && entry.childSlot < children_.size() ? &children_[entry.childSlot]
                                                                     : nullptr;
    }

    // Empties this node, the root, and gives it an empty block of its own for an index to
    // load into; returns that block.
    IndexBlock& NewBlock();
    // Loads the node at `offset` of a tree index, and its child nodes, into the context's
    // block. A node whose offset is negative or outside the file, that is already being loaded
    // on the current path, that lies deeper than kMaxDepth, whose count overflows, or that
    // would pass the index's entry budget stays empty; loading goes on with the rest.
    void LoadTreeNode(TreeLoadContext& context, int64_t offset);
    // Loads a flat index (12-byte records from offset 0) into this node, the root, in a block
    // of its own.
    void LoadFlatIndex(HANDLE file);
    // Empties `entries`, the child nodes and the row counts; a root also frees its block, and
    // with it every node below it. Meant for the root: the counts of the nodes above a cleared
    // node are not changed.
    void Clear();

    // Makes the row counts of this node and every node below it, and links each child node to
    // this one. Called on the root once a tree is loaded (LoadIndex does).
    void RebuildVisibleCounts();

    // The number of visible rows: one per entry, plus the visible rows of expanded groups.
    // Taken from the counts, so it costs nothing.
    int CountVisible() const { return visibleRows_; }
    // Opens or closes this node and moves the counts of the nodes above it by its rows, up to
    // the first of them that is itself closed; costs about the number of groups that follow
    // the path in those nodes.
    void SetExpanded(bool open);
    void ToggleExpanded() { SetExpanded(!expanded); }

    // Finds the entry of this node whose rows hold row `n` of the node (0 <= n <
    // CountVisible): returns its index, and in `inside` 0 for the entry's own row or k + 1 for
    // row k of its child node. Costs about log(groups of the node).
    size_t LocateRow(int n, int& inside) const;

  private:
    // Takes one record of a tree index into the node being loaded at `level` (LoadTreeNode).
    static bool AddTreeRecord(TreeLoadContext& context, size_t level, const unsigned char* record);
    int ChildRows() const { return expanded ? visibleRows_ : 0; }

    int visibleRows_ = 0;
    BlockRange<CDictIndex> children_;    // the child nodes of this node's groups, in order
    std::unique_ptr<IndexBlock> block_;  // the root's: the records and nodes of the index
    CDictIndex* parent_ = nullptr;       // the node that holds this node's group; none for a root
    int firstRow_ = 0;                   // the row of this node's group in parent_
    uint32_t groupEntry_ = 0;            // the place of that group in parent_->entries, set by
                                         // the loader
};

// The records and the nodes of one loaded index, owned by its root. Every node's entries, and
// the child nodes of every node's groups, are runs of these two vectors.
struct IndexBlock {
    std::vector<IndexEntry> records;
    std::vector<CDictIndex> nodes;
};

// Where a row's entry stands among the entries of its node.
enum class RowPosition : uint8_t { Only = 0, First = 1, Middle = 2, Last = 3 };
// Whether a row is an entry or a group, and a group's state.
enum class RowKind : uint8_t { Entry = 0, CollapsedGroup = 4, ExpandedGroup = 5 };

// One row of the browse tree, found by row number.
struct VisibleRow {
    std::u16string title;  // at most 1024 units
    int32_t titleOffset = 0;
    int32_t contentOffset = 0;
    int depth = 0;
    RowPosition position = RowPosition::Only;
    RowKind kind = RowKind::Entry;
    uint32_t branchMask = 0;
    CDictIndex* node = nullptr;  // a group row's child node

    bool IsGroup() const { return kind != RowKind::Entry; }
    // Kind and position as the one number `quelvar-dict rows` prints: an entry's position, or
    // a group's position x 16 + its kind.
    int ShapeCode() const {
        const int place = static_cast<int>(position);
        return IsGroup() ? place * 16 + static_cast<int>(kind) : place;
    }
};

// The key index a search uses for a dictionary (keys/key_store.h finds or makes it). Emptied
// whenever the index is loaded again and when the dictionary closes, so that keys never
// outlive the index they were taken for.
struct KeySlot {
    std::mutex lock;
    std::shared_ptr<const KeyIndex> keys;
    bool tried = false;  // looked for: `keys` stays null when none could be had
    void Reset();
};

class CDict {
  public:
    static constexpr int kMaxRowTitle = 1024;
    static constexpr DWORD kContentChunk = 8192;

    int id = 0;
    CDictIndex root;
    std::u16string iniPath;
    std::u16string indexPath;
    std::u16string titlePath;
    std::u16string contentPath;
    std::u16string dirPath;
    std::u16string name;
    std::atomic<bool> selected{false};  // read by the search worker
    bool opened = false;
    HANDLE titleFile = INVALID_HANDLE_VALUE;
    HANDLE titleMapping = nullptr;
    const char* titleView = nullptr;
    HANDLE contentFile = INVALID_HANDLE_VALUE;

    // Derived state: the size of `titleView`, the content file's own read-only view (for
    // searching texts in place; none when the file is missing or empty), and the lock around
    // text reads.
    size_t titleSize = 0;
    const char* contentView = nullptr;
    size_t contentSize = 0;
    // Set by OpenDeferred while the index is not loaded yet.
    bool indexDeferred = false;
    // The stamps of the data files as they were opened (GetFileStampW), so that what is made
    // from them (the key index) can be told to belong to them; false where a file had none.
    FILE_STAMP indexStamp{}, titleStamp{}, contentStamp{};
    bool indexStamped = false, titleStamped = false, contentStamped = false;
    KeySlot keySlot;

    CDict() = default;
    CDict(const CDict&) = delete;
    CDict& operator=(const CDict&) = delete;
    ~CDict();

    void Open();
    void Close();
    // Opens the dictionary as Open does, but leaves its index unloaded until LoadDeferredIndex,
    // for a single look-up that the key index answers without it. The dictionary stays closed
    // when Open would fail: an index file that cannot be opened or holds fewer than four
    // bytes, a title file that cannot be mapped.
    void OpenDeferred();
    // Loads the index of a dictionary opened with OpenDeferred; nothing otherwise. When the
    // index cannot be read after all, the dictionary is closed.
    void LoadDeferredIndex();
    bool LoadIndex();
    bool MapTitleFile();
    void OpenContentFile();

    // The title at `titleOffset`: the bytes up to the next zero byte, or to the end of the
    // title file; empty when the offset lies outside the file or nothing is mapped. The view
    // stays valid after Close, until the next Open maps the file again.
    std::string_view GetTitle(int32_t titleOffset) const;

    // Replaces `text` with the entry's text (GBK, without its zero byte); empty when there is
    // no text, the dictionary is closed or the content file could not be opened.
    void ReadContent(int32_t contentOffset, std::string& text);

    // The text at `contentOffset` in place in the content view, ending at its zero byte or at
    // the end of the file. `available` is false when there is no content view, so that the
    // caller reads the text with ReadContent instead.
    std::string_view GetContentInPlace(int32_t contentOffset, bool& available) const;

    // Fills `row` for visible row `n` of the browse tree; false when there is none. Found
    // through the row counts: about depth x log(groups of a node).
    bool FindVisibleRow(int n, VisibleRow& row) const;

    // Calls `visit` for up to `count` visible rows from row `first` on, in order, with the same
    // rows FindVisibleRow gives for first, first + 1, ...: the first is found through the row
    // counts, each further one is one step along the tree. Returns how many rows were visited
    // (fewer at the end of the tree, 0 when `first` is no row).
    int VisitVisibleRows(int first, int count,
                         const std::function<void(int n, const VisibleRow& row)>& visit) const;

    // Calls `visit` for every visible row in order, with the same rows FindVisibleRow gives
    // for 0, 1, 2 ..., in one plain walk of the tree that does not use the row counts.
    void ForEachVisibleRow(const std::function<void(int n, const VisibleRow& row)>& visit) const;

    // Whether the descriptor or one of the three data files is not as it was when the
    // dictionary was last opened (or its opening tried): its size, times or real file
    // changed, or it appeared or vanished. True when no opening has been tried yet.
    bool FilesChanged() const;
    bool DescriptorChanged() const;
    // Whether a view of the dictionary read zeros where its file had been cut short (see
    // IsViewDamaged); its titles and texts are then no longer those the index points to.
    bool ViewsDamaged() const;

    // Flips `selected` and, unless `deferOpenClose` is set, opens or closes the dictionary to
    // match (see CDictCatalog::SetSearchRunning). The catalogue sets the menu's check mark.
    void ToggleSelected(bool deferOpenClose = false);
    // Opens or closes the dictionary so that `opened` follows `selected`.
    void SettleOpenState();

  private:
    // The files whose stamps Open takes, in this order: descriptor, index, title, content.
    static constexpr size_t kStampedFiles = 4;
    void TakeStamps();
    bool StampChanged(size_t file) const;
    const std::u16string& StampedPath(size_t file) const;

    void ReleaseContent();
    std::mutex contentLock_;
    bool stamped_ = false;
    FILE_STAMP stamps_[kStampedFiles] = {};
    bool present_[kStampedFiles] = {};  // whether the file was there when stamped
};
