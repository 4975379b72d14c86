// The caption and frame of automatically skinned system dialogs, read from
// the screen with real input: the skin's caption plate and the caption
// text's shadow, a lit title button painted alone, the frame's corners
// after a resize with the mouse, and the caption following the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "borderedforms.h"
#include "common/win32_testing.h"
#include "framework/dialogs.h"
#include "framework/forms.h"
#include "framework/graphics.h"
#include "framework/handles.h"
#include "framework/stdctrls.h"
#include "framework/windowtext.h"
#include "portable/skinart.h"
#include "skin/core/glow.h"
#include "skin/core/model/internalskins.h"
#include "skin/core/msgbox.h"
#include "skin/core/paint/portable/maskpaint.h"
#include "skin/core/skinnedforms.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinmessage.h"
#include "skin/core/skinservices.h"
#include "skin/forms/autohook.h"
#include "skin/forms/dlgwnd.h"

namespace kova::skin::test {

namespace {

using kova::test::RunLater;

// Colours of the test's skins (0xRRGGBB): a blue plate with white text on
// it, and a red shadow under the text.
constexpr std::uint32_t kPlate = 0x1E4FA0;
constexpr std::uint32_t kPlateText = 0xFFFFFF;
constexpr std::uint32_t kShadow = 0xFF2000;

// A colour as a skin's options file writes it (0x00BBGGRR, decimal).
std::uint32_t Bgr(std::uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

struct TRgb {
    int R, G, B;
};
TRgb RgbOf(std::uint32_t pixel) {
    return TRgb{static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                static_cast<int>(pixel & 0xFF)};
}
bool Is(std::uint32_t pixel, std::uint32_t rgb) { return (pixel & 0xFFFFFF) == (rgb & 0xFFFFFF); }
// The red shadow, alone or blended over the blue plate: red leads.
bool Reddish(std::uint32_t pixel) {
    const TRgb c = RgbOf(pixel);
    return c.R >= 0x60 && c.R > c.G + 0x30 && c.R > c.B + 0x20;
}

// What the screen shows in a rectangle (screen coordinates).
PixelBuffer32 ScreenPixels(const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    TBitmap picture(w, h);
    const HDC screen = GetDC(nullptr);
    BitBlt(picture.Canvas()->Handle(), 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    return picture.Pixels().Clone();
}

RECT Bounds(const PixelBuffer32& px, const RECT& within, const std::function<bool(std::uint32_t)>& match) {
    RECT b{within.right, within.bottom, within.left, within.top};
    for (int y = within.top; y < within.bottom; ++y)
        for (int x = within.left; x < within.right; ++x)
            if (match(px.At(x, y))) {
                b.left = std::min<LONG>(b.left, x);
                b.top = std::min<LONG>(b.top, y);
                b.right = std::max<LONG>(b.right, x + 1);
                b.bottom = std::max<LONG>(b.bottom, y + 1);
            }
    return b;
}

int Count(const PixelBuffer32& px, const RECT& within, const std::function<bool(std::uint32_t)>& match) {
    int n = 0;
    for (int y = within.top; y < within.bottom; ++y)
        for (int x = within.left; x < within.right; ++x) n += match(px.At(x, y));
    return n;
}

TacDialogWnd* AdapterOf(HWND wnd) { return dynamic_cast<TacDialogWnd*>(FindAdapter(wnd)); }

class DialogCaptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The mouse rests where no dialog shows (over a title button it
        // would light it).
        ASSERT_TRUE(kova::test::MoveCursorTo(POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2}));
        InstallAutoSkinning();
        manager = new TsSkinManager(nullptr);
        AddInternalSkins(manager->Model().InternalSkins);
        // Skins of the test's own, drawn as the program's are (Linen's art
        // and colours), with a caption plate, with and without a shadow
        // under the caption text.
        root = kova::test::TempDir();
        const auto write = [&](const std::string& name, bool shadow) {
            skinart::Palette p = skinart::kLinen;
            p.name = name;
            const std::filesystem::path folder = std::filesystem::path(root) / name;
            skinart::WriteSkin(p, folder);
            std::ofstream out(folder / "Options.dat", std::ios::binary | std::ios::app);
            out << "[CAPTION]\r\nSTATES=2\r\nCOLOR=" << Bgr(kPlate) << "\r\nHOTCOLOR=" << Bgr(kPlate)
                << "\r\nFONTCOLOR=" << Bgr(kPlateText) << "\r\nHOTFONTCOLOR=" << Bgr(kPlateText) << "\r\n";
            if (shadow)
                out << "GSIZE=3\r\nHGSIZE=3\r\nGCOL=" << Bgr(kShadow) << "\r\nHGCOL=" << Bgr(kShadow) << "\r\n";
            out << "\r\n";
        };
        write("Plate with shadow", true);
        write("Plate", false);
        manager->SetSkinDirectory(root);
        manager->SetSkinName("Plate with shadow");
        ASSERT_EQ(manager->SkinName(), "Plate with shadow");
        owner = TCustomForm::Create<TForm>(Application());
        owner->SetBounds(60, 60, 300, 160);
        owner->SetCaption("Owner");
        button = new TButton(owner);
        button->SetBounds(20, 20, 160, 30);
        button->SetParent(owner);
        button->SetCaption("Show the box");
        button->OnClick = [this](TObject*) {
            ShowMsgBoxAt(boxCaption.c_str(), "Text of the box", mtInformation, 420, 300, 0, mbOK);
        };
        owner->Show();
        kova::test::PumpMessages();
    }
    void TearDown() override {
        for (HWND d : made)
            if (IsWindow(d)) DestroyWindow(d);
        if (owner) owner->Free();
        if (manager) manager->Free();
        ResetSkinServices();
        kova::test::DropLaterSteps();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Clicks the owner's button (real input) and runs `inside` with the box
    // once it shows, from the box's own loop; the box is closed after.
    bool WithBox(const std::function<void(HWND)>& inside) {
        bool ran = false;
        std::function<void(int)> look = [&](int tries) {
            RunLater([&, tries] {
                const HWND box = FindWindowA("#32770", boxCaption.c_str());
                if (!box || !IsWindowVisible(box) || !AdapterOf(box)) {
                    if (tries > 0) look(tries - 1);
                    return;
                }
                kova::test::PumpFor(120);
                inside(box);
                ran = true;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            });
        };
        look(160);
        RECT b{};
        GetWindowRect(button->Handle(), &b);
        EXPECT_TRUE(kova::test::MouseClick(POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2}));
        kova::test::WaitUntil([&] { return ran && !FindWindowA("#32770", boxCaption.c_str()); }, 5000);
        return ran;
    }
    // A captioned "#32770" window owned by the owner form, skinned and shown.
    HWND ShowDialog(const char* caption, DWORD style, int x, int y, int w = 300, int h = 200) {
        const TacSkinningRules rules = manager->SkinningRules;
        manager->SkinningRules &= ~static_cast<TacSkinningRules>(srStdDialogs);
        const HWND d = CreateWindowExA(WS_EX_DLGMODALFRAME, "#32770", caption, style, x, y, w, h, owner->Handle(),
                                       nullptr, GetModuleHandleA(nullptr), nullptr);
        manager->SkinningRules = rules;
        made.push_back(d);
        if (!d || !AttachToNewWindow(d)) return nullptr;
        ShowWindow(d, SW_SHOW);
        kova::test::PumpMessages();
        kova::test::PumpFor(80);
        return d;
    }
    // Linen's art written as a skin of the test's own under `name`; its
    // options are returned, to be changed and saved back.
    std::string WriteLinenSkin(const std::string& name) const {
        skinart::Palette p = skinart::kLinen;
        p.name = name;
        skinart::WriteSkin(p, OptionsFile(name).parent_path());
        std::ifstream in(OptionsFile(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void SaveOptions(const std::string& name, const std::string& text) const {
        std::ofstream(OptionsFile(name), std::ios::binary) << text;
    }
    std::filesystem::path OptionsFile(const std::string& name) const {
        return std::filesystem::path(root) / name / "Options.dat";
    }
    TsSkinManager* manager = nullptr;
    TForm* owner = nullptr;
    TButton* button = nullptr;
    std::string root;
    std::string boxCaption = "Plated box";
    std::vector<HWND> made;
};

}  // namespace

// A message box opened with a click, in a skin with a caption plate: the
// plate lies behind the caption text (and nowhere else in the caption), a
// little wider and higher than the text, in the plate's colour with the
// text in the plate's text colour on it; the skin's shadow under the text
// shows in its colour on the plate, and without it there is none.
TEST_F(DialogCaptionTest, TheCaptionPlateAndTheTextShadowLieAsTheSkinSays) {
    for (const bool shadow : {true, false}) {
        SCOPED_TRACE(shadow ? "with a shadow" : "without a shadow");
        manager->SetSkinName(shadow ? "Plate with shadow" : "Plate");
        int reddish = -1, plateText = 0;
        RECT plate{}, band{};
        int closeLeft = 0;
        PixelBuffer32 seen;
        ASSERT_TRUE(WithBox([&](HWND box) {
            TacDialogWnd* d = AdapterOf(box);
            ASSERT_NE(d, nullptr);
            ASSERT_EQ(d->BorderForm, nullptr);
            ASSERT_GE(d->CaptionIndex, 0) << "the skin's CAPTION section";
            const RECT wr = WindowRectOf(box);
            seen = ScreenPixels(wr);
            const int bw = d->BorderWidth();
            band = RECT{bw, bw, wr.right - wr.left - bw, bw + d->CaptionHeight(true)};
            plate = Bounds(seen, band, [](std::uint32_t p) { return Is(p, kPlate); });
            reddish = Count(seen, plate, Reddish);
            plateText = Count(seen, plate, [](std::uint32_t p) { return Is(p, kPlateText); });
            const RECT icon = d->IconRect();
            EXPECT_GE(plate.left, d->IconHandle ? icon.right : band.left) << "the plate starts right of the icon";
            closeLeft = d->CloseButton.Rect.left;
            EXPECT_LT(plate.right, closeLeft) << "and ends left of the buttons";
        }));
        ASSERT_LT(plate.left, plate.right) << "no plate in the caption";
        // The caption's text is about 10 to 20 pixels high, the plate 4 more.
        EXPECT_GE(plate.bottom - plate.top, 12);
        EXPECT_LE(plate.bottom - plate.top, band.bottom - band.top);
        EXPECT_GT(plate.right - plate.left, 40) << "\"Plated box\" with 4 pixels each side";
        EXPECT_GT(plateText, 10) << "the text in the plate's text colour";
        // Right of the plate, the caption is the title's.
        const RECT right{plate.right + 1, band.top, closeLeft, band.bottom};
        ASSERT_GT(right.right, right.left + 20);
        EXPECT_EQ(Count(seen, right, [](std::uint32_t p) { return Is(p, kPlate); }), 0);
        if (shadow)
            EXPECT_GT(reddish, 20) << "the text's shadow on the plate";
        else
            EXPECT_EQ(reddish, 0) << "a shadow the skin does not ask for";
    }
}

// The mouse on a dialog's close button (real moves) paints that button
// alone: the frame elsewhere is neither composed again nor copied to the
// screen while the button lights and fades (a mark put into the composed
// picture stays there and never reaches the screen), and the screen's
// caption outside the button keeps its pixels.
TEST_F(DialogCaptionTest, AHotTitleButtonIsPaintedAlone) {
    ASSERT_TRUE(manager->AllowGlowing());
    const HWND dialog = ShowDialog("Lit", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 420, 300);
    TacDialogWnd* d = AdapterOf(dialog);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->BorderForm, nullptr);
    const RECT b = d->CloseButton.Rect;
    ASSERT_GT(b.right - b.left, 4);
    const RECT wr = WindowRectOf(dialog);
    const RECT caption{wr.left, wr.top, wr.right, wr.top + d->BorderWidth() + d->CaptionHeight(true)};
    // A mark in the composed picture, in the caption away from the button.
    const POINT mark{(b.left + d->IconRect().right) / 2, b.bottom - 2};
    ASSERT_FALSE(d->CommonData->BGChanged);
    PixelBuffer32& cache = d->CommonData->CacheBmp->Pixels();
    GdiFlush();
    const std::uint32_t underMark = cache.At(mark.x, mark.y);
    cache.At(mark.x, mark.y) = 0xFFFF00FFu;
    const PixelBuffer32 before = ScreenPixels(caption);
    EXPECT_FALSE(Is(before.At(mark.x, mark.y), 0xFF00FF));

    FrameRecorder rec;
    const POINT on{wr.left + (b.left + b.right) / 2, wr.top + (b.top + b.bottom) / 2};
    ASSERT_TRUE(kova::test::MouseMove(on));
    ASSERT_TRUE(kova::test::WaitUntil([&] { return d->CloseButton.State == 1; }, 3000));
    int compared = 0;
    const auto outsideUnchanged = [&](const char* when) {
        SCOPED_TRACE(when);
        const PixelBuffer32 now = ScreenPixels(caption);
        int changed = 0;
        for (int y = 0; y < now.Height(); ++y)
            for (int x = 0; x < now.Width(); ++x) {
                if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) continue;
                changed += (now.At(x, y) & 0xFFFFFF) != (before.At(x, y) & 0xFFFFFF);
            }
        EXPECT_EQ(changed, 0) << "caption pixels outside the button changed";
        ++compared;
    };
    // While it fades in, and once it is lit.
    ASSERT_TRUE(kova::test::WaitUntil([&] {
        outsideUnchanged("fading in");
        return !rec.frames.empty() && rec.frames.back().Alpha == 255;
    }, 3000)) << "no fade in";
    outsideUnchanged("lit");
    EXPECT_GE(compared, 2);
    for (const TFrame& f : rec.frames) {
        EXPECT_EQ(f.Size.cx, b.right - b.left) << "a frame of another size than the button's";
        EXPECT_EQ(f.Size.cy, b.bottom - b.top);
    }
    // The mouse gone, the button goes back alone.
    ASSERT_TRUE(kova::test::MouseMove(POINT{on.x - 80, on.y + 120}));
    ASSERT_TRUE(kova::test::WaitUntil([&] { return d->CloseButton.State == 0; }, 3000));
    ASSERT_TRUE(kova::test::WaitUntil([&] {
        outsideUnchanged("fading out");
        return !rec.frames.empty() && rec.frames.back().Alpha < 30;
    }, 3000)) << "no fade out";
    GdiFlush();
    EXPECT_EQ(d->CommonData->CacheBmp->Pixels().At(mark.x, mark.y), 0xFFFF00FFu)
        << "the frame was composed again for one button";
    d->CommonData->CacheBmp->Pixels().At(mark.x, mark.y) = underMark;
}

// A sizeable dialog made smaller and larger by dragging its bottom-right
// corner with the mouse keeps the skin's corners: its window region (when
// the skin cuts its corners) is rebuilt at each new size with the same
// corners cut, and the screen shows the skin's frame at the new size, its
// corners too, as composed for that size.
TEST_F(DialogCaptionTest, ADialogResizedWithTheMouseKeepsItsCorners) {
    manager->SetSkinName("Linen (internal)");
    const HWND dialog = ShowDialog("Sized", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 380, 260, 340, 240);
    TacDialogWnd* d = AdapterOf(dialog);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->BorderForm, nullptr);
    struct TCorners {
        bool In[4];
        int W, H;
    };
    const auto corners = [&] {
        TCorners c{};
        const RECT wr = WindowRectOf(dialog);
        c.W = wr.right - wr.left;
        c.H = wr.bottom - wr.top;
        TGdiObject<HRGN> rgn(CreateRectRgn(0, 0, 0, 0));
        const bool has = GetWindowRgn(dialog, rgn.Get()) != ERROR;
        const POINT at[4] = {{0, 0}, {c.W - 1, 0}, {0, c.H - 1}, {c.W - 1, c.H - 1}};
        for (int i = 0; i < 4; ++i) c.In[i] = !has || PtInRegion(rgn.Get(), at[i].x, at[i].y);
        if (has) {
            RECT box{};
            GetRgnBox(rgn.Get(), &box);
            EXPECT_LE(box.right, c.W) << "a region of the old size";
            EXPECT_LE(box.bottom, c.H);
            EXPECT_GE(box.right, c.W - 1) << "a region of the old size";
            EXPECT_GE(box.bottom, c.H - 1);
        }
        return c;
    };
    const TCorners first = corners();
    const auto frameOnScreen = [&](const char* when) {
        SCOPED_TRACE(when);
        kova::test::PumpFor(80);
        const RECT wr = WindowRectOf(dialog);
        const PixelBuffer32 seen = ScreenPixels(wr);
        GdiFlush();
        const PixelBuffer32& cache = d->CommonData->CacheBmp->Pixels();
        ASSERT_EQ(cache.Width(), seen.Width());
        ASSERT_EQ(cache.Height(), seen.Height());
        // Each corner's frame, at the corner and a few pixels in, where
        // the region shows it.
        const int w = seen.Width(), h = seen.Height();
        for (const POINT p : {POINT{0, 0}, POINT{w - 1, 0}, POINT{0, h - 1}, POINT{w - 1, h - 1}, POINT{w - 6, h - 2},
                              POINT{w - 2, h - 6}, POINT{5, h - 2}, POINT{w - 3, 3}, POINT{w / 2, h - 2}}) {
            const bool atCorner = (p.x == 0 || p.x == w - 1) && (p.y == 0 || p.y == h - 1);
            if (atCorner) {
                const TCorners c = corners();
                const int i = (p.x == 0 ? 0 : 1) + (p.y == 0 ? 0 : 2);
                if (!c.In[i]) continue;
            }
            EXPECT_EQ(seen.At(p.x, p.y) & 0xFFFFFF, cache.At(p.x, p.y) & 0xFFFFFF) << p.x << "," << p.y;
        }
    };
    frameOnScreen("shown");
    for (const SIZE by : {SIZE{-50, -40}, SIZE{90, 70}}) {
        const RECT wr = WindowRectOf(dialog);
        const POINT grip{wr.right - 2, wr.bottom - 2};
        ASSERT_EQ(SendMessageA(dialog, WM_NCHITTEST, 0, MAKELPARAM(grip.x, grip.y)), HTBOTTOMRIGHT);
        ASSERT_TRUE(kova::test::MouseDrag(grip, by.cx, by.cy));
        const TCorners now = corners();
        EXPECT_EQ(now.W, first.W + (by.cx < 0 ? by.cx : by.cx - 50));
        EXPECT_EQ(now.H, first.H + (by.cy < 0 ? by.cy : by.cy - 40));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(now.In[i], first.In[i]) << "corner " << i;
        frameOnScreen(by.cx < 0 ? "smaller" : "larger");
    }
}

// Two skinned dialogs, each clicked in turn (real clicks on their client
// areas): the caption of the one clicked shows the skin's active title and
// the other's the inactive one.
TEST_F(DialogCaptionTest, TheCaptionFollowsTheFocus) {
    manager->SetSkinName("Linen (internal)");
    const HWND a = ShowDialog("A", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 360, 260, 240, 160);
    const HWND b = ShowDialog("B", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 640, 260, 240, 160);
    ASSERT_NE(AdapterOf(a), nullptr);
    ASSERT_NE(AdapterOf(b), nullptr);
    // Linen's title: a gradient (0xE8E3DB to 0xDDD6CB) when active, 0xEFEBE5 not.
    const auto captionOf = [&](HWND w) {
        TacDialogWnd* d = AdapterOf(w);
        const RECT wr = WindowRectOf(w);
        const int y = wr.top + d->BorderWidth() + d->CaptionHeight(true) / 2;
        const PixelBuffer32 px = ScreenPixels(RECT{wr.left + 120, y, wr.left + 121, y + 1});
        return px.At(0, 0) & 0xFFFFFF;
    };
    const auto active = [](std::uint32_t p) {
        const TRgb c = RgbOf(p);
        return c.R <= 0xE8 && c.R >= 0xDD && c.G <= 0xE3 && c.G >= 0xD6 && c.B <= 0xDB && c.B >= 0xCB;
    };
    for (const HWND clicked : {a, b, a}) {
        const HWND other = clicked == a ? b : a;
        SCOPED_TRACE(clicked == a ? "A clicked" : "B clicked");
        const RECT wr = WindowRectOf(clicked);
        ASSERT_TRUE(kova::test::MouseClick(POINT{(wr.left + wr.right) / 2, wr.bottom - 30}));
        ASSERT_TRUE(kova::test::WaitUntil([&] { return GetActiveWindow() == clicked; }, 3000));
        EXPECT_TRUE(kova::test::WaitUntil([&] { return active(captionOf(clicked)) && captionOf(other) == 0xEFEBE5u; },
                                          3000))
            << std::hex << "clicked 0x" << captionOf(clicked) << ", other 0x" << captionOf(other);
    }
}

// A maximised dialog lets the mouse through at its outermost two pixels
// (they lie beyond the screen's edge or on it); its caption stays its own.
TEST_F(DialogCaptionTest, AMaximisedDialogsOuterEdgeIsTransparentToTheMouse) {
    const HWND dialog = ShowDialog("Zoomed", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, 380,
                                   260);
    TacDialogWnd* d = AdapterOf(dialog);
    ASSERT_NE(d, nullptr);
    ShowWindow(dialog, SW_MAXIMIZE);
    ASSERT_TRUE(kova::test::WaitUntil([&] { return IsZoomed(dialog) != FALSE; }, 3000));
    const RECT wr = WindowRectOf(dialog);
    const int mid = (wr.top + wr.bottom) / 2;
    const int captionY = wr.top + d->BorderWidth() + d->CaptionHeight(true) / 2;
    struct Case {
        POINT at;
        LRESULT code;
    } cases[] = {
        {{wr.left, mid}, HTTRANSPARENT},
        {{wr.right - 1, mid}, HTTRANSPARENT},
        {{(wr.left + wr.right) / 2, wr.bottom - 2}, HTTRANSPARENT},
        {{(wr.left + wr.right) / 2, captionY}, HTCAPTION},
        {{(wr.left + wr.right) / 2, mid}, HTCLIENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageA(dialog, WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y)), c.code) << c.at.x << "," << c.at.y;
    ShowWindow(dialog, SW_RESTORE);
    const RECT restored = WindowRectOf(dialog);
    EXPECT_NE(SendMessageA(dialog, WM_NCHITTEST, 0, MAKELPARAM(restored.left, (restored.top + restored.bottom) / 2)),
              HTTRANSPARENT);
}

}  // namespace kova::skin::test

