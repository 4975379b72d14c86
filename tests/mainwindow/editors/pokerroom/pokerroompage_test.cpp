// The poker-room page on the real main form, with the window capture tool
// and the simulated poker client: a room of a client the program does not
// know is defined through the page's buttons (class, title, the Fold-button
// point picked in a captured picture, a hotkey macro recorded on the
// table), and the running program then detects turns on its table and
// plays the macro. Also export and import through the chooser, the capture
// tool's own checks and the auto-registration switches.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/require.h"
#include "mainwindow/dialogs/smalldialogs.h"
#include "mainwindow/dialogs/toolforms.h"
#include "mainwindow/editors/pokerroom/pokerroompage.h"
#include "mainwindow/mainformtesting.h"
#include "skin/core/skinservices.h"
#include "simclient_protocol.h"
#include "tables/files/pokerrooms_file.h"
#include "tables/logic/tablequeue.h"
#include "tables/model/engineservices.h"
#include "tables/model/variables.h"

namespace {

using namespace kova;
using namespace kova::test;
using kova::mainwindow::TExportPokerRoomForm;
using kova::mainwindow::TPokerRoomPage;
using kova::mainwindow::TWindowCapture;
namespace t = kova::tables;

constexpr const char* kClient = "kovaroomstest";
constexpr const char* kTableClass = "KovaOwnClientTable";

class PokerRoomPage : public MainFormTesting {
protected:
    // The title dialog takes the phrases of `titles_`, the export and import
    // chooser unticks the items of `untick_`, the file dialogs choose `file_`.
    void SetUp() override {
        MainFormTesting::SetUp();
        // Started from its own folder, as a user starts it: the capture
        // tool's picture lands there, not where the tests were started.
        startedIn_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        OnModalForm = [this](TCustomForm* form) {
            TDialogAnswer a;
            if (auto* title = dynamic_cast<mainwindow::TAddWindowTitle*>(form)) {
                if (titles_.empty()) return a;
                Type(title->Phrase1ComBox, titles_.front());
                titles_.erase(titles_.begin());
                a.result = mrOk;
            } else if (auto* chooser = dynamic_cast<TExportPokerRoomForm*>(form)) {
                chooser_.push_back(chooser->Caption() + "|" + chooser->Label1->Caption());
                for (int i : untick_) chooser->CheckListBox1->SetChecked(i, false);
                a.result = mrOk;
            }
            return a;
        };
        OnOtherDialog = [this](const TDialogRequest& r) {
            TDialogAnswer a;
            if (r.kind == TDialogKind::Open || r.kind == TDialogKind::Save) {
                a.fileName = file_;
                a.result = mrOk;
            }
            return a;
        };
    }

    void TearDown() override {
        std::filesystem::current_path(startedIn_);
        MainFormTesting::TearDown();
    }
    std::filesystem::path startedIn_;

    TPokerRoomPage& Page() { return form_->Rooms(); }

    // F11 as the system delivers it: WM_HOTKEY with the id the form's
    // hotkey table registered it under.
    void PressCaptureHotKey() {
        if (!form_->Settings().Registered(kova::mainwindow::kCaptureHotKey)) form_->Settings().RegisterHotKeys();
        auto& keys = form_->Settings().HotKeys();
        ASSERT_NE(keys.Id(kova::mainwindow::kCaptureHotKey), 0);
        SendMessageA(form_->Handle(), WM_HOTKEY, keys.Id(kova::mainwindow::kCaptureHotKey), MAKELPARAM(0, VK_F11));
    }

