// Skinned MDI forms through real framework MDI forms under Wine: the MDI
// client's adapter and its area painted from the skin's "MDIAREA", the
// children's frames skinned, a maximised child's icon and buttons in the
// main form's menu line (clicked with the real mouse), and everything
// given back when the skin goes, with the handle counts flat.
#include "skin/forms/mdiform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/testdata.h"
#include "common/win32_testing.h"
#include "framework/extctrls.h"
#include "framework/forms.h"
#include "framework/handles.h"
#include "framework/menus.h"
#include "skin/controls/adapters.h"
#include "skin/controls/editwnd.h"
#include "skin/core/formimages.h"
#include "skin/core/model/internalskins.h"
#include "skin/core/providerbase.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinmessage.h"
#include "skin/core/skinservices.h"
#include "skin/forms/autohook.h"
#include "skin/forms/formhandler.h"
#include "skin/forms/formhelpers.h"
#include "skin/forms/menuline.h"
#include "skin/forms/provider.h"
#include "skin/forms/titlebuttons.h"
#include "../core/handlecheck.h"

namespace kova::skin::test {

using kova::test::PumpFor;
using kova::test::WaitUntil;

namespace {

// The test skin's MDI area (TColor 0x00BBGGRR) and Linen's menu line.
constexpr TColor kMDIArea = 0x00339933;
constexpr TColor kMenuLine = 12174281;

// Linen with an "MDIAREA" section, in a folder of its own.
std::string MDISkinFolder() {
    static const std::string folder = [] {
        const std::string dir = kova::test::TempDir();
        const std::filesystem::path linen = kova::test::SourcePath("src/skin/core/model/internalskins/Linen");
        for (const char* name : {"Master.bmp", "Options.dat"})
            std::filesystem::copy_file(linen / name, std::filesystem::path(dir) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        std::ofstream(std::filesystem::path(dir) / "Options.dat", std::ios::app)
            << "\n[MDIAREA]\nCOLOR=" << kMDIArea << "\nSTATES=1\n";
        return dir;
    }();
    return folder;
}

// The same skin as a named skin in a skin folder, so that a live switch to
// another skin and back finds it again.
std::string MDISkinRoot() {
    static const std::string root = [] {
        const std::string dir = kova::test::TempDir();
        const std::filesystem::path named = std::filesystem::path(dir) / "MDI Linen";
        std::filesystem::create_directory(named);
        for (const char* name : {"Master.bmp", "Options.dat"})
            std::filesystem::copy_file(std::filesystem::path(MDISkinFolder()) / name, named / name,
                                       std::filesystem::copy_options::overwrite_existing);
        return dir;
    }();
    return root;
}

struct Manager {
    Manager() {
        m = new TsSkinManager(nullptr);
        AddInternalSkins(m->Model().InternalSkins);
        m->SetSkinName("Linen (internal)");
        m->Model().LoadFolder(MDISkinFolder());
    }
    ~Manager() { m->Free(); }
    TsSkinManager* m;
};

TColor ScreenPixel(POINT at) {
    TWindowDC screen(nullptr);
    return static_cast<TColor>(GetPixel(screen.Get(), at.x, at.y));
}

// A bitmap's pixel as a TColor (clNone, and a failure, outside it).
TColor PixelColor(TBitmap& bitmap, int x, int y) {
    GdiFlush();
    const PixelBuffer32& b = bitmap.Pixels();
    EXPECT_TRUE(x >= 0 && y >= 0 && x < b.Width() && y < b.Height()) << x << "," << y;
    if (x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) return clNone;
    const std::uint32_t v = b.At(x, y);
    return static_cast<TColor>(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
}

TColor CachePixel(TsSkinProvider& p, int x, int y) { return PixelColor(*p.SkinData->CacheBmp, x, y); }

// The item at a place of a bar (one with a drop-down too).
TMenuItem* BarItemAt(HMENU bar, int pos) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID;
    if (!GetMenuItemInfoA(bar, static_cast<UINT>(pos), TRUE, &info)) return nullptr;
    return TMenuItem::FindByCommand(info.wID);
}

POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// A skinned MDI main form with a menu and two skinned children, A and B
// (B active).
struct SkinnedMDI {
    SkinnedMDI() {
        Application()->CreateForm(main);
        main->SetFormStyle(fsMDIForm);
        main->SetCaption("");
        auto* bar = new TMainMenu(main);
        for (const char* caption : {"File", "Window"}) {
            auto* item = new TMenuItem(bar);
            item->SetCaption(caption);
            bar->Items()->Add(item);
            // A menu to open.
            auto* sub = new TMenuItem(bar);
            sub->SetCaption(std::string(caption) + " item");
            item->Add(sub);
        }
        main->SetMenu(bar);
        main->SetBounds(60, 40, 560, 440);
        main->HandleNeeded();
        clientProc = GetWindowLongPtrA(main->ClientHandle(), GWLP_WNDPROC);
        pm = new TsSkinProvider(main);
        main->Show();
        a = Child("A", 10);
        b = Child("B", 60);
        SetForegroundWindow(main->Handle());
        WaitUntil([&] { return GetForegroundWindow() == main->Handle(); }, 2000);
        PumpFor(100);
    }
    ~SkinnedMDI() {
        for (TForm* c : {a, b})
            if (c) c->Free();
        main->Free();
        kova::test::PumpMessages();
    }
    TForm* Child(const char* caption, int at) {
        auto* c = TCustomForm::Create<TForm>(Application());
        c->SetFormStyle(fsMDIChild);
        c->SetCaption(caption);
        c->SetBounds(at, at, 220, 160);
        c->OnDestroy = [this, c](TObject*) { (c == a ? a : b) = nullptr; };
        new TsSkinProvider(c);
        c->Show();
        return c;
    }
    HWND wnd() const { return main->Handle(); }
    HWND client() const { return main->ClientHandle(); }
    void Recompose() {
        pm->SkinData->BGChanged = true;
        pm->PaintNonClientCache();
    }
    POINT OnScreen(POINT windowPoint) const {
        RECT wr{};
        GetWindowRect(wnd(), &wr);
        return POINT{wr.left + windowPoint.x, wr.top + windowPoint.y};
    }
    int HitTest(POINT screen) const {
        return static_cast<int>(SendMessageA(wnd(), WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
    }
    void Maximize(TForm* c) {
        SendMessageA(client(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(c->Handle()), 0);
        PumpFor(100);
        Recompose();
    }
    TForm* main = nullptr;
    TForm* a = nullptr;
    TForm* b = nullptr;
    TsSkinProvider* pm = nullptr;
    LONG_PTR clientProc = 0;
};

}  // namespace

// The client gets the MDI adapter and shows the skin's MDI area (in the
// main form's image and on the screen); the children's frames are the
// skinned ones of their own providers.
TEST(SkinnedMDIForms, TheClientShowsTheMDIAreaAndTheChildFramesAreSkinned) {
    Manager mg;
    SkinnedMDI f;
    ASSERT_EQ(MDIProvider, f.pm);
    auto* mdi = dynamic_cast<TsMDIForm*>(f.pm->MDIForm.get());
    ASSERT_NE(mdi, nullptr);
    ASSERT_NE(mdi->MDIAdapter, nullptr);
    EXPECT_EQ(FindAdapter(f.client()), mdi->MDIAdapter.get());
    EXPECT_EQ(mdi->MDIAdapter->MDIForm, f.main);
    EXPECT_EQ(mdi->MDIAdapter->FormProvider, f.pm);

    // The client's bottom right, where no child is: in the main form's
    // image and on the screen.
    RECT cr{};
    GetClientRect(f.client(), &cr);
    POINT corner{cr.right - 10, cr.bottom - 10};
    ClientToScreen(f.client(), &corner);
    RECT wr{};
    GetWindowRect(f.wnd(), &wr);
    f.Recompose();
    EXPECT_EQ(CachePixel(*f.pm, corner.x - wr.left, corner.y - wr.top), kMDIArea);
    RedrawWindow(f.client(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpFor(50);
    EXPECT_EQ(ScreenPixel(corner), kMDIArea);

    // Each child's frame on the screen is its provider's image.
    for (TForm* c : {f.a, f.b}) {
        auto* p = dynamic_cast<TsSkinProvider*>(ProviderOfForm(c));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->SkinData->CacheBmp) << c->Caption();
        RedrawWindow(c->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        PumpFor(50);
        RECT r{};
        GetWindowRect(c->Handle(), &r);
        // Where B does not cover A: A's left border, B's top border.
        const POINT at = c == f.a ? POINT{1, (r.bottom - r.top) - 10} : POINT{(r.right - r.left) / 2, 1};
        EXPECT_EQ(ScreenPixel(POINT{r.left + at.x, r.top + at.y}), CachePixel(*p, at.x, at.y)) << c->Caption();
    }
}

// A maximised child shows its icon and its three buttons in the main form's
// menu line; the buttons answer their hit codes and restore, minimise and
// close the child when clicked.
TEST(SkinnedMDIForms, AMaximisedChildsButtonsInTheMenuLineAct) {
    Manager mg;
    SkinnedMDI f;
    EXPECT_FALSE(MenuLineMDIMaximized(*f.pm));
    f.Maximize(f.b);
    ASSERT_TRUE(IsZoomed(f.b->Handle()));
    ASSERT_EQ(MaximizedMDIChild(*f.pm), f.b);
    ASSERT_TRUE(MenuLineMDIMaximized(*f.pm));
    const RECT& mn = f.pm->MDIMinButton.Rect;
    const RECT& rs = f.pm->MDIRestoreButton.Rect;
    const RECT& cl = f.pm->MDICloseButton.Rect;
    // Left to right at the form's right edge, on one row below the caption.
    EXPECT_LT(mn.right, rs.left + 1);
    EXPECT_LT(rs.right, cl.left + 1);
    EXPECT_EQ(mn.top, cl.top);
    EXPECT_EQ(rs.top, cl.top);
    RECT wr{};
    GetWindowRect(f.wnd(), &wr);
    EXPECT_LE(cl.right, wr.right - wr.left);
    EXPECT_GT(cl.right, (wr.right - wr.left) - 20);
    EXPECT_GE(cl.top, f.pm->CaptionHeight(true));
    // Drawn over the menu line; the child's icon at its left.
    auto drawn = [&](const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (CachePixel(*f.pm, x, y) != kMenuLine) return true;
        return false;
    };
    EXPECT_TRUE(drawn(cl));
    EXPECT_TRUE(drawn(rs));
    EXPECT_TRUE(drawn(mn));
    const int bar = f.pm->HasMenuBar();
    const int iconLeft = GetSystemMetrics(SM_CXFRAME);
    EXPECT_TRUE(drawn(RECT{iconLeft, cl.top, iconLeft + bar - 2, cl.top + bar - 4})) << "no child icon";

    const struct {
        const char* what;
        const RECT& rect;
        int code;
    } codes[] = {{"close", cl, kMDICloseHit}, {"restore", rs, kMDIRestoreHit}, {"minimise", mn, kMDIMinHit}};
    for (const auto& c : codes) EXPECT_EQ(f.HitTest(f.OnScreen(Center(c.rect))), c.code) << c.what;

    // The buttons are on the screen, in the form's window.
    ASSERT_EQ(WindowFromPoint(f.OnScreen(Center(rs))), f.wnd());
    ASSERT_EQ(GetForegroundWindow(), f.wnd());
    ASSERT_TRUE(kova::test::MouseClick(f.OnScreen(Center(rs))));
    EXPECT_TRUE(WaitUntil([&] { return !IsZoomed(f.b->Handle()); }, 2000)) << "not restored";
    EXPECT_FALSE(MenuLineMDIMaximized(*f.pm));

    f.Maximize(f.b);
    ASSERT_TRUE(MenuLineMDIMaximized(*f.pm));
    ASSERT_TRUE(kova::test::MouseClick(f.OnScreen(Center(f.pm->MDIMinButton.Rect))));
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(f.b->Handle()) != FALSE; }, 2000)) << "not minimised";

    f.Maximize(f.a);
    ASSERT_TRUE(MenuLineMDIMaximized(*f.pm));
    ASSERT_EQ(MaximizedMDIChild(*f.pm), f.a);
    ASSERT_TRUE(kova::test::MouseClick(f.OnScreen(Center(f.pm->MDICloseButton.Rect))));
    EXPECT_TRUE(WaitUntil([&] { return f.a == nullptr; }, 2000)) << "not closed";
    EXPECT_EQ(f.main->MDIChildCount(), 1);
    EXPECT_FALSE(ButtonPressed);
}

// The child's own maximise button (the form message handler's MDI child
// branch) makes it the maximised child whose buttons the main form's menu
// line shows; activating the other child through the client hands the
// maximised state and the buttons over to it.
TEST(SkinnedMDIForms, ChildTitleButtonsAndActivationReachTheMainFrame) {
    Manager mg;
    SkinnedMDI f;
    auto* pb = dynamic_cast<TsSkinProvider*>(ProviderOfForm(f.b));
    auto* pa = dynamic_cast<TsSkinProvider*>(ProviderOfForm(f.a));
    ASSERT_TRUE(pa && pb);
    ASSERT_TRUE(pb->SysMenuHidden) << "the child's title buttons are not the skin's";
    RECT r{};
    GetWindowRect(f.b->Handle(), &r);
    const POINT max = Center(pb->MaxButton.Rect);
    ASSERT_TRUE(kova::test::MouseClick(POINT{r.left + max.x, r.top + max.y}));
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(f.b->Handle()) != FALSE; }, 2000)) << "not maximised";
    EXPECT_EQ(MaxChildProvider, pb);
    EXPECT_TRUE(MenuLineMDIMaximized(*f.pm));
    EXPECT_GT(f.pm->MDICloseButton.Rect.right, 0);

