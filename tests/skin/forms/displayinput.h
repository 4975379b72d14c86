// Mouse and keyboard input made at the X display the Wine desktop lives on,
// as a user's hand makes it: xdotool drives the X server's test extension,
// and Wine's X driver turns what the display reports into the window
// system's input (the pointer's window, the X keyboard focus and the
// foreground window all take part). Input sent with SendInput goes round
// the display and reaches the low-level hooks first, marked as injected; a
// fault that only a real hand shows (where the focus goes after a menu, a
// hook that tells injected input apart) shows here.
//
// xdotool runs as a program of the host, started from Wine by its path on
// the Z: drive. Wine gives no handle of such a process: each call waits for
// a file the command writes when it is done. The calls are made from a
// thread of their own (`AsUser`), as a user acts beside the program: the
// program's thread meanwhile handles its messages, the modal loops that
// the input opens (a menu, a box) among them.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "common/win32_testing.h"

namespace kova::test::display {

inline constexpr const char* kXdotool = "/usr/bin/xdotool";

inline std::string DosPath(const std::string& unixPath) {
    std::string dos = "Z:" + unixPath;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

// xdotool is at hand (it comes with the project's test dependencies).
inline bool Available() {
    return GetFileAttributesA(DosPath(kXdotool).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Polls without handling messages (the user's thread has none).
inline bool PollUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= static_cast<DWORD>(timeoutMs)) return false;
        Sleep(15);
    }
    return true;
}

// Runs `xdotool <args>` at the display and waits until it has finished
// (false when it could not start or did not finish in time). The
// arguments are xdotool's own; they must hold no double quote. Called
// from the user's thread (`AsUser`).
inline bool Xdotool(const std::string& args, int timeoutMs = 10000) {
    static unsigned serial = 0;
    const std::string done = "/tmp/kova-display-input-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++serial) + ".done";
    const std::string doneDos = DosPath(done);
    DeleteFileA(doneDos.c_str());
    std::string command = DosPath("/bin/sh") + " -c \"" + kXdotool + " " + args + "; echo $? > " + done + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) CloseHandle(pi.hProcess);
    const bool finished =
        PollUntil([&] { return GetFileAttributesA(doneDos.c_str()) != INVALID_FILE_ATTRIBUTES; }, timeoutMs);
    if (!finished) return false;
    // Written and closed by the shell once xdotool has exited: its status.
    std::string status;
    PollUntil(
        [&] {
            if (FILE* f = std::fopen(doneDos.c_str(), "rb")) {
                char line[16] = {};
                status = std::fgets(line, sizeof line, f) ? line : "";
                std::fclose(f);
            }
            return !status.empty() && status.back() == '\n';
        },
        2000);
    DeleteFileA(doneDos.c_str());
    return status == "0\n";
}

// The pointer moved to a screen point; true once the window system sees it
// there (the display reports the move asynchronously).
inline bool MoveTo(POINT at) {
    if (!Xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y))) return false;
    return PollUntil([&] {
        POINT now{};
        return GetCursorPos(&now) && now.x == at.x && now.y == at.y;
    });
}

// A click of a mouse button (1 left, 3 right) at a screen point.
inline bool Click(POINT at, int button = 1) {
    return MoveTo(at) && Xdotool("click " + std::to_string(button));
}

// Keys pressed and released one after the other, by their X names
// ("Down", "Right", "Return", "Escape", "alt+space").
inline bool Keys(const std::string& names) { return Xdotool("key --delay 60 " + names); }

// Text typed key by key (letters and digits).
inline bool Type(const std::string& text) { return Xdotool("type --delay 60 " + text); }

// Runs a user's steps on a thread of their own while this thread (the
// program's GUI thread) keeps handling its messages, until the steps are
// done: true when they returned true. Every step waits a bounded time, so
// the steps always end; the thread is joined before this returns.
inline bool AsUser(std::function<bool()> steps) {
    struct TState {
        std::atomic<bool> done{false};
        bool ok = false;
    };
    auto state = std::make_shared<TState>();
    std::thread user([state, steps = std::move(steps)] {
        state->ok = steps();
        state->done = true;
    });
    while (!state->done) WaitUntil([&] { return state->done.load(); }, 1000);
    user.join();
    return state->ok;
}

}  // namespace kova::test::display
