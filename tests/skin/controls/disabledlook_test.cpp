// Disabled controls on a skinned form, read from the screen: an edit, a
// memo and a list box (disabled themselves or through the group box they
// lie in) show their normal look faded once into what lies under them,
// their text in the control's own colour and not in the system's grey; a
// disabled group box keeps its inside, so the labels it holds lie on what
// it shows; a check list shows the skin's check images.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/win32_testing.h"
#include "framework/comctrls.h"
#include "framework/forms.h"
#include "framework/stdctrls.h"
#include "skin/core/model/internalskins.h"
#include "skin/core/paint/portable/maskpaint.h"
#include "skin/core/portable/pixels.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinservices.h"
#include "skin/forms/provider.h"

namespace kova::skin::test {
namespace {

using kova::test::PumpFor;

// A part of the screen (screen coordinates), pixel by pixel.
struct TScreen {
    RECT At{};
    std::vector<COLORREF> Pixels;
    int Width() const { return At.right - At.left; }
    int Height() const { return At.bottom - At.top; }
    COLORREF Pixel(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width() + x)]; }
};

TScreen ReadScreen(RECT r) {
    TScreen s;
    s.At = r;
    const int w = s.Width(), h = s.Height();
    BITMAPINFO bi{};
    bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    BitBlt(dc, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    for (int i = 0; i < w * h; ++i) {
        const std::uint32_t v = static_cast<const std::uint32_t*>(bits)[i];
        s.Pixels.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    }
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return s;
}

// The window as the screen shows it once everything waiting is painted.
TScreen ShownWindow(HWND w) {
    RedrawWindow(GetAncestor(w, GA_ROOT), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(60);
    RECT r{};
    GetWindowRect(w, &r);
    return ReadScreen(r);
}

COLORREF ScreenPixel(POINT p) {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, p.x, p.y) & 0xFFFFFF;
    ReleaseDC(nullptr, screen);
    return c;
}

double Luminance(COLORREF c) {
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(GetRValue(c)) + 0.7152 * lin(GetGValue(c)) + 0.0722 * lin(GetBValue(c));
}

double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour farthest from `back` in the picture: the darkest ink of a
// text on a light background.
COLORREF InkOf(const TScreen& s, COLORREF back) {
    COLORREF ink = back;
    double best = 1;
    for (COLORREF c : s.Pixels)
        if (const double k = Contrast(c, back); k > best) best = k, ink = c;
    return ink;
}

// The commonest colour of the picture: a control's background.
COLORREF Commonest(const TScreen& s) {
    std::vector<COLORREF> sorted = s.Pixels;
    std::sort(sorted.begin(), sorted.end());
    COLORREF best = 0;
    std::size_t most = 0;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        if (j - i > most) most = j - i, best = sorted[i];
        i = j;
    }
    return best;
}

class DisabledLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = new TsSkinManager(nullptr);
        AddInternalSkins(manager->Model().InternalSkins);
        manager->ThirdParty.Lists[0] = "TEdit\nTMemo\nTListBox\nTCheckListBox";
        manager->ThirdParty.Lists[6] = "TGroupBox";
        manager->UpdateThirdPartyLists();
        manager->SetSkinName("Linen (internal)");
        form = TCustomForm::Create<TForm>(Application());
        form->SetBounds(120, 90, 520, 360);
        // The cursor far from every control: none of them is hot.
        EXPECT_TRUE(kova::test::MouseMove(POINT{5, 5}));
    }
    void TearDown() override {
        form->Free();
        manager->Free();
        ResetSkinServices();
    }
    template <class C>
    C* Place(TWinControl* parent, int x, int y, int w, int h) {
        auto* c = new C(form);
        c->SetParent(parent);
        c->SetBounds(x, y, w, h);
        return c;
    }
    void ShowSkinned() {
        form->Show();
        auto* provider = new TsSkinProvider(form);
        provider->Loaded();
        PumpFor(100);
    }
    TsSkinManager* manager = nullptr;
    TForm* form = nullptr;
};

