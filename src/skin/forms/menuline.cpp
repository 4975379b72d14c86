#include "skin/forms/menuline.h"

#include <algorithm>
#include <limits>

#include "framework/forms.h"
#include "framework/menus.h"
#include "skin/core/paint/portable/skinitem.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinnedforms.h"
#include "skin/forms/formhelpers.h"
#include "skin/forms/provider.h"
#include "skin/forms/skinmenus.h"

namespace kova::skin {

namespace {

// One of the bar's items (a merged MDI child's among them) shows.
bool HasVisibleItem(TMainMenu* menu) {
    for (TMenuItem* item : menu->BarItems())
        if (item->Visible()) return true;
    return false;
}

}  // namespace

bool MenuLineShown(TsSkinProvider& p) {
    TsSkinManager* manager = p.SkinData->GetSkinManager();
    return p.HasMenuLine() && HasVisibleItem(p.Form->Menu()) && p.HasMenuBar() > 0 && p.DrawNonClientArea &&
           manager && manager->SkinnedPopups();
}

void PaintMenuLine(TsSkinProvider& p, int titleBottom, const RECT& ext, int bws, int state) {
    if (!MenuLineShown(p) || !p.SkinData->CacheBmp || !p.Form->HandleAllocated()) return;
    TsSkinManager* manager = p.SkinData->GetSkinManager();
    const TsSkinModel& skin = manager->Model();
    TBitmap& cacheBmp = *p.SkinData->CacheBmp;
    Bitmap32& cache = cacheBmp.Pixels();
    const int rows = std::max(p.GetMenuLineCount(), 1);
    const int bar = p.HasMenuBar();
    const TRect line{ext.left, titleBottom, cache.Width() - ext.right, titleBottom + rows * bar + 1};
    int section = skin.IndexOfSection(p.MenuLineSkin());
    if (p.MenuLineSkin().empty() || !skin.SectionIndexValid(section)) section = skin.IndexOfSection("MENULINE");
    if (skin.SectionIndexValid(section) && line.Right > line.Left) {
        TsParentImageInfo bg;
        bg.Bmp = &cache;
        bg.Ready = true;
        const int states = std::max(1, skin.Sections()[static_cast<std::size_t>(section)].States);
        PaintSkinItem(cache, skin, section, bg, std::min(state, states - 1), line, TPoint{line.Left, line.Top});
    }
    // The items' background, kept for the repaint of a single item.
    const int ww = cache.Width() - ext.left - ext.right, wh = rows * bar + 1;
    if (ww > 0 && wh > 0) {
        if (!p.WorkBmp) p.WorkBmp = std::make_unique<TBitmap>();
        p.WorkBmp->SetSize(ww, wh);
        // (The framework's forms have no border width of their own.)
        const int sx = p.ClientOffsetX();
        const int sy = p.ClientOffsetY() - rows * bar - 1;
        CopyArea(p.WorkBmp->Pixels(), cache, sx, sy);
    }
    PaintMDIChildIcon(p, titleBottom, ext, bws);
    TsSkinableMenus* painter = SkinableMenus(manager);
    if (!painter) return;
    const HWND wnd = p.Form->Handle();
    const HMENU menu = GetMenu(wnd);
    if (!menu) return;
    RECT wr{};
    GetWindowRect(wnd, &wr);
    const int dx = ExtendedBorderDiff(p.BorderForm) - wr.left + ext.left;
    const int dy = ExtendedTitleDiff(p.BorderForm) - wr.top + ext.top + (p.UseSysCaption ? 4 : 0);
    GdiFlush();
    // A maximised MDI child's system menu takes the bar's first place (its
    // buttons the last ones, after the items).
    TMenuLineWalk walk{wnd, menu, dx, dy, cacheBmp.Canvas(), painter, MaximizedMDIChild(p) ? 1 : 0,
                       p.Form->Menu()->Merged()};
    // The form's own items in order; where the group changes, the child's
    // items of the groups up to it come first, and take the place of the
    // form's items of their own group.
    TMenuItem* own = p.Form->Menu()->Items();
    bool started = false, replaced = false;
    int group = 0;
    for (int i = 0; i < own->Count(); ++i) {
        TMenuItem* item = own->Items(i);
        if (!started || item->GroupIndex() != group) {
            started = true;
            group = item->GroupIndex();
            replaced = DrawMergedMenuItems(walk, group);
        }
        if (!replaced) walk.Draw(item);
    }
    // The child's items past the form's last group.
    DrawMergedMenuItems(walk, std::numeric_limits<int>::max());
}

void TMenuLineWalk::Draw(TMenuItem* item) {
    // Hidden items are not on the bar.
    if (!item->Visible()) return;
    RECT r{};
    if (GetMenuItemRect(Wnd, Menu, static_cast<UINT>(Pos), &r)) {
        OffsetRect(&r, Dx, Dy);
        // The item's own handler when it has one; otherwise the painter
        // draws it straight away (hooking the menu again here would change
        // the bar inside this paint).
        if (item->OnAdvancedDrawItem)
            item->OnAdvancedDrawItem.Handler(item, Canvas, r, kMenuLineDrawState);
        else
            Painter->DrawBarItem(item, Canvas, r, kMenuLineDrawState);
        GdiFlush();
    }
    ++Pos;
}

bool DrawMergedMenuItems(TMenuLineWalk& walk, int group) {
    if (!walk.Merged) return false;
    TMenuItem* root = walk.Merged->Items();
    bool takesPlace = false;
    // The bar holds the child's items of a group in their own order, each
    // where the form's items of lower or equal groups end.
    for (int k = 0; k < root->Count(); ++k)
        if (root->Items(k)->GroupIndex() == group) takesPlace = true;
    while (walk.NextMerged < root->Count()) {
        TMenuItem* item = root->Items(walk.NextMerged);
        if (item->GroupIndex() > group) break;
        walk.Draw(item);
        walk.LastGroup = item->GroupIndex();
        ++walk.NextMerged;
    }
    return takesPlace;
}

void TsSkinProvider::UpdateMenus(bool skinned) {
    TsSkinManager* manager = Manager();
    TsSkinableMenus* painter = SkinableMenus(manager);
    if (!painter || !Form) return;
    painter->UpdateFromSkin();
    const bool on = skinned && painter->Active();
    if (!on) ClearMenuCache();
    // The form's popup menus and its main menu's items; the bar is built
    // again so that its items are owner-drawn (or plain) from now on.
    painter->HookFormMenus(Form, on);
    if (TMainMenu* menu = Form->Menu()) {
        painter->SetMainMenuSkinned(menu, on && DrawNonClientArea);
        if (Form->HandleAllocated()) Form->SetMenu(menu);
        MenuLineCount = -1;
    }
    MenuSkinned = on && Form->Menu() != nullptr;
}

void PaintMDIChildIcon(TsSkinProvider& p, int titleBottom, const RECT& ext, int bws) {
    TCustomForm* child = MaximizedMDIChild(p);
    const int bar = p.HasMenuBar();
    if (!child || bar <= 2 || !p.SkinData->CacheBmp) return;
    HICON icon = child->Icon()->Handle();
    if (!icon) icon = AppIconLarge();
    if (!icon) icon = LoadIcon(nullptr, IDI_APPLICATION);
    GdiFlush();
    DrawIconEx(p.SkinData->CacheBmp->Canvas()->Handle(), bws + ext.left + 1, titleBottom + 1, icon, bar - 2, bar - 2, 0,
               nullptr, DI_NORMAL);
    GdiFlush();
}

}  // namespace kova::skin
