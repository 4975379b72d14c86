#include "skin/controls/portable/greytext.h"

#include <gtest/gtest.h>

namespace kova::skin {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kGrey = 0xA6A6A6, kInk = 0x102030;

TEST(GreyText, TheSystemsGreyBecomesTheControlsInkShareByShare) {
    // Background, full grey, half grey (an edge of a letter), a red pixel
    // of something else.
    Bitmap32 p(4, 1);
    p.At(0, 0) = 0xFF000000u | kWhite;
    p.At(1, 0) = 0xFF000000u | kGrey;
    p.At(2, 0) = 0xFF000000u | 0xD3D3D3;
    p.At(3, 0) = 0xFF000000u | 0xFF0000;
    RecolourGreyText(p, kWhite, kGrey, kInk);
    EXPECT_EQ(p.At(0, 0), 0xFF000000u | kWhite) << "the background stays";
    EXPECT_EQ(p.At(1, 0), 0xFF000000u | kInk) << "the grey is the ink";
    // Half way from white to the ink, give or take the rounding of 0xD3.
    const std::uint32_t half = p.At(2, 0);
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), (0xFF + 0x10) / 2, 2);
    EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), (0xFF + 0x20) / 2, 2);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), (0xFF + 0x30) / 2, 2);
    EXPECT_EQ(p.At(3, 0), 0xFF000000u | 0xFF0000) << "a colour off the way is kept";
}

TEST(GreyText, AGreyLikeTheBackgroundLeavesThePictureAlone) {
    Bitmap32 p(2, 1);
    p.At(0, 0) = 0xFF000000u | 0xA0A0A0;
    p.At(1, 0) = 0xFF000000u | 0xA6A6A6;
    RecolourGreyText(p, 0xA0A0A0, kGrey, kInk);
    EXPECT_EQ(p.At(1, 0), 0xFF000000u | 0xA6A6A6);
}

TEST(GreyText, TheCommonestColourIsTheBackground) {
    Bitmap32 p(5, 2);
    p.Fill(0xFF000000u | kWhite);
    p.At(1, 1) = 0xFF000000u | kGrey;
    p.At(2, 1) = 0xFF000000u | kGrey;
    EXPECT_EQ(CommonestColour(p), kWhite);
}

// A selection drawn in the system's highlight takes a skin's selection
// colours inside its area, its text's edges share by share; the same
// colours outside the area and colours off the way are kept.
TEST(GreyText, ASelectionTakesTheSkinsColoursInsideItsAreaOnly) {
    constexpr std::uint32_t kHighlight = 0x3096FA, kHighlightText = 0xFFFFFF;
    constexpr std::uint32_t kSelection = 0x4A6A8A, kSelectionText = 0xF0F0E0;
    Bitmap32 p(5, 2);
    p.At(0, 0) = 0xFF000000u | kHighlight;
    p.At(1, 0) = 0xFF000000u | kHighlightText;
    p.At(2, 0) = 0xFF000000u | 0x98CBFD;  // half way: a letter's edge
    p.At(3, 0) = 0xFF000000u | 0x00FF00;
    p.At(4, 0) = 0xFF000000u | kHighlightText;
    p.At(0, 1) = 0xFF000000u | kHighlight;
    RecolourBetween(p, TRect{0, 0, 4, 1}, kHighlight, kHighlightText, kSelection, kSelectionText);
    EXPECT_EQ(p.At(0, 0), 0xFF000000u | kSelection);
    EXPECT_EQ(p.At(1, 0), 0xFF000000u | kSelectionText);
    const std::uint32_t half = p.At(2, 0);
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), (0x4A + 0xF0) / 2, 3);
    EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), (0x6A + 0xF0) / 2, 3);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), (0x8A + 0xE0) / 2, 3);
    EXPECT_EQ(p.At(3, 0), 0xFF000000u | 0x00FF00) << "a colour off the way";
    EXPECT_EQ(p.At(4, 0), 0xFF000000u | kHighlightText) << "right of the area";
    EXPECT_EQ(p.At(0, 1), 0xFF000000u | kHighlight) << "below the area";
}

}  // namespace
}  // namespace kova::skin
