#include "desktop.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace kova::soak {

std::string ClassOf(HWND w) {
    char name[128] = {};
    GetClassNameA(w, name, sizeof name);
    return name;
}

std::string TextOf(HWND w) {
    char text[512] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
}

RECT RectOf(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

namespace {

struct TCollect {
    DWORD processId;
    bool all;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND w, LPARAM p) {
    auto* c = reinterpret_cast<TCollect*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == c->processId && (c->all || IsWindowVisible(w))) c->found.push_back(w);
    return TRUE;
}

struct TDescendantSearch {
    const char* cls;
    const std::string* text;
    HWND found;
};

BOOL CALLBACK FindDescendantStep(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<TDescendantSearch*>(p);
    if (!IsWindowVisible(w) || TextOf(w) != *s->text) return TRUE;
    if (s->cls && ClassOf(w) != s->cls) return TRUE;
    s->found = w;
    return FALSE;
}

INPUT MouseInputAt(POINT at, DWORD flags) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    at.x = std::clamp<LONG>(at.x, 0, w - 1);
    at.y = std::clamp<LONG>(at.y, 0, h - 1);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = MulDiv(at.x, 65535, w - 1);
    in.mi.dy = MulDiv(at.y, 65535, h - 1);
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return in;
}

void Send(INPUT in) { SendInput(1, &in, sizeof in); }

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD processId, bool all) {
    TCollect c{processId, all, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&c));
    return c.found;
}

HWND FindTopLevel(DWORD processId, const char* cls, const char* text) {
    for (HWND w : TopLevelWindows(processId))
        if (ClassOf(w) == cls && (!text || TextOf(w) == text)) return w;
    return nullptr;
}

HWND FindDescendant(HWND parent, const char* cls, const std::string& text) {
    TDescendantSearch s{cls, &text, nullptr};
    EnumChildWindows(parent, FindDescendantStep, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs, int stepMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
}

// The cursor is put there first: under Wine a move that another process's
// low-level hook passes on (the program's hook library) reaches the
// system's cursor but not the display's pointer, which puts the cursor back
// at its next report. The move itself follows, for the hooks and windows
// that follow the mouse.
void MouseMove(POINT at) {
    SetCursorPos(at.x, at.y);
    Send(MouseInputAt(at, 0));
    WaitFor([&] {
        POINT p{};
        GetCursorPos(&p);
        return p.x == at.x && p.y == at.y;
    }, 500, 5);
    Sleep(20);
}

void MouseClick(POINT at, bool right) {
    MouseMove(at);
    Send(MouseInputAt(at, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN));
    Sleep(40);
    Send(MouseInputAt(at, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP));
    Sleep(30);
}

void KeyPress(WORD virtualKey) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = virtualKey;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    Send(in);
    Sleep(30);
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    Send(in);
    Sleep(30);
}

bool SaveScreen(const std::string& path) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const int stride = (w * 3 + 3) & ~3;
    std::vector<char> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h));
    const bool got = GetDIBits(memory, bitmap, 0, static_cast<UINT>(h), pixels.data(),
                               reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) != 0;
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!got) return false;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(out);
}

bool TabRectOnScreen(HWND tab, int index, RECT& r) {
    DWORD pid = 0;
    GetWindowThreadProcessId(tab, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return false;
    bool ok = false;
    if (void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE)) {
        SIZE_T got = 0;
        if (SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote)) &&
            ReadProcessMemory(process, remote, &r, sizeof r, &got) && got == sizeof r) {
            MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(&r), 2);
            ok = true;
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return ok;
}

}  // namespace kova::soak
