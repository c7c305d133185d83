// The objects made from resources: accelerator tables (one per LoadAcceleratorsW) and icons
// (one handle per icon resource, shared).
#pragma once

#include <vector>

#include "kernel/handle_table.h"
#include "platform/user.h"

namespace qv {

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};
HandleTable<AcceleratorTable>& AcceleratorTables();

}  // namespace qv
