#pragma once

#include <string>
#include <vector>

#include "kernel/handle_table.h"
#include "platform/kernel.h"

namespace qv {

struct FindState {
    std::vector<WIN32_FIND_DATAW> items;
    size_t next = 0;
};

HandleTable<FindState>& FindTable();

// True when `name` matches the wildcard pattern ("*", "?"), ASCII letters compared without
// regard to case. "*.*" matches every name.
bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name);

}  // namespace qv
