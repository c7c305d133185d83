// Where the ranks of a dictionary's keys come from: the word frequency file (frequency/) in
// the program's folder, frequency.dat. Each program names that folder once at start (the
// window program its own folder; the tool the installed program's folder, or its own in the
// build tree, whatever folder it searches); until then, and when the file is missing or
// unsound, there is no frequency and every entry's rank is kNoRank, so hits keep the walk's
// order within each group. A key file records the identity of the file its ranks came from
// (KeySources), so a new frequency file makes the keys anew.
//
// Safe to call from any thread. The file's header is read again when its stamp changes; the
// whole file is mapped and checked only to make keys.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "frequency/frequency_file.h"

// Names the folder (a device path, with or without its final backslash) whose frequency.dat
// ranks the keys made from now on; an empty folder means none.
void SetFrequencyFolder(const std::u16string& folder);

// Is told, once in the process, why there is no frequency (no file, an unsound one), with the
// file's path: for the tool's standard error. The window program says nothing.
void SetFrequencyComplaint(std::function<void(const std::u16string& path, const std::string& why)>);

// The identity of the frequency file as its header gives it; none when there is no folder, no
// file, or a header that is not sound.
FrequencyIdentity CurrentFrequencyIdentity();

// The checked frequency file of that identity, for making keys; null when `identity` is none,
// or the file is no longer that one, or fails its checks (which is told once, as above).
std::shared_ptr<const FrequencyFile> FrequencyFileOf(const FrequencyIdentity& identity);
