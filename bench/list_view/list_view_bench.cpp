// Painting an owner-data report list of 10 to 1,000,000 items: a full repaint of the window
// (every row in view asked for its two texts and drawn) and a scroll by one page. Both should
// cost the same at every count, since only the rows in view are asked for and drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "platform.h"

namespace {

// Measures how much a virtual list costs to paint when its parent supplies the text. The list
// keeps only an item count, so painting sends WM_NOTIFY to ParentProc, which fills in the text and
// counts the request here. Each benchmark first builds a Fixture, whose constructor paints once,
// so its timed loop starts from a window already drawn.
long long g_requests = 0;

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == LVN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
            ++g_requests;
            // Only the last digit of the index is shown, so item 57 reads 条目 7 and the text is no
            // longer at a million items than at ten.
            std::u16string text = info->item.iSubItem == 0
                                      ? u"条目 " + std::u16string(1, u'0' + info->item.iItem % 10)
                                      : u"词典";
            // One place is kept for the terminating null: with cchTextMax 4, the four characters
            // of 条目 7 are cut to three.
            size_t n = std::min(text.size(), static_cast<size_t>(info->item.cchTextMax - 1));
            std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n),
                      info->item.pszText);
            info->item.pszText[n] = 0;
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct Fixture {
    HWND parent = nullptr;
    HWND list = nullptr;

    explicit Fixture(int count) {
        // A Fixture is built many times in one process, but a class name can be registered only
        // once.
        static bool registered = [] {
            InitCommonControls();
            WNDCLASSW wc{};
            wc.lpfnWndProc = ParentProc;
            wc.lpszClassName = u"ListBenchParent";
            return RegisterClassW(&wc) != 0;
        }();
        (void)registered;
        parent = CreateWindowExW(0, u"ListBenchParent", u"bench", WS_VISIBLE, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                 nullptr, nullptr);
        // For a child window the menu parameter carries the control's identifier, here 108.
        list = CreateWindowExW(
            0, WC_LISTVIEWW, u"",
            WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDATA | LVS_NOCOLUMNHEADER,
            0, 20, 240, 248, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(108)), nullptr,
            nullptr);
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH;
        column.cx = 180;
        SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        column.cx = 60;
        SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
        SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), 0);
        UpdateWindow(parent);
        UpdateWindow(list);
    }
    // Destroying the parent destroys the list with it.
    ~Fixture() { DestroyWindow(parent); }
};

void BM_FullRepaint(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    // Drops the requests made by the Fixture's own first paint and by earlier runs, which would
    // raise the average.
    g_requests = 0;
    for (auto _ : state) {
        // UpdateWindow paints only what has been marked invalid, and does so at once, so the loop
        // needs no message pump.
        InvalidateRect(f.list, nullptr, FALSE);
        UpdateWindow(f.list);
    }
    state.counters["texts/paint"] =
        static_cast<double>(g_requests) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullRepaint)->Arg(10)->Arg(1000)->Arg(100000)->Arg(1000000);

void BM_PageDownAndPaint(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    Fixture f(count);
    for (auto _ : state) {
        SendMessageW(f.list, WM_VSCROLL, SB_PAGEDOWN, 0);
        UpdateWindow(f.list);
        // Near the end a page down would scroll little or nothing. With 1000 items the list goes
        // back to the top once its first visible row is 980 or later, and that jump is left out of
        // the time.
        if (SendMessageW(f.list, LVM_GETTOPINDEX, 0, 0) + 20 >= count) {
            state.PauseTiming();
            SendMessageW(f.list, WM_VSCROLL, SB_TOP, 0);
            UpdateWindow(f.list);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PageDownAndPaint)->Arg(1000)->Arg(100000)->Arg(1000000);

}  // namespace
