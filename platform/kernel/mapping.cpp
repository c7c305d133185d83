// Read-only mappings of whole files. A view is an mmap of the file and lives until it is
// unmapped, whatever happens to the handles it came from; a file that shrinks under it leaves
// it readable (view_repair.h).
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <unordered_map>

#include "kernel/fault_injection.h"
#include "kernel/file.h"
#include "kernel/mapping.h"
#include "kernel/view_repair.h"
#include "platform/kernel.h"

namespace qv {

// Runs when the last shared pointer goes, so a MapViewOfFile call in progress keeps the descriptor
// open even if the handle is closed meanwhile.
FileMapping::~FileMapping() {
    if (fd >= 0)
        close(fd);
}

HandleTable<FileMapping>& MappingTable() {
    // Never destroyed: objects with static lifetime may still close handles at exit.
    static auto* table = new HandleTable<FileMapping>(HandleKind::Mapping);
    return *table;
}

namespace {

std::mutex g_viewsMutex;
// View lengths by address: UnmapViewOfFile is given only the address, while munmap needs the
// length as well. Guarded by g_viewsMutex.
std::unordered_map<const void*, size_t>& Views() {
    static auto* views = new std::unordered_map<const void*, size_t>;  // never destroyed
    return *views;
}

}  // namespace
}  // namespace qv

using namespace qv;

HANDLE CreateFileMappingW(HANDLE fileHandle, LPSECURITY_ATTRIBUTES, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCWSTR /*name*/) {
    std::shared_ptr<OpenFile> file = LookUpFile(fileHandle);
    if (!file)
        return nullptr;
    if (fault::MappingFails()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A maximum size of zero stands for the file's current size, the only choice accepted.
    if (protect != PAGE_READONLY || maximumSizeHigh != 0 || maximumSizeLow != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    struct stat info;
    // Empty files are refused here, since mmap rejects a length of zero.
    if (fstat(file->fd, &info) != 0 || info.st_size <= 0) {
        SetLastError(ERROR_FILE_INVALID);
        return nullptr;
    }
    // The mapping owns a duplicate, so the caller may close the file handle first.
    int fd = dup(file->fd);
    if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    auto mapping = std::make_shared<FileMapping>();
    mapping->fd = fd;
    mapping->size = static_cast<size_t>(info.st_size);
    // When the table is full, the moved object is destroyed on return from Add, which closes the
    // duplicate.
    uintptr_t handle = MappingTable().Add(std::move(mapping));
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return reinterpret_cast<HANDLE>(handle);
}

LPVOID MapViewOfFile(HANDLE mappingHandle, DWORD access, DWORD offsetHigh, DWORD offsetLow,
                     size_t bytes) {
    std::shared_ptr<FileMapping> mapping =
        MappingTable().Get(reinterpret_cast<uintptr_t>(mappingHandle));
    if (!mapping) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Only whole views from offset 0: for a file of 100 bytes, 0 and 100 are accepted and 50 is
    // refused.
    if (access != FILE_MAP_READ || offsetHigh != 0 || offsetLow != 0 ||
        (bytes != 0 && bytes != mapping->size)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* view = mmap(nullptr, mapping->size, PROT_READ, MAP_PRIVATE, mapping->fd, 0);
    if (view == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Registered before the address is returned, so the caller does not read a view that view
    // repair has not been told of.
    RegisterView(view, mapping->size);
    std::lock_guard<std::mutex> lock(g_viewsMutex);
    Views()[view] = mapping->size;
    return view;
}

BOOL UnmapViewOfFile(LPCVOID view) {
    size_t size;
    {
        // Lookup and erase share one lock, so of two threads that unmap the same view only one
        // goes on to munmap.
        std::lock_guard<std::mutex> lock(g_viewsMutex);
        auto found = Views().find(view);
        if (found == Views().end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        size = found->second;
        Views().erase(found);
    }
    // Both records must go before munmap: once the range is free, another thread's mmap may get
    // the same address, and its new entries would be the ones removed.
    UnregisterView(view);
    munmap(const_cast<void*>(view), size);
    return TRUE;
}
