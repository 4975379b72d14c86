// The two pick tools (the window details grabber and the capture tool) as a
// user picks with them: real presses, made at the display as a user's hand
// makes them and through SendInput, with no config running and with one,
// with the hook library beside the program and without it. A press on a
// window of the simulated client (another process) picks it and never
// reaches it: the client logs no press or release, and the tool stays in
// front of it; a press on the tool's own window cancels ("Click to
// Cancel") and picks nothing, and so does Escape; with both tools picking,
// one press ends each by its own rule.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/displayinput.h"
#include "common/require.h"
#include "common/simclient_testing.h"
#include "framework/handles.h"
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

// How a press is made: at the display (XTest), which Wine reads as a
// user's input, or through SendInput, flagged as injected.
enum class TRoad { Display, SendInput };
const char* RoadName(TRoad road) { return road == TRoad::Display ? "at the display" : "through SendInput"; }

// What a table's log says of the left button: its presses, releases and
// double clicks, in the client area and on the frame.
bool ButtonMessage(const std::string& line) {
    for (const char* m : {"(513)", "(514)", "(515)", "(161)", "(162)", "(163)"})
        if (line.find(m) != std::string::npos) return true;
    return false;
}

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

    // After a press on the client's table the main window is given the
    // user's click before its buttons are used: a page turned by messages
    // alone activates it only on the way, late enough under Wine to come
    // over a tool shown meanwhile.
    void ClickMainWindowWhenBehind() {
        DWORD process = 0;
        GetWindowThreadProcessId(GetForegroundWindow(), &process);
        if (process == GetCurrentProcessId()) return;
        // The tab of the page shown: a click there changes nothing else.
        TPageControl* pages = form_->PageControl1;
        RECT r{};
        ASSERT_TRUE(TabCtrl_GetItemRect(pages->Handle(), pages->ActivePage()->TabIndex(), &r));
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(pages->Handle(), &at);
        ASSERT_TRUE(ClickAt(at, pages->Handle()));
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == form_->Handle(); }, 3000));
    }

    mw::TTGrabberForm* OpenGrabber() {
        ClickMainWindowWhenBehind();
        ShowPage("AutoPlaceSheet");
        Click("GrabberBtn");
        EXPECT_NE(mw::TGrabberForm, nullptr);
        if (mw::TGrabberForm) {
            EXPECT_TRUE(WaitUntil([] { return PaintedWhole(mw::TGrabberForm->Handle()); }, 3000));
        }
        return mw::TGrabberForm;
    }

    mw::TWindowCapture* OpenCapture() {
        ClickMainWindowWhenBehind();
        ShowPage("PokerRoomSheet");
        Click("EditPokerRoomBtn");
        Click("WindowCaptureBtn");
        EXPECT_NE(mw::WindowCapture, nullptr);
        if (mw::WindowCapture) {
            EXPECT_TRUE(WaitUntil([] { return PaintedWhole(mw::WindowCapture->Handle()); }, 3000));
        }
        return mw::WindowCapture;
    }

    // A tool as the tests drive it.
    struct TTool {
        const char* name;
        std::function<TCustomForm*()> open;  // opened as the user opens it
        std::function<TCustomForm*()> form;
        std::function<TControl*()> button;
        std::function<const int&()> picking;
        std::function<bool()> pickedAny;     // something was picked
        std::function<void()> expectTable;   // the table's details shown
        std::function<TWinControl*()> edit;  // one of its edits
    };
    std::vector<TTool> Tools() {
        return {
            {"the grabber", [&] { return static_cast<TCustomForm*>(OpenGrabber()); },
             [] { return static_cast<TCustomForm*>(mw::TGrabberForm); },
             [] { return static_cast<TControl*>(mw::TGrabberForm->SpeedButton1); },
             []() -> const int& { return mw::TGrabberForm->Picking; },
             [] { return !mw::TGrabberForm->TitleEdit->Text().empty() || !mw::TGrabberForm->ClassEdit->Text().empty(); },
             [&] {
                 mw::TTGrabberForm* g = mw::TGrabberForm;
                 RECT r{};
                 GetWindowRect(table_, &r);
                 EXPECT_EQ(g->TitleEdit->Text(), kTableTitle);
                 EXPECT_EQ(g->ClassEdit->Text(), kTableClass);
                 EXPECT_EQ((std::vector<std::string>{g->PosXEdit->Text(), g->PosYEdit->Text(), g->SizeXEdit->Text(),
                                                     g->SizeYEdit->Text()}),
                           (std::vector<std::string>{std::to_string(r.left), std::to_string(r.top),
                                                     std::to_string(r.right - r.left),
                                                     std::to_string(r.bottom - r.top)}));
                 // Opened from the AutoPlace page, every copy button serves its editors.
                 for (TButton* b : {g->CopyTitleBtn, g->NormalSlotBtn, g->ActivateSlotBtn}) {
                     EXPECT_TRUE(b->Enabled()) << b->Name();
                     EXPECT_EQ(b->Hint(), "") << b->Name();
                 }
             },
             [] { return static_cast<TWinControl*>(mw::TGrabberForm->PosXEdit); }},
            {"the capture tool", [&] { return static_cast<TCustomForm*>(OpenCapture()); },
             [] { return static_cast<TCustomForm*>(mw::WindowCapture); },
             [] { return static_cast<TControl*>(mw::WindowCapture->SpeedButton1); },
             []() -> const int& { return mw::WindowCapture->Picking; },
             [] { return mw::WindowCapture->SelectedWindow != nullptr; },
             [&] {
                 mw::TWindowCapture* c = mw::WindowCapture;
                 RECT w{}, client{};
                 GetWindowRect(table_, &w);
                 GetClientRect(table_, &client);
                 EXPECT_EQ(c->SelectedWindow, table_);
                 EXPECT_EQ(c->Edit3->Text(), kTableTitle);
                 EXPECT_EQ(c->Edit4->Text(), kTableClass);
                 EXPECT_EQ((std::vector<std::string>{c->SizeXEdit->Text(), c->SizeYEdit->Text(),
                                                     c->SizeX2Edit->Text(), c->SizeY2Edit->Text()}),
                           (std::vector<std::string>{std::to_string(w.right - w.left), std::to_string(w.bottom - w.top),
                                                     std::to_string(client.right), std::to_string(client.bottom)}));
             },
             [] { return static_cast<TWinControl*>(mw::WindowCapture->CoordX); }},
        };
    }

    // The centre of a tool's select button on the screen.
    static POINT ButtonCentre(TCustomForm* tool, TControl* button) {
        POINT p{button->Left() + button->Width() / 2, button->Top() + button->Height() / 2};
        ClientToScreen(tool->Handle(), &p);
        return p;
    }

    // A real click through SendInput: the mouse moved next to the point and
    // onto it, then pressed and released there. A move to where the system
    // already has the cursor brings no message, and under Wine the cursor
    // may read back where an earlier move took the display's pointer: the
    // point beside is another one at each click, never where a click
    // before left either.
    static ::testing::AssertionResult ClickAt(POINT at, HWND target = nullptr) {
        ::testing::AssertionResult r = MoveBeside(at);
        if (r) r = MouseMove(at, target);
        if (r) r = MouseDown(at, target);
        if (r) r = MouseUp(at, target);
        return r;
    }
    static ::testing::AssertionResult MoveBeside(POINT at) {
        static int turn = 0;
        const POINT beside[4] = {{2, 1}, {-2, 1}, {2, -1}, {-2, -1}};
        const POINT step = beside[turn++ % 4];
        return MouseMove(POINT{at.x + step.x, at.y + step.y});
    }
    // A click by the road, each step handled (by `target` when given).
    static ::testing::AssertionResult ClickBy(TRoad road, POINT at, HWND target = nullptr) {
        return road == TRoad::Display ? DisplayClick(at, target) : ClickAt(at, target);
    }

    // A real click on the select button of the tool, opened when it is
    // not shown: the tool picks.
    static ::testing::AssertionResult StartPick(TRoad road, const TTool& tool) {
        TCustomForm* form = tool.form() && tool.form()->Visible() ? tool.form() : tool.open();
        const ::testing::AssertionResult r = ClickBy(road, ButtonCentre(form, tool.button()), form->Handle());
        if (!r) return r;
        if (!WaitUntil([&] { return tool.picking() == 1; }, 2000))
            return ::testing::AssertionFailure() << "the click on the select button did not start the pick";
        return ::testing::AssertionSuccess();
    }

    // The press that ends a pick, by the road: the mouse brought to the
    // point, then pressed and released there with no window waited for:
    // the pick takes them from whatever lies under the point. (Taken
    // there, they never count towards a double click.)
    static ::testing::AssertionResult PickPress(TRoad road, POINT at) {
        if (road == TRoad::Display) {
            ::testing::AssertionResult r = DisplayMouseMove(at);
            if (r) r = DisplayRawMouse({{at, TMouseAction::Down}, {at, TMouseAction::Up}});
            return r;
        }
        ::testing::AssertionResult r = MoveBeside(at);
        if (r) r = MouseMove(at);
        if (r && !SendRawMouse({{MOUSEEVENTF_LEFTDOWN, at}, {MOUSEEVENTF_LEFTUP, at}}))
            r = ::testing::AssertionFailure() << "SendInput refused the press";
        return r;
    }

    // A point of the table that nothing covers (its information panel and
    // frame lie beside it while a config runs), with the table all round
    // it; looked for from the table's bottom right, away from a tool over
    // its top left.
    POINT OnTable() const {
        RECT r{};
        GetWindowRect(table_, &r);
        const auto table = [&](int x, int y) { return GetAncestor(WindowFromPoint(POINT{x, y}), GA_ROOT) == table_; };
        for (int y = r.bottom - 30; y > r.top + 40; y -= 20)
            for (int x = r.right - 30; x > r.left + 20; x -= 20)
                if (table(x, y) && table(x - 10, y - 10) && table(x + 10, y + 10)) return POINT{x, y};
        ADD_FAILURE() << "the table is covered";
        return POINT{r.left + 120, r.top + 100};
    }

    // The tools made as the program makes them at its start (hidden), each
    // placed, before it first shows, over the table's top-left corner,
    // where the table paints its background colour: the last pixels of the
    // tool's client area lie over the first of the table's. The screen
    // rectangle they share.
    RECT ToolsOverTableCorner() {
        Application()->CreateForm(mw::TGrabberForm);
        Application()->CreateForm(mw::WindowCapture);
        RECT shared{};
        for (TCustomForm* tool : {static_cast<TCustomForm*>(mw::TGrabberForm),
                                  static_cast<TCustomForm*>(mw::WindowCapture)})
            shared = OverTableCorner(tool);
        return shared;
    }
    RECT OverTableCorner(TCustomForm* tool) const {
        tool->HandleNeeded();
        POINT table{0, 0};
        ClientToScreen(table_, &table);
        RECT client{};
        GetClientRect(tool->Handle(), &client);
        POINT corner{client.right, client.bottom};
        ClientToScreen(tool->Handle(), &corner);
        RECT w{};
        GetWindowRect(tool->Handle(), &w);
        SetWindowPos(tool->Handle(), nullptr, w.left + table.x + 32 - corner.x, w.top + table.y + 24 - corner.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return RECT{table.x + 4, table.y + 4, table.x + 28, table.y + 20};
    }
    static constexpr COLORREF kTableBackground = RGB(24, 32, 40);
    // The screen's pixels over a rectangle, as the user sees them.
    static std::vector<COLORREF> Shown(const RECT& r) {
        std::vector<COLORREF> pixels;
        TWindowDC screen(nullptr);
        for (int y = r.top; y < r.bottom; y += 3)
            for (int x = r.left; x < r.right; x += 3) pixels.push_back(GetPixel(screen.Get(), x, y));
        return pixels;
    }
    static bool TableShows(const std::vector<COLORREF>& pixels) {
        return std::find(pixels.begin(), pixels.end(), kTableBackground) != pixels.end();
    }

    // The client's log from a mark on (a length of the log).
    std::string LogSince(std::size_t mark) const {
        const std::string log = Client.Log();
        return mark < log.size() ? log.substr(mark) : std::string();
    }
    // The left button's messages in the client's log from a mark on.
    std::vector<std::string> ButtonMessagesSince(std::size_t mark) const {
        std::vector<std::string> found;
        std::istringstream lines(LogSince(mark));
        for (std::string line; std::getline(lines, line);)
            if (ButtonMessage(line)) found.push_back(line);
        return found;
    }
    // A move by the road onto another point of the table, once the client
    // logged it: whatever the table was sent before it, it has taken.
    ::testing::AssertionResult MoveOntoTable(TRoad road, POINT at, std::size_t mark) const {
        POINT client = at;
        ScreenToClient(table_, &client);
        const ::testing::AssertionResult moved = road == TRoad::Display ? DisplayMouseMove(at) : MouseMove(at);
        if (!moved) return moved;
        const std::string seen =
            "msg=WM_MOUSEMOVE(512) x=" + std::to_string(client.x) + " y=" + std::to_string(client.y);
        if (!WaitUntil([&] { return LogSince(mark).find(seen) != std::string::npos; }, 5000))
            return ::testing::AssertionFailure() << "the table never saw the mouse at " << client.x << "," << client.y
                                                 << ": " << LogSince(mark);
        return ::testing::AssertionSuccess();
    }

    HWND table_ = nullptr;
};

