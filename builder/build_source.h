// Reading the builder's input file: CC-CEDICT text or a plain list, both UTF-8.
//
// A plain list has one entry per line, "title<TAB>text", where "\n" in the text stands for a
// line break, "\t" for a tab and "\\" for a backslash. In both formats empty lines and lines
// that begin with "#" are skipped, a CR before the line end and a byte-order mark at the start
// are dropped. Without a given format, the first other line decides: a TAB in it makes the
// file a plain list, otherwise it is CC-CEDICT.
//
// Errors (the file cannot be read, a line that is not of the format, a zero byte, an empty
// title, a line longer than kMaxLineBytes) throw BuildError naming the line.
#pragma once

#include <functional>
#include <string>

#include "builder/build_entry.h"

enum class InputFormat { kDetect, kCedict, kList };

// The longest line the builder reads, without its line end.
constexpr size_t kMaxLineBytes = size_t{16} << 20;

// Calls `sink` for every entry, in file order; returns the format that was read (kDetect for
// a file without entries).
InputFormat ReadSource(const std::string& path, InputFormat format,
                       const std::function<void(SourceEntry&&)>& sink);

// One line of a plain list as an entry (in the tree: in the group of the title's first
// character). Throws BuildError for a line without a TAB or with an empty title.
SourceEntry ParseListLine(std::string_view line);
