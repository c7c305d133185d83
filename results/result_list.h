// The result list (view 0): an owner-data list view of the last search's hits. Each row is
// drawn as a learner reads it (results/result_row.h: the title, the pinyin in tone colours,
// the start of the first sense, the dictionary's name at the right when several dictionaries
// are searched), through the list view's NM_CUSTOMDRAW; its text requests (LVN_GETDISPINFOW)
// still give the title and the dictionary's name of its two columns. The list view keeps its
// own state and sends its notifications to its parent, the main window, which passes them to
// OnNotify; selecting a row asks the parent to open its entry (WM_NOTIFY QVN_OPENENTRY,
// ui/program_ids.h).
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
#include <optional>
#include <string>
#include <vector>

#include "engine/search_hit.h"
#include "results/result_row.h"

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

    // Answers the list view's text requests, draws its rows and gives the empty list's text,
    // and asks the list view's parent to open the entry of a row that becomes selected.
    // Returns what the notification asks for: the custom draw's CDRF_ answer, TRUE for an
    // empty-list text given, 0 for the others.
    LRESULT OnNotify(const NMHDR* header);
    // How the rows look from now on: set when a search starts, from the selection then, so
    // that rows never change as hits come. Repaints the rows; while older rows are kept, it is
    // the look of the rows that replace them, and those on show keep theirs.
    void SetLook(const ResultRowLook& look);
    const ResultRowLook& Look() const { return look; }

    // The list view window (none before Create), and the hits; row i shows hit i.
    HWND Window() const { return listView; }
    const std::vector<SearchHit>& Hits() const { return hits; }

  private:
    void FillText(NMLVDISPINFOW& info) const;
    LRESULT DrawRow(NMLVCUSTOMDRAW& draw) const;
    bool FillEmptyMarkup(NMLVEMPTYMARKUP& markup) const;
    void NotifyOpenEntry(const SearchHit& hit) const;
    void ReplaceRows();

    HWND listView = nullptr;
    int itemCount = 0;  // rows shown
    std::vector<SearchHit> hits;
    ResultRowLook look;
    // While the rows on show are kept: the new hits waiting to replace them, and how many
    // make a screenful (0 once the wait for one is over).
    bool keeping = false;
    std::vector<SearchHit> waiting;
    size_t screenful = 0;
    std::optional<ResultRowLook> nextLook;  // the look of the rows that replace them
    std::u16string emptyText;
};
