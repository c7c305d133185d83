// typing_bench: how soon the window program shows the rows of what is typed into its search
// box, in a real X window. The keys are the X server's own input (XTest); the end is the
// DAMAGE report on the program's window after which its result list shows the rows of the new
// text, seen by reading the window's pixels at every report (each report is taken away with
// XDamageSubtract, so that every drawing is reported). The rows a text should show are learnt
// first, untimed, by typing it slowly and waiting until the list stays the same for a while.
//
// usage:
//   typing_bench [--runs N] [--scale N] [--reset TEXT] PROGRAM key PREFIX KEY [PREFIX KEY ...]
//       For each pair: the box holds PREFIX (typed untimed), then KEY is pressed: the time to
//       the first screen of rows (the list less its scroll bar) and to the whole list with
//       its scroll bar settled, and whether the list was ever blank between the old rows and
//       the new. An empty PREFIX is "-".
//   typing_bench [--runs N] [--scale N] [--reset TEXT] [--gap MS] PROGRAM sequence TEXT
//       From an empty box, TEXT typed at GAP ms a key (30): for each key, the time to its
//       first screen of rows and whether it came before the next key; for the last key, the
//       time to its whole list.
//   Each text is searched once first, untimed, so that what a first search loads is loaded
//   before the rows are learnt. Before each timed run the box is given the reset text (中) and
//   searched, so that the rows on show are never already those the key should bring, even in a
//   program that keeps the list when the box is emptied. A key whose rows were on show before it
//   all the same is named so; one whose rows never came is timed as "never". typing_bench [--scale
//   N] [--gap MS] PROGRAM memory COUNT
//       COUNT pinyin texts of two syllables (of the generated dictionary's), each typed over
//       the one before at GAP ms a key: the program's anonymous resident memory (RssAnon)
//       after the first hundred texts and after all of them.
// PROGRAM finds its dictionaries below its own folder and takes its settings from the
// Tobrim.ini there; the caller's XDG_CACHE_HOME is kept (a dictionary's key file, made on
// its first use, stays there between runs). Prints one line per figure, tab-separated: name,
// value; times in milliseconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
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

double Max(const std::vector<double>& values) {
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "typing_bench: %s\n", why.c_str());
    std::exit(2);
}

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The UTF-8 text as code points.
std::u32string CodePoints(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(point);
        i += static_cast<size_t>(length);
    }
    return out;
}

// The device's result list, in device pixels: the rows left of the scroll bar, and the whole
// list with it.
constexpr int kListLeft = 0, kListTop = 46, kListRight = 240, kListBottom = 294;
constexpr int kBarLeft = 228;
constexpr int kBoxX = 90, kBoxY = 36;

struct Frame {
    std::vector<uint32_t> pixels;  // the whole list, row after row, at the window's scale
    int width = 0;
    int height = 0;
    int barLeft = 0;  // the first column of the scroll bar
};

bool SameRows(const Frame& a, const Frame& b) {
    if (a.width != b.width || a.height != b.height)
        return false;
    for (int y = 0; y < a.height; ++y) {
        const uint32_t* pa = a.pixels.data() + static_cast<size_t>(y) * a.width;
        const uint32_t* pb = b.pixels.data() + static_cast<size_t>(y) * b.width;
        if (!std::equal(pa, pa + a.barLeft, pb))
            return false;
    }
    return true;
}

bool SameList(const Frame& a, const Frame& b) {
    return a.width == b.width && a.pixels == b.pixels;
}

bool RowsBlank(const Frame& f) {
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.barLeft; ++x)
            if ((f.pixels[static_cast<size_t>(y) * f.width + x] & 0xFFFFFFu) != 0xFFFFFFu)
                return false;
    return true;
}

