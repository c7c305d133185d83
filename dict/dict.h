// A dictionary: its record, its in-memory index tree and the access to its three data files.
//
// A CDict is created closed by the catalogue and opened or closed only from the user-interface
// thread. While it is open, the index tree and the title view may be read from any thread;
// texts are read under the dictionary's own lock, so the search worker and the user-interface
// thread never interleave their seeks and reads of the content file.
#pragma once

#include <platform.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class CDictIndex;

// One record of an index node. A group (titleLength -1) owns its child node; an entry carries
// the record's last word in `extra`.
struct IndexEntry {
    int32_t titleOffset = 0;
    int32_t titleLength = 0;
    int32_t contentOffset = -1;
    uint32_t extra = 0;
    std::unique_ptr<CDictIndex> child;

    bool IsGroup() const { return titleLength == -1; }
};

// Limits that keep a damaged or hostile tree index from exhausting the stack or memory.
struct TreeLoadLimits {
    static constexpr int kMaxDepth = 200;
    static constexpr int64_t kEntriesPerRecord = 16;
};

// The state of one LoadIndex pass over a tree index.
struct TreeLoadContext {
    HANDLE file = INVALID_HANDLE_VALUE;
    const unsigned char* view = nullptr;  // the whole file mapped, or null: read from `file`
    int64_t fileSize = 0;
    int64_t entryBudget = 0;        // entries this index may still load
    std::vector<int64_t> openPath;  // offsets of the nodes being loaded, root first
};

class CDictIndex {
public:
    std::vector<IndexEntry> entries;
    bool expanded = false;

    // Loads the node at `offset` of a tree index, and its child nodes. A node whose offset is
    // negative or outside the file, that is already being loaded on the current path, that
    // lies deeper than kMaxDepth, whose count overflows, or that would pass the index's entry
    // budget stays empty; loading goes on with the rest.
    void LoadTreeNode(TreeLoadContext& context, int64_t offset);
    // Loads a flat index (12-byte records from offset 0) into this node.
    void LoadFlatIndex(HANDLE file);
    // Deletes the child nodes of all groups, recursively, and empties `entries`.
    void Clear();

    // The number of visible rows: one per entry, plus the visible rows of expanded groups.
    int CountVisible() const;
    void ToggleExpanded() { expanded = !expanded; }
};

// One row of the browse tree, found by row number.
struct VisibleRow {
    std::u16string title;  // at most 1024 units
    int32_t titleOffset = 0;
    int32_t contentOffset = 0;
    int depth = 0;
    int shape = 0;
    uint32_t branchMask = 0;
    CDictIndex* node = nullptr;  // a group row's child node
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
    // searching texts in place; none when the file is missing or empty), the Dictionary menu
    // that shows this dictionary's check mark (none without a menu bar), and the lock around
    // text reads.
    size_t titleSize = 0;
    const char* contentView = nullptr;
    size_t contentSize = 0;
    HMENU menu = nullptr;

    CDict() = default;
    CDict(const CDict&) = delete;
    CDict& operator=(const CDict&) = delete;
    ~CDict();

    void Open();
    void Close();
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

    // Fills `row` for visible row `n` of the browse tree; false when there is none.
    bool FindVisibleRow(int n, VisibleRow& row) const;

    // Calls `visit` for every visible row in order, with the same rows FindVisibleRow gives
    // for 0, 1, 2 ..., in one walk of the tree (FindVisibleRow starts from the root each time).
    void ForEachVisibleRow(const std::function<void(int n, const VisibleRow& row)>& visit) const;

    // Flips `selected`, updates the menu's check mark and, unless `deferOpenClose` is set,
    // opens or closes the dictionary to match (see CDictCatalog::SetSearchRunning).
    void ToggleSelected(bool deferOpenClose = false);
    // Opens or closes the dictionary so that `opened` follows `selected`.
    void SettleOpenState();

private:
    void ReleaseContent();
    std::mutex contentLock_;
};
