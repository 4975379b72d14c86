// The size grip of a native dialog (a scroll bar of the size-grip style):
// the skin's grip image in its corner over what the parent shows.
#pragma once

#include "skin/controls/adapters.h"

namespace kova::skin {

// A size grip: the skin's grip image in the bottom-right corner over the
// parent's background; the whole window answers as the sizing corner.
class TacSizerWnd : public TacMainWnd {
    KOVA_CLASS(TacSizerWnd, TacMainWnd)
public:
    using TacMainWnd::TacMainWnd;
    void WndProc(TMessage& m) override;

private:
    void Paint(HDC given);
};

}  // namespace kova::skin
