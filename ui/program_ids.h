// The numbers of the program's resources, commands and controls, and the notification its
// views send the main window. The views and the main window share them; nothing here has state.
#pragma once

#include <platform.h>

#include <cstdint>

// Strings.
constexpr UINT IDS_APP_TITLE = 1;        // "Quelvar", the main window's title
constexpr UINT IDS_APP_CLASS = 3;        // "Tobrim", the main window's class
constexpr UINT IDS_OPTIONS = 104;        // "选项"
constexpr UINT IDS_DICTIONARY = 40004;   // "辞典"
constexpr UINT IDS_GUIDE_FIRST = 40017;  // the user's guide, in three strings
constexpr UINT IDS_GUIDE_LAST = 40019;

// Icon, bitmap, accelerators, menus, dialogs.
constexpr UINT IDI_APP = 101;
constexpr UINT IDB_MENUBAR = 107;  // five 16 x 16 images: list, page, tree, diskette, pen
constexpr UINT IDR_ACCELERATORS = 3;
constexpr UINT IDR_MENUBAR = 102;  // the menu-bar resource and its menu
constexpr UINT IDD_ABOUT = 103;
constexpr UINT IDD_SAVE = 113;

// Commands of the menu bar, its menus and the accelerators.
constexpr UINT IDM_CLOSE = 1;             // Ctrl+Q
constexpr UINT IDM_OPTIONS_MENU = 40001;  // the drop-down buttons' own commands
constexpr UINT IDM_DICT_MENU = 40002;
constexpr UINT IDM_ABOUT = 40003;       // "关于", Ctrl+A
constexpr UINT IDM_SELECT_ALL = 40006;  // the text display's tap-and-hold menu
constexpr UINT IDM_COPY = 40007;
constexpr UINT IDM_LOOK_UP = 40009;  // "查词": the selected text looked up
constexpr UINT IDM_SAVE = 40008;
constexpr UINT IDM_VIEW_LIST = 40010;
constexpr UINT IDM_VIEW_TEXT = 40011;
constexpr UINT IDM_VIEW_BROWSE = 40012;
constexpr UINT IDM_VIEW_PAD = 40013;      // the handwriting pad
constexpr UINT IDM_FOCUS_SEARCH = 40015;  // Ctrl+L, F6, Escape: to the search box
constexpr UINT IDM_SEARCH = 40014;        // the search button
constexpr UINT IDM_TYPE_BEGINS = 400;     // "正常"
constexpr UINT IDM_TYPE_EXACT = 401;      // "精确"
constexpr UINT IDM_TYPE_CONTAINS = 402;   // "包含"
constexpr UINT IDM_FULL_TEXT = 403;       // "全文检索"
constexpr UINT IDM_TYPE_AUTO = 410;       // "自动": the type is the command less 400
constexpr UINT IDM_TYPE_PINYIN = 411;     // "拼音"
constexpr UINT IDM_TYPE_ENGLISH = 412;    // "英文"
constexpr UINT IDM_TYPE_SENTENCE = 413;   // "句子"
constexpr UINT IDM_CHOOSE_DICT = 40119;   // "请选择辞典", does nothing

// Controls.
constexpr int IDC_SEARCH_BOX = 2000;
constexpr int IDC_SEARCH_BUTTON = 40014;
constexpr int IDC_RESULT_LIST = 108;
constexpr int IDC_PAD = 109;  // the handwriting pad and its two buttons
constexpr int IDC_PAD_BACK = 110;
constexpr int IDC_PAD_CLEAR = 111;
constexpr int IDC_ABOUT_VERSION = 1009;
constexpr int IDC_SAVE_FILENAME = 1001;
constexpr int IDC_SAVE_BROWSE = 1002;
constexpr int IDC_SAVE_USE_TITLE = 1003;
constexpr int IDC_SAVE_OVERWRITE = 1005;
constexpr int IDC_SAVE_APPEND = 1007;

// The notifications a view sends its parent (WM_NOTIFY, wParam the view's control id or 0). To
// have an entry opened in the text display: the header's code is QVN_OPENENTRY and the record
// an NMOPENENTRY. The record lives only for the send; the dictionary belongs to the catalogue.
class CDict;
constexpr UINT QVN_OPENENTRY = 1000;
struct NMOPENENTRY {
    NMHDR hdr;
    CDict* dict;
    int32_t titleOffset;
    int32_t contentOffset;
};

// The text display asks its parent to look a text up as the search box's Enter would (its
// "查词"): WM_NOTIFY with the code QVN_LOOKUPTEXT and an NMLOOKUPTEXT, whose zero-terminated
// text (the selection, trimmed) lives only for the send.
constexpr UINT QVN_LOOKUPTEXT = 1001;
struct NMLOOKUPTEXT {
    NMHDR hdr;
    const WCHAR* text;
};

// The notification the handwriting pad sends its parent (WM_NOTIFY, wParam the pad's control
// id) when the user picks a candidate: the header's code is QVN_PICKCHAR and the record an
// NMPICKCHAR holding the character, zero-terminated. The record lives only for the send.
constexpr UINT QVN_PICKCHAR = 1002;
struct NMPICKCHAR {
    NMHDR hdr;
    WCHAR text[16];
};
