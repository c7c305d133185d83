// The menu bar: a strip along the bottom of the screen, owned by the program's window, with
// text buttons that drop down pop-ups of the bar's menu and image buttons that send their
// command to the owner.
//
// Buttons are found by command id. A plain button is drawn pressed while the stylus is down on
// it and sends WM_COMMAND to the owner when the stylus lifts on it, its pressed state already
// cleared; TBSTATE_CHECKED belongs to the program (TB_SETSTATE) and no tap changes it. A
// drop-down button opens its pop-up as soon as the stylus goes down on it; the pop-up's choice
// goes to the owner as WM_COMMAND, and the button's own command is never sent.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "controls/control_paint.h"
#include "controls/control_registry.h"
#include "controls/popup_menu.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/resource.h"
#include "platform/user.h"

namespace qv {
namespace {

// Also the minimum width of a text button, see Layout.
constexpr int kImageButtonWidth = 24;
constexpr int kTextPadding = 6;  // each side of a text button's text

// One button of the bar. `image` indexes the bar's images and `popupIndex` is a submenu position
// in its menu; -1 means none for both.
struct Button {
    int image = -1;
    UINT command = 0;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = 0;
    std::u16string text;
    int popupIndex = -1;
    // In client coordinates, written by Layout; it is stale after the hidden bit changes until
    // Layout runs again.
    RECT rect{};

    // The style alone is enough, so a button with TBSTYLE_DROPDOWN but no pop-up index is never
    // tracked as a plain button and sends no command.
    bool DropDown() const { return popupIndex >= 0 || (style & TBSTYLE_DROPDOWN); }
};

// One cell of a horizontal strip. The bitmap is only pointed to, never freed here, so it must
// outlive the bar.
struct Image {
    const QvImageResource* bitmap = nullptr;
    int srcX = 0;
    int width = 0;
    int height = 0;
};

// State behind one menu bar window. The registry holds it by shared_ptr and MenuBarProc holds a
// second reference while a message runs, so the object can outlast its window.
class MenuBar {
  public:
    MenuBar(HWND window, HWND owner, HMENU menu) : hwnd_(window), owner_(owner), menu_(menu) {}
    // Runs when the last reference goes, which may be after the window is destroyed, so a pop-up
    // still running keeps its menu until then. DestroyMenu takes the submenus with it.
    ~MenuBar() {
        if (menu_)
            DestroyMenu(menu_);
    }

    void SetButtons(std::vector<Button> buttons) {
        buttons_ = std::move(buttons);
        Layout();
    }
    int AddImages(const QvImageResource* bitmap, int count, int width, int height);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Tells a handler still on the stack that the window is gone; OnStylusDown checks it after its
    // pop-up returns.
    void Kill() { dead_ = true; }

  private:
    // The first match wins, so a later button with the same command can't be reached through
    // TB_GETSTATE or TB_SETSTATE. The pointer is good until SetButtons replaces the vector.
    Button* ByCommand(UINT command) {
        for (Button& b : buttons_)
            if (b.command == command)
                return &b;
        return nullptr;
    }
    // Returns an index into buttons_, or -1. Right and bottom edges are exclusive, so neighbours
    // never both match. Disabled buttons are still hit; callers check TBSTATE_ENABLED themselves.
    int HitTest(int x, int y) const {
        for (size_t i = 0; i < buttons_.size(); ++i) {
            const RECT& r = buttons_[i].rect;
            if (!(buttons_[i].state & TBSTATE_HIDDEN) && x >= r.left && x < r.right && y >= r.top &&
                y < r.bottom)
                return static_cast<int>(i);
        }
        return -1;
    }
    void Layout();
    void InvalidateButton(const Button& b) { InvalidateRect(hwnd_, &b.rect, FALSE); }
    void SetPressed(size_t index, bool pressed);
    void Paint();
    void PaintButton(HDC dc, const Button& b);
    void OnStylusDown(int x, int y);
    void OnStylusMove(int x, int y);
    void OnStylusUp(int x, int y);

