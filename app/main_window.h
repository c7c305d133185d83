// Start-up, the main window and its two dispatch tables, the About box and shutdown.
//
// WinMain (declared by the device layer) is the program's entry point: it registers the
// resources, resets AppState, loads the settings, creates the main window (one per user: a
// second start brings the first to the front and ends), builds the dictionary catalogue and
// runs the message loop until the main window is destroyed.
#pragma once

#include <platform.h>

#include <string>

// A command handler: main window, command number, the control window and the notification
// code. Its result is the window procedure's.
using CommandHandler = LRESULT (*)(HWND window, UINT command, HWND control, UINT code);

bool InitInstance(HINSTANCE instance, int show);
void RegisterMainClass(HINSTANCE instance, const std::u16string& className);
LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The menu bar of resource 102 with the four images of bitmap 107, or none.
HWND CreateMenuBar(HWND mainWindow);
LRESULT ShowAbout(HWND window, UINT command, HWND control, UINT code);
INT_PTR AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnCloseCommand(HWND window, UINT command, HWND control, UINT code);
