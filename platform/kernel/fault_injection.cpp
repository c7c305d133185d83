/*
 * Keeps the test switches in atomics, so one thread can set them while others read them. Readers
 * only load the flags and the hook, but each write that asks for its allowance also takes it out
 * of the armed budget.
 */
#include "kernel/fault_injection.h"

#include <algorithm>
#include <atomic>

namespace qv::fault {
namespace {
std::atomic<int64_t> g_writeBudget{-1};
std::atomic<bool> g_threadCreationFails{false};
std::atomic<bool> g_mappingFails{false};
std::atomic<ThreadStartHook> g_threadStartHook{nullptr};
}  // namespace

void SetWriteBudget(int64_t bytes) {
    g_writeBudget.store(bytes);
}

DWORD AllowedWriteBytes(DWORD wanted) {
    int64_t budget = g_writeBudget.load(std::memory_order_relaxed);
    while (budget >= 0) {
        int64_t allowed = std::min<int64_t>(budget, wanted);
        // A failed exchange reloads budget and the share is worked out again, so two writers
        // cannot spend the same bytes. With 10 left and 8 wanted, 8 are allowed and 2 remain.
        if (g_writeBudget.compare_exchange_weak(budget, budget - allowed)) {
            return static_cast<DWORD>(allowed);
        }
    }
    return wanted;
}

void SetMappingFails(bool fail) {
    g_mappingFails.store(fail);
}
bool MappingFails() {
    return g_mappingFails.load();
}

void SetThreadCreationFails(bool fail) {
    g_threadCreationFails.store(fail);
}
bool ThreadCreationFails() {
    return g_threadCreationFails.load();
}

void SetThreadStartHook(ThreadStartHook hook) {
    g_threadStartHook.store(hook);
}
ThreadStartHook CurrentThreadStartHook() {
    return g_threadStartHook.load();
}

}  // namespace qv::fault
