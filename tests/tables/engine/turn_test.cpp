// Turn detection, activation, the turn alert with its frame and sounds, the
// event macros and the information panel, against the simulated poker
// client: it switches a table's Fold button on and off and logs the clicks
// its tables receive; the test runs scans as the main window's timer would.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/displayinput.h"
#include "common/require.h"
#include "common/screen_testing.h"
#include "common/win32_testing.h"
#include "framework/dialogs.h"
#include "framework/forms.h"
#include "client_fixture.h"
#include "simclient_protocol.h"
#include "tables/engine/autoplace.h"
#include "tables/model/enginelog.h"
#include "tables/overlays/frameform.h"
#include "tables/overlays/hudtable.h"
#include "tables/logic/titleexpr.h"
#include "tables/logic/turnlogic.h"

namespace kova::tables {
namespace {

using namespace kova::test;
using namespace kova::tables::testing;

constexpr const char* kClient = "kovaturntest";
constexpr const char* kTableClass = "KovaTurnTable";



bool HasRect(HWND h, int l, int t, int w, int ht) {
    const RECT r = WindowRect(h);
    return r.left == l && r.top == t && r.right - r.left == w && r.bottom - r.top == ht;
}

// Slot i: normal (i * 430, 10) 400 x 300; activate (i * 430, 10) 480 x 360.
TSlotRec SlotAt(int i) { return TSlotRec{i * 430, 10, 400, 300, i * 430, 10, 480, 360}; }

class TurnTest : public ClientTest {
protected:
    TurnTest() : ClientTest(kClient, 120) {}  // about the timer's pace: a resized table has repainted

    void SetUp() override {
        ClientTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RunningConfig.Name = "Turn";
        TGroupRec g;
        g.Name = "G";
        g.ClassPattern = kTableClass;
        g.Title = Title("Table");
        g.AutoPlace = g.AutoSize = g.AutoActivate = g.ActivateSize = 1;
        g.Slots = {SlotAt(0), SlotAt(1), SlotAt(2)};
        RunningConfig.Groups = {g};
        // A generic room that reads the client's Fold button.
        TPokerRoom& room = PokerRooms[0];
        room.Name = "Generic";
        ReadsTheClientsFoldButton(room);
        ProgramFolder = dir_;
        EngineServices.SoundPlayer = [this](const std::string& file, bool loop) {
            sounds_.push_back(file.empty() ? "stop" : (loop ? "loop " : "once ") + std::filesystem::path(file).filename().string());
        };
    }

    void TearDown() override {
        ClientTest::TearDown();
        SetDialogResponder(nullptr);
    }

    HWND Open(int id, const char* pos = "1300,700") {
        return ClientTest::Open(id, kTableClass, "Table " + std::to_string(id), "384x262", pos);
    }

    bool InSlot(HWND h, int slot) {
        const TSlotRec s = SlotAt(slot);
        return HasRect(h, s.Left, s.Top, s.Width, s.Height);
    }
    bool InActivateRect(HWND h, int slot) {
        const TSlotRec s = SlotAt(slot);
        return HasRect(h, s.ActLeft, s.ActTop, s.ActWidth, s.ActHeight);
    }

    std::vector<std::string> sounds_;
};

// ---- turn detection and activation -----------------------------------------------------

TEST_F(TurnTest, TheFirstTurnIsActivatedEnlargedAndRaisedThenTheNextFollows) {
    EngineOptions.JumpMouse = true;
    HWND a = Open(1), b = Open(2);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(Scan());
    ASSERT_EQ(Tables.size(), 2u);
    const int slotA = TableOf(a)->Slot, slotB = TableOf(b)->Slot;
    ASSERT_TRUE(InSlot(a, slotA) && InSlot(b, slotB));
    EXPECT_EQ(ActiveTableWnd, 0u);

    SetCursorPos(5, 5);
    ASSERT_TRUE(Turn(2, true));
    ASSERT_TRUE(ScanUntil([&] { return ActiveTableWnd == reinterpret_cast<uintptr_t>(b); }));
    EXPECT_EQ(TableOf(b)->MyTurn, 1);
    EXPECT_TRUE(InActivateRect(b, slotB));
    EXPECT_TRUE(IsAbove(b, a));
    // The cursor jumped three quarters into the window as it was when activated.
    const TSlotRec s = SlotAt(slotB);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, s.Left + 3 * s.Width / 4);
    EXPECT_EQ(cursor.y, s.Top + 3 * s.Height / 4);
    EXPECT_TRUE(InSlot(a, slotA));

    // Table 1's turn begins later: table 2 stays activated while its turn lasts.
    ASSERT_TRUE(Turn(1, true));
    ASSERT_TRUE(ScanUntil([&] { return TableOf(a)->MyTurn == 1; }));
    EXPECT_EQ(ActiveTableWnd, reinterpret_cast<uintptr_t>(b));
    EXPECT_TRUE(InSlot(a, slotA));

    // Table 2's turn ends: it goes back to its slot and table 1 follows.
    ASSERT_TRUE(Turn(2, false));
    ASSERT_TRUE(ScanUntil([&] { return ActiveTableWnd == reinterpret_cast<uintptr_t>(a); }));
    EXPECT_EQ(TableOf(b)->MyTurn, 0);
    EXPECT_TRUE(InSlot(b, slotB));
    EXPECT_TRUE(InActivateRect(a, slotA));
    ASSERT_TRUE(Turn(1, false));
    ASSERT_TRUE(ScanUntil([&] { return ActiveTableWnd == 0; }));
    EXPECT_TRUE(InSlot(a, slotA));
}

TEST_F(TurnTest, CustomRoomsAndGroupsWithoutAutoActivateNeverHaveATurn) {
    struct Case {
        const char* name;
        const char* roomName;
        uint8_t autoActivate;
    };
    for (const Case& c : {Case{"custom room", "Custom", 1}, Case{"auto activate off", "Generic", 0}}) {
        SCOPED_TRACE(c.name);
        FreeAllTables();
        PokerRooms[0].Name = c.roomName;
        RunningConfig.Groups[0].AutoActivate = c.autoActivate;
        HWND a = Open(1);
        ASSERT_TRUE(a);
        ASSERT_TRUE(Turn(1, true));
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(Scan());
            PumpFor(30);
        }
        ASSERT_NE(TableOf(a), nullptr);
        EXPECT_EQ(TableOf(a)->MyTurn, 0);
        EXPECT_EQ(ActiveTableWnd, 0u);
        Command("close 1");
    }
}

