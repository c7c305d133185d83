// Files that are no regular files (a FIFO no one writes, a folder, a device, a socket) where a
// program opens a file: opening never blocks and they are refused; one read by a fixed name is
// refused as a missing file is, and named once on standard error. A symbolic link to a regular
// file is followed.
#include <gtest/gtest.h>
#include <platform.h>
#include <unistd.h>

#include "test_files.h"

namespace {

using qvtest::SpecialFile;
using qvtest::TempDir;

// Makes a single read, so it returns 64 bytes at most, plenty for the 8 characters of "[Tobrim]".
// The count from ReadFile sets the string's length, since nothing puts a terminating zero in the
// buffer.
std::string ReadAll(HANDLE file) {
    char buffer[64];
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &got, nullptr));
    return std::string(buffer, got);
}

TEST(SpecialFiles, AreRefusedWithoutBlockingAndAFixedNameIsNamedOnce) {
    for (SpecialFile kind : qvtest::kSpecialFiles) {
        SCOPED_TRACE(qvtest::SpecialFileName(kind));
        // Made anew in each round, so one kind of special file never lies in the way of the next.
        TempDir dir;
        const std::string host = dir.Host("settings.ini");
        const std::u16string path = dir.Device("settings.ini");
        qvtest::MakeSpecialFile(host, kind);
        testing::internal::CaptureStderr();
        HANDLE fixed[2] = {nullptr, nullptr};
        DWORD fixedError[2] = {0, 0};
        HANDLE read = nullptr, write = nullptr;
        DWORD readError = 0, writeError = 0;
        // Every open runs under the time limit, as a FIFO without a writer could otherwise hold
        // the test up forever. The results go to variables outside the lambda and are checked once
        // standard error has been captured.
        EXPECT_TRUE(qvtest::EndsWithin(
            [&] {
                // Opened twice because the refusal must be repeated but the message must not.
                for (int i = 0; i < 2; ++i) {
                    fixed[i] = OpenFixedNameFileW(path.c_str());
                    // Taken right after the open, before the next call can replace the error.
                    fixedError[i] = GetLastError();
                }
                read = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                readError = GetLastError();
                // OPEN_ALWAYS creates a file only where none exists; here the name is taken, so
                // the special file itself must be refused.
                write = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
                writeError = GetLastError();
            },
            5000, host));
        const std::string said = testing::internal::GetCapturedStderr();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(fixed[i], INVALID_HANDLE_VALUE);
            EXPECT_EQ(fixedError[i], static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        }
        EXPECT_EQ(read, INVALID_HANDLE_VALUE);
        EXPECT_EQ(readError, static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(write, INVALID_HANDLE_VALUE);
        EXPECT_EQ(writeError, static_cast<DWORD>(ERROR_ACCESS_DENIED));
        // Compares the whole output, so a second line from the repeated open, or any line from the
        // two CreateFileW calls, fails the test.
        EXPECT_EQ(said, std::string(program_invocation_short_name) + ": not reading " + host +
                            ": it is " + qvtest::SpecialFileName(kind) + ", not a file\n");
    }
}

TEST(SpecialFiles, ALinkToARegularFileAndAMissingFileAreAsEver) {
    TempDir dir;
    qvtest::WriteFile(dir.Host("real.ini"), "[Tobrim]");
    ASSERT_EQ(symlink(dir.Host("real.ini").c_str(), dir.Host("link.ini").c_str()), 0);
    testing::internal::CaptureStderr();
    HANDLE file = OpenFixedNameFileW(dir.Device("link.ini").c_str());
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadAll(file), "[Tobrim]");
    CloseHandle(file);
    EXPECT_EQ(OpenFixedNameFileW(dir.Device("missing.ini").c_str()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Here the folder "none" is missing too, which gives the path error instead of the file error.
    EXPECT_EQ(OpenFixedNameFileW(dir.Device("none/missing.ini").c_str()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
