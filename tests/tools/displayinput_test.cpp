// Input generated at the test display (common/displayinput.h) arrives as a
// user's does: at the point asked for, in a window of this process and in
// the simulated client's, and to the low-level hooks as input nobody
// injected.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "common/displayinput.h"
#include "common/simclient_testing.h"
#include "common/win32_testing.h"

namespace {

using namespace kova::test;

// What the low-level hooks see, from a thread of their own (as the program
// runs them): each event's message, point and whether it was injected.
struct THookedEvent {
  WPARAM Message;
  POINT At;
  DWORD Key;
  bool Injected;
};
std::mutex g_seenLock;
std::vector<THookedEvent> g_seen;

LRESULT CALLBACK SeeMouse(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION && wp != WM_MOUSEMOVE) {
    const auto* m = reinterpret_cast<const MSLLHOOKSTRUCT*>(lp);
    std::lock_guard<std::mutex> lock(g_seenLock);
    g_seen.push_back({wp, m->pt, 0, (m->flags & LLMHF_INJECTED) != 0});
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}
LRESULT CALLBACK SeeKeys(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION) {
    const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    std::lock_guard<std::mutex> lock(g_seenLock);
    g_seen.push_back({wp, POINT{}, k->vkCode, (k->flags & LLKHF_INJECTED) != 0});
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

class LowLevelHooks {
 public:
  LowLevelHooks() {
    {
      std::lock_guard<std::mutex> lock(g_seenLock);
      g_seen.clear();
    }
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, &LowLevelHooks::Run, this, 0, &threadId_);
    WaitForSingleObject(ready_, 5000);
  }
  ~LowLevelHooks() {
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, 5000);
    CloseHandle(thread_);
    CloseHandle(ready_);
  }
  bool Hooked() const { return hooked_; }
  std::vector<THookedEvent> Seen() const {
    std::lock_guard<std::mutex> lock(g_seenLock);
    return g_seen;
  }

 private:
  static DWORD WINAPI Run(LPVOID self) {
    auto* me = static_cast<LowLevelHooks*>(self);
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    HHOOK mouse = SetWindowsHookExA(WH_MOUSE_LL, SeeMouse, GetModuleHandleA(nullptr), 0);
    HHOOK keys = SetWindowsHookExA(WH_KEYBOARD_LL, SeeKeys, GetModuleHandleA(nullptr), 0);
    me->hooked_ = mouse && keys;
    SetEvent(me->ready_);
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    if (mouse) UnhookWindowsHookEx(mouse);
    if (keys) UnhookWindowsHookEx(keys);
    return 0;
  }
  HANDLE ready_ = nullptr, thread_ = nullptr;
  DWORD threadId_ = 0;
  std::atomic<bool> hooked_{false};
};

// A window of this thread that keeps the button and key messages it got.
struct TTaken {
  UINT Message;
  LPARAM LParam;
  WPARAM WParam;
};
std::vector<TTaken> g_taken;
LRESULT CALLBACK KeepInput(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_KEYDOWN || m == WM_KEYUP) g_taken.push_back({m, lp, wp});
  return DefWindowProcA(w, m, wp, lp);
}

class DisplayInput : public ::testing::Test {
 protected:
  void SetUp() override {
    KOVA_REQUIRE_DISPLAY_INPUT();
    WNDCLASSA wc{};
    wc.lpfnWndProc = KeepInput;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "KovaDisplayInputTest";
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, wc.lpszClassName, "Display input", WS_POPUP | WS_VISIBLE, 200, 150, 600, 400,
                              nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    SetForegroundWindow(window_);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_ && PaintedWhole(window_); }, 5000));
    g_taken.clear();
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
  }
  HWND window_ = nullptr;
};