// Disabled, a control's picture is its enabled one with 60 % kept over
// the colour next to it; its text reads at 3:1 at least, where the
// system's grey on the edit's white read 2.4:1.
TEST_F(DisabledLookTest, ADisabledEditMemoOrListIsItsNormalLookFadedOnce) {
    auto* group = Place<TGroupBox>(form, 250, 10, 240, 120);
    group->SetCaption("Group");
    auto* edit = Place<TEdit>(form, 10, 10, 100, 23);
    edit->SetText("WWW 123");
    auto* inGroup = Place<TEdit>(group, 20, 40, 100, 23);
    inGroup->SetText("WWW 123");
    auto* memo = Place<TMemo>(form, 10, 50, 150, 60);
    memo->Lines()->Add("Memo line");
    memo->Lines()->Add("Second");
    auto* list = Place<TListBox>(form, 10, 130, 150, 80);
    for (const char* item : {"Alpha", "Beta", "Gamma"}) list->Items()->Add(item);
    ShowSkinned();
    struct Case {
        const char* what;
        TWinControl* control;
        TWinControl* disabled;  // what is disabled: the control or its group box
    };
    const Case cases[] = {
        {"edit", edit, edit},
        {"edit in a disabled group box", inGroup, group},
        {"memo", memo, memo},
        {"list box", list, list},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND w = c.control->Handle();
        RECT r{};
        GetWindowRect(w, &r);
        // What lies next to the control: its parent's colour.
        const COLORREF under = ScreenPixel(POINT{r.left - 3, (r.top + r.bottom) / 2});
        const TScreen normal = ShownWindow(w);
        c.disabled->SetEnabled(false);
        PumpFor(60);
        ASSERT_FALSE(IsWindowEnabled(w));
        const TScreen faded = ShownWindow(w);
        ASSERT_EQ(faded.Pixels.size(), normal.Pixels.size());
        int off = 0;
        for (int y = 0; y < normal.Height(); ++y)
            for (int x = 0; x < normal.Width(); ++x) {
                const COLORREF n = normal.Pixel(x, y), f = faded.Pixel(x, y);
                auto expect = [&](int nc, int uc) { return nc * kDisabledShare + uc * (1 - kDisabledShare); };
                const bool close = std::abs(GetRValue(f) - expect(GetRValue(n), GetRValue(under))) <= 10 &&
                                  std::abs(GetGValue(f) - expect(GetGValue(n), GetGValue(under))) <= 10 &&
                                  std::abs(GetBValue(f) - expect(GetBValue(n), GetBValue(under))) <= 10;
                off += close ? 0 : 1;
            }
        EXPECT_LE(off, static_cast<int>(normal.Pixels.size()) / 100) << "pixels not the faded normal look";
        // Its text is not the system's grey, and reads.
        ASSERT_GE(Contrast(InkOf(normal, Commonest(normal)), Commonest(normal)), 4.5) << "the text shows";
        const COLORREF back = Commonest(faded);
        const COLORREF ink = InkOf(faded, back);
        EXPECT_NE(ink, GetSysColor(COLOR_GRAYTEXT) & 0xFFFFFF);
        EXPECT_GE(Contrast(ink, back), 3.0);
        c.disabled->SetEnabled(true);
        PumpFor(60);
        const TScreen again = ShownWindow(w);
        EXPECT_EQ(again.Pixels, normal.Pixels) << "enabled again, it looks as before";
    }
}

