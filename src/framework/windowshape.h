// What a top-level window covers of the screen: the rectangles of its
// window region, placed on the screen; the top-level windows in their
// order; whether a window is the program's own, is topmost or hides what
// lies under it. Header only: the table engine,
// which links no more of the framework than its handle guards, uses it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

#include "framework/handles.h"

namespace kova {

// The window's rectangle (read by the caller) when it has no region,
// nothing when its region is empty, else the region's rectangles on the
// screen, within the window.
inline std::vector<RECT> WindowShapeOnScreen(HWND window, const RECT& windowRect) {
    TGdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    switch (GetWindowRgn(window, region.Get())) {
        case ERROR: return {windowRect};  // no region: the whole window
        case NULLREGION: return {};
        default: break;
    }
    const DWORD bytes = GetRegionData(region.Get(), 0, nullptr);
    if (bytes == 0) return {windowRect};
    std::vector<std::byte> buffer(bytes);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (GetRegionData(region.Get(), bytes, data) == 0) return {windowRect};
    std::vector<RECT> parts;
    parts.reserve(data->rdh.nCount);
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        RECT on = rects[i];
        OffsetRect(&on, windowRect.left, windowRect.top);
        if (IntersectRect(&on, &on, &windowRect)) parts.push_back(on);
    }
    return parts;
}

// The top-level windows, highest first.
inline BOOL CALLBACK AddTopLevelWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}
inline std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> order;
    EnumWindows(&AddTopLevelWindow, reinterpret_cast<LPARAM>(&order));
    return order;
}

// Whether the window belongs to this program.
inline bool OfThisProgram(HWND window) {
    DWORD process = 0;
    return GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId();
}

// Whether the window lies among the topmost ones.
inline bool Topmost(HWND window) { return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// Whether what lies under a window needs cutting where the window lies: not
// under a topmost window (it lies first on every display, the program's
// windows under it stay there), a click-through layered one (a glow, a
// band round a table) or a layered one faded by its alpha, all of which
// leave what lies under them to be seen.
inline bool HidesWhatLiesUnder(HWND window) {
    const LONG_PTR ex = GetWindowLongPtrA(window, GWL_EXSTYLE);
    if (ex & WS_EX_TOPMOST) return false;
    if (!(ex & WS_EX_LAYERED)) return true;
    if (ex & WS_EX_TRANSPARENT) return false;
    BYTE alpha = 255;
    DWORD flags = 0;
    return !(GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) && alpha < 255);
}

}  // namespace kova
