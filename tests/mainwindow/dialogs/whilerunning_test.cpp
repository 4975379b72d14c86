// Dialogs a user opens while a config runs: between the dialogs' messages
// the scan brings the turn's table forward and lifts the tables' panels
// and frames over everything. The program's main form, skinned as the
// program skins it and the application's main form as in the program,
// beside two tables of the simulated client with their information panels,
// the user's turn on one of them, framed; every dialog is the real one,
// worked with input from the display, and what it shows is read from the
// screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "common/displayinput.h"
#include "common/realdialogs.h"
#include "common/require.h"
#include "common/screen_testing.h"
#include "framework/windowshape.h"
#include "mainwindow/mainformtesting.h"
#include "model/calcfixtures.h"
#include "pushfold/forms/calcform.h"
#include "pushfold/forms/modelform.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinstate.h"
#include "skin/forms/dlgwnd.h"
#include "tables/engine/engine_testing.h"
#include "tables/files/placeconfig_file.h"
#include "tables/files/pokerrooms_file.h"
#include "tables/files/userini.h"
#include "tables/model/variables.h"
#include "tables/overlays/hudtable.h"

namespace {

using namespace kova;
using namespace kova::test;
namespace t = kova::tables;
namespace pf = kova::pushfold::forms;

constexpr const char* kTableClass = "KovaWhileRunningTable";
constexpr const char* kClient = "kovawhilerunningtest";

// The middle of a control on the screen.
POINT Middle(TControl* c) { return c->ClientToScreen(POINT{c->Width() / 2, c->Height() / 2}); }

// The shown top-level window of that class the thread made (from any thread).
struct TFindShown {
    const char* Text;  // a class name or a caption
    HWND Found = nullptr;
};

BOOL CALLBACK FindShownOfClass(HWND w, LPARAM p) {
    auto* f = reinterpret_cast<TFindShown*>(p);
    char name[64] = {};
    GetClassNameA(w, name, sizeof name);
    if (!IsWindowVisible(w) || lstrcmpA(name, f->Text) != 0) return TRUE;
    f->Found = w;
    return FALSE;
}

BOOL CALLBACK FindShownWithCaption(HWND w, LPARAM p) {
    auto* f = reinterpret_cast<TFindShown*>(p);
    char text[64] = {};
    GetWindowTextA(w, text, sizeof text);
    if (!IsWindowVisible(w) || lstrcmpA(text, f->Text) != 0) return TRUE;
    f->Found = w;
    return FALSE;
}

HWND ShownWindowOf(DWORD thread, const char* cls) {
    TFindShown find{cls};
    EnumThreadWindows(thread, FindShownOfClass, reinterpret_cast<LPARAM>(&find));
    return find.Found;
}

// Whether two colours differ by more than a step of each channel.
bool Differ(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) > 3 || std::abs(GetGValue(a) - GetGValue(b)) > 3 ||
           std::abs(GetBValue(a) - GetBValue(b)) > 3;
}

