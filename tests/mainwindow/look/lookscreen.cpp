#include "look/lookscreen.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/win32_testing.h"
#include "framework/handles.h"
#include "skin/core/model/pictures.h"
#include "skin/core/skinservices.h"

namespace kova::look {

namespace {

// A top-down 32-bit DIB of the size, its bits readable.
struct TDib {
    TDib(int w, int h) : W(w), H(h) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        Bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &Bits, nullptr, 0);
        Dc = CreateCompatibleDC(nullptr);
        Old = SelectObject(Dc, Bitmap);
    }
    ~TDib() {
        SelectObject(Dc, Old);
        DeleteDC(Dc);
        DeleteObject(Bitmap);
    }
    TDib(const TDib&) = delete;
    TDib& operator=(const TDib&) = delete;
    std::uint32_t At(int x, int y) const { return static_cast<const std::uint32_t*>(Bits)[y * W + x]; }
    std::uint32_t& At(int x, int y) { return static_cast<std::uint32_t*>(Bits)[y * W + x]; }
    int W, H;
    void* Bits = nullptr;
    HBITMAP Bitmap = nullptr;
    HDC Dc = nullptr;
    HGDIOBJ Old = nullptr;
};

TLayeredPictures* g_recording = nullptr;

}  // namespace

TLayeredPictures::TLayeredPictures() {
    g_recording = this;
    skin::AnimationOutput().UpdateLayeredWindow = [](HWND wnd, HDC screenDC, POINT* dest, SIZE* size, HDC sourceDC,
                                                     POINT* sourcePoint, COLORREF key, BLENDFUNCTION* blend,
                                                     DWORD flags, const RECT* dirty) {
        if (g_recording && size && sourceDC && size->cx > 0 && size->cy > 0) {
            Picture& p = g_recording->pictures_[wnd];
            const POINT src = sourcePoint ? *sourcePoint : POINT{0, 0};
            if (p.Pixels.Width() != size->cx || p.Pixels.Height() != size->cy || !dirty)
                p.Pixels = Image(size->cx, size->cy);
            // The part handed over: the whole picture, or its dirty part.
            RECT part{0, 0, size->cx, size->cy};
            if (dirty) IntersectRect(&part, &part, dirty);
            TDib copy(size->cx, size->cy);
            BitBlt(copy.Dc, part.left, part.top, part.right - part.left, part.bottom - part.top, sourceDC,
                   src.x + part.left, src.y + part.top, SRCCOPY);
            GdiFlush();
            for (int y = part.top; y < part.bottom; ++y)
                for (int x = part.left; x < part.right; ++x) p.Pixels.At(x, y) = copy.At(x, y);
            if (dest) {
                p.At = *dest;
            } else {
                RECT r{};
                GetWindowRect(wnd, &r);
                p.At = POINT{r.left, r.top};
            }
            p.Alpha = blend ? blend->SourceConstantAlpha : 255;
        }
        return skin::SystemUpdateLayered(wnd, screenDC, dest, size, sourceDC, sourcePoint, key, blend, flags, dirty);
    };
}

TLayeredPictures::~TLayeredPictures() {
    skin::AnimationOutput().UpdateLayeredWindow = nullptr;
    g_recording = nullptr;
}

const TLayeredPictures::Picture* TLayeredPictures::Of(HWND wnd) const {
    auto it = pictures_.find(wnd);
    return it == pictures_.end() ? nullptr : &it->second;
}

namespace {

int Blend(int c, int under, int alpha) { return std::clamp(c + under * (255 - alpha) / 255, 0, 255); }

}  // namespace

Image Capture(const RECT& area, const TLayeredPictures& layered, HWND window, HWND border, Image* covered) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    Image out(std::max(w, 0), std::max(h, 0));
    if (covered) *covered = Image(std::max(w, 0), std::max(h, 0));
    if (w <= 0 || h <= 0) return out;
    GdiFlush();
    const COLORREF desk = GetSysColor(COLOR_DESKTOP);
    const int dr = GetRValue(desk), dg = GetGValue(desk), db = GetBValue(desk);
    {
        // Only the part on the screen is read (a read reaching past the
        // screen's edge gives nothing at all); what lies beyond it shows
        // the desktop, as the layered pictures are blended over it.
        const RECT screenRect{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                              GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                              GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
        RECT seen{};
        IntersectRect(&seen, &area, &screenRect);
        TDib shot(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) shot.At(x, y) = Rgb(dr, dg, db);
        if (!IsRectEmpty(&seen)) {
            HDC screen = GetDC(nullptr);
            BitBlt(shot.Dc, seen.left - area.left, seen.top - area.top, seen.right - seen.left, seen.bottom - seen.top,
                   screen, seen.left, seen.top, SRCCOPY | CAPTUREBLT);
            ReleaseDC(nullptr, screen);
        }
        GdiFlush();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.At(x, y) = shot.At(x, y) | 0xFF000000u;
    }
    RECT own{};
    if (window) GetWindowRect(window, &own);
    const TLayeredPictures::Picture* self =
        window && (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_LAYERED) ? layered.Of(window) : nullptr;
    const TLayeredPictures::Picture* frame = border ? layered.Of(border) : nullptr;
    // Where each picture lies now: a layered window moved after its last
    // picture moves that picture with it.
    RECT selfAt{}, frameAt{};
    if (self) GetWindowRect(window, &selfAt);
    if (frame) GetWindowRect(border, &frameAt);
    // A picture's pixel blended over the desktop; false where it is clear.
    auto from = [&](const TLayeredPictures::Picture* p, POINT at, std::uint32_t& pixel, int& alpha) {
        if (!p) return false;
        const RECT& lies = p == self ? selfAt : frameAt;
        const int px = at.x - lies.left, py = at.y - lies.top;
        if (px < 0 || py < 0 || px >= p->Pixels.Width() || py >= p->Pixels.Height()) return false;
        const std::uint32_t c = p->Pixels.At(px, py);
        alpha = static_cast<int>(c >> 24) * p->Alpha / 255;
        if (alpha == 0) return false;
        const int k = p->Alpha;
        const int r = static_cast<int>((c >> 16) & 0xFF) * k / 255, g = static_cast<int>((c >> 8) & 0xFF) * k / 255,
                  b = static_cast<int>(c & 0xFF) * k / 255;
        pixel = Rgb(Blend(r, dr, alpha), Blend(g, dg, alpha), Blend(b, db, alpha));
        return true;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const POINT at{area.left + x, area.top + y};
            std::uint32_t pixel = 0;
            int alpha = 0;
            const bool inside = PtInRect(&own, at) != FALSE;
            if ((inside && from(self, at, pixel, alpha)) || (!inside && from(frame, at, pixel, alpha))) {
                out.At(x, y) = pixel;
                if (covered) covered->At(x, y) = static_cast<std::uint32_t>(alpha);
            }
        }
    return out;
}

std::string GalleryPath(const std::string& relative) {
    namespace fs = std::filesystem;
    const fs::path file = fs::path(test::ExeDir()).parent_path() / "look" / relative;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    return file.string();
}

bool SavePng(const Image& image, const std::string& file) {
    const std::vector<std::uint8_t> png = skin::EncodePngRgba(image);
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(f);
}

}  // namespace kova::look
