// The AutoPlace page on the real main form: buttons, lists and combo boxes
// driven by window messages, the name dialog and the questions answered
// through the dialog seam, the saved file read back, and the simulated
// client's tables placed into a tile made in the editor.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/require.h"
#include "mainwindow/dialogs/toolforms.h"
#include "mainwindow/editors/autoplace/autoplacepage.h"
#include "mainwindow/mainformtesting.h"
#include "tables/files/pokerrooms_file.h"

namespace {

using namespace kova;
using namespace kova::test;
using kova::mainwindow::TAutoPlacePage;
namespace t = kova::tables;

constexpr const char* kClient = "kovaeditorstest";
constexpr const char* kTableClass = "KovaEditorsTable";

class AutoPlacePage : public MainFormTesting {
protected:
    TAutoPlacePage& Page() { return form_->AutoPlace(); }

    std::vector<std::string> VisibleRowColumn(int k) {
        std::vector<std::string> out;
        for (const auto& row : Page().Rows)
            if (row.Label->Visible()) out.push_back(row.Edits[static_cast<size_t>(k)]->Text());
        return out;
    }

    // A new config with one group, made through the buttons and the dialog.
    void MakeConfigWithGroup() {
        NameAnswers = {{"Mine"}, {""}};
        Click(Page().AutoPlaceCreateNewConfig);
        Click(Page().AddNewGroup);
        ASSERT_TRUE(NameAnswers.empty());
    }
};

TEST_F(AutoPlacePage, WithoutConfigOrGroupTheButtonsSayWhatComesFirst) {
    Open();
    Messages.clear();
    Click(Page().AddNewGroup);
    Click(Page().AddSlot);
    Click(Page().ButtonTileSlots);
    Click(Page().ButtonCascadeSlot);
    Click(Page().GrabberBtn);
    Click(Page().CalcActivateSlot);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Please Create New Config first!", "Please Add New Group first!",
                                                   "Please Add New Group first!", "Please Add New Group first!",
                                                   "Please Add New Group first!", "Please create any slot first!"}));
    EXPECT_FALSE(Page().ConfigGroupBox->Enabled());
    EXPECT_EQ(Page().ConfigGroupBox->Caption(), "Create New Group First!: ");
    EXPECT_FALSE(DataFileExists(Path("PlaceConfig.cnfg")));
}

TEST_F(AutoPlacePage, ANewConfigAndGroupAreNamedInTheDialogAndSavedToTheFile) {
    Open();
    MakeConfigWithGroup();
    EXPECT_EQ(NameDialogs, (std::vector<std::string>{"Create New Config|Config Name:|Clone From Config:|Config1|",
                                                     "Create New Group|Group Name|Clone from Group|Group1|"}));
    EXPECT_EQ(Page().GroupBox1->Caption(), "Config: \"Mine\"");
    EXPECT_EQ(Page().ConfigGroupBox->Caption(), "Group: \"Group1\"");
    EXPECT_TRUE(Page().ConfigGroupBox->Enabled());
    EXPECT_EQ(form_->ConfigListBox->Items()->Count(), 1);
    EXPECT_FALSE(DataFileExists(Path("PlaceConfig.cnfg"))) << "a new config is saved only on Save";

    Type(Page().ComboBoxTitle, "Sim");
    Type(Page().ComboBoxClass, kTableClass);
    Type(Page().EditX1, "300");
    Type(Page().EditY1, "not a number");
    Click(Page().AddSlot);
    Click(Page().AutoPlaceSaveConfig);
    const std::vector<t::TPlaceConfig> saved = SavedConfigs();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].Name, "Mine");
    ASSERT_EQ(saved[0].Groups.size(), 1u);
    const t::TGroupRec& g = saved[0].Groups[0];
    EXPECT_EQ(g.Name, "Group1");
    EXPECT_EQ(g.Title.Text.Str(), "Sim");
    EXPECT_EQ(g.Title.Operand1.Str(), "Sim");
    EXPECT_EQ(g.ClassPattern, kTableClass);
    EXPECT_EQ(g.Size1.Width, 300);
    EXPECT_EQ(g.Size1.Height, 0);
    ASSERT_EQ(g.Slots.size(), 1u);
    EXPECT_EQ(g.Slots[0].Width, 300);
    EXPECT_EQ(g.AutoPlace, 1);
}

