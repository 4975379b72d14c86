// The two pick tools (the window details grabber and the capture tool) as a
// user picks with them: real presses, with no config running and with one,
// with the hook library beside the program and without it (then the main
// form holds the mouse while a tool picks). A press on a window of the
// simulated client (another process) picks it; a press on the tool's own
// window cancels ("Click to Cancel") and picks nothing; with both tools
// picking, one press ends each by its own rule.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/require.h"
#include "common/simclient_testing.h"
#include "framework/windowtext.h"
#include "mainwindow/dialogs/toolforms.h"
#include "mainwindow/mainformtesting.h"
#include "tables/files/placeconfig_file.h"
#include "tables/files/pokerrooms_file.h"

namespace {

using namespace kova;
using namespace kova::test;
namespace t = kova::tables;
namespace mw = kova::mainwindow;

constexpr const char* kClient = "kovapickingtest";
constexpr const char* kTableClass = "KovaPickedTable";
constexpr const char* kTableTitle = "Picked Table 1";

// Where a pick stands: whether the hook library lies beside the program,
// and whether a config runs (the hook library runs with it).
struct PickSetting {
    bool hookLibrary;
    bool configRuns;
};

std::string SettingName(const ::testing::TestParamInfo<PickSetting>& info) {
    return std::string(info.param.hookLibrary ? "HookLibrary" : "NoHookLibrary") +
           (info.param.configRuns ? "ConfigRuns" : "NoConfig");
}

class PickingTools : public MainFormTesting, public ::testing::WithParamInterface<PickSetting> {
protected:
    void SetUp() override {
        MainFormTesting::SetUp();
        KOVA_REQUIRE_SIMCLIENT();
    }

    // The program with a room of the user's (the capture tool is opened
    // from its editor) and a config whose group takes the client's table.
    void OpenProgram() {
        const PickSetting s = GetParam();
        if (s.hookLibrary) {
            ASSERT_TRUE(CopyFileA((ExeDir() + "\\mskbrdHook.dll").c_str(), Path("mskbrdHook.dll").c_str(), FALSE));
        }
        t::TPokerRoom room;
        room.Name = "Mine";
        room.Listed = 1;
        room.WindowClass = kTableClass;
        room.Sizes[0].Name = "Small";
        room.Sizes[0].Width = 400;
        room.Sizes[0].Height = 300;
        ASSERT_TRUE(t::SavePokerRooms(Path("PokerRooms.kov"), {room}));
        t::TGroupRec g;
        g.RoomName = "Mine";
        g.Name = "Tables";
        g.Title.Text = "Picked";
        g.Title.Operand1 = "Picked";
        g.ClassPattern = kTableClass;
        g.Slots = {t::TSlotRec{1300, 300, 400, 300, 1300, 300, 400, 300}};
        ASSERT_TRUE(t::WritePlaceConfig(Path("PlaceConfig.cnfg"), t::TConfigFileHeader{}, 0,
                                        {t::TPlaceConfig{"Play", {}, {g}}}));
        ASSERT_TRUE(Client.Start(kClient, Path("client.log")));
        table_ = Client.Open(1, kTableClass, kTableTitle, "384x262", "1300,600");
        ASSERT_NE(table_, nullptr);
        SkinLikeTheProgram();
        Open();
        ASSERT_EQ(form_->Hook().Loaded(), s.hookLibrary);
        if (s.configRuns) {
            Click(form_->StartConfigBtn);
            ASSERT_EQ(form_->HookRunning(), s.hookLibrary);
            ASSERT_TRUE(WaitUntil([] { return t::Tables.size() == 1; }, 5000)) << "the table is no table of the config";
        }
        PumpFor(200);
    }

    mw::TTGrabberForm* OpenGrabber() {
        ShowPage("AutoPlaceSheet");
        Click("GrabberBtn");
        EXPECT_NE(mw::TGrabberForm, nullptr);
        if (mw::TGrabberForm) {
            EXPECT_TRUE(WaitUntil([] { return PaintedWhole(mw::TGrabberForm->Handle()); }, 3000));
        }
        return mw::TGrabberForm;
    }

    mw::TWindowCapture* OpenCapture() {
        ShowPage("PokerRoomSheet");
        Click("EditPokerRoomBtn");
        Click("WindowCaptureBtn");
        EXPECT_NE(mw::WindowCapture, nullptr);
        if (mw::WindowCapture) {
            EXPECT_TRUE(WaitUntil([] { return PaintedWhole(mw::WindowCapture->Handle()); }, 3000));
        }
        return mw::WindowCapture;
    }

    // The centre of a tool's select button on the screen.
    static POINT ButtonCentre(TCustomForm* tool, TControl* button) {
        POINT p{button->Left() + button->Width() / 2, button->Top() + button->Height() / 2};
        ClientToScreen(tool->Handle(), &p);
        return p;
    }

