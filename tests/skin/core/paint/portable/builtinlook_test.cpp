// The built-in skins read well: every section that carries text paints, in
// every state a control asks of it, a background on which the state's font
// colour stands at 4.5:1 or more (the WCAG 2 contrast of relative
// luminances), and a form's title stands out more while the form is active.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "skin/core/model/internalskins.h"
#include "skin/core/paint/portable/skinitem.h"

namespace kova::skin {
namespace {

const char* const kSkins[] = {"Linen", "Slate"};

double Channel(std::uint32_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// Relative luminance of a pixel (0xAARRGGBB).
double Luminance(std::uint32_t px) {
    return 0.2126 * Channel((px >> 16) & 0xFF) + 0.7152 * Channel((px >> 8) & 0xFF) + 0.0722 * Channel(px & 0xFF);
}
double Contrast(std::uint32_t a, std::uint32_t b) {
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}
// A skin colour (0x00BBGGRR) as a pixel.
std::uint32_t Pixel(TsColor c) { return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// The font colour of a state: the normal one in state 0, the hot one in
// every other (hot, pressed, selected; a form's active look).
TsColor FontOf(const TsGeneralData& s, int state) {
    return s.Props[state > 0 && s.States > 1 ? 1 : 0].FontColors[0];
}

// The weakest contrast of the state's font colour against what the section
// paints where text goes (inside its border's margins), painted the size of
// a caption over the skin's main colour.
double WeakestContrast(TsSkinModel& m, int section, int state) {
    const TsGeneralData& s = m.Sections()[static_cast<std::size_t>(section)];
    const int w = 96, h = m.SkinData().TitleHeight;
    Bitmap32 b(w, h);
    TsParentImageInfo bg;
    bg.FillColor = static_cast<TColor>(m.GlobalInfoColor());
    EXPECT_TRUE(PaintSkinItem(b, m, section, bg, state, TRect{0, 0, w, h}, TPoint{0, 0}));
    TRect inside{0, 0, w, h};
    if (m.MaskIndexValid(s.BorderIndex))
        inside = {m.MaskMarginLeft(s.BorderIndex), m.MaskMarginTop(s.BorderIndex), w - m.MaskMarginRight(s.BorderIndex),
                  h - m.MaskMarginBottom(s.BorderIndex)};
    const std::uint32_t ink = Pixel(m.ColorToRGB(FontOf(s, state)));
    double weakest = 1e9;
    for (int y = inside.Top; y < inside.Bottom; ++y)
        for (int x = inside.Left; x < inside.Right; ++x) weakest = std::min(weakest, Contrast(ink, b.At(x, y)));
    return weakest;
}

// Scroll bars, their buttons, the combo box's button and the divider show
// no text.
bool CarriesText(const std::string& name) {
    return name.rfind("SCROLL", 0) != 0 && name != "COMBOBTN" && name != "DIVIDER";
}

TEST(BuiltInSkinLook, TextReadsInEveryStateOfEverySection) {
    for (const char* skin : kSkins) {
        SCOPED_TRACE(skin);
        TsSkinModel m;
        m.LoadStoredData(InternalSkinData(skin));
        int checked = 0;
        for (std::size_t i = 0; i < m.Sections().size(); ++i) {
            const TsGeneralData& s = m.Sections()[i];
            if (!CarriesText(s.SectionName)) continue;
            // Normal, hot (or a form's active look), pressed or selected.
            for (int state = 0; state < std::min(s.States, 3); ++state) {
                const double c = WeakestContrast(m, static_cast<int>(i), state);
                EXPECT_GE(c, 4.5) << s.SectionName << " in state " << state;
                ++checked;
            }
        }
        EXPECT_GT(checked, 40) << "the skin's sections were not all looked at";
    }
}

// A form's sections are painted in the state of its activation: 0
// inactive, 1 active. The active title reads better than the inactive one,
// for forms and dialogs, and its frame is the stronger.
TEST(BuiltInSkinLook, TheActiveTitleStandsOut) {
    for (const char* skin : kSkins) {
        SCOPED_TRACE(skin);
        TsSkinModel m;
        m.LoadStoredData(InternalSkinData(skin));
        for (const char* title : {"FORMTITLE", "DIALOGTITLE"}) {
            const int t = m.IndexOfSection(title);
            ASSERT_TRUE(m.SectionIndexValid(t)) << title;
            ASSERT_EQ(m.Sections()[static_cast<std::size_t>(t)].States, 2) << title;
            const double inactive = WeakestContrast(m, t, 0), active = WeakestContrast(m, t, 1);
            EXPECT_GE(inactive, 4.5) << title << ": an inactive caption is read too";
            EXPECT_GT(active, inactive * 1.5) << title;
        }
        const int form = m.IndexOfSection("FORM");
        const TsGeneralData& f = m.Sections()[static_cast<std::size_t>(form)];
        ASSERT_TRUE(m.MaskIndexValid(f.BorderIndex));
        auto frame = [&](int state) {
            Bitmap32 b(64, 64);
            TsParentImageInfo bg;
            bg.FillColor = static_cast<TColor>(m.GlobalInfoColor());
            PaintSkinItem(b, m, form, bg, state, TRect{0, 0, 64, 64}, TPoint{0, 0});
            return Contrast(b.At(0, 32), Pixel(m.ColorToRGB(f.Props[0].Color)));
        };
        EXPECT_GT(frame(1), frame(0)) << "the active frame is the stronger";
    }
}

}  // namespace
}  // namespace kova::skin
