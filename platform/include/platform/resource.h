// The layer's resource format. A program declares its resources as constant data in its own
// source and registers the table once, before the resource calls of platform/user.h read it:
//
//     static const QvStringResource kStrings[] = {{1, u"Quelvar"}, {3, u"Tobrim"}};
//     static const QvResourceTable kResources = {kStrings, std::size(kStrings), ...};
//     QV_REGISTER_RESOURCES(kResources);
//
// The layer keeps pointers into the table, never copies: the data must stay alive (static)
// for the life of the process. Every count is the number of elements of its array.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

struct QvStringResource {
    UINT id;
    const WCHAR* text;
};

// An icon or bitmap as pixels, row-major, 0x00RRGGBB; a pixel equal to kQvTransparentPixel
// lets what lies below show through (icons only).
constexpr uint32_t kQvTransparentPixel = 0xFF000000u;
struct QvImageResource {
    UINT id;
    int width;
    int height;
    const uint32_t* pixels;  // width * height values
};

// One entry of an accelerator table: fVirt (FVIRTKEY, FSHIFT, FCONTROL, FALT), the key (a VK_
// code with FVIRTKEY, else a character) and the command sent with WM_COMMAND.
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
struct QvAcceleratorResource {
    UINT id;
    const ACCEL* entries;
    size_t count;
};

// A menu item: flags of platform/menu.h (MF_STRING, MF_SEPARATOR, MF_CHECKED, MF_GRAYED,
// MF_POPUP); a pop-up item lists its sub-menu's items in `popup`/`popupCount`.
struct QvMenuItemResource {
    UINT flags;
    UINT id;
    const WCHAR* text;
    const QvMenuItemResource* popup;
    size_t popupCount;
};
struct QvMenuResource {
    UINT id;
    const QvMenuItemResource* items;
    size_t count;
};

// The menu-bar resource: the menu whose pop-ups its drop-down buttons open, and its buttons
// in order. `image` is an index into the bitmap added to the bar, or -1 for a text button;
// `popupIndex` the position of the button's pop-up in the menu, or -1 for a plain button.
struct QvMenuBarButtonResource {
    int image;
    UINT command;
    BYTE state;  // TBSTATE_ flags
    BYTE style;  // TBSTYLE_ flags
    const WCHAR* text;
    int popupIndex;
};
struct QvMenuBarResource {
    UINT id;
    UINT menuId;
    const QvMenuBarButtonResource* buttons;
    size_t count;
};

// A dialog template in dialog units. An item's class is a window class name ("BUTTON",
// "STATIC", "EDIT", "COMBOBOX", ...); `imageId` names an icon for a static icon item (else 0).
struct QvDialogItemResource {
    DWORD style;
    DWORD exStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
    const WCHAR* className;
    const WCHAR* text;
    UINT imageId;
};
struct QvDialogResource {
    UINT id;
    DWORD style;
    DWORD exStyle;
    short x;
    short y;
    short cx;
    short cy;
    const WCHAR* caption;
    const WCHAR* fontFace;
    WORD pointSize;
    const QvDialogItemResource* items;
    size_t count;
};

struct QvResourceTable {
    const QvStringResource* strings;
    size_t stringCount;
    const QvImageResource* icons;
    size_t iconCount;
    const QvImageResource* bitmaps;
    size_t bitmapCount;
    const QvAcceleratorResource* accelerators;
    size_t acceleratorCount;
    const QvMenuResource* menus;
    size_t menuCount;
    const QvMenuBarResource* menuBars;
    size_t menuBarCount;
    const QvDialogResource* dialogs;
    size_t dialogCount;
};

// Makes `table` the program's resources (a later call replaces the earlier table). The
// table's contents are checked: a null array with a non-zero count, a null text or pixel
// pointer, or a negative image size make the call fail (false) and keep the earlier table.
bool QvRegisterResources(const QvResourceTable* table);

// Registers a table while the program starts, from the file that defines it.
#define QV_REGISTER_RESOURCES(table) \
    [[maybe_unused]] static const bool qv_resources_registered_ = QvRegisterResources(&(table))

// Looks-ups for the layer's controls and shell (menu bar, dialogs, icons): NULL when absent.
const QvDialogResource* QvFindDialogResource(UINT id);
const QvMenuBarResource* QvFindMenuBarResource(UINT id);
const QvImageResource* QvFindBitmapResource(UINT id);
// The image behind an icon handle from LoadIconW, or NULL for a stale or forged handle.
const QvImageResource* QvIconImage(HICON icon);
