// The look check's rules on pictures made to show each fault: a text is
// judged against the background of its own rows (also over gradients);
// one that cannot be read fails whatever stray marks lie near it; areas of
// a forbidden colour are found by their size, not by single pixels, and
// lines of one by their length; two pictures differ where they differ.
#include <gtest/gtest.h>

#include "look/portable/lookpixels.h"

namespace {

using namespace kova::look;

Image Filled(int w, int h, std::uint32_t c) {
    Image i(w, h);
    i.Fill(c);
    return i;
}

void FillBox(Image& i, const Box& b, std::uint32_t c) {
    for (int y = b.Top; y < b.Bottom; ++y)
        for (int x = b.Left; x < b.Right; ++x) i.At(x, y) = c;
}

// Glyph-like strokes in a box: a stem every third column, a bar on the
// middle row every sixth; returns how many pixels they took.
int Strokes(Image& i, const Box& b, std::uint32_t ink) {
    int n = 0;
    for (int y = b.Top; y < b.Bottom; ++y)
        for (int x = b.Left; x < b.Right; ++x) {
            const bool stem = (x - b.Left) % 3 == 0;
            const bool bar = y == (b.Top + b.Bottom) / 2 && (x - b.Left) % 6 < 3;
            if (stem || bar) {
                i.At(x, y) = ink;
                ++n;
            }
        }
    return n;
}

TEST(LookContrast, FollowsTheRelativeLuminanceFormula) {
    EXPECT_NEAR(Contrast(Rgb(0, 0, 0), Rgb(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(Rgb(90, 90, 90), Rgb(90, 90, 90)), 1.0, 1e-9);
    // The greys on white either side of 4.5:1.
    EXPECT_GT(Contrast(Rgb(118, 118, 118), Rgb(255, 255, 255)), 4.5);
    EXPECT_LT(Contrast(Rgb(119, 119, 119), Rgb(255, 255, 255)), 4.55);
    EXPECT_LT(Contrast(Rgb(120, 120, 120), Rgb(255, 255, 255)), 4.5);
    // Symmetric.
    EXPECT_DOUBLE_EQ(Contrast(Rgb(10, 200, 30), Rgb(250, 20, 90)), Contrast(Rgb(250, 20, 90), Rgb(10, 200, 30)));
}

// A label's light text on a light box over a dark page (the fault the
// check was made for) reads at about 1.2:1; the same text straight on the
// page reads well.
TEST(LookText, LightTextOnALightBoxFailsAndOnTheDarkPagePasses) {
    const std::uint32_t page = Rgb(35, 39, 46), box = Rgb(245, 245, 245), text = Rgb(216, 220, 226);
    Image boxed = Filled(120, 30, page);
    const Box label{10, 8, 100, 22};
    FillBox(boxed, label, box);
    const int solid = Strokes(boxed, Inflate(label, -2, -2), text);
    const TextReading bad = ReadText(boxed, label, solid);
    EXPECT_LT(bad.ContrastRatio, 1.5);
    EXPECT_EQ(bad.Background, box);

    Image plain = Filled(120, 30, page);
    Strokes(plain, Inflate(label, -2, -2), text);
    const TextReading good = ReadText(plain, label, solid);
    EXPECT_GT(good.ContrastRatio, 10.0);
    EXPECT_EQ(good.Ink, text);
    EXPECT_EQ(good.Background, page);
}

// Text over a caption's vertical gradient and over a horizontal one is
// judged against the gradient under each pixel.
TEST(LookText, GradientsAreTheBackgroundUnderEachPixel) {
    Image vertical(100, 28);
    for (int y = 0; y < 28; ++y) FillBox(vertical, Box{0, y, 100, y + 1}, Rgb(20 + 4 * y, 30 + 4 * y, 60 + 4 * y));
    const Box text{10, 6, 90, 22};
    const int solid = Strokes(vertical, text, Rgb(255, 255, 255));
    EXPECT_GT(ReadText(vertical, text, solid).ContrastRatio, 4.5);

    Image horizontal(100, 28);
    for (int x = 0; x < 100; ++x) FillBox(horizontal, Box{x, 0, x + 1, 28}, Rgb(2 * x, 2 * x, 40 + 2 * x));
    // Ink a little darker than the gradient under it: unreadable.
    for (int y = 6; y < 22; ++y)
        for (int x = 10; x < 90; x += 3) horizontal.At(x, y) = Rgb(2 * x - 8 > 0 ? 2 * x - 8 : 0, 2 * x, 40 + 2 * x);
    EXPECT_LT(ReadText(horizontal, text, solid).ContrastRatio, 1.5);
}

// Where the text's colour is the background's, no frame line shorter than
// a third of the glyphs' pixels makes it pass; no text at all reads 1:1.
TEST(LookText, InvisibleTextFailsDespiteAStrayLine) {
    Image i = Filled(120, 30, Rgb(40, 40, 40));
    const Box label{10, 8, 100, 22};
    const int solid = Strokes(i, label, Rgb(40, 40, 40));
    for (int x = 10; x < 10 + solid / 3 - 2; ++x) i.At(x, 9) = Rgb(0, 0, 0);
    EXPECT_LT(ReadText(i, label, solid).ContrastRatio, 1.5);
    EXPECT_DOUBLE_EQ(ReadText(Filled(50, 20, Rgb(1, 2, 3)), Box{0, 0, 50, 20}, 40).ContrastRatio, 1.0);
}

// A text of fine dots never covers a whole pixel: its dark ink shows as
// grey where a full stroke of the same grey is what a grey text shows.
// The coverage its font gives it black on white tells the two apart.
TEST(LookText, PartlyCoveredDotsAreJudgedByTheirInk) {
    const std::uint32_t face = Rgb(247, 244, 241);  // the ink is (43,47,54)
    Image dots = Filled(40, 16, face);
    // Three dots of two pixels, each covered 55 %.
    const double k = 0.55;
    const std::uint32_t part = Rgb(static_cast<int>(247 + (43 - 247) * k), static_cast<int>(244 + (47 - 244) * k),
                                   static_cast<int>(241 + (54 - 241) * k));
    for (int d = 0; d < 3; ++d) dots.At(10 + 4 * d, 12) = dots.At(11 + 4 * d, 12) = part;
    const Box area{8, 4, 24, 15};
    EXPECT_LT(ReadText(dots, area, 0).ContrastRatio, 4.5);  // as a grey text of full strokes it would fail
    const TextReading read = ReadText(dots, area, 0, k);
    EXPECT_GT(read.ContrastRatio, 10.0);
    EXPECT_NEAR(static_cast<int>((read.Ink >> 16) & 0xFF), 43, 3);
}

// A black box of 28 x 13 under a text is found; the text's own black
// pixels and a thin black line are not areas.
TEST(LookAreas, AForbiddenBoxIsFoundAndThinInkIsNot) {
    Image i = Filled(200, 60, Rgb(43, 47, 55));
    FillBox(i, Box{50, 20, 78, 33}, Rgb(0, 0, 0));
    Strokes(i, Box{100, 20, 180, 34}, Rgb(0, 0, 0));
    FillBox(i, Box{0, 50, 200, 51}, Rgb(0, 0, 0));
    const auto black = [](std::uint32_t c) { return (c & 0xFFFFFF) == 0; };
    const auto found = ForbiddenAreas(i, Box{0, 0, 200, 60}, black);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(Overlaps(found[0].Where, Box{50, 20, 78, 33}));
    EXPECT_GE(found[0].Where.Left, 50);
    EXPECT_LE(found[0].Where.Right, 78);
    EXPECT_EQ(found[0].Colour & 0xFFFFFF, 0u);
    // Allowed colours are never reported.
    EXPECT_TRUE(ForbiddenAreas(i, Box{0, 0, 200, 60}, [](std::uint32_t) { return false; }).empty());
}

// A system's thin marks beside a skin's paint are lines: a column between
// a field and its button, a frame's sides, an edge of two pixels; a
// text's strokes, a short dash and allowed colours are not.
TEST(LookLines, ThinForbiddenLinesAreFoundAndStrokesAreNot) {
    const std::uint32_t white = Rgb(255, 255, 255);
    struct Case {
        const char* What;
        std::vector<Box> Marks;
        std::vector<Box> Found;
    };
    const Case cases[] = {
        {"a column of 15", {Box{40, 10, 41, 25}}, {Box{40, 10, 41, 25}}},
        {"a column of 14", {Box{40, 10, 41, 24}}, {}},
        {"a frame's sides", {Box{10, 5, 90, 6}, Box{10, 5, 11, 45}, Box{10, 44, 90, 45}, Box{89, 5, 90, 45}},
         {Box{10, 5, 90, 45}}},
        {"an edge of two", {Box{100, 30, 160, 32}}, {Box{100, 30, 160, 32}}},
        {"text strokes", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Image i = Filled(200, 60, Rgb(27, 31, 37));
        Strokes(i, Box{100, 40, 180, 54}, white);
        for (const Box& b : c.Marks) FillBox(i, b, white);
        const auto lines = ForbiddenLines(i, Box{0, 0, 200, 60}, [&](std::uint32_t x) { return (x & 0xFFFFFF) == (white & 0xFFFFFF); });
        ASSERT_EQ(lines.size(), c.Found.size());
        for (std::size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k].Where, c.Found[k]) << Describe(lines[k].Where);
        EXPECT_TRUE(ForbiddenLines(i, Box{0, 0, 200, 60}, [](std::uint32_t) { return false; }).empty());
    }
}

TEST(LookDifferences, GroupsChangedPixelsAndLeavesOutTheCaret) {
    Image a = Filled(100, 50, Rgb(200, 200, 200));
    Image b = a.Clone();
    FillBox(b, Box{10, 10, 20, 15}, Rgb(0, 0, 255));
    b.At(22, 12) = Rgb(1, 1, 1);                      // near: the same group
    FillBox(b, Box{60, 5, 61, 20}, Rgb(0, 0, 0));     // the caret, left out
    FillBox(b, Box{80, 40, 85, 45}, Rgb(255, 0, 0));  // a second group
    const auto d = Differences(a, b, {Box{60, 5, 61, 20}});
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0], (Box{10, 10, 23, 15}));
    EXPECT_EQ(d[1], (Box{80, 40, 85, 45}));
    EXPECT_TRUE(Differences(a, a, {}).empty());
    EXPECT_EQ(Differences(a, Filled(10, 10, 0), {}).size(), 1u);
}

TEST(LookSheet, TilesKeepTheirPixelsShrunk) {
    std::vector<Tile> tiles;
    tiles.push_back(Tile{"One", Filled(100, 60, Rgb(255, 0, 0))});
    tiles.push_back(Tile{"Two", Filled(100, 60, Rgb(0, 255, 0))});
    const Image sheet = ContactSheet("Skin", tiles, 400, 2);
    ASSERT_GE(sheet.Width(), 400);
    int red = 0, green = 0;
    for (int y = 0; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x) {
            red += (sheet.At(x, y) & 0xFFFFFF) == 0xFF0000;
            green += (sheet.At(x, y) & 0xFFFFFF) == 0x00FF00;
        }
    EXPECT_EQ(red, 50 * 30);
    EXPECT_EQ(green, 50 * 30);
}

}  // namespace
