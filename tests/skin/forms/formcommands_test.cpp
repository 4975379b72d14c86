// What a user does with a skinned form's frame, through real windows and
// real input with our internal skin and extended borders: the form fades
// in when shown and out however it is closed (the pictures handed to its
// border window), keeps its frame round it across maximise and restore
// (the border window's picture and the screen), minimises and comes back
// with its animations and the focus, and opens its system menu from the
// caption.
#include <dwmapi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/displayinput.h"
#include "common/win32_testing.h"
#include "framework/dialogs.h"
#include "framework/forms.h"
#include "framework/handles.h"
#include "framework/portable/scope.h"
#include "skin/core/animations.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinservices.h"
#include "skin/core/skinstate.h"
#include "skin/forms/borderform.h"
#include "skin/forms/captionmouse.h"
#include "skin/forms/formanim.h"
#include "skin/forms/formhandler.h"
#include "skin/forms/formhelpers.h"
#include "skin/forms/provider.h"
#include "borderedforms.h"

namespace kova::skin::test {

using kova::test::MouseDoubleClick;
using kova::test::PumpFor;
using kova::test::WaitUntil;

namespace {

using FormCommandsTest = AnimatedFormsTest;

// The centre of a title button on the screen (its rectangle is in the
// border window's coordinates).
POINT OnButton(Bordered& f, const TsCaptionButton& b) {
    const RECT r = WindowRectOf(f.BorderWnd());
    return POINT{r.left + (b.Rect.left + b.Rect.right) / 2, r.top + (b.Rect.top + b.Rect.bottom) / 2};
}

// A point in the middle of the skin's caption, a third of the way across.
POINT OnCaption(Bordered& f) {
    const RECT r = WindowRectOf(f.BorderWnd());
    const RECT m = f.provider->GetExtBorderMargins();
    return POINT{r.left + (r.right - r.left) / 3, r.top + m.top + f.provider->CaptionHeight(true) / 2};
}

// A click (or double click) on the frame: the border window under the
// point takes the press, the form (holding the mouse) the release.
::testing::AssertionResult ClickOnFrame(POINT at, HWND border, bool twice = false) {
    ::testing::AssertionResult r = kova::test::MouseMove(at, border);
    if (!r) return r;
    if (twice) return MouseDoubleClick(at);
    r = kova::test::MouseDown(at, border);
    if (r) r = kova::test::MouseUp(at);
    return r;
}

COLORREF ScreenPixel(POINT at) {
    HDC dc = GetDC(nullptr);
    const COLORREF c = GetPixel(dc, at.x, at.y);
    ReleaseDC(nullptr, dc);
    return c;
}

COLORREF AsColorRef(std::uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// The frame round the form is right: the border window shows, the last
// picture handed to it is as big as the window and fully opaque, the
// form's client lies where that picture keeps it, and the screen shows
// the picture in the caption (over the form's own frame) and on the close
// button. Returns the picture.
PixelBuffer32 ExpectFrameRoundTheForm(Bordered& f, FrameRecorder& rec) {
    const HWND bw = f.BorderWnd();
    EXPECT_NE(bw, nullptr) << "no border window";
    if (!bw) return {};
    EXPECT_TRUE(IsWindowVisible(bw));
    const RECT r = WindowRectOf(bw);
    const std::vector<TFrame> frames = rec.For(bw);
    EXPECT_FALSE(frames.empty()) << "no picture handed to the border window";
    if (frames.empty()) return {};
    const TFrame& last = frames.back();
    EXPECT_EQ(last.Size.cx, r.right - r.left);
    EXPECT_EQ(last.Size.cy, r.bottom - r.top);
    EXPECT_EQ(last.Alpha, 255);
    POINT client{0, 0};
    ClientToScreen(f.Wnd(), &client);
    EXPECT_EQ(client.x - r.left, f.provider->ClientOffsetX());
    EXPECT_EQ(client.y - r.top, f.provider->ClientOffsetY());
    RECT clientRect{};
    GetClientRect(f.Wnd(), &clientRect);
    const POINT caption = OnCaption(f);
    const POINT close = OnButton(f, f.provider->CloseButton);
    for (const POINT at : {caption, close}) {
        const std::uint32_t pixel = last.Pixels.At(at.x - r.left, at.y - r.top);
        EXPECT_EQ(pixel >> 24, 255u) << "a see-through frame at " << at.x - r.left << "," << at.y - r.top;
        EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(at) == AsColorRef(pixel); }, 2000))
            << "the screen at " << at.x << "," << at.y << " shows " << std::hex << ScreenPixel(at) << ", the frame "
            << AsColorRef(pixel);
    }
    return last.Pixels;
}

// The picture of a title button in a frame's picture.
std::vector<std::uint32_t> ButtonPicture(const PixelBuffer32& frame, const TsCaptionButton& b) {
    std::vector<std::uint32_t> out;
    for (int y = b.Rect.top; y < b.Rect.bottom; ++y)
        for (int x = b.Rect.left; x < b.Rect.right; ++x) out.push_back(frame.At(x, y));
    return out;
}

}  // namespace

