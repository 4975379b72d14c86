#include "look/portable/lookpalette.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "skin/core/paint/portable/skinitem.h"
#include "skin/core/portable/pixels.h"

namespace kova::look {

namespace {

// A skin colour (0x00BBGGRR, or a system colour) as 0xRRGGBB.
std::uint32_t Rgb(const skin::TsSkinModel& skin, skin::TsColor c) {
    const std::uint32_t bgr = static_cast<std::uint32_t>(skin.ColorToRGB(c)) & 0xFFFFFFu;
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

}  // namespace

TPalette SkinPalette(const skin::TsSkinModel& skin) {
    TPalette out;
    constexpr std::uint32_t kNone = 0xFFFF00FFu;  // fuchsia: no colour
    const struct {
        int W, H;
    } sizes[] = {{16, 16}, {64, 24}, {240, 48}};
    const auto& sections = skin.Sections();
    for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
        const skin::TsGeneralData& sec = sections[static_cast<std::size_t>(i)];
        // Only what fills areas: text colours paint strokes, never an area.
        for (const skin::TsGenState& st : sec.Props) out.insert(Rgb(skin, st.Color));
        const int states = std::clamp(sec.States, 1, 5);
        for (const auto& size : sizes)
            for (int s = 0; s < states; ++s) {
                skin::Bitmap32 parent(size.W, size.H), cell(size.W, size.H);
                parent.Fill(kNone);
                cell.Fill(kNone);
                const skin::TsParentImageInfo bg{&parent, 0, 0, skin::clFuchsia, true};
                skin::PaintSkinItem(cell, skin, i, bg, s, skin::TRect{0, 0, size.W, size.H}, skin::TPoint{0, 0});
                for (int y = 0; y < size.H; ++y)
                    for (int x = 0; x < size.W; ++x) out.insert(cell.At(x, y) & 0xFFFFFFu);
            }
    }
    out.erase(kNone & 0xFFFFFFu);
    return out;
}

}  // namespace kova::look

namespace kova::look {

TPalette SkinFills(const skin::TsSkinModel& skin) {
    TPalette out;
    constexpr std::uint32_t kNone = 0xFFFF00FFu;
    const auto& sections = skin.Sections();
    for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
        const skin::TsGeneralData& sec = sections[static_cast<std::size_t>(i)];
        for (const skin::TsGenState& st : sec.Props) out.insert(Rgb(skin, st.Color));
        const int states = std::clamp(sec.States, 1, 5);
        for (int s = 0; s < states; ++s) {
            skin::Bitmap32 parent(120, 40), cell(120, 40);
            parent.Fill(kNone);
            cell.Fill(kNone);
            const skin::TsParentImageInfo bg{&parent, 0, 0, skin::clFuchsia, true};
            skin::PaintSkinItem(cell, skin, i, bg, s, skin::TRect{0, 0, 120, 40}, skin::TPoint{0, 0});
            std::unordered_map<std::uint32_t, int> counts;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 120; ++x) ++counts[cell.At(x, y) & 0xFFFFFFu];
            counts.erase(kNone & 0xFFFFFFu);
            std::uint32_t best = 0;
            int most = 0;
            for (const auto& [c, n] : counts)
                if (n > most) {
                    best = c;
                    most = n;
                }
            if (most > 0) out.insert(best);
        }
    }
    return out;
}

bool IsBlendOf(const TPalette& fills, std::uint32_t rgb) {
    const auto ch = [](std::uint32_t c, int k) { return static_cast<double>((c >> (8 * k)) & 0xFF); };
    const std::vector<std::uint32_t> list(fills.begin(), fills.end());
    rgb &= 0xFFFFFFu;
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i; j < list.size(); ++j) {
            const std::uint32_t a = list[i], b = list[j];
            // The weight that brings a to rgb on the channel that moves most.
            int axis = 0;
            double span = 0;
            for (int k = 0; k < 3; ++k)
                if (std::abs(ch(b, k) - ch(a, k)) > span) {
                    span = std::abs(ch(b, k) - ch(a, k));
                    axis = k;
                }
            const double t = span > 0 ? (ch(rgb, axis) - ch(a, axis)) / (ch(b, axis) - ch(a, axis)) : 0.0;
            if (t < -0.01 || t > 1.01) continue;
            bool on = true;
            for (int k = 0; k < 3 && on; ++k) on = std::abs(ch(a, k) + (ch(b, k) - ch(a, k)) * t - ch(rgb, k)) <= 1.5;
            if (on) return true;
        }
    return false;
}

}  // namespace kova::look
