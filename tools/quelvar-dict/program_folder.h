// The installed program's own folder as the tool finds it: PREFIX/lib/quelvar beside the
// tool's PREFIX/bin in an install, the tool's own folder in the build tree. The tool searches
// it when it is given no directory, and takes the word frequency file from it always.
#pragma once

#include <string>

// The folder as a device path; empty when the tool's own path cannot be read.
std::u16string InstalledProgramFolder();

// Ranks the keys the tool makes with the frequency file of that folder, and says once on
// standard error when there is none to be had.
void UseProgramFrequencyFile();
