// Local memory blocks on malloc, with a registry of live blocks so that LocalSize and
// LocalFree refuse pointers they did not hand out.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/kernel.h"

namespace {

std::mutex g_blocksMutex;
std::unordered_map<void*, size_t>& Blocks() {
    static auto* blocks = new std::unordered_map<void*, size_t>;  // never destroyed
    return *blocks;
}

}  // namespace

HLOCAL LocalAlloc(UINT flags, size_t bytes) {
    void* block =
        (flags & LMEM_ZEROINIT) ? calloc(1, bytes ? bytes : 1) : malloc(bytes ? bytes : 1);
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    Blocks()[block] = bytes;
    return block;
}

size_t LocalSize(HLOCAL block) {
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    auto found = Blocks().find(block);
    return found == Blocks().end() ? 0 : found->second;
}

HLOCAL LocalFree(HLOCAL block) {
    if (!block)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(g_blocksMutex);
        if (Blocks().erase(block) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return block;
        }
    }
    free(block);
    return nullptr;
}