    std::string file_;
    std::vector<std::string> titles_, chooser_;
    std::vector<int> untick_;
};

// ---- the whole road: a room of the user's own client ---------------------------------------

TEST_F(PokerRoomPage, AUserDefinedRoomDetectsTurnsAndPlaysItsHotKeyMacroOnTheSimulatedClient) {
    KOVA_REQUIRE_SIMCLIENT();
    ASSERT_TRUE(Client.Start(kClient, Path("clicks.log")));
    HWND table = Client.Open(1, kTableClass, "Table 1 NL", "500x360", "1300,560");
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(Client.Turn(1, true));

    // A config whose group takes the first room's tables, the room is made
    // on the page. The slot has the size the room is captured at.
    TestGroupData group{"Own", "Table", kTableClass, {{1300, 560, 500, 360}}, 0, "MyClient"};
    WriteFile(Path("PlaceConfig.cnfg"), PlaceConfigFile({TestConfigData{"Play", {group}}}, 0));
    Open();
    EXPECT_TRUE(t::PokerRooms.empty());

    // The room: name, class, title, one window size.
    NameAnswers = {{"MyClient"}};
    Click("CustomCreateNewBtn");
    ASSERT_TRUE(NameAnswers.empty());
    EXPECT_TRUE(Page().PageControl3->Pages(1)->TabVisible());
    Type(Page().WindowClassEdit, kTableClass);
    titles_ = {"Table"};
    Click("AddWindowTitleBtn");
    ASSERT_TRUE(titles_.empty());
    Click("AddWindowSizeBtn");
    ASSERT_EQ(Page().SizeRows.size(), 1u);
    Type(Page().SizeRows[0].Edits[0], "Normal");
    Type(Page().SizeRows[0].Edits[1], "500");
    Type(Page().SizeRows[0].Edits[2], "360");

    // The capture tool: pick the table, set its size, take the picture (F11),
    // and choose the Fold button in it.
    Click("WindowCaptureBtn");
    TWindowCapture* capture = mainwindow::WindowCapture;
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(capture->Visible());
    EXPECT_EQ(capture->SizeXEdit->Text(), "500");
    RECT w{};
    GetWindowRect(table, &w);
    const POINT onTable{w.left + 100, w.top + 100};
    ASSERT_TRUE(MoveCursorTo(onTable));
    capture->SpeedButton1->Click();
    EXPECT_EQ(capture->Picking, 1);
    // A real press on the table: the pick takes it from the table.
    ASSERT_TRUE(SendRawMouse({{MOUSEEVENTF_LEFTDOWN, onTable}, {MOUSEEVENTF_LEFTUP, onTable}}));
    EXPECT_TRUE(WaitUntil([&] { return capture->Picking == 0; }, 3000));
    EXPECT_EQ(capture->SelectedWindow, table);
    EXPECT_EQ(capture->Edit4->Text(), kTableClass);
    // The reference size chosen in the tool, then set on the table.
    capture->SizeComboBox->SetItemIndex(0);
    SendMessageA(capture->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(capture->SizeComboBox->Handle()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(capture->SizeComboBox->Handle()));
    EXPECT_EQ(capture->SizeXEdit->Text(), "500");
    Click(capture->SetSizeBtn);
    GetWindowRect(table, &w);
    EXPECT_EQ(w.right - w.left, 500);
    RECT c{};
    GetClientRect(table, &c);
    PumpFor(200);
    PressCaptureHotKey();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::current_path() / "screenshot.bmp"));
    EXPECT_EQ(capture->Image1->Picture()->Width(), 500);
    // A point on the Fold button clear of its caption, in the picture.
    const RECT fold = kova::sim::FoldButtonRect(c.right, c.bottom);
    const POINT foldPoint{fold.left + 5, (fold.top + fold.bottom) / 2};
    SendMessageA(capture->Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(capture->Image1->Left() + capture->Offsets.X + foldPoint.x,
                            capture->Image1->Top() + capture->Offsets.Y + foldPoint.y));
    SendMessageA(capture->Handle(), WM_LBUTTONUP, 0,
                 MAKELPARAM(capture->Image1->Left() + capture->Offsets.X + foldPoint.x,
                            capture->Image1->Top() + capture->Offsets.Y + foldPoint.y));
    EXPECT_EQ(capture->Coord2X->Text(), std::to_string(foldPoint.x));
    EXPECT_EQ(capture->Coord2Y->Text(), std::to_string(foldPoint.y));
    EXPECT_EQ((std::vector<std::string>{capture->Red2Edit->Text(), capture->Green2Edit->Text(), capture->Blue2Edit->Text()}),
              (std::vector<std::string>{std::to_string(GetRValue(kova::sim::kFoldColour)),
                                        std::to_string(GetGValue(kova::sim::kFoldColour)),
                                        std::to_string(GetBValue(kova::sim::kFoldColour))}));
    Click("CopySize1Btn");
    EXPECT_EQ(Page().ActivateEdits[kova::mainwindow::pokerroom::afSize1CoordX]->Text(), std::to_string(foldPoint.x));

    // One hotkey whose macro clicks the Fold button, recorded in the picture.
    NameAnswers = {{"Fold"}};
    Click("AddNewHotKeyBtn");
    Click("AddClickBtn");
    Click("CopySize1WindowCaptureBtn");
    ASSERT_EQ(Page().ClickRows.size(), 1u);
    EXPECT_EQ(Page().ClickRows[0].Edits[0]->Text(), std::to_string(foldPoint.x));
    Messages.clear();
    Click("CustomSaveBtn");
    EXPECT_TRUE(Messages.empty());