TEST_F(TurnTest, SwitchingTurnDetectionOffReleasesTheActivatedTable) {
    HWND a = Open(1), b = Open(2);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(Turn(1, true));
    ASSERT_TRUE(ScanUntil([&] { return ActiveTableWnd == reinterpret_cast<uintptr_t>(a); }));
    // A refresh with turn detection off: the table is no longer held.
    RunningConfig.Groups[0].AutoActivate = 0;
    ASSERT_TRUE(Scan());
    EXPECT_EQ(ActiveTableWnd, 0u);
    RunningConfig.Groups[0].AutoActivate = 1;
    ASSERT_TRUE(Turn(1, false));
    ASSERT_TRUE(Turn(2, true));
    EXPECT_TRUE(ScanUntil([&] { return ActiveTableWnd == reinterpret_cast<uintptr_t>(b); }));
}

// ---- the alert, its frame and its sounds ----------------------------------------------------

TEST_F(TurnTest, TheAlertStepsThroughItsStagesTheFrameFollowsTheTable) {
    UserOptions.Frame = 1;
    UserOptions.Sound = 1;
    EngineServices.MakeFrame = MakeFrameOverlay;
    TPokerRoom& room = PokerRooms[0];
    room.FrameOn = 1;
    room.AlertSteps[0] = {0, 1, 0, 0, 1};
    room.AlertSteps[1] = {0, 0, 1, 0, 1};
    room.AlertSteps[2] = {0, 0, 1, 1, 1};
    room.AlertSteps[3] = {0, 0, 0, 1, 1};
    HWND a = Open(1);
    ASSERT_TRUE(a);
    ASSERT_TRUE(Scan());
    HWND frameWnd = OwnedWindow(a, "TFrameForm");
    ASSERT_TRUE(frameWnd) << "no frame owned by the table";
    auto* frame = dynamic_cast<TFrameForm*>(kova::TWinControl::FindControl(frameWnd));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->CurrentState(), 0);
    EXPECT_NE(GetWindowLongA(frameWnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);  // clicks pass through
    {
        const RECT fr = WindowRect(frameWnd), tr = WindowRect(a);
        EXPECT_TRUE(EqualRect(&fr, &tr));
    }

    ASSERT_TRUE(Turn(1, true));
    std::vector<int32_t> stages, colours;
    ASSERT_TRUE(ScanUntil([&] {
        if (!TableOf(a)->MyTurn) return false;
        stages.push_back(TableOf(a)->AlertStage);
        colours.push_back(frame->CurrentState());
        return TableOf(a)->AlertStage == 4 && stages.size() >= 6;
    })) << "turn " << int(TableOf(a)->MyTurn) << " stages " << ::testing::PrintToString(stages) << ::testing::PrintToString(colours) << " active " << (ActiveTableWnd != 0);
    // Green from the first alerted tick, amber, then red.
    EXPECT_EQ(stages.front(), 1);
    EXPECT_EQ(colours.front(), 1);
    EXPECT_NE(std::find(colours.begin(), colours.end(), 2), colours.end());
    EXPECT_EQ(colours.back(), 3);
    EXPECT_EQ(frame->LastDrawnColour(), RGB(190, 3, 3));
    EXPECT_EQ(sounds_, (std::vector<std::string>{"once Alert1.wav", "loop Alert1.wav"}));

    // The table moves: the frame follows it and draws again.
    const int32_t draws = frame->DrawCount();
    SetWindowPos(a, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    TableOf(a)->Dragging = 1;  // held by the user: placement waits
    ASSERT_TRUE(Scan());
    {
        const RECT fr = WindowRect(frameWnd), tr = WindowRect(a);
        EXPECT_TRUE(EqualRect(&fr, &tr));
        EXPECT_EQ(fr.left, 30);
    }
    EXPECT_GT(frame->DrawCount(), draws);
    // Nothing changed: nothing drawn.
    const int32_t still = frame->DrawCount();
    ASSERT_TRUE(Scan());
    EXPECT_EQ(frame->DrawCount(), still);
    TableOf(a)->Dragging = 0;

    // The turn ends: the looping sound stops and the frame is erased.
    ASSERT_TRUE(Turn(1, false));
    ASSERT_TRUE(ScanUntil([&] { return TableOf(a)->AlertStage == 0 && frame->CurrentState() == 0; }));
    EXPECT_EQ(sounds_.back(), "stop");

    // The frame goes with the table.
    ASSERT_TRUE(Command("close 1"));
    ASSERT_TRUE(Scan());
    EXPECT_TRUE(Tables.empty());
    EXPECT_FALSE(IsWindow(frameWnd));
}

TEST_F(TurnTest, TheAlertSoundIsPlayedFromTheProgramFolderAndAMissingFileDoesNoHarm) {
    std::vector<std::string> files;
    EngineServices.SoundPlayer = [&](const std::string& file, bool) { files.push_back(file); };
    PlayAlertSound(false);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], dir_ + "\\Alert1.wav");
    // The real player with no such file (and maybe no sound device): returns.
    EngineServices.SoundPlayer = nullptr;
    PlayAlertSound(false);
    PlayAlertSound(true);
    StopAlertSound();
    SUCCEED();
}

// ---- the panels and the frame on the screen ----------------------------------------------

std::string Hex(COLORREF c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// Every pixel the window is cut to shows on the screen what `expected` says
// it paints there.
template <class Expected>
::testing::AssertionResult ShowsWhole(HWND w, const TScreenPixels& screen, Expected expected) {
    const std::vector<RECT> rects = WindowRegionOnScreen(w);
    if (rects.empty()) return ::testing::AssertionFailure() << "nothing of it shows";
    size_t wrong = 0, all = 0;
    std::string first;
    for (const RECT& r : rects) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                ++all;
                const COLORREF seen = screen.At(x, y), own = expected(x, y);
                if (seen == own) continue;
                if (wrong++ == 0)
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") shows " + Hex(seen) + " for " + Hex(own);
            }
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " of its " << all << " pixels hidden or wrong, first " << first;
}

