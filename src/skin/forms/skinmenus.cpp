#include "skin/forms/skinmenus.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "framework/forms.h"
#include "framework/handles.h"
#include "framework/windowtext.h"
#include "skin/controls/adapters.h"
#include "skin/core/paint/portable/maskpaint.h"
#include "skin/core/paint/portable/skinitem.h"
#include "skin/core/portable/pixels.h"
#include "skin/core/skinmessage.h"
#include "skin/core/skinservices.h"
#include "skin/forms/formhelpers.h"
#include "skin/forms/provider.h"

namespace kova::skin {

namespace {

std::vector<TacMenuCacheRecord>& Cache() {
    static std::vector<TacMenuCacheRecord> cache;
    return cache;
}

// The side line of the menu being shown: asked once per showing.
struct TExtraLine {
    std::string Section = "EXTRALINE";
    std::string Caption = "Use OnGetExtraLineData event";
    std::unique_ptr<TBitmap> Glyph;
    bool Visible = true;
    bool Querying = false;
};
TExtraLine& ExtraLine() {
    static TExtraLine line;
    return line;
}

int MaskImageWidth(const TsMaskData& m) {
    const int w = m.Image ? m.Image->Width() : m.SourceRect.Right - m.SourceRect.Left;
    return m.ColumnCount > 0 ? w / m.ColumnCount : w;
}
int MaskImageHeight(const TsMaskData& m) {
    const int h = m.Image ? m.Image->Height() : m.SourceRect.Bottom - m.SourceRect.Top;
    return m.RowMode >= 0 ? h / (m.RowMode + 1) : 0;
}

TColor FontColorOf(const TsSkinModel& skin, int section, bool hot) {
    if (!skin.SectionIndexValid(section)) return static_cast<TColor>(GetSysColor(COLOR_MENUTEXT));
    const TsGeneralData& s = skin.Sections()[static_cast<std::size_t>(section)];
    const int states = s.States;
    return static_cast<TColor>(hot && states > 1 ? s.HotFontColors[0] : s.FontColors[0]);
}

// The screen's menu font, bold for a default item.
TGdiObject<HFONT> MenuFont(bool bold) {
    TGdiObject<HFONT> font = GetNonClientFont(3);
    if (!bold || !font) return font;
    LOGFONTA lf{};
    GetObjectA(font.Get(), sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    return TGdiObject<HFONT>(CreateFontIndirectA(&lf));
}

SIZE TextSize(HFONT font, const std::string& text, UINT flags) {
    TWindowDC screen(nullptr);
    TSelection sel(screen.Get(), font);
    RECT r{0, 0, 0, 0};
    DrawTextA(screen.Get(), text.c_str(), static_cast<int>(text.size()), &r, flags | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

bool IsDivider(const TMenuItem* item) { return item->Caption() == "-"; }
bool IsCaptionLine(const TMenuItem* item) {
    const std::string& c = item->Caption();
    return c.size() > 1 && c.front() == '-' && c.back() == '-';
}
TsMenuItemType ItemType(const TMenuItem* item) {
    if (IsDivider(item)) return smDivider;
    if (IsCaptionLine(item)) return smCaption;
    return smNormal;
}
// The word between the dashes of a caption line.
std::string CaptionLineText(const std::string& caption) {
    std::size_t b = caption.find_first_not_of('-');
    if (b == std::string::npos) return {};
    std::size_t e = caption.find('-', b);
    return caption.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// The image list an item's image comes from: its parent item's list for
// its sub-items when it has one, else its menu's.
TImageList* ImagesOf(TMenuItem* item) {
    if (TMenuItem* parent = item->ItemParent(); parent && parent->SubMenuImages) return parent->SubMenuImages;
    TMenu* menu = item->GetParentMenu();
    return menu ? menu->Images : nullptr;
}

SIZE GlyphSize(TMenuItem* item) {
    if (item->HasBitmap()) return SIZE{item->Bitmap()->Width(), item->Bitmap()->Height()};
    if (TImageList* images = ImagesOf(item)) return SIZE{images->Width(), images->Height()};
    return SIZE{16, 16};
}

bool MenuIsBroken(TMenuItem* item) {
    TMenuItem* parent = item->ItemParent();
    if (!parent) return false;
    for (int i = 0; i < parent->Count(); ++i)
        if (parent->Items(i)->Break()) return true;
    return false;
}

bool IsSkinChoiceMenu(TMenuItem* first) { return first && first->Name() == "SkinSelectItem"; }
bool IsSystemMenu(TMenuItem* item) {
    TMenu* menu = item->GetParentMenu();
    return menu && menu->Name().rfind("acSysMenu", 0) == 0;
}


void CopyFromCache(HDC dc, const RECT& to, TBitmap* cache, POINT src) {
    if (to.right <= to.left || to.bottom <= to.top) return;
    BitBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, cache->Canvas()->Handle(), src.x, src.y,
           SRCCOPY);
}

TsParentImageInfo CacheInfo(TBitmap* cache, int x, int y) {
    TsParentImageInfo bg;
    if (cache) {
        bg.Bmp = &cache->Pixels();
        bg.X = x;
        bg.Y = y;
        bg.Ready = true;
    }
    return bg;
}

void DrawTextIn(HDC dc, HFONT font, const std::string& text, RECT r, UINT flags, TColor colour) {
    TSelection sel(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, static_cast<COLORREF>(colour));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
}

int CALLBACK FontFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// True when the system has a font of that face (looked up once per face).
bool FontInstalled(const char* face) {
    static std::map<std::string, bool> known;
    const auto it = known.find(face);
    if (it != known.end()) return it->second;
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    const TWindowDC screen(nullptr);
    EnumFontFamiliesExA(screen.Get(), &lf, FontFound, reinterpret_cast<LPARAM>(&found), 0);
    known.emplace(face, found);
    return found;
}

// The system command's glyph drawn as lines in the text colour, centred in
// the box: what the symbol font shows, for a system without that font
// (its letters would stand there instead).
void DrawCommandGlyph(HDC dc, WPARAM command, RECT box, TColor colour) {
    const int size = std::min<int>(9, std::min(box.right - box.left, box.bottom - box.top));
    if (size < 5) return;
    const int x = box.left + (box.right - box.left - size) / 2, y = box.top + (box.bottom - box.top - size) / 2;
    TGdiObject<HBRUSH> brush(CreateSolidBrush(static_cast<COLORREF>(colour)));
    auto bar = [&](int l, int t, int r, int b) {
        const RECT rr{l, t, r, b};
        FillRect(dc, &rr, brush.Get());
    };
    auto frame = [&](int l, int t, int r, int b) {
        bar(l, t, r, t + 2);  // the caption line of a window
        bar(l, b - 1, r, b);
        bar(l, t, l + 1, b);
        bar(r - 1, t, r, b);
    };
    switch (command) {
        case SC_MINIMIZE:
            bar(x + 1, y + size - 2, x + size - 1, y + size);
            break;
        case SC_MAXIMIZE:
            frame(x, y, x + size, y + size);
            break;
        case SC_RESTORE:
            frame(x + 3, y, x + size, y + size - 3);
            frame(x, y + 3, x + size - 3, y + size);
            break;
        case SC_CLOSE:
            // Two pixels thick, within the box.
            for (int i = 0; i < size; ++i) {
                bar(x + i, y + i, x + std::min(i + 2, size), y + i + 1);
                bar(x + std::max(size - 2 - i, 0), y + i, x + size - i, y + i + 1);
            }
            break;
        default:
            break;
    }
}

// The arrow of an item that opens a sub-menu, in the text colour: pointing
// right at the item's right end, or, right to left (where the sub-menu
// opens to the left), pointing left at its left end.
void DrawSubMenuArrow(HDC dc, const RECT& item, TColor colour, bool rightToLeft) {
    const int cy = (item.top + item.bottom) / 2, tip = rightToLeft ? item.left + 5 : item.right - 6;
    const int away = rightToLeft ? 1 : -1;
    TGdiObject<HBRUSH> brush(CreateSolidBrush(static_cast<COLORREF>(colour)));
    for (int i = 0; i <= 3; ++i) {
        // Column i from the tip: a line of 2i + 1 pixels.
        const int x = tip + away * i;
        const RECT r{x, cy - i, x + 1, cy + i + 1};
        FillRect(dc, &r, brush.Get());
    }
}

// The menu of the item reads right to left.
bool RightToLeft(const TMenuItem* item) {
    const TMenu* menu = item ? item->GetParentMenu() : nullptr;
    return menu && menu->IsRightToLeft();
}

// The rectangle mirrored inside [0, width).
RECT Mirrored(const RECT& r, int width) { return RECT{width - r.right, r.top, width - r.left, r.bottom}; }

// A bitmap's pixels blended over what the background shows at (x, y),
// weight k of the background; key-colour pixels stay.
void DimOver(Bitmap32& item, const Bitmap32* bg, int x, int y, double k) {
    for (int j = 0; j < item.Height(); ++j)
        for (int i = 0; i < item.Width(); ++i) {
            const int bx = x + i, by = y + j;
            std::uint32_t under = 0xFF000000u | ColorToPixel(static_cast<std::uint32_t>(GetSysColor(COLOR_BTNFACE)));
            if (bg && bx >= 0 && by >= 0 && bx < bg->Width() && by < bg->Height()) under = bg->At(bx, by);
            std::uint32_t& p = item.At(i, j);
            if ((p & 0xFFFFFF) == 0xFF00FF) continue;
            std::uint32_t out = 0xFF000000u;
            for (int s = 0; s < 24; s += 8) {
                const double a = (p >> s) & 0xFF, b = (under >> s) & 0xFF;
                out |= static_cast<std::uint32_t>(std::lround(a * (1 - k) + b * k)) << s;
            }
            p = out;
        }
}

// The disabled item's dimming: the item's picture blended 0.4 over the
// menu's background, or less where that would leave its text under the
// 3:1 a dimmed text needs against what it lies on (a mid-grey text on a
// light menu fades out of reading at 0.4).
double DimKeepingItReadable(TColor text, TColor back) {
    constexpr double kDim = 0.4, kReadableWhenDisabled = 3.0;
    const auto mix = [&](double k) {
        const auto channel = [&](int a, int b) { return static_cast<int>(std::lround(a * (1 - k) + b * k)); };
        return RGBColor(channel(ColorR(text), ColorR(back)), channel(ColorG(text), ColorG(back)),
                        channel(ColorB(text), ColorB(back)));
    };
    double k = kDim;
    while (k > 0 && ContrastRatio(mix(k), back) < kReadableWhenDisabled) k -= 0.05;
    return std::max(k, 0.0);
}

}  // namespace

POINT WindowClientOffset(HWND wnd) {
    // From the screen rectangles: a mirrored window maps its client point
    // 0 to the client area's right edge.
    WINDOWINFO info{};
    info.cbSize = sizeof info;
    if (!GetWindowInfo(wnd, &info)) return POINT{0, 0};
    return POINT{info.rcClient.left - info.rcWindow.left, info.rcClient.top - info.rcWindow.top};
}

TPlainLayout::TPlainLayout(HDC dc) : dc_(dc), layout_(dc ? GetLayout(dc) : 0) {
    if (dc_ && layout_ != 0 && layout_ != GDI_ERROR) SetLayout(dc_, 0);
}
TPlainLayout::~TPlainLayout() {
    if (dc_ && layout_ != 0 && layout_ != GDI_ERROR) SetLayout(dc_, layout_);
}

void CopyArea(Bitmap32& dest, const Bitmap32& src, int x, int y) {
    for (int j = 0; j < dest.Height(); ++j)
        for (int i = 0; i < dest.Width(); ++i) {
            const int sx = x + i, sy = y + j;
            dest.At(i, j) = sx >= 0 && sy >= 0 && sx < src.Width() && sy < src.Height() ? src.At(sx, sy) : 0xFF000000u;
        }
}

bool& SkinnedMenuDrawn() {
    static bool drawn = false;
    return drawn;
}

TMenuItem* FirstItemOfMenu(TMenuItem* item) {
    if (!item) return nullptr;
    TMenuItem* parent = item->ItemParent();
    return parent && parent->Count() > 0 ? parent->Items(0) : item;
}

int MenuCacheCount() { return static_cast<int>(Cache().size()); }

void ClearMenuCache() {
    for (TacMenuCacheRecord& r : Cache()) delete r.Bmp;
    Cache().clear();
}

bool GetMenuCacheItem(TMenuItem* item, bool render, TacMenuCacheRecord& record, HWND wnd) {
    record = {};
    TMenuItem* first = FirstItemOfMenu(item);
    auto find = [&]() -> bool {
        for (const TacMenuCacheRecord& r : Cache())
            if ((first && r.FirstItem == first) || (!first && wnd && r.Wnd == wnd)) {
                record = r;
                return true;
            }
        return false;
    };
    if (find()) return true;
    if (!render || !first || (wnd && !IsWindow(wnd))) return false;
    TsSkinableMenus* painter = SkinableMenus(DefaultManager);
    if (!painter) return false;
    if (wnd) {
        RECT wr{};
        GetWindowRect(wnd, &wr);
        painter->RenderMenu(first, wr.right - wr.left, wr.bottom - wr.top, wnd);
    } else {
        // Drawn where no popup window shows it: the size its items ask for.
        const int frame = 2 * painter->BorderWidth;
        painter->RenderMenu(first, painter->MenuWidth(first) + frame, painter->ColumnHeight(first) + frame, nullptr);
    }
    return find();
}

// ------------------------------------------------------------- the painter

TsSkinableMenus::TsSkinableMenus(TsSkinManager* manager) : Manager(manager) {}

TsSkinableMenus::~TsSkinableMenus() = default;

TsSkinableMenus* SkinableMenus(TsSkinManager* manager) {
    if (!manager) return nullptr;
    // The manager's messages about popup windows that have shown and its
    // skin changes reach the painter.
    FormSkinningServices& services = FormSkinning();
    if (!services.PopupMenuShown)
        services.PopupMenuShown = [](UINT msg, LPARAM l) {
            TsSkinableMenus* painter = SkinableMenus(DefaultManager);
            if (!painter) return;
            HWND wnd = nullptr;
            TMenuItem* item = nullptr;
            if (msg == PopupMenuItemShownMessage) {
                // The item travels in LParam; it is trusted only while it
                // is still one of ours.
                item = TMenuItem::FindByCommand(static_cast<UINT>(l));
                if (!item) return;
                // The open popup window of the thread (the one shown last
                // is first in the z-order).
                for (HWND w = FindWindowA("#32768", nullptr); w; w = FindWindowExA(nullptr, w, "#32768", nullptr))
                    if (IsWindowVisible(w) && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId()) {
                        wnd = w;
                        break;
                    }
            } else {
                wnd = reinterpret_cast<HWND>(l);
            }
            if (!wnd || !IsWindow(wnd)) return;
            if (WindowClassName(wnd) != "#32768") return;
            TacMenuCacheRecord record;
            if (GetMenuCacheItem(item, item != nullptr, record, wnd) && record.Bmp)
                painter->SetMenuWindowShape(wnd, record.Bmp);
        };
    if (!services.SetPopupMenuSkinned)
        services.SetPopupMenuSkinned = [](TsSkinManager* m, TPopupMenu* menu, bool active) {
            if (TsSkinableMenus* painter = SkinableMenus(m)) painter->SetMenuSkinned(menu, active && painter->Active());
        };
    if (!services.MenusFromSkin)
        services.MenusFromSkin = [](TsSkinManager* m) {
            if (TsSkinableMenus* painter = SkinableMenus(m)) painter->UpdateFromSkin();
        };
    if (!services.PopupsSwitched)
        services.PopupsSwitched = [](TsSkinManager* m) {
            if (TsSkinableMenus* painter = SkinableMenus(m)) painter->RehookAllForms();
        };
    if (!manager->MenuPainter) manager->MenuPainter = std::make_unique<TsSkinableMenus>(manager);
    return static_cast<TsSkinableMenus*>(manager->MenuPainter.get());
}

int TsSkinableMenus::SkinBorderWidth() {
    const TsSkinModel& skin = Manager->Model();
    if (skinBorderWidth_ < 0 || borderGeneration_ != skin.Generation()) {
        borderGeneration_ = skin.Generation();
        const int section = skin.IndexOfSection("MAINMENU");
        const int mask = skin.IndexOfMask(section, "MAINMENU", "BORDERSMASK");
        if (!skin.MaskIndexValid(mask)) {
            skinBorderWidth_ = 0;
        } else {
            const int w = skin.MaskMarginTop(mask);
            skinBorderWidth_ = w < 1 ? 3 : w;
        }
    }
    return skinBorderWidth_;
}

void TsSkinableMenus::UpdateFromSkin() {
    const TsSkinModel& skin = Manager->Model();
    SetActive(Manager->Active() && skin.SkinData().Active && skin.SkinData().SkinMenus);
}

void TsSkinableMenus::SetActive(bool value) {
    if (value == active_) return;
    active_ = value;
    RehookAllForms();
}

void TsSkinableMenus::RehookAllForms() {
    TApplication* app = Application();
    if (!app) return;
    TScreen* screen = Screen();
    for (int i = 0; i < screen->FormCount(); ++i) {
        TCustomForm* form = screen->Forms(i);
        HookFormMenus(form, active_);
        // A shown bar is built again with its items owner-drawn (or plain).
        if (form->Menu() && form->HandleAllocated()) form->SetMenu(form->Menu());
    }
}

int TsSkinableMenus::MenuWidth(TMenuItem* firstItem) {
    TMenuItem* parent = firstItem ? firstItem->ItemParent() : nullptr;
    if (!parent) return 0;
    int widest = 0;
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!item->Visible()) continue;
        int w = 0, h = 0;
        MeasurePopupItem(item, nullptr, w, h);
        widest = std::max(widest, w);
    }
    return widest;
}

int TsSkinableMenus::ColumnHeight(TMenuItem* firstItem) {
    TMenuItem* parent = firstItem ? firstItem->ItemParent() : nullptr;
    if (!parent) return 0;
    int tallest = 0, column = 0;
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!item->Visible()) continue;
        if (item->Break()) column = 0;
        int w = 0, h = 0;
        MeasurePopupItem(item, nullptr, w, h);
        column += h;
        tallest = std::max(tallest, column);
    }
    return tallest;
}

