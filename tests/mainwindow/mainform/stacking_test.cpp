// Where windows overlap, the screen shows them in their order. First the
// checker (common/stacking_testing.h) on windows a test places: their
// regions are taken away from what lies below, and a window that Wine
// leaves on top of the display although the system put it below another
// is caught, of this process or of the simulated client.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "common/require.h"
#include "common/screen_testing.h"
#include "common/simclient_testing.h"
#include "common/stacking_testing.h"
#include "common/win32_testing.h"

namespace {

using namespace kova::test;

constexpr const char* kCheckerClient = "kovastackcheck";
constexpr const char* kTableClass = "KovaStackTable";

// ---- the checker on windows placed by hand ---------------------------------------------------

// A plain window of this process filled with one colour, with a stripe of
// another so that a picture's place matters.
class TPlainWindow {
 public:
  TPlainWindow(const RECT& r, COLORREF colour) {
    static bool registered = false;
    if (!registered) {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "KovaStackPlain";
      RegisterClassExA(&wc);
      registered = true;
    }
    window_ = CreateWindowExA(0, "KovaStackPlain", "plain", WS_POPUP, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
  }
  ~TPlainWindow() { DestroyWindow(window_); }
  TPlainWindow(const TPlainWindow&) = delete;
  TPlainWindow& operator=(const TPlainWindow&) = delete;
  HWND Handle() const { return window_; }
  COLORREF Colour() const { return static_cast<COLORREF>(GetWindowLongPtrA(window_, GWLP_USERDATA)); }

 private:
  static void Paint(HWND w, HDC dc) {
    RECT r{};
    GetClientRect(w, &r);
    HBRUSH fill = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrA(w, GWLP_USERDATA)));
    FillRect(dc, &r, fill);
    DeleteObject(fill);
    RECT stripe{r.left, r.top + 10, r.right, r.top + 14};
    FillRect(dc, &stripe, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        Paint(w, dc);
        EndPaint(w, &ps);
        return 0;
      }
      case WM_PRINTCLIENT:
        Paint(w, reinterpret_cast<HDC>(wp));
        return 0;
      case WM_ERASEBKGND:
        return 1;
    }
    return DefWindowProcA(w, m, wp, lp);
  }
  HWND window_ = nullptr;
};

// The screen's colour at a point, read from the display.
COLORREF ShownAt(POINT p) {
  const TScreenPixels screen(RECT{p.x, p.y, p.x + 1, p.y + 1});
  return screen.At(p.x, p.y);
}

// A test's name as a file name.
std::string FileName(std::string name) {
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':') c = '-';
  return name;
}

long Area(const std::vector<RECT>& rects) {
  long a = 0;
  for (const RECT& r : rects) a += (r.right - r.left) * (r.bottom - r.top);
  return a;
}

const TStackedWindow* Find(const TStackingLook& look, HWND w, size_t* index = nullptr) {
  for (size_t i = 0; i < look.Order.size(); ++i)
    if (look.Order[i].Window == w) {
      if (index) *index = i;
      return &look.Order[i];
    }
  return nullptr;
}

class StackingChecker : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    checker_.PicturePath = ExeDir() + "\\stacking-" + FileName(test->name());
    checker_.PictureOf = [this](HWND w) -> std::optional<TWindowPicture> {
      if (client_.Running() && WindowText(w).rfind("Stack Table", 0) == 0) return client_.Picture(w);
      return TWindowPicture(w);
    };
    checker_.Watched = [this](HWND w) { return IsOurs(w); };
  }
  void TearDown() override { client_.Quit(); }

  bool IsOurs(HWND w) const {
    for (HWND o : ours_)
      if (o == w) return true;
    return false;
  }

  TSimClient client_;
  TStackingChecker checker_;
  std::vector<HWND> ours_;
};

// Two windows of this process over each other, the upper one cut by a
// region with a hole: the lower one shows through the hole and beside the
// upper one, and that is what its uncovered part is; the screen agrees.
TEST_F(StackingChecker, TheUncoveredPartOfAWindowIsItsRegionLessTheRegionsAboveIt) {
  TPlainWindow lower(RECT{300, 300, 700, 600}, RGB(200, 40, 40));
  TPlainWindow upper(RECT{500, 400, 900, 800}, RGB(40, 40, 200));
  ours_ = {lower.Handle(), upper.Handle()};
  HRGN cut = CreateRectRgn(0, 0, 400, 400);
  HRGN hole = CreateRectRgn(50, 50, 150, 150);  // (550, 450)-(650, 550) on the screen, over the lower one
  CombineRgn(cut, cut, hole, RGN_DIFF);
  DeleteObject(hole);
  ASSERT_TRUE(SetWindowRgn(upper.Handle(), cut, TRUE));
  ASSERT_TRUE(WaitUntil([&] {
    return ShownAt(POINT{600, 500}) == lower.Colour() && ShownAt(POINT{520, 420}) == upper.Colour() &&
           ShownAt(POINT{320, 320}) == lower.Colour();
  })) << "the windows do not show as placed";

  const TStackingLook look = checker_.Check();
  EXPECT_TRUE(look.Clean()) << look.Text();
  size_t i = 0, j = 0;
  ASSERT_TRUE(Find(look, lower.Handle(), &i) && Find(look, upper.Handle(), &j));
  ASSERT_LT(j, i);
  // 400 x 300, less the 200 x 200 the upper one covers, and the hole's
  // 100 x 100 given back.
  EXPECT_EQ(Area(UncoveredPart(look.Order, i)), 400 * 300 - 200 * 200 + 100 * 100);
  EXPECT_EQ(Area(UncoveredPart(look.Order, j)), 400 * 400 - 100 * 100);
  EXPECT_EQ(look.Compared.size(), 2u);
}

