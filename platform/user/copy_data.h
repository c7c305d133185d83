// The layer's side of WM_COPYDATA from other processes (user/copy_data.cpp).
//
// Data handed over by another process waits for its window in a small mailbox of the layer,
// at most kMaxWaitingCopyData at a time: when a flood fills it, a newer request takes the place
// of the oldest, so memory stays bounded however fast others hand data over. One wake-up
// message at a time stands in the window's queue for the whole mailbox. Dispatching it hands
// the waiting data to the window procedure, oldest first, as WM_COPYDATA, but never inside a
// modal loop (user/modal.h): data that arrives while a box, a dialog or a menu is open waits
// until the outermost one has ended.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform.h"

namespace qv {

// The wake-up message of a window's mailbox (its wParam and lParam are 0).
constexpr UINT kPostedCopyData = 0xC0DA;
constexpr size_t kMaxWaitingCopyData = 16;

// On the registry's thread: puts a copy of the data into the mailbox of a top-level window of
// ours, never waiting for the window's thread. FALSE when there is no such window or the data
// is too long.
BOOL ServeCopyData(HWND window, uint64_t dwData, const unsigned char* bytes, size_t size);

// On the window's thread, for the wake-up message: calls `call` with each datum that waited
// when it began (newer ones get a wake-up message of their own, behind the input that came
// meanwhile), unless the thread runs a modal loop.
void DeliverWaitingCopyData(HWND window, LRESULT (*call)(HWND, const COPYDATASTRUCT&));

// Called when the calling thread's outermost modal loop has ended: the mailboxes that were
// woken during it are woken again.
void ResumeCopyDataAfterModalLoop();

// How many data wait in the mailbox of `window`.
size_t WaitingCopyDataCount(HWND window);

}  // namespace qv
