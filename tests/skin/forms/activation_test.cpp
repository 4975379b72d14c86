// Where the activation goes, as a user meets it, with input made at the
// display: a skin chosen from a skinned form's system menu, a message box
// shown as a form first shows, a form clicked in front after another
// program's window, a popup menu over another program's window. Read from
// the screen (the caption's look) and from where typed keys arrive.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "common/displayinput.h"
#include "common/require.h"
#include "common/win32_testing.h"
#include "framework/dialogs.h"
#include "framework/forms.h"
#include "framework/graphics.h"
#include "framework/menus.h"
#include "framework/portable/scope.h"
#include "framework/stdctrls.h"
#include "openmenus.h"
#include "skin/core/animations.h"
#include "skin/core/model/internalskins.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinservices.h"
#include "skin/core/skinsetup.h"
#include "skin/forms/autohook.h"
#include "skin/forms/captionmouse.h"
#include "skin/forms/dlgwnd.h"
#include "skin/forms/formhandler.h"
#include "skin/forms/provider.h"

namespace kova::skin::test {

namespace display = kova::test::display;
using kova::test::PumpFor;
using kova::test::WaitUntil;

namespace {

std::uint32_t ScreenPixel(POINT at) {
    TBitmap picture(1, 1);
    const HDC screen = GetDC(nullptr);
    BitBlt(picture.Canvas()->Handle(), 0, 0, 1, 1, screen, at.x, at.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    return picture.Pixels().At(0, 0) & 0xFFFFFF;
}

std::uint32_t CachePixel(TsSkinProvider& p, POINT at) {
    GdiFlush();
    return p.SkinData->CacheBmp->Pixels().At(at.x, at.y) & 0xFFFFFF;
}

// The caption's look in both states, from the provider's own painter: the
// pixel of a point of the plain caption when the form is active and when
// it is not (the provider's state is put back after).
struct TCaptionLooks {
    std::uint32_t active = 0, inactive = 0;
};

// A point of the plain caption (past a short text, before the title
// buttons), in cache coordinates: the middle of the caption's height, a
// little more than a third into its width.
POINT CaptionPoint(TsSkinProvider& p) {
    const RECT m = p.GetExtBorderMargins();
    const int width = p.SkinData->CacheBmp ? p.SkinData->CacheBmp->Width() : 0;
    return POINT{m.left + (width - m.left - m.right) / 3 + 40, m.top + p.CaptionHeight(true) / 2};
}

TCaptionLooks CaptionLooks(TsSkinProvider& p) {
    TCaptionLooks looks;
    const bool was = p.FormActive;
    for (const bool active : {true, false}) {
        p.FormActive = active;
        p.SkinData->BGChanged = true;
        p.PaintNonClientCache();
        (active ? looks.active : looks.inactive) = CachePixel(p, CaptionPoint(p));
    }
    p.FormActive = was;
    p.SkinData->BGChanged = true;
    p.PaintNonClientCache();
    return looks;
}

POINT OnScreen(TsSkinProvider& p, POINT cache) {
    const POINT origin = WindowOrigin(p);
    return POINT{origin.x + cache.x, origin.y + cache.y};
}

// Linen's caption while active: a vertical gradient from 0xE8E3DB to
// 0xDDD6CB; while not, plain 0xEFEBE5.
bool LinenActiveCaption(std::uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r <= 0xE8 && r >= 0xDD && g <= 0xE4 && g >= 0xD6 && b <= 0xDB && b >= 0xCB;
}
constexpr std::uint32_t kLinenInactiveCaption = 0xEFEBE5;

// The program's main form as the program has it: a skinned, sizeable form
// with extended borders whose system menu offers the skins, an edit that
// holds the focus.
struct TMainLikeForm {
    // Shown at once (and made the foreground window) unless asked not to.
    explicit TMainLikeForm(bool show = true) {
        StartSkinUnits({});
        InstallAutoSkinning();
        manager = new TsSkinManager(nullptr);
        AddInternalSkins(manager->Model().InternalSkins);
        manager->SetExtendedBorders(true);
        // The application's main form, as the program's is.
        Application()->CreateForm(form);
        form->SetBorderStyle(bsSizeable);
        form->SetBounds(200, 150, 520, 340);
        form->SetCaption("Main-like form");
        edit = new TEdit(form);
        edit->SetParent(form);
        edit->SetBounds(20, 20, 200, 24);
        form->HandleNeeded();
        p = new TsSkinProvider(form);
        p->MakeSkinMenu = true;
        manager->SetSkinName("Linen (internal)");
        if (!show) return;
        form->Show();
        SetForegroundWindow(form->Handle());
        WaitUntil([&] { return GetForegroundWindow() == form->Handle(); }, 3000);
        edit->SetFocus();
        PumpFor(300);
    }
    ~TMainLikeForm() {
        form->Free();
        manager->Free();
        ResetSkinServices();
        FinishSkinUnits();
    }
    TsSkinManager* manager;
    TForm* form;
    TEdit* edit;
    TsSkinProvider* p;
};

// The form is the active one as a user sees it: its caption shows the
// skin's active look (the looks taken before), and what the user types at
// the display arrives in its edit (which holds the focus).
void ExpectActiveWithTheKeys(TMainLikeForm& f, const TCaptionLooks& looks, const std::string& typed) {
    const POINT at = OnScreen(*f.p, CaptionPoint(*f.p));
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(at) == looks.active; }, 3000))
        << std::hex << "caption 0x" << ScreenPixel(at) << ", active 0x" << looks.active << ", inactive 0x"
        << looks.inactive;
    f.edit->SetText("");
    ASSERT_TRUE(display::AsUser([&] { return display::Type(typed); }));
    EXPECT_TRUE(WaitUntil([&] { return f.edit->Text() == typed; }, 3000)) << "the edit holds \"" << f.edit->Text() << "\"";
}

