#include "shell/instance_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace qv {
namespace {

// Socket names ("w" and a process id, or its temporary form) must fit in sun_path (108 bytes)
// after the folder.
constexpr size_t kMaxFolderLength = 80;

}  // namespace

bool EnsurePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // Opened without following a link, then checked and tightened through the descriptor, so
    // the folder checked is the folder we keep.
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
    if (ok && (info.st_mode & 07777) != 0700)
        ok = fchmod(fd, 0700) == 0;
    close(fd);
    return ok;
}

std::optional<std::string> InstanceFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        struct stat info;
        if (lstat(runtime, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
            (info.st_mode & 077) == 0) {
            std::string folder = std::string(runtime) + "/quelvar";
            if (folder.size() <= kMaxFolderLength) {
                if (EnsurePrivateFolder(folder))
                    return folder;
                return std::nullopt;
            }
        }
    }
    std::string folder = "/tmp/quelvar-" + std::to_string(geteuid());
    if (EnsurePrivateFolder(folder))
        return folder;
    return std::nullopt;
}

}  // namespace qv
