#pragma once
// Whether the screen shows the windows in their order: at one moment, the
// system's z-order of the visible top-level windows with each window's
// region on the screen, and the screen itself. Every part of a watched
// window that no window above it covers must show what the window paints
// of itself; a pixel that differs there is something a window below drew
// over it. Under Wine the display's stacking can differ from the system's
// z-order (an X window is restacked only when its window becomes the very
// first one or takes the focus, and a new window appears on top), so the
// screen is the judge: the order is only asked which window should show.
//
// A window's own picture is taken right after the screen (tables repaint
// as their turn changes); a look that finds pixels that differ is repeated
// a few times, and only what every look found, the same window below
// showing over the same window above, is reported: a repaint between the
// screen and a picture is gone by the next look, a window drawn in the
// wrong order stays.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/screen_testing.h"
#include "common/win32_testing.h"

namespace kova::test {

// One visible top-level window as a look found it.
struct TStackedWindow {
  HWND Window = nullptr;
  std::string Name;
  std::vector<RECT> Region;  // on the screen
  bool Layered = false;
};

// Pixels of a watched window that a window lying below it drew over it.
struct TOverdraw {
  HWND Under = nullptr;  // the watched window, which should show there
  HWND Over = nullptr;   // the highest window below it whose region holds the pixels; null: none does
  std::string UnderName, OverName;
  size_t Pixels = 0;
  RECT Box{};  // their bounding box on the screen
  std::vector<POINT> Points;
};

// One look at the screen.
struct TStackingLook {
  std::vector<TStackedWindow> Order;  // highest first
  std::vector<TOverdraw> Overdraws;
  std::vector<HWND> Compared;         // the watched windows whose pictures were compared
  bool Steady = true;                 // the order did not change while the screen was read
  std::string Picture;                // the marked screen of a failing check, when saved

  bool Clean() const { return Overdraws.empty(); }
  std::string Text() const {
    std::ostringstream s;
    for (const TOverdraw& o : Overdraws)
      s << o.OverName << " shows over " << o.UnderName << ", which lies above it: " << o.Pixels << " pixels in ("
        << o.Box.left << ", " << o.Box.top << ")-(" << o.Box.right << ", " << o.Box.bottom << ")\n";
    if (!Overdraws.empty()) {
      s << "z-order, highest first:";
      for (const TStackedWindow& w : Order) s << " [" << w.Name << "]";
      s << "\n";
    }
    if (!Picture.empty()) s << "the screen, the pixels that differ marked in magenta: " << Picture << "\n";
    return s.str();
  }
};

namespace detail {

inline std::string ClassOf(HWND w) {
  char cls[128] = {};
  GetClassNameA(w, cls, sizeof cls);
  return cls;
}

inline DWORD ProcessOf(HWND w) {
  DWORD process = 0;
  GetWindowThreadProcessId(w, &process);
  return process;
}

// A region of the screen made of rectangles, as an HRGN the caller deletes.
inline HRGN MakeRegion(const std::vector<RECT>& rects) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& r : rects) {
    HRGN part = CreateRectRgnIndirect(&r);
    CombineRgn(region, region, part, RGN_OR);
    DeleteObject(part);
  }
  return region;
}

inline std::vector<RECT> RectsOf(HRGN region) {
  std::vector<RECT> rects;
  const DWORD size = GetRegionData(region, 0, nullptr);
  if (!size) return rects;
  std::vector<char> data(size);
  auto* rd = reinterpret_cast<RGNDATA*>(data.data());
  if (!GetRegionData(region, size, rd)) return rects;
  const auto* r = reinterpret_cast<const RECT*>(rd->Buffer);
  rects.assign(r, r + rd->rdh.nCount);
  return rects;
}

struct TOrderSearch {
  std::vector<HWND> windows;
};
inline BOOL CALLBACK CollectShown(HWND w, LPARAM p) {
  RECT r{};
  if (IsWindowVisible(w) && !IsIconic(w) && GetWindowRect(w, &r) && r.right > r.left && r.bottom > r.top)
    reinterpret_cast<TOrderSearch*>(p)->windows.push_back(w);
  return TRUE;
}

}  // namespace detail

// What a window of this process shows, frame, caption and children
// included, read from its own window DC: Wine keeps each top-level
// window's pixels apart from the screen's, so this is the window as it
// would show with nothing over it. (PrintWindow is no such picture under
// Wine: its WM_PRINT paints no frame, paints the client area at the
// window's corner, and reaches no window of another process.)
inline TWindowPicture ShownPicture(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  HDC dc = GetWindowDC(w);
  std::vector<uint32_t> pixels = detail::ReadPixels(dc, 0, 0, r.right - r.left, r.bottom - r.top);
  ReleaseDC(w, dc);
  return TWindowPicture(r, std::move(pixels));
}

// The visible top-level windows in z-order, highest first.
inline std::vector<HWND> ShownTopLevelWindows() {
  detail::TOrderSearch s;
  EnumWindows(detail::CollectShown, reinterpret_cast<LPARAM>(&s));
  return s.windows;
}