// A window of another thread in front, as another program's window (a
// poker table the program brought forward): shown and made the foreground
// window by its own thread, which runs its messages until the end.
class TOtherThreadWindow {
public:
    TOtherThreadWindow() {
        thread_ = CreateThread(nullptr, 0, &TOtherThreadWindow::Run, this, 0, &threadId_);
        while (!ready_) Sleep(5);
    }
    ~TOtherThreadWindow() {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        // The thread's window may wait on this thread meanwhile (its
        // activation tells windows here): this thread handles its
        // messages until the other has ended.
        while (MsgWaitForMultipleObjects(1, &thread_, FALSE, 5000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
            kova::test::PumpMessages();
        CloseHandle(thread_);
    }
    HWND Wnd() const { return wnd_; }

private:
    static DWORD WINAPI Run(void* self) {
        auto& me = *static_cast<TOtherThreadWindow*>(self);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "KovaOtherProgramWindow";
        RegisterClassA(&wc);
        me.wnd_ = CreateWindowExA(0, "KovaOtherProgramWindow", "Other program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 760, 420,
                                  360, 260, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetForegroundWindow(me.wnd_);
        me.ready_ = true;
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
        DestroyWindow(me.wnd_);
        return 0;
    }
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    std::atomic<bool> ready_{false};
    HWND wnd_ = nullptr;
};

}  // namespace

// The skin chosen from the system menu as a user chooses it: a right
// click on the caption, the keys down to "Available skins", into it and
// down to the second skin, Return. The form is the active window after
// the change, its caption shows the new skin's active look, and what the
// user types next arrives in the edit that had the focus.
TEST(Activation, ASkinChosenFromTheSystemMenuLeavesTheFormActive) {
    KOVA_REQUIRE_DISPLAY_INPUT();
    TMainLikeForm f;
    ASSERT_EQ(GetForegroundWindow(), f.form->Handle());
    ASSERT_NE(f.p->BorderForm, nullptr);
    std::atomic<bool> changed{false};
    f.manager->OnAfterChange = [&](TObject*) { changed = true; };
    const POINT caption = OnScreen(*f.p, CaptionPoint(*f.p));
    const bool done = display::AsUser([&] {
        const bool worked = display::Click(caption, 3) &&
                            display::PollUntil([] { return OpenMenuWindows().size() == 1; }) &&
                            display::Keys("Down Right") &&
                            display::PollUntil([] { return OpenMenuWindows().size() == 2; }) &&
                            display::Keys("Down Return") &&
                            display::PollUntil([&] { return changed.load() && OpenMenuWindows().empty(); }, 10000);
        // A menu left open would hold the form's thread in its loop.
        if (!worked) display::Keys("Escape Escape Escape");
        return worked;
    });
    ASSERT_TRUE(done) << "the menu was not worked through";
    EXPECT_EQ(f.manager->SkinName(), "Slate (internal)");
    PumpFor(300);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == f.form->Handle(); }, 3000))
        << "the foreground is 0x" << std::hex << reinterpret_cast<std::uintptr_t>(GetForegroundWindow());
    const TCaptionLooks looks = CaptionLooks(*f.p);
    ASSERT_NE(looks.active, looks.inactive);
    ExpectActiveWithTheKeys(f, looks, "skin");
}

