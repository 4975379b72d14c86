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

void RecolourGreyText(Bitmap32& picture, std::uint32_t back, std::uint32_t grey, std::uint32_t ink) {
    const int d[3] = {Ch(grey, 16) - Ch(back, 16), Ch(grey, 8) - Ch(back, 8), Ch(grey, 0) - Ch(back, 0)};
    const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // Closer than this, a pixel of text and one of background look alike.
    if (length2 < 3 * 24 * 24) return;
    const double length = std::sqrt(length2);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            std::uint32_t& p = picture.At(x, y);
            const int v[3] = {Ch(p, 16) - Ch(back, 16), Ch(p, 8) - Ch(back, 8), Ch(p, 0) - Ch(back, 0)};
            const double along = (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / length2;
            if (along <= 0) continue;
            // How far the pixel lies off the way: a colour of its own.
            const double off2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2] - along * along * length2;
            if (off2 > 16 * 16 + 0.05 * length * length) continue;
            const double t = std::min(along, 1.0);
            auto mix = [t](int from, int to) {
                return static_cast<std::uint32_t>(std::lround(from + (to - from) * t)) & 0xFF;
            };
            p = (p & 0xFF000000u) | (mix(Ch(back, 16), Ch(ink, 16)) << 16) | (mix(Ch(back, 8), Ch(ink, 8)) << 8) |
                mix(Ch(back, 0), Ch(ink, 0));
        }
}

}  // namespace kova::skin
