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

// The longest text the empty-list line quotes whole; a longer one is cut with "…".
constexpr size_t kQuotedUnits = 10;

void EnterIntoHistory() {
    AppState& app = App();
    CSearchController& search = app.search;
    if (!search.HasSearch() || search.InHistory())
        return;
    AddToHistory(app.hwndSearchBox, search.SearchText().c_str(), g_appConfig->HistoryNum);
    search.MarkInHistory();
}

// The box's text as a query of the settings now (ReadSearchText).
std::optional<Query> ReadBox(HWND owner) {
    return App().search.ReadSearchText(owner, SearchTypeOf(g_appConfig->SearchType),
                                       g_appConfig->SearchAll);
}

// The rows the result list shows at once: those that fit wholly, and the one cut by its
// bottom edge.
size_t Screenful() {
    const LRESULT rows = SendMessageW(App().hwndResultList, LVM_GETCOUNTPERPAGE, 0, 0);
    return rows > 0 ? static_cast<size_t>(rows) + 1 : 1;
}

// Shows the first hit of a look-up from outside once the current search's rows are on show.
void ShowLookedUpHit() {
    AppState& app = App();
    if (app.lookUpSearchId == 0 || app.lookUpSearchId != app.search.SearchId() || !app.resultList ||
        app.resultList->KeepingOldRows() || app.resultList->Hits().empty()) {
        return;
    }
    app.lookUpSearchId = 0;
    const SearchHit& hit = app.resultList->Hits().front();
    OpenEntry(hit.dict, hit.titleOffset, hit.contentOffset, false);
}

// Starts the search of a query the box gave. A search the user asked for shows the result
// list with the focus in it (unless `listTakesFocus` is false) and enters the history; one
// started by typing leaves the focus in the box, so typing goes on.
void BeginSearch(Query query, bool explicitly, bool listTakesFocus = true) {
    AppState& app = App();
    app.typedSearchDue = false;
    if (!app.resultList)
        CreateResultList();
    // The rows on show stay until the new ones replace them; set before the worker starts, so
    // that no hit of the new search is taken for the old rows'. The new rows' look, from the
    // selection now, comes with them.
    const size_t screenful = Screenful();
    app.resultList->KeepRowsUntilReplaced(screenful);
    SetResultRowLook();
    app.lookUpSearchId = 0;
    app.search.Start(std::move(query), screenful, [screenful] {
        // Dictionaries are opened again: no row may read what they held.
        CResultList& list = *App().resultList;
        list.Clear();
        list.KeepRowsUntilReplaced(screenful);
    });
    if (app.search.Running())
        SetTimer(app.hwndMain, kKeepRowsTimerId, kKeepRowsMs, nullptr);
    else
        OnCurrentSearchDone();  // no worker could start: it found nothing
    // A search as the user types, while the pad is on show, fills the list behind it: the
    // next character is written on the pad.
    if (explicitly || !PadOnShow())
        ShowView(View::List, explicitly && listTakesFocus);
    else
        ShowChild(app.hwndResultList, false);  // a list made just now lies over the pad
    if (explicitly)
        EnterIntoHistory();
}

// Whether a text holds nothing to search (empty, or only spaces).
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

// The box was emptied: the search stops, its rows go, and the list shows nothing.
void EmptyTheList() {
    AppState& app = App();
    app.search.Drop();
    app.lookUpSearchId = 0;
    KillTimer(app.hwndMain, kKeepRowsTimerId);
    if (app.resultList)
        app.resultList->Clear();
}

// A search of what the box holds as the user types: nothing is said of a text that cannot be
// searched, and the text searched already with the same settings is not searched again.
void SearchAsTyped() {
    CSearchController& search = App().search;
    if (NothingToSearch(search.BoxText())) {
        if (search.HasSearch())
            EmptyTheList();
        return;
    }
    std::optional<Query> query = ReadBox(nullptr);
    if (!query)
        return;  // said only when the user asks for the search
    // The text that is searched already, or was last, with the same settings: the list shows
    // its hits, and searching it again would only take the entry on show away.
    if (search.HasSearch() && query->Text() == search.SearchText() &&
        search.TypeUsed() == query->Type() && search.FullTextUsed() == query->FullText()) {
        return;
    }
    BeginSearch(std::move(*query), false);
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
    app.typedSearchDue = false;
    if (search.Running() && search.BoxText() == search.SearchText()) {
        if (search.InHistory())
            search.Cancel();  // asked for twice: the second press stops it
        else
            EnterIntoHistory();  // started by typing: it goes on, now asked for
        return;
    }
    if (std::optional<Query> query = ReadBox(mainWindow))
        BeginSearch(std::move(*query), true);
}