constexpr TRoad kRoads[] = {TRoad::Display, TRoad::SendInput};

// A press on a window of another program picks it, by either tool, made at
// the display or through SendInput, with or without a config and the hook
// library: the tool shows the window's details, and neither the press nor
// its release reaches the window: the client logs neither, the tool stays
// in front of it (the screen shows the tool where the two overlap), and
// the foreground stays with the tool.
TEST_P(PickingTools, APickShowsTheWindowAndNeverClicksIt) {
    KOVA_REQUIRE_DISPLAY_INPUT();
    OpenProgram();
    ASSERT_FALSE(HasFatalFailure());
    const RECT shared = ToolsOverTableCorner();
    for (const TTool& t : Tools()) {
        for (const TRoad road : kRoads) {
            SCOPED_TRACE(std::string(t.name) + ", the press " + RoadName(road));
            ASSERT_TRUE(StartPick(road, t));
            TCustomForm* tool = t.form();
            ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == tool->Handle(); }, 3000));
            ASSERT_TRUE(WaitUntil([&] { return !TableShows(Shown(shared)); }, 3000)) << "the tool is not over the table";
            const std::vector<COLORREF> toolShown = Shown(shared);
            const std::size_t mark = Client.Log().size();

            const POINT on = OnTable();
            ASSERT_TRUE(PickPress(road, on));
            EXPECT_TRUE(WaitUntil([&] { return t.picking() == 0; }, 3000)) << "the press did not end the pick";
            ASSERT_TRUE(MoveOntoTable(road, POINT{on.x + 7, on.y + 5}, mark));
            EXPECT_EQ(ButtonMessagesSince(mark), std::vector<std::string>{}) << "the table had the press";
            t.expectTable();
            EXPECT_EQ(GetForegroundWindow(), tool->Handle());
            PumpFor(200);
            EXPECT_EQ(Shown(shared), toolShown) << "the table came in front of the tool";
        }
    }
}

