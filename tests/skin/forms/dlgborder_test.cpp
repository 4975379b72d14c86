// Extended borders of system dialogs under the thread hook, with real
// windows and real mouse input: the border window is the dialog's cache
// laid around it with a hole over its client area, the mouse on the shadow
// margin reaches the window beneath, a drag by the caption moves the
// dialog and its border window, and closing the dialog leaves no window.
#include <windows.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <map>
#include <vector>

#include "common/displayinput.h"
#include "common/win32_testing.h"
#include "framework/dialogs.h"
#include "framework/forms.h"
#include "framework/handles.h"
#include "skin/core/animations.h"
#include "framework/windowtext.h"
#include "skin/core/model/internalskins.h"
#include "skin/core/model/skinmodel.h"
#include "skin/core/msgbox.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinservices.h"
#include "skin/core/pictureformats.h"
#include "skin/core/skinsetup.h"
#include "skin/core/vclutils.h"
#include "skin/forms/autohook.h"
#include "skin/forms/borderform.h"
#include "skin/forms/dlgwnd.h"
#include "borderedforms.h"
#include "../core/formstest.h"

namespace kova::skin::test {

namespace {

BOOL CALLBACK CountStep(HWND, LPARAM p) {
    ++*reinterpret_cast<int*>(p);
    return TRUE;
}
int ThreadWindows() {
    int n = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountStep, reinterpret_cast<LPARAM>(&n));
    return n;
}

HWND WindowOf(TacBorderForm* border) {
    return border && border->AForm && border->AForm->HandleAllocated() ? border->AForm->Handle() : nullptr;
}

using kova::test::RunLater;

// The messages the dialog and its border window are sent or take from the
// queue, with when: laid beside the frames pushed, they tell what each push
// came from.
class TMessageTrace {
public:
    struct TEntry {
        HWND Wnd;
        UINT Msg;
        WPARAM WParam;
        LPARAM LParam;
        bool Posted;
        std::chrono::steady_clock::time_point At;
    };
    TMessageTrace(std::vector<HWND> windows) : windows_(std::move(windows)) {
        current_ = this;
        sent_ = SetWindowsHookExA(WH_CALLWNDPROC, Sent, nullptr, GetCurrentThreadId());
        posted_ = SetWindowsHookExA(WH_GETMESSAGE, Posted, nullptr, GetCurrentThreadId());
    }
    ~TMessageTrace() {
        if (sent_) UnhookWindowsHookEx(sent_);
        if (posted_) UnhookWindowsHookEx(posted_);
        current_ = nullptr;
    }
    TMessageTrace(const TMessageTrace&) = delete;
    TMessageTrace& operator=(const TMessageTrace&) = delete;
    std::vector<TEntry> Entries;

private:
    void Add(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, bool posted) {
        for (HWND w : windows_)
            if (w == wnd) {
                Entries.push_back(TEntry{wnd, msg, wp, lp, posted, std::chrono::steady_clock::now()});
                return;
            }
    }
    static LRESULT CALLBACK Sent(int code, WPARAM wp, LPARAM lp) {
        if (code == HC_ACTION && current_) {
            const auto* c = reinterpret_cast<const CWPSTRUCT*>(lp);
            current_->Add(c->hwnd, c->message, c->wParam, c->lParam, false);
        }
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    static LRESULT CALLBACK Posted(int code, WPARAM wp, LPARAM lp) {
        if (code == HC_ACTION && current_ && (wp & PM_REMOVE)) {
            const auto* m = reinterpret_cast<const MSG*>(lp);
            current_->Add(m->hwnd, m->message, m->wParam, m->lParam, true);
        }
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    static inline TMessageTrace* current_ = nullptr;
    std::vector<HWND> windows_;
    HHOOK sent_ = nullptr;
    HHOOK posted_ = nullptr;
};

std::string MessageName(UINT msg) {
    static const std::map<UINT, const char*> names{
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},       {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
        {WM_MOUSELEAVE, "WM_MOUSELEAVE"},     {WM_NCMOUSELEAVE, "WM_NCMOUSELEAVE"},
        {WM_NCHITTEST, "WM_NCHITTEST"},       {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_NCPAINT, "WM_NCPAINT"},           {WM_PAINT, "WM_PAINT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},     {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},         {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},       {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"}, {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},                 {WM_TIMER, "WM_TIMER"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},     {WM_GETTEXT, "WM_GETTEXT"},
        {WM_GETICON, "WM_GETICON"},           {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},     {WM_SYNCPAINT, "WM_SYNCPAINT"},
        {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"}, {WM_IME_SETCONTEXT, "WM_IME_SETCONTEXT"},
        {WM_IME_NOTIFY, "WM_IME_NOTIFY"},
    };
    const auto it = names.find(msg);
    if (it != names.end()) return it->second;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", msg);
    return hex;
}

// Each push of the border window since `from` (its dirty rectangle or the
// whole frame, and when), each after the messages that came before it.
std::string DescribePushes(const std::vector<TFrame>& pushes, const TMessageTrace& trace, HWND dialog,
                           std::chrono::steady_clock::time_point from) {
    const auto ms = [&](std::chrono::steady_clock::time_point t) {
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(t - from).count()) + " ms";
    };
    std::string out;
    std::size_t next = 0;
    const auto messagesUntil = [&](std::chrono::steady_clock::time_point until) {
        for (; next < trace.Entries.size() && trace.Entries[next].At <= until; ++next) {
            const auto& e = trace.Entries[next];
            if (e.At < from) continue;
            out += "    " + ms(e.At) + " " + (e.Posted ? "posted " : "sent ") + MessageName(e.Msg) + "(" +
                   std::to_string(e.WParam);
            // The point of a mouse message (the screen's for the frame's,
            // the client area's otherwise).
            const bool frame = e.Msg == WM_NCHITTEST || (e.Msg >= WM_NCMOUSEMOVE && e.Msg <= WM_NCMBUTTONDBLCLK);
            if (frame || (e.Msg >= WM_MOUSEFIRST && e.Msg <= WM_MOUSELAST))
                out += ", " + std::string(frame ? "screen " : "client ") + std::to_string(GET_X_LPARAM(e.LParam)) +
                       "," + std::to_string(GET_Y_LPARAM(e.LParam));
            out += ") to the " + (e.Wnd == dialog ? std::string("dialog") : std::string("border window")) + "\n";
        }
    };
    for (std::size_t i = 0; i < pushes.size(); ++i) {
        const TFrame& f = pushes[i];
        messagesUntil(f.At);
        out += "  push " + std::to_string(i + 1) + " at " + ms(f.At) + ": ";
        if (f.HasDirty)
            out += "dirty {" + std::to_string(f.Dirty.left) + "," + std::to_string(f.Dirty.top) + "," +
                   std::to_string(f.Dirty.right) + "," + std::to_string(f.Dirty.bottom) + "}\n";
        else
            out += "the whole frame " + std::to_string(f.Size.cx) + "x" + std::to_string(f.Size.cy) + "\n";
    }
    messagesUntil(std::chrono::steady_clock::time_point::max());
    return out;
}

class DialogBorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Our own shadows come with the skinning units.
        StartSkinUnits({});
        InstallAutoSkinning();
        manager = new TsSkinManager(nullptr);
        AddInternalSkins(manager->Model().InternalSkins);
        manager->SetExtendedBorders(true);
        manager->SetSkinName("Linen (internal)");
        owner = TCustomForm::Create<TForm>(Application());
        owner->SetBounds(620, 420, 320, 200);
        owner->SetCaption("Owner");
        owner->Show();
        kova::test::PumpMessages();
    }
    void TearDown() override {
        if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
        if (owner) owner->Free();
        if (manager) manager->Free();
        FinishSkinUnits();
        ResetSkinServices();
        kova::test::DropLaterSteps();
    }
    // A captioned "#32770" window owned by the form, skinned and shown.
    TacDialogWnd* ShowDialog(DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME) {
        const TacSkinningRules rules = manager->SkinningRules;
        manager->SkinningRules &= ~static_cast<TacSkinningRules>(srStdDialogs);
        dialog = CreateWindowExA(WS_EX_DLGMODALFRAME, "#32770", "Bordered dialog", style, 160, 140, 360, 260,
                                 owner->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
        manager->SkinningRules = rules;
        if (!dialog || !AttachToNewWindow(dialog)) return nullptr;
        ShowWindow(dialog, SW_SHOW);
        kova::test::PumpMessages();
        kova::test::PumpFor(60);
        return dynamic_cast<TacDialogWnd*>(FindAdapter(dialog));
    }
    TsSkinManager* manager = nullptr;
    TForm* owner = nullptr;
    HWND dialog = nullptr;
};

}  // namespace

// The border window is the dialog's cache around its client area: owned by
// the dialog, at the cache's size, the client where the cache keeps it;
// its region is all of it less the client area, which alone is left of
// the dialog's own window. Moved and sized, it follows.
TEST_F(DialogBorderTest, TheBorderWindowIsTheCacheRectangleWithTheClientAsItsHole) {
    TacDialogWnd* d = ShowDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    ASSERT_NE(d, nullptr);
    const HWND border = WindowOf(d->BorderForm);
    ASSERT_NE(border, nullptr);
    EXPECT_TRUE(IsWindowVisible(border));
    EXPECT_EQ(GetWindow(border, GW_OWNER), dialog);
    EXPECT_EQ(GetWindowLongPtrA(border, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW),
              WS_EX_LAYERED | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
    const RECT m = d->GetExtBorderMargins();
    EXPECT_EQ(m.left, 9) << "our own shadow's margins";
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const RECT r = WindowRectOf(border);
        TBitmap& cache = *d->CommonData->CacheBmp;
        EXPECT_EQ(r.right - r.left, cache.Width());
        EXPECT_EQ(r.bottom - r.top, cache.Height());
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        EXPECT_EQ(origin.x - r.left, d->ClientOffsetX());
        EXPECT_EQ(origin.y - r.top, d->ClientOffsetY());
        // The caption and the skin's frame lie above and beside the client.
        EXPECT_EQ(d->ClientOffsetY(), m.top + d->CaptionHeight(true));
        EXPECT_GE(d->ClientOffsetX(), m.left);
        RECT client;
        GetClientRect(dialog, &client);
        OffsetRect(&client, origin.x - r.left, origin.y - r.top);
        TGdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
        ASSERT_NE(GetWindowRgn(border, region.Get()), ERROR);
        EXPECT_TRUE(RegionIsThePictureRoundTheClient(region.Get(), cache.Pixels(), client));
        // The dialog's own window shows its client area only.
        TGdiObject<HRGN> own(CreateRectRgn(0, 0, 0, 0));
        ASSERT_NE(GetWindowRgn(dialog, own.Get()), ERROR);
        RECT box;
        GetRgnBox(own.Get(), &box);
        const RECT wr = WindowRectOf(dialog);
        OffsetRect(&box, wr.left - origin.x, wr.top - origin.y);
        RECT c;
        GetClientRect(dialog, &c);
        EXPECT_TRUE(EqualRect(&box, &c));
        // The bottom margin is shadow (neither opaque nor empty), the
        // caption inside the margins opaque.
        const PixelBuffer32& pixels = cache.Pixels();
        const std::uint32_t shadow = pixels.At(pixels.Width() / 2, pixels.Height() - 4) >> 24;
        EXPECT_GT(shadow, 0u);
        EXPECT_LT(shadow, 255u);
        EXPECT_EQ(pixels.At(pixels.Width() / 2, m.top + 3) >> 24, 255u);
    };
    check("shown");
    SetWindowPos(dialog, nullptr, 220, 180, 420, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    kova::test::PumpMessages();
    check("moved and sized");
}

// A dialog with a border window fades in as a bordered form does: through
// its border window, at that window's place and size, rising to the alpha
// asked for, the client opaque in the picture and the shadow not; after it
// the border window has its hole again.
TEST_F(DialogBorderTest, TheShowAnimationFadesInThroughTheBorderWindow) {
    TacDialogWnd* d = ShowDialog();
    ASSERT_NE(d, nullptr);
    const HWND border = WindowOf(d->BorderForm);
    ASSERT_NE(border, nullptr);
    const RECT before = WindowRectOf(border);
    FrameRecorder rec;
    AnimationOutput().Sleep = [](DWORD) {};
    AnimateDialogShow(d, 120, 200, TacAnimType::atFading);
    EXPECT_EQ(FormAnimating, 0);
    const std::vector<TFrame> frames = rec.For(border);
    ASSERT_GE(frames.size(), 13u);
    EXPECT_EQ(frames.front().Alpha, 0);
    int last = 0;
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_GE(frames[i].Alpha, last) << i;
        last = frames[i].Alpha;
        EXPECT_EQ(frames[i].Pos.x, before.left) << i;
        EXPECT_EQ(frames[i].Pos.y, before.top) << i;
        EXPECT_EQ(frames[i].Size.cx, before.right - before.left) << i;
        EXPECT_EQ(frames[i].Size.cy, before.bottom - before.top) << i;
    }
    EXPECT_EQ(frames[12].Alpha, 200);
    const int ox = d->ClientOffsetX(), oy = d->ClientOffsetY();
    EXPECT_EQ(frames[12].Pixels.At(ox + 5, oy + 5) >> 24, 255u);
    EXPECT_LT(frames[12].Pixels.At(frames[12].Size.cx / 2, frames[12].Size.cy - 3) >> 24, 255u);
    EXPECT_TRUE(IsWindowVisible(border));
    TGdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(border, region.Get()), ERROR);
    EXPECT_FALSE(PtInRegion(region.Get(), ox + 5, oy + 5)) << "the hole is back";
    EXPECT_TRUE(PtInRegion(region.Get(), frames[12].Size.cx / 2, d->GetExtBorderMargins().top + 3)) << "the caption";
}

