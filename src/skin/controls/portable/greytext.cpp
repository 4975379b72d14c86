#include "skin/controls/portable/greytext.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace kova::skin {

namespace {

int Ch(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

}  // namespace

std::uint32_t CommonestColour(const Bitmap32& picture) {
    std::unordered_map<std::uint32_t, int> counts;
    std::uint32_t best = 0;
    int most = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint32_t c = picture.At(x, y) & 0xFFFFFF;
            const int n = ++counts[c];
            if (n > most) most = n, best = c;
        }
    return best;
}

namespace {

// The pixels of `area` on the way from `fromBack` to `fromInk` to the same
// place on the way from `toBack` to `toInk` (with `withBack` the back's own
// pixels too).
void Recolour(Bitmap32& picture, TRect area, std::uint32_t fromBack, std::uint32_t fromInk, std::uint32_t toBack,
              std::uint32_t toInk, bool withBack) {
    const int d[3] = {Ch(fromInk, 16) - Ch(fromBack, 16), Ch(fromInk, 8) - Ch(fromBack, 8), Ch(fromInk, 0) - Ch(fromBack, 0)};
    const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // Closer than this, a pixel of text and one of background look alike.
    if (length2 < 3 * 24 * 24) return;
    const double length = std::sqrt(length2);
    area.Left = std::max(area.Left, 0), area.Top = std::max(area.Top, 0);
    area.Right = std::min(area.Right, picture.Width()), area.Bottom = std::min(area.Bottom, picture.Height());
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) {
            std::uint32_t& p = picture.At(x, y);
            const int v[3] = {Ch(p, 16) - Ch(fromBack, 16), Ch(p, 8) - Ch(fromBack, 8), Ch(p, 0) - Ch(fromBack, 0)};
            const double along = (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / length2;
            if (withBack ? along < -0.02 : along <= 0) continue;
            // How far the pixel lies off the way: a colour of its own.
            const double off2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2] - along * along * length2;
            if (off2 > 16 * 16 + 0.05 * length * length) continue;
            const double t = std::clamp(along, 0.0, 1.0);
            auto mix = [t](int from, int to) {
                return static_cast<std::uint32_t>(std::lround(from + (to - from) * t)) & 0xFF;
            };
            p = (p & 0xFF000000u) | (mix(Ch(toBack, 16), Ch(toInk, 16)) << 16) | (mix(Ch(toBack, 8), Ch(toInk, 8)) << 8) |
                mix(Ch(toBack, 0), Ch(toInk, 0));
        }
}

}  // namespace

void RecolourGreyText(Bitmap32& picture, std::uint32_t back, std::uint32_t grey, std::uint32_t ink) {
    Recolour(picture, TRect{0, 0, picture.Width(), picture.Height()}, back, grey, back, ink, false);
}

void RecolourBetween(Bitmap32& picture, TRect area, std::uint32_t fromBack, std::uint32_t fromInk,
                     std::uint32_t toBack, std::uint32_t toInk) {
    Recolour(picture, area, fromBack, fromInk, toBack, toInk, true);
}

}  // namespace kova::skin
