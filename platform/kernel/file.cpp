// Files on POSIX descriptors.
#include "kernel/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "kernel/fault_injection.h"
#include "kernel/path.h"
#include "kernel/regular_file.h"
#include "platform/kernel.h"

namespace qv {

// The descriptor closes with the last shared_ptr, not necessarily in CloseHandle: a call that has
// already looked the file up keeps it open until it returns, so the number cannot be reused under
// it.
OpenFile::~OpenFile() {
    if (fd >= 0)
        close(fd);
}

HandleTable<OpenFile>& FileTable() {
    // Never destroyed: objects with static lifetime may still close handles at exit.
    static auto* table = new HandleTable<OpenFile>(HandleKind::File);
    return *table;
}

std::shared_ptr<OpenFile> LookUpFile(HANDLE handle) {
    std::shared_ptr<OpenFile> file = FileTable().Get(reinterpret_cast<uintptr_t>(handle));
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

// ENOENT becomes "file not found" here; callers that must tell a missing folder from a missing
// file handle ENOENT before coming here.
void SetLastErrorFromErrno(int error) {
    switch (error) {
        case ENOENT:
            SetLastError(ERROR_FILE_NOT_FOUND);
            break;
        case ENOTDIR:
        case ELOOP:
            SetLastError(ERROR_PATH_NOT_FOUND);
            break;
        case EEXIST:
            SetLastError(ERROR_FILE_EXISTS);
            break;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            SetLastError(ERROR_ACCESS_DENIED);
            break;
        case ENOSPC:
        case EDQUOT:
            SetLastError(ERROR_DISK_FULL);
            break;
        case ENAMETOOLONG:
            SetLastError(ERROR_BAD_PATHNAME);
            break;
        case ENOMEM:
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            break;
        // Any errno not listed is reported as access denied.
        default:
            SetLastError(ERROR_ACCESS_DENIED);
            break;
    }
}

namespace {

// ERROR_FILE_NOT_FOUND when the folder exists, ERROR_PATH_NOT_FOUND when it does not.
void SetNotFoundError(const std::string& hostPath) {
    // The slash stays in the folder name, so "/a" checks "/" and not an empty string; a name
    // without a slash checks the current folder.
    size_t slash = hostPath.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : hostPath.substr(0, slash + 1);
    struct stat info;
    bool folderExists = stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    SetLastError(folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
}

// Access without either generic right still opens read-only, which serves size and attribute
// queries; ReadFile refuses such a handle because canRead stays false.
int OpenFlags(DWORD access) {
    bool read = (access & GENERIC_READ) != 0;
    bool write = (access & GENERIC_WRITE) != 0;
    return read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
}

// The handle of a regular file opened for `access`, or INVALID_HANDLE_VALUE (the descriptor is
// closed) when the table is full.
HANDLE HandleFor(int fd, DWORD access) {
    // From here on the OpenFile owns fd, so the failure path below needs no close of its own.
    auto file = std::make_shared<OpenFile>();
    file->fd = fd;
    file->canRead = (access & GENERIC_READ) != 0;
    file->canWrite = (access & GENERIC_WRITE) != 0;
    uintptr_t handle = FileTable().Add(std::move(file));
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace
}  // namespace qv

using namespace qv;

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD /*share*/, LPSECURITY_ATTRIBUTES,
                   DWORD disposition, DWORD /*flags*/, HANDLE /*templateFile*/) {
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string host = HostPathFromDevice(path);
    int flags = OpenFlags(access);
    bool existed = false;
    bool special = false;
    int fd = -1;
    // Anything that is no regular file (a folder, a FIFO, a device) is refused, and opening it
    // never blocks.
    switch (disposition) {
        case CREATE_NEW:
            // O_EXCL makes the existence check and the creation one step; an existing name fails
            // with EEXIST.
            fd = OpenRegularFile(host, flags | O_CREAT | O_EXCL, 0666, &special);
            break;
        case CREATE_ALWAYS:
        case OPEN_ALWAYS:
            // Trying an exclusive creation first shows whether the file was already there, which
            // plain O_CREAT would hide. The last error set on success depends on it.
            fd = OpenRegularFile(host, flags | O_CREAT | O_EXCL, 0666, &special);
            if (fd < 0 && errno == EEXIST) {
                existed = true;
                // The file exists, so it is opened without O_CREAT. CREATE_ALWAYS empties it;
                // OPEN_ALWAYS keeps its content.
                fd = OpenRegularFile(host, flags | (disposition == CREATE_ALWAYS ? O_TRUNC : 0), 0,
                                     &special);
            }
            break;
        case OPEN_EXISTING:
            fd = OpenRegularFile(host, flags, 0, &special);
            break;
        case TRUNCATE_EXISTING:
            fd = OpenRegularFile(host, flags | O_TRUNC, 0, &special);
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
    }
    if (fd < 0) {
        // A path refused for its kind is reported as access denied whatever errno holds, so this
        // test comes first.
        if (special)
            SetLastError(ERROR_ACCESS_DENIED);
        else if (errno == ENOENT)
            SetNotFoundError(host);
        else
            SetLastErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = HandleFor(fd, access);
    // Success sets the last error too: ERROR_ALREADY_EXISTS tells the caller that CREATE_ALWAYS or
    // OPEN_ALWAYS met an existing file. The test keeps the error that HandleFor set on failure.
    if (handle != INVALID_HANDLE_VALUE)
        SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

HANDLE OpenFixedNameFileW(LPCWSTR path) {
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string host = HostPathFromDevice(path);
    int fd = OpenFixedNameForReading(host);
    if (fd < 0) {
        if (errno == ENOENT)
            SetNotFoundError(host);
        else
            SetLastErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    // The handle gets read access only, so WriteFile and SetEndOfFile refuse it.
    HANDLE handle = HandleFor(fd, GENERIC_READ);
    if (handle != INVALID_HANDLE_VALUE)
        SetLastError(ERROR_SUCCESS);
    return handle;
}

HANDLE CreateFileForMappingW(LPCWSTR path, DWORD access, DWORD share,
                             LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                             HANDLE templateFile) {
    return CreateFileW(path, access, share, security, disposition, flags, templateFile);
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED) {
    if (read)
        *read = 0;
    std::shared_ptr<OpenFile> file = LookUpFile(handle);
    if (!file)
        return FALSE;
    if (!file->canRead) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    for (;;) {
        // A single read is made, so fewer bytes than asked for is a success, and so is end of
        // file, with a count of 0. Callers that need the full amount must loop.
        ssize_t n = ::read(file->fd, buffer, toRead);
        if (n >= 0) {
            if (read)
                *read = static_cast<DWORD>(n);
            return TRUE;
        }
        // A read interrupted by a signal is tried again; any other failure ends as
        // ERROR_READ_FAULT.
        if (errno != EINTR)
            break;
    }
    SetLastError(ERROR_READ_FAULT);
    return FALSE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED) {
    if (written)
        *written = 0;
    std::shared_ptr<OpenFile> file = LookUpFile(handle);
    if (!file)
        return FALSE;
    if (!file->canWrite) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The allowance is taken from the budget before anything is written; with no budget armed it
    // equals toWrite.
    DWORD allowed = qv::fault::AllowedWriteBytes(toWrite);
    const char* bytes = static_cast<const char*>(buffer);
    DWORD done = 0;
    // One write may accept only part of the data, so the loop goes on from what is done. A request
    // for 0 bytes skips it and succeeds.
    while (done < allowed) {
        ssize_t n = ::write(file->fd, bytes + done, allowed - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Bytes that went out before the error are still reported, though the call fails.
            if (written)
                *written = done;
            SetLastErrorFromErrno(errno);
            return FALSE;
        }
        done += static_cast<DWORD>(n);
    }
    if (written)
        *written = done;
    // Reached with a shortfall only when the budget cut the request. With 40 bytes left and 100
    // wanted, the call writes 40 and returns TRUE with written at 40; the next one is allowed 0
    // and returns FALSE.
    if (done < toWrite) {
        SetLastError(ERROR_DISK_FULL);
        return done > 0 ? TRUE : FALSE;
    }
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method) {
    std::shared_ptr<OpenFile> file = LookUpFile(handle);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    // With a high half, the low half is taken as unsigned, or its top bit would spread over the
    // high half: high 1 and low 0x80000000 give 0x180000000. Without one, distance is signed, so
    // -1 moves back one byte.
    int64_t offset =
        distanceHigh ? (static_cast<int64_t>(*distanceHigh) << 32) | static_cast<uint32_t>(distance)
                     : static_cast<int64_t>(distance);
    // Values above FILE_END also land on SEEK_END here, but the next check rejects them before the
    // seek.
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    if (method > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    off_t position = lseek(file->fd, static_cast<off_t>(offset), whence);
    if (position < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
    // The low half of a valid position can equal INVALID_SET_FILE_POINTER, so the cleared last
    // error is what marks success.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
    std::shared_ptr<OpenFile> file = LookUpFile(handle);
    if (!file)
        return 0xFFFFFFFFu;
    struct stat info;
    if (fstat(file->fd, &info) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFFu;
    }
    uint64_t size = static_cast<uint64_t>(info.st_size);
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    // As with SetFilePointer, a low half of 0xFFFFFFFF can be a real size, and the last error
    // decides. A size of 0x140000000 gives high 1 and low 0x40000000.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

BOOL FlushFileBuffers(HANDLE handle) {
    std::shared_ptr<OpenFile> file = LookUpFile(handle);
    if (!file)
        return FALSE;
    // Write access is not required, unlike in SetEndOfFile.
    if (fsync(file->fd) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
    std::string host = HostPathFromDevice(path ? path : u"");
    struct stat info;
    // lstat does not follow links, so a link to a folder passes this check and unlink removes the
    // link itself, not its target.
    if (lstat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(host.c_str()) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security) {
    (void)security;
    std::string host = HostPathFromDevice(path ? path : u"");
    // The process umask narrows the 0777. EEXIST and ENOENT are handled here because the shared
    // mapping would give ERROR_FILE_EXISTS and ERROR_FILE_NOT_FOUND; for mkdir, ENOENT points to a
    // missing parent.
    if (mkdir(host.c_str(), 0777) != 0) {
        if (errno == EEXIST)
            SetLastError(ERROR_ALREADY_EXISTS);
        else if (errno == ENOENT)
            SetLastError(ERROR_PATH_NOT_FOUND);
        else
            SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
    std::string host = HostPathFromDevice(path ? path : u"");
    struct stat info;
    // stat follows links, so a link whose target is gone counts as not found.
    if (stat(host.c_str(), &info) != 0) {
        if (errno == ENOENT)
            SetNotFoundError(host);
        else
            SetLastErrorFromErrno(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    // Read-only is not a stored attribute: it means that the calling user may not write, and it
    // can apply to folders too.
    if (access(host.c_str(), W_OK) != 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    // NORMAL stands only when no other bit is set: a writable file gets it, a writable folder gets
    // DIRECTORY alone.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}
