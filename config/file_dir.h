// Path helpers shared by the settings and the dictionary catalogue.
#pragma once

#include <string>

// The path up to and including its last backslash; a path without a backslash comes back
// whole, an empty path gives an empty string.
std::u16string GetFileDir(const std::u16string& path);
