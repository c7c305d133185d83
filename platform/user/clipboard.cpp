// The clipboard: one text, offered to the host when set; the host's text is read when the
// program asks and the host has some that the program did not put there.
#include <cstring>

#include "platform/kernel.h"
#include "user/user_state.h"

namespace qv {
namespace {

struct Clipboard {
    DWORD openBy = 0;       // thread that has it open, 0 when closed
    HLOCAL data = nullptr;  // the block set by the program (owned)
    HLOCAL read = nullptr;  // the block handed out for the host's text (owned)
    std::u16string text;    // what the program set, to tell the host's own text apart
    bool hasText = false;
};

Clipboard& Board() {
    static auto* board = new Clipboard();
    return *board;
}

void FreeReadLocked() {
    if (Board().read)
        LocalFree(Board().read);
    Board().read = nullptr;
}

}  // namespace
}  // namespace qv

using namespace qv;

BOOL OpenClipboard(HWND) {
    auto lock = LockState();
    DWORD self = GetCurrentThreadId();
    if (Board().openBy != 0 && Board().openBy != self)
        return FALSE;
    Board().openBy = self;
    return TRUE;
}

BOOL CloseClipboard() {
    auto lock = LockState();
    if (Board().openBy != GetCurrentThreadId())
        return FALSE;
    Board().openBy = 0;
    return TRUE;
}

BOOL EmptyClipboard() {
    auto lock = LockState();
    if (Board().openBy != GetCurrentThreadId())
        return FALSE;
    if (Board().data)
        LocalFree(Board().data);
    Board().data = nullptr;
    FreeReadLocked();
    Board().text.clear();
    Board().hasText = false;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    std::u16string text;
    {
        auto lock = LockState();
        Clipboard& b = Board();
        if (b.openBy != GetCurrentThreadId() || format != CF_UNICODETEXT || !data)
            return nullptr;
        size_t bytes = LocalSize(data);
        if (bytes == 0)
            return nullptr;
        // Only what lies within the block counts, up to its first zero.
        const auto* units = static_cast<const unsigned char*>(data);
        size_t count = bytes / sizeof(WCHAR);
        for (size_t i = 0; i < count; ++i) {
            WCHAR c;
            std::memcpy(&c, units + i * sizeof(WCHAR), sizeof(WCHAR));
            if (c == 0)
                break;
            text.push_back(c);
        }
        if (b.data && b.data != data)
            LocalFree(b.data);
        b.data = data;
        b.text = text;
        b.hasText = true;
    }
    ActiveBackend().SetClipboardText(text);
    return data;
}

HANDLE GetClipboardData(UINT format) {
    if (format != CF_UNICODETEXT)
        return nullptr;
    std::u16string host;
    bool fromHost = ActiveBackend().GetClipboardText(&host);
    auto lock = LockState();
    Clipboard& b = Board();
    if (b.openBy != GetCurrentThreadId())
        return nullptr;
    if (!fromHost || (b.hasText && host == b.text))
        return b.hasText ? b.data : nullptr;
    // Another program's text: handed out in a block the clipboard keeps until it changes.
    FreeReadLocked();
    HLOCAL block = LocalAlloc(LPTR, (host.size() + 1) * sizeof(WCHAR));
    if (!block)
        return nullptr;
    std::memcpy(block, host.data(), host.size() * sizeof(WCHAR));
    b.read = block;
    return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_UNICODETEXT)
        return FALSE;
    std::u16string host;
    if (ActiveBackend().GetClipboardText(&host) && !host.empty())
        return TRUE;
    auto lock = LockState();
    return Board().hasText ? TRUE : FALSE;
}
