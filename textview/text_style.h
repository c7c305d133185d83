// How one piece of the text display is drawn: face, size, attributes, character set, colours,
// weight and rendering quality, with the font made from that description.
//
// A style owns its font: it is created at the first Select and deleted with the style (or by
// DeleteFont). Styles are never copied as objects; the text display compares templates with
// Equals and copies their description with CopyFrom into a style of its own. The line height
// is measured once per style, at the first GetLineHeight, and kept.
#pragma once

#include <platform.h>

#include <cstdint>

class CAppConfig;

class CTextStyle {
  public:
    static constexpr int kFaceUnits = 32;  // at most 31 units and a terminator

    // The description.
    WCHAR faceName[kFaceUnits] = {};
    int32_t pointSize = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = GB2312_CHARSET;
    COLORREF backColor = 0xFFFFFF;
    COLORREF textColor = 0x000000;
    uint8_t bold = 0;
    uint8_t clearType = 1;
    // Derived state: the measured height in pixels (0 until measured) and the font.
    int32_t lineHeight = 0;
    HFONT font = nullptr;

    CTextStyle() = default;
    ~CTextStyle();
    CTextStyle(const CTextStyle&) = delete;
    CTextStyle& operator=(const CTextStyle&) = delete;

    // True when the descriptions match; clearType, lineHeight and font take no part.
    bool Equals(const CTextStyle& other) const;
    // Copies the description (faceName to clearType); lineHeight and font stay as they are.
    void CopyFrom(const CTextStyle& other);
    // Creates the font for `dc`'s resolution and stores it in `font`, even when that fails
    // (font stays none and the next Select tries again). Called only while font is none.
    void BuildFont(HDC dc);
    // Deletes the font; returns DeleteObject's result, or 0 when there was none.
    BOOL DeleteFont();
    // Selects the font into `dc` (building it first if needed) and returns the object it
    // replaced, for the caller to select back. Without a font, `dc` keeps its own.
    HGDIOBJ Select(HDC dc);
    // The font's tmHeight in `dc`, measured at the first call and then kept. The caller
    // selects this style first.
    int32_t GetLineHeight(HDC dc);
    // Face (at most 31 units of FontName, the setting itself unchanged), size, ClearType and
    // character set from the settings; every other member keeps its value.
    void LoadFromSettings(const CAppConfig& config);

    // The LOGFONTW height for `pointSize` at `dotsPerInch`: pointSize x dpi / -72, truncated
    // toward zero and held within LONG's range.
    static LONG FontHeight(int32_t pointSize, int dotsPerInch);
};
