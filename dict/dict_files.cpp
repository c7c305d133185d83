// Opening and closing a dictionary's files.
#include "dict/dict.h"

namespace {

// Maps the whole file read-only. Returns the view and its size, or null (with the handles
// closed) when the file cannot be opened, is empty or cannot be mapped.
const char* MapWholeFile(HANDLE file, HANDLE* mappingOut, size_t* sizeOut) {
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    // 0xFFFFFFFF is both the error value and a possible low half of a real size, such as 4 GiB
    // minus one byte, so the last error decides.
    if (low == 0xFFFFFFFFu && GetLastError() != ERROR_SUCCESS)
        return nullptr;
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    // An empty file ends here, since a mapping of length zero cannot be created. `file` stays open
    // and remains the caller's to close.
    if (!mapping)
        return nullptr;
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    if (!view) {
        CloseHandle(mapping);
        return nullptr;
    }
    *mappingOut = mapping;
    *sizeOut = static_cast<size_t>((static_cast<uint64_t>(high) << 32) | low);
    return static_cast<const char*>(view);
}

}  // namespace

// Close leaves the title view mapped, so it is unmapped separately here.
CDict::~CDict() {
    Close();
    if (titleView)
        UnmapViewOfFile(titleView);
}

void KeySlot::Reset() {
    std::lock_guard<std::mutex> hold(lock);
    keys.reset();
    tried = false;
}

// The order matters: DescriptorChanged relies on 0 being the ini file. Any number above 2 gives
// the content path.
const std::u16string& CDict::StampedPath(size_t file) const {
    switch (file) {
        case 0:
            return iniPath;
        case 1:
            return indexPath;
        case 2:
            return titlePath;
        default:
            return contentPath;
    }
}

// A missing file is recorded as absent, so its later appearance counts as a change too.
void CDict::TakeStamps() {
    for (size_t file = 0; file < kStampedFiles; ++file)
        present_[file] = GetFileStampW(StampedPath(file).c_str(), &stamps_[file]) != FALSE;
    stamped_ = true;
}

bool CDict::StampChanged(size_t file) const {
    FILE_STAMP now{};
    bool present = GetFileStampW(StampedPath(file).c_str(), &now) != FALSE;
    // A file absent both then and now is unchanged; the stamps are compared only when it was there
    // both times.
    return present != present_[file] || (present && !(now == stamps_[file]));
}

bool CDict::FilesChanged() const {
    if (!stamped_)
        return true;
    for (size_t file = 0; file < kStampedFiles; ++file) {
        if (StampChanged(file))
            return true;
    }
    return false;
}

bool CDict::DescriptorChanged() const {
    return !stamped_ || StampChanged(0);
}

bool CDict::ViewsDamaged() const {
    return (titleView && IsViewDamaged(titleView)) || (contentView && IsViewDamaged(contentView));
}

// MapTitleFile is the step that sets `opened`, so when the index or the titles fail, a later call
// starts over.
void CDict::Open() {
    if (opened)
        return;
    // The stamps come first: a file that changes while it is being opened then differs from
    // its stamp, and the next look opens it again.
    TakeStamps();
    if (!LoadIndex())
        return;
    if (!MapTitleFile())
        return;
    // The result is not checked: without its content file the dictionary still counts as open and
    // has its titles.
    OpenContentFile();
}

// Does the work of Open, except that the index is only checked for presence and size;
// LoadDeferredIndex parses it later.
void CDict::OpenDeferred() {
    if (opened)
        return;
    TakeStamps();
    root.Clear();
    keySlot.Reset();
    indexStamped = GetFileStampW(indexPath.c_str(), &indexStamp);
    // The index must be one that LoadIndex would take: a file that opens and has four bytes.
    HANDLE index = CreateFileW(indexPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (index == INVALID_HANDLE_VALUE)
        return;
    DWORD high = 0;
    const DWORD low = GetFileSize(index, &high);
    CloseHandle(index);
    // The low half alone would mislead: a file of 4 GiB plus 2 bytes has a low half of 2.
    if (high == 0 && low < 4)
        return;
    if (!MapTitleFile())
        return;
    indexDeferred = true;
    OpenContentFile();
}

void CDict::LoadDeferredIndex() {
    if (!opened || !indexDeferred)
        return;
    // Cleared before loading, so the index is parsed at most once per deferred open. If that
    // fails, the whole dictionary closes.
    indexDeferred = false;
    if (!LoadIndex())
        Close();
}

bool CDict::MapTitleFile() {
    titleStamped = GetFileStampW(titlePath.c_str(), &titleStamp);
    titleFile = CreateFileForMappingW(titlePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (titleFile == INVALID_HANDLE_VALUE) {
        // Open has already filled the tree by now, and its entries are of no use without titles.
        root.Clear();
        return false;
    }
    HANDLE mapping = nullptr;
    size_t size = 0;
    // Mapped into locals first, so that a failure leaves the earlier view and its size untouched.
    const char* view = MapWholeFile(titleFile, &mapping, &size);
    if (!view) {
        CloseHandle(titleFile);
        titleFile = INVALID_HANDLE_VALUE;
        root.Clear();
        return false;
    }
    // The previous view (kept after the last Close for the titles of old hits) is replaced.
    if (titleView)
        UnmapViewOfFile(titleView);
    titleMapping = mapping;
    titleView = view;
    titleSize = size;
    opened = true;
    return true;
}

void CDict::OpenContentFile() {
    std::lock_guard<std::mutex> lock(contentLock_);
    contentStamped = GetFileStampW(contentPath.c_str(), &contentStamp);
    contentFile = CreateFileW(contentPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (contentFile == INVALID_HANDLE_VALUE)
        return;
    HANDLE mapping = nullptr;
    size_t size = 0;
    // When mapping fails, the file stays open and ReadContent can still read from it, while
    // GetContentInPlace reports the text as unavailable.
    if (const char* view = MapWholeFile(contentFile, &mapping, &size)) {
        CloseHandle(mapping);  // the view outlives its mapping handle
        contentView = view;
        contentSize = size;
    }
}

void CDict::ReleaseContent() {
    // Waits for a running ReadContent, which uses the handle under the same lock. Views handed out
    // by GetContentInPlace dangle after this.
    std::lock_guard<std::mutex> lock(contentLock_);
    if (contentFile != INVALID_HANDLE_VALUE)
        CloseHandle(contentFile);
    contentFile = INVALID_HANDLE_VALUE;
    if (contentView)
        UnmapViewOfFile(contentView);
    contentView = nullptr;
    contentSize = 0;
}

// Also cleans up after a partial open, as each handle is tested first. `titleView` and `titleSize`
// are kept, so GetTitle goes on working until the next successful MapTitleFile or the destructor.
void CDict::Close() {
    ReleaseContent();
    if (titleMapping)
        CloseHandle(titleMapping);
    titleMapping = nullptr;
    if (titleFile != INVALID_HANDLE_VALUE)
        CloseHandle(titleFile);
    titleFile = INVALID_HANDLE_VALUE;
    root.Clear();
    keySlot.Reset();
    indexDeferred = false;
    opened = false;
}

// A selected dictionary that failed to open is tried again on each call.
void CDict::SettleOpenState() {
    if (selected && !opened) {
        Open();
    } else if (!selected && opened) {
        Close();
    }
}

void CDict::ToggleSelected(bool deferOpenClose) {
    selected = !selected;
    // When deferred, only the flag flips, so two toggles before SettleOpenState cancel out without
    // touching the files.
    if (!deferOpenClose)
        SettleOpenState();
}
