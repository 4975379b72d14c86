// Each table's panel and frame kept right above their table, and cut to
// what nothing else covers of it.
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
//
// The overlays go right above their table, under whatever window lies
// next above it: never right under a window that merely covers the table
// further up, which may be a form whose own border window lies right
// above it (the overlays, and the table with them, would come between the
// two, and the form's frame would float over the table). A window lowered
// in the window order stays where it was on Wine's display, and a window
// made there appears on top of everything: an overlay made while a tool
// of the program lies over its table would show over the tool. So each
// overlay also shows nothing of what the windows above its table cover.
#include <windows.h>

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "framework/windowshape.h"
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
        bool Hides = false;  // hides what lies under it (kova::HidesWhatLiesUnder)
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
                f.Topmost = kova::Topmost(h);
                f.Hides = kova::HidesWhatLiesUnder(h);
                f.HasRect = GetWindowRect(h, &f.Rect) != FALSE;
            }
        }
        return it->second;
    }
    // What the window shows of the screen.
    const std::vector<RECT>& Shape(HWND h) {
        auto [it, added] = shapes_.try_emplace(h);
        if (added) {
            const TFacts& f = Facts(h);
            if (f.Visible && f.HasRect) it->second = kova::WindowShapeOnScreen(h, f.Rect);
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
        windows_ = kova::TopLevelWindows();
        place_.clear();
        for (std::size_t i = 0; i < windows_.size(); ++i) place_.emplace(windows_[i], i);
    }
    bool taken_ = false;
    std::vector<HWND> windows_;
    std::unordered_map<HWND, std::size_t> place_;
    std::unordered_map<HWND, TFacts> facts_;
    std::unordered_map<HWND, std::vector<RECT>> shapes_;
};

HWND OverlayWindow(TWindowStack& stack, uintptr_t handle) {
    HWND h = reinterpret_cast<HWND>(handle);
    return h && stack.Facts(h).Visible ? h : nullptr;
}

// A window that lies over the table: shown, overlapping it, not topmost
// (an ordinary window never goes above those) and hiding what lies under
// it. A window above the table that does not overlap it hides nothing of
// the table or of its overlays, whichever of them lies higher.
bool Covers(TWindowStack& stack, HWND h, const RECT& tableRect) {
    const TWindowStack::TFacts& f = stack.Facts(h);
    RECT both{};
    return f.Visible && !f.Topmost && f.Hides && f.HasRect && IntersectRect(&both, &f.Rect, &tableRect) != FALSE;
}

// The overlays right above the table: up from the table over its own
// overlays, over windows not shown (which take no part in what the screen
// shows) and over windows beside the table (which hide nothing of it or of
// its overlays, whichever lies higher), they are in place when all are met
// before any window that covers the table. The table's own overlays are no
// cover of it. With a window over the table further up, they go right
// under the first window above the table, whatever it is: never right
// under the covering window, which may be a form whose border window lies
// right above it. With none they go first of all the ordinary windows, and
// the overlays of the table in front are put first again for the display.
void KeepOverlaysAbove(TWindowStack& stack, HWND t, std::array<HWND, 2> mine, bool inFront) {
    const std::size_t count = (mine[0] ? 1u : 0u) + (mine[1] ? 1u : 0u);
    if (count == 0) return;
    const std::size_t place = stack.PlaceOf(t);
    if (place == TWindowStack::npos) return;
    if (!mine[0]) std::swap(mine[0], mine[1]);
    const TWindowStack::TFacts& tf = stack.Facts(t);
    if (!tf.HasRect) return;

    std::array<HWND, 2> above{};  // the overlays met on the way, lowest first
    std::size_t met = 0;
    HWND next = nullptr;   // the first other window shown above the table
    bool covered = false;  // a window above the table covers it
    for (std::size_t i = place; i-- > 0;) {
        const HWND h = stack.At(i);
        if (h == mine[0] || h == mine[1]) {
            above[met++] = h;
            continue;
        }
        if (!stack.Facts(h).Visible) continue;
        if (!next) next = h;
        if (Covers(stack, h, tf.Rect)) {
            covered = true;
            break;
        }
    }
    if (met == count && (covered || !inFront)) return;

    // Lowest first, each right under the next window or first of all, so
    // that they keep their order among themselves above the table.
    std::array<HWND, 2> order{};
    std::size_t n = 0;
    for (std::size_t k = 0; k < count; ++k)
        if (mine[k] != above[0] && mine[k] != above[1]) order[n++] = mine[k];
    for (std::size_t k = 0; k < met; ++k) order[n++] = above[k];
    const HWND after = covered ? next : HWND_TOP;
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    for (std::size_t k = 0; k < n; ++k) {
        // Already the very first window: first put below the table, or
        // putting it first would change nothing on the display.
        if (!covered && GetWindow(order[k], GW_HWNDFIRST) == order[k]) SetWindowPos(order[k], t, 0, 0, 0, 0, flags);
        SetWindowPos(order[k], after, 0, 0, 0, 0, flags);
    }
    stack.OrderChanged();
}

// What the windows above the table (its own overlays aside) cover of it.
TCoverage CoverageOf(TWindowStack& stack, HWND t, const std::array<HWND, 2>& mine) {
    TCoverage parts;
    const TWindowStack::TFacts& tf = stack.Facts(t);
    const std::size_t place = stack.PlaceOf(t);
    if (!tf.Visible || !tf.HasRect || place == TWindowStack::npos) return parts;
    for (std::size_t i = 0; i < place; ++i) {
        HWND h = stack.At(i);
        if (h == mine[0] || h == mine[1]) continue;
        const TWindowStack::TFacts& f = stack.Facts(h);
        RECT both{};
        if (!f.Visible || !f.Hides || !f.HasRect || !IntersectRect(&both, &f.Rect, &tf.Rect)) continue;
        for (const RECT& r : stack.Shape(h))
            if (IntersectRect(&both, &r, &tf.Rect)) parts.push_back({both.left, both.top, both.right, both.bottom});
    }
    return parts;
}

}  // namespace

void KeepOverlaysAboveTables() {
    const auto foreground = reinterpret_cast<uintptr_t>(GetForegroundWindow());
    TWindowStack stack;
    for (const TOwnedTable& t : Tables) {
        if (!t || (!t->HUD && !t->Frame)) continue;
        HWND table = t->Window();
        if (!stack.Facts(table).Visible) continue;
        const std::array<HWND, 2> mine{OverlayWindow(stack, t->Frame ? t->Frame->Window() : 0),
                                       OverlayWindow(stack, t->HUD ? t->HUD->Window() : 0)};
        KeepOverlaysAbove(stack, table, mine,
                          t->Wnd == foreground || (ActiveTableWnd != 0 && t->Wnd == ActiveTableWnd));
    }
    // Once every overlay is in its place: what lies above each table.
    for (const TOwnedTable& t : Tables) {
        if (!t || (!t->HUD && !t->Frame)) continue;
        HWND table = t->Window();
        const std::array<HWND, 2> mine{reinterpret_cast<HWND>(t->Frame ? t->Frame->Window() : 0),
                                       reinterpret_cast<HWND>(t->HUD ? t->HUD->Window() : 0)};
        const TCoverage parts = CoverageOf(stack, table, mine);
        if (t->Frame) t->Frame->SetCovered(parts);
        if (t->HUD) t->HUD->SetCovered(parts);
    }
}

}  // namespace kova::tables
