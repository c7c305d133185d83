// The check a handwriting model file passes before the recogniser library is given it.
//
// The library trusts its model: a file cut short, with a record that runs on past the end or
// with bytes overwritten after the header makes it read outside the file and crash while it
// opens. So the whole file is walked here first, with every read bounds-checked.
//
// The binary model format (little-endian, as the library writes it):
//   uint32 magic       the file's size XOR kModelMagicKey
//   uint32 version     1
//   uint32 count       characters in the model, at least one
//   count records:
//     char[16] value   the character, UTF-8, ended by a zero byte within the 16
//     float    bias
//     pairs of (int32 feature, float weight), ended by the pair whose feature is -1
// and nothing after the last record.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kModelMagicKey = 0x0EF71821u;
constexpr uint32_t kModelVersion = 1;
constexpr size_t kModelHeaderBytes = 12;
constexpr size_t kModelValueBytes = 16;

enum class ModelProblem {
    None,
    Missing,            // no such file, or it cannot be read or mapped
    TooShort,           // smaller than its header
    WrongMagic,         // the magic does not match the file's size
    WrongVersion,       // a version this program does not know
    NoCharacters,       // a count of zero
    ValueUnterminated,  // a character's value without its zero byte
    RecordPastEnd,      // a record runs past the end of the file (a terminator missing)
    TrailingBytes,      // bytes after the last record
    Refused,            // passed our check, but the recogniser library would not open it
};

// Walks the model in `data` (`size` bytes). None when the library may be given it.
ModelProblem CheckModel(const void* data, size_t size);

// A short English description of a problem, for a message on standard error.
const char* ModelProblemText(ModelProblem problem);