// The question offers Yes and No, nothing to stay in the unsaved config
// with: Yes saves it, No drops it, and either way the clicked config shows.
TEST_F(AutoPlacePage, LeavingAnUnsavedConfigAsksToSaveOrDropIt) {
    WriteFile(Path("PlaceConfig.cnfg"), PlaceConfigFile({TestConfigData{"Old", {}}}, 0));
    Open();
    NameAnswers = {{"New"}};
    Click(Page().AutoPlaceCreateNewConfig);
    ASSERT_EQ(form_->ConfigListBox->Items()->Count(), 2);
    Messages.clear();
    MessageButtons.clear();

    BoxAnswers = {mrNo};
    Select(form_->ConfigListBox, 0);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Do you want to save config \"New\"?"}));
    EXPECT_EQ(MessageButtons, (std::vector<std::uint32_t>{mbYes | mbNo}));
    EXPECT_EQ(form_->EditedConfig.Name, "Old");
    EXPECT_EQ(form_->ConfigListBox->Items()->Count(), 1) << "No drops the new config";
    EXPECT_EQ(SavedConfigs().size(), 1u);

    NameAnswers = {{"New"}};
    Click(Page().AutoPlaceCreateNewConfig);
    BoxAnswers = {mrYes};
    Select(form_->ConfigListBox, 0);
    EXPECT_EQ(form_->EditedConfig.Name, "Old");
    const std::vector<t::TPlaceConfig> saved = SavedConfigs();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].Name, "New");

    // Deleting asks too; No keeps the config.
    Messages.clear();
    BoxAnswers = {mrNo};
    Click(Page().AutoPlaceDeleteConfig);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Are you sure you want to delete config \"Old\"?"}));
    EXPECT_EQ(SavedConfigs().size(), 2u);
    BoxAnswers = {mrYes};
    Click(Page().AutoPlaceDeleteConfig);
    ASSERT_EQ(SavedConfigs().size(), 1u);
    EXPECT_EQ(SavedConfigs()[0].Name, "New");
}

