// Popup menus read from a thread that is not the menu's: a menu runs its
// loop inside the thread that opened it, so a test watches it from another.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace kova::skin::test {

// The visible popup-menu windows of this process, in the order found.
inline std::vector<HWND> OpenMenuWindows() {
    std::vector<HWND> found;
    for (HWND w = FindWindowA("#32768", nullptr); w; w = FindWindowExA(nullptr, w, "#32768", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (IsWindowVisible(w) && pid == GetCurrentProcessId()) found.push_back(w);
    }
    return found;
}

// Polls from a thread that is not the menu's (which runs the menu's loop).
inline bool PollUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(timeoutMs);
    while (!condition()) {
        if (static_cast<int>(GetTickCount() - end) >= 0) return false;
        Sleep(20);
    }
    return true;
}

}  // namespace kova::skin::test
