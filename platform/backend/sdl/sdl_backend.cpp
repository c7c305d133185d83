// The SDL backend: a real window on the host desktop showing the device's screen at a whole
// number of window pixels per device pixel. The layer draws every surface at that scale (the
// device scale, gdi/surface.h), so the screen arrives here at the window's own pixels and is
// shown one to one. The scale follows the display (window_scale.h), and Ctrl+plus and
// Ctrl+minus change it while the program runs: the window is resized at once, the window
// system is told (a ScaleChanged event) and repaints every window, and nothing is shown until
// a screen at the new scale arrives, so no frame of the old scale is stretched. The screen is
// copied straight into SDL's plain window surface (an X or Wayland image of the window's own
// size; centred, with black around it, when the desktop made the window bigger): no renderer,
// no texture, no OpenGL.
//
// SDL's video calls belong to the thread that called Init (the program's window thread, which
// also runs WaitEvent). Present, Raise and SetClipboardText may come from any thread: from
// another thread they leave their work for that thread and wake it with an SDL user event
// (SDL_PushEvent is thread-safe), as Wake does; so does SetTextInputRect.
#include <SDL.h>
#include <errno.h>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "backend/sdl/key_map.h"
#include "backend/sdl/sdl_text.h"
#include "backend/sdl/window_scale.h"
#include "kernel/utf.h"

namespace qv {
namespace {

// Codes of our one SDL user event type.
enum UserCode : Sint32 { kWakeCode = 1, kRaiseCode, kClipboardCode, kPresentCode, kTextRectCode };

struct SdlState {
    std::atomic<bool> ready{false};
    std::atomic<bool> wakePending{false};
    Uint32 userEvent = 0;
    std::thread::id windowThread;
    SDL_Window* window = nullptr;
    // Events made from one SDL event but not yet returned (typed text gives one per unit).
    std::deque<BackendEvent> pending;
    // The mouse button that holds the stylus down (SDL_BUTTON_LEFT or _RIGHT), 0 when it is up.
    Uint8 stylusButton = 0;
    int scale = 2;
    std::string scaleFile;  // where the user's choice is kept; empty: nowhere
    // A scale key was taken for the window: the text SDL may report for that key ("+", "="
    // or "-", right after it) is dropped too.
    bool dropKeyText = false;
    bool shown = false;           // mapped at the first Render
    bool surfaceHolds = false;    // the window surface holds a screen at the current scale
    std::bitset<256> windowKeys;  // VK_ codes of the window's keys held down
    // Where the pointer was last seen over the screen (button up or down), for the wheel;
    // x is -1 before the pointer has moved in the window.
    int pointerX = -1;
    int pointerY = -1;
    // The wheel's turn not yet handed on: a fine-grained wheel reports parts of a notch.
    float wheelPart = 0;

