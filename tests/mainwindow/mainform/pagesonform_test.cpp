// The main form's pages as a user meets them: every page laid out with
// nothing under anything else and every caption whole, the pages and the
// registration groups named as the program names them, the two room pages'
// hotkey combos in step, the registration pages' edits and boxes reaching
// the lobbies of the simulated client at the next tick while a config runs,
// the PokerStars level clock switched on from its page and kept, and the
// window always on a screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/require.h"
#include "framework/extctrls.h"
#include "mainwindow/mainformtesting.h"
#include "simclient_protocol.h"
#include "clients/clients_protocol.h"
#include "tables/files/placeconfig_file.h"
#include "tables/model/engineservices.h"
#include "tables/model/variables.h"

namespace {

using namespace kova;
using namespace kova::test;
namespace t = kova::tables;

constexpr const char* kClient = "kovapagestest";

class PagesOnTheMainForm : public MainFormTesting {
protected:
    // A config whose one group takes no window: a Start succeeds and the
    // scan runs, collecting only the lobbies.
    void WriteConfig() {
        t::TPlaceConfig c;
        c.Name = "Lobbies";
        t::TGroupRec g;
        g.Name = "Nothing";
        g.ClassPattern = "NoSuchClassAnywhere";
        g.Title.Text = "Nothing";
        g.Title.Operand1 = "Nothing";
        g.Slots = {t::TSlotRec{0, 0, 300, 200, 0, 0, 300, 200}};
        c.Groups = {g};
        ASSERT_TRUE(t::WritePlaceConfig(Path("PlaceConfig.cnfg"), t::TConfigFileHeader{}, 0, {c}));
    }

    // The config running at a fast tick beside a simulated lobby, the page's
    // edits typed first and its registrator started.
    void RunLobby(const std::string& lobby, const std::vector<std::pair<const char*, const char*>>& edits,
                  const char* startButton) {
        WriteConfig();
        Open();
        ASSERT_TRUE(Client.Start(kClient, Path("client.log")));
        ASSERT_NE(Client.Send(lobby), 0);
        Type("ScanningPeriodEdit", "50");
        Tick(Form()->AutoCloseCB, true);
        for (const auto& [edit, text] : edits) Type(edit, text);
        Click(Form()->StartConfigBtn);
        Click(startButton);
    }

    // The sheets of a page control, each shown in turn by a click on its tab.
    std::vector<TTabSheet*> Sheets(TPageControl* pages) {
        std::vector<TTabSheet*> sheets;
        for (int i = 0; i < pages->PageCount(); ++i) sheets.push_back(pages->Pages(i));
        return sheets;
    }
};

// ---- layout ----------------------------------------------------------------------------------

// The width of a text in the control's font, as the system draws it.
int TextWidth(TControl* c, const std::string& text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, c->Font()->Handle());
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;  // an accelerator's mark takes no room
        shown += text[i];
    }
    SIZE size{};
    GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

// What the caption needs beside its text: the box of a check box or radio
// button, the frame of a button, the corners of a group box's caption.
int CaptionRoom(TControl* c) {
    if (dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c)) return GetSystemMetrics(SM_CXMENUCHECK) + 6;
    if (dynamic_cast<TButton*>(c)) return 8;
    if (dynamic_cast<TGroupBox*>(c)) return 16;
    if (dynamic_cast<TPanel*>(c)) return 4;
    return 0;
}

