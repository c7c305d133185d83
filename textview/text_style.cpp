/*
 * Turns a description of a typeface into a GDI font on demand. Select builds the font once through
 * BuildFont and reuses it, and GetLineHeight caches its measurement in the same way. Changing the
 * description afterwards alters neither, so a style should be filled in before its first Select.
 */
#include "textview/text_style.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "config/app_config.h"

namespace {

// Unit by unit up to the terminator, letter case significant.
bool SameFace(const WCHAR* a, const WCHAR* b) {
    for (int i = 0; i < CTextStyle::kFaceUnits; ++i) {
        if (a[i] != b[i])
            return false;
        // Units after the terminator are not compared, so leftovers there cannot make equal names
        // differ.
        if (a[i] == 0)
            return true;
    }
    return true;
}

}  // namespace

CTextStyle::~CTextStyle() {
    DeleteFont();
}

bool CTextStyle::Equals(const CTextStyle& other) const {
    return SameFace(faceName, other.faceName) && pointSize == other.pointSize &&
           italic == other.italic && underline == other.underline && strikeOut == other.strikeOut &&
           charSet == other.charSet && backColor == other.backColor &&
           textColor == other.textColor && bold == other.bold;
}

void CTextStyle::CopyFrom(const CTextStyle& other) {
    std::memcpy(faceName, other.faceName, sizeof(faceName));
    pointSize = other.pointSize;
    italic = other.italic;
    underline = other.underline;
    strikeOut = other.strikeOut;
    charSet = other.charSet;
    backColor = other.backColor;
    textColor = other.textColor;
    bold = other.bold;
    clearType = other.clearType;
}

// The negative result asks GDI for a character height without internal leading: 12 points at 96
// dpi give 1152 / -72 = -16.
LONG CTextStyle::FontHeight(int32_t size, int dotsPerInch) {
    // FontSize can be edited by hand to any number, so the product is taken in 64 bits.
    int64_t height = int64_t{size} * dotsPerInch / -72;
    // A size of 2147483647 at 96 dpi gives -2863311529, which a 32-bit LONG cannot hold, so it
    // becomes -2147483648.
    height = std::clamp<int64_t>(height, std::numeric_limits<LONG>::min(),
                                 std::numeric_limits<LONG>::max());
    return static_cast<LONG>(height);
}

void CTextStyle::BuildFont(HDC dc) {
    LOGFONTW lf{};
    lf.lfHeight = FontHeight(pointSize, GetDeviceCaps(dc, LOGPIXELSY));
    lf.lfWeight = bold ? FW_BOLD : FW_DONTCARE;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfQuality = clearType ? CLEARTYPE_COMPAT_QUALITY : DEFAULT_QUALITY;
    std::memcpy(lf.lfFaceName, faceName, sizeof(lf.lfFaceName));
    font = CreateFontIndirectW(&lf);
}

BOOL CTextStyle::DeleteFont() {
    BOOL result = 0;
    if (font)
        result = DeleteObject(font);
    // Cleared even if DeleteObject fails, so the next Select builds a new font. The font must not
    // be selected in a DC at this point.
    font = nullptr;
    return result;
}

HGDIOBJ CTextStyle::Select(HDC dc) {
    if (!font)
        BuildFont(dc);
    // With no font, SelectObject returns null, which is why callers test the result before they
    // select it back.
    return SelectObject(dc, font);
}

int32_t CTextStyle::GetLineHeight(HDC dc) {
    // Zero means not yet measured, so a failed measurement is tried again at the next call.
    if (lineHeight == 0) {
        TEXTMETRICW metrics{};
        if (GetTextMetricsW(dc, &metrics))
            lineHeight = metrics.tmHeight;
    }
    return lineHeight;
}

void CTextStyle::LoadFromSettings(const CAppConfig& config) {
    const std::u16string& name = config.FontName;
    size_t units = std::min(name.size(), static_cast<size_t>(kFaceUnits - 1));
    // Clears what a longer earlier name left behind. At most 31 units are copied, so the last one
    // stays zero as the terminator.
    std::fill(std::begin(faceName), std::end(faceName), u'\0');
    std::copy_n(name.begin(), units, faceName);
    pointSize = config.FontSize;
    clearType = config.ClearType ? 1 : 0;
    charSet = config.FontCharset;
}
