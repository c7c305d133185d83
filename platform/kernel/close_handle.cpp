// CloseHandle for every kernel object kind.
#include "kernel/file.h"
#include "kernel/find.h"
#include "kernel/mapping.h"
#include "platform/kernel.h"

namespace qv {
bool CloseThreadHandle(uintptr_t value);
}

using namespace qv;

BOOL CloseHandle(HANDLE handle) {
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    bool closed = false;
    // The handle value itself carries its kind, so only the table of that kind is searched.
    switch (KindOfHandle(value)) {
        case HandleKind::File:
            // Remove hands back the object that it took out; null means that nothing was removed.
            closed = FileTable().Remove(value) != nullptr;
            break;
        case HandleKind::Mapping:
            closed = MappingTable().Remove(value) != nullptr;
            break;
        case HandleKind::Find:
            closed = FindTable().Remove(value) != nullptr;
            break;
        case HandleKind::Thread:
            closed = CloseThreadHandle(value);
            break;
        default:
            break;
    }
    // An unknown kind and a removal that found nothing end in the same error.
    if (!closed)
        SetLastError(ERROR_INVALID_HANDLE);
    return closed ? TRUE : FALSE;
}
