/*
 * Connects the handwriting pad to the main window: the pen button shows it through ShowView, and a
 * picked character goes into the search box's own edit field.
 */
#include "app/pad_view.h"

#include <string>

#include "app/app_state.h"
#include "app/views.h"
#include "pad/pad_window.h"

HWND CreatePadView() {
    AppState& app = App();
    return CreatePadWindow(app.hInst, app.hwndMain, ViewArea(), IDC_PAD);
}

bool PadOnShow() {
    HWND pad = App().hwndPad;
    return pad && IsWindowVisible(pad);
}

LRESULT OnViewPadCommand(HWND, UINT, HWND, UINT) {
    if (!PadOnShow())
        ShowView(View::Pad);
    return 0;
}

void OnPickChar(const NMPICKCHAR& pick) {
    // Read only up to the record's end, terminated or not.
    constexpr size_t kUnits = sizeof(pick.text) / sizeof(pick.text[0]);
    std::u16string text(pick.text, kUnits);
    // A record of 中, 0, 0 becomes 中; one starting with zero becomes empty and is not sent.
    text.resize(text.find(u'\0') == std::u16string::npos ? kUnits : text.find(u'\0'));
    HWND field = GetWindow(App().hwndSearchBox, GW_CHILD);
    if (field && !text.empty())
        SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}
