/*
 * Holds the process's state in one owning pointer, filled on first use; a reference taken from
 * App() dangles once ResetAppState has replaced the object.
 */
#include "app/app_state.h"

#include "dict/catalog.h"
#include "results/result_list.h"

namespace {
std::unique_ptr<AppState> g_appState;
}

// Defined where CDictCatalog and CResultList are complete, which their unique_ptr members need.
AppState::AppState() = default;
AppState::~AppState() = default;

AppState& App() {
    if (!g_appState)
        g_appState = std::make_unique<AppState>();
    return *g_appState;
}

RECT ViewArea() {
    RECT area = App().clientArea;
    area.top += kSearchBarHeight;
    return area;
}

void ResetAppState() {
    if (g_appState)
        g_appState->search.StopAndWait();
    g_appState = std::make_unique<AppState>();
}
