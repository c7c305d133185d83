#include "handwriting/model_check.h"

#include <cstring>

namespace {

// Reads a little-endian 32-bit word at `offset`; the caller has checked the bounds.
uint32_t Word(const unsigned char* bytes, size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

constexpr size_t kBiasBytes = 4;
constexpr size_t kPairBytes = 8;
constexpr uint32_t kTerminator = 0xFFFFFFFFu;  // feature -1

}  // namespace

ModelProblem CheckModel(const void* data, size_t size) {
    if (!data)
        return ModelProblem::Missing;
    if (size < kModelHeaderBytes)
        return ModelProblem::TooShort;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The magic holds the size in 32 bits: a model of 4 GiB or more cannot be told apart from a
    // damaged one, and none is that large.
    if (static_cast<uint64_t>(size) > UINT32_MAX ||
        (Word(bytes, 0) ^ kModelMagicKey) != static_cast<uint32_t>(size))
        return ModelProblem::WrongMagic;
    if (Word(bytes, 4) != kModelVersion)
        return ModelProblem::WrongVersion;
    const uint32_t count = Word(bytes, 8);
    if (count == 0)
        return ModelProblem::NoCharacters;
    size_t offset = kModelHeaderBytes;
    for (uint32_t record = 0; record < count; ++record) {
        if (size - offset < kModelValueBytes + kBiasBytes)
            return ModelProblem::RecordPastEnd;
        if (!std::memchr(bytes + offset, 0, kModelValueBytes))
            return ModelProblem::ValueUnterminated;
        offset += kModelValueBytes + kBiasBytes;
        // The library walks the pairs up to the terminator before it looks at the size.
        for (;;) {
            if (size - offset < kPairBytes)
                return ModelProblem::RecordPastEnd;
            const uint32_t feature = Word(bytes, offset);
            offset += kPairBytes;
            if (feature == kTerminator)
                break;
        }
    }
    return offset == size ? ModelProblem::None : ModelProblem::TrailingBytes;
}

const char* ModelProblemText(ModelProblem problem) {
    switch (problem) {
        case ModelProblem::None:
            return "usable";
        case ModelProblem::Missing:
            return "missing or unreadable";
        case ModelProblem::TooShort:
            return "shorter than a model's header";
        case ModelProblem::WrongMagic:
            return "not a handwriting model, or cut short";
        case ModelProblem::WrongVersion:
            return "of an unknown version";
        case ModelProblem::NoCharacters:
            return "empty (no characters)";
        case ModelProblem::ValueUnterminated:
            return "damaged (a character's name is not ended)";
        case ModelProblem::RecordPastEnd:
            return "damaged (a record runs past the end)";
        case ModelProblem::TrailingBytes:
            return "damaged (bytes after the last record)";
        case ModelProblem::Refused:
            return "refused by the recogniser library";
    }
    return "damaged";
}
