// The state the program's parts share: the main window and its children, the objects that live
// until the program ends, the search buffers and flags, and the entry on show.
//
// One AppState exists per process, reached through App(). WinMain resets it at its first step,
// so a test kit that runs WinMain many times in one process starts each run afresh. AppState
// owns the objects the program keeps until it ends (catalogue, result list, text display);
// windows and menus belong to the window system. Everything here is used on the user-interface
// thread only, except `searchPattern`, `searchRunning` and `searchCancel` (see search/).
#pragma once

#include <platform.h>

#include <atomic>
#include <memory>
#include <string>

class CDictCatalog;
class CDispText;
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
    HWND hwndText = nullptr;
    std::unique_ptr<CDispText> dispText;
    HWND hwndResultList = nullptr;  // none until first needed
    std::unique_ptr<CResultList> resultList;
    HWND hwndBrowse = nullptr;  // none until first needed
    HMENU browseMenu = nullptr;
    std::unique_ptr<CDictCatalog> catalog;

    // The search (search/search_command.cpp).
    WCHAR searchText[256] = {};
    char searchPattern[512] = {};
    std::atomic<bool> searchRunning{false};
    std::atomic<bool> searchCancel{false};
    UINT_PTR searchTimerId = 0;
    int searchAnimStep = 0;

    // The entry on show, recorded for saving.
    std::u16string shownTitle;
    std::string shownTitleGbk;
    std::string shownDictName;
    std::string shownContent;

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
