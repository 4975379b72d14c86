#pragma once
// Input generated at the test display, as a user's hand makes it: the X
// server's test extension (XTest) moves the pointer and presses buttons and
// keys, driven by xdotool (tools/dev/setup-deps installs it), which a test
// under Wine starts by its Unix path. Wine reads that input from the display
// like any other: the low-level hooks see it uninjected, after nothing of
// the test's, and it goes to whatever window lies under the point, in this
// process or another. Input through SendInput is flagged as injected and
// handed to the hooks by the sending thread itself; where a hook, or the
// way a pick or a capture takes input, could hide a fault, a test uses this
// instead.
//
// Points are screen points as the program sees them; on Wine's virtual
// desktop they are taken relative to the desktop's own X window, elsewhere
// as points of the display's root window. The mouse helpers mirror
// SendMouse (common/win32_testing.h): each event carries its point, and a
// helper returns once this thread took the last event's message (when a
// window of this thread is the target), or, for input that goes elsewhere,
// once the cursor reads back at the point. A Unix program's process cannot
// be waited for from Wine: each command writes its exit code to a file when
// it is done, and the helper waits for that file.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

#include "common/require.h"
#include "common/win32_testing.h"

namespace kova::test {

namespace display {

// A user acting beside the program, for input that opens a modal loop on
// the program's thread (a menu, a box): the steps run on a thread of their
// own while the program's thread keeps handling its messages, the loop's
// among them. The helpers below are for those steps: each returns once the
// display has the input (or once the pointer is where it was sent), and
// never handles messages (the user's thread has none).

// Polls without handling messages.
inline bool PollUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start >= static_cast<DWORD>(timeoutMs)) return false;
    Sleep(15);
  }
  return true;
}

// A click of a mouse button (1 left, 3 right) at a screen point, made once
// the pointer reads there.
inline bool Click(POINT at, int button = 1) {
  at = OnScreen(at);
  if (!Run(MoveTo(at)).empty()) return false;
  if (!PollUntil([&] { return CursorAt(at); })) return false;
  return Run("click " + std::to_string(button)).empty();
}

// Keys pressed and released one after the other, by their X names
// ("Down", "Right", "Return", "Escape", "alt+space").
inline bool Keys(const std::string& names) { return Run("key --delay 60 " + names).empty(); }

// Text typed key by key (letters and digits).
inline bool Type(const std::string& text) { return Run("type --delay 60 " + text).empty(); }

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

}  // namespace display

// Mouse events at the display, in one command: each a move to its point,
// with the left button pressed or released there. Succeeds once this thread
// took the last event's message at its point (by `target` or a child of it
// when given; a target must lie under the first point), or, for input that
// goes to no window of this thread, once the cursor reads there.
inline ::testing::AssertionResult DisplayMouse(std::initializer_list<TMouseEvent> events, HWND target = nullptr,
                                               int timeoutMs = 5000) {
  if (events.size() == 0) return ::testing::AssertionSuccess();
  if (!DisplayInputUnavailable().empty()) return ::testing::AssertionFailure() << DisplayInputUnavailable();
  const POINT first = OnScreen(events.begin()->At);
  if (target && !WaitUntil([&] { return UnderPoint(target, first); }, timeoutMs))
    return ::testing::AssertionFailure() << MouseFailure("the window is not under the point", first);
  TMouseWatch watch;
  if (!watch.Hooked()) return ::testing::AssertionFailure() << "no message hook";
  const std::size_t mark = watch.Mark();
  std::string args;
  for (const TMouseEvent& e : events) {
    // A move to where the display's pointer already is makes no event:
    // a move comes by the point beside (in the same command, so that both
    // arrive in order).
    const POINT at = OnScreen(e.At);
    if (e.Action == TMouseAction::Move)
      args += (args.empty() ? "" : " ") + display::MoveTo(POINT{at.x > 0 ? at.x - 1 : at.x + 1, at.y});
    args += (args.empty() ? "" : " ") + display::MoveTo(at);
    if (e.Action == TMouseAction::Down) args += " mousedown 1";
    if (e.Action == TMouseAction::Up) args += " mouseup 1";
  }
  const std::string failed = display::Run(args);
  if (!failed.empty()) return ::testing::AssertionFailure() << failed;
  const TMouseEvent& last = *(events.end() - 1);
  const HWND under = WindowFromPoint(OnScreen(last.At));
  const bool ours = target || GetCapture() || GetWindowThreadProcessId(under, nullptr) == GetCurrentThreadId();
  int steady = 0;
  const auto handled = [&] {
    const bool taken = !ours || watch.Taken(mark, last, target);
    if (taken && ours && last.Action != TMouseAction::Move) return true;
    // A move (or input that is not ours to see) counts once the cursor
    // stays at the point over a few reads.
    steady = taken && CursorAt(last.At) ? steady + 1 : 0;
    return steady >= 3;
  };
  if (!WaitUntil(handled, timeoutMs))
    return ::testing::AssertionFailure() << MouseFailure("the display's input was not handled", OnScreen(last.At),
                                                         &watch, mark);
  return ::testing::AssertionSuccess();
}

