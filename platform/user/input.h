// Handing input to the window system: backends (through the input thread's wait) and the test
// kit deliver device events here; they become messages for the windows' threads.
#pragma once

#include "backend/backend.h"

namespace qv {

// Routes one event (stylus to the window under it or the capture window, keys to the focus).
// Safe from any thread; never runs a window procedure itself.
void DeliverInput(const BackendEvent& event);

}  // namespace qv
