// The benchmarks' generated dictionaries: a fixed pseudo-random word list of a given size,
// written once by the program's own builder into a folder outside the source tree, in the
// flat or the tree format, and reused while its stamp file says it is complete and is newer
// than the benchmark program.
//
// A failure to write throws BuildError.
#pragma once

#include <cstddef>
#include <string>

#include "builder/build_entry.h"

// Entry `i` of the list: a title of two to four GB2312 characters, a text of pinyin-like
// syllables and English words. The same `i` always gives the same entry.
SourceEntry GeneratedEntry(size_t i);

// Makes (when missing) the dictionary of `count` generated entries below `folder`, in the
// given format; returns the path of its descriptor.
std::string EnsureGeneratedDict(const std::string& folder, size_t count, bool tree);

// A word that the texts hold, in about one entry of a thousand.
inline constexpr const char* kRareTextWord = "zebra";
