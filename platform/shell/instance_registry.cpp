// Both sides of the single-instance registry. The serving side binds "w<pid>" in the instance
// folder under a temporary name, listens, then renames it into place, so a socket file is never
// seen before it answers, and a stale file left by a dead process that had our pid is replaced in
// one step. One thread answers the requests of many connections at once (shell/instance_server.h).
#include "shell/instance_registry.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "kernel/handle_table.h"
#include "platform/kernel.h"
#include "shell/instance_folder.h"
#include "shell/instance_protocol.h"
#include "shell/instance_server.h"
#include "shell/instance_socket.h"

namespace qv {
namespace {

struct RemoteWindow {
    pid_t pid;
    uint64_t window;
};

struct Registry {
    std::atomic<HWND (*)(LPCWSTR, LPCWSTR)> find{nullptr};
    std::atomic<BOOL (*)(HWND)> raise{nullptr};
    std::atomic<BOOL (*)(HWND, uint64_t, const unsigned char*, size_t)> copyData{nullptr};
    std::atomic<bool> enabled{false};
    std::atomic<bool> published{false};  // our socket file is in place
    std::once_flag serving;

    std::mutex remoteMutex;  // makes finding the same window twice give one handle
    HandleTable<RemoteWindow> remotes{HandleKind::RemoteWindow};
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // lives until the process ends
    return *registry;
}

// Connections the system keeps for us until the serving thread takes them.
constexpr int kListenBacklog = 64;

// Set while this thread answers another process, so that our own FindWindowW, which also asks
// other processes, asks none of them.
thread_local bool t_answering = false;

std::optional<std::u16string> NameFrom(LPCWSTR text) {
    if (!text)
        return std::nullopt;
    return std::u16string(text);
}

InstanceReply Answer(const InstanceRequest& request) {
    Registry& registry = TheRegistry();
    InstanceReply reply;
    t_answering = true;
    if (request.op == InstanceOp::Find) {
        auto find = registry.find.load();
        HWND window = find ? find(request.className ? request.className->c_str() : nullptr,
                                  request.title ? request.title->c_str() : nullptr)
                           : nullptr;
        reply.window = reinterpret_cast<uintptr_t>(window);
    } else if (request.op == InstanceOp::CopyData) {
        auto copyData = registry.copyData.load();
        HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(request.window));
        reply.status =
            request.window != 0 && copyData &&
                    copyData(window, request.data, request.bytes.data(), request.bytes.size())
                ? 1
                : 0;
    } else if (request.window != 0) {
        auto raise = registry.raise.load();
        HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(request.window));
        reply.status = raise && raise(window) ? 1 : 0;
    }
    t_answering = false;
    return reply;
}

void Serve(int listener) {
    ServeConnections(listener, Answer);
}

// Binds and publishes our socket and starts answering. Without a safe folder the process is
// simply not found by others.
void StartServing() {
    std::optional<std::string> folder = InstanceFolder();
    if (!folder)
        return;
    std::string path = InstanceSocketPath(*folder, getpid());
    std::string temporary = *folder + "/.w" + std::to_string(getpid());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (temporary.size() >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, temporary.c_str(), temporary.size() + 1);
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    unlink(temporary.c_str());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(temporary.c_str(), 0600) != 0 || listen(fd, kListenBacklog) != 0 ||
        rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        close(fd);
        return;
    }
    try {
        std::thread(Serve, fd).detach();
        TheRegistry().published = true;
    } catch (...) {
        unlink(path.c_str());
        close(fd);
    }
}

// Removes a socket file nobody listens on, if it is one of ours.
void RemoveStale(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == geteuid())
        unlink(path.c_str());
}

HWND RemoteHandle(pid_t pid, uint64_t window) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.remoteMutex);
    uintptr_t found = 0;
    registry.remotes.ForEach([&](uintptr_t handle, const std::shared_ptr<RemoteWindow>& remote) {
        if (remote->pid == pid && remote->window == window)
            found = handle;
    });
    if (!found)
        found = registry.remotes.Add(std::make_shared<RemoteWindow>(RemoteWindow{pid, window}));
    return reinterpret_cast<HWND>(found);
}

