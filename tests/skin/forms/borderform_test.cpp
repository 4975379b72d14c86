// Extended borders on real forms with our internal skin: the border
// window framing the form (the size of the provider's cache, owned by the
// form, beneath it, topmost beside a topmost form), its region's hole over
// the client area, the pictures handed to the layered window (our own
// shadows, active and inactive), the hit-test and cursor tables, the mouse
// on the shadow margin going through to the window beneath, the double
// clicks that stretch the form to the work area, moving and sizing
// through it, and the border window following the form.
#include "skin/forms/borderform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/win32_testing.h"
#include "framework/dialogs.h"
#include "framework/forms.h"
#include "framework/handles.h"
#include "framework/extctrls.h"
#include "skin/core/model/skinmodel.h"
#include "skin/core/skinmanager.h"
#include "skin/core/pictureformats.h"
#include "skin/core/skinsetup.h"
#include "skin/forms/captionmouse.h"
#include "skin/forms/formhandler.h"
#include "skin/forms/formhelpers.h"
#include "skin/forms/provider.h"
#include "../core/handlecheck.h"
#include "borderedforms.h"

namespace kova::skin::test {

using kova::test::PumpFor;
using kova::test::WaitUntil;

namespace {

struct Bounds {
    int X, Y, W, H;
};
Bounds BoundsOf(TForm* f) { return Bounds{f->Left(), f->Top(), f->Width(), f->Height()}; }

class BorderFormTest : public ::testing::Test {
protected:
    void TearDown() override { ResetSkinServices(); }
    ExtBordersManager manager;
};

}  // namespace

// The border window is the provider's cache laid around the form: it lies
// left of and above the form by the skin's border and title differences
// and the shadow margins, has the cache's size, is owned by the form and
// never takes the activation.
TEST_F(BorderFormTest, BorderWindowIsTheCacheRectangleAroundTheForm) {
    Bordered f;
    ASSERT_NE(f.Border(), nullptr);
    const HWND border = f.BorderWnd();
    ASSERT_NE(border, nullptr);
    EXPECT_TRUE(IsWindowVisible(border));
    EXPECT_EQ(GetWindow(border, GW_OWNER), f.Wnd());
    const LONG_PTR ex = GetWindowLongPtrA(border, GWL_EXSTYLE);
    EXPECT_EQ(ex & (WS_EX_LAYERED | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW),
              WS_EX_LAYERED | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
    const RECT margins = f.provider->GetExtBorderMargins();
    EXPECT_EQ(margins.left, 9) << "our own shadow's margins";
    const int sys = GetBorderWidth(f.Wnd(), nullptr, false);
    const int skin = SkinBorderWidth(f.Border());
    const RECT form = WindowRectOf(f.Wnd());
    TBitmap& cache = *f.provider->SkinData->CacheBmp;
    const RECT expected{form.left - (skin - sys + margins.left), form.top - f.Border()->TopOffset(),
                        form.left - (skin - sys + margins.left) + cache.Width(),
                        form.top - f.Border()->TopOffset() + cache.Height()};
    const RECT r = WindowRectOf(border);
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
    EXPECT_EQ(r.right, expected.right);
    EXPECT_EQ(r.bottom, expected.bottom);
    // The form's client area lies where the cache keeps the client.
    POINT client{0, 0};
    ClientToScreen(f.Wnd(), &client);
    EXPECT_EQ(client.x - r.left, f.provider->ClientOffsetX());
    EXPECT_EQ(client.y - r.top, f.provider->ClientOffsetY());
    // Moved and sized, the border window follows.
    f.form->SetBounds(200, 170, 420, 280);
    kova::test::PumpMessages();
    const RECT moved = WindowRectOf(border);
    const RECT form2 = WindowRectOf(f.Wnd());
    EXPECT_EQ(moved.left, form2.left - (skin - sys + margins.left));
    EXPECT_EQ(moved.top, form2.top - f.Border()->TopOffset());
    EXPECT_EQ(moved.right - moved.left, f.provider->SkinData->CacheBmp->Width());
    EXPECT_EQ(moved.bottom - moved.top, f.provider->SkinData->CacheBmp->Height());
    // Hidden with the form, back with it.
    f.form->Hide();
    kova::test::PumpMessages();
    EXPECT_FALSE(f.BorderWnd() && IsWindowVisible(f.BorderWnd()));
    f.form->Show();
    kova::test::PumpMessages();
    ASSERT_NE(f.BorderWnd(), nullptr);
    EXPECT_TRUE(IsWindowVisible(f.BorderWnd()));
}

// The border window's region is the whole window less the form's client
// area (a difference: the hole is exactly the client rectangle) and less
// the pixels its picture leaves clear.
TEST_F(BorderFormTest, RegionHoleIsTheClientArea) {
    Bordered f;
    const HWND border = f.BorderWnd();
    ASSERT_NE(border, nullptr);
    TGdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(border, region.Get()), ERROR);
    const RECT r = WindowRectOf(border);
    RECT client;
    GetClientRect(f.Wnd(), &client);
    POINT origin{0, 0};
    ClientToScreen(f.Wnd(), &origin);
    OffsetRect(&client, origin.x - r.left, origin.y - r.top);
    EXPECT_TRUE(RegionIsThePictureRoundTheClient(region.Get(), f.provider->SkinData->CacheBmp->Pixels(), client));
    // The form itself shows only its client area.
    TGdiObject<HRGN> own(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(f.Wnd(), own.Get()), ERROR);
    RECT box;
    GetRgnBox(own.Get(), &box);
    OffsetRect(&box, WindowRectOf(f.Wnd()).left - origin.x, WindowRectOf(f.Wnd()).top - origin.y);
    RECT c;
    GetClientRect(f.Wnd(), &c);
    EXPECT_TRUE(EqualRect(&box, &c)) << box.left << "," << box.top << "," << box.right << "," << box.bottom << " vs " << c.right << "," << c.bottom;
}

// On the screen the client area shows the form's own client, not the
// cache's picture of it, after every new picture of the border window as
// after the first (Wine shapes a layered window anew from each picture).
TEST_F(BorderFormTest, TheClientShowsThroughTheHoleAfterEveryUpdate) {
    Bordered f;
    ASSERT_NE(f.BorderWnd(), nullptr);
    static const ATOM red = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KovaBorderTestRedClient";
        wc.hbrBackground = CreateSolidBrush(RGB(230, 0, 0));  // the class keeps it for the run
        return RegisterClassA(&wc);
    }();
    ASSERT_NE(red, 0);
    RECT client;
    GetClientRect(f.Wnd(), &client);
    TNative child{CreateWindowExA(0, "KovaBorderTestRedClient", "", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                  client.bottom, f.Wnd(), nullptr, GetModuleHandleA(nullptr), nullptr)};
    ASSERT_NE(child.Get(), nullptr);
    POINT centre{client.right / 2, client.bottom / 2};
    ClientToScreen(f.Wnd(), &centre);
    auto onScreen = [&] {
        HDC dc = GetDC(nullptr);
        const COLORREF c = GetPixel(dc, centre.x, centre.y);
        ReleaseDC(nullptr, dc);
        return c;
    };
    for (int i = 0; i < 3; ++i) {
        f.provider->FormActive = i % 2 == 0;
        f.provider->SkinData->BGChanged = true;
        f.Border()->UpdateBorderWindow(true, 255);
        RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        kova::test::PumpMessages();
        EXPECT_TRUE(WaitUntil([&] { return onScreen() == RGB(230, 0, 0); }, 2000))
            << "update " << i << ": " << std::hex << onScreen();
    }
}

