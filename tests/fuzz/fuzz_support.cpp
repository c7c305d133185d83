/*
 * Gives the fuzz targets one scratch folder per process and puts files and folders in it for each
 * input. The folder is made by the first ScratchDir call and its path is shared from then on.
 * PutFile and PutDir both clear the path through RemovePath first, so an earlier input's file or
 * empty folder does not stand in the way.
 */
#include "fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace qvfuzz {
namespace {

struct Scratch {
    std::string path;
    Scratch() {
        std::error_code error;
        const char* chosen = getenv("QV_FUZZ_SCRATCH");
        std::filesystem::path base = chosen && *chosen ? chosen : "/dev/shm";
        // The error_code overload answers false for a missing path instead of throwing.
        if (!std::filesystem::is_directory(base, error))
            base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "quelvar-fuzz-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a writable, zero-terminated
        // copy.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) {
            perror("mkdtemp");
            abort();
        }
        path = buffer.data();
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& ScratchDir() {
    static Scratch scratch;
    return scratch.path;
}

void RemovePath(const std::string& hostPath) {
    // unlink refuses a folder, so rmdir gets its turn; a folder with contents stays.
    if (unlink(hostPath.c_str()) != 0)
        rmdir(hostPath.c_str());
}

void PutFile(const std::string& hostPath, std::string_view bytes) {
    RemovePath(hostPath);
    FILE* file = fopen(hostPath.c_str(), "wb");
    if (!file) {
        perror(hostPath.c_str());
        abort();
    }
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

void PutDir(const std::string& hostPath) {
    RemovePath(hostPath);
    mkdir(hostPath.c_str(), 0755);
}

std::u16string Device(const std::string& hostPath) {
    // Scratch paths are ASCII; the device layer accepts "/" as a separator.
    return std::u16string(hostPath.begin(), hostPath.end());
}

}  // namespace qvfuzz
