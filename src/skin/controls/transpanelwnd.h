// A dialog inside a native dialog (a page of a property sheet, the folder
// browser's): shown as a see-through panel over its parent.
#pragma once

#include "skin/controls/adapters.h"

namespace kova::skin {

// A panel that shows its parent through it: on every erase its cache is
// rebuilt from its section over what the parent shows and copied around
// its visible child windows.
class TacTransPanelWnd : public TacMainWnd {
    KOVA_CLASS(TacTransPanelWnd, TacMainWnd)
public:
    using TacMainWnd::TacMainWnd;
    void WndProc(TMessage& m) override;
    virtual void PaintFromMessage(TMessage& m);
};

}  // namespace kova::skin
