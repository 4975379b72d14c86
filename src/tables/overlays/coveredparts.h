// What an overlay of a table shows of itself: its own shape less what other
// windows cover of the table.
#pragma once

#include <windows.h>

#include "framework/handles.h"
#include "tables/model/engineservices.h"

namespace kova::tables {

// Removes the covered parts (screen pixels) from a window region given in
// the coordinates of a window whose top-left lies at `origin` on the screen.
inline void CutOut(HRGN region, const TCoverage& parts, POINT origin) {
    for (const TCoverRect& p : parts) {
        kova::TGdiObject<HRGN> covered(
            CreateRectRgn(p.Left - origin.x, p.Top - origin.y, p.Right - origin.x, p.Bottom - origin.y));
        CombineRgn(region, region, covered.Get(), RGN_DIFF);
    }
}

}  // namespace kova::tables