namespace kova::skin::test {

namespace {

// The layered alpha of one window, read every few milliseconds from a
// thread timer (the system's move loop dispatches it).
struct TAlphaWatch {
    static TAlphaWatch*& Current() {
        static TAlphaWatch* current = nullptr;
        return current;
    }
    // Read at every message the thread takes (its own pumps and the
    // system's modal loops) as well as on a timer: each step of the fade
    // runs in one message, so none passes unseen however late a timer is.
    explicit TAlphaWatch(HWND w) : Wnd(w) {
        Current() = this;
        Timer = SetTimer(nullptr, 0, 5, Tick);
        GetHook = SetWindowsHookExA(WH_GETMESSAGE, &TAlphaWatch::Hooked, nullptr, GetCurrentThreadId());
        FilterHook = SetWindowsHookExA(WH_MSGFILTER, &TAlphaWatch::Hooked, nullptr, GetCurrentThreadId());
    }
    static void Sample() {
        TAlphaWatch* self = Current();
        if (!self || !(GetWindowLongPtrA(self->Wnd, GWL_EXSTYLE) & WS_EX_LAYERED)) return;
        BYTE alpha = 0;
        DWORD flags = 0;
        if (GetLayeredWindowAttributes(self->Wnd, nullptr, &alpha, &flags) && (flags & LWA_ALPHA))
            if (self->Alphas.empty() || self->Alphas.back() != alpha) self->Alphas.push_back(alpha);
    }
    // A timer or hook procedure is a stdcall function in the 32-bit build: no lambda.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { Sample(); }
    static LRESULT CALLBACK Hooked(int code, WPARAM w, LPARAM l) {
        if (code >= 0) Sample();
        return CallNextHookEx(nullptr, code, w, l);
    }
    ~TAlphaWatch() {
        KillTimer(nullptr, Timer);
        if (GetHook) UnhookWindowsHookEx(GetHook);
        if (FilterHook) UnhookWindowsHookEx(FilterHook);
        Current() = nullptr;
    }
    HHOOK GetHook = nullptr;
    HHOOK FilterHook = nullptr;
    HWND Wnd;
    UINT_PTR Timer = 0;
    std::vector<int> Alphas;
};

}  // namespace

// A dialog dragged by its caption (real mouse) with the manager's
// BlendOnMoving active fades down to the blend value while it moves, in
// steps of (255 - blend) / 30, never below, and lands where it was
// dropped, opaque and no longer layered; with extended borders its border
// window carries its whole picture meanwhile (the client opaque in it).
TEST_F(DialogCaptionTest, ADialogDraggedByItsCaptionFadesWhileItMoves) {
    manager->SetSkinName("Linen (internal)");
    TacBlendOnMoving& blend = manager->Model().AnimEffects.BlendOnMoving;
    blend.Active = true;
    blend.BlendValue = 195;
    for (const bool bordered : {false, true}) {
        SCOPED_TRACE(bordered ? "with a border window" : "without a border window");
        manager->SetExtendedBorders(bordered);
        const HWND dialog = ShowDialog(bordered ? "Moved with borders" : "Moved", WS_POPUP | WS_CAPTION | WS_SYSMENU |
                                       DS_MODALFRAME, 360, 240, 300, 200);
        TacDialogWnd* d = AdapterOf(dialog);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->BorderForm != nullptr, bordered);
        const HWND border = bordered ? d->BorderForm->AForm->Handle() : nullptr;
        const RECT wr = WindowRectOf(dialog);
        const RECT at = bordered ? WindowRectOf(border) : wr;
        const int captionY = bordered ? at.top + d->GetExtBorderMargins().top + d->CaptionHeight(true) / 2
                                      : wr.top + d->BorderWidth() + d->CaptionHeight(true) / 2;
        FrameRecorder rec;
        TAlphaWatch watch(dialog);
        ASSERT_TRUE(kova::test::MouseDrag(POINT{(at.left + at.right) / 2, captionY}, 50, 30, 10, 5000, 60));
        kova::test::PumpFor(60);
        const RECT after = WindowRectOf(dialog);
        EXPECT_EQ(after.left, wr.left + 50);
        EXPECT_EQ(after.top, wr.top + 30);
        EXPECT_FALSE(GetWindowLongPtrA(dialog, GWL_EXSTYLE) & WS_EX_LAYERED) << "still layered";
        EXPECT_FALSE(d->Flags & TacDialogWnd::kMoving);
        EXPECT_EQ(d->MoveTimer, nullptr);
        std::vector<int> alphas;
        if (bordered) {
            for (int a : rec.Alphas(border))
                if (alphas.empty() || alphas.back() != a) alphas.push_back(a);
            const RECT moved = WindowRectOf(border);
            EXPECT_EQ(moved.left, at.left + 50);
            EXPECT_EQ(moved.top, at.top + 30);
            const std::vector<TFrame> frames = rec.For(border);
            ASSERT_GE(frames.size(), 2u);
            EXPECT_EQ(frames[1].Pixels.At(d->ClientOffsetX() + 10, d->ClientOffsetY() + 10) >> 24, 255u)
                << "the client carried, opaque";
            EXPECT_EQ(frames.back().Alpha, 255) << "opaque again";
        } else {
            alphas = watch.Alphas;
        }
        ASSERT_GE(alphas.size(), 5u) << "no fade";
        EXPECT_EQ(alphas.front(), 255);
        int lowest = 255;
        for (std::size_t i = 1; i < alphas.size(); ++i) {
            if (alphas[i] > alphas[i - 1]) break;  // opaque again at the end
            EXPECT_GE(alphas[i], 195);
            EXPECT_TRUE(alphas[i - 1] - alphas[i] == 2 || alphas[i] == 195) << alphas[i - 1] << " " << alphas[i];
            lowest = alphas[i];
        }
        EXPECT_EQ(lowest, 195) << "the blend value reached";
        DestroyWindow(dialog);
        kova::test::PumpMessages();
    }
}