    SendMessageA(f.client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(f.a->Handle()), 0);
    PumpFor(50);
    EXPECT_EQ(MaxChildProvider, pa);
    EXPECT_TRUE(IsZoomed(f.a->Handle()));
    EXPECT_EQ(MaximizedMDIChild(*f.pm), f.a);
    EXPECT_TRUE(MenuLineMDIMaximized(*f.pm));
    EXPECT_FALSE(f.pm->SkinData->BGChanged) << "the main frame was not composed again";
}

// A child shown maximised at once brings its buttons into the main form's
// menu line without another message.
TEST(SkinnedMDIForms, AChildShownMaximisedShowsItsButtonsAtOnce) {
    Manager mg;
    SkinnedMDI f;
    auto* c = TCustomForm::Create<TForm>(Application());
    c->SetFormStyle(fsMDIChild);
    c->SetWindowState(wsMaximized);
    new TsSkinProvider(c);
    c->Show();
    PumpFor(80);
    ASSERT_TRUE(IsZoomed(c->Handle()));
    EXPECT_EQ(MaximizedMDIChild(*f.pm), c);
    EXPECT_FALSE(f.pm->SkinData->BGChanged) << "the main frame was not composed again";
    const RECT cl = f.pm->MDICloseButton.Rect;
    ASSERT_GT(cl.right, cl.left);
    EXPECT_EQ(f.HitTest(f.OnScreen(Center(cl))), kMDICloseHit);
    // Gone, the next child takes the maximised place (as the system does).
    c->Free();
    kova::test::PumpMessages();
    EXPECT_EQ(MaximizedMDIChild(*f.pm), f.b);
    EXPECT_EQ(MaxChildProvider, ProviderOfForm(f.b));
}

// A maximised child's own menu, merged into the main form's bar, is drawn
// on the menu line among the main form's items, owner-drawn like them.
TEST(SkinnedMDIForms, AChildsMergedMenuIsDrawnOnTheMenuLine) {
    Manager mg;
    SkinnedMDI f;
    auto* c = TCustomForm::Create<TForm>(Application());
    c->SetFormStyle(fsMDIChild);
    auto* childBar = new TMainMenu(c);
    auto* edit = new TMenuItem(childBar);
    edit->SetCaption("Edit");
    edit->SetGroupIndex(1);
    childBar->Items()->Add(edit);
    c->SetMenu(childBar);
    new TsSkinProvider(c);
    c->Show();
    f.Maximize(c);
    ASSERT_TRUE(MenuLineMDIMaximized(*f.pm));
    const HMENU bar = GetMenu(f.wnd());
    // The child's system menu, File and Window (group 0), Edit (group 1),
    // the child's buttons.
    ASSERT_EQ(TMenuItem::FindByCommand(GetMenuItemID(bar, 3)), edit);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    GetMenuItemInfoA(bar, 3, TRUE, &info);
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    RECT item{}, wr{};
    ASSERT_TRUE(GetMenuItemRect(f.wnd(), bar, 3, &item));
    GetWindowRect(f.wnd(), &wr);
    OffsetRect(&item, -wr.left, -wr.top);
    int drawn = 0;
    for (int y = item.top + 2; y < item.bottom - 2; ++y)
        for (int x = item.left + 2; x < item.right - 2; ++x)
            if (CachePixel(*f.pm, x, y) != kMenuLine) ++drawn;
    EXPECT_GT(drawn, 0) << "the merged item is not on the menu line";
    c->Free();
}

// A maximised child whose menu holds items of two groups around the main
// form's, one of them in a group of the main form's (whose item it takes
// the place of): the menu line shows them all in GroupIndex order, each
// item's caption drawn in its own place on the screen (captions of very
// different widths, so that an item drawn in another's place shows).
TEST(SkinnedMDIForms, MergedItemsOfTwoGroupsShowInGroupOrderOnTheScreen) {
    Manager mg;
    SkinnedMDI f;
    TMainMenu* own = f.main->Menu();
    // The main form's: File, Window (group 0), then View (2) and Help (4).
    auto add = [](TMainMenu* menu, const char* caption, int group) {
        auto* item = new TMenuItem(menu);
        item->SetCaption(caption);
        item->SetGroupIndex(group);
        menu->Items()->Add(item);
        return item;
    };
    TMenuItem* view = add(own, "View", 2);
    TMenuItem* help = add(own, "WWWWWWWWW", 4);
    auto* c = TCustomForm::Create<TForm>(Application());
    c->SetFormStyle(fsMDIChild);
    auto* childBar = new TMainMenu(c);
    TMenuItem* wide = add(childBar, "WWWWWWWWWWWWWW", 1);
    TMenuItem* narrow = add(childBar, "ii", 2);
    TMenuItem* middle = add(childBar, "MMMMMM", 3);
    c->SetMenu(childBar);
    new TsSkinProvider(c);
    c->Show();
    f.Maximize(c);
    ASSERT_TRUE(MenuLineMDIMaximized(*f.pm));
    SetForegroundWindow(f.wnd());
    SetCursorPos(5, 5);
    RedrawWindow(f.wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(150);
    const HMENU bar = GetMenu(f.wnd());
    TMenuItem* file = own->Items()->Items(0);
    TMenuItem* window = own->Items()->Items(1);
    // After the child's system menu: group 0, 1, 2 (the child's in place of
    // View), 3, 4.
    const std::vector<TMenuItem*> expected{file, window, wide, narrow, middle, help};
    TGdiObject<HFONT> font = GetNonClientFont(3);
    TWindowDC screen(nullptr);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const int pos = static_cast<int>(k) + 1;
        SCOPED_TRACE(expected[k]->Caption());
        ASSERT_EQ(BarItemAt(bar, pos), expected[k]);
        RECT item{};
        ASSERT_TRUE(GetMenuItemRect(f.wnd(), bar, static_cast<UINT>(pos), &item));
        // The ink's columns inside the item (its border left out), against
        // the colour seen most there.
        std::map<TColor, int> seen;
        for (int y = item.top + 3; y < item.bottom - 3; ++y)
            for (int x = item.left + 3; x < item.right - 3; ++x) ++seen[static_cast<TColor>(GetPixel(screen.Get(), x, y))];
        const TColor ground = std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
                                  return a.second < b.second;
                              })->first;
        int first = item.right, last = item.left - 1;
        for (int y = item.top + 3; y < item.bottom - 3; ++y)
            for (int x = item.left + 3; x < item.right - 3; ++x)
                if (static_cast<TColor>(GetPixel(screen.Get(), x, y)) != ground) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        ASSERT_LE(first, last) << "no caption is drawn at place " << pos;
        SIZE extent{};
        {
            TSelection sel(screen.Get(), font.Get());
            const std::string& text = expected[k]->Caption();
            GetTextExtentPoint32A(screen.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
        }
        const int ink = last - first + 1;
        EXPECT_NEAR(ink, extent.cx, 4) << "place " << pos << " shows a caption of another width";
        // Centred in its own place, not running past it.
        EXPECT_NEAR(first - item.left, item.right - 1 - last, 3);
    }
    // The main form's View gave its place to the child's group-2 item.
    for (int pos = 0; pos < GetMenuItemCount(bar); ++pos)
        EXPECT_NE(BarItemAt(bar, pos), view);
    c->Free();
    PumpFor(60);
    view->Free();
    help->Free();
}

