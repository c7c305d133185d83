/*
 * Paints the strip through a device context made for each call, and keeps the list of windows
 * marked as having an OK button. Painting does not read that list: the caller looks the window up
 * and passes the answer to DrawTaskbar. The mutex guards the list alone. TaskbarOkButtonRect
 * places the button both for drawing it and for ending the caption.
 */
#include "shell/taskbar.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "backend/backend.h"
#include "platform/gdi.h"

namespace qv {
namespace {

constexpr COLORREF kStripColor = RGB(0, 0, 128);
constexpr COLORREF kTextColor = RGB(255, 255, 255);
constexpr int kCaptionLeft = 6;
constexpr int kButtonWidth = 28;
constexpr int kButtonMargin = 4;

std::mutex g_mutex;
std::vector<HWND> g_doneButtons;  // windows set up with the OK button

void DrawOkButton(HDC dc) {
    RECT button = TaskbarOkButtonRect();
    HPEN pen = CreatePen(PS_SOLID, 1, kTextColor);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // With no brush, Rectangle draws only the outline and the strip's colour stays inside it.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, button.left, button.top, button.right, button.bottom);
    SelectObject(dc, oldBrush);
    // The pen must be out of the context before it is deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    // Font, text colour and transparent background are those DrawTaskbar has set on the context,
    // so this has to run before the old font goes back.
    DrawTextW(dc, u"OK", 2, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

RECT TaskbarOkButtonRect() {
    return RECT{kScreenWidth - kButtonMargin - kButtonWidth, kButtonMargin,
                kScreenWidth - kButtonMargin, kTaskbarHeight - kButtonMargin};
}

void DrawTaskbar(Surface& screen, const std::u16string& caption, bool okButton) {
    if (screen.width <= 0 || screen.height <= 0)
        return;
    // The context draws into the caller's surface for this call only: it shares no ownership.
    std::shared_ptr<Surface> target(std::shared_ptr<Surface>(), &screen);
    // A surface lower than the strip is painted only as far as it reaches.
    RECT strip{0, 0, screen.width, std::min(kTaskbarHeight, screen.height)};
    HDC dc = CreateSurfaceDC(target, POINT{0, 0}, strip);
    if (!dc)
        return;
    HBRUSH background = CreateSolidBrush(kStripColor);
    FillRect(dc, &strip, background);
    DeleteObject(background);

    // One font for every screen: the strip is drawn at each present.
    static const HFONT font = [] {
        LOGFONTW logfont{};
        // A negative height asks for the characters' own height, without the internal leading.
        logfont.lfHeight = -12;
        logfont.lfWeight = FW_BOLD;
        logfont.lfCharSet = GB2312_CHARSET;
        // Three units: the two characters and the terminating zero.
        std::char_traits<char16_t>::copy(logfont.lfFaceName, u"宋体", 3);
        return CreateFontIndirectW(&logfont);
    }();
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, kTextColor);
    SetBkMode(dc, TRANSPARENT);

    RECT captionArea = strip;
    captionArea.left = kCaptionLeft;
    // The caption ends at kScreenWidth - 36: margin 4, button 28, and a gap of 4.
    if (okButton)
        captionArea.right = TaskbarOkButtonRect().left - kButtonMargin;
    if (!caption.empty()) {
        // DT_NOPREFIX shows an "&" in a caption as it is.
        DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &captionArea,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (okButton)
        DrawOkButton(dc);

    SelectObject(dc, oldFont);
    DestroySurfaceDC(dc);
}

void SetTaskbarDoneButton(HWND window, bool shown) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Erasing first keeps one entry per window however often it is marked, and is all that
    // unmarking needs.
    std::erase(g_doneButtons, window);
    if (shown && window)
        g_doneButtons.push_back(window);
}

bool TaskbarHasDoneButton(HWND window) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return window &&
           std::find(g_doneButtons.begin(), g_doneButtons.end(), window) != g_doneButtons.end();
}

}  // namespace qv
