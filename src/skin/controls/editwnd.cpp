#include "skin/controls/editwnd.h"

#include <algorithm>

#include "framework/forms.h"
#include "framework/handles.h"
#include "framework/stdctrls.h"
#include "framework/windowtext.h"
#include "skin/controls/portable/greytext.h"
#include "skin/core/commondata.h"
#include "skin/core/dc/dcroutines.h"
#include "skin/core/paint/portable/maskpaint.h"
#include "skin/core/portable/pixels.h"
#include "skin/core/providerbase.h"
#include "skin/core/skinmessage.h"
#include "skin/core/skinstate.h"
#include "skin/core/sysentries.h"
#include "skin/core/portable/propsutils.h"
#include "skin/core/vclutils.h"

namespace kova::skin {

namespace {

bool ClipIsEmpty(HDC dc) {
    RECT r{};
    return GetClipBox(dc, &r) == NULLREGION;
}

constexpr const char* kSelectionColor = "SelectionColor";
constexpr const char* kSelectionTextColor = "SelectionTextColor";

// A selection colour the control publishes, as it holds it (0 for none).
TColor SelectionProp(TControl* c, const char* name) {
    return PublishedPropExists(c, name) ? static_cast<TColor>(OrdPropByName(c, name)) : 0;
}

// Messages after which a list may show other items selected.
bool SelectionMayChange(UINT msg) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_KEYDOWN:
        case WM_CHAR:
        case WM_TIMER:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case LB_SETCURSEL:
        case LB_SETSEL:
        case LB_SETCARETINDEX:
        case LB_SELITEMRANGE:
        case LB_SELITEMRANGEEX:
        case LB_SELECTSTRING:
        case LB_SETTOPINDEX:
            return true;
        default:
            return false;
    }
}

TColor SectionFontColor(const TsGeneralData& s, int state) {
    return static_cast<TColor>(state ? s.HotFontColors[0] : s.FontColors[0]);
}

// A colour reference as 0xRRGGBB.
std::uint32_t Rgb(COLORREF v) {
    return (static_cast<std::uint32_t>(GetRValue(v)) << 16) | (static_cast<std::uint32_t>(GetGValue(v)) << 8) |
           GetBValue(v);
}

}  // namespace

// ------------------------------------------------------------ base adapter

void TacBaseWnd::WndProc(TMessage& m) {
    const bool live = !Detached && CommonData && CommonData->IsSkinned();
    if (live) {
        if (IsSkinCommand(m) && SkinSubCode(m.WParam) == scRefresh &&
            reinterpret_cast<TsSkinManager*>(m.LParam) == CommonData->GetSkinManager()) {
            const TLife life = Life();
            TacScrollWnd::WndProc(m);
            if (life.Alive() && IsWindowVisible(WindowHandle)) SendMessageA(WindowHandle, WM_NCPAINT, 0, 0);
            return;
        }
        if (IsSkinCommand(m) && SkinSubCode(m.WParam) == 23 && !InDialog)
            UpdateWndCache(*CommonData, WindowHandle, false);
        // The frame's look follows the state too: a disabled window's is
        // faded.
        if (m.Msg == WM_SIZE || m.Msg == WM_EXITSIZEMOVE || m.Msg == WM_ENABLE) CommonData->BGChanged = true;
        if (m.Msg == 0x2110) return;
    }
    const TLife life = Life();
    TacScrollWnd::WndProc(m);
    if (!live || !life.Alive() || Detached) return;
    switch (m.Msg) {
        case WM_SIZE:
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (!SelfChange) RefreshScrollBars(*this, true);
            break;
        case WM_ENABLE:
        case 0xB00C:
            if (IsWindowVisible(WindowHandle)) SendMessageA(WindowHandle, WM_NCPAINT, 0, 0);
            break;
        default:
            break;
    }
}

// ------------------------------------------------------------ edit adapter

TacEditWnd::TacEditWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section)
    : TacBaseWnd(wnd, skinData, manager, section.empty() ? "EDIT" : section) {
    CommonData->SetSkinSection(section.empty() ? "EDIT" : section);
    CommonData->ReadSkinIndexes();
}

TacEditWnd::~TacEditWnd() {
    if (!Detached) Detach(false);
}

bool TacEditWnd::SwitchesThemeOff(bool /*repaint*/) const {
    if (!SystemEntries().SetWindowTheme || CommonData->SkinSection() == "DIALOG") return false;
    // A list view's header and items follow the system's theme from major
    // version 6 on.
    if (CommonData->ControlCode == 10 && LOBYTE(LOWORD(GetVersion())) >= 6) return false;
    if (TControl* c = CommonData->OwnerControl; c && PublishedPropExists(c, "UseXPThemes")) return false;
    return true;
}

void TacEditWnd::SaveStdParams() {
    TControl* c = CommonData ? CommonData->OwnerControl : nullptr;
    if (!c) return;
    // A window made anew while the control stays skinned shows the skin's
    // colours: the control's own are the ones its record kept.
    if (!CommonData->SavedStdColours) {
        TsCommonData::TStdColours own;
        own.Color = static_cast<TColor>(c->Color());
        own.FontColor = static_cast<TColor>(c->Font()->Color());
        own.FocusColor = PublishedPropExists(c, "FocusColor") ? GetColorProp(c, "FocusColor") : 0;
        own.SelectionColor = SelectionProp(c, kSelectionColor);
        own.SelectionTextColor = SelectionProp(c, kSelectionTextColor);
        CommonData->SavedStdColours = own;
    }
    SavedColor = CommonData->SavedStdColours->Color;
    SavedFontColor = CommonData->SavedStdColours->FontColor;
    SavedFocusColor = CommonData->SavedStdColours->FocusColor;
}

