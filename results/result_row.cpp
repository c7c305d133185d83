#include "results/result_row.h"

#include <algorithm>

#include "dict/dict.h"
#include "keys/pinyin_line.h"
#include "ui/tone_colors.h"

namespace {

constexpr int kIndent = 2;  // text starts this far inside the row, as the list's own does
constexpr int kGap = 6;     // between the title, the pinyin and the sense
constexpr COLORREF kPinyinColor = RGB(0x60, 0x60, 0x60);  // pinyin without tone colours
constexpr COLORREF kGlossColor = RGB(0x48, 0x48, 0x48);
constexpr COLORREF kNameColor = RGB(0x80, 0x80, 0x80);
constexpr char16_t kEllipsis = u'\u2026';
// The GBK bytes that begin the line of traditional forms our builder writes.
constexpr std::string_view kTraditionalMark = "\xB7\xB1\xCC\xE5\xA3\xBA";  // "繁体："
constexpr size_t kMaxTitleUnits = LV_DISPINFO_TEXT_MAX - 1;

std::u16string FromGbk(std::string_view gbk) {
    if (gbk.empty())
        return {};
    const int units =
        MultiByteToWideChar(CP_GBK, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(std::max(units, 0)), u'\0');
    if (units > 0)
        MultiByteToWideChar(CP_GBK, 0, gbk.data(), static_cast<int>(gbk.size()), out.data(), units);
    return out;
}

// At most `bytes` bytes of GBK text, never half a double-byte character.
std::string_view CutGbk(std::string_view gbk, size_t bytes) {
    size_t at = 0;
    while (at < gbk.size()) {
        const size_t size = static_cast<unsigned char>(gbk[at]) >= 0x81 ? 2 : 1;
        if (at + size > bytes)
            break;
        at += size;
    }
    return gbk.substr(0, std::min(at, gbk.size()));
}

// The widths of the first 1, 2, ... units of `text`, as the layer measures them.
std::vector<INT> RunningWidths(HDC dc, std::u16string_view text) {
    std::vector<INT> widths(text.size());
    INT fit = 0;
    SIZE size{};
    GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), INT32_MAX, &fit,
                          widths.data(), &size);
    return widths;
}

// Draws `text` at x in `color`, cut with "…" where it would pass `right`; returns the x after
// it, or `right` when it was cut (nothing more then fits).
int DrawCut(HDC dc, int x, int y, int right, std::u16string_view text, COLORREF color) {
    if (text.empty() || x >= right)
        return x;
    SetTextColor(dc, color);
    const std::vector<INT> widths = RunningWidths(dc, text);
    if (widths.back() <= right - x) {
        ExtTextOutW(dc, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
        return x + widths.back();
    }
    SIZE ellipsis{};
    GetTextExtentPoint32W(dc, &kEllipsis, 1, &ellipsis);
    size_t fit = 0;
    while (fit < text.size() && widths[fit] + ellipsis.cx <= right - x)
        ++fit;
    if (fit > 0 && text[fit - 1] >= 0xD800 && text[fit - 1] <= 0xDBFF)
        --fit;  // never half a surrogate pair
    std::u16string cut(text.substr(0, fit));
    cut += kEllipsis;
    ExtTextOutW(dc, x, y, 0, nullptr, cut.data(), static_cast<UINT>(cut.size()), nullptr);
    return right;
}

}  // namespace

std::u16string GlossOf(std::string_view text) {
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    const bool pinyin = IsPinyinLine(text.data(), text.data() + text.size());
    bool first = true;
    std::string_view line;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        line = text.substr(at, end - at);
        at = end + 1;
        const bool skip = (first && pinyin) || line.empty() ||
                          line.substr(0, kTraditionalMark.size()) == kTraditionalMark;
        first = false;
        if (!skip)
            break;
        line = {};
    }
    // A leading "1. " numbers the senses of an entry that has several.
    size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    if (pinyin && digits > 0 && digits + 1 < line.size() && line[digits] == '.' &&
        line[digits + 1] == ' ')
        line.remove_prefix(digits + 2);
    std::u16string gloss = FromGbk(CutGbk(line, 2 * kGlossUnits));
    for (char16_t& c : gloss) {
        if (c < u' ')
            c = u' ';  // a tab or another control character
    }
    if (gloss.size() > kGlossUnits)
        gloss.resize(kGlossUnits);
    return gloss;
}

ResultRowText ReadResultRow(const SearchHit& hit) {
    ResultRowText row;
    if (!hit.dict)
        return row;
    // At most titleLength characters, as the title column's text (one or two bytes each).
    const size_t units =
        std::min(static_cast<size_t>(std::max(hit.titleLength, 0)), kMaxTitleUnits);
    std::string_view title = hit.dict->GetTitle(hit.titleOffset);
    row.title = FromGbk(CutGbk(title, 2 * units));
    if (row.title.size() > units)
        row.title.resize(units);
    if (!hit.dict->opened)
        return row;
    bool inPlace = false;
    std::string_view text = hit.dict->GetContentInPlace(hit.contentOffset, inPlace);
    thread_local std::string read;
    if (!inPlace) {
        hit.dict->ReadContent(hit.contentOffset, read);
        text = read;
    }
    row.pinyin = MarkedPinyinLine(text.data(), text.data() + text.size(), &row.runs);
    row.gloss = GlossOf(text);
    return row;
}

void DrawResultRow(HDC dc, const RECT& rc, const ResultRowText& text, std::u16string_view dictName,
                   bool selected, const ResultRowLook& look) {
    HBRUSH band = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    FillRect(dc, &rc, band);
    DeleteObject(band);
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int y = rc.top + (rc.bottom - rc.top - metrics.tmHeight) / 2;
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHTTEXT);
    auto ink = [&](COLORREF color) { return selected ? highlight : color; };

    int right = rc.right - kIndent;
    if (look.dictName && !dictName.empty()) {
        const int column = rc.right - kRowNameWidth;
        SIZE size{};
        GetTextExtentPoint32W(dc, dictName.data(), static_cast<int>(dictName.size()), &size);
        const int x = std::max(column, right - static_cast<int>(size.cx));
        DrawCut(dc, x, y, right, dictName, ink(kNameColor));
        right = column - kIndent;
    }
    int x =
        DrawCut(dc, rc.left + kIndent, y, right, text.title, ink(GetSysColor(COLOR_WINDOWTEXT)));
    if (!text.pinyin.empty() && x < right) {
        x += kGap;
        size_t at = 0;
        for (size_t i = 0; i <= text.runs.size() && x < right; ++i) {
            // The text before each syllable (spaces, letters standing for themselves), then
            // the syllable in its tone's colour.
            const size_t begin = i < text.runs.size() ? text.runs[i].begin : text.pinyin.size();
            const std::u16string_view pinyin(text.pinyin);
            x = DrawCut(dc, x, y, right, pinyin.substr(at, begin - at), ink(kPinyinColor));
            if (i == text.runs.size())
                break;
            const PinyinRun& run = text.runs[i];
            const COLORREF tone = look.toneColors ? ToneColor(run.tone) : kPinyinColor;
            x = DrawCut(dc, x, y, right, pinyin.substr(run.begin, run.end - run.begin), ink(tone));
            at = run.end;
        }
    }
    if (!text.gloss.empty() && x < right)
        DrawCut(dc, x + kGap, y, right, text.gloss, ink(kGlossColor));
}
