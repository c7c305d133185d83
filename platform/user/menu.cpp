// Menus as data. Menus are used from one thread in practice, but the handle table keeps each
// call safe anyway.
#include <algorithm>

#include "platform/kernel.h"
#include "user/menu_model.h"

namespace qv {

// Keeps menus as item vectors in one handle table and serves the menu calls through it. A call
// turns its handle into a shared pointer first; the calls on a single item mostly go through
// FindItem, which searches by command or picks by position. A pop-up item stores only its
// sub-menu's handle, so going down a level takes another lookup, and DestroyMenu walks the items
// to take the whole tree out of the table. An unknown handle or item shows in the return value:
// null, 0, FALSE or -1, depending on the call.
HandleTable<Menu>& MenuTable() {
    // Never destroyed: objects with static lifetime may still close handles at exit.
    static auto* table = new HandleTable<Menu>(HandleKind::Menu);
    return *table;
}

std::shared_ptr<Menu> LookUpMenu(HMENU menu) {
    return MenuTable().Get(reinterpret_cast<uintptr_t>(menu));
}

namespace {

// Finds an item by command (depth first through sub-menus) or by position.
MenuItem* FindItem(HMENU handle, UINT item, UINT flags, int depth = 0) {
    std::shared_ptr<Menu> menu = LookUpMenu(handle);
    // The depth limit ends the descent even if sub-menus form a loop; depth 32 is the last level
    // searched.
    if (!menu || depth > 32)
        return nullptr;
    // A position counts from 0 in this menu alone, separators and pop-ups included; sub-menus are
    // not entered.
    if (flags & MF_BYPOSITION) {
        return item < menu->items.size() ? &menu->items[item] : nullptr;
    }
    for (MenuItem& entry : menu->items) {
        // Separators keep an id too, so they are skipped by kind: command 0 must not find one.
        // With duplicate ids the first in depth-first order wins, so an item inside a sub-menu
        // comes before later items of its parent.
        if (!(entry.flags & (MF_POPUP | MF_SEPARATOR)) && entry.id == item)
            return &entry;
        if (entry.flags & MF_POPUP) {
            if (MenuItem* found = FindItem(entry.popup, item, flags, depth + 1))
                return found;
        }
    }
    return nullptr;
}

}  // namespace
}  // namespace qv

using namespace qv;

HMENU CreatePopupMenu() {
    uintptr_t handle = MenuTable().Add(std::make_shared<Menu>());
    return reinterpret_cast<HMENU>(handle);
}

BOOL AppendMenuW(HMENU handle, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    std::shared_ptr<Menu> menu = LookUpMenu(handle);
    if (!menu) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    MenuItem item;
    // Only state and kind bits are stored; others, such as MF_BYPOSITION, are dropped.
    item.flags = flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_POPUP | MF_SEPARATOR);
    if (flags & MF_POPUP) {
        item.popup = reinterpret_cast<HMENU>(idOrPopup);
        // A pop-up must name a live menu other than this one. The test comes before the push, so a
        // refused append leaves the menu as it was.
        if (!LookUpMenu(item.popup) || item.popup == handle) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    } else {
        item.id = static_cast<UINT>(idOrPopup);
    }
    if (!(flags & MF_SEPARATOR) && text)
        item.text = text;
    menu->items.push_back(std::move(item));
    return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* entry = FindItem(menu, item, flags);
    if (!entry)
        return static_cast<DWORD>(-1);
    // Read before the bit is overwritten: the result is 0 or MF_CHECKED, and -1 stays free for "no
    // such item".
    DWORD previous = entry->flags & MF_CHECKED;
    entry->flags = (entry->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* entry = FindItem(menu, item, flags);
    if (!entry)
        return -1;
    const UINT states = MF_GRAYED | MF_DISABLED;
    UINT previous = entry->flags & states;
    // Both state bits are replaced together, so flags with neither of them enable the item.
    entry->flags = (entry->flags & ~states) | (flags & states);
    return static_cast<BOOL>(previous);
}

HMENU GetSubMenu(HMENU handle, int position) {
    std::shared_ptr<Menu> menu = LookUpMenu(handle);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size())
        return nullptr;
    const MenuItem& item = menu->items[position];
    return (item.flags & MF_POPUP) ? item.popup : nullptr;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* entry = FindItem(menu, item, flags);
    if (!entry)
        return static_cast<UINT>(-1);
    UINT state = entry->flags;
    if (state & MF_POPUP) {
        // As usual for pop-up items: the sub-menu's item count in the high byte.
        int count = GetMenuItemCount(entry->popup);
        // A sub-menu of 3 items adds 0x0300. The max turns the -1 of a destroyed sub-menu into 0,
        // where the mask would have made it 255.
        state |= static_cast<UINT>(std::max(count, 0) & 0xFF) << 8;
    }
    return state;
}

int GetMenuItemCount(HMENU handle) {
    std::shared_ptr<Menu> menu = LookUpMenu(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU handle, int position) {
    std::shared_ptr<Menu> menu = LookUpMenu(handle);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& item = menu->items[position];
    return (item.flags & MF_POPUP) ? static_cast<UINT>(-1) : item.id;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags) {
    MenuItem* entry = FindItem(menu, item, flags);
    if (!entry)
        return 0;
    // A null buffer asks for the length, without the closing zero.
    if (!buffer)
        return static_cast<int>(entry->text.size());
    if (size <= 0)
        return 0;
    // One place is kept for the closing zero: "Settings" into a buffer of 5 copies 4 characters
    // and returns 4.
    size_t copied = std::min(entry->text.size(), static_cast<size_t>(size - 1));
    std::copy_n(entry->text.begin(), copied, buffer);
    buffer[copied] = 0;
    return static_cast<int>(copied);
}

BOOL DestroyMenu(HMENU handle) {
    // The handle goes first, so a sub-menu that leads back here finds nothing and the recursion
    // ends; the shared pointer keeps the items alive for the walk below.
    std::shared_ptr<Menu> menu = MenuTable().Remove(reinterpret_cast<uintptr_t>(handle));
    if (!menu) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    for (const MenuItem& item : menu->items) {
        if (item.flags & MF_POPUP)
            DestroyMenu(item.popup);
    }
    return TRUE;
}