void TacEditWnd::RestoreStdParams() {
    if (IsWindow(WindowHandle) && IsWindowVisible(WindowHandle))
        SetWindowPos(WindowHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    TControl* c = CommonData ? CommonData->OwnerControl : nullptr;
    if (!c || c->IsDestroying()) return;
    // Only the window goes: the adapter of the next one keeps the skin's
    // colours, and giving the control its own here would change its font
    // (which may remake the window again) for nothing.
    if (WindowGoing && CommonData->IsSkinned()) return;
    const TsCommonData::TStdColours own = CommonData->SavedStdColours.value_or(
        TsCommonData::TStdColours{SavedColor, SavedFontColor, SavedFocusColor});
    // Taken before the colours go back: a font change may remake the
    // window and make the next adapter save what the control shows then.
    CommonData->SavedStdColours.reset();
    c->SetColor(static_cast<kova::TColor>(own.Color));
    c->Font()->SetColor(static_cast<kova::TColor>(own.FontColor));
    if (PublishedPropExists(c, "FocusColor")) SetColorProp(c, "FocusColor", own.FocusColor);
    if (PublishedPropExists(c, kSelectionColor)) SetColorProp(c, kSelectionColor, own.SelectionColor);
    if (PublishedPropExists(c, kSelectionTextColor)) SetColorProp(c, kSelectionTextColor, own.SelectionTextColor);
}

void TacEditWnd::SetSkinParams() {
    if (inSetSkinParams_ || !CommonData) return;
    inSetSkinParams_ = true;
    TsCommonData& d = *CommonData;
    d.Updating = true;
    ParamsApplied = true;
    TsSkinManager* m = ActiveManager();
    const TsGeneralData* s = m ? d.Section() : nullptr;
    if (!s) {
        DialogColor = 0;
        d.Updating = false;
        inSetSkinParams_ = false;
        return;
    }
    const TLife life = Life();
    if (TControl* c = d.OwnerControl) {
        // Given back when the skin goes (a restore took them from the record).
        if (!d.SavedStdColours) SaveStdParams();
        const int state = d.IsActiveState() && s->States > 1 ? 1 : 0;
        if (!d.CustomColor()) {
            const auto colour = static_cast<kova::TColor>(d.BackgroundColorFor(state, WindowHandle));
            if (c->Color() != colour) c->SetColor(colour);
            if (PublishedPropExists(c, "FocusColor")) SetColorProp(c, "FocusColor", static_cast<TColor>(colour));
        }
        // A list or grid shows its selected items in the skin's selection
        // colours, not in the system's highlight.
        if (PublishedPropExists(c, kSelectionColor))
            SetColorProp(c, kSelectionColor, static_cast<TColor>(m->Model().SelectionColor(true)));
        if (PublishedPropExists(c, kSelectionTextColor))
            SetColorProp(c, kSelectionTextColor, static_cast<TColor>(m->Model().ColorToRGB(m->Model().SelectionFontColor(true))));
        if (!life.Alive()) return;
        if (!d.CustomFont()) {
            const auto font = static_cast<kova::TColor>(m->Model().ColorToRGB(SectionFontColor(*s, state)));
            if (c->Font()->Color() != font) c->Font()->SetColor(font);
            // The font change may have recreated the window: this adapter
            // then no longer serves it.
            if (!life.Alive() || Detached) {
                if (life.Alive()) inSetSkinParams_ = false;
                return;
            }
        }
    } else if (!d.CustomColor()) {
        // In a system dialog too: its fields are in the skin's colours.
        EditBgColor = static_cast<TColor>(m->Model().ColorToRGB(s->Props[0].Color));
    }
    DialogColor = static_cast<TColor>(m->Model().ColorToRGB(m->Model().ConstData().DialogColor));
    d.BGChanged = true;
    d.Updating = false;
    inSetSkinParams_ = false;
}

bool TacEditWnd::IsPlainList() const {
    // A framework list box's window class bears the control's class name.
    if (!dynamic_cast<TCustomListBox*>(CommonData ? CommonData->OwnerControl : nullptr)) {
        char name[16] = {};
        GetClassNameA(WindowHandle, name, sizeof name);
        if (lstrcmpiA(name, "ListBox") != 0 && lstrcmpiA(name, "ComboLBox") != 0) return false;
    }
    return (GetWindowLongA(WindowHandle, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0;
}

TacEditWnd::TListState TacEditWnd::ListState() const {
    TListState s;
    s.Top = SendMessageA(WindowHandle, LB_GETTOPINDEX, 0, 0);
    s.Caret = SendMessageA(WindowHandle, LB_GETCARETINDEX, 0, 0);
    s.Current = SendMessageA(WindowHandle, LB_GETCURSEL, 0, 0);
    s.Selected = SendMessageA(WindowHandle, LB_GETSELCOUNT, 0, 0);
    s.Focused = GetFocus() == WindowHandle;
    return s;
}

bool TacEditWnd::IsListBox() const {
    if (dynamic_cast<TCustomListBox*>(CommonData ? CommonData->OwnerControl : nullptr)) return true;
    char name[16] = {};
    GetClassNameA(WindowHandle, name, sizeof name);
    return lstrcmpiA(name, "ListBox") == 0 || lstrcmpiA(name, "ComboLBox") == 0;
}

bool TacEditWnd::IsEdit() const {
    if (dynamic_cast<TCustomEdit*>(CommonData ? CommonData->OwnerControl : nullptr)) return true;
    char name[16] = {};
    GetClassNameA(WindowHandle, name, sizeof name);
    return lstrcmpiA(name, "Edit") == 0;
}

bool TacEditWnd::ShowsDisabledText() const {
    return !IsWindowEnabled(WindowHandle) && (IsEdit() || IsPlainList());
}

std::vector<RECT> TacEditWnd::SelectionRects() const {
    std::vector<RECT> out;
    if (!IsEdit()) return out;
    DWORD start = 0, end = 0;
    SendMessageA(WindowHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const LONG style = GetWindowLongA(WindowHandle, GWL_STYLE);
    // Shown while the edit has the focus, or always when it keeps it.
    if (start >= end || (GetFocus() != WindowHandle && !(style & ES_NOHIDESEL)) || (style & ES_PASSWORD)) return out;
    const std::string text = kova::WindowText(WindowHandle);
    const TWindowDC dc(WindowHandle);
    auto font = reinterpret_cast<HFONT>(SendMessageA(WindowHandle, WM_GETFONT, 0, 0));
    const TSelection selected(dc.Get(), font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc.Get(), &tm);
    const auto at = [&](int i) {
        const LRESULT p = SendMessageA(WindowHandle, EM_POSFROMCHAR, static_cast<WPARAM>(i), 0);
        return POINT{static_cast<short>(LOWORD(p)), static_cast<short>(HIWORD(p))};
    };
    // Where a character ends: its start and its width (the place after the
    // last character is not asked for: the system answers none there).
    const auto after = [&](int i) {
        POINT p = at(i - 1);
        SIZE size{};
        if (i - 1 < static_cast<int>(text.size())) GetTextExtentPoint32A(dc.Get(), &text[static_cast<std::size_t>(i - 1)], 1, &size);
        p.x += size.cx;
        return p;
    };
    const bool multiLine = (style & ES_MULTILINE) != 0;
    const int first = multiLine ? static_cast<int>(SendMessageA(WindowHandle, EM_LINEFROMCHAR, start, 0)) : 0;
    const int last = multiLine ? static_cast<int>(SendMessageA(WindowHandle, EM_LINEFROMCHAR, end, 0)) : 0;
    for (int line = first; line <= last; ++line) {
        const int lineStart = multiLine ? static_cast<int>(SendMessageA(WindowHandle, EM_LINEINDEX, line, 0)) : 0;
        const int lineEnd = multiLine ? lineStart + static_cast<int>(SendMessageA(WindowHandle, EM_LINELENGTH, lineStart, 0))
                                      : static_cast<int>(text.size());
        const int a = std::max(static_cast<int>(start), lineStart), b = std::min(static_cast<int>(end), lineEnd);
        if (a >= b) continue;
        const POINT from = at(a), to = after(b);
        out.push_back(RECT{from.x, from.y, to.x, from.y + tm.tmHeight});
    }
    return out;
}

void TacEditWnd::DrawSelectedItems(HDC bdc, const RECT& cr) {
    TsSkinManager* m = ActiveManager();
    if (!m) return;
    const TsSkinModel& skin = m->Model();
    const COLORREF back = kova::ColorToRGB(skin.SelectionColor(true));
    const COLORREF ink = kova::ColorToRGB(skin.ColorToRGB(skin.SelectionFontColor(true)));
    const bool columns = (GetWindowLongA(WindowHandle, GWL_STYLE) & LBS_MULTICOLUMN) != 0;
    const bool tabs = (GetWindowLongA(WindowHandle, GWL_STYLE) & LBS_USETABSTOPS) != 0;
    const auto count = static_cast<int>(SendMessageA(WindowHandle, LB_GETCOUNT, 0, 0));
    const bool focused = GetFocus() == WindowHandle;
    const auto caret = static_cast<int>(SendMessageA(WindowHandle, LB_GETCARETINDEX, 0, 0));
    const TSavedDC saved(bdc);
    if (auto font = reinterpret_cast<HFONT>(SendMessageA(WindowHandle, WM_GETFONT, 0, 0))) SelectObject(bdc, font);
    SetBkMode(bdc, TRANSPARENT);
    SetTextColor(bdc, ink);
    for (int i = std::max(0, static_cast<int>(SendMessageA(WindowHandle, LB_GETTOPINDEX, 0, 0))); i < count; ++i) {
        RECT r{};
        if (SendMessageA(WindowHandle, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) == LB_ERR)
            break;
        if (columns ? r.left >= cr.right : r.top >= cr.bottom) break;
        if (SendMessageA(WindowHandle, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0) continue;
        FillRectSolid(bdc, r, back);
        const LRESULT len = SendMessageA(WindowHandle, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (len > 0) {
            std::string text(static_cast<std::size_t>(len) + 1, '\0');
            const LRESULT got =
                SendMessageA(WindowHandle, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
            text.resize(got > 0 ? static_cast<std::size_t>(std::min(got, len)) : 0);
            RECT t{r.left + 1, r.top, r.right, r.bottom};
            DrawTextA(bdc, text.c_str(), static_cast<int>(text.size()), &t,
                      DT_SINGLELINE | DT_NOPREFIX | (tabs ? DT_EXPANDTABS : 0u));
        }
        if (focused && i == caret) DrawFocusRect(bdc, &r);
    }
}

void TacEditWnd::ShowDisabledLook(Bitmap32& client) {
    if (!ActiveManager()) return;
    // The normal look faded as the frame is, in the kind the window asks
    // for.
    TControl* c = CommonData->OwnerControl;
    const int flags = DisabledLookFlags(WindowHandle);
    if (!flags) return;
    GetWndGeometry(WindowHandle, ParentHandle, WindowRect, PosInParent, WindowSize, ParentWindowRect);
    TsParentImageInfo bg;
    ParentImageInfoOfWnd(WindowHandle, bg);
    const RECT& ci = ClientRect();
    const TColor own = c ? static_cast<TColor>(kova::ColorToRGB(c->Color())) : EditBgColor;
    PaintDisabledLook(client, flags, own, bg, TPoint{PosInParent.x + ci.left, PosInParent.y + ci.top});
}

void TacEditWnd::DrawItemCheck(const DRAWITEMSTRUCT& item) {
    auto* list = dynamic_cast<TCheckListBox*>(CommonData->OwnerControl);
    TsSkinManager* m = ActiveManager();
    if (!list || !m || !item.hDC || item.itemID == static_cast<UINT>(-1)) return;
    const TsSkinModel& skin = m->Model();
    const TsConstIndexes& c = skin.ConstData();
    const bool checked = list->Checked(static_cast<int>(item.itemID));
    // The small check images fit a list's rows; the check box's own ones
    // when the skin has no small ones.
    int index = checked ? c.SmallBoxChecked : c.SmallBoxUnchecked;
    if (!skin.MaskIndexValid(index)) index = checked ? c.CheckBoxChecked : c.CheckBoxUnchecked;
    if (!skin.MaskIndexValid(index)) return;
    const TsMaskData& mask = skin.Masks()[static_cast<std::size_t>(index)];
    const int gw = ImageWidthOfMask(mask), gh = ImageHeightOfMask(mask);
    if (gw <= 0 || gh <= 0) return;
    const RECT box = TCheckListBox::CheckRect(item.rcItem);
    // The system's box goes: the row's own background there, the glyph
    // centred on the box over it.
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRectSolid(item.hDC, box, kova::ColorToRGB(selected ? list->SelectionColor() : list->Color()));
    const int x = box.left + (box.right - box.left - gw) / 2;
    const int y = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - gh) / 2;
    const RECT at{x, y, x + gw, y + gh};
    PixelBuffer32 work = ReadDCToBuffer(item.hDC, at);
    if (work.Empty()) return;
    TsParentImageInfo bg;
    bg.Bmp = &work;
    bg.Ready = true;
    DrawMaskState(work, TPoint{0, 0}, 0, 1, mask, bg);
    CopyBufferToDC(item.hDC, at.left, at.top, work, RECT{0, 0, gw, gh});
}

void TacEditWnd::PaintClient(HDC dc, UINT native) {
    RECT cr{};
    GetClientRect(WindowHandle, &cr);
    if (!dc || cr.right <= 0 || cr.bottom <= 0) return;
    TBitmap buffer(cr.right, cr.bottom);
    HDC bdc = buffer.Canvas()->Handle();
    const bool disabled = !IsWindowEnabled(WindowHandle);
    {
        // The system's own picture of the client first: its text, its
        // colours (those of its control or the skin), its focus frame.
        const TSavedDC saved(bdc);
        if (TControl* c = CommonData->OwnerControl) FillRectSolid(bdc, cr, kova::ColorToRGB(c->Color()));
        CallPrevWndProc(native, reinterpret_cast<WPARAM>(bdc), native == WM_PRINTCLIENT ? PRF_CLIENT | PRF_ERASEBKGND : 0);
    }
    GdiFlush();
    if (disabled) {
        // The text the system drew in its grey, in the control's own text
        // colour: the look the control has when enabled.
        TsSkinManager* m = ActiveManager();
        const TsGeneralData* s = CommonData->Section();
        TControl* c = CommonData->OwnerControl;
        const COLORREF ink = c ? kova::ColorToRGB(c->Font()->Color())
                               : m && s ? kova::ColorToRGB(static_cast<kova::TColor>(
                                              m->Model().ColorToRGB(SectionFontColor(*s, 0))))
                                        : GetSysColor(COLOR_WINDOWTEXT);
        RecolourGreyText(buffer.Pixels(), CommonestColour(buffer.Pixels()), Rgb(GetSysColor(COLOR_GRAYTEXT)), Rgb(ink));
    }
    if (IsPlainList()) DrawSelectedItems(bdc, cr);
    // An edit's selected text in the skin's selection colours, not the
    // system's highlight.
    if (TsSkinManager* m = ActiveManager()) {
        const TsSkinModel& skin = m->Model();
        const std::uint32_t back = Rgb(kova::ColorToRGB(skin.SelectionColor(true)));
        const std::uint32_t ink = Rgb(kova::ColorToRGB(skin.ColorToRGB(skin.SelectionFontColor(true))));
        for (const RECT& r : SelectionRects())
            RecolourBetween(buffer.Pixels(), TRect{r.left, r.top, r.right, r.bottom}, Rgb(GetSysColor(COLOR_HIGHLIGHT)),
                            Rgb(GetSysColor(COLOR_HIGHLIGHTTEXT)), back, ink);
    }
    GdiFlush();
    if (disabled) ShowDisabledLook(buffer.Pixels());
    GdiFlush();
    BitBlt(dc, 0, 0, cr.right, cr.bottom, bdc, 0, 0, SRCCOPY);
}

bool TacEditWnd::IsLinkedDC(HDC dc) const {
    return dc && CommonData && (CommonData->FlagsWord & kHasLinkedObject) &&
           reinterpret_cast<HDC>(CommonData->LinkedObject) == dc;
}

const RECT& TacEditWnd::ClientRect() {
    if (ClientRectInWnd.top == -1) ClientRectInWnd = GetClientRectInWindow(WindowHandle);
    return ClientRectInWnd;
}

void TacEditWnd::PaintFrame(HDC dc) {
    TsCommonData& d = *CommonData;
    if (d.BGChanged) {
        if (!ParamsApplied) SetSkinParams();
        ClientRectInWnd.top = -1;
        UpdateWndCache(d, WindowHandle, InDialog);
        if (!InDialog) FillBorderCorners(d, *this);
    }
    if (!d.CacheBmp || d.CacheBmp->Width() <= 0) return;
    const TSavedDC saved(dc);
    PaintScrollBars(*this, WindowHandle, dc);
    const RECT& cr = ClientRect();
    ExcludeClipRect(dc, cr.left, cr.top, cr.right, cr.bottom);
    // The bars were painted already: the cache must not cover them.
    RECT bar{};
    RECT wr{};
    GetWindowRect(WindowHandle, &wr);
    if (HBar && HBar->BarVisible) {
        GetHScrollRect(*this, WindowHandle, bar);
        ExcludeClipRect(dc, bar.left - wr.left, bar.top - wr.top, bar.right - wr.left, bar.bottom - wr.top);
    }
    if (VBar && VBar->BarVisible) {
        GetVScrollRect(*this, WindowHandle, bar);
        ExcludeClipRect(dc, bar.left - wr.left, bar.top - wr.top, bar.right - wr.left, bar.bottom - wr.top);
    }
    BitBlt(dc, 0, 0, d.CacheBmp->Width(), d.CacheBmp->Height(), d.CacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TacEditWnd::PrintTo(TMessage& m) {
    const TLife life = Life();
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    // What the procedure below leaves in the DC (clipping, origin) is not
    // what the frame is drawn with.
    {
        const TSavedDC before(dc);
        CallPrevWndProc(m);
    }
    if (!life.Alive() || Detached || m.Result == 2 || !dc) return;
    TsCommonData& d = *CommonData;
    // The picture is made now, whatever the screen waits for: the frame
    // from a cache built anew over what lies under the window today.
    GetWndGeometry(WindowHandle, ParentHandle, WindowRect, PosInParent, WindowSize, ParentWindowRect);
    d.Updating = false;
    d.BGChanged = true;
    PaintFrame(dc);
    if (!life.Alive() || Detached) return;
    const RECT& cr = ClientRect();
    const TSavedDC saved(dc);
    OffsetViewportOrgEx(dc, cr.left, cr.top, nullptr);
    IntersectClipRect(dc, 0, 0, cr.right - cr.left, cr.bottom - cr.top);
    // The client as it paints itself on the screen, then what it draws
    // only when printed (owned windows included). An empty list box has
    // nothing to paint.
    const auto w = reinterpret_cast<WPARAM>(dc);
    // Printed for an animation's picture, the client paints into this DC
    // even while the animation keeps the screen from being painted.
    const std::uint16_t linkedFlag = d.FlagsWord & kHasLinkedObject;
    TObject* const linked = d.LinkedObject;
    d.FlagsWord |= kHasLinkedObject;
    d.LinkedObject = reinterpret_cast<TObject*>(dc);
    const auto unlink = [&] {
        if (!life.Alive()) return;
        d.FlagsWord = static_cast<std::uint16_t>((d.FlagsWord & ~kHasLinkedObject) | linkedFlag);
        d.LinkedObject = linked;
    };
    if (!IsListBox() || SendMessageA(WindowHandle, LB_GETCOUNT, 0, 0) > 0) {
        SendMessageA(WindowHandle, WM_ERASEBKGND, w, 0);
        if (life.Alive() && !Detached) SendMessageA(WindowHandle, WM_PAINT, w, 0);
    }
    if (life.Alive() && !Detached) SendMessageA(WindowHandle, WM_PRINTCLIENT, w, PRF_CLIENT | PRF_OWNED);
    unlink();
}

bool TacEditWnd::HandleEditCommand(TMessage& m) {
    TsCommonData& d = *CommonData;
    switch (SkinSubCode(m.WParam)) {
        case scSkinApplied:
            // The colours the skin gave the control are the new skin's from
            // its next paint (a native dialog tells its children of a new
            // skin only so); the scroll adapter does the rest.
            if (reinterpret_cast<TsSkinManager*>(m.LParam) == d.GetSkinManager()) ParamsApplied = false;
            return false;
        case scRefresh:
            if (reinterpret_cast<TsSkinManager*>(m.LParam) != d.GetSkinManager()) return false;
            {
                const TLife life = Life();
                TacBaseWnd::WndProc(m);
                if (life.Alive() && !Detached) SetSkinParams();
            }
            return true;
        case scQuerySupport:
            m.Result = 1;
            return true;
        case scEndParentUpdate: {
            // The edit's own painting waits for the parent: once it is
            // done, the window is painted at once, frame and children.
            if (d.Updating) {
                d.Updating = false;
                d.Updating = d.IsUpdating();
                if (!d.Updating)
                    RedrawWindow(WindowHandle, nullptr, nullptr,
                                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
            }
            return false;
        }
        case 23:
            ClientRectInWnd.top = -1;
            d.BGChanged = true;
            UpdateWndCache(d, WindowHandle, InDialog);
            FillBorderCorners(d, *this);
            return true;
        case scQuerySkinIndex:
            if (m.LParam) *reinterpret_cast<std::int32_t*>(m.LParam) = d.SkinIndex;
            return true;
        case scBeforeScroll:
        case scAfterScroll:
            // An edit with its bar at the left redraws itself at every step
            // of a scroll from the skinned bar: drawing is off around each
            // request, then the whole edit is painted once.
            if (!(GetWindowLongA(WindowHandle, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR)) return false;
            m.Result = 0;  // the edit takes the positions the system gives
            if (SkinSubCode(m.WParam) == scBeforeScroll) {
                SendMessageA(WindowHandle, WM_SETREDRAW, FALSE, 0);
            } else {
                SendMessageA(WindowHandle, WM_SETREDRAW, TRUE, 0);
                InvalidateRect(WindowHandle, nullptr, TRUE);
            }
            return true;
        case scQueryBgInfo: {
            const TLife life = Life();
            TacBaseWnd::WndProc(m);
            if (!life.Alive()) return true;
            if (auto* info = reinterpret_cast<TsBackgroundInfo*>(m.LParam); info && info->BgType == 0 && d.CustomColor()) {
                info->Color = EditBgColor;
                info->BgType = 1;
            }
            return true;
        }
        default:
            return false;
    }
}

void TacEditWnd::WndProc(TMessage& m) {
    if (Detached || !CommonData || !CommonData->IsSkinned()) {
        TacBaseWnd::WndProc(m);
        return;
    }
    if (IsSkinCommand(m) && HandleEditCommand(m)) return;
    TsCommonData& d = *CommonData;
    switch (m.Msg) {
        case WM_NCPAINT: {
            if (!IsWindowVisible(WindowHandle) || InNcCalcSize) break;
            if (FormAnimating) return;
            d.Updating = d.IsUpdating();
            if (d.Updating) return;
            TWindowDC dc(WindowHandle, TDCArea::Window);
            if (ClipIsEmpty(dc.Get())) return;
            PaintFrame(dc.Get());
            m.Result = 0;
            return;
        }
        case WM_PAINT:
        case WM_ERASEBKGND:
            if (!IsWindowVisible(WindowHandle) || InNcCalcSize) break;
            // The DC the window is printed into while its form takes its
            // picture is painted whatever its clipping says.
            if (m.WParam && !IsLinkedDC(reinterpret_cast<HDC>(m.WParam)) &&
                ClipIsEmpty(reinterpret_cast<HDC>(m.WParam)))
                return;
            d.Updating = d.IsUpdating();
            // While its form is animated the screen shows the animation's
            // pictures: only a print for them is painted.
            if (m.Msg == WM_PAINT && (d.Updating || (FormAnimating && !(d.FlagsWord & kHasLinkedObject)))) {
                { const TPaintGuard validate(WindowHandle); }
                return;
            }
            if (d.Updating) return;
            if (m.Msg == WM_ERASEBKGND && FormAnimating && LOBYTE(LOWORD(GetVersion())) >= 6 &&
                !IsLinkedDC(reinterpret_cast<HDC>(m.WParam))) {
                m.Result = 1;
                return;
            }
            // A program that scrolls the window or changes its text
            // (a log that grows) says so only by painting it: its bars
            // show where it stands at each paint.
            if (m.Msg == WM_PAINT && !m.WParam) {
                const TLife life = Life();
                PaintScrollBars(*this, WindowHandle, nullptr);
                if (!life.Alive() || Detached) return;
            }
            if (!ParamsApplied) SetSkinParams();
            // A disabled edit is painted whole on WM_PAINT, in its
            // disabled look: an erase of the system's would flash.
            if (m.Msg == WM_ERASEBKGND && IsEdit() && ShowsDisabledText()) {
                m.Result = 1;
                return;
            }
            if (m.Msg == WM_PAINT && (IsPlainList() || ShowsDisabledText() || !SelectionRects().empty())) {
                // The guard keeps its own copy of the window: the paint
                // may free this adapter.
                const TGivenOrOwnDC target(reinterpret_cast<HDC>(m.WParam), WindowHandle, TOwnDC::Paint);
                PaintClient(target.Get(), WM_PAINT);
                m.Result = 0;
                return;
            }
            break;
        case WM_PRINTCLIENT:
            if (m.WParam && (IsPlainList() || ShowsDisabledText() || !SelectionRects().empty())) {
                PaintClient(reinterpret_cast<HDC>(m.WParam), WM_PRINTCLIENT);
                m.Result = 0;
                return;
            }
            break;
        case WM_NCCALCSIZE:
            ClientRectInWnd.top = -1;
            break;
        case WM_PRINT:
            PrintTo(m);
            return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            const TLife life = Life();
            TacBaseWnd::WndProc(m);
            if (!life.Alive() || Detached) return;
            auto* w = dynamic_cast<TWinControl*>(d.OwnerControl);
            if (HasHotState(d) && (!w || (w->CanFocus() && w->Showing()))) {
                d.BGChanged = true;
                d.FocusSet = m.Msg == WM_SETFOCUS;
                SendMessageA(WindowHandle, WM_NCPAINT, 0, 0);
            }
            return;
        }
        default:
            break;
    }
    const TLife life = Life();
    // A list redraws the items whose selection changes at once, in the
    // system's colours: it is painted again when what it shows selected
    // changed.
    const bool watchList = SelectionMayChange(m.Msg) && IsWindowVisible(WindowHandle) && IsPlainList();
    const TListState before = watchList ? ListState() : TListState{};
    TacBaseWnd::WndProc(m);
    if (!life.Alive() || Detached) return;
    if (watchList && IsWindowVisible(WindowHandle) && !(ListState() == before))
        RedrawWindow(WindowHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    switch (m.Msg) {
        case LB_SETCURSEL:
        case EM_REPLACESEL:
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        case LB_SETTOPINDEX:
            RefreshScrollBars(*this, true);
            break;
        case WM_SETFONT:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_LBUTTONDOWN:
        case WM_CHAR:
        case 0xBD00:
        case 0xBD01:
            if (!SelfChange) RefreshScrollBars(*this, true);
            break;
        case WM_SIZE:
            if (IsWindowVisible(WindowHandle)) SendMessageA(WindowHandle, WM_NCPAINT, 0, 0);
            break;
        case CN_DRAWITEM:
            if (m.LParam) DrawItemCheck(*reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam));
            break;
        case WM_MOUSEMOVE:
            // Some window holds the mouse (a selection dragged past the
            // edge): the text scrolls under it.
            if (!d.Updating && GetCapture()) RefreshScrollBars(*this, true);
            break;
        case LB_GETTOPINDEX:
            if (m.Result == 0 && d.OwnerControl && SendMessageA(WindowHandle, LB_GETCOUNT, 0, 0) == 0) m.Result = -1;
            break;
        case 0xB00E:
            if (!d.Updating) RedrawWindow(WindowHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
            break;
        default:
            break;
    }
}

// ------------------------------------------------------------- MDI client

TacMDIWnd::~TacMDIWnd() {
    FormSkinData = nullptr;
    FormProvider = nullptr;
}

namespace {

// The form's image can stand for the client: the form, its provider and its
// composed picture are there.
bool HasFormImage(const TacMDIWnd& a) {
    return a.FormProvider && a.FormSkinData && a.FormSkinData->CacheBmp && a.MDIForm && a.MDIForm->HandleAllocated();
}

// Where the form's image holds the screen point `screen`.
POINT ImagePoint(const TacMDIWnd& a, POINT screen) {
    ScreenToClient(a.MDIForm->Handle(), &screen);
    return POINT{a.FormProvider->ClientOffsetX() + screen.x, a.FormProvider->ClientOffsetY() + screen.y};
}

}  // namespace

COLORREF TacMDIWnd::AreaColour() const {
    TsSkinManager* m = const_cast<TacMDIWnd*>(this)->ActiveManager();
    if (m && m->IndexOfSection("MDIAREA") >= 0) {
        const auto& sections = m->Model().Sections();
        const int i = m->IndexOfSection("MDIAREA");
        return m->Model().ColorToRGB(sections[static_cast<std::size_t>(i)].Props[0].Color);
    }
    if (m) return m->Model().ColorToRGB(m->Model().GlobalInfoColor());
    return kova::ColorToRGB(MDIForm ? MDIForm->Color() : static_cast<kova::TColor>(GetSysColor(COLOR_APPWORKSPACE)));
}

void TacMDIWnd::PaintArea(HDC dc) {
    RECT r{};
    GetClientRect(WindowHandle, &r);
    if (HasFormImage(*this)) {
        // The part of the form's skinned image under the client area (the
        // client edge already lies before it).
        POINT origin{0, 0};
        ClientToScreen(WindowHandle, &origin);
        const POINT from = ImagePoint(*this, origin);
        GdiFlush();
        BitBlt(dc, 0, 0, r.right, r.bottom, FormSkinData->CacheBmp->Canvas()->Handle(), from.x, from.y, SRCCOPY);
        return;
    }
    TGdiObject<HBRUSH> brush(CreateSolidBrush(AreaColour()));
    FillRect(dc, &r, brush.Get());
}

void TacMDIWnd::PaintEdge(HDC dc) {
    if (!(GetWindowLongA(WindowHandle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) return;
    RECT wr{};
    GetWindowRect(WindowHandle, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    const int edge = GetSystemMetrics(SM_CXEDGE);
    if (w <= 2 * edge || h <= 2 * edge) return;
    const TSavedDC saved(dc);
    ExcludeClipRect(dc, edge, edge, w - edge, h - edge);
    if (HasFormImage(*this)) {
        // The edge shows what the form's image holds at its place: the
        // client sits in the form's background without a sunken line.
        const POINT from = ImagePoint(*this, POINT{wr.left, wr.top});
        GdiFlush();
        BitBlt(dc, 0, 0, w, h, FormSkinData->CacheBmp->Canvas()->Handle(), from.x, from.y, SRCCOPY);
        return;
    }
    TGdiObject<HBRUSH> brush(CreateSolidBrush(AreaColour()));
    const RECT all{0, 0, w, h};
    FillRect(dc, &all, brush.Get());
}

void TacMDIWnd::PaintFormControls() {
    if (!MDIForm || !MDIForm->HandleAllocated()) return;
    for (int i = 0; i < MDIForm->ControlCount(); ++i) {
        auto* f = dynamic_cast<TCustomForm*>(MDIForm->Controls(i));
        if (!f) continue;
        HDC dc = MDIForm->Canvas()->Handle();
        TsBackgroundInfo info;
        info.R = TRect{f->Left(), f->Top(), f->Left() + f->Width(), f->Top() + f->Height()};
        info.PleaseDraw = true;
        info.DrawDC = dc;
        SendMessageA(MDIForm->Handle(), SkinCommandMessage, SkinCommand(scQueryBgInfo),
                     reinterpret_cast<LPARAM>(&info));
    }
}

void TacMDIWnd::Arranged() {
    if (FormSkinData) FormSkinData->BGChanged = true;
    // A child maximised before keeps its flag in the style after the
    // arrangement took its size.
    if (MDIForm && MDIForm->FormStyle() == fsMDIForm) {
        if (TCustomForm* child = MDIForm->ActiveMDIChild(); child && child->HandleAllocated()) {
            const LONG style = GetWindowLongA(child->Handle(), GWL_STYLE);
            if (style & WS_MAXIMIZE) SetWindowLongA(child->Handle(), GWL_STYLE, style & ~WS_MAXIMIZE);
        }
    }
    InvalidateRect(WindowHandle, nullptr, TRUE);
    RedrawWindow(WindowHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
    if (RepaintMainFrame) RepaintMainFrame();
}

void TacMDIWnd::ThumbScroll(TMessage& m) {
    const int kind = m.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(WindowHandle, kind, &si);
    // The client moves by the distance from the last position it took,
    // 8 pixels a step.
    const int step = (si.nPos - si.nMin) - LastTrackPos;
    LastTrackPos = si.nPos - si.nMin;
    if (kind == SB_HORZ)
        ScrollWindow(WindowHandle, -step * 8, 0, nullptr, nullptr);
    else
        ScrollWindow(WindowHandle, 0, -step * 8, nullptr, nullptr);
}

void TacMDIWnd::WndProc(TMessage& m) {
    if (Detached || !CommonData || !ActiveManager()) {
        TacBaseWnd::WndProc(m);
        return;
    }
    if (IsSkinCommand(m)) {
        switch (SkinSubCode(m.WParam)) {
            case 5:
                if (MDIForm && MDIForm->HandleAllocated())
                    m.Result = SendMessageA(MDIForm->Handle(), SkinCommandMessage, m.WParam, m.LParam);
                return;
            case scBeforeScroll: {
                const int code = LOWORD(m.LParam);
                m.Result = code == SB_THUMBPOSITION || code == SB_THUMBTRACK ? 1 : 0;
                return;
            }
            case scAfterScroll:
                RefreshScrollBars(*this, true);
                return;
            default:
                break;
        }
    }
    const bool formSkinned = FormSkinData && FormSkinData->IsSkinned();
    const TLife life = Life();
    switch (m.Msg) {
        case WM_NCPAINT:
            // The system's sunken edge would cut the client out of the
            // form's background: the edge and the bars are the skin's.
            if (formSkinned && !InNcCalcSize && IsWindowVisible(WindowHandle) && !CommonData->Updating &&
                !PaintingSuspended()) {
                if (!FormAnimating) {
                    TWindowDC dc(WindowHandle, TDCArea::Window);
                    if (dc.Get()) PaintEdge(dc.Get());
                    PaintScrollBars(*this, WindowHandle, nullptr);
                }
                m.Result = 0;
                return;
            }
            break;
        case WM_PAINT:
            if (FormAnimating) {
                { const TPaintGuard validate(WindowHandle); }
                m.Result = 0;
                return;
            }
            break;
        case WM_ERASEBKGND:
            if (m.WParam && !FormAnimating) {
                TCustomForm* active = MDIForm ? MDIForm->ActiveMDIChild() : nullptr;
                if (active && active->HandleAllocated() && IsZoomed(active->Handle())) {
                    // The maximised child covers the area; the form's own
                    // embedded forms still want their background.
                    PaintFormControls();
                } else {
                    HDC dc = reinterpret_cast<HDC>(m.WParam);
                    const TSavedDC saved(dc);
                    PaintArea(dc);
                }
                m.Result = 1;
                return;
            }
            break;
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (LOWORD(m.WParam) == SB_THUMBTRACK) return;
            if (LOWORD(m.WParam) == SB_THUMBPOSITION) {
                ThumbScroll(m);
                return;
            }
            break;
        case WM_WINDOWPOSCHANGING:
            // The client moves or sizes inside the form: the form's image
            // under it is composed again.
            if (FormSkinData) FormSkinData->BGChanged = true;
            break;
        case WM_WINDOWPOSCHANGED:
            if (MDIForm && MDIForm->HandleAllocated())
                RedrawWindow(MDIForm->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
            break;
        case WM_MDISETMENU:
            CallPrevWndProc(m);
            if (!life.Alive()) return;
            // The menu line shows the new bar.
            if (FormSkinData) FormSkinData->BGChanged = true;
            if (RepaintMainFrame) RepaintMainFrame();
            return;
        case WM_MDICREATE:
            if (ChildCreating) ChildCreating(true);
            CallPrevWndProc(m);
            if (life.Alive() && ChildCreating) ChildCreating(false);
            return;
        case WM_MDITILE:
        case WM_MDICASCADE:
            CallPrevWndProc(m);
            if (life.Alive() && !Detached) Arranged();
            return;
        default:
            break;
    }
    TacBaseWnd::WndProc(m);
}

TEditAdapterMaker& EditAdapterMaker() {
    static TEditAdapterMaker maker = [](TsCommonData& data) -> std::unique_ptr<TacScrollWnd> {
        auto* w = static_cast<TWinControl*>(data.OwnerControl);
        return CreateAdapter<TacEditWnd>(w->Handle(), &data, data.SkinManager(), data.SkinSection());
    };
    return maker;
}

void UpdateEditAdapter(TsCommonData& data, std::unique_ptr<TacScrollWnd>& adapter) {
    TControl* c = data.OwnerControl;
    if (!c || !c->IsWindowed()) return;
    if (data.IsSkinned()) {
        if (adapter && adapter->Detached) adapter.reset();
        if (!adapter && EditAdapterMaker()) adapter = EditAdapterMaker()(data);
    } else {
        adapter.reset();
    }
}

}  // namespace kova::skin
