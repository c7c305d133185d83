// The search controller: the search button's (command 40014) search, its caption animation
// and the search worker.
//
// A search starts on a worker thread over every selected dictionary, or a press asks the
// running one to stop. The user-interface thread marks the search as running before the
// worker starts and ends it itself when the worker reports the end (timer stopped, caption
// "查" restored, flags cleared, in that order), so no second search starts in between and no
// tick changes the caption afterwards. The worker passes its hits on in ordered batches, one
// synchronous message to the main window each (WM_APP_SEARCH_HITS), at the latest
// kBatchWaitMs after a hit was found, and ends with WM_APP_SEARCH_DONE; the main window routes
// the first to its result list and the second to OnSearchDone.
//
// The controller is used on the user-interface thread, except `searchCancel` and
// `searchRunning`, which the worker reads. It does not own the windows or the catalogue it is
// given; the catalogue must outlive every worker.
#pragma once

#include <platform.h>

#include <atomic>

class CDictCatalog;

// The worker's reports to the main window. WM_APP_SEARCH_HITS: wParam the count, lParam the
// SearchHit batch (search/search_hit.h), valid only during the send.
constexpr UINT WM_APP_SEARCH_HITS = WM_APP + 1;
constexpr UINT WM_APP_SEARCH_DONE = WM_APP + 2;

constexpr UINT kSearchTimerMs = 500;
constexpr int kMaxSearchText = 255;  // characters; a longer text is refused with a message
constexpr int kBatchWaitMs = 20;

class CSearchController {
  public:
    CSearchController() = default;
    // Stops the caption animation of a search that never reported its end (its main window
    // went first), so that no tick reaches a controller that is gone.
    ~CSearchController();
    CSearchController(const CSearchController&) = delete;
    CSearchController& operator=(const CSearchController&) = delete;

    WCHAR searchText[256] = {};
    char searchPattern[512] = {};
    std::atomic<bool> searchRunning{false};
    std::atomic<bool> searchCancel{false};
    UINT_PTR searchTimerId = 0;
    int searchAnimStep = 0;

    // The main window (where the worker reports), the search box, the button whose caption
    // shows the animation, and the catalogue searched (may be none: a search then finds
    // nothing). Set before the first search.
    void Attach(HWND mainWindow, HWND searchBox, HWND searchButton);
    void SetCatalog(CDictCatalog* catalog) { catalog_ = catalog; }

    // Reads the search box into searchText and searchPattern. False when there is nothing to
    // search: an empty box, or a text longer than kMaxSearchText, which a message box owned by
    // `owner` refuses.
    bool ReadSearchText(HWND owner);
    // Starts the worker on searchPattern with the given settings (read now, so that a change
    // during the search applies to the next one). When no worker can be started, the search
    // ends at once, as one that found nothing. First opens again the dictionaries whose files
    // changed on disk (CDictCatalog::ReopenChanged); the caller empties the result list before.
    void Start(int searchType, bool fullText);
    // Asks the running worker to stop; it reports the end as usual.
    void Cancel() { searchCancel = true; }

    // The worker's end (WM_APP_SEARCH_DONE).
    void OnSearchDone();

    // Asks a worker still walking to stop and waits until every worker has ended (only a test
    // that starts the program again in one process meets one).
    void StopAndWait();

  private:
    void EndSearch();
    static void OnSearchTimer(HWND window, UINT message, UINT_PTR id, DWORD time);

    HWND mainWindow_ = nullptr;
    HWND searchBox_ = nullptr;
    HWND searchButton_ = nullptr;
    CDictCatalog* catalog_ = nullptr;
};

// The worker; its parameter is the search it runs (owned by it from then on).
DWORD SearchThreadProc(LPVOID parameter);