// A window put below another one without becoming the first window: the
// system's order has it below, Wine leaves its X window on top, and the
// screen shows it over the window that lies above it. The checker names
// both and counts exactly the pixels they share, with windows of this
// process and with the client's tables (read through the client) on
// either side.
struct TWrongOrderCase {
  const char* name;
  bool upperIsTable, lowerIsTable;
};

class StackingCheckerOrder : public StackingChecker, public ::testing::WithParamInterface<TWrongOrderCase> {};

TEST_P(StackingCheckerOrder, AWindowLeftOnTopOfTheDisplayBelowAnotherIsCaught) {
  const TWrongOrderCase c = GetParam();
  if (c.upperIsTable || c.lowerIsTable) {
    KOVA_REQUIRE_SIMCLIENT();
    ASSERT_TRUE(client_.Start(kCheckerClient));
  }
  // The upper one is made first, the lower one after it (on top of both
  // orders); then the lower one is put right after the upper one.
  std::optional<TPlainWindow> ownUpper, ownLower;
  HWND upper = nullptr, lower = nullptr;
  const RECT upperRect{400, 300, 800, 600}, lowerRect{600, 450, 1000, 750};
  if (c.upperIsTable) {
    upper = client_.Open(1, kTableClass, "Stack Table 1", "384x262", "400,300");
  } else {
    ownUpper.emplace(upperRect, RGB(40, 160, 40));
    upper = ownUpper->Handle();
  }
  ASSERT_TRUE(upper);
  PumpFor(100);
  if (c.lowerIsTable) {
    lower = client_.Open(2, kTableClass, "Stack Table 2", "384x262", "600,450");
  } else {
    ownLower.emplace(lowerRect, RGB(200, 120, 40));
    lower = ownLower->Handle();
  }
  ASSERT_TRUE(lower);
  ours_ = {upper, lower};
  RECT u{}, l{}, shared{};
  GetWindowRect(upper, &u);
  GetWindowRect(lower, &l);
  ASSERT_TRUE(IntersectRect(&shared, &u, &l));
  // Both painted, the lower one over the upper one, in both orders.
  ASSERT_TRUE(WaitUntil([&] { return checker_.LookOnce().Clean() && GetWindow(lower, GW_HWNDNEXT) != nullptr; }))
      << checker_.LookOnce().Text();

  ASSERT_TRUE(SetWindowPos(lower, upper, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  ASSERT_EQ(GetWindow(upper, GW_HWNDNEXT), lower) << "the system did not put it below";
  const POINT inside{(shared.left + shared.right) / 2, (shared.top + shared.bottom) / 2};
  const std::optional<TWindowPicture> lowerPicture = checker_.PictureOf(lower);
  ASSERT_TRUE(lowerPicture);
  // Wine's display keeps it on top: the screen still shows it there.
  PumpFor(300);
  ASSERT_EQ(ShownAt(inside), lowerPicture->At(inside.x, inside.y)) << "Wine restacked the display";

  const TStackingLook look = checker_.Check();
  ASSERT_EQ(look.Overdraws.size(), 1u) << look.Text();
  const TOverdraw& o = look.Overdraws[0];
  EXPECT_EQ(o.Under, upper);
  EXPECT_EQ(o.Over, lower);
  // Every pixel they share, but where the two pictures happen to have the
  // same colour (a table's white caption text on the white stripe).
  const long sharedArea = (shared.right - shared.left) * (shared.bottom - shared.top);
  EXPECT_LE(static_cast<long>(o.Pixels), sharedArea);
  EXPECT_GE(static_cast<long>(o.Pixels), sharedArea * 99 / 100);
  EXPECT_TRUE(EqualRect(&o.Box, &shared)) << o.Box.left << "," << o.Box.top << "," << o.Box.right << ","
                                          << o.Box.bottom;
  EXPECT_NE(look.Text().find(checker_.NameOf(lower) + " shows over " + checker_.NameOf(upper)), std::string::npos)
      << look.Text();
  EXPECT_FALSE(look.Picture.empty());
  if (c.lowerIsTable) {
    EXPECT_NE(look.Text().find("table 'Stack Table 2'"), std::string::npos) << look.Text();
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, StackingCheckerOrder,
                         ::testing::Values(TWrongOrderCase{"OursOverOurs", false, false},
                                           TWrongOrderCase{"TableOverOurs", false, true},
                                           TWrongOrderCase{"OursOverTable", true, false}),
                         [](const ::testing::TestParamInfo<TWrongOrderCase>& i) { return i.param.name; });

}  // namespace
