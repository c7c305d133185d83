// Shared helpers of the basic controls, and the registration of their classes.
#include "controls/control_util.h"

#include <algorithm>
#include <mutex>

#include "gdi/device_context.h"

namespace qv::controls {

// SendMessageW returns only after the parent has handled the message, and that handler may destroy
// the control. Callers must not assume the window still exists afterwards.
void NotifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (!parent)
        return;
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

// The buffer has one extra unit for the terminator, which the final resize drops again. Clamping
// the copied count to the measured length keeps that resize in range if the second call returns
// less or fails.
std::u16string WindowText(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::clamp(got, 0, length)));
    return text;
}

// The size counts the terminator: "hello" with size 4 stores "hel" plus the zero and returns 3.
// Size 0 or a null buffer writes nothing, not even a terminator.
LRESULT CopyTextToBuffer(const std::u16string& text, WPARAM size, LPARAM buffer) {
    auto* out = reinterpret_cast<WCHAR*>(buffer);
    if (!out || size == 0)
        return 0;
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::copy_n(text.data(), n, out);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

// Works directly on the caller's text and font. True means the message is finished and `result` is
// its answer; false leaves `result` untouched, so the caller must handle the message itself. The
// font handle is only stored, and the previous one is not deleted.
bool HandleCaptionMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                          std::u16string& text, HFONT& font, LRESULT& result) {
    switch (message) {
        case WM_SETTEXT: {
            const auto* value = reinterpret_cast<const WCHAR*>(lParam);
            text = value ? value : u"";
            InvalidateRect(window, nullptr, FALSE);
            result = TRUE;
            return true;
        }
        case WM_GETTEXT:
            result = CopyTextToBuffer(text, wParam, lParam);
            return true;
        case WM_GETTEXTLENGTH:
            result = static_cast<LRESULT>(text.size());
            return true;
        case WM_SETFONT:
            font = reinterpret_cast<HFONT>(wParam);
            // The low word of lParam is the sender's redraw flag; without it the new font shows at
            // the next paint.
            if (LOWORD(lParam))
                InvalidateRect(window, nullptr, FALSE);
            result = 0;
            return true;
        case WM_GETFONT:
            result = reinterpret_cast<LRESULT>(font);
            return true;
        default:
            return false;
    }
}

// Callers must keep the returned value as their new top, since it may differ from the one passed
// in. With 10 items and 4 rows, a top of 8 becomes 6; when all items fit it becomes 0.
int UpdateListScroll(HWND list, int top, int count, int rows) {
    top = std::clamp(top, 0, std::max(0, count - rows));
    SCROLLINFO si{sizeof(si),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, count - 1),
                  static_cast<UINT>(rows),
                  top,
                  0};
    SetScrollInfo(list, SB_VERT, &si, TRUE);
    InvalidateRect(list, nullptr, FALSE);
    return top;
}

void FillColor(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FrameColor(HDC dc, const RECT& r, COLORREF color) {
    // Needed because each strip is one pixel thick by itself, so an empty rectangle would still
    // leave marks outside its bounds.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    FillColor(dc, RECT{r.left, r.top, r.right, r.top + 1}, color);
    FillColor(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, color);
    FillColor(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, color);
    FillColor(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, color);
}

void DrawIconImage(HDC hdc, int x, int y, HICON icon) {
    const QvImageResource* image = QvIconImage(icon);
    auto dc = gdi::GetDc(hdc);
    if (!image || !dc || !dc->surface || image->width <= 0 || image->height <= 0)
        return;
    Surface& s = *dc->surface;
    RECT clip = gdi::DrawableRect(*dc);
    for (int iy = 0; iy < image->height; ++iy) {
        // The origin turns context coordinates into the surface coordinates that the clip is
        // compared in.
        int sy = dc->origin.y + y + iy;
        if (sy < clip.top || sy >= clip.bottom)
            continue;
        for (int ix = 0; ix < image->width; ++ix) {
            int sx = dc->origin.x + x + ix;
            if (sx < clip.left || sx >= clip.right)
                continue;
            uint32_t p = image->pixels[static_cast<size_t>(iy) * image->width + ix];
            if (p == kQvTransparentPixel)
                continue;
            s.FillDevice(sx, sy, sx + 1, sy + 1, p & 0x00FFFFFFu);  // a block at any scale
        }
    }
}

// A null font leaves the context's current font selected. The context must outlive this object,
// because the destructor selects the old font back into it.
FontScope::FontScope(HDC dc, HFONT font) : dc_(dc) {
    if (font)
        old_ = SelectObject(dc, font);
}

FontScope::~FontScope() {
    if (old_)
        SelectObject(dc_, old_);
}

int FontHeight(HDC dc) {
    TEXTMETRICW tm{};
    if (!GetTextMetricsW(dc, &tm) || tm.tmHeight <= 0)
        return 12;
    return tm.tmHeight;
}

// Each line is an offset and a length into `text`, so the string must stay unchanged while the
// result is used. Empty text gives one empty line, and "a\n" gives two, the second empty.
std::vector<TextLine> WrapLines(HDC dc, const std::u16string& text, int width) {
    std::vector<TextLine> lines;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find(u'\n', pos);
        if (end == std::u16string::npos)
            end = text.size();
        size_t stop = end;
        if (stop > pos && text[stop - 1] == u'\r')
            --stop;
        // One paragraph: pos .. stop.
        size_t at = pos;
        // The body runs at least once, so a blank paragraph still yields a line.
        do {
            size_t left = stop - at;
            INT fit = 0;
            SIZE size{};
            if (left > 0)
                GetTextExtentExPointW(dc, text.data() + at, static_cast<int>(left),
                                      std::max(width, 0), &fit, nullptr, &size);
            size_t take = left;
            if (left > 0 && static_cast<size_t>(fit) < left)
                take = static_cast<size_t>(
                    QvLineBreak(text.data() + at, static_cast<int>(left), fit, FALSE));
            // Fixed before the trimming, so dropped spaces are not carried to the next line: "ab
            // cd" broken after 3 characters shows "ab" and goes on at "cd". The last line of a
            // paragraph keeps its trailing spaces.
            size_t next = at + take;
            // The spaces that end a broken line are not shown.
            while (take > 0 && next < stop && text[at + take - 1] == u' ')
                --take;
            lines.push_back(TextLine{at, take});
            at = next;
        } while (at < stop);
        if (end == text.size())
            break;
        pos = end + 1;
    }
    return lines;
}

}  // namespace qv::controls

namespace qv {

void RegisterBasicControlClasses() {
    static std::once_flag once;
    // Later calls do nothing, and a concurrent caller waits until the first has registered every
    // class.
    std::call_once(once, [] {
        struct Entry {
            const WCHAR* name;
            WNDPROC proc;
        };
        const Entry entries[] = {{controls::kEditClass, controls::EditProc},
                                 {controls::kComboBoxClass, controls::ComboBoxProc},
                                 {controls::kButtonClass, controls::ButtonProc},
                                 {controls::kStaticClass, controls::StaticProc}};
        for (const Entry& e : entries) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = e.proc;
            // Reserves per-window storage, the same size for all four classes.
            wc.cbWndExtra = controls::kStateBytes;
            wc.lpszClassName = e.name;
            RegisterClassW(&wc);
        }
        controls::RegisterComboListClass();
        controls::RegisterDialogClass();
        controls::RegisterFileListClass();
    });
}

}  // namespace qv
