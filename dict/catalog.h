// The catalogue of every dictionary installed below the program's directory, and below the
// user's own dictionary folder.
//
// Built once on the user-interface thread; afterwards `dicts` never changes, so the search
// worker walks it without a lock. The catalogue owns its dictionaries. It knows no menu: the
// program lists the dictionaries in its Dictionary menu and keeps their check marks
// (app/dict_menus.h).
#pragma once

#include <platform/kernel.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dict/dict.h"

class CDictCatalog {
  public:
    int nextId = 0;
    std::vector<std::unique_ptr<CDict>> dicts;

    // With `deferIndexes`, the selected dictionaries open with CDict::OpenDeferred, their
    // indexes left to be loaded when a walk needs them: for a tool that answers a few
    // look-ups through the key indexes and ends.
    explicit CDictCatalog(bool deferIndexes = false) : deferIndexes_(deferIndexes) {}

    // Scans `directory` and every directory below it for descriptors, depth first. Each real
    // folder is visited once, so a symbolic link that leads back up does not loop.
    void Scan(std::u16string directory);
    void ScanDirectory(const std::u16string& directory);

    // Reads a descriptor; true when NAME, INDEXFILE, TITLEFILE and NRFILE are all non-empty.
    static bool ReadDescriptor(const std::u16string& path, std::u16string& name,
                               std::u16string& indexFile, std::u16string& titleFile,
                               std::u16string& contentFile, bool& selected);

    CDict* AddDict(const std::u16string& iniPath, const std::u16string& displayName,
                   const std::u16string& indexFile, const std::u16string& titleFile,
                   const std::u16string& contentFile, bool selected);

    // The dictionary at a position, or null.
    CDict* GetDict(int position) const;
    // Toggles the dictionary at a position (CDict::ToggleSelected); nothing when there is
    // none. The caller sets the menu's check mark from `selected` afterwards.
    void ToggleDict(int position);

    // Closes and opens again every selected dictionary whose files changed on disk since it
    // was opened (FilesChanged), so that a search never walks an index that no longer fits
    // its files. A changed descriptor is read again first: its file names are taken when it
    // is still valid, else those read before are kept. The display name stays that of the
    // start, as the menus show it. Runs on the user-interface thread, while no search runs.
    void ReopenChanged();

    // While a search walks the dictionaries, toggling one changes its selection and check
    // mark at once, and its opening or closing waits until the search has ended; clearing the
    // flag carries out what waited.
    void SetSearchRunning(bool running);
    bool SearchRunning() const { return searchRunning_; }

  private:
    bool deferIndexes_ = false;
    bool searchRunning_ = false;
    std::set<std::pair<ULONGLONG, ULONGLONG>> visitedFolders_;
};

// The part of a descriptor's NAME after its last "|", or the whole text without one.
std::u16string DisplayNameOf(const std::u16string& text);

// Builds the catalogue of the program's own directory and then of the user's dictionary
// folder (UserDictionaryFolder), and opens the selected dictionaries.
std::unique_ptr<CDictCatalog> StartCatalog();
