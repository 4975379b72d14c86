// The Common Settings page on the real main form: the hotkey rows show
// "user.ini", edit the bindings and re-register them with the window
// system, WM_HOTKEY runs hotkeys 3 to 10 (also from a real key press), and
// the options the engine reads follow their controls at once, down to the
// panels and frames of the simulated client's table while a config runs.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "common/require.h"
#include "common/screen_testing.h"
#include "framework/portable/scope.h"
#include "mainwindow/mainformtesting.h"
#include "portable/skinart.h"
#include "skin/core/skinstate.h"
#include "mainwindow/settings/logic/settingsmodel.h"
#include "tables/engine/autoplace.h"
#include "tables/engine/engine_testing.h"
#include "tables/engine/pokertable.h"
#include "tables/files/userini.h"
#include "tables/overlays/frameform.h"

namespace {

using namespace kova;
using namespace kova::test;
namespace t = kova::tables;
namespace st = kova::mainwindow::settings;

constexpr const char* kTableClass = "KovaSettingsTable";

void PutBinding(Bytes& user, int k, int32_t modifier, int32_t key, const std::string& name = "") {
    const size_t at = 8 + 60 * static_cast<size_t>(k);
    PokeI32(user, at + 52, modifier);
    PokeI32(user, at + 56, key);
    if (!name.empty()) PokeShort(user, at + 4, name);
}

int32_t I32At(const Bytes& b, size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// Whether another window could take the combination now (it is free).
bool CombinationFree(UINT modifiers, UINT key) {
    HWND probe = CreateWindowExA(0, "STATIC", "probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    const bool free = RegisterHotKey(probe, 0x7001, modifiers, key) != FALSE;
    if (free) UnregisterHotKey(probe, 0x7001);
    DestroyWindow(probe);
    return free;
}

class CommonSettings : public MainFormTesting {
protected:
    TComboBox* Combo(const std::string& name) { return Find<TComboBox>(name); }
    TEdit* Edit(const std::string& name) { return Find<TEdit>(name); }
    ATOM Id(int n) { return form_->Settings().HotKeys().Id(n); }
    void HotKey(int n) { SendMessageA(form_->Handle(), WM_HOTKEY, Id(n), 0); }

    // The skin chosen by its name, as the system menu's skin items choose
    // it; returns once the change and its fade are over and the form has
    // painted.
    void SkinAs(const std::string& name) {
        skin::TsSkinManager* manager = form_->sSkinManager1;
        manager->SetSkinName(name);
        ASSERT_TRUE(WaitUntil([] {
            return skin::SkinState.SkinChanging == 0 && skin::SkinState.FormAnimating == 0 &&
                   !skin::SkinState.SkinChangeAnimating;
        }, 5000)) << "the skin change to " << name << " did not end";
        ASSERT_EQ(manager->SkinName(), name);
        PumpFor(150);
    }
};

// The colour that covers most of a window on the screen (`around`: of
// the two pixels wide frame just outside it instead).
COLORREF CommonestColour(HWND w, bool around = false) {
    RECT r{};
    GetWindowRect(w, &r);
    RECT area = r;
    if (around) InflateRect(&area, 2, 2);
    const TScreenPixels shot(area);
    std::map<COLORREF, int> count;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            if (inside != around) ++count[shot.At(x, y)];
        }
    COLORREF best = CLR_INVALID;
    int most = 0;
    for (const auto& [colour, n] : count)
        if (n > most) best = colour, most = n;
    return best;
}

std::string Rgb(COLORREF c) {
    return "(" + std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," + std::to_string(GetBValue(c)) +
           ")";
}

TEST_F(CommonSettings, UserIniFillsTheRowsRegistersThreeToElevenAndCloseSavesAndReleases) {
    Bytes user = UserIniFile(0, 0, 0);
    PutBinding(user, 0, 17, VK_F1);             // scroll to next: Ctrl+F1 (hook input, not registered)
    PutBinding(user, 2, 18, VK_F7);             // minimise all: Alt+F7
    PutBinding(user, 7, 16, VK_F8);             // manual shift: Shift+F8
    PutBinding(user, 10, 16, 'C', "Fold it");  // shared 1
    PutBinding(user, 11, 0, 2);                 // shared 2: the right button, kept as its release
    WriteFile(Path("user.ini"), user);
    Open();
    Messages.clear();  // no config yet: said so

    EXPECT_EQ(Combo("ComboBox1")->Text(), "Ctrl");
    EXPECT_EQ(Combo("ComboBox2")->Text(), "F1");
    EXPECT_EQ(Combo("ComboBox5")->Text(), "Alt");
    EXPECT_EQ(Combo("ComboBox6")->Text(), "F7");
    EXPECT_EQ(Combo("ComboBox15")->Text(), "Shift");
    EXPECT_EQ(Combo("ComboBox16")->Text(), "F8");
    EXPECT_EQ(Combo("ComboBox3")->Text(), "None");  // a row without a binding
    EXPECT_EQ(Combo("Combo1")->Text(), "Shift");
    EXPECT_EQ(Combo("Combo2")->Text(), "C");
    EXPECT_EQ(Combo("Combo4")->Text(), "RButtonUp");
    EXPECT_EQ(Edit("ActioHKEdit1")->Text(), "Fold it");
    // A binding without a name shows its row's first one, and keeps none.
    EXPECT_EQ(Edit("ActioHKEdit2")->Text(), "Call");
    EXPECT_EQ(st::BindingName(t::UserOptions.Bindings[11]), "");
    EXPECT_TRUE(Messages.empty());

    auto& keys = form_->Settings().HotKeys();
    EXPECT_FALSE(keys.Registered(1));
    EXPECT_TRUE(keys.Registered(3));
    EXPECT_TRUE(keys.Registered(8));
    EXPECT_TRUE(keys.Registered(11));  // F11, always
    EXPECT_FALSE(keys.Registered(4));  // no key: left unregistered
    EXPECT_FALSE(CombinationFree(MOD_ALT, VK_F7));
    EXPECT_FALSE(CombinationFree(MOD_SHIFT, VK_F8));
    EXPECT_TRUE(CombinationFree(MOD_CONTROL, VK_F1));

    form_->Close();
    EXPECT_TRUE(CombinationFree(MOD_ALT, VK_F7));
    EXPECT_TRUE(CombinationFree(MOD_SHIFT, VK_F8));
    EXPECT_TRUE(CombinationFree(0, VK_F11));
    const Bytes written = ReadFile(Path("user.ini"));
    ASSERT_EQ(written.size(), 1212u);
    EXPECT_EQ(I32At(written, 8 + 60 * 2 + 52), 18);
    EXPECT_EQ(I32At(written, 8 + 60 * 2 + 56), VK_F7);
    EXPECT_EQ(I32At(written, 8 + 60 * 11 + 56), 11);
    EXPECT_EQ(written[8 + 60 * 10 + 4], 7);  // "Fold it"
    EXPECT_EQ(written[8 + 60 * 11 + 4], 0);
}

// The page's check boxes look drawn on its sheet: what shows of a box
// beside its glyph and caption is the sheet, in the light and the dark
// built-in skin and in a dark skin put in the skins folder, each chosen
// while the page shows.
TEST_F(CommonSettings, ItsCheckBoxesLookDrawnOnTheSheetInEverySkin) {
    // A dark skin of a user's: a window and a sheet of two greens.
    skinart::Palette moss = skinart::kSlate;
    moss.name = "Moss";
    moss.window = 0x223426;
    moss.panel = 0x283E2D;
    const std::filesystem::path folder = std::filesystem::path("C:\\Skins") / moss.name;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    skinart::WriteSkin(moss, folder);
    const TScopeExit removeSkin([&] { std::filesystem::remove_all(folder, ec); });

    WriteUserIni();
    Open();
    // The page's boxes, and the PokerStars sheet's "Timer Enabled" on the
    // Poker Room page, a sheet inside a sheet.
    const struct {
        const char* Page;
        const char* Sheet;  // the page's sheet, or a sheet on it
        std::vector<const char*> Boxes;
    } sheets[] = {
        {"CommonSheet", "CommonSheet", {"JumpMouseCB", "LBTNMouseActCB", "AutoRunCB", "MinimizeCB"}},
        {"RoomOptionsSheet", "PokerStarsSheet", {"TimerEnabledCB"}},
    };
    for (const char* skinName : {"Slate (internal)", "Moss", "Linen (internal)", "Slate (internal)"}) {
        SCOPED_TRACE(skinName);
        for (const auto& s : sheets) {
            SCOPED_TRACE(s.Sheet);
            ShowPage(s.Page);
            if (std::string(s.Sheet) != s.Page) ShowPage(Find<TPageControl>("PageControl2"), Find<TTabSheet>(s.Sheet));
            // The skin chosen while the page shows.
            SkinAs(skinName);
            for (const char* box : s.Boxes) {
                SCOPED_TRACE(box);
                HWND w = Find<TWinControl>(box)->Handle();
                EXPECT_EQ(Rgb(CommonestColour(w)), Rgb(CommonestColour(w, true))) << "the sheet round it";
            }
        }
    }
}

TEST_F(CommonSettings, RowEditsChangeTheBindingsReRegisterAndAreSaved) {
    WriteFile(Path("user.ini"), UserIniFile(0, 0, 0));
    Open();
    Messages.clear();  // no config yet: said so
    // Row 3 (minimise all): Alt, then F9 picked from the list.
    Choose(Combo("ComboBox5"), "Alt");
    Choose(Combo("ComboBox6"), "F9");
    EXPECT_EQ(t::UserOptions.Bindings[2].Modifier, 18);
    EXPECT_EQ(t::UserOptions.Bindings[2].Key, VK_F9);
    EXPECT_TRUE(form_->Settings().HotKeys().Registered(3));
    EXPECT_FALSE(CombinationFree(MOD_ALT, VK_F9));
    // The modifier changed again: the old combination is free at once.
    Choose(Combo("ComboBox5"), "Ctrl");
    EXPECT_TRUE(CombinationFree(MOD_ALT, VK_F9));
    EXPECT_FALSE(CombinationFree(MOD_CONTROL, VK_F9));

    // Row 4 by pressing the key in its combo: the combo names it.
    ReleaseKey(Combo("ComboBox8"), VK_F10);
    EXPECT_EQ(Combo("ComboBox8")->Text(), "F10");
    EXPECT_EQ(t::UserOptions.Bindings[3].Key, VK_F10);
    EXPECT_TRUE(form_->Settings().HotKeys().Registered(4));
    EXPECT_TRUE(Messages.empty());
    // A key without a name clears the row's key.
    ReleaseKey(Combo("ComboBox8"), 200);
    EXPECT_EQ(t::UserOptions.Bindings[3].Key, 0);
    EXPECT_FALSE(form_->Settings().HotKeys().Registered(4));

    // The same combination as row 3: refused, said so.
    Choose(Combo("ComboBox7"), "Ctrl");
    Choose(Combo("ComboBox8"), "F9");
    EXPECT_EQ(Messages, (std::vector<std::string>{"Wrong HotKey"}));
    EXPECT_FALSE(form_->Settings().HotKeys().Registered(4));
    EXPECT_TRUE(form_->Settings().HotKeys().Registered(3));

    // Rows 1 and 2 and the shared rows are matched from the hook's input:
    // never registered.
    Choose(Combo("ComboBox1"), "Shift");
    ReleaseKey(Combo("ComboBox2"), VK_F12);
    EXPECT_EQ(t::UserOptions.Bindings[0].Modifier, 16);
    EXPECT_EQ(t::UserOptions.Bindings[0].Key, VK_F12);
    EXPECT_TRUE(CombinationFree(MOD_SHIFT, VK_F12));
    Choose(Combo("Combo3"), "Ctrl");
    ReleaseKey(Combo("Combo4"), 'R');
    EXPECT_EQ(Combo("Combo4")->Text(), "R");
    EXPECT_EQ(t::UserOptions.Bindings[11].Modifier, 17);
    EXPECT_EQ(t::UserOptions.Bindings[11].Key, 'R');
    EXPECT_TRUE(CombinationFree(MOD_CONTROL, 'R'));
    Type(Edit("ActioHKEdit2"), "Call it");
    EXPECT_EQ(st::BindingName(t::UserOptions.Bindings[11]), "Call it");
    // The edit takes at most 40 characters; the name never more, even from
    // a text set past the edit's limit (WM_SETTEXT does not keep to it).
    SetWindowTextA(Edit("ActioHKEdit3")->Handle(), std::string(60, 'r').c_str());
    EXPECT_EQ(st::BindingName(t::UserOptions.Bindings[12]), std::string(40, 'r'));

    form_->Close();
    const Bytes written = ReadFile(Path("user.ini"));
    ASSERT_EQ(written.size(), 1212u);
    EXPECT_EQ(I32At(written, 8 + 60 * 2 + 52), 17);
    EXPECT_EQ(I32At(written, 8 + 60 * 2 + 56), VK_F9);
    EXPECT_EQ(I32At(written, 8 + 60 * 11 + 52), 17);
    EXPECT_EQ(I32At(written, 8 + 60 * 11 + 56), 'R');
    EXPECT_EQ(std::string(written.begin() + 8 + 60 * 11 + 5, written.begin() + 8 + 60 * 11 + 12), "Call it");
    EXPECT_TRUE(CombinationFree(MOD_CONTROL, VK_F9));
}

// Tables of a running config for the hotkeys that act on them.
class HotKeysOnTables : public CommonSettings {
protected:
    void OpenWithTables() {
        WriteFile(Path("PlaceConfig.cnfg"),
                  PlaceConfigFile({TestConfigData{"Main", {TestGroupData{"Tables", "Hot Table", kTableClass,
                                                                          {{20, 30, 420, 320}, {460, 30, 420, 320}}}}}},
                                  0));
        WriteFile(Path("PokerRooms.kov"), PokerRoomRecord("Test Room", kTableClass));
        Bytes user = UserIniFile(0, 0, 0);
        PutBinding(user, 2, 17, VK_F7);  // minimise all: Ctrl+F7
        WriteFile(Path("user.ini"), user);
        Open();
        for (int i = 1; i <= 2; ++i)
            tables_.push_back(OpenFramedWindow(kTableClass, "Hot Table " + std::to_string(i), RECT{600, 500, 900, 700}));
        form_->StartConfig();
        ASSERT_TRUE(WaitUntil([] { return t::Tables.size() == 2; }));
    }
    bool AllIconic() const {
        for (HWND w : tables_)
            if (!IsIconic(w)) return false;
        return true;
    }
    bool NoneIconic() const {
        for (HWND w : tables_)
            if (IsIconic(w)) return false;
        return true;
    }
    std::vector<HWND> tables_;
};

TEST_F(HotKeysOnTables, WMHotKeyRunsThreeToTenAndTheSwitchKeepsOnlySevenAndEight) {
    OpenWithTables();
    HotKey(3);
    EXPECT_TRUE(WaitUntil([&] { return AllIconic(); }));
    HotKey(4);
    EXPECT_TRUE(WaitUntil([&] { return NoneIconic(); }));

    HotKey(5);
    EXPECT_EQ(form_->ConfigStatusL->Caption(), "Stopped");
    EXPECT_EQ(t::ScanPaused, 1);
    HotKey(6);
    EXPECT_EQ(form_->ConfigStatusL->Caption(), "Running");
    EXPECT_EQ(t::ScanPaused, 0);
    EXPECT_EQ(t::Tables.size(), 2u);  // continued, not started anew

    HotKey(9);
    EXPECT_EQ(t::AutoRegistratorRunning, 1);
    EXPECT_EQ(t::FullTiltRegistratorRunning, 1);
    HotKey(10);
    EXPECT_EQ(t::AutoRegistratorRunning, 0);
    EXPECT_EQ(t::FullTiltRegistratorRunning, 0);

    // Switched off: 3 to 6, 9 and 10 do nothing; 8 and 7 still act.
    HotKey(7);
    EXPECT_FALSE(form_->HotKeysEnabled());
    EXPECT_EQ(form_->LogMemo->Lines()->Text().find("HotKeys"), std::string::npos);  // no line of the user's log
    HotKey(3);
    HotKey(5);
    HotKey(9);
    PumpFor(300);
    EXPECT_TRUE(NoneIconic());
    EXPECT_EQ(form_->ConfigStatusL->Caption(), "Running");
    EXPECT_EQ(t::AutoRegistratorRunning, 0);
    t::ForceRenumber = 0;
    HotKey(8);
    EXPECT_EQ(t::ForceRenumber, 1);
    EXPECT_EQ(t::ResortPending, 1);
    HotKey(7);
    EXPECT_TRUE(form_->HotKeysEnabled());
    HotKey(3);
    EXPECT_TRUE(WaitUntil([&] { return AllIconic(); }));

    // An id that is none of the program's does nothing.
    SendMessageA(form_->Handle(), WM_HOTKEY, 0xBEEF, 0);
    EXPECT_EQ(form_->ConfigStatusL->Caption(), "Running");
}

TEST_F(HotKeysOnTables, ARealKeyPressOfARegisteredHotKeyMinimisesTheTables) {
    OpenWithTables();
    ASSERT_TRUE(form_->Settings().HotKeys().Registered(3));
    INPUT in[4] = {};
    const WORD keys[4] = {VK_CONTROL, VK_F7, VK_F7, VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wVk = keys[i];
        in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    ASSERT_EQ(SendInput(4, in, sizeof(INPUT)), 4u);
    EXPECT_TRUE(WaitUntil([&] { return AllIconic(); }, 5000));
}

TEST_F(CommonSettings, OptionsTheScanReadsFollowTheirControlsAtOnce) {
    Open();
    EXPECT_FALSE(t::EngineOptions.JumpMouse);
    Click(form_->JumpMouseCB);
    EXPECT_TRUE(t::EngineOptions.JumpMouse);
    Click(form_->LBTNMouseActCB);
    EXPECT_TRUE(t::EngineOptions.LBtnMouseActivate);
    Type(form_->MouseActDelayEdit, "2");
    EXPECT_EQ(t::EngineOptions.MouseActDelay, 2);
    Type(form_->MouseActDelayEdit, "soon");  // not a number: 0
    EXPECT_EQ(t::EngineOptions.MouseActDelay, 0);
    Click(form_->CommonTimeBankCB);
    Click(form_->CommonImBackCB);
    Click(form_->CommonInfoTabCB);
    Click(form_->CommonBetpotCB);
    EXPECT_TRUE(t::EngineOptions.EventTimeBank && t::EngineOptions.EventImBack && t::EngineOptions.EventInfoTab &&
                t::EngineOptions.EventBetPot);
    Click(form_->OnlyPlayedCB);
    EXPECT_TRUE(t::EngineOptions.OnlyPlayed);
    Type(form_->ThicknessEdit, "9");
    EXPECT_EQ(t::EngineOptions.FrameThickness, "9");

    Click(form_->RadioBtnUnderMouse);
    EXPECT_EQ(t::UserOptions.UnderMouse, 1);
    EXPECT_EQ(t::UserOptions.ActiveTable, 0);
    Click(form_->CheckBoxSound);
    EXPECT_EQ(t::UserOptions.Sound, 1);
}

TEST_F(CommonSettings, AFirstRunWithoutUserIniSwitchesPanelsOnAndSavesWhatTheUserChanged) {
    Open();
    // What the controls show is what the engine reads from the start.
    EXPECT_EQ(t::UserOptions.ShowHUD, 0);
    EXPECT_EQ(t::UserOptions.ActiveTable, 1);
    Click(form_->CheckBoxHUD);
    Click(form_->CheckBoxFrame);
    EXPECT_EQ(t::UserOptions.ShowHUD, 1);
    EXPECT_EQ(t::UserOptions.Frame, 1);
    Choose(Combo("ComboBox5"), "Ctrl");
    Choose(Combo("ComboBox6"), "F6");
    EXPECT_TRUE(form_->Settings().HotKeys().Registered(3));
    form_->Close();
    EXPECT_EQ(Saved, (std::vector<std::string>{"user.ini", "startup.ini", "PokerRooms.kov", "PlaceConfig.cnfg"}));
    const Bytes written = ReadFile(Path("user.ini"));
    ASSERT_EQ(written.size(), 1212u);
    EXPECT_EQ(written[0], 1);
    EXPECT_EQ(written[3], 0);
    EXPECT_EQ(written[4], 1);
    EXPECT_EQ(written[1209], 1);
    EXPECT_EQ(I32At(written, 8 + 60 * 2 + 56), VK_F6);
    EXPECT_TRUE(CombinationFree(MOD_CONTROL, VK_F6));
}

TEST_F(CommonSettings, ABadUserIniIsNeverOverwrittenEvenAfterChanges) {
    WriteFile(Path("user.ini"), Bytes(100, 7));
    Open();
    ASSERT_EQ(Messages.size(), 2u);  // no config, and the unreadable file
    EXPECT_EQ(Messages[1], t::UserIniErrorMessage);
    Click(form_->CheckBoxHUD);
    EXPECT_EQ(t::UserOptions.ShowHUD, 1);  // this session still gets its panels
    form_->Close();
    EXPECT_TRUE(Saved.empty());
    EXPECT_EQ(ReadFile(Path("user.ini")), Bytes(100, 7));
}

// ---- panels and frames of a running config -------------------------------------------------

// The visible window of class `cls` that this thread made for `owner`.
HWND ShownOverlay(HWND owner, const char* cls) { return t::testing::OwnedWindow(owner, cls, /*shownOnly=*/true); }

class OverlaysWhileRunning : public CommonSettings {
protected:
    // Closed as the user closes it while the client's table is still there.
    void TearDown() override {
        if (form_) form_->Close();
        CommonSettings::TearDown();
    }
    static constexpr const char* kClient = "kovasettingstest";
};

TEST_F(OverlaysWhileRunning, PanelsAndFramesComeAndGoWithTheirBoxes) {
    KOVA_REQUIRE_SIMCLIENT();
    // The main form away from the slots: a click on it brings it forward,
    // and a covered table's Fold button cannot be read.
    WriteSimTablesConfig(dir_, kTableClass);
    Open();  // a first run: no "user.ini", panels and frames off
    // The room frames the turn table; its Fold point lies on the simulated
    // client's Fold button.
    ASSERT_EQ(t::PokerRooms.size(), 1u);
    t::TPokerRoom& room = t::PokerRooms[0];
    t::testing::ReadsTheClientsFoldButton(room);
    t::testing::FramesTheTurnGreen(room);

    ASSERT_TRUE(Client.Start(kClient));
    HWND table = Client.Open(1, kTableClass, "Sim Table 1", "384x262", "900,600");
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(Client.Turn(1, true));

    Click(form_->StartConfigBtn);
    ASSERT_TRUE(WaitUntil([] { return t::Tables.size() == 1 && t::Tables[0]->MyTurn; }, 10000));
    PumpFor(400);
    EXPECT_EQ(ShownOverlay(table, "THUDTable"), nullptr);
    EXPECT_EQ(ShownOverlay(table, "TFrameForm"), nullptr);


    Click(form_->CheckBoxHUD);
    EXPECT_NE(ShownOverlay(table, "THUDTable"), nullptr);  // at once
    Click(form_->CheckBoxFrame);
    ASSERT_TRUE(WaitUntil([&] { return ShownOverlay(table, "TFrameForm") != nullptr; }, 5000));
    auto frameState = [&] {
        HWND w = ShownOverlay(table, "TFrameForm");
        auto* frame = w ? dynamic_cast<t::TFrameForm*>(TWinControl::FindControl(w)) : nullptr;
        return frame ? frame->CurrentState() : -1;
    };
    EXPECT_TRUE(WaitUntil([&] { return frameState() > 0; }, 5000));

    Click(form_->CheckBoxHUD);
    EXPECT_EQ(ShownOverlay(table, "THUDTable"), nullptr);
    Click(form_->CheckBoxFrame);
    EXPECT_EQ(ShownOverlay(table, "TFrameForm"), nullptr);
    PumpFor(600);  // and they stay away while the scan runs on
    EXPECT_EQ(ShownOverlay(table, "THUDTable"), nullptr);
    EXPECT_EQ(ShownOverlay(table, "TFrameForm"), nullptr);

    Click(form_->CheckBoxHUD);
    Click(form_->CheckBoxFrame);
    EXPECT_TRUE(WaitUntil([&] { return ShownOverlay(table, "THUDTable") && frameState() > 0; }, 5000))
        << "panel " << (ShownOverlay(table, "THUDTable") != nullptr) << " frame " << frameState() << " turn "
        << int(t::Tables[0]->MyTurn) << " stage " << t::Tables[0]->AlertStage << " active "
        << (t::ActiveTableWnd == reinterpret_cast<uintptr_t>(table)) << " paused " << int(t::ScanPaused)
        << " has frame " << (t::Tables[0]->Frame != nullptr);

    // A new thickness draws the frame anew with its pen.
    Type(form_->ThicknessEdit, "12");
    EXPECT_TRUE(WaitUntil([&] { return frameState() > 0; }, 5000));
    EXPECT_EQ(t::EngineOptions.FrameThickness, "12");
}

}  // namespace