// The box a form shows as it first shows (the program's "no config" box
// at its start): the box is the foreground window and its caption shows
// the skin's active look from the moment it shows, without a click.
TEST(Activation, ABoxShownAsAFormFirstShowsLooksActive) {
    KOVA_REQUIRE_DISPLAY_INPUT();
    TMainLikeForm f(false);
    // The box's caption is the application's title.
    const std::string title = Application()->Title();
    Application()->SetTitle("Box");
    const TScopeExit titleBack([&] { Application()->SetTitle(title); });
    const std::string text = "Nothing was found. Go on and make something.";
    f.form->OnShow = [&](TObject*) { ShowMessage(text); };
    std::atomic<bool> shown{false};
    std::atomic<std::uint32_t> seen{0};
    std::string why;
    kova::test::RunLater([&] { f.form->Show(); });
    const bool done = display::AsUser([&] {
        HWND box = nullptr;
        TacDialogWnd* d = nullptr;
        HWND border = nullptr;
        const bool up = display::PollUntil(
            [&] {
                box = FindWindowA("#32770", nullptr);
                d = box && IsWindowVisible(box) ? dynamic_cast<TacDialogWnd*>(FindAdapter(box)) : nullptr;
                border = d && d->BorderForm && d->BorderForm->AForm && d->BorderForm->AForm->HandleAllocated()
                             ? d->BorderForm->AForm->Handle()
                             : nullptr;
                return d != nullptr && GetForegroundWindow() == box && (!d->BorderForm || IsWindowVisible(border));
            },
            10000);
        if (!up) {
            why = "no skinned box in front";
            return false;
        }
        shown = true;
        // The caption's plain part (past its short text, before its close
        // button), where the border window (or the box itself) shows it.
        RECT outer{};
        GetWindowRect(border ? border : box, &outer);
        const RECT m = d->GetExtBorderMargins();
        const int caption = d->CaptionHeight(true);
        const POINT at{outer.left + m.left + (outer.right - outer.left - m.left - m.right) * 2 / 3,
                       outer.top + (border ? m.top + caption / 2 : d->ClientOffsetY() - caption / 2)};
        const bool active = display::PollUntil(
            [&] {
                seen = ScreenPixel(at);
                return LinenActiveCaption(seen);
            },
            3000);
        // Closed as a user closes it.
        return display::Keys("Return") && display::PollUntil([] { return !FindWindowA("#32770", nullptr); }) && active;
    });
    EXPECT_TRUE(shown) << why;
    EXPECT_TRUE(done) << std::hex << "the box's caption shows 0x" << seen.load() << " (inactive 0x"
                      << kLinenInactiveCaption << ")";
}

// A form whose control took the focus while another program's window was
// in front, then its edit clicked by the user: the form comes in front
// with its caption in the skin's active look, in a light and a dark skin,
// and the keys typed next arrive in its edit.
TEST(Activation, AFormClickedInFrontLooksActive) {
    KOVA_REQUIRE_DISPLAY_INPUT();
    TMainLikeForm f;
    for (const char* skin : {"Linen (internal)", "Slate (internal)"}) {
        SCOPED_TRACE(skin);
        f.manager->SetSkinName(skin);
        f.edit->SetText("");
        PumpFor(100);
        TOtherThreadWindow other;
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other.Wnd() && !f.p->FormActive; }, 3000));
        // The focus given while the form is not in front (the program's
        // own doing, after its work on other windows).
        f.edit->SetFocus();
        PumpFor(100);
        const TCaptionLooks looks = CaptionLooks(*f.p);
        ASSERT_NE(looks.active, looks.inactive);
        RECT edit{};
        GetWindowRect(f.edit->Handle(), &edit);
        const POINT inEdit{(edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2};
        ASSERT_TRUE(display::AsUser([&] { return display::Click(inEdit); }));
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == f.form->Handle(); }, 3000));
        ExpectActiveWithTheKeys(f, looks, "front");
    }
}