// The picture the animations take of an MDI main form shows its client's
// MDI area and its children as the screen does.
TEST(SkinnedMDIForms, TheFormsPictureHoldsTheClientAndItsChildren) {
    Manager mg;
    SkinnedMDI f;
    RedrawWindow(f.wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(80);
    RECT wr{};
    GetWindowRect(f.wnd(), &wr);
    TBitmap shot(wr.right - wr.left, wr.bottom - wr.top);
    CopyParentBackground(shot, f.main, 0, f.pm, 0);
    GdiFlush();
    RECT cr{}, br{};
    GetClientRect(f.client(), &cr);
    GetWindowRect(f.b->Handle(), &br);
    POINT corner{cr.right - 10, cr.bottom - 10};
    ClientToScreen(f.client(), &corner);
    const POINT inB{(br.left + br.right) / 2, br.bottom - 20};
    const POINT bCaption{(br.left + br.right) / 2, br.top + 3};
    for (POINT at : {corner, inB, bCaption})
        EXPECT_EQ(PixelColor(shot, at.x - wr.left, at.y - wr.top), ScreenPixel(at))
            << at.x - wr.left << "," << at.y - wr.top;
    EXPECT_EQ(PixelColor(shot, corner.x - wr.left, corner.y - wr.top), kMDIArea);
}

// Removing the skin takes the adapter off the client (its own procedure
// back) and the MDI part off the provider; applying it again puts them back.
// Many rounds leave the handle counts where they were.
TEST(SkinnedMDIForms, SkinRemovalGivesTheClientBackAndCountsStayFlat) {
    Manager mg;
    SkinnedMDI f;
    f.Maximize(f.a);
    auto round = [&] {
        mg.m->SetActive(false);
        kova::test::PumpMessages();
        EXPECT_EQ(FindAdapter(f.client()), nullptr);
        EXPECT_EQ(GetWindowLongPtrA(f.client(), GWLP_WNDPROC), f.clientProc);
        EXPECT_EQ(f.pm->MDIForm, nullptr);
        mg.m->SetActive(true);
        kova::test::PumpMessages();
        ASSERT_NE(f.pm->MDIForm, nullptr);
        EXPECT_NE(FindAdapter(f.client()), nullptr);
        SendMessageA(f.client(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(f.a->Handle()), 0);
        f.Maximize(f.a);
        RedrawWindow(f.wnd(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        kova::test::PumpMessages();
    };
    EXPECT_EQ(kova::test::ChangedOverRounds(
                  10, [&](int) { round(); }, [] { return TFlatCounts{}; },
                  [](const TFlatCounts& before) { return before.TransientAndGuiChanged(TFlatCounts::GuiNoMore); }),
              "");
}

namespace {

// The screen points of the client's edge: left, top, right and bottom, where
// no child lies over it (the children sit at the top left).
std::vector<POINT> EdgePoints(HWND client) {
    RECT r{};
    GetWindowRect(client, &r);
    return {POINT{r.left, r.bottom - 10}, POINT{r.left + 1, r.bottom - 10}, POINT{r.right - 10, r.top},
            POINT{r.right - 1, r.bottom - 10}, POINT{r.right - 10, r.bottom - 1}};
}

// A point of the client area where no child lies (its bottom right).
POINT FreeCorner(HWND client) {
    RECT cr{};
    GetClientRect(client, &cr);
    POINT at{cr.right - 10, cr.bottom - 10};
    ClientToScreen(client, &at);
    return at;
}

std::string Hex(TColor c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

// The client's edge is the skin's (the form's background under it, here
// the MDI area), not the system's sunken line; removing the skin gives the
// client the system's edge and area back, applying it again the skin's.
TEST(SkinnedMDIForms, TheClientsEdgeIsSkinnedAndRemovalGivesTheSystemsLookBack) {
    Manager mg;
    // A named skin: applied again, it is found again.
    mg.m->SetSkinDirectory(MDISkinRoot());
    mg.m->SetSkinName("MDI Linen");
    SkinnedMDI f;
    const auto look = [&] {
        RedrawWindow(f.wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(80);
    };
    look();
    for (POINT at : EdgePoints(f.client())) EXPECT_EQ(Hex(ScreenPixel(at)), Hex(kMDIArea)) << at.x << "," << at.y;
    EXPECT_EQ(Hex(ScreenPixel(FreeCorner(f.client()))), Hex(kMDIArea));

    mg.m->SetActive(false);
    kova::test::PumpMessages();
    look();
    const std::vector<POINT> edge = EdgePoints(f.client());
    // The system's sunken edge: shadow at the top and left, light at the
    // right and bottom; the area in the workspace colour.
    EXPECT_EQ(Hex(ScreenPixel(edge[0])), Hex(static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW))));
    EXPECT_EQ(Hex(ScreenPixel(edge[2])), Hex(static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW))));
    EXPECT_EQ(Hex(ScreenPixel(edge[3])), Hex(static_cast<TColor>(GetSysColor(COLOR_BTNHIGHLIGHT))));
    EXPECT_EQ(Hex(ScreenPixel(edge[4])), Hex(static_cast<TColor>(GetSysColor(COLOR_BTNHIGHLIGHT))));
    EXPECT_EQ(Hex(ScreenPixel(FreeCorner(f.client()))), Hex(static_cast<TColor>(GetSysColor(COLOR_APPWORKSPACE))));

    mg.m->SetActive(true);
    kova::test::PumpMessages();
    look();
    for (POINT at : EdgePoints(f.client())) EXPECT_EQ(Hex(ScreenPixel(at)), Hex(kMDIArea)) << at.x << "," << at.y;
    EXPECT_EQ(Hex(ScreenPixel(FreeCorner(f.client()))), Hex(kMDIArea));
}

// A client that has lost its adapter (as a client window made anew has) is
// adapted again when a skin is next applied: the screen shows the MDI area
// in it and along its edge again.
TEST(SkinnedMDIForms, AClientThatLostItsAdapterIsAdaptedByTheNextSkin) {
    Manager mg;
    mg.m->SetSkinDirectory(MDISkinRoot());
    mg.m->SetSkinName("MDI Linen");
    SkinnedMDI f;
    auto* part = dynamic_cast<TsMDIForm*>(f.pm->MDIForm.get());
    ASSERT_NE(part, nullptr);
    ASSERT_NE(part->MDIAdapter, nullptr);
    part->MDIAdapter->Detach(true);
    ASSERT_EQ(FindAdapter(f.client()), nullptr);
    mg.m->SetSkinName("Linen (internal)");
    mg.m->SetSkinName("MDI Linen");
    kova::test::PumpMessages();
    RedrawWindow(f.wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(80);
    EXPECT_NE(FindAdapter(f.client()), nullptr);
    for (POINT at : EdgePoints(f.client())) EXPECT_EQ(Hex(ScreenPixel(at)), Hex(kMDIArea)) << at.x << "," << at.y;
    EXPECT_EQ(Hex(ScreenPixel(FreeCorner(f.client()))), Hex(kMDIArea));
}

// A child maximised by its own title button keeps its skinned background
// over the whole client; cascade and tile, as the window menu gives them,
// restore it and the client shows the MDI area again where no child is.
TEST(SkinnedMDIForms, AMaximisedChildAndTileAndCascadeKeepTheSkinnedBackground) {
    Manager mg;
    SkinnedMDI f;
    auto* pb = dynamic_cast<TsSkinProvider*>(ProviderOfForm(f.b));
    ASSERT_NE(pb, nullptr);
    RECT r{};
    GetWindowRect(f.b->Handle(), &r);
    // B's skinned client colour while it is not maximised.
    RECT bc{};
    GetClientRect(f.b->Handle(), &bc);
    POINT inB{bc.right - 10, bc.bottom - 10};
    ClientToScreen(f.b->Handle(), &inB);
    const TColor bBackground = ScreenPixel(inB);
    EXPECT_NE(bBackground, kMDIArea);

    const POINT max = Center(pb->MaxButton.Rect);
    ASSERT_TRUE(kova::test::MouseClick(POINT{r.left + max.x, r.top + max.y}));
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(f.b->Handle()) != FALSE; }, 2000)) << "not maximised";
    PumpFor(80);
    // The client's far corner is now B's client.
    const POINT corner = FreeCorner(f.client());
    EXPECT_EQ(WindowFromPoint(corner), f.b->Handle());
    EXPECT_EQ(Hex(ScreenPixel(corner)), Hex(bBackground));
    // Its close button at the right end of the main form's menu line.
    const POINT close = f.OnScreen(Center(f.pm->MDICloseButton.Rect));
    ASSERT_EQ(f.HitTest(close), kMDICloseHit);
    EXPECT_NE(Hex(ScreenPixel(close)), Hex(kMenuLine));

    struct TCase {
        const char* Name;
        UINT Msg;
        WPARAM How;
    };
    for (const TCase& c : {TCase{"cascade", WM_MDICASCADE, 0}, TCase{"tile", WM_MDITILE, MDITILE_VERTICAL}}) {
        SCOPED_TRACE(c.Name);
        if (!IsZoomed(f.b->Handle())) f.Maximize(f.b);
        ASSERT_TRUE(IsZoomed(f.b->Handle()));
        SendMessageA(f.client(), c.Msg, c.How, 0);
        PumpFor(120);
        EXPECT_FALSE(IsZoomed(f.b->Handle()));
        EXPECT_FALSE(GetWindowLongA(f.b->Handle(), GWL_STYLE) & WS_MAXIMIZE);
        EXPECT_FALSE(MenuLineMDIMaximized(*f.pm));
        // The child's buttons are gone from the menu line.
        EXPECT_NE(f.HitTest(close), kMDICloseHit);
        EXPECT_EQ(Hex(ScreenPixel(close)), Hex(kMenuLine));
        for (POINT at : EdgePoints(f.client())) EXPECT_EQ(Hex(ScreenPixel(at)), Hex(kMDIArea)) << at.x << "," << at.y;
        // Each child's client in its skinned colour; where none is, the
        // MDI area.
        for (TForm* child : {f.a, f.b}) {
            RECT cc{};
            GetClientRect(child->Handle(), &cc);
            POINT in{cc.right - 10, cc.bottom - 10};
            ClientToScreen(child->Handle(), &in);
            EXPECT_EQ(Hex(ScreenPixel(in)), Hex(bBackground)) << child->Caption();
        }
        const POINT free = FreeCorner(f.client());
        if (WindowFromPoint(free) == f.client()) {
            EXPECT_EQ(Hex(ScreenPixel(free)), Hex(kMDIArea));
        }
    }
}

// A live switch to a skin without an MDI area shows the form's own skinned
// background in the client and its edge, and the switch back the MDI area
// again; the handle counts stay where they were over many switches.
TEST(SkinnedMDIForms, ALiveSkinSwitchRepaintsTheClientAndCountsStayFlat) {
    Manager mg;
    mg.m->SetSkinDirectory(MDISkinRoot());
    mg.m->SetSkinName("MDI Linen");
    ASSERT_EQ(mg.m->SkinName(), "MDI Linen");
    SkinnedMDI f;
    PumpFor(80);
    const auto image = [&](POINT at) {
        RECT wr{};
        GetWindowRect(f.wnd(), &wr);
        return CachePixel(*f.pm, at.x - wr.left, at.y - wr.top);
    };
    auto round = [&](int) {
        mg.m->SetSkinName("Slate (internal)");
        PumpFor(100);
        const POINT corner = FreeCorner(f.client());
        EXPECT_NE(Hex(ScreenPixel(corner)), Hex(kMDIArea));
        EXPECT_EQ(Hex(ScreenPixel(corner)), Hex(image(corner)));
        for (POINT at : EdgePoints(f.client())) EXPECT_EQ(Hex(ScreenPixel(at)), Hex(image(at))) << at.x << "," << at.y;
        mg.m->SetSkinName("MDI Linen");
        PumpFor(100);
        EXPECT_EQ(Hex(ScreenPixel(FreeCorner(f.client()))), Hex(kMDIArea));
        for (POINT at : EdgePoints(f.client())) EXPECT_EQ(Hex(ScreenPixel(at)), Hex(kMDIArea)) << at.x << "," << at.y;
    };
    EXPECT_EQ(kova::test::ChangedOverRounds(
                  6, round, [] { return TFlatCounts{}; },
                  [](const TFlatCounts& before) { return before.TransientAndGuiChanged(TFlatCounts::GuiNoMore); }),
              "");
}

// An MDI form and children without providers of their own under the
// default manager's hook: the form's provider brings its children in, and
// a child skinned on its own brings in the main form.
TEST(AutoSkinnedMDI, TheHookSkinsAnMDIFormWithItsChildrenAndAChildsMainForm) {
    InstallAutoSkinning();
    struct TCase {
        const char* Name;
        bool ChildProvider;  // the children come with their own provider
    };
    for (const TCase& c : {TCase{"form first", false}, TCase{"child first", true}}) {
        {
            Manager mg;
            ASSERT_TRUE(mg.m->ThreadHookInstalled()) << c.Name;
            const TacSkinningRules rules = mg.m->SkinningRules;
            // The main form made while the hook leaves forms alone.
            if (c.ChildProvider) mg.m->SkinningRules &= ~static_cast<TacSkinningRules>(srStdForms);
            TForm* main = nullptr;
            Application()->CreateForm(main);
            ASSERT_EQ(Application()->MainForm(), main) << c.Name;
            main->SetFormStyle(fsMDIForm);
            main->SetBounds(60, 40, 520, 400);
            main->HandleNeeded();
            std::vector<TForm*> children;
            const auto child = [&](int at) {
                auto* f = TCustomForm::Create<TForm>(Application());
                f->SetFormStyle(fsMDIChild);
                f->SetBounds(at, at, 200, 140);
                if (c.ChildProvider) new TsSkinProvider(f);
                f->Show();
                children.push_back(f);
            };
            if (c.ChildProvider) {
                main->Show();
                kova::test::PumpMessages();
                mg.m->SkinningRules = rules;
                ASSERT_EQ(ProviderOfForm(main), nullptr) << c.Name;
                child(10);
                // The child's creation handed the main form to the hook.
                EXPECT_NE(ProviderOfForm(main), nullptr) << c.Name;
                EXPECT_NE(FindProviderOfWindow(main->Handle()), nullptr) << c.Name;
            } else {
                const auto skinned = [&](TCustomForm* f) {
                    EXPECT_NE(ProviderOfForm(f), nullptr) << c.Name;
                    EXPECT_NE(FindProviderOfWindow(f->Handle()), nullptr) << c.Name;
                    EXPECT_EQ(SendSkinCommand(f->Handle(), scQuerySupport, 0), 1) << c.Name;
                };
                // The main form is taken when it is first activated, with
                // the children it has by then.
                child(10);
                ASSERT_EQ(ProviderOfForm(children[0]), nullptr) << c.Name;
                main->Show();
                kova::test::PumpMessages();
                skinned(main);
                skinned(children[0]);
                // One made while it is hidden is taken when it shows again.
                main->Hide();
                child(50);
                ASSERT_EQ(ProviderOfForm(children[1]), nullptr) << c.Name;
                main->Show();
                kova::test::PumpMessages();
                skinned(children[1]);
            }
            for (TForm* f : children) f->Free();
            main->Free();
            kova::test::PumpMessages();
        }
        ResetSkinServices();
        InstallAutoSkinning();
    }
    ResetSkinServices();
}

}  // namespace kova::skin::test

