// The list view's window class, registered by InitCommonControls.
#pragma once

namespace qv {

// Registers "SysListView32" once per process.
void RegisterListViewClass();

}  // namespace qv
