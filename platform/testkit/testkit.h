// The test kit: runs a program's WinMain on the headless backend, in a thread of its own with
// a fresh temporary program directory, and drives it as a user would.
//
// Every input call delivers its events and then waits until the program is idle (each of its
// threads waiting inside the layer with nothing due), so a test reads the outcome right after.
// The device clock moves only through Advance. Calls return false (or an empty value) when
// the program is not running or does not become idle within the time limit, which a test
// reports as a failure.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "backend/backend.h"
#include "gdi/surface.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace qv::testkit {

using EntryPoint = int (*)(HINSTANCE, HINSTANCE, LPWSTR, int);

class Program {
  public:
    // Creates the temporary program directory (files may be put there before Start).
    Program();
    // Asks a running program to close (as the host closing the device would), waits for it,
    // lets go of threads it still holds (HoldNewThreads), and removes the program directory.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The program directory (host path, no trailing slash) and a file in it.
    const std::string& Dir() const { return dir_; }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    // Starts `entry` with the command line and SW_SHOW, and waits until it is idle. The
    // program's own path is the program directory's "program".
    bool Start(EntryPoint entry, const std::u16string& commandLine = u"");
    // Makes the next Start run the program as if its binary were `hostPath` (an absolute host
    // path), so that its directory is that file's folder instead of the temporary one; for
    // running the program's code on an installed copy.
    void SetProgramPath(const std::string& hostPath) { programPath_ = hostPath; }
    // Makes the next Start leave XDG_CONFIG_HOME and XDG_DATA_HOME as the process has them,
    // for a program that should find the user's own settings and dictionaries; otherwise
    // they point into a private folder of the process. Only for a process whose earlier
    // programs (if any) kept them too.
    void KeepUserFolders() { keepUserFolders_ = true; }

    // Waits (in real time, at most `timeoutMs`) until the program is idle or has finished.
    bool WaitIdle(int timeoutMs = 10000);
    bool Finished() const { return outcome_->finished.load(); }
    // WinMain's result, once it has returned.
    int ExitCode() const { return outcome_->exitCode.load(); }
    bool WaitFinished(int timeoutMs = 10000);
    // Closes the program as the desktop's close button does and waits until WinMain has
    // returned; the program directory stays for the test to read.
    bool Close();

    // While set, every thread the program starts with CreateThread waits inside the layer
    // before it runs its start routine (so the program counts as idle), until released. A test
    // then sees a worker's effects step by step, on the device clock.
    void HoldNewThreads(bool hold);
    // While `message` is not 0, a thread that sends it to another thread's window waits inside
    // the layer before the send, until released: a worker can be stopped at a chosen report.
    void HoldSends(UINT message);
    // Lets every held thread go on (and stops holding); true once the program is idle.
    bool ReleaseThreads();
    // While set, CreateThread fails.
    void FailThreadCreation(bool fail);

    // The stylus, in screen pixels.
    bool Tap(int x, int y);
    // A tap-and-hold made at once (the desktop's right button), then the release.
    bool Hold(int x, int y);
    bool StylusDown(int x, int y);
    bool StylusMove(int x, int y);
    bool StylusUp(int x, int y);
    // Down at the start, `steps` moves along the line, up at the end.
    bool Drag(int x0, int y0, int x1, int y1, int steps = 4);
    // The mouse wheel turned with the pointer at (x, y): `delta` in units of WHEEL_DELTA (120)
    // a notch, negative toward the user (to scroll down), and any part of a notch for a
    // fine-grained wheel.
    bool Wheel(int x, int y, int delta);

    // Keys: a press and release of a VK_ code, optionally with a modifier (VK_CONTROL,
    // VK_SHIFT) held.
    bool Press(UINT vk, UINT modifier = 0);
    bool KeyDown(UINT vk);
    bool KeyUp(UINT vk);
    // Committed text, one WM_CHAR per UTF-16 unit.
    bool Type(const std::u16string& text);

    // The host pixels per device pixel, as a desktop window at that scale would show the
    // screen (1 to 8; 1 unless set). Set before Start, the program starts at it; set while it
    // runs, it changes as Ctrl+plus or Ctrl+minus changes a window's, and the call waits until
    // the program is idle. Screen() and the presented screens are then `scale` times as big.
    bool SetScale(int scale);

    // Moves the device clock forward by `ms`, stopping at every timer's due time on the way
    // so that each tick is seen, and waits until idle.
    bool Advance(int64_t ms);

    // Reading the program's state.
    HWND Find(LPCWSTR className, LPCWSTR title) const { return FindWindowW(className, title); }
    HWND Active() const { return GetForegroundWindow(); }
    std::u16string Text(HWND window) const;
    LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageW(window, message, wParam, lParam);
    }
    // The text the program last offered to the host's clipboard.
    std::u16string Clipboard() const;
    // A host program putting text on the clipboard.
    void SetHostClipboard(const std::u16string& text);
    // A host program selecting text (X11's primary selection); NULL: nothing is selected.
    void SetHostSelection(const std::u16string* text);

    // Answers the active dialog or message box with a command (IDOK = 1, IDCANCEL = 2), as
    // its buttons do, and waits until idle. False when neither a dialog nor an owned window
    // is active.
    bool AnswerDialog(int command);

    // The composed screen, and the same written as PNG.
    Surface Screen() const;
    bool SaveScreen(const std::string& hostPath) const;

  private:
    bool Deliver(const BackendEvent& event);

    std::string dir_;
    std::string programPath_;
    bool keepUserFolders_ = false;
    int scale_ = 1;
    std::thread thread_;
    std::atomic<bool> running_{false};
    // Shared with the program's thread, which may outlive this object when a program never
    // ends.
    struct Outcome {
        std::atomic<bool> finished{false};
        std::atomic<int> exitCode{0};
    };
    std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
};

// For a test's hook that the program calls on one of its own threads: holds the calling thread
// inside the layer, as HoldSends holds a sender (the program counts as idle), until the test
// calls ReleaseThreads.
void HoldCallingThread();

}  // namespace qv::testkit