// A skin that gives the close button a halo: the mouse on a dialog's close
// button (real moves) shows the halo in a window of its own around the
// button, and the mouse gone the halo goes.
TEST_F(DialogCaptionTest, ALitCloseButtonShowsTheSkinsHalo) {
    // Linen's art with a halo for the close button (its picture: the
    // title's border picture, eight pixels around the button).
    std::string text = WriteLinenSkin("Halo");
    const std::size_t title = text.find("[FORMTITLE]");
    ASSERT_NE(title, std::string::npos);
    const std::size_t mask = text.find("BORDERSMASK=", title);
    ASSERT_NE(mask, std::string::npos);
    const std::string picture = text.substr(mask + 12, text.find('\r', mask) - mask - 12);
    const std::size_t global = text.find("[GLOBALINFO]\r\n");
    ASSERT_NE(global, std::string::npos);
    // The halo's picture is named after the button's image (big or small).
    text.insert(global + 14, "BICONCLOSEGLOW=8\r\nBICONCLOSEGLOWMARGIN=0\r\nBICONCLOSEGLOW0=" + picture +
                                 "\r\nSICONCLOSEGLOW0=" + picture + "\r\n");
    SaveOptions("Halo", text);
    manager->SetSkinName("Halo");
    ASSERT_EQ(manager->SkinName(), "Halo");
    ASSERT_TRUE(manager->AllowGlowing());

    const HWND dialog = ShowDialog("Halo", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 420, 300);
    TacDialogWnd* d = AdapterOf(dialog);
    ASSERT_NE(d, nullptr);
    const RECT b = d->CloseButton.Rect;
    ASSERT_GT(b.right - b.left, 4);
    const RECT wr = WindowRectOf(dialog);
    RECT button = b;
    OffsetRect(&button, wr.left, wr.top);
    const POINT on{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    EXPECT_EQ(d->CloseButton.GlowID, -1);
    ASSERT_TRUE(kova::test::MouseMove(on));
    ASSERT_TRUE(kova::test::WaitUntil([&] { return d->CloseButton.State == 1 && d->CloseButton.GlowID >= 0; }, 3000))
        << "no halo";
    const HWND halo = GlowWindowOf(d->CloseButton.GlowID);
    ASSERT_NE(halo, nullptr);
    EXPECT_TRUE(IsWindowVisible(halo));
    const RECT around = WindowRectOf(halo);
    RECT both{};
    UnionRect(&both, &around, &button);
    EXPECT_TRUE(EqualRect(&both, &around)) << "the halo lies around the button";
    EXPECT_GT(around.right - around.left, button.right - button.left);
    // Only the lit button has one.
    EXPECT_EQ(d->MinButton.GlowID, -1);
    ASSERT_TRUE(kova::test::MouseMove(POINT{on.x - 80, on.y + 120}));
    ASSERT_TRUE(kova::test::WaitUntil([&] { return d->CloseButton.State == 0; }, 3000));
    EXPECT_EQ(d->CloseButton.GlowID, -1);
    EXPECT_FALSE(IsWindow(halo) && IsWindowVisible(halo)) << "the halo stayed";
    // Lit again, the framework's word that the dialog is hidden takes the
    // halo away with it.
    ASSERT_TRUE(kova::test::MouseMove(on));
    ASSERT_TRUE(kova::test::WaitUntil([&] { return d->CloseButton.GlowID >= 0; }, 3000)) << "no halo again";
    const HWND again = GlowWindowOf(d->CloseButton.GlowID);
    SendMessageA(dialog, CM_VISIBLECHANGED, 0, 0);
    EXPECT_EQ(d->CloseButton.GlowID, -1);
    EXPECT_FALSE(IsWindow(again) && IsWindowVisible(again)) << "the halo stayed after the dialog was hidden";
}

}  // namespace kova::skin::test