// With the manager's show and hide times set, a form that is not the
// program's main form fades its whole picture in through its border
// window when shown, and out however it goes: hidden by the program,
// closed by it, or closed with its close button.
TEST_F(FormCommandsTest, ANonMainFormFadesInWhenShownAndOutHoweverItGoes) {
    TacAnimEffects& effects = manager.m->Model().AnimEffects;
    effects.FormShow.Time = 120;
    effects.FormShow.Mode = TacAnimType::atFading;
    effects.FormHide.Time = 48;
    effects.FormHide.Mode = TacAnimType::atFading;
    struct Case {
        const char* name;
        std::function<void(Bordered&)> hide;
    };
    const Case cases[] = {
        {"hidden", [](Bordered& f) { f.form->Hide(); }},
        {"closed", [](Bordered& f) { f.form->Close(); }},
        {"closed with its close button",
         [](Bordered& f) {
             f.provider->SetHotButton(0, false);
             ASSERT_TRUE(ClickOnFrame(OnButton(f, f.provider->CloseButton), f.BorderWnd()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRecorder rec;
        Bordered f;
        ASSERT_NE(Application()->MainForm(), f.form);
        const HWND bw = f.BorderWnd();
        ASSERT_NE(bw, nullptr);
        const std::vector<int> shown = rec.Alphas(bw);
        ASSERT_GE(shown.size(), 10u) << "the show fades in over several frames";
        EXPECT_EQ(shown.front(), 0);
        EXPECT_EQ(shown.back(), 255);
        bool closed = false;
        f.form->OnClose = [&](TObject*, TCloseAction& a) {
            closed = true;
            a = caHide;
        };
        const int ox = f.provider->ClientOffsetX(), oy = f.provider->ClientOffsetY();
        rec.frames.clear();
        c.hide(f);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(f.Wnd()) && !HideAnimationRunning(); }, 5000));
        // (The button's own frames may come first: its press and release.)
        std::vector<TFrame> hidden;
        for (const TFrame& frame : rec.For(bw))
            if (frame.Alpha < 255) hidden.push_back(frame);
        ASSERT_GE(hidden.size(), 2u) << "the hide fades out";
        EXPECT_EQ(hidden.front().Pixels.At(ox + 5, oy + 5) >> 24, 255u) << "the client fades out with the frame";
        EXPECT_EQ(hidden.back().Alpha, 0);
        for (std::size_t i = 1; i < hidden.size(); ++i) EXPECT_LE(hidden[i].Alpha, hidden[i - 1].Alpha) << i;
        EXPECT_FALSE(IsWindow(bw) && IsWindowVisible(bw)) << "the frame stays on the desktop";
        if (std::string(c.name) != "hidden") {
            EXPECT_TRUE(closed);
        }
    }
}

// Maximised and restored by a double click on the caption or with the
// maximise button, a form (the main form or another) keeps its frame: the border window's picture
// lies round the form at its new size and is what the screen shows; the
// maximise button shows the restore picture while maximised and its own
// again afterwards, and the form is back where it was.
TEST_F(FormCommandsTest, MaximiseAndRestoreKeepTheFrameRoundTheForm) {
    struct Case {
        const char* name;
        std::function<void(Bordered&)> toggle;
    };
    const Case cases[] = {
        {"caption double click", [](Bordered& f) { ASSERT_TRUE(ClickOnFrame(OnCaption(f), f.BorderWnd(), true)); }},
        {"maximise button",
         [](Bordered& f) {
             f.provider->SetHotButton(0, false);
             ASSERT_TRUE(ClickOnFrame(OnButton(f, f.provider->MaxButton), f.BorderWnd()));
         }},
    };
    for (const Case& c : cases) {
        for (const bool mainForm : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (mainForm ? ", the main form" : ""));
            ASSERT_EQ(Application()->MainForm(), nullptr);
            FrameRecorder rec;
            Bordered f(160, 140, 360, 240, mainForm);
            ASSERT_EQ(Application()->MainForm() == f.form, mainForm);
            PumpFor(100);
            const RECT before = WindowRectOf(f.Wnd()), borderBefore = WindowRectOf(f.BorderWnd());
            const PixelBuffer32 normal = ExpectFrameRoundTheForm(f, rec);
            const std::vector<std::uint32_t> maxPicture = ButtonPicture(normal, f.provider->MaxButton);
            c.toggle(f);
            ASSERT_TRUE(WaitUntil([&] { return IsZoomed(f.Wnd()) != FALSE; }, 3000)) << "not maximised";
            SetCursorPos(5, 5);
            PumpFor(200);
            {
                SCOPED_TRACE("maximised");
                const PixelBuffer32 zoomed = ExpectFrameRoundTheForm(f, rec);
                EXPECT_NE(ButtonPicture(zoomed, f.provider->MaxButton), maxPicture)
                    << "the maximise button does not show the restore picture";
            }
            c.toggle(f);
            ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(f.Wnd()); }, 3000)) << "not restored";
            SetCursorPos(5, 5);
            PumpFor(200);
            {
                SCOPED_TRACE("restored");
                const PixelBuffer32 back = ExpectFrameRoundTheForm(f, rec);
                EXPECT_EQ(ButtonPicture(back, f.provider->MaxButton), maxPicture);
            }
            const RECT after = WindowRectOf(f.Wnd()), borderAfter = WindowRectOf(f.BorderWnd());
            EXPECT_TRUE(EqualRect(&after, &before));
            EXPECT_TRUE(EqualRect(&borderAfter, &borderBefore));
        }
    }
}

