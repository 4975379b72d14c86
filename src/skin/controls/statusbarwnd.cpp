#include "skin/controls/statusbarwnd.h"

#include <commctrl.h>

#include <algorithm>

#include "skin/controls/portable/smallgeometry.h"
#include "skin/core/dc/dcroutines.h"
#include "skin/core/model/skindata.h"
#include "skin/core/paint/portable/maskpaint.h"
#include "skin/core/paint/portable/skinitem.h"
#include "skin/core/paint/portable/textpaint.h"
#include "skin/core/vclutils.h"

namespace kova::skin {

TacStatusBarWnd::TacStatusBarWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section)
    : TacMainWnd(wnd, skinData, manager, section.empty() ? std::string("STATUSBAR") : section) {
    if (CommonData->SkinSection().empty()) {
        CommonData->SetSkinSection("STATUSBAR");
        CommonData->ReadSkinIndexes();
    }
    // A native bar (no framework object) shows no panel texts.
    StatusBar = dynamic_cast<TStatusBar*>(CommonData->OwnerControl);
}

std::string TacStatusBarWnd::PanelText(int index, bool simple) const {
    if (!StatusBar) return {};
    // The system's bar answers WM_GETTEXT with its first part, not with
    // the simple text: the framework object tells it.
    if (simple) return StatusBar->SimpleText();
    if (StatusBar->PanelCount() == 0) return StatusBar->SimpleText();
    return index >= 0 && index < StatusBar->PanelCount() ? StatusBar->Panels(index)->Text() : std::string();
}

void TacStatusBarWnd::PaintPanel(int index, TRect r, bool simple, int count) {
    PaintPanelFrame(index, r, simple, count);
    if (!StatusBar) return;
    TsCommonData& d = *CommonData;
    HDC dc = d.CacheBmp->Canvas()->Handle();
    const bool valid = !simple && index >= 0 && index < StatusBar->PanelCount();
    TStatusPanel* panel = valid ? StatusBar->Panels(index) : nullptr;
    if (panel && panel->Style() == psOwnerDraw) {
        if (StatusBar->OnDrawPanel) {
            GdiFlush();
            const TCanvasLease lease(*StatusBar->Canvas(), dc);
            StatusBar->OnDrawPanel(StatusBar, panel, RECT{r.Left, r.Top, r.Right, r.Bottom});
            GdiFlush();
        }
    }
    const TRect room = StatusPanelTextRect(r);
    const std::string full = PanelText(index, simple);
    if (full.empty() || room.Right <= room.Left) return;
    const TsSkinModel& skin = ActiveManager()->Model();
    const TSelection font(dc, StatusBar->Font()->Handle());
    const std::string text = CutTextToWidth(full, room.Right - room.Left, [dc](const std::string& t) {
        SIZE sz{};
        GetTextExtentPoint32A(dc, t.c_str(), static_cast<int>(t.size()), &sz);
        return static_cast<int>(sz.cx);
    });
    const TsGeneralData* sec = d.Section();
    const TColor colour = sec ? static_cast<TColor>(skin.ColorToRGB(sec->FontColors[0])) : 0;
    SetTextColor(dc, colour & 0xFFFFFF);
    SetBkMode(dc, TRANSPARENT);
    const TAlignment a = panel ? panel->Alignment() : taLeftJustify;
    const UINT align = a == taCenter ? DT_CENTER : a == taRightJustify ? DT_RIGHT : DT_LEFT;
    RECT tr{room.Left, room.Top, room.Right, room.Bottom};
    GdiFlush();
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &tr, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | align);
    GdiFlush();
}

