// Threads on std::thread, always detached: a thread handle only names its thread.
#include <atomic>
#include <chrono>
#include <thread>

#include "kernel/fault_injection.h"
#include "kernel/handle_table.h"
#include "platform/kernel.h"

namespace qv {
namespace {

struct ThreadRecord {
    DWORD id = 0;
};

HandleTable<ThreadRecord>& ThreadTable() {
    // Never destroyed: objects with static lifetime may still close handles at exit.
    static auto* table = new HandleTable<ThreadRecord>(HandleKind::Thread);
    return *table;
}

std::atomic<DWORD> g_nextThreadId{1};
std::atomic<int> g_liveThreads{0};  // threads started here and still running
thread_local DWORD t_threadId = 0;

}  // namespace

bool CloseThreadHandle(uintptr_t value) {
    return ThreadTable().Remove(value) != nullptr;
}

// For the window system's idle test: how many CreateThread threads are still running.
int LiveCreatedThreads() {
    return g_liveThreads.load();
}

}  // namespace qv

using namespace qv;

DWORD GetCurrentThreadId() {
    if (t_threadId == 0)
        t_threadId = g_nextThreadId.fetch_add(1);
    return t_threadId;
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD flags, LPDWORD threadId) {
    if (!start || flags != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (fault::ThreadCreationFails()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    DWORD id = g_nextThreadId.fetch_add(1);
    auto record = std::make_shared<ThreadRecord>();
    record->id = id;
    uintptr_t handle = ThreadTable().Add(record);
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    g_liveThreads.fetch_add(1);
    try {
        fault::ThreadStartHook hook = fault::CurrentThreadStartHook();
        std::thread([start, parameter, id, hook] {
            t_threadId = id;
            if (hook)
                hook();
            start(parameter);
            g_liveThreads.fetch_sub(1);
        }).detach();
    } catch (...) {
        g_liveThreads.fetch_sub(1);
        ThreadTable().Remove(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId)
        *threadId = id;
    return reinterpret_cast<HANDLE>(handle);
}

void Sleep(DWORD milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