TEST_F(AutoPlacePage, SlotRowsAreSkinnedEditsMadeOnceAndReused) {
    Open();
    MakeConfigWithGroup();
    Type(Page().EditX1, "494");
    Type(Page().EditY1, "374");
    Type(Page().EditTileX, "2");
    Type(Page().EditTileY, "2");
    Click(Page().ButtonTileSlots);
    ASSERT_EQ(Page().Rows.size(), 4u);
    const auto* first = Page().Rows[0].Edits[0];
    EXPECT_NE(dynamic_cast<const TEdit*>(first), nullptr);
    EXPECT_EQ(first->Name(), "EditSlot00");
    EXPECT_EQ(first->Parent(), Page().ScrollBox1);
    EXPECT_EQ(Page().Rows[3].Label->Caption(), "Slot 3");
    EXPECT_EQ(Page().Rows[3].Label->Top(), 76 + 60);
    EXPECT_EQ(Page().Rows[3].Edits[4]->Left(), 60 + 160 + 10);
    EXPECT_EQ(VisibleRowColumn(2), std::vector<std::string>(4, "494"));

    // Clicking a row's label selects it: its label takes the selected
    // slot's colours (the skin's, as the form gives them), the others not.
    const mainwindow::TRowLabelColours colours = Page().RowLabelColours();
    ASSERT_NE(colours.Selected, colours.Normal);
    Notify(Page().Rows[1].Label, STN_CLICKED);
    EXPECT_EQ(Page().Model.SelectedSlot, 1);
    EXPECT_EQ(Page().Rows[1].Label->Color(), colours.Selected);
    EXPECT_EQ(Page().Rows[0].Label->Color(), colours.Normal);

    // So does a click into one of its edits.
    SendMessageA(Page().Rows[2].Edits[5]->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(Page().Rows[2].Edits[5]->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(Page().Model.SelectedSlot, 2);
    EXPECT_EQ(Page().Rows[2].Label->Color(), colours.Selected);
    EXPECT_EQ(Page().Rows[2].Label->Font()->Color(), colours.SelectedText);
    EXPECT_EQ(Page().Rows[1].Label->Color(), colours.Normal);
    EXPECT_EQ(Page().Rows[1].Label->Font()->Color(), colours.NormalText);

    // Typed text survives the actions; deleting hides, adding reuses.
    Type(Page().Rows[3].Edits[0], "123");
    Click(Page().DeleteSlot);  // row 2: the last row moves up
    ASSERT_EQ(VisibleRowColumn(0).size(), 3u);
    EXPECT_EQ(VisibleRowColumn(0)[2], "123");
    EXPECT_EQ(Page().Model.SelectedSlot, 1);
    EXPECT_FALSE(Page().Rows[3].Label->Visible());
    Click(Page().AddSlot);
    Click(Page().AddSlot);
    EXPECT_EQ(Page().Rows.size(), 5u);
    EXPECT_EQ(Page().Rows[0].Edits[0], first);

    // Another group shows only its own rows; the controls stay.
    NameAnswers = {{"Second"}};
    Click(Page().AddNewGroup);
    EXPECT_TRUE(VisibleRowColumn(0).empty());
    EXPECT_EQ(Page().Rows.size(), 5u);
    Select(form_->GroupListBox, 0);
    EXPECT_EQ(VisibleRowColumn(0).size(), 5u);
}

// Without a skin (the program started with its skin off) the selected
// slot's label is in the system's highlight, the others in its button face.
TEST_F(AutoPlacePage, WithoutASkinTheSelectedSlotIsTheSystemsHighlight) {
    Open(false);
    MakeConfigWithGroup();
    Click(Page().AddSlot);
    Click(Page().AddSlot);
    ASSERT_EQ(Page().Rows.size(), 2u);
    Notify(Page().Rows[0].Label, STN_CLICKED);
    EXPECT_EQ(Page().Rows[0].Label->Color(), clHighlight);
    EXPECT_EQ(Page().Rows[0].Label->Font()->Color(), clWhite);
    EXPECT_EQ(Page().Rows[1].Label->Color(), clBtnFace);
    EXPECT_EQ(Page().Rows[1].Label->Font()->Color(), clBlack);
}

// Two hundred slots: only the rows in the scroll box's view have controls,
// handed on to the rows scrolled into view in slot order (so tabbing runs
// down the rows); the scroll range covers every row, what was typed stays
// with its slot and is saved, and the focus goes with its slot.
TEST_F(AutoPlacePage, OnlyTheSlotRowsInViewHaveControlsHandedOnWhenScrolled) {
    TestGroupData many{"Many", "Sim", "*", {}};
    for (int32_t i = 0; i < 200; ++i) many.slots.push_back({i, 2 * i, 400, 300});
    WriteFile(Path("PlaceConfig.cnfg"), PlaceConfigFile({TestConfigData{"Big", {many}}}, 0));
    Open();
    TWinControl* sheet = Page().ScrollBox1;
    while (sheet && !dynamic_cast<TTabSheet*>(sheet)) sheet = sheet->Parent();
    ASSERT_NE(sheet, nullptr);
    form_->PageControl1->SetActivePage(static_cast<TTabSheet*>(sheet));
    Select(form_->GroupListBox, 0);
    ASSERT_EQ(Page().Model.VisibleRowCount(), 200);
    TScrollBox* box = Page().ScrollBox1;
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(box->Handle(), SB_VERT, &si));
    EXPECT_EQ(si.nMax + 1, 76 + 20 * 199 + 17) << "the range covers all rows";
    const size_t made = Page().Rows.size();
    EXPECT_GE(made, 7u);
    EXPECT_LE(made, 12u);
    ASSERT_NE(Page().RowOf(0), nullptr);
    EXPECT_EQ(Page().RowOf(0)->Label->Top(), 76);
    EXPECT_EQ(Page().RowOf(5)->Edits[1]->Text(), "10");
    EXPECT_EQ(Page().RowOf(150), nullptr);

    // Paged to the end: the last rows get the controls, no more are made.
    for (int i = 0; i < 40; ++i) SendMessageA(box->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_LE(Page().Rows.size(), 13u);
    EXPECT_EQ(Page().RowOf(0), nullptr);
    TAutoPlacePage::TRowControls* last = Page().RowOf(199);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Label->Caption(), "Slot 199");
    EXPECT_EQ(last->Edits[1]->Text(), "398");
    EXPECT_EQ(last->Label->Top() + last->Label->Height(), static_cast<int>(box->ClientRect().bottom));
    for (int32_t n = 0; n < 200; ++n) {
        const TAutoPlacePage::TRowControls* row = Page().RowOf(n);
        const TAutoPlacePage::TRowControls* next = Page().RowOf(n + 1);
        if (!row || !next) continue;
        EXPECT_EQ(GetWindow(row->Edits[7]->Handle(), GW_HWNDNEXT), next->Label->Handle()) << "tab order at " << n;
        EXPECT_EQ(next->Label->Top(), row->Label->Top() + 20);
    }

    // A click selects the slot shown; typed text stays with its slot.
    const mainwindow::TRowLabelColours colours = Page().RowLabelColours();
    Notify(last->Label, STN_CLICKED);
    EXPECT_EQ(Page().Model.SelectedSlot, 199);
    EXPECT_EQ(last->Label->Color(), colours.Selected);
    Type(last->Edits[0], "777");
    SendMessageA(box->Handle(), WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(Page().RowOf(199), nullptr);
    EXPECT_EQ(Page().RowOf(0)->Edits[0]->Text(), "0");
    EXPECT_EQ(Page().RowOf(0)->Label->Color(), colours.Normal);
    Click(Page().AutoPlaceSaveConfig);
    const std::vector<t::TPlaceConfig> saved = SavedConfigs();
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_EQ(saved[0].Groups[0].Slots.size(), 200u);
    EXPECT_EQ(saved[0].Groups[0].Slots[199].Left, 777);
    EXPECT_EQ(saved[0].Groups[0].Slots[198].Left, 198);

    // The focus goes with its slot while in view, to the box when not.
    Page().RowOf(1)->Edits[2]->SetFocus();
    box->ScrollBy(0, -20);
    ASSERT_NE(Page().RowOf(1), nullptr);
    EXPECT_EQ(Page().RowOf(1)->Label->Top(), 76);
    EXPECT_EQ(GetFocus(), Page().RowOf(1)->Edits[2]->Handle());
    SendMessageA(box->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(GetFocus(), box->Handle());
}

TEST_F(AutoPlacePage, ThePokerRoomChosenFillsTheGroupEditorAndIsSaved) {
    std::vector<t::TPokerRoom> rooms(2);
    const char* names[] = {"Stars", "Other"};
    for (size_t i = 0; i < rooms.size(); ++i) {
        rooms[i].Listed = 1;
        rooms[i].Name = names[i];
        rooms[i].WindowClass = std::string(names[i]) + "Class";
        rooms[i].Titles[0].Text = std::string(names[i]) + " table";
        rooms[i].Sizes[0].Name = "Small";
        rooms[i].Sizes[0].Width = 494 + static_cast<int32_t>(i);
        rooms[i].Sizes[0].Height = 374;
        rooms[i].Sizes[1].Name = "Big";
        rooms[i].Sizes[1].Width = 815 + static_cast<int32_t>(i);
        rooms[i].Sizes[1].Height = 614;
    }
    ASSERT_TRUE(t::SavePokerRooms(Path("PokerRooms.kov"), rooms));
    Open();
    MakeConfigWithGroup();
    EXPECT_EQ(Page().ComboBoxType->Items()->Count(), 2);
    EXPECT_EQ(Page().ComboBoxType->Text(), "Stars");
    EXPECT_EQ(Page().ComboBoxClass->Text(), "StarsClass");
    EXPECT_EQ(Page().ComboBoxTitle->Items()->Count(), 1);
    EXPECT_EQ(Page().EditX1->Text(), "494");
    EXPECT_EQ(Page().EditX2->Text(), "815");
    EXPECT_TRUE(Page().OptionBoxes[0]->Checked());

    Choose(Page().ComboBoxType, 1);
    EXPECT_EQ(Page().ComboBoxClass->Text(), "OtherClass");
    EXPECT_EQ(Page().EditX1->Text(), "495");
    // The activate size chosen by name fills its edits.
    Choose(Page().ComboBoxSize2, 0);
    EXPECT_EQ(Page().EditX2->Text(), "495");
    Click(Page().AutoPlaceSaveConfig);
    const std::vector<t::TPlaceConfig> saved = SavedConfigs();
    ASSERT_EQ(saved.size(), 1u);
    const t::TGroupRec& g = saved[0].Groups[0];
    EXPECT_EQ(g.RoomName.Str(), "Other");
    EXPECT_EQ(g.RoomIndex, 1);
    EXPECT_EQ(g.ClassPattern, "OtherClass");
    EXPECT_EQ(g.Size2.Name.Str(), "Small");
    EXPECT_EQ(g.Size2.Width, 495);
}

TEST_F(AutoPlacePage, ATileMadeFromAnEmptyFolderPlacesTheSimulatedTablesOnStart) {
    KOVA_REQUIRE_SIMCLIENT();
    Open();
    MakeConfigWithGroup();
    Type(Page().ComboBoxTitle, "Sim Table");
    Type(Page().ComboBoxClass, kTableClass);
    Type(Page().EditX1, "300");
    Type(Page().EditY1, "200");
    Type(Page().EditX2, "300");
    Type(Page().EditY2, "200");
    Type(Page().EditTileX, "3");
    Type(Page().EditTileY, "3");
    Click(Page().ButtonTileSlots);
    ASSERT_EQ(Page().Model.VisibleRowCount(), 9);
    Click(Page().AutoPlaceSaveConfig);
    const std::vector<t::TPlaceConfig> saved = SavedConfigs();
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_EQ(saved[0].Groups.size(), 1u);
    const std::vector<t::TSlotRec> slots = saved[0].Groups[0].Slots;
    ASSERT_EQ(slots.size(), 9u);
    // Three columns and three rows of 300 x 200 on the work area.
    const RECT work = Screen()->Monitors(0).WorkareaRect;
    EXPECT_EQ(slots[0].Left, work.left);
    EXPECT_EQ(slots[0].Top, work.top);
    EXPECT_EQ(slots[4].Left, work.left + 300);
    EXPECT_EQ(slots[8].Top, work.top + 400);

    ASSERT_TRUE(Client.Start(kClient));
    std::vector<HWND> tables;
    for (int i = 1; i <= 3; ++i) {
        tables.push_back(Client.Open(i, kTableClass, "Sim Table " + std::to_string(i), "250x150", "1500,800"));
        ASSERT_NE(tables.back(), nullptr);
    }
    Messages.clear();
    Click(form_->StartConfigBtn);
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    auto slotOf = [&](HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        for (size_t s = 0; s < slots.size(); ++s)
            if (r.left == slots[s].Left && r.top == slots[s].Top && r.right - r.left == slots[s].Width &&
                r.bottom - r.top == slots[s].Height)
                return static_cast<int>(s);
        return -1;
    };
    EXPECT_TRUE(WaitUntil(
        [&] {
            std::set<int> used;
            for (HWND w : tables) used.insert(slotOf(w));
            return used.size() == 3 && !used.count(-1);
        },
        10000));
}

// Opened with nothing grabbed, the grabber's copy buttons are off, each
// saying why, and the mouse on each changes nothing of the group editor: no
// title or class emptied, no size of zeros, no slot row of zeros, no box.
TEST_F(AutoPlacePage, TheGrabbersCopiesWithNothingGrabbedChangeNothing) {
    Open();
    MakeConfigWithGroup();
    Type(Page().ComboBoxTitle, "Kept title");
    Type(Page().ComboBoxClass, "KeptClass");
    Type(Page().EditX1, "321");
    const size_t rows = VisibleRowColumn(0).size();
    Click(Page().GrabberBtn);
    mainwindow::TTGrabberForm* grabber = mainwindow::TGrabberForm;
    ASSERT_NE(grabber, nullptr);
    ASSERT_TRUE(grabber->Visible());
    PumpFor(100);
    Messages.clear();
    for (const char* name :
         {"CopyTitleBtn", "CopyClassBtn", "NormalSlotBtn", "ActivateSlotBtn", "NormalSizeBtn", "ActivateSizeBtn"}) {
        SCOPED_TRACE(name);
        TButton* b = FindOn<TButton>(grabber, name);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->Enabled());
        EXPECT_NE(b->Hint().find("No window is grabbed"), std::string::npos) << b->Hint();
        RECT r{};
        GetWindowRect(b->Handle(), &r);
        const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ASSERT_TRUE(SendRawMouse({{MOUSEEVENTF_LEFTDOWN, at}, {MOUSEEVENTF_LEFTUP, at}}));
        PumpFor(80);
    }
    EXPECT_EQ(Messages, std::vector<std::string>{});
    EXPECT_EQ(Page().ComboBoxTitle->Text(), "Kept title");
    EXPECT_EQ(Page().ComboBoxClass->Text(), "KeptClass");
    EXPECT_EQ(Page().EditX1->Text(), "321");
    EXPECT_EQ(VisibleRowColumn(0).size(), rows);
}

TEST_F(AutoPlacePage, TheGrabberPicksTheTopLevelWindowUnderTheMouseAndFillsTheEditors) {
    Open();
    MakeConfigWithGroup();
    HWND top = OpenWindow("KovaGrabMe", "Grab Me", RECT{1300, 300, 1700, 550});
    HWND child = CreateWindowExA(0, "BUTTON", "inside", WS_CHILD | WS_VISIBLE, 50, 50, 100, 30, top, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(top && child);
    PumpFor(100);

    // The cursor over the child control; the system moves it in its own time.
    const POINT over{1300 + 60, 300 + 60};
    ASSERT_TRUE(MoveCursorTo(over));
    ASSERT_EQ(GetAncestor(WindowFromPoint(over), GA_ROOT), top);

    Click(Page().GrabberBtn);
    mainwindow::TTGrabberForm* grabber = mainwindow::TGrabberForm;
    ASSERT_NE(grabber, nullptr);
    EXPECT_TRUE(grabber->Visible());
    grabber->SpeedButton1->Click();
    EXPECT_EQ(grabber->Picking, 1);
    EXPECT_EQ(grabber->SpeedButton1->Caption(), "Select Window or Click to Cancel");
    // Under Wine the pointer may be read back from the X server, where a
    // warp of a moment ago may not have landed yet: the cursor is put over
    // the window again until the system reports it there.
    ASSERT_TRUE(WaitUntil(
        [&] {
            POINT p{};
            GetCursorPos(&p);
            if (p.x == over.x && p.y == over.y) return true;
            SetCursorPos(over.x, over.y);
            PumpFor(50);
            return false;
        },
        3000));

    // The real press that ends the picking: the details are of the
    // child's top-level window.
    ASSERT_TRUE(SendRawMouse({{MOUSEEVENTF_LEFTDOWN, over}, {MOUSEEVENTF_LEFTUP, over}}));
    EXPECT_TRUE(WaitUntil([&] { return grabber->Picking == 0; }, 3000));
    EXPECT_EQ(grabber->SpeedButton1->Caption(), "Click to Select Window");
    EXPECT_NE(GetCapture(), form_->Handle());
    EXPECT_EQ(grabber->TitleEdit->Text(), "Grab Me");
    EXPECT_EQ(grabber->ClassEdit->Text(), "KovaGrabMe");
    EXPECT_EQ((std::vector<std::string>{grabber->PosXEdit->Text(), grabber->PosYEdit->Text(),
                                        grabber->SizeXEdit->Text(), grabber->SizeYEdit->Text()}),
              (std::vector<std::string>{"1300", "300", "400", "250"}));

    auto button = [&](const char* name) { return FindOn<TButton>(grabber, name); };
    Messages.clear();
    Click(button("ActivateSlotBtn"));
    EXPECT_EQ(Messages, (std::vector<std::string>{"Please create any slot first!"}));
    Click(button("CopyTitleBtn"));
    Click(button("CopyClassBtn"));
    EXPECT_EQ(Page().ComboBoxTitle->Text(), "Grab Me");
    EXPECT_EQ(Page().ComboBoxClass->Text(), "KovaGrabMe");
    Click(button("NormalSizeBtn"));
    EXPECT_EQ(Page().EditX1->Text(), "400");
    Click(button("NormalSlotBtn"));
    ASSERT_EQ(VisibleRowColumn(0).size(), 1u);
    EXPECT_EQ(VisibleRowColumn(0)[0], "1300");
    EXPECT_EQ(VisibleRowColumn(3)[0], "250");
    Click(button("ActivateSlotBtn"));
    EXPECT_EQ(VisibleRowColumn(4)[0], "1300");
    EXPECT_EQ(VisibleRowColumn(6)[0], "400");
}

}  // namespace
