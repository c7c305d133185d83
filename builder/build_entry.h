// What the dictionary builder passes between its steps: one source entry in UTF-16 with the
// groups it belongs to in the tree format, and the error that ends a build.
//
// A BuildError carries a message for the user; the command prints it and exits with status 2.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class BuildError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One level of an entry's place in the tree: the group's title, and the key that orders the
// groups of one node (equal keys keep the order in which the groups were first met).
struct GroupLevel {
    std::u16string title;
    std::u16string sortKey;
};

struct SourceEntry {
    std::u16string title;
    std::u16string text;             // lines separated by CR LF; empty means no text
    std::vector<GroupLevel> groups;  // outermost first; empty puts the entry in the root
    // Other headwords that find the entry (the traditional form of a CC-CEDICT entry); each
    // becomes an alternate key of the key index. A form without a GBK form gets none.
    std::vector<std::u16string> alternates;
    // Entries with the same number (0 or more) share one copy of their text: the text of the
    // first of them that is written. -1: the entry's text is its own.
    int64_t sharedText = -1;
};
