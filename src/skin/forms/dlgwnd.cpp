// A system dialog painted as a skinned form: the dialog section behind
// everything, the title section over the caption band with the icon, the
// caption text and the title buttons, composed into the record's cache;
// the non-client strips and the client background are copied from it.
#include "skin/forms/dlgwnd.h"

#include <windowsx.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

#include "framework/controls.h"
#include "framework/windowtext.h"
#include "skin/core/animations.h"
#include "skin/core/dc/dcroutines.h"
#include "skin/core/dc/textdraw.h"
#include "skin/core/formimages.h"
#include "skin/core/glow.h"
#include "skin/core/paint/portable/maskpaint.h"
#include "skin/core/paint/portable/skinitem.h"
#include "skin/core/paint/portable/surface.h"
#include "skin/core/portable/animframes.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinmessage.h"
#include "skin/core/skinnedforms.h"
#include "skin/core/skinsetup.h"
#include "skin/core/skinstate.h"
#include "skin/core/sysentries.h"
#include "skin/core/sysutils.h"
#include "skin/core/thdtimer.h"
#include "skin/forms/borderform.h"
#include "skin/forms/formhelpers.h"
#include "skin/forms/framepaint.h"
#include "skin/forms/skinmenus.h"

namespace kova::skin {

namespace {

constexpr UINT kCaptionTextFlags = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kCaptionTextFlagsRtl = kCaptionTextFlags | DT_RIGHT | DT_RTLREADING;

int GlobalMask(const TsSkinModel& model, const char* name) {
    return model.IndexOfMask(model.ConstData().GlobalInfo, "GLOBALINFO", name);
}

const TsMaskData* MaskAt(const TsSkinModel& model, int index) {
    return model.MaskIndexValid(index) ? &model.Masks()[static_cast<std::size_t>(index)] : nullptr;
}

int StateOf(const TsSkinModel& model, int section, bool active) {
    if (!model.SectionIndexValid(section)) return 0;
    const int states = model.Sections()[static_cast<std::size_t>(section)].States;
    return std::max(0, std::min<int>(active ? 1 : 0, states - 1));
}

bool WindowsSixOrLater() {
    OSVERSIONINFOA v{};
    v.dwOSVersionInfoSize = sizeof v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return GetVersionExA(&v) && v.dwMajorVersion >= 6;
#pragma GCC diagnostic pop
}

// Where the client area starts inside the window (what the system left
// for the frame).
POINT ClientOriginInWindow(HWND wnd) {
    RECT w{};
    GetWindowRect(wnd, &w);
    POINT p{0, 0};
    ClientToScreen(wnd, &p);
    return POINT{p.x - w.left, p.y - w.top};
}

// A show or hide animation of the manager's that would show a frame: on,
// and given a time.
bool Animates(const TacFormAnimation& animation) { return animation.Active && animation.Time > 0; }

// Posted to a dialog whose caption may show an activation it no longer
// has (the skinned forms use the same).
UINT SyncActivationMessage() {
    static const UINT msg = RegisterWindowMessageA("KovaSkinSyncActivation");
    return msg;
}

}  // namespace

// ------------------------------------------------------------ system menu

TacSystemMenu::TacSystemMenu(TacDialogWnd* dialog) : TsCustomSysMenu(nullptr), Dialog(dialog) {
    miRestore = NewItem(SkinTextOrDefault(s_Restore), SC_RESTORE);
    miMove = NewItem(SkinTextOrDefault(s_Move), SC_MOVE);
    miSize = NewItem(SkinTextOrDefault(s_Size), SC_SIZE);
    miMinimize = NewItem(SkinTextOrDefault(s_Minimize), SC_MINIMIZE);
    miMaximize = NewItem(SkinTextOrDefault(s_Maximize), SC_MAXIMIZE);
    auto* separator = new TMenuItem(this);
    separator->SetCaption("-");
    Items()->Add(separator);
    miClose = NewItem(SkinTextOrDefault(s_Close), SC_CLOSE);
    miClose->SetShortCut("Alt+F4");
}

TMenuItem* TacSystemMenu::NewItem(const std::string& caption, WPARAM command) {
    auto* item = new TMenuItem(this);
    item->SetCaption(caption);
    item->OnClick = [this, command](TObject*) {
        if (!Dialog || !IsWindow(Dialog->WindowHandle)) return;
        SendMessageA(Dialog->WindowHandle, WM_SYSCOMMAND, command, 0);
        if (command == SC_RESTORE || command == SC_MAXIMIZE) UpdateItems();
    };
    Items()->Add(item);
    return item;
}

bool TacSystemMenu::VisibleClose() { return Dialog && Dialog->HasStyle(WS_SYSMENU); }

void TacSystemMenu::UpdateItems() {
    if (!Dialog) return;
    const HWND wnd = Dialog->WindowHandle;
    const int kind = Dialog->BorderKind;
    const bool iconic = IsIconic(wnd) != 0, zoomed = IsZoomed(wnd) != 0;
    miRestore->SetVisible(kind != 0 && kind != 2 && kind != 4 && kind != 5 && Dialog->HasStyle(WS_SYSMENU));
    miRestore->SetEnabled(Dialog->CanRestore());
    miMove->SetEnabled(!zoomed);
    miSize->SetVisible(kind != 0 && kind != 2 && kind != 4);
    miSize->SetEnabled(kind != 1 && !iconic);
    miMinimize->SetVisible(Dialog->HasStyle(WS_MINIMIZEBOX));
    miMinimize->SetEnabled(Dialog->CanMinimize());
    miMaximize->SetVisible(Dialog->HasStyle(WS_MAXIMIZEBOX));
    miMaximize->SetEnabled(Dialog->CanMaximize());
    miClose->SetVisible(Dialog->HasStyle(WS_SYSMENU));
}

// ------------------------------------------------------------------ life

TsCommonData* TacDialogWnd::PrepareRecord(TsSkinManager* manager, const std::string& section) {
    TacDialogWndBase::SkinData = std::make_unique<TsCommonData>(nullptr, true);
    if (manager) TacDialogWndBase::SkinData->SetSkinManager(manager);
    TacDialogWndBase::SkinData->SetSkinSection(section);
    TacDialogWndBase::SkinData->ReadSkinIndexes();
    return TacDialogWndBase::SkinData.get();
}

TacDialogWnd::TacDialogWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section)
    : TacScrollWnd(wnd, skinData ? skinData : PrepareRecord(manager, section), manager, section) {
    CtrlHandle = wnd;
    SuppressClientPaint = WindowsSixOrLater();
    TitleBackground = std::make_unique<TBitmap>();
    SystemMenu = std::make_unique<TacSystemMenu>(this);
    Style = GetWindowLongA(wnd, GWL_STYLE);
    ExStyle = GetWindowLongA(wnd, GWL_EXSTYLE);
    SystemMenu->UpdateItems();
    CommonData->Updating = true;
    InitTitleButtons();
}

TacDialogWnd::~TacDialogWnd() {
    FreeButtonEffects();
    // The window keeps working after the adapter: it gets its system menu
    // style back while it lives.
    SetExtendedBorders(false);
    if (!Detached && IsWindow(WindowHandle) && HasStyle(WS_SYSMENU))
        SetWindowLongA(WindowHandle, GWL_STYLE, GetWindowLongA(WindowHandle, GWL_STYLE) | WS_SYSMENU);
    if (!Detached) Detach(false);
    if (SnapshotForm) std::exchange(SnapshotForm, nullptr)->Free();
    SystemMenu.reset();
}

void TacDialogWnd::InitDialog() {
    const HWND wnd = WindowHandle;
    Style = GetWindowLongA(wnd, GWL_STYLE);
    ExStyle = GetWindowLongA(wnd, GWL_EXSTYLE);
    if ((Style & WS_POPUP) && (Style & WS_CAPTION) != WS_CAPTION)
        BorderKind = 2;
    else if (Style & WS_THICKFRAME)
        BorderKind = 3;
    else if (Style & DS_MODALFRAME)
        BorderKind = 0;
    else
        BorderKind = 3;
    PrepareIcon();
    InitTitleButtons();
    captionFont_.Reset(CreateCaptionFont());
    SystemMenu->UpdateItems();
    // The system draws no title buttons of its own over ours.
    if (Style & WS_SYSMENU) SetWindowLongA(wnd, GWL_STYLE, Style & ~WS_SYSMENU);
    RegionInvalid = true;
    CommonData->BGChanged = true;
}

void TacDialogWnd::PrepareIcon() {
    const HWND wnd = WindowHandle;
    const auto given = [](HWND w) {
        HICON icon = reinterpret_cast<HICON>(SendMessageA(w, WM_GETICON, ICON_SMALL, 0));
        if (!icon) icon = reinterpret_cast<HICON>(SendMessageA(w, WM_GETICON, ICON_BIG, 0));
        return icon;
    };
    HICON icon = given(wnd);
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(wnd, GCLP_HICONSM));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(wnd, GCLP_HICON));
    // A dialog with no icon of its own belongs to its owner's program: a
    // message box of a form shows that form's icon, else the program's.
    if (const HWND owner = GetWindow(wnd, GW_OWNER); !icon && owner) icon = given(owner);
    if (!icon) icon = AppIconSmall();
    const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
    // The small picture from the icon's resource where it has one (a big
    // icon shrunk looks worse); a made icon is copied at that size.
    const auto copy = [&](HICON from) {
        HICON small = from ? static_cast<HICON>(CopyImage(from, IMAGE_ICON, cx, cy, LR_COPYFROMRESOURCE)) : nullptr;
        if (!small && from) small = static_cast<HICON>(CopyImage(from, IMAGE_ICON, cx, cy, 0));
        return small;
    };
    smallIcon_.Reset(copy(icon));
    if (!smallIcon_.Get()) {
        icon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
        smallIcon_.Reset(copy(icon));
    }
    IconHandle = icon;
}

bool TacDialogWnd::CanMaximize() const {
    return HasStyle(WS_MAXIMIZEBOX) && !IsZoomed(WindowHandle) && (BorderKind == 1 || BorderKind == 3 || BorderKind == 5);
}

bool TacDialogWnd::CanRestore() const {
    return HasStyle(WS_MAXIMIZEBOX) && (IsIconic(WindowHandle) || IsZoomed(WindowHandle));
}

bool TacDialogWnd::CanMinimize() const { return HasStyle(WS_MINIMIZEBOX) && !IsIconic(WindowHandle); }

