// A form's own scroll bars (a form or a frame whose children reach past
// its client area) on a skinned form: drawn from the skin's scroll-bar
// sections on the screen, worked with the real mouse, following a skin
// switch and the system's again once the skin is removed.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "common/displayinput.h"
#include "common/require.h"
#include "common/win32_testing.h"
#include "framework/stdctrls.h"
#include "framework/extctrls.h"
#include "framework/forms.h"
#include "skin/controls/adapters.h"
#include "skin/controls/scrollwnd.h"
#include "skin/core/dc/dcroutines.h"
#include "skin/core/model/internalskins.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinmessage.h"
#include "skin/core/skinservices.h"
#include "skin/core/skinsetup.h"
#include "skin/forms/borderform.h"
#include "skin/forms/frameadapter.h"
#include "skin/forms/provider.h"

namespace kova::skin::test {

namespace {

using kova::test::MouseClick;
using kova::test::MouseDrag;
using kova::test::PumpMessages;
using kova::test::PumpFor;
using kova::test::WaitUntil;

TacScrollWnd* ScrollAdapterOf(HWND wnd) {
    TacMainWnd* a = FindAdapter(wnd);
    return a && a->Is<TacScrollWnd>() ? static_cast<TacScrollWnd*>(a) : nullptr;
}

// The screen's pixels of a rectangle (screen coordinates).
PixelBuffer32 ScreenPixels(const RECT& r) {
    GdiFlush();
    TWindowDC screen(nullptr);
    return ReadDCToBuffer(screen.Get(), r);
}

// What the skin draws for the window's bars, at the window's own place:
// the adapter's painting into a picture of the window.
PixelBuffer32 SkinnedBars(TacScrollWnd& a, HWND wnd, const RECT& screenRect) {
    RECT wr{};
    GetWindowRect(wnd, &wr);
    TBitmap picture(wr.right - wr.left, wr.bottom - wr.top);
    picture.Pixels().Fill(0xFF00FF00u);
    PaintScrollBars(a, wnd, picture.Canvas()->Handle());
    GdiFlush();
    return ReadDCToBuffer(picture.Canvas()->Handle(),
                          RECT{screenRect.left - wr.left, screenRect.top - wr.top, screenRect.right - wr.left,
                               screenRect.bottom - wr.top});
}

// The share of equal pixels (RGB) of two pictures of one size.
double SameShare(const PixelBuffer32& a, const PixelBuffer32& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Width() == 0 || a.Height() == 0) return 0;
    int same = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) same += (a.At(x, y) & 0xFFFFFF) == (b.At(x, y) & 0xFFFFFF);
    return static_cast<double>(same) / (a.Width() * a.Height());
}

RECT VBarRect(TacScrollWnd& a, HWND wnd) {
    RECT r{};
    GetVScrollRect(a, wnd, r);
    return r;
}

// A point on the vertical bar at a place along it (screen coordinates).
POINT OnVBar(const RECT& bar, int along) { return POINT{(bar.left + bar.right) / 2, along}; }

DWORD GdiCount() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }
DWORD UserCount() { return GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS); }

class FormScrollTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        StartSkinUnits({});
        manager = new TsSkinManager(nullptr);
        AddInternalSkins(manager->Model().InternalSkins);
        manager->SetExtendedBorders(GetParam());
        manager->SetSkinName("Linen (internal)");
        form = TCustomForm::Create<TForm>(Application());
        form->SetBorderStyle(bsSizeable);
        form->SetCaption("Scrolling form");
        form->SetBounds(160, 120, 380, 320);
        form->HandleNeeded();
        // One panel in view, one far below: the form scrolls vertically.
        for (int top : {10, 700}) {
            auto* panel = new TPanel(form);
            panel->SetBounds(10, top, 120, 40);
            panel->SetParent(form);
            panels.push_back(panel);
        }
        provider = new TsSkinProvider(form);
        provider->Loaded();
        form->Show();
        SetForegroundWindow(form->Handle());
        PumpMessages();
        ASSERT_TRUE(WaitUntil([&] { return kova::test::PaintedWhole(form->Handle()); }));
        PumpFor(100);
    }
    void TearDown() override {
        form->Free();
        manager->Free();
        PumpMessages();
        ResetSkinServices();
    }
    HWND Wnd() const { return form->Handle(); }
    void Switch(const char* skin) {
        manager->SetSkinName(skin);
        PumpMessages();
        PumpFor(150);
    }
    // The vertical bar as the screen shows it and as the skin draws it.
    void ExpectSkinnedOnScreen(const char* when) {
        SCOPED_TRACE(when);
        TacScrollWnd* a = ScrollAdapterOf(Wnd());
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->VBar && a->VBar->BarVisible);
        const RECT bar = VBarRect(*a, Wnd());
        ASSERT_GT(bar.bottom - bar.top, 60);
        EXPECT_GE(SameShare(ScreenPixels(bar), SkinnedBars(*a, Wnd(), bar)), 0.97);
    }
    TsSkinManager* manager = nullptr;
    TForm* form = nullptr;
    std::vector<TPanel*> panels;
    TsSkinProvider* provider = nullptr;
};

}  // namespace