namespace kova::skin::test {

namespace {

// An icon of the test's own: two halves of opaque colours with a square
// in a third in its top-left corner (placement and size show exactly).
TIconHandle PatternIcon(std::uint32_t left, std::uint32_t right, std::uint32_t corner) {
    const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
    BITMAPINFO bi{};
    bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    TGdiObject<HBITMAP> colour(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    auto* px = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            px[y * cx + x] = 0xFF000000u | (x < 4 && y < 4 ? corner : x < cx / 2 ? left : right);
    std::vector<std::uint8_t> zeros(static_cast<std::size_t>((cx + 15) / 16 * 2 * cy), 0);
    TGdiObject<HBITMAP> mask(CreateBitmap(cx, cy, 1, 1, zeros.data()));
    ICONINFO info{TRUE, 0, 0, mask.Get(), colour.Get()};
    return TIconHandle(CreateIconIndirect(&info));
}

// The icon drawn alone at the small size, on black and on white: the
// pixels that come out alike on both are the icon's own (opaque ones).
struct TIconPicture {
    explicit TIconPicture(HICON icon) {
        const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
        for (const bool white : {false, true}) {
            TBitmap b(cx, cy);
            RECT all{0, 0, cx, cy};
            FillRect(b.Canvas()->Handle(), &all, static_cast<HBRUSH>(GetStockObject(white ? WHITE_BRUSH : BLACK_BRUSH)));
            DrawIconEx(b.Canvas()->Handle(), 0, 0, icon, cx, cy, 0, nullptr, DI_NORMAL);
            GdiFlush();
            (white ? OnWhite : OnBlack) = b.Pixels().Clone();
        }
    }
    // The screen's pixels at `at` against the icon's own: how many of
    // them are the icon's, and how many of those differ.
    std::pair<int, int> Compare(const PixelBuffer32& screen) const {
        int own = 0, wrong = 0;
        for (int y = 0; y < OnBlack.Height(); ++y)
            for (int x = 0; x < OnBlack.Width(); ++x) {
                const std::uint32_t p = OnBlack.At(x, y) & 0xFFFFFF;
                if (p != (OnWhite.At(x, y) & 0xFFFFFF)) continue;
                ++own;
                wrong += (screen.At(x, y) & 0xFFFFFF) != p;
            }
        return {own, wrong};
    }
    PixelBuffer32 OnBlack, OnWhite;
};

// The screen's picture of a title button against the button's image drawn
// by the test on the caption as the dialog painted it without buttons:
// in state 0, the active variant when `enabled`, else the inactive one.
bool ButtonShows(TacDialogWnd* d, const TacDialogTitleButton& b, const char* image, bool enabled, std::string& why) {
    TsSkinManager* manager = d->CommonData->GetSkinManager();
    const TsSkinModel& model = manager->Model();
    const int index = model.IndexOfMask(model.ConstData().GlobalInfo, "GLOBALINFO", image);
    // A button may reach below the caption band into the frame: its rows
    // in the band are compared.
    const RECT r{b.Rect.left, b.Rect.top, b.Rect.right,
                 std::min<LONG>(b.Rect.bottom, d->CaptionCopy ? d->CaptionCopy->Height() : 0)};
    if (!model.MaskIndexValid(index) || r.right <= r.left || r.bottom <= r.top || !d->CaptionCopy || r.left < 0 ||
        r.top < 0 || r.right > d->CaptionCopy->Width()) {
        why = "no image, no button or a button outside the caption: " + std::to_string(index) + " " +
              std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
              std::to_string(r.bottom) + " in " + (d->CaptionCopy ? std::to_string(d->CaptionCopy->Width()) + "x" +
              std::to_string(d->CaptionCopy->Height()) : std::string("none"));
        return false;
    }
    GdiFlush();
    const PixelBuffer32& band = d->CaptionCopy->Pixels();
    TBitmap expected(r.right - r.left, r.bottom - r.top);
    Bitmap32& e = expected.Pixels();
    for (int y = 0; y < e.Height(); ++y)
        for (int x = 0; x < e.Width(); ++x) e.At(x, y) = band.At(r.left + x, r.top + y);
    TsParentImageInfo bg;
    bg.Bmp = &e;
    bg.Ready = true;
    DrawMaskState(e, TPoint{0, 0}, 0, enabled ? 1 : 2, model.Masks()[static_cast<std::size_t>(index)], bg);
    const RECT wr = WindowRectOf(d->WindowHandle);
    const PixelBuffer32 seen = ScreenPixels(RECT{wr.left + r.left, wr.top + r.top, wr.left + r.right, wr.top + r.bottom});
    int wrong = 0;
    for (int y = 0; y < e.Height(); ++y)
        for (int x = 0; x < e.Width(); ++x) wrong += (seen.At(x, y) & 0xFFFFFF) != (e.At(x, y) & 0xFFFFFF);
    why = std::string(image) + (enabled ? " enabled" : " disabled") + ": " + std::to_string(wrong) + " pixels differ" +
          " (state " + std::to_string(b.State) + ", active " + std::to_string(d->Active) + ", size " +
          std::to_string(e.Width()) + "x" + std::to_string(e.Height()) + ")";
    return wrong == 0;
}

POINT CentreOnScreen(HWND wnd, const RECT& inWindow) {
    const RECT wr = WindowRectOf(wnd);
    return POINT{wr.left + (inWindow.left + inWindow.right) / 2, wr.top + (inWindow.top + inWindow.bottom) / 2};
}

}  // namespace

// A dialog shows in its skinned caption the icon it was given; one without
// an icon of its own shows its owner's, and with none there either the
// program's (the system's program icon when the program has none): the
// screen's pixels at the caption's icon are those of that icon drawn alone.
TEST_F(DialogCaptionTest, ADialogWithoutAnIconOfItsOwnShowsItsOwnersOrTheProgramsIcon) {
    manager->SetSkinName("Linen (internal)");
    const TIconHandle own = PatternIcon(0xC02020, 0x2040C0, 0x20C040);
    const TIconHandle owners = PatternIcon(0xE0A000, 0x8000A0, 0x00A0A0);
    const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
    HICON program = AppIconSmall();
    if (!program)
        program = static_cast<HICON>(
            LoadImageA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION), IMAGE_ICON, cx, cy, LR_SHARED));
    struct TCase {
        const char* Name;
        HICON Dialogs, Owners, Shown;
    } cases[] = {
        {"its own", own.Get(), owners.Get(), own.Get()},
        {"the owner's", nullptr, owners.Get(), owners.Get()},
        {"the program's", nullptr, nullptr, program},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SendMessageA(owner->Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(c.Owners));
        SendMessageA(owner->Handle(), WM_SETICON, ICON_BIG, 0);
        const HWND dialog = ShowDialog(c.Name, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 400, 280);
        TacDialogWnd* d = AdapterOf(dialog);
        ASSERT_NE(d, nullptr);
        // Given after it shows, as a program gives it once the dialog is made.
        if (c.Dialogs) SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(c.Dialogs));
        kova::test::PumpFor(60);
        const RECT icon = d->IconRect();
        ASSERT_EQ(icon.right - icon.left, cx);
        const RECT wr = WindowRectOf(dialog);
        const TIconPicture expected(c.Shown);
        std::pair<int, int> seen{0, 0};
        EXPECT_TRUE(kova::test::WaitUntil([&] {
            seen = expected.Compare(ScreenPixels(
                RECT{wr.left + icon.left, wr.top + icon.top, wr.left + icon.right, wr.top + icon.bottom}));
            return seen.second == 0;
        }, 2000)) << seen.second << " of the icon's " << seen.first << " pixels differ";
        EXPECT_GT(seen.first, cx * cy / 3) << "an icon with few pixels of its own";
        DestroyWindow(dialog);
        kova::test::PumpMessages();
    }
    SendMessageA(owner->Handle(), WM_SETICON, ICON_SMALL, 0);
}

