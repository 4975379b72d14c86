// The edit adapter on a skinned form, read from the screen: printed with
// WM_PRINT (what a form's snapshot for its animations, the border window
// and the look check read) an edit, a memo and a list box give the picture
// the screen shows, frame, text and skinned bars included; and the rules by
// which an adapted window gives up or keeps the system's visual styles,
// on windows the system themes, with what they show read from the screen.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/win32_testing.h"
#include "framework/forms.h"
#include "framework/portable/props.h"
#include "framework/stdctrls.h"
#include "skin/controls/editwnd.h"
#include "skin/controls/listwnd.h"
#include "skin/core/model/internalskins.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinmessage.h"
#include "skin/core/skinservices.h"
#include "skin/core/vclutils.h"
#include "skin/forms/provider.h"

namespace kova::skin::test {

// A list view that decides about visual styles itself: it publishes
// "UseXPThemes".
class TXPThemedView : public TWinControl {
    KOVA_CLASS_PROPS(TXPThemedView, TWinControl)
public:
    using TWinControl::TWinControl;
    bool UseXPThemes() const { return useXPThemes_; }
    void SetUseXPThemes(bool v) { useXPThemes_ = v; }

protected:
    void CreateParams(TCreateParams& p) override {
        TWinControl::CreateParams(p);
        CreateSubClass(p, WC_LISTVIEWA);
        p.Style |= LVS_REPORT;
        p.ExStyle |= WS_EX_CLIENTEDGE;
    }

private:
    static void DefineProps(TPropList& L) {
        L.For<TXPThemedView>().Bool("UseXPThemes", &TXPThemedView::UseXPThemes, &TXPThemedView::SetUseXPThemes);
    }
    bool useXPThemes_ = true;
};

// The same list view without the property.
class TPlainView : public TWinControl {
    KOVA_CLASS(TPlainView, TWinControl)
public:
    using TWinControl::TWinControl;

protected:
    void CreateParams(TCreateParams& p) override {
        TWinControl::CreateParams(p);
        CreateSubClass(p, WC_LISTVIEWA);
        p.Style |= LVS_REPORT;
        p.ExStyle |= WS_EX_CLIENTEDGE;
    }
};

namespace {

using kova::test::PumpFor;

// The theme the system gave a window (null for none), from uxtheme as
// the program finds it at run time.
void* WindowTheme(HWND w) {
    using Fn = void*(WINAPI*)(HWND);
    static const Fn get = [] {
        HMODULE ux = LoadLibraryA("uxtheme.dll");
        return ux ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(ux, "GetWindowTheme"))) : nullptr;
    }();
    return get ? get(w) : nullptr;
}

// A window's picture, pixel by pixel (0xRRGGBB as COLORREF).
struct TPicture {
    int W = 0, H = 0;
    std::vector<COLORREF> Pixels;
    COLORREF At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * W + x)]; }
};

TPicture ReadDC(HDC from, int x0, int y0, int w, int h) {
    TPicture p;
    p.W = w;
    p.H = h;
    BITMAPINFO bi{};
    bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(from);
    HBITMAP bmp = CreateDIBSection(from, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    BitBlt(dc, 0, 0, w, h, from, x0, y0, SRCCOPY);
    GdiFlush();
    for (int i = 0; i < w * h; ++i) {
        const std::uint32_t v = static_cast<const std::uint32_t*>(bits)[i];
        p.Pixels.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    }
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    return p;
}

// The screen in r (screen coordinates) once everything waiting is painted.
TPicture Screen(const RECT& r) {
    PumpFor(80);
    HDC screen = GetDC(nullptr);
    TPicture p = ReadDC(screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
    ReleaseDC(nullptr, screen);
    return p;
}

constexpr COLORREF kUnpainted = RGB(255, 0, 255);

// A memory DC of w x h filled with the unpainted colour, read after `print`
// drew into it.
TPicture Printed(int w, int h, const std::function<void(HDC)>& print) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    HBRUSH brush = CreateSolidBrush(kUnpainted);
    const RECT all{0, 0, w, h};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    print(dc);
    TPicture p = ReadDC(dc, 0, 0, w, h);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    return p;
}

// Where two pictures of the same size differ: "" when nowhere, else the
// count and the first place.
std::string Differences(const TPicture& shown, const TPicture& printed, const RECT& inside) {
    int count = 0;
    std::ostringstream first;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x) {
            if (shown.At(x, y) == printed.At(x, y)) continue;
            if (count++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, " first at (%d, %d): screen %06lX, printed %06lX", x, y,
                              static_cast<unsigned long>(shown.At(x, y)), static_cast<unsigned long>(printed.At(x, y)));
                first << text;
            }
        }
    if (!count) return "";
    return std::to_string(count) + " pixels differ;" + first.str();
}