// The mouse on the shadow margin goes through to the window beneath; on
// the caption it stays with the border window.
TEST_F(DialogBorderTest, AClickInTheShadowMarginReachesTheWindowBeneath) {
    StandInClass("KovaTestBeneathDialog");
    TNative beneath{CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "KovaTestBeneathDialog", "",
                                    WS_POPUP | WS_VISIBLE, 100, 80, 560, 460, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr)};
    ASSERT_TRUE(beneath.Get());
    TacDialogWnd* d = ShowDialog();
    ASSERT_NE(d, nullptr);
    const HWND border = WindowOf(d->BorderForm);
    ASSERT_NE(border, nullptr);
    SetWindowPos(beneath.Get(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    kova::test::PumpMessages();
    const RECT r = WindowRectOf(border);
    const RECT m = d->GetExtBorderMargins();
    const POINT margin{r.left + m.left / 2, (r.top + r.bottom) / 2};
    const POINT caption{(r.left + r.right) / 3, r.top + m.top + d->CaptionHeight(true) / 2};
    EXPECT_EQ(WindowFromPoint(caption), border);
    EXPECT_EQ(SendMessageA(border, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTOBJECT);
    ASSERT_TRUE(kova::test::MouseMove(margin));
    ASSERT_TRUE(kova::test::MouseMove(POINT{margin.x, margin.y + 1}));
    ASSERT_TRUE(kova::test::MouseMove(margin));
    EXPECT_EQ(WindowFromPoint(margin), beneath.Get());
}

// A drag by the caption (on the border window) moves the dialog, and its
// border window with it.
TEST_F(DialogBorderTest, ADragByTheCaptionMovesTheDialogAndItsBorderWindow) {
    TacDialogWnd* d = ShowDialog();
    ASSERT_NE(d, nullptr);
    const HWND border = WindowOf(d->BorderForm);
    ASSERT_NE(border, nullptr);
    const RECT r = WindowRectOf(border), before = WindowRectOf(dialog);
    const RECT m = d->GetExtBorderMargins();
    const POINT caption{(r.left + r.right) / 3, r.top + m.top + d->CaptionHeight(true) / 2};
    ASSERT_TRUE(kova::test::MouseDrag(caption, 40, 24));
    const RECT after = WindowRectOf(dialog), moved = WindowRectOf(border);
    EXPECT_EQ(after.left, before.left + 40);
    EXPECT_EQ(after.top, before.top + 24);
    EXPECT_EQ(moved.left, r.left + 40);
    EXPECT_EQ(moved.top, r.top + 24);
    EXPECT_EQ(moved.right - moved.left, r.right - r.left);
}

// A real right click at the top, middle and foot of an automatically
// skinned dialog's caption (the skin's, in its border window) opens the
// dialog's skinned system menu: the border window hands the click on
// without a code and the dialog asks its hit test.
TEST_F(DialogBorderTest, ARightClickAnywhereOnTheCaptionOpensTheSystemMenu) {
    int shown = 0;
    TScopedDialogResponder responder([&](const TDialogRequest& r) {
        TDialogAnswer a;
        if (r.kind != TDialogKind::Popup) return a;
        EXPECT_NE(dynamic_cast<TacSystemMenu*>(r.menu), nullptr);
        a.handled = true;
        ++shown;
        return a;
    });
    TacDialogWnd* d = ShowDialog();
    ASSERT_NE(d, nullptr);
    const HWND border = WindowOf(d->BorderForm);
    ASSERT_NE(border, nullptr);
    const RECT r = WindowRectOf(border);
    const RECT m = d->GetExtBorderMargins();
    const int top = r.top + m.top, caption = d->CaptionHeight(true);
    ASSERT_GT(caption, 12);
    for (int y : {top + 2, top + caption / 2, top + caption - 2}) {
        SCOPED_TRACE("y " + std::to_string(y - top) + " below the caption's top, caption " + std::to_string(caption));
        const POINT at{(r.left + r.right) / 3, y};
        EXPECT_EQ(WindowFromPoint(at), border);
        const int before = shown;
        ASSERT_TRUE(kova::test::MoveCursorTo(at));
        kova::test::SendRawMouse({{MOUSEEVENTF_RIGHTDOWN, at}, {MOUSEEVENTF_RIGHTUP, at}}, 40);
        EXPECT_TRUE(kova::test::WaitUntil([&] { return shown == before + 1; }, 3000)) << "no system menu";
    }
}

// The mouse on a dialog's close button lights that button alone: its lit
// picture fades in, in a small window of the button's size over it, while
// nothing of the frame is pushed again; the mouse gone, the frame shows the
// button normal (only the button's pixels pushed) and the lit picture
// fades out over it. The moves are made at the display, as a hand makes
// them: a move injected through the system moves the display's pointer
// after the cursor, and the display's late report of the place before put
// the mouse back on the button for a moment now and then, lighting it again
// (its second let-go pushed its pixels a second time, as it should).
TEST_F(DialogBorderTest, AHotTitleButtonFadesAlone) {
    ASSERT_TRUE(manager->AllowGlowing());
    TacDialogWnd* d = ShowDialog();
    ASSERT_NE(d, nullptr);
    const HWND border = WindowOf(d->BorderForm);
    ASSERT_NE(border, nullptr);
    const RECT b = d->CloseButton.Rect;
    ASSERT_GT(b.right - b.left, 4);
    const RECT r = WindowRectOf(border);
    const POINT on{r.left + (b.left + b.right) / 2, r.top + (b.top + b.bottom) / 2};
    // Off the frame, on the dialog's client area.
    const POINT off{on.x - 60, on.y + 80};
    ASSERT_TRUE(kova::test::DisplayMouseMove(off, dialog));
    kova::test::PumpFor(100);
    FrameRecorder rec;
    ASSERT_TRUE(kova::test::DisplayMouseMove(on, border));
    ASSERT_TRUE(kova::test::WaitUntil([&] { return d->CloseButton.State == 1; }, 3000));
    const auto fadeFrames = [&] {
        std::vector<TFrame> out;
        for (const TFrame& f : rec.frames)
            if (f.Wnd != border && f.Size.cx == b.right - b.left && f.Size.cy == b.bottom - b.top) out.push_back(f);
        return out;
    };
    ASSERT_TRUE(kova::test::WaitUntil([&] {
        const auto f = fadeFrames();
        return !f.empty() && f.back().Alpha == 255;
    }, 3000)) << "no fade in";
    const std::vector<TFrame> in = fadeFrames();
    ASSERT_GE(in.size(), 5u);
    for (std::size_t i = 1; i < in.size(); ++i) EXPECT_GE(in[i].Alpha, in[i - 1].Alpha) << i;
    EXPECT_EQ(in.front().Pos.x, r.left + b.left);
    EXPECT_EQ(in.front().Pos.y, r.top + b.top);
    EXPECT_TRUE(rec.For(border).empty()) << "the whole frame was pushed again for one button";
    EXPECT_NE(d->CloseButton.Glow, nullptr);

    rec.frames.clear();
    const TMessageTrace trace({dialog, border});
    const auto leaving = std::chrono::steady_clock::now();
    ASSERT_TRUE(kova::test::DisplayMouseMove(off, dialog));
    ASSERT_TRUE(kova::test::WaitUntil([&] { return d->CloseButton.State == 0; }, 3000));
    ASSERT_TRUE(kova::test::WaitUntil([&] {
        const auto f = fadeFrames();
        return !f.empty() && f.back().Alpha < 30;
    }, 3000)) << "no fade out";
    const std::vector<TFrame> out = fadeFrames();
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i].Alpha, out[i - 1].Alpha) << i;
    const std::vector<TFrame> pushed = rec.For(border);
    ASSERT_EQ(pushed.size(), 1u) << "the frame shows the button normal again; the button is {" << b.left << ","
                                 << b.top << "," << b.right << "," << b.bottom << "} in the frame, at screen "
                                 << on.x << "," << on.y << ", the mouse moved off to " << off.x << "," << off.y
                                 << "; after the move off:\n"
                                 << DescribePushes(pushed, trace, dialog, leaving);
    ASSERT_TRUE(pushed[0].HasDirty);
    EXPECT_TRUE(EqualRect(&pushed[0].Dirty, &b)) << "more than the button pushed";
}

