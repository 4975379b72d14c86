#include "mainwindow/mainform/logic/readabletext.h"

#include <algorithm>
#include <cmath>

namespace kova::mainwindow {

namespace {

double Channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(TColor c) {
    return 0.2126 * Channel(ColorR(c)) + 0.7152 * Channel(ColorG(c)) + 0.0722 * Channel(ColorB(c));
}

}  // namespace

double ContrastRatio(TColor a, TColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor TextColourOn(TColor box) {
    return ContrastRatio(box, clBlack) >= ContrastRatio(box, clWhite) ? clBlack : clWhite;
}

TColor ReadableTextColour(TColor box, TColor preferred) {
    const TColor target = TextColourOn(box);
    constexpr int Steps = 16;
    for (int k = 0; k < Steps; ++k) {
        const auto mix = [&](int from, int to) { return from + (to - from) * k / Steps; };
        const TColor c = RGBColor(mix(ColorR(preferred), ColorR(target)), mix(ColorG(preferred), ColorG(target)),
                                  mix(ColorB(preferred), ColorB(target)));
        if (ContrastRatio(box, c) >= ReadableContrast) return c;
    }
    // Black or white reads on every colour (at least 4.58:1).
    return target;
}

}  // namespace kova::mainwindow