// The wheel turned at the display over a scroll box whose bars the skin
// draws scrolls the box, over its bare client and over a control in it,
// while the focus is in a control outside it; the form around it stays.
TEST_P(FormScrollTest, TheWheelScrollsAScrollBoxWithSkinnedBars) {
    KOVA_REQUIRE_DISPLAY_INPUT();
    // The scroll box skinned as the main form's are: its bars the skin's.
    manager->ThirdParty.Lists[18] = "TScrollBox";
    manager->UpdateThirdPartyLists();
    auto* box = new TScrollBox(form);
    box->SetBounds(150, 10, 180, 120);
    box->SetParent(form);
    auto* inBox = new TEdit(form);
    inBox->SetBounds(8, 8, 100, 22);
    inBox->SetParent(box);
    auto* below = new TPanel(form);
    below->SetBounds(8, 400, 100, 30);
    below->SetParent(box);
    auto* outside = new TEdit(form);
    outside->SetBounds(10, 60, 100, 22);
    outside->SetParent(form);
    PumpFor(150);
    ASSERT_NE(ScrollAdapterOf(box->Handle()), nullptr) << "the box's bars are not the skin's";
    RECT br{};
    GetWindowRect(box->Handle(), &br);
    RECT er{};
    GetWindowRect(inBox->Handle(), &er);
    const struct {
        const char* where;
        POINT at;
    } places[] = {{"over the box's bare client", POINT{br.left + 140, br.top + 60}},
                  {"over the edit in the box", POINT{(er.left + er.right) / 2, (er.top + er.bottom) / 2}}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        box->ScrollBy(0, box->VertScrollPos());
        PumpFor(50);
        ASSERT_EQ(box->VertScrollPos(), 0);
        outside->SetFocus();
        const int formPos = form->VertScrollPos();
        ASSERT_EQ(kova::test::display::Run(kova::test::display::MoveTo(place.at) + " click 5"), "");
        EXPECT_TRUE(WaitUntil([&] { return box->VertScrollPos() > 0; }, 3000)) << "the box did not scroll";
        EXPECT_EQ(form->VertScrollPos(), formPos) << "the form scrolled";
        // The screen shows the skin's bar at the new place of its thumb.
        PumpFor(100);
        TacScrollWnd* a = ScrollAdapterOf(box->Handle());
        ASSERT_NE(a, nullptr);
        const RECT bar = VBarRect(*a, box->Handle());
        ASSERT_GT(bar.bottom - bar.top, 40);
        EXPECT_GE(SameShare(ScreenPixels(bar), SkinnedBars(*a, box->Handle(), bar)), 0.97);
    }
}

