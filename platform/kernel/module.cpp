/*
 * Reports the running program's path in device form. A non-empty override wins; otherwise each
 * call reads the /proc/self/exe link and converts its target. The override is shared under a mutex
 * and copied out before use.
 */
#include "kernel/module.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <mutex>

#include "kernel/path.h"
#include "platform/kernel.h"

namespace qv {
namespace {
std::mutex g_moduleMutex;
std::u16string g_override;
}  // namespace

void SetModulePathOverride(const std::u16string& devicePath) {
    std::lock_guard<std::mutex> lock(g_moduleMutex);
    g_override = devicePath;
}

}  // namespace qv

using namespace qv;

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, DWORD size) {
    std::u16string path;
    {
        std::lock_guard<std::mutex> lock(g_moduleMutex);
        path = g_override;
    }
    if (path.empty()) {
        char host[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", host, sizeof host - 1);
        if (n <= 0) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return 0;
        }
        path = DevicePathFromHost(std::string_view(host, static_cast<size_t>(n)));
    }
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // One unit is kept for the terminator: with size 4, a path of 10 units is cut to 3, and the
    // error tells the caller so.
    DWORD copied = static_cast<DWORD>(std::min<size_t>(path.size(), size - 1));
    std::copy_n(path.begin(), copied, buffer);
    buffer[copied] = 0;
    SetLastError(copied < path.size() ? ERROR_INSUFFICIENT_BUFFER : ERROR_SUCCESS);
    return copied;
}