    HWND hwnd_;
    HWND owner_;
    HMENU menu_;
    std::vector<Button> buttons_;
    std::vector<Image> images_;
    // Index into buttons_, or -1 when no press is being followed.
    int tracking_ = -1;  // the plain button the stylus went down on
    bool dead_ = false;
};

// Allocated once and never deleted, so no static destructor can pull it away from windows still
// alive at exit.
ControlRegistry<MenuBar>& Registry() {
    static auto* registry = new ControlRegistry<MenuBar>();
    return *registry;
}

// Places buttons left to right in vector order. It must run again whenever a button is hidden or
// shown, since every later button moves.
void MenuBar::Layout() {
    HDC dc = GetDC(nullptr);
    int x = 0;
    for (Button& b : buttons_) {
        if (b.state & TBSTATE_HIDDEN) {
            // An empty rectangle at the current x; x doesn't advance, so the next button closes
            // the gap.
            b.rect = RECT{x, 1, x, QV_MENUBAR_HEIGHT};
            continue;
        }
        int width = kImageButtonWidth;
        // Any text, or the lack of an image, makes the text decide the width: 30 pixels of text
        // gives 30 + 12 = 42, while 8 gives 20, raised to 24.
        if (b.image < 0 || !b.text.empty()) {
            SIZE size{};
            GetTextExtentPoint32W(dc, b.text.c_str(), static_cast<int>(b.text.size()), &size);
            width = std::max<int>(size.cx + 2 * kTextPadding, kImageButtonWidth);
        }
        // Only the right edge is clipped to the screen; x still advances by the full width. A
        // button starting at or past the edge gets an empty or inverted rectangle, which HitTest
        // can't match.
        b.rect = RECT{x, 1, std::min(x + width, kScreenWidth), QV_MENUBAR_HEIGHT};
        x += width;
    }
    ReleaseDC(nullptr, dc);
}

int MenuBar::AddImages(const QvImageResource* bitmap, int count, int width, int height) {
    // Refusing a null bitmap here is what lets PaintButton dereference it unchecked.
    if (!bitmap || count <= 0 || width <= 0 || height <= 0)
        return -1;
    // Image numbers continue across calls: with 2 images present, adding 3 returns 2 and creates
    // 2, 3 and 4. With a width of 16, their srcX values are 0, 16 and 32.
    int first = static_cast<int>(images_.size());
    for (int i = 0; i < count; ++i)
        images_.push_back(Image{bitmap, i * width, width, height});
    // A repaint is enough, because button widths depend on whether an image index is set, not on
    // the image itself.
    InvalidateRect(hwnd_, nullptr, FALSE);
    return first;
}

void MenuBar::PaintButton(HDC dc, const Button& b) {
    if (b.state & TBSTATE_HIDDEN)
        return;
    bool down = (b.state & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
    bool enabled = (b.state & TBSTATE_ENABLED) != 0;
    RECT r = b.rect;
    int shift = 0;
    if (down) {
        // Pressed and checked look the same: a sunken, lighter face with a dark outline.
        FillSysColor(dc, r, COLOR_BTNHIGHLIGHT);
        FrameColor(dc, r, GetSysColor(COLOR_BTNSHADOW));
        shift = 1;
    }
    // A button may name an image that hasn't been added yet; it is drawn without one until
    // AddImages supplies it.
    if (b.image >= 0 && b.image < static_cast<int>(images_.size())) {
        const Image& img = images_[b.image];
        // Centred in the button: a 16-pixel image in a 24-pixel button starts 4 pixels in, or 5
        // when down.
        int x = r.left + (r.right - r.left - img.width) / 2 + shift;
        int y = r.top + (r.bottom - r.top - img.height) / 2 + shift;
        DrawImagePart(dc, *img.bitmap, img.srcX, img.width, img.height, x, y, !enabled);
    }
    if (!b.text.empty()) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        RECT text{r.left + shift, r.top + shift, r.right + shift, r.bottom + shift};
        DrawTextW(dc, b.text.c_str(), static_cast<int>(b.text.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    }
}

void MenuBar::Paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT all{0, 0, kScreenWidth, QV_MENUBAR_HEIGHT};
    FillSysColor(dc, all, COLOR_BTNFACE);
    // Row 0 belongs to this line; button rectangles start at row 1, so a pressed face never covers
    // it.
    HLine(dc, 0, kScreenWidth, 0, GetSysColor(COLOR_WINDOWFRAME));
    for (const Button& b : buttons_)
        PaintButton(dc, b);
    EndPaint(hwnd_, &ps);
}

// Changes only the pressed bit, leaving checked and enabled alone. The early return keeps repeated
// stylus moves from repainting an unchanged button.
void MenuBar::SetPressed(size_t index, bool pressed) {
    Button& b = buttons_[index];
    BYTE state = pressed ? (b.state | TBSTATE_PRESSED) : (b.state & ~TBSTATE_PRESSED);
    if (state == b.state)
        return;
    b.state = state;
    InvalidateButton(b);
}

void MenuBar::OnStylusDown(int x, int y) {
    int hit = HitTest(x, y);
    if (hit < 0 || !(buttons_[hit].state & TBSTATE_ENABLED))
        return;
    if (!buttons_[hit].DropDown()) {
        tracking_ = hit;
        SetPressed(static_cast<size_t>(hit), true);
        return;
    }
    HMENU popup =
        buttons_[hit].popupIndex >= 0 ? GetSubMenu(menu_, buttons_[hit].popupIndex) : nullptr;
    if (!popup)
        return;
    SetPressed(static_cast<size_t>(hit), true);
    // Paints the pressed face now, since RunPopupMenu returns only with the choice made.
    UpdateWindow(hwnd_);
    RECT screen{};
    GetWindowRect(hwnd_, &screen);
    // Bottom alignment at the bar's top edge makes the pop-up open upwards, lined up with the
    // button's left side.
    UINT chosen = RunPopupMenu(popup, TPM_LEFTALIGN | TPM_BOTTOMALIGN,
                               screen.left + buttons_[hit].rect.left, screen.top);
    // The bar's window may have been destroyed while the pop-up was open. MenuBarProc's reference
    // keeps this object readable, but hwnd_ must not be used any more.
    if (dead_)
        return;
    SetPressed(static_cast<size_t>(hit), false);
    // Zero means nothing was chosen. Posting lets this handler finish before the owner acts on the
    // command.
    if (chosen && owner_)
        PostMessageW(owner_, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

void MenuBar::OnStylusMove(int x, int y) {
    if (tracking_ < 0)
        return;
    // Sliding off the button releases it and sliding back presses it again; other buttons don't
    // react.
    SetPressed(static_cast<size_t>(tracking_), HitTest(x, y) == tracking_);
}

void MenuBar::OnStylusUp(int x, int y) {
    if (tracking_ < 0)
        return;
    size_t index = static_cast<size_t>(tracking_);
    // Cleared before anything is sent, so messages arriving during the owner's handler don't find
    // a press in progress.
    tracking_ = -1;
    bool inside = HitTest(x, y) == static_cast<int>(index);
    SetPressed(index, false);
    // The state is read again because TB_SETSTATE may have disabled the button during the press.
    // One hidden meanwhile fails the hit test instead.
    if (!inside || !(buttons_[index].state & TBSTATE_ENABLED))
        return;
    // Shows the button released before the owner's handler runs, which SendMessageW waits for. The
    // owner may destroy the bar there, so nothing touches it afterwards.
    UpdateWindow(hwnd_);
    if (owner_)
        SendMessageW(owner_, WM_COMMAND, MAKEWPARAM(buttons_[index].command, 0),
                     reinterpret_cast<LPARAM>(hwnd_));
}

LRESULT MenuBar::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            // Paint fills the whole bar itself, so a separate erase would only add flicker.
            return 1;
        case WM_LBUTTONDOWN:
            // The casts keep the sign: 0xFFFF becomes -1, a point just outside the bar, rather
            // than 65535.
            OnStylusDown(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        case WM_MOUSEMOVE:
            OnStylusMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        case WM_LBUTTONUP:
            OnStylusUp(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return 0;
        case TB_GETSTATE: {
            Button* b = ByCommand(static_cast<UINT>(wParam));
            return b ? b->state : -1;
        }
        case TB_SETSTATE: {
            Button* b = ByCommand(static_cast<UINT>(wParam));
            if (!b)
                return FALSE;
            // Replaces the whole state byte, including the pressed bit.
            BYTE state = static_cast<BYTE>(LOWORD(lParam));
            if (state != b->state) {
                // Only the hidden bit affects positions; any other change needs just this button
                // redrawn.
                bool relayout = (state & TBSTATE_HIDDEN) != (b->state & TBSTATE_HIDDEN);
                b->state = state;
                if (relayout) {
                    Layout();
                    InvalidateRect(hwnd_, nullptr, FALSE);
                } else {
                    InvalidateButton(*b);
                }
            }
            return TRUE;
        }
        case SHCMBM_GETMENU:
            // The bar keeps ownership and destroys this menu itself, so the caller must not.
            return reinterpret_cast<LRESULT>(menu_);
        default:
            return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

LRESULT MenuBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The registry entry goes first, so later messages for this window fall through to
    // DefWindowProcW.
    if (message == WM_NCDESTROY) {
        if (auto bar = Registry().Remove(window))
            bar->Kill();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // This copy keeps the bar alive even if handling the message destroys its window. Messages
    // sent during creation find no bar yet and get default handling.
    std::shared_ptr<MenuBar> bar = Registry().Find(window);
    if (!bar)
        return DefWindowProcW(window, message, wParam, lParam);
    return bar->Handle(message, wParam, lParam);
}

const WCHAR kMenuBarClass[] = u"MenuBar";

void RegisterMenuBarClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = MenuBarProc;
        wc.hbrBackground = nullptr;
        wc.lpszClassName = kMenuBarClass;
        RegisterClassW(&wc);
    });
}

}  // namespace
}  // namespace qv

using namespace qv;

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    if (!info)
        return FALSE;
    // Cleared first, so every later failure leaves the caller with a null handle.
    info->hwndMB = nullptr;
    const QvMenuBarResource* res = QvFindMenuBarResource(info->nToolBarId);
    if (!res || !info->hwndParent || !IsWindow(info->hwndParent))
        return FALSE;
    HMENU menu = LoadMenuW(info->hInstRes, MAKEINTRESOURCEW(res->menuId));
    RegisterMenuBarClass();
    HWND window = CreateWindowExW(WS_EX_NOACTIVATE, kMenuBarClass, u"", WS_POPUP, 0, QV_MENUBAR_TOP,
                                  kScreenWidth, QV_MENUBAR_HEIGHT, info->hwndParent, nullptr,
                                  info->hInstRes, nullptr);
    if (!window) {
        if (menu)
            DestroyMenu(menu);
        return FALSE;
    }
    // From here the bar owns the menu; before this point a failure has to destroy it by hand.
    auto bar = std::make_shared<MenuBar>(window, info->hwndParent, menu);
    std::vector<Button> buttons;
    for (size_t i = 0; res->buttons && i < res->count; ++i) {
        const QvMenuBarButtonResource& r = res->buttons[i];
        Button b;
        b.image = r.image;
        b.command = r.command;
        b.state = r.state;
        b.style = r.style;
        if (r.text)
            b.text = r.text;
        b.popupIndex = r.popupIndex;
        buttons.push_back(std::move(b));
    }
    bar->SetButtons(std::move(buttons));
    if (info->nBmpId > 0 && info->cBmpImages > 0)
        bar->AddImages(QvFindBitmapResource(static_cast<UINT>(info->nBmpId)), info->cBmpImages, 16,
                       16);
    // Registered only once buttons and images are in place, and before the window is shown, so its
    // first paint reaches a complete bar.
    Registry().Add(window, bar);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    info->hwndMB = window;
    return TRUE;
}

// Returns the number of the first added image, for use as a button's image index, or -1 if the
// window isn't a known bar or nothing was added.
int CommandBar_AddBitmap(HWND menuBar, HINSTANCE, int bitmapId, int count, int width, int height) {
    auto bar = Registry().Find(menuBar);
    if (!bar || bitmapId < 0)
        return -1;
    return bar->AddImages(QvFindBitmapResource(static_cast<UINT>(bitmapId)), count, width, height);
}