// A sizeable dialog's maximise button (real clicks) maximises it and then
// shows the restore picture, which restores it; a dialog with a maximise
// box but a fixed frame cannot maximise: its button is drawn disabled and
// neither a click on it nor a double click on the caption maximises it,
// and its system menu's Maximize is disabled. The buttons' pictures are
// read from the screen.
TEST_F(DialogCaptionTest, TheMaximiseAndRestoreButtonsFollowWhatTheDialogCanDo) {
    manager->SetSkinName("Linen (internal)");
    std::string why;
    {
        SCOPED_TRACE("sizeable");
        const HWND dialog = ShowDialog("Sizeable", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                       WS_MAXIMIZEBOX | WS_MINIMIZEBOX, 380, 260, 320, 220);
        TacDialogWnd* d = AdapterOf(dialog);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->BorderKind, 3);
        const RECT before = WindowRectOf(dialog);
        const POINT away{before.left - 40, before.bottom + 40};
        EXPECT_TRUE(d->CanMaximize());
        EXPECT_FALSE(d->CanRestore());
        EXPECT_TRUE(kova::test::WaitUntil([&] { return ButtonShows(d, d->MaxButton, "BICONMAX", true, why); }, 3000))
            << why;
        ASSERT_TRUE(kova::test::MouseClick(CentreOnScreen(dialog, d->MaxButton.Rect)));
        ASSERT_TRUE(kova::test::WaitUntil([&] { return IsZoomed(dialog) != FALSE; }, 3000)) << "not maximised";
        ASSERT_TRUE(kova::test::MouseMove(away));
        EXPECT_TRUE(d->CanRestore());
        EXPECT_TRUE(kova::test::WaitUntil([&] { return ButtonShows(d, d->MaxButton, "BICONNORM", true, why); }, 3000))
            << why;
        EXPECT_TRUE(d->SystemMenu->miRestore->Enabled());
        EXPECT_FALSE(d->SystemMenu->miMaximize->Enabled());
        ASSERT_TRUE(kova::test::MouseClick(CentreOnScreen(dialog, d->MaxButton.Rect)));
        ASSERT_TRUE(kova::test::WaitUntil([&] { return !IsZoomed(dialog); }, 3000)) << "not restored";
        ASSERT_TRUE(kova::test::MouseMove(away));
        const RECT after = WindowRectOf(dialog);
        EXPECT_TRUE(EqualRect(&after, &before));
        EXPECT_TRUE(kova::test::WaitUntil([&] { return ButtonShows(d, d->MaxButton, "BICONMAX", true, why); }, 3000))
            << why;
        DestroyWindow(dialog);
        kova::test::PumpMessages();
    }
    {
        SCOPED_TRACE("fixed frame");
        const HWND dialog =
            ShowDialog("Fixed", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_MAXIMIZEBOX, 380, 260, 320, 220);
        TacDialogWnd* d = AdapterOf(dialog);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->BorderKind, 0);
        EXPECT_FALSE(d->CanMaximize());
        EXPECT_TRUE(kova::test::WaitUntil([&] { return ButtonShows(d, d->MaxButton, "SICONMAX", false, why); }, 3000))
            << why;
        const POINT on = CentreOnScreen(dialog, d->MaxButton.Rect);
        ASSERT_TRUE(kova::test::MouseMove(on));
        kova::test::PumpFor(100);
        EXPECT_EQ(d->MaxButton.State, 0) << "a disabled button lit";
        // A press there is a press on the caption, which starts the
        // system's move loop: the click comes from another thread.
        ASSERT_TRUE(kova::test::MouseDrag(on, 0, 0, 1));
        kova::test::PumpFor(150);
        EXPECT_FALSE(IsZoomed(dialog)) << "maximised by its disabled button";
        const RECT wr = WindowRectOf(dialog);
        ASSERT_TRUE(kova::test::MouseDoubleClick(
            POINT{(wr.left + wr.right) / 2, wr.top + d->BorderWidth() + d->CaptionHeight(true) / 2}));
        kova::test::PumpFor(150);
        EXPECT_FALSE(IsZoomed(dialog)) << "maximised by a double click";
        d->SystemMenu->UpdateItems();
        EXPECT_FALSE(d->SystemMenu->miMaximize->Enabled());
        DestroyWindow(dialog);
        kova::test::PumpMessages();
    }
}

