// Directory enumeration on opendir/readdir, listed in a fixed order: names sorted by their
// code units with ASCII letters upper-cased, ties by the raw units.
#include "kernel/find.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "kernel/file.h"
#include "kernel/path.h"
#include "kernel/utf.h"

namespace qv {

HandleTable<FindState>& FindTable() {
    // Never destroyed: objects with static lifetime may still close handles at exit.
    static auto* table = new HandleTable<FindState>(HandleKind::Find);
    return *table;
}

namespace {

// Folds a to z alone, so é and É stay different both in matching and in the listing order.
char16_t UpperAscii(char16_t unit) {
    return unit >= u'a' && unit <= u'z' ? unit - 32 : unit;
}

// Compares folded units first, then length, then raw units. "ab" comes before "ABC" by length, and
// "A" before "a" by raw units, so names that differ only in case still have one fixed order.
bool LessForListing(const std::u16string& a, const std::u16string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t ua = UpperAscii(a[i]), ub = UpperAscii(b[i]);
        if (ua != ub)
            return ua < ub;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// On a mismatch the latest star takes one more unit and matching resumes behind it. With "a*c" and
// "abcc" the star first takes nothing, then "b", then "bc", and the last "c" ends both strings.
bool MatchFrom(std::u16string_view pattern, std::u16string_view name) {
    // Iterative glob with one back-tracking point, linear for the patterns the program uses.
    size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' || UpperAscii(pattern[p]) == UpperAscii(name[n]))) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars, which match nothing:
    // "a*" accepts "a".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

void FillTimes(const struct stat& info, WIN32_FIND_DATAW& data) {
    // Host seconds since 1970 as 100 ns units since 1601.
    uint64_t units = (static_cast<uint64_t>(info.st_mtime) + 11644473600ull) * 10000000ull;
    // The 64-bit count is split into its low and high 32 bits, low half first.
    data.ftLastWriteTime = {static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
    data.ftCreationTime = data.ftLastWriteTime;
    data.ftLastAccessTime = data.ftLastWriteTime;
}

}  // namespace

bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name) {
    // Without this case the matcher would insist on a dot, and a name such as "README" would be
    // left out.
    if (pattern == u"*.*")
        return true;
    return MatchFrom(pattern, name);
}

}  // namespace qv

using namespace qv;

// Takes a snapshot: the folder is read, filtered, sorted and measured here, and FindNextFileW only
// steps through the stored items. Later changes to the folder do not show in an open search.
HANDLE FindFirstFileW(LPCWSTR patternPath, LPWIN32_FIND_DATAW data) {
    std::u16string full = patternPath ? patternPath : u"";
    size_t cut = full.find_last_of(u"\\/");
    // The separator stays with the folder, so "\*.txt" searches the root and not the current
    // directory, which a pattern without any separator gets.
    std::u16string folder = cut == std::u16string::npos ? u"" : full.substr(0, cut + 1);
    std::u16string pattern = cut == std::u16string::npos ? full : full.substr(cut + 1);
    std::string hostFolder = folder.empty() ? "." : HostPathFromDevice(folder);

    DIR* dir = opendir(hostFolder.c_str());
    if (!dir) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<std::u16string> names;
    while (struct dirent* entry = readdir(dir)) {
        if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, ".."))
            continue;
        if (!IsValidUtf8(entry->d_name))
            continue;  // cannot be named in UTF-16 and back
        std::u16string name = Utf8ToUtf16(entry->d_name);
        // The name and its terminating zero must both fit into cFileName, which is filled without
        // a further check below.
        if (name.size() >= MAX_PATH)
            continue;
        if (MatchesWildcard(pattern, name))
            names.push_back(std::move(name));
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), LessForListing);

    auto state = std::make_shared<FindState>();
    for (const std::u16string& name : names) {
        WIN32_FIND_DATAW item{};
        // A folder taken from the pattern already ends in a separator; the doubled slash names the
        // same path.
        std::string hostPath = hostFolder + "/" + Utf16ToUtf8(name);
        struct stat info;
        // A link whose target is gone fails stat, and lstat then describes the link itself. An
        // entry deleted since readdir fails both and is skipped.
        if (stat(hostPath.c_str(), &info) != 0 && lstat(hostPath.c_str(), &info) != 0)
            continue;
        item.dwFileAttributes =
            S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
        // Only regular files report a size. 5 GiB, 0x140000000, is split into high 1 and low
        // 0x40000000.
        uint64_t size = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
        item.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        item.nFileSizeLow = static_cast<DWORD>(size);
        FillTimes(info, item);
        std::copy(name.begin(), name.end(), item.cFileName);
        item.cFileName[name.size()] = 0;
        state->items.push_back(item);
    }
    // An empty folder ends here too, because "." and ".." are not listed.
    if (state->items.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *data = state->items[0];
    // Item 0 has just been handed out, so FindNextFileW goes on with item 1.
    state->next = 1;
    uintptr_t handle = FindTable().Add(std::move(state));
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    return reinterpret_cast<HANDLE>(handle);
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
    std::shared_ptr<FindState> state = FindTable().Get(reinterpret_cast<uintptr_t>(find));
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The position stays at the end, so further calls give the same error.
    if (state->next >= state->items.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = state->items[state->next++];
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    // Removal empties the slot and advances its generation, so closing the same handle again is
    // refused.
    if (!FindTable().Remove(reinterpret_cast<uintptr_t>(find))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL GetFileIdentityW(LPCWSTR path, ULONGLONG* volume, ULONGLONG* index) {
    std::string host = HostPathFromDevice(path ? path : u"");
    struct stat info;
    // stat follows links, so a link and its target give the same pair of numbers. On failure both
    // outputs are left untouched.
    if (stat(host.c_str(), &info) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    *volume = static_cast<ULONGLONG>(info.st_dev);
    *index = static_cast<ULONGLONG>(info.st_ino);
    return TRUE;
}