// The skinned system dialog's caption band (its title, its icon and its
// close box) as the screen shows it, against the dialog's own picture of
// it: every pixel the picture paints opaque there.
::testing::AssertionResult ShowsItsOwnCaption(HWND dialog) {
    auto* d = dynamic_cast<skin::TacDialogWnd*>(skin::FindAdapter(dialog));
    if (!d) return ::testing::AssertionFailure() << "the dialog is not skinned";
    TBitmap* cache = d->CommonData ? d->CommonData->CacheBmp.get() : nullptr;
    if (!cache || cache->Width() <= 0) return ::testing::AssertionFailure() << "the dialog has no picture";
    const HWND border = d->BorderForm && d->BorderForm->AForm && d->BorderForm->AForm->HandleAllocated()
                            ? d->BorderForm->AForm->Handle()
                            : nullptr;
    RECT outer{};
    GetWindowRect(border ? border : dialog, &outer);
    const RECT m = d->GetExtBorderMargins();
    const int bottom = d->ClientOffsetY(), top = bottom - d->CaptionHeight(true);
    const RECT band{outer.left + m.left, outer.top + top, outer.left + cache->Width() - m.right, outer.top + bottom};
    if (band.right <= band.left || band.bottom <= band.top) return ::testing::AssertionFailure() << "no caption";
    const TScreenPixels screen(band);
    const PixelBuffer32& picture = cache->Pixels();
    int compared = 0, wrong = 0;
    std::string first;
    for (int y = band.top; y < band.bottom; ++y) {
        for (int x = band.left; x < band.right; ++x) {
            const std::uint32_t own = picture.At(x - outer.left, y - outer.top);
            if ((own >> 24) != 0xFF) continue;
            ++compared;
            const COLORREF painted = RGB((own >> 16) & 0xFF, (own >> 8) & 0xFF, own & 0xFF);
            if (!Differ(screen.At(x, y), painted)) continue;
            if (wrong++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") shows " +
                        std::to_string(screen.At(x, y)) + " for " + std::to_string(painted);
        }
    }
    if (compared == 0) return ::testing::AssertionFailure() << "nothing of the caption is opaque";
    if (wrong * 100 <= compared) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " of the caption's " << compared
                                         << " pixels show another window, first " << first << " (\""
                                         << WindowText(dialog) << "\")";
}

// The form's client area as the screen shows it, against its own picture
// of it, where no control lies on it (an edit's caret blinks, and a label
// is no window of its own to be printed): the form lies on top of whatever
// it covers.
::testing::AssertionResult ShowsItsClient(HWND window) {
    auto* form = dynamic_cast<TCustomForm*>(TWinControl::FindControl(window));
    if (!form) return ::testing::AssertionFailure() << "no form";
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&client, origin.x, origin.y);
    const TWindowPicture own(window);
    const TScreenPixels screen(client);
    int compared = 0, wrong = 0;
    for (int y = client.top; y < client.bottom; ++y) {
        for (int x = client.left; x < client.right; ++x) {
            const POINT at{x - origin.x, y - origin.y};
            bool onControl = false;
            for (int i = 0; i < form->ControlCount() && !onControl; ++i) {
                const RECT bounds = form->Controls(i)->BoundsRect();
                onControl = form->Controls(i)->Visible() && PtInRect(&bounds, at);
            }
            if (onControl) continue;
            ++compared;
            wrong += Differ(screen.At(x, y), own.At(x, y));
        }
    }
    if (compared > 0 && wrong * 100 <= compared) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " of its " << compared << " pixels show another window";
}

// What the screen shows over `area`, against the window's own picture of
// it: the window lies on top there on the display, where a user sees it
// and clicks it.
::testing::AssertionResult ShowsOnScreen(HWND window, const RECT& area) {
    const TWindowPicture own(window);
    const TScreenPixels screen(area);
    int wrong = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) wrong += Differ(screen.At(x, y), own.At(x, y));
    const int all = (area.right - area.left) * (area.bottom - area.top);
    if (all > 0 && wrong * 100 <= all) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " of its " << all << " pixels show another window";
}
::testing::AssertionResult ShowsOnScreen(TControl* c) {
    const POINT origin = c->ClientToScreen(POINT{0, 0});
    return ShowsOnScreen(c->Parent()->Handle(), RECT{origin.x, origin.y, origin.x + c->Width(), origin.y + c->Height()});
}

// A click at the display that opens a modal window: this thread then
// handles its messages, the window's loop running inside, until `done`.
::testing::AssertionResult ClickIntoModal(POINT at, const std::function<bool()>& done, int timeoutMs = 60000) {
    WaitOutDoubleClick(OnScreen(at));
    ::testing::AssertionResult r =
        DisplayRawMouse({{at, TMouseAction::Move}, {at, TMouseAction::Down}, {at, TMouseAction::Up}});
    if (!r) return r;
    NotePress(OnScreen(at));
    if (!WaitUntil(done, timeoutMs)) return ::testing::AssertionFailure() << "nothing came of the click";
    return ::testing::AssertionSuccess();
}

