#pragma once
// What the user sees, read back from the display: a rectangle of the screen
// in one go, the picture a window of this process paints of itself, and the
// rectangles a window is cut to.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kova::test {

namespace detail {
// The pixels of a bitmap selected into a DC, top-down, 0x00RRGGBB.
inline std::vector<uint32_t> ReadPixels(HDC source, int x, int y, int width, int height,
                                        const std::function<void(HDC)>& draw = nullptr) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (width <= 0 || height <= 0) return pixels;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(source);
  if (dib && memory && bits) {
    HGDIOBJ old = SelectObject(memory, dib);
    if (draw)
      draw(memory);
    else
      BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = p[i] & 0x00FFFFFFu;
    SelectObject(memory, old);
  }
  if (memory) DeleteDC(memory);
  if (dib) DeleteObject(dib);
  return pixels;
}

inline COLORREF ToColorRef(uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
}  // namespace detail

// A rectangle of the screen as the display shows it, read at one moment.
class TScreenPixels {
 public:
  explicit TScreenPixels(const RECT& area) : area_(area) {
    HDC screen = GetDC(nullptr);
    pixels_ = detail::ReadPixels(screen, area.left, area.top, Width(), Height());
    ReleaseDC(nullptr, screen);
  }
  // The whole virtual screen.
  TScreenPixels()
      : TScreenPixels(RECT{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                           GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                           GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)}) {}

  int Width() const { return area_.right - area_.left; }
  int Height() const { return area_.bottom - area_.top; }
  const RECT& Area() const { return area_; }
  // The colour at a screen point; CLR_INVALID outside the rectangle read.
  COLORREF At(int x, int y) const {
    if (x < area_.left || y < area_.top || x >= area_.right || y >= area_.bottom) return CLR_INVALID;
    return detail::ToColorRef(pixels_[static_cast<size_t>(y - area_.top) * Width() + (x - area_.left)]);
  }

  // A pixel painted over (to mark what a failing test found).
  void Paint(int x, int y, COLORREF c) {
    if (x < area_.left || y < area_.top || x >= area_.right || y >= area_.bottom) return;
    pixels_[static_cast<size_t>(y - area_.top) * Width() + (x - area_.left)] =
        static_cast<uint32_t>(GetRValue(c)) << 16 | static_cast<uint32_t>(GetGValue(c)) << 8 | GetBValue(c);
  }

  // Saved as a 24-bit BMP (to look at what a failing test saw).
  bool SaveBmp(const std::string& file) const {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    const int w = Width(), h = Height(), stride = (w * 3 + 3) & ~3;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + static_cast<DWORD>(stride * h);
    ih.biSize = sizeof ih;
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    std::fwrite(&fh, sizeof fh, 1, f);
    std::fwrite(&ih, sizeof ih, 1, f);
    std::vector<unsigned char> row(static_cast<size_t>(stride));
    for (int y = h - 1; y >= 0; --y) {
      for (int x = 0; x < w; ++x) {
        const uint32_t p = pixels_[static_cast<size_t>(y) * w + x];
        row[static_cast<size_t>(x) * 3] = static_cast<unsigned char>(p & 0xFF);
        row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>((p >> 8) & 0xFF);
        row[static_cast<size_t>(x) * 3 + 2] = static_cast<unsigned char>((p >> 16) & 0xFF);
      }
      std::fwrite(row.data(), row.size(), 1, f);
    }
    return std::fclose(f) == 0;
  }

 private:
  RECT area_;
  std::vector<uint32_t> pixels_;
};

// What a window of this process paints of itself (PrintWindow), over its
// window rectangle: what the screen must show wherever the window shows.
class TWindowPicture {
 public:
  explicit TWindowPicture(HWND window) {
    GetWindowRect(window, &rect_);
    HDC screen = GetDC(nullptr);
    pixels_ = detail::ReadPixels(screen, 0, 0, rect_.right - rect_.left, rect_.bottom - rect_.top,
                                 [window](HDC dc) { PrintWindow(window, dc, 0); });
    ReleaseDC(nullptr, screen);
  }
  // A picture another process painted of its window (top-down 0x00RRGGBB
  // pixels over `rect`).
  TWindowPicture(const RECT& rect, std::vector<uint32_t> pixels) : rect_(rect), pixels_(std::move(pixels)) {}
  const RECT& Rect() const { return rect_; }
  // The colour at a screen point; CLR_INVALID outside the window.
  COLORREF At(int x, int y) const {
    if (x < rect_.left || y < rect_.top || x >= rect_.right || y >= rect_.bottom) return CLR_INVALID;
    return detail::ToColorRef(pixels_[static_cast<size_t>(y - rect_.top) * (rect_.right - rect_.left) + (x - rect_.left)]);
  }

 private:
  RECT rect_{};
  std::vector<uint32_t> pixels_;
};

// The rectangles a window is cut to, on the screen: its window rectangle
// when it has no region, none when its region is empty. Also for another
// program's window.
inline std::vector<RECT> WindowRegionOnScreen(HWND window) {
  RECT w{};
  if (!GetWindowRect(window, &w)) return {};
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  std::vector<RECT> rects;
  const int kind = GetWindowRgn(window, region);
  if (kind == ERROR) {
    rects.push_back(w);
  } else if (kind != NULLREGION) {
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<char> data(size);
    auto* rd = reinterpret_cast<RGNDATA*>(data.data());
    if (size && GetRegionData(region, size, rd)) {
      const auto* r = reinterpret_cast<const RECT*>(rd->Buffer);
      for (DWORD i = 0; i < rd->rdh.nCount; ++i)
        rects.push_back(RECT{r[i].left + w.left, r[i].top + w.top, r[i].right + w.left, r[i].bottom + w.top});
    }
  }
  DeleteObject(region);
  return rects;
}

}  // namespace kova::test
