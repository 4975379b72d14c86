// The colours a skin paints: every section of it in each of its states,
// at a few sizes, over "no colour" (so only the skin's own pixels count),
// and the colours its sections name. An area of a window in a colour the
// skin never paints, that is a colour of the system's or of another skin,
// was not painted by this skin.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "skin/core/model/skinmodel.h"

namespace kova::look {

// Colours as 0xRRGGBB.
using TPalette = std::unordered_set<std::uint32_t>;
TPalette SkinPalette(const skin::TsSkinModel& skin);

// The colours a skin fills areas with: each section's colours and the main
// colour of each of its pictures in each state. A control painted half
// see-through, disabled or fading shows a blend of two of them.
TPalette SkinFills(const skin::TsSkinModel& skin);
// Whether a colour lies on the line between two of the fills (within one
// step per channel): a blend the skin may paint.
bool IsBlendOf(const TPalette& fills, std::uint32_t rgb);

}  // namespace kova::look
