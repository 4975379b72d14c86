#include "mainwindow/dialogs/toolforms.h"

#include <string>

#include "framework/dialogs.h"
#include "framework/windowtext.h"
#include "mainwindow/dialogs/picking.h"
#include "mainwindow/editors/autoplace/autoplacepage.h"
#include "mainwindow/editors/pokerroom/pokerroompage.h"
#include "mainwindow/mainform/main.h"

namespace kova::mainwindow {

namespace {

constexpr char SelectCaption[] = "Click to Select Window";
constexpr char PickingCaption[] = "Select Window or Click to Cancel";

// Why a copy button that only the AutoPlace editors take is off while the
// grabber serves the room editor.
constexpr char CopyTitleElsewhere[] =
    "The title goes to the group editor of the AutoPlace page: open the grabber there to copy it";
constexpr char SlotElsewhere[] =
    "Slots belong to the group editor of the AutoPlace page: open the grabber there to create one";
// Why every copy button is off before a window was picked.
constexpr char NothingGrabbed[] = "No window is grabbed yet: press \"Click to Select Window\", then click the window";

int32_t EditNumber(const TEdit* e) { return autoplace::ParseNumber(e->Text(), 0); }

}  // namespace

TTGrabberForm::TTGrabberForm(TComponent* owner) : TForm(owner) {
    BindField("SpeedButton1", SpeedButton1);
    BindField("TitleEdit", TitleEdit);
    BindField("ClassEdit", ClassEdit);
    BindField("PosXEdit", PosXEdit);
    BindField("PosYEdit", PosYEdit);
    BindField("SizeXEdit", SizeXEdit);
    BindField("SizeYEdit", SizeYEdit);
    BindField("CopyTitleBtn", CopyTitleBtn);
    BindField("NormalSlotBtn", NormalSlotBtn);
    BindField("ActivateSlotBtn", ActivateSlotBtn);
    BindField("CopyClassBtn", CopyClassBtn);
    BindField("NormalSizeBtn", NormalSizeBtn);
    BindField("ActivateSizeBtn", ActivateSizeBtn);
    const auto on = [this](const char* name, void (TTGrabberForm::*handler)()) { RegisterNotify(name, this, handler); };
    on("SpeedButton1Click", &TTGrabberForm::SpeedButton1Click);
    on("CopyTitleBtnClick", &TTGrabberForm::CopyTitleBtnClick);
    on("CopyClassBtnClick", &TTGrabberForm::CopyClassBtnClick);
    on("NormalSlotBtnClick", &TTGrabberForm::NormalSlotBtnClick);
    on("ActivateSlotBtnClick", &TTGrabberForm::ActivateSlotBtnClick);
    on("NormalSizeBtnClick", &TTGrabberForm::NormalSizeBtnClick);
    on("ActivateSizeBtnClick", &TTGrabberForm::ActivateSizeBtnClick);
    // Out of sight it picks no more: its pick would take the next press
    // anywhere for a tool the user no longer sees.
    BindMessage(CM_VISIBLECHANGED, [this](TMessage& m) {
        if (!m.WParam && Picking) StopPicking();
        Inherited(m);
    });
}

TTGrabberForm::~TTGrabberForm() {
    if (Picking) StopPicking();
    if (TGrabberForm == this) TGrabberForm = nullptr;
}

void TTGrabberForm::Open(int target, TAutoPlacePage* page, TPokerRoomPage* roomPage) {
    Page = page;
    RoomPage = roomPage;
    // The editor the user works in now takes what is copied, also when the
    // form was open for the other one.
    Target = target;
    if (!Visible()) {
        for (TEdit* e : {TitleEdit, ClassEdit, PosXEdit, PosYEdit, SizeXEdit, SizeYEdit}) e->SetText("");
        Grabbed = false;
    }
    ShowTarget();
    if (!Visible()) Show();
    BringToFront();
    if (HandleAllocated()) SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TTGrabberForm::ShowTarget() {
    const bool autoPlace = Target == 0;
    const struct {
        TButton* button;
        const char* elsewhere;  // nullptr: the room editor takes it too
    } buttons[] = {{CopyTitleBtn, CopyTitleElsewhere}, {NormalSlotBtn, SlotElsewhere}, {ActivateSlotBtn, SlotElsewhere},
                   {CopyClassBtn, nullptr},           {NormalSizeBtn, nullptr}, {ActivateSizeBtn, nullptr}};
    for (const auto& b : buttons) {
        const char* reason = !autoPlace && b.elsewhere ? b.elsewhere : !Grabbed ? NothingGrabbed : nullptr;
        b.button->SetEnabled(!reason);
        b.button->SetHint(reason ? std::string(reason) : std::string());
        b.button->SetShowHint(reason != nullptr);
    }
}

void TTGrabberForm::StopPicking() {
    Picking = 0;
    SpeedButton1->SetDown(false);
    SpeedButton1->SetCaption(SelectCaption);
    PickingChanged();
}

void TTGrabberForm::SpeedButton1Click() {
    if (SpeedButton1->Down()) {
        SpeedButton1->SetCaption(PickingCaption);
        Picking = 1;
        // The next press anywhere is the pick's alone (dialogs/picking.h).
        PickingChanged();
    } else {
        StopPicking();
    }
}

void TTGrabberForm::EndGrabberPick(POINT at) {
    if (!Picking) return;
    HWND root = PickableWindowAt(at);
    // A press on the grabber itself is its "Click to Cancel".
    if (root && !(HandleAllocated() && root == Handle())) {
        RECT r{};
        GetWindowRect(root, &r);
        TitleEdit->SetText(WindowText(root));
        ClassEdit->SetText(WindowClassName(root));
        PosXEdit->SetText(std::to_string(r.left));
        PosYEdit->SetText(std::to_string(r.top));
        SizeXEdit->SetText(std::to_string(r.right - r.left));
        SizeYEdit->SetText(std::to_string(r.bottom - r.top));
        Grabbed = true;
        ShowTarget();
    }
    StopPicking();
}

// The editors of the AutoPlace page (target 0) or the room editor (target
// 1) take the picked details.
void TTGrabberForm::CopyTitleBtnClick() {
    if (!Grabbed) return;
    if (Target == 0 && Page) Page->ComboBoxTitle->SetText(TitleEdit->Text());
}

void TTGrabberForm::CopyClassBtnClick() {
    if (!Grabbed) return;
    if (Target == 0 && Page) Page->ComboBoxClass->SetText(ClassEdit->Text());
    if (Target == 1 && RoomPage) RoomPage->CopyGrabbedClass(ClassEdit->Text());
}

void TTGrabberForm::NormalSlotBtnClick() {
    if (!Grabbed) return;
    if (Target == 0 && Page)
        Page->ApplyPicked([&](autoplace::TAutoPlaceModel& m) {
            return m.CreateNormalSizeSlot(EditNumber(PosXEdit), EditNumber(PosYEdit), EditNumber(SizeXEdit),
                                          EditNumber(SizeYEdit));
        });
}

void TTGrabberForm::ActivateSlotBtnClick() {
    if (!Grabbed) return;
    if (Target == 0 && Page)
        Page->ApplyPicked([&](autoplace::TAutoPlaceModel& m) {
            return m.CreateActivateSizeSlot(EditNumber(PosXEdit), EditNumber(PosYEdit), EditNumber(SizeXEdit),
                                            EditNumber(SizeYEdit));
        });
}

void TTGrabberForm::NormalSizeBtnClick() {
    if (!Grabbed) return;
    if (Target == 1 && RoomPage) RoomPage->CopyGrabbedSize(SizeXEdit->Text(), SizeYEdit->Text());
    if (Target == 0 && Page)
        Page->ApplyPicked([&](autoplace::TAutoPlaceModel& m) {
            m.CopySizeToNormal(EditNumber(SizeXEdit), EditNumber(SizeYEdit));
            return autoplace::TOutcome{};
        });
}

void TTGrabberForm::ActivateSizeBtnClick() {
    if (!Grabbed) return;
    if (Target == 1 && RoomPage) RoomPage->CopyGrabbedSize(SizeXEdit->Text(), SizeYEdit->Text());
    if (Target == 0 && Page)
        Page->ApplyPicked([&](autoplace::TAutoPlaceModel& m) {
            m.CopySizeToActivate(EditNumber(SizeXEdit), EditNumber(SizeYEdit));
            return autoplace::TOutcome{};
        });
}

}  // namespace kova::mainwindow
