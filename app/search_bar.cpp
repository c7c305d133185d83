#include "app/search_bar.h"

#include "app/app_state.h"
#include "app/views.h"
#include "config/app_config.h"
#include "engine/search_hit.h"
#include "engine/search_walk.h"
#include "results/result_list.h"
#include "searchbar/search_history.h"

namespace {

void EnterIntoHistory() {
    AppState& app = App();
    CSearchController& search = app.search;
    if (search.searchId == 0 || search.searchInHistory)
        return;
    AddToHistory(app.hwndSearchBox, search.searchText, g_appConfig->HistoryNum);
    search.searchInHistory = true;
}

// Starts the search of what ReadSearchText has read. A search the user asked for shows the
// result list with the focus in it and enters the history; one started by a pause in typing
// leaves the focus in the box, so typing goes on.
void BeginSearch(bool explicitly) {
    AppState& app = App();
    // Emptied before the worker starts, so that no hit of the new search is dropped.
    if (!app.resultList)
        CreateResultList();
    app.resultList->Clear();
    app.lookUpSearchId = 0;
    app.search.Start(g_appConfig->SearchType, g_appConfig->SearchAll);
    ShowView(View::List, explicitly);
    if (explicitly)
        EnterIntoHistory();
}

bool TypingSearches() {
    return g_appConfig && g_appConfig->SearchAsYouType &&
           SearchesAsYouType(g_appConfig->SearchType, g_appConfig->SearchAll);
}

LRESULT SearchFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    AppState& app = App();
    if (message == WM_KEYDOWN && wParam == VK_RETURN &&
        !SendMessageW(app.hwndSearchBox, CB_GETDROPPEDSTATE, 0, 0)) {
        SearchExplicitly(app.hwndMain);
        return 0;
    }
    return CallWindowProcW(app.searchFieldProc, field, message, wParam, lParam);
}

}  // namespace

void AttachSearchBar(HWND searchBox) {
    HWND field = GetWindow(searchBox, GW_CHILD);
    if (!field)
        return;
    App().searchFieldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(field, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SearchFieldProc)));
}

void SearchExplicitly(HWND mainWindow) {
    AppState& app = App();
    CSearchController& search = app.search;
    KillTimer(mainWindow, kTypingTimerId);
    if (search.searchRunning && search.BoxText() == search.searchText) {
        if (search.searchInHistory)
            search.Cancel();  // asked for twice: the second press stops it
        else
            EnterIntoHistory();  // started by a pause in typing: it goes on, now asked for
        return;
    }
    if (!search.ReadSearchText(mainWindow))
        return;
    BeginSearch(true);
}

void OnSearchBoxNotify(HWND mainWindow, UINT code) {
    if (code == CBN_EDITCHANGE && TypingSearches())
        SetTimer(mainWindow, kTypingTimerId, kTypingPauseMs, nullptr);  // starts the pause anew
    else if (code == CBN_SELCHANGE)
        KillTimer(mainWindow, kTypingTimerId);  // a picked item only fills the box
}

bool OnSearchBarTimer(HWND mainWindow, UINT_PTR timerId) {
    if (timerId != kTypingTimerId)
        return false;
    KillTimer(mainWindow, kTypingTimerId);
    // The mode may have changed during the pause.
    if (!TypingSearches())
        return true;
    CSearchController& search = App().search;
    if (search.CheckSearchText() != SearchTextProblem::None)
        return true;  // said only when the user asks for the search
    // The text that is searched already, or was last, with the same settings: the list shows
    // its hits, and searching it again would only take the entry on show away.
    if (search.searchId != 0 && search.BoxText() == search.searchText &&
        search.searchTypeUsed == g_appConfig->SearchType &&
        search.fullTextUsed == g_appConfig->SearchAll) {
        return true;
    }
    if (search.ReadSearchText(nullptr))
        BeginSearch(false);
    return true;
}

void NoteHitOpened() {
    EnterIntoHistory();
}

void NoteHitsArrived(size_t firstRow, size_t count) {
    AppState& app = App();
    if (app.lookUpSearchId == 0 || app.lookUpSearchId != app.search.searchId || firstRow != 0 ||
        count == 0 || !app.resultList || app.resultList->hits.empty()) {
        return;
    }
    app.lookUpSearchId = 0;
    const SearchHit& hit = app.resultList->hits.front();
    OpenEntry(hit.dict, hit.titleOffset, hit.contentOffset);
}

void LookUpText(HWND mainWindow, std::u16string text) {
    size_t end = text.find_first_of(u"\r\n");
    if (end != std::u16string::npos)
        text.resize(end);
    if (text.size() > static_cast<size_t>(kMaxSearchText)) {
        size_t cut = kMaxSearchText;
        // Never half a surrogate pair.
        if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF)
            --cut;
        text.resize(cut);
    }
    AppState& app = App();
    if (text.find_first_not_of(u" \t\u3000") == std::u16string::npos)
        return;  // nothing to look up: the box stays as it was
    KillTimer(mainWindow, kTypingTimerId);
    SetWindowTextW(app.hwndSearchBox, text.c_str());
    CSearchController& search = app.search;
    if (!search.ReadSearchText(mainWindow))
        return;
    BeginSearch(true);
    app.lookUpSearchId = search.searchId;
}
