#include "shell/instance_folder.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>

namespace qv {
namespace {

// Socket names ("w" and a process id, or its temporary form) must fit in sun_path (108 bytes)
// after the folder.
constexpr size_t kMaxFolderLength = 80;

// Why `path` cannot be our private folder, or nullptr when it is one (made so if need be).
const char* RefusalOf(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return "it cannot be made";
    // Opened without following a link, then checked and tightened through the descriptor, so
    // the folder checked is the folder we keep.
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat info;
        if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            return "it is a symbolic link";
        return errno == ENOTDIR ? "it is not a folder" : "it cannot be opened";
    }
    struct stat info;
    const char* refusal = nullptr;
    if (fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode))
        refusal = "it is not a folder";
    else if (info.st_uid != geteuid())
        refusal = "it belongs to another user";
    else if ((info.st_mode & 07777) != 0700 && fchmod(fd, 0700) != 0)
        refusal = "its mode cannot be made 0700";
    close(fd);
    return refusal;
}

// Says once per folder and process, in one line on standard error, which folder is not used.
void SayRefused(const std::string& path, const char* why, const std::string& instead) {
    static std::mutex mutex;
    static auto* said = new std::set<std::string>;  // lives until the process ends
    std::lock_guard<std::mutex> lock(mutex);
    if (!said->insert(path).second)
        return;
    if (instead.empty()) {
        fprintf(stderr, "%s: not using %s for single instance: %s\n", program_invocation_short_name,
                path.c_str(), why);
    } else {
        fprintf(stderr, "%s: not using %s for single instance: %s; using %s\n",
                program_invocation_short_name, path.c_str(), why, instead.c_str());
    }
}

}  // namespace

bool EnsurePrivateFolder(const std::string& path) {
    return RefusalOf(path) == nullptr;
}

std::optional<std::string> InstanceFolder() {
    const std::string fallback = "/tmp/quelvar-" + std::to_string(geteuid());
    std::string refused;
    const char* why = nullptr;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        struct stat info;
        if (lstat(runtime, &info) != 0 || !S_ISDIR(info.st_mode)) {
            refused = runtime;
            why = "it is not a folder";
        } else if (info.st_uid != geteuid()) {
            refused = runtime;
            why = "it belongs to another user";
        } else if ((info.st_mode & 077) != 0) {
            refused = runtime;
            why = "others may open it";
        } else {
            std::string folder = std::string(runtime) + "/quelvar";
            if (folder.size() <= kMaxFolderLength) {
                why = RefusalOf(folder);
                if (!why)
                    return folder;
                refused = folder;
            }
        }
    }
    const char* fallbackRefusal = RefusalOf(fallback);
    if (!refused.empty())
        SayRefused(refused, why, fallbackRefusal ? "" : fallback);
    if (fallbackRefusal) {
        SayRefused(fallback, fallbackRefusal, "");
        return std::nullopt;
    }
    return fallback;
}

}  // namespace qv