class Session {
  public:
    Session(int scale, const std::vector<std::u32string>& texts) : scale_(scale) {
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            Fail("cannot open the X display");
        XSetErrorHandler(IgnoreXError);
        int damageError = 0, major = 0, minor = 0, eventBase = 0, errorBase = 0;
        if (!XDamageQueryExtension(display_, &damageEvent_, &damageError))
            Fail("the X server has no DAMAGE extension");
        if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor))
            Fail("the X server has no XTEST extension");
        MapKeys(texts);
    }
    ~Session() { XCloseDisplay(display_); }

    void Start(const std::string& program);
    void Stop();
    pid_t Pid() const { return pid_; }

    // Reads the events that came; the time of the last damage report on the window, if any.
    bool Drain(Clock::time_point& lastDamage);
    // Waits for the X connection up to `ms`.
    void WaitForEvents(double ms);
    Frame Grab();
    // Reads frames until the list (or only its rows) has stayed the same for `quietMs`.
    Frame WaitStable(bool rowsOnly, int quietMs, int limitMs);

    void Press(char32_t c);
    void Key(KeySym key, KeySym modifier = NoSymbol);
    void TapBox();
    // The box holds `text`, typed untimed, and the list has settled.
    Frame SetBox(const std::u32string& text);

  private:
    void MapKeys(const std::vector<std::u32string>& texts);

    Display* display_ = nullptr;
    int damageEvent_ = 0;
    Window window_ = 0;
    int scale_;
    pid_t pid_ = -1;
    std::string base_;
    std::map<char32_t, KeyCode> keys_;
};

KeySym KeySymOf(char32_t c) {
    return c < 0x100 ? static_cast<KeySym>(c) : static_cast<KeySym>(0x01000000u | c);
}

// Each character of the texts gets a key code: its own when the keyboard has it, else a code
// the keyboard leaves empty, mapped to it before the program starts.
void Session::MapKeys(const std::vector<std::u32string>& texts) {
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(display_, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(minCode),
                                      maxCode - minCode + 1, &perCode);
    std::vector<KeyCode> spare;
    for (int code = minCode; code <= maxCode; ++code) {
        bool empty = true;
        for (int k = 0; k < perCode; ++k)
            empty = empty && map[(code - minCode) * perCode + k] == NoSymbol;
        if (empty)
            spare.push_back(static_cast<KeyCode>(code));
    }
    XFree(map);
    for (const std::u32string& text : texts) {
        for (char32_t c : text) {
            if (keys_.count(c))
                continue;
            KeySym sym = KeySymOf(c);
            KeyCode code = XKeysymToKeycode(display_, sym);
            if (code == 0) {
                if (spare.empty())
                    Fail("no key code left for a character");
                code = spare.back();
                spare.pop_back();
                KeySym syms[2] = {sym, sym};
                XChangeKeyboardMapping(display_, code, 2, syms, 1);
            }
            keys_[c] = code;
        }
    }
    XSync(display_, False);
}

void Session::Start(const std::string& program) {
    char name[] = "/tmp/qv-typing-XXXXXX";
    if (!mkdtemp(name))
        Fail("cannot make a temporary folder");
    base_ = name;
    std::filesystem::create_directory(base_ + "/runtime");
    std::filesystem::permissions(base_ + "/runtime", std::filesystem::perms::owner_all);
    std::filesystem::create_directory(base_ + "/config");
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, True);
    window_ = 0;
    pid_ = fork();
    if (pid_ == 0) {
        setenv("XDG_RUNTIME_DIR", (base_ + "/runtime").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (base_ + "/config").c_str(), 1);
        setenv("QV_SCALE", std::to_string(scale_).c_str(), 1);
        unsetenv("QV_BACKEND");
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid_ < 0)
        Fail("cannot fork");
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
    Clock::time_point ignored;
    while (!window_ && Clock::now() < giveUp) {
        WaitForEvents(50);
        Drain(ignored);
    }
    if (!window_)
        Fail("the program's window did not show");
    WaitStable(false, 500, 20000);
}

