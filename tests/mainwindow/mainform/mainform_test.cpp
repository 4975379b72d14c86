// The main form created in this process over a scratch data folder: its
// first showing and activation, Start/Refresh/Stop with their messages and
// labels, the scan timer placing real windows into slots, what closing
// saves, and the notification-area icon. Message boxes and the icon's menu
// are answered through the dialog seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/require.h"
#include "common/win32_testing.h"
#include "framework/dialogs.h"
#include "framework/handles.h"
#include "framework/hints.h"
#include "mainwindow/mainformtesting.h"
#include "skin/core/animations.h"
#include "skin/core/handlecheck.h"
#include "skin/core/skinmessage.h"
#include "skin/core/skinservices.h"
#include "skin/forms/borderedforms.h"
#include "skin/forms/borderform.h"
#include "skin/forms/ctrladapter.h"
#include "skin/forms/provider.h"
#include "tables/adapters/ongame/ongame.h"
#include "tables/engine/autoplace.h"
#include "tables/engine/pokertable.h"
#include "tables/files/placeconfig_file.h"
#include "tables/files/pokerrooms_file.h"
#include "tables/files/userini.h"

namespace {

using namespace kova;
using namespace kova::test;
using kova::mainwindow::TKOVAForm1;
namespace t = kova::tables;

constexpr const char* kTableClass = "KovaMainFormTestTable";

bool HasRect(HWND w, const Slot& s) {
  RECT r{};
  GetWindowRect(w, &r);
  return r.left == s.left && r.top == s.top && r.right - r.left == s.width && r.bottom - r.top == s.height;
}

std::string RectText(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

const Slot kSlot1{20, 30, 420, 320};
const Slot kSlot2{460, 30, 420, 320};

TestConfigData TestConfig(const std::string& name = "Main") {
  return TestConfigData{name, {TestGroupData{"Tables", "Test Table", kTableClass, {kSlot1, kSlot2}}}};
}

class MainForm : public MainFormTesting {
 protected:
  // The notification icon's menu chooses `popupChoice_`; each menu shown is counted.
  void SetUp() override {
    MainFormTesting::SetUp();
    OnOtherDialog = [this](const TDialogRequest& r) {
      TDialogAnswer a;
      a.result = mrOk;
      if (r.kind == TDialogKind::Popup) {
        popups_++;
        a.item = popupChoice_;
      }
      return a;
    };
  }

  void WriteData(const std::vector<TestConfigData>& configs, int32_t selected = 0) {
    WriteFile(Path("PlaceConfig.cnfg"), PlaceConfigFile(configs, selected));
    WriteFile(Path("PokerRooms.kov"), PokerRoomRecord("Test Room", kTableClass));
  }

  // A window the config's group takes, 300 x 200 at (x, y).
  HWND Table(const char* title, int x = 600, int y = 500) {
    return OpenFramedWindow(kTableClass, title, RECT{x, y, x + 300, y + 200});
  }

  std::string Status() const { return form_->ConfigStatusL->Caption(); }
  std::string NameLabel() const { return form_->CurrentNameL->Caption(); }
  // The colour of the page's plain labels (the system's window text, or a
  // skin's): the state reads in it unless it runs.
  TColor PlainLabelColour() { return Find<TLabel>("ConfigsL")->Font()->Color(); }

  TMenuItem* popupChoice_ = nullptr;
  int popups_ = 0;
};

TEST_F(MainForm, StartsPausedWithLayoutsFolderAndItsCaption) {
  WriteData({TestConfig()});
  Open();
  EXPECT_EQ(WindowText(form_->Handle()), "KOVA  v3.26c");
  EXPECT_EQ(t::ScanPaused, 1);
  const DWORD attrs = GetFileAttributesA(Path("Layouts").c_str());
  ASSERT_NE(attrs, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attrs & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(form_->ConfigListBox->Items()->Count(), 1);
  EXPECT_EQ(form_->PokerRoomListBox->Items()->Count(), 1);
  EXPECT_EQ(form_->Timer1->Interval(), 200u);
  // The page stored in "startup.ini" (none here: the first).
  EXPECT_EQ(form_->PageControl1->ActivePageIndex(), 0);
  // No hook library beside the program: it runs all the same and says so.
  EXPECT_FALSE(form_->Hook().Loaded());
  EXPECT_NE(form_->LogMemo->Lines()->Text().find("mskbrdHook.dll not found"), std::string::npos);
  form_->StartConfig();
  EXPECT_EQ(Status(), "Running");
}

// What the first activation's work finds when it makes the first window of
// a page not shown: by then every shown window of the form must have been
// painted at least once (sent its paint or handed it by the message loop),
// so the user does not look at a blank frame through the second that work
// takes. Windows it invalidates again (the tabs it switches, the log it
// writes) do not count against it: each was painted before.
struct FirstHiddenPageWatch {
  static inline FirstHiddenPageWatch* current = nullptr;
  HHOOK creations = nullptr, sentPaints = nullptr, loopPaints = nullptr;
  HWND form = nullptr;
  int sheets = 0;
  bool seen = false;
  bool formVisible = false;
  std::vector<HWND> painted;
  std::vector<std::string> unpainted;  // class names of shown windows never painted

  FirstHiddenPageWatch() {
    current = this;
    const DWORD thread = GetCurrentThreadId();
    creations = SetWindowsHookExA(WH_CBT, Created, nullptr, thread);
    sentPaints = SetWindowsHookExA(WH_CALLWNDPROC, Sent, nullptr, thread);
    loopPaints = SetWindowsHookExA(WH_GETMESSAGE, Fetched, nullptr, thread);
  }
  ~FirstHiddenPageWatch() {
    UnhookWindowsHookEx(loopPaints);
    UnhookWindowsHookEx(sentPaints);
    UnhookWindowsHookEx(creations);
    current = nullptr;
  }
  FirstHiddenPageWatch(const FirstHiddenPageWatch&) = delete;
  FirstHiddenPageWatch& operator=(const FirstHiddenPageWatch&) = delete;

  void Painting(HWND w) {
    if (!seen && std::find(painted.begin(), painted.end(), w) == painted.end()) painted.push_back(w);
  }
  static LRESULT CALLBACK Sent(int code, WPARAM wp, LPARAM lp) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && current && m->message == WM_PAINT) current->Painting(m->hwnd);
    return CallNextHookEx(nullptr, code, wp, lp);
  }
  static LRESULT CALLBACK Fetched(int code, WPARAM wp, LPARAM lp) {
    const auto* m = reinterpret_cast<const MSG*>(lp);
    if (code == HC_ACTION && wp == PM_REMOVE && current && m->message == WM_PAINT) current->Painting(m->hwnd);
    return CallNextHookEx(nullptr, code, wp, lp);
  }
  static LRESULT CALLBACK Created(int code, WPARAM wp, LPARAM lp) {
    FirstHiddenPageWatch* self = current;
    if (code == HCBT_CREATEWND && self && !self->seen) {
      char cls[64] = {};
      GetClassNameA(reinterpret_cast<HWND>(wp), cls, sizeof cls);
      if (std::string(cls) == "TKOVAForm1") self->form = reinterpret_cast<HWND>(wp);
      // The shown page's sheet is the first; the next is another page's.
      if (std::string(cls) == "TTabSheet" && ++self->sheets == 2) self->Look();
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }

  void Look() {
    seen = true;
    formVisible = form && IsWindowVisible(form);
    if (!form) return;
    Check(form);
    EnumChildWindows(form, CheckChild, reinterpret_cast<LPARAM>(this));
  }
  static BOOL CALLBACK CheckChild(HWND w, LPARAM self) {
    reinterpret_cast<FirstHiddenPageWatch*>(self)->Check(w);
    return TRUE;
  }

  void Check(HWND w) {
    RECT client{};
    if (!IsWindowVisible(w) || !GetClientRect(w, &client) || IsRectEmpty(&client)) return;
    if (std::find(painted.begin(), painted.end(), w) != painted.end()) return;
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    unpainted.emplace_back(cls);
  }
};

TEST_F(MainForm, ShownPageIsPaintedBeforeTheOtherPagesWindowsAreMade) {
  WriteData({TestConfig()});
  {
    FirstHiddenPageWatch watch;
    Open();
    ASSERT_TRUE(watch.seen) << "no other page's window was made by the first activation";
    EXPECT_TRUE(watch.formVisible);
    std::string names;
    for (const std::string& n : watch.unpainted) names += n + " ";
    EXPECT_TRUE(watch.unpainted.empty()) << "shown but never painted: " << names;
  }
  EXPECT_EQ(form_->PageControl1->ActivePageIndex(), 0);
}

// What the shown page holds at the moment the main window is about to
// appear (its WM_SHOWWINDOW handled, the window not shown yet).
struct AppearanceWatch {
  static inline AppearanceWatch* current = nullptr;
  HHOOK hook = nullptr;
  bool seen = false;
  bool formVisible = true;
  int slotEdits = 0;
  const skin::TsSkinManager* manager = nullptr;
  std::vector<std::string> plain;  // controls of classes the skin adapts, not adapted

  AppearanceWatch() {
    current = this;
    hook = SetWindowsHookExA(WH_CALLWNDPROCRET, Returned, nullptr, GetCurrentThreadId());
  }
  ~AppearanceWatch() {
    UnhookWindowsHookEx(hook);
    current = nullptr;
  }
  AppearanceWatch(const AppearanceWatch&) = delete;
  AppearanceWatch& operator=(const AppearanceWatch&) = delete;

  static LRESULT CALLBACK Returned(int code, WPARAM wp, LPARAM lp) {
    const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && current && !current->seen && m->message == WM_SHOWWINDOW && m->wParam) {
      char cls[32] = {};
      GetClassNameA(m->hwnd, cls, sizeof cls);
      if (std::string(cls) == "TKOVAForm1") current->Look(m->hwnd);
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }
  void Look(HWND form) {
    seen = true;
    formVisible = IsWindowVisible(form) != FALSE;
    EnumChildWindows(form, LookAtChild, reinterpret_cast<LPARAM>(this));
  }
  static BOOL CALLBACK LookAtChild(HWND w, LPARAM self) {
    auto* watch = reinterpret_cast<AppearanceWatch*>(self);
    // Shown with the form: its own style and its parents' say so.
    for (HWND p = w; p && (GetWindowLongPtrA(p, GWL_STYLE) & WS_CHILD); p = GetParent(p))
      if (!(GetWindowLongPtrA(p, GWL_STYLE) & WS_VISIBLE)) return TRUE;
    char cls[32] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (std::string(cls) == "TsEdit") ++watch->slotEdits;
    TWinControl* c = TWinControl::FindControl(w);
    if (c && c->Tag() != -98 && skin::ThirdPartyIndexOf(*watch->manager, c->ClassName()) >= 0 &&
        skin::SendSkinCommand(w, skin::scQuerySupport, 0) == 0)
      watch->plain.emplace_back(c->Name());
    return TRUE;
  }
};

// The window appears whole: what FormShow fills in (the config's slot rows)
// is made before it shows, every control of the shown page is skinned
// before it shows (none repaints on a shown form), and nothing is left to
// paint once it has shown.
TEST_F(MainForm, ItsWindowAppearsWithTheShownPageMadeSkinnedAndPainted) {
  WriteData({TestConfig()});
  AppearanceWatch watch;
  form_ = TCustomForm::Create<TKOVAForm1>(Application());
  ASSERT_NE(form_->sSkinManager1, nullptr);
  watch.manager = form_->sSkinManager1;
  form_->Show();
  ASSERT_TRUE(watch.seen);
  EXPECT_FALSE(watch.formVisible);
  EXPECT_EQ(watch.slotEdits, 16) << "the two slots' rows, eight edits each";
  std::string names;
  for (const std::string& n : watch.plain) names += n + " ";
  EXPECT_TRUE(watch.plain.empty()) << "shown unskinned: " << names;
  // Before any message is handled: the first paint came with the showing.
  EXPECT_TRUE(PaintedWhole(form_->Handle())) << "the window showed with parts still to paint";
  EXPECT_TRUE(WaitUntil([&] { return form_->FirstActivationDone(); }));
}

TEST_F(MainForm, OwnsTheDefaultSkinManagerWithTheFirstInternalSkinActive) {
  WriteData({TestConfig()});
  Open();
  skin::TsSkinManager* manager = form_->sSkinManager1;
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->IsDefault());
  EXPECT_EQ(skin::DefaultManager, manager);
  EXPECT_TRUE(manager->Active());
  EXPECT_EQ(manager->SkinName(), "Linen (internal)");
  EXPECT_NE(manager->SkinInfo(), "N/A");
  EXPECT_GE(manager->IndexOfSection("BUTTON"), 0);
  EXPECT_TRUE(manager->ThreadHookInstalled());
  std::vector<std::string> names;
  std::string first;
  manager->GetSkinNames(names, skin::slAll, first);
  EXPECT_EQ(first, "Linen (internal)");
  EXPECT_NE(std::find(names.begin(), names.end(), "Slate (internal)"), names.end());
  // The description's class lists, one name a line; the blank ones stay empty.
  EXPECT_EQ(manager->ThirdPartyClasses(0).size(), 12u);
  EXPECT_EQ(manager->ThirdPartyClasses(0).front(), "TEdit");
  EXPECT_EQ(manager->ThirdPartyClasses(4), (std::vector<std::string>{"TComboBox", "TComboBoxEx", "TColorBox"}));
  EXPECT_TRUE(manager->ThirdPartyClasses(10).empty());
  EXPECT_EQ(manager->ThirdPartyClasses(19), std::vector<std::string>{"TUpDown"});
  EXPECT_TRUE(Messages.empty());
  form_->Free();
  form_ = nullptr;
  EXPECT_EQ(skin::DefaultManager, nullptr);
}

// ---- the main form skinned by its provider ------------------------------------------

// What the screen shows at (x, y) of a window.
COLORREF OnScreen(HWND w, int x, int y) {
  RECT r{};
  GetWindowRect(w, &r);
  TWindowDC screen(nullptr);
  return GetPixel(screen.Get(), r.left + x, r.top + y);
}

// The provider's picture of the form at (x, y) of its window.
COLORREF InCache(skin::TsSkinProvider* p, int x, int y) {
  return GetPixel(p->SkinData->CacheBmp->Canvas()->Handle(), x, y);
}

// Linen's title section while active: a vertical gradient from
// (0xE8, 0xE4, 0xDB) to (0xDD, 0xD6, 0xCB); every colour between lies in it.
bool LinenActiveTitle(COLORREF c) {
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  return r <= 0xE8 && r >= 0xDD && g <= 0xE4 && g >= 0xD6 && b <= 0xDB && b >= 0xCB;
}

// The main form's border window: its frame, caption and title buttons lie
// there, over the form.
HWND BorderWindow(skin::TsSkinProvider* p) {
  return p->BorderForm && p->BorderForm->AForm && p->BorderForm->AForm->HandleAllocated() ? p->BorderForm->AForm->Handle()
                                                                                         : nullptr;
}

// The provider's picture at (x, y) of the form's window: with a border
// window the cache is in its coordinates.
COLORREF InCacheAtWindow(skin::TsSkinProvider* p, HWND w, int x, int y) {
  if (const HWND border = BorderWindow(p)) {
    RECT form{}, outer{};
    GetWindowRect(w, &form);
    GetWindowRect(border, &outer);
    x += form.left - outer.left;
    y += form.top - outer.top;
  }
  return InCache(p, x, y);
}

// The frame points a skin paints: caption, the left, right and bottom
// borders, in window coordinates.
std::vector<POINT> FramePoints(skin::TsSkinProvider* p, HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  const int border = p->ClientOffsetX();
  return {POINT{width / 2, p->ClientOffsetY() / 2}, POINT{border / 2, height / 2},
          POINT{width - 1 - border / 2, height / 2}, POINT{width / 2, height - 1 - border / 2}};
}

class SkinnedMainForm : public MainForm {
 protected:
  void Show() {
    WriteData({TestConfig()});
    Open();
    provider_ = form_->sSkinProvider1;
    ASSERT_NE(provider_, nullptr);
    wnd_ = form_->Handle();
    SetForegroundWindow(wnd_);
    ASSERT_TRUE(WaitUntil([&] { return provider_->FormActive && GetForegroundWindow() == wnd_; }, 3000));
    RedrawWindow(wnd_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpMessages();
  }
  void Repaint() {
    RedrawWindow(wnd_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages();
  }
  std::vector<TWinControl*> Controls() const {
    return {form_->StartConfigBtn, form_->LogMemo, form_->ConfigListBox, form_->PageControl1};
  }
  skin::TsSkinProvider* provider_ = nullptr;
  HWND wnd_ = nullptr;
};

// The program's main form holds a provider (the skins to choose from in
// its system menu): its frame on the screen is the skin's picture, in the
// skin's colours, and its controls have their adapters, those of a page
// shown later too.
TEST_F(SkinnedMainForm, ItsFrameAndControlsShowTheSkin) {
  skin::test::FrameRecorder frames;
  Show();
  EXPECT_TRUE(provider_->MakeSkinMenu);
  EXPECT_EQ(skin::SendSkinCommand(wnd_, skin::scGetProvider, 0), reinterpret_cast<LRESULT>(provider_));
  EXPECT_EQ(GetWindowLongPtrA(wnd_, GWL_STYLE) & WS_SYSMENU, 0) << "the system draws no menu of its own";
  // Linen cuts no corners: the frame is the border window's, over the form
  // and owned by it, and the form shows through its client hole.
  ASSERT_TRUE(provider_->RegionRects.empty());
  const HWND border = BorderWindow(provider_);
  ASSERT_NE(border, nullptr) << "the main form has no border window";
  EXPECT_TRUE(IsWindowVisible(border));
  EXPECT_EQ(GetWindow(border, GW_OWNER), wnd_);
  RECT form{}, outer{};
  GetWindowRect(wnd_, &form);
  GetWindowRect(border, &outer);
  EXPECT_EQ(GetAncestor(WindowFromPoint(POINT{(form.left + form.right) / 2, (form.top + form.bottom) / 2}), GA_ROOT),
            wnd_);
  // Each frame point (caption, left, right and bottom border, halfway
  // between the shadow margin and the client hole), as the picture last
  // handed to the border window has it (the display here shows no alpha),
  // is opaque and the provider's cache there, in the skin's colours: the
  // cache is in border-window coordinates.
  ASSERT_NE(provider_->SkinData->CacheBmp, nullptr);
  const std::vector<skin::test::TFrame> shown = frames.For(border);
  ASSERT_FALSE(shown.empty()) << "no picture was handed to the border window";
  const PixelBuffer32& picture = shown.back().Pixels;
  const int W = outer.right - outer.left, H = outer.bottom - outer.top;
  ASSERT_EQ(picture.Width(), W);
  ASSERT_EQ(picture.Height(), H);
  auto* frame = static_cast<skin::TacSkinBorderForm*>(provider_->BorderForm);
  const RECT m = frame->ExtMargins(), hole = frame->ClientRect();
  const std::vector<POINT> points{POINT{W / 2, (m.top + hole.top) / 2}, POINT{(m.left + hole.left) / 2, H / 2},
                                  POINT{(hole.right + W - m.right) / 2, H / 2},
                                  POINT{W / 2, (hole.bottom + H - m.bottom) / 2}};
  const auto shownAt = [&](POINT at) {
    const std::uint32_t px = picture.At(at.x, at.y);
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
  };
  EXPECT_TRUE(LinenActiveTitle(shownAt(points[0])));
  EXPECT_EQ(WindowFromPoint(POINT{outer.left + points[0].x, outer.top + points[0].y}), border);
  for (POINT at : points) {
    EXPECT_EQ(picture.At(at.x, at.y) >> 24, 0xFFu) << "the frame is opaque at " << at.x << "," << at.y;
    EXPECT_EQ(shownAt(at), InCache(provider_, at.x, at.y)) << at.x << "," << at.y;
  }
  EXPECT_NE(shownAt(points[0]), GetSysColor(COLOR_ACTIVECAPTION));
  for (TWinControl* c : Controls()) EXPECT_NE(GetPropA(c->Handle(), "ACSBSC"), nullptr) << c->Name() << " not adapted";
  EXPECT_FALSE(form_->CurrentNameL->ControlStyle() & csOpaque) << "labels show the skin through";
  // A page shown the first time makes its controls' windows then.
  auto* sheet = dynamic_cast<TTabSheet*>(form_->ScanningPeriodEdit->Parent());
  ASSERT_NE(sheet, nullptr);
  form_->PageControl1->SetActivePage(sheet);
  PumpMessages();
  EXPECT_NE(GetPropA(form_->ScanningPeriodEdit->Handle(), "ACSBSC"), nullptr);
}

// The main form's hint manager: a control's hint shows, after the pause, as
// the manager's comic bubble with the control's text; the manager sets the
// application's pauses.
TEST_F(SkinnedMainForm, AControlsHintShowsAsTheManagersBubble) {
  Show();
  ASSERT_NE(form_->sHintManager1, nullptr);
  EXPECT_EQ(skin::CurrentHintManager(), form_->sHintManager1);
  EXPECT_EQ(form_->sHintManager1->HintKind().Style(), skin::hsComics);
  EXPECT_EQ(ApplicationHints().HintHidePause, 7000);
  auto* button = dynamic_cast<TControl*>(form_->FindComponent("AdvancedTitleBtn"));
  ASSERT_NE(button, nullptr);
  TWinControl* sheet = button->Parent();
  while (sheet && !dynamic_cast<TTabSheet*>(sheet)) sheet = sheet->Parent();
  ASSERT_NE(sheet, nullptr);
  form_->PageControl1->SetActivePage(static_cast<TTabSheet*>(sheet));
  PumpMessages();
  auto* target = dynamic_cast<TWinControl*>(button);
  ASSERT_NE(target, nullptr);
  const POINT at = target->ClientToScreen(POINT{target->Width() / 2, target->Height() / 2});
  ASSERT_TRUE(MouseMove(POINT{at.x + 1, at.y + 1}, target->Handle()));
  ASSERT_TRUE(MouseMove(at, target->Handle()));
  ASSERT_TRUE(WaitUntil([] {
    THintWindow* w = ApplicationHints().HintWindow();
    return w && w->HintShowing();
  }, 3000)) << "no hint shown";
  auto* hint = dynamic_cast<skin::TsComicsHintWindow*>(ApplicationHints().HintWindow());
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->Caption(), "Advanced Window Title");
  ApplicationHints().CancelHint();
  PumpMessages();
}

// The minimise button, clicked with the mouse, takes the main form to the
// notification area as the system's minimise does.
TEST_F(SkinnedMainForm, ItsMinimiseButtonMinimisesToTheNotificationArea) {
  Show();
  ASSERT_FALSE(IsRectEmpty(&provider_->MinButton.Rect)) << "no minimise button laid out";
  // The title buttons lie in the border window (their rectangles in its
  // coordinates): the mouse there goes to it, and it hands the press to
  // the form.
  const HWND border = BorderWindow(provider_);
  ASSERT_NE(border, nullptr) << "the main form has no border window";
  auto* frame = static_cast<skin::TacSkinBorderForm*>(provider_->BorderForm);
  RECT r{};
  GetWindowRect(border, &r);
  const POINT at{r.left + (provider_->MinButton.Rect.left + provider_->MinButton.Rect.right) / 2,
                 r.top + (provider_->MinButton.Rect.top + provider_->MinButton.Rect.bottom) / 2};
  ASSERT_EQ(frame->HitTest(at), HTMINBUTTON);
  ASSERT_TRUE(MouseMove(at, border));
  ASSERT_TRUE(MouseDown(at, border));
  ASSERT_TRUE(WaitUntil([&] { return provider_->MinButton.State == 2; }, 2000)) << "the press was not seen";
  // The form holds the mouse since the press: the release is its.
  ASSERT_EQ(GetCapture(), wnd_);
  ASSERT_TRUE(MouseUp(at));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(wnd_); }, 3000));
  EXPECT_TRUE(form_->TrayIconShown());
  form_->Perform(WM_USER + 1, 0, WM_LBUTTONUP);
  EXPECT_TRUE(IsWindowVisible(wnd_));
}

