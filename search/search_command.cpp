#include "search/search_command.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "app/main_window.h"
#include "app/views.h"
#include "config/app_config.h"
#include "dict/catalog.h"
#include "search/result_list.h"
#include "search/search_history.h"
#include "search/search_walk.h"

namespace {

const WCHAR* const kCaptions[] = {u"正", u"在", u"搜", u"索"};
const WCHAR kRestingCaption[] = u"查";

// One search as the user-interface thread hands it to the worker: the settings are read when
// the search starts, so a change during the search applies to the next one.
struct SearchRequest {
    CDictCatalog* catalog = nullptr;
    HWND mainWindow = nullptr;
    std::string pattern;
    int searchType = 0;
    bool fullText = false;
    const std::atomic<bool>* cancel = nullptr;
};

// Workers not yet ended, of this run or an earlier one.
std::atomic<int> g_liveWorkers{0};

// Collects the worker's hits and sends them to the main window in batches.
class HitBatcher {
  public:
    explicit HitBatcher(HWND mainWindow) : mainWindow_(mainWindow) {}

    // The first hit goes at once, so the list starts filling without delay; the others wait
    // for a pulse of the walk, which comes every few hundred records, so that the clock is read
    // a few times per millisecond rather than at every hit.
    void Add(CDict& dict, const IndexEntry& entry) {
        if (batch_.empty())
            waitingSince_.reset();
        batch_.push_back(SearchHit{&dict, entry.titleOffset, entry.titleLength, entry.contentOffset,
                                   entry.extra});
        if (!sentAny_)
            Send();
    }

    // At a pulse of the walk: sends the waiting hits once the oldest of them has waited
    // kBatchWaitMs, counted from the first pulse that saw it (at most a pulse after it came).
    void SendIfDue() {
        if (batch_.empty())
            return;
        Clock::time_point now = Clock::now();
        if (!waitingSince_)
            waitingSince_ = now;
        else if (now - *waitingSince_ >= std::chrono::milliseconds(kBatchWaitMs))
            Send();
    }

    void Send() {
        if (batch_.empty())
            return;
        SendMessageW(mainWindow_, WM_APP_SEARCH_HITS, batch_.size(),
                     reinterpret_cast<LPARAM>(batch_.data()));
        batch_.clear();
        sentAny_ = true;
    }

  private:
    using Clock = std::chrono::steady_clock;
    HWND mainWindow_;
    std::vector<SearchHit> batch_;
    std::optional<Clock::time_point> waitingSince_;
    bool sentAny_ = false;
};

// Ends the search on the user-interface thread, in the order that keeps a second search from
// starting too early and the caption from changing afterwards.
void EndSearch() {
    AppState& app = App();
    KillTimer(nullptr, app.searchTimerId);
    app.searchTimerId = 0;
    SetWindowTextW(app.hwndSearchButton, kRestingCaption);
    app.searchRunning = false;
    if (app.catalog)
        app.catalog->SetSearchRunning(false);
}

}  // namespace

LRESULT OnSearchCommand(HWND owner) {
    AppState& app = App();
    if (app.searchRunning) {
        app.searchCancel = true;
        return 0;
    }
    int length = GetWindowTextLengthW(app.hwndSearchBox);
    if (length > kMaxSearchText) {
        MessageBoxW(owner, u"要搜索的字符串太长了.", u"注意", MB_OK);
        return 0;
    }
    if (length <= 0)
        return 0;
    GetWindowTextW(app.hwndSearchBox, app.searchText, static_cast<int>(std::size(app.searchText)));
    size_t bytes = wcstombs(app.searchPattern, app.searchText, sizeof(app.searchPattern) - 1);
    app.searchPattern[bytes == static_cast<size_t>(-1) ? 0 : bytes] = 0;

    if (!app.resultList)
        CreateResultList();
    app.resultList->Clear();
    // The hits are gone from the list, so no row reads a dictionary that is opened again.
    if (app.catalog)
        app.catalog->ReopenChanged();

    app.searchAnimStep = 0;
    app.searchTimerId = SetTimer(nullptr, 0, kSearchTimerMs, OnSearchTimer);
    app.searchCancel = false;
    app.searchRunning = true;
    if (app.catalog)
        app.catalog->SetSearchRunning(true);

    auto request = std::make_unique<SearchRequest>();
    request->catalog = app.catalog.get();
    request->mainWindow = app.hwndMain;
    request->pattern = app.searchPattern;
    request->searchType = g_appConfig->SearchType;
    request->fullText = g_appConfig->SearchAll;
    request->cancel = &app.searchCancel;
    g_liveWorkers.fetch_add(1);
    HANDLE worker = CreateThread(nullptr, 0, SearchThreadProc, request.get(), 0, nullptr);
    if (worker) {
        request.release();  // the worker's now
        CloseHandle(worker);
    } else {
        // No worker: the search ends at once, as one that found nothing.
        g_liveWorkers.fetch_sub(1);
        EndSearch();
    }
    ShowView(0);
    AddToHistory(app.searchText);
    return 0;
}

LRESULT OnSearchButtonCommand(HWND window, UINT, HWND, UINT) {
    return OnSearchCommand(window);
}

void OnSearchTimer(HWND, UINT, UINT_PTR, DWORD) {
    AppState& app = App();
    const WCHAR* caption = kCaptions[app.searchAnimStep];
    ++app.searchAnimStep;
    SetWindowTextW(app.hwndSearchButton, caption);
    if (app.searchAnimStep >= 4)
        app.searchAnimStep = 0;
}

DWORD SearchThreadProc(LPVOID parameter) {
    std::unique_ptr<SearchRequest> request(static_cast<SearchRequest*>(parameter));
    if (request->catalog) {
        HitBatcher batcher(request->mainWindow);
        SearchCatalog(
            *request->catalog,
            [&batcher](CDict& dict, const IndexEntry& entry) { batcher.Add(dict, entry); },
            request->pattern, request->searchType, request->fullText, *request->cancel,
            [&batcher] { batcher.SendIfDue(); });
        batcher.Send();
    }
    SendMessageW(request->mainWindow, WM_APP_SEARCH_DONE, 0, 0);
    request.reset();
    g_liveWorkers.fetch_sub(1);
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
    EndSearch();
    return 0;
}

void WaitForEarlierSearch() {
    if (g_liveWorkers.load() == 0)
        return;
    App().searchCancel = true;
    for (int waited = 0; g_liveWorkers.load() != 0 && waited < 10000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
