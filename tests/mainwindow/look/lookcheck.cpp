#include "look/lookcheck.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace kova::look {

namespace {

std::uint32_t RgbOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Inside(const RECT& inner, const RECT& outer, int slack) {
    return inner.left >= outer.left - slack && inner.top >= outer.top - slack && inner.right <= outer.right + slack &&
           inner.bottom <= outer.bottom + slack;
}

std::string Quote(const std::string& s) {
    std::string t = s.size() > 60 ? s.substr(0, 57) + "..." : s;
    for (char& c : t)
        if (c == '\r' || c == '\n') c = ' ';
    return "\"" + t + "\"";
}

std::string Ratio(double r) {
    char s[32];
    std::snprintf(s, sizeof s, "%.2f:1", r);
    return s;
}

}  // namespace

Box ToBox(const RECT& r, POINT origin) {
    return Box{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

std::string TColourRules::ForeignName(std::uint32_t rgb) const {
    rgb &= 0xFFFFFFu;
    if (Skin.count(rgb)) return "";
    for (const Named& n : Foreign)
        if (n.Colours.count(rgb)) return n.Name;
    if (!Fills.empty() && !IsBlendOf(Fills, rgb)) return "a colour the skin does not paint";
    return "";
}

TColourRules::Named SystemColours() {
    TColourRules::Named n{"a system colour", {}};
    for (int i : {COLOR_BTNFACE, COLOR_WINDOW, COLOR_3DLIGHT, COLOR_3DSHADOW, COLOR_3DHILIGHT, COLOR_3DDKSHADOW,
                  COLOR_HIGHLIGHT, COLOR_ACTIVECAPTION, COLOR_INACTIVECAPTION, COLOR_GRADIENTACTIVECAPTION,
                  COLOR_GRADIENTINACTIVECAPTION, COLOR_MENU, COLOR_MENUBAR, COLOR_MENUHILIGHT, COLOR_INFOBK,
                  COLOR_APPWORKSPACE, COLOR_SCROLLBAR, COLOR_WINDOWFRAME, COLOR_ACTIVEBORDER, COLOR_INACTIVEBORDER})
        n.Colours.insert(RgbOf(GetSysColor(i)));
    return n;
}

TColourRules::Named Black() { return TColourRules::Named{"black", {0}}; }

std::vector<TFinding> Judge(const Image& shot, POINT origin, RECT frame, const TSurvey& survey,
                            const TColourRules& colours, const Image& covered, std::uint32_t desktop) {
    std::vector<TFinding> out;
    // Around the frame a shadow at most: nothing brighter than the desktop.
    const Box inner = ToBox(frame, origin);
    const double under = Luminance(desktop) + 0.01;
    for (const Box& b : Groups(shot, Box{0, 0, shot.Width(), shot.Height()}, [&](int x, int y) {
             return !inner.Contains(x, y) && covered.At(x, y) != 0 && Luminance(shot.At(x, y)) > under;
         })) {
        const RECT where{b.Left + origin.x, b.Top + origin.y, b.Right + origin.x, b.Bottom + origin.y};
        out.push_back(TFinding{"painted by the skin",
                               "beside the window's frame, where only its shadow belongs, " +
                                   DescribeColour(shot.At(b.Left, b.Top)) + " and more over the desktop's " +
                                   DescribeColour(desktop),
                               where});
    }
    // Readable: the contrast a text reaches against what lies around it.
    for (const TSurveyText& t : survey.Texts) {
        const double needed = t.Disabled ? 3.0 : 4.5;
        const TextReading r = ReadText(shot, ToBox(t.Area, origin), t.Solid, t.Coverage);
        if (r.ContrastRatio >= needed) continue;
        out.push_back(TFinding{"readable",
                               t.Where + " " + Quote(t.Text) + (t.Disabled ? " (disabled)" : "") + " reads " +
                                   Ratio(r.ContrastRatio) + " (needs " + Ratio(needed) + "): " +
                                   DescribeColour(r.Ink) + " on " + DescribeColour(r.Background),
                               t.Area});
    }
    // Not cut: the whole text inside the room its control gives it.
    for (const TSurveyText& t : survey.Texts) {
        if (Empty(t.Has) || Inside(t.Needs, t.Has, 1)) continue;
        char room[128];
        std::snprintf(room, sizeof room, " needs %ldx%ld, has %ldx%ld", t.Needs.right - t.Needs.left,
                      t.Needs.bottom - t.Needs.top, t.Has.right - t.Has.left, t.Has.bottom - t.Has.top);
        out.push_back(TFinding{"not cut", t.Where + " " + Quote(t.Text) + room, t.Needs});
    }
    // Not on another: texts of two controls lying on each other.
    for (std::size_t i = 0; i < survey.Texts.size(); ++i)
        for (std::size_t j = i + 1; j < survey.Texts.size(); ++j) {
            const TSurveyText &a = survey.Texts[i], &b = survey.Texts[j];
            if (a.Where == b.Where || a.Where.rfind(b.Where, 0) == 0 || b.Where.rfind(a.Where, 0) == 0) continue;
            RECT both{};
            RECT na = a.Needs, nb = b.Needs;
            InflateRect(&na, -1, -1);
            InflateRect(&nb, -1, -1);
            if (!IntersectRect(&both, &na, &nb)) continue;
            out.push_back(TFinding{"not on another", a.Where + " " + Quote(a.Text) + " lies on " + b.Where + " " +
                                                         Quote(b.Text),
                                   both});
        }
    for (const std::string& p : survey.Placement)
        out.push_back(TFinding{p.find(" lies on ") != std::string::npos ? "not on another" : "not cut", p, RECT{}});
    // Painted by the skin: no area of a colour the skin does not paint and
    // the system, the skin before or nothing (black) would show.
    std::vector<Box> own;
    for (const TSurveyArea& a : survey.Own) own.push_back(ToBox(a.Where, origin));
    const auto areas = ForbiddenAreas(shot, ToBox(frame, origin),
                                      [&](std::uint32_t c) { return !colours.ForeignName(c).empty(); });
    std::vector<Box> reported;
    for (const ColourArea& a : areas) {
        bool allowed = false;
        for (const Box& o : own) allowed = allowed || Overlaps(o, a.Where);
        if (allowed) continue;
        reported.push_back(a.Where);
        const RECT where{a.Where.Left + origin.x, a.Where.Top + origin.y, a.Where.Right + origin.x,
                         a.Where.Bottom + origin.y};
        out.push_back(TFinding{"painted by the skin",
                               "an area of " + colours.ForeignName(a.Colour) + " " + DescribeColour(a.Colour) + " at " +
                                   Describe(Box{where.left, where.top, where.right, where.bottom}),
                               where});
    }
    // Nor a line of a colour that shows what else painted it (the system,
    // the skin before, nothing): the system's frame, edge or column beside
    // what the skin painted is too thin for an area. A thin line of the
    // skin's own blends (a glyph's stroke) is no finding.
    const auto named = [&](std::uint32_t c) {
        c &= 0xFFFFFFu;
        if (colours.Skin.count(c)) return false;
        for (const TColourRules::Named& n : colours.Foreign)
            if (n.Colours.count(c)) return true;
        return false;
    };
    const auto lines = ForbiddenLines(shot, ToBox(frame, origin), named);
    for (const ColourArea& l : lines) {
        bool allowed = false;
        for (const Box& o : own) allowed = allowed || Overlaps(o, l.Where);
        for (const Box& r : reported) allowed = allowed || Overlaps(r, l.Where);
        if (allowed) continue;
        const RECT where{l.Where.Left + origin.x, l.Where.Top + origin.y, l.Where.Right + origin.x,
                         l.Where.Bottom + origin.y};
        out.push_back(TFinding{"painted by the skin",
                               "a line of " + colours.ForeignName(l.Colour) + " " + DescribeColour(l.Colour) + " at " +
                                   Describe(Box{where.left, where.top, where.right, where.bottom}),
                               where});
    }
    // See-through: a transparent label shows its parent's pixels round it.
    for (const TSurveyArea& l : survey.SeeThrough) {
        const Box inside = ToBox(l.Where, origin);
        double shareIn = 0;
        const std::uint32_t in = CommonColour(shot, inside, &shareIn);
        // Its parent's colour just left and right of it.
        double shareOut = 0;
        const Box left{inside.Left - 3, inside.Top, inside.Left - 1, inside.Bottom};
        const Box right{inside.Right + 1, inside.Top, inside.Right + 3, inside.Bottom};
        double shareLeft = 0, shareRight = 0;
        const std::uint32_t cl = CommonColour(shot, left, &shareLeft), cr = CommonColour(shot, right, &shareRight);
        const std::uint32_t around = shareLeft >= shareRight ? cl : cr;
        shareOut = std::max(shareLeft, shareRight);
        if (shareIn < 0.5 || shareOut < 0.8 || (in & 0xFFFFFF) == (around & 0xFFFFFF)) continue;
        out.push_back(TFinding{"see-through", l.Why + " shows " + DescribeColour(in) + " over its parent's " +
                                                  DescribeColour(around),
                               l.Where});
    }
    return out;
}

std::string Report(const std::vector<TFinding>& findings) {
    std::ostringstream out;
    for (const TFinding& f : findings) {
        out << "  [" << f.Rule << "] " << f.What;
        if (!Empty(f.Where))
            out << " at (" << f.Where.left << "," << f.Where.top << ")-(" << f.Where.right << "," << f.Where.bottom
                << ")";
        out << "\n";
    }
    return out.str();
}

Image Marked(const Image& shot, POINT origin, const std::vector<TFinding>& findings) {
    Image out = shot.Clone();
    for (const TFinding& f : findings)
        if (!Empty(f.Where)) MarkBox(out, ToBox(f.Where, origin), 0xFFFF00FFu);
    return out;
}

}  // namespace kova::look
