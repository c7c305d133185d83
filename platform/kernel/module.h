// The program's own path, with an override for tests that run a program from a temporary
// program directory.
#pragma once

#include <string>

namespace qv {

// Makes GetModuleFileNameW return `devicePath` (empty: the real executable's path again).
void SetModulePathOverride(const std::u16string& devicePath);

}  // namespace qv
