// The search controller: the search of the search box's text, its caption animation and the
// search worker.
//
// A search starts on a worker thread over every selected dictionary. Each search has its own
// cancel flag and a number of its own, which its worker puts on every report: a newer search
// may start while an older, cancelled one still walks, and the main window takes only the
// reports of the current search (IsCurrent), so a late batch of an older one never reaches the
// new list. The user-interface thread marks the search as running before the worker starts
// and ends it itself when the current search's worker reports the end (timer stopped, caption
// "查" restored, flag cleared, in that order), so no tick changes the caption afterwards. The
// worker passes its hits on in ordered batches, one synchronous message to the main window
// each (WM_APP_SEARCH_HITS), at the latest kBatchWaitMs after a hit was found, and ends with
// WM_APP_SEARCH_DONE.
//
// The controller is used on the user-interface thread; a worker reads only its own request.
// It does not own the windows or the catalogue it is given; the catalogue must outlive every
// worker.
#pragma once

#include <platform.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "engine/query.h"

class CDictCatalog;

// The worker's reports to the main window. WM_APP_SEARCH_HITS: wParam the search's number,
// lParam a SearchBatch, valid only during the send. WM_APP_SEARCH_DONE: wParam the search's
// number.
constexpr UINT WM_APP_SEARCH_HITS = WM_APP + 1;
constexpr UINT WM_APP_SEARCH_DONE = WM_APP + 2;

struct SearchHit;
struct SearchBatch {
    const SearchHit* hits = nullptr;  // engine/search_hit.h
    size_t count = 0;
};

constexpr UINT kSearchTimerMs = 500;
constexpr int kBatchWaitMs = 20;
constexpr UINT kTypingPauseMs = 150;  // a pause this long in typing searches the box's text

// A text as the box takes it: its first line, at most kMaxBoxUnits characters (never half a
// surrogate pair). Every text handed to the box from outside is cut so, once.
std::u16string BoxForm(std::u16string text);

class CSearchController {
  public:
    CSearchController() = default;
    // Stops the caption animation of a search that never reported its end (its main window
    // went first), so that no tick reaches a controller that is gone.
    ~CSearchController();
    CSearchController(const CSearchController&) = delete;
    CSearchController& operator=(const CSearchController&) = delete;

    // The main window (where the worker reports), the search box, the button whose caption
    // shows the animation, and the catalogue searched (may be none: a search then finds
    // nothing). Set before the first search.
    void Attach(HWND mainWindow, HWND searchBox, HWND searchButton);
    void SetCatalog(CDictCatalog* catalog) { catalog_ = catalog; }

    // The box's text as it stands (at most kMaxBoxUnits characters are read).
    std::u16string BoxText() const;
    // The box's text as a query of these settings, by the box's rules (engine/query.h).
    // Nullopt when there is nothing to search; with `owner`, a message box owned by it names
    // the fault of a text that is too long or not in GBK; without it (a search as the user
    // types) nothing is said.
    std::optional<Query> ReadSearchText(HWND owner, SearchType type, bool fullText) const;
    // Starts a new search of the query, first cancelling one that runs. When no worker can be
    // started, the search ends at once, as one that found nothing. First opens again the
    // dictionaries whose files changed on disk (CDictCatalog::ReopenChanged); the caller
    // empties the result list before.
    void Start(Query query);
    // Asks the current search's worker to stop; it reports the end as usual.
    void Cancel();
    bool CancelRequested() const;
    // Whether a report with this number is of the current search.
    bool IsCurrent(unsigned id) const { return id != 0 && id == searchId; }

    // The current search: its number (0 before the first), whether it runs (from its start
    // until its worker's end has been handled), its text, and the settings it runs with.
    unsigned SearchId() const { return searchId; }
    bool Running() const { return searchRunning.load(); }
    const std::u16string& SearchText() const { return searchText; }
    SearchType TypeUsed() const { return searchQuery ? searchQuery->Type() : SearchType::kBegins; }
    bool FullTextUsed() const { return searchQuery && searchQuery->FullText(); }
    // Whether its text went into the history (a search started by a pause in typing adds it
    // only when the user asks for it), and the note that it has.
    bool InHistory() const { return searchInHistory; }
    void MarkInHistory() { searchInHistory = true; }
    // The caption animation's timer (0 when none runs).
    UINT_PTR TimerId() const { return searchTimerId; }

    // A worker's end (WM_APP_SEARCH_DONE); only the current search's ends the animation.
    void OnSearchDone(unsigned id);

    // Asks a worker still walking to stop and waits until every worker has ended (only a test
    // that starts the program again in one process meets one).
    void StopAndWait();

  private:
    void EndSearch();
    void WorkerEnded();
    static void OnSearchTimer(HWND window, UINT message, UINT_PTR id, DWORD time);

    // The search state of the first design, kept under its names; the GBK pattern it kept
    // beside the text is the query's now.
    std::u16string searchText;
    std::optional<Query> searchQuery;
    std::atomic<bool> searchRunning{false};
    UINT_PTR searchTimerId = 0;
    int searchAnimStep = 0;
    unsigned searchId = 0;
    bool searchInHistory = false;

    HWND mainWindow_ = nullptr;
    HWND searchBox_ = nullptr;
    HWND searchButton_ = nullptr;
    CDictCatalog* catalog_ = nullptr;
    std::shared_ptr<std::atomic<bool>> cancel_;  // the current search's; shared with its worker
    int workersWalking_ = 0;  // started and not yet reported their end: the catalogue waits
};

// Whether a search of this type looks at titles alone, or (自动, 拼音) goes through the key
// index first, so that it may run as the user types (the searches through texts, contains,
// 英文 and 句子 wait for 查 or Enter).
bool SearchesAsYouType(SearchType searchType, bool fullText);

// The worker; its parameter is the search it runs (owned by it from then on).
DWORD SearchThreadProc(LPVOID parameter);

// For tests: a function every search worker calls on its own thread at each pulse of its
// look-up (engine/dict_loop.h's WalkPulse), before it passes on the hits that are due; none when
// null, as in the program. A test stops a worker part-way through a walk with it.
using SearchPulseHook = void (*)();
void SetSearchPulseHook(SearchPulseHook hook);
