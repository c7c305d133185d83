/*
 * Runs the handwriting pad as a child window: WM_CREATE builds a CPadState and stores it in the
 * window's user data, where the other messages find it until WM_DESTROY deletes it. A stylus press
 * in the square starts a stroke, moves extend it, and the release runs recognition, which fills
 * the candidate row. A press and release on the same filled cell clears the pad and sends the
 * character to the parent as WM_NOTIFY. The two buttons come back as WM_COMMAND, to take away the
 * last stroke or clear everything.
 */
#include "pad/pad_window.h"

#include <algorithm>
#include <cstdio>

#include "pad/pad_layout.h"
#include "pad/pad_paint.h"
#include "pad/pad_state.h"
#include "ui/program_ids.h"

namespace {

using namespace pad;

const WCHAR kClassName[] = u"HANDPADCLASSNAME";

// The right and bottom edges are outside: for the square, x = 203 is in and x = 204 is not.
bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A stylus position (client pixels) as a point of the square, clamped into it.
InkPoint SquarePoint(int x, int y) {
    // The casts give std::clamp arguments of one type. Client x = 300 becomes 296 and is clamped
    // to 199; x = 0 becomes -4 and is clamped to 0.
    return InkPoint{std::clamp(x - static_cast<int>(kSquare.left), 0, kSquareSide - 1),
                    std::clamp(y - static_cast<int>(kSquare.top), 0, kSquareSide - 1)};
}

int CellAt(int x, int y) {
    if (!Inside(kCandidateRow, x, y))
        return -1;
    // x = 100 gives 100 / 24 = 4, the fifth cell. The test above has refused x = 240, so the
    // result stays within 0 to 9.
    return (x - static_cast<int>(kCandidateRow.left)) / kCellWidth;
}

HWND MakeButton(const CPadState& pad, const WCHAR* text, int top, int id) {
    // For a child window the menu argument carries the control id, which returns in the low word
    // of WM_COMMAND's wParam.
    return CreateWindowExW(0, u"Button", text, WS_CHILD | WS_VISIBLE, kButtonLeft, top,
                           kButtonWidth, kButtonHeight, pad.window,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

void OpenRecogniser(CPadState& pad) {
    RecogniserOpening opening = OpenHandwritingRecogniser();
    pad.recogniser = std::move(opening.recogniser);
    // Tests pad.recogniser because the one in `opening` has just been moved from.
    pad.problem = pad.recogniser ? ModelProblem::None : opening.problem;
    if (!pad.recogniser) {
        std::fprintf(stderr,
                     "quelvar: handwriting model %s is %s; the handwriting pad needs the "
                     "package tegaki-zinnia-simplified-chinese\n",
                     opening.modelPath.c_str(), ModelProblemText(opening.problem));
    }
}

LRESULT OnCreate(HWND window, const CREATESTRUCTW* create) {
    auto* pad = new CPadState;
    pad->window = window;
    pad->notify = create->hwndParent;
    pad->controlId = static_cast<int>(reinterpret_cast<intptr_t>(create->hMenu));
    pad->inkPen = CreatePen(PS_SOLID, kInkWidth, kInkColor);
    pad->framePen = CreatePen(PS_SOLID, 1, kFrameColor);
    pad->crossPen = CreatePen(PS_SOLID, 1, kCrossColor);
    pad->cellPen = CreatePen(PS_SOLID, 1, kCellLineColor);
    LOGFONTW font{};
    // A negative height asks for the height of the characters themselves, not of the whole line
    // cell.
    font.lfHeight = -20;
    font.lfCharSet = GB2312_CHARSET;
    // Three units: the two characters and the closing zero.
    std::char_traits<char16_t>::copy(font.lfFaceName, u"宋体", 3);
    pad->candidateFont = CreateFontIndirectW(&font);
    // From here on PadState finds the pad; messages that arrive earlier go to DefWindowProcW.
    SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(pad));
    pad->backButton = MakeButton(*pad, u"退格", kBackButtonTop, IDC_PAD_BACK);
    pad->clearButton = MakeButton(*pad, u"清除", kClearButtonTop, IDC_PAD_CLEAR);
    OpenRecogniser(*pad);
    return 0;
}

void OnDestroy(HWND window) {
    delete PadState(window);
    // Messages that follow WM_DESTROY, such as WM_NCDESTROY, must find no state instead of a
    // deleted one.
    SetWindowLongPtrW(window, GWL_USERDATA, 0);
}

void OnStylusDown(CPadState& pad, int x, int y) {
    pad.writing = false;
    pad.pressedCell = -1;
    if (Inside(kSquare, x, y)) {
        pad.writing = true;
        InkPoint p = SquarePoint(x, y);
        pad.strokes.push_back(InkStroke{p});
        DrawInkSegment(pad, p, p);
        return;
    }
    int cell = CellAt(x, y);
    // A press on a cell without a candidate is ignored.
    if (cell >= 0 && static_cast<size_t>(cell) < pad.candidates.size()) {
        pad.pressedCell = cell;
        InvalidateRect(pad.window, &kCandidateRow, TRUE);
    }
}

void OnStylusMove(CPadState& pad, int x, int y) {
    if (!pad.writing || pad.strokes.empty())
        return;
    InkStroke& stroke = pad.strokes.back();
    InkPoint p = SquarePoint(x, y);
    // A move within the same pixel, or one clamped to the same edge point, adds nothing to the
    // stroke.
    if (p == stroke.back())
        return;
    // Must come before push_back, while stroke.back() is still the previous point.
    DrawInkSegment(pad, stroke.back(), p);
    stroke.push_back(p);
}

void Pick(CPadState& pad, int cell) {
    NMPICKCHAR pick{};
    pick.hdr.hwndFrom = pad.window;
    pick.hdr.idFrom = static_cast<UINT_PTR>(pad.controlId);
    pick.hdr.code = QVN_PICKCHAR;
    const std::u16string& text = pad.candidates[static_cast<size_t>(cell)];
    // Leaves the last unit alone, since the zeroed `pick` already holds the closing zero there.
    // The copy has to be made before ClearPad, which empties the list that `text` refers to.
    size_t units = std::min(text.size(), std::size(pick.text) - 1);
    std::copy_n(text.begin(), units, pick.text);
    // Cleared first: the parent may act on the character at length (a search), and the pad
    // is ready for the next character whatever it does.
    ClearPad(pad);
    // SendMessageW returns only after the parent has handled the message, so `pick` can live on
    // the stack.
    SendMessageW(pad.notify, WM_NOTIFY, static_cast<WPARAM>(pad.controlId),
                 reinterpret_cast<LPARAM>(&pick));
}

void OnStylusUp(CPadState& pad, int x, int y) {
    if (pad.writing) {
        // Takes the release position as the last point; this needs `writing` still true, so the
        // flag is cleared afterwards.
        OnStylusMove(pad, x, y);
        pad.writing = false;
        Recognise(pad);
        return;
    }
    int pressed = pad.pressedCell;
    if (pressed < 0)
        return;
    pad.pressedCell = -1;
    InvalidateRect(pad.window, &kCandidateRow, TRUE);
    // Sliding to another cell before the release cancels the pick.
    if (CellAt(x, y) == pressed && static_cast<size_t>(pressed) < pad.candidates.size())
        Pick(pad, pressed);
}

void OnCommand(CPadState& pad, UINT command, UINT code) {
    if (code != BN_CLICKED)
        return;
    if (command == static_cast<UINT>(IDC_PAD_BACK))
        RemoveLastStroke(pad);
    else if (command == static_cast<UINT>(IDC_PAD_CLEAR))
        ClearPad(pad);
}

int X(LPARAM lParam) {
    // The cast to short keeps the sign: a low word of 0xFFFE is -2, a position left of the window,
    // not 65534.
    return static_cast<short>(LOWORD(lParam));
}
int Y(LPARAM lParam) {
    return static_cast<short>(HIWORD(lParam));
}

}  // namespace

LRESULT PadWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled before the look-up, as no state exists until OnCreate has stored it.
    if (message == WM_CREATE)
        return OnCreate(window, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    CPadState* pad = PadState(window);
    if (!pad)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            // BeginPaint also clears the update region; without it WM_PAINT would keep coming.
            BeginPaint(window, &paint);
            PaintPad(*pad, paint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_LBUTTONDOWN:
            OnStylusDown(*pad, X(lParam), Y(lParam));
            return 0;
        case WM_MOUSEMOVE:
            OnStylusMove(*pad, X(lParam), Y(lParam));
            return 0;
        case WM_LBUTTONUP:
            OnStylusUp(*pad, X(lParam), Y(lParam));
            return 0;
        case WM_COMMAND:
            OnCommand(*pad, LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_DESTROY:
            // `pad` is deleted by this call and must not be used after it.
            OnDestroy(window);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND CreatePadWindow(HINSTANCE instance, HWND parent, const RECT& area, int controlId) {
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = PadWndProc;
    wc.hInstance = instance;
    // This brush erases invalidated areas before painting, which is what removes old strokes and
    // candidates from view.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc);  // already there when the program runs again in one process
    return CreateWindowExW(0, kClassName, u"", WS_CHILD | WS_VISIBLE, area.left, area.top,
                           area.right - area.left, area.bottom - area.top, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(controlId)), instance,
                           nullptr);
}
