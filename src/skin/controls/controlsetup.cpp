#include "skin/controls/controlsetup.h"

#include <windows.h>

#include <exception>
#include <memory>
#include <vector>

#include "framework/filestreams.h"
#include "skin/controls/hintmanager.h"
#include "skin/controls/portable/hinttemplates.h"
#include "skin/controls/sedit.h"
#include "skin/controls/slabel.h"
#include "skin/controls/spanel.h"

namespace kova::skin {

namespace {

struct TControlUnits {
    int starts = 0;
    std::unique_ptr<TacHintTemplate> hintTemplate;
};

TControlUnits& Units() {
    static TControlUnits units;
    return units;
}

std::unique_ptr<TacHintTemplate> ReadDefaultHintTemplate() {
    std::vector<std::uint8_t> bytes;
    try {
        TResourceStream in(GetModuleHandleA(nullptr), "ACHINT");
        bytes = in.Bytes();
    } catch (const std::exception&) {
        // A program without the picture gets a template without one.
        bytes.clear();
    }
    return MakeDefaultHintTemplate(bytes);
}

void Initialise() {
    RegisterLabelClasses();
    RegisterEditClass();
    RegisterPanelClass();
    RegisterHintManagerClass();
    // The caption beside a skinned control is a skinned label.
    UseSkinnedEditLabels();
    Units().hintTemplate = ReadDefaultHintTemplate();
}

void Finalise() { Units().hintTemplate.reset(); }

}  // namespace

void StartSkinControlUnits() {
    if (Units().starts++ == 0) Initialise();
}

void FinishSkinControlUnits() {
    TControlUnits& u = Units();
    if (u.starts == 0) return;
    if (--u.starts == 0) Finalise();
}

int SkinControlUnitsStartCount() { return Units().starts; }

TacHintTemplate* DefaultHintTemplate() { return Units().hintTemplate.get(); }

}  // namespace kova::skin