void TsSkinableMenus::HookFormMenus(TComponent* root, bool active) {
    if (!root) return;
    for (int i = 0; i < root->ComponentCount(); ++i) {
        TComponent* c = root->Components(i);
        if (auto* main = dynamic_cast<TMainMenu*>(c))
            SetMainMenuSkinned(main, active);
        else if (auto* popup = dynamic_cast<TPopupMenu*>(c))
            SetMenuSkinned(popup, active);
        else
            HookFormMenus(c, active);
    }
}

void TsSkinableMenus::HookItem(TMenuItem* item, bool active, bool bar) {
    if (active) {
        if (!item->OnAdvancedDrawItem)
            item->OnAdvancedDrawItem.Install(
                [this, bar](TObject* s, TCanvas* c, const RECT& r, TOwnerDrawState st) {
                    auto* i = static_cast<TMenuItem*>(s);
                    if (bar) DrawBarItem(i, c, r, st);
                    else DrawPopupItem(i, c, r, st);
                },
                this);
        if (!item->OnMeasureItem)
            item->OnMeasureItem.Install(
                [this, bar](TObject* s, TCanvas* c, int& w, int& h) {
                    auto* i = static_cast<TMenuItem*>(s);
                    if (bar) MeasureBarItem(i, c, w, h);
                    else MeasurePopupItem(i, c, w, h);
                },
                this);
    } else {
        if (item->OnAdvancedDrawItem.Installer == this) item->OnAdvancedDrawItem.Clear();
        if (item->OnMeasureItem.Installer == this) item->OnMeasureItem.Clear();
    }
    for (int i = 0; i < item->Count(); ++i) HookItem(item->Items(i), active, false);
}

