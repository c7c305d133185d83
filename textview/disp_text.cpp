/*
 * Registers the text display's window class, creates its child window, and puts a dictionary entry
 * on show. Both steps meet in the shared application state: creation leaves a new CDispText there,
 * and showing an entry fills in its title, content and dictionary name before it switches the
 * view, so the view finds them ready.
 */
#include "textview/disp_text.h"

#include "app/app_state.h"
#include "app/views.h"
#include "dict/dict.h"

namespace {
LRESULT TextWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

HWND CreateTextWindow() {
    AppState& app = App();
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = TextWndProc;
    wc.hInstance = app.hInst;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"DISPTEXTCLASSNAME";
    RegisterClassW(&wc);
    app.dispText = std::make_unique<CDispText>();
    const RECT& area = app.clientArea;
    // Starts 20 pixels below the area's top and is 20 shorter, so the bottom edges meet: an area
    // from 0 to 320 gives top 20, height 300.
    return CreateWindowExW(0, u"DISPTEXTCLASSNAME", u"", WS_CHILD | WS_VISIBLE, area.left,
                           area.top + 20, area.right - area.left, area.bottom - area.top - 20,
                           app.hwndMain, nullptr, app.hInst, nullptr);
}

void ShowEntry(CDict* dict, int32_t titleOffset, int32_t contentOffset) {
    AppState& app = App();
    std::string_view title = dict->GetTitle(titleOffset);
    app.shownTitleGbk.assign(title.data(), title.size());
    WCHAR wide[1024] = {};
    // The limit of 1023 leaves the last element of the zeroed array untouched, so a longer title
    // is cut but still terminated.
    mbstowcs(wide, app.shownTitleGbk.c_str(), 1023);
    app.shownTitle = wide;
    dict->ReadContent(contentOffset, app.shownContent);
    char name[512] = {};
    wcstombs(name, dict->name.c_str(), 511);
    app.shownDictName = name;
    ShowView(1);
}
