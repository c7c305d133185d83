// The data behind a menu handle: its items in order. Shared with the code that draws and
// tracks menus.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel/handle_table.h"
#include "platform/menu.h"

namespace qv {

struct MenuItem {
    UINT flags = 0;  // MF_CHECKED, MF_GRAYED, MF_POPUP, MF_SEPARATOR
    UINT id = 0;
    std::u16string text;
    HMENU popup = nullptr;  // owned sub-menu for MF_POPUP items
};

struct Menu {
    std::vector<MenuItem> items;
};

HandleTable<Menu>& MenuTable();

// The menu a handle names, or null.
std::shared_ptr<Menu> LookUpMenu(HMENU menu);

}  // namespace qv
