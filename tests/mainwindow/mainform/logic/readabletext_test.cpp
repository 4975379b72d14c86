// Readable text on the program's own colours: the contrast ratio by
// relative luminance, and the text colour chosen for a box.
#include <gtest/gtest.h>

#include "mainwindow/mainform/logic/readabletext.h"

namespace {

using namespace kova;
using kova::mainwindow::ContrastRatio;
using kova::mainwindow::ReadableTextColour;
using kova::mainwindow::TextColourOn;

TEST(ReadableText, ContrastRatioRunsFromEqualToBlackOnWhite) {
    EXPECT_DOUBLE_EQ(ContrastRatio(clBlack, clWhite), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(clWhite, clBlack), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(RGBColor(90, 40, 200), RGBColor(90, 40, 200)), 1.0);
    // Pure red: 0.2126 of white's luminance.
    EXPECT_NEAR(ContrastRatio(RGBColor(255, 0, 0), clBlack), 5.252, 0.001);
    EXPECT_NEAR(ContrastRatio(RGBColor(255, 0, 0), clWhite), 3.998, 0.001);
    // Dark channels are linear (below 0.04045), the others a power curve.
    EXPECT_NEAR(ContrastRatio(RGBColor(10, 10, 10), clBlack), 1.0607, 0.0001);
    EXPECT_NEAR(ContrastRatio(RGBColor(128, 128, 128), clWhite), 3.949, 0.001);
}

TEST(ReadableText, BlackOrWhiteWhicheverReadsBetter) {
    EXPECT_EQ(TextColourOn(RGBColor(255, 0, 0)), clBlack);    // black 5.25, white 4.00
    EXPECT_EQ(TextColourOn(RGBColor(0, 128, 0)), clWhite);    // white 5.14, black 4.09
    EXPECT_EQ(TextColourOn(RGBColor(48, 150, 250)), clBlack);  // white 3.06
    EXPECT_EQ(TextColourOn(clWhite), clBlack);
    EXPECT_EQ(TextColourOn(clBlack), clWhite);
}

// A colour that reads is kept; one that does not moves toward black or
// white only as far as it must, so a blue stays a blue.
TEST(ReadableText, APreferredColourMovesOnlyAsFarAsItMustToRead) {
    struct Case {
        TColor box, preferred, chosen;
        const char* why;
    };
    const Case cases[] = {
        {RGBColor(0, 84, 166), clWhite, clWhite, "a dark selection keeps its white (7.45)"},
        {RGBColor(35, 39, 46), RGBColor(216, 220, 226), RGBColor(216, 220, 226), "a dark skin's light text"},
        {RGBColor(239, 235, 229), RGBColor(43, 47, 54), RGBColor(43, 47, 54), "a light skin's dark text"},
        {RGBColor(244, 241, 236), clBlue, clBlue, "blue on a light page (7.63)"},
        {RGBColor(35, 39, 46), clBlue, RGBColor(127, 127, 255), "blue on a dark page: halfway to white"},
        {RGBColor(255, 0, 0), clWhite, RGBColor(16, 16, 16), "white on red (4.00): nearly black"},
        {RGBColor(0, 128, 0), clBlack, clWhite, "black on green (4.09): all the way to white"},
        {RGBColor(43, 123, 202), RGBColor(250, 253, 255), clBlack, "4.29 is not enough; only black reads"},
        {RGBColor(128, 128, 128), RGBColor(128, 128, 128), RGBColor(16, 16, 16), "text in the box's own colour"},
    };
    for (const Case& c : cases) {
        const TColor chosen = ReadableTextColour(c.box, c.preferred);
        EXPECT_EQ(chosen, c.chosen) << c.why;
        EXPECT_GE(ContrastRatio(c.box, chosen), 4.5) << c.why;
    }
}

// Whatever the box and the preferred colour, the text reads.
TEST(ReadableText, EveryBoxGetsAReadableText) {
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 17) {
                const TColor box = RGBColor(r, g, b);
                for (TColor preferred : {clBlack, clWhite, clBlue, clRed, box, RGBColor(255 - r, g, 255 - b)})
                    ASSERT_GE(ContrastRatio(box, ReadableTextColour(box, preferred)), 4.5) << r << "," << g << "," << b;
            }
}

}  // namespace
