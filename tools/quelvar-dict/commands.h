// The sub-commands of quelvar-dict. Each takes the arguments after its name and returns the
// process's exit status: 0 done (for search: hits found), 1 no hits, 2 an error, which has
// been written to standard error.
#pragma once

int RunDump(int argc, char** argv);
int RunRows(int argc, char** argv);
int RunSearch(int argc, char** argv);
int RunLookup(int argc, char** argv);
int RunBuild(int argc, char** argv);
int RunFrequency(int argc, char** argv);
