// WM_COPYDATA between processes, and the host's selection.
//
// A process that is sent data for one of its windows by another process takes it on the
// single-instance registry's thread, which must never wait for the window's thread: it copies
// the bytes into the window's mailbox, makes sure a wake-up message stands in the window's
// queue, and answers at once. The mailbox lock is taken before the window state's lock, never
// while it is held.
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "backend/backend.h"
#include "platform.h"
#include "shell/instance_protocol.h"
#include "shell/instance_registry.h"
#include "user/copy_data.h"
#include "user/modal.h"

namespace qv {
namespace {

static_assert(kMaxCopyDataBytes == kMaxCopyBytes, "one limit on both sides of the socket");

struct WaitingData {
    ULONG_PTR dwData = 0;
    std::vector<unsigned char> bytes;
};

struct Mailbox {
    std::deque<WaitingData> waiting;
    bool wakePosted = false;  // a wake-up message stands in the window's queue
    bool deferred = false;    // woken inside a modal loop: waits for its end
};

std::mutex& MailLock() {
    static auto* lock = new std::mutex;  // never destroyed: the registry's thread outlives main
    return *lock;
}

std::map<HWND, Mailbox>& Mailboxes() {
    static auto* boxes = new std::map<HWND, Mailbox>;
    return *boxes;
}

// Drops the mailboxes of windows that have gone (with the lock held).
void ForgetGoneWindowsLocked() {
    auto& boxes = Mailboxes();
    for (auto it = boxes.begin(); it != boxes.end();) {
        if (IsWindow(it->first))
            ++it;
        else
            it = boxes.erase(it);
    }
}

}  // namespace

BOOL ServeCopyData(HWND window, uint64_t dwData, const unsigned char* bytes, size_t size) {
    if (size > kMaxCopyDataBytes || !IsWindow(window) || GetParent(window) != nullptr)
        return FALSE;
    WaitingData data;
    data.dwData = static_cast<ULONG_PTR>(dwData);
    if (size)
        data.bytes.assign(bytes, bytes + size);
    std::lock_guard<std::mutex> hold(MailLock());
    auto& boxes = Mailboxes();
    if (boxes.find(window) == boxes.end())
        ForgetGoneWindowsLocked();
    Mailbox& box = boxes[window];
    if (box.waiting.size() >= kMaxWaitingCopyData)
        box.waiting.pop_front();  // the oldest gives way: a newer request replaces it anyway
    box.waiting.push_back(std::move(data));
    if (box.wakePosted || box.deferred)
        return TRUE;
    if (!PostMessageW(window, kPostedCopyData, 0, 0)) {
        boxes.erase(window);
        return FALSE;
    }
    box.wakePosted = true;
    return TRUE;
}

void DeliverWaitingCopyData(HWND window, LRESULT (*call)(HWND, const COPYDATASTRUCT&)) {
    size_t count = 0;
    {
        std::lock_guard<std::mutex> hold(MailLock());
        auto found = Mailboxes().find(window);
        if (found == Mailboxes().end())
            return;
        Mailbox& box = found->second;
        box.wakePosted = false;
        if (InModalLoop()) {
            box.deferred = !box.waiting.empty();
            return;
        }
        count = box.waiting.size();
    }
    for (size_t i = 0; i < count; ++i) {
        WaitingData data;
        {
            std::lock_guard<std::mutex> hold(MailLock());
            auto found = Mailboxes().find(window);
            if (found == Mailboxes().end() || found->second.waiting.empty())
                return;
            if (InModalLoop()) {
                // A handler of the data before opened a modal loop and this datum came in
                // meanwhile: it waits for the loop's end like the others.
                found->second.deferred = true;
                return;
            }
            data = std::move(found->second.waiting.front());
            found->second.waiting.pop_front();
        }
        if (!IsWindow(window))
            return;
        COPYDATASTRUCT copy{data.dwData, static_cast<DWORD>(data.bytes.size()),
                            data.bytes.empty() ? nullptr : data.bytes.data()};
        call(window, copy);
    }
}

void ResumeCopyDataAfterModalLoop() {
    std::lock_guard<std::mutex> hold(MailLock());
    for (auto& [window, box] : Mailboxes()) {
        if (!box.deferred)
            continue;
        box.deferred = false;
        if (!box.waiting.empty() && !box.wakePosted)
            box.wakePosted = PostMessageW(window, kPostedCopyData, 0, 0) != FALSE;
    }
}

size_t WaitingCopyDataCount(HWND window) {
    std::lock_guard<std::mutex> hold(MailLock());
    auto found = Mailboxes().find(window);
    return found == Mailboxes().end() ? 0 : found->second.waiting.size();
}

}  // namespace qv

int QvGetHostSelectionText(LPWSTR buffer, int units) {
    if (!buffer || units <= 0)
        return 0;
    buffer[0] = 0;
    std::u16string text;
    if (!qv::ActiveBackend().GetSelectionText || !qv::ActiveBackend().GetSelectionText(&text))
        return 0;
    size_t copied = std::min(text.size(), static_cast<size_t>(units - 1));
    std::memcpy(buffer, text.data(), copied * sizeof(WCHAR));
    buffer[copied] = 0;
    return static_cast<int>(copied);
}