int Count(const TPicture& p, COLORREF c) {
    int n = 0;
    for (COLORREF v : p.Pixels) n += v == c;
    return n;
}

class EditPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = new TsSkinManager(nullptr);
        AddInternalSkins(manager->Model().InternalSkins);
        manager->ThirdParty.Lists[0] = "TEdit\nTMemo\nTListBox\nTXPThemedView\nTPlainView";
        manager->UpdateThirdPartyLists();
        form = TCustomForm::Create<TForm>(Application());
        form->SetBounds(120, 90, 560, 400);
        // The cursor far from every control: none of them is hot.
        EXPECT_TRUE(kova::test::MouseMove(POINT{5, 5}));
    }
    void TearDown() override {
        form->Free();
        manager->Free();
        ResetSkinServices();
    }
    template <class C>
    C* Place(int x, int y, int w, int h) {
        auto* c = new C(form);
        c->SetParent(form);
        c->SetBounds(x, y, w, h);
        return c;
    }
    void ShowSkinned(const char* skin) {
        manager->SetSkinName(skin);
        form->Show();
        auto* provider = new TsSkinProvider(form);
        provider->Loaded();
        PumpFor(150);
    }
    TsSkinManager* manager = nullptr;
    TForm* form = nullptr;
};

// An edit, a memo scrolled both ways, a list box with a selected item, an
// empty one and a disabled edit: WM_PRINT of each, and the form's picture
// printed window by window as its snapshots take it, show what the screen
// shows, pixel for pixel, and leave nothing unpainted.
TEST_F(EditPrintTest, AnEditMemoOrListPrintsThePictureTheScreenShows) {
    for (const char* skin : {"Linen (internal)", "Slate (internal)"}) {
        SCOPED_TRACE(skin);
        auto* button = Place<TButton>(430, 330, 100, 25);
        button->SetCaption("Focus");
        auto* edit = Place<TEdit>(10, 10, 160, 23);
        edit->SetText("Edit text 123");
        auto* disabled = Place<TEdit>(10, 45, 160, 23);
        disabled->SetText("Disabled 456");
        disabled->SetEnabled(false);
        auto* memo = Place<TMemo>(190, 10, 200, 150);
        memo->SetScrollBars(ssBoth);
        memo->SetWordWrap(false);
        for (int i = 1; i <= 30; ++i)
            memo->Lines()->Add("Memo line " + std::to_string(i) + " that runs on well past the memo's right edge");
        auto* list = Place<TListBox>(10, 180, 170, 120);
        for (int i = 1; i <= 25; ++i) list->Items()->Add("Item " + std::to_string(i));
        auto* empty = Place<TListBox>(200, 180, 120, 80);
        ShowSkinned(skin);
        // Nothing focused shows a caret: the screen would show it, no
        // print does.
        button->SetFocus();
        list->SetItemIndex(3);
        // The memo scrolled down and right: both thumbs off their start.
        SendMessageA(memo->Handle(), EM_LINESCROLL, 12, 9);
        RedrawWindow(form->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(120);
        RECT formRect{};
        GetWindowRect(form->Handle(), &formRect);
        const auto formPicture = [&] {
            return Printed(formRect.right - formRect.left, formRect.bottom - formRect.top,
                           [&](HDC dc) { PrintWindowTree(form->Handle(), dc); });
        };
        const TPicture snapshot = formPicture();
        // An animation takes its picture while it keeps the screen from
        // being painted.
        TPicture animated;
        {
            TFormAnimatingScope animating;
            animated = formPicture();
        }
        struct Case {
            const char* what;
            TWinControl* control;
        };
        for (const Case& c : {Case{"edit", edit}, Case{"disabled edit", disabled}, Case{"memo", memo},
                              Case{"list box", list}, Case{"empty list box", empty}}) {
            SCOPED_TRACE(c.what);
            const HWND w = c.control->Handle();
            ASSERT_NE(FindAdapter(w), nullptr);
            RECT r{};
            GetWindowRect(w, &r);
            const TPicture shown = Screen(r);
            const TPicture printed = Printed(shown.W, shown.H, [&](HDC dc) {
                SendMessageA(w, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
            });
            const RECT all{0, 0, shown.W, shown.H};
            EXPECT_EQ(Count(printed, kUnpainted), 0);
            EXPECT_EQ(Differences(shown, printed, all), "");
            // The same window in the form's snapshot.
            for (const TPicture* whole : {&snapshot, static_cast<const TPicture*>(&animated)}) {
                TPicture inForm;
                inForm.W = shown.W;
                inForm.H = shown.H;
                for (int y = 0; y < shown.H; ++y)
                    for (int x = 0; x < shown.W; ++x)
                        inForm.Pixels.push_back(whole->At(r.left - formRect.left + x, r.top - formRect.top + y));
                EXPECT_EQ(Differences(shown, inForm, all), "")
                    << (whole == &animated ? "in the form's picture for an animation" : "in the form's snapshot");
            }
        }
        form->Free();
        form = TCustomForm::Create<TForm>(Application());
        form->SetBounds(120, 90, 560, 400);
        PumpFor(50);
    }
}

// The system's comctl32 controls of version 6 (edits and list boxes are
// themed only there) made under an activation context of this test.
class TCommonControls6 {
public:
    TCommonControls6() {
        char dir[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, dir);
        path_ = std::string(dir) + "kova_editprint_cc6.manifest";
        std::ofstream(path_) << R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
<dependency><dependentAssembly><assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls"
 version="6.0.0.0" processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/></dependentAssembly></dependency>
</assembly>)";
        ACTCTXA ac{};
        ac.cbSize = sizeof ac;
        ac.lpSource = path_.c_str();
        context_ = CreateActCtxA(&ac);
        if (context_ != INVALID_HANDLE_VALUE) active_ = ActivateActCtx(context_, &cookie_) != FALSE;
    }
    ~TCommonControls6() {
        if (active_) DeactivateActCtx(0, cookie_);
        if (context_ != INVALID_HANDLE_VALUE) ReleaseActCtx(context_);
        DeleteFileA(path_.c_str());
    }
    bool Active() const { return active_; }

private:
    std::string path_;
    HANDLE context_ = INVALID_HANDLE_VALUE;
    ULONG_PTR cookie_ = 0;
    bool active_ = false;
};

// A window's frame on the screen against the skin's: its border against
// its record's cache, its bars against the skinned bars painted alone. ""
// when they agree.
std::string FrameAgainstSkin(HWND w, TacScrollWnd& a) {
    RECT r{};
    GetWindowRect(w, &r);
    const TPicture shown = Screen(r);
    TsCommonData& data = *a.CommonData;
    if (!data.CacheBmp) return "no cache";
    const TPicture cache = ReadDC(data.CacheBmp->Canvas()->Handle(), 0, 0, shown.W, shown.H);
    const TPicture bars = Printed(shown.W, shown.H, [&](HDC dc) { PaintScrollBars(a, w, dc); });
    int border = 0, bar = 0, barPixels = 0;
    for (int y = 0; y < shown.H; ++y)
        for (int x = 0; x < shown.W; ++x) {
            if (bars.At(x, y) != kUnpainted) {
                ++barPixels;
                bar += shown.At(x, y) != bars.At(x, y);
                continue;
            }
            const bool inBorder =
                x < a.InsetLeft || x >= shown.W - a.InsetRight || y < a.InsetTop || y >= shown.H - a.InsetBottom;
            if (inBorder) border += shown.At(x, y) != cache.At(x, y);
        }
    std::string says;
    if (a.InsetLeft <= 0 || a.InsetTop <= 0) says += "no border; ";
    if (border) says += std::to_string(border) + " border pixels differ from the skin's; ";
    if (bar) says += std::to_string(bar) + " of " + std::to_string(barPixels) + " bar pixels differ from the skin's; ";
    return says;
}

// Native windows the system themes (an edit and a list box of version 6,
// a tree view) lose their visual styles while adapted and get them back
// after; a list view keeps them; each shows the skin's frame on the
// screen, focused and under the mouse as well (where a themed edit draws
// its own frame anew).
TEST_F(EditPrintTest, AThemedNativeWindowShowsTheSkinsFrameAndItsThemeComesBackAfter) {
    TCommonControls6 cc6;
    ASSERT_TRUE(cc6.Active());
    ShowSkinned("Linen (internal)");
    struct Case {
        const char* cls;
        DWORD style;
        bool keepsTheme;
        bool listView;
    };
    const Case cases[] = {
        {"Edit", ES_MULTILINE | WS_VSCROLL, false, false},
        {"ListBox", WS_VSCROLL | LBS_NOTIFY, false, false},
        {WC_TREEVIEWA, 0, false, false},
        // From major version 6 on a list view's header and items follow
        // the system's theme.
        {WC_LISTVIEWA, LVS_REPORT, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        const HWND w = CreateWindowExA(WS_EX_CLIENTEDGE, c.cls, "Themed text", WS_CHILD | WS_VISIBLE | WS_TABSTOP | c.style,
                                       20, 20, 220, 140, form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(w, nullptr);
        if (!strcmp(c.cls, "ListBox"))
            for (int i = 0; i < 20; ++i) SendMessageA(w, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Row"));
        // The system themes it to begin with.
        ASSERT_NE(WindowTheme(w), nullptr);
        std::unique_ptr<TacMainWnd> a = c.listView ? CreateListViewAdapter(w, nullptr, manager, "EDIT")
                                                   : std::unique_ptr<TacMainWnd>(CreateAdapter<TacEditWnd>(
                                                         w, nullptr, manager, "EDIT"));
        ASSERT_FALSE(a->Detached);
        EXPECT_EQ(WindowTheme(w) != nullptr, c.keepsTheme);
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        EXPECT_EQ(FrameAgainstSkin(w, static_cast<TacScrollWnd&>(*a)), "");
        SetFocus(w);
        PumpFor(60);
        RECT r{};
        GetWindowRect(w, &r);
        EXPECT_TRUE(kova::test::MouseMove(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
        PumpFor(100);
        EXPECT_EQ(FrameAgainstSkin(w, static_cast<TacScrollWnd&>(*a)), "") << "focused, under the mouse";
        EXPECT_TRUE(kova::test::MouseMove(POINT{5, 5}));
        a.reset();
        EXPECT_NE(WindowTheme(w), nullptr) << "the theme back without the adapter";
        DestroyWindow(w);
    }
}

// A memo the program fills and scrolls (a log that grows) shows its bars
// where it stands once it is painted, with no frame repaint asked for.
TEST_F(EditPrintTest, AMemoTheProgramFillsAndScrollsShowsItsBarsWhereItStands) {
    auto* memo = Place<TMemo>(10, 10, 260, 140);
    memo->SetScrollBars(ssVertical);
    ShowSkinned("Linen (internal)");
    auto* a = dynamic_cast<TacEditWnd*>(FindAdapter(memo->Handle()));
    ASSERT_NE(a, nullptr);
    const HWND w = memo->Handle();
    std::string text;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 15; ++i) text += "Log line " + std::to_string(round) + "." + std::to_string(i) + "\r\n";
        SetWindowTextA(w, text.c_str());
        SendMessageA(w, EM_LINESCROLL, 0, 12 * round);
        PumpFor(80);
        SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(w, SB_VERT, &si);
        ASSERT_GT(si.nPos, 0);
        EXPECT_EQ(FrameAgainstSkin(w, *a), "");
    }
}

// On a skinned form, a control that publishes "UseXPThemes" keeps the
// system's theme and still shows the skin's frame; the same control
// without it gives the theme up while skinned.
TEST_F(EditPrintTest, AControlThatDecidesAboutThemesItselfKeepsItsTheme) {
    auto* own = Place<TXPThemedView>(10, 10, 220, 140);
    auto* plain = Place<TPlainView>(250, 10, 220, 140);
    form->Show();
    PumpFor(50);
    ASSERT_NE(WindowTheme(own->Handle()), nullptr);
    ASSERT_NE(WindowTheme(plain->Handle()), nullptr);
    ShowSkinned("Linen (internal)");
    auto* ownAdapter = dynamic_cast<TacEditWnd*>(FindAdapter(own->Handle()));
    auto* plainAdapter = dynamic_cast<TacEditWnd*>(FindAdapter(plain->Handle()));
    ASSERT_NE(ownAdapter, nullptr);
    ASSERT_NE(plainAdapter, nullptr);
    EXPECT_NE(WindowTheme(own->Handle()), nullptr);
    EXPECT_EQ(WindowTheme(plain->Handle()), nullptr);
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(FrameAgainstSkin(own->Handle(), *ownAdapter), "");
    EXPECT_EQ(FrameAgainstSkin(plain->Handle(), *plainAdapter), "");
    manager->SetActive(false);
    PumpFor(80);
    EXPECT_EQ(FindAdapter(plain->Handle()), nullptr);
    EXPECT_NE(WindowTheme(own->Handle()), nullptr);
    EXPECT_NE(WindowTheme(plain->Handle()), nullptr) << "the theme back with the skin gone";
}

}  // namespace
}  // namespace kova::skin::test