// A client rectangle reaching past the window (a coming size larger than
// the window) adds nothing to the region: the hole is cut, not toggled.
TEST_F(BorderFormTest, RegionNeverGainsWhatTheClientReachesPast) {
    Bordered f;
    const RECT r = WindowRectOf(f.BorderWnd());
    const int w = r.right - r.left, h = r.bottom - r.top;
    TGdiObject<HRGN> region(f.Border()->MakeRegion(WindowWidth(f.Wnd()) + 400, WindowHeight(f.Wnd()) + 400));
    ASSERT_TRUE(region);
    RECT box;
    GetRgnBox(region.Get(), &box);
    EXPECT_GE(box.left, 0);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.right, w);
    EXPECT_LE(box.bottom, h);
    EXPECT_FALSE(PtInRegion(region.Get(), w + 5, h + 5));
}

// The picture handed to the layered window: our own shadow in the margins
// (partly transparent, darker in the active state), the frame opaque.
TEST_F(BorderFormTest, FramesCarryOurOwnShadowsActiveAndInactive) {
    FrameRecorder rec;
    Bordered f;
    const HWND border = f.BorderWnd();
    ASSERT_NE(border, nullptr);
    auto last = [&] {
        std::vector<TFrame> frames = rec.For(border);
        return frames.empty() ? TFrame{} : frames.back();
    };
    auto shadowAlphaSum = [](const TFrame& frame) {
        int sum = 0;
        for (int x = 0; x < frame.Pixels.Width(); ++x) sum += static_cast<int>(frame.Pixels.At(x, frame.Pixels.Height() - 4) >> 24);
        return sum;
    };
    f.provider->FormActive = true;
    f.provider->SkinData->BGChanged = true;
    f.Border()->UpdateBorderWindow(false, 255);
    const TFrame active = last();
    ASSERT_GT(active.Pixels.Width(), 0);
    const RECT r = WindowRectOf(border);
    EXPECT_EQ(active.Pos.x, r.left);
    EXPECT_EQ(active.Pos.y, r.top);
    EXPECT_EQ(active.Size.cx, r.right - r.left);
    EXPECT_EQ(active.Alpha, 255);
    const RECT m = f.provider->GetExtBorderMargins();
    // In the bottom margin: shadow, neither opaque nor empty everywhere.
    const std::uint32_t a = active.Pixels.At(active.Pixels.Width() / 2, active.Pixels.Height() - 4) >> 24;
    EXPECT_GT(a, 0u);
    EXPECT_LT(a, 255u);
    // The frame (the caption, inside the margins) is opaque.
    EXPECT_EQ(active.Pixels.At(active.Pixels.Width() / 2, m.top + 3) >> 24, 255u);
    f.provider->FormActive = false;
    f.provider->SkinData->BGChanged = true;
    f.Border()->UpdateBorderWindow(false, 255);
    const TFrame inactive = last();
    EXPECT_GT(shadowAlphaSum(active), shadowAlphaSum(inactive)) << "the inactive shadow is lighter";
}

// Beside the frame the picture handed to the layered window holds the
// shadow and nothing else, whatever the cache held before: a form that
// had its frame in its own window first (its cache then the window's
// size) and then got its border window, switched to another skin and
// sized. With the program's shadow pictures the margins are shadow (black
// with partial alpha: nothing lighter than what lies beneath); without
// them they are transparent, never the frame painted before nor black.
TEST_F(BorderFormTest, BesideTheFrameOnlyTheShadowWhateverTheCacheHeldBefore) {
    FrameRecorder rec;
    Bordered f;
    auto margins = [&](const char* when, bool shadow) {
        SCOPED_TRACE(when);
        kova::test::PumpMessages();
        const HWND border = f.BorderWnd();
        ASSERT_NE(border, nullptr);
        f.provider->SkinData->BGChanged = true;
        f.Border()->UpdateBorderWindow(true, 255);
        const std::vector<TFrame> frames = rec.For(border);
        ASSERT_FALSE(frames.empty());
        const PixelBuffer32& px = frames.back().Pixels;
        const RECT r = WindowRectOf(border);
        ASSERT_EQ(px.Width(), r.right - r.left);
        ASSERT_EQ(px.Height(), r.bottom - r.top);
        const RECT m = f.provider->GetExtBorderMargins();
        ASSERT_GT(m.left, 0);
        int coloured = 0, opaque = 0, shaded = 0;
        for (int y = 0; y < px.Height(); ++y)
            for (int x = 0; x < px.Width(); ++x) {
                if (x >= m.left && x < px.Width() - m.right && y >= m.top && y < px.Height() - m.bottom) continue;
                const std::uint32_t p = px.At(x, y);
                coloured += (p & 0xFFFFFF) != 0;
                opaque += (p >> 24) == 255;
                shaded += (p >> 24) != 0;
            }
        EXPECT_EQ(coloured, 0) << "pixels of a colour beside the frame";
        EXPECT_EQ(opaque, 0) << "opaque pixels beside the frame";
        if (shadow)
            EXPECT_GT(shaded, m.left * px.Height()) << "the shadow";
        else
            EXPECT_EQ(shaded, 0) << "without shadow pictures nothing";
        // The frame itself is the skin's, opaque.
        EXPECT_EQ(px.At(px.Width() / 2, m.top + 3) >> 24, 255u);
    };
    auto cycle = [&](bool shadow) {
        f.provider->SetAllowExtBorders(false);
        kova::test::PumpMessages();
        EXPECT_EQ(f.provider->BorderForm, nullptr);
        f.provider->SetAllowExtBorders(true);
        margins("given its border window", shadow);
        manager.m->SetSkinName("Slate (internal)");
        margins("switched to another skin", shadow);
        f.form->SetBounds(170, 150, 420, 280);
        margins("sized", shadow);
        manager.m->SetSkinName("Linen (internal)");
        margins("switched back", shadow);
    };
    cycle(true);
    // The skin model takes the program's pictures when a skin is loaded.
    SetBuiltInExtBorderShadows({}, {});
    manager.m->SetSkinName("Slate (internal)");
    manager.m->SetSkinName("Linen (internal)");
    cycle(false);
    SetBuiltInExtBorderShadows(ActiveShadow()->Pixels().Clone(), InactiveShadow()->Pixels().Clone());
}