void TsSkinableMenus::SetMenuSkinned(TPopupMenu* menu, bool active) {
    if (!menu) return;
    const bool on = active && Manager && Manager->SkinnedPopups();
    menu->OwnerDraw = on;
    if (on) menu->MenuAnimation |= maNone;
    else menu->MenuAnimation &= ~static_cast<TMenuAnimation>(maNone);
    TMenuItem* root = menu->Items();
    for (int i = 0; i < root->Count(); ++i) HookItem(root->Items(i), on, false);
}

void TsSkinableMenus::SetMainMenuSkinned(TMainMenu* menu, bool active) {
    if (!menu) return;
    menu->OwnerDraw = active;
    const bool popups = active && Manager && Manager->SkinnedPopups();
    TMenuItem* root = menu->Items();
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* top = root->Items(i);
        if (active) {
            HookItem(top, false, true);  // the sub-items' own, set again below
            if (!top->OnAdvancedDrawItem)
                top->OnAdvancedDrawItem.Install(
                    [this](TObject* s, TCanvas* c, const RECT& r, TOwnerDrawState st) {
                        DrawBarItem(static_cast<TMenuItem*>(s), c, r, st);
                    },
                    this);
            if (!top->OnMeasureItem)
                top->OnMeasureItem.Install(
                    [this](TObject* s, TCanvas* c, int& w, int& h) { MeasureBarItem(static_cast<TMenuItem*>(s), c, w, h); },
                    this);
            for (int k = 0; k < top->Count(); ++k) HookItem(top->Items(k), popups, false);
        } else {
            HookItem(top, false, true);
        }
    }
}

