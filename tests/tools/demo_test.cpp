// The run command's demo as a user sees it: kova.exe with the demo's data
// files (written by demo-config) beside the simulated client playing the
// demo script, read from the screen over several turns. The turn table is
// the one whose Fold button shows; it must be framed in a turn colour, every
// table's panel must show whole over its table, and the program's main
// window must not lie under a table.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/require.h"
#include "common/screen_testing.h"
#include "common/win32_testing.h"
#include "simclient_protocol.h"

namespace {

using namespace kova::test;

constexpr const char* kClientName = "kovademotest";
constexpr const char* kTableClass = "PokerStarsTableFrameClass";
constexpr int kTables = 4;
// Green, amber and red, the frame's colours as the turn goes on.
constexpr COLORREF kTurnColours[] = {RGB(30, 150, 20), RGB(244, 192, 10), RGB(190, 3, 3)};

int TurnColourIndex(COLORREF c) {
  for (int i = 0; i < 3; ++i)
    if (kTurnColours[i] == c) return i;
  return -1;
}

struct TWindows {
  std::vector<HWND> list;
  DWORD process;
  const char* cls;
};

BOOL CALLBACK CollectStep(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<TWindows*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char cls[64] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (pid == s->process && lstrcmpA(cls, s->cls) == 0 && IsWindowVisible(w)) s->list.push_back(w);
  return TRUE;
}

// The process' visible top-level windows of a class.
std::vector<HWND> WindowsOf(DWORD process, const char* cls) {
  TWindows s{{}, process, cls};
  EnumWindows(CollectStep, reinterpret_cast<LPARAM>(&s));
  return s.list;
}

// The window of `cls` of the process that `owner` owns, or null.
HWND OwnedBy(DWORD process, const char* cls, HWND owner) {
  for (HWND w : WindowsOf(process, cls))
    if (GetWindow(w, GW_OWNER) == owner) return w;
  return nullptr;
}

RECT RectOf(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

// What one look at the screen saw of one table.
struct TTableLook {
  bool fold = false;         // its Fold button shows: the user's turn there
  bool framed = false;       // its frame shows whole, in one turn colour
  int colour = -1;           // which (0 green, 1 amber, 2 red)
  bool panelWhole = false;   // every pixel of its panel shows
  std::string why;           // what was wrong
};

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KOVA_REQUIRE_SIMCLIENT();
    for (const char* exe : {"kova.exe", "mskbrdHook.dll", "demo-config.exe"})
      ASSERT_NE(GetFileAttributesA((ExeDir() + "\\" + exe).c_str()), INVALID_FILE_ATTRIBUTES) << exe << " is not built";
    dir_ = TempDir();
    for (const char* file : {"kova.exe", "mskbrdHook.dll"})
      ASSERT_TRUE(CopyFileA((ExeDir() + "\\" + file).c_str(), (dir_ + "\\" + file).c_str(), FALSE)) << file;
    ASSERT_TRUE(CopyFileA((std::string(KOVA_SOURCE_DIR) + "/tools/simclient/demo.txt").c_str(),
                          (dir_ + "\\demo.txt").c_str(), FALSE));
    // The demo's data files, as the run command writes them.
    ChildProcess writer;
    ASSERT_TRUE(writer.Start("\"" + ExeDir() + "\\demo-config.exe\" \"" + dir_ + "\"", dir_));
    DWORD code = 1;
    ASSERT_TRUE(writer.WaitForExit(30000, &code));
    ASSERT_EQ(code, 0u);

    ASSERT_TRUE(client_.Start("\"" + SimClientExe() + "\" --name " + kClientName + " --script demo.txt", dir_,
                              dir_ + "\\client-errors.txt"));
    ASSERT_TRUE(WaitUntil([&] { return WindowsOf(client_.Id(), kTableClass).size() == kTables; }, 20000));
    ASSERT_TRUE(kova_.Start("\"" + dir_ + "\\kova.exe\"", dir_));
    ASSERT_TRUE(WaitUntil([&] { return (main_ = FindProcessWindow(kova_.Id(), "TKOVAForm1")) && IsWindowVisible(main_); },
                          30000));
    // Running: every table has its panel and its frame.
    ASSERT_TRUE(WaitUntil(
        [&] {
          tables_ = WindowsOf(client_.Id(), kTableClass);
          return tables_.size() == kTables && std::all_of(tables_.begin(), tables_.end(), [&](HWND t) {
                   return OwnedBy(kova_.Id(), "THUDTable", t) && OwnedBy(kova_.Id(), "TFrameForm", t);
                 });
        },
        30000));
    std::sort(tables_.begin(), tables_.end(), [](HWND a, HWND b) { return WindowText(a) < WindowText(b); });
  }

