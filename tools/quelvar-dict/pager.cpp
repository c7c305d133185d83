#include "tools/quelvar-dict/pager.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// Code points that a terminal draws two columns wide: the East Asian wide and full-width
// blocks (Hangul Jamo, CJK from the radicals to Yi, Hangul syllables, the compatibility
// ideographs, vertical and small forms, full-width forms, and the supplementary ideographs).
bool Wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Reads one UTF-8 character at `i` (a stray byte counts as one character) and moves past it.
char32_t NextCharacter(std::string_view text, size_t& i) {
    auto lead = static_cast<unsigned char>(text[i++]);
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = more == 3 ? lead & 0x07 : more == 2 ? lead & 0x0F : more == 1 ? lead & 0x1F : lead;
    for (; more > 0 && i < text.size(); --more) {
        auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            break;
        c = (c << 6) | (next & 0x3F);
        ++i;
    }
    return c;
}

// The pager to run, or empty for none.
std::string PagerCommand() {
    const char* pager = std::getenv("PAGER");
    if (!pager)
        return "less -R";
    if (!*pager || !std::strcmp(pager, "cat"))
        return {};
    return pager;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t wrote = write(fd, data, size);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += wrote;
        size -= static_cast<size_t>(wrote);
    }
    return true;
}

// Runs `command` with `text` on its standard input and waits for it. False when the command
// could not be run at all (no shell, or the shell found no such command), so that the caller
// prints the text itself.
bool RunPager(const std::string& command, const char* text, size_t size) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    setenv("LESS", "FRX", 0);
    setenv("LV", "-c", 0);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    // The pager gets the keyboard's signals as usual; this process waits through them (an
    // interrupt quits the pager's page, not the tool under it).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction oldInterrupt {
    }, oldQuit{}, oldPipe{};
    sigaction(SIGINT, &ignore, &oldInterrupt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    sigaction(SIGPIPE, &ignore, &oldPipe);

    char shell[] = "sh";
    char flag[] = "-c";
    std::string commandCopy = command;
    char* argv[] = {shell, flag, commandCopy.data(), nullptr};
    pid_t child = 0;
    int spawned = posix_spawn(&child, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(pipeEnds[0]);

    int status = 0;
    if (spawned == 0) {
        // A pager quit before the end takes no more: the write fails with EPIPE, harmlessly.
        WriteAll(pipeEnds[1], text, size);
        close(pipeEnds[1]);
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        close(pipeEnds[1]);
    }
    sigaction(SIGINT, &oldInterrupt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    sigaction(SIGPIPE, &oldPipe, nullptr);
    return spawned == 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

}  // namespace

size_t ScreenLines(std::string_view text, int columns) {
    if (columns < 1)
        columns = 1;
    size_t lines = 0;
    int column = 0;
    bool open = false;  // a line has begun that no line feed has ended
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            // A colour sequence: ESC [ parameters, then a letter.
            i += 2;
            while (i < text.size() && !(text[i] >= '@' && text[i] <= '~'))
                ++i;
            ++i;
            continue;
        }
        char32_t c = NextCharacter(text, i);
        if (c == '\n') {
            ++lines;
            column = 0;
            open = false;
            continue;
        }
        int width = c == '\t' ? 8 - column % 8 : c < 0x20 ? 0 : Wide(c) ? 2 : 1;
        if (column + width > columns) {
            ++lines;
            column = 0;
        }
        column += width;
        open = true;
    }
    return lines + (open ? 1 : 0);
}

PagedOutput::PagedOutput() {
    if (!isatty(STDOUT_FILENO))
        return;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return;
    if (PagerCommand().empty())
        return;
    std::FILE* memory = open_memstream(&buffer_, &size_);
    if (!memory)
        return;
    stream_ = memory;
    rows_ = size.ws_row;
    columns_ = size.ws_col;
}

PagedOutput::~PagedOutput() {
    Finish();
    std::free(buffer_);
}

void PagedOutput::Finish() {
    if (finished_ || stream_ == stdout)
        return;
    finished_ = true;
    std::fclose(stream_);
    stream_ = stdout;
    std::string_view text(buffer_ ? buffer_ : "", size_);
    // The shell's prompt takes the last line of the screen once the tool has ended.
    if (ScreenLines(text, columns_) >= static_cast<size_t>(rows_)) {
        std::fflush(stdout);
        if (RunPager(PagerCommand(), text.data(), text.size()))
            return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