bool HasCaption(TControl* c) {
    return dynamic_cast<TLabel*>(c) || dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c) ||
           dynamic_cast<TButton*>(c) || dynamic_cast<TGroupBox*>(c) || dynamic_cast<TPanel*>(c);
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Every visible control under `parent`: no two siblings overlap (a group box
// and what lies within it aside; the sheets of a page control take turns),
// and every caption fits its control.
void CheckLayout(TWinControl* parent, std::vector<std::string>& faults) {
    std::vector<TControl*> shown;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c->Visible() && !dynamic_cast<TTabSheet*>(c)) shown.push_back(c);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        TControl* a = shown[i];
        const RECT ra = a->BoundsRect();
        if (HasCaption(a) && !a->Caption().empty()) {
            const int need = TextWidth(a, a->Caption()) + CaptionRoom(a);
            if (need > a->Width())
                faults.push_back(a->Name() + " \"" + a->Caption() + "\" needs " + std::to_string(need) + " of " +
                                 std::to_string(a->Width()));
        }
        for (size_t j = i + 1; j < shown.size(); ++j) {
            TControl* b = shown[j];
            const RECT rb = b->BoundsRect();
            RECT both{};
            if (!IntersectRect(&both, &ra, &rb)) continue;
            if ((dynamic_cast<TGroupBox*>(a) && Inside(rb, ra)) || (dynamic_cast<TGroupBox*>(b) && Inside(ra, rb)))
                continue;
            auto text = [](const RECT& r) {
                return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) +
                       "," + std::to_string(r.bottom) + ")";
            };
            faults.push_back(a->Name() + " " + text(ra) + " overlaps " + b->Name() + " " + text(rb) + " on " +
                             parent->Name());
        }
    }
    for (TControl* c : shown)
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            // A page control's pages are checked when shown.
            if (dynamic_cast<TPageControl*>(w)) continue;
            CheckLayout(w, faults);
        }
}