namespace kova::skin::test {
namespace {

// The screen's pixels over a rectangle given in the main form's window
// coordinates that are not `c`.
int ScreenPixelsOtherThan(const SkinnedMDI& f, const RECT& r, TColor c) {
    const POINT origin = f.OnScreen(POINT{0, 0});
    TWindowDC screen(nullptr);
    int other = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (static_cast<TColor>(GetPixel(screen.Get(), origin.x + x, origin.y + y)) != c) ++other;
    return other;
}

// The menu line strip of the main form (window coordinates) on the screen
// is its freshly composed image: nothing of an earlier state is left on it.
int MenuLineDifferences(SkinnedMDI& f) {
    f.Recompose();
    const RECT& cl = f.pm->MDICloseButton.Rect;
    RECT wr{};
    GetWindowRect(f.wnd(), &wr);
    const POINT origin = f.OnScreen(POINT{0, 0});
    TWindowDC screen(nullptr);
    int differences = 0;
    for (int y = cl.top; y < cl.bottom; ++y)
        for (int x = GetSystemMetrics(SM_CXFRAME); x < (wr.right - wr.left) - GetSystemMetrics(SM_CXFRAME); ++x)
            if (static_cast<TColor>(GetPixel(screen.Get(), origin.x + x, origin.y + y)) != CachePixel(*f.pm, x, y))
                ++differences;
    return differences;
}

}  // namespace

// Each of a maximised child's three buttons in the main form's menu line,
// clicked with the real mouse, does its work on the child, and the menu
// line on the screen follows: the buttons are drawn while a child is
// maximised and gone (the plain menu line where they were) once none is;
// closing the maximised child hands the maximised place (and the buttons)
// to the next child, closing the last one gives the main form its own menu
// line back.
TEST(SkinnedMDIForms, ClickedMenuLineButtonsActOnTheChildAndTheScreenFollows) {
    const struct {
        const char* what;
        int code;
        bool onlyChild;
    } cases[] = {{"restore", kMDIRestoreHit, false},
                 {"minimise", kMDIMinHit, false},
                 {"close", kMDICloseHit, false},
                 {"close the last child", kMDICloseHit, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Manager mg;
        SkinnedMDI f;
        if (c.onlyChild) {
            f.a->Free();
            kova::test::PumpMessages();
        }
        f.Maximize(f.b);
        ASSERT_TRUE(MenuLineMDIMaximized(*f.pm));
        RedrawWindow(f.wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        PumpFor(50);
        const RECT buttons[] = {f.pm->MDIMinButton.Rect, f.pm->MDIRestoreButton.Rect, f.pm->MDICloseButton.Rect};
        for (const RECT& r : buttons) EXPECT_GT(ScreenPixelsOtherThan(f, r, kMenuLine), 0) << "no button on the screen";
        EXPECT_EQ(MenuLineDifferences(f), 0);

        const TsCaptionButton& button = c.code == kMDIRestoreHit ? f.pm->MDIRestoreButton
                                        : c.code == kMDIMinHit   ? f.pm->MDIMinButton
                                                                 : f.pm->MDICloseButton;
        const POINT at = f.OnScreen(Center(button.Rect));
        ASSERT_EQ(f.HitTest(at), c.code);
        ASSERT_TRUE(kova::test::MouseClick(at));
        switch (c.code) {
            case kMDIRestoreHit:
                ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(f.b->Handle()); }, 2000)) << "not restored";
                EXPECT_FALSE(IsIconic(f.b->Handle()));
                EXPECT_EQ(f.main->ActiveMDIChild(), f.b);
                break;
            case kMDIMinHit:
                ASSERT_TRUE(WaitUntil([&] { return IsIconic(f.b->Handle()) != FALSE; }, 2000)) << "not minimised";
                break;
            default:
                ASSERT_TRUE(WaitUntil([&] { return f.b == nullptr; }, 2000)) << "not closed";
                EXPECT_EQ(f.main->MDIChildCount(), c.onlyChild ? 0 : 1);
        }
        PumpFor(100);
        EXPECT_FALSE(ButtonPressed);
        if (c.code == kMDICloseHit && !c.onlyChild) {
            // The system maximises the child that comes forward.
            ASSERT_EQ(MaximizedMDIChild(*f.pm), f.a);
            for (const RECT& r : buttons) EXPECT_GT(ScreenPixelsOtherThan(f, r, kMenuLine), 0) << "no button";
            EXPECT_EQ(MenuLineDifferences(f), 0);
            EXPECT_EQ(f.HitTest(at), c.code);
            continue;
        }
        // No child is maximised now: the menu line shows no buttons, and
        // what the screen shows is the main form's fresh image.
        ASSERT_EQ(MaximizedMDIChild(*f.pm), nullptr);
        EXPECT_FALSE(MenuLineMDIMaximized(*f.pm));
        for (const RECT& r : buttons) EXPECT_EQ(ScreenPixelsOtherThan(f, r, kMenuLine), 0) << "a button is left";
        EXPECT_EQ(MenuLineDifferences(f), 0);
        EXPECT_EQ(f.HitTest(at), HTMENU);
    }
}