// A room hotkey's click on a table takes the activation from the main form
// and gives it back at once. Neither change paints and pushes the frame
// inside the messages that tell the form of it (each whole repaint held the
// click's thread for a tenth of a second under Wine, the application's
// activation repainting the frame the form's own activation had changed);
// the frame shows the right look once the paint posted meanwhile has run.
// The messages are sent as the system sends them to a form whose activation
// goes to another program and comes back: when another thread takes it is
// the system's to choose.
TEST(Activation, TheActivationTakenAndGivenBackPushesNoFrameInsideItsMessages) {
    TMainLikeForm f;
    ASSERT_TRUE(f.p->BorderForm && f.p->BorderForm->AForm);
    const HWND frame = f.p->BorderForm->AForm->Handle();
    const HWND wnd = f.form->Handle();
    ASSERT_TRUE(WaitUntil([&] { return f.p->FormActive; }, 3000));
    PumpFor(200);
    const TCaptionLooks looks = CaptionLooks(*f.p);
    ASSERT_NE(looks.active, looks.inactive);
    const POINT at = OnScreen(*f.p, CaptionPoint(*f.p));

    int pushes = 0;
    const auto previous = AnimationOutput().UpdateLayeredWindow;
    AnimationOutput().UpdateLayeredWindow = [&](HWND w, HDC screen, POINT* dest, SIZE* size, HDC source, POINT* sp,
                                                COLORREF key, BLENDFUNCTION* blend, DWORD flags, const RECT* dirty) {
        if (w == frame) ++pushes;
        return SystemUpdateLayered(w, screen, dest, size, source, sp, key, blend, flags, dirty);
    };
    const auto tell = [&](bool active) {
        SendMessageA(wnd, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
        SendMessageA(wnd, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
        SendMessageA(wnd, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
    };
    for (const bool comesBack : {false, true}) {
        SCOPED_TRACE(comesBack ? "taken and given back at once" : "taken");
        pushes = 0;
        tell(false);
        if (comesBack) tell(true);
        EXPECT_EQ(pushes, 0) << "the frame was pushed inside the activation's messages";
        const std::uint32_t want = comesBack ? looks.active : looks.inactive;
        EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(at) == want; }, 3000))
            << std::hex << "caption 0x" << ScreenPixel(at) << ", want 0x" << want;
        EXPECT_GE(pushes, 1) << "the frame's new look was never pushed";
        if (!comesBack) tell(true);
        PumpFor(100);
    }
    AnimationOutput().UpdateLayeredWindow = previous;
}

// A popup menu opened while another program's window is in front (as
// over a table, from a window that takes no activation), its item chosen
// by the user with the mouse: the window that was in front is again.
TEST(Activation, APopupOverAnotherProgramGivesTheForegroundBack) {
    KOVA_REQUIRE_DISPLAY_INPUT();
    TOtherThreadWindow other;
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other.Wnd(); }, 3000));
    auto* menu = new TPopupMenu(Application());
    auto* item = new TMenuItem(menu);
    item->SetCaption("Item");
    bool chosen = false;
    item->OnClick = [&](TObject*) { chosen = true; };
    menu->Items()->Add(item);
    const TScopeExit freeMenu([&] { menu->Free(); });
    RECT r{};
    GetWindowRect(other.Wnd(), &r);
    kova::test::RunLater([&] { menu->Popup(r.left + 40, r.top + 60); });
    std::string why;
    ASSERT_TRUE(display::AsUser([&] {
        if (!display::PollUntil([] { return OpenMenuWindows().size() == 1; })) return why = "no menu", false;
        RECT m{};
        GetWindowRect(OpenMenuWindows()[0], &m);
        if (display::Click(POINT{(m.left + m.right) / 2, (m.top + m.bottom) / 2}) &&
            display::PollUntil([] { return OpenMenuWindows().empty(); }))
            return true;
        // A menu left open would hold the test's thread in its loop.
        display::Click(POINT{5, GetSystemMetrics(SM_CYSCREEN) - 5});
        return why = "the menu stayed", false;
    })) << why;
    EXPECT_TRUE(WaitUntil([&] { return chosen; }, 3000));
    PumpFor(100);
    EXPECT_EQ(GetForegroundWindow(), other.Wnd());
}

