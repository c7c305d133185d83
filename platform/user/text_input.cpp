/*
 * Turns a field's caret from client into screen coordinates and passes it to the backend when the
 * field or the rect differs from the last report. One record behind a mutex holds that last
 * report, and only the field on record can clear it. The backend is called after the mutex is
 * released.
 */
#include "user/text_input.h"

#include <mutex>

#include "backend/backend.h"

namespace qv {
namespace {

struct CaretReport {
    std::mutex mutex;
    HWND field = nullptr;
    RECT screen{};
};

CaretReport& Report() {
    static CaretReport* report = new CaretReport();
    return *report;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void ReportTextCaret(HWND field, const RECT& clientRect) {
    POINT topLeft{clientRect.left, clientRect.top};
    POINT bottomRight{clientRect.right, clientRect.bottom};
    // A failed conversion returns before the record is touched, so the last report stands.
    if (!ClientToScreen(field, &topLeft) || !ClientToScreen(field, &bottomRight))
        return;
    RECT screen{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    {
        CaretReport& r = Report();
        std::lock_guard<std::mutex> lock(r.mutex);
        if (r.field == field && SameRect(r.screen, screen))
            return;
        r.field = field;
        r.screen = screen;
    }
    ActiveBackend().SetTextInputRect(&screen);
}

void ForgetTextCaret(HWND field) {
    {
        CaretReport& r = Report();
        std::lock_guard<std::mutex> lock(r.mutex);
        if (r.field != field)
            return;
        r.field = nullptr;
    }
    ActiveBackend().SetTextInputRect(nullptr);
}

}  // namespace qv
