// Output for people at a terminal, through the user's pager when it is longer than the screen,
// as git does: the text is kept in memory until it is complete, then written to standard
// output when it fits (or standard output is no terminal), or handed to `$PAGER` (run by
// /bin/sh, as the user's own setting), `less -R` when PAGER is not set. An empty PAGER or
// "cat" means no pager. LESS (when not set) becomes "FRX" and LV "-c", so that less keeps
// the colours and leaves the text on the screen.
//
// A pager that cannot be started (sh finds no such command) leaves the text to standard
// output; one that the user quits early simply takes no more.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// How many screen lines `text` (UTF-8, with ANSI colour sequences) takes on a terminal
// `columns` wide: wide East Asian characters take two columns, a tab moves to the next
// multiple of eight, escape sequences none, and a line longer than the width wraps.
size_t ScreenLines(std::string_view text, int columns);

class PagedOutput {
  public:
    // Collects into memory when standard output is a terminal whose size is known; otherwise
    // Stream() is standard output itself and Finish() does nothing.
    PagedOutput();
    ~PagedOutput();
    PagedOutput(const PagedOutput&) = delete;
    PagedOutput& operator=(const PagedOutput&) = delete;

    // Where to print: owned by this object until Finish.
    std::FILE* Stream() const { return stream_; }
    // Writes what was printed: to the pager when it is more than a screen less the prompt's
    // line, else to standard output. Returns once the pager has ended.
    void Finish();

  private:
    std::FILE* stream_ = stdout;
    char* buffer_ = nullptr;
    size_t size_ = 0;
    int rows_ = 0;
    int columns_ = 0;
    bool finished_ = false;
};
