// Menus as plain data: pop-up menus with string items, separators, check marks and nested
// pop-ups. Drawing and tracking a menu belong to the controls; this is only the model they
// read. A menu owns its sub-menus: DestroyMenu frees them with it.
#pragma once

#include "platform/types.h"

#define MF_STRING 0x0000u
#define MF_ENABLED 0x0000u
#define MF_UNCHECKED 0x0000u
#define MF_BYCOMMAND 0x0000u
#define MF_GRAYED 0x0001u
#define MF_DISABLED 0x0002u
#define MF_CHECKED 0x0008u
#define MF_POPUP 0x0010u
#define MF_BYPOSITION 0x0400u
#define MF_SEPARATOR 0x0800u

// Creates an empty pop-up menu. NULL on failure.
HMENU CreatePopupMenu();

// Appends an item. With MF_POPUP, `idOrPopup` is the HMENU of a sub-menu, which the menu then
// owns. With MF_SEPARATOR the text is ignored. FALSE for a bad menu.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);

// Sets or clears the check mark of an item found by command (searching sub-menus too) or by
// position. Returns the item's previous check state (MF_CHECKED or MF_UNCHECKED), or -1 when
// there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);

// Makes an item found by command (searching sub-menus too) or by position chosen again
// (MF_ENABLED) or shown grey and not chosen (MF_GRAYED, MF_DISABLED). Returns the item's
// previous MF_GRAYED and MF_DISABLED flags, or -1 when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);

// The sub-menu at a position, or NULL when that item is not a pop-up.
HMENU GetSubMenu(HMENU menu, int position);

// The state flags (MF_CHECKED, MF_GRAYED, MF_POPUP, MF_SEPARATOR) of an item found by command
// or by position, or (UINT)-1 when there is none.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// The number of items, or -1 for a bad menu.
int GetMenuItemCount(HMENU menu);

// The command of the item at a position; (UINT)-1 for a pop-up item or no item.
UINT GetMenuItemID(HMENU menu, int position);

// Copies an item's text (cut to `size` - 1 units, always terminated when `size` > 0) and
// returns the number of units copied; with `buffer` NULL returns the text's length. 0 when
// there is no such item.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags);

// Frees the menu and its sub-menus. FALSE for a bad menu.
BOOL DestroyMenu(HMENU menu);
