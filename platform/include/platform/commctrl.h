// The common controls and the shell services around them: the report-style list view
// ("SysListView32"), the menu bar at the bottom of the screen with its buttons and menus,
// pop-up menus, activation handling and tap-and-hold recognition.
//
// Ownership: a list view keeps only its columns, its item count (owner data) and its selection;
// it asks its parent for every text it paints (LVN_GETDISPINFOW). A menu bar owns the menu it
// loaded from its resource (SHCMBM_GETMENU hands it out, never to be destroyed by the caller)
// and the images added with CommandBar_AddBitmap. Records passed in are only read during the
// call; their size fields are never checked. Failures: creating calls return FALSE/NULL,
// messages to a control return -1 or 0 as noted beside each.
#pragma once

#include "platform/menu.h"
#include "platform/types.h"
#include "platform/user.h"

// ---- Notifications ------------------------------------------------------------------------

// The header every WM_NOTIFY record starts with; WM_NOTIFY's wParam is the control id.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;

// Notifications every common control may send.
#define NM_FIRST (0u - 0u)
#define NM_CUSTOMDRAW (NM_FIRST - 12)

// NM_CUSTOMDRAW: the control asks its parent, in stages, whether it draws parts itself. The
// parent's answer is a CDRF_ value, returned from WM_NOTIFY.
#define CDDS_PREPAINT 0x00000001u
#define CDDS_ITEM 0x00010000u
#define CDDS_ITEMPREPAINT (CDDS_ITEM | CDDS_PREPAINT)

#define CDRF_DODEFAULT 0x00000000u
#define CDRF_SKIPDEFAULT 0x00000004u
#define CDRF_NOTIFYITEMDRAW 0x00000020u

#define CDIS_SELECTED 0x0001u
#define CDIS_FOCUS 0x0010u

struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC hdc;               // the control's paint DC, its font selected
    RECT rc;               // CDDS_PREPAINT: the client area; an item: its row
    DWORD_PTR dwItemSpec;  // an item's index
    UINT uItemState;       // an item's CDIS_ bits
    LPARAM lItemlParam;    // an item's data (a list view without owner data)
};
typedef NMCUSTOMDRAW* LPNMCUSTOMDRAW;

// Registers the window classes of this header ("SysListView32"). Safe to call more than once.
void InitCommonControls();

// ---- List view ----------------------------------------------------------------------------

#define WC_LISTVIEWW u"SysListView32"

#define LVS_REPORT 0x0001u
#define LVS_SINGLESEL 0x0004u
#define LVS_OWNERDATA 0x1000u
#define LVS_NOCOLUMNHEADER 0x4000u

#define LVS_EX_FULLROWSELECT 0x00000020u

#define LVM_FIRST 0x1000
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)      // -> the number of items
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)    // -> TRUE; the selection is cleared
#define LVM_GETNEXTITEM (LVM_FIRST + 12)      // (start, LVNI_) -> index or -1
#define LVM_GETITEMRECT (LVM_FIRST + 14)      // (index, RECT*) -> TRUE; the row, client coords
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)    // (index, 0) -> TRUE, FALSE for a bad index
#define LVM_GETTOPINDEX (LVM_FIRST + 39)      // -> the first row shown
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)  // -> rows that fit wholly
#define LVM_GETITEMSTATE (LVM_FIRST + 44)     // (index, mask) -> LVIS_ bits
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)     // (count, 0) -> TRUE; owner data only
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)  // (mask, style) -> the old style
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)  // -> the extended style
#define LVM_INSERTITEMW (LVM_FIRST + 77)               // (0, LVITEMW*) -> the new index or -1
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)             // (index, LVCOLUMNW*) -> the new index or -1

#define LVNI_ALL 0x0000u
#define LVNI_SELECTED 0x0002u

#define LVIF_TEXT 0x0001u
#define LVIF_IMAGE 0x0002u
#define LVIF_PARAM 0x0004u
#define LVIF_STATE 0x0008u

#define LVIS_FOCUSED 0x0001u
#define LVIS_SELECTED 0x0002u

// Text that the list view asks its parent for (LVN_GETDISPINFOW) instead of keeping it.
#define LPSTR_TEXTCALLBACKW ((LPWSTR)(intptr_t)-1)

struct LVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
typedef LVITEMW* LPLVITEMW;

#define LVCF_FMT 0x0001u
#define LVCF_WIDTH 0x0002u
#define LVCF_TEXT 0x0004u
#define LVCF_SUBITEM 0x0008u

#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002

struct LVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
};
typedef LVCOLUMNW* LPLVCOLUMNW;

#define LVN_FIRST (0u - 100u)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_GETDISPINFOW (LVN_FIRST - 77)

// LVN_ITEMCHANGED: sent once when a tap or a key selects another row (uNewState has
// LVIS_SELECTED, uChanged LVIF_STATE).
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
typedef NMLISTVIEW* LPNMLISTVIEW;

