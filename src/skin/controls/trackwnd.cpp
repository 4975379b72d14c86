#include "skin/controls/trackwnd.h"

#include <commctrl.h>

#include <algorithm>

#include "skin/controls/portable/smallgeometry.h"
#include "skin/core/dc/dcroutines.h"
#include "skin/core/model/skindata.h"
#include "skin/core/paint/portable/maskpaint.h"
#include "skin/core/portable/bitmaps.h"
#include "skin/core/portable/pixels.h"

namespace kova::skin {

bool TacTrackWnd::IsVertical() const { return (GetWindowLongA(WindowHandle, GWL_STYLE) & TBS_VERT) != 0; }

void TacTrackWnd::Prepare() {
    TsSkinManager* m = ActiveManager();
    TsCommonData& d = *CommonData;
    const TsSkinModel& skin = m->Model();
    const int state = Pressed ? 1 : 0;
    PixelBuffer32* cache = SectionOverParent(d, WindowHandle, skin, state);
    if (!cache) return;
    PixelBuffer32& px = *cache;
    TsParentImageInfo under;
    under.Bmp = &px;
    under.Ready = true;
    TrackIndex = skin.IndexOfSection("TRACKBAR");
    if (!skin.SectionIndexValid(TrackIndex)) return;
    const bool vertical = IsVertical();
    const LONG style = GetWindowLongA(WindowHandle, GWL_STYLE);

    // The channel; a vertical bar tells it with x and y exchanged.
    RECT ch{};
    SendMessageA(WindowHandle, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&ch));
    if (vertical) ch = RECT{ch.top, ch.left, ch.bottom, ch.right};
    if (const TsMaskData* channel = SectionMask(skin, "TRACKBAR", "SLIDERCHANNEL")) {
        if (!vertical) {
            const int hgt = std::max(ImageHeightOfMask(*channel) - 1, 0);
            const int top = (ch.top + ch.bottom - hgt) / 2;
            ch.top = top, ch.bottom = top + hgt;
        } else {
            const int wid = std::max(ImageWidthOfMask(*channel) - 1, 0);
            const int left = (ch.left + ch.right - wid) / 2;
            ch.left = left, ch.right = left + wid;
        }
        PaintBorderMask(px, TRect{ch.left, ch.top, ch.right, ch.bottom}, under, *channel, d.IsActiveState() ? 1 : 0,
                        false);
    }

