// The desktop as the soak's user sees and touches it: other programs'
// windows found by class and text, and real mouse and keyboard input.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace kova::soak {

std::string ClassOf(HWND w);
std::string TextOf(HWND w);
RECT RectOf(HWND w);
POINT Centre(const RECT& r);

// The process' top-level windows (hidden ones with `all`).
std::vector<HWND> TopLevelWindows(DWORD processId, bool all = false);
// Its first visible top-level window of the class (and text, unless null).
HWND FindTopLevel(DWORD processId, const char* cls, const char* text = nullptr);
// The first descendant of `parent` whose text is `text` (and whose class is
// `cls`, unless null), visible ones only.
HWND FindDescendant(HWND parent, const char* cls, const std::string& text);

// Checks the condition every `stepMs` until it holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs, int stepMs = 10);

// Real input through SendInput: each mouse event carries its point.
void MouseMove(POINT at);
void MouseClick(POINT at, bool right = false);
void KeyPress(WORD virtualKey);

// The whole screen into a BMP file (for what went wrong).
bool SaveScreen(const std::string& path);

// The rectangle of a tab control's tab, in screen coordinates, asked of
// the control in its own process' memory.
bool TabRectOnScreen(HWND tab, int index, RECT& r);

}  // namespace kova::soak
