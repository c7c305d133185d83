// Files, mappings and handles.
#include <gtest/gtest.h>
#include <platform.h>
#include <sys/stat.h>
#include <unistd.h>

#include "test_files.h"

namespace {

using qvtest::TempDir;

// Opens without sharing and returns INVALID_HANDLE_VALUE on failure. The caller owns the handle
// and has to close it.
HANDLE Open(const std::u16string& path, DWORD access, DWORD disposition) {
    return CreateFileW(path.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// The cases share one folder and run in order: CREATE_NEW has to meet "old.txt" before
// CREATE_ALWAYS empties it, and the final read checks that emptying.
TEST(Files, DispositionsAndTheirErrors) {
    TempDir dir;
    qvtest::WriteFile(dir.Host("old.txt"), "old");
    qvtest::MakeDir(dir.Host("folder"));
    struct Case {
        const char* name;
        std::string file;
        DWORD disposition;
        bool opens;
        // Checked after successful opens too. CREATE_ALWAYS over an existing file succeeds and
        // still reports ERROR_ALREADY_EXISTS, while a plain success must reset the error left by
        // the case before it.
        DWORD error;  // last error after the call
    } cases[] = {
        {"create new over an existing file", "old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS},
        {"create new", "new1.txt", CREATE_NEW, true, ERROR_SUCCESS},
        {"create always over an existing file", "old.txt", CREATE_ALWAYS, true,
         ERROR_ALREADY_EXISTS},
        {"open always, new", "new2.txt", OPEN_ALWAYS, true, ERROR_SUCCESS},
        {"open a missing file", "missing.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {"open in a missing folder", "nowhere/x.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND},
        {"create in a missing folder", "nowhere/x.txt", CREATE_NEW, false, ERROR_PATH_NOT_FOUND},
        {"a directory is not a file", "folder", OPEN_EXISTING, false, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        HANDLE file = Open(dir.Device(c.file), GENERIC_READ | GENERIC_WRITE, c.disposition);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.name;
        // Has to be read before CloseHandle, which could change the last error.
        EXPECT_EQ(GetLastError(), c.error) << c.name;
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    EXPECT_EQ(qvtest::ReadFile(dir.Host("old.txt")), "");  // CREATE_ALWAYS emptied it
}

TEST(Files, CreateDirectoryMakesOneFolder) {
    TempDir dir;
    qvtest::WriteFile(dir.Host("file"), "x");
    ASSERT_TRUE(CreateDirectoryW(dir.Device("new").c_str(), nullptr));
    EXPECT_EQ(GetFileAttributesW(dir.Device("new").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              FILE_ATTRIBUTE_DIRECTORY);
    // The first case relies on the folder "new" created above. The last shows that missing parents
    // are not created along the way.
    struct Case {
        const char* name;
        std::string path;
        DWORD error;
    } cases[] = {
        {"an existing folder", "new", ERROR_ALREADY_EXISTS},
        {"an existing file", "file", ERROR_ALREADY_EXISTS},
        {"a missing parent", "missing/child", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(CreateDirectoryW(dir.Device(c.path).c_str(), nullptr)) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
}

TEST(Files, ReadWriteSeekAndSlashes) {
    TempDir dir;
    // Device paths take "/" as a separator too.
    std::u16string path = dir.Device("a.bin");
    // Rewrites every separator, including those in the part that leads to the temporary folder.
    for (char16_t& unit : path) {
        if (unit == u'\\')
            unit = u'/';
    }
    HANDLE file = Open(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &count, nullptr));
    EXPECT_EQ(count, 11u);
    EXPECT_EQ(GetFileSize(file, nullptr), 11u);
    // Offset 6 is the "w" of "hello world", so the read returns 5 of the 16 bytes asked for and
    // leaves the position at 11, the end. The next read then succeeds with a count of 0, which is
    // how the end of the file is told from an error.
    EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(std::string(buffer, count), "world");
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(count, 0u);  // the end of the file
    // The size is 11, so five back from the end is 6. A move to before the start is refused
    // instead of being clamped to 0.
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    ASSERT_TRUE(CloseHandle(file));
}

TEST(Files, StaleAndForgedHandlesAreRefused) {
    TempDir dir;
    qvtest::WriteFile(dir.Host("a"), "x");
    HANDLE file = Open(dir.Device("a"), GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(file));
    char byte;
    // A value no one-byte read could produce, so the later check for 0 shows that a failed read
    // resets the count.
    DWORD count = 99;
    EXPECT_FALSE(ReadFile(file, &byte, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(CloseHandle(file));
    // A new file may reuse the slot, but never the old handle's generation.
    HANDLE again = Open(dir.Device("a"), GENERIC_READ, OPEN_EXISTING);
    // The old value must stay invalid even while a new file is open; otherwise a late user of the
    // closed handle would read from somebody else's file.
    EXPECT_NE(again, file);
    EXPECT_FALSE(ReadFile(file, &byte, 1, &count, nullptr));
    CloseHandle(again);
    // Null, small integers and all bits set: values that were never handed out must fail as a
    // read, not be followed as pointers.
    for (uintptr_t forged : {uintptr_t{0}, uintptr_t{1}, uintptr_t{0x1234}, ~uintptr_t{0}}) {
        EXPECT_FALSE(ReadFile(reinterpret_cast<HANDLE>(forged), &byte, 1, &count, nullptr));
    }
    // A write through a handle opened for reading fails.
    HANDLE readOnly = Open(dir.Device("a"), GENERIC_READ, OPEN_EXISTING);
    EXPECT_FALSE(WriteFile(readOnly, "y", 1, &count, nullptr));
    CloseHandle(readOnly);
}

// Objects with static lifetime may close their handles after main has returned, when the
// layer's own statics could already be gone; the process must still end cleanly.
struct ClosedAtExit {
    // Stays invalid when the test that fills it is not run, and the destructor then passes this
    // value to CloseHandle.
    HANDLE file = INVALID_HANDLE_VALUE;
    // The result is dropped because no test can report it any more; what counts is that the
    // process exits normally.
    ~ClosedAtExit() { CloseHandle(file); }
} g_closedAtExit;

TEST(Files, HandlesCanBeClosedAfterMain) {
    // Static so that the folder outlasts the test body. It is constructed after the global above
    // and therefore destroyed before it, so the handle is closed last.
    static TempDir dir;
    qvtest::WriteFile(dir.Host("kept"), "x");
    // Not closed here: the global's destructor owns the handle from now on.
    g_closedAtExit.file = Open(dir.Device("kept"), GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(g_closedAtExit.file, INVALID_HANDLE_VALUE);
}

TEST(Mappings, ViewOutlivesItsHandlesAndEmptyFilesCannotBeMapped) {
    TempDir dir;
    // The explicit length keeps the zero byte and what follows it; the comparison through the view
    // does the same.
    qvtest::WriteFile(dir.Host("titles"), std::string("abc\0def", 7));
    qvtest::WriteFile(dir.Host("empty"), "");
    HANDLE file = CreateFileForMappingW(dir.Device("titles").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // A maximum size of 0 takes the file's own size, and the 0 length given to MapViewOfFile maps
    // all of it.
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    const char* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // Both handles go before the view is read, so the view itself has to keep the mapped data
    // alive.
    CloseHandle(mapping);
    CloseHandle(file);
    EXPECT_EQ(std::string(view, 7), std::string("abc\0def", 7));
    EXPECT_TRUE(UnmapViewOfFile(view));
    // The first call ended the view, so the same address is no longer accepted.
    EXPECT_FALSE(UnmapViewOfFile(view));

    HANDLE empty = CreateFileForMappingW(dir.Device("empty").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(empty, INVALID_HANDLE_VALUE);
    // Failure here is null, unlike the INVALID_HANDLE_VALUE of a failed open.
    EXPECT_EQ(CreateFileMappingW(empty, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    CloseHandle(empty);
}

TEST(Find, ListsSortedWithoutDotsAndMatchesWithoutCase) {
    TempDir dir;
    for (const char* name : {"b.ini", "A.INI", "a.ini", "_x.ini", "c.txt", "Z.ini"}) {
        qvtest::WriteFile(dir.Host(name), "");
    }
    qvtest::MakeDir(dir.Host("d.ini"));
    // A link to a folder, under a name without a dot, serves both the "*.*" match and the check
    // that attributes come from the target.
    ASSERT_EQ(symlink(dir.Host("d.ini").c_str(), dir.Host("link").c_str()), 0);

    // Collects each name with a flag for folders. When nothing matches it returns at once, so the
    // caller can still read the last error of FindFirstFileW, as the "*.none" check does.
    auto list = [&](const std::string& pattern) {
        std::vector<std::pair<std::u16string, bool>> names;
        WIN32_FIND_DATAW item;
        std::u16string full = dir.device() + std::u16string(pattern.begin(), pattern.end());
        HANDLE find = FindFirstFileW(full.c_str(), &item);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        // FindFirstFileW has already filled in the first item, so it is stored before the next one
        // is requested.
        do {
            names.push_back(
                {item.cFileName, (item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
        } while (FindNextFileW(find, &item));
        // Tells a finished listing from one cut short by another error, and has to come before
        // FindClose.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        FindClose(find);
        return names;
    };
    using Names = std::vector<std::pair<std::u16string, bool>>;
    // Upper-cased units decide ("A.INI" and "a.ini" tie, then the raw units: 'A' < 'a'); '_'
    // (0x5F) sorts after the letters once they are upper-cased.
    EXPECT_EQ(list("*.ini"), (Names{{u"A.INI", false},
                                    {u"a.ini", false},
                                    {u"b.ini", false},
                                    {u"d.ini", true},
                                    {u"Z.ini", false},
                                    {u"_x.ini", false}}));
    // "*.*" also matches names without a dot. Six files, the folder and the link make 8, so "."
    // and ".." are not listed. In order, A.INI, a.ini, b.ini, c.txt and d.ini come first, which
    // puts the link at index 5.
    Names all = list("*.*");
    EXPECT_EQ(all.size(), 8u);
    EXPECT_EQ(all[5], (std::pair<std::u16string, bool>{u"link", true}));  // the link is followed
    EXPECT_TRUE(list("*.none").empty());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Module, PathInDeviceFormAndOverride) {
    WCHAR path[512];
    DWORD length = GetModuleFileNameW(nullptr, path, 512);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(path[0], u'\\');
    std::u16string text(path, length);
    // The host's slashes must have been turned into backslashes throughout, not just at the start.
    EXPECT_EQ(text.find(u'/'), std::u16string::npos);
    EXPECT_NE(text.find(u"kernel_test"), std::u16string::npos);
    WCHAR small[4];
    // A short buffer gets a truncated path: three units and the terminator, which the result does
    // not count.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 4), 3u);
    EXPECT_EQ(small[3], 0);
}

TEST(LocalMemory, ZeroInitSizeAndFree) {
    HLOCAL block = LocalAlloc(LMEM_ZEROINIT, 10);
    ASSERT_NE(block, nullptr);
    // The size is the one requested, not rounded up to an allocation unit.
    EXPECT_EQ(LocalSize(block), 10u);
    const char* bytes = static_cast<const char*>(block);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(bytes[i], 0);
    EXPECT_EQ(LocalFree(block), nullptr);
    // An address that LocalAlloc never returned. LocalFree signals refusal by giving its argument
    // back, where success gives null.
    int notABlock = 0;
    EXPECT_EQ(LocalSize(&notABlock), 0u);
    EXPECT_EQ(LocalFree(&notABlock), &notABlock);  // refused, not freed
}

}  // namespace