// The part of window `i` of a look's order that no window above it covers,
// as rectangles of the screen.
inline std::vector<RECT> UncoveredPart(const std::vector<TStackedWindow>& order, size_t i) {
  HRGN part = detail::MakeRegion(order[i].Region);
  for (size_t j = 0; j < i; ++j) {
    HRGN above = detail::MakeRegion(order[j].Region);
    CombineRgn(part, part, above, RGN_DIFF);
    DeleteObject(above);
  }
  std::vector<RECT> rects = detail::RectsOf(part);
  DeleteObject(part);
  return rects;
}

class TStackingChecker {
 public:
  // Which windows are compared with their own pictures (layered windows
  // never are: the screen shows them blended). By default every window
  // that has a picture.
  std::function<bool(HWND)> Watched = [](HWND) { return true; };
  // What a window shows of itself, over its window rectangle; none: the
  // window is not compared. By default ShownPicture, for the windows of
  // this process.
  std::function<std::optional<TWindowPicture>(HWND)> PictureOf = [](HWND w) -> std::optional<TWindowPicture> {
    if (detail::ProcessOf(w) != GetCurrentProcessId()) return std::nullopt;
    return ShownPicture(w);
  };
  // How a report calls a window.
  std::function<std::string(HWND)> NameOf = [this](HWND w) { return DefaultName(w); };
  // Where a failing check saves the marked screen (a number is added for
  // each); nothing is saved when empty.
  std::string PicturePath;
  // What a check reports was found by at least `Looks` looks in a row over
  // at least `SpanMs` (a slow repaint on a busy machine is not a window in
  // the wrong order); messages are handled for `PauseMs` between two.
  int Looks = 3;
  int SpanMs = 1000;
  int PauseMs = 150;
  // Which window lies above which is read from the display's stacking
  // (Wine's X windows) instead of the system's order: what a user sees.
  // A window that only shows something of another (a form's frame, a
  // table's panel: `Overlay` says which) is then judged right above its
  // owner, where the display shows the owner: its pixels over a window
  // that the display has above the owner are a fault, wherever the
  // display stacks the overlay itself.
  bool DisplayOrder = false;
  std::function<bool(HWND)> Overlay = [](HWND) { return false; };

  // A window's name for reports: a window of another program is the
  // poker client's table, called by its title up to " - "; the border
  // window of a skinned form and a table's overlays are called by whose
  // they are.
  std::string DefaultName(HWND w) const {
    const std::string cls = detail::ClassOf(w);
    if (HWND owner = GetWindow(w, GW_OWNER); owner && IsWindowVisible(owner)) {
      const std::string kind = cls == "TacBorderWindow" ? "border window" : cls;
      return "the " + kind + " of " + NameOf(owner);
    }
    if (detail::ProcessOf(w) != GetCurrentProcessId()) {
      std::string title = WindowText(w);
      const size_t dash = title.find(" - ");
      if (dash != std::string::npos) title.resize(dash);
      return "table '" + title + "'";
    }
    return cls;
  }