// -------------------------------------------------------------- side line

void TsSkinableMenus::QueryExtraLine(TMenuItem* firstItem) {
    TExtraLine& line = ExtraLine();
    if (line.Querying) return;
    line.Querying = true;
    line.Section = "EXTRALINE";
    line.Glyph.reset();
    line.Caption = "Use OnGetExtraLineData event";
    line.Visible = !IsSkinChoiceMenu(firstItem);
    if (line.Visible && Manager && Manager->OnGetMenuExtraLineData)
        Manager->OnGetMenuExtraLineData(firstItem, line.Section, line.Caption, line.Glyph, line.Visible);
    std::erase(line.Caption, '&');
    if (!line.Visible) line.Glyph.reset();
    line.Querying = false;
}

bool TsSkinableMenus::ExtraLineShown(TMenuItem* firstItem) const {
    return Manager && Manager->MenuSupport.UseExtraLine && ExtraLine().Visible && !IsSkinChoiceMenu(firstItem);
}

// -------------------------------------------------------------- measuring

void TsSkinableMenus::MeasurePopupItem(TMenuItem* item, TCanvas*, int& width, int& height) {
    if (!item || item->IsDestroying()) return;
    TMenuItem* first = FirstItemOfMenu(item);
    TacMenuCacheRecord record;
    if (!GetMenuCacheItem(item, false, record, nullptr)) QueryExtraLine(first);
    const TsMenuItemType type = ItemType(item);
    const SIZE glyph = GlyphSize(item);
    TGdiObject<HFONT> font = MenuFont(item->Default());
    std::string text;
    if (type == smCaption) text = "-" + item->Caption() + "-";
    else if (type == smNormal) text = item->Caption() + item->ShortCut();
    const SIZE t = text.empty() ? SIZE{0, 0} : TextSize(font.Get(), text, DT_SINGLELINE | DT_EXPANDTABS);
    width = 2 * glyph.cx + t.cx + 3 * Margin + Spacing;
    if (ExtraLineShown(first) && !MenuIsBroken(item)) width += Manager->MenuSupport.ExtraLineWidth;
    if (type == smDivider) {
        height = 2;
        return;
    }
    const int textH = static_cast<int>(std::lround(1.25 * TextSize(font.Get(), "W", DT_SINGLELINE).cy));
    height = (type == smCaption ? textH : std::max<int>(textH, glyph.cy)) + 2 * Margin;
}

void TsSkinableMenus::MeasureBarItem(TMenuItem* item, TCanvas*, int& width, int& height) {
    height = GetSystemMetrics(SM_CYMENU) - 1;
    std::string caption = item->Caption();
    std::erase(caption, '&');
    TGdiObject<HFONT> font = MenuFont(item->Default());
    width = TextSize(font.Get(), caption, DT_SINGLELINE).cx;
    TMenu* menu = item->GetParentMenu();
    if (menu && menu->Images && item->ImageIndex >= 0) width += menu->Images->Width() + 6;
    else if (item->HasBitmap()) width += item->Bitmap()->Width() + 6;
}

// -------------------------------------------------------------- rendering