// With extended borders given up for maximised forms, a form maximised by
// a double click on its caption (in a light and a dark skin) lets its
// border window go and draws its whole frame in its own window: the
// screen shows the skin's caption there, across the top of the screen.
// Restored by a double click on that caption, it has its border window
// round it again, where it was.
TEST_F(FormCommandsTest, MaximisedWithoutExtendedBordersTheFormDrawsItsWholeFrame) {
    ExtBordersOffWhenMaximized = true;
    const TScopeExit off([] { ExtBordersOffWhenMaximized = false; });
    for (const char* skin : {"Linen (internal)", "Slate (internal)"}) {
        SCOPED_TRACE(skin);
        manager.m->SetSkinName(skin);
        FrameRecorder rec;
        Bordered f;
        ASSERT_NE(f.BorderWnd(), nullptr);
        const RECT before = WindowRectOf(f.Wnd());
        ASSERT_TRUE(ClickOnFrame(OnCaption(f), f.BorderWnd(), true));
        ASSERT_TRUE(WaitUntil([&] { return IsZoomed(f.Wnd()) != FALSE; }, 3000)) << "not maximised";
        SetCursorPos(5, GetSystemMetrics(SM_CYSCREEN) - 5);
        PumpFor(200);
        EXPECT_EQ(f.provider->BorderForm, nullptr);
        EXPECT_EQ(f.BorderWnd(), nullptr);
        const RECT zoomed = WindowRectOf(f.Wnd());
        const int b = GetBorderWidth(f.Wnd(), nullptr, false);
        const POINT inWindow{(zoomed.right - zoomed.left) / 3, b + f.provider->CaptionHeight(true) / 2};
        const POINT caption{zoomed.left + inWindow.x, zoomed.top + inWindow.y};
        ASSERT_GE(caption.y, 0);
        ASSERT_NE(f.provider->SkinData->CacheBmp, nullptr);
        EXPECT_EQ(f.provider->SkinData->CacheBmp->Width(), zoomed.right - zoomed.left);
        EXPECT_TRUE(WaitUntil(
            [&] {
                GdiFlush();
                return ScreenPixel(caption) ==
                       AsColorRef(f.provider->SkinData->CacheBmp->Pixels().At(inWindow.x, inWindow.y));
            },
            3000))
            << "the screen shows " << std::hex << ScreenPixel(caption);
        EXPECT_NE(ScreenPixel(caption), GetSysColor(COLOR_ACTIVECAPTION));
        EXPECT_NE(ScreenPixel(caption), GetSysColor(COLOR_INACTIVECAPTION));
        ASSERT_TRUE(kova::test::MouseMove(caption, f.Wnd()));
        ASSERT_TRUE(MouseDoubleClick(caption));
        ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(f.Wnd()); }, 3000)) << "not restored";
        SetCursorPos(5, GetSystemMetrics(SM_CYSCREEN) - 5);
        PumpFor(200);
        const RECT after = WindowRectOf(f.Wnd());
        EXPECT_TRUE(EqualRect(&after, &before));
        ExpectFrameRoundTheForm(f, rec);
    }
}

