// Fuzz target: the handwriting model check on an untrusted model file. Whatever the bytes, the
// check reads only within them; a model it accepts is then opened by the recogniser library
// from the file and asked to classify a stroke, which must not crash (the library trusts
// what it is given, so the check is all that stands between a damaged file and a crash).
//
// Input: the model file's bytes. The magic must match the size, so the fuzzer is helped: when
// the first byte is 0x01, the magic is written for the input's size before the check.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "handwriting/model_check.h"
#include "handwriting/recogniser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> model(data, data + size);
    if (size >= kModelHeaderBytes && model[0] == 0x01) {
        uint32_t magic = static_cast<uint32_t>(size) ^ kModelMagicKey;
        for (int i = 0; i < 4; ++i)
            model[static_cast<size_t>(i)] = static_cast<uint8_t>(magic >> (8 * i));
    }
    ModelProblem problem = CheckModel(model.data(), model.size());
    if (problem != ModelProblem::None)
        return 0;
    std::string path = qvfuzz::ScratchDir() + "/model";
    FILE* file = fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    fwrite(model.data(), 1, model.size(), file);
    fclose(file);
    RecogniserOpening opening = OpenZinniaRecogniser(path);
    if (opening.recogniser)
        opening.recogniser->Classify({{{10, 10}, {100, 150}, {190, 20}}}, 200, 10);
    return 0;
}
