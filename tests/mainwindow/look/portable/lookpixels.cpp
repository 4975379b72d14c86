#include "look/portable/lookpixels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "skin/core/paint/portable/skinsheet.h"

namespace kova::look {

namespace {

int R(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int G(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int B(std::uint32_t p) { return static_cast<int>(p & 0xFF); }
std::uint32_t Colour(std::uint32_t p) { return p & 0xFFFFFFu; }

Box Clip(const Image& image, const Box& b) { return Intersect(b, Box{0, 0, image.Width(), image.Height()}); }

double Channel(int c) {
    const double s = c / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

}  // namespace

Box Intersect(const Box& a, const Box& b) {
    Box r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    if (r.Empty()) return Box{};
    return r;
}

Box Inflate(const Box& b, int dx, int dy) { return Box{b.Left - dx, b.Top - dy, b.Right + dx, b.Bottom + dy}; }

bool Overlaps(const Box& a, const Box& b) { return !Intersect(a, b).Empty(); }

std::string Describe(const Box& b) {
    char s[96];
    std::snprintf(s, sizeof s, "(%d,%d)-(%d,%d) %dx%d", b.Left, b.Top, b.Right, b.Bottom, b.Width(), b.Height());
    return s;
}

std::uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<std::uint32_t>(r & 0xFF) << 16) | (static_cast<std::uint32_t>(g & 0xFF) << 8) |
           static_cast<std::uint32_t>(b & 0xFF);
}

std::string DescribeColour(std::uint32_t p) {
    char s[32];
    std::snprintf(s, sizeof s, "(%d,%d,%d)", R(p), G(p), B(p));
    return s;
}

double Luminance(std::uint32_t p) {
    return 0.2126 * Channel(R(p)) + 0.7152 * Channel(G(p)) + 0.0722 * Channel(B(p));
}

double Contrast(std::uint32_t a, std::uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::uint32_t CommonColour(const Image& image, const Box& area, double* share) {
    const Box a = Clip(image, area);
    std::unordered_map<std::uint32_t, int> counts;
    for (int y = a.Top; y < a.Bottom; ++y)
        for (int x = a.Left; x < a.Right; ++x) ++counts[Colour(image.At(x, y))];
    std::uint32_t best = 0;
    int bestCount = 0;
    for (const auto& [c, n] : counts)
        if (n > bestCount || (n == bestCount && c < best)) {
            best = c;
            bestCount = n;
        }
    const int all = a.Width() * a.Height();
    if (share) *share = all > 0 ? static_cast<double>(bestCount) / all : 0.0;
    return 0xFF000000u | best;
}

TextReading ReadText(const Image& image, const Box& area, int solidPixels, double coverage) {
    TextReading out;
    const Box a = Clip(image, area);
    if (a.Empty()) return out;
    // The background of each row: its most common colour where one colour
    // holds enough of the row, else the line between the pixels just left
    // and right of the area.
    struct Sample {
        double Contrast;
        std::uint32_t Ink, Background;
    };
    std::vector<Sample> samples;
    samples.reserve(static_cast<std::size_t>(a.Width() * a.Height()));
    const int leftX = std::max(a.Left - 2, 0), rightX = std::min(a.Right + 1, image.Width() - 1);
    for (int y = a.Top; y < a.Bottom; ++y) {
        double share = 0;
        const std::uint32_t mode = CommonColour(image, Box{a.Left, y, a.Right, y + 1}, &share);
        const bool held = share >= 0.4;
        const std::uint32_t l = image.At(leftX, y), r = image.At(rightX, y);
        for (int x = a.Left; x < a.Right; ++x) {
            std::uint32_t bg = mode;
            if (!held) {
                const double t = rightX > leftX ? static_cast<double>(x - leftX) / (rightX - leftX) : 0.0;
                bg = Rgb(static_cast<int>(std::lround(R(l) + (R(r) - R(l)) * t)),
                         static_cast<int>(std::lround(G(l) + (G(r) - G(l)) * t)),
                         static_cast<int>(std::lround(B(l) + (B(r) - B(l)) * t)));
            }
            const std::uint32_t px = image.At(x, y);
            samples.push_back(Sample{Contrast(px, bg), px, bg});
        }
    }
    // The contrast a third of the glyphs' solid pixels reach.
    const std::size_t k =
        std::min<std::size_t>(samples.size(), static_cast<std::size_t>(std::max(1, solidPixels / 3)));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(k - 1), samples.end(),
                     [](const Sample& x, const Sample& y) { return x.Contrast > y.Contrast; });
    const Sample& s = samples[k - 1];
    out.Ink = s.Ink;
    out.Background = s.Background;
    if (coverage > 0 && coverage < 1) {
        // The text's colour, from a pixel it covers only in part.
        const auto undo = [&](int ink, int bg) {
            return std::clamp(static_cast<int>(std::lround(bg + (ink - bg) / coverage)), 0, 255);
        };
        out.Ink = Rgb(undo(R(s.Ink), R(s.Background)), undo(G(s.Ink), G(s.Background)),
                      undo(B(s.Ink), B(s.Background)));
    }
    out.ContrastRatio = Contrast(out.Ink, out.Background);
    return out;
}

namespace {

// Areas of one colour nearer than `gap` to each other become one: their
// box, their cells added.
void JoinNear(std::vector<ColourArea>& out, int gap) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < out.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < out.size(); ++j)
                if (out[i].Colour == out[j].Colour && Overlaps(Inflate(out[i].Where, gap, gap), out[j].Where)) {
                    const Box& p = out[i].Where;
                    const Box& q = out[j].Where;
                    out[i].Where = Box{std::min(p.Left, q.Left), std::min(p.Top, q.Top), std::max(p.Right, q.Right),
                                       std::max(p.Bottom, q.Bottom)};
                    out[i].Cells += out[j].Cells;
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
}

}  // namespace

std::vector<ColourArea> ForbiddenAreas(const Image& image, const Box& area,
                                       const std::function<bool(std::uint32_t)>& forbidden, int cell, int minCells) {
    std::vector<ColourArea> out;
    const Box a = Clip(image, area);
    if (a.Empty() || cell <= 0) return out;
    const int cols = a.Width() / cell, rows = a.Height() / cell;
    if (cols <= 0 || rows <= 0) return out;
    // The colour of each solid cell (0 when the cell is not one forbidden colour).
    std::vector<std::uint32_t> solid(static_cast<std::size_t>(cols * rows), 0);
    std::unordered_map<std::uint32_t, bool> verdicts;
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < cols; ++cx) {
            const int x0 = a.Left + cx * cell, y0 = a.Top + cy * cell;
            const std::uint32_t c = image.At(x0, y0) | 0xFF000000u;
            bool one = true;
            for (int y = y0; y < y0 + cell && one; ++y)
                for (int x = x0; x < x0 + cell; ++x)
                    if ((image.At(x, y) | 0xFF000000u) != c) {
                        one = false;
                        break;
                    }
            if (!one) continue;
            auto v = verdicts.find(c);
            if (v == verdicts.end()) v = verdicts.emplace(c, forbidden(c)).first;
            if (v->second) solid[static_cast<std::size_t>(cy * cols + cx)] = c;
        }
    // Joined with their neighbours of the same colour.
    std::vector<char> seen(solid.size(), 0);
    std::vector<int> stack;
    for (int start = 0; start < cols * rows; ++start) {
        const std::uint32_t c = solid[static_cast<std::size_t>(start)];
        if (!c || seen[static_cast<std::size_t>(start)]) continue;
        ColourArea found;
        found.Colour = c;
        int l = cols, t = rows, r = -1, b = -1;
        stack.assign(1, start);
        seen[static_cast<std::size_t>(start)] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++found.Cells;
            const int cx = i % cols, cy = i / cols;
            l = std::min(l, cx);
            t = std::min(t, cy);
            r = std::max(r, cx);
            b = std::max(b, cy);
            const int next[4][2] = {{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] >= cols || n[1] < 0 || n[1] >= rows) continue;
                const int j = n[1] * cols + n[0];
                if (seen[static_cast<std::size_t>(j)] || solid[static_cast<std::size_t>(j)] != c) continue;
                seen[static_cast<std::size_t>(j)] = 1;
                stack.push_back(j);
            }
        }
        found.Where = Box{a.Left + l * cell, a.Top + t * cell, a.Left + (r + 1) * cell, a.Top + (b + 1) * cell};
        out.push_back(found);
    }
    // Parts of one area that something thin (a text's strokes) cut apart
    // are one area.
    JoinNear(out, cell);
    out.erase(std::remove_if(out.begin(), out.end(), [&](const ColourArea& c) { return c.Cells < minCells; }),
              out.end());
    return out;
}