// A disabled group box fades its caption only: its inside, and the labels
// it holds, stay what they were, so a label shows the box around it.
TEST_F(DisabledLookTest, ADisabledGroupBoxKeepsItsInsideUnderItsLabels) {
    // On a page, as the poker room's pages hold it.
    manager->ThirdParty.Lists[13] = "TPageControl";
    manager->UpdateThirdPartyLists();
    auto* pages = Place<TPageControl>(form, 4, 4, 400, 240);
    auto* sheet = new TTabSheet(form);
    sheet->SetPageControl(pages);
    sheet->SetCaption("Auto-Activate");
    auto* group = Place<TGroupBox>(sheet, 10, 10, 300, 150);
    group->SetCaption("Window Size 2");
    auto* label = new TLabel(form);
    label->SetParent(group);
    label->SetBounds(12, 40, 120, 16);
    label->SetCaption("Client Size:");
    auto* edit = Place<TEdit>(group, 150, 36, 60, 23);
    edit->SetText("0");
    ShowSkinned();
    group->SetEnabled(false);
    PumpFor(60);
    const TScreen box = ShownWindow(group->Handle());
    // Beside the label's text (its right end) and outside the label: the
    // same colour, the box's inside.
    const COLORREF inside = box.Pixel(label->Left() + label->Width() + 4, label->Top() + 6);
    EXPECT_EQ(box.Pixel(label->Left() + label->Width() - 2, label->Top() + 2), inside);
    EXPECT_EQ(box.Pixel(label->Left() + 1, label->Top() + label->Height() - 1), inside);
    EXPECT_EQ(box.Pixel(label->Left() - 3, label->Top() + 6), inside);
    // The inside is the enabled box's.
    group->SetEnabled(true);
    PumpFor(60);
    const TScreen enabled = ShownWindow(group->Handle());
    EXPECT_EQ(enabled.Pixel(label->Left() + label->Width() + 4, label->Top() + 6), inside);
    // The caption is faded: it differs from the enabled one.
    int differing = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 8; x < 90; ++x) differing += enabled.Pixel(x, y) != box.Pixel(x, y);
    EXPECT_GT(differing, 10);
}

// A check list's boxes are the skin's small check images on the row's
// colour, not the system's white boxes.
TEST_F(DisabledLookTest, ACheckListShowsTheSkinsCheckImages) {
    manager->SetSkinName("Slate (internal)");
    auto* list = Place<TCheckListBox>(form, 10, 10, 200, 90);
    for (const char* item : {"Auto Time Bank", "Auto Info Tab", "Betpot"}) list->Items()->Add(item);
    list->SetChecked(1, true);
    ShowSkinned();
    const TsSkinModel& skin = manager->Model();
    const TScreen shown = ShownWindow(list->Handle());
    RECT client{};
    GetClientRect(list->Handle(), &client);
    POINT origin{0, 0};
    ClientToScreen(list->Handle(), &origin);
    const int ox = origin.x - shown.At.left, oy = origin.y - shown.At.top;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        RECT item{};
        SendMessageA(list->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        const bool checked = i == 1;
        const int index = checked ? skin.ConstData().SmallBoxChecked : skin.ConstData().SmallBoxUnchecked;
        ASSERT_TRUE(skin.MaskIndexValid(index));
        const TsMaskData& mask = skin.Masks()[static_cast<std::size_t>(index)];
        const int gw = ImageWidthOfMask(mask), gh = ImageHeightOfMask(mask);
        const RECT box = TCheckListBox::CheckRect(item);
        const int x0 = box.left + (box.right - box.left - gw) / 2;
        const int y0 = item.top + (item.bottom - item.top - gh) / 2;
        // The image drawn on the row's colour, as the screen must show it.
        const COLORREF row = shown.Pixel(ox + item.right - 3, oy + item.top + 1);
        Bitmap32 expect(gw, gh);
        expect.Fill(0xFF000000u | (static_cast<std::uint32_t>(GetRValue(row)) << 16) |
                    (static_cast<std::uint32_t>(GetGValue(row)) << 8) | GetBValue(row));
        TsParentImageInfo bg;
        bg.Bmp = &expect;
        bg.Ready = true;
        DrawMaskState(expect, TPoint{0, 0}, 0, 1, mask, bg);
        int off = 0;
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                const std::uint32_t e = expect.At(x, y);
                const COLORREF s = shown.Pixel(ox + x0 + x, oy + y0 + y);
                off += RGB((e >> 16) & 0xFF, (e >> 8) & 0xFF, e & 0xFF) != s;
            }
        EXPECT_EQ(off, 0) << "the check image differs in " << off << " pixels";
        // No white box of the system's left beside it.
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                ASSERT_NE(shown.Pixel(ox + x, oy + y), RGB(255, 255, 255)) << x << "," << y;
    }
}

}  // namespace
}  // namespace kova::skin::test
