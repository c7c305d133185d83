// The result list (view 0): an owner-data list view of the last search's hits. Each row is
// drawn as a learner reads it (results/result_row.h: the title, the pinyin in tone colours,
// the start of the first sense, the dictionary's name at the right when several dictionaries
// are searched), through the list view's NM_CUSTOMDRAW; its text requests (LVN_GETDISPINFOW)
// still give the title and the dictionary's name of its two columns. The list view keeps its
// own state and sends its notifications to its parent, the main window, which passes them to
// OnNotify; selecting a row asks the parent to open its entry (WM_NOTIFY QVN_OPENENTRY,
// ui/program_ids.h).
//
// The CResultList owns its hits; a hit names its dictionary (owned by the catalogue, which
// lives until the program ends) and offsets into its files, never text. Hits are appended on
// the user-interface thread only, in batches, so the list's paints never see a half-appended
// vector.
#pragma once

#include <platform.h>

#include <cstdint>
#include <vector>

#include "engine/search_hit.h"
#include "results/result_row.h"

class CResultList {
  public:
    // Creates the list view over `area` with its two columns; false when it cannot.
    bool Create(HINSTANCE instance, HWND parent, const RECT& area, int controlId);
    void InsertColumns();
    // Appends hits and shows them with one change of the list's item count.
    void AddHits(const SearchHit* batch, size_t count);
    // Drops all hits and rows.
    void Clear();
    // Answers the list view's text requests and draws its rows, and asks the list view's
    // parent to open the entry of a row that becomes selected. Returns what the notification
    // asks for: the custom draw's CDRF_ answer, 0 for the others.
    LRESULT OnNotify(const NMHDR* header);
    // How the rows look from now on: set when a search starts, from the selection then, so
    // that rows never change as hits come. Repaints the rows.
    void SetLook(const ResultRowLook& look);
    const ResultRowLook& Look() const { return look; }

    // The list view window (none before Create), and the hits; row i shows hit i.
    HWND Window() const { return listView; }
    const std::vector<SearchHit>& Hits() const { return hits; }

  private:
    void FillText(NMLVDISPINFOW& info) const;
    LRESULT DrawRow(NMLVCUSTOMDRAW& draw) const;
    void NotifyOpenEntry(const SearchHit& hit) const;

    HWND listView = nullptr;
    int itemCount = 0;  // rows shown
    std::vector<SearchHit> hits;
    ResultRowLook look;
};
