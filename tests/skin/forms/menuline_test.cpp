// The menu line of a skinned form with a main menu, seen on the screen:
// a bar that wraps into two rows on a narrow form gets a menu line two rows
// high with the client below it; a real click on an item opens its
// skinned drop-down while the item shows held down, and back to normal
// once the drop-down closes; an item's caption changed or an item added
// at run time shows on the menu line by itself; a live skin switch keeps
// the menu line painted. Each with and without the border window.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "common/win32_testing.h"
#include "framework/forms.h"
#include "framework/handles.h"
#include "framework/menus.h"
#include "framework/stdctrls.h"
#include "skin/core/model/internalskins.h"
#include "skin/core/paint/portable/skinitem.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinservices.h"
#include "skin/core/skinsetup.h"
#include "skin/forms/autohook.h"
#include "skin/forms/menuline.h"
#include "skin/forms/mnuwnd.h"
#include "skin/forms/provider.h"
#include "openmenus.h"
#include "skin/forms/skinmenus.h"

namespace kova::skin::test {

namespace {

// The default manager with the automatic skinning hook (popup-menu windows
// get their adapter), Linen, extended borders as asked.
struct Manager {
    explicit Manager(bool extBorders) : saved(FormSkinning()) {
        StartSkinUnits({});
        InstallAutoSkinning();
        m = new TsSkinManager(nullptr);
        AddInternalSkins(m->Model().InternalSkins);
        m->SetExtendedBorders(extBorders);
        m->SetSkinName("Linen (internal)");
        SkinableMenus(m)->UpdateFromSkin();
    }
    ~Manager() {
        m->Free();
        FreeMenuWndAdapters();
        FormSkinning() = saved;
        FinishSkinUnits();
    }
    FormSkinningServices saved;
    TsSkinManager* m;
};

TMenuItem* AddItem(TMainMenu* menu, const std::string& caption) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    menu->Items()->Add(item);
    return item;
}

// A shown sizeable form with a provider and a main menu of these items.
struct MenuForm {
    MenuForm(std::initializer_list<const char*> captions, int width) {
        form = TCustomForm::Create<TForm>(Application());
        bar = new TMainMenu(form);
        for (const char* c : captions) AddItem(bar, c);
        form->SetMenu(bar);
        form->SetBorderStyle(bsSizeable);
        form->SetBounds(150, 120, width, 260);
        form->SetCaption("Menu");
        form->HandleNeeded();
        provider = new TsSkinProvider(form);
        form->Show();
        Settle();
    }
    ~MenuForm() { form->Free(); }
    void Settle() {
        kova::test::PumpMessages();
        kova::test::PumpFor(120);
        kova::test::PumpMessages();
    }
    HWND Wnd() const { return form->Handle(); }
    // The bar's item at a position, on the screen.
    RECT ItemRect(int pos) const {
        RECT r{};
        GetMenuItemRect(Wnd(), GetMenu(Wnd()), static_cast<UINT>(pos), &r);
        return r;
    }
    TForm* form;
    TMainMenu* bar;
    TsSkinProvider* provider;
};

TColor ScreenPixel(int x, int y) {
    TWindowDC screen(nullptr);
    return static_cast<TColor>(GetPixel(screen.Get(), x, y));
}

// The colour seen most often in a rectangle of the screen.
TColor MostSeen(const RECT& r) {
    std::map<TColor, int> seen;
    TWindowDC screen(nullptr);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) ++seen[static_cast<TColor>(GetPixel(screen.Get(), x, y))];
    if (seen.empty()) return clNone;
    return std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
               return a.second < b.second;
           })->first;
}

// An item's inside (its border left out).
RECT Inside(RECT r) {
    InflateRect(&r, -4, -4);
    return r;
}

// What the skin's section shows in the middle of an item of that size in
// a state (as the painters on buffers give it).
TColor SectionMiddle(const TsSkinModel& skin, const char* section, int w, int h, int state) {
    PixelBuffer32 b(w, h);
    PaintSkinItem(b, skin, skin.IndexOfSection(section), TsParentImageInfo{}, state, TRect{0, 0, w, h}, TPoint{0, 0});
    std::map<std::uint32_t, int> seen;
    for (int y = 4; y < h - 4; ++y)
        for (int x = 4; x < w - 4; ++x) ++seen[b.At(x, y) & 0xFFFFFF];
    const std::uint32_t p = std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
                                return a.second < b.second;
                            })->first;
    return static_cast<TColor>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}