// The check holds between every two of the next `scans` scans: after each
// has ended, before the next one begins (the scan may bring the turn's
// table forward, and the program's windows come back over it meanwhile).
::testing::AssertionResult HoldsBetweenScans(int scans, const std::function<::testing::AssertionResult()>& check) {
    for (int i = 1; i <= scans; ++i) {
        const auto before = t::EngineState.ScanStartedAt;
        if (!WaitUntil([&] { return t::EngineState.ScanStartedAt != before && !t::ScanBusy; }, 5000))
            return ::testing::AssertionFailure() << "no scan ran";
        const auto ended = t::EngineState.ScanStartedAt;
        ::testing::AssertionResult r = ::testing::AssertionSuccess();
        WaitUntil([&] { return (r = check()) || t::EngineState.ScanStartedAt != ended; }, 5000);
        if (!r) return r << " (after " << i << " scans)";
    }
    return ::testing::AssertionSuccess();
}

// The shown form of that class the thread made, once the skin's show
// animation is over and it is painted (from any thread).
template <class F>
HWND ShownFormWindow(DWORD thread) {
    const HWND w = ShownWindowOf(thread, F::StaticClass().name);
    return w && skin::SkinState.FormAnimating == 0 && PaintedWhole(w) ? w : nullptr;
}

// The button of the window with that caption (from any thread).
HWND ButtonOf(HWND window, const char* caption) {
    TFindShown find{caption};
    if (!window) return nullptr;
    EnumChildWindows(window, FindShownWithCaption, reinterpret_cast<LPARAM>(&find));
    return find.Found;
}

// A user's click on a control (from the user's side), once it lies on top
// at its middle: true when `acted` comes true after it.
bool Press(HWND control, const std::function<bool()>& acted) {
    if (!control) return false;
    RECT r{};
    GetWindowRect(control, &r);
    const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (!display::PollUntil([&] { return UnderPoint(control, at); }, 3000)) return false;
    // A user clicks what the screen shows: the display may have another
    // window over it for a moment (a window order change it has not made
    // yet). A control that never shows as it paints itself is clicked
    // all the same, and `acted` tells.
    display::PollUntil([&] { return bool(ShowsOnScreen(control, r)); }, 3000);
    return display::Click(at) && display::PollUntil(acted, 3000);
}

