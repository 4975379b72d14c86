// Each table's panel and frame kept on top of their table.
//
// The system keeps an owned window above its owner on Windows, where this
// finds everything in place and changes nothing but the order of the two
// overlays of the table in front. Wine does not keep them so when the
// owner belongs to another program: a table the client brings forward (as
// the scan asks it to, or when the user clicks it) is put above its own
// panel and frame. And on Wine's display a window rises only when it
// becomes the very first window, or when it takes the keyboard focus,
// which raises the focused table on the display without telling the
// window order: there the overlays of the table in front are put first
// again at every scan.
#include <windows.h>

#include <array>
#include <cstddef>

#include "tables/engine/pokertable.h"

namespace kova::tables {

namespace {

HWND OverlayWindow(uintptr_t handle) {
    HWND h = reinterpret_cast<HWND>(handle);
    return h && IsWindowVisible(h) ? h : nullptr;
}

// A window that lies over the table: shown, overlapping it, and neither
// one of the table's own windows (its overlays, the client's boxes) nor
// topmost, which an ordinary window never goes above. A window above the
// table that does not overlap it hides nothing of the table or of its
// overlays, whichever of them lies higher.
bool Covers(HWND h, HWND table, const RECT& tableRect) {
    if (GetWindow(h, GW_OWNER) == table || !IsWindowVisible(h) || (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST))
        return false;
    RECT r{}, both{};
    return GetWindowRect(h, &r) && IntersectRect(&both, &r, &tableRect);
}

}  // namespace

void KeepOverlaysAbove(TPokerTable& table, bool inFront) {
    HWND t = table.Window();
    std::array<HWND, 2> mine{OverlayWindow(table.Frame ? table.Frame->Window() : 0),
                             OverlayWindow(table.HUD ? table.HUD->Window() : 0)};
    const std::size_t count = (mine[0] ? 1u : 0u) + (mine[1] ? 1u : 0u);
    RECT tableRect{};
    if (count == 0 || !IsWindowVisible(t) || !GetWindowRect(t, &tableRect)) return;
    if (!mine[0]) std::swap(mine[0], mine[1]);

    // Up from the table to the first window that covers it, noting the
    // overlays met on the way, lowest first.
    std::array<HWND, 2> above{};
    std::size_t met = 0;
    HWND cover = nullptr;
    for (HWND h = GetWindow(t, GW_HWNDPREV); h; h = GetWindow(h, GW_HWNDPREV)) {
        if (h == mine[0] || h == mine[1]) {
            above[met++] = h;
            if (met == count && !inFront) return;  // in place; nothing asked of the display
            continue;
        }
        if (Covers(h, t, tableRect)) {
            cover = h;
            break;
        }
    }
    if (met == count && cover) return;  // in place under a window that covers the table

    // Lowest first, each right below the covering window or first of all,
    // so that they keep their order among themselves above the table.
    std::array<HWND, 2> order{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (mine[i] != above[0] && mine[i] != above[1]) order[n++] = mine[i];
    for (std::size_t i = 0; i < met; ++i) order[n++] = above[i];
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    for (std::size_t i = 0; i < n; ++i) {
        // Already the very first window: first put below the table, or
        // putting it first would change nothing on the display.
        if (!cover && GetWindow(order[i], GW_HWNDFIRST) == order[i]) SetWindowPos(order[i], t, 0, 0, 0, 0, flags);
        SetWindowPos(order[i], cover ? cover : HWND_TOP, 0, 0, 0, 0, flags);
    }
}

void KeepOverlaysAboveTables() {
    const auto foreground = reinterpret_cast<uintptr_t>(GetForegroundWindow());
    for (const TOwnedTable& t : Tables) {
        if (!t || (!t->HUD && !t->Frame)) continue;
        KeepOverlaysAbove(*t, t->Wnd == foreground || (ActiveTableWnd != 0 && t->Wnd == ActiveTableWnd));
    }
}

}  // namespace kova::tables
