// The command numbers of the two menus that name dictionaries, by the dictionary's id (its
// position in the catalogue). The Dictionary menu's first 19 are 40100 + id; 40119 is its
// "请选择辞典" item, so the 20th dictionary on goes on from kDictMenuCommandMore, where no other
// command lies. The browse pop-up's are 50000 + id, for the first 40 dictionaries.
#pragma once

#include <platform/types.h>

constexpr UINT kDictMenuCommandFirst = 40100;
constexpr UINT kDictMenuCommandEnd = 40119;  // the "请选择辞典" item; not a dictionary
constexpr UINT kDictMenuCommandMore = 41000;
constexpr UINT kDictMenuCommandMoreEnd = 49000;
constexpr UINT kBrowseMenuCommandFirst = 50000;
constexpr UINT kBrowseMenuCommandEnd = 50040;

// The Dictionary menu's command of the dictionary with this id, and back (-1: no dictionary's).
UINT DictMenuCommand(int id);
int DictFromMenuCommand(UINT command);