class DialogsWhileRunning : public MainFormTesting, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        MainFormTesting::SetUp();
        SkinLikeTheProgram();
    }
    void TearDown() override {
        DropLaterSteps();
        pf::CloseAllCalculators();
        MainFormTesting::TearDown();
    }

    // The main form in the skin asked for, top right and in front, its
    // config running on two tables of the simulated client in the bottom
    // left corner, away from where the program's dialogs open; the user's
    // turn on the second, which comes forward as it begins, framed; each
    // table with its panel.
    void OpenProgram() {
        KOVA_REQUIRE_DISPLAY_INPUT();
        KOVA_REQUIRE_SIMCLIENT();
        t::TPokerRoom room;
        room.Listed = 1;
        room.Name = "Room";
        room.WindowClass = kTableClass;
        room.Titles[0].Text = "Sim Table";
        room.Titles[0].Operand1 = "Sim Table";
        t::testing::ReadsTheClientsFoldButton(room);
        t::testing::FramesTheTurnGreen(room);
        t::TGroupRec g;
        g.RoomIndex = 0;
        g.RoomName = room.Name;
        g.Name = "Tables";
        g.Title.Text = "Sim Table";
        g.Title.Operand1 = "Sim Table";
        g.ClassPattern = kTableClass;
        g.AutoPlace = 1;
        g.AutoActivate = 1;
        for (int i = 0; i < 2; ++i) {
            t::TSlotRec s{};
            s.Left = s.ActLeft = 20 * i;
            s.Top = s.ActTop = 700;
            s.Width = s.ActWidth = 500;
            s.Height = s.ActHeight = 345;
            g.Slots.push_back(s);
        }
        t::TPlaceConfig c;
        c.Name = "Main";
        c.Groups.push_back(g);
        ASSERT_TRUE(t::SavePokerRooms(Path(t::PokerRoomsFileName), {room}));
        ASSERT_TRUE(t::WritePlaceConfig(Path(t::PlaceConfigFileName), t::TConfigFileHeader{}, 0, {c}));
        t::TStartupSettings startup;
        startup.Left = 1010;
        startup.Top = 20;
        ASSERT_TRUE(t::SaveStartupIni(Path(t::StartupIniFileName), startup));
        t::TUserOptions user;
        user.ShowHUD = 1;
        user.Frame = 1;
        user.ActiveTable = 1;
        ASSERT_TRUE(t::SaveUserIni(Path(t::UserIniFileName), user));
        Open(true, true);
        ASSERT_EQ(Application()->MainForm(), form_);
        // Every box and dialog is the real one.
        SetDialogResponder([](const TDialogRequest&) {
            TDialogAnswer a;
            a.handled = false;
            return a;
        });
        if (form_->sSkinManager1->SkinName() != GetParam()) {
            form_->sSkinManager1->SetSkinName(GetParam());
            ASSERT_TRUE(WaitUntil([] {
                return skin::SkinState.SkinChanging == 0 && skin::SkinState.FormAnimating == 0 &&
                       !skin::SkinState.SkinChangeAnimating;
            }, 5000));
        }
        ASSERT_EQ(form_->sSkinManager1->SkinName(), GetParam());
        ASSERT_TRUE(Client.Start(kClient));
        tables_[0] = Client.Open(1, kTableClass, "Sim Table 1", "384x262", "20,20");
        tables_[1] = Client.Open(2, kTableClass, "Sim Table 2", "384x262", "20,20");
        ASSERT_TRUE(tables_[0] && tables_[1]);
        ASSERT_TRUE(Client.Turn(2, true));
        Click(form_->StartConfigBtn);
        ASSERT_TRUE(WaitUntil([&] {
            return t::Tables.size() == 2 && Panel(0) && Panel(1) &&
                   t::testing::OwnedWindow(tables_[1], "TFrameForm", true);
        }, 15000)) << "no panels or frame";
        SetForegroundWindow(form_->Handle());
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == form_->Handle(); }, 5000));
    }

    // The shown information panel of the table.
    t::THUDTable* Panel(int table) const {
        const HWND w = t::testing::OwnedWindow(tables_[table], "THUDTable", true);
        return w ? dynamic_cast<t::THUDTable*>(TWinControl::FindControl(w)) : nullptr;
    }

    // A calculator over a hand of ten players, every seat's model label shown.
    pf::TForm2* OpenCalculator() {
        pf::TForm2* calculator = pf::ShowCalculator(pf::test::TenPlayerRequest(this));
        EXPECT_NE(calculator, nullptr);
        if (calculator) {
            EXPECT_TRUE(WaitUntil([&] { return PaintedWhole(calculator->Handle()); }, 3000));
        }
        return calculator;
    }

    HWND tables_[2] = {};
};

// Nothing lies over the turn table: after every scan its panel and frame
// lie first of all the ordinary windows, over the main form in front
// beside it (Wine's display raises a window only when it comes first).
// They are never put under the form by one scan, to come first again at
// the next, which left them under their table on the display for a scan
// whenever the table had come forward.
TEST_P(DialogsWhileRunning, TheTurnTablesOverlaysStayFirstBetweenScans) {
    OpenProgram();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(Panel(1), nullptr);
    const HWND panel = Panel(1)->Handle();
    const HWND frame = t::testing::OwnedWindow(tables_[1], "TFrameForm", true);
    // The first window shown among the ordinary ones, when neither of them.
    const auto firstOther = [&] {
        for (HWND h : TopLevelWindows()) {
            if (!IsWindowVisible(h) || Topmost(h)) continue;
            if (h == panel || h == frame) return std::string();
            char name[64] = {};
            GetClassNameA(h, name, sizeof name);
            return std::string(name);
        }
        return std::string("none");
    };
    // Once the main form's activation is over (its border window comes
    // back over it after), right after each scan, as it left them.
    ASSERT_TRUE(WaitUntil([&] { return firstOther().empty(); }, 5000)) << firstOther() << " lies first";
    for (int scan = 1; scan <= 10; ++scan) {
        const auto before = t::EngineState.ScanStartedAt;
        ASSERT_TRUE(WaitUntil([&] { return t::EngineState.ScanStartedAt != before && !t::ScanBusy; }, 5000))
            << "no scan ran";
        EXPECT_EQ(firstOther(), "") << "lies first after scan " << scan;
    }
}

