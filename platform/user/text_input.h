// Where text is being typed, for the host's input method: a field that has the focus reports
// its caret here whenever the caret moves, and the backend shows the input method's candidate
// window beside it. The layer's own controls call these on their own thread.
#pragma once

#include "platform/user.h"

namespace qv {

// The caret of `field` is at `clientRect` (the field's client coordinates); the rect goes to
// the backend in screen pixels, and only when it changed.
void ReportTextCaret(HWND field, const RECT& clientRect);

// `field` no longer takes text (it lost the focus or went away): the backend is told so,
// unless another field has reported its caret since.
void ForgetTextCaret(HWND field);

}  // namespace qv
