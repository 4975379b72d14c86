#pragma once
// Helpers of the engine's tests against real windows.
#include <windows.h>

#include <string>

#include "common/win32_testing.h"
#include "simclient_protocol.h"
#include "tables/engine/autoplace.h"

#include "tables/engine/pokertable.h"
#include "tables/logic/titleexpr.h"
#include "tables/model/engineservices.h"
#include "tables/model/variables.h"

namespace kova::tables::testing {

inline TTitleSpec Title(const std::string& text) {
    TTitleSpec t;
    t.Text = text;
    DecodeTitle(t);
    return t;
}

inline RECT WindowRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

// a lies above b in the z-order.
inline bool IsAbove(HWND a, HWND b) {
    for (HWND h = GetWindow(a, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT))
        if (h == b) return true;
    return false;
}

inline TPokerTable* TableOf(HWND h) {
    for (const TOwnedTable& t : Tables)
        if (t->Window() == h) return t.get();
    return nullptr;
}

// The position of a table in Tables (Tables.size() when it is in none).
inline size_t IndexOf(const TPokerTable* table) {
    size_t i = 0;
    while (i < Tables.size() && Tables[i].get() != table) ++i;
    return i;
}

namespace detail {
struct TOwnedSearch {
    HWND owner;
    const char* cls;
    bool shownOnly;
    HWND found;
};
inline BOOL CALLBACK FindOwnedStep(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<TOwnedSearch*>(p);
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (GetWindow(w, GW_OWNER) == s->owner && lstrcmpA(cls, s->cls) == 0 && (!s->shownOnly || IsWindowVisible(w))) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}
}  // namespace detail

// The window of class `cls` that this thread made and `owner` owns (a
// table's panel or frame), or null; with `shownOnly`, a visible one only.
inline HWND OwnedWindow(HWND owner, const char* cls, bool shownOnly = false) {
    detail::TOwnedSearch s{owner, cls, shownOnly, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), detail::FindOwnedStep, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// The room reads the user's turn from the simulated client's Fold button:
// its Fold point lies on the button, clear of its caption, on a reference
// of 1000 x 1000 scaled in proportion to the table's client area.
inline void ReadsTheClientsFoldButton(TPokerRoom& room) {
    room.Proportional = 1;
    room.ScaleRef = {1000, 1000, 0, 0};
    room.FoldPoint = {575, 880, 0, 0};
    room.FoldColour = {GetRValue(kova::sim::kFoldColour), GetGValue(kova::sim::kFoldColour),
                       GetBValue(kova::sim::kFoldColour)};
    room.Tolerance = 8;
}

// The room frames the turn table green from the turn's start for ten
// minutes.
inline void FramesTheTurnGreen(TPokerRoom& room) {
    room.FrameOn = 1;
    room.AlertSteps = {TTurnAlertStep{0, 1, 0, 0, 1}, TTurnAlertStep{600, 0, 0, 0, 1},
                       TTurnAlertStep{600, 0, 0, 0, 1}, TTurnAlertStep{600, 0, 0, 0, 1}};
}

}  // namespace kova::tables::testing