// The skins are offered in the main form's system menu: the one chosen
// there skins the form, whose frame then shows it.
// Counts the paints a window is sent while it lives in a scope.
struct PaintCounter {
  explicit PaintCounter(HWND wnd) : wnd_(wnd) { SetWindowSubclass(wnd_, Proc, 0x50a1, reinterpret_cast<DWORD_PTR>(this)); }
  ~PaintCounter() { RemoveWindowSubclass(wnd_, Proc, 0x50a1); }
  PaintCounter(const PaintCounter&) = delete;
  PaintCounter& operator=(const PaintCounter&) = delete;
  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self) {
    auto* c = reinterpret_cast<PaintCounter*>(self);
    if (m == WM_NCPAINT) ++c->nc;
    if (m == WM_PAINT) ++c->client;
    return DefSubclassProc(w, m, wp, lp);
  }
  HWND wnd_;
  int nc = 0, client = 0;
};

// A real right click anywhere on the main form's caption, the skin's in
// its border window (taller than the form's own, reaching above it), opens
// the skinned system menu: at the caption's top, middle and foot.
TEST_F(SkinnedMainForm, ARightClickAnywhereOnTheCaptionOpensTheSystemMenu) {
  Show();
  int shown = 0;
  SetDialogResponder([&](const TDialogRequest& r) {
    TDialogAnswer a;
    if (r.kind != TDialogKind::Popup || !r.menu) return a;
    a.handled = true;
    ++shown;
    return a;
  });
  const HWND border = BorderWindow(provider_);
  ASSERT_NE(border, nullptr);
  RECT b{}, f{};
  GetWindowRect(border, &b);
  GetWindowRect(wnd_, &f);
  const RECT m = provider_->GetExtBorderMargins();
  const int top = b.top + m.top, caption = provider_->CaptionHeight(true);
  ASSERT_GT(caption, 12);
  for (int y : {top + 2, top + caption / 2, top + caption - 2}) {
    SCOPED_TRACE("y " + std::to_string(y - top) + " below the caption's top, caption " + std::to_string(caption));
    const POINT at{f.left + (f.right - f.left) / 3, y};
    const int before = shown;
    ASSERT_TRUE(MoveCursorTo(at));
    SendRawMouse({{MOUSEEVENTF_RIGHTDOWN, at}, {MOUSEEVENTF_RIGHTUP, at}}, 40);
    EXPECT_TRUE(WaitUntil([&] { return shown == before + 1; }, 3000)) << "no system menu";
  }
}

