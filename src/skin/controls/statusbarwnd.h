// The status bar, framework or native: the bar and its panels from the
// skin, the framework bar's panel texts and owner-drawn panels on top.
#pragma once

#include <string>

#include "framework/comctrls.h"
#include "skin/controls/adapters.h"

namespace kova::skin {

// A status bar: the bar from its section ("STATUSBAR" by default), each
// part framed by the section's panel mask or, without one, every part but
// the last closed by a divider; in simple mode one panel over the whole
// bar. A native bar (no framework object) shows no panel texts.
class TacStatusBarWnd : public TacMainWnd {
    KOVA_CLASS(TacStatusBarWnd, TacMainWnd)
public:
    TacStatusBarWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section);
    void WndProc(TMessage& m) override;

    TStatusBar* StatusBar = nullptr;

private:
    void PrepareCache();
    // Frame or divider, then the owner's drawing or the panel's text.
    void PaintPanel(int index, TRect r, bool simple, int count);
    void PaintPanelFrame(int index, TRect r, bool simple, int count);
    std::string PanelText(int index, bool simple) const;
    // `whole`: the DC spans the window (printing), else the client area.
    void PaintBar(HDC given, bool whole);
    // A framework bar's border band from the cache.
    void PaintBorders(HDC given);
    // The client area inside the window, read when the cache is made.
    RECT client_{};
};

}  // namespace kova::skin