// "Click to Cancel": a real click on the tool's own select button while it
// picks ends the pick with nothing picked, and the click does not start it
// again; so does a press anywhere else on the tool. A tool closed while it
// picks (Alt+F4) picks no more: the next press is the table's.
TEST_P(PickingTools, APressOnTheToolItselfCancelsThePick) {
    KOVA_REQUIRE_DISPLAY_INPUT();
    OpenProgram();
    ASSERT_FALSE(HasFatalFailure());
    for (const TTool& t : Tools()) {
        for (const TRoad road : kRoads) {
            SCOPED_TRACE(std::string(t.name) + ", the press " + RoadName(road));
            ASSERT_TRUE(StartPick(road, t));
            TCustomForm* tool = t.form();
            // Its own button, pressed again.
            ASSERT_TRUE(PickPress(road, ButtonCentre(tool, t.button())));
            EXPECT_TRUE(WaitUntil([&] { return t.picking() == 0; }, 3000)) << "the click did not cancel";
            PumpFor(400);
            EXPECT_EQ(t.picking(), 0) << "the pick started again";
            EXPECT_FALSE(t.pickedAny()) << "the tool picked something";

            // One of its edits, pressed.
            ASSERT_TRUE(StartPick(road, t));
            RECT r{};
            GetWindowRect(t.edit()->Handle(), &r);
            ASSERT_TRUE(PickPress(road, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
            EXPECT_TRUE(WaitUntil([&] { return t.picking() == 0; }, 3000)) << "the press on the edit did not cancel";
            EXPECT_FALSE(t.pickedAny()) << "the tool picked something";

            // Closed while it picks: the next press anywhere is not the pick's.
            ASSERT_TRUE(StartPick(road, t));
            ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == tool->Handle(); }, 3000));
            ASSERT_TRUE(DisplayKey("alt+F4"));
            // Closed, and the keys' releases taken too.
            ASSERT_TRUE(WaitUntil(
                [&] { return !tool->Visible() && !(GetKeyState(VK_MENU) & 0x8000) && !(GetKeyState(VK_F4) & 0x8000); },
                3000))
                << "Alt+F4 did not close the tool";
            EXPECT_EQ(t.picking(), 0);
            const std::size_t mark = Client.Log().size();
            ASSERT_TRUE(ClickBy(road, OnTable()));
            EXPECT_TRUE(WaitUntil([&] { return ButtonMessagesSince(mark).size() == 2; }, 3000))
                << "the press after the tool closed did not reach the table: " << LogSince(mark);
            // The table came forward with its press, as for a user.
            ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == table_; }, 3000));
            EXPECT_FALSE(t.pickedAny()) << "the tool picked something";
        }
    }
}