// Minimised to the notification area, the main form takes its frame with
// it: no caption, title buttons or border stay on the desktop; shown
// again, the frame comes back round it.
TEST_F(SkinnedMainForm, MinimisedToTheNotificationAreaItsFrameGoesWithIt) {
  Show();
  const auto frameShows = [&] {
    const HWND border = BorderWindow(provider_);
    return border && IsWindowVisible(border);
  };
  ASSERT_TRUE(frameShows());
  form_->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_FALSE(IsWindowVisible(wnd_));
  EXPECT_TRUE(WaitUntil([&] { return !frameShows() && !skin::HideAnimationRunning(); }, 3000)) << "the frame stays on the desktop";
  PumpFor(200);
  EXPECT_FALSE(frameShows());
  form_->Perform(WM_USER + 1, 0, WM_LBUTTONUP);
  ASSERT_TRUE(IsWindowVisible(wnd_));
  EXPECT_TRUE(WaitUntil(frameShows, 3000)) << "no frame round the form shown again";
}

TEST_F(SkinnedMainForm, ItsSystemMenuSwitchesTheSkin) {
  Show();
  std::vector<std::string> offered;
  SetDialogResponder([&](const TDialogRequest& r) {
    TDialogAnswer a;
    if (r.kind != TDialogKind::Popup || !r.menu) return a;
    for (int i = 0; i < r.menu->Items()->Count(); ++i) {
      TMenuItem* skins = r.menu->Items()->Items(i);
      if (skins->Caption() != "Available skins") continue;
      for (int k = 0; k < skins->Count(); ++k) {
        offered.push_back(skins->Items(k)->Caption());
        if (skins->Items(k)->Caption() == "Slate (internal)") a.item = skins->Items(k);
      }
    }
    return a;
  });
  RECT r{};
  GetWindowRect(wnd_, &r);
  PaintCounter paints(wnd_);
  provider_->ShowSysMenuAt(r.left + 10, r.top + 10);
  PumpMessages();
  EXPECT_NE(std::find(offered.begin(), offered.end(), "Linen (internal)"), offered.end());
  EXPECT_EQ(form_->sSkinManager1->SkinName(), "Slate (internal)");
  // Repainted by the switch itself, once the skin change's fade (an
  // overlay over the form) has run.
  const POINT caption = FramePoints(provider_, wnd_)[0];
  EXPECT_TRUE(WaitUntil(
      [&] { return OnScreen(wnd_, caption.x, caption.y) == InCacheAtWindow(provider_, wnd_, caption.x, caption.y); },
      3000));
  EXPECT_FALSE(LinenActiveTitle(OnScreen(wnd_, caption.x, caption.y)));
  EXPECT_EQ(OnScreen(wnd_, caption.x, caption.y), InCacheAtWindow(provider_, wnd_, caption.x, caption.y));
  // Once: the frame and the client each painted a single time by the
  // switch, however many of the form's parts the new skin changed.
  PumpFor(300);
  EXPECT_EQ(paints.nc, 1) << "frame paints";
  EXPECT_EQ(paints.client, 1) << "client paints";
}

