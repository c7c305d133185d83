// The layer's mapping objects: a duplicate of the file's descriptor and the file's size.
#pragma once

#include <cstddef>

#include "kernel/handle_table.h"

namespace qv {

struct FileMapping {
    int fd = -1;
    size_t size = 0;
    ~FileMapping();
};

HandleTable<FileMapping>& MappingTable();

}  // namespace qv