TBitmap* TsSkinableMenus::RenderMenu(TMenuItem* firstItem, int mw, int mh, HWND wnd) {
    if (!Manager || mw <= 0 || mh <= 0) return nullptr;
    TsSkinModel& skin = Manager->Model();
    QueryExtraLine(firstItem);
    const bool side = ExtraLineShown(firstItem);
    const int sideW = side ? Manager->MenuSupport.ExtraLineWidth : 0;
    const int b = SkinBorderWidth();
    auto bmp = std::make_unique<TBitmap>(mw, mh);
    Bitmap32& px = bmp->Pixels();
    const int colW = Margin + GlyphSize(firstItem).cx + Spacing;
    const int section = skin.IndexOfSection("MAINMENU");
    if (skin.SectionIndexValid(section)) {
        FillRect32(px, TRect{0, 0, mw, mh}, clFuchsia);
        PaintSectionBackground(px, skin, section, TsParentImageInfo{}, 0, TRect{0, 0, mw, mh}, TPoint{0, 0});
    } else {
        FillRect32(px, TRect{0, 0, mw, mh}, static_cast<TColor>(GetSysColor(COLOR_MENU)));
    }
    const HWND owner = Application() ? Application()->Handle() : nullptr;
    const bool rightAligned = owner && (GetWindowLongPtrA(owner, GWL_EXSTYLE) & WS_EX_RIGHT);
    const int icoLine = skin.IndexOfSection(Manager->MenuSupport.IcoLineSkin);
    if (!rightAligned && skin.SectionIndexValid(icoLine) && mh - 2 * b > 0) {
        Bitmap32 col(colW, mh - 2 * b);
        PaintSkinItem(col, skin, icoLine, CacheInfo(bmp.get(), sideW + b, b), 0, TRect{0, 0, colW, mh - 2 * b},
                      TPoint{0, 0});
        for (int y = 0; y < col.Height(); ++y)
            for (int x = 0; x < col.Width() && sideW + b + x < mw; ++x) px.At(sideW + b + x, b + y) = col.At(x, y);
    }
    const int mask = skin.IndexOfMask(section, "MAINMENU", "BORDERSMASK");
    if (skin.MaskIndexValid(mask)) {
        TsParentImageInfo bg = CacheInfo(bmp.get(), 0, 0);
        PaintBorderMask(px, TRect{0, 0, mw, mh}, bg, skin.Masks()[static_cast<std::size_t>(mask)], 0, false);
    }
    TExtraLine& line = ExtraLine();
    const int lineSection = skin.IndexOfSection(line.Section);
    if (side && skin.SectionIndexValid(lineSection) && mh - 2 * b > 0) {
        TBitmap lb(sideW, mh - 2 * b);
        PaintSkinItem(lb.Pixels(), skin, lineSection, TsParentImageInfo{}, 0, TRect{0, 0, sideW, mh - 2 * b},
                      TPoint{0, 0});
        GdiFlush();
        HDC dc = lb.Canvas()->Handle();
        int bottom = lb.Height() - 12;
        if (line.Glyph && line.Glyph->Width() > 0) {
            const int gx = (sideW - line.Glyph->Width()) / 2, gy = bottom - line.Glyph->Height();
            BitBlt(dc, gx, gy, line.Glyph->Width(), line.Glyph->Height(), line.Glyph->Canvas()->Handle(), 0, 0,
                   SRCCOPY);
            bottom -= line.Glyph->Height() + 8;
        }
        LOGFONTA lf{};
        TFont* f = Manager->MenuSupport.ExtraLineFont();
        lf.lfHeight = f->Height();
        lf.lfWeight = FW_NORMAL;
        lf.lfEscapement = lf.lfOrientation = 900;  // reads from bottom to top
        lf.lfItalic = (f->Style() & fsItalic) ? 1 : 0;
        lf.lfUnderline = (f->Style() & fsUnderline) ? 1 : 0;
        lf.lfStrikeOut = (f->Style() & fsStrikeOut) ? 1 : 0;
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpynA(lf.lfFaceName, f->Name().c_str(), LF_FACESIZE);
        TGdiObject<HFONT> rotated(CreateFontIndirectA(&lf));
        {
            TSelection sel(dc, rotated.Get());
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, static_cast<COLORREF>(FontColorOf(skin, lineSection, false)));
            SIZE ext{};
            GetTextExtentPoint32A(dc, line.Caption.c_str(), static_cast<int>(line.Caption.size()), &ext);
            TextOutA(dc, (sideW - ext.cy) / 2, bottom, line.Caption.c_str(), static_cast<int>(line.Caption.size()));
        }
        GdiFlush();
        for (int y = 0; y < lb.Height(); ++y)
            for (int x = 0; x < sideW && b + x < mw; ++x) px.At(b + x, b + y) = lb.Pixels().At(x, y) | 0xFF000000u;
        line.Glyph.reset();
    }
    // A right-to-left menu shows it all mirrored: the glyph column and the
    // side line at its right.
    const bool rtl = RightToLeft(firstItem);
    if (rtl)
        for (int y = 0; y < mh; ++y)
            for (int x = 0; x < mw / 2; ++x) std::swap(px.At(x, y), px.At(mw - 1 - x, y));
    // The transparent corners of the border: the key-colour pixels of the
    // mask's corner pieces, where the picture's corners lie.
    corners_.clear();
    if (skin.MaskIndexValid(mask)) {
        const TsMaskData& md = skin.Masks()[static_cast<std::size_t>(mask)];
        const Bitmap32* src = md.Image ? md.Image.get() : skin.MasterBitmap();
        const int ox = md.Image ? 0 : md.SourceRect.Left, oy = md.Image ? 0 : md.SourceRect.Top;
        const int iw = std::min(MaskImageWidth(md), mw), ih = std::min(MaskImageHeight(md), mh);
        const int ml = skin.MaskMarginLeft(mask), mt = skin.MaskMarginTop(mask);
        const int mr = skin.MaskMarginRight(mask), mb = skin.MaskMarginBottom(mask);
        for (int y = 0; src && y < ih; ++y) {
            if (y >= mt && y < ih - mb) continue;
            for (int x = 0; x < iw; ++x) {
                if (x >= ml && x < iw - mr) continue;
                const int sx = ox + x, sy = oy + y;
                if (sx >= src->Width() || sy >= src->Height() || (src->At(sx, sy) & 0xFFFFFF) != 0xFF00FF) continue;
                int wx = x < ml ? x : mw - (iw - x);
                const int wy = y < mt ? y : mh - (ih - y);
                if (rtl) wx = mw - 1 - wx;
                corners_.push_back(RECT{wx, wy, wx + 1, wy + 1});
            }
        }
    }
    TBitmap* kept = bmp.release();
    Cache().push_back(TacMenuCacheRecord{firstItem, kept, wnd, side});
    if (wnd) SetMenuWindowShape(wnd, kept);
    return kept;
}

