/*
 * Keeps one waiting request and one flag, so that requests arriving in a burst share a single
 * posted message.
 */
#include "app/hand_over_queue.h"

#include <utility>

#include "app/app_state.h"

void QueueLookUp(HWND mainWindow, LookUpRequest request) {
    AppState& app = App();
    app.waitingLookUp = std::move(request);
    if (!app.lookUpPosted)
        app.lookUpPosted = PostMessageW(mainWindow, WM_APP_LOOK_UP, 0, 0) != FALSE;
}

LRESULT OnQueuedLookUp(HWND window, UINT, WPARAM, LPARAM) {
    AppState& app = App();
    // Cleared before LookUp runs, so that a request arriving meanwhile posts a message of its own.
    app.lookUpPosted = false;
    LookUpRequest request = std::exchange(app.waitingLookUp, LookUpRequest{});
    if (request.kind == LookUpRequest::None)
        return 0;
    SetForegroundWindow(window);
    LookUp(window, request);
    return 0;
}
