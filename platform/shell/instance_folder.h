// The per-user folder that holds the single-instance sockets: "quelvar" inside
// $XDG_RUNTIME_DIR when that is a folder of ours with mode 0700, else /tmp/quelvar-<uid>.
// The folder is created with mode 0700 when missing (one of ours with another mode is made
// 0700); one that is a symbolic link, is not a folder, or belongs to another user is refused,
// so no other user can read our sockets or plant their own for us to talk to. A refused folder
// is named, once per process, in one line on standard error, and /tmp/quelvar-<uid>, checked
// the same way, is used instead.
#pragma once

#include <optional>
#include <string>

namespace qv {

// The checked folder's host path, or nothing when neither folder is safe.
std::optional<std::string> InstanceFolder();

// Makes sure `path` is a folder we own with mode 0700 (creating it, or tightening the mode of
// one we own). False when it is a symbolic link, not a folder, or another user's.
bool EnsurePrivateFolder(const std::string& path);

}  // namespace qv
