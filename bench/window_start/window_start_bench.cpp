// window_start_bench: how long the window program takes to show its first screen in a real X
// window, and how much memory it holds by then, against the same program on the headless
// backend, which ends at its first frame (QV_HEADLESS_EXIT_AT_FIRST_FRAME). Whole processes,
// each in a fresh runtime and configuration folder, runs of the two kinds alternating;
// medians are compared.
//
// The window's times come from the X server's own events, watched on the root window: the
// program's top-level window being mapped (MapNotify) and first drawn into (a DAMAGE
// extension report on that window). Resident memory is the process's peak (ru_maxrss): the
// windowed program is ended as soon as its first drawing is seen, the headless one ends by
// itself at its first frame.
//
// usage: window_start_bench [--runs N] [--scale N] PROGRAM   (on an X display; PROGRAM finds
//        its dictionaries below its own folder; --scale sets QV_SCALE for the window, which
//        otherwise follows the display)
// Prints one line per figure, tab-separated: name, value.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "window_start_bench: %s\n", why.c_str());
    std::exit(2);
}

// Fresh folders for one run: the single-instance socket and the configuration (window scale,
// settings) start empty every time.
struct RunFolders {
    std::string base;
    RunFolders() {
        char name[] = "/tmp/qv-window-start-XXXXXX";
        if (!mkdtemp(name))
            Fail("cannot make a temporary folder");
        base = name;
        std::filesystem::create_directory(base + "/runtime");
        std::filesystem::permissions(base + "/runtime", std::filesystem::perms::owner_all);
        std::filesystem::create_directory(base + "/config");
    }
    ~RunFolders() {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
};

// The window's scale (QV_SCALE) when --scale gives one; 0: the display's.
int g_scale = 0;

pid_t Launch(const std::string& program, const RunFolders& folders, bool headless) {
    pid_t pid = fork();
    if (pid < 0)
        Fail("cannot fork");
    if (pid == 0) {
        setenv("XDG_RUNTIME_DIR", (folders.base + "/runtime").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folders.base + "/config").c_str(), 1);
        unsetenv("QV_SCALE");
        if (g_scale > 0)
            setenv("QV_SCALE", std::to_string(g_scale).c_str(), 1);
        if (headless) {
            setenv("QV_BACKEND", "headless", 1);
            setenv("QV_HEADLESS_EXIT_AT_FIRST_FRAME", "1", 1);
        } else {
            unsetenv("QV_BACKEND");
            unsetenv("QV_HEADLESS_EXIT_AT_FIRST_FRAME");
        }
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Peak resident memory of an ended child, in MiB.
double EndAndMeasure(pid_t pid, bool kill) {
    if (kill)
        ::kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        Fail("lost the program");
    if (!kill && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        Fail("the headless program did not end well at its first frame");
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct WindowRun {
    double mapMs;
    double paintMs;
    double residentMiB;
    int windowsMapped;  // top-level windows mapped before the first drawing
};

WindowRun RunWindowed(Display* display, int damageEvent, const std::string& program) {
    RunFolders folders;
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);  // nothing left from earlier runs
    std::map<Window, Clock::time_point> mapped;
    const Clock::time_point start = Clock::now();
    pid_t pid = Launch(program, folders, false);
    WindowRun run{-1, -1, 0, 0};
    const int fd = ConnectionNumber(display);
    while (run.paintMs < 0) {
        if (!XPending(display)) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0) {
                EndAndMeasure(pid, true);
                Fail("no window was drawn within 10 seconds");
            }
        }
        XEvent event;
        XNextEvent(display, &event);
        const Clock::time_point now = Clock::now();
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            Window window = event.xcreatewindow.window;
            XDamageCreate(display, window, XDamageReportNonEmpty);
            XFlush(display);
        } else if (event.type == MapNotify && event.xmap.event == root) {
            mapped.emplace(event.xmap.window, now);
            ++run.windowsMapped;
        } else if (event.type == damageEvent + XDamageNotify) {
            auto* notify = reinterpret_cast<XDamageNotifyEvent*>(&event);
            auto at = mapped.find(notify->drawable);
            if (at == mapped.end())
                continue;  // drawing into a window nobody sees yet
            run.mapMs = Ms(start, at->second);
            run.paintMs = Ms(start, now);
        }
    }
    // The damage objects go with the program's windows.
    run.residentMiB = EndAndMeasure(pid, true);
    XSelectInput(display, root, NoEventMask);
    XSync(display, True);
    return run;
}

struct HeadlessRun {
    double frameMs;
    double residentMiB;
};

HeadlessRun RunHeadless(const std::string& program) {
    RunFolders folders;
    const Clock::time_point start = Clock::now();
    pid_t pid = Launch(program, folders, true);
    HeadlessRun run{};
    run.residentMiB = EndAndMeasure(pid, false);
    run.frameMs = Ms(start, Clock::now());
    return run;
}

// A window that is gone before its damage object is made is no error of ours.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    std::string program;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::string(argv[i]) == "--scale" && i + 1 < argc)
            g_scale = std::max(1, std::atoi(argv[++i]));
        else
            program = argv[i];
    }
    if (program.empty() || access(program.c_str(), X_OK) != 0)
        Fail("usage: window_start_bench [--runs N] [--scale N] PROGRAM");
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        Fail("cannot open the X display");
    XSetErrorHandler(IgnoreXError);
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError))
        Fail("the X server has no DAMAGE extension");
    // The first runs fill the page cache and the font caches.
    RunWindowed(display, damageEvent, program);
    RunHeadless(program);
    std::vector<double> map, paint, windowMemory, frame, headlessMemory;
    int windowsMapped = 0;
    for (int i = 0; i < runs; ++i) {
        WindowRun w = RunWindowed(display, damageEvent, program);
        HeadlessRun h = RunHeadless(program);
        map.push_back(w.mapMs);
        paint.push_back(w.paintMs);
        windowMemory.push_back(w.residentMiB);
        windowsMapped = std::max(windowsMapped, w.windowsMapped);
        frame.push_back(h.frameMs);
        headlessMemory.push_back(h.residentMiB);
    }
    XCloseDisplay(display);
    std::printf("window mapped ms\t%.2f\n", Median(map));
    std::printf("window first paint ms\t%.2f\n", Median(paint));
    std::printf("window resident MiB\t%.1f\n", Median(windowMemory));
    std::printf("windows mapped before the first paint\t%d\n", windowsMapped);
    std::printf("headless first frame ms\t%.2f\n", Median(frame));
    std::printf("headless resident MiB\t%.1f\n", Median(headlessMemory));
    std::printf("first paint ratio\t%.2f\n", Median(paint) / Median(frame));
    std::printf("resident ratio\t%.2f\n", Median(windowMemory) / Median(headlessMemory));
    return 0;
}