// The program's main form minimised with its minimise button shrinks its
// picture toward the task bar (a stand-in at the screen's foot) while it
// fades, and leaves no frame on the desktop; restored from the task bar or
// with its system menu its picture grows back, the form shows with its
// frame where it was and has the focus again.
TEST_F(FormCommandsTest, MinimiseAndRestoreAnimateAndTheFormHasTheFocusAgain) {
    TacMinimizing& anim = manager.m->Model().AnimEffects.Minimizing;
    anim.Active = true;
    anim.Time = 150;
    TNative tray = StandInTaskBar();
    // Restored as the task bar's button does (the application window's
    // restore) and with the form's own system menu.
    struct Case {
        const char* name;
        std::function<void(HWND)> restore;
    };
    const Case cases[] = {
        {"from the task bar", [](HWND) { SendMessageA(Application()->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0); }},
        {"with its system menu", [](HWND wnd) { SendMessageA(wnd, WM_SYSCOMMAND, SC_RESTORE, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Application()->MainForm(), nullptr);
        FrameRecorder rec;
        Bordered f(160, 140, 360, 240, true);
        ASSERT_EQ(Application()->MainForm(), f.form);
        PumpFor(100);
        TsSkinProvider* provider = f.provider;
        const HWND wnd = f.Wnd();
        const auto borderWnd = [&] { return f.BorderWnd(); };
        const HWND bw = borderWnd();
        ASSERT_NE(bw, nullptr);
        const RECT where = WindowRectOf(wnd), borderWhere = WindowRectOf(bw);
        SetForegroundWindow(wnd);
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == wnd; }, 2000));
        provider->SetHotButton(0, false);
        const RECT b = provider->MinButton.Rect;
        const POINT minButton{borderWhere.left + (b.left + b.right) / 2, borderWhere.top + (b.top + b.bottom) / 2};
        rec.frames.clear();
        ASSERT_TRUE(ClickOnFrame(minButton, bw));
        ASSERT_TRUE(WaitUntil([&] { return IsIconic(wnd) && !(provider->FormState & kStateMinimizing); }, 5000))
            << "not minimised";
        std::vector<TFrame> down;
        for (const TFrame& frame : rec.For(bw))
            if (frame.Alpha < 255) down.push_back(frame);
        ASSERT_GE(down.size(), 3u) << "the minimise shows no animation";
        for (std::size_t i = 1; i < down.size(); ++i) {
            EXPECT_LT(down[i].Alpha, down[i - 1].Alpha) << i;
            EXPECT_LT(down[i].Size.cx, down[i - 1].Size.cx) << i;
            EXPECT_GT(down[i].Pos.y + down[i].Size.cy / 2, down[i - 1].Pos.y + down[i - 1].Size.cy / 2) << "toward the tray";
        }
        PumpFor(100);
        EXPECT_FALSE(borderWnd() && IsWindowVisible(borderWnd())) << "a frame stays on the desktop";

        rec.frames.clear();
        SetForegroundWindow(tray.Wnd);
        c.restore(wnd);
        ASSERT_TRUE(WaitUntil([&] { return !IsIconic(wnd) && !(provider->FormState & kStateRestoring); }, 5000))
            << "not restored";
        PumpFor(100);
        const HWND again = borderWnd();
        ASSERT_NE(again, nullptr);
        std::vector<int> up;
        for (const TFrame& frame : rec.frames)
            if (frame.Wnd == again && frame.Alpha < 255) up.push_back(frame.Alpha);
        ASSERT_GE(up.size(), 3u) << "the restore shows no animation";
        for (std::size_t i = 1; i < up.size(); ++i) EXPECT_GT(up[i], up[i - 1]) << i;
        EXPECT_TRUE(IsWindowVisible(wnd));
        EXPECT_TRUE(IsWindowVisible(again));
        EXPECT_EQ(GetWindowLongPtrA(wnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
        const RECT back = WindowRectOf(wnd), borderBack = WindowRectOf(again);
        EXPECT_TRUE(EqualRect(&back, &where));
        EXPECT_TRUE(EqualRect(&borderBack, &borderWhere));
        EXPECT_TRUE(WaitUntil([&] { return GetActiveWindow() == wnd; }, 2000)) << "the form is not active again";
        const HWND focus = GetFocus();
        EXPECT_TRUE(focus == wnd || IsChild(wnd, focus)) << "the focus is elsewhere";
    }
}

// The program's main form without a border window (its extended borders
// not allowed), minimised with its minimise button: a picture of the form
// shrinks toward the task bar while it fades, in a window of its own that
// then goes from the screen. Restored from the task bar, the picture grows
// back, the form shows where it was, opaque, with its skinned frame, and
// has the focus; the application hears of the restore once, when the form
// is back. With the task-bar previews on, the shell is told at each that
// the form's pictures are the skin's and stale.
TEST_F(FormCommandsTest, AFormWithoutABorderWindowMinimisesAndRestoresThroughItsPicture) {
    TacMinimizing& anim = manager.m->Model().AnimEffects.Minimizing;
    anim.Active = true;
    anim.Time = 150;
    TNative tray = StandInTaskBar();
    ASSERT_EQ(Application()->MainForm(), nullptr);
    FrameRecorder rec;
    Bordered f(160, 140, 360, 240, true);
    f.provider->SetAllowExtBorders(false);
    PumpFor(100);
    ASSERT_EQ(f.provider->BorderForm, nullptr);
    const HWND wnd = f.Wnd();
    int restored = 0;
    bool backWhenTold = false;
    Application()->OnRestore = [&](TObject*) {
        ++restored;
        backWhenTold = IsWindowVisible(wnd) && !IsIconic(wnd) && !(GetWindowLongPtrA(wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    };
    const TScopeExit noRestoreEvent([] { Application()->OnRestore = nullptr; });
    // With the task-bar previews on, the shell is told at the minimise and
    // at the restore that the form's pictures are the skin's, and stale.
    TaskbarPreviews = true;
    const TScopeExit previewsOff([] { TaskbarPreviews = false; });
    std::vector<DWORD> attributes;
    int invalidated = 0;
    FormSkinning().Composition.SetWindowAttribute = [&](HWND w, DWORD a, const void*, DWORD) {
        if (w == wnd) attributes.push_back(a);
        return S_OK;
    };
    FormSkinning().Composition.InvalidateIconicBitmaps = [&](HWND w) {
        invalidated += w == wnd;
        return S_OK;
    };
    const RECT where = WindowRectOf(wnd);
    SetForegroundWindow(wnd);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == wnd; }, 2000));
    f.provider->SkinData->BGChanged = true;
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(50);
    f.provider->SetHotButton(0, false);
    const RECT b = f.provider->MinButton.Rect;
    ASSERT_GT(b.right, b.left);
    const POINT minButton{where.left + (b.left + b.right) / 2, where.top + (b.top + b.bottom) / 2};
    rec.frames.clear();
    ASSERT_TRUE(kova::test::MouseMove(minButton, wnd));
    ASSERT_TRUE(kova::test::MouseDown(minButton, wnd));
    ASSERT_TRUE(kova::test::MouseUp(minButton));
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(wnd) && !(f.provider->FormState & kStateMinimizing); }, 5000))
        << "not minimised";
    // The picture's window: the one first handed most of the form's size
    // (a lit title button's fade may have frames of its own).
    HWND picture = nullptr;
    for (const TFrame& frame : rec.frames)
        if (!picture && frame.Wnd != wnd && frame.Size.cx > (where.right - where.left) / 2) picture = frame.Wnd;
    ASSERT_NE(picture, nullptr) << "the minimise shows no picture of the form";
    std::vector<TFrame> down;
    for (const TFrame& frame : rec.frames)
        if (frame.Wnd == picture && frame.Alpha < 255) down.push_back(frame);
    ASSERT_GE(down.size(), 3u) << "the minimise shows no animation";
    // It ends with nothing left to see.
    EXPECT_EQ(down.back().Alpha, 0);
    down.pop_back();
    for (std::size_t i = 1; i < down.size(); ++i) {
        EXPECT_LT(down[i].Alpha, down[i - 1].Alpha) << i;
        EXPECT_LT(down[i].Size.cx, down[i - 1].Size.cx) << i;
        EXPECT_GT(down[i].Pos.y + down[i].Size.cy / 2, down[i - 1].Pos.y + down[i - 1].Size.cy / 2) << "toward the tray";
    }
    PumpFor(100);
    EXPECT_FALSE(IsWindow(picture) && IsWindowVisible(picture)) << "the picture stays on the desktop";
    EXPECT_EQ(restored, 0);
    EXPECT_NE(std::find(attributes.begin(), attributes.end(), DWORD{DWMWA_HAS_ICONIC_BITMAP}), attributes.end());
    EXPECT_NE(std::find(attributes.begin(), attributes.end(), DWORD{DWMWA_FORCE_ICONIC_REPRESENTATION}), attributes.end());
    EXPECT_EQ(invalidated, 1);

    rec.frames.clear();
    SetForegroundWindow(tray.Wnd);
    SendMessageA(Application()->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsIconic(wnd) && !(f.provider->FormState & kStateRestoring); }, 5000))
        << "not restored";
    PumpFor(100);
    std::vector<TFrame> up;
    for (const TFrame& frame : rec.frames)
        if (frame.Wnd != wnd && frame.Alpha < 255 && frame.Size.cx > 2 * (b.right - b.left)) up.push_back(frame);
    ASSERT_GE(up.size(), 3u) << "the restore shows no animation";
    for (std::size_t i = 1; i < up.size(); ++i) {
        EXPECT_GT(up[i].Alpha, up[i - 1].Alpha) << i;
        EXPECT_GT(up[i].Size.cx, up[i - 1].Size.cx) << i;
    }
    EXPECT_FALSE(IsWindow(up.back().Wnd) && IsWindowVisible(up.back().Wnd)) << "the picture stays on the desktop";
    EXPECT_TRUE(IsWindowVisible(wnd));
    EXPECT_EQ(GetWindowLongPtrA(wnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    const RECT back = WindowRectOf(wnd);
    EXPECT_TRUE(EqualRect(&back, &where));
    // The frame is the skin's: the caption on the screen is the cache's.
    const POINT caption{where.left + (where.right - where.left) / 3,
                        where.top + GetBorderWidth(wnd, nullptr, false) + f.provider->CaptionHeight(true) / 2};
    EXPECT_TRUE(WaitUntil(
        [&] {
            GdiFlush();
            return f.provider->SkinData->CacheBmp &&
                   ScreenPixel(caption) == AsColorRef(f.provider->SkinData->CacheBmp->Pixels().At(
                                               caption.x - where.left, caption.y - where.top));
        },
        3000));
    EXPECT_TRUE(WaitUntil([&] { return GetActiveWindow() == wnd; }, 2000)) << "the form is not active again";
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(backWhenTold) << "told of the restore before the form was back";
    EXPECT_EQ(invalidated, 2);
}

// A form that is not the main form, minimised with its minimise button,
// leaves no frame on the desktop; restored, its frame is round it again.
TEST_F(FormCommandsTest, ANonMainFormMinimisedTakesItsFrameAlong) {
    FrameRecorder rec;
    Bordered f;
    const RECT where = WindowRectOf(f.Wnd());
    f.provider->SetHotButton(0, false);
    ASSERT_TRUE(ClickOnFrame(OnButton(f, f.provider->MinButton), f.BorderWnd()));
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(f.Wnd()) != FALSE; }, 3000)) << "not minimised";
    PumpFor(200);
    EXPECT_FALSE(f.BorderWnd() && IsWindowVisible(f.BorderWnd())) << "a frame stays on the desktop";
    SendMessageA(f.Wnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsIconic(f.Wnd()) && IsWindowVisible(f.Wnd()); }, 3000));
    SetCursorPos(5, 5);
    PumpFor(200);
    ExpectFrameRoundTheForm(f, rec);
    const RECT back = WindowRectOf(f.Wnd());
    EXPECT_TRUE(EqualRect(&back, &where));
}