// The border window's hit codes: the close button, the caption (the icon
// is the system menu), the sizing bands of a sizeable dialog, and nothing
// on the margin.
TEST_F(DialogBorderTest, TheBorderWindowHitTestsTheDialogsFrame) {
    TacDialogWnd* d = ShowDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    ASSERT_NE(d, nullptr);
    auto* b = static_cast<TacSkinBorderForm*>(d->BorderForm);
    const HWND border = WindowOf(b);
    ASSERT_NE(border, nullptr);
    const RECT r = WindowRectOf(border);
    const RECT m = d->GetExtBorderMargins();
    const RECT& close = d->CloseButton.Rect;
    ASSERT_GT(close.right, close.left);
    const RECT icon = d->IconRect();
    const int captionY = r.top + m.top + d->CaptionHeight(true) / 2;
    struct Case {
        POINT at;
        int code;
    } cases[] = {
        {{r.left + (close.left + close.right) / 2, r.top + (close.top + close.bottom) / 2}, HTCLOSE},
        {{(r.left + r.right) / 2, captionY}, HTCAPTION},
        {{r.left + (icon.left + icon.right) / 2, r.top + (icon.top + icon.bottom) / 2}, HTSYSMENU},
        {{r.left + m.left + 1, (r.top + r.bottom) / 2}, HTLEFT},
        {{r.right - m.right - 1, (r.top + r.bottom) / 2}, HTRIGHT},
        {{(r.left + r.right) / 2, r.bottom - m.bottom - 1}, HTBOTTOM},
        {{r.right - m.right - 1, r.bottom - m.bottom - 1}, HTBOTTOMRIGHT},
    };
    for (const Case& c : cases) EXPECT_EQ(b->HitTest(c.at), c.code) << c.at.x << "," << c.at.y;
    EXPECT_TRUE(b->PointInMargin(POINT{r.left + m.left / 2, (r.top + r.bottom) / 2}, true));
    EXPECT_FALSE(b->PointInMargin(POINT{(r.left + r.right) / 2, captionY}, true));
}

