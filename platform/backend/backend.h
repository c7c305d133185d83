// A backend is the small table of functions through which the device meets the host: it shows
// the composed 240 x 320 screen (at the device scale, gdi/surface.h), delivers input, keeps the
// clock, carries clipboard text and raises the window. Nothing above backend/ knows which
// backend runs.
#pragma once

#include <cstdint>
#include <string>

#include "gdi/surface.h"
#include "platform/types.h"

namespace qv {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
constexpr int kTaskbarHeight = 26;

// One input event, in screen pixels.
struct BackendEvent {
    enum Kind {
        StylusDown,  // left button / stylus touches the screen
        StylusMove,  // only while the stylus is down
        StylusUp,
        HoldDown,  // right button: a tap-and-hold at once
        KeyDown,   // vk = VK_ code
        KeyUp,
        Char,   // ch = one UTF-16 unit of committed text
        Wheel,  // delta = the turn in WHEEL_DELTA units a notch (+: away from the user), at x, y
        Quit,   // the host closed the window
        Wake,   // Wake() was called (no input)
        ScaleChanged,  // the host window now shows x window pixels per device pixel
        Redraw,        // the host lost the screen it showed: present it again
    } kind = Wake;
    int x = 0;
    int y = 0;
    UINT vk = 0;
    char16_t ch = 0;
    int delta = 0;
};

struct Backend {
    const char* name;
    // Opens the backend; false (with one line on stderr saying why) when it cannot, e.g. no
    // display.
    bool (*Init)();
    // Shows the composed screen (kScreenWidth x kScreenHeight device pixels, at its scale).
    void (*Present)(const Surface& screen);
    // Waits for the next event until the device clock reaches `deadlineMs` (-1: no deadline).
    // Returns false when the deadline passed without an event. Called on one thread at a time.
    bool (*WaitEvent)(BackendEvent* event, int64_t deadlineMs);
    // Makes a WaitEvent that is waiting (or the next one) return a Wake event; any thread.
    void (*Wake)();
    // The device clock in milliseconds. The headless clock moves only when a test advances it.
    int64_t (*NowMs)();
    // Host clipboard: offer text to the host / read the host's text (false when it has none).
    void (*SetClipboardText)(const std::u16string& text);
    bool (*GetClipboardText)(std::u16string* text);
    // The host's primary selection (the text selected in any program, X11's PRIMARY): false
    // when there is none, it is not text, or the host does not give it. Window thread only.
    bool (*GetSelectionText)(std::u16string* text);
    // Brings the host window to the front.
    void (*Raise)();
    // Tells the host's input method where text is being typed (the caret's column over the
    // field, in screen pixels), so that its candidates show beside that text; NULL when no
    // field takes text any more. Any thread; the rect is copied.
    void (*SetTextInputRect)(const RECT* rect);
    void (*Shutdown)();
};

// The backend in use; chosen once at start-up by the layer's main (or a test).
const Backend& ActiveBackend();
void SelectBackend(const Backend* backend);

extern const Backend kHeadlessBackend;
extern const Backend kSdlBackend;

}  // namespace qv
