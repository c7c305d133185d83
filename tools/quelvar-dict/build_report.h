// What a finished build tells the user: a warning on standard error when the name lost
// characters to GBK, and on standard output the descriptor written and the two counts.
#pragma once

#include <string>

#include "builder/build_writer.h"

void PrintBuildReport(const std::string& descriptor, const BuildStats& stats,
                      const std::u16string& displayName);