std::vector<ColourArea> ForbiddenLines(const Image& image, const Box& area,
                                       const std::function<bool(std::uint32_t)>& forbidden, int minLength) {
    std::vector<ColourArea> out;
    const Box a = Clip(image, area);
    if (a.Empty() || minLength <= 0) return out;
    std::unordered_map<std::uint32_t, bool> verdicts;
    const auto isForbidden = [&](std::uint32_t c) {
        auto v = verdicts.find(c);
        if (v == verdicts.end()) v = verdicts.emplace(c, forbidden(c)).first;
        return v->second;
    };
    // A run of one colour from (x, y) on, `dx`/`dy` a step.
    const auto runs = [&](bool across) {
        const int lines = across ? a.Height() : a.Width(), length = across ? a.Width() : a.Height();
        for (int l = 0; l < lines; ++l) {
            int start = 0;
            while (start < length) {
                const auto at = [&](int k) {
                    return (across ? image.At(a.Left + k, a.Top + l) : image.At(a.Left + l, a.Top + k)) | 0xFF000000u;
                };
                const std::uint32_t c = at(start);
                int end = start + 1;
                while (end < length && at(end) == c) ++end;
                if (end - start >= minLength && isForbidden(c)) {
                    ColourArea line;
                    line.Colour = c;
                    line.Cells = end - start;
                    line.Where = across ? Box{a.Left + start, a.Top + l, a.Left + end, a.Top + l + 1}
                                        : Box{a.Left + l, a.Top + start, a.Left + l + 1, a.Top + end};
                    out.push_back(line);
                }
                start = end;
            }
        }
    };
    runs(true);
    runs(false);
    // Runs side by side, or a frame's sides meeting, are one line.
    JoinNear(out, 1);
    return out;
}

