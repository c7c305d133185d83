// Replacing files in one step: renames, cutting a file, the real path behind a handle and the
// permission bits that a replacement keeps.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "kernel/file.h"
#include "kernel/path.h"
#include "platform/kernel.h"

namespace {

// "a.txt" gives ".", "/a" gives "/" and "/x/a" gives "/x"; the root needs its own case because
// cutting at slash 0 would leave an empty name.
std::string HostFolderOf(const std::string& hostPath) {
    size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// Flushes a folder's entries (a rename in it) to the medium. Failure is not reported: the
// rename has happened either way.
void FlushFolder(const std::string& hostFolder) {
    int fd = open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// The error comes in as an argument because the access call below may change errno.
void SetRenameError(int error, const std::string& from) {
    switch (error) {
        case EEXIST:
        case ENOTEMPTY:
            SetLastError(ERROR_ALREADY_EXISTS);
            break;
        case EXDEV:
            SetLastError(ERROR_NOT_SAME_DEVICE);
            break;
        case ENOENT:
            // A rename reports ENOENT for a missing source and for a missing target folder alike.
            // If the source is there, the target's path must be at fault.
            SetLastError(access(from.c_str(), F_OK) == 0 ? ERROR_PATH_NOT_FOUND
                                                         : ERROR_FILE_NOT_FOUND);
            break;
        default:
            qv::SetLastErrorFromErrno(error);
            break;
    }
}

}  // namespace

BOOL SetEndOfFile(HANDLE handle) {
    std::shared_ptr<qv::OpenFile> file = qv::LookUpFile(handle);
    if (!file)
        return FALSE;
    if (!file->canWrite) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Seeking by 0 reads the current position without moving it. The file is cut there, or
    // extended with zeros when the position lies past its end.
    off_t position = lseek(file->fd, 0, SEEK_CUR);
    if (position < 0 || ftruncate(file->fd, position) != 0) {
        qv::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFileExW(LPCWSTR existingName, LPCWSTR newName, DWORD flags) {
    // Any flag other than these two is refused, not silently ignored.
    if (!existingName || !*existingName || !newName || !*newName ||
        (flags & ~(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string from = qv::HostPathFromDevice(existingName);
    std::string to = qv::HostPathFromDevice(newName);
    int result;
    if (flags & MOVEFILE_REPLACE_EXISTING) {
        // rename swaps the name in one step: whoever opens the target gets the old file or the new
        // one, never a gap.
        result = rename(from.c_str(), to.c_str());
    } else {
        // The kernel checks for the target and renames in one step, so a file created meanwhile is
        // not overwritten.
        result = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        // Only these two errors lead to the fallback; others, such as EEXIST, go straight to the
        // error mapping.
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the no-replace rename: a hard link fails on an existing
            // name just the same (files only).
            result = link(from.c_str(), to.c_str());
            // The old name is removed only after the new one exists, so the data has a name
            // throughout.
            if (result == 0)
                unlink(from.c_str());
        }
    }
    if (result != 0) {
        SetRenameError(errno, from);
        return FALSE;
    }
    if (flags & MOVEFILE_WRITE_THROUGH) {
        // The target folder is flushed first, so the new name is on its way to the medium before
        // the removal of the old one. Only folder entries are flushed here; the content needs
        // FlushFileBuffers.
        FlushFolder(HostFolderOf(to));
        if (HostFolderOf(from) != HostFolderOf(to))
            FlushFolder(HostFolderOf(from));
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

DWORD GetFinalPathNameByHandleW(HANDLE handle, LPWSTR path, DWORD size, DWORD flags) {
    if (flags != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::shared_ptr<qv::OpenFile> file = qv::LookUpFile(handle);
    if (!file)
        return 0;
    struct stat info;
    // A deleted file that is still open has a link count of 0, and the path recorded for it would
    // no longer lead to it.
    if (fstat(file->fd, &info) != 0 || info.st_nlink == 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    // The system's own record of the open file's path, links resolved.
    std::string link = "/proc/self/fd/" + std::to_string(file->fd);
    std::string host(4096, '\0');
    ssize_t length = readlink(link.c_str(), host.data(), host.size());
    // readlink cuts a long path without an error, so a result that fills the buffer counts as a
    // failure. A target that does not begin with '/' is no file path.
    if (length <= 0 || static_cast<size_t>(length) >= host.size() || host[0] != '/') {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    host.resize(static_cast<size_t>(length));
    std::u16string device = qv::DevicePathFromHost(host);
    // The size returned here includes the terminator, the one on success does not. A path of 20
    // units with size 20 returns 21 and writes nothing; with size 21 it returns 20.
    if (!path || size < device.size() + 1)
        return static_cast<DWORD>(device.size() + 1);
    device.copy(path, device.size());
    path[device.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(device.size());
}

// The mask 07777 drops the file type and keeps the set-ID and sticky bits along with the rwx bits,
// so the result is in the range that SetFilePermissionBits accepts.
BOOL GetFilePermissionBits(HANDLE handle, DWORD* permissions) {
    std::shared_ptr<qv::OpenFile> file = qv::LookUpFile(handle);
    if (!file)
        return FALSE;
    struct stat info;
    if (!permissions || fstat(file->fd, &info) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *permissions = static_cast<DWORD>(info.st_mode & 07777);
    return TRUE;
}

BOOL SetFilePermissionBits(HANDLE handle, DWORD permissions) {
    std::shared_ptr<qv::OpenFile> file = qv::LookUpFile(handle);
    if (!file)
        return FALSE;
    if (permissions > 07777) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // fchmod does not apply the umask, unlike the mode given when a file is created.
    if (fchmod(file->fd, static_cast<mode_t>(permissions)) != 0) {
        qv::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}
