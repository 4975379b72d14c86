#include "skin/controls/transpanelwnd.h"

#include "skin/core/dc/dcroutines.h"

namespace kova::skin {

void TacTransPanelWnd::PaintFromMessage(TMessage& m) {
    GetWndGeometry(WindowHandle, ParentHandle, WindowRect, PosInParent, WindowSize, ParentWindowRect);
    const TGivenOrOwnDC target(reinterpret_cast<HDC>(m.WParam), WindowHandle, TOwnDC::Client);
    HDC dc = target.Get();
    if (!dc) return;
    TsCommonData& d = *CommonData;
    d.BGChanged = true;
    const TLife life = Life();
    SendSkinCommand(WindowHandle, 23, 0);
    if (!life.Alive() || !d.CacheBmp || d.CacheBmp->Width() == 0) return;
    const TSavedDC saved(dc);
    ExcludeVisibleChildren(WindowHandle, dc);
    CopyWholeCache(dc, d);
}

void TacTransPanelWnd::WndProc(TMessage& m) {
    if (PassedUnskinned(*this, m)) return;
    switch (m.Msg) {
        case WM_ERASEBKGND:
            PaintFromMessage(m);
            m.Result = 1;
            return;
        case WM_NCPAINT:
            m.Result = 0;
            return;
        default:
            TacMainWnd::WndProc(m);
    }
}

}  // namespace kova::skin
