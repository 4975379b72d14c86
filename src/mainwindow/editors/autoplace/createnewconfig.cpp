#include "mainwindow/editors/autoplace/createnewconfig.h"

#include "framework/dialogs.h"
#include "framework/portable/numformat.h"

namespace kova::mainwindow {

TCreateNewConfig::TCreateNewConfig(TComponent* owner) : TForm(owner) {
    BindField("Label1", Label1);
    BindField("ConfigName", ConfigName);
    BindField("Label2", Label2);
    BindField("ComboBox1", ComboBox1);
    BindField("Button1", Button1);
    BindField("Button2", Button2);
    // Nothing is made without a name: a blank entry in a list, and a name
    // the user cannot tell from none.
    OnCloseQuery = [this](TObject*, bool& canClose) {
        if (ModalResult() != mrOk || nameMissing_.empty() || !Trim(ConfigName->Text()).empty()) return;
        canClose = false;
        MessageDlg(nameMissing_, mtWarning, mbOK);
        if (ConfigName->HandleAllocated() && ConfigName->CanFocus()) ConfigName->SetFocus();
    };
}

void TCreateNewConfig::Prepare(const autoplace::TNameDialogSetup& setup) {
    SetCaption(setup.Caption);
    nameMissing_ = setup.NameMissing;
    Label1->SetCaption(setup.NameLabel);
    Label2->SetCaption(setup.CloneLabel);
    ConfigName->SetText(setup.Name);
    ComboBox1->Items()->Clear();
    for (const std::string& item : setup.CloneItems) ComboBox1->Items()->Add(item);
    ComboBox1->SetItemIndex(-1);
    const bool clone = !setup.CloneLabel.empty() || !setup.CloneItems.empty();
    Label2->SetVisible(clone);
    ComboBox1->SetVisible(clone);
}

TCreateNewConfig* NameDialogOf(TForm& owner) {
    for (int i = 0; i < owner.ComponentCount(); ++i)
        if (auto* d = dynamic_cast<TCreateNewConfig*>(owner.Components(i))) return d;
    return TCustomForm::Create<TCreateNewConfig>(&owner);
}

}  // namespace kova::mainwindow
