// The adapter of the native up-down control, on skinned forms and in
// system dialogs.
#pragma once

#include "skin/controls/adapters.h"

namespace kova::skin {

// An up-down control (msctls_updown32): two halves, each a button of the
// record's section in its own state (the half under the mouse hot, or
// pressed while the left button is down), with the skin's arrow in it.
class TacSpinWnd : public TacMainWnd {
    KOVA_CLASS(TacSpinWnd, TacMainWnd)
public:
    using TacMainWnd::TacMainWnd;
    void WndProc(TMessage& m) override;
    virtual bool IsVertical() const;

    int LeftOffset = 0;
    bool MouseDown = false;
    int FirstState = 0, SecondState = 0;  // 0 normal, 1 hot, 2 pressed

private:
    void Paint(HDC given);
    void Prepare();
    void Redraw();
};

}  // namespace kova::skin