// A panel shows what it paints; a frame its colour all along its band.
::testing::AssertionResult PanelShows(HWND panel, const TScreenPixels& screen) {
    if (!panel) return ::testing::AssertionFailure() << "no panel";
    const TWindowPicture picture(panel);
    return ShowsWhole(panel, screen, [&](int x, int y) { return picture.At(x, y); });
}
::testing::AssertionResult FrameShows(HWND frame, COLORREF colour, const TScreenPixels& screen) {
    if (!frame) return ::testing::AssertionFailure() << "no frame";
    return ShowsWhole(frame, screen, [&](int, int) { return colour; });
}

// The turn goes from table to table, as at a session of several tables:
// each table comes forward in its turn (enlarged over its neighbour), and
// the screen shows its frame whole in green and every table's panel whole
// on top of it. Wine puts a table that comes forward above its panel and
// frame, which belong to another program.
TEST_F(TurnTest, EveryPanelAndTheTurnTablesFrameShowOnTopAsTheTurnMoves) {
    InstallTableOverlays();
    UserOptions.ShowHUD = 1;
    UserOptions.Frame = 1;
    TPokerRoom& room = PokerRooms[0];
    room.FrameOn = 1;
    room.AlertSteps[0] = {0, 1, 0, 0, 1};  // at once: brought forward, framed green
    room.AlertSteps[1] = {600, 0, 0, 0, 1};
    HWND tables[3] = {Open(1, "1300,700"), Open(2, "1300,640"), Open(3, "1300,580")};
    ASSERT_TRUE(tables[0] && tables[1] && tables[2]);
    ASSERT_TRUE(ScanUntil([&] {
        return Tables.size() == 3 && std::all_of(std::begin(tables), std::end(tables), [](HWND t) {
                   return OwnedWindow(t, "THUDTable", true) != nullptr;
               });
    }));
    const RECT area{0, 0, 3 * 430 + 100, 400};
    std::string why;
    auto allShow = [&](HWND turn) {
        if (ActiveTableWnd != reinterpret_cast<uintptr_t>(turn)) {
            why = "the table is not activated";
            return false;
        }
        const TScreenPixels screen(area);
        ::testing::AssertionResult r = FrameShows(OwnedWindow(turn, "TFrameForm", true), RGB(30, 150, 20), screen);
        if (!r) {
            why = "its frame: " + std::string(r.message());
            return false;
        }
        for (int k = 0; k < 3; ++k) {
            r = PanelShows(OwnedWindow(tables[k], "THUDTable", true), screen);
            if (!r) {
                why = "the panel of table " + std::to_string(k + 1) + ": " + r.message();
                return false;
            }
        }
        return true;
    };
    for (int id : {1, 2, 3, 1}) {
        SCOPED_TRACE("turn at table " + std::to_string(id));
        HWND turn = tables[id - 1];
        ASSERT_TRUE(Turn(id, true));
        EXPECT_TRUE(ScanUntil([&] { return allShow(turn); })) << why;
        // And so it stays while the turn lasts.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(Scan());
            PumpFor(scanPeriodMs_);
        }
        EXPECT_TRUE(allShow(turn)) << why;
        ASSERT_TRUE(Turn(id, false));
        ASSERT_TRUE(ScanUntil([&] { return ActiveTableWnd == 0; }));
    }
}

// A table the user clicks comes forward, and its panel with it.
TEST_F(TurnTest, ATableTheUserClicksComesForwardWithItsPanelOnTop) {
    InstallTableOverlays();
    UserOptions.ShowHUD = 1;
    RunningConfig.Groups[0].AutoActivate = 0;
    HWND tables[2] = {Open(1, "1300,700"), Open(2, "1300,640")};
    ASSERT_TRUE(tables[0] && tables[1]);
    ASSERT_TRUE(ScanUntil([&] {
        return Tables.size() == 2 && OwnedWindow(tables[0], "THUDTable", true) && OwnedWindow(tables[1], "THUDTable", true);
    }));
    const RECT area{0, 0, 2 * 430 + 100, 400};
    std::string why;
    auto panelsShow = [&] {
        const TScreenPixels screen(area);
        for (int k = 0; k < 2; ++k) {
            ::testing::AssertionResult r = PanelShows(OwnedWindow(tables[k], "THUDTable", true), screen);
            if (!r) {
                why = "the panel of table " + std::to_string(k + 1) + ": " + r.message();
                return false;
            }
        }
        return true;
    };
    for (int id : {2, 1, 2}) {
        SCOPED_TRACE("click on table " + std::to_string(id));
        HWND t = tables[id - 1];
        const RECT r = WindowRect(t);
        ASSERT_TRUE(MouseClick(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == t; }));
        EXPECT_TRUE(ScanUntil(panelsShow)) << why;
    }
}

