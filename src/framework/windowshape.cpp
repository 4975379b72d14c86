#include "framework/windowshape.h"

#include <cstddef>

#include "framework/handles.h"

namespace kova {

std::vector<RECT> WindowShapeOnScreen(HWND window) {
    RECT r{};
    if (!GetWindowRect(window, &r)) return {};
    return WindowShapeOnScreen(window, r);
}

std::vector<RECT> WindowShapeOnScreen(HWND window, const RECT& windowRect) {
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
        // A region may reach past the window; only the window shows.
        if (IntersectRect(&on, &on, &windowRect)) parts.push_back(on);
    }
    return parts;
}

}  // namespace kova
