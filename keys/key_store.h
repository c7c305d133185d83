// Where a dictionary's key index comes from, for a search to use.
//
// The key file beside the dictionary (STEM_keys.dat beside STEM.ini, written by a build) is
// tried first, then the user's cache ($XDG_CACHE_HOME/quelvar/keys/). A file is taken only
// when it was made from the dictionary's files as they are now (KeySources: sizes, change
// times, file numbers). For a dictionary whose index is loaded, it must also pass
// KeyIndex::Verify against that index; for one opened with its index deferred
// (CDict::OpenDeferred) the header is checked and each look-up checks what it reads
// (keys/key_search.h). When no file is taken, the index is loaded, keys are made from it
// (titles and pinyin; alternate headwords come only from a build) and written to the cache,
// replacing the file there in one step; a cache that cannot be written leaves them in memory.
// A build's key file that is true to the dictionary but was ranked with another word frequency
// file (or with none) is not lost: the keys made anew keep its alternate headwords.
#pragma once

#include <memory>
#include <string>

#include "dict/dict.h"
#include "keys/key_index.h"

// The key index of an open dictionary, found or made once and kept in its KeySlot until the
// index is loaded again. Null when there is none to be had (a file without a stamp, keys that
// do not fit the format, a deferred index that would not load): the caller walks. Safe to
// call from the search worker; the dictionary must not be opened or closed meanwhile.
std::shared_ptr<const KeyIndex> KeysFor(CDict& dict);

// Drops keys that a look-up found damaged. A dictionary whose index was deferred loads it, so
// that the next KeysFor checks every key against it or makes new ones; otherwise the
// dictionary is searched without keys from now on.
void RefuseKeys(CDict& dict);

// The key file's path beside a dictionary (empty for a dictionary without a descriptor), and
// in the user's cache (empty when there is no cache folder).
std::u16string KeyFileBeside(const CDict& dict);
std::u16string KeyFileInCache(const CDict& dict);

// Writes `bytes` to `path` through a file beside it that is renamed into place, making the
// folders above it; false (with nothing left behind) when that fails.
bool WriteKeyFile(const std::u16string& path, const std::string& bytes);
