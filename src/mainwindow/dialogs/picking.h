// What the two pick tools (the window details grabber and the capture tool)
// share: where a press of a pick lands, and how the press is kept from the
// window picked.
//
// A tool picks after a click on its select button: the next left-button
// press anywhere ends the pick. A press on another window picks that
// window's top-level window; a press on the tool's own window picks nothing
// and ends the pick ("Click to Cancel"). With both tools picking, one press
// ends each by that rule.
//
// The press that ends a pick and its release belong to the pick alone: on
// a poker client's table a press can fold a hand, and a press brings the
// window it lands on in front of the tool. Holding the mouse for a window
// of the program (SetCapture) cannot keep it away: with no button down the
// system hands a press over another program's window to that window,
// whatever holds the mouse. So while any tool picks, a low-level mouse hook
// of the program's own, on a thread of its own, takes the next left-button
// press wherever it is made, before any window or the hook library sees
// it, hands its point to the main form (which ends the picks), and takes
// the release that follows. The program's own clicks (a table's click
// macro) pass.
//
// Escape ends every pick with nothing picked, wherever the keyboard is:
// the pick is the program's until its press, as a drag is, and the press
// that follows is no pick's. The same hook takes the key and its release
// from whatever window has the keyboard.
#pragma once

#include <windows.h>

namespace kova::mainwindow {

// The window a pick's press lands on: the top-level window under the
// point, with a skin's own window (a form's frame, a glow, an animation
// frame) taken as the form it belongs to; null for one that belongs to
// none, or nothing under the point.
HWND PickableWindowAt(POINT screen);

// Ends the pick of every picking tool by a press at the screen point, each
// by the rule above.
void EndPicksAt(POINT screen);
// Ends the pick of every picking tool with nothing picked (Escape).
void CancelPicks();

// What the hook posts to the main form for the press it took; lParam holds
// the screen point (signed words, x low).
inline constexpr UINT PickPressMessage = WM_APP + 0x102;
// What the hook posts to the main form for the Escape it took.
inline constexpr UINT PickEscapeMessage = WM_APP + 0x104;

// The tools call this whenever their picking changes: the hook takes the
// next press (or Escape) while any tool picks (once the main form's window
// is there to be told), and stops once none does and the release of a
// press or key it took has come.
void PickingChanged();
// Whether the hook takes the next press now.
bool PickPressTaken();

// While the program makes its own input (1; 0 when done), injected input
// passes the hook.
void PassProgramInput(int flag);

// The hook's thread ends, whatever it was waiting for (the main form goes).
void StopPickHook();

}  // namespace kova::mainwindow
