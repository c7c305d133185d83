// Writing files so that a failure never leaves half of them: the two steps the settings file
// and the saved entries share.
#pragma once

#include <platform/kernel.h>

#include <string>
#include <string_view>

// Writes all of `bytes` at the file's position. False at the first write that fails or writes
// nothing, which a full medium does: waiting for progress there would never end.
bool WriteAllBytes(HANDLE file, std::string_view bytes);

// Creates a new, empty file beside `target` (a device path), named after it, and returns it
// open for writing with its path in `path`; INVALID_HANDLE_VALUE when the folder takes no new
// file. The caller closes the handle and renames or deletes the file.
HANDLE CreateFileBeside(const std::u16string& target, std::u16string& path);
