// The simulated poker client is the engine's counterpart in later tests:
// check that it really does what those tests will rely on.
#include <gtest/gtest.h>

#include <thread>

#include "common/simclient_testing.h"
#include "common/win32_testing.h"
#include "framework/handles.h"

namespace {

using namespace kova::test;

COLORREF ScreenPixel(HWND window, int x, int y) {
  const kova::TWindowDC dc(window);
  return GetPixel(dc.Get(), x, y);
}

class SimClient : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TempDir();
    ASSERT_TRUE(client_.Start("simtest", dir_ + "\\clicks.log"));
  }
  void TearDown() override {
    DWORD code = 99;
    EXPECT_TRUE(client_.Quit(&code));
    EXPECT_EQ(code, 0u);
  }
  TSimClient client_;
  std::string dir_;
};

TEST_F(SimClient, OpensTableOfGivenClassTitleAndClientSize) {
  auto w = reinterpret_cast<HWND>(kova::sim::SendCommand(
      "simtest", "open id=3 class=PokerStarsTableFrameClass title=\"Table 'Alpha' 6-max - $0.01/$0.02\" size=640x440 pos=20,30"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FindWindowA("PokerStarsTableFrameClass", "Table 'Alpha' 6-max - $0.01/$0.02"), w);
  RECT rc;
  GetClientRect(w, &rc);
  EXPECT_EQ(rc.right, 640);
  EXPECT_EQ(rc.bottom, 440);
  // The same id twice is refused.
  EXPECT_EQ(kova::sim::SendCommand("simtest", "open id=3"), 0);

  EXPECT_EQ(kova::sim::SendCommand("simtest", "title 3 \"Table 'Beta' - $0.02/$0.05\""), 1);
  EXPECT_EQ(WindowText(w), "Table 'Beta' - $0.02/$0.05");

  EXPECT_EQ(kova::sim::SendCommand("simtest", "close 3"), 1);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(kova::sim::SendCommand("simtest", "close 3"), 0);
}

TEST_F(SimClient, FoldButtonColourSignalsTheTurn) {
  auto w = reinterpret_cast<HWND>(kova::sim::SendCommand("simtest", "open size=792x546 pos=100,100"));
  ASSERT_NE(w, nullptr);
  const RECT fold = kova::sim::FoldButtonRect(792, 546);
  const int x = (fold.left + fold.right) / 2, y = fold.bottom - 3;

  // (PrintWindow of another process's window cannot work under Wine, whose
  // device contexts are private to a process; the client still answers
  // WM_PRINTCLIENT for real Windows.) What another process painted reaches
  // the screen a moment later, so each change is waited for.
  auto foldShown = [&] { return ScreenPixel(w, x, y) == kova::sim::kFoldColour; };
  EXPECT_TRUE(WaitUntil([&] { return !foldShown(); }, 2000));
  ASSERT_EQ(kova::sim::SendCommand("simtest", "turn 1 on"), 1);
  EXPECT_TRUE(WaitUntil(foldShown, 2000));
  ASSERT_EQ(kova::sim::SendCommand("simtest", "turn 1 off"), 1);
  EXPECT_TRUE(WaitUntil([&] { return !foldShown(); }, 2000));
  EXPECT_EQ(kova::sim::SendCommand("simtest", "turn 1 sideways"), 0);
}

// A command that waits for its change to reach the screen (a turn on a
// covered table waits its whole bound, half a second) still answers at
// once what another program sends the client's windows meanwhile, as an
// idle client thread does: the table manager's reads and moves of a table
// wait for that answer.
TEST_F(SimClient, AnswersWhatOthersSendWhileACommandWaitsForTheScreen) {
  auto covered = reinterpret_cast<HWND>(kova::sim::SendCommand("simtest", "open id=1 size=400x300 pos=100,100"));
  ASSERT_NE(covered, nullptr);
  ASSERT_NE(kova::sim::SendCommand("simtest", "open id=2 size=400x300 pos=100,100"), 0);
  PumpFor(100);
  DWORD commandTook = 0;
  std::thread command([&] {
    const DWORD start = GetTickCount();
    kova::sim::SendCommand("simtest", "turn 1 on");
    commandTook = GetTickCount() - start;
  });
  Sleep(100);  // the command is waiting for the screen now
  const DWORD start = GetTickCount();
  DWORD_PTR result = 0;
  const bool answered =
      SendMessageTimeoutA(covered, WM_NULL, 0, 0, SMTO_BLOCK, 3000, &result) != 0;
  const DWORD took = GetTickCount() - start;
  command.join();
  EXPECT_TRUE(answered);
  EXPECT_LT(took, 250u) << "the command took " << commandTook << " ms";
}

TEST_F(SimClient, LogsMouseMessagesWithTableAndPoint) {
  auto w = reinterpret_cast<HWND>(kova::sim::SendCommand("simtest", "open id=2 size=400x300"));
  ASSERT_NE(w, nullptr);
  PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(123, 45));
  PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(123, 45));
  ASSERT_TRUE(WaitUntil([&] { return client_.Log().find("WM_LBUTTONUP") != std::string::npos; }));
  const std::string log = client_.Log();
  EXPECT_NE(log.find("table=2 msg=WM_LBUTTONDOWN(513) x=123 y=45"), std::string::npos) << log;
  EXPECT_NE(log.find("table=2 msg=WM_LBUTTONUP(514) x=123 y=45"), std::string::npos) << log;
}

}  // namespace
