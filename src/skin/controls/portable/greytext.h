// The text a system control draws in its own grey once it is disabled,
// whatever colour it was told: its picture read back, each pixel's share of
// that grey between the control's background and the grey becomes the same
// share of the control's own text colour. Window-free.
#pragma once

#include <cstdint>

#include "skin/core/portable/pixels.h"
#include "skin/core/portable/skintypes.h"

namespace kova::skin {

// The commonest pixel colour of the picture (0xRRGGBB): the background of
// a control's client, which its text covers only in part.
std::uint32_t CommonestColour(const Bitmap32& picture);

// Every pixel on the way from `back` to `grey` (0xRRGGBB) is moved to the
// same place on the way from `back` to `ink`; other pixels (a selection, a
// picture) are kept. Nothing happens when the grey is too near the
// background to tell ink from it.
void RecolourGreyText(Bitmap32& picture, std::uint32_t back, std::uint32_t grey, std::uint32_t ink);

// Every pixel of `area` on the way from `fromBack` to `fromInk` (0xRRGGBB),
// those two included, is moved to the same place on the way from `toBack`
// to `toInk`: a selection the system drew in its highlight colours shown
// in a skin's. Other pixels are kept.
void RecolourBetween(Bitmap32& picture, TRect area, std::uint32_t fromBack, std::uint32_t fromInk,
                     std::uint32_t toBack, std::uint32_t toInk);

}  // namespace kova::skin