// Escape ends a pick with nothing picked, wherever the keyboard is (the
// tool in front, or the main form): the next press at the display is no
// pick's, and reaches the table as any press does.
TEST_P(PickingTools, EscapeEndsThePickWithNothingPicked) {
    KOVA_REQUIRE_DISPLAY_INPUT();
    OpenProgram();
    ASSERT_FALSE(HasFatalFailure());
    for (const TTool& t : Tools()) {
        for (const bool toolInFront : {true, false}) {
            SCOPED_TRACE(std::string(t.name) + (toolInFront ? ", the tool in front" : ", the main form in front"));
            // Opened again from the main form: the table was pressed last.
            TCustomForm* tool = t.open();
            ASSERT_TRUE(StartPick(TRoad::Display, t));
            ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == tool->Handle(); }, 3000));
            if (!toolInFront) {
                SetForegroundWindow(form_->Handle());
                ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == form_->Handle(); }, 3000));
            }
            ASSERT_TRUE(DisplayKey("Escape"));
            EXPECT_TRUE(WaitUntil([&] { return t.picking() == 0; }, 3000)) << "Escape did not end the pick";
            const std::size_t mark = Client.Log().size();
            ASSERT_TRUE(ClickBy(TRoad::Display, OnTable()));
            EXPECT_TRUE(WaitUntil([&] { return ButtonMessagesSince(mark).size() == 2; }, 3000))
                << "the press after Escape did not reach the table: " << LogSince(mark);
            EXPECT_EQ(t.picking(), 0);
            EXPECT_FALSE(t.pickedAny()) << "the tool picked something";
        }
    }
}

