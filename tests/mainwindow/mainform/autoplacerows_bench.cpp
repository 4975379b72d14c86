// The AutoPlace page of the real main form under Wine building and showing
// 200 slot rows (a label and eight skinned edits each for the rows in the
// scroll box's view, the scroll range for all of them): the
// time from a click on a group of 200 slots in the group list until every
// window of ours is painted, skinned and with the skin off (as "/noskin"
// starts the program), side by side in the same turns. The rows are made
// once per form and kept, so each run opens a fresh main form on the
// AutoPlace page with a group of no slots selected; the first turn of each
// warms up and is not counted. Prints each one's median and worst in ms
// and the ratio of the medians. Beside them, in the same turns, the floor
// Wine sets: as many plain EDIT windows as the skinned page made, made by
// hand in a bare window, shown and painted.
//
//   tools/testenv/wine-run build/win64/bin/kova_mainwindow_autoplacebench.exe [--runs N]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/comctrls.h"
#include "mainwindow/mainform/formbench.h"
#include "mainwindow/mainform/testfiles.h"
#include "tables/files/placeconfig_file.h"
#include "tables/files/pokerrooms_file.h"

using namespace kova;
using namespace kova::bench;

namespace {

constexpr int kRows = 200;

struct Mode {
    const char* name;
    bool skinned;
    std::vector<double> ms;
};

int CountWindows(HWND parent) {
    int n = 0;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) n += 1 + CountWindows(c);
    return n;
}

LRESULT CALLBACK PlainProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(wnd, msg, wp, lp); }

// The same number of windows as plain EDITs in a bare window, shown and
// painted: what Wine alone takes for that many windows.
double PlainWindowsMs(int count) {
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "KovaBenchPlainRows";
        return RegisterClassA(&wc) != 0;
    }();
    if (!registered) return 0;
    HWND top = CreateWindowExA(0, "KovaBenchPlainRows", "plain rows", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900,
                               600, nullptr, nullptr, nullptr, nullptr);
    Settle();
    const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    const double start = NowMs();
    HWND box = CreateWindowExA(WS_EX_CLIENTEDGE, "KovaBenchPlainRows", "", WS_CHILD | WS_VSCROLL, 0, 0, 880, 560,
                               top, nullptr, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        HWND e = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "400", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10 + (i % 9) * 90,
                                 10 + (i / 9) * 20, 80, 18, box, nullptr, nullptr, nullptr);
        SendMessageA(e, WM_SETFONT, font, FALSE);
    }
    ShowWindow(box, SW_SHOW);
    UpdateWindow(top);
    Settle();
    const double ms = NowMs() - start;
    DestroyWindow(top);
    Settle();
    return ms;
}

TTabSheet* SheetOf(TWinControl* c) {
    for (; c; c = c->Parent())
        if (auto* sheet = dynamic_cast<TTabSheet*>(c)) return sheet;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = RunsArg(argc, argv, 7);
    TMainFormBench bench;
    test::TestGroupData none{"No slots", "Bench table", "*", {}};
    test::TestGroupData many{"200 slots", "Bench table", "*", {}};
    for (int i = 0; i < kRows; ++i) many.slots.push_back({10 * (i % 40), 10 * (i / 40), 400, 300});
    test::WriteFile((bench.Folder() / tables::PlaceConfigFileName).string(),
                    test::PlaceConfigFile({{"Bench", {none, many}}}, 0));
    test::WriteFile((bench.Folder() / tables::PokerRoomsFileName).string(),
                    test::PokerRoomRecord("Test Room", "KovaBenchTable"));

    Mode modes[] = {{"skinned", true, {}}, {"skin off", false, {}}};
    Mode plain{"plain", false, {}};
    int windows = 0;
    for (int run = 0; run <= runs; ++run) {
        // Each turn is led by the other mode: what one form leaves behind
        // (Wine tidying up after 1,800 windows) falls on both alike.
        for (int k = 0; k < 2; ++k) {
            Mode& m = modes[(k + run) % 2];
            mainwindow::TKOVAForm1* form = bench.Open(m.skinned);
            mainwindow::TAutoPlacePage& page = form->AutoPlace();
            TTabSheet* sheet = SheetOf(page.GroupListBox);
            if (!sheet || page.GroupListBox->Items()->Count() < 2 || !page.Rows.empty()) {
                std::fprintf(stderr, "autoplacebench: the page does not show the bench's config\n");
                return 1;
            }
            form->PageControl1->SetActivePage(sheet);
            Settle();
            const double start = NowMs();
            page.GroupListBox->SetItemIndex(1);
            page.GroupListBoxClick();
            Settle();
            const double ms = NowMs() - start;
            // The rows in view have controls; the scroll range covers all.
            SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
            GetScrollInfo(page.ScrollBox1->Handle(), SB_VERT, &si);
            if (page.Model.VisibleRowCount() != kRows || page.Rows.empty() || !page.RowOf(0) ||
                si.nMax + 1 < 76 + 20 * (kRows - 1) + 17) {
                std::fprintf(stderr, "autoplacebench: the page shows no %d rows\n", kRows);
                return 1;
            }
            if (m.skinned) windows = CountWindows(page.ScrollBox1->Handle());
            std::fprintf(stderr, "%s %s: %.1f ms (%zu rows of controls)\n", run > 0 ? "run" : "warm-up", m.name, ms,
                         page.Rows.size());
            if (run > 0) m.ms.push_back(ms);
            bench.Close();
        }
        const double ms = PlainWindowsMs(windows);
        std::fprintf(stderr, "%s plain: %.1f ms (%d EDIT windows)\n", run > 0 ? "run" : "warm-up", ms, windows);
        if (run > 0) plain.ms.push_back(ms);
    }
    std::printf("the AutoPlace page building and showing %d slot rows under Wine, %d runs each, in turn\n", kRows,
                runs);
    for (const Mode& m : modes)
        std::printf("  %-10s median %7.1f ms   worst %7.1f ms\n", m.name, Median(m.ms), Worst(m.ms));
    std::printf("  skinned / skin off: %.2f\n", Median(modes[0].ms) / std::max(Median(modes[1].ms), 0.001));
    std::printf("  %d plain EDIT windows in a bare window (what Wine alone takes): median %.1f ms   worst %.1f ms\n",
                windows, Median(plain.ms), Worst(plain.ms));
    return 0;
}
