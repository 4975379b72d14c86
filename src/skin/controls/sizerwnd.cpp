#include "skin/controls/sizerwnd.h"

#include <algorithm>

#include "skin/core/dc/dcroutines.h"
#include "skin/core/model/skindata.h"
#include "skin/core/paint/portable/maskpaint.h"

namespace kova::skin {

void TacSizerWnd::Paint(HDC dc) {
    TsSkinManager* m = ActiveManager();
    if (!m) return;
    const TsSkinModel& skin = m->Model();
    const int grip = skin.ConstData().GripImage;
    if (!skin.MaskIndexValid(grip)) return;
    const SIZE s = WindowSizeOf(WindowHandle);
    if (s.cx <= 0 || s.cy <= 0) return;
    PixelBuffer32 px(s.cx, s.cy);
    FillFromParent(px, WindowHandle, POINT{0, 0}, skin);
    const TsMaskData& mask = skin.Masks()[static_cast<std::size_t>(grip)];
    const int w = static_cast<int>(s.cx), h = static_cast<int>(s.cy);
    DrawMaskOver(px, TPoint{std::max(w - ImageWidthOfMask(mask), 0), std::max(h - ImageHeightOfMask(mask), 0)}, 0, mask);
    CopyBufferToDC(dc, 0, 0, px, RECT{0, 0, s.cx, s.cy});
}

void TacSizerWnd::WndProc(TMessage& m) {
    if (PassedUnskinned(*this, m)) return;
    switch (m.Msg) {
        case WM_PAINT: {
            // WM_PRINT comes this way with its DC.
            const TGivenOrOwnDC target(reinterpret_cast<HDC>(m.WParam), WindowHandle, TOwnDC::Paint);
            if (target.Get()) Paint(target.Get());
            m.Result = 0;
            return;
        }
        case WM_ERASEBKGND:
            m.Result = 1;
            return;
        case WM_NCPAINT:
            m.Result = 0;
            return;
        case WM_NCHITTEST: {
            const TLife life = Life();
            TacMainWnd::WndProc(m);
            if (!life.Alive()) return;
            if (DefaultManager && IsWindowEnabled(WindowHandle)) DefaultManager->SetHotControl(nullptr);
            m.Result = HTBOTTOMRIGHT;
            return;
        }
        default:
            TacMainWnd::WndProc(m);
    }
}

}  // namespace kova::skin
