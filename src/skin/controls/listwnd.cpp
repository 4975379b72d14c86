#include "skin/controls/listwnd.h"

#include <commctrl.h>

#include <algorithm>
#include <any>
#include <vector>
#include <utility>

#include "framework/comctrls.h"
#include "framework/forms.h"
#include "framework/graphics.h"
#include "framework/windowtext.h"
#include "skin/controls/portable/bordercorners.h"
#include "framework/handles.h"
#include "skin/core/dc/dcpaint.h"
#include "skin/core/dc/dcroutines.h"
#include "skin/core/paint/portable/maskpaint.h"
#include "skin/core/paint/portable/skinitem.h"
#include "skin/core/portable/propsutils.h"
#include "skin/core/skinmessage.h"
#include "skin/core/skinstate.h"
#include "skin/core/vclutils.h"

namespace kova::skin {

namespace {

const TsGeneralData* SectionAt(const TsSkinModel& skin, int index) {
    return skin.SectionIndexValid(index) ? &skin.Sections()[static_cast<std::size_t>(index)] : nullptr;
}

COLORREF SectionColour(const TsSkinModel& skin, int index, bool hot) {
    const TsGeneralData* s = SectionAt(skin, index);
    return s ? static_cast<COLORREF>(skin.ColorToRGB(s->Props[hot ? 1 : 0].Color)) : 0;
}

COLORREF SectionFontColour(const TsSkinModel& skin, int index, bool hot) {
    const TsGeneralData* s = SectionAt(skin, index);
    return s ? static_cast<COLORREF>(skin.ColorToRGB(s->Props[hot ? 1 : 0].FontColors[0])) : 0;
}

// The section column headers are painted in: "COLHEADER", or "BUTTON"
// in a skin without it.
int HeaderSection(const TsSkinModel& skin) {
    const int section = skin.IndexOfSection("COLHEADER");
    return section >= 0 ? section : skin.IndexOfSection("BUTTON");
}

template <class T>
std::unique_ptr<TacMainWnd> MakeAndColour(HWND wnd, TsCommonData* skinData, TsSkinManager* manager,
                                          const std::string& section) {
    std::unique_ptr<TacMainWnd> a = CreateAdapter<T>(wnd, skinData, manager, section.empty() ? "EDIT" : section);
    return a;
}

}  // namespace

// -------------------------------------------------------------- list view

TacListViewWnd::TacListViewWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section)
    : TacEditWnd(wnd, skinData, manager, section) {
    CommonData->ControlCode = 10;
    if (HWND header = FindWindowExA(wnd, nullptr, WC_HEADERA, nullptr)) HoldHeader(header);
}

TacListViewWnd::~TacListViewWnd() {
    // Leaves the window here, where the list's own colours are still given
    // back (the edit adapter's destructor would restore only its part).
    if (!Detached) Detach(false);
    LetGoOfHeader();
}

void TacListViewWnd::HoldHeader(HWND header) {
    if (HeaderWnd) return;
    HeaderWnd = header;
    headerSubclass_.Attach(header, [this](TMessage& m) { HeaderProc(m); });
}

void TacListViewWnd::LetGoOfHeader() {
    headerSubclass_.Detach();
    if (HeaderWnd && IsWindow(HeaderWnd)) InvalidateRect(HeaderWnd, nullptr, TRUE);
    HeaderWnd = nullptr;
    PressedColumn = HotColumn = -1;
}

void TacListViewWnd::SaveStdParams() {
    TacEditWnd::SaveStdParams();
    // The list's own colours, not the control's: a framework list view's
    // are the edit's above.
    SavedBkColor = static_cast<COLORREF>(SendMessageA(WindowHandle, LVM_GETBKCOLOR, 0, 0));
    SavedTextBkColor = static_cast<COLORREF>(SendMessageA(WindowHandle, LVM_GETTEXTBKCOLOR, 0, 0));
    SavedTextColor = static_cast<COLORREF>(SendMessageA(WindowHandle, LVM_GETTEXTCOLOR, 0, 0));
}

void TacListViewWnd::RestoreStdParams() {
    // The colours the list had, not the system's.
    if (IsWindow(WindowHandle)) {
        SendMessageA(WindowHandle, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(SavedBkColor));
        SendMessageA(WindowHandle, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(SavedTextBkColor));
        SendMessageA(WindowHandle, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(SavedTextColor));
    }
    LetGoOfHeader();
    TacEditWnd::RestoreStdParams();
    ParamsApplied = false;
}

void TacListViewWnd::SetSkinParams() {
    const TLife life = Life();
    TacEditWnd::SetSkinParams();
    if (!life.Alive() || Detached) return;
    ApplyListColours();
}

