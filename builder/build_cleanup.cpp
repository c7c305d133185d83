/*
 * Keeps two fixed tables of paths, one for files and one for folders, that the signal handler
 * walks to delete what is listed before the signal ends the process. A temporary file is tracked,
 * created by its owner, held and forgotten, and the tables change only with the three signals
 * blocked in the calling thread. The shared lock taken by holding is what RemoveStaleTemporaries
 * tests, by asking for an exclusive one, to tell a live build's file from an abandoned one.
 */
#include "builder/build_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

constexpr size_t kPathBytes = 4096;
constexpr size_t kFileSlots = 16;  // a build has at most six temporary files at once
constexpr size_t kFolderSlots = 32;

struct Slot {
    std::atomic<bool> used{false};
    char path[kPathBytes];
    int holdFd = -1;  // the lock on the file, while it is held
};

Slot g_files[kFileSlots];
Slot g_folders[kFolderSlots];  // deepest first

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t InterruptSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kSignals)
        sigaddset(&set, signal);
    return set;
}

// Blocks the three signals for one change of the table.
struct TableChange {
    TableChange() {
        sigset_t set = InterruptSet();
        pthread_sigmask(SIG_BLOCK, &set, &old);
    }
    // Restores the earlier mask rather than unblocking, so a change made inside an
    // InterruptBlocker leaves the signals blocked until that goes.
    ~TableChange() { pthread_sigmask(SIG_SETMASK, &old, nullptr); }
    sigset_t old;
};

bool Fill(Slot& slot, const std::string& path) {
    // The closing zero takes a byte too, so the longest path that fits has 4095 bytes; for a
    // longer one TrackTemporary returns false, as for a full table.
    if (path.size() >= kPathBytes)
        return false;
    memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.holdFd = -1;
    // Stored last, with release order: a handler that loads the flag as true finds the whole path
    // behind it.
    slot.used.store(true, std::memory_order_release);
    return true;
}

// Only calls that are safe in a signal handler.
void OnInterrupt(int signal) {
    // Files go before folders, since rmdir takes only an empty folder.
    for (Slot& slot : g_files) {
        if (slot.used.load(std::memory_order_acquire))
            unlink(slot.path);
    }
    for (Slot& slot : g_folders) {
        if (slot.used.load(std::memory_order_acquire))
            rmdir(slot.path);  // fails, and so keeps it, when something else is in it
    }
    // The signal is blocked while its handler runs, so after the default action is restored it
    // must also be unblocked for raise to end the process.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);  // not reached: the signal ends the process
}

bool IsTemporaryName(const char* name) {
    static const char* const kEndings[] = {"_index.dat.part",   "_title.dat.part",
                                           "_content.dat.part", ".ini.part",
                                           "_title.dat.walk",   "_content.dat.walk"};
    const size_t length = strlen(name);
    for (const char* ending : kEndings) {
        const size_t size = strlen(ending);
        // A bare ending such as ".ini.part" has nothing before it and does not match; "a.ini.part"
        // does.
        if (length > size && strcmp(name + length - size, ending) == 0)
            return true;
    }
    return false;
}

}  // namespace

void InstallInterruptCleanup() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_mask = InterruptSet();  // one clean-up at a time
    for (int signal : kSignals) {
        // A signal the caller ignores (nohup) stays ignored.
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

bool TrackTemporary(const std::string& path) {
    TableChange change;
    for (Slot& slot : g_files) {
        if (!slot.used.load(std::memory_order_relaxed))
            return Fill(slot, path);
    }
    return false;
}

void HoldTemporary(const std::string& path) {
    TableChange change;
    for (Slot& slot : g_files) {
        if (slot.used.load(std::memory_order_relaxed) && path == slot.path && slot.holdFd < 0) {
            int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            // A failed open or lock is not reported: the file stays tracked with holdFd at -1. On
            // success the descriptor stays open, because closing it would drop the lock.
            if (fd >= 0 && flock(fd, LOCK_SH | LOCK_NB) != 0) {
                close(fd);
                fd = -1;
            }
            slot.holdFd = fd;
            return;
        }
    }
}

void ForgetTemporary(const std::string& path) {
    TableChange change;
    // Runs through the whole table, so a path listed twice loses both slots; an unknown path
    // changes nothing.
    for (Slot& slot : g_files) {
        if (slot.used.load(std::memory_order_relaxed) && path == slot.path) {
            slot.used.store(false, std::memory_order_release);
            if (slot.holdFd >= 0)
                close(slot.holdFd);
            slot.holdFd = -1;
        }
    }
}

void TrackMadeFolders(const std::vector<std::string>& deepestFirst) {
    TableChange change;
    size_t next = 0;
    for (const std::string& folder : deepestFirst) {
        // A slot just filled reads as used, so the next folder goes into a later one and the table
        // keeps the given order.
        while (next < kFolderSlots && g_folders[next].used.load(std::memory_order_relaxed))
            ++next;
        if (next == kFolderSlots || !Fill(g_folders[next], folder))
            return;  // an interrupt then leaves the outermost folders, empty
    }
}

void ForgetMadeFolders() {
    TableChange change;
    for (Slot& slot : g_folders)
        slot.used.store(false, std::memory_order_release);
}

InterruptBlocker::InterruptBlocker() {
    sigset_t set = InterruptSet();
    pthread_sigmask(SIG_BLOCK, &set, &old_);
}

InterruptBlocker::~InterruptBlocker() {
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        // With O_NOFOLLOW a symbolic link fails to open and is skipped.
        int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info;
        // A running build holds its files: the lock is refused, and the file stays.
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
            flock(fd, LOCK_EX | LOCK_NB) == 0) {
            unlink(path.c_str());
        }
        close(fd);
    }
    closedir(dir);
}