// "Save As..." and "Load Layout" from the logo menu of the turn table's
// panel (a window owned by another program's table; the pointer stays
// over the table, which the scan brings forward): the file dialog, which
// belongs to the main form, shows its own caption with its close box, the
// main form's frame beneath it, while the scan goes on.
TEST_P(DialogsWhileRunning, APanelsLayoutDialogShowsItsOwnCaption) {
    OpenProgram();
    ASSERT_FALSE(HasFatalFailure());
    const DWORD thread = GetCurrentThreadId();
    for (const char* item : {"Save As...", "Load Layout"}) {
        SCOPED_TRACE(item);
        t::THUDTable* panel = Panel(1);
        ASSERT_NE(panel, nullptr);
        int position = 0;
        TMenuItem* items = panel->PopupMenu2->Items();
        while (position < items->Count() && items->Items(position)->Caption() != item) ++position;
        ASSERT_LT(position, items->Count());
        const POINT logo = Middle(panel->LogoImage);
        // A user clicks the logo where it shows: the turn's start brings the
        // table forward, and its panel comes back over it with the scan.
        ASSERT_TRUE(WaitUntil([&] { return ShowsOnScreen(panel->LogoImage); }, 5000))
            << ShowsOnScreen(panel->LogoImage).message();
        std::atomic<bool> looked{false};
        WhenShown(
            [thread] { return ShownWindowOf(thread, "#32770"); },
            [&](HWND dialog) {
                EXPECT_TRUE(WaitUntil([&] { return ShowsItsOwnCaption(dialog); }, 3000))
                    << ShowsItsOwnCaption(dialog).message();
                EXPECT_TRUE(HoldsBetweenScans(5, [&] { return ShowsItsOwnCaption(dialog); }));
                looked = true;
                PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            });
        const bool done = display::AsUser([&] {
            HWND menu = nullptr;
            RECT r{};
            const bool worked =
                display::Click(logo) && display::PollUntil([&] { return (menu = ShownWindowOf(thread, "#32768")); }) &&
                GetMenuItemRect(nullptr, reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0)),
                                static_cast<UINT>(position), &r) &&
                display::Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}) &&
                display::PollUntil([&] { return looked.load() && !ShownWindowOf(thread, "#32770"); }, 30000);
            if (!worked) display::Keys("Escape Escape");
            return worked;
        });
        EXPECT_TRUE(done) << "the dialog was not opened and closed";
        EXPECT_TRUE(looked) << "the dialog was not shown";
        DropLaterSteps();
    }
}

// The first click on a button of a model editor just opened (from a seat's
// model label, with the mouse) does what the button does: "Cancel" closes
// the editor, "New" asks for the new model's name.
TEST_P(DialogsWhileRunning, TheFirstClickInANewModelEditorActs) {
    OpenProgram();
    ASSERT_FALSE(HasFatalFailure());
    pf::TForm2* calculator = OpenCalculator();
    ASSERT_NE(calculator, nullptr);
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "New");
        bool answered = false, acted = false;
        AnswerShownWindow(
            [&] { EXPECT_TRUE(ClickIntoModal(Middle(calculator->Frame(1)->LModel), [&] { return answered; })); },
            [] { return ShownFormWindow<pf::TModelDialog>(GetCurrentThreadId()); },
            [&](HWND w) {
                auto* editor = dynamic_cast<pf::TModelDialog*>(TWinControl::FindControl(w));
                ASSERT_NE(editor, nullptr);
                if (cancel) {
                    EXPECT_TRUE(DisplayClick(Middle(editor->btnCancel), editor->btnCancel->Handle()));
                    acted = editor->ModalResult() == mrCancel;
                } else {
                    WhenShown(
                        [] { return ShownFormWindow<pf::TNewModelDialog>(GetCurrentThreadId()); },
                        [&](HWND d) {
                            acted = true;
                            dynamic_cast<TCustomForm*>(TWinControl::FindControl(d))->SetModalResult(mrCancel);
                        });
                    ClickIntoModal(Middle(editor->BtnNew), [&] { return acted; }, 3000);
                }
                if (IsWindowVisible(w)) editor->SetModalResult(mrCancel);
                answered = true;
            });
        EXPECT_TRUE(acted) << "the first click did nothing";
        DropLaterSteps();
    }
}