void OnSearchBoxNotify(HWND mainWindow, UINT code) {
    AppState& app = App();
    if (code == CBN_EDITCHANGE && TypingSearches()) {
        // One search for the changes that come before the posted message is handled (the
        // characters an input method commits at once, say), of the text they leave.
        if (!app.typedSearchDue)
            PostMessageW(mainWindow, WM_APP_SEARCH_TYPED, 0, 0);
        app.typedSearchDue = true;
    } else if (code == CBN_SELCHANGE) {
        app.typedSearchDue = false;  // a picked item only fills the box
    }
}

void OnTypedSearchDue() {
    AppState& app = App();
    if (!app.typedSearchDue)
        return;
    app.typedSearchDue = false;
    // The mode may have changed since the text did.
    if (TypingSearches())
        SearchAsTyped();
}

bool OnSearchBarTimer(HWND mainWindow, UINT_PTR timerId) {
    if (timerId != kKeepRowsTimerId)
        return false;
    KillTimer(mainWindow, kKeepRowsTimerId);
    AppState& app = App();
    if (app.resultList) {
        app.resultList->StopWaitingForAScreenful();
        ShowLookedUpHit();
    }
    return true;
}

void OnCurrentSearchHits(const SearchBatch& batch) {
    AppState& app = App();
    if (!app.resultList)
        return;
    app.resultList->AddHits(batch.hits, batch.count, batch.passEnded);
    ShowLookedUpHit();
}

void OnCurrentSearchDone() {
    AppState& app = App();
    KillTimer(app.hwndMain, kKeepRowsTimerId);
    if (!app.resultList)
        return;
    CResultList& list = *app.resultList;
    list.ShowNewRows();
    // A search the user stopped before any hit found nothing only because it was stopped.
    if (list.Hits().empty() && !app.search.CancelRequested())
        list.SetEmptyText(NothingFoundText(app.search.SearchText(), app.search.TypeUsed()));
    ShowLookedUpHit();
}

void NoteHitOpened() {
    AppState& app = App();
    if (app.resultList && !app.resultList->KeepingOldRows())
        EnterIntoHistory();
}

void LookUpText(HWND mainWindow, std::u16string text) {
    text = BoxForm(std::move(text));
    AppState& app = App();
    if (NothingToSearch(text))
        return;  // nothing to look up: the box stays as it was
    app.typedSearchDue = false;
    SetWindowTextW(app.hwndSearchBox, text.c_str());
    // The focus stays in the box with the text selected, so that typing looks up the next
    // word; the entry shows below it.
    FocusSearchBox();
    std::optional<Query> query = ReadBox(mainWindow);
    if (!query)
        return;
    BeginSearch(std::move(*query), true, false);
    app.lookUpSearchId = app.search.SearchId();
    ShowLookedUpHit();
}

void SearchEnteredText(HWND mainWindow, std::u16string text) {
    text = BoxForm(std::move(text));
    if (NothingToSearch(text))
        return;
    App().typedSearchDue = false;
    SetWindowTextW(App().hwndSearchBox, text.c_str());
    SearchExplicitly(mainWindow);
}

void FocusSearchBox() {
    HWND box = App().hwndSearchBox;
    SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
    SetFocus(box);
    SelectBoxText();
}

std::u16string NothingFoundText(const std::u16string& text, SearchType type) {
    std::u16string quoted = text;
    if (quoted.size() > kQuotedUnits) {
        size_t cut = kQuotedUnits;
        if (quoted[cut - 1] >= 0xD800 && quoted[cut - 1] <= 0xDBFF)
            --cut;  // never half a surrogate pair
        quoted.resize(cut);
        quoted += u"…";
    }
    std::u16string line = u"没有找到“" + quoted + u"”。";
    if (type == SearchType::kBegins || type == SearchType::kExact ||
        type == SearchType::kContains) {
        line += u"\n选项里选“自动”可查拼音和英文。";
    }
    return line;
}
