// What the two pick tools (the window details grabber and the capture tool)
// share: where a press of a pick lands, and the main form's part in a pick.
//
// A tool picks after a click on its select button: the next left-button
// press anywhere ends the pick. A press on another window picks that
// window's top-level window; a press on the tool's own window picks nothing
// and ends the pick ("Click to Cancel"). The press reaches the tool by one
// of three roads, each of which applies that rule once: the hook library's
// report to the main form (a press on the tool's own window is left to the
// tool), the main form's own press while it holds the mouse for a tool, and
// the tool's own window. With both tools picking, one press ends each.
#pragma once

#include <windows.h>

namespace kova::mainwindow {

// The window a pick's press lands on: the top-level window under the
// point, with a skin's own window (a form's frame, a glow, an animation
// frame) taken as the form it belongs to; null for one that belongs to
// none, or nothing under the point.
HWND PickableWindowAt(POINT screen);

// The main form's part (mainform/main.cpp). While any tool picks, the hook
// library reports every press to the main form: the config's hook, or one
// started for the picks while no config runs. HoldPickHook(true) and
// (false) bracket one tool's pick; the result tells whether the hook
// library reports presses now. Without it a tool holds the mouse for
// PickCaptureWindow (the main form's window, null without one).
bool HoldPickHook(bool hold);
HWND PickCaptureWindow();

// Lets go of the mouse once no picking tool needs it held.
void ReleasePickCaptureIfUnwanted();
// The same after the press that ended a pick, once that press's button is
// up again (the main form sees it come up; mainform/main.cpp): neither half
// of the press reaches the window under it, also when the hook library's
// report of it ended the pick before the press itself came.
void ReleasePickCaptureAfterPress();

}  // namespace kova::mainwindow
