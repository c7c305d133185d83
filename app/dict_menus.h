// The menus that name the catalogue's dictionaries: the Dictionary menu (its items, one per
// dictionary after "请选择辞典", and their check marks, which follow `selected`) and the browse
// pop-up (the selected dictionaries). Commands are those of ui/dict_commands.h. The menus
// belong to the window system and the catalogue to app/; nothing here keeps state.
#pragma once

#include <platform.h>

class CDictCatalog;

// Appends one item per dictionary to the Dictionary menu, in catalogue order: its name, its
// command (DictMenuCommand), checked when it is selected.
void ListDictionaries(HMENU dictMenu, const CDictCatalog& catalog);

// Toggles the dictionary at a position (CDictCatalog::ToggleDict) and sets its item's check
// mark from `selected`, which it follows even when opening failed; nothing when there is
// none. `dictMenu` may be none.
void ToggleDictionary(HMENU dictMenu, CDictCatalog& catalog, int position);

// Appends one item per selected dictionary to the pop-up: its name, command 50000 + id.
void FillBrowseMenu(HMENU popup, const CDictCatalog& catalog);