// The new-model dialog's Ok without a name warns "Please type a name for
// the new model."; once the warning is closed with the mouse, the dialog
// lies on top of the model editor it came from (its pixels on the screen)
// while the scan goes on.
TEST_P(DialogsWhileRunning, TheNewModelDialogStaysInFrontAfterItsWarning) {
    OpenProgram();
    ASSERT_FALSE(HasFatalFailure());
    pf::TForm2* calculator = OpenCalculator();
    ASSERT_NE(calculator, nullptr);
    const DWORD thread = GetCurrentThreadId();
    // Read from the user's side: the windows as they show.
    std::atomic<HWND> editor{nullptr}, dialog{nullptr};
    std::atomic<bool> warned{false}, looked{false};
    std::string warning;
    // Looked at from the dialog's own loop once the warning is gone: the
    // scan runs on meanwhile.
    auto look = std::make_shared<std::function<void()>>();
    *look = [&, look] {
        const HWND d = dialog.load();
        if (!warned || !d || ShownThreadWindow("#32770")) {
            RunLater(*look, 20);
            return;
        }
        *look = nullptr;
        EXPECT_TRUE(IsWindowVisible(d)) << "the dialog closed without a name";
        EXPECT_TRUE(HoldsBetweenScans(10, [&] { return ShowsItsClient(d); }));
        looked = true;
    };
    RunLater(*look, 20);
    const POINT label = Middle(calculator->Frame(1)->LModel);
    // The step the user could not take, empty when every step was taken.
    std::string stuck;
    const auto step = [&stuck](const char* what, bool taken) {
        if (!taken && stuck.empty()) stuck = what;
        return taken;
    };
    display::AsUser([&] {
        HWND box = nullptr;
        const bool worked =
            step("the seat's model label", display::Click(label)) &&
            step("the editor", display::PollUntil([&] {
                     return (editor = ShownFormWindow<pf::TModelDialog>(thread)) != nullptr;
                 })) &&
            step("New", Press(ButtonOf(editor, "New"), [&] {
                     return (dialog = ShownFormWindow<pf::TNewModelDialog>(thread)) != nullptr;
                 })) &&
            step("Ok", Press(ButtonOf(dialog, "Ok"), [&] {
                     return (box = ShownWindowOf(thread, "#32770")) != nullptr;
                 })) &&
            step("the warning", display::PollUntil([&] { return PaintedWhole(box); })) && [&] {
                char text[128] = {};
                GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                warning = text;
                return true;
            }() &&
            step("the warning's OK",
                 Press(GetDlgItem(box, IDOK), [&] { return !ShownWindowOf(thread, "#32770"); })) &&
            (warned = true) && step("the look", display::PollUntil([&] { return looked.load(); }, 30000)) &&
            step("the dialog's Cancel", Press(ButtonOf(dialog, "Cancel"), [&] { return !IsWindowVisible(dialog); })) &&
            step("the editor's Cancel", Press(ButtonOf(editor, "Cancel"), [&] { return !IsWindowVisible(editor); }));
        // What is left open is closed, or the program's thread would stay
        // in its loop.
        if (box && IsWindowVisible(box)) PostMessageA(box, WM_COMMAND, IDOK, 0);
        for (HWND w : {dialog.load(), editor.load()})
            if (w && IsWindowVisible(w)) PostMessageA(w, WM_CLOSE, 0, 0);
        return worked;
    });
    EXPECT_EQ(stuck, "") << "a click that did nothing or a window that did not show";
    EXPECT_EQ(warning, pf::kNewModelNameMissing);
    EXPECT_TRUE(looked);
    // The look goes before what it reads.
    DropLaterSteps();
}

INSTANTIATE_TEST_SUITE_P(InTheLightAndTheDarkSkin, DialogsWhileRunning,
                         ::testing::Values("Linen (internal)", "Slate (internal)"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find(' '));
                         });

}  // namespace
