// Writing a file anew without ever leaving it half written: the new bytes go to a temporary
// file beside the old one, in the same folder, which then takes the old one's name in one
// rename.
#pragma once

#include <platform.h>

#include <string>
#include <string_view>

// Creates a new, empty file beside `target` (in its folder, named after it with a suffix
// that no other caller of this process picks at the same time), open for writing. Returns it
// and its device path in `path`; INVALID_HANDLE_VALUE (with the system's error) when the folder
// takes no new file.
HANDLE CreateFileBeside(const std::u16string& target, std::u16string& path);

// Writes all of `bytes` at the file's position. False at the first write that fails or
// writes nothing, which a full medium does: waiting for progress there would never end.
bool WriteAllBytes(HANDLE file, std::string_view bytes);

// The device path of the file `file` is open on, after every symbolic link, or `fallback`
// when the system cannot tell. Replacing that file keeps a link that leads to it a link.
std::u16string RealPathOf(HANDLE file, const std::u16string& fallback);
