// WM_COPYDATA between processes, and the host's selection.
//
// A process that is sent data for one of its windows by another process takes it on the
// single-instance registry's thread, which must never wait for the window's thread: it copies
// the bytes, posts them to the window as a message of the layer's own, and answers at once.
// Dispatching that message on the window's thread hands the data to the window procedure as
// WM_COPYDATA and frees the copy.
#include <cstring>
#include <memory>
#include <vector>

#include "backend/backend.h"
#include "platform.h"
#include "shell/instance_protocol.h"
#include "shell/instance_registry.h"
#include "user/copy_data.h"

namespace qv {
namespace {

static_assert(kMaxCopyDataBytes == kMaxCopyBytes, "one limit on both sides of the socket");

struct PostedData {
    ULONG_PTR dwData = 0;
    std::vector<unsigned char> bytes;
};

}  // namespace

BOOL ServeCopyData(HWND window, uint64_t dwData, const unsigned char* bytes, size_t size) {
    if (size > kMaxCopyDataBytes || !IsWindow(window) || GetParent(window) != nullptr)
        return FALSE;
    auto posted = std::make_unique<PostedData>();
    posted->dwData = static_cast<ULONG_PTR>(dwData);
    posted->bytes.assign(bytes, bytes + size);
    if (!PostMessageW(window, kPostedCopyData, 0, reinterpret_cast<LPARAM>(posted.get())))
        return FALSE;
    posted.release();  // the message's now
    return TRUE;
}

LRESULT DispatchPostedCopyData(HWND window, LPARAM lParam,
                               LRESULT (*call)(HWND, const COPYDATASTRUCT&)) {
    std::unique_ptr<PostedData> posted(reinterpret_cast<PostedData*>(lParam));
    if (!posted)
        return 0;
    COPYDATASTRUCT data{posted->dwData, static_cast<DWORD>(posted->bytes.size()),
                        posted->bytes.empty() ? nullptr : posted->bytes.data()};
    return call(window, data);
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
