#include "save/save_file.h"

#include "config/file_write.h"

#include <platform.h>

namespace {

// The device path of the file `file` is open on, after every symbolic link, or `fallback`
// when the system cannot tell.
std::u16string RealPathOf(HANDLE file, const std::u16string& fallback) {
    DWORD size = GetFinalPathNameByHandleW(file, nullptr, 0, 0);
    if (size == 0)
        return fallback;
    std::u16string real(size, u'\0');
    DWORD length = GetFinalPathNameByHandleW(file, real.data(), size, 0);
    if (length == 0 || length >= size)
        return fallback;
    real.resize(length);
    return real;
}

bool WriteNewFile(HANDLE file, const std::u16string& fileName, std::string_view block) {
    bool written = WriteAllBytes(file, block);
    CloseHandle(file);
    if (!written)
        DeleteFileW(fileName.c_str());
    return written;
}

bool AppendToFile(const std::u16string& fileName, std::string_view block) {
    HANDLE file = CreateFileW(fileName.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The high half is asked for too, so that a file past 4 GB is not taken for a failure;
    // without its end known, writing at its start would destroy what it holds.
    LONG high = 0;
    DWORD low = SetFilePointer(file, 0, &high, FILE_END);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
        CloseHandle(file);
        return false;
    }
    bool written = WriteAllBytes(file, block);
    if (!written) {
        // A cut-off block would stay in the notes for good: the file goes back to its length.
        LONG backHigh = high;
        SetFilePointer(file, static_cast<LONG>(low), &backHigh, FILE_BEGIN);
        SetEndOfFile(file);
    }
    CloseHandle(file);
    return written;
}

bool ReplaceFile(const std::u16string& fileName, std::string_view block) {
    // The old file must be writable, as overwriting it in place would need: a file the user
    // made read-only is not replaced behind their back. Opening it changes nothing in it.
    HANDLE old = CreateFileW(fileName.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (old == INVALID_HANDLE_VALUE)
        return false;
    const std::u16string target = RealPathOf(old, fileName);
    DWORD permissions = 0;
    const bool keepPermissions = GetFilePermissionBits(old, &permissions) != FALSE;
    std::u16string tempPath;
    HANDLE temp = CreateFileBeside(target, tempPath);
    if (temp == INVALID_HANDLE_VALUE) {
        CloseHandle(old);
        return false;
    }
    // The permission bits first, so that a private file is never readable while written.
    bool written = (!keepPermissions || SetFilePermissionBits(temp, permissions)) &&
                   WriteAllBytes(temp, block) && FlushFileBuffers(temp);
    CloseHandle(temp);
    bool renamed = written && MoveFileExW(tempPath.c_str(), target.c_str(),
                                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!renamed)
        DeleteFileW(tempPath.c_str());
    CloseHandle(old);
    return renamed;
}

}  // namespace

bool SaveBlockToFile(const std::u16string& fileName, std::string_view block, bool append) {
    HANDLE file = CreateFileW(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        return WriteNewFile(file, fileName, block);
    DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
        return false;
    return append ? AppendToFile(fileName, block) : ReplaceFile(fileName, block);
}