void TacStatusBarWnd::PaintPanelFrame(int index, TRect r, bool simple, int count) {
    TsSkinManager* m = ActiveManager();
    TsCommonData& d = *CommonData;
    const TsSkinModel& skin = m->Model();
    if (!skin.SectionIndexValid(d.SkinIndex)) return;
    PixelBuffer32& px = d.CacheBmp->Pixels();
    TsParentImageInfo under;
    under.Bmp = &px;
    under.Ready = true;
    const int frameIndex = skin.IndexOfMask(d.SkinIndex, d.SkinSection(), "STATUSPANELMASK");
    if (skin.MaskIndexValid(frameIndex)) {
        const TRect where = simple ? TRect{0, 0, px.Width(), px.Height()} : r;
        PaintBorderMask(px, where, under, skin.Masks()[static_cast<std::size_t>(frameIndex)], 0, false);
        return;
    }
    if (simple || index >= count - 1) return;
    const int divider = skin.IndexOfSection("DIVIDER");
    const int dividerMask = skin.IndexOfMask(divider, "DIVIDER", "BORDERSMASK");
    if (!skin.SectionIndexValid(divider) || !skin.MaskIndexValid(dividerMask)) return;
    const TsMaskData& dm = skin.Masks()[static_cast<std::size_t>(dividerMask)];
    const int w = std::max(2, static_cast<int>(dm.MarginLeft) + static_cast<int>(dm.MarginRight));
    // Down the client area, one pixel in from its top and bottom.
    const int top = client_.top + 1;
    const int h = client_.bottom - client_.top - 2;
    const int x0 = r.Right - w;
    if (h <= 0 || x0 < 0) return;
    PixelBuffer32 piece = PixelsUnder(px, TRect{x0, top, x0 + w, top + h});
    TsParentImageInfo bg = under;
    bg.X = x0, bg.Y = top;
    PaintSkinItem(piece, skin, divider, bg, 0, TRect{0, 0, w, h}, TPoint{0, 0});
    CopyPixelsUnder(px, TRect{x0, top, x0 + w, top + h}, piece, TPoint{-x0, -top});
}

void TacStatusBarWnd::PrepareCache() {
    TsSkinManager* m = ActiveManager();
    TsCommonData& d = *CommonData;
    PixelBuffer32* cache = SectionOverParent(d, WindowHandle, m->Model(), 0);
    if (!cache) return;
    // The cache spans the window; the panels lie in the client area,
    // inside a framework bar's border band.
    client_ = GetClientRectInWindow(WindowHandle);
    const int cx = client_.left, cy = client_.top;
    const bool simple = SendMessageA(WindowHandle, SB_ISSIMPLE, 0, 0) == 1;
    if (simple) {
        PaintPanel(-1, TRect{cx, cy + 1, client_.right - 1, client_.bottom - 1}, true, 0);
    } else {
        const int count = static_cast<int>(SendMessageA(WindowHandle, SB_GETPARTS, 0, 0));
        for (int i = 0; i < count; ++i) {
            RECT r{};
            if (!SendMessageA(WindowHandle, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
            PaintPanel(i, TRect{cx + r.left + 1, cy + r.top + 1, cx + r.right - 1, cy + r.bottom - 1}, false, count);
        }
    }
    d.BGChanged = false;
}

void TacStatusBarWnd::PaintBar(HDC given, bool whole) {
    const TGivenOrOwnDC target(given, WindowHandle, TOwnDC::Window);
    HDC dc = target.Get();
    if (!dc) return;
    if (target.IsOwn()) whole = true;
    PrepareCache();
    const TsCommonData& d = *CommonData;
    if (!d.CacheBmp || d.CacheBmp->Width() == 0) return;
    if (whole) {
        CopyWholeCache(dc, d);
        return;
    }
    CopyBufferToDC(dc, 0, 0, d.CacheBmp->Pixels(), client_);
}

void TacStatusBarWnd::PaintBorders(HDC given) {
    if (!StatusBar || StatusBar->BorderWidth() <= 0) return;
    TsCommonData& d = *CommonData;
    if (d.BGChanged || !d.CacheBmp || d.CacheBmp->Width() == 0) PrepareCache();
    CopyCacheAround(WindowHandle, d, GetClientRectInWindow(WindowHandle), given);
}

void TacStatusBarWnd::WndProc(TMessage& m) {
    if (PassedUnskinned(*this, m)) return;
    switch (m.Msg) {
        case WM_PAINT: {
            if (HDC given = reinterpret_cast<HDC>(m.WParam)) {
                PaintBar(given, false);
                return;
            }
            // All painting happens on erase.
            PaintAllOnErase(WindowHandle);
            m.Result = 0;
            return;
        }
        case WM_ERASEBKGND:
        case WM_PRINT:
            PaintBar(reinterpret_cast<HDC>(m.WParam), m.Msg == WM_PRINT);
            m.Result = 1;
            return;
        case WM_NCPAINT:
            // Only a framework bar has borders of its own to paint.
            if (!PaintingSuspended()) PaintBorders(nullptr);
            m.Result = 0;
            return;
        default:
            break;
    }
    const TLife life = Life();
    TacMainWnd::WndProc(m);
    if (life.Alive() && m.Msg == WM_SIZE) RedrawWindow(WindowHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

}  // namespace kova::skin