// A picture of the whole form as its border window shows it: the cache's
// size and layout (shadow, frame and caption where the cache has them),
// with the form's client area painted in, opaque, at the client offsets.
TEST_F(BorderFormTest, TheFormsPictureHasTheBorderWindowsLayout) {
    Bordered f;
    auto* panel = new TPanel(f.form);
    panel->SetParent(f.form);
    panel->SetBounds(10, 10, 60, 30);
    kova::test::PumpMessages();
    f.provider->PaintNonClientCache();
    TBitmap& cache = *f.provider->SkinData->CacheBmp;
    const std::unique_ptr<TBitmap> image = f.provider->MakeFormImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->Width(), cache.Width());
    ASSERT_EQ(image->Height(), cache.Height());
    const PixelBuffer32 &px = image->Pixels(), &c = cache.Pixels();
    const RECT m = f.provider->GetExtBorderMargins();
    // The shadow and the caption are the cache's.
    for (const POINT at : {POINT{px.Width() / 2, px.Height() - 3}, POINT{px.Width() / 2, m.top + 3}, POINT{2, 2}})
        EXPECT_EQ(px.At(at.x, at.y), c.At(at.x, at.y)) << at.x << "," << at.y;
    // The client area, opaque, as the form's window shows it.
    const int ox = f.provider->ClientOffsetX(), oy = f.provider->ClientOffsetY();
    const PixelBuffer32 window = ReadDCToBuffer(TWindowDC(f.Wnd()).Get(), RECT{0, 0, 100, 60});
    for (const POINT at : {POINT{5, 5}, POINT{30, 25}, POINT{90, 50}}) {
        EXPECT_EQ(px.At(ox + at.x, oy + at.y) >> 24, 255u);
        EXPECT_EQ(px.At(ox + at.x, oy + at.y) & 0xFFFFFF, window.At(at.x, at.y) & 0xFFFFFF) << at.x << "," << at.y;
    }
}

