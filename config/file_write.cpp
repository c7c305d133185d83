/*
 * The two steps of a safe rewrite: CreateFileBeside makes the temporary file and WriteAllBytes
 * fills it, looping over short writes.
 */
#include "config/file_write.h"

#include <algorithm>
#include <atomic>

bool WriteAllBytes(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // At most 1 MiB a call, so the count always fits a DWORD.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        // After a short write the next pass goes on at the first unwritten byte.
        bytes.remove_prefix(std::min<size_t>(written, bytes.size()));
    }
    return true;
}

HANDLE CreateFileBeside(const std::u16string& target, std::u16string& path) {
    // Names already taken (by another thread or a file left by a crash) are passed by.
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix = ".~" + std::to_string(GetCurrentThreadId()) + "-" +
                             std::to_string(serial.fetch_add(1)) + ".tmp";
        path = target + std::u16string(suffix.begin(), suffix.end());
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a taken name is worth another serial number; any other error would come back on
        // each try.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}