// LVN_GETDISPINFOW: item.pszText points at a buffer of item.cchTextMax (260) units, holding an
// empty text; the parent fills it (or points pszText at its own text).
struct NMLVDISPINFOW {
    NMHDR hdr;
    LVITEMW item;
};

#define LV_DISPINFO_TEXT_MAX 260

// NM_CUSTOMDRAW from a list view, once a paint: CDDS_PREPAINT; CDRF_SKIPDEFAULT then leaves the
// whole paint to the parent, CDRF_NOTIFYITEMDRAW asks for each row shown. CDDS_ITEMPREPAINT,
// for each row the paint covers, before any text of it is asked for: CDRF_SKIPDEFAULT means
// the parent drew the row within nmcd.rc (the list then asks for none of its texts); otherwise
// the list draws it, an unselected row in clrText on clrTextBk (which the parent may change).
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iSubItem;
};
typedef NMLVCUSTOMDRAW* LPNMLVCUSTOMDRAW;

// ---- Menu bar -----------------------------------------------------------------------------

#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08

#define TBSTYLE_BUTTON 0x00
#define TBSTYLE_SEP 0x01
#define TBSTYLE_CHECK 0x02
#define TBSTYLE_DROPDOWN 0x08
#define TBSTYLE_AUTOSIZE 0x10

// Buttons are addressed by command id (wParam). TB_SETSTATE's lParam low word is the new
// state; it returns TRUE, FALSE for an unknown command. TB_GETSTATE returns the state or -1.
#define TB_SETSTATE (WM_USER + 17)
#define TB_GETSTATE (WM_USER + 18)

// -> the menu bar's menu (owned by the menu bar).
#define SHCMBM_GETMENU (WM_USER + 402)

struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;  // the menu-bar resource
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;  // receives the menu bar
    COLORREF clrBk;
};
typedef SHMENUBARINFO* PSHMENUBARINFO;

// The menu bar's place on the screen.
#define QV_MENUBAR_TOP 294
#define QV_MENUBAR_HEIGHT 26

// Creates the menu bar from its resource as a window owned by hwndParent, at (0, 294)-(240,
// 320); stores it in hwndMB. With nBmpId and cBmpImages the bar starts with those 16 x 16
// images (as CommandBar_AddBitmap adds them); dwFlags and clrBk are not used. FALSE (hwndMB
// NULL) when the resource or the parent is missing.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

// Adds `count` images of width x height from bitmap resource `bitmapId`, cut from its left
// edge, to the menu bar's image list. Returns the index of the first image added, or -1.
int CommandBar_AddBitmap(HWND menuBar, HINSTANCE instance, int bitmapId, int count, int width,
                         int height);

// ---- Pop-up menus -------------------------------------------------------------------------

#define TPM_LEFTALIGN 0x0000u
#define TPM_TOPALIGN 0x0000u
#define TPM_CENTERALIGN 0x0004u
#define TPM_RIGHTALIGN 0x0008u
#define TPM_VCENTERALIGN 0x0010u
#define TPM_BOTTOMALIGN 0x0020u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u

struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
};
typedef TPMPARAMS* LPTPMPARAMS;

// Shows a pop-up menu at screen point (x, y) and lets the user choose with the stylus or the
// keys; returns when the menu closes. The chosen command is posted to `owner` as WM_COMMAND;
// with TPM_RETURNCMD it is returned instead (0 when nothing was chosen). Without TPM_RETURNCMD
// the result is TRUE when a command was chosen. An empty or bad menu returns FALSE at once.
// `params` (an area to keep clear) is not used.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);

// ---- Activation and settings --------------------------------------------------------------

struct SHACTIVATEINFO {
    DWORD cbSize;
    HWND hwndLastFocus;
    UINT fSipUp : 1;
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
};

// Keep the activation record up to date (active flag, last focus); they never move or resize
// a window. TRUE when handled, FALSE for a NULL record.
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info,
                        DWORD flags);
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// ---- Tap-and-hold -------------------------------------------------------------------------

// The answer is always returned, as SHRG_RETURNCMD asks; nothing is sent to the parent.
#define SHRG_RETURNCMD 0x00000001u

#define GN_CONTEXTMENU 1000

struct SHRGINFO {
    DWORD cbSize;
    HWND hwndClient;
    POINT ptDown;  // client coordinates of hwndClient
    DWORD dwFlags;
};
typedef SHRGINFO* PSHRGINFO;

// Called on stylus-down: waits on the device clock for up to 500 ms while the stylus stays
// within 5 pixels of ptDown. Returns GN_CONTEXTMENU when it is still held then (at once for a
// press made with the right button), 0 as soon as it lifts or moves further; the messages that
// ended the wait stay queued.
DWORD SHRecognizeGesture(SHRGINFO* info);
