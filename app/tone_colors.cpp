#include "app/tone_colors.h"

#include <vector>

#include "keys/pinyin_line.h"
#include "textview/disp_text.h"
#include "ui/tone_colors.h"

void ColorPinyinLine(CDispText& text) {
    // The entry's text starts in the paragraph after the title's separator.
    CTextParagraph* line = nullptr;
    for (size_t i = 0; i + 1 < text.Paragraphs().size(); ++i) {
        if (text.Paragraphs()[i]->kind == 1) {
            line = text.Paragraphs()[i + 1].get();
            break;
        }
    }
    const std::string& content = text.Shown().shownContent;
    if (!line || line->kind != 0 || line->text.empty() || !line->style)
        return;
    std::vector<PinyinToneSpan> spans;
    if (!ReadPinyinTones(content.data(), content.data() + content.size(), spans) || spans.empty())
        return;
    // GBK gives one unit for each one-byte or two-byte character: the units of the
    // paragraph follow the bytes of the text one character at a time.
    std::vector<COLORREF> colors(line->text.size(), line->style->textColor);
    size_t span = 0;
    for (size_t byte = 0, unit = 0; byte < content.size() && unit < colors.size(); ++unit) {
        while (span < spans.size() && spans[span].end <= byte)
            ++span;
        if (span < spans.size() && spans[span].begin <= byte)
            colors[unit] = ToneColor(spans[span].tone);
        byte += static_cast<unsigned char>(content[byte]) >= 0x81 ? 2 : 1;
    }
    line->colors = std::move(colors);
    if (text.Window())
        InvalidateRect(text.Window(), nullptr, FALSE);
}