// A minimised dialog's caption (real clicks): a click on its middle moves
// nothing and opens nothing, on its icon it opens the skinned system menu
// (Restore and Maximize enabled, Minimize not), its minimise button shows
// the restore picture and restores it, a double click on its caption
// restores it, and its maximise button maximises it.
TEST_F(DialogCaptionTest, AMinimisedDialogsCaptionAnswersClicks) {
    manager->SetSkinName("Linen (internal)");
    TacSystemMenu* shown = nullptr;
    bool restoreEnabled = false, maximizeEnabled = false, minimizeEnabled = true;
    const TScopedDialogResponder responder([&](const TDialogRequest& r) {
        TDialogAnswer a;
        if (r.kind != TDialogKind::Popup) return a;
        if (auto* menu = dynamic_cast<TacSystemMenu*>(r.menu)) {
            shown = menu;
            restoreEnabled = menu->miRestore->Enabled();
            maximizeEnabled = menu->miMaximize->Enabled();
            minimizeEnabled = menu->miMinimize->Enabled();
        }
        return a;  // nothing chosen
    });
    const HWND dialog = ShowDialog("Minimised", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX |
                                   WS_MINIMIZEBOX, 380, 260, 320, 220);
    TacDialogWnd* d = AdapterOf(dialog);
    ASSERT_NE(d, nullptr);
    const RECT normal = WindowRectOf(dialog);
    std::string why;
    const auto minimise = [&] {
        EXPECT_TRUE(kova::test::MouseClick(CentreOnScreen(dialog, d->MinButton.Rect)));
        EXPECT_TRUE(kova::test::WaitUntil([&] { return IsIconic(dialog) != FALSE; }, 3000)) << "not minimised";
        kova::test::PumpFor(100);
    };
    minimise();
    ASSERT_TRUE(IsIconic(dialog));
    RECT iconic = WindowRectOf(dialog);
    const int bw = d->BorderWidth(), captionY = bw + d->CaptionHeight(true) / 2;
    ASSERT_GT(d->MinButton.Rect.right, d->MinButton.Rect.left) << "no buttons on the minimised caption";
    ASSERT_LE(d->MinButton.Rect.right, iconic.right - iconic.left);
    // The middle of the caption, left of the buttons.
    const int middleX = (d->IconRect().right + d->MinButton.Rect.left) / 2;
    // (The press starts the system's move loop: the click comes from
    // another thread.)
    ASSERT_TRUE(kova::test::MouseDrag(POINT{iconic.left + middleX, iconic.top + captionY}, 0, 0, 1));
    kova::test::PumpFor(150);
    EXPECT_TRUE(IsIconic(dialog)) << "a click on the minimised caption restored it";
    EXPECT_EQ(shown, nullptr) << "a click on the caption opened the menu";
    const RECT still = WindowRectOf(dialog);
    EXPECT_TRUE(EqualRect(&still, &iconic)) << "a click moved it";
    // The icon: the system menu.
    ASSERT_TRUE(kova::test::MouseClick(POINT{iconic.left + d->IconRect().left + 3, iconic.top + captionY}));
    ASSERT_TRUE(kova::test::WaitUntil([&] { return shown != nullptr; }, 2000)) << "no system menu";
    EXPECT_EQ(shown, d->SystemMenu.get());
    EXPECT_TRUE(restoreEnabled);
    EXPECT_TRUE(maximizeEnabled);
    EXPECT_FALSE(minimizeEnabled);
    EXPECT_TRUE(IsIconic(dialog));
    // The minimise button shows the restore picture and restores.
    ASSERT_TRUE(kova::test::MouseMove(POINT{iconic.left - 30, iconic.top - 30}));
    EXPECT_TRUE(kova::test::WaitUntil([&] { return ButtonShows(d, d->MinButton, "BICONNORM", true, why); }, 3000))
        << why;
    ASSERT_TRUE(kova::test::MouseClick(CentreOnScreen(dialog, d->MinButton.Rect)));
    ASSERT_TRUE(kova::test::WaitUntil([&] { return !IsIconic(dialog) && IsWindowVisible(dialog); }, 3000))
        << "not restored";
    const RECT back = WindowRectOf(dialog);
    EXPECT_TRUE(EqualRect(&back, &normal));
    // Minimised again, a double click on its caption restores it.
    minimise();
    iconic = WindowRectOf(dialog);
    ASSERT_TRUE(kova::test::MouseDoubleClick(POINT{iconic.left + middleX, iconic.top + captionY}));
    ASSERT_TRUE(kova::test::WaitUntil([&] { return !IsIconic(dialog) && IsWindowVisible(dialog); }, 3000))
        << "a double click did not restore it";
    // Minimised again, its maximise button maximises.
    minimise();
    ASSERT_TRUE(kova::test::MouseClick(CentreOnScreen(dialog, d->MaxButton.Rect)));
    EXPECT_TRUE(kova::test::WaitUntil([&] { return IsZoomed(dialog) != FALSE; }, 3000)) << "not maximised";
    DestroyWindow(dialog);
    kova::test::PumpMessages();
}

