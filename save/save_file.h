// Putting one saved block into a file so that a failure never costs what the file held.
//
// A new file is created and written; one that cannot be written whole is removed again.
// Appending writes after the file's last byte; when a write fails the file is cut back to its
// length before the append. Overwriting writes the block to a new file beside the old one (in
// its folder, with its permission bits; through a symbolic link, beside the link's target) and
// renames that over the old file only once every byte has reached the medium, so a failure
// leaves the old file exactly as it was.
#pragma once

#include <string>
#include <string_view>

// Writes `block` to `fileName` (a device path) as above. False when the file cannot be made,
// an existing one cannot be opened for writing, or a write fails or makes no progress (a full
// medium); the file is then as it was before the call.
bool SaveBlockToFile(const std::u16string& fileName, std::string_view block, bool append);
