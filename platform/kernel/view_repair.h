// Keeping mapped views readable when their files shrink. A read of a page that the file no
// longer covers raises SIGBUS; for a page of a registered view the handler puts zero pages in
// place of the rest of the view and lets the read go on, and marks the view damaged. A SIGBUS
// anywhere else goes to the handler that was there before ours (the system's default, or a
// sanitizer's), which is put back first, so every other fault ends the process as it would
// have without us.
#pragma once

#include <cstddef>

namespace qv {

// Adds a view of `size` bytes at `view` to the registered views (installing the handler at
// the first call). False when the table of views is full: the view then works as before, but
// a shrinking file ends the process.
bool RegisterView(const void* view, size_t size);
// Takes a view out of the table; called before it is unmapped.
void UnregisterView(const void* view);

}  // namespace qv
