// File stamps: one stat of the path, after symbolic links.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "kernel/file.h"
#include "kernel/path.h"
#include "platform/kernel.h"

namespace {

// Counts 100 ns units from the host's 1970 epoch, without the shift to 1601 that find data gets: 1
// s and 250 ns gives 10000000 + 2 = 10000002, the odd 50 ns dropped.
ULONGLONG Units(const timespec& time) {
    return static_cast<ULONGLONG>(time.tv_sec) * 10000000ull +
           static_cast<ULONGLONG>(time.tv_nsec) / 100u;
}

}  // namespace

BOOL GetFileStampW(LPCWSTR path, FILE_STAMP* stamp) {
    if (!stamp) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A null path becomes an empty one, on which stat fails, so it ends in the errno branch below.
    std::string host = qv::HostPathFromDevice(path ? path : u"");
    struct stat info;
    if (stat(host.c_str(), &info) != 0) {
        qv::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    stamp->size = static_cast<ULONGLONG>(info.st_size);
    stamp->writeTime = Units(info.st_mtim);
    stamp->changeTime = Units(info.st_ctim);
    stamp->volume = static_cast<ULONGLONG>(info.st_dev);
    stamp->index = static_cast<ULONGLONG>(info.st_ino);
    return TRUE;
}
