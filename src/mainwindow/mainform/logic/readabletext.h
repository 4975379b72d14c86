// Text on a colour the program chooses itself (a status panel's red or
// green, the box of a selected slot) stays readable whatever the skin's
// own text colours: the contrast of two colours by their relative
// luminance, and the text colour that reads on a box. Window-free.
#pragma once

#include "framework/portable/colors.h"

namespace kova::mainwindow {

// The contrast a text reaches: what users can read needs at least this.
inline constexpr double ReadableContrast = 4.5;

using kova::ContrastRatio;

// Black or white, whichever reads better on `box` (RGB).
TColor TextColourOn(TColor box);

// `preferred` when it reads on `box` (both RGB); else `preferred` moved
// toward black or white (whichever reads better on the box) by the least
// of sixteen steps that makes it read: a blue stays a blue, lighter on a
// dark box.
TColor ReadableTextColour(TColor box, TColor preferred);

}  // namespace kova::mainwindow