// A window that lies over a table covers the table's panel and frame on
// the screen, also when they are made or shown while it lies there (Wine's
// display puts a window that appears above all others, whatever the window
// order says), and they show again where it no longer lies. The pointer on
// that window does not bring the turn table over it.
TEST_F(TurnTest, AWindowOverATableCoversThePanelAndFrameMadeWhileItLiesThere) {
    InstallTableOverlays();
    UserOptions.ShowHUD = 0;
    UserOptions.Frame = 1;
    TPokerRoom& room = PokerRooms[0];
    room.FrameOn = 1;
    room.AlertSteps[0] = {0, 0, 0, 0, 1};  // framed green at once, not brought forward
    HWND t = Open(1, "1300,700");
    ASSERT_TRUE(t);
    ASSERT_TRUE(ScanUntil([&] { return Tables.size() == 1 && InSlot(t, 0); }));
    // The pointer away from the table: a table under it comes forward.
    ASSERT_TRUE(MouseMove(POINT{1800, 1000}));
    // A window of the program over the table's top, where the labels are.
    const RECT table = WindowRect(t);
    kova::TForm* tool = kova::TCustomForm::Create<kova::TForm>(nullptr);
    tool->SetBorderStyle(kova::bsNone);
    tool->SetBounds(table.left + 40, table.top - 5, 320, 150);
    tool->SetColor(RGB(200, 60, 200));
    tool->Show();
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == tool->Handle(); }, 3000));
    // Panel and frame made now, under it.
    UserOptions.ShowHUD = 1;
    ASSERT_TRUE(Turn(1, true));
    HWND panel = nullptr, frame = nullptr;
    ASSERT_TRUE(ScanUntil([&] {
        panel = OwnedWindow(t, "THUDTable", true);
        frame = OwnedWindow(t, "TFrameForm", true);
        return panel && frame;
    }));
    const RECT toolRect = WindowRect(tool->Handle());
    std::string why;
    auto right = [&] {
        const TScreenPixels screen(RECT{0, 0, 1000, 500});
        const TWindowPicture own(tool->Handle());
        ::testing::AssertionResult r =
            ShowsWhole(tool->Handle(), screen, [&](int x, int y) { return own.At(x, y); });
        if (!r) return why = "the window over the table: " + std::string(r.message()), false;
        if (!(r = PanelShows(panel, screen))) return why = "the panel: " + std::string(r.message()), false;
        if (!(r = FrameShows(frame, RGB(30, 150, 20), screen))) return why = "the frame: " + std::string(r.message()), false;
        return true;
    };
    EXPECT_TRUE(ScanUntil(right)) << why;
    // Labels lie under the window: the panel shows none of them there.
    const auto under = [&] {
        for (const RECT& r : WindowRegionOnScreen(panel)) {
            RECT both{};
            if (IntersectRect(&both, &r, &toolRect)) return true;
        }
        return false;
    };
    EXPECT_FALSE(under());
    // The pointer on the window, inside the turn table's rectangle: the
    // table does not come over the window (a click there is the window's).
    ASSERT_TRUE(MouseMove(POINT{(toolRect.left + toolRect.right) / 2, toolRect.bottom - 20}));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Scan());
        PumpFor(scanPeriodMs_);
    }
    {
        const TScreenPixels screen(RECT{0, 0, 1000, 500});
        const TWindowPicture own(tool->Handle());
        EXPECT_TRUE(ShowsWhole(tool->Handle(), screen, [&](int x, int y) { return own.At(x, y); }))
            << "the window with the pointer on it";
    }
    EXPECT_FALSE(under());
    ASSERT_TRUE(MouseMove(POINT{1800, 1000}));
    // The window goes: the panel shows whole again.
    tool->Hide();
    EXPECT_TRUE(ScanUntil([&] { return under() && PanelShows(panel, TScreenPixels(RECT{0, 0, 1000, 500})); }))
        << "the labels under the window's place show again";
    tool->Free();
}

// A table's pixel read while a window lies over it is the table's own, or
// unreadable (which changes no turn), never the colour of whatever else:
// under Wine another program's window cannot be painted into a bitmap (the
// paint reports success and paints nothing), and read that way the pixel
// was black.
TEST_F(TurnTest, ACoveredTablesPixelIsItsOwnOrUnreadable) {
    HWND t = Open(1, "1300,700");
    ASSERT_TRUE(t);
    ASSERT_TRUE(ScanUntil([&] { return Tables.size() == 1 && InSlot(t, 0); }));
    TPokerTable& table = *Tables[0];
    const COLORREF own = table.GetPixel(60, 60);
    ASSERT_NE(own, CLR_INVALID);
    POINT at{60 + table.BorderX, 60 + table.CaptionY};
    ClientToScreen(t, &at);
    kova::TForm* cover = kova::TCustomForm::Create<kova::TForm>(nullptr);
    cover->SetBorderStyle(kova::bsNone);
    cover->SetBounds(at.x - 30, at.y - 30, 120, 90);
    cover->SetColor(RGB(200, 60, 200));
    cover->Show();
    PumpFor(200);
    const COLORREF read = table.GetPixel(60, 60);
    EXPECT_TRUE(read == own || read == CLR_INVALID) << "read " << Hex(read) << ", the table's own " << Hex(own);
    cover->Free();
}

