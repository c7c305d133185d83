// MessageBoxW: a small modal dialog across the screen with the caption in a band at its top,
// the text broken into lines at the box's width, and an OK button below.
#include <algorithm>

#include "backend/backend.h"
#include "controls/control_util.h"
#include "controls/dialog_internal.h"

namespace qv::controls {
namespace {

constexpr int kBoxMargin = 8;  // between the screen's edges and the box
constexpr int kPadding = 6;    // inside the box
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 20;
constexpr int kScreenW = kScreenWidth;
constexpr int kWorkTop = kTaskbarHeight;
constexpr int kScreenH = kScreenHeight;

INT_PTR MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, IDOK);  // only OK is offered, so every way out answers OK
        return TRUE;
    }
    return FALSE;
}

}  // namespace
}  // namespace qv::controls

using namespace qv::controls;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT) {
    std::u16string message = text ? text : u"";
    DialogLayout layout;
    layout.style = WS_POPUP | WS_BORDER;
    layout.caption = caption ? caption : u"";
    layout.captionBand = true;

    int boxWidth = kScreenW - 2 * kBoxMargin;
    int textWidth = boxWidth - 2 - 2 * kPadding;
    int band = CaptionBandHeight();
    int lineHeight = 12;
    size_t lines = 1;
    if (HDC dc = GetDC(nullptr)) {
        lineHeight = FontHeight(dc);
        lines = std::max<size_t>(1, WrapLines(dc, message, textWidth).size());
        ReleaseDC(nullptr, dc);
    }
    // A text taller than the screen is cut to what fits above the button.
    int maxText = kScreenH - kWorkTop - 2 - band - 3 * kPadding - kButtonHeight;
    int textHeight = std::min(static_cast<int>(lines) * lineHeight, maxText);
    int y = band + kPadding;
    DialogItem label;
    label.className = kStaticClass;
    label.text = message;
    label.style = WS_VISIBLE | SS_LEFT;
    label.rect = RECT{kPadding, y, kPadding + textWidth, y + textHeight};
    label.id = -1;
    y += textHeight + kPadding;
    DialogItem ok;
    ok.className = kButtonClass;
    ok.text = u"OK";
    ok.style = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
    int bx = (boxWidth - 2 - kButtonWidth) / 2;
    ok.rect = RECT{bx, y, bx + kButtonWidth, y + kButtonHeight};
    ok.id = IDOK;
    y += kButtonHeight + kPadding;
    layout.items = {label, ok};

    int height = y + 2;
    int top = kWorkTop + (kScreenH - kWorkTop - height) / 2;
    layout.rect = RECT{kBoxMargin, top, kBoxMargin + boxWidth, top + height};
    INT_PTR result = RunModalDialog(nullptr, layout, owner, MessageBoxProc, 0);
    return result == IDOK ? IDOK : 0;
}