// A click on the caption of the child behind activates it: both children's
// captions are painted again, the one clicked in the active look, the one
// before in the inactive look (each the look the other had before).
TEST(SkinnedMDIForms, AClickOnAChildsCaptionRepaintsBothCaptions) {
    Manager mg;
    SkinnedMDI f;
    ASSERT_EQ(f.main->ActiveMDIChild(), f.b);
    // Side by side, so that the caption of the one in front covers nothing
    // of the other's.
    f.b->SetBounds(240, 10, 220, 160);
    PumpFor(50);
    RECT ra{}, rb{};
    GetWindowRect(f.a->Handle(), &ra);
    GetWindowRect(f.b->Handle(), &rb);
    ASSERT_EQ(ra.right - ra.left, rb.right - rb.left);
    auto* pa = dynamic_cast<TsSkinProvider*>(ProviderOfForm(f.a));
    ASSERT_NE(pa, nullptr);
    const int captionMiddle = pa->CaptionHeight(true) / 2 + GetSystemMetrics(SM_CYFRAME) / 2;
    // Points of the caption band past the text, left of the buttons, the
    // same in both children (A's caption lies above B).
    std::vector<POINT> points;
    for (int x = 60; x < 90; x += 6) points.push_back({x, captionMiddle});
    auto captions = [&](const RECT& r) {
        std::vector<TColor> c;
        for (POINT p : points) c.push_back(ScreenPixel(POINT{r.left + p.x, r.top + p.y}));
        return c;
    };
    const std::vector<TColor> aBefore = captions(ra), bBefore = captions(rb);
    ASSERT_NE(aBefore, bBefore) << "the active and the inactive caption look the same";

    // A press on a caption starts the system's move loop inside this
    // thread: the release comes from another thread, as a hand's would.
    ASSERT_TRUE(kova::test::MouseDrag(POINT{ra.left + points[0].x, ra.top + points[0].y}, 0, 0, 1));
    ASSERT_TRUE(WaitUntil([&] { return f.main->ActiveMDIChild() == f.a; }, 2000)) << "A not activated";
    PumpFor(100);
    GetWindowRect(f.a->Handle(), &ra);
    EXPECT_EQ(captions(ra), bBefore) << "the clicked child's caption is not the active one";
    EXPECT_EQ(captions(rb), aBefore) << "the child before keeps its active caption";
}

}  // namespace kova::skin::test

