/*
 * Switches the main window between the result list, the entry's text, the browse tree and the pad,
 * and keeps the menu bar's buttons in step. ShowView is the centre: the list and text buttons,
 * OpenEntry and the first press of the browse button go through it, and it makes the list, browse
 * and pad windows when they are first needed. The window handles are shared through AppState. The
 * search type and full-text handlers change g_appConfig and the menu's check marks together, then
 * save the settings.
 */
#include "app/views.h"

#include "app/app_state.h"
#include "app/dict_menus.h"
#include "app/pad_view.h"
#include "app/resource_ids.h"
#include "app/tone_colors.h"
#include "browse/browse_window.h"
#include "config/app_config.h"
#include "dict/catalog.h"
#include "results/result_list.h"
#include "textview/disp_text.h"

namespace {

// Indexed by the value of View in ShowView, so the order must follow that enumeration's.
const UINT kViewButtons[] = {IDM_VIEW_LIST, IDM_VIEW_TEXT, IDM_VIEW_BROWSE, IDM_VIEW_PAD};
constexpr int kBrowseMenuX = 100;
constexpr int kBrowseMenuY = 300;

LRESULT ButtonState(UINT command) {
    return SendMessageW(App().hwndMenuBar, TB_GETSTATE, command, 0);
}

void SetButtonState(UINT command, LRESULT state) {
    SendMessageW(App().hwndMenuBar, TB_SETSTATE, command, MAKELPARAM(LOWORD(state), 0));
}

// Asks the menu bar for its menu at each call; null while there is no bar or no menu.
HMENU MenuBarPopup(int position) {
    HWND bar = App().hwndMenuBar;
    if (!bar)
        return nullptr;
    auto menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0));
    return menu ? GetSubMenu(menu, position) : nullptr;
}

void ShowIfThere(HWND window, bool show) {
    if (window)
        ShowChild(window, show);
}

}  // namespace

HMENU DictionaryMenu() {
    return MenuBarPopup(0);
}
HMENU OptionsMenu() {
    return MenuBarPopup(1);
}

// Changes visibility only: the zero position and size are ignored because of SWP_NOMOVE and
// SWP_NOSIZE, and the stacking order stays.
void ShowChild(HWND window, bool show) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

void CreateResultList() {
    AppState& app = App();
    app.resultList = std::make_unique<CResultList>();
    app.resultList->Create(app.hInst, app.hwndMain, ViewArea(), IDC_RESULT_LIST);
    app.hwndResultList = app.resultList->Window();
    SetResultRowLook();
}

void SetResultRowLook() {
    AppState& app = App();
    if (!app.resultList)
        return;
    ResultRowLook look;
    // Tone colours are on when no settings are loaded, as in OpenEntry.
    look.toneColors = !g_appConfig || g_appConfig->ToneColors;
    // The dictionary's name tells rows apart only when several dictionaries are searched.
    size_t selected = 0;
    if (app.catalog) {
        for (const auto& dict : app.catalog->dicts)
            selected += dict->selected ? 1 : 0;
    }
    look.dictName = selected > 1;
    app.resultList->SetLook(look);
}

void OpenEntry(CDict* dict, int32_t titleOffset, int32_t contentOffset, bool takeFocus) {
    CDispText* text = DispText(App().hwndText);
    if (!dict || !text)
        return;
    CTextStyle style;
    if (g_appConfig)
        style.LoadFromSettings(*g_appConfig);
    // The order matters: ShowEntry lays the text out, and ColorPinyinLine colours a paragraph of
    // that layout, so it must come after.
    ShowEntry(*text, dict, titleOffset, contentOffset, style);
    if (!g_appConfig || g_appConfig->ToneColors)
        ColorPinyinLine(*text);
    ShowView(View::Text, takeFocus);
}