// The times the machine did not run this process at all: a thread that
// only sleeps a few milliseconds at a time (no window, no server call, no
// lock the program takes) and notes each wake that came far too late. A
// gap between scans is the program's only for the time the process ran.
class TMachineStalls {
public:
  TMachineStalls() : thread_([this] { Watch(); }) {}
  TMachineStalls(const TMachineStalls&) = delete;
  TMachineStalls& operator=(const TMachineStalls&) = delete;
  ~TMachineStalls() {
    stop_ = true;
    thread_.join();
  }
  // How long of [from, to] the process was stalled.
  DWORD Within(DWORD from, DWORD to) {
    const std::lock_guard<std::mutex> lock(mutex_);
    DWORD sum = 0;
    for (const auto& [a, b] : stalls_) {
      const DWORD s = std::max(a, from), e = std::min(b, to);
      if (e > s) sum += e - s;
    }
    return sum;
  }
  // Each stall, from and to, in milliseconds after `origin`.
  std::string Listed(DWORD origin) {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    for (const auto& [a, b] : stalls_)
      out += " " + std::to_string(a - origin) + "-" + std::to_string(b - origin);
    return out.empty() ? " none" : out;
  }

private:
  static constexpr DWORD kNap = 5, kLate = 30;
  void Watch() {
    DWORD last = GetTickCount();
    while (!stop_) {
      Sleep(kNap);
      const DWORD now = GetTickCount();
      if (now - last > kNap + kLate) {
        const std::lock_guard<std::mutex> lock(mutex_);
        stalls_.emplace_back(last + kNap, now);
      }
      last = now;
    }
  }
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::pair<DWORD, DWORD>> stalls_;
  std::thread thread_;
};