// What the dialog tells the windows on it and the skin manager: held for
// updating it says so and composes its picture anew afterwards; whether
// children must paint from its picture follows its section's gradient and
// picture; the mouse on the dialog itself takes the lit look from the
// control that had it.
TEST_F(DialogCaptionTest, TheDialogAnswersItsChildrenAndTheManager) {
    int place = 0;
    for (const char* skin : {"Linen (internal)", "Slate (internal)", "Plate"}) {
        SCOPED_TRACE(skin);
        // Each time elsewhere: a move onto where the cursor is brings no message.
        place += 30;
        manager->SetSkinName(skin);
        const HWND dialog = ShowDialog(skin, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 400, 280);
        TacDialogWnd* d = AdapterOf(dialog);
        ASSERT_NE(d, nullptr);
        const TsGeneralData* section = d->CommonData->Section();
        ASSERT_NE(section, nullptr);
        const bool dependent = section->Props[0].GradientPercent + section->Props[0].ImagePercent >= 1;
        EXPECT_EQ(SendSkinCommand(dialog, scQueryParentDependent, 0) != 0, dependent);
        EXPECT_EQ(SendSkinCommand(dialog, scQueryUpdating, 0), 0);
        SendMessageA(dialog, SkinCommandMessage, SkinCommand(scSetUpdating, 1), 0);
        EXPECT_EQ(SendSkinCommand(dialog, scQueryUpdating, 0), 1);
        EXPECT_TRUE(d->CommonData->BGChanged) << "held, its picture is to be composed anew";
        SendMessageA(dialog, SkinCommandMessage, SkinCommand(scSetUpdating, 0), 0);
        EXPECT_EQ(SendSkinCommand(dialog, scQueryUpdating, 0), 0);
        // Some window of the program lit; the mouse onto the dialog's client.
        manager->SetHotControl(button->Handle());
        const RECT wr = WindowRectOf(dialog);
        ASSERT_TRUE(kova::test::MouseMove(POINT{wr.left + 20 + place, wr.bottom - 20}, dialog));
        EXPECT_TRUE(kova::test::WaitUntil([&] { return manager->HotControl() == nullptr; }, 2000))
            << "the lit control stayed lit";
        DestroyWindow(dialog);
        kova::test::PumpMessages();
    }
}

}  // namespace kova::skin::test

namespace kova::skin::test {

namespace {

HWND BorderWindowOf(TacDialogWnd* d) {
    return d && d->BorderForm && d->BorderForm->AForm && d->BorderForm->AForm->HandleAllocated()
               ? d->BorderForm->AForm->Handle()
               : nullptr;
}

// The last picture handed to the border window that carried the button
// (pushed alone, or the whole picture).
const TFrame* LastFrameWith(const FrameRecorder& rec, HWND border, const RECT& button) {
    for (auto f = rec.frames.rbegin(); f != rec.frames.rend(); ++f) {
        if (f->Wnd != border || f->Pixels.Width() < button.right || f->Pixels.Height() < button.bottom) continue;
        if (!f->HasDirty || EqualRect(&f->Dirty, &button)) return &*f;
    }
    return nullptr;
}

// A title button's picture in the border window's last picture against
// the button's image drawn by the test, in `state`, on the caption as the
// dialog painted it without buttons.
bool BorderShowsButton(const FrameRecorder& rec, TacDialogWnd* d, const TacDialogTitleButton& b, const char* image,
                       int state, std::string& why) {
    const TsSkinModel& model = d->CommonData->GetSkinManager()->Model();
    const int index = model.IndexOfMask(model.ConstData().GlobalInfo, "GLOBALINFO", image);
    const RECT r = b.Rect;
    const TFrame* f = LastFrameWith(rec, BorderWindowOf(d), r);
    if (!model.MaskIndexValid(index) || !f || !d->CaptionCopy || r.right <= r.left || r.bottom > d->CaptionCopy->Height()) {
        why = std::string(image) + ": no image, no button or no picture of it pushed";
        return false;
    }
    GdiFlush();
    const PixelBuffer32& band = d->CaptionCopy->Pixels();
    TBitmap expected(r.right - r.left, r.bottom - r.top);
    Bitmap32& e = expected.Pixels();
    for (int y = 0; y < e.Height(); ++y)
        for (int x = 0; x < e.Width(); ++x) e.At(x, y) = band.At(r.left + x, r.top + y);
    TsParentImageInfo bg;
    bg.Bmp = &e;
    bg.Ready = true;
    DrawMaskState(e, TPoint{0, 0}, state, d->Active ? 1 : 2, model.Masks()[static_cast<std::size_t>(index)], bg);
    int wrong = 0;
    for (int y = 0; y < e.Height(); ++y)
        for (int x = 0; x < e.Width(); ++x)
            wrong += (f->Pixels.At(r.left + x, r.top + y) & 0xFFFFFF) != (e.At(x, y) & 0xFFFFFF);
    // Pushed where the border window lies now.
    const RECT at = WindowRectOf(BorderWindowOf(d));
    const bool placed = f->Pos.x == at.left && f->Pos.y == at.top;
    why = std::string(image) + " in state " + std::to_string(state) + ": " + std::to_string(wrong) +
          " pixels differ (button state " + std::to_string(b.State) + ")" + (placed ? "" : ", pushed elsewhere");
    return wrong == 0 && placed;
}

UINT HoverTime() {
    UINT ms = 400;
    SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &ms, 0);
    return ms;
}

// The screen point of a button's middle (its rectangle lies in the border
// window's picture).
POINT OnBorderButton(TacDialogWnd* d, const TacDialogTitleButton& b) {
    return CentreOnScreen(BorderWindowOf(d), b.Rect);
}

}  // namespace