void TsSkinableMenus::SetMenuWindowShape(HWND wnd, TBitmap* bitmap) {
    if (!bitmap || !wnd || shaping_) return;
    shaping_ = true;
    if (SendSkinCommand(wnd, scSetUpdating, 0) == 0) {
        SendSkinCommand(wnd, 14, 0);
        TGdiObject<HRGN> rgn(CreateRectRgn(0, 0, bitmap->Width(), bitmap->Height()));
        std::vector<RECT> cut = corners_;
        if (cut.empty()) cut.push_back(RECT{0, 0, 1, 1});
        for (const RECT& r : cut) {
            TGdiObject<HRGN> piece(CreateRectRgn(r.left, r.top, r.right, r.bottom));
            CombineRgn(rgn.Get(), rgn.Get(), piece.Get(), RGN_DIFF);
        }
        // The window owns the region once it is set.
        if (SetWindowRgn(wnd, rgn.Get(), TRUE)) (void)rgn.Release();
        TWindowDC dc(wnd, TDCArea::Window);
        const TPlainLayout plain(dc.Get());
        BitBlt(dc.Get(), 0, 0, bitmap->Width(), bitmap->Height(), bitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
    }
    shaping_ = false;
}

// ---------------------------------------------------------------- drawing

void TsSkinableMenus::DrawPopupItem(TMenuItem* item, TCanvas* canvas, const RECT& given, TOwnerDrawState state) {
    if (!Manager || !active_ || !item || !canvas) return;
    const TsSkinModel& skin = Manager->Model();
    HDC dc = canvas->Handle();
    const HWND wnd = WindowFromDC(dc);
    const bool rtl = RightToLeft(item);
    // The system mirrors the window of a right-to-left menu: the item is
    // drawn as it stands on the screen, its layout mirrored here.
    RECT client{};
    if (wnd) GetClientRect(wnd, &client);
    std::optional<TPlainLayout> plain(std::in_place, dc);
    const RECT rect = plain->WasMirrored() ? Mirrored(given, client.right) : given;
    TacMenuCacheRecord record;
    TBitmap* cache = nullptr;
    POINT off{0, 0};
    if (wnd) {
        if (GetMenuCacheItem(item, true, record, wnd)) cache = record.Bmp;
        off = WindowClientOffset(wnd);
    } else {
        // No popup window yet: the picture at the size the items ask for,
        // so that the items are drawn on it all the same.
        if (GetMenuCacheItem(item, true, record, nullptr)) cache = record.Bmp;
        if (HWND app = Application() ? Application()->Handle() : nullptr) {
            MSG queued{};
            if (!PeekMessageA(&queued, app, PopupMenuItemShownMessage, PopupMenuWindowShownMessage, PM_NOREMOVE))
                PostMessageA(app, PopupMenuItemShownMessage, 0, static_cast<LPARAM>(item->Command()));
        }
    }
    SkinnedMenuDrawn() = true;
    const bool broken = MenuIsBroken(item);
    const int sideW = record.ExtraLine && !broken ? Manager->MenuSupport.ExtraLineWidth : 0;
    // The side line's part of the row (at its right end right to left) and
    // where the item's own picture goes.
    const int sideX = rtl ? rect.right - sideW : rect.left;
    const int x0 = rtl ? rect.left : rect.left + sideW;
    if (wnd && cache) {
        // What lies outside the items comes from the menu's picture.
        TMenuItem* parent = item->ItemParent();
        const bool firstVisible = parent && parent->Count() > 0 && item == parent->Items(0);
        const bool lastVisible = parent && parent->Count() > 0 && item == parent->Items(parent->Count() - 1);
        if (firstVisible) CopyFromCache(dc, RECT{0, 0, client.right, rect.top}, cache, POINT{off.x, off.y});
        if (lastVisible)
            CopyFromCache(dc, RECT{0, rect.bottom, client.right, client.bottom}, cache, POINT{off.x, rect.bottom + off.y});
        // Where a column ends (the next item starts another, or this is the
        // last), the room below it; left of an item that starts a column,
        // the gap between the columns.
        if (parent) {
            int index = -1;
            for (int i = 0; i < parent->Count(); ++i)
                if (parent->Items(i) == item) index = i;
            const bool columnEnds = lastVisible || (index >= 0 && index + 1 < parent->Count() && parent->Items(index + 1)->Break());
            const int bottom = std::max<int>(client.bottom - 3, rect.bottom);
            if (columnEnds)
                CopyFromCache(dc, RECT{rect.left, rect.bottom, rect.right, bottom}, cache,
                              POINT{rect.left + off.x, rect.bottom + off.y});
            if (item->Break())
                CopyFromCache(dc, RECT{std::max<int>(rect.left - 4, 0), rect.top, rect.left, bottom}, cache,
                              POINT{std::max<int>(rect.left - 4, 0) + off.x, rect.top + off.y});
        }
        // Drawing the first item, the whole side line: the items below
        // take only their rows of it.
        if (firstVisible && sideW)
            CopyFromCache(dc, RECT{sideX, rect.top, sideX + sideW, std::max<int>(client.bottom - 3, rect.bottom)},
                          cache, POINT{sideX + off.x, rect.top + off.y});
        CopyFromCache(dc, RECT{rect.right, rect.top, client.right, rect.bottom}, cache,
                      POINT{rect.right + off.x, rect.top + off.y});
        CopyFromCache(dc, RECT{0, rect.top, rect.left, rect.bottom}, cache, POINT{off.x, rect.top + off.y});
        if (sideW) CopyFromCache(dc, RECT{sideX, rect.top, sideX + sideW, rect.bottom}, cache,
                                 POINT{sideX + off.x, rect.top + off.y});
    }
    const TsMenuItemType type = ItemType(item);
    if (type == smDivider) {
        DrawDivider(item, dc, rect, sideW, cache, off, rtl);
        return;
    }
    if (type == smCaption) {
        DrawCaptionLine(item, dc, rect, sideW, cache, off, rtl);
        return;
    }
    const int w = rect.right - rect.left - sideW, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    const bool selected = (state & odSelected) && item->Enabled();
    const bool hot = selected || (state & odHotLight);
    TBitmap tmp(w, h);
    Bitmap32& px = tmp.Pixels();
    if (cache) {
        CopyArea(px, cache->Pixels(), x0 + off.x, rect.top + off.y);
    } else {
        FillRect32(px, TRect{0, 0, w, h}, static_cast<TColor>(GetSysColor(COLOR_MENU)));
    }
    const int itemSection = skin.IndexOfSection("MENUITEM");
    if (skin.SectionIndexValid(itemSection))
        PaintSkinItem(px, skin, itemSection, CacheInfo(cache, x0 + off.x, rect.top + off.y), selected ? 1 : 0,
                      TRect{0, 0, w, h}, TPoint{0, 0});
    // What the item's text lies on, at its right end (no text reaches it).
    const TColor itemBack = static_cast<TColor>(SwapRedBlue(px.At(std::max(w - 3, 0), h / 2) & 0xFFFFFF));
    const SIZE glyph = GlyphSize(item);
    TImageList* images = ImagesOf(item);
    const bool hasImage = item->HasBitmap() || (images && item->ImageIndex >= 0);
    TsParentImageInfo self;
    self.Bmp = &px;
    self.Ready = true;
    if (item->Checked() && !hasImage) {
        const int global = skin.IndexOfSection("GLOBALINFO");
        int m = skin.IndexOfMask(global, "GLOBALINFO", item->RadioItem() ? "RADIOCHECKED" : "CHECK");
        if (!skin.MaskIndexValid(m)) m = skin.IndexOfMask(global, "GLOBALINFO", "BOXCHECKED");
        if (skin.MaskIndexValid(m)) {
            const TsMaskData& md = skin.Masks()[static_cast<std::size_t>(m)];
            const int mx = rtl ? w - 2 - MaskImageWidth(md) : Margin;
            DrawMaskState(px, TPoint{mx, (h - MaskImageHeight(md)) / 2}, 0, 1, md, self);
        }
    }
    GdiFlush();
    HDC tdc = tmp.Canvas()->Handle();
    const int gy = (h - glyph.cy) / 2, gx = rtl ? w - gy - glyph.cx : gy;
    if (hasImage) {
        if (item->Checked()) {
            const int sb = skin.IndexOfSection("SPEEDBUTTON_SMALL");
            if (skin.SectionIndexValid(sb))
                PaintSkinItem(px, skin, sb, self, 2, TRect{gx - 1, gy - 1, gx + glyph.cx + 1, gy + glyph.cy + 1},
                              TPoint{0, 0});
            GdiFlush();
        }
        if (item->HasBitmap()) {
            TBitmap* g = item->Bitmap();
            BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            bool alpha = false;
            for (int y = 0; y < g->Height() && !alpha; ++y)
                for (int x = 0; x < g->Width(); ++x)
                    if (g->Pixels().At(x, y) >> 24) {
                        alpha = true;
                        break;
                    }
            if (alpha)
                GdiAlphaBlend(tdc, gx, gy, g->Width(), g->Height(), g->Canvas()->Handle(), 0, 0, g->Width(),
                              g->Height(), bf);
            else
                GdiTransparentBlt(tdc, gx, gy, g->Width(), g->Height(), g->Canvas()->Handle(), 0, 0, g->Width(),
                               g->Height(), g->Pixels().At(0, g->Height() - 1) & 0xFFFFFF);
        } else {
            images->Draw(tmp.Canvas(), gx, gy, item->ImageIndex, true);
        }
    } else if (IsSystemMenu(item)) {
        const char* glyphText = nullptr;
        switch (static_cast<WPARAM>(item->Tag())) {
            case SC_MINIMIZE: glyphText = "0"; break;
            case SC_MAXIMIZE: glyphText = "1"; break;
            case SC_CLOSE: glyphText = "r"; break;
            case SC_RESTORE: glyphText = "2"; break;
            default: break;
        }
        if (glyphText && !FontInstalled("Webdings")) {
            const RECT box{4, 0, 4 + std::min<int>(glyph.cx, h), h};
            DrawCommandGlyph(tdc, static_cast<WPARAM>(item->Tag()), rtl ? Mirrored(box, w) : box,
                             FontColorOf(skin, itemSection, hot));
        } else if (glyphText) {
            LOGFONTA lf{};
            lf.lfHeight = -MulDiv(10, 96, 72);
            lf.lfCharSet = SYMBOL_CHARSET;
            lstrcpynA(lf.lfFaceName, "Webdings", LF_FACESIZE);
            TGdiObject<HFONT> webdings(CreateFontIndirectA(&lf));
            const SIZE ts = TextSize(webdings.Get(), glyphText, DT_SINGLELINE);
            const RECT box{4, 0, ts.cy + 14, h};
            DrawTextIn(tdc, webdings.Get(), glyphText, rtl ? Mirrored(box, w) : box,
                       DT_SINGLELINE | DT_VCENTER | (rtl ? DT_RIGHT : 0), FontColorOf(skin, itemSection, hot));
        }
    }
    TGdiObject<HFONT> font = MenuFont(item->Default());
    const TColor colour = FontColorOf(skin, itemSection, hot);
    std::string caption = item->Caption();
    std::string afterTab;
    UINT align = Alignment == taRightJustify ? DT_RIGHT : Alignment == taCenter ? DT_CENTER : DT_LEFT;
    if (const auto tab = caption.find('\t'); tab != std::string::npos) {
        afterTab = caption.substr(tab + 1);
        caption.resize(tab);
    } else if (!caption.empty() && caption.front() == '\b') {
        caption = caption.substr(1) + "      ";
        align = DT_RIGHT;
    }
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_NOCLIP | ((state & odNoAccel) ? DT_HIDEPREFIX : 0);
    // The text starts after the glyph column: from the right edge right to
    // left, right-aligned and read right to left; the key text at the
    // other end.
    const int textStart = Margin * 2 + glyph.cx + Spacing;
    if (rtl)
        DrawTextIn(tdc, font.Get(), caption, RECT{0, 0, w - textStart, h}, flags | DT_RIGHT | DT_RTLREADING, colour);
    else
        DrawTextIn(tdc, font.Get(), caption, RECT{textStart, 0, w, h}, flags | align, colour);
    if (!item->ShortCut().empty()) {
        const SIZE ts = TextSize(font.Get(), item->ShortCut(), DT_SINGLELINE);
        const RECT at = rtl ? RECT{6, 0, 6 + ts.cx, h} : RECT{w - ts.cx - 8, 0, w - 8, h};
        DrawTextIn(tdc, font.Get(), item->ShortCut(), at, flags, colour);
    }
    if (!afterTab.empty())
        DrawTextIn(tdc, font.Get(), afterTab, rtl ? RECT{8, 0, w, h} : RECT{0, 0, w - 8, h},
                   flags | (rtl ? DT_LEFT : DT_RIGHT), colour);
    GdiFlush();
    if (OnDrawItem) {
        OnDrawItem(this, tmp.Canvas(), RECT{0, 0, w, h}, state, smNormal);
        GdiFlush();
    }
    // The system draws a sub-menu's arrow after the item, from a one-bit
    // picture in the colours the device context has (black on white over
    // the skin's highlight): the item draws its own and keeps the system's
    // out of its rectangle.
    const bool opensSubMenu = item->Count() > 0;
    if (opensSubMenu) DrawSubMenuArrow(tdc, RECT{0, 0, w, h}, colour, rtl);
    GdiFlush();
    if (!item->Enabled())
        DimOver(px, cache ? &cache->Pixels() : nullptr, x0 + off.x, rect.top + off.y, DimKeepingItReadable(colour, itemBack));
    BitBlt(dc, x0, rect.top, w, h, tdc, 0, 0, SRCCOPY);
    // The program's own handler and the clipping in the system's terms.
    plain.reset();
    if (item->OnDrawItem) item->OnDrawItem(item, canvas, given, (state & odSelected) != 0);
    if (opensSubMenu) ExcludeClipRect(dc, given.left, given.top, given.right, given.bottom);
}

void TsSkinableMenus::DrawDivider(TMenuItem*, HDC dc, const RECT& rect, int sideWidth, TBitmap* cache, POINT off,
                                  bool rightToLeft) {
    const TsSkinModel& skin = Manager->Model();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    RECT line{std::max<LONG>(rect.left + sideWidth + Margin + Spacing, sideWidth + Margin + 16 + Spacing + 2), rect.top,
              rect.right - Margin, rect.bottom};
    // Right to left the line leaves the glyph column free at the right.
    if (rightToLeft) line = RECT{rect.left + (rect.right - line.right), rect.top, rect.right - (line.left - rect.left),
                                 rect.bottom};
    if (cache) CopyFromCache(dc, rect, cache, POINT{rect.left + off.x, rect.top + off.y});
    const int dsection = skin.IndexOfSection("DIVIDERV");
    const int mask = skin.IndexOfMask(dsection, "DIVIDERV", "BORDERSMASK");
    if (skin.MaskIndexValid(mask) && cache) {
        TBitmap tmp(w, h);
        Bitmap32& px = tmp.Pixels();
        CopyArea(px, cache->Pixels(), rect.left + off.x, rect.top + off.y);
        PaintBorderMask(px, TRect{line.left - rect.left, 0, line.right - rect.left, h}, CacheInfo(cache, 0, 0),
                        skin.Masks()[static_cast<std::size_t>(mask)], 0, false);
        GdiFlush();
        BitBlt(dc, rect.left, rect.top, w, h, tmp.Canvas()->Handle(), 0, 0, SRCCOPY);
        return;
    }
    TsColor border = skin.SkinData().BorderColor;
    TColor colour = (border & 0xFFFFFF) == 0xFF00FF ? static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)) : static_cast<TColor>(border);
    TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, static_cast<COLORREF>(colour)));
    TSelection sel(dc, pen.Get());
    MoveToEx(dc, line.left, rect.top, nullptr);
    LineTo(dc, line.right, rect.top);
}

