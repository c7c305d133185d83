// The entry on show in the text display, recorded as it was read when it was shown: the save
// command writes these bytes, also after its dictionary has been closed.
#pragma once

#include <string>

struct ShownEntry {
    std::u16string shownTitle;  // at most 1023 units; empty until an entry has been shown
    std::string shownTitleGbk;  // the title's bytes as the dictionary stores them
    std::string shownDictName;  // the dictionary's name in GBK, at most 511 bytes
    std::string shownContent;   // the text's bytes as the dictionary stores them
};
