/*
 * Starts the program, runs its message loop and sends the main window's messages and commands to
 * handlers through two tables. WinMain reads the command line and the settings, then InitInstance
 * either turns to a running program or creates the window, and OnCreate builds the controls during
 * that creation. The catalogue starts only afterwards, so a handler can run while there is none.
 * Closing leads to OnDestroy, whose quit message ends the loop, and WinMain then deletes the
 * settings. The handlers share their state through App() and g_appConfig.
 */
#include "app/main_window.h"

#include <cstdio>
#include <iterator>
#include <optional>

#include "app/accelerators.h"
#include "app/app_state.h"
#include "app/dict_menus.h"
#include "app/hand_over_queue.h"
#include "app/look_up.h"
#include "app/main_routes.h"
#include "app/pad_view.h"
#include "app/resource_ids.h"
#include "app/search_bar.h"
#include "app/views.h"
#include "config/app_config.h"
#include "config/file_dir.h"
#include "dict/catalog.h"
#include "keys/frequency_source.h"
#include "searchbar/search_controller.h"
#include "searchbar/search_history.h"
#include "textview/disp_text.h"
#include "ui/dialogs.h"
#include "ui/dict_commands.h"

namespace {

constexpr int kNameBufferUnits = 100;
constexpr int kSearchButtonWidth = 30;
// A combo box's height includes its dropped list, so this is far more than the bar's 20.
constexpr int kSearchBoxDropHeight = 250;
constexpr int kMenuBarImages = 5;  // list, page, tree, diskette, pen

using MessageHandler = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Shares activateInfo with OnActivate: the shell keeps its state there between messages, so both
// must pass the same structure, whose cbSize OnCreate sets.
LRESULT OnSettingChange(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
    SHHandleWMSettingChange(window, wParam, lParam, &App().activateInfo);
    return 0;
}

LRESULT OnActivate(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
    SHHandleWMActivate(window, wParam, lParam, &App().activateInfo, 0);
    return 0;
}

LRESULT OnNotifyMessage(HWND, UINT, WPARAM wParam, LPARAM lParam) {
    return OnMainNotify(static_cast<int>(wParam), reinterpret_cast<const NMHDR*>(lParam));
}

LRESULT OnQuitMessage(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

struct MessageEntry {
    UINT message;
    MessageHandler handler;
};

// Searched from the top; the first entry whose number matches wins.
const MessageEntry kMessageTable[] = {
    {WM_CREATE, OnCreate},
    {WM_COMMAND, OnCommand},
    {WM_SETTINGCHANGE, OnSettingChange},
    {WM_ACTIVATE, OnActivate},
    {WM_DESTROY, OnDestroy},
    {WM_NOTIFY, OnNotifyMessage},
    {WM_QUIT, OnQuitMessage},
    {WM_APP_SEARCH_HITS, OnSearchHits},
    {WM_APP_SEARCH_DONE, OnSearchDone},
    {WM_APP_SEARCH_TYPED, OnSearchTyped},
    {WM_TIMER, OnMainTimer},
    {WM_COPYDATA, OnCopyData},
    {WM_APP_LOOK_UP, OnQueuedLookUp},
};

struct CommandEntry {
    UINT command;
    CommandHandler handler;
};

// OnCommand takes out the dictionary commands and the search box's id before it searches here, so
// an entry with one of those numbers would not be reached. The IDM_TYPE_ commands share one
// handler, which tells them apart by the command it is passed.
const CommandEntry kCommandTable[] = {
    {IDM_ABOUT, ShowAbout},
    {IDM_CLOSE, OnCloseCommand},
    {IDM_VIEW_LIST, OnViewListCommand},
    {IDM_VIEW_TEXT, OnViewTextCommand},
    {IDM_VIEW_BROWSE, OnViewBrowseCommand},
    {IDM_VIEW_PAD, OnViewPadCommand},
    {IDM_SEARCH, OnSearchButtonCommand},
    {IDM_FOCUS_SEARCH, OnFocusSearchCommand},
    {IDM_TYPE_BEGINS, OnSearchTypeCommand},
    {IDM_TYPE_EXACT, OnSearchTypeCommand},
    {IDM_TYPE_CONTAINS, OnSearchTypeCommand},
    {IDM_TYPE_AUTO, OnSearchTypeCommand},
    {IDM_TYPE_PINYIN, OnSearchTypeCommand},
    {IDM_TYPE_ENGLISH, OnSearchTypeCommand},
    {IDM_TYPE_SENTENCE, OnSearchTypeCommand},
    {IDM_FULL_TEXT, OnFullTextCommand},
    {IDM_SAVE, OnSaveCommand},
};

int Height(const RECT& r) {
    return static_cast<int>(r.bottom - r.top);
}
int Width(const RECT& r) {
    return static_cast<int>(r.right - r.left);
}

// A child window's id travels in CreateWindowExW's menu parameter; intptr_t widens it to pointer
// size first.
HMENU ControlId(int id) {
    return reinterpret_cast<HMENU>(static_cast<intptr_t>(id));
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show) {
    RegisterProgramResources();
    // Must come before anything is stored in App(), or the reset would throw it away.
    ResetAppState();
    std::string error;
    // A null command line counts as an empty one, which gives a request of kind None: a plain
    // start.
    std::optional<LookUpRequest> request = ParseCommandLine(
        commandLine ? std::u16string_view(commandLine) : std::u16string_view(), error);
    if (!request) {
        fprintf(stderr, "quelvar: %s\n", error.c_str());
        return 2;
    }
    App().lookUp = *request;
    InitCommonControls();
    // Needed before InitInstance, because OnCreate loads the search history from g_appConfig.
    InitAppConfig();
    // The status is 0 when a running window was found and took any look-up, and 1 when the other
    // program did not answer.
    if (!InitInstance(instance, show)) {
        delete g_appConfig;
        g_appConfig = nullptr;
        return App().startStatus;
    }
    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
    // The frequency file in the program's folder ranks the keys of the dictionaries.
    WCHAR module[512] = {};
    GetModuleFileNameW(nullptr, module, 512);
    SetFrequencyFolder(GetFileDir(module));
    App().catalog = StartCatalog();
    if (HMENU dictMenu = DictionaryMenu())
        ListDictionaries(dictMenu, *App().catalog);
    // The controller gets a bare pointer to the catalogue that AppState owns. `search` is declared
    // after `catalog` there and so is destroyed before it; keep that order.
    App().search.SetCatalog(App().catalog.get());
    SetSearchType(g_appConfig->SearchType);
    SetFullText(g_appConfig->SearchAll);
    // Comes last, so that the look-up finds the catalogue, the search type and the full-text
    // choice in place.
    LookUp(App().hwndMain, App().lookUp);

    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        // Translated for the main window wherever the focus is (a text field keeps its own
        // Ctrl+A and Escape), so that the keys act from the search box and every view.
        if (!TranslateAcceleratorW(AcceleratorWindow(App().hwndMain, msg), accelerators, &msg)) {
            // A translated key has already reached the window as a command; dispatching it as well
            // would let the focused control act on it too.
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    DestroyAcceleratorTable(accelerators);
    // Kept until the loop has ended, because OnDestroy still saves the history into it.
    delete g_appConfig;
    g_appConfig = nullptr;
    return static_cast<int>(msg.wParam);
}

// False means that this start is over and WinMain returns startStatus; true means that the window
// is up and its controls exist.
bool InitInstance(HINSTANCE instance, int show) {
    AppState& app = App();
    app.hInst = instance;
    WCHAR className[kNameBufferUnits] = {};
    WCHAR title[kNameBufferUnits] = {};
    LoadStringW(instance, IDS_APP_CLASS, className, kNameBufferUnits);
    LoadStringW(instance, IDS_APP_TITLE, title, kNameBufferUnits);

    // Looked for before this start creates its own window, so it cannot find itself. When nothing
    // is found, GetLastError is read below for the reason, so no other call may come between.
    if (HWND running = FindWindowW(className, title)) {
        // Bit 0 also brings the windows it owns to the front.
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(running) | 1));
        // A look-up goes to the running program, which shows the answer; this start makes no
        // window beside it, also when it does not answer.
        if (app.lookUp.kind != LookUpRequest::None && !HandOver(running, app.lookUp)) {
            fputs("quelvar: the running program did not answer; the look-up was not made\n",
                  stderr);
            app.startStatus = 1;
        }
        return false;
    }
    // Another start is registered as the program but gives no window: a second window beside
    // it would be two programs.
    if (GetLastError() == ERROR_TIMEOUT) {
        fputs("quelvar: Quelvar is running but does not answer; no second window is opened\n",
              stderr);
        app.startStatus = 1;
        return false;
    }
    RegisterMainClass(instance, className);
    // OnCreate runs inside this call, so hwndMenuBar is already set, or null, when it returns.
    HWND window =
        CreateWindowExW(0, className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!window)
        return false;
    if (app.hwndMenuBar) {
        // Shortens the window to end above the menu bar: a frame 320 high with a bar of 26 becomes
        // 294. OnCreate has already left the bar out of clientArea, so the controls need no new
        // layout.
        RECT frame{}, bar{};
        GetWindowRect(window, &frame);
        GetWindowRect(app.hwndMenuBar, &bar);
        MoveWindow(window, frame.left, frame.top, Width(frame), Height(frame) - Height(bar), FALSE);
    }
    ShowWindow(window, show);
    UpdateWindow(window);
    return true;
}

void RegisterMainClass(HINSTANCE instance, const std::u16string& className) {
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APP));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = className.c_str();
    RegisterClassW(&wc);  // already there when the program runs again in one process
}