void Session::Stop() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
    XSelectInput(display_, DefaultRootWindow(display_), NoEventMask);
    XSync(display_, True);
}

bool Session::Drain(Clock::time_point& lastDamage) {
    bool damaged = false;
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == CreateNotify &&
            event.xcreatewindow.parent == DefaultRootWindow(display_)) {
            XDamageCreate(display_, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify && !window_) {
            window_ = event.xmap.window;
        } else if (event.type == damageEvent_ + XDamageNotify) {
            auto* notify = reinterpret_cast<XDamageNotifyEvent*>(&event);
            XDamageSubtract(display_, notify->damage, None, None);
            if (notify->drawable == window_) {
                lastDamage = Clock::now();
                damaged = true;
            }
        }
    }
    return damaged;
}

void Session::WaitForEvents(double ms) {
    if (XPending(display_))
        return;
    pollfd p{ConnectionNumber(display_), POLLIN, 0};
    poll(&p, 1, static_cast<int>(std::max(0.0, ms)));
}

Frame Session::Grab() {
    Frame f;
    f.width = (kListRight - kListLeft) * scale_;
    f.height = (kListBottom - kListTop) * scale_;
    f.barLeft = (kBarLeft - kListLeft) * scale_;
    XImage* image = XGetImage(display_, window_, kListLeft * scale_, kListTop * scale_,
                              static_cast<unsigned>(f.width), static_cast<unsigned>(f.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return f;
    f.pixels.resize(static_cast<size_t>(f.width) * f.height);
    for (int y = 0; y < f.height; ++y) {
        if (image->bits_per_pixel == 32) {
            std::memcpy(f.pixels.data() + static_cast<size_t>(y) * f.width,
                        image->data + static_cast<size_t>(y) * image->bytes_per_line,
                        static_cast<size_t>(f.width) * 4);
        } else {
            for (int x = 0; x < f.width; ++x)
                f.pixels[static_cast<size_t>(y) * f.width + x] =
                    static_cast<uint32_t>(XGetPixel(image, x, y));
        }
    }
    XDestroyImage(image);
    return f;
}

Frame Session::WaitStable(bool rowsOnly, int quietMs, int limitMs) {
    const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(limitMs);
    Frame last = Grab();
    Clock::time_point since = Clock::now();
    Clock::time_point ignored;
    while (Clock::now() < giveUp) {
        WaitForEvents(20);
        Drain(ignored);
        Frame now = Grab();
        if (rowsOnly ? !SameRows(now, last) : !SameList(now, last)) {
            last = std::move(now);
            since = Clock::now();
        } else if (Ms(since, Clock::now()) >= quietMs) {
            break;
        }
    }
    return last;
}

void Session::Press(char32_t c) {
    auto at = keys_.find(c);
    if (at == keys_.end())
        Fail("a character without a key");
    XTestFakeKeyEvent(display_, at->second, True, 0);
    XTestFakeKeyEvent(display_, at->second, False, 0);
    XFlush(display_);
}

void Session::Key(KeySym key, KeySym modifier) {
    KeyCode mod = modifier != NoSymbol ? XKeysymToKeycode(display_, modifier) : 0;
    KeyCode code = XKeysymToKeycode(display_, key);
    if (mod)
        XTestFakeKeyEvent(display_, mod, True, 0);
    XTestFakeKeyEvent(display_, code, True, 0);
    XTestFakeKeyEvent(display_, code, False, 0);
    if (mod)
        XTestFakeKeyEvent(display_, mod, False, 0);
    XFlush(display_);
}

void Session::TapBox() {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_),
                          kBoxX * scale_ + scale_ / 2, kBoxY * scale_ + scale_ / 2, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display_, -1, rootX, rootY, 0);
    XTestFakeButtonEvent(display_, 1, True, 0);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
}