// A right click on the caption of a form that is not the main form opens
// its system menu, with its frame in a border window and without one.
TEST_F(FormCommandsTest, ARightClickOnTheCaptionOfAnyFormOpensItsSystemMenu) {
    int shown = 0;
    TScopedDialogResponder responder([&](const TDialogRequest& r) {
        TDialogAnswer a;
        if (r.kind != TDialogKind::Popup) return a;
        a.handled = true;
        ++shown;
        return a;
    });
    for (const bool extended : {true, false}) {
        SCOPED_TRACE(extended ? "border window" : "own frame");
        manager.m->SetExtendedBorders(extended);
        Bordered f;
        ASSERT_NE(Application()->MainForm(), f.form);
        ASSERT_EQ(f.BorderWnd() != nullptr, extended);
        const RECT form = WindowRectOf(f.Wnd());
        const POINT at = extended ? OnCaption(f)
                                  : POINT{form.left + (form.right - form.left) / 3,
                                          form.top + f.provider->FrameWidth(true) + f.provider->CaptionHeight(true) / 2};
        ASSERT_EQ(FormHitTest(*f.provider, at), HTCAPTION);
        ASSERT_TRUE(kova::test::MoveCursorTo(at));
        const int before = shown;
        for (DWORD button : {static_cast<DWORD>(MOUSEEVENTF_RIGHTDOWN), static_cast<DWORD>(MOUSEEVENTF_RIGHTUP)}) {
            INPUT in = kova::test::MouseInputAt(at, button);
            SendInput(1, &in, sizeof in);
            PumpFor(40);
        }
        EXPECT_TRUE(WaitUntil([&] { return shown == before + 1; }, 3000)) << "no system menu";
    }
    manager.m->SetExtendedBorders(true);
}