std::vector<Box> Groups(const Image& image, const Box& area, const std::function<bool(int x, int y)>& pick,
                        int join) {
    std::vector<Box> out;
    const Box a = Clip(image, area);
    for (int y = a.Top; y < a.Bottom; ++y)
        for (int x = a.Left; x < a.Right; ++x) {
            if (!pick(x, y)) continue;
            // Into the first group near enough, else a new one.
            bool joined = false;
            for (Box& g : out)
                if (Inflate(g, join, join).Contains(x, y)) {
                    g.Left = std::min(g.Left, x);
                    g.Top = std::min(g.Top, y);
                    g.Right = std::max(g.Right, x + 1);
                    g.Bottom = std::max(g.Bottom, y + 1);
                    joined = true;
                    break;
                }
            if (!joined) out.push_back(Box{x, y, x + 1, y + 1});
        }
    // Groups that grew into each other are one.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < out.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < out.size(); ++j)
                if (Overlaps(Inflate(out[i], join, join), out[j])) {
                    out[i] = Box{std::min(out[i].Left, out[j].Left), std::min(out[i].Top, out[j].Top),
                                 std::max(out[i].Right, out[j].Right), std::max(out[i].Bottom, out[j].Bottom)};
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
    return out;
}

std::vector<Box> Differences(const Image& a, const Image& b, const std::vector<Box>& ignore, int join) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return {Box{0, 0, std::max(a.Width(), b.Width()), std::max(a.Height(), b.Height())}};
    return Groups(
        a, Box{0, 0, a.Width(), a.Height()},
        [&](int x, int y) {
            if (Colour(a.At(x, y)) == Colour(b.At(x, y))) return false;
            for (const Box& i : ignore)
                if (i.Contains(x, y)) return false;
            return true;
        },
        join);
}