    RECT thumb{};
    SendMessageA(WindowHandle, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const int thumbLen = vertical ? thumb.bottom - thumb.top : thumb.right - thumb.left;
    const int thumbThick = vertical ? thumb.right - thumb.left : thumb.bottom - thumb.top;
    if ((style & TBS_NOTICKS) == 0) {
        const int count = static_cast<int>(SendMessageA(WindowHandle, TBM_GETNUMTICS, 0, 0));
        const int start = vertical ? ch.top : ch.left;
        const int length = vertical ? ch.bottom - ch.top : ch.right - ch.left;
        const TTrackTicks ticks = TrackTickPositions(start, length, thumbLen, count);
        TickStep = ticks.Step;
        const TTickSides sides = TrackTickSides(vertical ? ch.left : ch.top, vertical ? ch.right : ch.bottom, thumbThick,
                                                vertical ? ch.right - ch.left : ch.bottom - ch.top, TickLength);
        const bool before = (style & (TBS_BOTH | TBS_TOP)) != 0;
        const bool after = (style & TBS_BOTH) != 0 || (style & TBS_TOP) == 0;
        const TsMaskData* image = SectionMask(skin, "TRACKBAR", vertical ? "TICKVERT" : "TICKHORZ");
        auto tick = [&](int along, int across) {
            const int x = vertical ? across : along, y = vertical ? along : across;
            if (image) {
                DrawMaskOver(px,
                         TPoint{vertical ? x : x - ImageWidthOfMask(*image), vertical ? y - ImageHeightOfMask(*image) : y},
                         state, *image);
                return;
            }
            // A small raised bar where the skin has no tick image.
            const int w = vertical ? TickLength : 2, h = vertical ? 2 : TickLength;
            FillRect32(px, TRect{x, y, x + w, y + h}, PixelOfColour(skin, 0xFFFFFF));
            FillRect32(px, TRect{x + w / 2, y + h / 2, x + w, y + h},
                       PixelOfColour(skin, static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW))));
        };
        for (int p : ticks.Positions) {
            if (before) tick(p, sides.BeforeStart);
            if (after) tick(p, sides.AfterStart);
        }
    }

    const TsMaskData* slider = vertical ? SectionMask(skin, "TRACKBAR", "SLIDERVMASK") : nullptr;
    if (!slider) slider = SectionMask(skin, "TRACKBAR", "SLIDERMASK");
    if (slider && thumb.right > thumb.left && thumb.bottom > thumb.top) {
        const int iw = ImageWidthOfMask(*slider), ih = ImageHeightOfMask(*slider);
        const int tw = thumb.right - thumb.left, th = thumb.bottom - thumb.top;
        const bool mirrored = (style & TBS_TOP) != 0 && (style & TBS_BOTH) == 0;
        const bool resized = thumbThick != 23 && (tw != iw || th != ih);
        if ((mirrored || resized) && iw >= 2 && ih >= 2 && tw >= 2 && th >= 2) {
            // The image is made for a thumb pointing down or right: drawn
            // on a copy of the background at its own size, mirrored for
            // ticks on the top or left, and fitted back into the thumb.
            PixelBuffer32 part = PixelsUnder(px, TRect{thumb.left, thumb.top, thumb.right, thumb.bottom});
            PixelBuffer32 work;
            if (tw != iw || th != ih)
                ResampleBitmap(part, iw, ih, rfBox, work);
            else
                work = part;
            auto mirror = [&](PixelBuffer32& b) {
                if (vertical) {
                    for (int y = 0; y < b.Height(); ++y) std::reverse(b.ScanLine(y), b.ScanLine(y) + b.Width());
                } else {
                    for (int y = 0; y < b.Height() / 2; ++y)
                        std::swap_ranges(b.ScanLine(y), b.ScanLine(y) + b.Width(), b.ScanLine(b.Height() - 1 - y));
                }
            };
            if (mirrored) mirror(work);
            DrawMaskOver(work, TPoint{0, 0}, state, *slider);
            if (mirrored) mirror(work);
            PixelBuffer32 back;
            if (tw != iw || th != ih)
                ResampleBitmap(work, tw, th, rfBox, back);
            else
                back = std::move(work);
            CopyPixelsUnder(px, TRect{thumb.left, thumb.top, thumb.left + tw, thumb.top + th}, back,
                            TPoint{-thumb.left, -thumb.top});
        } else {
            DrawMaskOver(px, TPoint{(thumb.left + thumb.right - iw) / 2, (thumb.top + thumb.bottom - ih) / 2}, state, *slider);
        }
    }

    if (!IsWindowEnabled(WindowHandle)) {
        TsParentImageInfo bg;
        ParentImageInfoOfWnd(WindowHandle, bg);
        PaintDisabledLook(px, 1, static_cast<TColor>(skin.ColorToRGB(skin.GlobalInfoColor())), bg, TPoint{0, 0});
    }
    d.BGChanged = false;
}

void TacTrackWnd::Paint(HDC given) {
    const TGivenOrOwnDC target(given, WindowHandle, TOwnDC::Paint);
    HDC dc = target.Get();
    if (!dc) return;
    TsCommonData& d = *CommonData;
    d.Updating = d.IsUpdating();
    if (d.Updating) return;
    if (!given && !IsWindowVisible(WindowHandle)) return;
    Prepare();
    CopyWholeCache(dc, d);
}

void TacTrackWnd::WndProc(TMessage& m) {
    if (PassedUnskinned(*this, m)) return;
    switch (m.Msg) {
        case WM_LBUTTONDOWN:
            Pressed = true;
            TacMainWnd::WndProc(m);
            return;
        case WM_LBUTTONUP:
            Pressed = false;
            TacMainWnd::WndProc(m);
            return;
        case WM_NCPAINT:
        case WM_ERASEBKGND:
            m.Result = m.Msg == WM_ERASEBKGND ? 1 : 0;
            return;
        case WM_PAINT:
            Paint(reinterpret_cast<HDC>(m.WParam));
            m.Result = 0;
            return;
        default:
            TacMainWnd::WndProc(m);
    }
}

}  // namespace kova::skin