// With desktop composition (its seam switched on: the test desktop has
// none), the activation of a skinned form keeps the system from drawing
// its own frame: a form without a border window is held from drawing
// while the system activates it and draws again after, with the caption
// in the skin's active look; a form with a border window and a menu line
// has the border window shown with its picture at the activation; a new
// caption text shows in the skin's caption. Hidden
// with the hide animation, the form is transparent while it fades and
// shows whole when shown again.
TEST(Activation, WithDesktopCompositionTheActivationShowsOnlyTheSkinsFrame) {
    KOVA_REQUIRE_DISPLAY_INPUT();
    for (const bool border : {false, true}) {
        SCOPED_TRACE(border ? "with a border window and a menu line" : "without a border window");
        TMainLikeForm f(false);
        f.manager->SetExtendedBorders(border);
        if (border) {
            auto* bar = new TMainMenu(f.form);
            auto* item = new TMenuItem(bar);
            item->SetCaption("File");
            bar->Items()->Add(item);
            f.form->SetMenu(bar);
        }
        f.form->Show();
        PumpFor(200);
        ASSERT_EQ(f.p->BorderForm != nullptr, border);
        std::vector<HWND> pushed;
        FormSkinning().Composition.IsCompositionEnabled = [] { return true; };
        const auto previous = AnimationOutput().UpdateLayeredWindow;
        AnimationOutput().UpdateLayeredWindow = [&](HWND wnd, HDC screen, POINT* dest, SIZE* size, HDC source,
                                                    POINT* sp, COLORREF key, BLENDFUNCTION* blend, DWORD flags,
                                                    const RECT* dirty) {
            pushed.push_back(wnd);
            return SystemUpdateLayered(wnd, screen, dest, size, source, sp, key, blend, flags, dirty);
        };
        {
            TOtherThreadWindow other;
            ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other.Wnd() && !f.p->FormActive; }, 3000));
            const TCaptionLooks looks = CaptionLooks(*f.p);
            pushed.clear();
            RECT edit{};
            GetWindowRect(f.edit->Handle(), &edit);
            ASSERT_TRUE(display::AsUser(
                [&] { return display::Click(POINT{(edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2}); }));
            ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == f.form->Handle() && f.p->FormActive; }, 3000));
            EXPECT_EQ(f.p->RedrawLock, 0);
            EXPECT_TRUE(IsWindowVisible(f.form->Handle()));
            const POINT at = OnScreen(*f.p, CaptionPoint(*f.p));
            EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(at) == looks.active; }, 3000))
                << std::hex << "caption 0x" << ScreenPixel(at) << ", active 0x" << looks.active;
            if (border) {
                const HWND bw = f.p->BorderForm->AForm->Handle();
                EXPECT_NE(std::find(pushed.begin(), pushed.end(), bw), pushed.end()) << "the border window was not shown";
            }
            // A new caption text shows in the skin's caption.
            const auto captionText = [&] {
                const POINT left = OnScreen(*f.p, POINT{f.p->IconRect().right + 4, CaptionPoint(*f.p).y});
                std::vector<std::uint32_t> row;
                for (int x = 0; x < 120; ++x) row.push_back(ScreenPixel(POINT{left.x + x, left.y}));
                return row;
            };
            const std::vector<std::uint32_t> before = captionText();
            SetWindowTextA(f.form->Handle(), "WWWW WWWW WWWW");
            EXPECT_TRUE(WaitUntil([&] { return captionText() != before; }, 3000)) << "the new caption does not show";
            EXPECT_EQ(f.p->RedrawLock, 0);
        }
        f.manager->Model().AnimEffects.FormHide.Time = 48;
        f.manager->Model().AnimEffects.FormHide.Mode = TacAnimType::atFading;
        f.form->Hide();
        EXPECT_TRUE(WaitUntil([] { return !HideAnimationRunning(); }, 5000));
        EXPECT_FALSE(GetWindowLongPtrA(f.form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
        FormSkinning().Composition.IsCompositionEnabled = nullptr;
        AnimationOutput().UpdateLayeredWindow = previous;
        f.form->Show();
        PumpFor(200);
        EXPECT_TRUE(IsWindowVisible(f.form->Handle()));
        EXPECT_TRUE(kova::test::PaintedWhole(f.form->Handle()));
    }
}

}  // namespace kova::skin::test
