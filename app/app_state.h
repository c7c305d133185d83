// The main window's state: its handles and layout, and the objects only the main window needs
// (catalogue, search controller, result list), which live until the program ends.
//
// Private to app/: the views keep their own state with their windows and are handed what they
// need. One AppState exists per process, reached through App(). WinMain resets it at its first
// step, so a test kit that runs WinMain many times in one process starts each run afresh.
// Windows and menus belong to the window system. Everything here is used on the
// user-interface thread only, except what the search controller shares with its worker.
#pragma once

#include <platform.h>

#include <memory>

#include "app/look_up.h"
#include "searchbar/search_controller.h"

class CDictCatalog;
class CResultList;

struct AppState {
    HINSTANCE hInst = nullptr;
    HWND hwndMain = nullptr;
    HWND hwndMenuBar = nullptr;
    SHMENUBARINFO menuBarInfo{};
    SHACTIVATEINFO activateInfo{};
    RECT clientArea{};  // the main window's client area above the menu bar

    HWND hwndSearchBox = nullptr;     // control id 2000
    HWND hwndSearchButton = nullptr;  // control id 40014
    HWND hwndText = nullptr;          // the text display, which keeps the entry on show
    HWND hwndResultList = nullptr;    // none until first needed
    std::unique_ptr<CResultList> resultList;
    HWND hwndBrowse = nullptr;  // none until first needed
    HWND hwndPad = nullptr;     // the handwriting pad, none until first needed
    HMENU browseMenu = nullptr;
    std::unique_ptr<CDictCatalog> catalog;

    CSearchController search;
    WNDPROC searchFieldProc = nullptr;  // the search box field's own, below our Enter
    unsigned lookUpSearchId = 0;        // a look-up from outside: its first hit is shown
    bool typedSearchDue = false;        // the box changed: its text is searched when the
                                        // message posted for it comes (search_bar.h)
    LookUpRequest lookUp;               // the command line's
    LookUpRequest waitingLookUp;        // the newest handed over, not yet served
    bool lookUpPosted = false;          // WM_APP_LOOK_UP stands in the queue
    int startStatus = 0;                // WinMain's result when no window was made

    AppState();
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;
};

// The search bar's height: the views lie below it, over the rest of clientArea.
constexpr int kSearchBarHeight = 20;

// The process's AppState.
AppState& App();

// Where every view window lies: clientArea less the search bar.
RECT ViewArea();

// Starts a fresh AppState for a new run of WinMain. A search worker of an earlier run that is
// still walking (possible only when WinMain runs again in the same process) is asked to stop
// and waited for first, so it never touches the new state.
void ResetAppState();