// The bars are the skin's on the screen, and the mouse works them: a click
// on the lower arrow scrolls one line, a drag of the thumb scrolls the
// form as far as the thumb went.
TEST_P(FormScrollTest, TheFormsOwnBarsArePaintedByTheSkinAndWorkWithTheMouse) {
    ASSERT_TRUE(GetWindowLongPtrA(Wnd(), GWL_STYLE) & WS_VSCROLL);
    ASSERT_EQ(provider->FormWndAdapter.get(), ScrollAdapterOf(Wnd()));
    ExpectSkinnedOnScreen("shown");
    ASSERT_EQ(provider->BorderForm != nullptr, GetParam());
    if (provider->BorderForm) {
        // The border window leaves the bar to the form.
        const HWND border = provider->BorderForm->AForm ? provider->BorderForm->AForm->Handle() : nullptr;
        ASSERT_NE(border, nullptr);
        const RECT bar = VBarRect(*provider->FormWndAdapter, Wnd());
        RECT br{};
        GetWindowRect(border, &br);
        TGdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
        ASSERT_NE(GetWindowRgn(border, region.Get()), ERROR);
        const POINT mid{(bar.left + bar.right) / 2 - br.left, (bar.top + bar.bottom) / 2 - br.top};
        EXPECT_FALSE(PtInRegion(region.Get(), mid.x, mid.y));
    }

    TacScrollWnd& a = *provider->FormWndAdapter;
    RECT bar = VBarRect(a, Wnd());
    {
        // The form's picture for its animations shows them as the screen
        // does (in the border window's layout when there is one).
        SCOPED_TRACE("the form's picture");
        const std::unique_ptr<TBitmap> image = provider->MakeFormImage();
        ASSERT_NE(image, nullptr);
        RECT origin{};
        GetWindowRect(provider->BorderForm && provider->BorderForm->AForm ? provider->BorderForm->AForm->Handle() : Wnd(),
                      &origin);
        GdiFlush();
        const RECT inImage{bar.left - origin.left, bar.top - origin.top, bar.right - origin.left, bar.bottom - origin.top};
        ASSERT_LE(inImage.right, image->Width());
        ASSERT_LE(inImage.bottom, image->Height());
        PixelBuffer32 part(inImage.right - inImage.left, inImage.bottom - inImage.top);
        for (int y = 0; y < part.Height(); ++y)
            for (int x = 0; x < part.Width(); ++x) part.At(x, y) = image->Pixels().At(inImage.left + x, inImage.top + y);
        EXPECT_GE(SameShare(part, SkinnedBars(a, Wnd(), bar)), 0.97);
    }
    TBarGeometry g = ScrollBarGeometry(a, 1, bar);
    ASSERT_GT(g.ThumbLen, 0);
    const int panelTop = panels[0]->Top();
    ASSERT_TRUE(MouseClick(OnVBar(bar, g.End - g.Arrow / 2), Wnd()));
    ASSERT_TRUE(WaitUntil([&] { return form->VertScrollPos() > 0; }, 2000));
    PumpFor(100);
    EXPECT_EQ(form->VertScrollPos(), 16) << "one line";
    EXPECT_EQ(panels[0]->Top(), panelTop - 16);
    // The form holds its drawing while the scroll moves its children and
    // paints once after: its drawing is on again and it shows.
    EXPECT_EQ(provider->RedrawLock, 0);
    EXPECT_TRUE(IsWindowVisible(Wnd()));
    ExpectSkinnedOnScreen("after the arrow");

    // The thumb dragged down by a third of the track.
    g = ScrollBarGeometry(a, 1, bar);
    const int before = form->VertScrollPos();
    const int drag = g.Track() / 3;
    ASSERT_TRUE(MouseDrag(OnVBar(bar, g.ThumbStart + g.ThumbLen / 2), 0, drag, 6));
    PumpFor(100);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(Wnd(), SB_VERT, &si);
    const int expected = before + drag * (si.nMax - si.nMin + 1) / g.Track();
    EXPECT_NEAR(form->VertScrollPos(), expected, 16 + (si.nMax + 1) / g.Track() * 2);
    EXPECT_EQ(si.nPos, form->VertScrollPos());
    EXPECT_EQ(panels[0]->Top(), panelTop - form->VertScrollPos());
    ExpectSkinnedOnScreen("after the drag");

    // A click on the track below the thumb scrolls a page.
    g = ScrollBarGeometry(a, 1, bar);
    const int beforePage = form->VertScrollPos();
    if (g.TrackEnd - (g.ThumbStart + g.ThumbLen) > 6) {
        ASSERT_TRUE(MouseClick(OnVBar(bar, (g.ThumbStart + g.ThumbLen + g.TrackEnd) / 2), Wnd()));
        ASSERT_TRUE(WaitUntil([&] { return form->VertScrollPos() > beforePage; }, 2000));
    }

    // A control placed far right later brings the horizontal bar: the
    // skin's too, beside the vertical one.
    auto* wide = new TPanel(form);
    wide->SetBounds(700, 20, 60, 30);
    wide->SetParent(form);
    PumpMessages();
    PumpFor(150);
    ASSERT_TRUE(a.HBar && a.HBar->BarVisible);
    RECT hbar{};
    GetHScrollRect(a, Wnd(), hbar);
    ASSERT_GT(hbar.right - hbar.left, 60);
    EXPECT_GE(SameShare(ScreenPixels(hbar), SkinnedBars(a, Wnd(), hbar)), 0.97);
    ExpectSkinnedOnScreen("with both bars");
}

