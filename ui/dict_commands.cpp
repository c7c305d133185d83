#include "ui/dict_commands.h"

namespace {
constexpr int kLow = static_cast<int>(kDictMenuCommandEnd - kDictMenuCommandFirst);
}  // namespace

UINT DictMenuCommand(int id) {
    if (id < kLow)
        return kDictMenuCommandFirst + static_cast<UINT>(id);
    return kDictMenuCommandMore + static_cast<UINT>(id - kLow);
}

int DictFromMenuCommand(UINT command) {
    if (command >= kDictMenuCommandFirst && command < kDictMenuCommandEnd)
        return static_cast<int>(command - kDictMenuCommandFirst);
    if (command >= kDictMenuCommandMore && command < kDictMenuCommandMoreEnd)
        return kLow + static_cast<int>(command - kDictMenuCommandMore);
    return -1;
}
