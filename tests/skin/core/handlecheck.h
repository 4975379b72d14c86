// The live handle counts that the skin window tests compare.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/guicounts.h"
#include "framework/handles.h"

namespace kova::skin::test {

// The handles that painting, animating and hooking take and must give
// back, counted live: a skin window test ends with them where it began (a
// leak there would be a leak per repaint). Bitmaps, fonts and icons that
// caches keep are not among them. Empty when nothing changed.
inline std::string TransientHandlesChanged(const THandleCounts& before) {
    const THandleCounts now = LiveHandleCounts();
    std::ostringstream out;
    for (THandleKind k : {THandleKind::WindowDC, THandleKind::SavedDC, THandleKind::Paint, THandleKind::Hook,
                          THandleKind::Subclass}) {
        const auto i = static_cast<std::size_t>(k);
        if (now[i] != before[i]) out << HandleKindName(k) << ": " << before[i] << " -> " << now[i] << "; ";
    }
    return out.str();
}

// The GDI objects and the windows this process has now (see guicounts.h
// for how Wine lets them be counted).
inline DWORD LiveGdiObjects() { return static_cast<DWORD>(kova::test::GdiObjectsOf(GetCurrentProcess())); }
inline DWORD LiveOurWindows() { return static_cast<DWORD>(kova::test::WindowsOf(GetCurrentProcessId())); }

// The process' GDI objects and windows, taken together and compared: the
// flat-count checks of the tests that must give back what they made.
struct TGuiCounts {
    DWORD gdi = LiveGdiObjects();
    DWORD windows = LiveOurWindows();

    // Empty when now is the same (or, with noMore, no more) as `this`.
    std::string ChangedTo(const TGuiCounts& now, bool noMore) const {
        std::ostringstream out;
        const auto check = [&](const char* what, DWORD was, DWORD is) {
            if (noMore ? is > was : is != was) out << what << ": " << was << " -> " << is << "; ";
        };
        check("GDI objects", gdi, now.gdi);
        check("windows", windows, now.windows);
        return out.str();
    }
};

// The handle counts taken when it is made, compared once a test has run its
// rounds of painting, skinning and freeing: a round that keeps a handle
// keeps one per round. The framework's live counts are compared whole, or
// only the transient kinds where caches keep bitmaps; the process' GDI
// objects and windows must be the same, or no more where the system may
// give back some of its own meanwhile.
class TFlatCounts {
public:
    enum TLive { AllLive, TransientOnly };
    enum TGui { GuiSame, GuiNoMore };

    TFlatCounts() : live_(LiveHandleCounts()) {}

    // What changed since (the transient kinds of the live counts) and what
    // of the process' GDI objects and windows changed, or with GuiNoMore
    // grew: empty when nothing did. Read by a flat-count round.
    std::string TransientAndGuiChanged(TGui gui) const {
        return TransientHandlesChanged(live_) + gui_.ChangedTo(TGuiCounts{}, gui == GuiNoMore);
    }

    void ExpectKept(TLive live, TGui gui) const {
        if (live == AllLive) {
            EXPECT_EQ(LiveHandleCounts(), live_);
        }
        EXPECT_EQ(TransientHandlesChanged(live_), "");
        EXPECT_EQ(gui_.ChangedTo(TGuiCounts{}, gui == GuiNoMore), "");
    }

private:
    THandleCounts live_;
    TGuiCounts gui_;
};

}  // namespace kova::skin::test