// A handler's result goes straight back to the sender; one that wants the default handling must
// call DefWindowProcW itself, as OnMainTimer does.
LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    for (const MessageEntry& entry : kMessageTable) {
        if (entry.message == message)
            return entry.handler(window, message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT OnCreate(HWND window, UINT, WPARAM, LPARAM) {
    AppState& app = App();
    // Stored first, since CreateWindowExW has not returned the handle yet and code called from
    // here may look for it in App().
    app.hwndMain = window;
    app.hwndMenuBar = CreateMenuBar(window);
    app.activateInfo = SHACTIVATEINFO{};
    app.activateInfo.cbSize = sizeof(SHACTIVATEINFO);

    GetClientRect(window, &app.clientArea);
    if (app.hwndMenuBar) {
        RECT bar{};
        GetClientRect(app.hwndMenuBar, &bar);
        // With a client area 294 high and a bar of 26, 268 remain; ViewArea later takes the search
        // bar's 20 off the top, which leaves 248 for the views.
        app.clientArea.bottom -= Height(bar);
    }
    const RECT& area = app.clientArea;
    // In an area 240 wide starting at 0, the box takes 210 and the button the 30 from there to the
    // right edge.
    app.hwndSearchBox =
        CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | CBS_DROPDOWN,
                        area.left, area.top, Width(area) - kSearchButtonWidth, kSearchBoxDropHeight,
                        window, ControlId(IDC_SEARCH_BOX), app.hInst, nullptr);
    app.hwndSearchButton =
        CreateWindowExW(0, u"Button", u"查", WS_CHILD | WS_VISIBLE, area.right - kSearchButtonWidth,
                        area.top, kSearchButtonWidth, kSearchBarHeight, window,
                        ControlId(IDC_SEARCH_BUTTON), app.hInst, nullptr);
    // The order from here follows the handles: the controller needs both controls, the history
    // needs the box, and ShowView comes once the text window exists.
    app.search.Attach(window, app.hwndSearchBox, app.hwndSearchButton);
    AttachSearchBar(app.hwndSearchBox);
    app.hwndText = CreateTextWindow(app.hInst, window, ViewArea(), app.clientArea);
    LoadHistory(*g_appConfig, app.hwndSearchBox);
    ShowView(View::Text);
    return 0;
}

LRESULT OnCommand(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
    const UINT command = LOWORD(wParam);
    // Position 0 is a dictionary too, so only a negative result means some other command.
    if (int position = DictFromMenuCommand(command); position >= 0) {
        // Before WinMain has started the catalogue, a dictionary command is swallowed without
        // effect.
        if (CDictCatalog* catalog = App().catalog.get())
            ToggleDictionary(DictionaryMenu(), *catalog, position);
        return 0;
    }
    // The search box's own notifications drive searching as the user types; no table
    // command has its number.
    if (command == static_cast<UINT>(IDC_SEARCH_BOX)) {
        OnSearchBoxNotify(window, HIWORD(wParam));
        return 0;
    }
    for (const CommandEntry& entry : kCommandTable) {
        if (entry.command == command)
            return entry.handler(window, command, reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    }
    return 0;  // unknown commands are ignored, not passed on
}

LRESULT OnDestroy(HWND, UINT, WPARAM, LPARAM) {
    AppState& app = App();
    // The box can still be read here, because a window gets WM_DESTROY before its children are
    // destroyed.
    SaveHistory(*g_appConfig, app.hwndSearchBox);
    DestroyWindow(app.hwndMenuBar);
    PostQuitMessage(0);
    return 0;
}

// Returns null when the shell makes no bar; OnCreate and InitInstance then leave the full height
// to the window.
HWND CreateMenuBar(HWND mainWindow) {
    AppState& app = App();
    SHMENUBARINFO& info = app.menuBarInfo;
    info = SHMENUBARINFO{};
    info.cbSize = sizeof(SHMENUBARINFO);
    info.hwndParent = mainWindow;
    info.nToolBarId = IDR_MENUBAR;
    info.hInstRes = app.hInst;
    if (!SHCreateMenuBar(&info))
        return nullptr;
    CommandBar_AddBitmap(info.hwndMB, app.hInst, IDB_MENUBAR, kMenuBarImages, 16, 16);
    return info.hwndMB;
}

// Returns only after the box is closed, since the dialog is modal.
LRESULT ShowAbout(HWND window, UINT, HWND, UINT) {
    RunDialogResource(App().hInst, IDD_ABOUT, window, AboutDlgProc);
    return 0;
}

INT_PTR AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            InitFullScreenDialog(dialog);
            return TRUE;
        case WM_COMMAND: {
            UINT command = LOWORD(wParam);
            if (command == IDOK || command == IDCANCEL) {
                // Either button closes the box; its id becomes the dialog's result, which
                // ShowAbout ignores.
                EndDialog(dialog, command);
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

// kMessageTable has no entry for WM_CLOSE, so DefWindowProcW destroys the window, and OnDestroy
// has run by the time SendMessageW returns.
LRESULT OnCloseCommand(HWND window, UINT, HWND, UINT) {
    SendMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}
