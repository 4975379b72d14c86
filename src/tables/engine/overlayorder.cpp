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
#include <unordered_map>
#include <vector>

#include "tables/engine/pokertable.h"

namespace kova::tables {

namespace {

// The top-level windows, highest first, as the system had them at one
// moment, and what the walk asks of each, asked once. Under Wine every
// question about another program's window is a round trip to the window
// server, which on a busy machine waits for the server to be scheduled:
// walking up from each of two dozen tables through every window above it,
// asking each its owner, style and place on the way, cost thousands of
// them a scan and held the scan for hundreds of milliseconds with a build
// running beside. The list is one question; each window's facts a few
// more, at most once a scan.
class TWindowStack {
public:
    struct TFacts {
        bool Visible = false;
        bool Topmost = false;
        HWND Owner = nullptr;
        RECT Rect{};
        bool HasRect = false;
    };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // The window's place from the top, npos when it is no top-level window.
    std::size_t PlaceOf(HWND h) {
        Take();
        const auto it = place_.find(h);
        return it == place_.end() ? npos : it->second;
    }
    HWND At(std::size_t place) {
        Take();
        return windows_[place];
    }
    const TFacts& Facts(HWND h) {
        auto [it, added] = facts_.try_emplace(h);
        if (added) {
            TFacts& f = it->second;
            f.Visible = IsWindowVisible(h) != FALSE;
            if (f.Visible) {
                f.Topmost = (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
                f.Owner = GetWindow(h, GW_OWNER);
                f.HasRect = GetWindowRect(h, &f.Rect) != FALSE;
            }
        }
        return it->second;
    }
    // The order changed (the overlays of a table were put in place): read
    // again when next asked. Each window's facts stay: nothing moved.
    void OrderChanged() { taken_ = false; }

private:
    void Take() {
        if (taken_) return;
        taken_ = true;
        windows_.clear();
        place_.clear();
        EnumWindows(&TWindowStack::Add, reinterpret_cast<LPARAM>(this));
    }
    static BOOL CALLBACK Add(HWND h, LPARAM self) {
        auto* me = reinterpret_cast<TWindowStack*>(self);
        me->place_.emplace(h, me->windows_.size());
        me->windows_.push_back(h);
        return TRUE;
    }
    bool taken_ = false;
    std::vector<HWND> windows_;
    std::unordered_map<HWND, std::size_t> place_;
    std::unordered_map<HWND, TFacts> facts_;
};

HWND OverlayWindow(TWindowStack& stack, uintptr_t handle) {
    HWND h = reinterpret_cast<HWND>(handle);
    return h && stack.Facts(h).Visible ? h : nullptr;
}

// A window that lies over the table: shown, overlapping it, and neither
// one of the table's own windows (its overlays, the client's boxes) nor
// topmost, which an ordinary window never goes above. A window above the
// table that does not overlap it hides nothing of the table or of its
// overlays, whichever of them lies higher.
bool Covers(TWindowStack& stack, HWND h, HWND table, const RECT& tableRect) {
    const TWindowStack::TFacts& f = stack.Facts(h);
    if (!f.Visible || f.Owner == table || f.Topmost || !f.HasRect) return false;
    RECT both{};
    return IntersectRect(&both, &f.Rect, &tableRect) != FALSE;
}

void KeepOverlaysAbove(TWindowStack& stack, TPokerTable& table, bool inFront) {
    HWND t = table.Window();
    std::array<HWND, 2> mine{OverlayWindow(stack, table.Frame ? table.Frame->Window() : 0),
                             OverlayWindow(stack, table.HUD ? table.HUD->Window() : 0)};
    const std::size_t count = (mine[0] ? 1u : 0u) + (mine[1] ? 1u : 0u);
    if (count == 0) return;
    const TWindowStack::TFacts& tf = stack.Facts(t);
    if (!tf.Visible || !tf.HasRect) return;
    const RECT tableRect = tf.Rect;
    const std::size_t place = stack.PlaceOf(t);
    if (place == TWindowStack::npos) return;
    if (!mine[0]) std::swap(mine[0], mine[1]);

    // Up from the table to the first window that covers it, noting the
    // overlays met on the way, lowest first.
    std::array<HWND, 2> above{};
    std::size_t met = 0;
    HWND cover = nullptr;
    for (std::size_t i = place; i-- > 0;) {
        HWND h = stack.At(i);
        if (h == mine[0] || h == mine[1]) {
            above[met++] = h;
            if (met == count && !inFront) return;  // in place; nothing asked of the display
            continue;
        }
        if (Covers(stack, h, t, tableRect)) {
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
    stack.OrderChanged();
}

}  // namespace

void KeepOverlaysAboveTables() {
    const auto foreground = reinterpret_cast<uintptr_t>(GetForegroundWindow());
    TWindowStack stack;
    for (const TOwnedTable& t : Tables) {
        if (!t || (!t->HUD && !t->Frame)) continue;
        KeepOverlaysAbove(stack, *t, t->Wnd == foreground || (ActiveTableWnd != 0 && t->Wnd == ActiveTableWnd));
    }
}

}  // namespace kova::tables