// Mouse events at the display, returned from once the display has them,
// without a wait for any window to take them (as SendRawMouse does): input
// that a hook takes, or that goes where this thread cannot see it, where
// the caller waits for the effect it checks.
inline ::testing::AssertionResult DisplayRawMouse(std::initializer_list<TMouseEvent> events) {
  if (!DisplayInputUnavailable().empty()) return ::testing::AssertionFailure() << DisplayInputUnavailable();
  std::string args;
  for (const TMouseEvent& e : events) {
    args += (args.empty() ? "" : " ") + display::MoveTo(e.At);
    if (e.Action == TMouseAction::Down) args += " mousedown 1";
    if (e.Action == TMouseAction::Up) args += " mouseup 1";
  }
  const std::string failed = display::Run(args);
  if (!failed.empty()) return ::testing::AssertionFailure() << failed;
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult DisplayMouseMove(POINT at, HWND target = nullptr) {
  at = OnScreen(at);
  if (CursorAt(at)) {
    if (target && !WaitUntil([&] { return UnderPoint(target, at); }))
      return ::testing::AssertionFailure() << MouseFailure("the window is not under the point", at);
    return ::testing::AssertionSuccess();
  }
  return DisplayMouse({{at, TMouseAction::Move}}, target);
}
// A single press (never the second of a double click).
inline ::testing::AssertionResult DisplayMouseDown(POINT at, HWND target = nullptr) {
  at = OnScreen(at);
  WaitOutDoubleClick(at);
  const bool ours = PressIsOurs(at, target);
  ::testing::AssertionResult r = DisplayMouse({{at, TMouseAction::Down}}, target);
  if (ours) NotePress(at);
  return r;
}
inline ::testing::AssertionResult DisplayMouseUp(POINT at, HWND target = nullptr) {
  return DisplayMouse({{at, TMouseAction::Up}}, target);
}
// The pointer brought to the point, then pressed and released there, each
// handled before the next.
inline ::testing::AssertionResult DisplayClick(POINT at, HWND target = nullptr) {
  ::testing::AssertionResult r = DisplayMouseMove(at, target);
  if (r) r = DisplayMouseDown(at, target);
  if (r) r = DisplayMouseUp(at, target);
  return r;
}

// Keys at the display, by xdotool's names (X key names: "a", "F7",
// "ctrl+c", "Escape"): pressed and released, held down, or let go. They go
// to the foreground window, as the system sends keys; the helpers return
// once the display has them, and the caller waits for what they do. The
// display's keyboard focus is put on the foreground window's own X window
// first, as a window manager keeps it: without one, Wine leaves the display
// to send keys to the X window under the pointer, and keys over the virtual
// desktop's own window reach the low-level hooks but no window.
inline ::testing::AssertionResult DisplayKeys(const std::string& what, const char* verb) {
  if (!DisplayInputUnavailable().empty()) return ::testing::AssertionFailure() << DisplayInputUnavailable();
  std::string focus;
  if (const HWND foreground = GetForegroundWindow()) {
    if (const unsigned long long x = display::XWindowOf(GetAncestor(foreground, GA_ROOT)))
      focus = "windowfocus --sync " + std::to_string(x) + " ";
  }
  const std::string failed = display::Run(focus + verb + " " + what);
  if (!failed.empty()) return ::testing::AssertionFailure() << failed;
  return ::testing::AssertionSuccess();
}
inline ::testing::AssertionResult DisplayKey(const std::string& keys) { return DisplayKeys(keys, "key"); }
inline ::testing::AssertionResult DisplayKeyDown(const std::string& key) { return DisplayKeys(key, "keydown"); }
inline ::testing::AssertionResult DisplayKeyUp(const std::string& key) { return DisplayKeys(key, "keyup"); }

}  // namespace kova::test

// Stops the current test unless input can be generated at the display: a
// skip with the reason, or in CI a failure.
#define KOVA_REQUIRE_DISPLAY_INPUT() \
  KOVA_REQUIRE(::kova::test::DisplayInputUnavailable().empty(), ::kova::test::DisplayInputUnavailable())
