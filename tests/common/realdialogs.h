#pragma once
// A real dialog answered as a user answers it: the action that opens it
// runs on this thread and stays in the dialog's modal loop, so the answer
// runs from that loop (a thread timer), once the dialog is on the screen
// and any show animation of the skin is over: a click with the mouse, by
// input through the system, on one of its buttons.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "common/win32_testing.h"
#include "framework/forms.h"
#include "skin/core/skinstate.h"

namespace kova::test {

namespace detail {
struct TThreadWindowFind {
  const char* Class;
  HWND Except;
  HWND Found = nullptr;
};
inline BOOL CALLBACK FindShownThreadWindow(HWND w, LPARAM p) {
  auto* f = reinterpret_cast<TThreadWindowFind*>(p);
  char cls[64] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (w == f->Except || !IsWindowVisible(w) || std::string(cls) != f->Class) return TRUE;
  f->Found = w;
  return FALSE;
}
}  // namespace detail

// The shown top-level window of this thread of that class ("#32770" for
// the system's dialogs and boxes), other than `except`; null when none.
inline HWND ShownThreadWindow(const char* className, HWND except = nullptr) {
  detail::TThreadWindowFind find{className, except};
  EnumThreadWindows(GetCurrentThreadId(), detail::FindShownThreadWindow, reinterpret_cast<LPARAM>(&find));
  return find.Found;
}

// A press of the mouse on the button, through the system's input: the
// cursor brought to its middle, pressed and released there.
inline ::testing::AssertionResult ClickButton(HWND button) {
  if (!button || !IsWindow(button)) return ::testing::AssertionFailure() << "no button";
  RECT r{};
  GetWindowRect(button, &r);
  return MouseClick(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, button);
}

// Runs `answer` from this thread's message loop (whoever runs it then: a
// dialog's own modal loop too) once the window `find` names is shown with
// the skin's animations over and is painted; gives up after `timeoutMs`.
// The flag it returns tells whether `answer` ran.
inline std::shared_ptr<bool> WhenShown(const std::function<HWND()>& find, const std::function<void(HWND)>& answer,
                                       int timeoutMs = 15000) {
  auto ran = std::make_shared<bool>(false);
  const DWORD start = GetTickCount();
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [ran, poll, find, answer, start, timeoutMs] {
    HWND w = find();
    const bool ready = w && IsWindowVisible(w) && skin::SkinState.FormAnimating == 0 &&
                       skin::SkinState.SkinChanging == 0 && !skin::SkinState.SkinChangeAnimating;
    if (!ready) {
      if (GetTickCount() - start <= static_cast<DWORD>(timeoutMs)) RunLater(*poll, 30);
      else *poll = nullptr;  // gives up (and lets go of itself)
      return;
    }
    *ran = true;
    // Painted whole first: a click on a button not yet drawn is not a user's.
    WaitUntil([w] { return PaintedWhole(w); }, 3000);
    answer(w);
    *poll = nullptr;
  };
  RunLater(*poll, 30);
  return ran;
}

// While `open` runs (and the modal loop it enters), the window `find`
// names is answered as WhenShown does. Returns whether the window was
// found; one never found fails the test, and one still open 20 s after
// `answer` (which may leave the rest to steps of its own) is closed with
// its Cancel so that `open` returns.
inline bool AnswerShownWindow(const std::function<void()>& open, const std::function<HWND()>& find,
                              const std::function<void(HWND)>& answer, int timeoutMs = 15000) {
  auto returned = std::make_shared<bool>(false);
  auto found = WhenShown(
      find,
      [answer, returned](HWND w) {
        answer(w);
        RunLater(
            [returned, w] {
              if (*returned || !IsWindow(w)) return;
              char cls[64] = {};
              GetClassNameA(w, cls, sizeof cls);
              ADD_FAILURE() << "the dialog stayed open after its answer: a " << cls << " \"" << WindowText(w)
                            << "\"";
              if (auto* form = dynamic_cast<TCustomForm*>(TWinControl::FindControl(w)))
                form->SetModalResult(mrCancel);
              else
                PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            },
            20000);
      },
      timeoutMs);
  open();
  *returned = true;
  EXPECT_TRUE(*found) << "the dialog was not shown";
  return *found;
}

}  // namespace kova::test
