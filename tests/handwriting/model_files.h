// Handwriting model files for tests: a small valid model written byte by byte in the binary
// format (handwriting/model_check.h), and the helpers that damage one.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "handwriting/model_check.h"

// Test output names a problem.
inline void PrintTo(ModelProblem problem, std::ostream* out) {
    *out << ModelProblemText(problem);
}

namespace handwriting_test {

// A model of `values` (UTF-8, at most 15 bytes each), each with a bias and a few weights;
// its magic matches its size.
std::vector<uint8_t> SmallModel(const std::vector<std::string>& values);
// Writes the 32-bit word `value` at `offset`, and, with `fixMagic`, the magic for the bytes'
// size, so that a damaged model passes the size check.
void PutWord(std::vector<uint8_t>& model, size_t offset, uint32_t value);
void FixMagic(std::vector<uint8_t>& model);
// Writes `bytes` to a fresh file below the test's temporary folder and returns its path.
std::string WriteModelFile(const std::string& name, const std::vector<uint8_t>& bytes);

// Debian's model when installed, else empty (a test then skips, or fails under CI=true).
std::string InstalledModel();

}  // namespace handwriting_test