  // A table's overlay window, found again only when it is gone.
  HWND Overlay(std::map<HWND, HWND>& known, const char* cls, HWND table) const {
    HWND& w = known[table];
    if (!w || !IsWindow(w)) w = OwnedBy(kova_.Id(), cls, table);
    return w;
  }

  void TearDown() override {
    if (main_ && IsWindow(main_)) {
      PostMessageA(main_, WM_CLOSE, 0, 0);
      kova_.WaitForExit(15000);
    }
    kova_.Kill();
    kova::sim::SendCommand(kClientName, "quit");
    client_.WaitForExit(5000);
    client_.Kill();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  // One table as the screen shows it.
  TTableLook Look(HWND table, const TScreenPixels& screen) {
    TTableLook look;
    const RECT r = RectOf(table);
    RECT client{};
    GetClientRect(table, &client);
    POINT origin{0, 0};
    ClientToScreen(table, &origin);
    const RECT fold = kova::sim::FoldButtonRect(client.right, client.bottom);
    look.fold = screen.At(origin.x + (fold.left + fold.right) / 2, origin.y + fold.bottom - 3) == kova::sim::kFoldColour;

    // The frame: all along the table's edges, and every pixel of its band,
    // in one turn colour.
    if (HWND frame = Overlay(frames_, "TFrameForm", table)) {
      const std::vector<RECT> band = WindowRegionOnScreen(frame);
      const int colour = TurnColourIndex(screen.At(r.left, (r.top + r.bottom) / 2));
      bool whole = !band.empty() && colour >= 0;
      for (POINT p : {POINT{r.right - 1, (r.top + r.bottom) / 2}, POINT{(r.left + r.right) / 2, r.top},
                      POINT{(r.left + r.right) / 2, r.bottom - 1}})
        whole = whole && TurnColourIndex(screen.At(p.x, p.y)) == colour;
      for (const RECT& b : band)
        for (int y = b.top; whole && y < b.bottom; ++y)
          for (int x = b.left; whole && x < b.right; ++x) whole = TurnColourIndex(screen.At(x, y)) == colour;
      look.framed = whole;
      look.colour = whole ? colour : -1;
    }

    // The panel: none of its pixels shows the table underneath (its labels
    // and logo lie over the plain part of the table above the felt), and
    // each of its parts shows more than one colour (text on a ground).
    HWND panel = Overlay(panels_, "THUDTable", table);
    const std::vector<RECT> parts = panel ? WindowRegionOnScreen(panel) : std::vector<RECT>{};
    look.panelWhole = !parts.empty();
    if (parts.empty()) look.why = "no panel shows";
    for (const RECT& part : parts) {
      size_t hidden = 0;
      std::map<COLORREF, int> colours;
      for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x) {
          const COLORREF c = screen.At(x, y);
          if (c == kova::sim::kTableColour || c == kova::sim::kFeltColour) ++hidden;
          ++colours[c];
        }
      }
      if (hidden || colours.size() < 2) {
        look.panelWhole = false;
        std::ostringstream why;
        why << "panel part (" << part.left << ", " << part.top << ")-(" << part.right << ", " << part.bottom << "): "
            << hidden << " pixels of the table, " << colours.size() << " colours";
        look.why = why.str();
      }
    }
    return look;
  }

  std::string dir_;
  ChildProcess client_, kova_;
  HWND main_ = nullptr;
  std::vector<HWND> tables_;
  std::map<HWND, HWND> frames_, panels_;
};