// The skinning's fades run on the GUI thread (a skin change fading in, a
// dialog or hint fading in): the scan keeps its period meanwhile, run from
// the fade's waits between its frames. A skin change with a long fade here
// (a second and a half) sees scans all through it. What the machine took
// from the whole process (a busy or paused CI machine stops every thread
// of it alike) is not the program's: a gap is measured less the time a
// thread that only sleeps was not run either.
TEST_F(SkinnedMainForm, TheScanKeepsItsPeriodWhileASkinChangeFades) {
  Show();
  form_->StartConfig();
  ASSERT_EQ(Status(), "Running");
  form_->Timer1->SetInterval(100);
  std::vector<DWORD> scans;
  t::EngineServices.ActivateTurnTableStep = [&] {
    scans.push_back(GetTickCount());
    t::ActivateTurnTable();
  };
  ASSERT_TRUE(WaitUntil([&] { return scans.size() >= 3; }, 3000));
  skin::TsSkinManager* manager = form_->sSkinManager1;
  manager->Model().AnimEffects.SkinChanging.Active = true;
  manager->Model().AnimEffects.SkinChanging.Time = 1500;
  scans.clear();
  DWORD start = GetTickCount();
  // What else held the thread, for a failure's message: each push of a
  // layered window's picture and each step of the change, with its time.
  std::string held;
  auto& output = skin::AnimationOutput();
  auto& host = skin::Host();
  const auto mark = host.Mark;
  host.Mark = [&](const char* step) {
    held += " | " + std::to_string(GetTickCount() - start) + " " + step;
    if (mark) mark(step);
  };
  output.UpdateLayeredWindow = [&](HWND w, HDC screen, POINT* dest, SIZE* size, HDC source, POINT* from, COLORREF key,
                                   BLENDFUNCTION* blend, DWORD flags, const RECT* dirty) {
    const DWORD begun = GetTickCount();
    const BOOL done = skin::SystemUpdateLayered(w, screen, dest, size, source, from, key, blend, flags, dirty);
    const DWORD took = GetTickCount() - begun;
    if (took >= 20) {
      const std::string area = size ? std::to_string(size->cx) + "x" + std::to_string(size->cy) : "?";
      held += " | " + std::to_string(begun - start) + " push " + area + " took " + std::to_string(took);
    }
    return done;
  };
  TMachineStalls stalls;
  start = GetTickCount();
  manager->SetSkinName("Slate (internal)");
  const DWORD end = GetTickCount();
  output.UpdateLayeredWindow = nullptr;
  host.Mark = mark;
  t::EngineServices.ActivateTurnTableStep = nullptr;
  ASSERT_EQ(manager->SkinName(), "Slate (internal)");
  ASSERT_GE(end - start, 1000u) << "the fade ran";
  ASSERT_FALSE(scans.empty()) << "no scan during the change";
  // Each gap, whole and less the machine's stalls within it.
  std::vector<DWORD> times{start};
  times.insert(times.end(), scans.begin(), scans.end());
  times.push_back(end);
  DWORD longest = 0, longestWhole = 0;
  for (std::size_t i = 1; i < times.size(); ++i) {
    const DWORD whole = times[i] - times[i - 1];
    longestWhole = std::max(longestWhole, whole);
    longest = std::max(longest, whole - stalls.Within(times[i - 1], times[i]));
  }
  std::string when;
  for (DWORD s : scans) when += " " + std::to_string(s - start);
  EXPECT_LT(longest, 200u) << scans.size() << " scans in " << end - start << " ms, at" << when << "; longest gap "
                           << longestWhole << " ms whole; the machine stalled the process at" << stalls.Listed(start)
                           << "; meanwhile (pushes of 20 ms or more, steps of the change)" << held;
}

// Skin switches and repaints leave the handle counts where they were; the
// skin going gives the form its system look back, and the next skin
// skins it again.
TEST_F(SkinnedMainForm, SkinSwitchesKeepCountsFlatAndTheSkinGoingRestoresTheSystemLook) {
  Show();
  skin::TsSkinManager* manager = form_->sSkinManager1;
  auto skinAs = [&](const char* name) {
    manager->SetSkinName(name);
    Repaint();
  };
  skinAs("Slate (internal)");
  const POINT caption = FramePoints(provider_, wnd_)[0];
  EXPECT_FALSE(LinenActiveTitle(OnScreen(wnd_, caption.x, caption.y)));
  EXPECT_EQ(OnScreen(wnd_, caption.x, caption.y), InCacheAtWindow(provider_, wnd_, caption.x, caption.y));
  skinAs("Linen (internal)");
  const skin::test::TGuiCounts gui;
  for (int i = 0; i < 20; ++i) skinAs(i % 2 == 0 ? "Slate (internal)" : "Linen (internal)");
  for (int i = 0; i < 100; ++i) Repaint();
  EXPECT_EQ(gui.ChangedTo(skin::test::TGuiCounts{}, true), "");
  EXPECT_TRUE(LinenActiveTitle(OnScreen(wnd_, caption.x, caption.y)));

  manager->SetActive(false);
  Repaint();
  EXPECT_NE(GetWindowLongPtrA(wnd_, GWL_STYLE) & WS_SYSMENU, 0);
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(wnd_, probe), ERROR);
  DeleteObject(probe);
  EXPECT_FALSE(LinenActiveTitle(OnScreen(wnd_, caption.x, caption.y)));
  for (TWinControl* c : Controls()) EXPECT_EQ(GetPropA(c->Handle(), "ACSBSC"), nullptr) << c->Name();
  manager->SetActive(true);
  Repaint();
  EXPECT_EQ(GetWindowLongPtrA(wnd_, GWL_STYLE) & WS_SYSMENU, 0);
  EXPECT_TRUE(LinenActiveTitle(OnScreen(wnd_, caption.x, caption.y)));
  for (TWinControl* c : Controls()) EXPECT_NE(GetPropA(c->Handle(), "ACSBSC"), nullptr) << c->Name();
}

// Started with the skin off ("/noskin"), the form loads no skin: it and its
// controls have the system's look, and switching the skin on later skins
// them as at a normal start.
TEST_F(SkinnedMainForm, StartedWithTheSkinOffKeepsTheSystemLookUntilTheSkinIsSwitchedOn) {
  WriteData({TestConfig()});
  Open(/*skinned=*/false);
  provider_ = form_->sSkinProvider1;
  wnd_ = form_->Handle();
  skin::TsSkinManager* manager = form_->sSkinManager1;
  EXPECT_FALSE(manager->Active());
  EXPECT_EQ(manager->SkinName(), "Linen (internal)") << "the description's skin stays named";
  EXPECT_LT(provider_->SkinData->SkinIndex, 0) << "the form has no skin section";
  EXPECT_NE(GetWindowLongPtrA(wnd_, GWL_STYLE) & WS_SYSMENU, 0);
  for (TWinControl* c : Controls()) EXPECT_EQ(GetPropA(c->Handle(), "ACSBSC"), nullptr) << c->Name();
  Repaint();
  const POINT caption = FramePoints(provider_, wnd_)[0];
  EXPECT_FALSE(LinenActiveTitle(OnScreen(wnd_, caption.x, caption.y)));

  manager->SetActive(true);
  SetForegroundWindow(wnd_);
  ASSERT_TRUE(WaitUntil([&] { return provider_->FormActive && GetForegroundWindow() == wnd_; }, 3000));
  Repaint();
  EXPECT_EQ(GetWindowLongPtrA(wnd_, GWL_STYLE) & WS_SYSMENU, 0);
  EXPECT_TRUE(LinenActiveTitle(OnScreen(wnd_, caption.x, caption.y)));
  for (TWinControl* c : Controls()) EXPECT_NE(GetPropA(c->Handle(), "ACSBSC"), nullptr) << c->Name();
}