void TacDialogWnd::InitTitleButtons() {
    TsSkinManager* manager = ActiveManager();
    if (!manager) return;
    const TsSkinModel& model = manager->Model();
    if (!model.SectionIndexValid(model.ConstData().GlobalInfo)) return;
    MinButton.HitCode = HTMINBUTTON;
    MaxButton.HitCode = HTMAXBUTTON;
    CloseButton.HitCode = HTCLOSE;
    HelpButton.HitCode = HTHELP;
    const auto big = [&] {
        const bool alone = !HasStyle(WS_MAXIMIZEBOX) && !HasStyle(WS_MINIMIZEBOX);
        int close = alone ? GlobalMask(model, "BICLOSEALONE") : -1;
        if (!model.MaskIndexValid(close)) close = GlobalMask(model, "BICONCLOSE");
        CloseButton.ImageIndex = close;
        MinButton.ImageIndex = GlobalMask(model, "BICONMIN");
        MaxButton.ImageIndex = GlobalMask(model, "BICONMAX");
        HelpButton.ImageIndex = GlobalMask(model, "BICONHELP");
        MinButton.BigIcon = MaxButton.BigIcon = CloseButton.BigIcon = HelpButton.BigIcon = true;
    };
    TitleIndex = -1;
    if (BorderKind == 1 || BorderKind == 3) {
        big();
    } else {
        CloseButton.ImageIndex = GlobalMask(model, "SICONCLOSE");
        MinButton.ImageIndex = GlobalMask(model, "SICONMIN");
        MaxButton.ImageIndex = GlobalMask(model, "SICONMAX");
        HelpButton.ImageIndex = GlobalMask(model, "SICONHELP");
        if (!model.MaskIndexValid(HelpButton.ImageIndex)) HelpButton.ImageIndex = GlobalMask(model, "BICONHELP");
        MinButton.BigIcon = MaxButton.BigIcon = CloseButton.BigIcon = HelpButton.BigIcon = false;
        if (!model.MaskIndexValid(CloseButton.ImageIndex)) big();
        TitleSection = "DIALOGTITLE";
        TitleIndex = model.IndexOfSection(TitleSection);
    }
    if (TitleIndex < 0) {
        TitleSection = "FORMTITLE";
        TitleIndex = model.IndexOfSection(TitleSection);
    }
    CaptionIndex = model.IndexOfSection("CAPTION");
}

// -------------------------------------------------------------- geometry

// Without a border window the client area is where the system put it;
// with one the cache lays the skin's frame and the margins around it.
int TacDialogWnd::ClientOffsetX() {
    if (!BorderForm) return ClientOriginInWindow(WindowHandle).x;
    return GetExtBorderMargins().left + FrameWidth();
}

int TacDialogWnd::ClientOffsetY() {
    if (!BorderForm) return ClientOriginInWindow(WindowHandle).y;
    const int caption = CaptionHeight(true);
    return GetExtBorderMargins().top + (caption ? caption : FrameWidth());
}

int TacDialogWnd::FrameWidth() { return BorderForm ? SkinBorderWidth(BorderForm) : BorderWidth(); }

RECT TacDialogWnd::GetExtBorderMargins() {
    TsSkinManager* manager = ActiveManager();
    if (!BorderForm || !manager) return RECT{};
    const TsExtBorderShadow& s = manager->Model().ExtBorderShadow();
    return RECT{s.Left, s.Top, s.Right, s.Bottom};
}

RECT TacDialogWnd::IconRect() {
    TsSkinManager* manager = ActiveManager();
    const int left = FrameWidth() + GetExtBorderMargins().left + (manager ? manager->Model().SkinData().BILeftMargin : 0);
    const int iconW = GetSystemMetrics(SM_CXSMICON), iconH = GetSystemMetrics(SM_CYSMICON);
    const int top = (BorderForm ? GetExtBorderMargins().top : FrameWidth()) + (CaptionHeight(true) - iconH) / 2;
    return RECT{left, top, left + iconW, top + iconH};
}

bool TacDialogWnd::ExtBordersWanted() {
    TsSkinManager* manager = ActiveManager();
    const LONG style = GetWindowLongA(WindowHandle, GWL_STYLE);
    return manager && manager->ExtendedBorders() && BorderKind != 2 && !(style & WS_CHILD) &&
           (style & WS_CAPTION) == WS_CAPTION;
}

void TacDialogWnd::SetExtendedBorders(bool on) {
    if (on == (BorderForm != nullptr)) return;
    // The fades lie over the buttons of the window that goes.
    FreeButtonEffects();
    if (on)
        BorderForm = new TacSkinBorderForm(this);
    else
        delete std::exchange(BorderForm, nullptr);
    RegionInvalid = true;
    CommonData->BGChanged = true;
    if (!IsWindow(WindowHandle) || !IsWindowVisible(WindowHandle)) return;
    UpdateRegion(true);
    if (BorderForm)
        BorderForm->UpdateBorderWindow(true, 255);
    else
        RedrawWindow(WindowHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
}

int TacDialogWnd::BorderWidth() const {
    const LONG style = GetWindowLongA(WindowHandle, GWL_STYLE);
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXSIZEFRAME);
    if ((style & WS_DLGFRAME) || (GetWindowLongA(WindowHandle, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME))
        return GetSystemMetrics(SM_CXFIXEDFRAME);
    return (style & WS_BORDER) ? GetSystemMetrics(SM_CXBORDER) : 0;
}

int TacDialogWnd::CaptionHeight(bool checkSkin) {
    const LONG style = GetWindowLongA(WindowHandle, GWL_STYLE);
    if ((style & WS_CAPTION) != WS_CAPTION && !IsIconic(WindowHandle)) return 0;
    if (checkSkin && BorderForm)
        if (const int skin = SkinTitleHeight(BorderForm)) return skin;
    return GetSystemMetrics(BorderKind == 4 || BorderKind == 5 ? SM_CYSMCAPTION : SM_CYCAPTION);
}

TacDialogTitleButton* TacDialogWnd::ButtonOf(int hitCode) {
    switch (hitCode) {
        case HTMINBUTTON: return &MinButton;
        case HTMAXBUTTON: return &MaxButton;
        case HTCLOSE: return &CloseButton;
        case HTHELP: return &HelpButton;
        default: return nullptr;
    }
}

// -------------------------------------------------------------- painting

void TacDialogWnd::PaintNonClientCache() {
    TsSkinManager* manager = ActiveManager();
    if (!manager || !IsWindow(WindowHandle)) return;
    const TsSkinModel& model = manager->Model();
    RECT wr{};
    GetWindowRect(WindowHandle, &wr);
    int w = wr.right - wr.left, h = wr.bottom - wr.top;
    const RECT m = GetExtBorderMargins();
    if (BorderForm) {
        // The skin's frame and the shadow margins around the client area.
        RECT cr{};
        GetClientRect(WindowHandle, &cr);
        w = ClientOffsetX() + cr.right + FrameWidth() + m.right;
        h = ClientOffsetY() + cr.bottom + FrameWidth() + m.bottom;
    }
    if (w <= 0 || h <= 0) return;
    if (!CommonData->CacheBmp) CommonData->CacheBmp = std::make_unique<TBitmap>();
    TBitmap& bitmap = *CommonData->CacheBmp;
    if (bitmap.Width() != w || bitmap.Height() != h) bitmap.SetSize(w, h);
    GdiFlush();
    Bitmap32& cache = bitmap.Pixels();
    // Beside the frame only the shadow painted below: nothing of a smaller
    // cache or of the skin before stays in the margins.
    if (BorderForm) cache.Fill(0);
    const TRect frame{m.left, m.top, w - m.right, h - m.bottom};
    TsParentImageInfo bg;
    const int section = CommonData->SkinIndex;
    if (model.SectionIndexValid(section))
        PaintControlSkin(cache, model, section, bg, StateOf(model, section, Active), frame, TPoint{0, 0}, false,
                         CommonData->HUEOffset, CommonData->Saturation);
    else
        FillRect32(cache, frame, static_cast<TColor>(kova::ColorToRGB(clBtnFace)));
    PaintCaption(model, w);
    // The caption band as painted, before its buttons.
    if (const int band = CaptionBandBottom(h); band > 0) {
        GdiFlush();
        if (!CaptionCopy) CaptionCopy = std::make_unique<TBitmap>();
        CaptionCopy->SetSize(w, band);
        CopyOpaqueRect(CaptionCopy->Pixels(), 0, 0, cache, TRect{0, 0, w, band});
    }
    PaintTitleButtons(model, w);
    GdiFlush();
    // The system's drawing (icon, caption text) leaves alpha 0 behind: the
    // frame is opaque, its margins keep their transparency for the shadow,
    // and so do its rounded corners (they show the shadow at their place).
    FillAlphaRect(cache, frame, 255, false);
    if (BorderForm) {
        const int titleBorder =
            CaptionHeight(true) != 0 && model.SectionIndexValid(TitleIndex) ? model.IndexOfMask(TitleIndex, TitleSection, "BORDERSMASK") : -1;
        PaintExtendedBorder(manager, Active, bitmap, TFrameCorners{MaskAt(model, titleBorder), MaskAt(model, CommonData->BorderIndex)});
    }
    CommonData->BGChanged = false;
}

void TacDialogWnd::PaintCaption(const TsSkinModel& model, int width) {
    const int captionH = CaptionHeight(true);
    if (captionH == 0) return;
    Bitmap32& cache = CommonData->CacheBmp->Pixels();
    const int bw = FrameWidth();
    const RECT m = GetExtBorderMargins();
    // The skin's title height takes in the top border.
    const int bottom = (BorderForm ? m.top : bw) + captionH;
    TsParentImageInfo bg;
    bg.Bmp = &cache;
    bg.Ready = true;
    if (model.SectionIndexValid(TitleIndex))
        PaintSkinItem(cache, model, TitleIndex, bg, StateOf(model, TitleIndex, Active),
                      TRect{m.left, m.top, width - m.right, bottom}, TPoint{0, 0});
    const TsSkinData& sd = model.SkinData();
    const int iconW = GetSystemMetrics(SM_CXSMICON), iconH = GetSystemMetrics(SM_CYSMICON);
    HDC dc = CommonData->CacheBmp->Canvas()->Handle();
    GdiFlush();
    const RECT icon = IconRect();
    if (const HICON drawn = smallIcon_.Get() ? smallIcon_.Get() : IconHandle)
        DrawIconEx(dc, icon.left, icon.top, drawn, iconW, iconH, 0, nullptr, DI_NORMAL);
    int buttons = 0;
    if (Style & WS_SYSMENU)
        for (const TacDialogTitleButton* b : {&CloseButton, &MaxButton, &MinButton, &HelpButton}) {
            const bool shown = b == &CloseButton || (b == &MaxButton && HasStyle(WS_MAXIMIZEBOX)) ||
                               (b == &MinButton && HasStyle(WS_MINIMIZEBOX)) ||
                               (b == &HelpButton && (ExStyle & WS_EX_CONTEXTHELP));
            if (const TsMaskData* mask = MaskAt(model, b->ImageIndex); shown && mask)
                buttons += ImageWidthOfMask(*mask);
        }
    RECT tr{bw + (IconHandle ? iconW : 0) + 4 + sd.BILeftMargin + m.left, m.top + 2, width - buttons - 6 - m.right,
            bottom};
    const std::string text = kova::WindowText(WindowHandle);
    if (tr.right <= tr.left || text.empty()) return;
    const bool rtl = (ExStyle & (WS_EX_RTLREADING | WS_EX_LAYOUTRTL)) != 0;
    const HFONT font = captionFont_.Get() ? captionFont_.Get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // The text centred in the band, its rectangle as high as the text: the
    // plate behind it is measured from it.
    SIZE extent{};
    {
        const TSelection select(dc, font);
        GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &extent);
    }
    tr.top += (tr.bottom - tr.top - extent.cy) / 2;
    tr.bottom = tr.top + extent.cy;
    GdiFlush();
    PaintCaptionPlateAndText(cache, dc, model, CaptionIndex, TitleIndex, font, text, tr,
                             rtl ? kCaptionTextFlagsRtl : kCaptionTextFlags, Active, IsWindowEnabled(WindowHandle) != 0,
                             width, bottom, kova::ColorToRGB(clCaptionText));
}

