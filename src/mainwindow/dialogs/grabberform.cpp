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
    ShowTarget();
    if (!Visible()) {
        for (TEdit* e : {TitleEdit, ClassEdit, PosXEdit, PosYEdit, SizeXEdit, SizeYEdit}) e->SetText("");
        Show();
    }
    BringToFront();
    if (HandleAllocated()) SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TTGrabberForm::ShowTarget() {
    const bool autoPlace = Target == 0;
    const struct {
        TButton* button;
        const char* reason;
    } buttons[] = {{CopyTitleBtn, CopyTitleElsewhere}, {NormalSlotBtn, SlotElsewhere}, {ActivateSlotBtn, SlotElsewhere}};
    for (const auto& b : buttons) {
        b.button->SetEnabled(autoPlace);
        b.button->SetHint(autoPlace ? std::string() : std::string(b.reason));
        b.button->SetShowHint(!autoPlace);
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
    }
    StopPicking();
}

// The editors of the AutoPlace page (target 0) or the room editor (target
// 1) take the picked details.
void TTGrabberForm::CopyTitleBtnClick() {
    if (Target == 0 && Page) Page->ComboBoxTitle->SetText(TitleEdit->Text());
}

void TTGrabberForm::CopyClassBtnClick() {
    if (Target == 0 && Page) Page->ComboBoxClass->SetText(ClassEdit->Text());
    if (Target == 1 && RoomPage) RoomPage->CopyGrabbedClass(ClassEdit->Text());
}

void TTGrabberForm::NormalSlotBtnClick() {
    if (Target == 0 && Page)
        Page->ApplyPicked([&](autoplace::TAutoPlaceModel& m) {
            return m.CreateNormalSizeSlot(EditNumber(PosXEdit), EditNumber(PosYEdit), EditNumber(SizeXEdit),
                                          EditNumber(SizeYEdit));
        });
}

void TTGrabberForm::ActivateSlotBtnClick() {
    if (Target == 0 && Page)
        Page->ApplyPicked([&](autoplace::TAutoPlaceModel& m) {
            return m.CreateActivateSizeSlot(EditNumber(PosXEdit), EditNumber(PosYEdit), EditNumber(SizeXEdit),
                                            EditNumber(SizeYEdit));
        });
}

void TTGrabberForm::NormalSizeBtnClick() {
    if (Target == 1 && RoomPage) RoomPage->CopyGrabbedSize(SizeXEdit->Text(), SizeYEdit->Text());
    if (Target == 0 && Page)
        Page->ApplyPicked([&](autoplace::TAutoPlaceModel& m) {
            m.CopySizeToNormal(EditNumber(SizeXEdit), EditNumber(SizeYEdit));
            return autoplace::TOutcome{};
        });
}

void TTGrabberForm::ActivateSizeBtnClick() {
    if (Target == 1 && RoomPage) RoomPage->CopyGrabbedSize(SizeXEdit->Text(), SizeYEdit->Text());
    if (Target == 0 && Page)
        Page->ApplyPicked([&](autoplace::TAutoPlaceModel& m) {
            m.CopySizeToActivate(EditNumber(SizeXEdit), EditNumber(SizeYEdit));
            return autoplace::TOutcome{};
        });
}

}  // namespace kova::mainwindow