    std::mutex mutex;  // guards the fields below
    // A screen presented from another thread, for the window thread to show.
    std::vector<uint32_t> frame;
    int frameScale = 0;
    bool frameWaiting = false;
    std::optional<std::string> clipboardToOffer;
    std::optional<RECT> textRect;  // the caret of the field taking text, in screen pixels
};

SdlState& State() {
    static SdlState state;
    return state;
}

const std::chrono::steady_clock::time_point g_clockStart = std::chrono::steady_clock::now();

bool OnWindowThread() {
    SdlState& s = State();
    return s.ready && std::this_thread::get_id() == s.windowThread;
}

void PushUserEvent(Sint32 code) {
    SdlState& s = State();
    if (!s.ready)
        return;
    SDL_Event event{};
    event.type = s.userEvent;
    event.user.code = code;
    SDL_PushEvent(&event);
}

// Where the screen lies in the window: its top-left corner, centred when the window is bigger
// than the screen (a desktop may size it so), at the window's top-left otherwise.
POINT ScreenOrigin() {
    SdlState& s = State();
    int width = 0, height = 0;
    SDL_GetWindowSize(s.window, &width, &height);
    return POINT{std::max(0, (width - kScreenWidth * s.scale) / 2),
                 std::max(0, (height - kScreenHeight * s.scale) / 2)};
}

// Copies a screen of `scale` into the window surface. Window thread only.
void CopyToWindow(const uint32_t* pixels, int scale) {
    SdlState& s = State();
    SDL_Surface* target = SDL_GetWindowSurface(s.window);
    if (!target || scale != s.scale)
        return;
    const int width = kScreenWidth * scale;
    const int height = kScreenHeight * scale;
    const POINT origin = ScreenOrigin();
    if (target->w != width || target->h != height)
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    const int cx = std::min(width, target->w - static_cast<int>(origin.x));
    const int cy = std::min(height, target->h - static_cast<int>(origin.y));
    if (cx <= 0 || cy <= 0)
        return;
    if (SDL_MUSTLOCK(target))
        SDL_LockSurface(target);
    auto* out = static_cast<uint8_t*>(target->pixels) + origin.y * target->pitch +
                origin.x * target->format->BytesPerPixel;
    SDL_ConvertPixels(cx, cy, SDL_PIXELFORMAT_RGB888, pixels, width * 4, target->format->format,
                      out, target->pitch);
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    s.surfaceHolds = true;
}

// Shows the window surface's screen (after taking one presented from another thread). Nothing
// is shown before it holds a screen at the window's scale. Window thread only.
void Render() {
    SdlState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.frameWaiting && s.frameScale == s.scale)
            CopyToWindow(s.frame.data(), s.frameScale);
        s.frameWaiting = false;
    }
    if (!s.surfaceHolds)
        return;
    // The window appears with its first screen: a start that only hands a look-up to the
    // running program ends before that, so it never shows a window.
    if (!s.shown) {
        SDL_ShowWindow(s.window);
        s.shown = true;
    }
    SDL_UpdateWindowSurface(s.window);
}

void OfferClipboard() {
    SdlState& s = State();
    std::optional<std::string> text;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        text.swap(s.clipboardToOffer);
    }
    if (text)
        SDL_SetClipboardText(text->c_str());
}

// Tells SDL (and through it the input method) where the caret of the field taking text is,
// in window pixels. Window thread only.
void ApplyTextInputRect() {
    SdlState& s = State();
    std::optional<RECT> rect;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        rect = s.textRect;
    }
    if (!rect)
        return;  // the input method keeps the last place; text input itself stays on
    const POINT origin = ScreenOrigin();
    const int k = s.scale;
    SDL_Rect area{
        static_cast<int>(origin.x) + rect->left * k, static_cast<int>(origin.y) + rect->top * k,
        std::max(1, (rect->right - rect->left) * k), std::max(1, (rect->bottom - rect->top) * k)};
    SDL_SetTextInputRect(&area);
}

// The height of the display the window is on (0 when SDL cannot say).
int DisplayHeight() {
    SdlState& s = State();
    int index = s.window ? SDL_GetWindowDisplayIndex(s.window) : 0;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) != 0)
        return 0;
    return mode.h;
}

void Emit(BackendEvent::Kind kind, int x = 0, int y = 0);

// Ctrl+plus or Ctrl+minus: the window one step bigger or smaller, the window system told to
// draw at the new scale, and the choice kept for the next start. Window thread only.
void StepScale(int step) {
    SdlState& s = State();
    int next = SteppedScale(s.scale, step, DisplayHeight());
    if (next == s.scale)
        return;
    s.scale = next;
    SDL_SetWindowSize(s.window, kScreenWidth * next, kScreenHeight * next);
    s.surfaceHolds = false;  // until a screen at the new scale comes
    Emit(BackendEvent::ScaleChanged, next);
    SaveScale(s.scaleFile, next);
    ApplyTextInputRect();
}

// A mouse position in window pixels to a device pixel; a position in the black around the
// screen is pulled to its edge.
void PlacePoint(BackendEvent& event, Sint32 x, Sint32 y) {
    const int scale = State().scale;
    const POINT origin = ScreenOrigin();
    const int hostX = std::max(0, static_cast<int>(x) - static_cast<int>(origin.x));
    const int hostY = std::max(0, static_cast<int>(y) - static_cast<int>(origin.y));
    event.x = std::clamp(hostX / scale, 0, kScreenWidth - 1);
    event.y = std::clamp(hostY / scale, 0, kScreenHeight - 1);
}

void Emit(BackendEvent::Kind kind, int x, int y) {
    BackendEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    State().pending.push_back(event);
}

