// One hit of the program's search as the worker hands it on: the dictionary (owned by the
// catalogue, which lives until the program ends) and offsets into its files, never text.
#pragma once

#include <cstdint>

class CDict;

struct SearchHit {
    CDict* dict = nullptr;
    int32_t titleOffset = 0;
    int32_t titleLength = 0;
    int32_t contentOffset = 0;
    uint32_t extra = 0;
};