TEST_F(PagesOnTheMainForm, EveryPageIsLaidOutWithoutOverlapsAndEveryCaptionFits) {
    WriteUserIni();
    WriteConfig();  // with a slot: the slot editor shows a row under its column heads
    Open();
    std::vector<std::string> faults;
    CheckLayout(Form(), faults);
    // Every page of every page control, shown as the user shows it.
    std::vector<TPageControl*> controls{Form()->PageControl1};
    for (size_t k = 0; k < controls.size(); ++k) {
        for (TTabSheet* sheet : Sheets(controls[k])) {
            if (sheet->TabIndex() < 0) continue;  // a tab the room editor keeps hidden
            ShowPage(controls[k], sheet);
            PumpMessages();
            CheckLayout(sheet, faults);
            for (int i = 0; i < sheet->ControlCount(); ++i)
                if (auto* nested = dynamic_cast<TPageControl*>(sheet->Controls(i))) controls.push_back(nested);
        }
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// ---- pages and captions ---------------------------------------------------------------------

TEST_F(PagesOnTheMainForm, PagesAndRegistrationGroupsCarryTheirNames) {
    Open();
    std::vector<std::string> tabs;
    for (TTabSheet* s : Sheets(Form()->PageControl1)) tabs.push_back(s->Caption());
    EXPECT_EQ(tabs, (std::vector<std::string>{" Welcome ", " AutoPlace ", "Custom Poker Room", " Poker Room ",
                                              "Common Settings"}));
    struct Caption {
        const char* control;
        const char* caption;
    };
    const Caption captions[] = {
        {"SNGGroupBox", " SNG Auto-Registrator "},
        {"SNGGroupBoxFTP", " SNG Auto-Registrator "},
        {"AutoCloseCB", "Automatically close all popups"},
        {"WithoutBuyInCB", "Without Buy-In dialog"},
        {"SendToBottomCB", "Send to bottom PokerStars lobby"},
        {"ClickSNGtabCB", "Allways click SNG tab"},
        {"AutoCloseTourCB", "Automatically close finished tournaments after "},
        {"StatusSNGL", "Current Status:"},
        {"StatusSNG", "Stopped"},
        {"AdvAR_Btn", "Advanced Auto-Registrator"},
        {"TimerEnabledCB", "Timer Enabled"},
        {"YesWaitListCB", "Automatically clicks \"Yes\" on the \"Seat Available\" pop-up"},
        {"MaxWaitListCB", "Maximum number of tables:"},
        {"NoWaitListCB", "Automatically click \"No\" if over maximum"},
        {"AutoCloseCBFTP", "Automatically close all popups"},
        {"StatusSNGFTP", "Stopped"},
    };
    for (const Caption& c : captions) {
        TControl* control = Find<TControl>(c.control);
        if (control) {
            EXPECT_EQ(control->Caption(), c.caption) << c.control;
        }
    }
    auto items = [&](const char* group) {
        std::vector<std::string> v;
        if (auto* g = Find<TRadioGroup>(group))
            for (int i = 0; i < g->Items()->Count(); ++i) v.push_back(g->Items()->Strings(i));
        return v;
    };
    EXPECT_EQ(items("RGPokerStarsN"), (std::vector<std::string>{"PokerStars 6", "PokerStars 7"}));
    EXPECT_EQ(items("RGSNG"), (std::vector<std::string>{"Sit And Go", "Spin And Go"}));
    EXPECT_EQ(Find<TRadioGroup>("RGSNG")->ItemIndex(), 0);
    // The start values a first run shows (no "startup.ini": its defaults).
    EXPECT_TRUE(Form()->AutoCloseCB->Checked());
    EXPECT_TRUE(Form()->SendToBottomCB->Checked());
    EXPECT_EQ(Form()->CurTourEdit->Text(), "8");
    EXPECT_EQ(Form()->TotalTourEdit->Text(), "16");
    EXPECT_EQ(Form()->MaxTourEdit->Text(), "1");
    EXPECT_EQ(Form()->MaxRegEditFTP->Text(), "1");
}

// Hotkeys 9 and 10 are edited on both registration pages: an edit on one
// shows on the other at once.
TEST_F(PagesOnTheMainForm, TheHotKeyCombosOfBothRegistrationPagesStayInStep) {
    Open();
    struct Pair {
        const char* edited;
        const char* other;
        const char* item;
    };
    const Pair pairs[] = {
        {"ComboBox17", "ComboBox21", "Ctrl"},   // start modifier, PokerStars page
        {"ComboBox22", "ComboBox18", "F5"},     // start key, Full Tilt page
        {"ComboBox23", "ComboBox19", "Alt"},    // stop modifier, Full Tilt page
        {"ComboBox20", "ComboBox24", "F6"},     // stop key, PokerStars page
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.edited);
        Choose(p.edited, p.item);
        EXPECT_EQ(Find<TComboBox>(p.other)->Text(), p.item);
    }
    EXPECT_EQ(t::UserOptions.Bindings[8].Modifier, 17);
    EXPECT_EQ(t::UserOptions.Bindings[8].Key, 0x74);
    EXPECT_EQ(t::UserOptions.Bindings[9].Modifier, 18);
    EXPECT_EQ(t::UserOptions.Bindings[9].Key, 0x75);
    // A key let go in a key combo likewise.
    ReleaseKey(Find<TComboBox>("ComboBox24"), 'K');
    EXPECT_EQ(Find<TComboBox>("ComboBox20")->Text(), "K");
}

// ---- the registration pages reach the lobbies --------------------------------------------

// What is typed on the Full Tilt page is what its lobby registers: as
// many as the session allows up to the lobby's rows, also with "Max 1
// register", and a change while it runs counts from the next tick.
TEST_F(PagesOnTheMainForm, TheFullTiltPageSetsWhatItsLobbyRegisters) {
    KOVA_REQUIRE_SIMCLIENT();
    RunLobby("ftp-lobby rows=6",
             {{"CurTourEditFTP", "2"}, {"TotalTourEditFTP", "16"}, {"MaxTourEditFTP", "3"}, {"MaxRegEditFTP", "1"}},
             "StartSNGBtnFTP");
    ASSERT_FALSE(HasFatalFailure());
    auto registered = [&] {
        return __builtin_popcountll(
            static_cast<unsigned long long>(Client.Send("ftp-state") & ~kova::sim::kFullTiltStateBase));
    };
    ASSERT_TRUE(WaitUntil([&] { return registered() == 2; }, 40000)) << registered();
    WaitUntil([] { return false; }, 3000);
    EXPECT_EQ(registered(), 2) << "not the two the session allows";

    // One row of the lobby: one is unregistered.
    Type("MaxTourEditFTP", "1");
    EXPECT_TRUE(WaitUntil([&] { return registered() == 1; }, 40000)) << registered();
    Click("StopSngBtnFTP");
}

// The Full Tilt lobby answers the registration pop-ups and goes to the
// bottom by the Full Tilt page's boxes, whatever the PokerStars page's say.
TEST_F(PagesOnTheMainForm, TheFullTiltLobbyFollowsItsOwnPagesBoxes) {
    KOVA_REQUIRE_SIMCLIENT();
    WriteConfig();
    Open();
    ASSERT_TRUE(Client.Start(kClient, Path("client.log")));
    HWND lobby = reinterpret_cast<HWND>(Client.Send("ftp-lobby rows=4 pos=300,200"));
    ASSERT_NE(lobby, nullptr);
    Type("ScanningPeriodEdit", "50");
    for (auto [edit, text] : {std::pair{"CurTourEditFTP", "8"}, {"TotalTourEditFTP", "16"}, {"MaxTourEditFTP", "4"},
                              {"MaxRegEditFTP", "4"}})
        Type(edit, text);
    Click(Form()->StartConfigBtn);
    ASSERT_TRUE(WaitUntil([] { return !t::Lobbies.empty(); }, 5000)) << "the lobby was not collected";

    // Pop-ups, with the registrator stopped: only the Full Tilt box counts.
    struct Case {
        bool fullTilt, pokerStars, answered;
    };
    for (const Case c : {Case{false, true, false}, Case{true, false, true}}) {
        SCOPED_TRACE(c.fullTilt);
        Tick(Form()->AutoCloseCBFTP, c.fullTilt);
        Tick(Form()->AutoCloseCB, c.pokerStars);
        HWND dialog = reinterpret_cast<HWND>(Client.Send("ftp-dialog"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(WaitUntil([&] { return !IsWindow(dialog); }, 1500), c.answered);
        if (IsWindow(dialog)) PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 3000));
    }

    // Sent to the bottom while it registers: a window of another program
    // that it lay over comes above it, by the Full Tilt box alone.
    HWND other = OpenFramedWindow("KovaOtherProgram", "Other", RECT{250, 150, 650, 450});
    ASSERT_NE(other, nullptr);
    const auto lobbyAbove = [&] {
        for (HWND h = GetWindow(lobby, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT))
            if (h == other) return true;
        return false;
    };
    for (const Case c : {Case{false, true, false}, Case{true, false, true}}) {
        SCOPED_TRACE(c.fullTilt);
        Tick(Form()->SendToBottomCBFTP, c.fullTilt);
        Tick(Form()->SendToBottomCB, c.pokerStars);
        SetWindowPos(lobby, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_TRUE(WaitUntil(lobbyAbove, 3000));
        const std::size_t rowsBefore = Client.Logged("ftp select row");
        Click("StartSNGBtnFTP");
        // Its dialogs bring it up again now and then: whether it went down
        // at all while it registered is what tells.
        bool wentDown = false;
        ASSERT_TRUE(WaitUntil(
            [&] {
                wentDown = wentDown || !lobbyAbove();
                return Client.Logged("ftp select row") > rowsBefore;
            },
            20000))
            << "no row was selected";
        WaitUntil(
            [&] {
                wentDown = wentDown || !lobbyAbove();
                return false;
            },
            1500);
        EXPECT_EQ(wentDown, c.answered) << "the lobby went to the bottom by the wrong box";
        Click("StopSngBtnFTP");
    }
}

// The Full Tilt page and the PokerStars hand-history folder are there again
// after a restart, also on a first run (no "user.ini"), in "startup.ini".
TEST_F(PagesOnTheMainForm, TheFullTiltPageAndThePokerStarsFolderAreKeptBetweenRuns) {
    Open();
    ShowPage("RoomOptionsSheet");
    ShowPage(Find<TPageControl>("PageControl2"), Find<TTabSheet>("FullTiltSheet"));
    const std::pair<const char*, const char*> edits[] = {
        {"CurTourEditFTP", "3"}, {"TotalTourEditFTP", "20"}, {"MaxTourEditFTP", "5"},
        {"MaxRegEditFTP", "2"},  {"CloseTimeEditFTP", "7"},  {"DirectoryPokerStarsHH", "D:\\Hands\\Stars"},
    };
    for (const auto& [edit, text] : edits) Type(edit, text);
    Tick(Form()->AutoCloseCBFTP, false);
    Tick(Form()->SendToBottomCBFTP, false);
    Tick(Form()->AutoCloseTourCBFTP, true);

    Restart();
    const auto& ftp = t::EngineOptions.FullTilt;
    for (const auto& [edit, text] : edits) EXPECT_EQ(Find<TEdit>(edit)->Text(), text) << edit;
    EXPECT_FALSE(Form()->AutoCloseCBFTP->Checked());
    EXPECT_FALSE(Form()->SendToBottomCBFTP->Checked());
    EXPECT_TRUE(Form()->AutoCloseTourCBFTP->Checked());
    EXPECT_EQ(ftp.CurTourEditFTP, "3");
    EXPECT_EQ(ftp.MaxRegEditFTP, "2");
    EXPECT_FALSE(ftp.AutoClosePopups);
    EXPECT_TRUE(ftp.AutoCloseTour);
    EXPECT_EQ(ftp.CloseTimeTour, 7);
    EXPECT_EQ(t::EngineOptions.PokerStars.HHDir, "D:\\Hands\\Stars");

    std::ifstream in(Path("startup.ini"), std::ios::binary);
    std::stringstream ini;
    ini << in.rdbuf();
    const std::string text = ini.str();
    EXPECT_NE(text.find("[PokerStars]\r\nHHDir=D:\\Hands\\Stars\r\n"), std::string::npos) << text;
    const std::size_t ftpAt = text.find("[FullTilt]\r\nCurTournament=3\r\nTotalTournament=20\r\nMaxTournament=5\r\n"
                                        "MaxRegister=2\r\nAutoClosePopup=0\r\nSendToBottom=0\r\nAutoCloseTour=1\r\n"
                                        "CloseTimeTour=7\r\n");
    EXPECT_NE(ftpAt, std::string::npos) << text;
    EXPECT_GT(ftpAt, text.find("SNG_Spin=")) << "the Full Tilt keys come after all the others";
}

// The PokerStars page's kept-open count changed while the lobby runs takes
// effect at the next tick.
TEST_F(PagesOnTheMainForm, ThePokerStarsPageCountsWhileTheLobbyRuns) {
    KOVA_REQUIRE_SIMCLIENT();
    RunLobby("pslobby rows=6", {{"CurTourEdit", "1"}, {"TotalTourEdit", "16"}, {"MaxTourEdit", "4"}}, "StartSNGBtn");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitUntil([&] { return Client.Logged("pslobby register row=") >= 1; }, 40000));
    WaitUntil([] { return false; }, 3000);
    EXPECT_EQ(Client.Logged("pslobby register row="), 1u);

    Type("CurTourEdit", "2");
    EXPECT_TRUE(WaitUntil([&] { return Client.Logged("pslobby register row=") >= 2; }, 40000));
    Click("StopSngBtn");
}

// The hand-history folder typed or chosen on the PokerStars page reaches
// the running tables at the next tick.
TEST_F(PagesOnTheMainForm, ThePokerStarsFolderReachesRunningTables) {
    WriteConfig();
    Open();
    Click(Form()->StartConfigBtn);
    ASSERT_EQ(t::ScanPaused, 0);
    Type("DirectoryPokerStarsHH", "D:\\hands");
    EXPECT_TRUE(WaitUntil([] { return t::EngineOptions.PokerStars.HHDir == "D:\\hands"; }, 3000));
    OnOtherDialog = [](const TDialogRequest&) {
        TDialogAnswer a;
        a.result = mrOk;
        a.folder = "E:\\chosen";
        return a;
    };
    Click("DirPokerStarsHH");
    EXPECT_EQ(Form()->DirectoryPokerStarsHH->Text(), "E:\\chosen");
    EXPECT_EQ(t::EngineOptions.PokerStars.HHDir, "E:\\chosen");
}

// Text that is no number in the registration edits reaches the lobby as
// its own defaults: keep 8 open, 16 in all, from 4 lobby rows.
TEST_F(PagesOnTheMainForm, EditsThatAreNoNumbersGiveTheLobbyItsDefaults) {
    WriteConfig();
    Open();
    Click(Form()->StartConfigBtn);
    for (const char* edit : {"CurTourEdit", "TotalTourEdit", "MaxTourEdit"}) Type(edit, "x");
    const auto& ps = t::EngineOptions.PokerStars;
    EXPECT_TRUE(WaitUntil([&] { return ps.KeepOpen == 8 && ps.TotalTournaments == 16 && ps.LobbyRows == 4; }, 3000))
        << ps.KeepOpen << " " << ps.TotalTournaments << " " << ps.LobbyRows;
    Type("MaxTourEdit", "3");
    EXPECT_TRUE(WaitUntil([&] { return ps.LobbyRows == 3; }, 3000));
}

// "Timer Enabled" switches the level clock on, at once and after a restart.
TEST_F(PagesOnTheMainForm, TheLevelClockIsSwitchedOnFromThePageAndKept) {
    WriteUserIni();
    Open();
    EXPECT_FALSE(Form()->TimerEnabledCB->Checked());
    EXPECT_FALSE(t::EngineOptions.PokerStars.TimerEnabled);
    Tick(Form()->TimerEnabledCB, true);
    EXPECT_TRUE(t::EngineOptions.PokerStars.TimerEnabled);
    EXPECT_TRUE(Form()->TimerPS->Enabled());
    Restart();
    EXPECT_TRUE(Form()->TimerEnabledCB->Checked());
    EXPECT_TRUE(t::EngineOptions.PokerStars.TimerEnabled);
    std::ifstream in(Path("startup.ini"));
    std::stringstream ini;
    ini << in.rdbuf();
    EXPECT_NE(ini.str().find("TimerEnabled=1"), std::string::npos) << ini.str();
}

// ---- the window on a screen ---------------------------------------------------------------

TEST_F(PagesOnTheMainForm, APositionOffEveryScreenIsMovedOntoTheWorkArea) {
    struct Case {
        int left, top;
    };
    for (const Case c : {Case{5000, 100}, Case{-3000, 40}, Case{100, 4000}, Case{1290, 20}}) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        WriteText(Path("startup.ini"),
                  "[Common]\r\nLeft=" + std::to_string(c.left) + "\r\nTop=" + std::to_string(c.top) + "\r\n");
        Open();
        RECT r{};
        GetWindowRect(Form()->Handle(), &r);
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        GetMonitorInfoA(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi);
        const RECT work = mi.rcWork;
        EXPECT_GE(r.left, work.left);
        EXPECT_GE(r.top, work.top);
        // Wholly on the work area where it fits.
        if (r.right - r.left <= work.right - work.left) {
            EXPECT_LE(r.right, work.right);
        }
        if (r.bottom - r.top <= work.bottom - work.top) {
            EXPECT_LE(r.bottom, work.bottom);
        }
        CloseForm();
        t::ResetEngine();
    }
}

}  // namespace