    const std::vector<t::TPokerRoom> saved = SavedRooms();
    ASSERT_EQ(saved.size(), 1u);
    const t::TPokerRoom& room = saved[0];
    EXPECT_EQ(room.Name.Str(), "MyClient");
    EXPECT_EQ(room.RoomType, 0);
    EXPECT_EQ(room.WindowClass.Str(), kTableClass);
    EXPECT_EQ(room.Titles[0].Text.Str(), "Table");
    EXPECT_EQ(room.ScaleRef.W, c.right);
    EXPECT_EQ(room.FoldPoint.X, foldPoint.x);
    EXPECT_EQ(room.Tolerance, 5);
    EXPECT_EQ(room.HotKeyCount, 1);
    EXPECT_EQ(room.HotKeys[0].Clicks[0].Y, foldPoint.y);

    // The running program finds the table, sees the turn, plays the macro.
    Click(form_->StartConfigBtn);
    ASSERT_TRUE(WaitUntil([&] { return t::ActiveTableWnd == reinterpret_cast<uintptr_t>(table); }, 10000))
        << "the turn on the user's own room was not detected";
    ASSERT_EQ(t::Tables.size(), 1u);
    ASSERT_TRUE(t::QueueTableAction(0, 1, t::ActionHotKeyMacro));
    const auto clicked = [&] {
        for (const kova::sim::LoggedClick& k : Client.LeftClicks())
            if (k.table == 1 && std::abs(k.x - foldPoint.x) <= 1 && std::abs(k.y - foldPoint.y) <= 1) return true;
        return false;
    };
    EXPECT_TRUE(WaitUntil(clicked, 10000)) << Client.Log();
}

// ---- the capture tool -------------------------------------------------------------------------------