TEST_F(DemoTest, TheTurnTableIsFramedAndEveryPanelShowsOverItsTable) {
  RECT area{};
  for (HWND t : tables_) {
    const RECT r = RectOf(t);
    UnionRect(&area, &area, &r);
  }
  // A sample every tenth of a second until four whole turns were seen.
  struct Sample {
    std::vector<TTableLook> tables;
    int turn = -1;  // the table whose Fold button shows; -1 none, -2 more than one
    bool mainCovered = false;
  };
  std::vector<Sample> samples;
  TScreenPixels worst(area);
  size_t worstMisses = 0;
  auto completeTurns = [&] {
    int turns = 0;
    for (size_t i = 1; i < samples.size(); ++i)
      if (samples[i].turn != samples[i - 1].turn && samples[i - 1].turn >= 0) ++turns;
    return turns - 1;  // the first may have begun before the first sample
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(45);
  while (completeTurns() < 4 && std::chrono::steady_clock::now() < end) {
    const TScreenPixels screen(area);
    Sample s;
    size_t misses = 0;
    for (HWND t : tables_) {
      s.tables.push_back(Look(t, screen));
      if (s.tables.back().fold) s.turn = s.turn == -1 ? static_cast<int>(s.tables.size()) - 1 : -2;
      if (!s.tables.back().panelWhole) ++misses;
    }
    if (s.turn >= 0 && !s.tables[static_cast<size_t>(s.turn)].framed) ++misses;
    if (samples.size() % 10 == 0) {
      // The main window beside the tables: none of its pixels is a table's.
      const TScreenPixels mainShot(RectOf(main_));
      for (int y = mainShot.Area().top; !s.mainCovered && y < mainShot.Area().bottom; ++y)
        for (int x = mainShot.Area().left; !s.mainCovered && x < mainShot.Area().right; ++x) {
          const COLORREF c = mainShot.At(x, y);
          s.mainCovered = c == kova::sim::kTableColour || c == kova::sim::kFeltColour;
        }
    }
    if (misses > worstMisses) {
      worstMisses = misses;
      worst = screen;
    }
    samples.push_back(std::move(s));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_GE(completeTurns(), 4) << "the turn did not move from table to table";

  // Each whole turn: framed at its end and in at least half of its moments,
  // the colour going from green on towards red; every panel whole at its end.
  std::ostringstream report;
  bool failed = false;
  std::vector<bool> turnAt(kTables, false);
  size_t framedAll = 0, turnAll = 0;
  size_t first = 1;
  while (first < samples.size() && samples[first].turn == samples[0].turn) ++first;
  for (size_t begin = first; begin < samples.size();) {
    size_t stop = begin;
    while (stop < samples.size() && samples[stop].turn == samples[begin].turn) ++stop;
    const int table = samples[begin].turn;
    if (stop == samples.size() || table < 0) {
      begin = stop;
      continue;
    }
    turnAt[static_cast<size_t>(table)] = true;
    size_t framed = 0;
    int colour = 0;
    bool onwards = true;
    for (size_t i = begin; i < stop; ++i) {
      const TTableLook& l = samples[i].tables[static_cast<size_t>(table)];
      if (!l.framed) continue;
      ++framed;
      onwards = onwards && l.colour >= colour;
      colour = std::max(colour, l.colour);
    }
    framedAll += framed;
    turnAll += stop - begin;
    const Sample& last = samples[stop - 1];
    report << "turn at table " << table + 1 << ": framed in " << framed << " of " << stop - begin << " looks";
    if (!last.tables[static_cast<size_t>(table)].framed || 2 * framed < stop - begin || !onwards) {
      failed = true;
      report << (onwards ? "" : ", its colour went back") << " <- not framed enough";
    }
    for (int t = 0; t < kTables; ++t)
      if (!last.tables[static_cast<size_t>(t)].panelWhole) {
        failed = true;
        report << "; at its end the panel of table " << t + 1 << ": " << last.tables[static_cast<size_t>(t)].why;
      }
    report << "\n";
    begin = stop;
  }
  for (int t = 0; t < kTables; ++t) {
    size_t whole = 0;
    for (const Sample& s : samples) whole += s.tables[static_cast<size_t>(t)].panelWhole ? 1 : 0;
    report << "panel of table " << t + 1 << " whole in " << whole << " of " << samples.size() << " looks\n";
    if (whole * 10 < samples.size() * 9) failed = true;
  }
  // The script went round at least once (four turns of four tables):
  // every line of it ran, none complained.
  {
    std::ifstream in(dir_ + "\\client-errors.txt");
    std::stringstream complaints;
    complaints << in.rdbuf();
    EXPECT_EQ(complaints.str(), "") << "the demo script's lines the client refused";
  }
  const bool mainCovered = std::any_of(samples.begin(), samples.end(), [](const Sample& s) { return s.mainCovered; });
  if (mainCovered) report << "the main window lay under a table\n";
  const int tablesWithTurns = static_cast<int>(std::count(turnAt.begin(), turnAt.end(), true));
  if (failed || mainCovered || tablesWithTurns < 3 || 10 * framedAll < 6 * turnAll) {
    const std::string picture = ExeDir() + "\\demo_test_failure.bmp";
    worst.SaveBmp(picture);
    ADD_FAILURE() << report.str() << "turns seen at " << tablesWithTurns << " tables, framed in " << framedAll << " of "
                  << turnAll << " looks at a turn; the look with the most wrong is in " << picture;
  } else {
    std::printf("%s", report.str().c_str());
  }
}

}  // namespace