// A form with a size grip made larger by a drag on its grip: the grip
// shows at the new corner as it showed at the old one, and where it was
// the client shows what a full repaint paints there (no grip left behind).
TEST_F(FormCommandsTest, TheSizeGripFollowsTheCornerOfAResizedForm) {
    Bordered f;
    f.provider->GripMode = gmRightBottom;
    RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(100);
    constexpr int kSquare = 20;
    const auto corner = [&] {
        RECT c{};
        GetClientRect(f.Wnd(), &c);
        POINT at{c.right, c.bottom};
        ClientToScreen(f.Wnd(), &at);
        return at;
    };
    const auto square = [](POINT bottomRight) {
        std::vector<COLORREF> out;
        HDC dc = GetDC(nullptr);
        for (int y = bottomRight.y - kSquare; y < bottomRight.y; ++y)
            for (int x = bottomRight.x - kSquare; x < bottomRight.x; ++x) out.push_back(GetPixel(dc, x, y));
        ReleaseDC(nullptr, dc);
        return out;
    };
    const POINT oldCorner = corner();
    const std::vector<COLORREF> grip = square(oldCorner);
    const POINT onGrip{oldCorner.x - 4, oldCorner.y - 4};
    ASSERT_EQ(FormHitTest(*f.provider, onGrip), HTBOTTOMRIGHT);
    ASSERT_TRUE(kova::test::MouseDrag(onGrip, 60, 40));
    PumpFor(200);
    const POINT newCorner = corner();
    ASSERT_EQ(newCorner.x, oldCorner.x + 60);
    ASSERT_EQ(newCorner.y, oldCorner.y + 40);
    EXPECT_EQ(square(newCorner), grip) << "the grip does not show at the new corner";
    const std::vector<COLORREF> left = square(oldCorner);
    RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(100);
    EXPECT_EQ(left, square(oldCorner)) << "the old grip stays in the client";
    EXPECT_NE(left, grip);
}

