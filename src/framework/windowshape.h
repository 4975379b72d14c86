// What a top-level window covers of the screen: the rectangles of its
// window region, placed on the screen.
#pragma once

#include <windows.h>

#include <vector>

namespace kova {

// The window's rectangle when it has no region, nothing when its region is
// empty (or the window is gone), else the region's rectangles on the screen.
std::vector<RECT> WindowShapeOnScreen(HWND window);
// The same for a window whose rectangle the caller has read already.
std::vector<RECT> WindowShapeOnScreen(HWND window, const RECT& windowRect);

}  // namespace kova