Frame Session::SetBox(const std::u32string& text) {
    TapBox();
    Key(XK_a, XK_Control_L);
    Key(XK_BackSpace);
    WaitStable(false, 200, 20000);
    for (char32_t c : text) {
        Press(c);
        WaitStable(true, 60, 20000);
    }
    return WaitStable(false, 400, 30000);
}

// What one timed key, or one key of a sequence, brought.
struct KeySeen {
    Clock::time_point pressed;
    double firstScreen = -1;  // to the first screen of the new rows
    double whole = -1;        // to the whole list, its scroll bar settled
};

// Reads frames at every damage report until `stop` says the figures are in, or `limitMs`.
// `expectedRows[i]` and `expectedList` are the frames key i and the last key should show;
// `blank` is set when the rows are blank while `oldRows` were not.
template <typename Stop>
void Watch(Session& s, std::vector<KeySeen>& keys, size_t pressedCount,
           const std::vector<Frame>& expectedRows, const Frame& expectedList, bool oldBlank,
           bool& blank, Stop stop, double limitMs) {
    const Clock::time_point giveUp =
        keys.front().pressed + std::chrono::microseconds(static_cast<int64_t>(limitMs * 1000));
    while (Clock::now() < giveUp && !stop()) {
        s.WaitForEvents(2);
        Clock::time_point damage;
        if (!s.Drain(damage))
            continue;
        const Frame frame = s.Grab();
        bool anyFirstDue = false;
        for (size_t i = 0; i < pressedCount; ++i) {
            KeySeen& k = keys[i];
            if (k.firstScreen < 0) {
                anyFirstDue = true;
                if (SameRows(frame, expectedRows[i]))
                    k.firstScreen = Ms(k.pressed, damage);
            }
        }
        KeySeen& last = keys[pressedCount - 1];
        if (pressedCount == keys.size() && last.whole < 0 && SameList(frame, expectedList))
            last.whole = Ms(last.pressed, damage);
        if (anyFirstDue && !oldBlank && RowsBlank(frame))
            blank = true;
    }
}

struct Options {
    int runs = 15;
    int scale = 2;
    int gapMs = 30;
    std::u32string reset = U"中";
};

// A median or a maximum, or "never" when nothing was timed.
std::string Figure(double ms) {
    if (ms < 0)
        return "never";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ms);
    return text;
}

void RunKeys(Session& s, const Options& o, const std::vector<std::string>& args) {
    for (size_t a = 0; a + 1 < args.size(); a += 2) {
        const std::u32string prefix = args[a] == "-" ? U"" : CodePoints(args[a]);
        const std::u32string key = CodePoints(args[a + 1]);
        if (key.size() != 1)
            Fail("a KEY is one character");
        s.SetBox(prefix + key);  // untimed and unlearnt: what the first search loads
        s.SetBox(o.reset);
        const Frame expected = s.SetBox(prefix + key);
        s.SetBox(o.reset);
        const Frame old = s.SetBox(prefix);
        const bool oldBlank = RowsBlank(old);
        const bool shownBefore = SameRows(old, expected);
        std::vector<double> firsts, wholes;
        int blanks = 0;
        for (int run = 0; run < o.runs; ++run) {
            s.SetBox(o.reset);
            s.SetBox(prefix);
            std::vector<KeySeen> seen(1);
            seen[0].pressed = Clock::now();
            s.Press(key[0]);
            bool blank = false;
            Watch(
                s, seen, 1, {expected}, expected, oldBlank, blank,
                [&] {
                    return seen[0].whole >= 0 &&
                           Ms(seen[0].pressed, Clock::now()) > seen[0].whole + 150;
                },
                5000);
            if (seen[0].firstScreen >= 0)
                firsts.push_back(seen[0].firstScreen);
            if (seen[0].whole >= 0)
                wholes.push_back(seen[0].whole);
            blanks += blank;
        }
        const std::string name =
            (prefix.empty() ? std::string("(empty)") : args[a]) + " + " + args[a + 1];
        if (shownBefore)
            std::printf("%s note\tits rows were on show before the key\n", name.c_str());
        std::printf("%s first screen median ms\t%s\n", name.c_str(),
                    Figure(Median(firsts)).c_str());
        std::printf("%s first screen max ms\t%s\n", name.c_str(), Figure(Max(firsts)).c_str());
        std::printf("%s whole list median ms\t%s\n", name.c_str(), Figure(Median(wholes)).c_str());
        std::printf("%s whole list max ms\t%s\n", name.c_str(), Figure(Max(wholes)).c_str());
        std::printf("%s runs seen\t%zu of %d\n", name.c_str(), firsts.size(), o.runs);
        std::printf("%s blank frames\t%d\n", name.c_str(), blanks);
    }
}