    // A real click: the mouse moved next to the point and onto it, then
    // pressed and released there. A move to where the system already has
    // the cursor brings no message, and under Wine the cursor may read back
    // where an earlier move took the display's pointer: the point beside
    // is another one at each click, never where a click before left either.
    static ::testing::AssertionResult ClickAt(POINT at, HWND target = nullptr) {
        static int turn = 0;
        const POINT beside[4] = {{2, 1}, {-2, 1}, {2, -1}, {-2, -1}};
        const POINT step = beside[turn++ % 4];
        ::testing::AssertionResult r = MouseMove(POINT{at.x + step.x, at.y + step.y});
        if (r) r = MouseMove(at, target);
        if (r) r = MouseDown(at, target);
        if (r) r = MouseUp(at, target);
        return r;
    }

    // A real click on the tool's select button: the tool picks.
    ::testing::AssertionResult StartPick(TCustomForm* tool, TControl* button, const int& picking) {
        const ::testing::AssertionResult r = ClickAt(ButtonCentre(tool, button), tool->Handle());
        if (!r) return r;
        if (!WaitUntil([&] { return picking == 1; }, 2000))
            return ::testing::AssertionFailure() << "the click on the select button did not start the pick";
        return ::testing::AssertionSuccess();
    }

    // A real press and release on a point of the client's table.
    // A point of the table that nothing covers (its information panel and
    // frame lie beside it while a config runs).
    POINT OnTable() const {
        RECT r{};
        GetWindowRect(table_, &r);
        for (int y = r.top + 40; y < r.bottom - 10; y += 20)
            for (int x = r.left + 20; x < r.right - 10; x += 20)
                if (GetAncestor(WindowFromPoint(POINT{x, y}), GA_ROOT) == table_) return POINT{x, y};
        ADD_FAILURE() << "the table is covered";
        return POINT{r.left + 120, r.top + 100};
    }
    static void PressAt(POINT at) { ASSERT_TRUE(ClickAt(at)); }

    HWND table_ = nullptr;
};

// A press on a window of another program picks it, with or without a
// config and the hook library. The hook library reports it where it lies
// beside the program (started for the pick when no config runs); else the
// main form holds the mouse. The capture tool always holds it: the press
// never reaches the table; the grabber without it lets the table have it.
TEST_P(PickingTools, ThePressOnAWindowOfAnotherProgramPicksIt) {
    OpenProgram();
    ASSERT_FALSE(HasFatalFailure());
    const bool hook = GetParam().hookLibrary;

    mw::TTGrabberForm* grabber = OpenGrabber();
    ASSERT_NE(grabber, nullptr);
    // Opened from the AutoPlace page, every copy button serves its editors.
    for (TButton* b : {grabber->CopyTitleBtn, grabber->NormalSlotBtn, grabber->ActivateSlotBtn}) {
        EXPECT_TRUE(b->Enabled()) << b->Name();
        EXPECT_EQ(b->Hint(), "") << b->Name();
    }
    ASSERT_TRUE(StartPick(grabber, grabber->SpeedButton1, grabber->Picking));
    EXPECT_EQ(form_->HookReportsPresses(), hook);
    EXPECT_EQ(GetCapture() == form_->Handle(), !hook) << "the main form holds the mouse only without the hook";
    const std::size_t pressesBefore = Client.LeftClicks().size();
    PressAt(OnTable());
    EXPECT_TRUE(WaitUntil([&] { return grabber->Picking == 0; }, 3000)) << "the press did not end the pick";
    EXPECT_EQ(grabber->TitleEdit->Text(), kTableTitle);
    EXPECT_EQ(grabber->ClassEdit->Text(), kTableClass);
    EXPECT_EQ(grabber->SpeedButton1->Caption(), "Click to Select Window");
    EXPECT_FALSE(grabber->SpeedButton1->Down());
    PumpFor(400);
    EXPECT_NE(GetCapture(), form_->Handle());
    // The pick's hook goes with the pick; the config's stays.
    EXPECT_EQ(form_->HookReportsPresses(), hook && GetParam().configRuns);
    EXPECT_EQ(Client.LeftClicks().size() > pressesBefore, hook) << "the table had the press: " << Client.Log();
    grabber->Close();

    mw::TWindowCapture* capture = OpenCapture();
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(StartPick(capture, capture->SpeedButton1, capture->Picking));
    EXPECT_EQ(GetCapture(), form_->Handle());
    const std::size_t pressesBeforeCapture = Client.LeftClicks().size();
    PressAt(OnTable());
    EXPECT_TRUE(WaitUntil([&] { return capture->Picking == 0; }, 3000)) << "the press did not end the pick";
    EXPECT_EQ(capture->SelectedWindow, table_);
    EXPECT_EQ(capture->Edit4->Text(), kTableClass);
    EXPECT_EQ(capture->SpeedButton1->Caption(), "Click to Select Window");
    PumpFor(400);
    EXPECT_NE(GetCapture(), form_->Handle());
    EXPECT_EQ(Client.LeftClicks().size(), pressesBeforeCapture) << "the press reached the table: " << Client.Log();
    EXPECT_EQ(form_->HookReportsPresses(), hook && GetParam().configRuns);
}

// "Click to Cancel": a real click on the tool's own select button while it
// picks ends the pick with nothing picked, and the click does not start it
// again; so does a press anywhere else on the tool.
TEST_P(PickingTools, APressOnTheToolItselfCancelsThePick) {
    OpenProgram();
    ASSERT_FALSE(HasFatalFailure());
    struct Tool {
        const char* name;
        std::function<TCustomForm*()> open;
        std::function<TControl*()> button;
        std::function<const int&()> picking;
        std::function<bool()> picked;  // something was picked
        std::function<TWinControl*()> edit;
    };
    const Tool tools[] = {
        {"the grabber", [&] { return static_cast<TCustomForm*>(OpenGrabber()); },
         [] { return static_cast<TControl*>(mw::TGrabberForm->SpeedButton1); },
         []() -> const int& { return mw::TGrabberForm->Picking; },
         [] { return !mw::TGrabberForm->TitleEdit->Text().empty() || !mw::TGrabberForm->ClassEdit->Text().empty(); },
         [] { return static_cast<TWinControl*>(mw::TGrabberForm->PosXEdit); }},
        {"the capture tool", [&] { return static_cast<TCustomForm*>(OpenCapture()); },
         [] { return static_cast<TControl*>(mw::WindowCapture->SpeedButton1); },
         []() -> const int& { return mw::WindowCapture->Picking; },
         [] { return mw::WindowCapture->SelectedWindow != nullptr; },
         [] { return static_cast<TWinControl*>(mw::WindowCapture->CoordX); }},
    };
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.name);
        TCustomForm* tool = t.open();
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(StartPick(tool, t.button(), t.picking()));
        // Its own button, clicked again (the main form may hold the mouse:
        // the press goes there).
        ASSERT_TRUE(ClickAt(ButtonCentre(tool, t.button())));
        EXPECT_TRUE(WaitUntil([&] { return t.picking() == 0; }, 3000)) << "the click did not cancel";
        PumpFor(400);
        EXPECT_EQ(t.picking(), 0) << "the pick started again";
        EXPECT_FALSE(t.picked()) << "the tool picked something";
        EXPECT_NE(GetCapture(), form_->Handle());

