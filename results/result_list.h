// The result list (view 0): an owner-data list view of the last search's hits, title on the
// left and dictionary name on the right. The list view keeps its own state and sends its
// notifications to its parent, the main window, which passes them to OnNotify; selecting a row
// asks the parent to open its entry (WM_NOTIFY QVN_OPENENTRY, ui/program_ids.h).
//
// A new search's hits replace the rows on show without a blank list in between: while the
// list keeps the older rows (KeepRowsUntilReplaced), the new hits wait beside them and take
// their place all at once, in one change of the list's item count. A list with no rows may
// paint a line of text in their place (SetEmptyText).
//
// The CResultList owns its hits; a hit names its dictionary (owned by the catalogue, which
// lives until the program ends) and offsets into its files, never text. Hits are appended on
// the user-interface thread only, in batches, so the list's paints never see a half-appended
// vector.
#pragma once

#include <platform.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/search_hit.h"

class CResultList {
  public:
    // Creates the list view over `area` with its two columns; false when it cannot.
    bool Create(HINSTANCE instance, HWND parent, const RECT& area, int controlId);
    void InsertColumns();
    // Appends hits and shows them with one change of the list's item count. While older rows
    // are kept, the hits wait instead, and replace the rows once `screenful` of them have come
    // (see KeepRowsUntilReplaced), or at once when `final` says that they keep their places
    // whatever comes after them, or when the wait for a screenful is over.
    void AddHits(const SearchHit* batch, size_t count, bool final = false);
    // Drops all hits, rows and the empty list's text, and keeps nothing.
    void Clear();

    // From now on the rows on show stay until the hits added after this call replace them:
    // in the batch that brings `screenful` of them (at least 1), or when ShowNewRows or
    // StopWaitingForAScreenful says so. A call while rows are kept drops the hits waiting.
    void KeepRowsUntilReplaced(size_t screenful);
    // Whether the rows on show are kept for hits that have not replaced them yet.
    bool KeepingOldRows() const { return keeping; }
    // The wait for a screenful is over: the hits waiting replace the rows now, and every
    // later batch at once; with none waiting, the rows stay until the first batch.
    void StopWaitingForAScreenful();
    // The hits waiting replace the rows now, however few (none: the list is empty).
    void ShowNewRows();

    // The line painted in place of the rows while the list has none; an empty text paints
    // nothing. Dropped when rows are shown or replaced, and by Clear.
    void SetEmptyText(std::u16string text);
    const std::u16string& EmptyText() const { return emptyText; }

    // Answers the list view's text requests and its request for the empty list's text, and
    // asks the list view's parent to open the entry of a row that becomes selected. Returns
    // what the notification asks for (TRUE for an empty-list text given), else 0.
    LRESULT OnNotify(const NMHDR* header);

    // The list view window (none before Create), and the hits; row i shows hit i.
    HWND Window() const { return listView; }
    const std::vector<SearchHit>& Hits() const { return hits; }

  private:
    void FillText(NMLVDISPINFOW& info) const;
    bool FillEmptyMarkup(NMLVEMPTYMARKUP& markup) const;
    void NotifyOpenEntry(const SearchHit& hit) const;
    void ReplaceRows();

    HWND listView = nullptr;
    int itemCount = 0;  // rows shown
    std::vector<SearchHit> hits;
    // While the rows on show are kept: the new hits waiting to replace them, and how many
    // make a screenful (0 once the wait for one is over).
    bool keeping = false;
    std::vector<SearchHit> waiting;
    size_t screenful = 0;
    std::u16string emptyText;
};
