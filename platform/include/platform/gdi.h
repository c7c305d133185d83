// Drawing: device contexts, pens, brushes, fonts, off-screen bitmaps, lines, rectangles, block
// transfers and text, in the handheld's 96-dpi pixel geometry.
//
// Objects (pens, brushes, fonts, bitmaps) belong to whoever created them and are freed with
// DeleteObject; a device context keeps what is selected into it usable even after that
// object's handle was deleted, so deleting a selected object never breaks later drawing. Stock
// objects are shared and never deleted. Every call refuses a stale or forged handle: drawing
// calls then return FALSE (0), creating calls NULL.
//
// Drawing happens on the thread that owns the device context; the font machinery underneath
// is safe to use from several threads at once.
#pragma once

#include "platform/types.h"

QV_DECLARE_HANDLE(HBRUSH);
QV_DECLARE_HANDLE(HPEN);
QV_DECLARE_HANDLE(HFONT);
QV_DECLARE_HANDLE(HBITMAP);

#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)((c)&0xFF))
#define GetGValue(c) ((BYTE)(((c) >> 8) & 0xFF))
#define GetBValue(c) ((BYTE)(((c) >> 16) & 0xFF))
#define CLR_INVALID 0xFFFFFFFFu

// ---- Stock objects ----------------------------------------------------------------------

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// A shared object of the layer; NULL for an unknown index.
HGDIOBJ GetStockObject(int index);

// ---- Pens and brushes -------------------------------------------------------------------

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5

// A solid brush of one colour.
HBRUSH CreateSolidBrush(COLORREF color);
// A pen; styles other than PS_NULL draw solid. Width 0 draws one pixel wide.
HPEN CreatePen(int style, int width, COLORREF color);

// ---- Fonts ------------------------------------------------------------------------------

#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define GB2312_CHARSET 134

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define CLEARTYPE_COMPAT_QUALITY 6

struct LOGFONTW {
    LONG lfHeight;  // < 0: character height in pixels; > 0: cell height; 0: 12 pixels
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];  // need not be terminated within the array
};
typedef LOGFONTW* LPLOGFONTW;

// A font as described; any face name (or none) and any height give a usable font: an unknown
// face is replaced by the device's Song face and the height is clamped. NULL only when
// `logfont` is NULL or the handle table is full.
HFONT CreateFontIndirectW(const LOGFONTW* logfont);

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRICW* LPTEXTMETRICW;

// ---- Bitmaps and device contexts --------------------------------------------------------

// A memory device context with a 1 x 1 bitmap selected; `dc` may be NULL. Freed with DeleteDC.
HDC CreateCompatibleDC(HDC dc);
// A w x h bitmap, black; 0 x 0 gives a 1 x 1 bitmap. NULL for negative or absurd sizes.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Frees a memory device context (window contexts are released by their owner). The objects
// selected into it are not deleted.
BOOL DeleteDC(HDC dc);

// Selects a pen, brush, font or bitmap (memory contexts only) and returns the object it
// replaces, or NULL on failure (the context then keeps what it had).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Frees an object; stock objects are left alone (TRUE). FALSE for an unknown handle.
BOOL DeleteObject(HGDIOBJ object);

#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
int GetDeviceCaps(HDC dc, int index);

// ---- Colours and modes ------------------------------------------------------------------

#define TRANSPARENT 1
#define OPAQUE 2

// Each returns the previous value, or CLR_INVALID / 0 for a bad context.
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

// ---- Lines, rectangles and block transfers ----------------------------------------------

// The current position becomes (x, y); `previous` receives the old one.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// A line with the pen from the current position to (x, y), that end point left out; the
// current position becomes (x, y).
BOOL LineTo(HDC dc, int x, int y);
// Fills left..right-1 x top..bottom-1 with `brush`; an empty rectangle paints nothing.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// Outlines with the pen and fills the inside with the brush; the right and bottom edges are
// excluded.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);

#define SRCCOPY 0x00CC0020u
#define PATCOPY 0x00F00021u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u
// Copies cx x cy pixels from (sx, sy) of `src` to (x, y) of `dst` (SRCCOPY), or fills with
// the brush, black or white (PATCOPY, BLACKNESS, WHITENESS; `src` unused). Clipped to the
// destination's clip and to both surfaces. FALSE for another operation.
BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, DWORD rop);

// ---- Text -------------------------------------------------------------------------------

#define ETO_OPAQUE 0x0002u
#define ETO_CLIPPED 0x0004u

// Draws `count` units of `text` with the text's cell top-left at (x, y). ETO_OPAQUE fills
// `rect` with the background colour first; ETO_CLIPPED keeps the text inside `rect`. In
// OPAQUE mode the text's own cells are filled with the background colour as well. `dx`, when
// given, holds the advance of each unit.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);

// The size of the first `count` units (width = the sum of their advances, height = the
// font's tmHeight). With `fit`, it receives how many units' running advance stays within
// `maxExtent`; `partial`, when given, receives the running advance after each unit.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, INT* fit, INT* partial,
                           SIZE* size);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);

// The device's line breaking, for text broken into lines of a width: how many of the `count`
// units of `text` the line takes when only the first `fit` of them fit into it (fit < count,
// as GetTextExtentExPointW measures it). A run of letters (Latin, accented, Greek, Cyrillic),
// digits and apostrophes is one word; a line may end after spaces, after a hyphen or a slash,
// and between any two other characters (Chinese), except that a line never begins with
// closing punctuation (、。，．：；？！）」』】〕”’ and , . : ; ? ! ) ] }) nor ends with
// opening punctuation (（「『【〔“‘ and ( [ {). Spaces at the break go with the line without
// counting against its width, so the result may pass `fit`. When no break lies within the
// fitting units (a word longer than the line), the line takes 0 units if `mayBeEmpty`, else
// breaks by character: `fit` units, at least one, never between the two units of a
// surrogate pair. Returns 0 for a bad argument.
int QvLineBreak(LPCWSTR text, int count, int fit, BOOL mayBeEmpty);

#define DT_TOP 0x0000u
#define DT_LEFT 0x0000u
#define DT_CENTER 0x0001u
#define DT_RIGHT 0x0002u
#define DT_VCENTER 0x0004u
#define DT_BOTTOM 0x0008u
#define DT_SINGLELINE 0x0020u
#define DT_NOCLIP 0x0100u
#define DT_CALCRECT 0x0400u
#define DT_NOPREFIX 0x0800u
// One line of text placed in `rect` (left, centred or right; top, centred or bottom) and
// clipped to it unless DT_NOCLIP. `count` -1 means up to the terminating zero. DT_CALCRECT
// only sets rect's right and bottom to the text's size. Returns the text's height, 0 on
// failure. Line breaks are drawn as glyphs like any other unit and "&" is no prefix.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);
