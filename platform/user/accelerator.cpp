// Accelerator tables: loaded from the program's resources, matched for the window a key
// message is addressed to.
#include <vector>

#include "user/resource_tables.h"
#include "user/user_state.h"

namespace qv {

// Matches key messages against accelerator tables kept in one process-wide handle table, which is
// created on first use and never destroyed. A match becomes a WM_COMMAND sent to the given window,
// and the caller learns from the result whether the message was used up.
HandleTable<AcceleratorTable>& AcceleratorTables() {
    static auto* table = new HandleTable<AcceleratorTable>(HandleKind::Accelerator);
    return *table;
}

}  // namespace qv

using namespace qv;

int TranslateAcceleratorW(HWND window, HACCEL table, LPMSG msg) {
    if (!msg || !window)
        return 0;
    if (msg->message != WM_KEYDOWN && msg->message != WM_CHAR)
        return 0;
    auto accel = AcceleratorTables().Get(reinterpret_cast<uintptr_t>(table));
    if (!accel)
        return 0;
    // All three modifiers must agree exactly with a virtual-key entry: Ctrl+Shift+S does not match
    // an entry with only FCONTROL.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    bool alt = GetKeyState(VK_MENU) < 0;
    for (const ACCEL& a : accel->entries) {
        bool match = false;
        if (a.fVirt & FVIRTKEY) {
            match = msg->message == WM_KEYDOWN && msg->wParam == a.key &&
                    shift == ((a.fVirt & FSHIFT) != 0) && control == ((a.fVirt & FCONTROL) != 0) &&
                    alt == ((a.fVirt & FALT) != 0);
        } else {
            // Character entries compare only Alt, since Shift has already shaped the character.
            match =
                msg->message == WM_CHAR && msg->wParam == a.key && alt == ((a.fVirt & FALT) != 0);
        }
        if (!match)
            continue;
        if (!IsWindow(window))
            return 0;
        // The high word 1 marks an accelerator: command 0x9C41 arrives as wParam 0x00019C41.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    return AcceleratorTables().Remove(reinterpret_cast<uintptr_t>(table)) ? TRUE : FALSE;
}