        // One of its edits, pressed.
        ASSERT_TRUE(StartPick(tool, t.button(), t.picking()));
        TWinControl* edit = t.edit();
        RECT r{};
        GetWindowRect(edit->Handle(), &r);
        const POINT onEdit{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ASSERT_TRUE(ClickAt(onEdit));
        EXPECT_TRUE(WaitUntil([&] { return t.picking() == 0; }, 3000)) << "the press on the edit did not cancel";
        EXPECT_FALSE(t.picked()) << "the tool picked something";
        tool->Close();
        PumpFor(100);
    }
}

// Both tools picking (a click on the second tool's button is a press that
// ends the first one's pick: here both picks start from their handlers):
// one press ends each by its own rule. On a table, both pick it; on the
// grabber, the grabber's pick is cancelled and the capture tool picks the
// grabber's window (a window like any other to it).
TEST_P(PickingTools, WithBothToolsPickingOnePressEndsEachByItsOwnRule) {
    OpenProgram();
    ASSERT_FALSE(HasFatalFailure());
    mw::TWindowCapture* capture = OpenCapture();
    mw::TTGrabberForm* grabber = OpenGrabber();
    ASSERT_TRUE(capture && grabber);
    // Side by side, so that a press on one misses the other.
    SetWindowPos(capture->Handle(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(grabber->Handle(), nullptr, 20, 700, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpFor(200);

    const auto startBoth = [&] {
        capture->SpeedButton1->Click();
        grabber->SpeedButton1->Click();
        ASSERT_EQ(capture->Picking, 1);
        ASSERT_EQ(grabber->Picking, 1);
    };
    startBoth();
    PressAt(OnTable());
    EXPECT_TRUE(WaitUntil([&] { return grabber->Picking == 0 && capture->Picking == 0; }, 3000));
    EXPECT_EQ(grabber->TitleEdit->Text(), kTableTitle);
    EXPECT_EQ(capture->SelectedWindow, table_);

    grabber->TitleEdit->SetText("");
    startBoth();
    const POINT onGrabber = ButtonCentre(grabber, grabber->SpeedButton1);
    ASSERT_TRUE(ClickAt(onGrabber));
    EXPECT_TRUE(WaitUntil([&] { return grabber->Picking == 0 && capture->Picking == 0; }, 3000));
    PumpFor(400);
    EXPECT_EQ(grabber->Picking, 0) << "the grabber's pick started again";
    EXPECT_EQ(grabber->TitleEdit->Text(), "") << "the grabber picked";
    EXPECT_EQ(capture->SelectedWindow, grabber->Handle());
    EXPECT_NE(GetCapture(), form_->Handle());
}

INSTANTIATE_TEST_SUITE_P(Settings, PickingTools,
                         ::testing::Values(PickSetting{true, false}, PickSetting{false, false}, PickSetting{true, true},
                                           PickSetting{false, true}),
                         SettingName);

}  // namespace