TEST_F(DisplayInput, APressArrivesAtItsPointUninjectedInThisProcessAndAnother) {
  LowLevelHooks hooks;
  ASSERT_TRUE(hooks.Hooked());
  // Points near the window's corners and in its middle: the display's
  // point is the program's.
  const POINT points[] = {{201, 151}, {798, 548}, {500, 300}, {203, 547}};
  for (const POINT& at : points) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    g_taken.clear();
    ASSERT_TRUE(DisplayClick(at, window_));
    ASSERT_EQ(g_taken.size(), 2u);
    EXPECT_EQ(g_taken[0].Message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(g_taken[1].Message, static_cast<UINT>(WM_LBUTTONUP));
    for (const TTaken& t : g_taken) {
      EXPECT_EQ(static_cast<short>(LOWORD(t.LParam)), at.x - 200);
      EXPECT_EQ(static_cast<short>(HIWORD(t.LParam)), at.y - 150);
    }
  }
  // The hooks saw every press and release at its point, none injected.
  const std::vector<THookedEvent> seen = hooks.Seen();
  ASSERT_EQ(seen.size(), 2 * std::size(points));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].Message, static_cast<WPARAM>(i % 2 ? WM_LBUTTONUP : WM_LBUTTONDOWN));
    EXPECT_EQ(seen[i].At.x, points[i / 2].x);
    EXPECT_EQ(seen[i].At.y, points[i / 2].y);
    EXPECT_FALSE(seen[i].Injected);
  }

  // Another process's window: the simulated client's table logs the press
  // and release at the point of its client area.
  TSimClient client;
  ASSERT_TRUE(client.Start("displayinputtest", TempDir() + "\\displayinput.log"));
  const HWND table = client.Open(1, "KovaDisplayInputTable", "Display Table", "384x262", "1000,500");
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return GetAncestor(WindowFromPoint(POINT{1100, 600}), GA_ROOT) == table; }, 5000));
  POINT origin{0, 0};
  ClientToScreen(table, &origin);
  const POINT on{origin.x + 57, origin.y + 43};
  ASSERT_TRUE(DisplayClick(on));
  EXPECT_TRUE(WaitUntil([&] { return client.Logged("WM_LBUTTONUP") == 1; }, 5000)) << client.Log();
  const std::vector<kova::sim::LoggedClick> clicks = client.LeftClicks();
  ASSERT_EQ(clicks.size(), 1u) << client.Log();
  EXPECT_EQ(clicks[0].x, 57);
  EXPECT_EQ(clicks[0].y, 43);
}

TEST_F(DisplayInput, KeysReachTheFocusUninjected) {
  LowLevelHooks hooks;
  ASSERT_TRUE(hooks.Hooked());
  ASSERT_TRUE(DisplayKey("ctrl+F7"));
  ASSERT_TRUE(DisplayKeyDown("a"));
  ASSERT_TRUE(DisplayKeyUp("a"));
  const auto keyDowns = [] {
    std::vector<WPARAM> keys;
    for (const TTaken& t : g_taken)
      if (t.Message == WM_KEYDOWN) keys.push_back(t.WParam);
    return keys;
  };
  ASSERT_TRUE(WaitUntil([&] { return keyDowns().size() == 3; }, 5000));
  EXPECT_EQ(keyDowns(), (std::vector<WPARAM>{VK_CONTROL, VK_F7, 'A'}));
  for (const THookedEvent& e : hooks.Seen()) {
    EXPECT_FALSE(e.Injected) << e.Key;
  }
  EXPECT_EQ(hooks.Seen().size(), 6u);
}

// Leaves `value` in the stack below the caller's frame, where the frames
// of whatever the caller calls next lie: as any earlier call that waited
// on a handle (a lock's wait, a thread's end) leaves it there.
__attribute__((noinline)) void LeaveOnStack(HANDLE value) {
  volatile HANDLE below[8192];
  for (volatile HANDLE& slot : below) slot = value;
}

// The display's commands run as Unix programs, for which the system hands
// back no handles: each command leaves every handle of this process as it
// was, whatever the stack held when it was made. (One closed by mistake is
// a handle number the process uses again: a lock's wait event, closed
// that way, fails the lock's next wait with "Invalid argument".)
TEST_F(DisplayInput, ACommandLeavesEveryHandleOfThisProcessAlone) {
  const HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  const auto open = [](HANDLE h) {
    DWORD flags = 0;
    return GetHandleInformation(h, &flags) != FALSE;
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("command " + std::to_string(round + 1));
    LeaveOnStack(event);
    ASSERT_EQ(display::Run("getmouselocation >/dev/null"), "");
    ASSERT_TRUE(open(event)) << "the command closed a handle of this process";
  }
  // The input helpers run their commands the same way (of two moves to
  // points of their own, one at least makes one).
  for (const POINT at : {POINT{400, 300}, POINT{433, 321}}) {
    LeaveOnStack(event);
    ASSERT_TRUE(DisplayMouseMove(at, window_));
    ASSERT_TRUE(open(event)) << "the move closed a handle of this process";
  }
  CloseHandle(event);
}

}  // namespace