// The frame lets every click through to the table, on its band as inside
// it, for a press at the display as for injected input.
TEST_F(TurnTest, ClicksOnTheTurnFramesBandReachTheTable) {
    InstallTableOverlays();
    UserOptions.Frame = 1;
    TPokerRoom& room = PokerRooms[0];
    room.FrameOn = 1;
    room.AlertSteps[0] = {0, 0, 0, 0, 1};  // framed green at once, not brought forward
    HWND t = Open(1, "1300,700");
    ASSERT_TRUE(t);
    ASSERT_TRUE(Scan());
    ASSERT_TRUE(Turn(1, true));
    HWND frame = nullptr;
    ASSERT_TRUE(ScanUntil([&] {
        frame = OwnedWindow(t, "TFrameForm", true);
        return frame && FrameShows(frame, RGB(30, 150, 20), TScreenPixels(WindowRect(t)));
    }));
    RECT client{};
    GetClientRect(t, &client);
    POINT origin{0, 0};
    ClientToScreen(t, &origin);
    OffsetRect(&client, origin.x, origin.y);
    const std::vector<RECT> band = WindowRegionOnScreen(frame);
    auto onBand = [&](POINT p) {
        return PtInRect(&client, p) && std::any_of(band.begin(), band.end(), [&](const RECT& b) { return PtInRect(&b, p) != 0; });
    };
    // From an edge of the client area inwards, the first point on the band.
    auto bandPoint = [&](POINT from, POINT step) {
        for (int i = 0; i < 40; ++i, from.x += step.x, from.y += step.y)
            if (onBand(from)) return from;
        return POINT{-1, -1};
    };
    const int midX = (client.left + client.right) / 2, midY = (client.top + client.bottom) / 2;
    struct Case {
        const char* where;
        POINT at;
        bool display;
    };
    const Case cases[] = {
        {"left band, at the display", bandPoint({client.left, midY - 20}, {1, 0}), true},
        {"bottom band, at the display", bandPoint({midX - 30, client.bottom - 1}, {0, -1}), true},
        {"right band, injected", bandPoint({client.right - 1, midY + 20}, {-1, 0}), false},
        {"bottom band, injected", bandPoint({midX + 30, client.bottom - 1}, {0, -1}), false},
        {"inside the frame, at the display", {midX - 60, midY - 40}, true},
        {"inside the frame, injected", {midX + 60, midY + 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_GE(c.at.x, 0) << "no point of the band over the table's client area";
        if (c.display) {
            if (!DisplayInputUnavailable().empty()) continue;
            ASSERT_TRUE(DisplayRawMouse({{c.at, TMouseAction::Move}, {c.at, TMouseAction::Down}, {c.at, TMouseAction::Up}}));
        } else {
            ASSERT_TRUE(SendRawMouse({{MOUSEEVENTF_LEFTDOWN, c.at}, {MOUSEEVENTF_LEFTUP, c.at}}));
        }
        const std::string down = "table=1 msg=WM_LBUTTONDOWN(513) x=" + std::to_string(c.at.x - origin.x) +
                                 " y=" + std::to_string(c.at.y - origin.y);
        const std::string up = "table=1 msg=WM_LBUTTONUP(514) x=" + std::to_string(c.at.x - origin.x) +
                               " y=" + std::to_string(c.at.y - origin.y);
        EXPECT_TRUE(WaitUntil([&] { return ClientLogged(down) == 1 && ClientLogged(up) == 1; }, 3000)) << ClientLog();
        ASSERT_TRUE(Scan());
    }
}

// A label dragged by the user's hand: the panel keeps its look all the way
// (the table shows round its labels, never the panel's own colour), and
// the label shows whole where it is let go.
TEST_F(TurnTest, APanelLabelDraggedByTheUserKeepsThePanelsLook) {
    KOVA_REQUIRE_DISPLAY_INPUT();
    InstallTableOverlays();
    UserOptions.ShowHUD = 1;
    RunningConfig.Groups[0].AutoActivate = 0;
    HWND t = Open(1, "1300,700");
    ASSERT_TRUE(t);
    HWND panelWnd = nullptr;
    ASSERT_TRUE(ScanUntil([&] { return (panelWnd = OwnedWindow(t, "THUDTable", true)) != nullptr; }));
    auto* panel = dynamic_cast<THUDTable*>(kova::TWinControl::FindControl(panelWnd));
    ASSERT_NE(panel, nullptr);
    kova::TLabel* id = panel->LabelNamed("IDTable");
    ASSERT_NE(id, nullptr);
    const RECT window = WindowRect(t);
    ASSERT_TRUE(ScanUntil([&] { return PanelShows(panelWnd, TScreenPixels(window)); }));
    const COLORREF own = kova::ColorToRGB(panel->Color());
    auto ownShows = [&] {
        const TScreenPixels screen(window);
        size_t n = 0;
        for (int y = window.top; y < window.bottom; ++y)
            for (int x = window.left; x < window.right; ++x)
                if (screen.At(x, y) == own) ++n;
        return n;
    };
    const int left0 = id->Left(), top0 = id->Top();
    const POINT start = id->ClientToScreen(POINT{4, 4});
    ASSERT_TRUE(DisplayMouseMove(start, panelWnd));
    ASSERT_TRUE(DisplayMouseDown(start, panelWnd));
    EXPECT_TRUE(panel->Dragging());
    for (int step = 1; step <= 4; ++step) {
        const POINT at{start.x + 12 * step, start.y + 9 * step};
        ASSERT_TRUE(DisplayMouse({{at, TMouseAction::Move}}, panelWnd));
        PumpFor(60);
        EXPECT_EQ(ownShows(), 0u) << "pixels of the panel's own colour during the drag, step " << step;
    }
    const POINT end{start.x + 48, start.y + 36};
    ASSERT_TRUE(DisplayMouseUp(end, panelWnd));
    EXPECT_FALSE(panel->Dragging());
    EXPECT_EQ(id->Left(), left0 + 48);
    EXPECT_EQ(id->Top(), top0 + 36);
    EXPECT_EQ(ownShows(), 0u);
    EXPECT_TRUE(ScanUntil([&] { return PanelShows(panelWnd, TScreenPixels(window)); }));
}

// The label menu's "Font" opens the system's font dialog on the font the
// label is drawn in (its face as the dialog lists it, its style and size),
// and the label's box follows the font chosen there.
TEST_F(TurnTest, ThePanelsFontDialogOpensOnTheLabelsFontAndTheLabelFollowsTheChoice) {
    InstallTableOverlays();
    UserOptions.ShowHUD = 1;
    RunningConfig.Groups[0].AutoActivate = 0;
    HWND t = Open(1, "1300,700");
    ASSERT_TRUE(t);
    HWND panelWnd = nullptr;
    ASSERT_TRUE(ScanUntil([&] { return (panelWnd = OwnedWindow(t, "THUDTable", true)) != nullptr; }));
    auto* panel = dynamic_cast<THUDTable*>(kova::TWinControl::FindControl(panelWnd));
    ASSERT_NE(panel, nullptr);
    kova::TLabel* id = panel->LabelNamed("IDTable");
    ASSERT_NE(id, nullptr);
    // The menu is answered with its "Font" item; the font dialog is the
    // system's own, answered as a user does.
    kova::SetDialogResponder([](const kova::TDialogRequest& r) {
        kova::TDialogAnswer ans;
        if (r.kind != kova::TDialogKind::Popup) {
            ans.handled = false;
            return ans;
        }
        ans.result = kova::mrOk;
        ans.item = r.menu->FindItem("Font");
        return ans;
    });
    auto openFont = [&] {
        const int x = id->Left() + 2, y = id->Top() + 2;
        SendMessageA(panelWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
        SendMessageA(panelWnd, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
    };
    auto textSize = [&](HFONT font) {
        kova::TMemoryDC dc(nullptr);
        kova::TSelection selected(dc.Get(), font);
        SIZE size{};
        GetTextExtentPoint32A(dc.Get(), id->Caption().c_str(), static_cast<int>(id->Caption().size()), &size);
        return size;
    };
    auto item = [](HWND dialog, int control) {
        char text[LF_FACESIZE] = {};
        GetDlgItemTextA(dialog, control, text, sizeof text);
        return std::string(text);
    };
    // cmb1, cmb2 and cmb3 of the system's font dialog: face, style, size.
    constexpr int kFace = 0x470, kStyle = 0x471, kSize = 0x472;
    std::string face, style, size;
    // Answered from the dialog's own modal loop once it shows painted;
    // closed with Cancel if the answer did not close it.
    bool answered = false;
    const DWORD start = GetTickCount();
    std::function<void()> poll = [&] {
        HWND dialog = FindProcessWindow(GetCurrentProcessId(), "#32770");
        if (!dialog || !IsWindowVisible(dialog) || !PaintedWhole(dialog)) {
            if (GetTickCount() - start < 15000) RunLater(poll, 30);
            return;
        }
        answered = true;
        face = item(dialog, kFace);
        style = item(dialog, kStyle);
        size = item(dialog, kSize);
        // The size 20 clicked in the size list.
        COMBOBOXINFO sizes{};
        sizes.cbSize = sizeof sizes;
        ASSERT_TRUE(GetComboBoxInfo(GetDlgItem(dialog, kSize), &sizes));
        const LRESULT row = SendMessageA(sizes.hwndList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>("20"));
        ASSERT_NE(row, LB_ERR);
        SendMessageA(sizes.hwndList, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
        RECT itemRect{};
        SendMessageA(sizes.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&itemRect));
        MapWindowPoints(sizes.hwndList, nullptr, reinterpret_cast<POINT*>(&itemRect), 2);
        EXPECT_TRUE(MouseClick(POINT{(itemRect.left + itemRect.right) / 2, (itemRect.top + itemRect.bottom) / 2},
                               sizes.hwndList));
        RECT ok{};
        GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
        EXPECT_TRUE(MouseClick(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2}, GetDlgItem(dialog, IDOK)));
        RunLater([dialog] {
            if (IsWindow(dialog)) PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }, 20000);
    };
    RunLater(poll, 30);
    openFont();
    ASSERT_TRUE(answered) << "no font dialog showed";
    EXPECT_EQ(style, "Bold");
    EXPECT_EQ(size, "12");
    // The face shown draws the label's text as the label's own font does.
    {
        kova::TFont shown;
        shown.SetName(face);
        shown.SetSize(12);
        shown.SetStyle(kova::fsBold);
        kova::TFont own;
        own.SetName("MS Sans Serif");
        own.SetSize(12);
        own.SetStyle(kova::fsBold);
        const SIZE a = textSize(shown.Handle()), b = textSize(own.Handle());
        EXPECT_TRUE(a.cx == b.cx && a.cy == b.cy) << "the dialog showed \"" << face << "\", " << a.cx << " x " << a.cy
                                                  << " where the label's text is " << b.cx << " x " << b.cy;
    }
    EXPECT_EQ(id->Font()->Size(), 20);
    EXPECT_EQ(id->Font()->Name(), face);
    // The label's box is its text's in the new font, and shows whole.
    const SIZE text = textSize(id->Font()->Handle());
    EXPECT_EQ(id->Width(), text.cx);
    EXPECT_EQ(id->Height(), text.cy);
    EXPECT_TRUE(ScanUntil([&] { return PanelShows(panelWnd, TScreenPixels(WindowRect(t))); }));
}

// The panel's session numbers stand apart on the screen however many
// digits they have (each label's text set after the label was placed), and
// nothing of the panel lies on the table's title.
TEST_F(TurnTest, ThePanelsNumbersStandApartAndTheTitleStaysUncovered) {
    InstallTableOverlays();
    UserOptions.ShowHUD = 1;
    RunningConfig.Groups[0].AutoActivate = 0;
    for (int32_t seen : {0, 12, 998}) {
        SCOPED_TRACE("tables seen before: " + std::to_string(seen));
        FreeAllTables();
        SessionStats.TablesSeen = seen;
        HWND t = Open(1);
        ASSERT_TRUE(t);
        HWND panelWnd = nullptr;
        ASSERT_TRUE(ScanUntil([&] { return (panelWnd = OwnedWindow(t, "THUDTable", true)) != nullptr; }));
        auto* panel = dynamic_cast<THUDTable*>(kova::TWinControl::FindControl(panelWnd));
        ASSERT_NE(panel, nullptr);
        const RECT window = WindowRect(t);
        POINT client{0, 0};
        ClientToScreen(t, &client);
        RECT clientRect{};
        GetClientRect(t, &clientRect);
        ASSERT_TRUE(ScanUntil([&] { return PanelShows(panelWnd, TScreenPixels(window)); }));
        const TScreenPixels screen(window);

        // Along the labels' row: each number in a run of its own between
        // stretches of the table.
        std::vector<POINT> centres;
        for (const char* name : {"IDTable", "PlayedNow", "PlayedTotal"}) {
            kova::TLabel* l = panel->LabelNamed(name);
            ASSERT_NE(l, nullptr) << name;
            const RECT b = l->BoundsRect();
            centres.push_back(POINT{window.left + (b.left + b.right) / 2, window.top + (b.top + b.bottom) / 2});
        }
        EXPECT_EQ(panel->LabelNamed("IDTable")->Caption(), " " + std::to_string(seen + 1) + " ");
        EXPECT_EQ(panel->LabelNamed("PlayedTotal")->Caption(), " " + std::to_string(seen + 1) + " ");
        const int y = centres[0].y;
        std::vector<int> runOf(static_cast<size_t>(window.right - window.left), -1);
        int runs = 0;
        for (int x = client.x; x < client.x + clientRect.right; ++x) {
            if (screen.At(x, y) == kova::sim::kTableColour) continue;
            if (x == client.x || screen.At(x - 1, y) == kova::sim::kTableColour) ++runs;
            runOf[static_cast<size_t>(x - window.left)] = runs;
        }
        const int first = runOf[static_cast<size_t>(centres[0].x - window.left)];
        const int second = runOf[static_cast<size_t>(centres[1].x - window.left)];
        const int third = runOf[static_cast<size_t>(centres[2].x - window.left)];
        EXPECT_TRUE(first > 0 && first < second && second < third)
            << "runs of the three numbers along y = " << y << ": " << first << ", " << second << ", " << third;

        // The title bar as it shows with the panel and without it.
        const RECT title{window.left, window.top, window.right, client.y};
        ASSERT_GT(title.bottom, title.top);
        const TScreenPixels withPanel(title);
        UserOptions.ShowHUD = 0;
        ASSERT_TRUE(Scan());
        EXPECT_FALSE(IsWindow(panelWnd));
        PumpFor(200);
        const TScreenPixels without(title);
        int differ = 0;
        for (int yy = title.top; yy < title.bottom; ++yy)
            for (int x = title.left; x < title.right; ++x)
                if (withPanel.At(x, yy) != without.At(x, yy)) ++differ;
        EXPECT_EQ(differ, 0) << "pixels of the title bar covered by the panel";
        UserOptions.ShowHUD = 1;
        ASSERT_TRUE(Command("close 1"));
    }
}

// ---- event macros --------------------------------------------------------------------------

TEST_F(TurnTest, EventMacrosClickOnTurnEveryFifthTickAndOnColourEveryTick) {
    TPokerRoom& room = PokerRooms[0];
    // Event 0 (time bank): on the turn, at once, at (100, 50) of 1000 x 1000.
    TEventMacro& onTurn = room.EventMacros[0];
    onTurn.Enabled = onTurn.OnTurn = 1;
    onTurn.ScaleRef = {1000, 1000, 0, 0};
    onTurn.Click = TMacroClick{0, 100, 50, 0, 0};  // stored disabled: the macro clicks all the same
    // Event 3 (bet pot): when the Fold button's colour shows, at (900, 100).
    TEventMacro& onColour = room.EventMacros[3];
    onColour.Enabled = onColour.OnColour = 1;
    onColour.ScaleRef = {1000, 1000, 0, 0};
    onColour.Point = room.FoldPoint;
    onColour.Colour = room.FoldColour;
    onColour.Tolerance = 8;
    onColour.Click = TMacroClick{1, 900, 100, 0, 0};
    EngineOptions.EventTimeBank = true;
    EngineOptions.EventBetPot = true;
    RunningConfig.Groups[0].AutoSize = 0;  // the client size stays 384 x 262
    HWND a = Open(1);
    ASSERT_TRUE(a);
    ASSERT_TRUE(Scan());
    ASSERT_TRUE(Turn(1, true));
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Scan());
        PumpFor(20);
    }
    ASSERT_TRUE(WaitUntil([&] { return kova::sim::LeftClicksInLog(ClientLog()).size() >= 2; }, 3000)) << ClientLog();
    PumpFor(200);
    RECT client{};
    GetClientRect(a, &client);
    auto at = [&](int x, int y) {
        return std::make_pair(RoundHalfEven(x * client.right / 1000.0), RoundHalfEven(y * client.bottom / 1000.0));
    };
    std::vector<std::pair<int, int>> seen;
    for (const kova::sim::LoggedClick& c : kova::sim::LeftClicksInLog(ClientLog())) seen.emplace_back(c.x, c.y);
    EXPECT_NE(std::find(seen.begin(), seen.end(), at(100, 50)), seen.end()) << ClientLog();
    EXPECT_NE(std::find(seen.begin(), seen.end(), at(900, 100)), seen.end()) << ClientLog();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), at(100, 50)), 1);  // once per turn
    EXPECT_EQ(room.EventMacros[0].Click.Enabled, 0);  // the room record is left as stored
    ASSERT_GE(synthetic_.size(), 4u);
    EXPECT_EQ(synthetic_[0], 1);
    EXPECT_EQ(synthetic_[1], 0);
}

