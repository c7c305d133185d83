#include "save/save_dialog.h"

LRESULT OnSaveCommand(HWND, UINT, HWND, UINT) {
    return 0;
}
