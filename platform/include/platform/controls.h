// The basic controls and dialogs: the "Edit", "COMBOBOX", "Button" and "Static" window
// classes, modal dialogs from RT_DIALOG templates, the shell's dialog set-up, message boxes
// and the file-save dialog.
//
// The control classes exist from the first CreateWindowExW on; a control keeps its own text
// and state and is driven by its messages, the stylus and the keys. Every call here refuses a
// stale or forged window handle (FALSE, 0, NULL or -1 as stated per call) and keeps nothing
// the caller passed in beyond the call (a dialog copies its template while it starts).
#pragma once

#include "platform/resource.h"
#include "platform/types.h"
#include "platform/user.h"

// ---- Messages the controls and dialogs share -------------------------------------------

#define WM_NEXTDLGCTL 0x0028
#define WM_GETDLGCODE 0x0087
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303

// WM_GETDLGCODE results: what a control wants the dialog to leave to it.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// ---- Edit -------------------------------------------------------------------------------

#define ES_LEFT 0x0000
#define ES_AUTOHSCROLL 0x0080

#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_REPLACESEL 0x00C2
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_GETLIMITTEXT 0x00D5

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_MAXTEXT 0x0501

// ---- Combobox ---------------------------------------------------------------------------

#define CBS_DROPDOWN 0x0002
#define CBS_AUTOHSCROLL 0x0040

#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158

#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

#define CBN_SELCHANGE 1
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8

// ---- Button -----------------------------------------------------------------------------

#define BS_PUSHBUTTON 0x0000
#define BS_DEFPUSHBUTTON 0x0001
#define BS_CHECKBOX 0x0002
#define BS_AUTOCHECKBOX 0x0003
#define BS_RADIOBUTTON 0x0004
#define BS_AUTORADIOBUTTON 0x0009
#define BS_TYPEMASK 0x000F

#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5

#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

#define BN_CLICKED 0

// ---- Static -----------------------------------------------------------------------------

#define SS_LEFT 0x0000
#define SS_CENTER 0x0001
#define SS_RIGHT 0x0002
#define SS_ICON 0x0003
#define SS_TYPEMASK 0x001F

#define STM_SETICON 0x0170
#define STM_GETICON 0x0171

// ---- Dialogs ----------------------------------------------------------------------------

#define DS_SETFONT 0x0040
#define DS_MODALFRAME 0x0080
#define DS_CENTER 0x0800

#define IDOK 1
#define IDCANCEL 2

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// A dialog's own values (GetWindowLongW / SetWindowLongW).
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8

// A dialog procedure returns TRUE for a message it handled (for WM_INITDIALOG: TRUE lets the
// dialog put the focus on its first tab stop), FALSE to leave it to the dialog's default.
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// The layer's dialog template is its dialog resource (platform/resource.h), as LoadResource
// and LockResource give it for RT_DIALOG.
typedef QvDialogResource DLGTEMPLATEW;
typedef const DLGTEMPLATEW* LPCDLGTEMPLATEW;

// Runs a modal dialog: creates it and its items from the template (dialog units through the
// template's font), sends WM_INITDIALOG with `param`, and runs the messages of the thread
// until EndDialog. The owner (its top-level window) is disabled meanwhile; stylus input
// outside the dialog is ignored; the focus goes back where it was. Returns EndDialog's
// result, or -1 when the template is missing or the dialog cannot be created.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC dialogProc, LPARAM param);
// The same with the dialog resource `name` (MAKEINTRESOURCEW(id)).
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC dialogProc,
                        LPARAM param);
// Ends a modal dialog once its procedure returns; FALSE for a window that is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
// As GetWindowTextW on the item; 0 (and an empty buffer) when there is no such item.
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size);
// SendMessageW to the item; 0 when there is no such item.
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Converts a rectangle from the dialog's units to pixels; FALSE for a window that is no
// dialog.
BOOL MapDialogRect(HWND dialog, LPRECT rect);

// ---- The shell's dialog set-up ----------------------------------------------------------

#define SHIDIM_FLAGS 0x0001

#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010

struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};
typedef SHINITDLGINFO* PSHINITDLGINFO;

// Fits a dialog to the device: SHIDIF_SIZEDLGFULLSCREEN (and SHIDIF_SIZEDLG) give it the
// screen below the taskbar strip, (0, 26)-(240, 320); SHIDIF_DONEBUTTON makes the strip show
// an OK button that sends IDOK to the dialog while it is in front; SHIDIF_SIPDOWN lowers the
// input panel (the device has none, so nothing moves). FALSE for a null record or a window
// that is no dialog.
BOOL SHInitDialog(PSHINITDLGINFO info);

// ---- Message boxes ----------------------------------------------------------------------

#define MB_OK 0x00000000u
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK

// A small modal dialog with the caption, the text wrapped to the screen and an OK button; the
// owner (may be NULL) is disabled while it shows. Every type shows OK only. Returns IDOK once
// closed (by OK, Enter, Escape or the taskbar's OK), 0 when it cannot be shown.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// ---- The file-save dialog ---------------------------------------------------------------

#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
    DWORD lStructSize;  // never checked
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
};
typedef OPENFILENAMEW* LPOPENFILENAMEW;

#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003
#define CDERR_INITIALIZATION 0x0002

// A modal full-screen dialog listing the folder's sub-folders and the files matching the
// chosen filter, with a name field, OK and Cancel. Starts in the folder of lpstrFile's text
// when that names one, else in the current directory (or lpstrInitialDir). On OK, lpstrFile
// receives the chosen device path (the default extension added once when the name has none)
// and TRUE is returned; Cancel, or a path that does not fit nMaxFile, gives FALSE (see
// CommDlgExtendedError). With OFN_PATHMUSTEXIST a name in a missing folder is refused with a
// message and the dialog stays. No question is asked about an existing file.
BOOL GetSaveFileNameW(LPOPENFILENAMEW info);
// Why the last GetSaveFileNameW of the thread returned FALSE: 0 for Cancel.
DWORD CommDlgExtendedError();