// ---- the information panel ------------------------------------------------------------------

TEST_F(TurnTest, EachTableHasItsPanelThatFollowsItAndGoesWithIt) {
    InstallTableOverlays();
    UserOptions.ShowHUD = 1;
    HWND a = Open(1);
    ASSERT_TRUE(a);
    ASSERT_TRUE(Scan());
    ASSERT_TRUE(Scan());
    HWND panelWnd = OwnedWindow(a, "THUDTable");
    ASSERT_TRUE(panelWnd) << "no panel owned by the table";
    auto* panel = dynamic_cast<THUDTable*>(kova::TWinControl::FindControl(panelWnd));
    ASSERT_NE(panel, nullptr);
    // Over the table, shaped to its labels and logo.
    {
        const RECT pr = WindowRect(panelWnd), tr = WindowRect(a);
        EXPECT_TRUE(EqualRect(&pr, &tr));
    }
    kova::TLabel* id = panel->LabelNamed("IDTable");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->Caption(), " 1 ");
    ASSERT_NE(panel->LabelNamed("PlayedNow"), nullptr);
    EXPECT_EQ(panel->LabelNamed("PlayedNow")->Caption(), " 1 ");
    // Each label's text was set after it was made (and it sized itself to
    // it): the panel's region shows every label whole.
    for (const char* name : {"IDTable", "PlayedNow", "PlayedTotal"}) {
        kova::TLabel* l = panel->LabelNamed(name);
        ASSERT_NE(l, nullptr) << name;
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(GetWindowRgn(panelWnd, region), ERROR);
        const RECT bounds = l->BoundsRect();
        EXPECT_TRUE(RectInRegion(region, &bounds) && PtInRegion(region, bounds.right - 1, bounds.bottom - 1) &&
                    PtInRegion(region, bounds.left, bounds.top))
            << name << " is cut by the panel's region";
        DeleteObject(region);
    }
    EXPECT_EQ(panel->LabelNamed("Timer"), nullptr);
    EXPECT_FALSE(panel->Timer1->Enabled());
    EXPECT_TRUE(panel->TableID1->Enabled());
    EXPECT_TRUE(panel->TableID1->Checked());

    // The panel lies over the table: its turn is still seen.
    ASSERT_TRUE(Turn(1, true));
    EXPECT_TRUE(ScanUntil([&] { return ActiveTableWnd == reinterpret_cast<uintptr_t>(a); }));
    ASSERT_TRUE(Turn(1, false));
    EXPECT_TRUE(ScanUntil([&] { return ActiveTableWnd == 0; }));

    // The table moves (by the user): the panel follows.
    TableOf(a)->Dragging = 1;
    SetWindowPos(a, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(Scan());
    {
        const RECT pr = WindowRect(panelWnd), tr = WindowRect(a);
        EXPECT_TRUE(EqualRect(&pr, &tr));
    }
    TableOf(a)->Dragging = 0;

    // The panel goes with the table.
    ASSERT_TRUE(Command("close 1"));
    ASSERT_TRUE(Scan());
    EXPECT_TRUE(Tables.empty());
    EXPECT_FALSE(IsWindow(panelWnd));
}