void TsSkinableMenus::DrawCaptionLine(TMenuItem* item, HDC dc, const RECT& rect, int sideWidth, TBitmap* cache,
                                      POINT off, bool rightToLeft) {
    const TsSkinModel& skin = Manager->Model();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    TBitmap tmp(w, h);
    Bitmap32& px = tmp.Pixels();
    if (cache) {
        CopyArea(px, cache->Pixels(), rect.left + off.x, rect.top + off.y);
    } else {
        FillRect32(px, TRect{0, 0, w, h}, static_cast<TColor>(GetSysColor(COLOR_MENU)));
    }
    int section = skin.IndexOfSection("MENUCAPTION");
    if (!skin.SectionIndexValid(section)) section = skin.IndexOfSection("TOOLBAR");
    // The strip right of the side line (left of it right to left).
    const TRect strip = rightToLeft ? TRect{1, 1, w - sideWidth - 1, h - 1} : TRect{sideWidth + 1, 1, w - 1, h - 1};
    if (skin.SectionIndexValid(section) && w - 1 > sideWidth + 1 && h > 2)
        PaintSkinItem(px, skin, section, CacheInfo(cache, rect.left + off.x, rect.top + off.y), 0, strip,
                      TPoint{0, 0});
    GdiFlush();
    DrawTextIn(tmp.Canvas()->Handle(), CaptionFont.Handle(), CaptionLineText(item->Caption()),
               rightToLeft ? RECT{0, 0, w - sideWidth - 1, h} : RECT{sideWidth + 1, 0, w, h},
               DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_HIDEPREFIX | (rightToLeft ? DT_RTLREADING : 0),
               FontColorOf(skin, section, false));
    GdiFlush();
    BitBlt(dc, rect.left, rect.top, w, h, tmp.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsSkinableMenus::DrawBarItem(TMenuItem* item, TCanvas* canvas, const RECT& rect, TOwnerDrawState state) {
    if (!Manager || !item || !canvas) return;
    TMenu* menu = item->GetParentMenu();
    auto* form = menu ? dynamic_cast<TCustomForm*>(menu->Owner()) : nullptr;
    TsSkinProvider* provider = nullptr;
    if (form && form->HandleAllocated())
        provider = reinterpret_cast<TsSkinProvider*>(SendSkinCommand(form->Handle(), scGetProvider, 0));
    if (!provider) provider = MDIProvider;
    if (!provider || !provider->SkinData->CacheBmp || !provider->Form) return;
    const TsSkinModel& skin = Manager->Model();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    // Drawn on the menu line the rectangle is in cache coordinates already.
    // Asked by the system it is in the window's (the system gives the bar's
    // items relative to the window, caption included, on Windows as under
    // Wine): only a border window's margins lie between the two.
    POINT at{rect.left, rect.top};
    if ((state & kMenuLineDrawState) != kMenuLineDrawState) {
        const RECT ext = provider->GetExtBorderMargins();
        at.x += ExtendedBorderDiff(provider->BorderForm) + ext.left;
        at.y += ExtendedTitleDiff(provider->BorderForm) + ext.top;
    }
    TBitmap tmp(w, h);
    Bitmap32& px = tmp.Pixels();
    Bitmap32& c = provider->SkinData->CacheBmp->Pixels();
    CopyArea(px, c, at.x, at.y);
    const bool selected = (item->Enabled() && (state & odSelected)) || (state & odHotLight);
    const int itemSection = skin.IndexOfSection("MENUITEM");
    if (skin.SectionIndexValid(itemSection))
        PaintSkinItem(px, skin, itemSection, CacheInfo(provider->SkinData->CacheBmp.get(), at.x, at.y),
                      selected ? 1 : 0, TRect{0, 0, w, h}, TPoint{0, 0});
    const TColor lineBack = static_cast<TColor>(SwapRedBlue(px.At(std::max(w - 2, 0), h / 2) & 0xFFFFFF));
    GdiFlush();
    HDC tdc = tmp.Canvas()->Handle();
    // The image 3 pixels in from the left, or from the right right to left.
    const bool rtl = menu && menu->IsRightToLeft();
    int imageW = 0;
    if (item->HasBitmap()) {
        TBitmap* g = item->Bitmap();
        imageW = g->Width();
        BitBlt(tdc, rtl ? w - 3 - imageW : 3, (h - g->Height()) / 2, g->Width(), g->Height(), g->Canvas()->Handle(),
               0, 0, SRCCOPY);
    } else if (menu && menu->Images && item->ImageIndex >= 0) {
        imageW = menu->Images->Width();
        menu->Images->Draw(tmp.Canvas(), rtl ? w - 3 - imageW : 3, (h - menu->Images->Height()) / 2, item->ImageIndex,
                           true);
    }
    TGdiObject<HFONT> font = MenuFont(item->Default());
    const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP |
                       ((state & odNoAccel) ? DT_HIDEPREFIX : 0) | (rtl ? DT_RTLREADING : 0);
    const RECT text = rtl ? RECT{Margin, 0, w - Margin - imageW, h} : RECT{Margin + imageW, 0, w - Margin, h};
    DrawTextIn(tdc, font.Get(), item->Caption(), text, flags, FontColorOf(skin, itemSection, selected));
    GdiFlush();
    if (OnDrawItem) {
        OnDrawItem(this, tmp.Canvas(), RECT{0, 0, w, h}, state, smTopLine);
        GdiFlush();
    }
    if (!item->Enabled())
        DimOver(px, &c, at.x, at.y, DimKeepingItReadable(FontColorOf(skin, itemSection, selected), lineBack));
    BitBlt(canvas->Handle(), rect.left, rect.top, w, h, tdc, 0, 0, SRCCOPY);
    if ((state & kMenuLineDrawState) != kMenuLineDrawState) {
        // Drawn by the system (held down, hot or back to normal): the
        // cache takes the same look, so that a frame repainted meanwhile
        // (the menu's loop activates and repaints) keeps it; an item left
        // held down is remembered to be put back.
        GdiFlush();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at.x + x >= 0 && at.y + y >= 0 && at.x + x < c.Width() && at.y + y < c.Height())
                    c.At(at.x + x, at.y + y) = px.At(x, y);
        if (selected) {
            provider->TrackedMenuItem = item;
            provider->TrackedMenuRect = RECT{at.x, at.y, at.x + w, at.y + h};
        } else if (provider->TrackedMenuItem == item) {
            provider->TrackedMenuItem = nullptr;
        }
    }
}

}  // namespace kova::skin