// A message box's close button, clicked on the border window, closes the
// box; with it goes its border window, and no window is left behind.
// Beside the dialog's frame its border picture holds the shadow and
// nothing else (no opaque black, no frame of the skin before), with the
// program's shadow pictures and without them (transparent then), shown,
// switched to another skin and sized.
TEST_F(DialogBorderTest, BesideTheFrameOnlyTheShadow) {
    FrameRecorder rec;
    TacDialogWnd* d = ShowDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    ASSERT_NE(d, nullptr);
    auto margins = [&](const char* when, bool shadow) {
        SCOPED_TRACE(when);
        kova::test::PumpMessages();
        const HWND border = WindowOf(d->BorderForm);
        ASSERT_NE(border, nullptr);
        d->CommonData->BGChanged = true;
        d->BorderForm->UpdateBorderWindow(true, 255);
        const std::vector<TFrame> frames = rec.For(border);
        ASSERT_FALSE(frames.empty());
        const PixelBuffer32& px = frames.back().Pixels;
        const RECT m = d->GetExtBorderMargins();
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
        EXPECT_EQ(px.At(px.Width() / 2, m.top + 3) >> 24, 255u) << "the caption";
    };
    auto cycle = [&](bool shadow) {
        margins("shown", shadow);
        manager->SetSkinName("Slate (internal)");
        margins("switched to another skin", shadow);
        SetWindowPos(dialog, nullptr, 0, 0, 420, 320, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        margins("sized", shadow);
        manager->SetSkinName("Linen (internal)");
        SetWindowPos(dialog, nullptr, 0, 0, 360, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    cycle(true);
    SetBuiltInExtBorderShadows({}, {});
    manager->SetSkinName("Slate (internal)");
    manager->SetSkinName("Linen (internal)");
    cycle(false);
    SetBuiltInExtBorderShadows(ActiveShadow()->Pixels().Clone(), InactiveShadow()->Pixels().Clone());
}

// A message box without an icon, in a dark skin: its text lies on the
// dialog's own colour (the band behind the text is that colour, not its
// red and blue swapped) and where the system keeps the empty icon there is
// the dialog's background, not a black box.
TEST_F(DialogBorderTest, AMessageBoxsTextAndEmptyIconLieOnTheDialogsColour) {
    manager->SetSkinName("Slate (internal)");
    struct TLooked {
        bool Seen = false;
        COLORREF Client = 0;
        std::vector<std::pair<std::string, COLORREF>> Corners;
    } looked;
    std::function<void(int)> look = [&](int tries) {
        RunLater([&, tries] {
            HWND box = FindWindowA("#32770", "Plain box");
            if (!box || !IsWindowVisible(box)) {
                if (tries > 0) look(tries - 1);
                return;
            }
            kova::test::PumpFor(150);
            const TWindowDC dc(box);
            looked.Seen = true;
            looked.Client = GetPixel(dc.Get(), 1, 1);
            for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                if (!IsWindowVisible(c) || kova::WindowClassName(c) != "Static") continue;
                RECT r{};
                GetWindowRect(c, &r);
                MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
                const bool icon = (GetWindowLongA(c, GWL_STYLE) & 0x1F) == SS_ICON;
                const POINT at = icon ? POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2} : POINT{r.left, r.top};
                looked.Corners.emplace_back(icon ? "the empty icon" : "the text's corner", GetPixel(dc.Get(), at.x, at.y));
            }
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
    };
    look(160);
    ShowMsgBoxAt("Plain box", "A text to read on the dialog", mtCustom, -1, -1, 0, mbOK);
    ASSERT_TRUE(looked.Seen);
    ASSERT_FALSE(looked.Corners.empty());
    for (const auto& [what, colour] : looked.Corners) EXPECT_EQ(colour, looked.Client) << what;
}

TEST_F(DialogBorderTest, ClosingABoxFreesItsBorderWindow) {
    const int windowsBefore = ThreadWindows();
    HWND border = nullptr;
    bool clicked = false;
    std::function<void(int)> find = [&](int tries) {
        RunLater([&, tries] {
            HWND box = FindWindowA("#32770", "Bordered box");
            auto* d = box ? dynamic_cast<TacDialogWnd*>(FindAdapter(box)) : nullptr;
            border = d ? WindowOf(d->BorderForm) : nullptr;
            if (!border || !IsWindowVisible(border)) {
                if (tries > 0) find(tries - 1);
                return;
            }
            const RECT r = WindowRectOf(border);
            const RECT& close = d->CloseButton.Rect;
            clicked = kova::test::MouseClick(
                POINT{r.left + (close.left + close.right) / 2, r.top + (close.top + close.bottom) / 2});
            if (!clicked) PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
    };
    find(160);
    const int answer = ShowMsgBoxAt("Bordered box", "Text of the box", mtInformation, -1, -1, 0, mbOK | mbCancel);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(answer, mrCancel);
    ASSERT_NE(border, nullptr);
    kova::test::PumpMessages();
    EXPECT_FALSE(IsWindow(border));
    EXPECT_EQ(ThreadWindows(), windowsBefore);
}

// A bordered box closed with Cancel fades out through its border window,
// its frame's shadow with it: the window the fade drives is that border
// window, at its place and size, its picture the dialog's whole one with
// the shadow partly transparent, down to alpha 0; it outlives the box and
// goes with the fade.
TEST_F(DialogBorderTest, TheHideAnimationFadesOutTheBorderWindowWithItsShadow) {
    manager->Model().AnimEffects.DialogHide.Active = true;
    manager->Model().AnimEffects.DialogHide.Time = 48;
    manager->Model().AnimEffects.DialogHide.Mode = TacAnimType::atFading;
    HWND border = nullptr;
    HWND box = nullptr;
    RECT borderRect{};
    LayeredRecorder rec;
    std::size_t mark = 0;
    std::function<void(int)> find = [&](int tries) {
        RunLater([&, tries] {
            box = FindWindowA("#32770", "Fading box");
            auto* d = box ? dynamic_cast<TacDialogWnd*>(FindAdapter(box)) : nullptr;
            border = d ? WindowOf(d->BorderForm) : nullptr;
            if (!border || !IsWindowVisible(border)) {
                if (tries > 0) find(tries - 1);
                return;
            }
            borderRect = WindowRectOf(border);
            mark = rec.Calls.size();
            PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
        });
    };
    find(160);
    const int answer = ShowMsgBoxAt("Fading box", "Text of the box", mtInformation, -1, -1, 0, mbOK | mbCancel);
    EXPECT_EQ(answer, mrCancel);
    ASSERT_NE(border, nullptr);
    EXPECT_FALSE(IsWindow(box));
    ASSERT_TRUE(kova::test::WaitUntil([] { return !HideAnimationRunning(); }, 5000));

    std::vector<LayeredCall> fade;
    for (std::size_t i = mark; i < rec.Calls.size(); ++i)
        if (rec.Calls[i].Wnd == border) fade.push_back(std::move(rec.Calls[i]));
    ASSERT_GE(fade.size(), 2u) << "the border window did not fade";
    const LayeredCall& first = fade.front();
    EXPECT_EQ(first.Size.cx, borderRect.right - borderRect.left);
    EXPECT_EQ(first.Size.cy, borderRect.bottom - borderRect.top);
    EXPECT_EQ(first.Alpha, 255);
    ASSERT_EQ(first.Picture.Width(), first.Size.cx);
    // The caption opaque, the shadow at the bottom edge partly transparent.
    EXPECT_EQ(first.Picture.At(first.Size.cx / 2, first.Size.cy / 2) >> 24, 255u);
    EXPECT_LT(first.Picture.At(first.Size.cx / 2, first.Size.cy - 2) >> 24, 255u);
    EXPECT_EQ(fade.back().Alpha, 0);
    EXPECT_FALSE(IsWindow(border)) << "the fading window stayed";
}

}  // namespace kova::skin::test