namespace kova::skin::test {
namespace {

// What a timer saw of the menu line while a menu of the bar was open.
struct MenuLoopWatch {
    static inline MenuLoopWatch* current = nullptr;
    SkinnedMDI* f = nullptr;
    POINT hover{};
    int ticks = 0;
    bool menuOpen = false;
    bool covered = false;
    std::vector<int> differences;  // per button, screen pixels other than the image's
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        MenuLoopWatch& w = *current;
        ++w.ticks;
        if (w.ticks == 2) {
            const HWND popup = FindWindowA("#32768", nullptr);
            w.menuOpen = popup && IsWindowVisible(popup);
        } else if (w.ticks == 3) {
            // The pointer goes over the buttons with the menu open, where
            // the system would track the bar's own items.
            INPUT in = kova::test::MouseInputAt(w.hover, 0);
            SendInput(1, &in, sizeof in);
        } else if (w.ticks == 8) {
            // The window over the buttons is the cover showing the form's
            // image.
            w.covered = w.f->pm->MDILock && MDIButtonsCover() &&
                        WindowFromPoint(w.hover) == MDIButtonsCover()->Handle();
            const POINT origin = w.f->OnScreen(POINT{0, 0});
            TWindowDC screen(nullptr);
            for (const TsCaptionButton* b : {&w.f->pm->MDIMinButton, &w.f->pm->MDIRestoreButton,
                                             &w.f->pm->MDICloseButton}) {
                int other = 0;
                for (int y = b->Rect.top; y < b->Rect.bottom; ++y)
                    for (int x = b->Rect.left; x < b->Rect.right; ++x)
                        if (static_cast<TColor>(GetPixel(screen.Get(), origin.x + x, origin.y + y)) !=
                            CachePixel(*w.f->pm, x, y))
                            ++other;
                w.differences.push_back(other);
            }
            EndMenu();
        }
    }
};

}  // namespace

// While a menu of the bar is open (the system tracks the bar), a maximised
// child's buttons in the menu line stay the skin's, also with the pointer
// over them; the menu closed, the frame is the skin's image again.
TEST(SkinnedMDIForms, AnOpenMenuKeepsTheMaximisedChildsButtonsSkinned) {
    Manager mg;
    SkinnedMDI f;
    f.Maximize(f.b);
    ASSERT_TRUE(MenuLineMDIMaximized(*f.pm));
    RedrawWindow(f.wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    PumpFor(50);
    const HMENU bar = GetMenu(f.wnd());
    RECT file{};
    ASSERT_TRUE(GetMenuItemRect(f.wnd(), bar, 1, &file));  // after the child's system menu
    MenuLoopWatch w;
    w.f = &f;
    w.hover = f.OnScreen(Center(f.pm->MDIRestoreButton.Rect));
    // The pointer on the item first: the watch's ticks count from the press.
    ASSERT_TRUE(kova::test::MouseMove(Center(file)));
    MenuLoopWatch::current = &w;
    const UINT_PTR timer = SetTimer(nullptr, 0, 60, MenuLoopWatch::Tick);
    // The press opens the menu and runs its loop inside this thread.
    ASSERT_TRUE(kova::test::MouseDrag(Center(file), 0, 0, 1));
    WaitUntil([&] { return w.ticks >= 8; }, 3000);
    KillTimer(nullptr, timer);
    MenuLoopWatch::current = nullptr;
    ASSERT_EQ(w.differences.size(), 3u) << "the menu did not open";
    EXPECT_TRUE(w.menuOpen) << "no menu open";
    EXPECT_TRUE(w.covered) << "the buttons are not covered while the system tracks the bar";
    for (int d : w.differences) EXPECT_EQ(d, 0);
    PumpFor(100);
    EXPECT_FALSE(f.pm->MDILock);
    EXPECT_EQ(MDIButtonsCover(), nullptr);
    EXPECT_EQ(MenuLineDifferences(f), 0);
}

}  // namespace kova::skin::test

