/*
 * Passes what the views, the search worker and the command table report on to the code that acts
 * on it. Notifications are sorted by code first, and what remains goes to the result list if it
 * came from there. Hits arrive in batches that carry their search's number, which is checked
 * before the list grows. Saving joins the text display's entry with the settings and stores the
 * confirmed choices.
 */
#include "app/main_routes.h"

#include "app/app_state.h"
#include "app/pad_view.h"
#include "app/resource_ids.h"
#include "app/search_bar.h"
#include "app/views.h"
#include "config/app_config.h"
#include "engine/search_hit.h"
#include "results/result_list.h"
#include "save/save_dialog.h"
#include "searchbar/search_history.h"
#include "textview/disp_text.h"

// These codes are tested before the sender, so an entry opens the same way from every view; only
// the result list's also enters the history.
LRESULT OnMainNotify(int controlId, const NMHDR* header) {
    if (!header)
        return 0;
    if (header->code == QVN_OPENENTRY) {
        const auto* open = reinterpret_cast<const NMOPENENTRY*>(header);
        // Opening a hit is asking for its search: the text enters the history.
        if (controlId == IDC_RESULT_LIST)
            NoteHitOpened();
        OpenEntry(open->dict, open->titleOffset, open->contentOffset);
        return 0;
    }
    if (header->code == QVN_LOOKUPTEXT) {
        const auto* request = reinterpret_cast<const NMLOOKUPTEXT*>(header);
        if (request->text)
            SearchEnteredText(App().hwndMain, request->text);
        return 0;
    }
    if (header->code == QVN_PICKCHAR) {
        OnPickChar(*reinterpret_cast<const NMPICKCHAR*>(header));
        return 0;
    }
    AppState& app = App();
    // The result list's rows are drawn by the list's owner: the custom draw's answer goes back.
    if (controlId == IDC_RESULT_LIST && app.resultList)
        return app.resultList->OnNotify(header);
    return 0;
}

LRESULT OnSearchButtonCommand(HWND window, UINT, HWND, UINT) {
    SearchExplicitly(window);
    return 0;
}

LRESULT OnFocusSearchCommand(HWND, UINT, HWND, UINT) {
    FocusSearchBox();
    return 0;
}

LRESULT OnSearchHits(HWND, UINT, WPARAM wParam, LPARAM lParam) {
    AppState& app = App();
    const auto* batch = reinterpret_cast<const SearchBatch*>(lParam);
    // A late batch of a search that a newer one replaced belongs to no list any more.
    if (!batch || !app.resultList || !app.search.IsCurrent(static_cast<unsigned>(wParam)))
        return 0;
    // Counted before the batch goes in: with 40 hits listed and 10 arriving, NoteHitsArrived gets
    // 40 and 10. A count of 0 means the list was empty until now.
    size_t before = app.resultList->Hits().size();
    app.resultList->AddHits(batch->hits, batch->count);
    NoteHitsArrived(before, batch->count);
    return 0;
}

LRESULT OnSearchDone(HWND, UINT, WPARAM wParam, LPARAM) {
    App().search.OnSearchDone(static_cast<unsigned>(wParam));
    return 0;
}

// A timer that the search bar does not claim gets the default handling.
LRESULT OnMainTimer(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
    if (OnSearchBarTimer(window, static_cast<UINT_PTR>(wParam)))
        return 0;
    return DefWindowProcW(window, WM_TIMER, wParam, lParam);
}

LRESULT OnSaveCommand(HWND window, UINT, HWND, UINT) {
    static const ShownEntry kNothingShown;
    AppState& app = App();
    const CDispText* text = DispText(app.hwndText);
    // Dereferenced without a test: WinMain deletes g_appConfig only after its message loop has
    // ended.
    CAppConfig& config = *g_appConfig;
    SaveSettings settings{config.FileName, config.UseTitle, config.Append};
    RunSaveDialog(app.hInst, window, text ? text->Shown() : kNothingShown, settings,
                  [](const SaveSettings& chosen) {
                      // The settings change only in this callback, so a dialog that never calls it
                      // leaves them, and their file, as they were.
                      g_appConfig->FileName = chosen.fileName;
                      g_appConfig->UseTitle = chosen.useTitle;
                      g_appConfig->Append = chosen.append;
                      g_appConfig->Save();
                  });
    return 0;
}
