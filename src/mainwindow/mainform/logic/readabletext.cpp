#include "mainwindow/mainform/logic/readabletext.h"

namespace kova::mainwindow {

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
