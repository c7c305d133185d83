// Finding a registered window class by name (ASCII case ignored).
#pragma once

#include <memory>

#include "user/user_state.h"

#define ERROR_CLASS_ALREADY_EXISTS 1410
#define ERROR_CANNOT_FIND_WND_CLASS 1407
#define ERROR_INVALID_WINDOW_HANDLE 1400

namespace qv {

// The class of that name, or null.
std::shared_ptr<WindowClass> FindClassLocked(LPCWSTR name);

}  // namespace qv
