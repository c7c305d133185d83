// The menus that name the catalogue's dictionaries: the Dictionary menu's items, their
// commands and check marks, and the browse pop-up.
#include <gtest/gtest.h>

#include "app/dict_menus.h"
#include "dict/catalog.h"
#include "test_files.h"
#include "ui/dict_commands.h"

namespace {

// Writes a complete, loadable dictionary (one entry) into `folder`.
void WriteDictionary(const std::string& folder, const std::string& descriptor,
                     const std::string& name, const std::string& selected = "") {
    qvtest::MakeDir(folder);
    qvtest::WriteFile(folder + "/i.idx", qvtest::FlatIndex({{0, 4, 0, 0}}));
    qvtest::WriteFile(folder + "/t.dat", std::string("word\0", 5));
    qvtest::WriteFile(folder + "/c.dat", std::string("text\0", 5));
    qvtest::WriteDescriptor(folder + "/" + descriptor, name, "i.idx", "t.dat", "c.dat", selected);
}

bool Checked(HMENU menu, UINT item, UINT by) {
    return (GetMenuState(menu, item, by) & MF_CHECKED) == MF_CHECKED;
}

TEST(DictMenus, ListedNumberedCheckedAndToggled) {
    qvtest::TempDir dir;
    for (int i = 0; i < 20; ++i) {
        char name[16];
        snprintf(name, sizeof name, "d%02d.ini", i);
        WriteDictionary(dir.host(), name, "D" + std::to_string(i), i == 1 ? "0" : "");
    }
    // A selected dictionary whose files cannot be opened is listed and checked all the same.
    qvtest::WriteDescriptor(dir.Host("z.ini"), "Missing", "none.idx", "none.dat", "none.dat");

    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kDictMenuCommandEnd, u"请选择辞典");
    CDictCatalog catalog;
    catalog.Scan(dir.device());
    ListDictionaries(menu, catalog);
    ASSERT_EQ(catalog.dicts.size(), 21u);
    ASSERT_EQ(GetMenuItemCount(menu), 22);
    EXPECT_EQ(GetMenuItemID(menu, 0), kDictMenuCommandEnd);
    // The 20th goes on past "请选择辞典" (40119), so that no two items share a command.
    EXPECT_EQ(GetMenuItemID(menu, 19), kDictMenuCommandFirst + 18);
    EXPECT_EQ(GetMenuItemID(menu, 20), kDictMenuCommandMore);
    EXPECT_EQ(GetMenuItemID(menu, 21), kDictMenuCommandMore + 1);
    for (int id : {0, 18, 19, 20, 500})
        EXPECT_EQ(DictFromMenuCommand(DictMenuCommand(id)), id);
    for (UINT command :
         {kDictMenuCommandEnd, 40099u, kDictMenuCommandMore - 1, kDictMenuCommandMoreEnd})
        EXPECT_EQ(DictFromMenuCommand(command), -1) << command;
    EXPECT_TRUE(Checked(menu, 1, MF_BYPOSITION));
    EXPECT_FALSE(Checked(menu, 2, MF_BYPOSITION));
    CDict* missing = catalog.GetDict(20);
    EXPECT_TRUE(missing->selected);
    EXPECT_FALSE(missing->opened);
    EXPECT_TRUE(Checked(menu, 21, MF_BYPOSITION));

    // Toggling opens and closes, and the check mark follows.
    ToggleDictionary(menu, catalog, 1);
    EXPECT_TRUE(catalog.GetDict(1)->opened);
    EXPECT_TRUE(Checked(menu, kDictMenuCommandFirst + 1, MF_BYCOMMAND));
    ToggleDictionary(menu, catalog, 0);
    EXPECT_FALSE(catalog.GetDict(0)->opened);
    EXPECT_FALSE(Checked(menu, kDictMenuCommandFirst + 0, MF_BYCOMMAND));
    ToggleDictionary(menu, catalog, 99);  // no such dictionary: nothing
    EXPECT_EQ(GetMenuItemCount(menu), 22);

    // The browse pop-up lists the selected ones in order, with 50000 + id.
    HMENU browse = CreatePopupMenu();
    FillBrowseMenu(browse, catalog);
    ASSERT_EQ(GetMenuItemCount(browse), 20);
    EXPECT_EQ(GetMenuItemID(browse, 0), kBrowseMenuCommandFirst + 1);
    EXPECT_EQ(GetMenuItemID(browse, 19), kBrowseMenuCommandFirst + 20);

    // While a search runs, a toggle changes the check mark at once, though the closing waits.
    catalog.SetSearchRunning(true);
    ToggleDictionary(menu, catalog, 2);
    EXPECT_TRUE(catalog.GetDict(2)->opened);
    EXPECT_FALSE(Checked(menu, kDictMenuCommandFirst + 2, MF_BYCOMMAND));
    catalog.SetSearchRunning(false);
    EXPECT_FALSE(catalog.GetDict(2)->opened);
    DestroyMenu(menu);
    DestroyMenu(browse);
}

}  // namespace
