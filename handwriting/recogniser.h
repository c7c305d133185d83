// The handwriting recogniser the pad asks for candidates, behind an interface of our own, so
// that the pad does not depend on one library and tests can put a recogniser of their own in.
//
// A recogniser is opened once (when the pad first opens) and used on the thread that opened
// it; it owns everything the candidates it gives were read from.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "handwriting/ink.h"
#include "handwriting/model_check.h"

class HandwritingRecogniser {
  public:
    virtual ~HandwritingRecogniser() = default;
    // The characters that `strokes` (points in a square of `side` pixels, y pointing down) most
    // likely are, best first, at most `count`. Strokes beyond what the recogniser takes are
    // cut here (PrepareForRecognition). No strokes give no candidates.
    virtual std::vector<std::u16string> Classify(const std::vector<InkStroke>& strokes, int side,
                                                 size_t count) = 0;
};

// The outcome of opening a recogniser: one, or the problem of its model (never both).
struct RecogniserOpening {
    std::unique_ptr<HandwritingRecogniser> recogniser;
    ModelProblem problem = ModelProblem::None;
    std::string modelPath;  // the model file it was opened from, or tried
};

using RecogniserOpener = RecogniserOpening (*)();

// Where the model is looked for: $QV_HANDWRITING_MODEL when set and not empty, otherwise
// Debian's model of simplified Chinese (kDefaultModelPath).
std::string HandwritingModelPath();
constexpr const char* kDefaultModelPath = "/usr/share/tegaki/models/zinnia/handwriting-zh_CN.model";
// The package that brings the model, for the pad's message.
constexpr const char16_t* kModelPackage = u"tegaki-zinnia-simplified-chinese";

// Opens the recogniser through the opener in use: the library's recogniser on the model at
// HandwritingModelPath(), unless a test has set another.
RecogniserOpening OpenHandwritingRecogniser();
// Puts `opener` in use (nullptr: the library's again) and returns the one that was.
RecogniserOpener SetRecogniserOpener(RecogniserOpener opener);

// The library's recogniser on the model file at `path` (a host path): the file is mapped,
// checked (CheckModel) and only then handed to the library; the mapping lives as long as the
// recogniser.
RecogniserOpening OpenZinniaRecogniser(const std::string& path);