TEST_F(TurnTest, PanelLabelsAreDraggedRestyledHiddenAndTheirLayoutSavedAndLoaded) {
    InstallTableOverlays();
    UserOptions.ShowHUD = 1;
    HWND a = Open(1);
    ASSERT_TRUE(a);
    ASSERT_TRUE(Scan());
    HWND panelWnd = OwnedWindow(a, "THUDTable");
    ASSERT_TRUE(panelWnd);
    auto* panel = dynamic_cast<THUDTable*>(kova::TWinControl::FindControl(panelWnd));
    ASSERT_NE(panel, nullptr);
    kova::TLabel* id = panel->LabelNamed("IDTable");
    ASSERT_NE(id, nullptr);
    const std::string layoutFile = dir_ + "\\Layouts\\LayTurnG.ini";
    EXPECT_EQ(TableOf(a)->LayoutFile, layoutFile);

    // Drag: press on the label, move the cursor by (30, 20), release.
    const int x0 = id->Left() + 3, y0 = id->Top() + 3;
    const POINT start = id->ClientToScreen(POINT{3, 3});
    const int left0 = id->Left(), top0 = id->Top();
    auto moveCursor = [](int x, int y) {
        SetCursorPos(x, y);
        return WaitUntil([&] {
            POINT p{};
            GetCursorPos(&p);
            return p.x == x && p.y == y;
        }, 2000);
    };
    ASSERT_TRUE(moveCursor(start.x, start.y));
    SendMessageA(panelWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, y0));
    EXPECT_TRUE(panel->Dragging());
    ASSERT_TRUE(moveCursor(start.x + 30, start.y + 20));
    SendMessageA(panelWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x0 + 30, y0 + 20));
    SendMessageA(panelWnd, WM_LBUTTONUP, 0, MAKELPARAM(x0 + 30, y0 + 20));
    ClipCursor(nullptr);
    EXPECT_FALSE(panel->Dragging());
    EXPECT_EQ(id->Left(), left0 + 30);
    EXPECT_EQ(id->Top(), top0 + 20);

    // The label menu: font and background through the dialogs.
    std::vector<kova::TDialogKind> asked;
    std::string choose;
    kova::SetDialogResponder([&](const kova::TDialogRequest& r) {
        asked.push_back(r.kind);
        kova::TDialogAnswer ans;
        ans.result = kova::mrOk;
        if (r.kind == kova::TDialogKind::Popup) ans.item = r.menu->FindItem(choose);
        if (r.kind == kova::TDialogKind::Font) {
            ans.fontName = "Arial";
            ans.fontSize = 16;
            ans.fontColor = kova::clYellow;
            ans.fontStyle = kova::fsItalic;
        }
        if (r.kind == kova::TDialogKind::Color) ans.color = static_cast<kova::TColor>(RGB(10, 20, 30));
        if (r.kind == kova::TDialogKind::Open || r.kind == kova::TDialogKind::Save) {
            EXPECT_EQ(r.initialDir, dir_ + "\\Layouts\\");
            ans.fileName = dir_ + "\\Layouts\\Other.ini";
        }
        return ans;
    });
    auto rightClickLabel = [&](const std::string& item) {
        choose = item;
        const int x = id->Left() + 2, y = id->Top() + 2;
        SendMessageA(panelWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
        SendMessageA(panelWnd, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
    };
    rightClickLabel("Font");
    EXPECT_EQ(id->Font()->Name(), "Arial");
    EXPECT_EQ(id->Font()->Size(), 16);
    rightClickLabel("Background");
    EXPECT_EQ(kova::ColorToRGB(id->Color()), RGB(10, 20, 30));
    EXPECT_EQ(asked, (std::vector<kova::TDialogKind>{kova::TDialogKind::Popup, kova::TDialogKind::Font,
                                                      kova::TDialogKind::Popup, kova::TDialogKind::Color}));
    EXPECT_TRUE(panel->Background1->Enabled());
    rightClickLabel("Transparent");
    EXPECT_TRUE(id->Transparent());
    EXPECT_FALSE(panel->Background1->Enabled());
    // A transparent label shows the table through the panel's key colour.
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(panelWnd, &key, &alpha, &flags));
    EXPECT_NE(flags & LWA_COLORKEY, 0u);
    EXPECT_EQ(key, RGB(255, 255, 0));
    rightClickLabel("Transparent");
    EXPECT_FALSE(id->Transparent());
    EXPECT_EQ(GetWindowLongA(panelWnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);

    // The field menu from the logo: hide the table number.
    auto clickLogo = [&](const std::string& item) {
        choose = item;
        const int x = panel->LogoImage->Left() + 2, y = panel->LogoImage->Top() + 2;
        SendMessageA(panelWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(panelWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    clickLogo("Table ID");
    EXPECT_FALSE(id->Visible());
    EXPECT_FALSE(panel->TableID1->Checked());

    // Save the layout to the table's own file, spoil the label, load it back.
    clickLogo("Save Layout");
    ASSERT_TRUE(std::filesystem::exists(layoutFile));
    const int savedLeft = id->Left();
    id->SetLeft(savedLeft + 50);
    id->SetVisible(true);
    id->Font()->SetName("Courier New");
    panel->LoadLayout(layoutFile);
    EXPECT_EQ(id->Left(), savedLeft);
    EXPECT_FALSE(id->Visible());
    EXPECT_EQ(id->Font()->Name(), "Arial");
    // Save As and Load Layout go through the file dialogs.
    clickLogo("Save As...");
    EXPECT_TRUE(std::filesystem::exists(dir_ + "\\Layouts\\Other.ini"));
    id->SetLeft(savedLeft + 70);
    clickLogo("Load Layout");
    EXPECT_EQ(id->Left(), savedLeft);

    // A new table of the same group starts with the saved layout.
    HWND b = Open(2, "900,700");
    ASSERT_TRUE(b);
    ASSERT_TRUE(Scan());
    HWND panelB = OwnedWindow(b, "THUDTable");
    ASSERT_TRUE(panelB);
    auto* other = dynamic_cast<THUDTable*>(kova::TWinControl::FindControl(panelB));
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other->LabelNamed("IDTable"), nullptr);
    EXPECT_EQ(other->LabelNamed("IDTable")->Left(), savedLeft);
    EXPECT_FALSE(other->LabelNamed("IDTable")->Visible());
    EXPECT_FALSE(other->TableID1->Checked());

    // With the option off the panels go.
    UserOptions.ShowHUD = 0;
    ASSERT_TRUE(Scan());
    EXPECT_FALSE(IsWindow(panelWnd));
    EXPECT_FALSE(IsWindow(panelB));
}

}  // namespace
}  // namespace kova::tables
