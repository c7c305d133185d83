// The basic control classes ("Edit", "COMBOBOX", "Button", "Static") exist in every process,
// as the program expects: the window code registers them before the first window is made.
#pragma once

namespace qv {

// Registers the basic control classes and the dialog classes once per process; later calls
// do nothing. Must not be called with the window system's lock held.
void RegisterBasicControlClasses();

}  // namespace qv
