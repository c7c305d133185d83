// window_input_bench: how long the window program takes from a user's input to the last X
// damage that input causes, in a real X window: a tap on the long entry's scroll bar track
// (one screen down, then one up, in turn) and Enter on a search that fills the whole result
// list. The input is the X server's own (XTest), the end the last DAMAGE report on the
// program's window before it has been quiet for a while; each damage report is taken away
// (XDamageSubtract) so that every drawing is reported.
//
// usage: window_input_bench [--runs N] [--scale N] PROGRAM WORD QUERY
//   PROGRAM finds its dictionaries below its own folder and should not search as the user
//   types (SearchAsYouType = 0 in its Tobrim.ini); it starts showing WORD's entry, which must
//   be long enough to scroll; QUERY is typed into the search box with xdotool (untimed) and
//   searched with Enter (timed). Prints one line per figure, tab-separated: name, value.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "window_input_bench: %s\n", why.c_str());
    std::exit(2);
}

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

struct Session {
    Display* display = nullptr;
    int damageEvent = 0;
    Window window = 0;  // the program's top-level window
    int scale = 2;
    pid_t pid = -1;
    std::string base;
};

// Waits for X events until `quietMs` pass without damage on the window (or `limitMs` in all);
// returns the time of the last damage report, or `since` when there was none.
Clock::time_point LastDamage(Session& s, Clock::time_point since, int quietMs, int limitMs) {
    Clock::time_point last = since;
    bool any = false;
    const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(limitMs);
    const int fd = ConnectionNumber(s.display);
    for (;;) {
        while (XPending(s.display)) {
            XEvent event;
            XNextEvent(s.display, &event);
            if (event.type == CreateNotify &&
                event.xcreatewindow.parent == DefaultRootWindow(s.display)) {
                XDamageCreate(s.display, event.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (event.type == MapNotify && !s.window) {
                s.window = event.xmap.window;
            } else if (event.type == s.damageEvent + XDamageNotify) {
                auto* notify = reinterpret_cast<XDamageNotifyEvent*>(&event);
                XDamageSubtract(s.display, notify->damage, None, None);
                if (notify->drawable == s.window) {
                    last = Clock::now();
                    any = true;
                }
            }
        }
        const Clock::time_point now = Clock::now();
        if (now > giveUp)
            return last;
        const Clock::time_point quietEnd = (any ? last : now) + std::chrono::milliseconds(quietMs);
        if (any && now >= quietEnd)
            return last;
        pollfd p{fd, POLLIN, 0};
        int wait = static_cast<int>(std::max<double>(1, Ms(now, any ? quietEnd : giveUp)));
        poll(&p, 1, wait);
    }
}

void Start(Session& s, const std::string& program, const std::string& word) {
    char name[] = "/tmp/qv-window-input-XXXXXX";
    if (!mkdtemp(name))
        Fail("cannot make a temporary folder");
    s.base = name;
    std::filesystem::create_directory(s.base + "/runtime");
    std::filesystem::permissions(s.base + "/runtime", std::filesystem::perms::owner_all);
    std::filesystem::create_directory(s.base + "/config");
    Window root = DefaultRootWindow(s.display);
    XSelectInput(s.display, root, SubstructureNotifyMask);
    XSync(s.display, True);
    s.window = 0;
    s.pid = fork();
    if (s.pid == 0) {
        setenv("XDG_RUNTIME_DIR", (s.base + "/runtime").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (s.base + "/config").c_str(), 1);
        setenv("QV_SCALE", std::to_string(s.scale).c_str(), 1);
        unsetenv("QV_BACKEND");
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execl(program.c_str(), program.c_str(), word.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (s.pid < 0)
        Fail("cannot fork");
    LastDamage(s, Clock::now(), 500, 15000);
    if (!s.window)
        Fail("the program's window did not show");
}

void Stop(Session& s) {
    kill(s.pid, SIGKILL);
    waitpid(s.pid, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(s.base, ignored);
    XSelectInput(s.display, DefaultRootWindow(s.display), NoEventMask);
    XSync(s.display, True);
}

// Moves the pointer over a device pixel of the window.
void PointAt(Session& s, int x, int y) {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(s.display, s.window, DefaultRootWindow(s.display),
                          x * s.scale + s.scale / 2, y * s.scale + s.scale / 2, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(s.display, -1, rootX, rootY, 0);
    XSync(s.display, False);
    LastDamage(s, Clock::now(), 30, 200);
}

// One tap at a device pixel: the time from the press to the last damage it causes.
double Tap(Session& s, int x, int y) {
    PointAt(s, x, y);
    const Clock::time_point start = Clock::now();
    XTestFakeButtonEvent(s.display, 1, True, 0);
    XTestFakeButtonEvent(s.display, 1, False, 0);
    XFlush(s.display);
    return Ms(start, LastDamage(s, start, 150, 3000));
}

void Key(Session& s, KeySym key) {
    KeyCode code = XKeysymToKeycode(s.display, key);
    XTestFakeKeyEvent(s.display, code, True, 0);
    XTestFakeKeyEvent(s.display, code, False, 0);
    XFlush(s.display);
}

// Replaces the search box's text with `query` (untimed) and presses Enter: the time from the
// key to the last damage, the list drawn full.
double SearchWithEnter(Session& s, const std::string& query) {
    Tap(s, 90, 36);  // the box
    for (int i = 0; i < 8; ++i)
        Key(s, XK_BackSpace);
    LastDamage(s, Clock::now(), 100, 2000);
    std::string type = "xdotool type --delay 20 '" + query + "' >/dev/null 2>&1";
    if (std::system(type.c_str()) != 0)
        Fail("xdotool cannot type");
    LastDamage(s, Clock::now(), 200, 3000);
    const Clock::time_point start = Clock::now();
    Key(s, XK_Return);
    return Ms(start, LastDamage(s, start, 300, 10000));
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    Session s;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--scale" && i + 1 < argc)
            s.scale = std::max(1, std::atoi(argv[++i]));
        else
            rest.push_back(arg);
    }
    if (rest.size() != 3 || access(rest[0].c_str(), X_OK) != 0)
        Fail("usage: window_input_bench [--runs N] [--scale N] PROGRAM WORD QUERY");
    s.display = XOpenDisplay(nullptr);
    if (!s.display)
        Fail("cannot open the X display");
    XSetErrorHandler(IgnoreXError);
    int damageError = 0, major = 0, minor = 0, eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(s.display, &s.damageEvent, &damageError))
        Fail("the X server has no DAMAGE extension");
    if (!XTestQueryExtension(s.display, &eventBase, &errorBase, &major, &minor))
        Fail("the X server has no XTEST extension");

    std::vector<double> scrollTaps, searches;
    Start(s, rest[0], rest[1]);
    // The scroll bar's track, low and high: below the thumb pages down, above it up.
    Tap(s, 234, 270);
    Tap(s, 234, 62);
    for (int i = 0; i < runs; ++i) {
        scrollTaps.push_back(Tap(s, 234, 270));
        scrollTaps.push_back(Tap(s, 234, 62));
    }
    SearchWithEnter(s, rest[2]);  // the first search warms the caches
    for (int i = 0; i < runs; ++i)
        searches.push_back(SearchWithEnter(s, rest[2]));
    Stop(s);
    XCloseDisplay(s.display);
    std::printf("scroll bar track tap ms\t%.2f\n", Median(scrollTaps));
    std::printf("search with enter ms\t%.2f\n", Median(searches));
    return 0;
}
