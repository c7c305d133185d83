// build --stardict: a dictionary from a StarDict dictionary (NAME.ifo and its files).
#pragma once

#include <string>

// Writes OUTDIR/STEM.ini and its data files, named NAME (or the book's name when `name` is
// null); flat, or grouped by the titles' first characters with `tree`. Prints what it wrote on
// standard output; errors go to standard error. Returns the exit status: 0 done, 2 an error,
// after which nothing has been written.
int RunStarDictBuild(const std::string& ifoPath, const std::string& outDir, const std::string& stem,
                     bool tree, const char* name);
