#include "skin/controls/spinwnd.h"

#include <commctrl.h>

#include "skin/controls/portable/smallgeometry.h"
#include "skin/core/dc/dcroutines.h"
#include "skin/core/model/skindata.h"
#include "skin/core/paint/portable/maskpaint.h"
#include "skin/core/skinmessage.h"

namespace kova::skin {

namespace {

bool CursorInside(HWND wnd, POINT& client) {
    GetCursorPos(&client);
    ScreenToClient(wnd, &client);
    RECT r{};
    GetClientRect(wnd, &r);
    return PtInRect(&r, client) != 0;
}

}  // namespace

bool TacSpinWnd::IsVertical() const { return (GetWindowLongA(WindowHandle, GWL_STYLE) & UDS_HORZ) == 0; }

void TacSpinWnd::Redraw() { RedrawWindow(WindowHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME); }

void TacSpinWnd::Prepare() {
    TsSkinManager* m = ActiveManager();
    TsCommonData& d = *CommonData;
    const TsSkinModel& skin = m->Model();
    PixelBuffer32* cache = CacheOverParent(d, WindowHandle, skin);
    if (!cache) return;
    PixelBuffer32& px = *cache;
    const bool vertical = IsVertical();
    const TSpinHalves h = SpinHalves(px.Width(), px.Height(), vertical, LeftOffset);
    const char* arrows[2] = {vertical ? "SCROLLBTNTOP" : "SCROLLBTNLEFT", vertical ? "SCROLLBTNBOTTOM" : "SCROLLBTNRIGHT"};
    const TRect halves[2] = {h.First, h.Second};
    const int states[2] = {FirstState, SecondState};
    for (int i = 0; i < 2; ++i) {
        const TRect r = halves[i];
        if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
        // Each half over the background alone, not over the other half.
        PixelBuffer32 half = PixelsUnder(px, r);
        PaintSectionOver(d, half, states[i]);
        if (const TsMaskData* glyph = SectionMask(skin, arrows[i], "GLYPHMASK"))
            DrawMaskOver(half,
                     TPoint{(half.Width() - ImageWidthOfMask(*glyph)) / 2, (half.Height() - ImageHeightOfMask(*glyph)) / 2},
                     states[i], *glyph);
        // The shared middle line belongs to the first half.
        const int fromY = i == 1 && vertical ? std::max(h.First.Bottom - r.Top, 0) : 0;
        const int fromX = i == 1 && !vertical ? std::max(h.First.Right - r.Left, 0) : 0;
        CopyPixelsUnder(px, TRect{r.Left + fromX, r.Top + fromY, r.Right, r.Bottom}, half, TPoint{-r.Left, -r.Top});
    }
    d.BGChanged = false;
}

void TacSpinWnd::Paint(HDC given) {
    POINT p{};
    const bool inside = CursorInside(WindowHandle, p);
    const SIZE s = WindowSizeOf(WindowHandle);
    SpinHalfStates(SpinHalves(s.cx, s.cy, IsVertical(), LeftOffset), inside, TPoint{p.x, p.y}, MouseDown, FirstState,
                   SecondState);
    const TGivenOrOwnDC target(given, WindowHandle, TOwnDC::Paint);
    HDC dc = target.Get();
    if (!dc) return;
    TsCommonData& d = *CommonData;
    d.Updating = d.IsUpdating();
    if (d.Updating) return;
    d.BGChanged = true;
    Prepare();
    if (!d.CacheBmp || d.CacheBmp->Width() == 0) return;
    const int from = IsVertical() ? 0 : LeftOffset;
    CopyBufferToDC(dc, 0, 0, d.CacheBmp->Pixels(), RECT{from, 0, s.cx, s.cy});
}

void TacSpinWnd::WndProc(TMessage& m) {
    // A section the skin lacks: the up-down takes the button's look.
    if (TsSkinManager* mgr = ActiveManager(); mgr && !mgr->Model().SectionIndexValid(mgr->Model().IndexOfSection(CommonData->SkinSection()))) {
        CommonData->SetSkinSection("BUTTON");
        CommonData->ReadSkinIndexes();
    }
    if (PassedUnskinned(*this, m)) return;
    if (IsSkinCommand(m) && SkinSubCode(m.WParam) == scHotLeave) Redraw();
    const TLife life = Life();
    switch (m.Msg) {
        case WM_PAINT:
            Paint(reinterpret_cast<HDC>(m.WParam));
            m.Result = 0;
            return;
        case WM_ERASEBKGND:
        case WM_NCPAINT:
            m.Result = 0;
            return;
        case WM_LBUTTONDOWN:
            MouseDown = true;
            TacMainWnd::WndProc(m);
            if (life.Alive()) Redraw();
            return;
        case WM_LBUTTONUP:
            MouseDown = false;
            TacMainWnd::WndProc(m);
            if (life.Alive()) Redraw();
            return;
        case WM_LBUTTONDBLCLK:
            TacMainWnd::WndProc(m);
            if (!life.Alive()) return;
            MouseDown = true;
            Redraw();
            MouseDown = false;
            return;
        case WM_MOUSELEAVE:
            InvalidateRect(WindowHandle, nullptr, FALSE);
            TacMainWnd::WndProc(m);
            return;
        case WM_MOUSEMOVE: {
            TacMainWnd::WndProc(m);
            if (!life.Alive()) return;
            // The leave must reach us even when the control does not ask
            // for it, or the last half stays hot.
            TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, WindowHandle, 0};
            TrackMouseEvent(&t);
            Redraw();
            return;
        }
        default:
            TacMainWnd::WndProc(m);
    }
}

}  // namespace kova::skin
