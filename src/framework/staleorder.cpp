#include "framework/staleorder.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "framework/portable/scope.h"
#include "framework/windowshape.h"

namespace kova {

namespace {

// How long a form is watched after it changed: a busy client has been seen
// reading its display's reports two and a half seconds late.
constexpr DWORD kWatchMs = 4000;
// How often the order is looked at meanwhile: often enough to tell a window
// its program raised from one a report lifted. The frames and panels are cut
// only after a look of their own, so no cut follows a lift.
constexpr UINT kLookMs = 20;

bool SystemLiftsOnReports() {
    static const bool wine = [] {
        const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

struct TWatch {
    // The top-level windows at the last look, highest first.
    std::vector<HWND> order;
    // The forms watched, and when each last changed.
    std::unordered_map<HWND, DWORD> changedAt;
    // When (a count of raises) each window was last raised on the display,
    // as far as the watch has seen it: a form of the program when it came
    // first in the order, another program's window when a look found it
    // first or newly shown (a window appears on top of the display). Wine
    // raises a window on its display only so; one never seen raised lies on
    // the display where it was before the watch began.
    std::unordered_map<HWND, unsigned> raisedAt;
    unsigned raises = 0;
    UINT_PTR timer = 0;
    bool looking = false;
};

TWatch& Watch() {
    static TWatch watch;
    return watch;
}

// The form itself or a window it owns (its border window, its dialogs).
bool OfForm(HWND h, HWND form) {
    for (HWND w = h; w; w = GetWindow(w, GW_OWNER))
        if (w == form) return true;
    return false;
}

// Shown and among the ordinary windows (the topmost ones lie above them all
// on every display).
bool Ordinary(HWND h) { return IsWindowVisible(h) && !Topmost(h); }

// A panel or frame of another program's window (a table's), which the
// table engine keeps right over it.
bool OnAnotherProgramsWindow(HWND h) {
    const HWND owner = GetWindow(h, GW_OWNER);
    return owner && !OfThisProgram(owner);
}

// The first ordinary window of the order, a panel aside (it lies first with
// its table).
HWND FirstOrdinary(const std::vector<HWND>& order) {
    for (HWND h : order)
        if (Ordinary(h) && !OnAnotherProgramsWindow(h)) return h;
    return nullptr;
}

std::unordered_map<HWND, std::size_t> Places(const std::vector<HWND>& order) {
    std::unordered_map<HWND, std::size_t> places;
    places.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) places.emplace(order[i], i);
    return places;
}

void CALLBACK LookTimer(HWND, UINT, UINT_PTR, DWORD) { PutBackFormsOverStaleLifts(); }

void StopWatching(TWatch& w) {
    if (w.timer) KillTimer(nullptr, w.timer);
    w.timer = 0;
    w.order.clear();
    w.raisedAt.clear();
}

unsigned RaisedAt(const TWatch& w, HWND h) {
    const auto it = w.raisedAt.find(h);
    return it == w.raisedAt.end() ? 0 : it->second;
}

// A form whose place the watch keeps: shown, ordinary, not a window that
// never activates (a form's border window, which follows its form) and not
// on another program's window.
bool Kept(HWND form) {
    return Ordinary(form) && !IsIconic(form) && !(GetWindowLongPtrA(form, GWL_EXSTYLE) & WS_EX_NOACTIVATE) &&
           !OnAnotherProgramsWindow(form);
}

// What the form shows of the screen: its window and the windows it owns
// (its border window's frame lies round it).
RECT AreaOf(HWND form, const std::vector<HWND>& order) {
    RECT area{};
    GetWindowRect(form, &area);
    for (HWND h : order) {
        RECT r{};
        if (GetWindow(h, GW_OWNER) == form && IsWindowVisible(h) && GetWindowRect(h, &r)) UnionRect(&area, &area, &r);
    }
    return area;
}

// The window of another program that a report lifted right over the form:
// the next window above the form and its own windows (its panels aside),
// lying over the form, under it at the last look, not activated since (a
// table the user clicks, or the turn brings forward, is) and raised on the
// display before the form was. Lifted first of all, it can only have come
// over a form that lay first: a window first above others is otherwise one
// its program raised. `at` gets its place.
HWND LiftedOver(const TWatch& w, HWND form, const std::vector<HWND>& order,
                const std::unordered_map<HWND, std::size_t>& before, HWND active, std::size_t* at) {
    const auto formBefore = before.find(form);
    const unsigned formRaised = RaisedAt(w, form);
    if (formBefore == before.end() || formRaised == 0) return nullptr;
    std::size_t i = std::find(order.begin(), order.end(), form) - order.begin();
    HWND lifted = nullptr;
    while (i-- > 0) {
        const HWND h = order[i];
        if (!Ordinary(h) || OfForm(h, form)) continue;
        if (lifted && GetWindow(h, GW_OWNER) == lifted) continue;  // its panels
        if (lifted) break;
        if (OnAnotherProgramsWindow(h)) return nullptr;  // panels of a table further up
        lifted = h;
        *at = i;
    }
    if (!lifted || lifted == active || OfThisProgram(lifted) || RaisedAt(w, lifted) >= formRaised) return nullptr;
    const auto was = before.find(lifted);
    if (was == before.end() || was->second < formBefore->second) return nullptr;
    const bool first = FirstOrdinary(order) == lifted;
    if (first) {
        const HWND wasFirst = FirstOrdinary(w.order);
        if (!wasFirst || !OfForm(wasFirst, form)) return nullptr;
    }
    RECT r{}, both{};
    const RECT area = AreaOf(form, order);
    return GetWindowRect(lifted, &r) && IntersectRect(&both, &r, &area) ? lifted : nullptr;
}

// The form, and the windows it owns, moved in the order of the last look
// to where they lie now: right under the window that lies above the form
// now, or first. The other windows keep their places there, so that a
// window lifted over one of them since the last look is still found.
void PlaceAnew(std::vector<HWND>& last, HWND form, const std::vector<HWND>& now) {
    std::vector<HWND> group;
    for (HWND h : now)
        if (OfForm(h, form)) group.push_back(h);
    std::erase_if(last, [form](HWND h) { return !IsWindow(h) || OfForm(h, form); });
    auto at = last.begin();
    const auto formNow = std::find(now.begin(), now.end(), form);
    for (auto it = formNow; it != now.begin();) {
        --it;
        if (OfForm(*it, form)) continue;
        const auto above = std::find(last.begin(), last.end(), *it);
        if (above == last.end()) continue;
        at = above + 1;
        break;
    }
    last.insert(at, group.begin(), group.end());
}

}  // namespace

void NoteFormPlaced(HWND form, UINT swpFlags) {
    if (!form || !SystemLiftsOnReports()) return;
    TWatch& w = Watch();
    if (w.looking) return;  // the look's own putting back
    // A table's panel follows its table (at every scan, for the turn
    // table's): its changes are no form's.
    if (OnAnotherProgramsWindow(form)) return;
    // A window that never activates, owned by a form (its border window):
    // its changes are its form's, and leave the form's place as it was.
    if (GetWindowLongPtrA(form, GWL_EXSTYLE) & WS_EX_NOACTIVATE) {
        const HWND owner = GetWindow(form, GW_OWNER);
        if (!owner || !OfThisProgram(owner)) return;
        form = owner;
        swpFlags = SWP_NOZORDER;
    }
    const bool watched = w.changedAt.count(form) != 0;
    w.changedAt[form] = GetTickCount();
    // Shown or put elsewhere in the order, the form is where the program put
    // it: what lies above it now is the order to keep from here. The display
    // raises it only when it comes first. A form first when the watch of it
    // begins is taken as raised: nothing was seen coming over it.
    const bool placed = !(swpFlags & SWP_NOZORDER) || (swpFlags & SWP_SHOWWINDOW);
    if (placed || !watched || w.order.empty()) {
        const std::vector<HWND> now = TopLevelWindows();
        if (w.order.empty()) w.order = now;
        else if (placed) PlaceAnew(w.order, form, now);
        const HWND first = FirstOrdinary(now);
        if (first && OfForm(first, form)) w.raisedAt[form] = ++w.raises;
    }
    if (!w.timer) w.timer = SetTimer(nullptr, 0, kLookMs, &LookTimer);
}

void PutBackFormsOverStaleLifts() {
    TWatch& w = Watch();
    if (w.looking || w.changedAt.empty()) return;
    const TFlagScope busy(w.looking, true);
    const DWORD tick = GetTickCount();
    std::erase_if(w.changedAt, [tick](const auto& f) { return tick - f.second > kWatchMs || !IsWindow(f.first); });
    if (w.changedAt.empty()) {
        StopWatching(w);
        return;
    }
    std::vector<HWND> order = TopLevelWindows();
    const std::unordered_map<HWND, std::size_t> before = Places(w.order);
    HWND active = GetForegroundWindow();
    if (active) active = GetAncestor(active, GA_ROOT);
    for (const auto& [form, changed] : w.changedAt) {
        if (!Kept(form)) continue;
        // One report may have lifted several tables over the form, one over
        // the other: each goes back under it in turn (bounded).
        std::size_t at = 0;
        for (int lifts = 0; lifts < 16; ++lifts) {
            const HWND lifted = LiftedOver(w, form, order, before, active, &at);
            if (!lifted) break;
            // Right above the lifted window and its panels, where the display
            // still has the form: first again when they lie first.
            while (at > 0 && GetWindow(order[at - 1], GW_OWNER) == lifted) --at;
            const HWND after = at > 0 ? order[at - 1] : HWND_TOP;
            SetWindowPos(form, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            if (after == HWND_TOP) w.raisedAt[form] = ++w.raises;
            order = TopLevelWindows();
        }
    }
    // What the display raised since the last look: the window now first,
    // when it was not, and the windows newly shown.
    const HWND first = FirstOrdinary(order);
    if (first && first != FirstOrdinary(w.order)) w.raisedAt[first] = ++w.raises;
    for (HWND h : order)
        if (h != first && !before.count(h) && Ordinary(h)) w.raisedAt[h] = ++w.raises;
    w.order = std::move(order);
}

}  // namespace kova