TEST_F(MainForm, HookLibraryStartsWithAConfigAndStopsWithIt) {
  WriteData({TestConfig()});
  ASSERT_TRUE(CopyFileA((ExeDir() + "\\mskbrdHook.dll").c_str(), Path("mskbrdHook.dll").c_str(), FALSE));
  const long modules = LiveHandles(THandleKind::Module);
  Open();
  ASSERT_TRUE(form_->Hook().Loaded());
  // The loaded library is held by a counted guard.
  EXPECT_GE(LiveHandles(THandleKind::Module), modules + 1);
  const long withHook = LiveHandles(THandleKind::Module);
  form_->StartConfig();
  EXPECT_TRUE(form_->HookRunning());
  form_->RefreshConfig();  // already running: started once
  EXPECT_TRUE(form_->HookRunning());
  form_->StopConfig();
  EXPECT_FALSE(form_->HookRunning());
  form_->StartConfig();
  EXPECT_TRUE(form_->HookRunning());
  form_->Close();
  EXPECT_FALSE(form_->HookRunning());
  form_->Free();
  form_ = nullptr;
  EXPECT_EQ(LiveHandles(THandleKind::Module), withHook - 1);
}

TEST_F(MainForm, FolderButtonsFillTheirEdits) {
  Open();
  std::string caption;
  bool choose = true;
  SetDialogResponder([&](const TDialogRequest& r) {
    caption = r.caption;
    TDialogAnswer a;
    a.result = choose ? mrOk : mrCancel;
    a.folder = "D:\\hands";
    return a;
  });
  form_->DirPokerStarsHHClick();
  EXPECT_EQ(caption, "Choose Directory for PokerStars HH");
  EXPECT_EQ(form_->DirectoryPokerStarsHH->Text(), "D:\\hands");
  form_->DirOngameHHClick();
  EXPECT_EQ(caption, "Choose Directory for Ongame HH");
  EXPECT_EQ(form_->DirectoryOngameHH->Text(), "D:\\hands");
  choose = false;  // a cancelled chooser keeps the folder
  form_->DirOngameHHClick();
  EXPECT_EQ(form_->DirectoryOngameHH->Text(), "D:\\hands");
}

TEST_F(MainForm, WithoutConfigsSaysSoAndStartAsksForOne) {
  Open();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0], "Any config was not found. Go to AutoPlace page and Create New Config.");
  const std::string before = Status();
  form_->StartConfig();
  PumpFor(50);
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages[1], "Please Create New Config first!");
  EXPECT_EQ(Status(), before);
  EXPECT_EQ(t::ScanPaused, 1);
}

TEST_F(MainForm, ActiveIndexPastTheLastConfigSelectsTheFirst) {
  WriteData({TestConfig("One"), TestConfig("Two"), TestConfig("Three")}, 5);
  Open();
  EXPECT_EQ(form_->SelectedConfig, 0);
  EXPECT_EQ(form_->ConfigListBox->ItemIndex(), 0);
  EXPECT_EQ(form_->EditedConfig.Name, "One");
}

TEST_F(MainForm, StoredActiveIndexIsSelected) {
  WriteData({TestConfig("One"), TestConfig("Two")}, 1);
  Open();
  EXPECT_EQ(form_->EditedConfig.Name, "Two");
  EXPECT_EQ(form_->ConfigListBox->ItemIndex(), 1);
}