// Registering as the process of a class and title is an exclusive lock on a file of the folder
// named after them, held until the process ends (the system drops it then, however the process
// ends). Taking it is atomic, so of any number of processes that look for a window of that class
// and title at the same moment, one takes it and goes on to make its window, and the others
// know that it exists and wait for its window.
enum class LockResult { kTaken, kAlreadyHeld, kBusy, kUnavailable };

std::mutex g_locksMutex;
std::vector<std::pair<std::string, int>>& HeldLocks() {
    static auto* held = new std::vector<std::pair<std::string, int>>;  // lives until the end
    return *held;
}

void HashUnits(uint64_t& hash, const std::optional<std::u16string>& text) {
    auto mix = [&hash](uint64_t value) {
        hash ^= value;
        hash *= 0x100000001b3ull;  // FNV-1a
    };
    mix(text ? 1 : 0);
    if (text) {
        for (char16_t unit : *text)
            mix(unit);
        mix(0x10000);  // the end of the name, so "ab" + "c" and "a" + "bc" differ
    }
}

std::string LockPath(const std::string& folder, const InstanceRequest& request) {
    uint64_t hash = 0xcbf29ce484222325ull;
    HashUnits(hash, request.className);
    HashUnits(hash, request.title);
    char name[24];
    snprintf(name, sizeof name, "/l%016llx", static_cast<unsigned long long>(hash));
    return folder + name;
}

LockResult TakeLock(const std::string& path) {
    std::lock_guard<std::mutex> guard(g_locksMutex);
    for (const auto& held : HeldLocks()) {
        if (held.first == path)
            return LockResult::kAlreadyHeld;
    }
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return LockResult::kUnavailable;
    struct stat info;
    // Only a plain file of ours: one another user put there could be held by them for ever.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        close(fd);
        return LockResult::kUnavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        HeldLocks().emplace_back(path, fd);
        return LockResult::kTaken;
    }
    bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? LockResult::kBusy : LockResult::kUnavailable;
}

void DropLock(const std::string& path) {
    std::lock_guard<std::mutex> guard(g_locksMutex);
    auto& held = HeldLocks();
    for (auto it = held.begin(); it != held.end(); ++it) {
        if (it->first == path) {
            close(it->second);
            held.erase(it);
            return;
        }
    }
}

// `silent`, when given, is set when the process took the connection but gave no answer in
// time (it is stopped or hangs).
std::optional<InstanceReply> Ask(const std::string& folder, pid_t pid,
                                 const InstanceRequest& request, bool* silent = nullptr) {
    std::string path = InstanceSocketPath(folder, pid);
    int fd = -1;
    switch (ConnectToInstance(path, &fd)) {
        case ConnectResult::Stale:
            RemoveStale(path);
            return std::nullopt;
        case ConnectResult::Failed:
            return std::nullopt;
        case ConnectResult::Connected:
            break;
    }
    InstanceReply reply;
    bool ok = ExchangeWithInstance(fd, request, &reply);
    close(fd);
    if (!ok) {
        if (silent)
            *silent = true;
        return std::nullopt;
    }
    return reply;
}

}  // namespace

static void StartServingWhenReady() {
    Registry& registry = TheRegistry();
    if (registry.enabled && registry.find.load())
        std::call_once(registry.serving, StartServing);
}

void EnableInstanceRegistry() {
    TheRegistry().enabled = true;
    StartServingWhenReady();
}

void ServeLocalWindows(const LocalWindows& windows) {
    Registry& registry = TheRegistry();
    registry.find = windows.find;
    registry.raise = windows.raise;
    registry.copyData = windows.copyData;
    StartServingWhenReady();
}