// Both tools picking (a click on the second tool's button is a press that
// ends the first one's pick: here both picks start from their handlers):
// one press ends each by its own rule. On a table, both pick it and the
// table has neither press nor release; on the grabber, the grabber's pick
// is cancelled and the capture tool picks the grabber's window (a window
// like any other to it).
TEST_P(PickingTools, WithBothToolsPickingOnePressEndsEachByItsOwnRule) {
    KOVA_REQUIRE_DISPLAY_INPUT();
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
    for (const TRoad road : kRoads) {
        SCOPED_TRACE(std::string("the press ") + RoadName(road));
        grabber->TitleEdit->SetText("");
        startBoth();
        const std::size_t mark = Client.Log().size();
        const POINT on = OnTable();
        ASSERT_TRUE(PickPress(road, on));
        EXPECT_TRUE(WaitUntil([&] { return grabber->Picking == 0 && capture->Picking == 0; }, 3000));
        ASSERT_TRUE(MoveOntoTable(road, POINT{on.x + 7, on.y + 5}, mark));
        EXPECT_EQ(ButtonMessagesSince(mark), std::vector<std::string>{}) << "the table had the press";
        EXPECT_EQ(grabber->TitleEdit->Text(), kTableTitle);
        EXPECT_EQ(capture->SelectedWindow, table_);

        grabber->TitleEdit->SetText("");
        startBoth();
        ASSERT_TRUE(PickPress(road, ButtonCentre(grabber, grabber->SpeedButton1)));
        EXPECT_TRUE(WaitUntil([&] { return grabber->Picking == 0 && capture->Picking == 0; }, 3000));
        PumpFor(400);
        EXPECT_EQ(grabber->Picking, 0) << "the grabber's pick started again";
        EXPECT_EQ(grabber->TitleEdit->Text(), "") << "the grabber picked";
        EXPECT_EQ(capture->SelectedWindow, grabber->Handle());
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, PickingTools,
                         ::testing::Values(PickSetting{true, false}, PickSetting{false, false}, PickSetting{true, true},
                                           PickSetting{false, true}),
                         SettingName);

}  // namespace