// Minimised, the main form waits at the task bar; the task bar moved to
// the screen's top meanwhile (the work area changed), the restore grows
// its picture from there.
TEST_F(FormCommandsTest, ARestoreAfterTheTaskBarMovedGrowsFromItsNewPlace) {
    TacMinimizing& anim = manager.m->Model().AnimEffects.Minimizing;
    anim.Active = true;
    anim.Time = 150;
    TNative tray = StandInTaskBar();
    const int sw = GetSystemMetrics(SM_CXSCREEN);
    ASSERT_EQ(Application()->MainForm(), nullptr);
    FrameRecorder rec;
    Bordered f(160, 300, 360, 240, true);
    PumpFor(100);
    f.provider->SetHotButton(0, false);
    ASSERT_TRUE(ClickOnFrame(OnButton(f, f.provider->MinButton), f.BorderWnd()));
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(f.Wnd()) && !(f.provider->FormState & kStateMinimizing); }, 5000));
    SetWindowPos(tray.Wnd, nullptr, 0, 0, sw, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(f.Wnd(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    rec.frames.clear();
    SendMessageA(Application()->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsIconic(f.Wnd()) && !(f.provider->FormState & kStateRestoring); }, 5000));
    std::vector<TFrame> up;
    for (const TFrame& frame : rec.frames)
        if (frame.Alpha > 0 && frame.Alpha < 255) up.push_back(frame);
    ASSERT_GE(up.size(), 2u) << "the restore shows no animation";
    const int firstCentre = up.front().Pos.y + up.front().Size.cy / 2;
    EXPECT_LT(firstCentre, 300) << "the picture grows from the task bar's old place at the foot";
    for (std::size_t i = 1; i < up.size(); ++i)
        EXPECT_GT(up[i].Pos.y + up[i].Size.cy / 2, up[i - 1].Pos.y + up[i - 1].Size.cy / 2) << "downward from the top";
}

}  // namespace kova::skin::test

namespace kova::skin::test {

namespace {

// A low-level mouse hook on a thread of its own, as the program's hook
// library keeps one while a config runs: input then reaches the windows
// only after the hook's thread has seen it.
class TMouseHookThread {
public:
    TMouseHookThread() {
        ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, &TMouseHookThread::Run, this, 0, &id_);
        WaitForSingleObject(ready_, 5000);
    }
    ~TMouseHookThread() {
        PostThreadMessageA(id_, WM_QUIT, 0, 0);
        WaitForSingleObject(thread_, 5000);
        CloseHandle(thread_);
        CloseHandle(ready_);
    }
    bool Hooked() const { return hooked_; }

private:
    static LRESULT CALLBACK Proc(int code, WPARAM w, LPARAM l) { return CallNextHookEx(nullptr, code, w, l); }
    static DWORD WINAPI Run(LPVOID self) {
        auto* t = static_cast<TMouseHookThread*>(self);
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        HHOOK hook = SetWindowsHookExA(WH_MOUSE_LL, &Proc, GetModuleHandleA(nullptr), 0);
        t->hooked_ = hook != nullptr;
        SetEvent(t->ready_);
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
        if (hook) UnhookWindowsHookEx(hook);
        return 0;
    }
    HANDLE ready_ = nullptr, thread_ = nullptr;
    DWORD id_ = 0;
    bool hooked_ = false;
};

}  // namespace

// A form changed a lot at once (its skin data held in an update) and
// sized several times meanwhile has its frame made once the update ends,
// for the size it has then: the border window round the form, the form's
// own window cut to its client part, the screen showing the frame.
TEST_F(FormCommandsTest, AFormSizedDuringAnUpdateHasItsFrameForTheLastSize) {
    FrameRecorder rec;
    Bordered f(160, 140, 360, 240);
    PumpFor(100);
    ASSERT_NE(f.BorderWnd(), nullptr);
    f.provider->SkinData->BeginUpdate();
    for (const int width : {400, 440, 480}) f.form->SetBounds(160, 140, width, 280);
    f.provider->SkinData->EndUpdate(true);
    RedrawWindow(f.Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(200);
    const RECT form = WindowRectOf(f.Wnd());
    ASSERT_EQ(form.right - form.left, 480);
    ASSERT_EQ(form.bottom - form.top, 280);
    ExpectFrameRoundTheForm(f, rec);
    // The form's own window shows its client part only (the border window
    // shows the rest): its region is as wide as the client now.
    RECT region{};
    TGdiObject<HRGN> rgn(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(f.Wnd(), rgn.Get()), ERROR);
    GetRgnBox(rgn.Get(), &region);
    RECT client{};
    GetClientRect(f.Wnd(), &client);
    EXPECT_GE(region.right - region.left, client.right) << "the region is the one of an earlier size";
    EXPECT_GE(region.bottom - region.top, client.bottom) << "the region is the one of an earlier size";
}

// A user's click on a title button of a form that is not active (another
// window was clicked last) acts at once, as on an active form. The button
// lit under the mouse shows in a window of its own over the frame, and the
// display gives the press to that window: it stays while the click is
// under way (made anew at the press, it would take the release with it
// when it goes, and the click would do nothing). The press and the
// release come at the display, as a user's hand gives them, with the
// program's low-level mouse hook in place.
TEST_F(FormCommandsTest, OneClickOnATitleButtonOfAnInactiveFormActs) {
    KOVA_REQUIRE_DISPLAY_INPUT();
    using kova::test::TMouseAction;
    TMouseHookThread hook;
    ASSERT_TRUE(hook.Hooked());
    for (const bool mainForm : {false, true}) {
        SCOPED_TRACE(mainForm ? "the main form" : "another form");
        Bordered f(300, 200, 500, 400, mainForm);
        const HWND wnd = f.Wnd();
        SetForegroundWindow(wnd);
        PumpFor(200);
        // Something beside the form is clicked: it is no longer active.
        const POINT away{GetSystemMetrics(SM_CXSCREEN) - 40, GetSystemMetrics(SM_CYSCREEN) - 40};
        ASSERT_TRUE(kova::test::DisplayRawMouse(
            {{away, TMouseAction::Move}, {away, TMouseAction::Down}, {away, TMouseAction::Up}}));
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() != wnd; }, 3000)) << "the form stayed active";
        PumpFor(300);
        const POINT at = OnButton(f, f.provider->MinButton);
        ASSERT_TRUE(kova::test::DisplayMouseMove(at, f.BorderWnd()));
        // The button lights in its own window.
        const auto lit = [&]() -> HWND {
            auto* anim = dynamic_cast<TacSBAnimation*>(f.provider->MinButton.GlowAnim.get());
            return anim && anim->AForm && anim->AForm->HandleAllocated() ? anim->AForm->Handle() : nullptr;
        };
        ASSERT_TRUE(WaitUntil([&] { return lit() != nullptr; }, 3000)) << "the button did not light";
        PumpFor(200);
        const HWND underMouse = lit();
        ASSERT_TRUE(kova::test::DisplayRawMouse({{at, TMouseAction::Down}}));
        ASSERT_TRUE(WaitUntil([] { return ButtonPressed; }, 3000)) << "the press was not taken";
        EXPECT_TRUE(IsWindow(underMouse)) << "the window under the mouse went at the press";
        EXPECT_EQ(lit(), underMouse) << "the pressed button shows in another window";
        ASSERT_TRUE(kova::test::DisplayRawMouse({{at, TMouseAction::Up}}));
        EXPECT_TRUE(WaitUntil([&] { return IsIconic(wnd) || !IsWindowVisible(wnd); }, 3000))
            << "one click on the minimise button did not minimise the form";
        EXPECT_FALSE(ButtonPressed) << "the button is still held";
        PumpFor(300);
    }
}

}  // namespace kova::skin::test