// Turns one SDL event into zero or more device events on the pending list.
void Translate(const SDL_Event& e) {
    SdlState& s = State();
    switch (e.type) {
        case SDL_QUIT:
            Emit(BackendEvent::Quit);
            break;
        case SDL_MOUSEBUTTONDOWN: {
            if (s.stylusButton != 0)
                break;  // one stylus: a second button changes nothing
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT)
                break;
            s.stylusButton = e.button.button;
            BackendEvent event;
            event.kind = e.button.button == SDL_BUTTON_LEFT ? BackendEvent::StylusDown
                                                            : BackendEvent::HoldDown;
            PlacePoint(event, e.button.x, e.button.y);
            s.pointerX = event.x;
            s.pointerY = event.y;
            s.pending.push_back(event);
            break;
        }
        case SDL_MOUSEMOTION: {
            BackendEvent event;
            event.kind = BackendEvent::StylusMove;
            PlacePoint(event, e.motion.x, e.motion.y);
            s.pointerX = event.x;
            s.pointerY = event.y;
            if (s.stylusButton == 0)
                break;  // the stylus is up: nothing moves on the device
            s.pending.push_back(event);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // In WHEEL_DELTA units of 120 a notch, positive away from the user; parts of a
            // notch add up until they make a whole unit.
            float turn = e.wheel.preciseY * 120.0f;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                turn = -turn;
            s.wheelPart += turn;
            int delta = static_cast<int>(s.wheelPart);
            if (delta == 0)
                break;
            s.wheelPart -= static_cast<float>(delta);
            BackendEvent event;
            event.kind = BackendEvent::Wheel;
            event.delta = delta;
            if (s.pointerX >= 0) {
                event.x = s.pointerX;
                event.y = s.pointerY;
            } else {
                // No motion seen yet: the pointer's window position, placed as motions are.
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                PlacePoint(event, x, y);
            }
            s.pending.push_back(event);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != s.stylusButton)
                break;
            s.stylusButton = 0;
            BackendEvent event;
            event.kind = BackendEvent::StylusUp;
            PlacePoint(event, e.button.x, e.button.y);
            s.pending.push_back(event);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            UINT vk = VirtualKeyFromSdl(e.key.keysym.sym);
            s.dropKeyText = false;
            if (vk == 0)
                break;
            // The window's own keys: the device sees neither the press nor its release (which
            // may come after Ctrl is up).
            if (e.type == SDL_KEYUP && vk < s.windowKeys.size() && s.windowKeys.test(vk)) {
                s.windowKeys.reset(vk);
                break;
            }
            if (int step = ScaleStepOfKey(vk, e.key.keysym.mod);
                step && e.type == SDL_KEYDOWN && vk < s.windowKeys.size()) {
                s.windowKeys.set(vk);
                s.dropKeyText = true;
                StepScale(step);
                break;
            }
            BackendEvent event;
            event.kind = e.type == SDL_KEYDOWN ? BackendEvent::KeyDown : BackendEvent::KeyUp;
            event.vk = vk;
            s.pending.push_back(event);
            // Keys that type a control character give it here, right after the key, since SDL
            // reports no text for them; every other character comes as committed text.
            if (e.type == SDL_KEYDOWN) {
                char16_t ch = ControlCharFromSdl(e.key.keysym.sym, e.key.keysym.mod);
                if (ch != 0) {
                    BackendEvent text;
                    text.kind = BackendEvent::Char;
                    text.ch = ch;
                    s.pending.push_back(text);
                }
            }
            break;
        }
        case SDL_TEXTINPUT: {
            // Only the key's own character: text an input method commits later is the user's.
            bool keyText = s.dropKeyText && e.text.text[0] != '\0' && e.text.text[1] == '\0' &&
                           std::strchr("+=-", e.text.text[0]) != nullptr;
            s.dropKeyText = false;
            if (keyText)
                break;
            for (char16_t unit : Utf8ToUtf16(e.text.text)) {
                BackendEvent event;
                event.kind = BackendEvent::Char;
                event.ch = unit;
                s.pending.push_back(event);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                Render();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The window surface is made anew at the new size, empty: the device is asked
                // for its screen again.
                s.surfaceHolds = false;
                Emit(BackendEvent::Redraw);
                ApplyTextInputRect();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && s.stylusButton != 0) {
                // The release will not reach us: lift the stylus now rather than leave it
                // down for good.
                s.stylusButton = 0;
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                BackendEvent event;
                event.kind = BackendEvent::StylusUp;
                PlacePoint(event, x, y);
                s.pending.push_back(event);
            }
            break;
        default:
            if (e.type == s.userEvent) {
                switch (e.user.code) {
                    case kWakeCode:
                        s.wakePending = false;
                        Emit(BackendEvent::Wake);
                        break;
                    case kRaiseCode:
                        SDL_RaiseWindow(s.window);
                        break;
                    case kClipboardCode:
                        OfferClipboard();
                        break;
                    case kPresentCode:
                        Render();
                        break;
                    case kTextRectCode:
                        ApplyTextInputRect();
                        break;
                    default:
                        break;
                }
            }
            break;
    }
}