void RunSequence(Session& s, const Options& o, const std::string& utf8) {
    const std::u32string text = CodePoints(utf8);
    // A first search of the whole text, untimed and unlearnt: the program loads what its
    // first searches need (a large dictionary's index), which may take longer than the
    // learning waits for a list to settle.
    s.SetBox(text);
    s.SetBox(o.reset);
    std::vector<Frame> expected;
    for (size_t i = 1; i <= text.size(); ++i)
        expected.push_back(s.SetBox(text.substr(0, i)));
    std::vector<std::vector<double>> firsts(text.size());
    std::vector<double> wholes;
    std::vector<int> beforeNext(text.size(), 0);
    int blanks = 0;
    s.SetBox(o.reset);
    const Frame old = s.SetBox(U"");
    for (int run = 0; run < o.runs; ++run) {
        s.SetBox(o.reset);
        s.SetBox(U"");
        std::vector<KeySeen> seen(text.size());
        bool blank = false;
        const Clock::time_point start = Clock::now();
        for (size_t i = 0; i < text.size(); ++i) {
            const Clock::time_point due = start + std::chrono::milliseconds(o.gapMs * i);
            // Watches the keys pressed so far until this key is due.
            if (i > 0) {
                Watch(
                    s, seen, i, expected, expected.back(), true, blank,
                    [&] { return Clock::now() >= due; }, 100000);
            }
            std::this_thread::sleep_until(due);
            seen[i].pressed = Clock::now();
            s.Press(text[i]);
        }
        KeySeen& last = seen.back();
        Watch(
            s, seen, text.size(), expected, expected.back(), true, blank,
            [&] { return last.whole >= 0 && Ms(last.pressed, Clock::now()) > last.whole + 150; },
            100000);
        for (size_t i = 0; i < text.size(); ++i) {
            if (seen[i].firstScreen >= 0)
                firsts[i].push_back(seen[i].firstScreen);
            if (seen[i].firstScreen >= 0 &&
                (i + 1 == text.size() ||
                 seen[i].firstScreen < Ms(seen[i].pressed, seen[i + 1].pressed)))
                ++beforeNext[i];
        }
        if (last.whole >= 0)
            wholes.push_back(last.whole);
        blanks += blank;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        std::string prefix;
        for (size_t k = 0, at = 0; k <= i && at < utf8.size(); ++k) {
            const unsigned char c = static_cast<unsigned char>(utf8[at]);
            const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            prefix += utf8.substr(at, length);
            at += length;
        }
        const bool same = SameRows(expected[i], i > 0 ? expected[i - 1] : old);
        if (same)
            std::printf("key %zu (%s) note\tthe same rows as before the key\n", i + 1,
                        prefix.c_str());
        std::printf("key %zu (%s) first screen median ms\t%s\n", i + 1, prefix.c_str(),
                    Figure(Median(firsts[i])).c_str());
        std::printf("key %zu (%s) first screen max ms\t%s\n", i + 1, prefix.c_str(),
                    Figure(Max(firsts[i])).c_str());
        std::printf("key %zu (%s) before the next key\t%d of %d\n", i + 1, prefix.c_str(),
                    beforeNext[i], o.runs);
    }
    std::printf("last key whole list median ms\t%s\n", Figure(Median(wholes)).c_str());
    std::printf("last key whole list max ms\t%s\n", Figure(Max(wholes)).c_str());
    std::printf("last key runs seen\t%zu of %d\n", wholes.size(), o.runs);
    std::printf("blank frames\t%d\n", blanks);
}