void ShowView(View view, bool takeFocus) {
    AppState& app = App();
    for (UINT button : kViewButtons)
        SetButtonState(button, ButtonState(button) & ~TBSTATE_CHECKED);
    HWND shown = nullptr;
    // Hidden here for the three other views, so their cases below need not deal with the pad.
    if (view != View::Pad)
        ShowIfThere(app.hwndPad, false);
    switch (view) {
        case View::List:
            if (!app.hwndResultList)
                CreateResultList();
            ShowIfThere(app.hwndBrowse, false);
            ShowIfThere(app.hwndText, false);
            shown = app.hwndResultList;
            break;
        case View::Text:
            ShowIfThere(app.hwndResultList, false);
            ShowIfThere(app.hwndBrowse, false);
            shown = app.hwndText;
            break;
        case View::Browse:
            if (!app.hwndBrowse) {
                app.hwndBrowse = CreateBrowseWindow(app.hInst, app.hwndMain, ViewArea(),
                                                    app.clientArea, app.catalog.get());
            }
            ShowIfThere(app.hwndResultList, false);
            ShowIfThere(app.hwndText, false);
            shown = app.hwndBrowse;
            break;
        case View::Pad:
            if (!app.hwndPad)
                app.hwndPad = CreatePadView();
            ShowIfThere(app.hwndResultList, false);
            ShowIfThere(app.hwndText, false);
            ShowIfThere(app.hwndBrowse, false);
            shown = app.hwndPad;
            break;
        default:
            return;
    }
    ShowIfThere(shown, true);
    if (shown && takeFocus)
        SetFocus(shown);
    UINT button = kViewButtons[static_cast<int>(view)];
    SetButtonState(button, ButtonState(button) | TBSTATE_CHECKED);
}

// The first press shows the tree; a press while its button is checked opens the menu of
// dictionaries instead. The check mark set by ShowView is what tells the two apart.
void OnBrowseCommand() {
    AppState& app = App();
    if (!(ButtonState(IDM_VIEW_BROWSE) & TBSTATE_CHECKED)) {
        ShowView(View::Browse);
        return;
    }
    // Made afresh at every opening, so that it lists the dictionaries open now.
    if (app.browseMenu)
        DestroyMenu(app.browseMenu);
    app.browseMenu = CreatePopupMenu();
    if (app.catalog)
        FillBrowseMenu(app.browseMenu, *app.catalog);
    // The position is in screen coordinates, and the browse window, as owner, receives the chosen
    // command.
    TrackPopupMenuEx(app.browseMenu, 0, kBrowseMenuX, kBrowseMenuY, app.hwndBrowse, nullptr);
}

void SetSearchType(int type) {
    g_appConfig->SearchType = type;
    // Every other value finds nothing and checks no item.
    HMENU options = OptionsMenu();
    static const UINT kTypeItems[] = {IDM_TYPE_AUTO,     IDM_TYPE_BEGINS, IDM_TYPE_EXACT,
                                      IDM_TYPE_CONTAINS, IDM_TYPE_PINYIN, IDM_TYPE_ENGLISH,
                                      IDM_TYPE_SENTENCE};
    // An item's type is its distance from IDM_TYPE_BEGINS, so that item stands for 0 and the next
    // number for 1; the cast to int turns an id below it into a negative type.
    for (UINT item : kTypeItems)
        CheckMenuItem(
            options, item,
            MF_BYCOMMAND |
                (static_cast<int>(item - IDM_TYPE_BEGINS) == type ? MF_CHECKED : MF_UNCHECKED));
}

void SetFullText(bool flag) {
    g_appConfig->SearchAll = flag;
    CheckMenuItem(OptionsMenu(), IDM_FULL_TEXT, MF_BYCOMMAND | (flag ? MF_CHECKED : MF_UNCHECKED));
}

LRESULT OnViewListCommand(HWND, UINT, HWND, UINT) {
    ShowView(View::List);
    return 0;
}

LRESULT OnViewTextCommand(HWND, UINT, HWND, UINT) {
    ShowView(View::Text);
    return 0;
}

LRESULT OnViewBrowseCommand(HWND, UINT, HWND, UINT) {
    OnBrowseCommand();
    return 0;
}

LRESULT OnSearchTypeCommand(HWND, UINT command, HWND, UINT) {
    // The same distance that SetSearchType compares, so the item clicked is the one that gets the
    // check mark.
    SetSearchType(static_cast<int>(command - IDM_TYPE_BEGINS));
    g_appConfig->Save();
    return 0;
}

LRESULT OnFullTextCommand(HWND, UINT, HWND, UINT) {
    // Toggles from the stored setting, not from the menu's check mark, which only mirrors it.
    SetFullText(!g_appConfig->SearchAll);
    g_appConfig->Save();
    return 0;
}
