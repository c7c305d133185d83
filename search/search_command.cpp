#include "search/search_command.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dict/catalog.h"
#include "search/mode_search.h"
#include "search/search_hit.h"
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
    std::u16string text;  // what the box held, for the modes that read it as typed
    int searchType = 0;
    bool fullText = false;
    const std::atomic<bool>* cancel = nullptr;
};

// Workers not yet ended, of this run or an earlier one.
std::atomic<int> g_liveWorkers{0};

// The controller whose caption animation runs: its timer has no window to tell it apart.
CSearchController* g_animated = nullptr;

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

}  // namespace

CSearchController::~CSearchController() {
    if (g_animated == this) {
        KillTimer(nullptr, searchTimerId);
        g_animated = nullptr;
    }
}

void CSearchController::Attach(HWND mainWindow, HWND searchBox, HWND searchButton) {
    mainWindow_ = mainWindow;
    searchBox_ = searchBox;
    searchButton_ = searchButton;
}

// Ends the search on the user-interface thread, in the order that keeps a second search from
// starting too early and the caption from changing afterwards.
void CSearchController::EndSearch() {
    KillTimer(nullptr, searchTimerId);
    searchTimerId = 0;
    if (g_animated == this)
        g_animated = nullptr;
    SetWindowTextW(searchButton_, kRestingCaption);
    searchRunning = false;
    if (catalog_)
        catalog_->SetSearchRunning(false);
}

bool CSearchController::ReadSearchText(HWND owner) {
    int length = GetWindowTextLengthW(searchBox_);
    if (length > kMaxSearchText) {
        MessageBoxW(owner, u"要搜索的字符串太长了.", u"注意", MB_OK);
        return false;
    }
    if (length <= 0)
        return false;
    GetWindowTextW(searchBox_, searchText, static_cast<int>(std::size(searchText)));
    size_t bytes = wcstombs(searchPattern, searchText, sizeof(searchPattern) - 1);
    searchPattern[bytes == static_cast<size_t>(-1) ? 0 : bytes] = 0;
    return true;
}

void CSearchController::Start(int searchType, bool fullText) {
    // Dictionaries whose files changed on disk are opened again before the walk uses them;
    // the result list has been emptied, so no row reads one meanwhile.
    if (catalog_)
        catalog_->ReopenChanged();
    searchAnimStep = 0;
    g_animated = this;
    searchTimerId = SetTimer(nullptr, 0, kSearchTimerMs, OnSearchTimer);
    searchCancel = false;
    searchRunning = true;
    if (catalog_)
        catalog_->SetSearchRunning(true);

    auto request = std::make_unique<SearchRequest>();
    request->catalog = catalog_;
    request->mainWindow = mainWindow_;
    request->pattern = searchPattern;
    request->text = searchText;
    request->searchType = searchType;
    request->fullText = fullText;
    request->cancel = &searchCancel;
    g_liveWorkers.fetch_add(1);
    HANDLE worker = CreateThread(nullptr, 0, SearchThreadProc, request.get(), 0, nullptr);
    if (worker) {
        request.release();  // the worker's now
        CloseHandle(worker);
    } else {
        g_liveWorkers.fetch_sub(1);
        EndSearch();
    }
}

void CSearchController::OnSearchTimer(HWND, UINT, UINT_PTR, DWORD) {
    CSearchController* self = g_animated;
    if (!self)
        return;
    const WCHAR* caption = kCaptions[self->searchAnimStep];
    ++self->searchAnimStep;
    SetWindowTextW(self->searchButton_, caption);
    if (self->searchAnimStep >= 4)
        self->searchAnimStep = 0;
}

void CSearchController::OnSearchDone() {
    EndSearch();
}

void CSearchController::StopAndWait() {
    if (g_liveWorkers.load() == 0)
        return;
    searchCancel = true;
    for (int waited = 0; g_liveWorkers.load() != 0 && waited < 10000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

DWORD SearchThreadProc(LPVOID parameter) {
    std::unique_ptr<SearchRequest> request(static_cast<SearchRequest*>(parameter));
    if (request->catalog) {
        HitBatcher batcher(request->mainWindow);
        const HitSink sink = [&batcher](CDict& dict, const IndexEntry& entry) {
            batcher.Add(dict, entry);
        };
        const WalkPulse pulse = [&batcher] { batcher.SendIfDue(); };
        if (request->searchType >= kSearchAuto && request->searchType <= kSearchSentence) {
            // A query that is not of the mode's form (pinyin letters that make no syllable,
            // English without a letter) finds nothing.
            std::string error;
            if (std::optional<ModeQuery> query =
                    ModeQuery::Parse(request->text, request->searchType, error))
                SearchCatalogMode(*request->catalog, *query, sink, request->fullText,
                                  *request->cancel, pulse);
        } else {
            SearchCatalog(*request->catalog, sink, request->pattern, request->searchType,
                          request->fullText, *request->cancel, pulse);
        }
        batcher.Send();
    }
    SendMessageW(request->mainWindow, WM_APP_SEARCH_DONE, 0, 0);
    request.reset();
    g_liveWorkers.fetch_sub(1);
    return 0;
}