TEST_F(MainForm, StartRunsTheTimerScanIntoSlotsStopPausesRefreshKeepsTables) {
  WriteData({TestConfig()});
  Open();
  HWND a = Table("Test Table 1", 600, 500);
  HWND b = Table("Test Table 2", 650, 550);
  Table("Other window", 700, 600);

  form_->StartConfig();
  EXPECT_EQ(Status(), "Running");
  EXPECT_EQ(NameLabel(), "Main:");
  EXPECT_EQ(form_->ConfigStatusL->Font()->Color(), clBlue);  // blue reads on the light skin's page
  EXPECT_TRUE(form_->StopConfigBtn->Enabled());
  EXPECT_EQ(t::ScanPaused, 0);
  ASSERT_TRUE(WaitUntil([&] { return t::Tables.size() == 2; }, 5000));
  // The engine's log lines reach the form's memo.
  EXPECT_NE(form_->LogMemo->Lines()->Text().find("added"), std::string::npos);
  // The walk meets the windows in z-order: which table gets which slot is
  // the engine's business; each gets one of its own.
  EXPECT_TRUE(WaitUntil([&] {
    return (HasRect(a, kSlot1) && HasRect(b, kSlot2)) || (HasRect(a, kSlot2) && HasRect(b, kSlot1));
  }, 5000)) << RectText(a) << " " << RectText(b);
  const Slot slotOfA = HasRect(a, kSlot1) ? kSlot1 : kSlot2;

  form_->StopConfig();
  EXPECT_EQ(Status(), "Stopped");
  EXPECT_EQ(form_->ConfigStatusL->Font()->Color(), PlainLabelColour());
  EXPECT_FALSE(form_->StopConfigBtn->Enabled());
  EXPECT_FALSE(form_->HookRunning());
  EXPECT_EQ(t::ScanPaused, 1);
  // Paused: a table moved away stays where it is.
  SetWindowPos(a, nullptr, 700, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpFor(600);
  EXPECT_FALSE(HasRect(a, slotOfA));
  EXPECT_EQ(t::Tables.size(), 2u);

  // A second Stop only rewrites the labels.
  form_->StopConfig();
  EXPECT_EQ(Status(), "Stopped");

  t::TPokerTable* kept = t::Tables[0].get();
  form_->RefreshConfig();
  EXPECT_EQ(Status(), "Running");
  EXPECT_EQ(t::Tables[0].get(), kept);
  EXPECT_TRUE(WaitUntil([&] { return HasRect(a, slotOfA); }, 5000)) << RectText(a);
}

// An Ongame table whose size changed is nudged: the program presses the
// button on its resize corner in one scan and lets go in a later one. A
// stop that comes in between (the Stop button, the stop hotkey pressed on
// the keyboard, a Refresh whose config fails its check) lets go at once:
// the client never holds the button while the scan is paused.
TEST_F(MainForm, AStopBetweenANudgesPressAndReleaseReleasesAtOnce) {
  KOVA_REQUIRE_SIMCLIENT();
  t::TPokerRoom room;
  room.Name = "Ongame";
  room.Listed = 1;
  room.RoomType = t::RoomOngame;
  room.WindowClass = "OngameTableWindow";
  room.ScaleRef = {781, 564, 512, 367};
  ASSERT_TRUE(t::SavePokerRooms(Path("PokerRooms.kov"), {room}));
  t::TGroupRec g;
  g.RoomIndex = 0;
  g.RoomName = "Ongame";
  g.Name = "Tables";
  g.Title.Text = "Sim";
  g.Title.Operand1 = "Sim";
  g.ClassPattern = "OngameTableWindow";
  g.AutoPlace = g.AutoSize = 1;
  g.Slots = {t::TSlotRec{20, 20, 660, 480, 20, 20, 660, 480}};
  ASSERT_TRUE(t::WritePlaceConfig(Path("PlaceConfig.cnfg"), t::TConfigFileHeader{}, 0, {t::TPlaceConfig{"Play", {}, {g}}}));
  // The stop hotkey (hotkey 5) on Ctrl+F9.
  t::TUserOptions user;
  user.UnderMouse = 1;
  user.Bindings[4].Modifier = 17;
  user.Bindings[4].Key = VK_F9;
  ASSERT_TRUE(t::SaveUserIni(Path("user.ini"), user));
  Open();
  ASSERT_TRUE(form_->Settings().Registered(5));
  ASSERT_TRUE(Client.Start("kovanudgestoptest"));
  // A slow tick: the scan that pressed is seen before the one that lets go.
  Type(form_->ScanningPeriodEdit, "700");
  HWND table = Client.Open(1, "OngameTableWindow", "Sim Baguio (NL $0.50/$1) [ID=R5-362012167]", "720x520", "900,500");
  ASSERT_NE(table, nullptr);

  struct Case {
    const char* what;
    std::function<void()> stop;
  };
  const Case cases[] = {
      {"the Stop button", [&] { Click(form_->StopConfigBtn); }},
      {"the stop hotkey",
       [&] {
         INPUT in[4] = {};
         const WORD keys[4] = {VK_CONTROL, VK_F9, VK_F9, VK_CONTROL};
         for (int i = 0; i < 4; ++i) {
           in[i].type = INPUT_KEYBOARD;
           in[i].ki.wVk = keys[i];
           in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
         }
         ASSERT_EQ(SendInput(4, in, sizeof(INPUT)), 4u);
         ASSERT_TRUE(WaitUntil([] { return t::ScanPaused != 0; }, 3000)) << "the hotkey did not stop the scan";
       }},
      {"a Refresh that fails its check",
       [&] {
         ShowPage("AutoPlaceSheet");
         NameAnswers = {{"Empty"}};
         Click("AddNewGroup");  // a group without slots
         Messages.clear();
         Click(form_->RefreshConfigBtn);
         EXPECT_EQ(Messages, std::vector<std::string>{"Group Empty does not have any slot"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Click(form_->StartConfigBtn);
    ASSERT_EQ(t::ScanPaused, 0);
    SetWindowPos(table, nullptr, 900, 500, 740, 540, SWP_NOZORDER | SWP_NOACTIVATE);
    const auto pressed = [&] {
      if (t::Tables.empty()) return false;
      auto* ongame = dynamic_cast<t::TOngame*>(t::Tables[0].get());
      return ongame && ongame->Nudge().Busy && ongame->Nudge().Step == 3;
    };
    ASSERT_TRUE(WaitUntil(pressed, 10000)) << "no nudge pressed the corner";
    ASSERT_TRUE(WaitUntil([&] { return Client.Command("ongame-pressed 1"); }, 2000)) << "the client saw no press";
    c.stop();
    EXPECT_EQ(form_->ConfigStatusL->Caption(), "Stopped");
    EXPECT_TRUE(WaitUntil([&] { return !Client.Command("ongame-pressed 1"); }, 2000)) << "the button is still held";
    EXPECT_FALSE(pressed());
  }
}

TEST_F(MainForm, StopAskedForDuringAScanTakesEffectWhenTheScanEnds) {
  WriteData({TestConfig()});
  Open();
  Table("Test Table 1");
  std::string statusInside;
  int calls = 0;
  t::EngineServices.ActivateTurnTableStep = [&] {
    if (calls++ > 0) return;
    form_->StopConfig();  // e.g. a hotkey handled while the scan runs
    statusInside = Status();
  };
  form_->StartConfig();
  ASSERT_TRUE(WaitUntil([&] { return calls > 0; }));
  t::EngineServices.ActivateTurnTableStep = nullptr;
  // Nothing changed under the running scan; the stop came right after it,
  // without the GUI thread waiting on the busy flag.
  EXPECT_EQ(statusInside, "Running");
  EXPECT_EQ(Status(), "Stopped");
  EXPECT_EQ(t::ScanPaused, 1);
  EXPECT_EQ(t::ScanBusy, 0);
}

TEST_F(MainForm, StartFreesEveryTableAndThePendingActions) {
  WriteData({TestConfig()});
  Open();
  HWND w = Table("Not a table");
  t::Tables.push_back(std::make_unique<t::TPokerTable>(w, 0, "Not a table"));
  t::ActionQueue.Count = 2;
  t::ActionQueue.Entries[0] = t::TTableAction{0, 1, 0};
  t::ActionQueue.Entries[1] = t::TTableAction{0, 0, 1};
  form_->StartConfig();
  EXPECT_TRUE(t::Tables.empty());
  EXPECT_TRUE(t::TableHandles().empty());
  EXPECT_EQ(t::ActionQueue.Count, 0);
  EXPECT_EQ(t::ResortPending, 1);
}

struct BadConfigCase {
  const char* label;
  TestConfigData config;
  const char* message;
};

class MainFormValidation : public MainForm, public ::testing::WithParamInterface<BadConfigCase> {};

TEST_P(MainFormValidation, FailedStartOrRefreshWhileRunningShowsStopped) {
  const BadConfigCase& c = GetParam();
  WriteData({TestConfig(), c.config});
  Open();
  form_->StartConfig();
  ASSERT_EQ(Status(), "Running");
  const t::TPlaceConfig running = t::RunningConfig;

  // The user picks the bad config and starts it, then refreshes it.
  form_->EditedConfig = t::PlaceConfigs[1];
  for (bool refresh : {false, true}) {
    Messages.clear();
    refresh ? form_->RefreshConfig() : form_->StartConfig();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], c.message);
    EXPECT_EQ(t::ScanPaused, 1);
    EXPECT_EQ(t::RunningConfig, running);
    EXPECT_EQ(Status(), "Stopped");
    EXPECT_EQ(form_->ConfigStatusL->Font()->Color(), PlainLabelColour());
    EXPECT_FALSE(form_->StopConfigBtn->Enabled());
    EXPECT_FALSE(form_->HookRunning());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainFormValidation,
    ::testing::Values(
        BadConfigCase{"NoGroup", TestConfigData{"Empty", {}}, "Config Empty does not have any group"},
        BadConfigCase{"SecondGroupWithoutSlot",
                      TestConfigData{"Half", {TestGroupData{"First", "A", "*", {kSlot1}}, TestGroupData{"Second", "B", "*", {}}}},
                      "Group Second does not have any slot"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MainForm, ScanningPeriodEdit) {
  Open();
  struct Case {
    const char* text;
    unsigned interval;
  };
  // Starting from 200: a number sets it, 0 and negatives keep it, text that
  // is not a number gives 200.
  for (const Case& c : {Case{"50", 50}, Case{"0", 50}, Case{"-5", 50}, Case{"abc", 200}, Case{"1000", 1000}}) {
    form_->ScanningPeriodEdit->SetText(c.text);
    form_->ScanningPeriodEditChange();
    EXPECT_EQ(form_->Timer1->Interval(), c.interval) << c.text;
  }
}

TEST_F(MainForm, StartupIniFillsControlsAndAutoRunStartsTheConfig) {
  WriteData({TestConfig()});
  WriteText(Path("startup.ini"),
            "[Common]\r\nLeft=33\r\nTop=44\r\nActivePage=4\r\nScanningPeriod=75\r\nAutoRun=1\r\nJumpMouse=1\r\n"
            "[PokerStars]\r\nCurTournament=3\r\nHHDir=D:\\hh\r\n");
  Open();
  EXPECT_EQ(form_->Left(), 33);
  EXPECT_EQ(form_->Top(), 44);
  EXPECT_EQ(form_->PageControl1->ActivePageIndex(), 4);
  EXPECT_EQ(form_->Timer1->Interval(), 75u);
  EXPECT_TRUE(form_->JumpMouseCB->Checked());
  EXPECT_EQ(form_->CurTourEdit->Text(), "3");
  EXPECT_EQ(form_->TotalTourEdit->Text(), "16");
  EXPECT_EQ(form_->DirectoryPokerStarsHH->Text(), "D:\\hh");
  EXPECT_EQ(Status(), "Running");
  EXPECT_EQ(t::ScanPaused, 0);
}

TEST_F(MainForm, CloseSavesTheFourFilesInOrderAfterAGoodUserIni) {
  WriteData({TestConfig("One"), TestConfig("Two")}, 1);
  const Bytes config = ReadFile(Path("PlaceConfig.cnfg"));
  const Bytes rooms = ReadFile(Path("PokerRooms.kov"));
  const Bytes user = UserIniFile(1, 0, 1);
  WriteFile(Path("user.ini"), user);
  Open();
  EXPECT_TRUE(form_->CheckBoxHUD->Checked());
  EXPECT_FALSE(form_->CheckBoxSound->Checked());
  EXPECT_TRUE(form_->CheckBoxFrame->Checked());
  form_->Close();
  EXPECT_EQ(Saved, (std::vector<std::string>{"user.ini", "startup.ini", "PokerRooms.kov", "PlaceConfig.cnfg"}));
  EXPECT_EQ(ReadFile(Path("user.ini")), user);
  EXPECT_EQ(ReadFile(Path("PokerRooms.kov")), rooms);
  EXPECT_EQ(ReadFile(Path("PlaceConfig.cnfg")), config);
  const Bytes ini = ReadFile(Path("startup.ini"));
  const std::string text(ini.begin(), ini.end());
  EXPECT_NE(text.find("ScanningPeriod=200"), std::string::npos) << text;
  EXPECT_NE(text.find("[PokerStars]"), std::string::npos) << text;
}

TEST_F(MainForm, CloseWithoutUserIniOrAfterABadOneWritesNothing) {
  for (bool present : {false, true}) {
    SCOPED_TRACE(present ? "short user.ini" : "no user.ini");
    WriteData({TestConfig()});
    const Bytes config = ReadFile(Path("PlaceConfig.cnfg"));
    if (present) WriteFile(Path("user.ini"), Bytes(100, 7));
    Messages.clear();
    Saved.clear();
    Open();
    if (present) {
      ASSERT_EQ(Messages.size(), 1u);
      EXPECT_EQ(Messages[0],
                "Error loading file \"user.ini\". Try to copy file \"user.ini\" to KOVA folder again!");
    }
    form_->Close();
    EXPECT_TRUE(Saved.empty());
    EXPECT_FALSE(DataFileExists(Path("startup.ini")));
    EXPECT_EQ(ReadFile(Path("PlaceConfig.cnfg")), config);
    if (present) {
      EXPECT_EQ(ReadFile(Path("user.ini")), Bytes(100, 7));
    }
    form_->Free();
    form_ = nullptr;
  }
}

// The data files held by another program (a backup or sync tool, or a
// folder made read-only): a save of the config editors tells the user once,
// for all its files, keeps the change, and goes through by itself as soon
// as the files can be written again; a later failure is told again, and the
// close tells what it could not write.
TEST_F(MainForm, ASaveThatCannotBeWrittenTellsOnceKeepsTheChangeAndGoesThroughLater) {
  WriteData({TestConfig()});
  WriteUserIni();
  WriteText(Path("startup.ini"), "[Common]\nScanningPeriod=200\n");
  Open();
  ShowPage("AutoPlaceSheet");
  const uint8_t before = SavedConfigs()[0].Groups[0].AutoSort;
  std::vector<HANDLE> locks;
  const auto lock = [&] {
    for (const char* file : {"PlaceConfig.cnfg", "user.ini", "startup.ini"})
      locks.push_back(CreateFileA(Path(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    for (HANDLE h : locks) ASSERT_NE(h, INVALID_HANDLE_VALUE);
  };
  const auto unlock = [&] {
    for (HANDLE h : locks) CloseHandle(h);
    locks.clear();
  };
  lock();
  Messages.clear();
  Tick(Find<TCheckBox>("CheckBox2"), !before);  // "Auto Sort"
  Click("AutoPlaceSaveConfig");
  ASSERT_EQ(Messages.size(), 1u) << "told once for the three files";
  for (const char* file : {"PlaceConfig.cnfg", "user.ini", "startup.ini", mainwindow::SaveKeptMessage})
    EXPECT_NE(Messages[0].find(file), std::string::npos) << Messages[0];
  EXPECT_EQ(form_->PendingSaves(), TKOVAForm1::SaveOfConfigs);
  // Saved again, and tried again by the program, while the files are held:
  // nothing more to tell, and nothing written.
  Click("AutoPlaceSaveConfig");
  form_->RetryPendingSaves();
  EXPECT_EQ(Messages.size(), 1u);
  EXPECT_EQ(SavedConfigs()[0].Groups[0].AutoSort, before);

  unlock();
  ASSERT_TRUE(WaitUntil([&] { return form_->PendingSaves() == 0; }, 3 * static_cast<int>(mainwindow::SaveRetryMs)))
      << "the save did not go through once the files could be written";
  EXPECT_EQ(SavedConfigs()[0].Groups[0].AutoSort, before ? 0 : 1);
  EXPECT_NE(form_->LogMemo->Lines()->Text().find(mainwindow::SavedAtLastLog), std::string::npos);
  EXPECT_EQ(Messages.size(), 1u);

  // A new failure is a new story: told again; the close, which cannot wait,
  // tells what it could not write.
  lock();
  Click("AutoPlaceSaveConfig");
  EXPECT_EQ(Messages.size(), 2u);
  form_->Close();
  ASSERT_EQ(Messages.size(), 3u);
  EXPECT_NE(Messages[2].find("PlaceConfig.cnfg"), std::string::npos) << Messages[2];
  EXPECT_EQ(Messages[2].find("PokerRooms.kov"), std::string::npos) << "that one was written: " << Messages[2];
  unlock();
}

TEST_F(MainForm, CloseFreesAllTables) {
  WriteData({TestConfig()});
  Open();
  Table("Test Table 1");
  form_->StartConfig();
  ASSERT_TRUE(WaitUntil([&] { return t::Tables.size() == 1; }));
  form_->Close();
  EXPECT_TRUE(t::Tables.empty());
  EXPECT_TRUE(t::TableHandles().empty());
}

TEST_F(MainForm, MinimizeGoesToTheNotificationAreaAndComesBack) {
  Open();
  HWND h = form_->Handle();
  ASSERT_TRUE(IsWindowVisible(h));

  form_->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_TRUE(form_->TrayIconShown());
  // A second minimise adds the icon again, harmlessly.
  form_->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_FALSE(IsWindowVisible(h));

  // Other mouse messages on the icon do nothing; a left click restores.
  form_->Perform(WM_USER + 1, 0, WM_MOUSEMOVE);
  EXPECT_FALSE(IsWindowVisible(h));
  form_->Perform(WM_USER + 1, 0, WM_LBUTTONUP);
  EXPECT_TRUE(IsWindowVisible(h));
  EXPECT_FALSE(form_->TrayIconShown());

  // The application's minimise takes the same road (posted system command).
  Application()->Minimize();
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(h); }));
  EXPECT_TRUE(form_->TrayIconShown());
  form_->Perform(WM_USER + 1, 0, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(IsWindowVisible(h));

  // The icon's menu: "Show" brings the window back.
  form_->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  popupChoice_ = form_->Show1;
  form_->Perform(WM_USER + 1, 0, WM_RBUTTONUP);
  EXPECT_EQ(popups_, 1);
  EXPECT_TRUE(IsWindowVisible(h));
  EXPECT_FALSE(form_->TrayIconShown());
}

TEST_F(MainForm, MinimizeOnRunHidesAfterStart) {
  WriteData({TestConfig()});
  WriteText(Path("startup.ini"), "[Common]\r\nAutoRun=1\r\nMinimizeOnRun=1\r\n");
  Open();
  EXPECT_EQ(Status(), "Running");
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(form_->Handle()); }));
  EXPECT_TRUE(form_->TrayIconShown());
}

TEST_F(MainForm, IconMenuCloseRemovesTheIconAndCloses) {
  WriteData({TestConfig()});
  WriteFile(Path("user.ini"), UserIniFile(0, 0, 0));
  Open();
  form_->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(form_->TrayIconShown());
  popupChoice_ = form_->Close1;
  form_->Perform(WM_USER + 1, 0, WM_RBUTTONUP);
  EXPECT_FALSE(form_->TrayIconShown());
  EXPECT_EQ(Saved.size(), 4u);  // the close sequence ran
}

}  // namespace