void TacDialogWnd::PaintTitleButtons(const TsSkinModel& model, int width) {
    for (TacDialogTitleButton* b : {&CloseButton, &MaxButton, &MinButton, &HelpButton}) b->Rect = RECT{};
    if (!(Style & WS_SYSMENU)) return;
    const int captionH = CaptionHeight(true);
    if (captionH == 0) return;
    Bitmap32& cache = CommonData->CacheBmp->Pixels();
    const TsSkinData& sd = model.SkinData();
    const int bw = FrameWidth();
    const RECT m = GetExtBorderMargins();
    const bool big = CloseButton.BigIcon;
    const int gap = big ? sd.BISpacing : 0;
    int x = width - sd.BIRightMargin - bw - m.right;
    TsParentImageInfo bg;
    bg.Bmp = &cache;
    bg.Ready = true;
    struct TShown {
        TacDialogTitleButton* Button;
    };
    std::vector<TShown> order{{&CloseButton}};
    if (HasStyle(WS_MAXIMIZEBOX)) order.push_back({&MaxButton});
    if (HasStyle(WS_MINIMIZEBOX)) order.push_back({&MinButton});
    if (ExStyle & WS_EX_CONTEXTHELP) order.push_back({&HelpButton});
    int left = x;
    for (const TShown& s : order) {
        const TsMaskData* mask = MaskAt(model, ImageOf(model, *s.Button));
        if (!mask) continue;
        const int iw = ImageWidthOfMask(*mask), ih = ImageHeightOfMask(*mask);
        int top = (BorderForm ? m.top : bw) + (captionH - ih) / 2;
        // Top-aligned buttons of a maximised dialog with a border window sit
        // a little lower: its caption's top edge lies beyond the screen.
        if (big && sd.BIVAlign == 1 && s.Button != &HelpButton)
            top = m.top + (BorderForm ? sd.BITopMargin + (IsZoomed(WindowHandle) ? 3 : 0) : 0);
        s.Button->Rect = RECT{x - iw, top, x, top + ih};
        left = x - iw;
        x -= iw + gap;
    }
    // What lies under the buttons, from the leftmost one to the right edge:
    // a button alone is painted anew over it.
    const int band = CaptionBandBottom(cache.Height());
    left = std::clamp(left, 0, width);
    if (!TitleBackground) TitleBackground = std::make_unique<TBitmap>();
    if (band > 0 && left < width) {
        GdiFlush();
        TitleBackground->SetSize(width - left, band);
        CopyOpaqueRect(TitleBackground->Pixels(), 0, 0, cache, TRect{left, 0, width, band});
    } else {
        TitleBackground->SetSize(0, 0);
    }
    for (const TShown& s : order)
        if (s.Button->Rect.right > s.Button->Rect.left) DrawTitleButton(model, *s.Button);
}

int TacDialogWnd::CaptionBandBottom(int cacheHeight) {
    const int captionH = CaptionHeight(true);
    if (captionH == 0) return 0;
    return std::min<int>((BorderForm ? GetExtBorderMargins().top : BorderWidth()) + captionH, cacheHeight);
}

bool TacDialogWnd::ButtonEnabled(const TacDialogTitleButton& b) const {
    const HWND wnd = WindowHandle;
    if (&b == &CloseButton) return (GetClassLongA(wnd, GCL_STYLE) & CS_NOCLOSE) == 0;
    // A minimised dialog's maximize button maximizes it, its minimize
    // button (the restore picture) restores it.
    if (&b == &MaxButton) return IsZoomed(wnd) ? CanRestore() : CanMaximize();
    if (&b == &MinButton) return IsIconic(wnd) ? CanRestore() : CanMinimize();
    return true;
}

int TacDialogWnd::ImageOf(const TsSkinModel& model, const TacDialogTitleButton& b) {
    const HWND wnd = WindowHandle;
    const auto restore = [&] {
        const int global = GlobalMask(model, "BICONNORM");
        return model.MaskIndexValid(global)
                   ? global
                   : model.IndexOfMask(CommonData->SkinIndex, CommonData->SkinSection(), "BICONNORM");
    };
    // A maximised dialog's maximize button restores it; an iconic one's
    // minimize button does and its maximize button maximizes.
    if (&b == &MaxButton && IsZoomed(wnd)) return restore();
    if (IsIconic(wnd)) {
        if (&b == &MinButton) return restore();
        if (&b == &MaxButton) return GlobalMask(model, "BICONMAX");
    }
    return b.ImageIndex;
}

void TacDialogWnd::DrawTitleButton(const TsSkinModel& model, const TacDialogTitleButton& b) {
    const TsMaskData* mask = MaskAt(model, ImageOf(model, b));
    if (!mask || !CommonData->CacheBmp || b.Rect.right <= b.Rect.left) return;
    Bitmap32& cache = CommonData->CacheBmp->Pixels();
    TsParentImageInfo bg;
    bg.Bmp = &cache;
    bg.Ready = true;
    const int columns = std::max<int>(1, mask->ColumnCount);
    const int state = std::clamp(b.State, 0, columns - 1);
    DrawMaskState(cache, TPoint{b.Rect.left, b.Rect.top}, state, (Active && ButtonEnabled(b)) ? 1 : 2, *mask, bg);
}

HWND TacDialogWnd::FadeButtonWindow() {
    if (BorderForm && BorderForm->AForm && BorderForm->AForm->HandleAllocated()) return BorderForm->AForm->Handle();
    return WindowHandle;
}

bool TacDialogWnd::ButtonFadesWanted() {
    TsSkinManager* manager = ActiveManager();
    return manager && manager->AllowGlowing() && LayeredWindowsAvailable() && IsWindowVisible(WindowHandle);
}

void TacDialogWnd::FreeButtonEffects() {
    for (TacDialogTitleButton* b : {&CloseButton, &MaxButton, &MinButton, &HelpButton}) {
        b->Glow.reset();
        HideButtonGlow(*b);
    }
}

void TacDialogWnd::HideButtonGlow(TacDialogTitleButton& b) {
    if (b.GlowID >= 0) HideGlow(b.GlowID);
    b.GlowID = -1;
}

void TacDialogWnd::ShowButtonGlow(TacDialogTitleButton& b) {
    TsSkinManager* manager = ActiveManager();
    if (!manager || b.State != 1) {
        HideButtonGlow(b);
        return;
    }
    // The skin gives the close, maximize and minimize buttons a halo of
    // their own when lit.
    const TsSkinData& sd = manager->Model().SkinData();
    int size = 0, margin = 0;
    if (&b == &CloseButton) size = sd.BICloseGlow, margin = sd.BICloseGlowMargin;
    if (&b == &MaxButton) size = sd.BIMaxGlow, margin = sd.BIMaxGlowMargin;
    if (&b == &MinButton) size = sd.BIMinGlow, margin = sd.BIMinGlowMargin;
    if (size < 1 || !manager->AllowGlowing() || b.GlowID >= 0) return;
    const TsMaskData* mask = MaskAt(manager->Model(), ImageOf(manager->Model(), b));
    if (!mask) return;
    RECT origin{};
    GetWindowRect(FadeButtonWindow(), &origin);
    RECT screen = b.Rect;
    OffsetRect(&screen, origin.left, origin.top);
    const RECT clip{0, 0, screen.right - screen.left, screen.bottom - screen.top};
    b.GlowID = ShowGlow(manager->Model(), screen, clip, "GLOBALINFO", mask->PropertyName + "GLOW", margin, WindowHandle);
}

void TacDialogWnd::ShowCacheRect(const RECT& r) {
    TBitmap* cache = CommonData->CacheBmp.get();
    if (!cache || r.right <= r.left || r.bottom <= r.top) return;
    GdiFlush();
    if (BorderForm) {
        // Only the button's pixels go to the border window.
        const HWND bw = FadeButtonWindow();
        if (bw == WindowHandle || !IsWindowVisible(bw)) return;
        RECT at{};
        GetWindowRect(bw, &at);
        const POINT pos{at.left, at.top};
        UpdateLayeredBitmap(bw, cache, 255, &pos, &r);
        return;
    }
    const TWindowDC dc(WindowHandle, TDCArea::Window);
    CopyBufferToDC(dc.Get(), r.left, r.top, cache->Pixels(), r);
}

void TacDialogWnd::RepaintTitleButton(int code) {
    TacDialogTitleButton* b = ButtonOf(code);
    TsSkinManager* manager = ActiveManager();
    if (!b || !manager || !IsWindowVisible(WindowHandle)) return;
    TBitmap* cache = CommonData->CacheBmp.get();
    const RECT r = b->Rect;
    const bool placed = r.right > r.left && r.bottom > r.top;
    const int stripLeft = cache ? cache->Width() - (TitleBackground ? TitleBackground->Width() : 0) : 0;
    if (CommonData->BGChanged || !cache || !TitleBackground || !placed || TitleBackground->Width() <= 0 ||
        r.left < stripLeft || r.bottom > TitleBackground->Height()) {
        // Nothing kept to paint it alone on: the frame is painted whole.
        CommonData->BGChanged = true;
        SendMessageA(WindowHandle, WM_NCPAINT, 1, 0);
        return;
    }
    // The caption under the button, then the button in its state.
    {
        GdiFlush();
        Bitmap32& pixels = cache->Pixels();
        const Bitmap32& strip = TitleBackground->Pixels();
        for (int y = std::max<int>(r.top, 0); y < r.bottom && y < strip.Height(); ++y)
            for (int x = std::max<int>(r.left, stripLeft); x < r.right && x - stripLeft < strip.Width(); ++x)
                pixels.At(x, y) = strip.At(x - stripLeft, y);
    }
    DrawTitleButton(manager->Model(), *b);
    {
        // The band's pixels may hold the system's drawing, without alpha.
        GdiFlush();
        FillAlphaRect(cache->Pixels(), TRect{r.left, r.top, r.right, r.bottom}, 255, false);
    }
    const TLife life = Life();
    ShowButtonGlow(*b);
    if (!life.Alive()) return;
    if (!ButtonFadesWanted()) {
        ShowCacheRect(r);
        return;
    }
    // Lit, the button fades in over the frame, which keeps its picture;
    // going back, the frame shows it normal and the lit picture fades out
    // over it.
    if (b->State == 1) {
        AnimateTitleButton(*this, b->Glow, b->Rect, 1, 10, true);
    } else if (b->State == 2) {
        AnimateTitleButton(*this, b->Glow, b->Rect, 2, 1, true);
    } else {
        ShowCacheRect(r);
        AnimateTitleButton(*this, b->Glow, b->Rect, 0, 10, false);
    }
}