// A live skin switch repaints the bars with the new skin's sections;
// removing the skin gives the form the system's bars back, which still
// scroll it; the handles stay flat over many switches.
TEST_P(FormScrollTest, TheBarsFollowASkinSwitchAndGoBackToTheSystemsWithoutTheSkin) {
    ExpectSkinnedOnScreen("Linen");
    const RECT bar = VBarRect(*provider->FormWndAdapter, Wnd());
    const PixelBuffer32 linen = ScreenPixels(bar);
    Switch("Slate (internal)");
    ExpectSkinnedOnScreen("Slate");
    EXPECT_LT(SameShare(ScreenPixels(bar), linen), 0.9) << "Slate's bars are not Linen's";
    EXPECT_EQ(provider->FormWndAdapter.get(), ScrollAdapterOf(Wnd()));

    // Handles: flat after the first round.
    Switch("Linen (internal)");
    Switch("Slate (internal)");
    const DWORD gdi = GdiCount(), user = UserCount();
    for (int i = 0; i < 4; ++i) {
        Switch("Linen (internal)");
        Switch("Slate (internal)");
    }
    EXPECT_LE(GdiCount(), gdi + 2);
    EXPECT_LE(UserCount(), user + 2);
    ExpectSkinnedOnScreen("Slate again");
    const PixelBuffer32 slate = ScreenPixels(bar);

    manager->SetActive(false);
    PumpMessages();
    PumpFor(150);
    EXPECT_EQ(provider->FormWndAdapter, nullptr);
    EXPECT_EQ(FindAdapter(Wnd()), nullptr);
    ASSERT_TRUE(GetWindowLongPtrA(Wnd(), GWL_STYLE) & WS_VSCROLL);
    // The system's bar lies where it is told to.
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetScrollBarInfo(Wnd(), OBJID_VSCROLL, &info));
    const RECT sys = info.rcScrollBar;
    EXPECT_EQ(sys.right - sys.left, GetSystemMetrics(SM_CXVSCROLL));
    const PixelBuffer32 plain = ScreenPixels(bar);
    EXPECT_LT(SameShare(plain, slate), 0.5) << "the skin's look is gone";
    // The system's own lower arrow still scrolls the form.
    const int before = form->VertScrollPos();
    // The system tracks its press in a loop of its own: press and release
    // go in one input.
    const POINT arrow{(sys.left + sys.right) / 2, sys.bottom - GetSystemMetrics(SM_CYVSCROLL) / 2};
    ASSERT_TRUE(kova::test::MouseMove(arrow, Wnd()));
    kova::test::WaitOutDoubleClick(arrow);
    ASSERT_TRUE(kova::test::SendMouse({{arrow, kova::test::TMouseAction::Down}, {arrow, kova::test::TMouseAction::Up}}, Wnd()));
    ASSERT_TRUE(WaitUntil([&] { return form->VertScrollPos() > before; }, 2000));

    // And with the skin back, they are the skin's again.
    manager->SetActive(true);
    PumpMessages();
    PumpFor(150);
    ExpectSkinnedOnScreen("skin back");

    // A provider that leaves the frame to the system leaves the bars too.
    provider->SetDrawNonClientArea(false);
    PumpMessages();
    EXPECT_EQ(provider->FormWndAdapter, nullptr);
    EXPECT_EQ(FindAdapter(Wnd()), nullptr);
    provider->SetDrawNonClientArea(true);
    PumpMessages();
    PumpFor(150);
    ExpectSkinnedOnScreen("frame drawn again");
}

INSTANTIATE_TEST_SUITE_P(Borders, FormScrollTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithBorderWindow" : "WithoutBorderWindow");
                         });

namespace {

// A form whose scroll range does not follow its children: no scroll
// adapter of its own.
class TNoScrollForm : public TForm {
public:
    explicit TNoScrollForm(TComponent* owner) : TForm(owner) { autoScroll_ = false; }
};

// Skin changes (applied, refresh) a native child window is told.
int g_skinChangesSeen[2] = {0, 0};
LRESULT CALLBACK CountingChildProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg == SkinCommandMessage) {
        const int code = SkinSubCode(w);
        if (code == scSkinApplied || code == scRefresh) ++g_skinChangesSeen[GetWindowLongPtrA(wnd, GWLP_USERDATA)];
        return 0;
    }
    return DefWindowProcA(wnd, msg, w, l);
}

}  // namespace

