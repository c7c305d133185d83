// The layer's open-file objects, shared by the file, mapping and handle calls.
#pragma once

#include <cerrno>
#include <memory>

#include "kernel/handle_table.h"
#include "platform/types.h"

namespace qv {

struct OpenFile {
    int fd = -1;
    bool canRead = false;
    bool canWrite = false;
    ~OpenFile();
};

HandleTable<OpenFile>& FileTable();

// The open file a handle names, or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<OpenFile> LookUpFile(HANDLE handle);

// Sets the last error for a failed host call's errno.
void SetLastErrorFromErrno(int error);

}  // namespace qv
