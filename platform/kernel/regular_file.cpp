#include "kernel/regular_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <set>

namespace qv {
namespace {

// What a file that is no regular file is, for the line that names it.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "no regular file";
}

// Names a refused file once: the program reads its settings several times while it starts.
void NameOnce(const std::string& hostPath, mode_t mode) {
    static std::mutex* lock = new std::mutex;  // never destroyed: late threads may still read
    static auto* named = new std::set<std::string>;
    std::lock_guard<std::mutex> hold(*lock);
    if (!named->insert(hostPath).second)
        return;
    std::fprintf(stderr, "%s: not reading %s: it is %s, not a file\n",
                 program_invocation_short_name, hostPath.c_str(), KindOf(mode));
}

}  // namespace

int OpenRegularFile(const std::string& hostPath, int flags, mode_t mode, bool* special) {
    if (special)
        *special = false;
    int fd = open(hostPath.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    struct stat info;
    if (fd < 0) {
        // A folder opened for writing, or a FIFO without a reader, fails before it is seen.
        int error = errno;
        if (special && error != ENOENT && error != ENOTDIR && stat(hostPath.c_str(), &info) == 0)
            *special = !S_ISREG(info.st_mode);
        errno = error;
        return -1;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (special)
            *special = true;
        close(fd);
        errno = EINVAL;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int OpenFixedNameForReading(const std::string& hostPath) {
    bool special = false;
    int fd = OpenRegularFile(hostPath, O_RDONLY, 0, &special);
    if (fd < 0 && special) {
        struct stat info;
        NameOnce(hostPath, stat(hostPath.c_str(), &info) == 0 ? info.st_mode : 0);
        errno = ENOENT;
    }
    return fd;
}

}  // namespace qv