// The generated dictionary's syllables (bench/engine/generated_dict.cpp), without ü.
const char* const kSyllables[] = {"ba", "po", "ma", "fei", "de",  "ti",   "nu",  "ge",
                                  "ke", "he", "ji", "qi",  "xi",  "zhi",  "chi", "shi",
                                  "ri", "zi", "ci", "si",  "yan", "wang", "yong"};

std::u32string MemoryText(size_t k) {
    const size_t n = std::size(kSyllables);
    return CodePoints(std::string(kSyllables[(k * 7) % n]) + kSyllables[(k * 11 + 3) % n]);
}

long RssAnonKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0)
            return std::atol(line.c_str() + 8);
    return -1;
}

void RunMemory(Session& s, const Options& o, size_t count) {
    s.SetBox(U"");
    long first = -1, peak = 0;
    std::vector<long> samples;
    for (size_t k = 0; k < count; ++k) {
        const std::u32string text = MemoryText(k);
        Clock::time_point next = Clock::now();
        Clock::time_point ignored;
        for (size_t i = 0; i < text.size(); ++i) {
            if (i == 0)
                s.Key(XK_a, XK_Control_L);  // the text replaces the one before
            s.Press(text[i]);
            next += std::chrono::milliseconds(o.gapMs);
            while (Clock::now() < next) {
                s.WaitForEvents(Ms(Clock::now(), next));
                s.Drain(ignored);
            }
        }
        if ((k + 1) % 100 == 0) {
            s.WaitStable(false, 200, 10000);
            const long rss = RssAnonKiB(s.Pid());
            samples.push_back(rss);
            if (first < 0)
                first = rss;
            peak = std::max(peak, rss);
        }
    }
    std::printf("anonymous resident KiB after 100 texts\t%ld\n", first);
    std::printf("anonymous resident KiB after %zu texts\t%ld\n", count,
                samples.empty() ? -1 : samples.back());
    std::printf("anonymous resident KiB at most\t%ld\n", peak);
    std::string all;
    for (long v : samples)
        all += (all.empty() ? "" : " ") + std::to_string(v);
    std::printf("anonymous resident KiB every 100 texts\t%s\n", all.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            o.runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--scale" && i + 1 < argc)
            o.scale = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--gap" && i + 1 < argc)
            o.gapMs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--reset" && i + 1 < argc)
            o.reset = CodePoints(argv[++i]);
        else
            rest.push_back(arg);
    }
    if (rest.size() < 3 || access(rest[0].c_str(), X_OK) != 0)
        Fail(
            "usage: typing_bench [--runs N] [--scale N] [--gap MS] PROGRAM key|sequence|memory "
            "...");
    const std::string program = rest[0], mode = rest[1];
    const std::vector<std::string> args(rest.begin() + 2, rest.end());
    std::vector<std::u32string> texts{o.reset};
    if (mode == "memory") {
        for (size_t k = 0; k < std::size(kSyllables); ++k)
            texts.push_back(CodePoints(kSyllables[k]));
    } else {
        for (const std::string& a : args)
            texts.push_back(CodePoints(a));
    }
    Session s(o.scale, texts);
    s.Start(program);
    if (mode == "key" && args.size() % 2 == 0)
        RunKeys(s, o, args);
    else if (mode == "sequence" && args.size() == 1)
        RunSequence(s, o, args[0]);
    else if (mode == "memory" && args.size() == 1)
        RunMemory(s, o, static_cast<size_t>(std::max(1, std::atoi(args[0].c_str()))));
    else
        Fail("unknown mode or arguments: " + mode);
    s.Stop();
    return 0;
}
