// The kernel calls a save stands on: the one-step rename, cutting a file, the real path behind
// a handle, and permission bits.
#include <gtest/gtest.h>
#include <platform.h>
#include <sys/stat.h>

#include <filesystem>

#include "kernel/path.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

// Opens an existing file only: with OPEN_EXISTING a missing path gives INVALID_HANDLE_VALUE
// instead of a new file. The share mode is 0, and the caller checks and closes the handle.
HANDLE OpenForWriting(const std::u16string& path) {
    return CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(MoveFileEx, ReplacesOnlyWhenAsked) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.Host("a"), "new");
    qvtest::WriteFile(dir.Host("b"), "old");
    // Flags of 0 refuse a target that exists, and reading b back shows that the refused move left
    // its bytes alone.
    EXPECT_FALSE(MoveFileExW(dir.Device("a").c_str(), dir.Device("b").c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(qvtest::ReadFile(dir.Host("b")), "old");

    EXPECT_TRUE(MoveFileExW(dir.Device("a").c_str(), dir.Device("b").c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(qvtest::ReadFile(dir.Host("b")), "new");
    EXPECT_FALSE(fs::exists(dir.Host("a")));

    // A free target name needs no flag. The bytes that began in a have now moved twice, from a to
    // b to c.
    EXPECT_TRUE(MoveFileExW(dir.Device("b").c_str(), dir.Device("c").c_str(), 0));
    EXPECT_EQ(qvtest::ReadFile(dir.Host("c")), "new");
}

TEST(MoveFileEx, Failures) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.Host("a"), "x");
    // A missing source and a missing folder in the target path give different error codes, so a
    // caller can tell them apart.
    EXPECT_FALSE(MoveFileExW(dir.Device("none").c_str(), dir.Device("b").c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(MoveFileExW(dir.Device("a").c_str(), dir.Device("no\\b").c_str(),
                             MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // No move in this test has succeeded, so b does not exist and the refusal comes from the flag
    // value, not from an occupied target.
    EXPECT_FALSE(MoveFileExW(dir.Device("a").c_str(), dir.Device("b").c_str(), 0x2));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(MoveFileExW(u"", dir.Device("b").c_str(), 0));
    EXPECT_TRUE(fs::exists(dir.Host("a")));
}

TEST(MoveFileEx, ReplacesASymbolicLinkItselfNotItsTarget) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.Host("target"), "kept");
    // The link text is relative, so it resolves against the folder that holds the link.
    fs::create_symlink("target", dir.Host("link"));
    qvtest::WriteFile(dir.Host("new"), "new");
    EXPECT_TRUE(MoveFileExW(dir.Device("new").c_str(), dir.Device("link").c_str(),
                            MOVEFILE_REPLACE_EXISTING));
    // Reading through the link would give "new" even if the move had written into the target. Only
    // this check together with the target's unchanged bytes shows that the link itself was
    // replaced.
    EXPECT_FALSE(fs::is_symlink(dir.Host("link")));
    EXPECT_EQ(qvtest::ReadFile(dir.Host("link")), "new");
    EXPECT_EQ(qvtest::ReadFile(dir.Host("target")), "kept");
}

TEST(SetEndOfFile, CutsAtThePositionAndNeedsWriteAccess) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.Host("f"), "0123456789");
    HANDLE file = OpenForWriting(dir.Device("f"));
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The file is cut at the handle's position: with 4 of the 10 bytes before it, "0123" stays.
    EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
    EXPECT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
    EXPECT_EQ(qvtest::ReadFile(dir.Host("f")), "0123");

    HANDLE reading = CreateFileW(dir.Device("f").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_FALSE(SetEndOfFile(reading));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(reading);
    EXPECT_FALSE(SetEndOfFile(INVALID_HANDLE_VALUE));
}

TEST(GetFinalPathNameByHandle, GivesThePathBehindSymbolicLinks) {
    qvtest::TempDir dir;
    qvtest::MakeDir(dir.Host("real"));
    qvtest::WriteFile(dir.Host("real/f.ini"), "x");
    // Two links in a row, one in the middle of the path and one at its end: file-link leads to
    // folder-link/f.ini, which leads to real/f.ini.
    fs::create_symlink("real", dir.Host("folder-link"));
    fs::create_symlink("folder-link/f.ini", dir.Host("file-link"));
    HANDLE file = OpenForWriting(dir.Device("file-link"));
    ASSERT_NE(file, INVALID_HANDLE_VALUE);

    // The temporary folder may itself lie behind a link, so the expected path is made canonical
    // too.
    const std::u16string expected =
        qv::DevicePathFromHost(fs::canonical(dir.Host("real/f.ini")).string());
    // When the buffer is too small, the result is the size needed with the closing zero; on
    // success it is the length without it. A short buffer stays untouched.
    DWORD needed = GetFinalPathNameByHandleW(file, nullptr, 0, 0);
    EXPECT_EQ(needed, expected.size() + 1);
    std::u16string small(3, u'#');
    EXPECT_EQ(GetFinalPathNameByHandleW(file, small.data(), 3, 0), needed);
    EXPECT_EQ(small, u"###");
    std::u16string path(needed, u'#');
    EXPECT_EQ(GetFinalPathNameByHandleW(file, path.data(), needed, 0), expected.size());
    // The string holds needed units, one more than the path, so the comparison includes the
    // closing zero.
    EXPECT_EQ(path, expected + u'\0');
    EXPECT_EQ(GetFinalPathNameByHandleW(file, path.data(), needed, 1), 0u);

    // The handle stays open after its file is removed, but there is no longer a path to report, so
    // the result is 0.
    fs::remove(dir.Host("real/f.ini"));
    EXPECT_EQ(GetFinalPathNameByHandleW(file, path.data(), needed, 0), 0u);
    CloseHandle(file);
}

TEST(FilePermissionBits, ReadAndSetThroughAHandle) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.Host("f"), "x");
    // Setting the mode explicitly keeps the process's umask out of the expected value.
    chmod(dir.Host("f").c_str(), 0640);
    HANDLE file = OpenForWriting(dir.Device("f"));
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD bits = 0;
    EXPECT_TRUE(GetFilePermissionBits(file, &bits));
    EXPECT_EQ(bits, 0640u);
    EXPECT_TRUE(SetFilePermissionBits(file, 0600));
    EXPECT_TRUE(GetFilePermissionBits(file, &bits));
    EXPECT_EQ(bits, 0600u);
    // Octal 010000 is the first bit above the 07777 permission range.
    EXPECT_FALSE(SetFilePermissionBits(file, 010000));
    EXPECT_FALSE(GetFilePermissionBits(file, nullptr));
    CloseHandle(file);
    // A separate look through stat, masked to drop the file type bits, confirms that 0600 reached
    // the file and that the refused call changed nothing.
    struct stat info;
    ASSERT_EQ(stat(dir.Host("f").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_FALSE(GetFilePermissionBits(INVALID_HANDLE_VALUE, &bits));
}

}  // namespace
