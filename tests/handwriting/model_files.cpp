/*
 * Builds a small model in memory and writes model bytes to disk for the tests to open. A model is
 * a three-word header followed by one record per character. The magic in the header depends on the
 * total size, so it is filled in last, and any change of length makes it stale until FixMagic runs
 * again.
 */
#include "model_files.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "handwriting/model_check.h"
#include "handwriting/recogniser.h"

namespace handwriting_test {

namespace {

// Low byte first, as in PutWord: 0x12345678 becomes 78 56 34 12.
void Append(std::vector<uint8_t>& model, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8)
        model.push_back(static_cast<uint8_t>(word >> shift));
}

uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

std::vector<uint8_t> SmallModel(const std::vector<std::string>& values) {
    std::vector<uint8_t> model;
    Append(model, 0);  // the magic, below
    Append(model, kModelVersion);
    Append(model, static_cast<uint32_t>(values.size()));
    uint32_t seed = 1;
    for (const std::string& value : values) {
        std::string field = value;
        // Zeros fill the rest of the field. A value as long as the field would lose its
        // terminating zero byte.
        field.resize(kModelValueBytes, '\0');
        model.insert(model.end(), field.begin(), field.end());
        Append(model, FloatBits(0.01f * static_cast<float>(seed)));
        for (uint32_t feature = 1; feature <= 12; ++feature) {
            // Feature numbers rise within a record and differ between records: seed 1 gives 8, 15
            // and so on up to 85.
            Append(model, feature * 7 + seed);
            Append(model, FloatBits(feature % 2 ? 0.02f : -0.015f * static_cast<float>(seed)));
        }
        // This pair ends the record. In the last record it is the file's final 8 bytes, which
        // tests damage at size - 8.
        Append(model, 0xFFFFFFFFu);
        Append(model, 0);
        ++seed;
    }
    FixMagic(model);
    return model;
}

void PutWord(std::vector<uint8_t>& model, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        model.at(offset + static_cast<size_t>(i)) = static_cast<uint8_t>(value >> (8 * i));
}

void FixMagic(std::vector<uint8_t>& model) {
    if (model.size() >= 4)
        PutWord(model, 0, static_cast<uint32_t>(model.size()) ^ kModelMagicKey);
}

std::string WriteModelFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qv-handwriting-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::path path = folder / name;
    // A name used again in the same process is overwritten. The stream closes on return, so the
    // caller can read the whole file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

std::string InstalledModel() {
    return std::filesystem::exists(kDefaultModelPath) ? std::string(kDefaultModelPath)
                                                      : std::string();
}

}  // namespace handwriting_test