void TacListViewWnd::ApplyListColours() {
    // Inside a native dialog as on a form: a white list inside a dark
    // dialog would be the system's, not the skin's.
    TsSkinManager* m = ActiveManager();
    if (!m || CommonData->SkinIndex < 0) return;
    const COLORREF bk = SectionColour(m->Model(), CommonData->SkinIndex, false);
    const COLORREF text = SectionFontColour(m->Model(), CommonData->SkinIndex, false);
    // Only changes are sent: the list repaints on each.
    if (static_cast<COLORREF>(SendMessageA(WindowHandle, LVM_GETBKCOLOR, 0, 0)) != bk)
        SendMessageA(WindowHandle, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(bk));
    if (static_cast<COLORREF>(SendMessageA(WindowHandle, LVM_GETTEXTBKCOLOR, 0, 0)) != bk)
        SendMessageA(WindowHandle, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(bk));
    if (static_cast<COLORREF>(SendMessageA(WindowHandle, LVM_GETTEXTCOLOR, 0, 0)) != text)
        SendMessageA(WindowHandle, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
}

int TacListViewWnd::ViewStyle() const {
    switch (SendMessageA(WindowHandle, LVM_GETVIEW, 0, 0)) {
        case LV_VIEW_ICON: return 0;
        case LV_VIEW_DETAILS: return 3;
        case LV_VIEW_SMALLICON: return 1;
        default: return 2;
    }
}

void TacListViewWnd::WndProc(TMessage& m) {
    if (!ActiveManager() || m.Msg == WM_DESTROY || m.Msg == WM_NCDESTROY) {
        if (m.Msg == WM_NCDESTROY) LetGoOfHeader();
        TacEditWnd::WndProc(m);
        return;
    }
    if (IsSkinCommand(m)) {
        switch (SkinSubCode(m.WParam)) {
            case scBeforeScroll:
                // The list takes full positions and keeps its own.
                m.Result = 1;
                return;
            case 26:
                if (m.LParam) *reinterpret_cast<int*>(m.LParam) = CommonData->SkinIndex;
                return;
            case scRefresh: {
                const TLife life = Life();
                TacEditWnd::WndProc(m);
                if (life.Alive() && HeaderWnd) RedrawWindow(HeaderWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                return;
            }
            default:
                break;
        }
    }
    const TLife life = Life();
    switch (m.Msg) {
        case WM_VSCROLL:
        case WM_HSCROLL:
            if (LOWORD(m.WParam) == SB_THUMBTRACK) {
                const int pos = m.LParam ? static_cast<int>(m.LParam) : HIWORD(m.WParam);
                const bool vertical = m.Msg == WM_VSCROLL;
                // Against the list's own position: a position remembered
                // from an earlier drag may no longer be where the list is.
                SCROLLINFO si{};
                si.cbSize = sizeof si;
                si.fMask = SIF_POS;
                GetScrollInfo(WindowHandle, vertical ? SB_VERT : SB_HORZ, &si);
                int delta = pos - si.nPos;
                if (delta == 0) return;
                RECT item{LVIR_BOUNDS, 0, 0, 0};
                const bool hasItem =
                    SendMessageA(WindowHandle, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)) != 0;
                const int view = ViewStyle();
                if (vertical && view == 3) delta *= hasItem ? item.bottom - item.top : 0;
                if (!vertical && view == 2) delta *= hasItem ? item.right - item.left : 0;
                if (delta != 0)
                    SendMessageA(WindowHandle, LVM_SCROLL, vertical ? 0 : delta, vertical ? delta : 0);
                return;
            }
            if (m.Msg == WM_VSCROLL) m.LParam = 0;
            break;
        case WM_PAINT:
            // The list's colours on every paint (a program may set its
            // own meanwhile); the edit's part once.
            if (ParamsApplied)
                ApplyListColours();
            else
                SetSkinParams();
            if (!life.Alive() || Detached) return;
            break;
        case WM_NCHITTEST:
            if (HotColumn != -1 || PressedColumn != -1) {
                HotColumn = PressedColumn = -1;
                if (HeaderWnd) InvalidateRect(HeaderWnd, nullptr, FALSE);
            }
            break;
        default:
            break;
    }
    TacEditWnd::WndProc(m);
    if (!life.Alive()) return;
    switch (m.Msg) {
        case WM_PRINT:
            if (ViewStyle() == 3 && HeaderWnd && IsWindowVisible(HeaderWnd) && m.WParam) {
                HDC dc = reinterpret_cast<HDC>(m.WParam);
                RECT hr{};
                GetWindowRect(HeaderWnd, &hr);
                MapWindowPoints(nullptr, WindowHandle, reinterpret_cast<POINT*>(&hr), 2);
                // Columns wider than the list end at its client, as on the
                // screen: the border and the bars are not the header's.
                const RECT ci = GetClientRectInWindow(WindowHandle);
                const TSavedDC saved(dc);
                IntersectClipRect(dc, ci.left, ci.top, ci.right, ci.bottom);
                OffsetViewportOrgEx(dc, InsetLeft + hr.left, InsetLeft + hr.top, nullptr);
                PaintHeader(dc);
            }
            break;
        case WM_LBUTTONUP:
            if (GetCapture() == WindowHandle) ReleaseCapture();
            break;
        case WM_PARENTNOTIFY:
            if (LOWORD(m.WParam) == WM_CREATE) {
                if (WindowClassName(reinterpret_cast<HWND>(m.LParam)) == WC_HEADERA) {
                    // A second header is skinned too: the new one is held.
                    LetGoOfHeader();
                    HoldHeader(reinterpret_cast<HWND>(m.LParam));
                }
            }
            break;
        case WM_STYLECHANGED:
        case LVM_INSERTITEMA:
        case LVM_INSERTITEMW:
        case LVM_DELETEITEM:
        case LVM_DELETEALLITEMS:
        case LVM_ARRANGE:
        case LVM_SETITEMCOUNT:
            if (!CommonData->Updating) RefreshScrollBars(*this, true);
            break;
        default:
            break;
    }
}

void TacListViewWnd::HeaderProc(TMessage& m) {
    try {
        if (!ActiveManager()) {
            headerSubclass_.CallPrevious(m);
            return;
        }
        switch (m.Msg) {
            case WM_PAINT: {
                if (ViewStyle() != 3) break;
                const TGivenOrOwnDC target(reinterpret_cast<HDC>(m.WParam), HeaderWnd, TOwnDC::Paint);
                PaintHeader(target.Get());
                return;
            }
            case WM_PRINTCLIENT:
            case WM_PRINT:
                PaintHeader(reinterpret_cast<HDC>(m.WParam));
                return;
            case WM_ERASEBKGND:
                m.Result = 0;
                return;
            case WM_WINDOWPOSCHANGING:
                if (IsWindowVisible(WindowHandle)) SendMessageA(WindowHandle, WM_NCPAINT, 1, 0);
                break;
            case WM_NCHITTEST: {
                headerSubclass_.CallPrevious(m);
                POINT p{static_cast<short>(LOWORD(m.LParam)), static_cast<short>(HIWORD(m.LParam))};
                ScreenToClient(HeaderWnd, &p);
                int under = -2;
                const int n = static_cast<int>(SendMessageA(HeaderWnd, HDM_GETITEMCOUNT, 0, 0));
                for (int i = 0; i < n; ++i) {
                    RECT r{};
                    SendMessageA(HeaderWnd, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
                    if (PtInRect(&r, p)) under = i;
                }
                if (under != HotColumn) {
                    HotColumn = under;
                    InvalidateRect(HeaderWnd, nullptr, FALSE);
                }
                return;
            }
            case WM_LBUTTONDOWN: {
                headerSubclass_.CallPrevious(m);
                if (!HeaderWnd) return;
                HeaderLButtonDown = true;
                HDHITTESTINFO hit{};
                hit.pt = POINT{static_cast<short>(LOWORD(m.LParam)), static_cast<short>(HIWORD(m.LParam))};
                SendMessageA(HeaderWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
                PressedColumn = (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) ? -1 : hit.iItem;
                RedrawWindow(HeaderWnd, nullptr, nullptr, RDW_INVALIDATE);
                return;
            }
            case WM_LBUTTONUP:
                PressedColumn = -1;
                HeaderLButtonDown = false;
                InvalidateRect(HeaderWnd, nullptr, FALSE);
                break;
            case WM_NCDESTROY:
                headerSubclass_.CallPrevious(m);
                headerSubclass_.Detach();
                HeaderWnd = nullptr;
                return;
            default:
                break;
        }
        headerSubclass_.CallPrevious(m);
    } catch (const std::exception& e) {
        // Nothing escapes into the system's message loop.
        if (Application()) Application()->ShowException(e.what());
    } catch (...) {
        if (Application()) Application()->ShowException("header painting failed");
    }
}

void TacListViewWnd::PaintHeader(HDC given) {
    if (!HeaderWnd) return;
    const TGivenOrOwnDC target(given, HeaderWnd, TOwnDC::Client);
    HDC dc = target.Get();
    if (!dc) return;
    RECT client{};
    GetClientRect(HeaderWnd, &client);
    const int n = static_cast<int>(SendMessageA(HeaderWnd, HDM_GETITEMCOUNT, 0, 0));
    int right = 0;
    for (int order = 0; order < n; ++order) {
        const int index = static_cast<int>(SendMessageA(HeaderWnd, HDM_ORDERTOINDEX, static_cast<WPARAM>(order), 0));
        RECT r{};
        SendMessageA(HeaderWnd, HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        if (r.right <= r.left || r.bottom <= r.top) continue;
        PaintHeaderItem(dc, index, r);
        HeaderHeight = r.bottom - r.top;
        right = std::max<int>(right, r.right);
    }
    if (right < client.right) PaintHeaderItem(dc, -2, RECT{right, 0, client.right, client.bottom});
}

void PaintHeaderItemFace(HDC dc, const RECT& r, const TsSkinModel& skin, int state, TColor back,
                         const THeaderItemLook& look) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    const int section = HeaderSection(skin);
    TBitmap b(w, h);
    TsParentImageInfo bg;
    bg.FillColor = static_cast<TColor>(kova::ColorToRGB(back));
    b.Pixels().Fill(OpaquePixel(bg.FillColor));
    if (section >= 0) PaintSkinItem(b.Pixels(), skin, section, bg, state, TRect{0, 0, w, h}, TPoint{0, 0});
    // The sort arrow: the up or down scroll button's glyph.
    int glyphMask = -1;
    if (look.Sort > 0) glyphMask = skin.ConstData().ScrollBtns[1].Glyph;
    if (look.Sort < 0) glyphMask = skin.ConstData().ScrollBtns[0].Glyph;
    const TsMaskData* glyph = skin.MaskIndexValid(glyphMask) ? &skin.Masks()[static_cast<std::size_t>(glyphMask)] : nullptr;
    const TRect glyphRect = glyph ? MaskStateRect(*glyph, 0) : TRect{};
    const int gh = glyph ? glyphRect.Bottom - glyphRect.Top : 0;
    const int gw = glyph ? glyphRect.Right - glyphRect.Left : 0;

    HDC bdc = b.Canvas()->Handle();
    HGDIOBJ oldFont = SelectObject(bdc, look.Font ? look.Font : GetStockObject(DEFAULT_GUI_FONT));
    SIZE ext{};
    GetTextExtentPoint32A(bdc, look.Text.c_str(), static_cast<int>(look.Text.size()), &ext);
    const int textWidth = ext.cx + 5;
    const int glyphWidth = glyph ? gw + 6 : 0;
    // A caption wider than its room starts where a left-aligned one does
    // and is cut at its end with an ellipsis, as the system cuts it: its
    // beginning is what names the column. It never runs under the glyph.
    const int start = 4 + look.ImageWidth;
    int x = start;
    if (look.Align == HDF_RIGHT) {
        x = std::max(start, w - 4 - glyphWidth - textWidth);
    } else if (look.Align == HDF_CENTER) {
        x = look.ImageWidth + (w - look.ImageWidth - textWidth - glyphWidth) / 2;
        if (x < look.ImageWidth) x = start;
    }
    const int textRight = std::min(x + textWidth, w - glyphWidth - (look.Align == HDF_RIGHT ? 4 : 0));
    const int shift = state == 2 ? 1 : 0;
    if (glyph) {
        GdiFlush();
        TsParentImageInfo none;
        DrawMaskState(b.Pixels(), TPoint{textRight + 6 - 5, (h - gh) / 2}, state, 1, *glyph, none);
    }
    if (look.DrawImage) look.DrawImage(bdc, h, shift);
    SetBkMode(bdc, TRANSPARENT);
    if (section >= 0) SetTextColor(bdc, SectionFontColour(skin, section, state != 0));
    RECT tr{x + shift, shift, std::max(x, textRight) + shift, h + shift};
    const UINT lines = look.Wrap ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
    DrawTextA(bdc, look.Text.c_str(), static_cast<int>(look.Text.size()), &tr, DT_END_ELLIPSIS | DT_EXPANDTABS | lines);
    SelectObject(bdc, oldFont);
    BitBlt(dc, r.left, r.top, w, h, bdc, 0, 0, SRCCOPY);
}

std::string TacListViewWnd::HeaderItemText(int index, HDITEMA& item) const {
    return ItemText([&](char* buffer, int size) {
        item = HDITEMA{};
        item.mask = HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_IMAGE | HDI_ORDER;
        item.pszText = buffer;
        item.cchTextMax = size;
        SendMessageA(HeaderWnd, HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    });
}

std::string TacListViewWnd::HeaderItemText(int index) const {
    HDITEMA item{};
    return HeaderItemText(index, item);
}

void TacListViewWnd::PaintHeaderItem(HDC dc, int index, const RECT& r) {
    TsSkinManager* m = ActiveManager();
    if (!m) return;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    const int state = PressedColumn >= 0 ? (index == PressedColumn ? 2 : 0) : (index == HotColumn ? 1 : 0);
    HDITEMA item{};
    THeaderItemLook look;
    if (index >= 0) look.Text = HeaderItemText(index, item);
    if (index >= 0 && (item.fmt & HDF_SORTDOWN)) look.Sort = 1;
    if (index >= 0 && (item.fmt & HDF_SORTUP)) look.Sort = -1;
    look.Align = item.fmt & HDF_RIGHT ? HDF_RIGHT : item.fmt & HDF_CENTER ? HDF_CENTER : HDF_LEFT;
    look.Font = reinterpret_cast<HFONT>(SendMessageA(HeaderWnd, WM_GETFONT, 0, 0));
    // A framework list view's column images come from its small images.
    auto* lv = dynamic_cast<TListView*>(CommonData->OwnerControl);
    HIMAGELIST images = lv ? (lv->SmallImages() ? lv->SmallImages()->Handle() : nullptr)
                           : reinterpret_cast<HIMAGELIST>(SendMessageA(HeaderWnd, HDM_GETIMAGELIST, 0, 0));
    int iw = 0, ih = 0;
    const bool hasImage = index >= 0 && images && (item.fmt & (HDF_IMAGE | HDF_OWNERDRAW)) && item.iImage >= 0 &&
                          ImageList_GetIconSize(images, &iw, &ih);
    if (hasImage) {
        look.ImageWidth = iw + 4;
        look.DrawImage = [images, image = item.iImage, ih](HDC bdc, int height, int shift) {
            ImageList_Draw(images, image, bdc, 2, (height - ih) / 2 + shift, ILD_NORMAL);
        };
    }
    const TColor back = CommonData->OwnerControl ? CommonData->OwnerControl->Color() : clWindow;
    PaintHeaderItemFace(dc, r, m->Model(), state, back, look);
}

std::unique_ptr<TacMainWnd> CreateListViewAdapter(HWND wnd, TsCommonData* skinData, TsSkinManager* manager,
                                                  const std::string& section) {
    auto a = MakeAndColour<TacListViewWnd>(wnd, skinData, manager, section);
    if (!a->Detached) {
        static_cast<TacListViewWnd&>(*a).SetSkinParams();
        if (HWND h = static_cast<TacListViewWnd&>(*a).HeaderWnd) InvalidateRect(h, nullptr, TRUE);
    }
    return a;
}

// ------------------------------------------------------------------ grids

namespace {

// A colour property path ("LineColors.FixedColor"): the last object on it
// and the last name; nullptr when a step is missing.
TObject* PropOwner(TObject* obj, const std::string& path, std::string& name) {
    std::size_t start = 0;
    for (std::size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
        const std::string step = path.substr(start, dot - start);
        if (!obj || !PublishedPropExists(obj, step)) return nullptr;
        obj = ObjectPropByName(obj, step);
        start = dot + 1;
    }
    name = path.substr(start);
    return obj && PublishedPropExists(obj, name) ? obj : nullptr;
}

bool ReadColour(TObject* obj, const std::string& path, TColor& out, bool noneAsFace = false) {
    std::string name;
    TObject* o = PropOwner(obj, path, name);
    if (!o) return false;
    out = static_cast<TColor>(OrdPropByName(o, name));
    if (noneAsFace && out == clNone) out = clBtnFace;
    return true;
}

void WriteColour(TObject* obj, const std::string& path, TColor value) {
    std::string name;
    if (TObject* o = PropOwner(obj, path, name)) SetOrdPropByName(o, name, static_cast<std::int64_t>(value));
}

}  // namespace

namespace {

// The colour properties of a grid the skin may write, beyond the body's
// colours and the selection's, which the edit adapter's rules give every
// control: all it finds on the grid.
struct TGridColourProp {
    const char* Path;
    bool NoneAsFace = false;  // clNone is kept as the button face
};
const TGridColourProp kGridColourProps[] = {
    {"FixedColor"},
    {"TitleFont.Color"},
    {"FixedFont.Color"},
    {"GridFixedLineColor"},
    {"GridLineColor"},
    {"ControlLook.FixedGradientFrom", true},
    {"ControlLook.FixedGradientTo", true},
    {"ControlLook.FixedGradientMirrorFrom", true},
    {"ControlLook.FixedGradientMirrorTo", true},
    {"GridStyle.Title.StartColor", true},
    {"GridStyle.Title.EndColor", true},
    {"LineColors.FixedColor"},
    {"LineColors.DataColor"},
    {"LineColors.ShadowColor"},
    {"FooterColor"},
    {"FooterCellColor"},
    {"TitleColor"},
    {"IndicatorIconColor"},
};

}  // namespace

TControl* TacOwnColoursWnd::OwnerToSave() {
    TControl* c = CommonData->OwnerControl;
    if (c) Saved = true;
    return c;
}

TControl* TacOwnColoursWnd::OwnerToRestore() {
    TControl* c = CommonData ? CommonData->OwnerControl : nullptr;
    ParamsApplied = false;
    return c && Saved && !c->IsDestroying() ? c : nullptr;
}

TacGridWnd::~TacGridWnd() { if (!Detached) Detach(false); }

// The grid's colours extend the edit's: the body, its text and the
// selection are the edit adapter's, the fixed cells, lines and titles the
// grid's own.
void TacGridWnd::SaveStdParams() {
    TacOwnColoursWnd::SaveStdParams();
    TObject* g = OwnerToSave();
    if (!g) return;
    SavedColours.clear();
    for (const TGridColourProp& p : kGridColourProps) {
        TColor value = 0;
        if (ReadColour(g, p.Path, value, p.NoneAsFace)) SavedColours.emplace_back(p.Path, value);
    }
}

void TacGridWnd::RestoreStdParams() {
    if (TControl* g = OwnerToRestore())
        for (const auto& [path, value] : SavedColours) WriteColour(g, path, value);
    TacOwnColoursWnd::RestoreStdParams();
}

void TacGridWnd::SetSkinParams() {
    const TLife life = Life();
    TacOwnColoursWnd::SetSkinParams();
    // A font change may have made the window anew: this adapter then no
    // longer serves it.
    if (!life.Alive() || Detached) return;
    ParamsApplied = true;
    TObject* g = CommonData->OwnerControl;
    TsSkinManager* m = ActiveManager();
    if (!g || !m) return;
    // Only what was saved is written, so that each goes back.
    const auto Write = [&](const char* path, TColor value) {
        for (const auto& saved : SavedColours)
            if (saved.first == path) return WriteColour(g, path, value);
    };
    const TsSkinModel& skin = m->Model();
    const int global = skin.ConstData().GlobalInfo;
    const auto F = static_cast<TColor>(SectionColour(skin, global, false));
    const auto H = static_cast<TColor>(SectionColour(skin, global, true));
    const auto globalFont = static_cast<TColor>(SectionFontColour(skin, global, false));
    const auto T = static_cast<TColor>(SectionFontColour(skin, skin.IndexOfSection("EDIT"), false));
    TColor D = static_cast<TColor>(skin.ColorToRGB(skin.ConstData().DialogColor));
    if (skin.ConstData().DialogColor == clFuchsia) D = F;
    Write("FixedColor", F);
    Write("TitleFont.Color", globalFont);
    Write("FixedFont.Color", globalFont);
    Write("GridFixedLineColor", D);
    Write("GridLineColor", MixColors(H, T, 0.7));
    Write("ControlLook.FixedGradientFrom", MixColors(F, H, 0.5));
    Write("ControlLook.FixedGradientTo", F);
    Write("ControlLook.FixedGradientMirrorFrom", MixColors(F, 0, 0.95));
    Write("ControlLook.FixedGradientMirrorTo", MixColors(F, 0xFFFFFF, 0.9));
    Write("GridStyle.Title.StartColor", MixColors(F, H, 0.5));
    Write("GridStyle.Title.EndColor", F);
    Write("LineColors.FixedColor", D);
    Write("LineColors.DataColor", MixColors(H, T, 0.8));
    Write("LineColors.ShadowColor", MixColors(H, T, 0.8));
    Write("FooterColor", F);
    Write("FooterCellColor", F);
    Write("TitleColor", F);
    Write("IndicatorIconColor", static_cast<TColor>(SectionFontColour(skin, CommonData->SkinIndex, false)));
}

void TacGridWnd::WndProc(TMessage& m) {
    if (IsSkinCommand(m) && SkinSubCode(m.WParam) == scSkinRemoved && CommonData &&
        reinterpret_cast<TsSkinManager*>(m.LParam) == CommonData->GetSkinManager()) {
        const TLife life = Life();
        TacEditWnd::WndProc(m);
        if (life.Alive()) RestoreSystemScrollBars();
        return;
    }
    if (!ActiveManager() || m.Msg == WM_DESTROY || m.Msg == WM_NCDESTROY) {
        TacEditWnd::WndProc(m);
        return;
    }
    TControl* owner = CommonData->OwnerControl;
    switch (m.Msg) {
        case WM_ERASEBKGND:
            CommonData->Updating = CommonData->IsUpdating();
            m.Result = 1;
            return;
        case WM_VSCROLL:
            if (owner && PublishedPropExists(owner, "DataSource")) {
                const int code = LOWORD(m.WParam);
                if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK || code == SB_ENDSCROLL) {
                    SCROLLINFO si{};
                    si.cbSize = sizeof si;
                    si.fMask = SIF_ALL;
                    GetScrollInfo(WindowHandle, SB_VERT, &si);
                    if (code == SB_ENDSCROLL) {
                        const TLife life = Life();
                        TacEditWnd::WndProc(m);
                        if (life.Alive() && std::string(owner->ClassName()) != "TwwDBGrid")
                            SendScrollMessage(WindowHandle, WM_VSCROLL, SB_THUMBPOSITION, si.nTrackPos);
                        return;
                    }
                    si.fMask = SIF_POS;
                    si.nPos = si.nTrackPos;
                    SetScrollInfo(WindowHandle, SB_VERT, &si, FALSE);
                }
            }
            break;
        case WM_PAINT:
            if (!ParamsApplied) SetSkinParams();
            break;
        case WM_PRINT: {
            // The edit's picture (frame, bars), then the grid's cells
            // painted into the client's place of the DC: a grid draws its
            // cells on WM_PAINT.
            const TLife life = Life();
            TacEditWnd::WndProc(m);
            HDC dc = reinterpret_cast<HDC>(m.WParam);
            if (!life.Alive() || Detached || !dc) return;
            const RECT ci = GetClientRectInWindow(WindowHandle);
            const TSavedDC saved(dc);
            OffsetViewportOrgEx(dc, ci.left, ci.top, nullptr);
            IntersectClipRect(dc, 0, 0, ci.right - ci.left, ci.bottom - ci.top);
            CallPrevWndProc(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
            return;
        }
        default:
            break;
    }
    const TLife life = Life();
    TacEditWnd::WndProc(m);
    if (!life.Alive()) return;
    if (m.Msg == WM_PAINT) RefreshScrollBars(*this, true);
    if (m.Msg == WM_WINDOWPOSCHANGED && IsWindowVisible(WindowHandle)) SendMessageA(WindowHandle, WM_NCPAINT, 1, 0);
}

// The skin gone, a framework grid's own bars come back: its scroll bars
// are switched off and on again, so that the window is framed anew with
// the system's bars (the rows and columns scrolled to stay).
void TacGridWnd::RestoreSystemScrollBars() {
    TControl* g = CommonData->OwnerControl;
    if (!g || g->IsDestroying() || !PublishedPropExists(g, "ScrollBars")) return;
    const std::int64_t bars = OrdPropByName(g, "ScrollBars");
    SetOrdPropByName(g, "ScrollBars", 0);
    SetOrdPropByName(g, "ScrollBars", bars);
}

std::unique_ptr<TacMainWnd> CreateGridAdapter(HWND wnd, TsCommonData* skinData, TsSkinManager* manager,
                                              const std::string& section) {
    auto a = MakeAndColour<TacGridWnd>(wnd, skinData, manager, section);
    if (!a->Detached) {
        static_cast<TacGridWnd&>(*a).SetSkinParams();
        InvalidateRect(wnd, nullptr, TRUE);
    }
    return a;
}

// ------------------------------------------------------------------- tree

TacTreeViewWnd::~TacTreeViewWnd() { if (!Detached) Detach(false); }

void TacTreeViewWnd::SaveStdParams() {
    // A framework tree's own colours are its control's (the edit's part);
    // a native tree's are what it was told.
    TacOwnColoursWnd::SaveStdParams();
    savedBk_ = static_cast<COLORREF>(SendMessageA(WindowHandle, TVM_GETBKCOLOR, 0, 0));
    savedText_ = static_cast<COLORREF>(SendMessageA(WindowHandle, TVM_GETTEXTCOLOR, 0, 0));
    savedLine_ = static_cast<COLORREF>(SendMessageA(WindowHandle, TVM_GETLINECOLOR, 0, 0));
    Saved = true;
}

void TacTreeViewWnd::RestoreStdParams() {
    TacOwnColoursWnd::RestoreStdParams();
    ParamsApplied = false;
    if (!Saved || !IsWindow(WindowHandle)) return;
    SendMessageA(WindowHandle, TVM_SETLINECOLOR, 0, static_cast<LPARAM>(savedLine_));
    // The tree's background was told by message: a framework tree gets its
    // control's colour back (which its control tells only when it
    // changes), a native one the colours it had (CLR_NONE: the system's).
    if (TControl* c = CommonData ? CommonData->OwnerControl : nullptr; c && !c->IsDestroying()) {
        const kova::TColor own = c->Color();
        SendMessageA(WindowHandle, TVM_SETBKCOLOR, 0,
                     static_cast<LPARAM>(own == kova::clWindow ? CLR_NONE : kova::ColorToRGB(own)));
    } else {
        SendMessageA(WindowHandle, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(savedBk_));
        SendMessageA(WindowHandle, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(savedText_));
    }
}

void TacTreeViewWnd::SetSkinParams() {
    ParamsApplied = true;
    TsSkinManager* m = ActiveManager();
    // Inside a native dialog (the folder browser) as on a form.
    if (!m || CommonData->SkinIndex < 0) return;
    const TsGeneralData* s = SectionAt(m->Model(), CommonData->SkinIndex);
    const bool hot = s && s->States > 1 && CommonData->IsActiveState();
    const COLORREF bk = SectionColour(m->Model(), CommonData->SkinIndex, hot);
    const COLORREF text = SectionFontColour(m->Model(), CommonData->SkinIndex, hot);
    TControl* own = CommonData->OwnerControl;
    // A framework tree's text is its font's colour; one that keeps its own
    // colour or font (its record says so) keeps it.
    if (own && !CommonData->CustomFont() && kova::ColorToRGB(own->Font()->Color()) != text) {
        const TLife life = Life();
        own->Font()->SetColor(static_cast<kova::TColor>(text));
        if (!life.Alive() || Detached) return;
    }
    if (!(own && CommonData->CustomColor()) &&
        static_cast<COLORREF>(SendMessageA(WindowHandle, TVM_GETBKCOLOR, 0, 0)) != bk)
        SendMessageA(WindowHandle, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(bk));
    // A native tree's text is told by message: the system's black on a
    // dark skin's field would not read.
    if (!own && static_cast<COLORREF>(SendMessageA(WindowHandle, TVM_GETTEXTCOLOR, 0, 0)) != text)
        SendMessageA(WindowHandle, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
    // Its lines and buttons half way between its field and its text, not
    // in the system's grey.
    const auto line = static_cast<COLORREF>(MixColors(static_cast<TColor>(bk), static_cast<TColor>(text), 0.5));
    if (static_cast<COLORREF>(SendMessageA(WindowHandle, TVM_GETLINECOLOR, 0, 0)) != line)
        SendMessageA(WindowHandle, TVM_SETLINECOLOR, 0, static_cast<LPARAM>(line));
}

void TacTreeViewWnd::WndProc(TMessage& m) {
    if (!ActiveManager() || m.Msg == WM_DESTROY || m.Msg == WM_NCDESTROY) {
        TacEditWnd::WndProc(m);
        return;
    }
    // A framework tree that draws itself through its custom-draw event
    // erases its own background too.
    auto* own = dynamic_cast<TTreeView*>(CommonData->OwnerControl);
    switch (m.Msg) {
        case WM_ERASEBKGND: {
            if (own && own->OnCustomDraw) break;
            if (CommonData->Updating) {
                m.Result = 0;
                return;
            }
            const TGivenOrOwnDC target(reinterpret_cast<HDC>(m.WParam), WindowHandle, TOwnDC::Client);
            HDC dc = target.Get();
            RECT r{};
            GetClientRect(WindowHandle, &r);
            TsSkinManager* mgr = ActiveManager();
            COLORREF c = SectionColour(mgr->Model(), CommonData->SkinIndex, false);
            // A tree that keeps its own colour shows it under its items too.
            if (CommonData->OwnerControl && CommonData->CustomColor()) {
                const auto own = static_cast<COLORREF>(SendMessageA(WindowHandle, TVM_GETBKCOLOR, 0, 0));
                c = own != CLR_NONE ? own : kova::ColorToRGB(CommonData->OwnerControl->Color());
            }
            FillRectSolid(dc, r, c);
            m.Result = 0;
            return;
        }
        case WM_PAINT:
            if (!ParamsApplied) SetSkinParams();
            break;
        default:
            break;
    }
    const TLife life = Life();
    TacEditWnd::WndProc(m);
    if (life.Alive() && m.Msg == WM_LBUTTONUP && GetCapture() == WindowHandle) ReleaseCapture();
}

std::unique_ptr<TacMainWnd> CreateTreeViewAdapter(HWND wnd, TsCommonData* skinData, TsSkinManager* manager,
                                                  const std::string& section) {
    auto a = MakeAndColour<TacTreeViewWnd>(wnd, skinData, manager, section);
    if (!a->Detached) static_cast<TacTreeViewWnd&>(*a).SetSkinParams();
    return a;
}

// ------------------------------------------------------------ virtual tree

TacVirtualTreeViewWnd::~TacVirtualTreeViewWnd() { if (!Detached) Detach(false); }

namespace {

// The virtual tree's colour properties by path, with where each is kept.
const std::pair<const char*, TColor TacVirtualTreeViewWnd::*> kVirtualTreeColourProps[] = {
    {"VETColors.CompressedTextColor", &TacVirtualTreeViewWnd::SavedCompressedColor},
    {"VETColors.FileTextColor", &TacVirtualTreeViewWnd::SavedFileColor},
    {"VETColors.FolderTextColor", &TacVirtualTreeViewWnd::SavedFolderColor},
    {"PaintInfoColumn.Color", &TacVirtualTreeViewWnd::SavedInfoColumnColor},
    {"Header.Color", &TacVirtualTreeViewWnd::SavedHeaderColor},
    {"Header.Font.Color", &TacVirtualTreeViewWnd::SavedHeaderFontColor},
};
constexpr const char* kInfoColumnStyle = "PaintInfoColumn.Style";

}  // namespace

// The tree's colours extend the edit's: its body and text are the edit
// adapter's, the file kinds' text, the info column and the header its own.
void TacVirtualTreeViewWnd::SaveStdParams() {
    TacOwnColoursWnd::SaveStdParams();
    TObject* t = OwnerToSave();
    if (!t) return;
    for (const auto& [path, slot] : kVirtualTreeColourProps) ReadColour(t, path, this->*slot);
    TColor style = 0;
    SavedInfoColumnStyle = ReadColour(t, kInfoColumnStyle, style) ? static_cast<int>(style) : -1;
    if (TObject* header = ObjectPropByName(t, "Header"))
        SavedHeaderOwnerDraw = SetPropHasElement(header, "Options", "hoOwnerDraw");
}

void TacVirtualTreeViewWnd::RestoreStdParams() {
    // The colours the control had, not fixed system ones.
    if (TControl* t = OwnerToRestore()) {
        for (const auto& [path, slot] : kVirtualTreeColourProps) WriteColour(t, path, this->*slot);
        if (SavedInfoColumnStyle >= 0) WriteColour(t, kInfoColumnStyle, static_cast<TColor>(SavedInfoColumnStyle));
        if (headerEventsSet_) {
            // The header draws itself again, as it did before.
            headerEventsSet_ = false;
            SetMethodProp(t, "OnHeaderDrawQueryElements", std::any());
            SetMethodProp(t, "OnAdvancedHeaderDraw", std::any());
            if (TObject* header = ObjectPropByName(t, "Header"))
                SetPropToggleElement(header, "Options", "hoOwnerDraw", SavedHeaderOwnerDraw);
        }
        if (PublishedPropExists(t, "Themed")) SetOrdPropByName(t, "Themed", 1);
    }
    TacOwnColoursWnd::RestoreStdParams();
}

void TacVirtualTreeViewWnd::SetSkinParams() {
    const TLife life = Life();
    TacOwnColoursWnd::SetSkinParams();
    // A font change may have made the window anew: this adapter then no
    // longer serves it.
    if (!life.Alive() || Detached) return;
    ParamsApplied = true;
    TObject* t = CommonData->OwnerControl;
    TsSkinManager* m = ActiveManager();
    if (!t || !m) return;
    const TsSkinModel& skin = m->Model();
    const auto font = static_cast<TColor>(SectionFontColour(skin, CommonData->SkinIndex, false));
    WriteColour(t, "VETColors.CompressedTextColor", font);
    WriteColour(t, "VETColors.FileTextColor", font);
    WriteColour(t, "VETColors.FolderTextColor", font);
    const int global = skin.ConstData().GlobalInfo;
    WriteColour(t, "PaintInfoColumn.Color", static_cast<TColor>(SectionColour(skin, global, false)));
    // The info column painted in that plain colour.
    if (SavedInfoColumnStyle >= 0) WriteColour(t, kInfoColumnStyle, 1);
    if (const int header = HeaderSection(skin); header >= 0) {
        WriteColour(t, "Header.Color", static_cast<TColor>(SectionColour(skin, header, false)));
        WriteColour(t, "Header.Font.Color", static_cast<TColor>(SectionFontColour(skin, header, false)));
    }
    // The header's columns are painted from the skin through the tree's
    // own header-drawing events.
    if (!headerEventsSet_ && PublishedPropExists(t, "OnAdvancedHeaderDraw") &&
        PublishedPropExists(t, "OnHeaderDrawQueryElements")) {
        const bool asked = SetMethodProp(t, "OnHeaderDrawQueryElements",
                                         std::any(TVTHeaderDrawQueryElementsEvent(
                                             [](TObject*, TVTHeaderPaintInfo&, std::uint32_t& elements) {
                                                 elements = kSkinnedHeaderElements;
                                             })));
        const bool drawn = SetMethodProp(t, "OnAdvancedHeaderDraw",
                                         std::any(TVTAdvancedHeaderPaintEvent(
                                             [this](TObject*, TVTHeaderPaintInfo& info, std::uint32_t) {
                                                 PaintHeaderColumn(info);
                                             })));
        headerEventsSet_ = asked || drawn;
        if (TObject* header = ObjectPropByName(t, "Header"); header && headerEventsSet_)
            SetPropToggleElement(header, "Options", "hoOwnerDraw", true);
    }
    if (PublishedPropExists(t, "Themed")) SetOrdPropByName(t, "Themed", 0);
    RedrawWindow(WindowHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

void TacVirtualTreeViewWnd::PaintHeaderColumn(TVTHeaderPaintInfo& info) {
    TsSkinManager* m = ActiveManager();
    TControl* t = CommonData ? CommonData->OwnerControl : nullptr;
    if (!m || !t || !info.TargetCanvas) return;
    TObject* header = ObjectPropByName(t, "Header");
    THeaderItemLook look;
    if (TObject* c = info.Column) {
        look.Text = GetStrProp(c, "Text");
        look.Wrap = SetPropHasElement(c, "Options", "coWrapCaption");
        // The sorted column shows its direction.
        if (header && IsPublishedProp(c, "Index") && GetOrdProp(header, "SortColumn", -1) == GetOrdProp(c, "Index", -2))
            look.Sort = GetOrdProp(header, "SortDirection") == 0 ? -1 : 1;
    }
    if (auto* font = header ? dynamic_cast<TFont*>(ObjectPropByName(header, "Font")) : nullptr) look.Font = font->Handle();
    const int state = info.IsDownIndex ? 2 : info.IsHoverIndex ? 1 : 0;
    PaintHeaderItemFace(info.TargetCanvas->Handle(), info.PaintRectangle, m->Model(), state, t->Color(), look);
}

void TacVirtualTreeViewWnd::WndProc(TMessage& m) {
    if (!ActiveManager() || m.Msg == WM_DESTROY || m.Msg == WM_NCDESTROY) {
        TacEditWnd::WndProc(m);
        return;
    }
    switch (m.Msg) {
        case WM_VSCROLL:
        case WM_HSCROLL:
            if (LOWORD(m.WParam) == SB_THUMBTRACK) {
                const int bar = m.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ;
                SCROLLINFO si{};
                si.cbSize = sizeof si;
                si.fMask = SIF_ALL;
                GetScrollInfo(WindowHandle, bar, &si);
                si.fMask = SIF_POS;
                si.nPos = si.nTrackPos;
                SetScrollInfo(WindowHandle, bar, &si, FALSE);
            }
            break;
        case WM_ERASEBKGND:
            m.Result = 1;
            return;
        case WM_NCPAINT: {
            if (!IsWindowVisible(WindowHandle) || InNcCalcSize || !CommonData->IsSkinned()) break;
            if (FormAnimating) return;
            TsCommonData& d = *CommonData;
            d.Updating = d.IsUpdating();
            if (d.Updating) return;
            PaintNonClient();
            m.Result = 0;
            return;
        }
        case WM_PRINT:
            // A print of the client alone is the control's (and the edit's).
            if (!(m.LParam & PRF_NONCLIENT) || !m.WParam || !CommonData->IsSkinned()) break;
            PrintTo(m);
            return;
        default:
            break;
    }
    TacEditWnd::WndProc(m);
}

int TacVirtualTreeViewWnd::HeaderOffset() const {
    TControl* t = CommonData ? CommonData->OwnerControl : nullptr;
    TObject* header = t ? ObjectPropByName(t, "Header") : nullptr;
    if (!header || !SetPropHasElement(header, "Options", "hoVisible") || !IsPublishedProp(header, "Height")) return 0;
    return std::max(0, static_cast<int>(GetOrdProp(header, "Height")));
}

void TacVirtualTreeViewWnd::PrepareCache() {
    TsCommonData& d = *CommonData;
    if (!d.BGChanged) return;
    if (!ParamsApplied) SetSkinParams();
    ClientRectInWnd.top = -1;
    UpdateWndCache(d, WindowHandle, InDialog);
    if (!InDialog) FillBorderCorners(d, *this);
}

void TacVirtualTreeViewWnd::CopyBorderStrips(HDC dc) {
    const TsCommonData& d = *CommonData;
    if (!d.CacheBmp) return;
    const int w = d.CacheBmp->Width(), h = d.CacheBmp->Height(), b = InsetLeft;
    if (w <= 0 || h <= 0 || b <= 0) return;
    HDC cache = d.CacheBmp->Canvas()->Handle();
    BitBlt(dc, 0, 0, w, b, cache, 0, 0, SRCCOPY);                   // top
    BitBlt(dc, 0, h - b, w, b, cache, 0, h - b, SRCCOPY);           // bottom
    BitBlt(dc, 0, b, b, h - 2 * b, cache, 0, b, SRCCOPY);           // left
    BitBlt(dc, w - b, b, b, h - 2 * b, cache, w - b, b, SRCCOPY);   // right
}

void TacVirtualTreeViewWnd::PaintNonClient() {
    TWindowDC dc(WindowHandle, TDCArea::Window);
    RECT clip{};
    if (GetClipBox(dc.Get(), &clip) == NULLREGION) return;
    PrepareCache();
    if (!CommonData->CacheBmp || CommonData->CacheBmp->Width() <= 0) return;
    CopyBorderStrips(dc.Get());
    const TLife life = Life();
    {
        // The control paints what it keeps in its non-client area (its
        // header) itself; the border is the skin's.
        const TSavedDC saved(dc.Get());
        CallPrevWndProc(WM_PRINT, reinterpret_cast<WPARAM>(dc.Get()), 0);
    }
    if (!life.Alive() || Detached) return;
    PaintScrollBars(*this, WindowHandle, dc.Get());
}

void TacVirtualTreeViewWnd::PrintTo(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    TsCommonData& d = *CommonData;
    d.Updating = false;
    d.BGChanged = true;
    PrepareCache();
    const TLife life = Life();
    {
        // The client where it lies in the window: inside the border, below
        // the header when the header shows.
        const TSavedDC saved(dc);
        POINT old{};
        OffsetViewportOrgEx(dc, InsetLeft, InsetLeft + HeaderOffset(), &old);
        RECT client{};
        GetClientRect(WindowHandle, &client);
        IntersectClipRect(dc, 0, 0, client.right, client.bottom);
        SendMessageA(WindowHandle, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    }
    if (!life.Alive() || Detached) return;
    {
        // The control's own print of the rest (what it keeps in its
        // non-client area, its children); the client is printed already.
        const TSavedDC saved(dc);
        CallPrevWndProc(WM_PRINT, m.WParam, m.LParam & ~(PRF_CLIENT | PRF_ERASEBKGND));
    }
    if (!life.Alive() || Detached || !d.CacheBmp) return;
    FillBorderCorners(d, *this);
    CopyBorderStrips(dc);
    PaintScrollBars(*this, WindowHandle, dc);
    m.Result = 1;
}

std::unique_ptr<TacMainWnd> CreateVirtualTreeAdapter(HWND wnd, TsCommonData* skinData, TsSkinManager* manager,
                                                     const std::string& section) {
    auto a = MakeAndColour<TacVirtualTreeViewWnd>(wnd, skinData, manager, section);
    if (!a->Detached) static_cast<TacVirtualTreeViewWnd&>(*a).SetSkinParams();
    return a;
}

}  // namespace kova::skin