namespace kova::skin::test {
namespace {

// The main form's window menu opened with the real mouse; a timer inside
// the menu's loop reads it (its entries, the pixels of two rows) and then
// chooses the entry of `choose` (or closes the menu when nullptr).
struct WindowMenuWatch {
    static inline WindowMenuWatch* current = nullptr;
    SkinnedMDI* f = nullptr;
    const char* choose = nullptr;
    int ticks = 0;
    bool done = false;
    std::vector<std::string> entries;  // captions ("-" for a separator)
    std::vector<bool> checked, ownerDrawn;
    TColor firstRowMargin = clNone, lastRowMargin = clNone;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        WindowMenuWatch& w = *current;
        // Counted from the window menu's showing (a menu closed just
        // before may still show for a moment).
        const HMENU popup = w.f->main->WindowMenu()->SubMenuHandle();
        const HWND shown = FindWindowA("#32768", nullptr);
        const bool open = shown && IsWindowVisible(shown) &&
                          reinterpret_cast<HMENU>(SendMessageA(shown, MN_GETHMENU, 0, 0)) == popup;
        if (w.done) {
            if (open) EndMenu();
            return;
        }
        if (!open || ++w.ticks != 2) return;
        const int count = GetMenuItemCount(popup);
        int chosen = -1;
        for (int i = 0; i < count; ++i) {
            MENUITEMINFOA info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
            GetMenuItemInfoA(popup, static_cast<UINT>(i), TRUE, &info);
            const TMenuItem* item = TMenuItem::FindByCommand(info.wID);
            w.entries.push_back(item ? item->Caption() : "(system's)");
            w.checked.push_back((info.fState & MFS_CHECKED) != 0);
            w.ownerDrawn.push_back((info.fType & MFT_OWNERDRAW) != 0);
            if (item && w.choose && item->Caption() == w.choose) chosen = i;
        }
        // The margin left of the text, in the first and the last row.
        RECT first{}, last{};
        TWindowDC screen(nullptr);
        if (count > 0 && GetMenuItemRect(w.f->wnd(), popup, 0, &first) &&
            GetMenuItemRect(w.f->wnd(), popup, static_cast<UINT>(count - 1), &last)) {
            w.firstRowMargin = static_cast<TColor>(GetPixel(screen.Get(), first.left + 3, (first.top + first.bottom) / 2));
            w.lastRowMargin = static_cast<TColor>(GetPixel(screen.Get(), last.left + 3, (last.top + last.bottom) / 2));
        }
        RECT r{};
        if (chosen >= 0 && GetMenuItemRect(w.f->wnd(), popup, static_cast<UINT>(chosen), &r)) {
            const POINT at = Center(r);
            INPUT in[3] = {kova::test::MouseInputAt(at, 0), kova::test::MouseInputAt(at, MOUSEEVENTF_LEFTDOWN),
                           kova::test::MouseInputAt(at, MOUSEEVENTF_LEFTUP)};
            SendInput(3, in, sizeof(INPUT));
        } else {
            EndMenu();
        }
        w.done = true;
    }
    void Open() {
        WaitUntil([] {
            const HWND shown = FindWindowA("#32768", nullptr);
            return !shown || !IsWindowVisible(shown);
        }, 2000);
        current = this;
        const UINT_PTR timer = SetTimer(nullptr, 0, 60, Tick);
        RECT item{};
        // The bar: the child's system menu when one is maximised, File,
        // Window.
        const int position = MaximizedMDIChild(*f->pm) ? 2 : 1;
        GetMenuItemRect(f->wnd(), GetMenu(f->wnd()), position, &item);
        EXPECT_TRUE(kova::test::MouseDrag(Center(item), 0, 0, 1));
        WaitUntil([&] { return done; }, 3000);
        PumpFor(100);
        KillTimer(nullptr, timer);
        current = nullptr;
    }
};

}  // namespace

// The window menu lists the visible children after the menu's own items,
// drawn by the skin like them, the active child checked; choosing one
// activates it, and the next opening lists the children again (once each)
// with the new active one checked.
TEST(SkinnedMDIForms, TheWindowMenuListsTheChildrenAndActivatesTheOneChosen) {
    Manager mg;
    SkinnedMDI f;
    TMenuItem* window = f.main->Menu()->Items()->Items(1);
    ASSERT_EQ(window->Caption(), "Window");
    f.main->SetWindowMenu(window);
    ASSERT_EQ(f.main->ActiveMDIChild(), f.b);

    WindowMenuWatch first;
    first.f = &f;
    first.choose = "A";
    first.Open();
    ASSERT_TRUE(first.done) << "the window menu did not open";
    const std::vector<std::string> expected{"Window item", "-", "B", "A"};
    // The client's order: the top (active) child first.
    EXPECT_EQ(first.entries, expected);
    EXPECT_EQ(first.checked, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(first.ownerDrawn, (std::vector<bool>{true, true, true, true}));
    EXPECT_NE(first.firstRowMargin, clNone);
    EXPECT_EQ(first.lastRowMargin, first.firstRowMargin) << "the child's entry is not drawn as the menu's own";
    ASSERT_TRUE(WaitUntil([&] { return f.main->ActiveMDIChild() == f.a; }, 2000)) << "A not activated";

    WindowMenuWatch again;
    again.f = &f;
    again.Open();
    ASSERT_TRUE(again.done);
    EXPECT_EQ(again.entries, (std::vector<std::string>{"Window item", "-", "A", "B"}));
    EXPECT_EQ(again.checked, (std::vector<bool>{false, false, true, false}));
}

}  // namespace kova::skin::test

namespace kova::skin::test {
namespace {

// Points of the main form's caption band (window coordinates) in its
// middle: past the caption text, left of the title buttons.
std::vector<TColor> MainCaptionOnScreen(SkinnedMDI& f) {
    RECT wr{};
    GetWindowRect(f.wnd(), &wr);
    const int y = f.pm->CaptionHeight(true) / 2 + GetSystemMetrics(SM_CYFRAME) / 2;
    std::vector<TColor> c;
    for (int x = (wr.right - wr.left) / 2 - 30; x < (wr.right - wr.left) / 2 + 30; x += 10)
        c.push_back(ScreenPixel(f.OnScreen(POINT{x, y})));
    return c;
}

// The screen's pixels over a rectangle in the main form's window
// coordinates.
std::vector<TColor> ScreenPixels(const SkinnedMDI& f, const RECT& r) {
    const POINT origin = f.OnScreen(POINT{0, 0});
    TWindowDC screen(nullptr);
    std::vector<TColor> c;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            c.push_back(static_cast<TColor>(GetPixel(screen.Get(), origin.x + x, origin.y + y)));
    return c;
}

// The screen over a maximised child's client (its middle) shows the
// child's own picture there.
int ChildClientDifferences(TForm* child) {
    auto* pc = dynamic_cast<TsSkinProvider*>(ProviderOfForm(child));
    EXPECT_NE(pc, nullptr);
    if (!pc || !pc->SkinData->CacheBmp) return -1;
    RECT wr{};
    GetWindowRect(child->Handle(), &wr);
    TWindowDC screen(nullptr);
    int differences = 0;
    for (int dy = 20; dy < 60; dy += 8)
        for (int dx = 20; dx < 120; dx += 8) {
            const int x = pc->ClientOffsetX() + dx, y = pc->ClientOffsetY() + dy;
            // A plain background is the form's colour, any other the
            // client part of its picture.
            const TColor expected =
                pc->SkinData->RepaintsWithParent() ? CachePixel(*pc, x, y) : static_cast<TColor>(ColorToRGB(pc->FormColor()));
            if (static_cast<TColor>(GetPixel(screen.Get(), wr.left + x, wr.top + y)) != expected) ++differences;
        }
    return differences;
}

}  // namespace

// With a child maximised the main form's frame is the child's too: another
// window of the application clicked makes the main form's caption and the
// child's buttons in its menu line inactive, a click back into the child
// active again; the next child activated takes the maximised place, and the menu line on the screen is the main
// form's fresh image in each state.
TEST(SkinnedMDIForms, TheMainFrameFollowsItsMaximisedChildsActivation) {
    Manager mg;
    SkinnedMDI f;
    f.Maximize(f.b);
    ASSERT_TRUE(MenuLineMDIMaximized(*f.pm));
    RedrawWindow(f.wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    PumpFor(50);
    ASSERT_TRUE(f.pm->FormActive);
    const std::vector<TColor> active = MainCaptionOnScreen(f);
    const RECT close = f.pm->MDICloseButton.Rect;
    const std::vector<TColor> activeButton = ScreenPixels(f, close);
    EXPECT_EQ(MenuLineDifferences(f), 0);

    auto* other = TCustomForm::Create<TForm>(Application());
    other->SetBounds(660, 120, 220, 160);
    other->SetCaption("Other");
    other->Show();
    PumpFor(50);
    RECT orr{};
    GetWindowRect(other->Handle(), &orr);
    ASSERT_TRUE(kova::test::MouseClick(Center(orr)));
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other->Handle(); }, 2000));
    PumpFor(100);
    EXPECT_FALSE(f.pm->FormActive);
    EXPECT_NE(MainCaptionOnScreen(f), active) << "the main form's caption stays active";
    EXPECT_EQ(MenuLineDifferences(f), 0) << "the menu line is not the inactive frame's";
    EXPECT_NE(ScreenPixels(f, close), activeButton) << "the child's close button stays active";

    // Back by a click into the maximised child.
    RECT cr{};
    GetWindowRect(f.client(), &cr);
    ASSERT_TRUE(kova::test::MouseClick(Center(cr)));
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == f.wnd(); }, 2000));
    PumpFor(100);
    EXPECT_TRUE(f.pm->FormActive);
    EXPECT_EQ(MainCaptionOnScreen(f), active);
    EXPECT_EQ(MenuLineDifferences(f), 0);
    EXPECT_EQ(ScreenPixels(f, close), activeButton);

    // The next child (as the keyboard's Ctrl+F6 asks the client) is
    // maximised in B's place; the main frame stays active with its buttons.
    SendMessageA(f.client(), WM_MDINEXT, reinterpret_cast<WPARAM>(f.b->Handle()), 0);
    ASSERT_TRUE(WaitUntil([&] { return f.main->ActiveMDIChild() == f.a; }, 2000)) << "A not activated";
    PumpFor(100);
    EXPECT_TRUE(IsZoomed(f.a->Handle()));
    EXPECT_FALSE(IsZoomed(f.b->Handle()));
    EXPECT_EQ(MaximizedMDIChild(*f.pm), f.a);
    EXPECT_TRUE(f.pm->FormActive);
    EXPECT_EQ(MainCaptionOnScreen(f), active);
    EXPECT_EQ(MenuLineDifferences(f), 0);
    EXPECT_EQ(ScreenPixels(f, close), activeButton);
    EXPECT_EQ(ChildClientDifferences(f.a), 0) << "the maximised child's client is not its own picture";
    other->Free();
    kova::test::PumpMessages();
}

