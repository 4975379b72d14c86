// The composition of a skinned form's window image into its skin record's
// cache: background and border, title section, icon, title bar, caption
// text and added title, then the title buttons. Only a cache marked changed
// is painted again; everything else the message handling shows comes from
// the cache as it is.
#include "skin/forms/framepaint.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/handles.h"
#include "skin/core/dc/dcpaint.h"
#include "skin/core/dc/dcroutines.h"
#include "skin/core/dc/textdraw.h"
#include "skin/core/paint/portable/maskpaint.h"
#include "skin/core/paint/portable/skinitem.h"
#include "skin/core/portable/animframes.h"
#include "skin/core/portable/pixels.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinmessage.h"
#include "skin/core/sysutils.h"
#include "skin/core/vclutils.h"
#include "skin/forms/borderform.h"
#include "skin/forms/formhelpers.h"
#include "skin/forms/mdiform.h"
#include "skin/forms/menuline.h"
#include "skin/forms/provider.h"
#include "skin/forms/titlebuttons.h"
#include "skin/forms/titleitems.h"

namespace kova::skin {

namespace {

// Provider states under which the cache is left as it is.
constexpr std::uint32_t kTranslucentMoving = 0x80;
constexpr std::uint32_t kShowOrCloseAnimation = 0x200;
constexpr UINT kCaptionTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
// The framework's "no colour" and "window text" colours.
constexpr TColor kNoColour = 0x1FFFFFFF;
constexpr TColor kWindowTextColour = 0xFF000008;

int StateOf(const TsGeneralData& s, bool active) { return std::max(0, std::min<int>(active ? 1 : 0, s.States - 1)); }

TRect ToTRect(const RECT& r) { return TRect{r.left, r.top, r.right, r.bottom}; }

SIZE TextExtent(HDC dc, HFONT font, const std::string& text) {
    SIZE size{};
    if (text.empty() || !font) return size;
    TSelection select(dc, font);
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

// The geometry every step of one composition shares.
struct TFrameGeometry {
    RECT Ext{};
    int BW = 0, BWS = 0, CaptionH = 0, TitleBottom = 0, W = 0, H = 0;
    RECT R{};
    // The border window shows the skin's border picture as the whole frame.
    bool BorderMode1 = false;
};

TFrameGeometry FrameGeometry(TsSkinProvider& p, const TsSkinModel& model) {
    TFrameGeometry g;
    const HWND wnd = p.Form->Handle();
    g.Ext = p.GetExtBorderMargins();
    g.BW = p.BorderForm ? 0 : GetBorderWidth(wnd, nullptr, true);
    g.BWS = GetBorderWidth(wnd, p.BorderForm, true);
    g.CaptionH = p.CaptionHeight(true);
    g.TitleBottom = g.BW + g.CaptionH + g.Ext.top;
    g.W = FormWidth(p);
    g.H = FormHeight(p);
    g.R = RECT{g.Ext.left, g.Ext.top, g.W - g.Ext.right, g.H - g.Ext.bottom};
    g.BorderMode1 = p.BorderForm && model.FrameIsBorderPicture();
    return g;
}

void PaintFormTitle(TsSkinProvider& p, const TsSkinModel& model, const TFrameGeometry& g, TsParentImageInfo& bg) {
    if (g.CaptionH == 0 || !p.DrawNonClientArea) return;
    Bitmap32& cache = p.SkinData->CacheBmp->Pixels();
    const int title = p.GetTitleIndex();
    if (model.SectionIndexValid(title) && !g.BorderMode1) {
        const TsGeneralData& s = model.Sections()[static_cast<std::size_t>(title)];
        RECT r{g.R.left, g.R.top, g.R.right, g.TitleBottom};
        if (IconicNotMain(p)) r = g.R;
        PaintSkinItem(cache, model, title, bg, StateOf(s, p.FormActive), ToTRect(r), TPoint{0, 0});
    }
    p.PaintTitleIcon(*p.SkinData->CacheBmp);
    if (StdButtonCount(p) > 0 && model.SectionIndexValid(p.SkinData->SkinIndex)) {
        const TsGeneralData& form = model.Sections()[static_cast<std::size_t>(p.SkinData->SkinIndex)];
        const int bar = model.IndexOfMask(p.SkinData->SkinIndex, form.SectionName, "TITLEBAR");
        if (model.MaskIndexValid(bar)) {
            const TsMaskData& mask = model.Masks()[static_cast<std::size_t>(bar)];
            const int left = FormWidth(p) - (2 * ImageWidthOfMask(mask) + TitleButtonsWidth(p));
            PaintBorderMask(cache, TRect{left, 0, cache.Width(), g.CaptionH + g.BW}, bg, mask,
                            StateOf(form, p.FormActive), false);
        }
    }
}

TColor SectionFontColour(const TsSkinModel& model, int section, bool hot) {
    if (!model.SectionIndexValid(section)) return 0;
    const TsGeneralData& s = model.Sections()[static_cast<std::size_t>(section)];
    return static_cast<TColor>(model.ColorToRGB(hot ? s.HotFontColors[0] : s.FontColors[0])) & 0xFFFFFF;
}

void PaintCaptionText(TsSkinProvider& p, const TsSkinModel& model, const TFrameGeometry& g) {
    if (g.CaptionH == 0 || !p.DrawNonClientArea) return;
    TBitmap& bitmap = *p.SkinData->CacheBmp;
    Bitmap32& cache = bitmap.Pixels();
    const TsSkinData& sd = model.SkinData();
    const HWND wnd = p.Form->Handle();
    const bool zoomed = IsZoomed(wnd) != 0;
    const int captionSection = p.CaptionIndex;
    RECT tr{};
    tr.left = g.BWS + (p.ShowsAppIcon() ? p.IconRect().right - p.IconRect().left : 0) + 4 + sd.BILeftMargin +
              g.Ext.left + (model.SectionIndexValid(captionSection) ? 2 : 0);
    tr.right = cache.Width() - TitleButtonsWidth(p) - 12 - g.Ext.right;
    tr.top = zoomed ? (p.BorderForm ? g.Ext.top + 1 : 3) : g.Ext.top + 2;
    tr.bottom = g.TitleBottom;
    if (p.BorderForm) {
        int dy = sd.CenterOffset;
        const int maxHeight = sd.MaxHeight;
        if (zoomed && maxHeight != 0 && maxHeight != sd.TitleHeight) dy += (sd.TitleHeight - maxHeight) / 2;
        OffsetRect(&tr, 0, dy);
    }
    if (tr.right <= tr.left || tr.bottom <= tr.top) return;

    TacAddedTitle& added = *p.AddedTitle();
    GdiFlush();
    HDC dc = bitmap.Canvas()->Handle();
    HFONT addedFont = added.Font()->Handle();
    SIZE addedSize = added.Text().empty() ? SIZE{} : TextExtent(dc, addedFont, added.Text());
    const int addedWidth = addedSize.cx;
    TGdiObject<HFONT> captionFont(CreateCaptionFont());
    SIZE main{};
    std::string text;
    if (added.ShowMainCaption()) {
        text = p.Form->Caption();
        main = TextExtent(dc, captionFont.Get(), text);
        if (main.cy == 0) main.cy = TextExtent(dc, captionFont.Get(), "Wg").cy;
    } else {
        main = addedSize;
        addedSize.cx = 0;
    }
    tr.top += (tr.bottom - tr.top - main.cy) / 2;
    tr.bottom = tr.top + main.cy;
    TAlignment align = p.CaptionAlignment();
    const LONG_PTR exStyle = GetWindowLongPtrA(wnd, GWL_EXSTYLE);
    const bool rtl = (exStyle & WS_EX_RIGHT) != 0;
    if (rtl && align == taLeftJustify)
        align = taRightJustify;
    else if (rtl && align == taRightJustify)
        align = taLeftJustify;
    if (align == taRightJustify) {
        const int need = main.cx + addedSize.cx + 4;
        if (tr.right - tr.left > need) tr.left = tr.right - need;
    } else if (align == taCenter) {
        tr.left = std::max<int>(tr.left, tr.left + (tr.right - tr.left - main.cx - addedSize.cx - 4) / 2);
        tr.right = std::min<int>(tr.left + main.cx, tr.right);
    }
    UINT flags = kCaptionTextFlags;
    if (exStyle & WS_EX_RTLREADING) flags |= DT_RTLREADING;

    const int title = p.GetTitleIndex();
    if (added.ShowMainCaption()) {
        // The glow is kept per activation state until the caption or the
        // size changes (the provider drops both then).
        std::unique_ptr<Bitmap8>& glow = p.FormActive ? p.CaptionBmp : p.TempBmp;
        if (!glow) glow = std::make_unique<Bitmap8>();
        tr.left = PaintCaptionPlateAndText(cache, dc, model, captionSection, title, captionFont.Get(), text, tr, flags,
                                           p.FormActive, p.Form->Enabled(), FormWidth(p), g.TitleBottom,
                                           SectionFontColour(model, title, p.FormActive), glow.get());
    }
    if (!added.Text().empty()) {
        tr.left += 4;
        tr.right = tr.left + addedWidth + 4;
        if (tr.right <= tr.left + 8) return;
        TColor colour = added.Font()->Color();
        if (colour == kNoColour || colour == kWindowTextColour)
            colour = SectionFontColour(model, title, p.FormActive);
        else {
            colour = static_cast<TColor>(kova::ColorToRGB(colour)) & 0xFFFFFF;
            if (!p.FormActive) colour = MixColors(colour, SectionFontColour(model, title, false), 0.5);
        }
        // Its own ink with alpha set, with or without a border window (the
        // border window shows the cache with per-pixel alpha).
        DrawTextToBitmap32(cache, addedFont, added.Text(), colour, flags, tr);
    }
}

// The active MDI child is maximised but its showing has not ended yet.
bool MaximizedChildStillShowing(TsSkinProvider& p) {
    if (p.Form->FormStyle() != fsMDIForm) return false;
    TCustomForm* child = p.Form->ActiveMDIChild();
    if (!child || !child->HandleAllocated() || !IsZoomed(child->Handle())) return false;
    auto* own = dynamic_cast<TsSkinProvider*>(ProviderOfForm(child));
    return !IsWindowVisible(child->Handle()) || (own && (own->AnimPending || WaitsToBeMaximized(*own)));
}

// The caption's partly transparent, coloured pixels made more opaque and a
// little darker: where layered windows are drawn without composition for a
// 32-bit process on 64-bit Windows, such pixels of older skins' frames
// would show washed out.
void StrengthenCaptionAlpha(Bitmap32& cache, int titleBottom) {
    for (int y = 0; y < std::min(titleBottom, cache.Height()); ++y) {
        std::uint32_t* line = cache.ScanLine(y);
        for (int x = 0; x < cache.Width(); ++x) {
            const std::uint32_t px = line[x];
            const int a = static_cast<int>(px >> 24);
            const int r = static_cast<int>((px >> 16) & 0xFF), g = static_cast<int>((px >> 8) & 0xFF),
                      b = static_cast<int>(px & 0xFF);
            const int d = std::max({std::abs(b - g), std::abs(r - g), std::abs(r - b)});
            if (a >= 255 || d <= 0) continue;
            const int na = std::min(255, static_cast<int>(std::lround(a + 2.0 * (255 - a) * std::sqrt(d / 255.0))));
            line[x] = (static_cast<std::uint32_t>(na) << 24) | (static_cast<std::uint32_t>(r - r / 16) << 16) |
                      (static_cast<std::uint32_t>(g - g / 16) << 8) | static_cast<std::uint32_t>(b - b / 16);
        }
    }
}

// A form that paints its client itself (OnPaint) on a background that
// follows the skin's picture paints into the cache too, at the client
// area's place, so that the picture of the form (its animations, what its
// children see under them) holds what it paints.
void PaintOwnContentIntoCache(TsSkinProvider& p) {
    if (!p.Form->OnPaint || !p.SkinData->RepaintsWithParent() || !p.SkinData->CacheBmp) return;
    TCanvas* canvas = p.Form->Canvas();
    const HDC before = canvas->HandleAllocated() ? canvas->Handle() : nullptr;
    const HDC dc = p.SkinData->CacheBmp->Canvas()->Handle();
    GdiFlush();
    canvas->SetHandle(dc);
    const int saved = SaveDC(dc);
    SetWindowOrgEx(dc, -p.ClientOffsetX(), -p.ClientOffsetY(), nullptr);
    const TNotifyEvent paint = p.Form->OnPaint;
    paint(p.Form);
    RestoreDC(dc, saved);
    canvas->SetHandle(before);
    GdiFlush();
}

}  // namespace

int PaintCaptionPlateAndText(Bitmap32& cache, HDC dc, const TsSkinModel& model, int captionSection, int titleSection,
                             HFONT font, const std::string& text, const RECT& tr, UINT flags, bool active, bool enabled,
                             int underWidth, int underHeight, TColor fallbackColour, Bitmap8* glowCache) {
    RECT measured = tr;
    {
        TSelection select(dc, font);
        DrawTextA(dc, text.data(), static_cast<int>(text.size()), &measured, flags | DT_CALCRECT);
    }
    measured.right = std::min(measured.right, tr.right);
    // Right-aligned text ends at the rectangle's right edge.
    if (flags & DT_RIGHT) OffsetRect(&measured, tr.right - measured.right, 0);
    int textSection = titleSection;
    bool plate = false;
    if (model.SectionIndexValid(captionSection)) {
        RECT plateRect = measured;
        InflateRect(&plateRect, 4, 2);
        // The plate lies on what was painted before it (the title).
        Bitmap32 under(std::max(underWidth, 1), std::max(underHeight, 1));
        CopyOpaqueRect(under, 0, 0, cache, TRect{0, 0, under.Width(), under.Height()});
        TsParentImageInfo bg;
        bg.Bmp = &under;
        bg.Ready = true;
        const TsGeneralData& cs = model.Sections()[static_cast<std::size_t>(captionSection)];
        PaintSkinItem(cache, model, captionSection, bg, StateOf(cs, active), ToTRect(plateRect),
                      TPoint{plateRect.left, plateRect.top});
        textSection = captionSection;
        plate = true;
    }
    // A 32-bit process on 64-bit Windows without composition draws no glow
    // for skins made before glows were drawn alike there.
    if (model.SectionIndexValid(textSection) && !(WowWithoutDwm && model.SkinData().Version <= 7.5)) {
        const TsGeneralData& ts = model.Sections()[static_cast<std::size_t>(textSection)];
        const int glow = active ? ts.HotGlowSize : ts.GlowSize;
        if (glow != 0) {
            Bitmap8 plane;
            const TColor colour = static_cast<TColor>(model.ColorToRGB(active ? ts.HotGlowColor : ts.GlowColor)) & 0xFFFFFF;
            DrawTextWithShadow(cache, font, text, tr, glowCache ? *glowCache : plane, colour, glow, 15, flags);
        }
    }
    PaintSkinTextOnBitmap(cache, font, text, enabled, tr, flags, model, textSection, active,
                          model.SectionIndexValid(textSection) ? SectionFontColour(model, textSection, active)
                                                               : fallbackColour);
    return measured.right + (plate ? 4 : 0);
}

bool CacheSizeChanged(TsSkinProvider& p) {
    const TBitmap* cache = p.SkinData ? p.SkinData->CacheBmp.get() : nullptr;
    return !cache || cache->Width() != FormWidth(p) || cache->Height() != FormHeight(p);
}

void PaintFrameStrips(TsSkinProvider& p, HDC dc) {
    if (!dc || !p.Form || !p.Form->HandleAllocated() || !p.SkinData) return;
    if (p.SkinData->BGChanged || CacheSizeChanged(p) || !p.HasBorder()) {
        p.SkinData->BGChanged = true;
        p.PaintNonClientCache();
    }
    if (!p.SkinData->CacheBmp) return;
    const HWND wnd = p.Form->Handle();
    GdiFlush();
    const PixelBuffer32& cache = p.SkinData->CacheBmp->Pixels();
    const int w = std::min(cache.Width(), WindowWidth(wnd)), h = std::min(cache.Height(), WindowHeight(wnd));
    // The strips around the client area, wherever the system put it.
    const int left = std::clamp(p.ClientOffsetX(), 0, w), top = std::clamp(p.ClientOffsetY(), 0, h);
    const int right = std::clamp(left + ClientWidth(wnd), left, w);
    const int bottom = std::clamp(top + ClientHeight(wnd), top, h);
    for (const RECT& r : {RECT{0, 0, w, top}, RECT{0, top, left, bottom}, RECT{0, bottom, w, h},
                          RECT{right, top, w, bottom}})
        if (r.right > r.left && r.bottom > r.top) CopyBufferToDC(dc, r.left, r.top, cache, r);
}

void PaintMenuStrip(TsSkinProvider& p, HDC dc) {
    if (!dc || !p.BorderForm || !p.Form || !p.Form->HandleAllocated() || !p.SkinData || !MenuLineShown(p)) return;
    if (p.SkinData->BGChanged || !p.SkinData->CacheBmp) p.PaintNonClientCache();
    if (!p.SkinData->CacheBmp) return;
    const HWND wnd = p.Form->Handle();
    // Between the system frame's sides, from the menu bar's first row
    // down to the client area, at the cache's offsets of the window.
    POINT client{0, 0};
    ClientToScreen(wnd, &client);
    RECT wr{};
    GetWindowRect(wnd, &wr);
    const int b = GetBorderWidth(wnd, nullptr, false);
    const int bottom = client.y - wr.top;
    const int top = bottom - std::max(p.GetMenuLineCount(), 1) * p.HasMenuBar() - 1;
    const RECT ext = p.GetExtBorderMargins();
    const int dx = ExtendedBorderDiff(p.BorderForm) + ext.left;
    const int dy = ExtendedTitleDiff(p.BorderForm) + ext.top + (p.UseSysCaption ? 4 : 0);
    GdiFlush();
    const PixelBuffer32& cache = p.SkinData->CacheBmp->Pixels();
    const RECT from{b + dx, top + dy, WindowWidth(wnd) - b + dx, bottom + dy};
    if (from.right > from.left && from.bottom > from.top && from.left >= 0 && from.top >= 0 &&
        from.right <= cache.Width() && from.bottom <= cache.Height())
        CopyBufferToDC(dc, b, top, cache, from);
}

void TsSkinProvider::PaintNonClientCache() {
    if (!SkinData || !Form || !Form->HandleAllocated() || (Form->ControlState() & csCreating)) return;
    if (FormState & (kTranslucentMoving | kShowOrCloseAnimation)) return;
    TsSkinManager* manager = SkinData->GetSkinManager();
    if (SkinData->SkinIndex < 0 || !manager || !manager->Active()) {
        // Unskinned, the form's picture is its own look: what the engine's
        // animations and the task-bar pictures ask the cache for.
        if (!SkinData->CacheBmp) SkinData->CacheBmp = std::make_unique<TBitmap>();
        TBitmap& plain = *SkinData->CacheBmp;
        plain.SetSize(WindowWidth(Form->Handle()), WindowHeight(Form->Handle()));
        if (plain.Width() <= 0 || plain.Height() <= 0) return;
        plain.Pixels().Fill(0xFF000000u);
        PrintWindowTree(Form->Handle(), plain.Canvas()->Handle());
        GdiFlush();
        MakeOpaque(plain.Pixels());
        SkinData->BGChanged = false;
        return;
    }
    TsSkinModel& model = manager->Model();
    const TFrameGeometry g = FrameGeometry(*this, model);
    if (g.W <= 0 || g.H <= 0) return;
    if (!SkinData->CacheBmp) {
        SkinData->CacheBmp = std::make_unique<TBitmap>(g.W, g.H);
        SkinData->BGChanged = true;
        SkinData->UpdateBgFlags(false);
        if (!IsLoading() && !Form->IsLoading()) {
            TMessage m{SkinCommandMessage, SkinCommand(scControlFlags), 1, 0};
            BroadcastToAllControls(Form, m);
        }
    }
    // An MDI main form whose maximised child is still coming up waits for
    // the child's frame: painted now it would show the child's menu-line
    // buttons before the child is there.
    if (FullRepaint && MaximizedChildStillShowing(*this)) return;
    if (SkinData->BGChanged) {
        RegionChanged = true;
        TBitmap& bitmap = *SkinData->CacheBmp;
        if (bitmap.Width() != g.W || bitmap.Height() != g.H) bitmap.SetSize(g.W, g.H);
        GdiFlush();
        Bitmap32& cache = bitmap.Pixels();
        // The border window shows the margins as they are: beside the frame
        // nothing but the shadow painted below, never what a smaller cache,
        // a picture pushed before or the skin before left there.
        if (BorderForm) cache.Fill(0);
        if (model.SectionIndexValid(SkinData->SkinIndex)) {
            const TsGeneralData& section = model.Sections()[static_cast<std::size_t>(SkinData->SkinIndex)];
            const int state = StateOf(section, FormActive);
            TsParentImageInfo bg;
            TsBackgroundInfo parentInfo;
            if (Form->Parent()) {
                QueryParentBackgroundInfo(parentInfo, Form, false);
                BackgroundInfoToImageInfo(parentInfo, bg);
            }
            const TPoint position{Form->Left(), Form->Top()};
            if (!SkinData->PlainBackground()) {
                if (HasBorder() || (Form->Parent() && !g.BorderMode1))
                    PaintControlSkin(cache, model, SkinData->SkinIndex, bg, state, ToTRect(g.R), position, false,
                                     SkinData->HUEOffset, SkinData->Saturation);
                else
                    PaintSectionBackground(cache, model, SkinData->SkinIndex, bg, state, ToTRect(g.R), position);
            } else {
                const int frame = FrameWidth(true);
                const TColor colour = FormColor();
                const int rows = HasMenuBar() ? std::max(GetMenuLineCount(), 1) : 0;
                if (!BorderForm)
                    FillRect32(cache, TRect{0, 0, cache.Width(), g.CaptionH + frame + rows * HasMenuBar() + 1},
                               colour);
                else
                    FillRect32(cache, ToTRect(g.R), colour);
                if (!g.BorderMode1) {
                    GdiFlush();
                    PaintSkinBorder(bitmap.Canvas()->Handle(), g.R, frame, colour, state, model, SkinData->BorderIndex,
                                    cache, bg);
                    GdiFlush();
                }
            }
            if (HasSizeGrip() && SkinData->RepaintsWithParent()) {
                SkinData->BGChanged = false;
                PaintSizeGrip(bitmap.Canvas()->Handle());
                GdiFlush();
            }
            TsParentImageInfo own;
            own.Bmp = &cache;
            own.X = ClientOffsetX();
            own.Y = ClientOffsetY();
            own.Ready = true;
            if (!g.BorderMode1) PaintFormTitle(*this, model, g, own);
            PaintMenuLine(*this, g.TitleBottom, g.Ext, g.BWS, state);
            if (BorderForm && !g.BorderMode1) PaintCaptionText(*this, model, g);
            // An MDI main form's area comes with its own painter.
            PaintMDIArea(*this, g.TitleBottom, g.Ext, FrameWidth(true));
            if (BorderForm) {
                if (g.BorderMode1) {
                    // The skin's border picture is the whole frame: the
                    // icon, the title bar and the caption text go on it.
                    if (PaintExtendedBorderFrame(*this, g.CaptionH)) {
                        PaintFormTitle(*this, model, g, own);
                        PaintCaptionText(*this, model, g);
                        if (WowWithoutDwm && model.SkinData().Version < 7.51)
                            StrengthenCaptionAlpha(cache, g.TitleBottom);
                    }
                } else {
                    PaintExtendedBorder(*this);
                }
            } else {
                PaintCaptionText(*this, model, g);
            }
            if (g.CaptionH != 0 && DrawNonClientArea) {
                CopyButtonsBg(*this, true);
                PaintTitleButtons(*this);
            }
        }
        FullRepaint = false;
        SkinData->BGChanged = false;
        PaintOwnContentIntoCache(*this);
    }
    NonClientPaintedOnce = true;
    SkinData->BGChanged = false;
    SkinData->Updating = false;
}

}  // namespace kova::skin
