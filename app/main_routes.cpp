#include "app/main_routes.h"

#include "app/app_state.h"
#include "app/resource_ids.h"
#include "app/views.h"
#include "config/app_config.h"
#include "results/result_list.h"
#include "save/save_dialog.h"
#include "search/search_history.h"
#include "search/search_hit.h"
#include "textview/disp_text.h"

LRESULT OnMainNotify(int controlId, const NMHDR* header) {
    if (!header)
        return 0;
    if (header->code == QVN_OPENENTRY) {
        const auto* open = reinterpret_cast<const NMOPENENTRY*>(header);
        OpenEntry(open->dict, open->titleOffset, open->contentOffset);
        return 0;
    }
    AppState& app = App();
    if (controlId == IDC_RESULT_LIST && app.resultList)
        app.resultList->OnNotify(header);
    return 0;
}

LRESULT OnSearchButtonCommand(HWND window, UINT, HWND, UINT) {
    AppState& app = App();
    CSearchController& search = app.search;
    if (search.searchRunning) {
        search.Cancel();
        return 0;
    }
    if (!search.ReadSearchText(window))
        return 0;
    // Emptied before the worker starts, so that no hit of the new search is dropped.
    if (!app.resultList)
        CreateResultList();
    app.resultList->Clear();
    search.Start(g_appConfig->SearchType, g_appConfig->SearchAll);
    ShowView(View::List);
    AddToHistory(app.hwndSearchBox, search.searchText, g_appConfig->HistoryNum);
    return 0;
}

LRESULT OnSearchHits(HWND, UINT, WPARAM wParam, LPARAM lParam) {
    AppState& app = App();
    if (app.resultList)
        app.resultList->AddHits(reinterpret_cast<const SearchHit*>(lParam),
                                static_cast<size_t>(wParam));
    return 0;
}

LRESULT OnSearchDone(HWND, UINT, WPARAM, LPARAM) {
    App().search.OnSearchDone();
    return 0;
}

LRESULT OnSaveCommand(HWND window, UINT, HWND, UINT) {
    static const ShownEntry kNothingShown;
    AppState& app = App();
    const CDispText* text = DispText(app.hwndText);
    CAppConfig& config = *g_appConfig;
    SaveSettings settings{config.FileName, config.UseTitle, config.Append};
    RunSaveDialog(app.hInst, window, text ? text->shown : kNothingShown, settings,
                  [](const SaveSettings& chosen) {
                      g_appConfig->FileName = chosen.fileName;
                      g_appConfig->UseTitle = chosen.useTitle;
                      g_appConfig->Append = chosen.append;
                      g_appConfig->Save();
                  });
    return 0;
}