// The form's scroll adapter leaves telling the form's children of a skin
// change to the provider: a child of a scrolling form hears of each change
// as often as one of a form without the adapter.
TEST(FormScroll, TheChildrenHearOfEachSkinChangeOnceWithTheFormsScrollAdapter) {
    StartSkinUnits({});
    auto* manager = new TsSkinManager(nullptr);
    AddInternalSkins(manager->Model().InternalSkins);
    manager->SetSkinName("Linen (internal)");
    WNDCLASSA wc{};
    wc.lpfnWndProc = CountingChildProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KovaSkinChangeCounter";
    RegisterClassA(&wc);
    TForm* scrolling = TCustomForm::Create<TForm>(Application());
    TForm* fixed = TCustomForm::Create<TNoScrollForm>(Application());
    int index = 0;
    for (TForm* f : {scrolling, fixed}) {
        f->SetBounds(160 + index * 320, 120, 300, 200);
        f->HandleNeeded();
        const HWND child = CreateWindowExA(0, "KovaSkinChangeCounter", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 30,
                                           f->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
        SetWindowLongPtrA(child, GWLP_USERDATA, index++);
        auto* p = new TsSkinProvider(f);
        p->Loaded();
        f->Show();
    }
    PumpMessages();
    ASSERT_NE(ScrollAdapterOf(scrolling->Handle()), nullptr);
    ASSERT_EQ(ScrollAdapterOf(fixed->Handle()), nullptr);
    g_skinChangesSeen[0] = g_skinChangesSeen[1] = 0;
    manager->SetSkinName("Slate (internal)");
    PumpMessages();
    manager->SetSkinName("Linen (internal)");
    PumpMessages();
    EXPECT_EQ(g_skinChangesSeen[0], g_skinChangesSeen[1]);
    scrolling->Free();
    fixed->Free();
    manager->Free();
    PumpMessages();
    ResetSkinServices();
}

// A frame whose children reach past it gets the skin's bars from its
// adapter: painted by the skin, scrolled by a click on the lower arrow,
// the system's again without the skin.
TEST(FrameScroll, AFramesOwnBarsAreTheSkinsAndScrollTheFrame) {
    StartSkinUnits({});
    auto* manager = new TsSkinManager(nullptr);
    AddInternalSkins(manager->Model().InternalSkins);
    manager->SetSkinName("Linen (internal)");
    TForm* form = TCustomForm::Create<TForm>(Application());
    form->SetBounds(160, 120, 400, 320);
    form->HandleNeeded();
    auto* frame = new TFrame(form);
    frame->SetBounds(20, 20, 220, 180);
    frame->SetParent(form);
    TPanel* first = nullptr;
    for (int top : {8, 400}) {
        auto* panel = new TPanel(frame);
        panel->SetBounds(8, top, 100, 30);
        panel->SetParent(frame);
        if (!first) first = panel;
    }
    auto* provider = new TsSkinProvider(form);
    provider->Loaded();
    form->Show();
    SetForegroundWindow(form->Handle());
    PumpMessages();
    ASSERT_TRUE(WaitUntil([&] { return kova::test::PaintedWhole(form->Handle()); }));
    PumpFor(100);

    TsFrameAdapter* adapter = nullptr;
    for (int i = 0; i < frame->ComponentCount(); ++i)
        if (auto* f = dynamic_cast<TsFrameAdapter*>(frame->Components(i))) adapter = f;
    ASSERT_NE(adapter, nullptr);
    ASSERT_TRUE(GetWindowLongPtrA(frame->Handle(), GWL_STYLE) & WS_VSCROLL);
    ASSERT_NE(adapter->ScrollAdapter, nullptr);
    TacScrollWnd& a = *adapter->ScrollAdapter;
    ASSERT_EQ(ScrollAdapterOf(frame->Handle()), &a);
    const RECT bar = VBarRect(a, frame->Handle());
    EXPECT_GE(SameShare(ScreenPixels(bar), SkinnedBars(a, frame->Handle(), bar)), 0.97);

    const TBarGeometry g = ScrollBarGeometry(a, 1, bar);
    const int top = first->Top();
    ASSERT_TRUE(MouseClick(OnVBar(bar, g.End - g.Arrow / 2), frame->Handle()));
    ASSERT_TRUE(WaitUntil([&] { return frame->VertScrollPos() > 0; }, 2000));
    PumpFor(100);
    EXPECT_EQ(first->Top(), top - frame->VertScrollPos());
    EXPECT_GE(SameShare(ScreenPixels(bar), SkinnedBars(a, frame->Handle(), bar)), 0.97);
    const PixelBuffer32 skinned = ScreenPixels(bar);

    manager->SetActive(false);
    PumpMessages();
    PumpFor(150);
    EXPECT_EQ(adapter->ScrollAdapter, nullptr);
    EXPECT_EQ(FindAdapter(frame->Handle()), nullptr);
    EXPECT_LT(SameShare(ScreenPixels(bar), skinned), 0.5);

    form->Free();
    manager->Free();
    PumpMessages();
    ResetSkinServices();
}

}  // namespace kova::skin::test