void TacDialogWnd::PaintFrame(HDC dc) {
    if (BorderForm) {
        // The frame lies in the border window: brought up to date, shown
        // when it is not yet.
        const HWND border = BorderForm->AForm && BorderForm->AForm->HandleAllocated() ? BorderForm->AForm->Handle() : nullptr;
        BorderForm->UpdateBorderWindow(!border || !IsWindowVisible(border), 255);
        return;
    }
    if (!dc) return;
    if (CommonData->BGChanged || !CommonData->CacheBmp) PaintNonClientCache();
    if (!CommonData->CacheBmp) return;
    RECT wr{};
    GetWindowRect(WindowHandle, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    const PixelBuffer32& cache = CommonData->CacheBmp->Pixels();
    if (cache.Width() != w || cache.Height() != h) {
        PaintNonClientCache();
        if (cache.Width() != w || cache.Height() != h) return;
    }
    RECT cr{};
    GetClientRect(WindowHandle, &cr);
    const int left = std::clamp(ClientOffsetX(), 0, w), top = std::clamp(ClientOffsetY(), 0, h);
    const int right = std::clamp(left + static_cast<int>(cr.right), left, w);
    const int bottom = std::clamp(top + static_cast<int>(cr.bottom), top, h);
    GdiFlush();
    for (const RECT& r : {RECT{0, 0, w, top}, RECT{0, top, left, bottom}, RECT{0, bottom, w, h},
                          RECT{right, top, w, bottom}})
        if (r.right > r.left && r.bottom > r.top) CopyBufferToDC(dc, r.left, r.top, cache, r);
}

void TacDialogWnd::UpdateRegion(bool redraw) {
    RegionInvalid = false;
    if (BorderKind == 2 && !IsIconic(WindowHandle)) return;
    if (SendMessageA(WindowHandle, 0xBC4D, 0x41A2, 0) == 0x41A2) return;
    TsSkinManager* manager = ActiveManager();
    if (!manager) return;
    const TsSkinModel& model = manager->Model();
    RECT wr{};
    GetWindowRect(WindowHandle, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    if (BorderForm) {
        // Only the client area shows: the border window has the rest.
        const POINT origin = ClientOriginInWindow(WindowHandle);
        RECT cr{};
        GetClientRect(WindowHandle, &cr);
        HRGN client = CreateRectRgn(origin.x, origin.y, origin.x + cr.right, origin.y + cr.bottom);
        TGdiObject<HRGN> now(CreateRectRgn(0, 0, 0, 0));
        if (GetWindowRgn(WindowHandle, now.Get()) != ERROR && EqualRgn(now.Get(), client))
            DeleteObject(client);
        else if (!SetWindowRgn(WindowHandle, client, redraw ? TRUE : FALSE))
            DeleteObject(client);
        return;
    }
    // The transparent corners of the dialog's border and of its title's
    // border, left and mirrored right.
    std::vector<TRect> rects;
    const auto add = [&](int maskIndex, bool bottom) {
        const TsMaskData* mask = MaskAt(model, maskIndex);
        if (!mask) return;
        std::vector<TRect> piece;
        AddMaskRegionRects(piece, 0, *mask, 0, false);
        if (bottom) AddMaskRegionRects(piece, 0, *mask, h - mask->MarginBottom, true);
        for (const TRect& r : piece) {
            rects.push_back(r);
            rects.push_back(TRect{w - r.Right, r.Top, w - r.Left, r.Bottom});
        }
    };
    add(CommonData->BorderIndex, true);
    if (model.SectionIndexValid(TitleIndex)) add(model.IndexOfMask(TitleIndex, TitleSection, "BORDERSMASK"), false);
    // Without a transparent corner the window keeps no region: each new one
    // costs a frame change (one left by extended borders goes).
    if (rects.empty()) {
        TGdiObject<HRGN> now(CreateRectRgn(0, 0, 0, 0));
        if (GetWindowRgn(WindowHandle, now.Get()) != ERROR) SetWindowRgn(WindowHandle, nullptr, redraw ? TRUE : FALSE);
        return;
    }
    TGdiObject<HRGN> rgn(CreateRectRgn(0, 0, w, h));
    for (const TRect& r : rects) {
        TGdiObject<HRGN> cut(CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom));
        CombineRgn(rgn.Get(), rgn.Get(), cut.Get(), RGN_DIFF);
    }
    if (SetWindowRgn(WindowHandle, rgn.Get(), redraw ? TRUE : FALSE)) (void)rgn.Release();
}

void TacDialogWnd::EraseBackground(TMessage& m) {
    if (!ChildrenAdapted) {
        ChildrenAdapted = true;
        if (AdaptChildren) AdaptChildren();
    }
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    m.Result = 1;
    if (!dc) return;
    if (CommonData->BGChanged || !CommonData->CacheBmp) PaintNonClientCache();
    if (!CommonData->CacheBmp) return;
    CommonData->Updating = false;
    const int saved = SaveDC(dc);
    // Only the dialog's own children are left out: theirs lie inside them.
    // A child that asks for the dialog's background in its own device
    // context (a flat tool bar erasing) gets all of it there.
    const HWND dcWindow = WindowFromDC(dc);
    const bool childAsks = dcWindow && dcWindow != WindowHandle && IsChild(WindowHandle, dcWindow);
    for (HWND c = childAsks ? nullptr : GetWindow(WindowHandle, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        const LONG s = GetWindowLongA(c, GWL_STYLE);
        if (!(s & WS_VISIBLE)) continue;
        if ((s & 7) == 7) continue;
        if ((s & 0x10000) && kova::WindowClassName(c) == "Static") continue;
        RECT r{};
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, WindowHandle, reinterpret_cast<POINT*>(&r), 2);
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    RECT cr{};
    GetClientRect(WindowHandle, &cr);
    const int ox = ClientOffsetX(), oy = ClientOffsetY();
    GdiFlush();
    CopyBufferToDC(dc, 0, 0, CommonData->CacheBmp->Pixels(), RECT{ox, oy, ox + cr.right, oy + cr.bottom});
    RestoreDC(dc, saved);
}

void TacDialogWnd::SkinSelfPaintedPanels() {
    if (!IsWindowVisible(WindowHandle) || PaintingSuspended()) return;
    if (CommonData->BGChanged || !CommonData->CacheBmp) PaintNonClientCache();
    if (!CommonData->CacheBmp) return;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const std::uint32_t faceRgb = static_cast<std::uint32_t>(GetRValue(face)) << 16 |
                                  static_cast<std::uint32_t>(GetGValue(face)) << 8 | GetBValue(face);
    const PixelBuffer32& cache = CommonData->CacheBmp->Pixels();
    const int ox = ClientOffsetX(), oy = ClientOffsetY();
    for (HWND c = GetWindow(WindowHandle, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        const LONG s = GetWindowLongA(c, GWL_STYLE);
        if (!(s & WS_VISIBLE) || (s & SS_TYPEMASK) != SS_SIMPLE || kova::WindowClassName(c) != "Static") continue;
        RECT cr{};
        GetClientRect(c, &cr);
        const int w = cr.right, h = cr.bottom;
        if (w <= 0 || h <= 0) continue;
        POINT at{0, 0};
        MapWindowPoints(c, WindowHandle, &at, 1);
        const TWindowDC dc(c);
        TBitmap picture(w, h);
        BitBlt(picture.Canvas()->Handle(), 0, 0, w, h, dc.Get(), 0, 0, SRCCOPY);
        GdiFlush();
        PixelBuffer32& px = picture.Pixels();
        const auto isFace = [&](int x, int y) { return (px.ScanLine(y)[x] & 0xFFFFFF) == faceRgb; };
        // The face open to the edge: filled from every edge pixel of it.
        std::vector<std::uint8_t> open(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        std::vector<POINT> todo;
        const auto seed = [&](int x, int y) {
            std::uint8_t& o = open[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            if (o || !isFace(x, y)) return;
            o = 1;
            todo.push_back(POINT{x, y});
        };
        for (int x = 0; x < w; ++x) {
            seed(x, 0);
            seed(x, h - 1);
        }
        for (int y = 0; y < h; ++y) {
            seed(0, y);
            seed(w - 1, y);
        }
        while (!todo.empty()) {
            const POINT p = todo.back();
            todo.pop_back();
            if (p.x > 0) seed(p.x - 1, p.y);
            if (p.x < w - 1) seed(p.x + 1, p.y);
            if (p.y > 0) seed(p.x, p.y - 1);
            if (p.y < h - 1) seed(p.x, p.y + 1);
        }
        bool changed = false;
        for (int y = 0; y < h; ++y) {
            std::uint32_t* row = px.ScanLine(y);
            const int cy = std::clamp(oy + static_cast<int>(at.y) + y, 0, cache.Height() - 1);
            for (int x = 0; x < w; ++x) {
                if (!open[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]) continue;
                const int cx = std::clamp(ox + static_cast<int>(at.x) + x, 0, cache.Width() - 1);
                row[x] = 0xFF000000u | (cache.ScanLine(cy)[cx] & 0xFFFFFF);
                changed = true;
            }
        }
        if (changed) BitBlt(dc.Get(), 0, 0, w, h, picture.Canvas()->Handle(), 0, 0, SRCCOPY);
    }
}

HBRUSH TacDialogWnd::BackgroundBrush() {
    TsSkinManager* manager = ActiveManager();
    const TColor colour = manager ? static_cast<TColor>(manager->Model().ColorToRGB(manager->Model().GlobalInfoColor()))
                                  : kova::ColorToRGB(clBtnFace);
    if (!brush_ || colour != brushColour_) {
        brush_.Reset(CreateSolidBrush(colour & 0xFFFFFF));
        brushColour_ = colour;
    }
    return brush_.Get();
}

bool TacDialogWnd::FieldColours(HWND child, TColor& back, TColor& text) {
    TsSkinManager* manager = ActiveManager();
    if (!manager) return false;
    const TsSkinModel& model = manager->Model();
    // The record of the window that asks, else of the control it belongs to
    // (a combo's edit asks through the combo), else the skin's edit look.
    const TsCommonData* record = nullptr;
    HWND from = child;
    for (HWND w = from; w && w != WindowHandle && !record; w = GetParent(w)) {
        const TacMainWnd* a = FindAdapter(w);
        if (a && a->CommonData && model.SectionIndexValid(a->CommonData->SkinIndex)) {
            record = a->CommonData;
            from = w;
        }
    }
    if (record) {
        back = record->BackgroundColorFor(0, from);
        text = static_cast<TColor>(model.ColorToRGB(record->Section()->Props[0].FontColors[0])) & 0xFFFFFF;
    } else {
        const int edit = model.IndexOfSection("EDIT");
        if (!model.SectionIndexValid(edit)) return false;
        const TsGeneralData& s = model.Sections()[static_cast<std::size_t>(edit)];
        back = static_cast<TColor>(model.ColorToRGB(s.Props[0].Color)) & 0xFFFFFF;
        text = static_cast<TColor>(model.ColorToRGB(s.Props[0].FontColors[0])) & 0xFFFFFF;
    }
    return true;
}

namespace {

// Where a colour lies on the way from `from` to `to`: 0 at `from`, 255 at
// `to`, -1 off the way. A text's smoothed edge lies on it to the unit;
// an icon's tinted greys lie beside it and keep their colours.
int PlaceBetween(COLORREF c, COLORREF from, COLORREF to) {
    const int p[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
    const int a[3] = {GetRValue(from), GetGValue(from), GetBValue(from)};
    const int b[3] = {GetRValue(to), GetGValue(to), GetBValue(to)};
    int widest = 0;
    for (int k = 1; k < 3; ++k)
        if (std::abs(b[k] - a[k]) > std::abs(b[widest] - a[widest])) widest = k;
    const int span = b[widest] - a[widest];
    if (span == 0) return c == from ? 0 : -1;
    const int t = (p[widest] - a[widest]) * 255 / span;
    if (t < 0 || t > 255) return -1;
    for (int k = 0; k < 3; ++k)
        if (std::abs(a[k] + (b[k] - a[k]) * t / 255 - p[k]) > 1) return -1;
    return t;
}

std::uint32_t MixPixel(COLORREF from, COLORREF to, int t) {
    const auto mix = [t](int x, int y) { return static_cast<std::uint32_t>(x + (y - x) * t / 255); };
    return 0xFF000000u | mix(GetRValue(from), GetRValue(to)) << 16 | mix(GetGValue(from), GetGValue(to)) << 8 |
           mix(GetBValue(from), GetBValue(to));
}

}  // namespace

void TacDialogWnd::DrawItemInSkinColours(TMessage& m, const std::function<void(TMessage&)>& draw) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
    TsSkinManager* manager = ActiveManager();
    TColor back = 0, text = 0;
    const RECT r = item ? item->rcItem : RECT{};
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (!item || !manager || w <= 0 || h <= 0 || !FieldColours(item->hwndItem, back, text)) {
        draw(m);
        return;
    }
    // Drawn into a picture of its place, in the system's colours, which
    // then become the skin's: the field's, or the selection's for the
    // selected item.
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const TsSkinModel& model = manager->Model();
    const COLORREF fromBack = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    const COLORREF fromText = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    const COLORREF toBack = selected ? static_cast<COLORREF>(model.SelectionColor(true)) & 0xFFFFFF
                                     : static_cast<COLORREF>(back);
    const COLORREF toText = selected ? static_cast<COLORREF>(model.SelectionFontColor(true)) & 0xFFFFFF
                                     : static_cast<COLORREF>(text);
    TBitmap picture(w, h);
    HDC dc = picture.Canvas()->Handle();
    const HDC given = item->hDC;
    BitBlt(dc, 0, 0, w, h, given, r.left, r.top, SRCCOPY);
    SetWindowOrgEx(dc, r.left, r.top, nullptr);
    const HGDIOBJ oldFont = SelectObject(dc, GetCurrentObject(given, OBJ_FONT));
    SetTextColor(dc, GetTextColor(given));
    SetBkColor(dc, GetBkColor(given));
    SetBkMode(dc, GetBkMode(given));
    DRAWITEMSTRUCT redirected = *item;
    redirected.hDC = dc;
    m.LParam = reinterpret_cast<LPARAM>(&redirected);
    draw(m);
    m.LParam = reinterpret_cast<LPARAM>(item);
    SelectObject(dc, oldFont);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    GdiFlush();
    PixelBuffer32& pixels = picture.Pixels();
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = pixels.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const COLORREF c = RGB((row[x] >> 16) & 0xFF, (row[x] >> 8) & 0xFF, row[x] & 0xFF);
            if (const int t = PlaceBetween(c, fromBack, fromText); t >= 0) row[x] = MixPixel(toBack, toText, t);
        }
    }
    BitBlt(given, r.left, r.top, w, h, dc, 0, 0, SRCCOPY);
}

void TacDialogWnd::WatchComboEx(HWND comboEx) {
    for (const auto& watch : comboExWatch_)
        if (watch->Window() == comboEx) return;
    auto watch = std::make_unique<TWindowSubclass>();
    TWindowSubclass* self = watch.get();
    // The extended combo answers its edit's and its combo's colour
    // requests and draws their items itself, in the system's colours: the
    // dialog answers and recolours them as for its own children.
    const bool attached = watch->Attach(comboEx, [this, self](TMessage& m) {
        if (!ActiveManager()) {
            self->CallPrevious(m);
            return;
        }
        switch (m.Msg) {
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORLISTBOX:
                if (!ChildColours(m)) self->CallPrevious(m);
                return;
            case WM_DRAWITEM:
                DrawItemInSkinColours(m, [self](TMessage& inner) { self->CallPrevious(inner); });
                return;
            default:
                self->CallPrevious(m);
        }
    });
    if (attached) comboExWatch_.push_back(std::move(watch));
}

bool TacDialogWnd::ChildColours(TMessage& m) {
    TColor back = 0, text = 0;
    if (!FieldColours(reinterpret_cast<HWND>(m.LParam), back, text)) return false;
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    SetTextColor(dc, static_cast<COLORREF>(text));
    SetBkColor(dc, static_cast<COLORREF>(back));
    auto it = std::find_if(childBrushes_.begin(), childBrushes_.end(), [&](const auto& b) { return b.first == back; });
    if (it == childBrushes_.end()) {
        childBrushes_.emplace_back(back, TGdiObject<HBRUSH>(CreateSolidBrush(static_cast<COLORREF>(back))));
        it = std::prev(childBrushes_.end());
    }
    m.Result = reinterpret_cast<LRESULT>(it->second.Get());
    return true;
}

void TacDialogWnd::BackgroundInfo(TsBackgroundInfo& info) {
    if (CommonData->BGChanged || !CommonData->CacheBmp) PaintNonClientCache();
    const int ox = ClientOffsetX(), oy = ClientOffsetY();
    // A child that draws for itself asks in client coordinates of the
    // dialog; the cache holds the whole window.
    if (info.PleaseDraw) {
        info.Offset.X += ox;
        info.Offset.Y += oy;
    }
    const TsSkinManager* manager = ActiveManager();
    const int state = manager ? StateOf(manager->Model(), CommonData->SkinIndex, Active) : 0;
    CommonData->FillBackgroundInfo(info, state, WindowHandle);
    if (info.BgType == 2 && !info.PleaseDraw) {
        if (!info.Bmp && CommonData->CacheBmp) info.Bmp = &CommonData->CacheBmp->Pixels();
        info.Offset.X += ox;
        info.Offset.Y += oy;
    }
}

void TacDialogWnd::CoverForHiding() {
    if (CommonData->BGChanged || !CommonData->CacheBmp) PaintNonClientCache();
    TBitmap* cache = CommonData->CacheBmp.get();
    if (!cache || cache->Width() <= 0 || cache->Height() <= 0) return;
    // The picture with the children, as the dialog shows now.
    CopyDialogImage(this, false, *cache);
    SnapshotForm = CreateWindowSnapshotForm(WindowHandle);
    // With a border window the picture covers the frame where that shows it.
    POINT at{};
    const bool bordered = BorderForm && BorderForm->AForm && BorderForm->AForm->HandleAllocated();
    if (bordered) {
        RECT br{};
        GetWindowRect(BorderForm->AForm->Handle(), &br);
        at = POINT{br.left, br.top};
    }
    UpdateLayeredBitmap(SnapshotForm->Handle(), cache, 255, bordered ? &at : nullptr);
    ShowWindow(SnapshotForm->Handle(), SW_SHOWNOACTIVATE);
}

void TacDialogWnd::RequestPosition(POINT screen) {
    positionRequested_ = true;
    requestedPosition_ = screen;
}

void TacDialogWnd::Repaint() {
    CommonData->BGChanged = true;
    RedrawWindow(WindowHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
}

// ------------------------------------------------------------ the mouse

LRESULT TacDialogWnd::HitTest(POINT screen, LRESULT systemAnswer) {
    // The frame's places are the border window's.
    if (auto* border = static_cast<TacSkinBorderForm*>(BorderForm)) {
        const int code = border->HitTest(screen);
        return code >= 0 ? code : systemAnswer;
    }
    RECT wr{};
    GetWindowRect(WindowHandle, &wr);
    const int x = screen.x - wr.left, y = screen.y - wr.top;
    const int bw = BorderWidth(), captionH = CaptionHeight(true);
    if (captionH == 0 || y < bw || y >= bw + captionH || x < bw || x >= wr.right - wr.left - bw) {
        // A maximised dialog's frame lies beyond the screen's edge: what of
        // it still shows lets the mouse through to what lies beneath.
        if (IsZoomed(WindowHandle)) {
            RECT inner = wr;
            InflateRect(&inner, -2, -2);
            if (!PtInRect(&inner, screen)) return HTTRANSPARENT;
        }
        return systemAnswer;
    }
    if (x < bw + GetSystemMetrics(SM_CXSMICON)) return HTSYSMENU;
    for (TacDialogTitleButton* b : {&CloseButton, &MaxButton, &MinButton, &HelpButton})
        if (b->Rect.right > b->Rect.left && x >= b->Rect.left && x < b->Rect.right) return TitleButtonHitCode(*b);
    return HTCAPTION;
}

LRESULT TacDialogWnd::TitleButtonHitCode(const TacDialogTitleButton& b) const {
    // A button that cannot act now is caption: it neither lights nor
    // presses, and a drag there moves the dialog.
    if (&b == &CloseButton) return (Style & WS_SYSMENU) ? HTCLOSE : HTCAPTION;
    if (&b == &MaxButton) return CanMaximize() || CanRestore() ? HTMAXBUTTON : HTCAPTION;
    if (&b == &MinButton)
        return CanMinimize() || (IsIconic(WindowHandle) && HasStyle(WS_MAXIMIZEBOX)) ? HTMINBUTTON : HTCAPTION;
    return HTHELP;
}

void TacDialogWnd::SetHotButton(int code, bool repaint) {
    if (code == HotButton) return;
    const int before = HotButton;
    if (TacDialogTitleButton* old = ButtonOf(HotButton)) old->State = 0;
    HotButton = code;
    if (TacDialogTitleButton* b = ButtonOf(code)) {
        b->State = 1;
        // The hot look goes when the mouse leaves the window the button
        // lies on: with a border window that one (the mouse is not on the
        // dialog, which would hear at once that it was left).
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_NONCLIENT, FadeButtonWindow(), 0};
        TrackMouseEvent(&track);
    }
    pressed_ = false;
    if (!repaint || !IsWindowVisible(WindowHandle)) return;
    // Only the two buttons change: each is painted alone.
    const TLife life = Life();
    RepaintTitleButton(before);
    if (life.Alive()) RepaintTitleButton(code);
}

void TacDialogWnd::SetPressedButton(int code) {
    // The maximize button presses only while it can maximize or restore.
    if (code == HTMAXBUTTON && !CanMaximize() && !(IsZoomed(WindowHandle) && CanRestore())) return;
    const int before = HotButton;
    if (TacDialogTitleButton* old = ButtonOf(HotButton); old && HotButton != code) old->State = 0;
    HotButton = code;
    if (TacDialogTitleButton* b = ButtonOf(code)) b->State = 2;
    pressed_ = true;
    // A button acts only when released over it, wherever the mouse went.
    SetCapture(WindowHandle);
    if (!IsWindowVisible(WindowHandle)) return;
    const TLife life = Life();
    if (before != code) RepaintTitleButton(before);
    if (life.Alive()) RepaintTitleButton(code);
}

void TacDialogWnd::ShowSystemMenu(int x, int y) {
    SystemMenu->UpdateItems();
    // Drawn like every skinned popup menu while popups are skinned, plain
    // otherwise (the manager's setting may have changed since the last time).
    if (TsSkinableMenus* painter = SkinableMenus(ActiveManager()))
        painter->SetMenuSkinned(SystemMenu.get(), painter->Active());
    SystemMenu->Popup(x, y);
}

void TacDialogWnd::NcButtonDown(TMessage& m) {
    if (BorderForm && m.WParam == HTOBJECT) {
        CallPrevWndProc(m);
        return;
    }
    POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    const LRESULT code = HitTest(p, static_cast<LRESULT>(m.WParam));
    switch (code) {
        case HTSYSMENU: {
            RECT wr{};
            GetWindowRect(WindowHandle, &wr);
            ShowSystemMenu(wr.left + BorderWidth(), wr.top + CaptionHeight(true) + GetSystemMetrics(SM_CYSMICON));
            m.Result = 0;
            return;
        }
        case HTMINBUTTON:
        case HTMAXBUTTON:
        case HTCLOSE:
        case HTHELP:
            SetPressedButton(static_cast<int>(code));
            m.Result = 0;
            return;
        default: {
            // A minimised dialog is moved by its caption (the system would
            // open its own menu on a click there).
            if (IsIconic(WindowHandle)) {
                SendMessageA(WindowHandle, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, m.LParam);
                m.Result = 0;
                return;
            }
            SetHotButton(0, true);
            if (IsZoomed(WindowHandle)) {
                // A maximised dialog stays where it is: its caption only
                // takes the focus.
                RECT wr{};
                GetWindowRect(WindowHandle, &wr);
                const int y = GET_Y_LPARAM(m.LParam) - wr.top, bw = BorderWidth();
                if (y >= bw && y < bw + CaptionHeight(true)) {
                    if (!Active) SetActiveWindow(WindowHandle);
                    m.Result = 0;
                    return;
                }
            }
            if (code == HTCAPTION) {
                const TLife life = Life();
                if (StartTranslucentMove()) {
                    m.Result = 0;
                    return;
                }
                if (!life.Alive()) return;
            }
            CallPrevWndProc(m);
        }
    }
}

bool TacDialogWnd::TranslucentMoveWanted() {
    TsSkinManager* manager = ActiveManager();
    if (!manager || (Flags & kMoving) || !LayeredWindowsAvailable() || !IsWindowVisible(WindowHandle)) return false;
    const TacBlendOnMoving& blend = manager->Model().AnimEffects.BlendOnMoving;
    return blend.Active && blend.BlendValue < 255 && !IsZoomed(WindowHandle) && !IsIconic(WindowHandle);
}

bool TacDialogWnd::StartTranslucentMove() {
    if (!TranslucentMoveWanted()) return false;
    const HWND wnd = WindowHandle;
    const TacBlendOnMoving& blend = ActiveManager()->Model().AnimEffects.BlendOnMoving;
    FreeButtonEffects();
    if (CommonData->BGChanged || !CommonData->CacheBmp) PaintNonClientCache();
    TBitmap* cache = CommonData->CacheBmp.get();
    if (!cache) return false;
    Flags |= kMoving;
    // Down to the blend value in 30 steps of 12 ms.
    moveAlpha_ = 255;
    moveTarget_ = blend.BlendValue;
    moveStep_ = static_cast<std::uint8_t>(std::max(1, (255 - moveTarget_) / 30));
    MoveTimer = std::make_unique<TacThreadedTimer>(nullptr, false);
    MoveTimer->SetInterval(12);
    MoveTimer->SetOnTimer([this](TObject*) { MoveStep(); });
    const TLife life = Life();
    const HWND border =
        BorderForm && BorderForm->AForm && BorderForm->AForm->HandleAllocated() ? BorderForm->AForm->Handle() : nullptr;
    if (border) {
        // The border window carries the dialog's whole picture, its client
        // and children too, while the dialog itself is invisible.
        CopyDialogImage(this, false, *cache);
        BorderForm->Updating = true;
        SetWindowRgn(border, nullptr, FALSE);
        UpdateLayeredBitmap(border, cache, 255, nullptr);
        SetWindowLongPtrA(wnd, GWL_EXSTYLE, GetWindowLongPtrA(wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
        if (const auto set = SystemEntries().SetLayeredWindowAttributes) set(wnd, 0, 0, LWA_ALPHA);
        MoveTimer->SetEnabled(true);
        SendMessageA(border, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    } else {
        // Made layered under a picture of itself, so that nothing blinks.
        CopyDialogImage(this, true, *cache);
        TForm* cover = CreateWindowSnapshotForm(wnd);
        if (cover) {
            UpdateLayeredBitmap(cover->Handle(), cache, 255, nullptr);
            ShowWindow(cover->Handle(), SW_SHOWNOACTIVATE);
        }
        SetWindowLongPtrA(wnd, GWL_EXSTYLE, GetWindowLongPtrA(wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
        if (const auto set = SystemEntries().SetLayeredWindowAttributes) set(wnd, 0, 255, LWA_ALPHA);
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        if (cover) cover->Free();
        CommonData->BGChanged = true;
        MoveTimer->SetEnabled(true);
        SendMessageA(wnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    }
    if (life.Alive()) EndTranslucentMove();
    return true;
}

void TacDialogWnd::MoveStep() {
    if (!(Flags & kMoving)) return;
    if (moveAlpha_ > moveTarget_) moveAlpha_ = static_cast<std::uint8_t>(std::max<int>(moveAlpha_ - moveStep_, moveTarget_));
    const HWND border =
        BorderForm && BorderForm->AForm && BorderForm->AForm->HandleAllocated() ? BorderForm->AForm->Handle() : nullptr;
    if (border) {
        if (CommonData->CacheBmp) UpdateLayeredBitmap(border, CommonData->CacheBmp.get(), moveAlpha_, nullptr);
    } else if (const auto set = SystemEntries().SetLayeredWindowAttributes) {
        set(WindowHandle, 0, moveAlpha_, LWA_ALPHA);
    }
    if (moveAlpha_ <= moveTarget_ && MoveTimer) MoveTimer->SetEnabled(false);
}

void TacDialogWnd::EndTranslucentMove() {
    const HWND wnd = WindowHandle;
    if (MoveTimer) MoveTimer->SetEnabled(false);
    const HWND border =
        BorderForm && BorderForm->AForm && BorderForm->AForm->HandleAllocated() ? BorderForm->AForm->Handle() : nullptr;
    const TLife life = Life();
    if (border) {
        // The dialog lands where its picture was dropped.
        RECT br{};
        GetWindowRect(border, &br);
        const POINT origin = ClientOriginInWindow(wnd);
        SetWindowPos(wnd, nullptr, br.left + ClientOffsetX() - origin.x, br.top + ClientOffsetY() - origin.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (!life.Alive()) return;
        SetWindowLongPtrA(wnd, GWL_EXSTYLE, GetWindowLongPtrA(wnd, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
        SetFocus(wnd);
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        if (!life.Alive()) return;
        Flags &= static_cast<std::uint8_t>(~kMoving);
        if (BorderForm) {
            BorderForm->Updating = false;
            CommonData->BGChanged = true;
            BorderForm->UpdateBorderWindow(true, 255);
        }
    } else {
        SetWindowLongPtrA(wnd, GWL_EXSTYLE, GetWindowLongPtrA(wnd, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
        Flags &= static_cast<std::uint8_t>(~kMoving);
        CommonData->BGChanged = true;
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    if (life.Alive()) MoveTimer.reset();
}

void TacDialogWnd::NcButtonUp(TMessage& m) {
    POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    if (m.Msg == WM_LBUTTONUP) ClientToScreen(WindowHandle, &p);
    const LRESULT code = HitTest(p, m.Msg == WM_LBUTTONUP ? HTCLIENT : static_cast<LRESULT>(m.WParam));
    const bool pressedHere = pressed_ && code == HotButton;
    const TLife life = Life();
    pressed_ = false;
    if (GetCapture() == WindowHandle) ReleaseCapture();
    if (pressedHere && code == HTCLOSE) {
        SetHotButton(0, true);
        SendMessageA(WindowHandle, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (life.Alive()) FreeButtonEffects();
    } else if (pressedHere && code == HTMINBUTTON) {
        SendMessageA(WindowHandle, WM_SYSCOMMAND, IsIconic(WindowHandle) ? SC_RESTORE : SC_MINIMIZE, 0);
    } else if (pressedHere && code == HTMAXBUTTON) {
        SendMessageA(WindowHandle, WM_SYSCOMMAND, IsZoomed(WindowHandle) ? SC_RESTORE : SC_MAXIMIZE, 0);
        if (life.Alive()) SystemMenu->UpdateItems();
    } else if (pressedHere && code == HTHELP) {
        SendMessageA(WindowHandle, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
        if (life.Alive()) {
            SystemMenu->UpdateItems();
            SendMessageA(WindowHandle, WM_NCPAINT, 1, 0);
        }
    } else {
        CallPrevWndProc(m);
    }
    if (!life.Alive()) return;
    pressed_ = false;
    if (HotButton) SetHotButton(0, true);
}

// ------------------------------------------------------------- messages

void TacDialogWnd::Resized(TMessage& m) {
    const TLife life = Life();
    RECT cr{};
    GetClientRect(WindowHandle, &cr);
    const bool first = !clientRectKnown_;
    const bool sizeChanged = first || cr.right != ClientRectSaved.right || cr.bottom != ClientRectSaved.bottom;
    if (!BorderForm) {
        CommonData->BGChanged = true;
        RegionInvalid = true;
        CallPrevWndProc(m);
        if (!life.Alive()) return;
        if (IsWindowVisible(WindowHandle)) {
            RedrawWindow(WindowHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
            // Children painted on the dialog's picture take the new one.
            if (sizeChanged) {
                TMessage bg{SkinCommandMessage, SkinCommand(scParentBgChanged, 1), 0, 0};
                SendToChildWindows(WindowHandle, bg);
            }
        }
        ClientRectSaved = cr;
        clientRectKnown_ = true;
        return;
    }
    if (!CommonData->Updating) {
        // The skin's right corner pictures reach into the client area at the
        // right edge: where they now lie the client is painted anew (the
        // system keeps what a shrinking client showed).
        const TsGeneralData* section = CommonData->Section();
        TsSkinManager* manager = ActiveManager();
        if (section && manager && (first || cr.right < ClientRectSaved.right || cr.bottom < ClientRectSaved.bottom)) {
            const TsSkinModel& model = manager->Model();
            const auto invalidate = [&](int maskIndex, bool bottom) {
                const TsMaskData* mask = MaskAt(model, maskIndex);
                if (!mask) return;
                const int iw = ImageWidthOfMask(*mask), ih = ImageHeightOfMask(*mask);
                const RECT r{cr.right - iw, bottom ? cr.bottom - ih : 0, cr.right, bottom ? cr.bottom : ih};
                InvalidateRect(WindowHandle, &r, TRUE);
            };
            invalidate(section->ImgTopRight, false);
            invalidate(section->ImgBottomRight, true);
        }
    }
    const bool wasUpdating = CommonData->Updating;
    CommonData->Updating = true;
    CallPrevWndProc(m);
    if (!life.Alive()) return;
    CommonData->Updating = wasUpdating;
    if (IsWindowVisible(WindowHandle) && BorderForm) {
        const TBitmap* cache = CommonData->CacheBmp.get();
        const int w = ClientOffsetX() + cr.right + FrameWidth() + GetExtBorderMargins().right;
        const int h = ClientOffsetY() + cr.bottom + FrameWidth() + GetExtBorderMargins().bottom;
        if (!cache || cache->Width() != w || cache->Height() != h) {
            RegionInvalid = true;
            CommonData->BGChanged = true;
            UpdateRegion(false);
            BorderForm->UpdateBorderWindow(true, 255);
            if (!life.Alive() || !BorderForm) return;
            SendMessageA(WindowHandle, WM_NCPAINT, 1, 0);
            if (!life.Alive()) return;
            if (sizeChanged) {
                TMessage bg{SkinCommandMessage, SkinCommand(scParentBgChanged, 1), 0, 0};
                SendToChildWindows(WindowHandle, bg);
                if (!life.Alive()) return;
            }
        }
        const LONG style = GetWindowLongA(WindowHandle, GWL_STYLE);
        if (!(style & (WS_HSCROLL | WS_VSCROLL))) {
            RedrawWindow(WindowHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_NOFRAME);
            // The frame lies just behind the dialog.
            if (BorderForm && BorderForm->AForm && BorderForm->AForm->HandleAllocated())
                SetWindowPos(BorderForm->AForm->Handle(), WindowHandle, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        } else {
            RedrawWindow(WindowHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW | RDW_NOFRAME);
        }
    }
    ClientRectSaved = cr;
    clientRectKnown_ = true;
}

void TacDialogWnd::WndProc(TMessage& m) {
    const TRecutBordersAfter recut(m);
    if (m.Msg == WM_DESTROY || m.Msg == WM_NCDESTROY) {
        // The border window is the dialog's owned window: it goes first.
        SetExtendedBorders(false);
        const TLife life = Life();
        CallPrevWndProc(m);
        if (life.Alive() && !Detached) Detach(false);
        return;
    }
    if (IsSkinCommand(m)) {
        switch (SkinSubCode(m.WParam)) {
            case scQuerySupport:
                m.Result = 1;
                return;
            case scSkinApplied:
                if (reinterpret_cast<TsSkinManager*>(m.LParam) == CommonData->GetSkinManager()) {
                    CommonData->ReadSkinIndexes();
                    InitTitleButtons();
                    CommonData->BGChanged = true;
                    SetExtendedBorders(ExtBordersWanted());
                    BroadcastToDirectChildren(WindowHandle, m.Msg, m.WParam, m.LParam);
                }
                m.Result = 0;
                return;
            case scRefresh:
                CommonData->ReadSkinIndexes();
                InitTitleButtons();
                SetExtendedBorders(ExtBordersWanted());
                Repaint();
                m.Result = 0;
                return;
            case scQueryUpdating:
                m.Result = CommonData->Updating ? 1 : 0;
                return;
            case scSetUpdating:
                // Held while its parent (or the skinning) changes a lot at
                // once: the picture is composed anew afterwards.
                CommonData->Updating = SkinLowArg(m.WParam) != 0;
                if (CommonData->Updating) CommonData->BGChanged = true;
                break;
            case scScreenFormNotify:
                // The border window takes the dialog's place and size now;
                // it is painted with the next frame.
                if (BorderForm) BorderForm->UpdateBorderWindow(false, 255);
                break;
            case scQueryParentDependent: {
                // Children painted on the dialog show its gradient or picture.
                const TsGeneralData* section = CommonData->Section();
                m.Result = section && section->Props[0].GradientPercent + section->Props[0].ImagePercent >= 1 ? 1 : 0;
                return;
            }
            case scQueryBgColor: {
                TsSkinManager* manager = ActiveManager();
                m.Result = manager && manager->Model().SectionIndexValid(CommonData->SkinIndex)
                               ? static_cast<LRESULT>(manager->Model().ColorToRGB(
                                     manager->Model().Sections()[static_cast<std::size_t>(CommonData->SkinIndex)].Color))
                               : static_cast<LRESULT>(kova::ColorToRGB(clBtnFace));
                return;
            }
            case scQueryBgInfo:
                if (m.LParam) BackgroundInfo(*reinterpret_cast<TsBackgroundInfo*>(m.LParam));
                m.Result = 0;
                return;
            case 28:
                if (AdaptChildren) AdaptChildren();
                break;
            case 61:
                m.Result = MAKELONG(ClientOffsetX(), ClientOffsetY());
                return;
            default:
                break;
        }
        TacScrollWnd::WndProc(m);
        return;
    }
    if (!ActiveManager()) {
        CallPrevWndProc(m);
        return;
    }
    if (m.Msg == SyncActivationMessage()) {
        // The caption shows the activation the dialog has: active while it
        // is the foreground window.
        const bool active = GetForegroundWindow() == WindowHandle;
        if (active != Active && IsWindowVisible(WindowHandle))
            SendMessageA(WindowHandle, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
        return;
    }
    switch (m.Msg) {
        case WM_PAINT:
            // The children made since the dialog was attached are adapted
            // first: a field among them lets the dialog paint (the font
            // dialog draws its sample here). Left to the frame paint that
            // BeginPaint asks for, the first paint was lost, and with it
            // the sample until something invalidated the dialog again.
            if (SuppressClientPaint && AdaptChildren) AdaptChildren();
            if (SuppressClientPaint) {
                PAINTSTRUCT ps;
                BeginPaint(WindowHandle, &ps);
                EndPaint(WindowHandle, &ps);
                m.Result = 0;
                return;
            }
            {
                const TLife life = Life();
                TacScrollWnd::WndProc(m);
                if (life.Alive()) SkinSelfPaintedPanels();
            }
            return;
        case WM_ERASEBKGND:
            EraseBackground(m);
            return;
        case WM_NCPAINT: {
            if (!IsWindowVisible(WindowHandle)) break;
            if (AdaptChildren) AdaptChildren();
            if (RegionInvalid && !(BorderKind == 2 && !(Style & WS_THICKFRAME))) UpdateRegion(false);
            const TWindowDC dc(WindowHandle, TDCArea::Window);
            PaintFrame(dc.Get());
            m.Result = 0;
            return;
        }
        case WM_NCACTIVATE: {
            const TLife life = Life();
            // The system activates without drawing its own frame.
            m.Result = CallPrevWndProc(m.Msg, m.WParam, -1);
            if (!life.Alive()) return;
            Active = m.WParam != 0;
            // Made the active window while another is the foreground one
            // (a box whose button took the focus before it showed): looked
            // at again once it is shown and in front, as the system says
            // nothing more then.
            if (!Active && GetActiveWindow() == WindowHandle && GetForegroundWindow() != WindowHandle)
                PostMessageA(WindowHandle, SyncActivationMessage(), 0, 0);
            if (IsWindowVisible(WindowHandle)) {
                CommonData->BGChanged = true;
                if (BorderForm) {
                    BorderForm->UpdateBorderWindow(true, 255);
                    return;
                }
                RedrawWindow(WindowHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_NOCHILDREN);
            }
            return;
        }
        case WM_MOUSEACTIVATE:
            // A click that brings the dialog in front.
            if (!Active) PostMessageA(WindowHandle, SyncActivationMessage(), 0, 0);
            break;
        case WM_NCHITTEST: {
            const TLife life = Life();
            CallPrevWndProc(m);
            // The frame lies in the border window, which hit-tests it.
            if (!life.Alive() || BorderForm) return;
            const LRESULT code = HitTest(POINT{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)}, m.Result);
            if (code == HTCAPTION || code == HTNOWHERE) {
                if (HotButton && !pressed_) SetHotButton(0, true);
            } else if (ButtonOf(static_cast<int>(code)) && !pressed_) {
                SetHotButton(static_cast<int>(code), true);
            }
            m.Result = code;
            return;
        }
        case WM_NCLBUTTONDOWN:
            m.WParam = static_cast<WPARAM>(BorderHitCode(BorderForm, m.WParam, m.LParam));
            NcButtonDown(m);
            return;
        case WM_NCLBUTTONUP:
            m.WParam = static_cast<WPARAM>(BorderHitCode(BorderForm, m.WParam, m.LParam));
            NcButtonUp(m);
            return;
        case WM_LBUTTONUP:
            if (pressed_) {
                NcButtonUp(m);
                return;
            }
            break;
        case WM_NCLBUTTONDBLCLK: {
            const LRESULT code = HitTest(POINT{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)}, m.WParam);
            if (code == HTSYSMENU) {
                SendMessageA(WindowHandle, WM_SYSCOMMAND, SC_CLOSE, 0);
            } else if (code == HTCAPTION && (CanMaximize() || CanRestore())) {
                SendMessageA(WindowHandle, WM_SYSCOMMAND,
                             IsZoomed(WindowHandle) || IsIconic(WindowHandle) ? SC_RESTORE : SC_MAXIMIZE, 0);
            }
            m.Result = 0;
            return;
        }
        case WM_MOUSEMOVE:
            // The mouse on the dialog itself is on none of its children: a
            // lit one goes back.
            // (The dialog is not a control to light itself; while it holds
            // the mouse, a scroll bar of its own may be tracking it.)
            if (GetCapture() == WindowHandle) break;
            if (IsWindowEnabled(WindowHandle))
                if (TsSkinManager* manager = ActiveManager()) manager->SetHotControl(nullptr);
            CallPrevWndProc(m);
            return;
        case WM_NCMOUSELEAVE:
        case WM_MOUSELEAVE:
            if (HotButton && !pressed_) SetHotButton(0, true);
            break;
        case WM_CAPTURECHANGED:
            if (pressed_ && reinterpret_cast<HWND>(m.LParam) != WindowHandle) {
                pressed_ = false;
                SetHotButton(0, true);
            }
            break;
        case WM_NCRBUTTONDOWN:
            if (m.WParam == HTCAPTION || m.WParam == HTSYSMENU) {
                m.Result = 0;
                return;
            }
            break;
        case WM_NCRBUTTONUP:
            m.WParam = static_cast<WPARAM>(BorderHitCode(BorderForm, m.WParam, m.LParam));
            if (m.WParam == HTCAPTION || m.WParam == HTSYSMENU) {
                ShowSystemMenu(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
                m.Result = 0;
                return;
            }
            break;
        case WM_SIZE:
            Resized(m);
            return;
        case CM_VISIBLECHANGED: {
            // Hidden, the dialog keeps no fade or halo over its buttons.
            const TLife life = Life();
            TacScrollWnd::WndProc(m);
            if (life.Alive() && m.WParam == 0) FreeButtonEffects();
            return;
        }
        case WM_SETICON: {
            const TLife life = Life();
            CallPrevWndProc(m);
            if (!life.Alive()) return;
            PrepareIcon();
            CommonData->BGChanged = true;
            if (IsWindowVisible(WindowHandle)) SendMessageA(WindowHandle, WM_NCPAINT, 1, 0);
            return;
        }
        case WM_SIZING: {
            // The frame follows the edge being dragged (not while the
            // border window carries the dialog's picture through a move).
            const TLife life = Life();
            TacScrollWnd::WndProc(m);
            if (life.Alive() && BorderForm && !(Flags & kMoving) && IsWindowVisible(WindowHandle)) PaintFrame(nullptr);
            return;
        }
        case WM_SYSCOMMAND: {
            const TLife life = Life();
            TacScrollWnd::WndProc(m);
            if (!life.Alive()) return;
            const WPARAM command = m.WParam & 0xFFF0;
            if (m.WParam == (SC_MOVE | HTCAPTION)) {
                UpdateWindow(WindowHandle);
                if (BorderForm) BorderForm->UpdateBorderWindow(true, 255);
            } else if (command == SC_MAXIMIZE || command == SC_RESTORE) {
                // The button that was pressed shows normal in the new state.
                if (HasStyle(WS_MAXIMIZEBOX)) HotButton = HTMAXBUTTON;
                SetHotButton(0, true);
                if (life.Alive()) SystemMenu->UpdateItems();
            }
            return;
        }
        case WM_SETFOCUS: {
            // The caption shows whose the keyboard is.
            const TLife life = Life();
            CallPrevWndProc(m);
            if (life.Alive())
                if (const HWND active = GetActiveWindow())
                    RedrawWindow(active, nullptr, nullptr,
                                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
            return;
        }
        case WM_SETTEXT:
        case WM_ENABLE: {
            const TLife life = Life();
            CallPrevWndProc(m);
            if (life.Alive() && IsWindowVisible(WindowHandle)) {
                CommonData->BGChanged = true;
                SendMessageA(WindowHandle, WM_NCPAINT, 1, 0);
            }
            return;
        }
        case WM_USER + 1:
        case 0x52E: {
            const TLife life = Life();
            CallPrevWndProc(m);
            if (!life.Alive()) return;
            if (AdaptChildren) AdaptChildren();
            if (m.Msg == 0x52E) RedrawWindow(WindowHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
            return;
        }
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
            if (item && item->CtlType == ODT_STATIC) SetBkMode(item->hDC, TRANSPARENT);
            // A list or combo the dialog draws itself (the file dialogs'
            // folder combo) is drawn in the system's window colours.
            if (item && (item->CtlType == ODT_COMBOBOX || item->CtlType == ODT_LISTBOX)) {
                DrawItemInSkinColours(m, [this](TMessage& inner) { TacScrollWnd::WndProc(inner); });
                return;
            }
            break;
        }
        case WM_COMMAND:
            // OK closes at once; Cancel and Yes leave the dialog's picture
            // over it, to fade out once it is hidden.
            if ((m.WParam == IDCANCEL || m.WParam == IDYES) && !SnapshotForm && IsWindowVisible(WindowHandle) &&
                Animates(ActiveManager()->Model().AnimEffects.DialogHide)) {
                CoverForHiding();
                const TLife life = Life();
                TacScrollWnd::WndProc(m);
                // The command closed nothing: the cover goes.
                if (life.Alive() && SnapshotForm) {
                    std::exchange(SnapshotForm, nullptr)->Free();
                    CommonData->BGChanged = true;
                }
                return;
            }
            {
                // A command may paint a panel again (a colour added to the
                // custom ones).
                const TLife life = Life();
                TacScrollWnd::WndProc(m);
                if (life.Alive() && IsWindow(WindowHandle)) SkinSelfPaintedPanels();
            }
            return;
        case WM_SHOWWINDOW: {
            // Shown again after a hide, it gets its border window back.
            if (m.WParam && m.LParam == 0) SetExtendedBorders(ExtBordersWanted());
            const TLife life = Life();
            TacScrollWnd::WndProc(m);
            // Only the dialog's own showing (not an owner's restore) fades in.
            if (!life.Alive() || !m.WParam || m.LParam != 0) return;
            TsSkinManager* manager = ActiveManager();
            if (!manager || !Animates(manager->Model().AnimEffects.DialogShow)) return;
            // A message box asked for elsewhere is there before its picture.
            if (positionRequested_)
                SetWindowPos(WindowHandle, nullptr, requestedPosition_.x, requestedPosition_.y, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
            if (AdaptChildren) AdaptChildren();
            CommonData->BGChanged = true;
            const TacFormAnimation& show = manager->Model().AnimEffects.DialogShow;
            AnimateDialogShow(this, show.Time, 255, show.Mode);
            return;
        }
        case WM_WINDOWPOSCHANGED: {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(m.LParam);
            if (pos && BorderForm && !(pos->flags & SWP_HIDEWINDOW)) {
                // The border window follows the dialog (not while it carries
                // the dialog's picture through a move).
                if (Flags & kMoving) break;
                const TLife life = Life();
                TacScrollWnd::WndProc(m);
                if (life.Alive() && BorderForm && IsWindowVisible(WindowHandle))
                    PaintFrame(nullptr);
                return;
            }
            const bool hiding = pos && (pos->flags & SWP_HIDEWINDOW);
            if (hiding) FreeButtonEffects();
            if (!hiding || !SnapshotForm) {
                // Hidden, the dialog shows no frame.
                if (hiding) SetExtendedBorders(false);
                break;
            }
            RegionInvalid = true;
            const TLife life = Life();
            TacScrollWnd::WndProc(m);
            if (!life.Alive()) return;
            // The hide animation fades the border window out, frame shadow
            // and all (it takes it over), or else the cover.
            AnimateDialogHide(this);
            SetExtendedBorders(false);
            if (SnapshotForm) std::exchange(SnapshotForm, nullptr)->Free();
            CommonData->BGChanged = true;
            return;
        }
        case WM_WINDOWPOSCHANGING:
            if (positionRequested_) {
                auto* pos = reinterpret_cast<WINDOWPOS*>(m.LParam);
                if (IsWindowVisible(WindowHandle)) {
                    positionRequested_ = false;
                } else if (pos && !(pos->flags & SWP_NOMOVE)) {
                    pos->x = requestedPosition_.x;
                    pos->y = requestedPosition_.y;
                }
                if (pos && (pos->flags & SWP_SHOWWINDOW)) {
                    pos->x = requestedPosition_.x;
                    pos->y = requestedPosition_.y;
                    pos->flags &= ~SWP_NOMOVE;
                    positionRequested_ = false;
                }
            }
            break;
        case WM_MOVE:
            // A fade lies over the button where it was (with a border window
            // it moves with that window); a halo window stays where it was.
            if (!BorderForm)
                FreeButtonEffects();
            else
                for (TacDialogTitleButton* b : {&CloseButton, &MaxButton, &MinButton, &HelpButton}) HideButtonGlow(*b);
            break;
        case WM_CTLCOLORDLG:
            m.Result = reinterpret_cast<LRESULT>(BackgroundBrush());
            return;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            if (ChildColours(m)) return;
            break;
        default:
            break;
    }
    TacScrollWnd::WndProc(m);
}


// ------------------------------------------ what the border window asks

int TacDialogWnd::ShownButtonAt(POINT at) {
    // Their rectangles lie in the cache, the border window's coordinates.
    if (PtInRect(&CloseButton.Rect, at)) return 1;
    int n = 1;
    if (HasStyle(WS_MAXIMIZEBOX) && (++n, PtInRect(&MaxButton.Rect, at))) return n;
    if ((HasStyle(WS_MINIMIZEBOX) || IsIconic(WindowHandle)) && (++n, PtInRect(&MinButton.Rect, at))) return n;
    if ((ExStyle & WS_EX_CONTEXTHELP) && (++n, PtInRect(&HelpButton.Rect, at))) return n;
    return 0;
}

LRESULT TacDialogWnd::ShownButtonHitCode(int n) {
    std::vector<const TacDialogTitleButton*> shown{&CloseButton};
    if (HasStyle(WS_MAXIMIZEBOX)) shown.push_back(&MaxButton);
    if (HasStyle(WS_MINIMIZEBOX) || IsIconic(WindowHandle)) shown.push_back(&MinButton);
    if (ExStyle & WS_EX_CONTEXTHELP) shown.push_back(&HelpButton);
    if (n < 1 || n > static_cast<int>(shown.size())) return -1;
    return TitleButtonHitCode(*shown[static_cast<std::size_t>(n - 1)]);
}

}  // namespace kova::skin