namespace kova::skin::test {

// A main form that goes to the notification area when minimised (it hides
// itself on the minimise command, as the program's main form does) takes
// its frame along when minimised from its title button: no frame stays on
// the screen where the form was.
TEST_F(FormCommandsTest, AFormHiddenByItsMinimiseButtonLeavesNoFrameBehind) {
    KOVA_REQUIRE_DISPLAY_INPUT();
    Bordered f(300, 200, 500, 400, true);
    const HWND wnd = f.Wnd();
    // What shows once the click's work is done (a message posted then
    // comes before any timer's or input's): the frame is gone then, not
    // only when something later happens to update it.
    constexpr UINT kAfterClick = WM_APP + 57;
    int borderShownAfterClick = -1;
    f.form->BindMessage(WM_SYSCOMMAND, [&](TMessage& m) {
        if ((m.WParam & 0xFFF0) != SC_MINIMIZE) return f.form->Inherited(m);
        ShowWindow(wnd, SW_HIDE);
        ShowWindow(Application()->Handle(), SW_HIDE);
        PostMessageA(wnd, kAfterClick, 0, 0);
        m.Result = 0;
    });
    f.form->BindMessage(kAfterClick, [&](TMessage&) {
        const HWND border = f.BorderWnd();
        borderShownAfterClick = border && IsWindowVisible(border) ? 1 : 0;
    });
    SetForegroundWindow(wnd);
    PumpFor(300);
    const POINT caption = OnCaption(f);
    // Another window was clicked last: the click on the button activates
    // the form too.
    const POINT away{GetSystemMetrics(SM_CXSCREEN) - 40, GetSystemMetrics(SM_CYSCREEN) - 40};
    ASSERT_TRUE(kova::test::DisplayRawMouse({{away, kova::test::TMouseAction::Move},
                                             {away, kova::test::TMouseAction::Down},
                                             {away, kova::test::TMouseAction::Up}}));
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() != wnd; }, 3000)) << "the form stayed active";
    PumpFor(300);
    const COLORREF frame = ScreenPixel(caption);
    const POINT at = OnButton(f, f.provider->MinButton);
    ASSERT_TRUE(kova::test::DisplayMouseMove(at, f.BorderWnd()));
    PumpFor(200);
    ASSERT_TRUE(kova::test::DisplayMouseDown(at, f.BorderWnd()));
    ASSERT_TRUE(kova::test::DisplayRawMouse({{at, kova::test::TMouseAction::Up}}));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(wnd); }, 3000)) << "the form did not hide";
    ASSERT_TRUE(WaitUntil([&] { return borderShownAfterClick >= 0; }, 3000));
    EXPECT_EQ(borderShownAfterClick, 0) << "the border window showed after the click";
    PumpFor(1000);
    const HWND border = f.BorderWnd();
    EXPECT_FALSE(border && IsWindowVisible(border)) << "the border window still shows";
    EXPECT_NE(ScreenPixel(caption), frame) << "the caption still shows on the screen";
}

}  // namespace kova::skin::test
