#include "searchbar/search_controller.h"

#include <algorithm>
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
#include "engine/mode_search.h"
#include "engine/search_hit.h"
#include "engine/search_walk.h"

namespace {

const WCHAR* const kCaptions[] = {u"正", u"在", u"搜", u"索"};
const WCHAR kRestingCaption[] = u"查";

// One search as the user-interface thread hands it to the worker: the settings are read when
// the search starts, so a change during the search applies to the next one.
struct SearchRequest {
    CDictCatalog* catalog = nullptr;
    HWND mainWindow = nullptr;
    Query query;
    unsigned id = 0;
    std::shared_ptr<const std::atomic<bool>> cancel;
};

// Workers not yet ended, of this run or an earlier one.
std::atomic<int> g_liveWorkers{0};

// The controller whose caption animation runs: its timer has no window to tell it apart.
CSearchController* g_animated = nullptr;

std::atomic<SearchPulseHook> g_pulseHook{nullptr};

// Collects the worker's hits and sends them to the main window in batches.
class HitBatcher {
  public:
    HitBatcher(HWND mainWindow, unsigned searchId) : mainWindow_(mainWindow), searchId_(searchId) {}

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
        SearchBatch batch{batch_.data(), batch_.size()};
        SendMessageW(mainWindow_, WM_APP_SEARCH_HITS, searchId_, reinterpret_cast<LPARAM>(&batch));
        batch_.clear();
        sentAny_ = true;
    }

  private:
    using Clock = std::chrono::steady_clock;
    HWND mainWindow_;
    unsigned searchId_;
    std::vector<SearchHit> batch_;
    std::optional<Clock::time_point> waitingSince_;
    bool sentAny_ = false;
};

}  // namespace

std::u16string BoxForm(std::u16string text) {
    size_t end = text.find_first_of(u"\r\n");
    if (end != std::u16string::npos)
        text.resize(end);
    if (text.size() > kMaxBoxUnits) {
        size_t cut = kMaxBoxUnits;
        if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF)
            --cut;
        text.resize(cut);
    }
    return text;
}

bool SearchesAsYouType(SearchType searchType, bool fullText) {
    switch (searchType) {
        case SearchType::kBegins:
        case SearchType::kExact:
            return !fullText;
        // Key look-ups first (自动 on characters, pinyin), and 全文检索 changes nothing in them.
        case SearchType::kAuto:
        case SearchType::kPinyin:
            return true;
        default:
            return false;
    }
}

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

// Ends the current search on the user-interface thread, in the order that keeps the caption
// from changing afterwards.
void CSearchController::EndSearch() {
    KillTimer(nullptr, searchTimerId);
    searchTimerId = 0;
    if (g_animated == this)
        g_animated = nullptr;
    SetWindowTextW(searchButton_, kRestingCaption);
    searchRunning = false;
}

// The catalogue defers opening and closing while any worker walks, the cancelled ones too.
void CSearchController::WorkerEnded() {
    if (workersWalking_ > 0 && --workersWalking_ == 0 && catalog_)
        catalog_->SetSearchRunning(false);
}

std::u16string CSearchController::BoxText() const {
    WCHAR text[kMaxBoxUnits + 1] = {};
    int got = GetWindowTextW(searchBox_, text, static_cast<int>(std::size(text)));
    return std::u16string(text, static_cast<size_t>(got > 0 ? got : 0));
}

std::optional<Query> CSearchController::ReadSearchText(HWND owner, SearchType type,
                                                       bool fullText) const {
    // One unit more than the box takes, so that a longer text is known as one.
    WCHAR text[kMaxBoxUnits + 2] = {};
    int got = GetWindowTextW(searchBox_, text, static_cast<int>(std::size(text)));
    const std::u16string_view typed(text, static_cast<size_t>(got > 0 ? got : 0));
    QueryError error;
    std::optional<Query> query = Query::Make(typed, type, fullText, QueryRules::kBox, &error);
    if (!query && owner) {
        if (const char16_t* message = InfoOf(error.fault).boxMessage)
            MessageBoxW(owner, message, u"注意", MB_OK);
    }
    return query;
}

void CSearchController::Start(Query query) {
    // Dictionaries whose files changed on disk are opened again before the walk uses them;
    // the result list has been emptied, so no row reads one meanwhile. (While an older,
    // cancelled search still walks, the catalogue leaves them to the next search.)
    if (catalog_)
        catalog_->ReopenChanged();
    if (cancel_)
        cancel_->store(true);  // an older search still walking stops, unheard from
    if (searchTimerId)
        KillTimer(nullptr, searchTimerId);
    searchAnimStep = 0;
    g_animated = this;
    searchTimerId = SetTimer(nullptr, 0, kSearchTimerMs, OnSearchTimer);
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    ++searchId;
    if (searchId == 0)
        searchId = 1;  // 0 names no search
    searchInHistory = false;
    searchText = query.Text();
    searchQuery = query;
    searchRunning = true;
    if (workersWalking_++ == 0 && catalog_)
        catalog_->SetSearchRunning(true);

    auto request = std::make_unique<SearchRequest>();
    request->catalog = catalog_;
    request->mainWindow = mainWindow_;
    request->query = std::move(query);
    request->id = searchId;
    request->cancel = cancel_;
    g_liveWorkers.fetch_add(1);
    HANDLE worker = CreateThread(nullptr, 0, SearchThreadProc, request.get(), 0, nullptr);
    if (worker) {
        request.release();  // the worker's now
        CloseHandle(worker);
    } else {
        g_liveWorkers.fetch_sub(1);
        WorkerEnded();
        EndSearch();
    }
}

void CSearchController::Cancel() {
    if (cancel_)
        cancel_->store(true);
}

bool CSearchController::CancelRequested() const {
    return cancel_ && cancel_->load();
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

void CSearchController::OnSearchDone(unsigned id) {
    WorkerEnded();
    if (IsCurrent(id) && searchRunning)
        EndSearch();
}

void CSearchController::StopAndWait() {
    if (g_liveWorkers.load() == 0)
        return;
    Cancel();
    for (int waited = 0; g_liveWorkers.load() != 0 && waited < 10000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SetSearchPulseHook(SearchPulseHook hook) {
    g_pulseHook.store(hook);
}

DWORD SearchThreadProc(LPVOID parameter) {
    std::unique_ptr<SearchRequest> request(static_cast<SearchRequest*>(parameter));
    if (request->catalog) {
        HitBatcher batcher(request->mainWindow, request->id);
        const HitSink sink = [&batcher](CDict& dict, const IndexEntry& entry) {
            batcher.Add(dict, entry);
        };
        const WalkPulse pulse = [&batcher] {
            if (SearchPulseHook hook = g_pulseHook.load())
                hook();
            batcher.SendIfDue();
        };
        SearchCatalogMode(*request->catalog, request->query, sink, *request->cancel, pulse);
        batcher.Send();
    }
    SendMessageW(request->mainWindow, WM_APP_SEARCH_DONE, request->id, 0);
    request.reset();
    g_liveWorkers.fetch_sub(1);
    return 0;
}