  // One look: the order, the screen, then each watched window's picture.
  TStackingLook LookOnce(TScreenPixels* shown = nullptr) const {
    TStackingLook look;
    const std::vector<HWND> before = ShownTopLevelWindows();
    const std::vector<HWND> displayed = DisplayOrder ? display::DisplayStacking(before) : before;
    const std::vector<HWND> stacked = DisplayOrder ? OverlaysOnOwners(displayed) : before;
    const TScreenPixels screen;
    std::vector<std::optional<TWindowPicture>> pictures(stacked.size());
    for (size_t i = 0; i < stacked.size(); ++i) {
      const bool layered = (GetWindowLongA(stacked[i], GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
      if (!layered && Watched(stacked[i])) pictures[i] = PictureOf(stacked[i]);
    }
    look.Steady = ShownTopLevelWindows() == before &&
                  (!DisplayOrder || (displayed.size() == before.size() && display::DisplayStacking(before) == displayed));
    for (HWND w : stacked) {
      TStackedWindow s;
      s.Window = w;
      s.Name = NameOf(w);
      s.Region = WindowRegionOnScreen(w);
      s.Layered = (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
      look.Order.push_back(std::move(s));
    }
    if (shown) *shown = screen;
    if (!look.Steady) return look;

    std::vector<HRGN> regions;
    for (const TStackedWindow& s : look.Order) regions.push_back(detail::MakeRegion(s.Region));
    for (size_t i = 0; i < look.Order.size(); ++i) {
      if (!pictures[i]) continue;
      const TWindowPicture& picture = *pictures[i];
      RECT now{};
      GetWindowRect(look.Order[i].Window, &now);
      if (!EqualRect(&now, &picture.Rect())) continue;  // moved meanwhile: next look
      look.Compared.push_back(look.Order[i].Window);
      // The caret blinks on the screen and is in no picture.
      RECT caret{};
      GUITHREADINFO gui{};
      gui.cbSize = sizeof gui;
      if (GetGUIThreadInfo(GetWindowThreadProcessId(look.Order[i].Window, nullptr), &gui) && gui.hwndCaret &&
          GetAncestor(gui.hwndCaret, GA_ROOT) == look.Order[i].Window) {
        caret = gui.rcCaret;
        MapWindowPoints(gui.hwndCaret, nullptr, reinterpret_cast<POINT*>(&caret), 2);
        InflateRect(&caret, 1, 1);
      }
      std::map<size_t, TOverdraw> found;  // by the index of the window below
      for (const RECT& r : UncoveredPart(look.Order, i)) {
        for (int y = r.top; y < r.bottom; ++y) {
          for (int x = r.left; x < r.right; ++x) {
            const COLORREF on = screen.At(x, y);
            if (on == CLR_INVALID || on == picture.At(x, y) || PtInRect(&caret, POINT{x, y})) continue;
            size_t below = i + 1;
            while (below < look.Order.size() && !PtInRegion(regions[below], x, y)) ++below;
            TOverdraw& o = found[below];
            if (o.Pixels == 0) {
              o.Under = look.Order[i].Window;
              o.UnderName = look.Order[i].Name;
              o.Over = below < look.Order.size() ? look.Order[below].Window : nullptr;
              o.OverName = o.Over ? look.Order[below].Name : "no window (the desktop, or pixels left behind)";
              o.Box = RECT{x, y, x + 1, y + 1};
            }
            ++o.Pixels;
            o.Points.push_back(POINT{x, y});
            o.Box = RECT{std::min<LONG>(o.Box.left, x), std::min<LONG>(o.Box.top, y),
                         std::max<LONG>(o.Box.right, x + 1), std::max<LONG>(o.Box.bottom, y + 1)};
          }
        }
      }
      for (auto& [index, o] : found) look.Overdraws.push_back(o);
    }
    for (HRGN r : regions) DeleteObject(r);
    return look;
  }

  // Looks until a look finds nothing that every look before it found too,
  // or `Looks` looks over `SpanMs` all found it (a look taken while the
  // order changed does not count); what every look found is the check's
  // result, and its screen is saved with those pixels marked. The screen
  // of the look returned goes to `shown` when given.
  TStackingLook Check(TScreenPixels* shown = nullptr) {
    std::set<std::pair<HWND, HWND>> lasting;
    TStackingLook look;
    TScreenPixels screen(RECT{0, 0, 1, 1});
    int taken = 0;
    const DWORD start = GetTickCount();
    const auto more = [&] {
      return taken < Looks || GetTickCount() - start < static_cast<DWORD>(SpanMs);
    };
    const int attempts = Looks * 4 + SpanMs / std::max(PauseMs, 1);
    for (int attempt = 0; more() && attempt < attempts; ++attempt) {
      if (attempt) PumpFor(PauseMs);
      look = LookOnce(&screen);
      if (!look.Steady) continue;
      std::set<std::pair<HWND, HWND>> now;
      for (const TOverdraw& o : look.Overdraws)
        if (taken == 0 || lasting.count({o.Under, o.Over})) now.insert({o.Under, o.Over});
      lasting = std::move(now);
      ++taken;
      if (lasting.empty()) {
        look.Overdraws.clear();
        if (shown) *shown = screen;
        return look;
      }
    }
    if (shown) *shown = screen;
    if (taken == 0) return look;  // the order never held still: nothing judged
    std::vector<TOverdraw> kept;
    for (const TOverdraw& o : look.Overdraws)
      if (lasting.count({o.Under, o.Over})) kept.push_back(o);
    look.Overdraws = std::move(kept);
    if (!PicturePath.empty()) {
      Mark(look, screen);
      char number[16];
      std::snprintf(number, sizeof number, "-%d.bmp", ++saved_);
      look.Picture = PicturePath + number;
      screen.SaveBmp(look.Picture);
    }
    return look;
  }

 private:
  // The order with each overlay moved right above its owner (the overlays
  // of one owner in their own order).
  std::vector<HWND> OverlaysOnOwners(const std::vector<HWND>& order) const {
    std::map<HWND, std::vector<HWND>> on;
    std::vector<HWND> rest;
    for (HWND w : order) {
      const HWND owner = GetWindow(w, GW_OWNER);
      if (owner && Overlay(w) && std::find(order.begin(), order.end(), owner) != order.end())
        on[owner].push_back(w);
      else
        rest.push_back(w);
    }
    std::vector<HWND> judged;
    for (HWND w : rest) {
      if (const auto o = on.find(w); o != on.end()) judged.insert(judged.end(), o->second.begin(), o->second.end());
      judged.push_back(w);
    }
    return judged;
  }
  // The reported pixels painted magenta on the screen's picture.
  static void Mark(const TStackingLook& look, TScreenPixels& screen) {
    for (const TOverdraw& o : look.Overdraws)
      for (const POINT& p : o.Points) screen.Paint(p.x, p.y, RGB(255, 0, 255));
  }
  int saved_ = 0;
};

}  // namespace kova::test
