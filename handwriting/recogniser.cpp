/*
 * Chooses the model path and the function that opens the recogniser, which tests can swap at run
 * time.
 */
#include "handwriting/recogniser.h"

#include <atomic>
#include <cstdlib>

namespace {

RecogniserOpening OpenDefault() {
    return OpenZinniaRecogniser(HandwritingModelPath());
}

// Null stands for OpenDefault, so nothing has to be set before first use.
std::atomic<RecogniserOpener> g_opener{nullptr};

}  // namespace

std::string HandwritingModelPath() {
    const char* set = std::getenv("QV_HANDWRITING_MODEL");
    return set && *set ? std::string(set) : std::string(kDefaultModelPath);
}

RecogniserOpening OpenHandwritingRecogniser() {
    RecogniserOpener opener = g_opener.load();
    return opener ? opener() : OpenDefault();
}

RecogniserOpener SetRecogniserOpener(RecogniserOpener opener) {
    return g_opener.exchange(opener);
}