TEST_F(PokerRoomPage, TheCaptureToolChecksItsWindowAndF11WorksOnlyWhileItIsShown) {
    Open();
    Messages.clear();  // no config yet
    const std::string before = std::filesystem::current_path().string();
    PressCaptureHotKey();
    EXPECT_TRUE(Messages.empty()) << "hidden: nothing happens";
    NameAnswers = {{"Mine"}};
    Click("CustomCreateNewBtn");
    Click("WindowCaptureBtn");
    TWindowCapture* capture = mainwindow::WindowCapture;
    ASSERT_NE(capture, nullptr);
    Messages.clear();
    PressCaptureHotKey();
    Click(capture->SetSizeBtn);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Select Window First", "Select Window First"}));

    // A window of our own: 816 x 638 outside, its client 800 x 600 or what
    // the frame leaves; "0" x 600 resizes nothing.
    HWND own = CreateWindowExA(0, "STATIC", "Own", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 1200, 300, 416, 338, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(own, nullptr);
    capture->SelectedWindow = own;
    Type(capture->SizeXEdit, "0");
    Type(capture->SizeYEdit, "600");
    Click(capture->SetSizeBtn);
    EXPECT_EQ((std::vector<std::string>{capture->SizeXEdit->Text(), capture->SizeYEdit->Text(),
                                        capture->SizeX2Edit->Text(), capture->SizeY2Edit->Text()}),
              (std::vector<std::string>(4, "0")));
    RECT r{};
    GetWindowRect(own, &r);
    EXPECT_EQ(r.right - r.left, 416);
    Type(capture->SizeXEdit, "816");
    Type(capture->SizeYEdit, "638");
    Click(capture->SetSizeBtn);
    GetWindowRect(own, &r);
    RECT c{};
    GetClientRect(own, &c);
    EXPECT_EQ(r.right - r.left, 816);
    EXPECT_EQ(capture->SizeX2Edit->Text(), std::to_string(c.right));
    EXPECT_EQ(capture->Offsets.X, (816 - c.right) / 2);
    EXPECT_EQ(capture->Offsets.Y, 638 - c.bottom - capture->Offsets.X);

    // The picture goes to the current folder (here not the program's),
    // and the capture leaves the current folder where it was.
    const std::filesystem::path current = Path("started here");
    std::filesystem::create_directory(current);
    std::filesystem::current_path(current);
    PressCaptureHotKey();
    EXPECT_TRUE(std::filesystem::exists(current / "screenshot.bmp"));
    EXPECT_FALSE(std::filesystem::exists(Path("screenshot.bmp")));
    EXPECT_EQ(std::filesystem::current_path(), current);
    std::filesystem::current_path(before);
    EXPECT_EQ(capture->ClientHeight(), capture->Image1->Picture()->Height() + 146);
    DestroyWindow(own);
    Messages.clear();
    Click(capture->CaptureWindowBtn);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Selected Window not exist!"}));
}

// The skinned capture tool grows to the picture F11 takes, and its frame
// grows with it: the border window lies round the whole grown window (no
// border bar left across its middle, no part of it without a frame), its
// picture pushed at the new size with the frame's bottom at the window's
// new bottom.
TEST_F(PokerRoomPage, TheCaptureToolsFrameGrowsWithItAfterF11) {
    SkinLikeTheProgram();
    // The whole pictures pushed to layered windows (Xvfb shows no alpha).
    struct TPicture {
        SIZE Size{};
        std::vector<std::uint32_t> Pixels;
        std::uint32_t At(int x, int y) const {
            return x >= 0 && y >= 0 && x < Size.cx && y < Size.cy ? Pixels[static_cast<std::size_t>(y * Size.cx + x)] : 0;
        }
    };
    std::map<HWND, TPicture> pushed;
    skin::AnimationOutput().UpdateLayeredWindow = [&](HWND wnd, HDC screenDC, POINT* dest, SIZE* size, HDC src,
                                                      POINT* srcPt, COLORREF key, BLENDFUNCTION* blend, DWORD flags,
                                                      const RECT* dirty) -> BOOL {
        if (src && size && !dirty && size->cx > 0 && size->cy > 0) {
            BITMAPINFO bi{};
            bi.bmiHeader.biSize = sizeof bi.bmiHeader;
            bi.bmiHeader.biWidth = size->cx;
            bi.bmiHeader.biHeight = -size->cy;
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = 32;
            void* bits = nullptr;
            HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, dib);
            const POINT from = srcPt ? *srcPt : POINT{0, 0};
            BitBlt(dc, 0, 0, size->cx, size->cy, src, from.x, from.y, SRCCOPY);
            GdiFlush();
            TPicture& p = pushed[wnd];
            p.Size = *size;
            const auto* px = static_cast<const std::uint32_t*>(bits);
            p.Pixels.assign(px, px + static_cast<std::size_t>(size->cx) * static_cast<std::size_t>(size->cy));
            SelectObject(dc, old);
            DeleteDC(dc);
            DeleteObject(dib);
        }
        return skin::SystemUpdateLayered(wnd, screenDC, dest, size, src, srcPt, key, blend, flags, dirty);
    };
    struct TRestore {
        ~TRestore() { skin::AnimationOutput() = skin::AnimationCalls{}; }
    } restore;
    Open();
    NameAnswers = {{"Mine"}};
    Click("CustomCreateNewBtn");
    Click("WindowCaptureBtn");
    TWindowCapture* capture = mainwindow::WindowCapture;
    ASSERT_NE(capture, nullptr);
    const HWND tool = capture->Handle();
    const auto borderWindow = [&]() -> HWND {
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
            if (char name[64]{}; GetWindow(w, GW_OWNER) == tool && IsWindowVisible(w) &&
                                 GetClassNameA(w, name, sizeof name) > 0 && std::string(name) == "TacBorderWindow")
                return w;
        return nullptr;
    };
    // The border window encloses the tool with no more than its shadow
    // margin beside it, and its last picture has its size.
    const auto frameFits = [&] {
        const HWND border = borderWindow();
        if (!border) return false;
        RECT b{}, f{};
        GetWindowRect(border, &b);
        GetWindowRect(tool, &f);
        const auto it = pushed.find(border);
        return b.left <= f.left && b.top <= f.top && b.right >= f.right && b.bottom >= f.bottom &&
               b.bottom - f.bottom < 40 && it != pushed.end() && it->second.Size.cx == b.right - b.left &&
               it->second.Size.cy == b.bottom - b.top;
    };
    ASSERT_TRUE(WaitUntil(frameFits, 3000)) << "the skinned tool shows no border window";
    RECT before{};
    GetWindowRect(tool, &before);

    HWND own = CreateWindowExA(0, "STATIC", "Own", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 1200, 300, 416, 338, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(own, nullptr);
    capture->SelectedWindow = own;
    PressCaptureHotKey();
    PumpFor(200);
    RECT after{};
    GetWindowRect(tool, &after);
    ASSERT_GT(after.bottom - after.top, before.bottom - before.top + 100) << "the tool did not grow";
    EXPECT_TRUE(WaitUntil(frameFits, 3000)) << "the frame keeps the tool's old size";
    const HWND border = borderWindow();
    ASSERT_NE(border, nullptr);
    RECT b{};
    GetWindowRect(border, &b);
    const TPicture& picture = pushed[border];
    ASSERT_EQ(picture.Size.cy, b.bottom - b.top);
    // The frame's bottom row at the tool's new bottom is opaque (painted),
    // across the middle of the window.
    const int y = after.bottom - 1 - b.top, x = (after.left + after.right) / 2 - b.left;
    EXPECT_EQ(picture.At(x, y) >> 24, 0xFFu) << "no frame at the grown window's bottom";
    DestroyWindow(own);
}

// ---- export and import --------------------------------------------------------------------------------

TEST_F(PokerRoomPage, ExportedRoomsComeBackByteForByteAndForeignFilesAreRefused) {
    t::TPokerRoom a, b, c;
    a.Name = "Alpha";
    b.Name = "Beta";
    b.HotKeyCount = 1;
    b.HotKeys[0].Clicks[0].X = 77;
    b.KeptBytes[9500] = 0x5A;  // bytes the program does not read travel too
    c.Name = "Gamma";
    WriteFile(Path("PokerRooms.kov"), t::EncodePokerRooms({a, b, c}));
    Open();
    ASSERT_EQ(t::PokerRooms.size(), 3u);
    const std::vector<uint8_t> beta = t::EncodePokerRoom(t::PokerRooms[1]);

    file_ = Path("shared.kov");
    untick_ = {0};
    Click("ExportPokerRoomBtn");
    EXPECT_EQ(chooser_, (std::vector<std::string>{"Export Poker Room|Choose Poker Room what you want to export:"}));
    const Bytes exported = ReadFile(file_);
    ASSERT_EQ(exported.size(), 2 * t::TPokerRoom::ByteSize);
    EXPECT_TRUE(std::equal(beta.begin(), beta.end(), exported.begin()));

    untick_ = {1};
    Click("ImportPokerRoomBtn");
    ASSERT_EQ(t::PokerRooms.size(), 4u);
    EXPECT_EQ(t::EncodePokerRoom(t::PokerRooms[3]), beta);
    EXPECT_EQ(Page().Model.Selected, 0);

    // A cut file and a foreign one: a message naming the file, nothing added.
    for (const Bytes& bad : {Bytes(exported.begin(), exported.end() - 5), Bytes(t::TPokerRoom::ByteSize, 'x')}) {
        WriteFile(file_, bad);
        Messages.clear();
        Click("ImportPokerRoomBtn");
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_NE(Messages[0].find("\"" + file_ + "\""), std::string::npos) << Messages[0];
        EXPECT_EQ(t::PokerRooms.size(), 4u);
    }
}

// ---- auto-registration ---------------------------------------------------------------------------------

TEST_F(PokerRoomPage, TheRegistrationSwitchesFollowStartAndStop) {
    Open();
    mainwindow::TAutoRegControls& reg = form_->AutoReg();
    Click("StartSNGBtn");
    Click("StartSNGBtnFTP");
    // Each Start tells in the log that it works only while a config runs.
    std::vector<std::string> starting;
    for (const std::string& line : form_->LogMemo->Lines()->ToVector())
        if (line == "Starting Auto-Registrator. Working only when Config  running.") starting.push_back(line);
    EXPECT_EQ(starting.size(), 2u) << form_->LogMemo->Lines()->Text();
    EXPECT_EQ(t::AutoRegistratorRunning, 1);
    EXPECT_EQ(t::FullTiltRegistratorRunning, 1);
    EXPECT_EQ(reg.StatusSNG->Caption(), "Running");
    EXPECT_EQ(reg.StatusSNGFTP->Color(), static_cast<TColor>(0x008000));
    Click("StopSngBtn");
    EXPECT_EQ(t::AutoRegistratorRunning, 0);
    EXPECT_EQ(t::FullTiltRegistratorRunning, 1);
    EXPECT_EQ(reg.StatusSNG->Caption(), "Stopped");
    EXPECT_EQ(reg.StatusSNG->Color(), static_cast<TColor>(0x0000FF));
}

}  // namespace
