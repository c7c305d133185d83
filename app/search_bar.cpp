#include "app/search_bar.h"

#include "app/app_state.h"
#include "app/pad_view.h"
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
    if (search.SearchId() == 0 || search.InHistory())
        return;
    AddToHistory(app.hwndSearchBox, search.SearchText().c_str(), g_appConfig->HistoryNum);
    search.MarkInHistory();
}

// The box's text as a query of the settings now (ReadSearchText).
std::optional<Query> ReadBox(HWND owner) {
    return App().search.ReadSearchText(owner, SearchTypeOf(g_appConfig->SearchType),
                                       g_appConfig->SearchAll);
}

// Starts the search of a query the box gave. A search the user asked for shows the result
// list with the focus in it (unless `listTakesFocus` is false) and enters the history; one
// started by a pause in typing leaves the focus in the box, so typing goes on.
void BeginSearch(Query query, bool explicitly, bool listTakesFocus = true) {
    AppState& app = App();
    // Emptied before the worker starts, so that no hit of the new search is dropped.
    if (!app.resultList)
        CreateResultList();
    app.resultList->Clear();
    SetResultRowLook();
    app.lookUpSearchId = 0;
    app.search.Start(std::move(query));
    // A search as the user types, while the pad is on show, fills the list behind it: the
    // next character is written on the pad.
    if (explicitly || !PadOnShow())
        ShowView(View::List, explicitly && listTakesFocus);
    else
        ShowChild(app.hwndResultList, false);  // a list made just now lies over the pad
    if (explicitly)
        EnterIntoHistory();
}

// Whether a text handed to the box (BoxForm'ed) holds nothing to search: the box then stays
// as it was.
bool NothingToSearch(const std::u16string& text) {
    QueryError fault;
    return !Query::Make(text, SearchType::kBegins, false, QueryRules::kBox, &fault) &&
           fault.fault == QueryFault::kEmpty;
}

// The search box's whole text selected, so that typing replaces it.
void SelectBoxText() {
    SendMessageW(App().hwndSearchBox, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

bool TypingSearches() {
    return g_appConfig && g_appConfig->SearchAsYouType &&
           SearchesAsYouType(SearchTypeOf(g_appConfig->SearchType), g_appConfig->SearchAll);
}

LRESULT SearchFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    AppState& app = App();
    // With the list open, Enter picks its item and Escape closes it, as the box does.
    const bool closed = !SendMessageW(app.hwndSearchBox, CB_GETDROPPEDSTATE, 0, 0);
    if (message == WM_KEYDOWN && wParam == VK_RETURN && closed) {
        SearchExplicitly(app.hwndMain);
        return 0;
    }
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE && closed) {
        SelectBoxText();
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
    if (search.Running() && search.BoxText() == search.SearchText()) {
        if (search.InHistory())
            search.Cancel();  // asked for twice: the second press stops it
        else
            EnterIntoHistory();  // started by a pause in typing: it goes on, now asked for
        return;
    }
    if (std::optional<Query> query = ReadBox(mainWindow))
        BeginSearch(std::move(*query), true);
}

void OnSearchBoxNotify(HWND mainWindow, UINT code) {
    if (code == CBN_EDITCHANGE && TypingSearches())
        SetTimer(mainWindow, kTypingTimerId, kTypingPauseMs, nullptr);  // starts the pause anew
    else if (code == CBN_SELCHANGE)
        KillTimer(mainWindow, kTypingTimerId);  // a picked item only fills the box
}

namespace {

// A search of what the box holds as the user types: nothing is said of a text that cannot be
// searched, and the text searched already with the same settings is not searched again.
void SearchAsTyped() {
    CSearchController& search = App().search;
    std::optional<Query> query = ReadBox(nullptr);
    if (!query)
        return;  // said only when the user asks for the search
    // The text that is searched already, or was last, with the same settings: the list shows
    // its hits, and searching it again would only take the entry on show away.
    if (search.SearchId() != 0 && query->Text() == search.SearchText() &&
        search.TypeUsed() == query->Type() && search.FullTextUsed() == query->FullText()) {
        return;
    }
    BeginSearch(std::move(*query), false);
}

}  // namespace

bool OnSearchBarTimer(HWND mainWindow, UINT_PTR timerId) {
    if (timerId != kTypingTimerId)
        return false;
    KillTimer(mainWindow, kTypingTimerId);
    // The mode may have changed during the pause.
    if (TypingSearches())
        SearchAsTyped();
    return true;
}

void NoteHitOpened() {
    EnterIntoHistory();
}

void NoteHitsArrived(size_t firstRow, size_t count) {
    AppState& app = App();
    if (app.lookUpSearchId == 0 || app.lookUpSearchId != app.search.SearchId() || firstRow != 0 ||
        count == 0 || !app.resultList || app.resultList->Hits().empty()) {
        return;
    }
    app.lookUpSearchId = 0;
    const SearchHit& hit = app.resultList->Hits().front();
    OpenEntry(hit.dict, hit.titleOffset, hit.contentOffset, false);
}

void LookUpText(HWND mainWindow, std::u16string text) {
    text = BoxForm(std::move(text));
    AppState& app = App();
    if (NothingToSearch(text))
        return;  // nothing to look up: the box stays as it was
    KillTimer(mainWindow, kTypingTimerId);
    SetWindowTextW(app.hwndSearchBox, text.c_str());
    // The focus stays in the box with the text selected, so that typing looks up the next
    // word; the entry shows below it.
    FocusSearchBox();
    std::optional<Query> query = ReadBox(mainWindow);
    if (!query)
        return;
    BeginSearch(std::move(*query), true, false);
    app.lookUpSearchId = app.search.SearchId();
}

void SearchEnteredText(HWND mainWindow, std::u16string text) {
    text = BoxForm(std::move(text));
    if (NothingToSearch(text))
        return;
    KillTimer(mainWindow, kTypingTimerId);
    SetWindowTextW(App().hwndSearchBox, text.c_str());
    SearchExplicitly(mainWindow);
}

void FocusSearchBox() {
    HWND box = App().hwndSearchBox;
    SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
    SetFocus(box);
    SelectBoxText();
}