// The hit test over the border window: sizing bands from the shadow's inner
// edge, the caption, the title buttons, nothing on the margin; the event's
// answer used as it is.
TEST_F(BorderFormTest, HitTestTableAndItsEvent) {
    Bordered f;
    TacSkinBorderForm* b = f.Border();
    ASSERT_NE(f.BorderWnd(), nullptr);
    const RECT r = WindowRectOf(f.BorderWnd());
    const RECT m = b->ExtMargins();
    const int W = r.right - r.left, H = r.bottom - r.top;
    const int sys = GetBorderWidth(f.Wnd(), nullptr, false);
    struct Case {
        int x, y, code;
    } cases[] = {
        {m.left, H / 2, HTLEFT},
        {m.left + sys, H / 2, HTLEFT},
        {W - m.right, H / 2, HTRIGHT},
        {W / 2, m.top, HTTOP},
        {W / 2, m.top + 4, HTTOP},
        {W / 2, H - m.bottom, HTBOTTOM},
        {m.left, m.top, HTTOPLEFT},
        {W - m.right, m.top, HTTOPRIGHT},
        {m.left, H - m.bottom, HTBOTTOMLEFT},
        {W - m.right, H - m.bottom, HTBOTTOMRIGHT},
        {W / 3, m.top + 12, HTCAPTION},
        {W / 2, H / 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(b->HitTest(POINT{r.left + c.x, r.top + c.y}), c.code) << c.x << "," << c.y;
    const RECT close = f.provider->CloseButton.Rect;
    ASSERT_GT(close.right, close.left);
    EXPECT_EQ(b->HitTest(POINT{r.left + (close.left + close.right) / 2, r.top + (close.top + close.bottom) / 2}),
              HTCLOSE);
    // The margin is not the form's.
    EXPECT_TRUE(b->PointInMargin(POINT{r.left + 2, r.top + H / 2}, true));
    EXPECT_FALSE(b->PointInMargin(POINT{r.left + m.left, r.top + H / 2}, true));
    f.provider->OnExtHitTest = [](TMessage& msg) { msg.Result = 1234; };
    EXPECT_EQ(b->HitTest(POINT{r.left + W / 2, r.top + H / 2}), 1234);
    f.provider->OnExtHitTest = [](TMessage& msg) { msg.Result = 0; };
    EXPECT_EQ(b->HitTest(POINT{r.left + W / 3, r.top + m.top + 12}), HTCAPTION);
}

// A right click anywhere on the caption opens the system menu, through the
// border window that lies over the caption (its top margin above it): at
// the caption's top and at its foot alike. Real clicks, as the user gives
// them.
TEST_F(BorderFormTest, ARightClickAnywhereOnTheCaptionOpensTheSystemMenu) {
    int shown = 0;
    TScopedDialogResponder responder([&](const TDialogRequest& r) {
        TDialogAnswer a;
        if (r.kind != TDialogKind::Popup) return a;
        a.handled = true;
        ++shown;
        return a;
    });
    Bordered f;
    ASSERT_NE(f.BorderWnd(), nullptr);
    const RECT form = WindowRectOf(f.Wnd());
    // The caption the form's own frame holds, which the border window covers.
    const int caption = GetSysCaptionHeight(f.form);
    ASSERT_GT(caption, 12);
    const auto rightClick = [](POINT at) {
        ASSERT_TRUE(kova::test::MoveCursorTo(at));
        kova::test::SendRawMouse({{MOUSEEVENTF_RIGHTDOWN, at}, {MOUSEEVENTF_RIGHTUP, at}}, 40);
    };
    for (int y : {form.top + 3, form.top + caption / 2, form.top + caption - 3}) {
        SCOPED_TRACE("y " + std::to_string(y - form.top) + " below the form's top, caption " + std::to_string(caption));
        const POINT at{form.left + (form.right - form.left) / 3, y};
        EXPECT_EQ(WindowFromPoint(at), f.BorderWnd()) << "the border window lies over the caption";
        EXPECT_EQ(FormHitTest(*f.provider, at), HTCAPTION);
        const int before = shown;
        rightClick(at);
        EXPECT_TRUE(WaitUntil([&] { return shown == before + 1; }, 3000)) << "no system menu";
    }
}

// The caption the user sees is the skin's, in the border window: taller
// than the form's own and reaching above the form's window. A real right
// click at its top, middle and foot opens the system menu, and a left
// press there starts the form's own move: the border window hands the
// messages on without a code and the form asks its hit test.
TEST_F(BorderFormTest, TheSkinsWholeCaptionOpensTheSystemMenuAndMovesTheForm) {
    int shown = 0;
    TScopedDialogResponder responder([&](const TDialogRequest& r) {
        TDialogAnswer a;
        if (r.kind != TDialogKind::Popup) return a;
        a.handled = true;
        ++shown;
        return a;
    });
    Bordered f;
    ASSERT_NE(f.BorderWnd(), nullptr);
    const RECT border = WindowRectOf(f.BorderWnd()), form = WindowRectOf(f.Wnd());
    const RECT m = f.provider->GetExtBorderMargins();
    const int top = border.top + m.top, caption = f.provider->CaptionHeight(true);
    ASSERT_GT(caption, 12);
    // The skin's caption reaches lower than the form's own one does.
    ASSERT_GT(top + caption - 2, form.top + GetSysCaptionHeight(f.form));
    const int x = form.left + (form.right - form.left) / 3;
    // Its top four rows are the sizing band of a sizeable form.
    for (int y : {top + 6, top + caption / 2, top + caption - 2}) {
        SCOPED_TRACE("y " + std::to_string(y - top) + " below the caption's top, caption " + std::to_string(caption));
        const POINT at{x, y};
        EXPECT_EQ(WindowFromPoint(at), f.BorderWnd());
        const int before = shown;
        ASSERT_TRUE(kova::test::MoveCursorTo(at));
        kova::test::SendRawMouse({{MOUSEEVENTF_RIGHTDOWN, at}, {MOUSEEVENTF_RIGHTUP, at}}, 40);
        EXPECT_TRUE(WaitUntil([&] { return shown == before + 1; }, 3000)) << "no system menu";
    }
    // A drag from the caption's top moves the form, its border window with it.
    ASSERT_TRUE(kova::test::MouseDrag(POINT{x, top + 6}, 30, 20));
    const RECT moved = WindowRectOf(f.Wnd());
    EXPECT_EQ(moved.left, form.left + 30);
    EXPECT_EQ(moved.top, form.top + 20);
    EXPECT_EQ(WindowRectOf(f.BorderWnd()).top, border.top + 20);
}

// Shown and hidden, moved, repainted and switched between skins many
// times: the border window comes and goes with its form, no window is
// left behind and the GDI, USER and transient handle counts stay flat.
TEST_F(BorderFormTest, RepeatedShowsMovesAndSkinChangesLeaveNothingBehind) {
    Bordered f;
    ASSERT_NE(f.BorderWnd(), nullptr);
    auto cycle = [&](int i) {
        f.form->Hide();
        kova::test::PumpMessages();
        f.form->Show();
        f.form->SetBounds(150 + i % 7, 130 + i % 5, 360 + i % 3, 240);
        manager.m->SetSkinName(i % 2 ? "Slate (internal)" : "Linen (internal)");
        f.provider->FormActive = i % 2 == 0;
        f.provider->SkinData->BGChanged = true;
        f.Border()->UpdateBorderWindow(true, 255);
        kova::test::PumpMessages();
    };
    EXPECT_EQ(kova::test::ChangedOverRounds(
                  20, cycle, [] { return TFlatCounts{}; },
                  [](const TFlatCounts& before) { return before.TransientAndGuiChanged(TFlatCounts::GuiNoMore); }, 2),
              "");
    ASSERT_NE(f.BorderWnd(), nullptr);
    EXPECT_TRUE(IsWindowVisible(f.BorderWnd()));
    // One border window only, owned by the form.
    int owned = 0;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetWindow(w, GW_OWNER) == f.Wnd() && IsWindowVisible(w)) ++owned;
    EXPECT_EQ(owned, 1);
}

// The cursors the border window shows for its codes.
TEST(BorderFormCursors, CursorTable) {
    struct Case {
        int code;
        LPCSTR cursor;
    } cases[] = {{HTCAPTION, IDC_ARROW},        {HTMENU, IDC_ARROW},         {HTLEFT, IDC_SIZEWE},
                 {HTRIGHT, IDC_SIZEWE},         {HTTOP, IDC_SIZENS},         {HTBOTTOM, IDC_SIZENS},
                 {HTTOPLEFT, IDC_SIZENWSE},     {HTBOTTOMRIGHT, IDC_SIZENWSE}, {HTTOPRIGHT, IDC_SIZENESW},
                 {HTBOTTOMLEFT, IDC_SIZENESW},  {HTCLOSE, nullptr},          {-1, nullptr}};
    for (const Case& c : cases) EXPECT_EQ(CursorForHitCode(c.code), c.cursor) << c.code;
}

// The mouse on the shadow margin goes through to the window beneath; on
// the frame it stays with the border window, and the region is whole again.
TEST_F(BorderFormTest, MouseOnTheMarginReachesTheWindowBeneath) {
    // A plain native window (no provider of the automatic skinning).
    StandInClass("KovaTestBeneath");
    TNative beneath{CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "KovaTestBeneath", "", WS_POPUP | WS_VISIBLE,
                                    100, 80, 520, 400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)};
    ASSERT_TRUE(beneath.Get());
    Bordered f;
    const HWND border = f.BorderWnd();
    ASSERT_NE(border, nullptr);
    // The window beneath lies beneath the form and its border window.
    SetWindowPos(beneath.Get(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    kova::test::PumpMessages();
    const RECT r = WindowRectOf(border);
    const RECT m = f.Border()->ExtMargins();
    const POINT margin{r.left + m.left / 2, (r.top + r.bottom) / 2};
    const POINT frame{(r.left + r.right) / 3, r.top + m.top + 12};
    EXPECT_EQ(WindowFromPoint(frame), border);
    ASSERT_TRUE(kova::test::MouseMove(margin));
    ASSERT_TRUE(kova::test::MouseMove(POINT{margin.x, margin.y + 1}));
    ASSERT_TRUE(kova::test::MouseMove(margin));
    EXPECT_TRUE(f.Border()->RgnChanged);
    EXPECT_EQ(WindowFromPoint(margin), beneath.Get());
    // Under Wine the window the pointer went into rises above the form
    // (no position change of the form or its border window is asked
    // for): it is put back beneath before the pointer returns.
    SetWindowPos(beneath.Get(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    kova::test::PumpMessages();
    ASSERT_TRUE(kova::test::MouseMove(frame));
    // Back on the frame, the pass-through hole is gone.
    TGdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    GetWindowRgn(border, region.Get());
    EXPECT_TRUE(PtInRegion(region.Get(), margin.x - r.left, margin.y - r.top));
}

// The form's frame paint keeps its border window: one that went missing
// from the screen is shown again, in its place.
TEST_F(BorderFormTest, FramePaintShowsAHiddenBorderWindowAgain) {
    Bordered f;
    const HWND border = f.BorderWnd();
    ASSERT_NE(border, nullptr);
    const RECT r = WindowRectOf(border);
    ShowWindow(border, SW_HIDE);
    ASSERT_FALSE(IsWindowVisible(border));
    SendMessageA(f.Wnd(), WM_NCPAINT, 1, 0);
    kova::test::PumpMessages();
    ASSERT_NE(f.BorderWnd(), nullptr);
    EXPECT_TRUE(IsWindowVisible(f.BorderWnd()));
    const RECT back = WindowRectOf(f.BorderWnd());
    EXPECT_TRUE(EqualRect(&back, &r));
}

// The mouse over the border window's sizing bands and caption gets the
// cursor of the code. The messages the mouse brings are sent as the
// system sends them (the hit test, then the cursor request for its
// point): under Wine real input now and then delivers a late move back
// at the previous point after the new one, which would test the input's
// path rather than the window's answer.
TEST_F(BorderFormTest, CursorFollowsTheBandUnderTheMouse) {
    Bordered f;
    const HWND border = f.BorderWnd();
    ASSERT_NE(border, nullptr);
    const RECT r = WindowRectOf(border);
    const RECT m = f.Border()->ExtMargins();
    struct Case {
        POINT at;
        LPCSTR cursor;
    } cases[] = {
        {{r.left + m.left + 1, (r.top + r.bottom) / 2}, IDC_SIZEWE},
        {{(r.left + r.right) / 2, r.bottom - m.bottom - 1}, IDC_SIZENS},
        {{r.right - m.right - 1, r.bottom - m.bottom - 1}, IDC_SIZENWSE},
        {{r.left + m.left + 1, r.top + m.top + 1}, IDC_SIZENWSE},
        {{r.right - m.right - 1, r.top + m.top + 1}, IDC_SIZENESW},
        {{(r.left + r.right) / 3, r.top + m.top + 12}, IDC_ARROW},
    };
    for (const Case& c : cases) {
        SetCursor(nullptr);
        const LRESULT hit = SendMessageA(border, WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y));
        EXPECT_EQ(hit, HTOBJECT) << "the frame is the border window's";
        SendMessageA(border, WM_SETCURSOR, reinterpret_cast<WPARAM>(border), MAKELPARAM(hit, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, c.cursor)) << c.at.x << "," << c.at.y;
    }
}

// A double click on a side border stretches the form over the work area's
// width (its border difference kept), a second one gives the old left and
// width back; the same with the top border vertically.
TEST_F(BorderFormTest, DoubleClickOnASideOrTopStretchesToTheWorkArea) {
    Bordered f;
    const HWND border = f.BorderWnd();
    ASSERT_NE(border, nullptr);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const Bounds before = BoundsOf(f.form);
    auto dblclick = [&](int code) {
        const RECT r = WindowRectOf(border);
        const RECT m = f.Border()->ExtMargins();
        POINT at = code == HTLEFT ? POINT{r.left + m.left + 1, (r.top + r.bottom) / 2}
                                  : POINT{(r.left + r.right) / 2, r.top + m.top + 1};
        ASSERT_EQ(f.Border()->HitTest(at), code);
        SendMessageA(border, WM_NCLBUTTONDBLCLK, HTOBJECT, MAKELPARAM(at.x, at.y));
        kova::test::PumpMessages();
    };
    const int d = ExtendedBorderDiff(f.Border());
    dblclick(HTLEFT);
    EXPECT_EQ(f.form->Left(), work.left + d);
    EXPECT_EQ(f.form->Width(), work.right - work.left - 2 * d);
    EXPECT_EQ(f.form->Top(), before.Y);
    EXPECT_EQ(f.form->Height(), before.H);
    dblclick(HTLEFT);
    EXPECT_EQ(f.form->Left(), before.X);
    EXPECT_EQ(f.form->Width(), before.W);
    const int t = ExtendedTitleDiff(f.Border());
    dblclick(HTTOP);
    EXPECT_EQ(f.form->Top(), work.top + t);
    EXPECT_EQ(f.form->Height(), work.bottom - work.top - t - d);
    dblclick(HTTOP);
    EXPECT_EQ(f.form->Top(), before.Y);
    EXPECT_EQ(f.form->Height(), before.H);
}

// The stretch of a double click belongs to the form, not to its border
// window: with real double clicks on the frame's left band, the form
// stretched over the work area's width, hidden with the hide animation
// (which takes its border window away) and shown again with a new border
// window, gets its old left and width back from the next double click.
TEST_F(BorderFormTest, AStretchIsUndoneAfterTheFormHidAndShowedAgain) {
    manager.m->Model().AnimEffects.FormHide.Time = 48;
    manager.m->Model().AnimEffects.FormHide.Mode = TacAnimType::atFading;
    Bordered f;
    ASSERT_NE(f.BorderWnd(), nullptr);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const Bounds before = BoundsOf(f.form);
    auto leftBand = [&] {
        const RECT r = WindowRectOf(f.BorderWnd());
        const RECT m = f.Border()->ExtMargins();
        return POINT{r.left + m.left + 1, (r.top + r.bottom) / 2};
    };
    ASSERT_EQ(f.Border()->HitTest(leftBand()), HTLEFT);
    ASSERT_TRUE(kova::test::MouseDoubleClick(leftBand()));
    kova::test::PumpMessages();
    const int d = ExtendedBorderDiff(f.Border());
    EXPECT_EQ(f.form->Left(), work.left + d);
    EXPECT_EQ(f.form->Width(), work.right - work.left - 2 * d);
    const HWND oldBorder = f.BorderWnd();
    f.form->Hide();
    ASSERT_TRUE(WaitUntil([] { return !HideAnimationRunning(); }, 5000));
    EXPECT_FALSE(IsWindow(oldBorder)) << "the hide animation took the border window";
    f.form->Show();
    kova::test::PumpMessages();
    PumpFor(60);
    ASSERT_NE(f.BorderWnd(), nullptr);
    ASSERT_EQ(f.Border()->HitTest(leftBand()), HTLEFT);
    ASSERT_TRUE(kova::test::MouseDoubleClick(leftBand()));
    kova::test::PumpMessages();
    EXPECT_EQ(f.form->Left(), before.X);
    EXPECT_EQ(f.form->Width(), before.W);
    EXPECT_EQ(f.form->Top(), before.Y);
    EXPECT_EQ(f.form->Height(), before.H);
}

// Dragging the frame's bottom-right corner inward with the mouse shrinks
// the form to the dragged size; the border window frames it there (the
// cache's size round it, its hole the new client area, next to the form)
// and where the old frame's corner was the screen shows again what lay
// there before the form came.
TEST_F(BorderFormTest, ShrinkingByTheCornerEndsFramedAndLeavesNothingBehind) {
    const POINT probe{160 + 420 - 12, 140 + 300 - 12};
    COLORREF beneath = CLR_INVALID;
    {
        TWindowDC screen(nullptr);
        beneath = GetPixel(screen.Get(), probe.x, probe.y);
    }
    Bordered f(160, 140, 420, 300);
    const HWND border = f.BorderWnd();
    ASSERT_NE(border, nullptr);
    const RECT r = WindowRectOf(border);
    const RECT m = f.Border()->ExtMargins();
    ASSERT_LT(m.right, 60);
    ASSERT_LT(m.bottom, 60);
    const Bounds before = BoundsOf(f.form);
    ASSERT_TRUE(PtInRect(&r, probe));
    const POINT corner{r.right - m.right - 2, r.bottom - m.bottom - 2};
    ASSERT_EQ(f.Border()->HitTest(corner), HTBOTTOMRIGHT);
    ASSERT_TRUE(kova::test::MouseDrag(corner, -90, -70));
    kova::test::PumpMessages();
    PumpFor(100);
    EXPECT_EQ(f.form->Left(), before.X);
    EXPECT_EQ(f.form->Top(), before.Y);
    EXPECT_EQ(f.form->Width(), before.W - 90);
    EXPECT_EQ(f.form->Height(), before.H - 70);
    EXPECT_EQ(f.provider->FormState & kStateSizeAnimation, 0u);
    const RECT now = WindowRectOf(border);
    ASSERT_NE(f.provider->SkinData->CacheBmp, nullptr);
    EXPECT_EQ(now.right - now.left, f.provider->SkinData->CacheBmp->Width());
    EXPECT_EQ(now.bottom - now.top, f.provider->SkinData->CacheBmp->Height());
    EXPECT_TRUE(GetWindow(f.Wnd(), GW_HWNDNEXT) == border || GetWindow(f.Wnd(), GW_HWNDPREV) == border);
    TGdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(border, region.Get()), ERROR);
    RECT client;
    GetClientRect(f.Wnd(), &client);
    POINT origin{0, 0};
    ClientToScreen(f.Wnd(), &origin);
    OffsetRect(&client, origin.x - now.left, origin.y - now.top);
    EXPECT_TRUE(RegionIsThePictureRoundTheClient(region.Get(), f.provider->SkinData->CacheBmp->Pixels(), client))
        << "the hole is the new client area";
    EXPECT_FALSE(PtInRect(&now, probe));
    TWindowDC screen(nullptr);
    EXPECT_EQ(GetPixel(screen.Get(), probe.x, probe.y), beneath) << "the old corner is gone from the screen";
}

// Dragged by its corner far past its smallest size, the form stops at the
// system's smallest tracking size, framed there as after any size change.
TEST_F(BorderFormTest, AFormDraggedSmallerThanItsMinimumStopsThere) {
    Bordered f(160, 140, 420, 300);
    const HWND border = f.BorderWnd();
    ASSERT_NE(border, nullptr);
    const RECT r = WindowRectOf(border);
    const RECT m = f.Border()->ExtMargins();
    const POINT corner{r.right - m.right - 2, r.bottom - m.bottom - 2};
    ASSERT_EQ(f.Border()->HitTest(corner), HTBOTTOMRIGHT);
    ASSERT_TRUE(kova::test::MouseDrag(corner, -400, -290));
    kova::test::PumpMessages();
    PumpFor(100);
    EXPECT_EQ(f.form->Left(), 160);
    EXPECT_EQ(f.form->Top(), 140);
    EXPECT_EQ(f.form->Width(), GetSystemMetrics(SM_CXMINTRACK));
    EXPECT_EQ(f.form->Height(), GetSystemMetrics(SM_CYMINTRACK));
    const RECT now = WindowRectOf(border);
    ASSERT_NE(f.provider->SkinData->CacheBmp, nullptr);
    EXPECT_EQ(now.right - now.left, f.provider->SkinData->CacheBmp->Width());
    EXPECT_EQ(now.bottom - now.top, f.provider->SkinData->CacheBmp->Height());
    EXPECT_TRUE(IsWindowVisible(border));
}

// Beside a topmost form the border window is topmost too; otherwise it
// lies right beneath the form.
TEST_F(BorderFormTest, ZOrderBesideATopmostForm) {
    Bordered f;
    const HWND border = f.BorderWnd();
    ASSERT_NE(border, nullptr);
    EXPECT_FALSE(GetWindowLongPtrA(border, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Next to the form in the z-order (the system keeps an owned window
    // above its owner, where the hole shows the form all the same).
    EXPECT_TRUE(GetWindow(f.Wnd(), GW_HWNDNEXT) == border || GetWindow(f.Wnd(), GW_HWNDPREV) == border);
    SetWindowPos(f.Wnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    f.provider->SkinData->BGChanged = true;
    f.Border()->UpdateBorderWindow(true, 255);
    kova::test::PumpMessages();
    EXPECT_TRUE(GetWindowLongPtrA(border, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowPos(f.Wnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    kova::test::PumpMessages();
}

// Moving through the caption and sizing through a border band of the
// border window act on the form, and the border window follows.
TEST_F(BorderFormTest, MovingAndSizingThroughTheBorderWindow) {
    Bordered f;
    const HWND border = f.BorderWnd();
    ASSERT_NE(border, nullptr);
    const RECT r = WindowRectOf(border);
    const RECT m = f.Border()->ExtMargins();
    const Bounds before = BoundsOf(f.form);
    ASSERT_TRUE(kova::test::MouseDrag(POINT{(r.left + r.right) / 3, r.top + m.top + 12}, 40, 24));
    EXPECT_EQ(f.form->Left(), before.X + 40);
    EXPECT_EQ(f.form->Top(), before.Y + 24);
    EXPECT_EQ(f.form->Width(), before.W);
    const RECT moved = WindowRectOf(border);
    EXPECT_EQ(moved.left, r.left + 40);
    EXPECT_EQ(moved.top, r.top + 24);
    ASSERT_TRUE(kova::test::MouseDrag(POINT{moved.right - m.right - 1, (moved.top + moved.bottom) / 2}, 30, 0));
    EXPECT_EQ(f.form->Width(), before.W + 30);
    EXPECT_EQ(WindowRectOf(border).right - WindowRectOf(border).left, f.provider->SkinData->CacheBmp->Width());
}

// A maximised form whose skin's maximised title is lower than the system's
// caption and 4 keeps the system's caption height: its border window lies
// that height (not the skin's title) above the form. Restored, or under a
// skin whose maximised title is high enough, the skin's own title stands.
TEST_F(BorderFormTest, AMaximisedFormUnderALowSkinTitleKeepsTheSystemsCaption) {
    // Linen with a low maximised title, in a skin folder of the test's own.
    namespace fs = std::filesystem;
    const fs::path source = fs::path(KOVA_SOURCE_DIR) / "src/skin/core/model/internalskins/Linen";
    const fs::path root = kova::test::TempDir();
    const fs::path folder = root / "Low title";
    fs::create_directories(folder);
    fs::copy_file(source / "Master.bmp", folder / "Master.bmp");
    std::ifstream in(source / "Options.dat", std::ios::binary);
    std::stringstream options;
    options << in.rdbuf();
    std::string text = options.str();
    const std::size_t title = text.find("TITLEHEIGHT=");
    ASSERT_NE(title, std::string::npos);
    const int low = GetSystemMetrics(SM_CYCAPTION) + 4 - 10;
    text.insert(title, "MAXHEIGHT=" + std::to_string(low) + "\r\n");
    std::ofstream(folder / "Options.dat", std::ios::binary) << text;

    struct Case {
        const char* skin;
        bool zoomed;
        bool sysCaption;
    };
    const Case cases[] = {
        {"Low title", true, true},
        {"Low title", false, false},
        {"Linen (internal)", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skin) + (c.zoomed ? " maximised" : " restored"));
        manager.m->SetSkinDirectory(root.string());
        manager.m->SetSkinName(c.skin);
        ASSERT_EQ(manager.m->SkinName(), c.skin);
        Bordered f;
        ASSERT_NE(f.Border(), nullptr);
        if (c.zoomed) {
            ShowWindow(f.Wnd(), SW_MAXIMIZE);
            ASSERT_TRUE(WaitUntil([&] { return IsZoomed(f.Wnd()) != FALSE; }, 2000));
        }
        PumpFor(60);
        EXPECT_EQ(f.provider->UseSysCaption, c.sysCaption);
        const HWND border = f.BorderWnd();
        ASSERT_NE(border, nullptr);
        ASSERT_TRUE(IsWindowVisible(border));
        const RECT form = WindowRectOf(f.Wnd()), r = WindowRectOf(border);
        const int above = c.sysCaption ? f.Border()->ExtMargins().top + ExtendedTitleDiff(f.Border()) + 4
                                       : f.Border()->TopOffset();
        EXPECT_EQ(form.top - r.top, above) << "the border window's place above the form";
    }
    manager.m->SetSkinName("Linen (internal)");
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

// A bordered form opened over another stays above it: showing its border
// window must not leave the form beneath lifted over it (the display may
// report the form beneath uncovered where the frame goes, and that report
// decides the order when it is read).
TEST_F(BorderFormTest, AFormOpenedOverAnotherStaysAboveIt) {
    Bordered beneath(100, 100, 700, 500);
    PumpFor(300);
    Bordered above(200, 200, 346, 300);
    PumpFor(1000);
    RECT client{};
    GetClientRect(above.Wnd(), &client);
    for (const POINT in : {POINT{client.right / 2, client.bottom / 2}, POINT{4, 4}, POINT{client.right - 4, client.bottom - 4}}) {
        POINT at = in;
        ClientToScreen(above.Wnd(), &at);
        EXPECT_EQ(GetAncestor(WindowFromPoint(at), GA_ROOT), above.Wnd()) << "at " << at.x << "," << at.y;
    }
    // Right below it, its own border window aside.
    HWND prev = GetWindow(beneath.Wnd(), GW_HWNDPREV);
    if (prev == beneath.BorderWnd()) prev = GetWindow(prev, GW_HWNDPREV);
    EXPECT_TRUE(prev == above.Wnd() || prev == above.BorderWnd()) << "the form beneath is not right below the form opened over it";
}


// The caption a user sees is the form's own whatever lay over it before:
// a window of another kind (a poker table) brought over the form's caption,
// then the form brought forward again (a click on it, or its activation),
// shows the form's caption and buttons, not the table's; the same after a
// skin switch; and a form behind another one of ours keeps that one's
// caption whole across a live switch (the frame windows made anew keep
// their places in the stacking).
TEST_F(BorderFormTest, TheCaptionOnTheScreenIsTheFormsOwnAfterItComesForward) {
    // A plain window of one colour over the form's caption.
    static const ATOM atom = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = CreateSolidBrush(RGB(10, 120, 30));
        wc.lpszClassName = "KovaTableStandIn";
        return RegisterClassA(&wc);
    }();
    (void)atom;
    Bordered f(200, 200, 360, 240);
    Bordered other(420, 260, 360, 240);
    TNative table;
    const auto captionShown = [](Bordered& b) {
        // Across the caption, from left of its middle (where the other
        // form's frame lies) to right of it.
        const RECT r = WindowRectOf(b.BorderWnd());
        const RECT m = b.provider->GetExtBorderMargins();
        const int y = r.top + m.top + b.provider->CaptionHeight(true) / 2;
        std::vector<POINT> at;
        for (const int eighths : {1, 3, 5, 6}) at.push_back(POINT{r.left + (r.right - r.left) * eighths / 8, y});
        return at;
    };
    const auto expectOwnCaption = [&](Bordered& b, const char* when) {
        SCOPED_TRACE(when);
        kova::test::PumpFor(150);
        ASSERT_NE(b.BorderWnd(), nullptr);
        b.provider->SkinData->BGChanged = true;
        b.provider->PaintNonClientCache();
        const PixelBuffer32& cache = b.provider->SkinData->CacheBmp->Pixels();
        const RECT r = WindowRectOf(b.BorderWnd());
        TWindowDC screen(nullptr);
        for (const POINT at : captionShown(b)) {
            const COLORREF c = GetPixel(screen.Get(), at.x, at.y);
            const std::uint32_t shown = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            EXPECT_EQ(shown, cache.At(at.x - r.left, at.y - r.top) | 0xFF000000u) << "at " << at.x << "," << at.y;
        }
    };
    table.Wnd = CreateWindowExA(0, "KovaTableStandIn", "Table", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    for (const char* skin : {"Linen (internal)", "Slate (internal)"}) {
        SCOPED_TRACE(skin);
        manager.m->SetSkinName(skin);
        kova::test::PumpFor(100);
        // The other form active, the table over the right half of the
        // first form's caption, on top.
        SetForegroundWindow(other.Wnd());
        ASSERT_TRUE(WaitUntil([&] { return GetActiveWindow() == other.Wnd(); }, 2000));
        kova::test::PumpFor(100);
        const RECT fr = WindowRectOf(f.BorderWnd());
        SetWindowPos(table.Get(), HWND_TOP, (fr.left + fr.right) / 2, fr.top - 10, 400, 120, SWP_SHOWWINDOW);
        UpdateWindow(table.Get());
        kova::test::PumpFor(100);
        // A click on the form's client area brings it forward.
        const RECT client = [&] {
            RECT c{};
            GetClientRect(f.Wnd(), &c);
            MapWindowPoints(f.Wnd(), nullptr, reinterpret_cast<POINT*>(&c), 2);
            return c;
        }();
        ASSERT_TRUE(kova::test::MouseClick(POINT{client.left + 20, client.bottom - 20}));
        expectOwnCaption(f, "brought forward by a click");
        // Covered again while the other form is active (a click on it),
        // then activated by the program.
        {
            RECT oc{};
            GetClientRect(other.Wnd(), &oc);
            MapWindowPoints(other.Wnd(), nullptr, reinterpret_cast<POINT*>(&oc), 2);
            ASSERT_TRUE(kova::test::MouseClick(POINT{oc.right - 20, oc.bottom - 20}));
            ASSERT_TRUE(WaitUntil([&] { return GetActiveWindow() == other.Wnd(); }, 2000));
        }
        kova::test::PumpFor(100);
        SetWindowPos(table.Get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        kova::test::PumpFor(100);
        SetForegroundWindow(f.Wnd());
        expectOwnCaption(f, "activated");
        // The other form brought forward over the first; a live switch
        // leaves its caption its own.
        SetForegroundWindow(other.Wnd());
        kova::test::PumpFor(100);
        manager.m->SetSkinName(std::string(skin) == "Linen (internal)" ? "Slate (internal)" : "Linen (internal)");
        expectOwnCaption(other, "after a live switch");
        manager.m->SetSkinName(skin);
        expectOwnCaption(other, "after the switch back");
        // The first form closed (hidden) meanwhile: nothing of its frame
        // comes back over the other one with a switch.
        f.form->Hide();
        kova::test::PumpFor(100);
        manager.m->SetSkinName(std::string(skin) == "Linen (internal)" ? "Slate (internal)" : "Linen (internal)");
        expectOwnCaption(other, "after a switch with the first form hidden");
        EXPECT_FALSE(f.BorderWnd() && IsWindowVisible(f.BorderWnd())) << "the hidden form's frame shows";
        manager.m->SetSkinName(skin);
        f.form->Show();
    }
}

}  // namespace kova::skin::test
