// The adapter of the native track bar in system dialogs.
#pragma once

#include "skin/controls/adapters.h"

namespace kova::skin {

// A track bar (msctls_trackbar32): the section, the channel, the ticks
// and the thumb from the "TRACKBAR" section.
class TacTrackWnd : public TacMainWnd {
    KOVA_CLASS(TacTrackWnd, TacMainWnd)
public:
    using TacMainWnd::TacMainWnd;
    void WndProc(TMessage& m) override;
    virtual bool IsVertical() const;

    bool Pressed = false;
    int TrackIndex = -1;
    int TickLength = 4;
    double TickStep = 0;

private:
    void Paint(HDC given);
    void Prepare();
};

}  // namespace kova::skin