void DestroyWindow() {
    SdlState& s = State();
    if (s.window)
        SDL_DestroyWindow(s.window);
    s.window = nullptr;
    s.surfaceHolds = false;
}

bool Fail(const char* what) {
    std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, what, SDL_GetError());
    DestroyWindow();
    SDL_VideoQuit();
    SDL_Quit();
    return false;
}

// Connects to the desktop. Unless SDL_VIDEODRIVER names a driver, only the drivers of a real
// desktop are tried, and only when the environment points at one: SDL would otherwise fall
// back to drawing off-screen, and the program would run where nobody can see it.
bool OpenDisplay() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) {
        if (SDL_Init(SDL_INIT_VIDEO) == 0)
            return true;
        return Fail("cannot open a display");
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string tried;
    if (display && *display) {
        if (SDL_VideoInit("x11") == 0)
            return true;
        tried = std::string("X display \"") + display + "\": " + SDL_GetError();
    }
    // A Wayland display is a socket in XDG_RUNTIME_DIR, unless named by an absolute path.
    bool waylandNamed = wayland && *wayland;
    if ((waylandNamed && *wayland == '/') || (runtime && *runtime == '/')) {
        if (SDL_VideoInit("wayland") == 0)
            return true;
        if (waylandNamed) {
            if (!tried.empty())
                tried += "; ";
            tried += std::string("Wayland display \"") + wayland + "\": " + SDL_GetError();
        }
    }
    if (tried.empty())
        tried = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    std::fprintf(stderr, "%s: no display to open (%s)\n", program_invocation_short_name,
                 tried.c_str());
    SDL_Quit();
    return false;
}

bool SdlInit() {
    SdlState& s = State();
    if (s.ready)
        return true;
    // Without this, SDL puts an OpenGL renderer behind the window's surface, loading libGL, a
    // rasteriser and LLVM (most of the process's memory) and mapping a hidden window first.
    // It must be set before the window surface exists.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!OpenDisplay())
        return false;
    s.scaleFile = ScaleFilePath();
    s.scale = ChooseScale(std::getenv("QV_SCALE"), ReadSavedScale(s.scaleFile), DisplayHeight());
    const int scale = s.scale;
    // Before the program makes its first window: every surface is made at this scale.
    SetDeviceScale(scale);
    s.userEvent = SDL_RegisterEvents(1);
    if (s.userEvent == static_cast<Uint32>(-1))
        return Fail("cannot register an event type");
    // On the display whose height chose the scale.
    s.window = SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_UNDEFINED_DISPLAY(0),
                                SDL_WINDOWPOS_UNDEFINED_DISPLAY(0), kScreenWidth * scale,
                                kScreenHeight * scale, SDL_WINDOW_HIDDEN);
    if (!s.window)
        return Fail("cannot open a window");
    if (!SDL_GetWindowSurface(s.window))
        return Fail("cannot draw in the window");
    SDL_StartTextInput();
    s.windowThread = std::this_thread::get_id();
    s.stylusButton = 0;
    s.dropKeyText = false;
    s.shown = false;
    s.windowKeys.reset();
    s.pointerX = s.pointerY = -1;
    s.wheelPart = 0;
    s.pending.clear();
    s.ready = true;
    // A Wake that came before the window existed still wakes the first wait.
    if (s.wakePending)
        PushUserEvent(kWakeCode);
    return true;
}