// With extended borders a sizeable dialog's maximise, restore and minimise
// buttons, which lie in its border window, act as they do without one
// (real mouse): each lights under the mouse and shows pressed while held,
// in the pictures handed to the border window; released, the maximise
// button maximises, the restore picture it then shows restores, and the
// minimise button minimises. A dialog whose fixed frame cannot maximise
// keeps its maximise button dark under the mouse (caption), while its
// minimise button lights.
TEST_F(DialogCaptionTest, TheTitleButtonsOfADialogWithABorderWindowActAsWithoutOne) {
    manager->SetSkinName("Linen (internal)");
    // The states are pushed to the border window, not faded in windows of
    // their own.
    manager->Model().Effects.AllowGlowing = false;
    manager->SetExtendedBorders(true);
    std::string why;
    {
        SCOPED_TRACE("sizeable");
        const HWND dialog = ShowDialog("Bordered buttons", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                       WS_MAXIMIZEBOX | WS_MINIMIZEBOX, 380, 260, 320, 220);
        TacDialogWnd* d = AdapterOf(dialog);
        ASSERT_NE(d, nullptr);
        ASSERT_NE(BorderWindowOf(d), nullptr);
        const RECT normal = WindowRectOf(dialog);
        const POINT away{normal.left - 60, normal.bottom + 60};
        FrameRecorder rec;
        SendMessageA(dialog, SkinCommandMessage, SkinCommand(scRefresh, 0), 0);
        kova::test::PumpFor(80);
        // Lit, pressed, released: each of the three buttons in turn.
        struct Step {
            TacDialogTitleButton* Button;
            const char* Image;
            std::function<bool()> Done;
        } steps[] = {
            {&d->MaxButton, "BICONMAX", [&] { return IsZoomed(dialog) != FALSE; }},
            {&d->MaxButton, "BICONNORM", [&] { return !IsZoomed(dialog) && !IsIconic(dialog); }},
            {&d->MinButton, "BICONMIN", [&] { return IsIconic(dialog) != FALSE; }},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.Image);
            ASSERT_TRUE(kova::test::MouseMove(away));
            // The border window's picture shows the button's new image at
            // its new place before the mouse goes there.
            ASSERT_TRUE(kova::test::WaitUntil([&] { return BorderShowsButton(rec, d, *s.Button, s.Image, 0, why); },
                                              3000))
                << why;
            const POINT on = OnBorderButton(d, *s.Button);
            ASSERT_EQ(WindowFromPoint(on), BorderWindowOf(d));
            ASSERT_TRUE(kova::test::MouseMove(on));
            ASSERT_TRUE(kova::test::WaitUntil([&] { return s.Button->State == 1; }, 3000)) << "not lit";
            EXPECT_TRUE(BorderShowsButton(rec, d, *s.Button, s.Image, 1, why)) << why;
            // It stays lit while the mouse rests on it (longer than the
            // system's hover time, after which it reports a window left).
            kova::test::PumpFor(2 * static_cast<int>(HoverTime()));
            ASSERT_EQ(s.Button->State, 1) << "went dark under the resting mouse";
            ASSERT_TRUE(kova::test::MouseDown(on));
            ASSERT_TRUE(kova::test::WaitUntil([&] { return s.Button->State == 2; }, 3000)) << "not pressed";
            EXPECT_TRUE(BorderShowsButton(rec, d, *s.Button, s.Image, 2, why)) << why;
            ASSERT_TRUE(kova::test::MouseUp(on));
            ASSERT_TRUE(kova::test::WaitUntil(s.Done, 3000)) << "the button did not act";
        }
        ShowWindow(dialog, SW_RESTORE);
        kova::test::PumpFor(80);
        const RECT back = WindowRectOf(dialog);
        EXPECT_TRUE(EqualRect(&back, &normal));
        DestroyWindow(dialog);
        kova::test::PumpMessages();
    }
    {
        SCOPED_TRACE("fixed frame");
        const HWND dialog = ShowDialog("Bordered fixed", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                       WS_MAXIMIZEBOX | WS_MINIMIZEBOX, 380, 260, 320, 220);
        TacDialogWnd* d = AdapterOf(dialog);
        ASSERT_NE(d, nullptr);
        ASSERT_NE(BorderWindowOf(d), nullptr);
        ASSERT_FALSE(d->CanMaximize());
        ASSERT_GT(d->MaxButton.Rect.right, d->MaxButton.Rect.left);
        ASSERT_TRUE(kova::test::MouseMove(OnBorderButton(d, d->MaxButton)));
        kova::test::PumpFor(120);
        EXPECT_EQ(d->MaxButton.State, 0) << "a button that cannot act lit";
        EXPECT_EQ(d->HotButton, 0);
        ASSERT_TRUE(kova::test::MouseMove(OnBorderButton(d, d->MinButton)));
        EXPECT_TRUE(kova::test::WaitUntil([&] { return d->MinButton.State == 1; }, 3000)) << "the minimise button dark";
        DestroyWindow(dialog);
        kova::test::PumpMessages();
    }
}

// A skin whose buttons stand at the caption's top (BIVALIGN 1, Linen's
// art otherwise): a maximised dialog with a border window shows its close
// button 3 pixels lower in its border window's picture than the same
// dialog not maximised.
TEST_F(DialogCaptionTest, TopAlignedButtonsOfAMaximisedBorderedDialogLieThreePixelsLower) {
    std::string text = WriteLinenSkin("Top aligned");
    const std::size_t global = text.find("[GLOBALINFO]\r\n");
    ASSERT_NE(global, std::string::npos);
    text.insert(global + 14, "BIVALIGN=1\r\n");
    SaveOptions("Top aligned", text);
    manager->SetSkinName("Top aligned");
    ASSERT_EQ(manager->SkinName(), "Top aligned");
    ASSERT_EQ(manager->Model().SkinData().BIVAlign, 1);
    manager->SetExtendedBorders(true);
    const HWND dialog = ShowDialog("Top aligned", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX,
                                   380, 260, 320, 220);
    TacDialogWnd* d = AdapterOf(dialog);
    ASSERT_NE(d, nullptr);
    const HWND border = BorderWindowOf(d);
    ASSERT_NE(border, nullptr);
    FrameRecorder rec;
    // The top row of the close button's ink in the last whole picture
    // pushed: where it differs from the caption painted without buttons.
    const auto inkTop = [&](const char* when) {
        SCOPED_TRACE(when);
        const TFrame* whole = nullptr;
        for (const TFrame& f : rec.frames)
            if (f.Wnd == border && !f.HasDirty) whole = &f;
        const RECT b = d->CloseButton.Rect;
        if (!whole || !d->CaptionCopy || b.right <= b.left) {
            ADD_FAILURE() << "no picture of the button";
            return -1;
        }
        GdiFlush();
        const PixelBuffer32& band = d->CaptionCopy->Pixels();
        if (whole->Pixels.Width() != band.Width() || whole->Pixels.Height() < band.Height() || b.right > band.Width()) {
            ADD_FAILURE() << "a picture of another size than the caption's";
            return -1;
        }
        for (int y = 0; y < band.Height(); ++y)
            for (int x = b.left; x < b.right; ++x)
                if ((whole->Pixels.At(x, y) & 0xFFFFFF) != (band.At(x, y) & 0xFFFFFF)) return y;
        ADD_FAILURE() << "no ink of the button";
        return -1;
    };
    // Pictures pushed anew for each state.
    SendMessageA(dialog, SkinCommandMessage, SkinCommand(scRefresh, 0), 0);
    kova::test::PumpFor(80);
    const int normal = inkTop("not maximised");
    EXPECT_GE(normal, d->GetExtBorderMargins().top + manager->Model().SkinData().BITopMargin);
    rec.frames.clear();
    ShowWindow(dialog, SW_MAXIMIZE);
    ASSERT_TRUE(kova::test::WaitUntil([&] { return IsZoomed(dialog) && !rec.For(border).empty(); }, 3000));
    kova::test::PumpFor(80);
    EXPECT_EQ(inkTop("maximised"), normal + 3);
    ShowWindow(dialog, SW_RESTORE);
    kova::test::PumpFor(80);
}

}  // namespace kova::skin::test
