// A framework panel on a skinned form (or a native panel class): its
// section over what its parent shows, its caption on top, painted on
// erase so that its children are left out.
#pragma once

#include <string>

#include "framework/extctrls.h"
#include "skin/controls/adapters.h"
#include "skin/controls/portable/smallgeometry.h"

namespace kova::skin {

// A framework panel's bevel as the panel geometry names it.
TPanelBevel BevelOf(TBevelCut b);

// A framework panel: its section (chosen from its bevels when none is
// given) painted over what its parent shows, its caption on top; painted
// on erase, so children over it are left out. Only container panels are
// skinned; any other control passes through.
class TacPanelWnd : public TacMainWnd {
    KOVA_CLASS(TacPanelWnd, TacMainWnd)
public:
    TacPanelWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section);
    void WndProc(TMessage& m) override;
    virtual void PrepareCache();
    virtual void PaintInto(HDC given);

    TPanel* Panel = nullptr;

private:
    void PaintFrame(HDC given);
};

}  // namespace kova::skin
