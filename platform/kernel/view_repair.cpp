// The registered views live in a fixed table of atomics, so that the signal handler can read
// it without a lock and without allocating.
#include "kernel/view_repair.h"

#include <errno.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/kernel.h"

namespace qv {
namespace {

struct ViewSlot {
    std::atomic<uintptr_t> start{0};  // 0 for a free slot
    std::atomic<uintptr_t> end{0};    // set after start, cleared before it
    std::atomic<bool> damaged{false};
};

// Two views per dictionary; a thousand dictionaries fit.
constexpr size_t kViewSlots = 2048;
ViewSlot g_slots[kViewSlots];
std::atomic<DWORD> g_repairs{0};
uintptr_t g_pageSize = 4096;
struct sigaction g_previous;
std::once_flag g_installed;

// Runs on the thread whose read faulted. Only calls that are safe in a signal handler: the
// page replacement is the raw system call, which no sanitizer wraps.
void OnBusError(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    if (info && info->si_code > 0) {  // raised by a fault, not sent by a process
        const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
        for (ViewSlot& slot : g_slots) {
            const uintptr_t start = slot.start.load(std::memory_order_acquire);
            const uintptr_t end = slot.end.load(std::memory_order_acquire);
            if (start == 0 || address < start || address >= end)
                continue;
            const uintptr_t page = address & ~(g_pageSize - 1);
            const uintptr_t stop = (end + g_pageSize - 1) & ~(g_pageSize - 1);
            // The file is gone from this page on (a file only shrinks from its end), so the
            // whole rest of the view takes zeros in one step.
            long replaced = syscall(SYS_mmap, page, stop - page, PROT_READ,
                                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            if (replaced == static_cast<long>(page)) {
                slot.damaged.store(true, std::memory_order_release);
                g_repairs.fetch_add(1, std::memory_order_acq_rel);
                errno = savedErrno;
                return;
            }
            break;
        }
    }
    // Not a page of ours: the earlier handler takes over. A fault happens again when this
    // returns and reaches it; a sent signal is sent again.
    sigaction(SIGBUS, &g_previous, nullptr);
    if (!info || info->si_code <= 0)
        raise(signal);
    errno = savedErrno;
}

void InstallHandler() {
    long page = sysconf(_SC_PAGESIZE);
    if (page > 0)
        g_pageSize = static_cast<uintptr_t>(page);
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &g_previous);
}

ViewSlot* FindSlot(const void* view) {
    const auto start = reinterpret_cast<uintptr_t>(view);
    if (start == 0)
        return nullptr;
    for (ViewSlot& slot : g_slots) {
        if (slot.start.load(std::memory_order_acquire) == start)
            return &slot;
    }
    return nullptr;
}

}  // namespace

bool RegisterView(const void* view, size_t size) {
    std::call_once(g_installed, InstallHandler);
    const auto start = reinterpret_cast<uintptr_t>(view);
    if (start == 0 || size == 0)
        return false;
    for (ViewSlot& slot : g_slots) {
        uintptr_t expected = 0;
        if (slot.start.compare_exchange_strong(expected, start, std::memory_order_acq_rel)) {
            slot.damaged.store(false, std::memory_order_relaxed);
            slot.end.store(start + size, std::memory_order_release);
            return true;
        }
    }
    return false;
}

void UnregisterView(const void* view) {
    if (ViewSlot* slot = FindSlot(view)) {
        slot->end.store(0, std::memory_order_release);
        slot->start.store(0, std::memory_order_release);
    }
}

}  // namespace qv

DWORD GetViewRepairCount() {
    return qv::g_repairs.load(std::memory_order_acquire);
}

BOOL IsViewDamaged(LPCVOID view) {
    qv::ViewSlot* slot = qv::FindSlot(view);
    return slot && slot->damaged.load(std::memory_order_acquire);
}
