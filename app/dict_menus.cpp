/*
 * Fills the menus from the catalogue and keeps the check marks in step with it, finding an item by
 * its command, which comes from the dictionary's id.
 */
#include "app/dict_menus.h"

#include "dict/catalog.h"
#include "ui/dict_commands.h"

void ListDictionaries(HMENU dictMenu, const CDictCatalog& catalog) {
    for (const auto& dict : catalog.dicts) {
        AppendMenuW(dictMenu, MF_STRING | (dict->selected ? MF_CHECKED : MF_UNCHECKED),
                    DictMenuCommand(dict->id), dict->name.c_str());
    }
}

void ToggleDictionary(HMENU dictMenu, CDictCatalog& catalog, int position) {
    CDict* dict = catalog.GetDict(position);
    if (!dict)
        return;
    // Toggled first, because the mark below is read from the new `selected`; the catalogue is
    // asked by position, the menu by id.
    catalog.ToggleDict(position);
    if (dictMenu) {
        CheckMenuItem(dictMenu, DictMenuCommand(dict->id),
                      MF_BYCOMMAND | (dict->selected ? MF_CHECKED : MF_UNCHECKED));
    }
}

void FillBrowseMenu(HMENU popup, const CDictCatalog& catalog) {
    for (const auto& dict : catalog.dicts) {
        if (dict->selected) {
            // A dictionary with id 3 gets command 50003.
            AppendMenuW(popup, MF_STRING, kBrowseMenuCommandFirst + static_cast<UINT>(dict->id),
                        dict->name.c_str());
        }
    }
}
