// What an interrupted build takes away: its temporary files and the folders it made.
//
// The writer tracks each temporary file (".part", ".walk") before it creates it and forgets it
// once it has been renamed into place or removed; it tracks the folders it made for OUTDIR
// until the build has finished. Once InstallInterruptCleanup has run, SIGINT, SIGTERM and
// SIGHUP remove every tracked file, then every tracked folder that is empty (deepest first),
// and end the process with the signal's own status. The table is fixed in size and written
// with the signals blocked, so the handler reads it whole, without locks or allocation.
//
// A build killed outright (SIGKILL) leaves its temporary files. While a build holds a
// temporary file it also holds a lock on it, so RemoveStaleTemporaries, run by the next build
// into that folder, removes those of dead builds only.
#pragma once

#include <signal.h>

#include <string>
#include <vector>

// Installs the handlers of SIGINT, SIGTERM and SIGHUP (the tool's build command does).
void InstallInterruptCleanup();

// Tracks a temporary file, before it is created. False when the table is full: a build then
// fails rather than leave a file it could not take away.
bool TrackTemporary(const std::string& path);
// Marks a tracked file, just created, as this build's (a lock held until it is forgotten).
void HoldTemporary(const std::string& path);
// Forgets a file (renamed into place, or removed), releasing its lock.
void ForgetTemporary(const std::string& path);

// Tracks the folders a build made, deepest first; ForgetMadeFolders once they are the
// dictionary's.
void TrackMadeFolders(const std::vector<std::string>& deepestFirst);
void ForgetMadeFolders();

// Keeps the three signals from arriving while a group of renames runs, so that a dictionary is
// never left half replaced; they arrive when the blocker goes.
class InterruptBlocker {
  public:
    InterruptBlocker();
    ~InterruptBlocker();
    InterruptBlocker(const InterruptBlocker&) = delete;
    InterruptBlocker& operator=(const InterruptBlocker&) = delete;

  private:
    sigset_t old_;
};

// Removes, in `folder`, the temporary files a build leaves (NAME_index.dat.part,
// NAME_title.dat.part, NAME_content.dat.part, NAME.ini.part, NAME_title.dat.walk,
// NAME_content.dat.walk) that no running build holds. Other files are never touched.
void RemoveStaleTemporaries(const std::string& folder);
