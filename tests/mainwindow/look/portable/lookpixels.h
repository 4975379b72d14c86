// The rules of the look check on pixels alone: how readable a text is
// against what lies around it, where an area shows a colour it must not,
// where two pictures of one window differ, and the gallery's contact
// sheet. Window-free, so the rules themselves are tested on buffers made
// to show each fault, natively and under the sanitizers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/portable/pixelbuffer.h"

namespace kova::look {

// Pixels are 0xAARRGGBB words; only the colour counts here.
using Image = PixelBuffer32;

struct Box {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    bool operator==(const Box&) const = default;
};
Box Intersect(const Box& a, const Box& b);
Box Inflate(const Box& b, int dx, int dy);
bool Overlaps(const Box& a, const Box& b);
std::string Describe(const Box& b);  // "(l,t)-(r,b) wxh"

std::uint32_t Rgb(int r, int g, int b);
std::string DescribeColour(std::uint32_t pixel);  // "(r,g,b)"

// The relative luminance of a colour and the contrast ratio of two, as the
// WCAG 2 formula defines them: 1 for the same colour, 21 for black on white.
double Luminance(std::uint32_t pixel);
double Contrast(std::uint32_t a, std::uint32_t b);

// How a text reads where it is drawn. Each pixel of the area is compared
// with the background of its own row (the row's most common colour; where
// no colour holds a row, as over a horizontal gradient, the line between
// the area's left and right neighbours), so text over a gradient is judged
// against the gradient under it. The text's contrast is the contrast that
// a third of its glyphs' solid pixels reach: a frame line or a stray mark
// in the area does not make an unreadable text pass, and the soft edges of
// smoothed glyphs do not make a readable one fail.
struct TextReading {
    double ContrastRatio = 1;
    std::uint32_t Ink = 0;         // the colour of the pixel that decided
    std::uint32_t Background = 0;  // and the background it was judged on
};
// `solidPixels`: how many pixels the same text has at more than half
// coverage when drawn black on white in its font (the caller renders it);
// `coverage`: how much of its pixel the k-th of those pixels covers there
// (1 for solid strokes, less for a text of fine dots): the decisive
// pixel's colour is taken that much further from the background, as the
// text's own colour lies.
TextReading ReadText(const Image& image, const Box& area, int solidPixels, double coverage = 1.0);

// Areas of one colour that `forbidden` names: every aligned cell x cell
// square of a single forbidden colour, joined with its neighbours of the
// same colour; only areas of at least `minCells` cells are reported, as
// the box around them.
struct ColourArea {
    Box Where;
    std::uint32_t Colour = 0;
    int Cells = 0;
};
std::vector<ColourArea> ForbiddenAreas(const Image& image, const Box& area,
                                       const std::function<bool(std::uint32_t)>& forbidden, int cell = 4,
                                       int minCells = 3);

// Lines of one colour that `forbidden` names: straight runs, across or
// down, of at least `minLength` pixels of it (a frame, an edge or a column
// the system left beside what the skin painted), as the box around each
// line, runs side by side joined. A text's strokes are shorter.
std::vector<ColourArea> ForbiddenLines(const Image& image, const Box& area,
                                       const std::function<bool(std::uint32_t)>& forbidden, int minLength = 15);

// The boxes around the groups of picked pixels of an area (pixels closer
// than `join` belong to one group).
std::vector<Box> Groups(const Image& image, const Box& area, const std::function<bool(int x, int y)>& pick,
                        int join = 8);

// The boxes around the groups of pixels in which two pictures of the same
// size differ (pixels closer than `join` belong to one group), leaving out
// the `ignore` boxes.
std::vector<Box> Differences(const Image& a, const Image& b, const std::vector<Box>& ignore, int join = 8);

// The most common colour in an area and its share of the area (0..1).
std::uint32_t CommonColour(const Image& image, const Box& area, double* share = nullptr);

// Draws a box's outline (two pixels wide) onto a picture, to show a
// failure where it is.
void MarkBox(Image& image, const Box& b, std::uint32_t pixel);

// Copies `from` into `to` at (x, y), cut to `to`.
void Paste(Image& to, const Image& from, int x, int y);

// A picture shrunk by a whole factor (each pixel the mean of its square).
Image Shrink(const Image& image, int factor);

// One sheet of labelled tiles, rows filled left to right up to `width`.
struct Tile {
    std::string Label;
    Image Picture;
};
Image ContactSheet(const std::string& title, const std::vector<Tile>& tiles, int width, int shrink);

}  // namespace kova::look
