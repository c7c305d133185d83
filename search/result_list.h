// The result list (view 0): an owner-data list view of the last search's hits, title on the
// left and dictionary name on the right. Selecting a row opens its entry in the text view.
//
// The CResultList owns its hits; a hit names its dictionary (owned by the catalogue, which
// lives until the program ends) and offsets into its files, never text. Hits are appended on
// the user-interface thread only, in batches, so the list's paints never see a half-appended
// vector.
#pragma once

#include <platform.h>

#include <cstdint>
#include <vector>

class CDict;

struct SearchHit {
    CDict* dict = nullptr;
    int32_t titleOffset = 0;
    int32_t titleLength = 0;
    int32_t contentOffset = 0;
    uint32_t extra = 0;
};

class CResultList {
  public:
    HWND listView = nullptr;
    int itemCount = 0;  // rows shown; row i shows hit i
    std::vector<SearchHit> hits;

    // Creates the list view over `area` with its two columns; false when it cannot.
    bool Create(HINSTANCE instance, HWND parent, const RECT& area, int controlId);
    void InsertColumns();
    // Appends hits and shows them with one change of the list's item count.
    void AddHits(const SearchHit* batch, size_t count);
    // Drops all hits and rows.
    void Clear();
    // Answers the list view's text requests and opens a row that becomes selected.
    void OnNotify(const NMHDR* header);

  private:
    void FillText(NMLVDISPINFOW& info) const;
};

// Creates the result list below the search bar and stores it and its window in AppState.
void CreateResultList();

// The main window's WM_NOTIFY: passes the result list's notifications on. Returns 0.
LRESULT OnMainNotify(int controlId, const NMHDR* header);