void MarkBox(Image& image, const Box& box, std::uint32_t pixel) {
    const Box b = Inflate(box, 2, 2);
    for (int y = b.Top; y < b.Bottom; ++y)
        for (int x = b.Left; x < b.Right; ++x) {
            if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) continue;
            const bool edge = x < b.Left + 2 || x >= b.Right - 2 || y < b.Top + 2 || y >= b.Bottom - 2;
            if (edge) image.At(x, y) = pixel;
        }
}

void Paste(Image& to, const Image& from, int x0, int y0) {
    for (int y = 0; y < from.Height(); ++y) {
        if (y0 + y < 0 || y0 + y >= to.Height()) continue;
        for (int x = 0; x < from.Width(); ++x) {
            if (x0 + x < 0 || x0 + x >= to.Width()) continue;
            to.At(x0 + x, y0 + y) = from.At(x, y) | 0xFF000000u;
        }
    }
}

Image Shrink(const Image& image, int factor) {
    if (factor <= 1) return image.Clone();
    const int w = std::max(1, image.Width() / factor), h = std::max(1, image.Height() / factor);
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const int sx = x * factor + dx, sy = y * factor + dy;
                    if (sx >= image.Width() || sy >= image.Height()) continue;
                    const std::uint32_t p = image.At(sx, sy);
                    r += R(p);
                    g += G(p);
                    b += B(p);
                    ++n;
                }
            out.At(x, y) = n ? Rgb(r / n, g / n, b / n) : Rgb(0, 0, 0);
        }
    return out;
}

Image ContactSheet(const std::string& title, const std::vector<Tile>& tiles, int width, int shrink) {
    constexpr int kGap = 16, kLabel = 20, kTitle = 40;
    constexpr std::uint32_t kPaper = 0xFF3A3A3Au, kInk = 0xFFF0F0F0u;
    std::vector<Image> small;
    for (const Tile& t : tiles) small.push_back(Shrink(t.Picture, shrink));
    // Shelf layout.
    struct Place {
        int X, Y;
    };
    std::vector<Place> places;
    int x = kGap, y = kTitle, shelf = 0, right = 0;
    for (const Image& s : small) {
        if (x > kGap && x + s.Width() > width - kGap) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        places.push_back(Place{x, y});
        right = std::max(right, x + s.Width());
        shelf = std::max(shelf, s.Height() + kLabel);
        // Room for the label too (8 pixels a letter at the labels' scale).
        const int label = 8 * static_cast<int>(tiles[places.size() - 1].Label.size());
        x += std::max(s.Width(), label) + kGap;
    }
    Image sheet(std::max(width, right + kGap), y + shelf + kGap);
    sheet.Fill(kPaper);
    // The sheet's letters are capitals only.
    auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    skin::DrawLabel(sheet, kGap, 12, upper(title), kInk, 3);
    for (std::size_t i = 0; i < small.size(); ++i) {
        skin::DrawLabel(sheet, places[i].X, places[i].Y + 4, upper(tiles[i].Label), kInk, 2);
        Paste(sheet, small[i], places[i].X, places[i].Y + kLabel);
    }
    return sheet;
}

}  // namespace kova::look
