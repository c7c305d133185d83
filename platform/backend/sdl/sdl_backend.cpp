// The SDL backend: a real window on the host desktop showing the device's screen scaled by a
// whole number, with nearest-neighbour pixels. The scale follows the display (window_scale.h)
// and Ctrl+plus and Ctrl+minus change it while the program runs. The window draws through
// SDL's software renderer into the plain X (or Wayland) window surface: no OpenGL is loaded.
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
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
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
    std::bitset<256> windowKeys;  // VK_ codes of the window's keys held down
    // Where the pointer was last seen over the screen (button up or down), for the wheel;
    // x is -1 before the pointer has moved in the window.
    int pointerX = -1;
    int pointerY = -1;
    // The wheel's turn not yet handed on: a fine-grained wheel reports parts of a notch.
    float wheelPart = 0;

    std::mutex mutex;  // guards the fields below
    std::vector<uint32_t> frame;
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

// Draws the last frame Present was given. Window thread only.
void Render() {
    SdlState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.frame.empty())
            return;
        SDL_UpdateTexture(s.texture, nullptr, s.frame.data(), kScreenWidth * 4);
    }
    // The window appears with its first screen: a start that only hands a look-up to the
    // running program ends before that, so it never shows a window.
    if (!s.shown) {
        SDL_ShowWindow(s.window);
        s.shown = true;
    }
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
    SDL_RenderPresent(s.renderer);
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
// in window pixels: the renderer's logical size maps the screen into the window, letterbox
// and scale included. Window thread only.
void ApplyTextInputRect() {
    SdlState& s = State();
    std::optional<RECT> rect;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        rect = s.textRect;
    }
    if (!rect)
        return;  // the input method keeps the last place; text input itself stays on
    int left = 0, top = 0, right = 0, bottom = 0;
    SDL_RenderLogicalToWindow(s.renderer, static_cast<float>(rect->left),
                              static_cast<float>(rect->top), &left, &top);
    SDL_RenderLogicalToWindow(s.renderer, static_cast<float>(rect->right),
                              static_cast<float>(rect->bottom), &right, &bottom);
    SDL_Rect area{left, top, std::max(1, right - left), std::max(1, bottom - top)};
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

// Ctrl+plus or Ctrl+minus: the window one step bigger or smaller, and the choice kept for the
// next start. Window thread only.
void StepScale(int step) {
    SdlState& s = State();
    int next = SteppedScale(s.scale, step, DisplayHeight());
    if (next == s.scale)
        return;
    s.scale = next;
    SDL_SetWindowSize(s.window, kScreenWidth * next, kScreenHeight * next);
    SaveScale(s.scaleFile, next);
    Render();
    ApplyTextInputRect();
}

// A mouse position in window pixels to a screen pixel. SDL has already undone the logical
// scaling; a position in the letterbox around the screen is pulled to its edge.
void PlacePoint(BackendEvent& event, Sint32 x, Sint32 y) {
    event.x = std::clamp(static_cast<int>(x), 0, kScreenWidth - 1);
    event.y = std::clamp(static_cast<int>(y), 0, kScreenHeight - 1);
}

void Emit(BackendEvent::Kind kind, int x = 0, int y = 0) {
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
                // No motion seen yet: the pointer's window position, scaled as motions are.
                int x = 0, y = 0;
                float screenX = 0, screenY = 0;
                SDL_GetMouseState(&x, &y);
                SDL_RenderWindowToLogical(s.renderer, x, y, &screenX, &screenY);
                PlacePoint(event, static_cast<Sint32>(screenX), static_cast<Sint32>(screenY));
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
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                Render();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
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
    if (s.texture)
        SDL_DestroyTexture(s.texture);
    if (s.renderer)
        SDL_DestroyRenderer(s.renderer);
    if (s.window)
        SDL_DestroyWindow(s.window);
    s.texture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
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
    // Without this, SDL puts an OpenGL renderer behind the window's surface even for its
    // software renderer, loading libGL, a rasteriser and LLVM (most of the process's memory)
    // and mapping a hidden window first. It must be set before any renderer or window surface
    // exists.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (!OpenDisplay())
        return false;
    s.scaleFile = ScaleFilePath();
    s.scale = ChooseScale(std::getenv("QV_SCALE"), ReadSavedScale(s.scaleFile), DisplayHeight());
    const int scale = s.scale;
    s.userEvent = SDL_RegisterEvents(1);
    if (s.userEvent == static_cast<Uint32>(-1))
        return Fail("cannot register an event type");
    // On the display whose height chose the scale.
    s.window = SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_UNDEFINED_DISPLAY(0),
                                SDL_WINDOWPOS_UNDEFINED_DISPLAY(0), kScreenWidth * scale,
                                kScreenHeight * scale, SDL_WINDOW_HIDDEN);
    if (!s.window)
        return Fail("cannot open a window");
    // SDL's own software renderer: exact whole-number scaling, and no graphics driver to load
    // for a screen this small.
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer)
        return Fail("cannot draw in the window");
    // The screen keeps its shape and whole-number scale even if the desktop resizes the window;
    // SDL then also gives mouse positions in screen pixels.
    SDL_RenderSetLogicalSize(s.renderer, kScreenWidth, kScreenHeight);
    SDL_RenderSetIntegerScale(s.renderer, SDL_TRUE);
    s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  kScreenWidth, kScreenHeight);
    if (!s.texture)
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
    if (screen.width != kScreenWidth || screen.height != kScreenHeight ||
        screen.pixels.size() < static_cast<size_t>(kScreenWidth) * kScreenHeight)
        return;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.frame.assign(screen.pixels.begin(),
                       screen.pixels.begin() + static_cast<size_t>(kScreenWidth) * kScreenHeight);
    }
    if (OnWindowThread())
        Render();
    else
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
