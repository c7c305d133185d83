// Telling the user that a dictionary's own key file was refused. Its keys are then made from
// the index (or taken from the cache, which holds only such keys): they find every entry by its
// title and pinyin as before, but not by the alternate headwords a build records (the
// traditional forms of CC-CEDICT), so without a word 中國 would silently stop finding 中国.
#pragma once

#include <string>

#include "dict/dict.h"

// Says in one line on standard error which dictionary's key file at `path` was refused and
// why, and that its alternate headwords are missing until it is built again; once per key file
// and process, however often the keys are looked for.
void SayKeyFileRefused(const CDict& dict, const std::u16string& path, const std::string& why);
