#include "look/portable/lookpalette.h"

#include <algorithm>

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
        for (const skin::TsGenState& st : sec.Props) {
            out.insert(Rgb(skin, st.Color));
            out.insert(Rgb(skin, st.FontColors[0]));
        }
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
