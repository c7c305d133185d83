// The text display's document: its paragraphs and the style cache they draw with.
#include <string>
#include <vector>

#include "config/gbk_text.h"
#include "textview/disp_text.h"

// The device context goes before the bitmap: the bitmap is still selected into it, and GDI does
// not delete a selected bitmap. Handles that were never created are null and skipped.
CDispText::~CDispText() {
    if (memoryDC)
        DeleteDC(memoryDC);
    if (memoryBitmap)
        DeleteObject(memoryBitmap);
    if (backgroundBrush)
        DeleteObject(backgroundBrush);
    if (popupMenu)
        DestroyMenu(popupMenu);
}

// Must come before the first MakeOffscreen, which sizes the bitmap from this rectangle and does so
// only once.
void CDispText::Attach(HWND window, const RECT& area) {
    hwnd = window;
    paintArea = area;
}

void CDispText::Clear() {
    paragraphs.clear();  // before the styles they refer to
    styles.clear();
    selStart = {0, 0};
    selEnd = {0, 0};
}

// The caller's `newLine` decides for the first piece only. "a\r\nb" gives "a" with that flag, then
// "b" on a new line; an LF without a CR before it stays in its piece.
void CDispText::AddText(bool newLine, const CTextStyle& style, WCHAR* text) {
    if (!text || !*text) {
        if (newLine)
            AddParagraph(newLine, style, nullptr);
        return;
    }
    WCHAR* piece = text;
    for (WCHAR* c = text; *c; ++c) {
        if (*c != u'\r')
            continue;
        *c = 0;
        AddParagraph(newLine, style, piece);
        if (c[1] == u'\n')
            ++c;
        piece = c + 1;
        newLine = true;
    }
    // Also when the rest is empty: a text that ends with a line break ends with a blank line.
    AddParagraph(newLine, style, piece);
}

void CDispText::AddGbkText(bool newLine, const CTextStyle& style, const char* text) {
    if (!text || !*text) {
        AddText(newLine, style, nullptr);
        return;
    }
    // AddText writes zeros over the CRs, so it works on this local copy and the caller's text
    // stays as it was.
    std::u16string wide = Utf16FromGbk(text);
    AddText(newLine, style, wide.data());
}

void CDispText::AddSeparator() {
    auto separator = std::make_unique<CTextParagraph>();
    separator->kind = 1;
    paragraphs.push_back(std::move(separator));
}

void CDispText::AddParagraph(bool newLine, const CTextStyle& style, const WCHAR* text) {
    CTextStyle* cached = FindOrAddStyle(style);
    auto paragraph = std::make_unique<CTextParagraph>();
    paragraph->SetText(newLine, cached, text);
    paragraphs.push_back(std::move(paragraph));
}

// The returned pointer survives growth of the vector, since only the owning pointers move, not the
// styles; it dangles after Clear.
CTextStyle* CDispText::FindOrAddStyle(const CTextStyle& style) {
    for (const auto& cached : styles) {
        if (cached->Equals(style))
            return cached.get();
    }
    auto copy = std::make_unique<CTextStyle>();
    copy->CopyFrom(style);
    styles.push_back(std::move(copy));
    return styles.back().get();
}
