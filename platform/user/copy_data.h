// The layer's side of WM_COPYDATA from other processes (user/copy_data.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform.h"

namespace qv {

// The message that carries data posted by ServeCopyData; lParam owns the copy until it is
// dispatched.
constexpr UINT kPostedCopyData = 0xC0DA;

// On the registry's thread: queues a copy of the data for a top-level window of ours. FALSE
// when there is no such window or the data is too long.
BOOL ServeCopyData(HWND window, uint64_t dwData, const unsigned char* bytes, size_t size);

// On the window's thread: hands posted data to `call` as a COPYDATASTRUCT and frees it.
LRESULT DispatchPostedCopyData(HWND window, LPARAM lParam,
                               LRESULT (*call)(HWND, const COPYDATASTRUCT&));

}  // namespace qv
