// Writes an entry on show (as the text display recorded it) as one GBK block to a file:
//
//   A1 BE, title, A1 BF 0D 0A        the title in 【】
//   37 hyphens, CR LF
//   the text exactly as the dictionary stores it, then CR LF
//   37 hyphens, CR LF
//   A1 BE, dictionary name, A1 BF 0D 0A
//
// A new file is created in either mode; an existing file is replaced by one that holds the
// block, or, with `append`, the block goes right after its last byte. A save that fails
// leaves the file as it was (SaveBlockToFile).
#pragma once

#include <string>

#include "textview/shown_entry.h"

// Saves `entry` to `fileName` (a device path; a bare name is relative to the process's current
// directory). Does nothing while no entry has been shown (an empty shownTitle). When the file
// cannot be opened, or a write fails or makes no progress (a full medium), the file is left as
// it was and the message box "保存文件失败" titled "注意" tells the user.
void SaveShownEntry(const ShownEntry& entry, const std::u16string& fileName, bool append);