const char* Named(bool ext) { return ext ? "with the border window" : "without the border window"; }

}  // namespace

class MenuLine : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        SetCursorPos(5, 5);
        kova::test::WaitUntil([] { return !(GetAsyncKeyState(VK_LBUTTON) & 0x8000); }, 1000);
        kova::test::PumpFor(60);
    }
};

INSTANTIATE_TEST_SUITE_P(Borders, MenuLine, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Bordered" : "Plain"; });

// A narrow form's bar wraps into two rows: the menu line is two rows high
// (the skin's menu line colour right of the second row's items), the
// second row's items are drawn on it, and the client area starts below it.
TEST_P(MenuLine, WrappedBarIsTwoRowsHighAndTheClientBelowIt) {
    SCOPED_TRACE(Named(GetParam()));
    Manager mg(GetParam());
    MenuForm f({"File", "Edit", "View", "Window", "Options", "Help"}, 190);
    const RECT first = f.ItemRect(0), last = f.ItemRect(5);
    ASSERT_GT(last.top, first.top) << "the bar did not wrap";
    EXPECT_EQ(f.provider->GetMenuLineCount(), 2);
    const TsSkinModel& skin = mg.m->Model();
    const TColor line = SectionMiddle(skin, "MENULINE", 60, 18, 0);
    const TColor item = SectionMiddle(skin, "MENUITEM", last.right - last.left, last.bottom - last.top, 0);
    // Right of the second row's last item: the menu line.
    RECT client{};
    GetClientRect(f.Wnd(), &client);
    POINT origin{0, 0};
    ClientToScreen(f.Wnd(), &origin);
    const int rightOfItems = origin.x + (client.right - client.left) - 6;
    ASSERT_LT(last.right + 4, rightOfItems);
    EXPECT_EQ(MostSeen(RECT{last.right + 2, last.top + 3, rightOfItems, last.bottom - 3}), line)
        << "the second row is not the menu line";
    EXPECT_EQ(MostSeen(Inside(last)), item) << "the second row's item is not drawn";
    // The client area right under the menu line shows the form's colour,
    // and the client's top lies below both rows.
    EXPECT_GE(origin.y, last.bottom);
    const TColor formColour = static_cast<TColor>(ColorToRGB(f.form->Color()));
    EXPECT_EQ(MostSeen(RECT{origin.x + 4, origin.y + 2, origin.x + 60, origin.y + 8}), formColour);
    // The skinned geometry agrees: the cache's client offset is below both rows.
    if (f.provider->BorderForm) {
        EXPECT_EQ(f.provider->ClientOffsetY(),
                  f.provider->CaptionHeight(true) + 2 * f.provider->HasMenuBar() +
                      f.provider->GetExtBorderMargins().top + 1);
    }
}

// A real click on an item opens its skinned drop-down, the item held down
// on the menu line while it is open, and normal again once it closes.
TEST_P(MenuLine, ClickedItemShowsHeldDownWhileItsDropDownIsOpen) {
    SCOPED_TRACE(Named(GetParam()));
    Manager mg(GetParam());
    MenuForm f({"File", "Edit"}, 360);
    TMenuItem* file = f.bar->Items()->Items(0);
    for (const char* caption : {"Open", "Save"}) {
        auto* sub = new TMenuItem(f.bar);
        sub->SetCaption(caption);
        file->Add(sub);
    }
    f.Settle();
    const RECT item = f.ItemRect(0);
    const TsSkinModel& skin = mg.m->Model();
    const int w = item.right - item.left, h = item.bottom - item.top;
    const TColor normal = SectionMiddle(skin, "MENUITEM", w, h, 0);
    const TColor held = SectionMiddle(skin, "MENUITEM", w, h, 1);
    ASSERT_NE(normal, held);
    EXPECT_EQ(MostSeen(Inside(item)), normal);
    TColor whileOpen = clNone, dropDown = clNone;
    std::string failure;
    const POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    std::thread user([&] {
        HWND menu = nullptr;
        if (!PollUntil([&] { return (menu = OpenMenuWindows().empty() ? nullptr : OpenMenuWindows().front()); },
                       10000)) {
            failure = "the click opened no drop-down";
            return;
        }
        // Given time to paint, then looked at.
        Sleep(300);
        whileOpen = MostSeen(Inside(item));
        const HMENU h = reinterpret_cast<HMENU>(SendMessageA(menu, 0x01E1 /* MN_GETHMENU */, 0, 0));
        RECT row{};
        GetMenuItemRect(nullptr, h, 0, &row);
        dropDown = MostSeen(Inside(row));
        PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        PollUntil([] { return OpenMenuWindows().empty(); }, 3000);
        // Escape leaves the bar selected; a second one leaves the bar.
        Sleep(100);
        PostMessageA(f.Wnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    // Pressed and let go on the item: the menu's loop runs inside the
    // pumping below until the user's hand closes it.
    INPUT in[2] = {kova::test::MouseInputAt(at, MOUSEEVENTF_LEFTDOWN), kova::test::MouseInputAt(at, MOUSEEVENTF_LEFTUP)};
    ASSERT_EQ(SendInput(2, in, sizeof(INPUT)), 2u);
    kova::test::PumpFor(400);
    kova::test::WaitUntil([] { return OpenMenuWindows().empty(); }, 10000);
    user.join();
    ASSERT_EQ(failure, "");
    SetCursorPos(5, 5);
    f.Settle();
    EXPECT_EQ(whileOpen, held) << "the item was not held down while its drop-down was open";
    EXPECT_NE(dropDown, static_cast<TColor>(GetSysColor(COLOR_MENU))) << "the drop-down is not skinned";
    EXPECT_EQ(MostSeen(Inside(item)), normal) << "the item stayed held down after its drop-down closed";
}

// An item's caption changed, and an item added, at run time show on the
// menu line at once, drawn skinned, without the program asking for it.
TEST_P(MenuLine, ItemsChangedAtRunTimeShowByThemselves) {
    SCOPED_TRACE(Named(GetParam()));
    Manager mg(GetParam());
    MenuForm f({"File", "Edit"}, 420);
    const RECT before = f.ItemRect(1);
    f.bar->Items()->Items(1)->SetCaption("A much longer caption");
    AddItem(f.bar, "Help");
    f.Settle();
    const RECT changed = f.ItemRect(1), added = f.ItemRect(2);
    EXPECT_GT(changed.right - changed.left, before.right - before.left + 30) << "the bar kept the old caption";
    ASSERT_GT(added.right, added.left) << "the bar has no third item";
    const TsSkinModel& skin = mg.m->Model();
    for (const RECT& r : {changed, added}) {
        const TColor item = SectionMiddle(skin, "MENUITEM", r.right - r.left, r.bottom - r.top, 0);
        EXPECT_EQ(MostSeen(Inside(r)), item) << "an item at (" << r.left << "," << r.top << ") is not skinned";
        // Its caption's ink stands on it.
        int ink = 0;
        const RECT in = Inside(r);
        for (int y = in.top; y < in.bottom; ++y)
            for (int x = in.left; x < in.right; ++x) ink += ScreenPixel(x, y) != item;
        EXPECT_GT(ink, 15) << "an item shows no caption";
    }
    // Right of the new item the menu line goes on.
    const TColor line = SectionMiddle(skin, "MENULINE", 60, 18, 0);
    EXPECT_EQ(MostSeen(RECT{added.right + 4, added.top + 3, added.right + 40, added.bottom - 3}), line);
    // An item added while the form's skin record is being updated shows
    // once the update ends.
    f.provider->SkinData->BeginUpdate();
    AddItem(f.bar, "Later");
    f.Settle();
    f.provider->SkinData->EndUpdate(false);
    f.Settle();
    const RECT later = f.ItemRect(3);
    ASSERT_GT(later.right, later.left) << "the bar has no fourth item";
    EXPECT_EQ(MostSeen(Inside(later)), SectionMiddle(skin, "MENUITEM", later.right - later.left, later.bottom - later.top, 0))
        << "the item added inside the update is not on the menu line";
}

// Switching skins live keeps the menu line painted: its items in the new
// skin's item colour, the line in the new skin's, and back.
TEST_P(MenuLine, SkinSwitchKeepsTheMenuLinePainted) {
    SCOPED_TRACE(Named(GetParam()));
    Manager mg(GetParam());
    MenuForm f({"File", "Edit"}, 360);
    for (const char* name : {"Slate (internal)", "Linen (internal)"}) {
        SCOPED_TRACE(name);
        mg.m->SetSkinName(name);
        f.Settle();
        const TsSkinModel& skin = mg.m->Model();
        const RECT item = f.ItemRect(0);
        ASSERT_GT(item.right, item.left);
        EXPECT_EQ(MostSeen(Inside(item)),
                  SectionMiddle(skin, "MENUITEM", item.right - item.left, item.bottom - item.top, 0));
        const RECT edit = f.ItemRect(1);
        EXPECT_EQ(MostSeen(RECT{edit.right + 4, edit.top + 3, edit.right + 60, edit.bottom - 3}),
                  SectionMiddle(skin, "MENULINE", 60, 18, 0));
    }
}

// A popup menu the program makes after the skin was applied, and pops
// itself from a button, opens skinned once the skin is refreshed (here by
// a change of the skin's hue), with no activation of the form in between.
TEST(MenuLineRefresh, APopupMenuMadeLaterOpensSkinnedAfterASkinRefresh) {
    SetCursorPos(5, 5);
    kova::test::WaitUntil([] { return !(GetAsyncKeyState(VK_LBUTTON) & 0x8000); }, 1000);
    Manager mg(false);
    MenuForm f({"File", "Edit"}, 360);
    SetForegroundWindow(f.Wnd());
    kova::test::WaitUntil([&] { return GetForegroundWindow() == f.Wnd(); }, 2000);
    auto* popup = new TPopupMenu(f.form);
    for (const char* caption : {"Copy", "Paste"}) {
        auto* item = new TMenuItem(popup);
        item->SetCaption(caption);
        popup->Items()->Add(item);
    }
    auto* button = new TButton(f.form);
    button->SetBounds(20, 20, 140, 30);
    button->SetParent(f.form);
    button->SetCaption("Actions");
    button->OnClick = [&](TObject*) {
        RECT r{};
        GetWindowRect(button->Handle(), &r);
        popup->Popup(r.left, r.bottom);
    };
    mg.m->SetHueOffset(30);
    f.Settle();
    ASSERT_EQ(GetForegroundWindow(), f.Wnd());
    TColor row = clNone;
    std::string failure;
    std::thread user([&] {
        HWND menu = nullptr;
        if (!PollUntil([&] { return (menu = OpenMenuWindows().empty() ? nullptr : OpenMenuWindows().front()); },
                       10000)) {
            failure = "the click opened no menu";
            return;
        }
        Sleep(300);
        const HMENU h = reinterpret_cast<HMENU>(SendMessageA(menu, 0x01E1 /* MN_GETHMENU */, 0, 0));
        RECT first{};
        GetMenuItemRect(nullptr, h, 0, &first);
        row = MostSeen(Inside(first));
        PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    RECT b{};
    GetWindowRect(button->Handle(), &b);
    const POINT at{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    INPUT in[2] = {kova::test::MouseInputAt(at, MOUSEEVENTF_LEFTDOWN), kova::test::MouseInputAt(at, MOUSEEVENTF_LEFTUP)};
    ASSERT_EQ(SendInput(2, in, sizeof(INPUT)), 2u);
    kova::test::PumpFor(400);
    kova::test::WaitUntil([] { return OpenMenuWindows().empty(); }, 10000);
    user.join();
    ASSERT_EQ(failure, "");
    SetCursorPos(5, 5);
    EXPECT_NE(row, clNone);
    EXPECT_NE(row, static_cast<TColor>(GetSysColor(COLOR_MENU))) << "the popup menu opened unskinned";
    EXPECT_NE(row, static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHT))) << "the popup menu opened unskinned";
}

}  // namespace kova::skin::test