// A child made while the active one is maximised comes up maximised in its
// place (the one before restored behind it, the main form as it was): its
// icon and buttons in the main form's menu line, its client on the screen;
// its restore button in the menu line, clicked, restores it.
TEST(SkinnedMDIForms, AChildMadeWhileOneIsMaximisedComesUpMaximised) {
    Manager mg;
    SkinnedMDI f;
    f.Maximize(f.b);
    ASSERT_TRUE(MenuLineMDIMaximized(*f.pm));
    RECT mainBefore{};
    GetWindowRect(f.wnd(), &mainBefore);

    auto* c = TCustomForm::Create<TForm>(Application());
    c->SetFormStyle(fsMDIChild);
    c->SetCaption("C");
    c->SetBounds(30, 30, 220, 160);
    auto* pc = new TsSkinProvider(c);
    c->Show();
    ASSERT_TRUE(WaitUntil([&] { return !ChildCreatedMaximized; }, 2000)) << "the new child never painted";
    PumpFor(100);
    EXPECT_TRUE(IsZoomed(c->Handle()));
    EXPECT_TRUE(IsWindowVisible(c->Handle()));
    EXPECT_FALSE(IsZoomed(f.b->Handle()));
    EXPECT_FALSE(IsZoomed(f.wnd())) << "the main form was maximised";
    RECT mainAfter{};
    GetWindowRect(f.wnd(), &mainAfter);
    EXPECT_TRUE(EqualRect(&mainBefore, &mainAfter));
    EXPECT_EQ(f.main->ActiveMDIChild(), c);
    EXPECT_EQ(MaximizedMDIChild(*f.pm), c);
    EXPECT_EQ(MaxChildProvider, pc);
    const RECT buttons[] = {f.pm->MDIMinButton.Rect, f.pm->MDIRestoreButton.Rect, f.pm->MDICloseButton.Rect};
    for (const RECT& r : buttons) EXPECT_GT(ScreenPixelsOtherThan(f, r, kMenuLine), 0) << "no button on the screen";
    EXPECT_EQ(MenuLineDifferences(f), 0);
    EXPECT_EQ(ChildClientDifferences(c), 0) << "the new child's client is not its own picture";

    const POINT restore = f.OnScreen(Center(f.pm->MDIRestoreButton.Rect));
    ASSERT_EQ(f.HitTest(restore), kMDIRestoreHit);
    ASSERT_TRUE(kova::test::MouseClick(restore));
    EXPECT_TRUE(WaitUntil([&] { return !IsZoomed(c->Handle()); }, 2000)) << "not restored";
    PumpFor(100);
    EXPECT_FALSE(MenuLineMDIMaximized(*f.pm));
    for (const RECT& r : buttons) EXPECT_EQ(ScreenPixelsOtherThan(f, r, kMenuLine), 0) << "a button is left";
    c->Free();
    kova::test::PumpMessages();
}

// A child maximised by its own title button or by a double click on its
// caption (the child hidden by its style while the system maximises it)
// ends maximised and shown: its client on the screen is its own picture,
// the main form's menu line its fresh image with the child's buttons, and
// the child's style visible again.
TEST(SkinnedMDIForms, AMaximiseByTheChildsOwnFrameEndsMaximisedAndShown) {
    const struct {
        const char* what;
        bool doubleClick;
    } cases[] = {{"maximise button", false}, {"caption double click", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Manager mg;
        SkinnedMDI f;
        auto* pb = dynamic_cast<TsSkinProvider*>(ProviderOfForm(f.b));
        ASSERT_NE(pb, nullptr);
        RECT r{};
        GetWindowRect(f.b->Handle(), &r);
        if (k.doubleClick) {
            const POINT at{r.left + 60, r.top + pb->CaptionHeight(true) / 2 + GetSystemMetrics(SM_CYFRAME) / 2};
            ASSERT_EQ(SendMessageA(f.b->Handle(), WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), HTCAPTION);
            ASSERT_TRUE(kova::test::MouseDoubleClick(at));
        } else {
            const POINT max = Center(pb->MaxButton.Rect);
            ASSERT_TRUE(kova::test::MouseClick(POINT{r.left + max.x, r.top + max.y}));
        }
        ASSERT_TRUE(WaitUntil([&] { return IsZoomed(f.b->Handle()) != FALSE; }, 2000)) << "not maximised";
        PumpFor(100);
        EXPECT_TRUE(GetWindowLongPtrA(f.b->Handle(), GWL_STYLE) & WS_VISIBLE);
        EXPECT_TRUE(IsWindowVisible(f.b->Handle()));
        EXPECT_FALSE(IsZoomed(f.wnd()));
        EXPECT_EQ(MaxChildProvider, pb);
        EXPECT_TRUE(MenuLineMDIMaximized(*f.pm));
        RECT cr{};
        GetWindowRect(f.client(), &cr);
        EXPECT_EQ(WindowFromPoint(Center(cr)), f.b->Handle());
        EXPECT_EQ(ChildClientDifferences(f.b), 0) << "the child's client is not its own picture";
        const RECT buttons[] = {f.pm->MDIMinButton.Rect, f.pm->MDIRestoreButton.Rect, f.pm->MDICloseButton.Rect};
        for (const RECT& b : buttons) EXPECT_GT(ScreenPixelsOtherThan(f, b, kMenuLine), 0) << "no button";
        EXPECT_EQ(MenuLineDifferences(f), 0);
    }
}

}  // namespace kova::skin::test