void SdlPresent(const Surface& screen) {
    SdlState& s = State();
    const size_t hostPixels = static_cast<size_t>(screen.HostWidth()) * screen.HostHeight();
    if (screen.width != kScreenWidth || screen.height != kScreenHeight ||
        screen.pixels.size() < hostPixels)
        return;
    if (OnWindowThread()) {
        // A screen composed for another scale (before a change reached the window system) is
        // not shown: the window waits for one at its own.
        if (screen.scale != s.scale)
            return;
        CopyToWindow(screen.pixels.data(), screen.scale);
        Render();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.frame.assign(screen.pixels.begin(), screen.pixels.begin() + hostPixels);
        s.frameScale = screen.scale;
        s.frameWaiting = true;
    }
    PushUserEvent(kPresentCode);
}

int64_t SdlNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 g_clockStart)
        .count();
}

bool SdlWaitEvent(BackendEvent* event, int64_t deadlineMs) {
    SdlState& s = State();
    for (;;) {
        if (!s.pending.empty()) {
            *event = s.pending.front();
            s.pending.pop_front();
            return true;
        }
        if (!s.ready)
            return false;
        SDL_Event e;
        int got;
        if (deadlineMs < 0) {
            got = SDL_WaitEvent(&e);
            if (!got)
                SDL_Delay(1);  // an error in the event queue: do not spin
        } else {
            int64_t left = deadlineMs - SdlNowMs();
            if (left <= 0) {
                got = SDL_PollEvent(&e);
                if (!got)
                    return false;
            } else {
                got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min<int64_t>(left, INT_MAX)));
            }
        }
        if (got)
            Translate(e);
    }
}

void SdlWake() {
    SdlState& s = State();
    // Wakes coalesce: one event is in the queue until a wait takes it.
    if (!s.wakePending.exchange(true))
        PushUserEvent(kWakeCode);
}

void SdlSetClipboardText(const std::u16string& text) {
    SdlState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.clipboardToOffer = HostTextFromDevice(text);
    }
    if (OnWindowThread())
        OfferClipboard();
    else
        PushUserEvent(kClipboardCode);
}

bool SdlGetClipboardText(std::u16string* text) {
    SdlState& s = State();
    {
        // Text offered but not yet handed to the host is what the host will have.
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.clipboardToOffer) {
            *text = DeviceTextFromHost(*s.clipboardToOffer);
            return !text->empty();
        }
    }
    // Reading the host's clipboard talks to the display: only the window thread may.
    if (!OnWindowThread() || !SDL_HasClipboardText())
        return false;
    char* host = SDL_GetClipboardText();
    if (!host)
        return false;
    *text = DeviceTextFromHost(host);
    SDL_free(host);
    return !text->empty();
}

bool SdlGetSelectionText(std::u16string* text) {
    // Talks to the display, as the clipboard does: the window thread only. A Wayland session
    // whose compositor does not give the selection reports none.
    if (!OnWindowThread() || !SDL_HasPrimarySelectionText())
        return false;
    char* host = SDL_GetPrimarySelectionText();
    if (!host)
        return false;
    *text = DeviceTextFromHost(host);
    SDL_free(host);
    return !text->empty();
}

void SdlRaise() {
    if (OnWindowThread())
        SDL_RaiseWindow(State().window);
    else
        PushUserEvent(kRaiseCode);
}

void SdlSetTextInputRect(const RECT* rect) {
    SdlState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.textRect = rect ? std::optional<RECT>(*rect) : std::nullopt;
    }
    if (OnWindowThread())
        ApplyTextInputRect();
    else
        PushUserEvent(kTextRectCode);
}

void SdlShutdown() {
    SdlState& s = State();
    if (!s.ready)
        return;
    s.ready = false;
    DestroyWindow();
    SDL_VideoQuit();
    SDL_Quit();
    s.pending.clear();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.frame.clear();
    s.clipboardToOffer.reset();
    s.textRect.reset();
    s.frameWaiting = false;
}

}  // namespace

const Backend kSdlBackend = {
    "sdl",
    SdlInit,
    SdlPresent,
    SdlWaitEvent,
    SdlWake,
    SdlNowMs,
    SdlSetClipboardText,
    SdlGetClipboardText,
    SdlGetSelectionText,
    SdlRaise,
    SdlSetTextInputRect,
    SdlShutdown,
};

}  // namespace qv
