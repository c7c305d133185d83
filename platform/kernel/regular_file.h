// Opening files that must be regular files, without ever blocking in open(): a FIFO without a
// writer, a terminal or some other device would keep the opening thread waiting, and a program
// that reads such a file at start-up would never show its window. Every open of the layer's file
// calls goes through here, and so do the layer's own reads of small files by a fixed name (the
// saved window scale).
#pragma once

#include <sys/types.h>

#include <string>

namespace qv {

// Opens `hostPath` with the open() `flags` (and `mode` when they create the file), adding
// O_NONBLOCK, O_NOCTTY and O_CLOEXEC, and keeps the descriptor only when it names a regular file
// (symbolic links followed); it is returned in blocking mode. -1 otherwise, with errno as open()
// left it, or EINVAL when what was opened is no regular file; `*special` (when given) is then
// set when the path names something that is there but no regular file (a folder, a FIFO, a
// socket, a device).
int OpenRegularFile(const std::string& hostPath, int flags, mode_t mode, bool* special);

// Opens a file that the program reads by a fixed name (its settings, its caches) for reading,
// as OpenRegularFile does. A path that names something else is named in one line on standard
// error, once per process and path, and refused as if it were missing: -1 with errno ENOENT.
int OpenFixedNameForReading(const std::string& hostPath);

}  // namespace qv