namespace {

// Asks every other process of ours in the folder, in the order of their process ids.
HWND AskEveryProcess(const std::string& folder, const InstanceRequest& request, bool* silent) {
    std::vector<pid_t> pids;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            pid_t pid = PidFromSocketName(entry->d_name);
            if (pid != 0 && pid != getpid())
                pids.push_back(pid);
        }
        closedir(dir);
    }
    std::sort(pids.begin(), pids.end());
    for (pid_t pid : pids) {
        std::optional<InstanceReply> reply = Ask(folder, pid, request, silent);
        if (reply && reply->window != 0)
            return RemoteHandle(pid, reply->window);
    }
    return nullptr;
}

}  // namespace

HWND FindRemoteWindow(LPCWSTR className, LPCWSTR title) {
    if (t_answering || !TheRegistry().enabled)
        return nullptr;
    InstanceRequest request;
    request.op = InstanceOp::Find;
    request.className = NameFrom(className);
    request.title = NameFrom(title);
    if ((request.className && request.className->size() > kMaxNameUnits) ||
        (request.title && request.title->size() > kMaxNameUnits))
        return nullptr;
    std::optional<std::string> folder = InstanceFolder();
    if (!folder)
        return nullptr;
    const std::string lock = LockPath(*folder, request);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitForFirstMs);
    for (;;) {
        const LockResult taken = TakeLock(lock);
        bool silent = false;
        HWND found = AskEveryProcess(*folder, request, &silent);
        if (taken != LockResult::kBusy) {
            // A window of a process that never registered for it: that one is the program,
            // and this process, which hands over to it, does not keep the registration.
            if (found && taken == LockResult::kTaken)
                DropLock(lock);
            return found;
        }
        // Another process registered first and is still making its window, or it runs and does
        // not answer (stopped or hung): then the caller must not make a window beside it.
        if (found)
            return found;
        if (silent || std::chrono::steady_clock::now() >= deadline) {
            SetLastError(ERROR_TIMEOUT);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kWaitStepMs));
    }
}

void WithdrawInstance() {
    std::optional<std::string> folder = InstanceFolder();
    Registry& registry = TheRegistry();
    if (folder && registry.published.load())
        unlink(InstanceSocketPath(*folder, getpid()).c_str());
}

bool IsRemoteWindow(HWND window) {
    auto value = reinterpret_cast<uintptr_t>(window) & ~static_cast<uintptr_t>(1);
    return TheRegistry().remotes.Get(value) != nullptr;
}

bool RaiseRemoteWindow(HWND window) {
    auto value = reinterpret_cast<uintptr_t>(window) & ~static_cast<uintptr_t>(1);
    std::shared_ptr<RemoteWindow> remote = TheRegistry().remotes.Get(value);
    if (!remote)
        return false;
    std::optional<std::string> folder = InstanceFolder();
    if (!folder)
        return false;
    InstanceRequest request;
    request.op = InstanceOp::Raise;
    request.window = remote->window;
    std::optional<InstanceReply> reply = Ask(*folder, remote->pid, request);
    return reply && reply->status == 1;
}

bool SendRemoteCopyData(HWND window, uint64_t data, const void* bytes, size_t size) {
    auto value = reinterpret_cast<uintptr_t>(window) & ~static_cast<uintptr_t>(1);
    std::shared_ptr<RemoteWindow> remote = TheRegistry().remotes.Get(value);
    if (!remote || size > kMaxCopyBytes)
        return false;
    std::optional<std::string> folder = InstanceFolder();
    if (!folder)
        return false;
    InstanceRequest request;
    request.op = InstanceOp::CopyData;
    request.window = remote->window;
    request.data = data;
    const auto* first = static_cast<const unsigned char*>(bytes);
    if (size)
        request.bytes.assign(first, first + size);
    std::optional<InstanceReply> reply = Ask(*folder, remote->pid, request);
    return reply && reply->status == 1;
}

}  // namespace qv
