// What a user reads on a skinned form, taken from the screen: the labels
// on a panel, the selected items of lists and grids in the skin's
// selection colours, a grid's body in the skin's colours, the controls in
// a group box following a switch to another skin, and disabled captions
// that can still be read. One form read from its description, skinned by
// its provider through a manager read from the program's lists.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/win32_testing.h"
#include "framework/extctrls.h"
#include "framework/forms.h"
#include "framework/grids.h"
#include "framework/portable/formtext.h"
#include "framework/stdctrls.h"
#include "skin/controls/adapters.h"
#include "skin/core/model/internalskins.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinservices.h"
#include "skin/forms/provider.h"

namespace kova::skin::test {
namespace {

using kova::test::PumpFor;
using kova::test::PumpMessages;

constexpr const char* kLinen = "Linen (internal)";
constexpr const char* kSlate = "Slate (internal)";

constexpr const char* kManagerText =
    "object Root: TComponent\n"
    "  object sSkinManager1: TsSkinManager\n"
    "    ThirdParty.ThirdEdits = 'TEdit'#13#10'TMemo'#13#10'TListBox'#13#10'TCheckListBox'#13#10\n"
    "    ThirdParty.ThirdButtons = 'TButton'#13#10\n"
    "    ThirdParty.ThirdGroupBoxes = 'TGroupBox'#13#10\n"
    "    ThirdParty.ThirdComboBoxes = 'TComboBox'#13#10\n"
    "    ThirdParty.ThirdGrids = 'TStringGrid'#13#10\n"
    "    ThirdParty.ThirdPanels = 'TPanel'#13#10\n"
    "  end\n"
    "end\n";

constexpr const char* kFormText =
    "object LookForm: TForm\n"
    "  Left = 60\n"
    "  Top = 60\n"
    "  Width = 620\n"
    "  Height = 420\n"
    "  Caption = 'Look'\n"
    "  object Panel1: TPanel\n"
    "    Left = 10\n    Top = 10\n    Width = 160\n    Height = 60\n"
    "    object PanelLabel: TLabel\n"
    "      Left = 6\n      Top = 20\n      Width = 60\n      Height = 14\n"
    "      AutoSize = False\n"
    "      Caption = 'Stack:'\n"
    "    end\n"
    "  end\n"
    "  object ListBox1: TListBox\n"
    "    Left = 10\n    Top = 80\n    Width = 160\n    Height = 80\n"
    "  end\n"
    "  object CheckList1: TCheckListBox\n"
    "    Left = 10\n    Top = 170\n    Width = 160\n    Height = 80\n"
    "  end\n"
    "  object Grid1: TStringGrid\n"
    "    Left = 190\n    Top = 10\n    Width = 220\n    Height = 110\n"
    "    ColCount = 3\n    RowCount = 3\n"
    "  end\n"
    "  object GroupBox1: TGroupBox\n"
    "    Left = 190\n    Top = 130\n    Width = 220\n    Height = 110\n"
    "    Caption = 'Group'\n"
    "    object GroupEdit: TEdit\n"
    "      Left = 10\n      Top = 24\n      Width = 120\n      Height = 21\n"
    "      Text = '20'\n"
    "    end\n"
    "    object GroupCombo: TComboBox\n"
    "      Left = 10\n      Top = 56\n      Width = 120\n      Height = 21\n"
    "      Style = csDropDown\n"
    "    end\n"
    "  end\n"
    "  object StopBtn: TButton\n"
    "    Left = 430\n    Top = 10\n    Width = 90\n    Height = 25\n"
    "    Caption = 'Stop'\n"
    "    Enabled = False\n"
    "  end\n"
    "  object DisabledBox: TGroupBox\n"
    "    Left = 430\n    Top = 50\n    Width = 160\n    Height = 60\n"
    "    Caption = 'Window Size 2'\n"
    "    Enabled = False\n"
    "  end\n"
    "  object sSkinProvider1: TsSkinProvider\n"
    "  end\n"
    "end\n";

// The WCAG 2 contrast ratio of two colours.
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

std::string Hex(COLORREF c) {
    char s[16];
    snprintf(s, sizeof s, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return s;
}

// What the screen shows of a window (its window rectangle).
class TOnScreen {
public:
    explicit TOnScreen(HWND wnd) {
        GetWindowRect(wnd, &rect_);
        const int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
        pixels_.resize(static_cast<std::size_t>(std::max(w, 0) * std::max(h, 0)));
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bmp);
        BitBlt(dc, 0, 0, w, h, screen, rect_.left, rect_.top, SRCCOPY);
        GdiFlush();
        const auto* p = static_cast<const std::uint32_t*>(bits);
        for (std::size_t i = 0; i < pixels_.size(); ++i)
            pixels_[i] = RGB((p[i] >> 16) & 255, (p[i] >> 8) & 255, p[i] & 255);
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        width_ = w;
    }
    COLORREF At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    // The pixel of r whose contrast against `back` is the highest.
    COLORREF Ink(const RECT& r, COLORREF back) const {
        COLORREF best = back;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (Contrast(At(x, y), back) > Contrast(best, back)) best = At(x, y);
        return best;
    }

private:
    RECT rect_{};
    int width_ = 0;
    std::vector<COLORREF> pixels_;
};

// The client rectangle of a control in its window's coordinates.
RECT ClientInWindow(HWND wnd) {
    RECT c{}, w{};
    GetClientRect(wnd, &c);
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&c), 2);
    GetWindowRect(wnd, &w);
    OffsetRect(&c, -w.left, -w.top);
    return c;
}

COLORREF Rgb(const TsSkinModel& skin, TsColor c) { return kova::ColorToRGB(static_cast<kova::TColor>(skin.ColorToRGB(c))); }

class SkinnedLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSkinManagerClass();
        RegisterFrameworkClasses();
        RegisterSkinProviderClass();
        ASSERT_TRUE(ReadComponentText(&root_, kManagerText, TFormReadMode::Strict).empty());
        manager_ = dynamic_cast<TsSkinManager*>(root_.FindComponent("sSkinManager1"));
        ASSERT_NE(manager_, nullptr);
        AddInternalSkins(manager_->Model().InternalSkins);
        manager_->SetSkinName(kLinen);
        ASSERT_TRUE(manager_->Model().SkinData().Active);
        kova::test::MouseMove(POINT{5, 5});
        form_ = TCustomForm::Create<TForm>(Application());
        ASSERT_TRUE(ReadComponentText(form_, kFormText, TFormReadMode::Strict).empty());
        for (const char* item : {"one", "two", "three"}) {
            Get<TListBox>("ListBox1")->Items()->Add(item);
            Get<TCheckListBox>("CheckList1")->Items()->Add(item);
            Get<TComboBox>("GroupCombo")->Items()->Add(item);
        }
        Get<TListBox>("ListBox1")->SetItemIndex(0);
        Get<TCheckListBox>("CheckList1")->SetItemIndex(0);
        Get<TComboBox>("GroupCombo")->SetItemIndex(0);
        auto* grid = Get<TStringGrid>("Grid1");
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) grid->SetCells(c, r, c == 0 || r == 0 ? "Head" : "7");
        form_->Show();
        SetForegroundWindow(form_->Handle());
        Settle();
    }
    void TearDown() override {
        if (form_) form_->Free();
        ResetSkinServices();
    }

    template <class T>
    T* Get(const char* name) const {
        auto* c = dynamic_cast<T*>(form_->FindComponent(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    HWND Wnd(const char* name) const { return Get<TWinControl>(name)->Handle(); }
    void Settle() const {
        PumpMessages();
        RedrawWindow(form_->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(80);
    }
    const TsSkinModel& Skin() const { return manager_->Model(); }
    COLORREF Selection() const { return Rgb(Skin(), Skin().SelectionColor(true)); }
    COLORREF SectionColour(const char* name) const {
        const int i = Skin().IndexOfSection(name);
        return i < 0 ? CLR_INVALID : Rgb(Skin(), Skin().Sections()[static_cast<std::size_t>(i)].Props[0].Color);
    }

    TComponent root_{nullptr};
    TsSkinManager* manager_ = nullptr;
    TForm* form_ = nullptr;
};

// The panel adapter paints the panel and, as the panel's own paint did,
// the labels on it: the caption's ink stands out from the panel.
TEST_F(SkinnedLookTest, ALabelOnASkinnedPanelIsPainted) {
    for (const char* skin : {kLinen, kSlate}) {
        SCOPED_TRACE(skin);
        manager_->SetSkinName(skin);
        Settle();
        HWND panel = Wnd("Panel1");
        ASSERT_NE(FindAdapter(panel), nullptr);
        const TOnScreen shot(panel);
        const RECT client = ClientInWindow(panel);
        const COLORREF back = shot.At(client.left + 120, client.top + 26);
        const RECT label{client.left + 6, client.top + 20, client.left + 66, client.top + 34};
        const COLORREF ink = shot.Ink(label, back);
        EXPECT_GE(Contrast(ink, back), 4.5) << Hex(ink) << " on " << Hex(back);
    }
}

// A panel's label comes back through the panel's own paint, not only when
// the whole form is redrawn: when the label's caption grows at run time
// (the label asks its panel to repaint its place) and when a stale picture
// over it is uncovered (the system asks the panel to repaint that part).
TEST_F(SkinnedLookTest, APanelRepaintsItsLabelOnItsOwnPaint) {
    enum class Cause { CaptionGrows, Uncovered };
    for (const Cause cause : {Cause::CaptionGrows, Cause::Uncovered}) {
        for (const char* skin : {kLinen, kSlate}) {
            SCOPED_TRACE(skin);
            SCOPED_TRACE(cause == Cause::CaptionGrows ? "caption grows" : "uncovered");
            manager_->SetSkinName(skin);
            auto* label = Get<TLabel>("PanelLabel");
            label->SetCaption("Stack:");
            Settle();
            HWND panel = Wnd("Panel1");
            const RECT client = ClientInWindow(panel);
            const COLORREF back = TOnScreen(panel).At(client.left + 120, client.top + 26);
            // The right part of the label's place: empty under "Stack:",
            // inked under the longer caption.
            const RECT tail{client.left + 44, client.top + 20, client.left + 66, client.top + 34};
            const COLORREF stale = RGB(255, 0, 255);
            if (cause == Cause::CaptionGrows) {
                label->SetCaption("Stack: 8888");
            } else {
                label->SetCaption("Stack: 8888");
                Settle();
                // The label's place on the screen overwritten, then handed
                // back to the panel alone, without an erase request.
                RECT onScreen{};
                GetWindowRect(panel, &onScreen);
                HDC screen = GetDC(nullptr);
                HBRUSH brush = CreateSolidBrush(stale);
                const RECT place{onScreen.left + client.left + 6, onScreen.top + client.top + 20,
                                 onScreen.left + client.left + 66, onScreen.top + client.top + 34};
                FillRect(screen, &place, brush);
                DeleteObject(brush);
                ReleaseDC(nullptr, screen);
                RECT inClient{6, 20, 66, 34};
                InvalidateRect(panel, &inClient, FALSE);
            }
            PumpFor(80);
            const TOnScreen shot(panel);
            for (int y = tail.top; y < tail.bottom; ++y)
                for (int x = client.left + 6; x < tail.right; ++x)
                    ASSERT_NE(Hex(shot.At(x, y)), Hex(stale)) << x << "," << y;
            const COLORREF ink = shot.Ink(tail, back);
            EXPECT_GE(Contrast(ink, back), 4.5) << Hex(ink) << " on " << Hex(back);
        }
    }
}

// The selected item of a list box (drawn by the system), of a check list
// box and the selected cell of a grid (drawn by the framework) show the
// skin's selection colour, also after the user picks another item.
TEST_F(SkinnedLookTest, SelectedItemsShowTheSkinsSelectionColours) {
    for (const char* skin : {kLinen, kSlate}) {
        SCOPED_TRACE(skin);
        manager_->SetSkinName(skin);
        Settle();
        const COLORREF selection = Selection();
        ASSERT_NE(selection, GetSysColor(COLOR_HIGHLIGHT));
        for (const char* name : {"ListBox1", "CheckList1"}) {
            SCOPED_TRACE(name);
            HWND list = Wnd(name);
            RECT item{};
            SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
            const RECT client = ClientInWindow(list);
            const TOnScreen shot(list);
            // The right end of the item: no text there.
            const COLORREF at = shot.At(client.left + item.right - 4, client.top + (item.top + item.bottom) / 2);
            EXPECT_EQ(Hex(at), Hex(selection));
            const COLORREF ink = shot.Ink(RECT{client.left + item.left, client.top + item.top,
                                               client.left + item.right - 8, client.top + item.bottom},
                                          selection);
            EXPECT_NE(ink, selection) << "no text on the selected item";
        }
        HWND grid = Wnd("Grid1");
        const RECT cell = Get<TStringGrid>("Grid1")->CellRect(1, 1);
        const RECT client = ClientInWindow(grid);
        EXPECT_EQ(Hex(TOnScreen(grid).At(client.left + cell.right - 4, client.top + (cell.top + cell.bottom) / 2)),
                  Hex(selection));
    }
    // A click on the second item: it shows selected in the skin's colour,
    // the first one no longer.
    HWND list = Wnd("ListBox1");
    RECT second{};
    SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    POINT at{second.right - 10, (second.top + second.bottom) / 2};
    ClientToScreen(list, &at);
    ASSERT_TRUE(kova::test::MouseClick(at));
    PumpFor(80);
    ASSERT_EQ(Get<TListBox>("ListBox1")->ItemIndex(), 1);
    const RECT client = ClientInWindow(list);
    const TOnScreen shot(list);
    EXPECT_EQ(Hex(shot.At(client.left + second.right - 4, client.top + (second.top + second.bottom) / 2)),
              Hex(Selection()));
    RECT first{};
    SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    EXPECT_EQ(Hex(shot.At(client.left + first.right - 4, client.top + (first.top + first.bottom) / 2)),
              Hex(kova::ColorToRGB(Get<TListBox>("ListBox1")->Color())));
}

// A grid's colours extend an edit's: its body takes the edit section's
// colour and its text the section's font colour, its fixed cells the
// skin's main colour; both read in a light and in a dark skin.
TEST_F(SkinnedLookTest, AGridsBodyAndFixedCellsReadInTheSkinsColours) {
    for (const char* skin : {kLinen, kSlate}) {
        SCOPED_TRACE(skin);
        manager_->SetSkinName(skin);
        Settle();
        auto* grid = Get<TStringGrid>("Grid1");
        HWND wnd = grid->Handle();
        const RECT client = ClientInWindow(wnd);
        const TOnScreen shot(wnd);
        const RECT body = grid->CellRect(2, 2);
        const COLORREF bodyBack = shot.At(client.left + body.right - 4, client.top + (body.top + body.bottom) / 2);
        EXPECT_EQ(Hex(bodyBack), Hex(SectionColour("EDIT")));
        const COLORREF bodyInk = shot.Ink(
            RECT{client.left + body.left, client.top + body.top, client.left + body.right, client.top + body.bottom},
            bodyBack);
        EXPECT_GE(Contrast(bodyInk, bodyBack), 4.5) << Hex(bodyInk) << " on " << Hex(bodyBack);
        const RECT fixed = grid->CellRect(0, 2);
        const COLORREF fixedBack = shot.At(client.left + fixed.right - 4, client.top + (fixed.top + fixed.bottom) / 2);
        EXPECT_EQ(Hex(fixedBack), Hex(Rgb(Skin(), Skin().GlobalInfoColor())));
        const COLORREF fixedInk = shot.Ink(RECT{client.left + fixed.left + 2, client.top + fixed.top + 2,
                                                client.left + fixed.right - 2, client.top + fixed.bottom - 2},
                                           fixedBack);
        EXPECT_GE(Contrast(fixedInk, fixedBack), 4.5) << Hex(fixedInk) << " on " << Hex(fixedBack);
    }
}

// A switch to another skin reaches the controls inside a group box (the
// skin's broadcast stops at the box, which hands it on): the edit and the
// combo's text part show the new skin's colours, not the old one's.
TEST_F(SkinnedLookTest, ControlsInAGroupBoxFollowASwitchToAnotherSkin) {
    for (const char* skin : {kSlate, kLinen}) {
        SCOPED_TRACE(skin);
        manager_->SetSkinName(skin);
        Settle();
        const COLORREF edit = SectionColour("EDIT");
        for (const char* name : {"GroupEdit", "GroupCombo"}) {
            SCOPED_TRACE(name);
            HWND wnd = Wnd(name);
            const RECT client = ClientInWindow(wnd);
            const TOnScreen shot(wnd);
            // Right of the text, left of the combo's button.
            EXPECT_EQ(Hex(shot.At(client.left + 80, client.top + 8)), Hex(edit));
        }
    }
}

// A disabled button's and a disabled group box's captions are faded once
// into what lies under them: they still read at 3:1.
TEST_F(SkinnedLookTest, DisabledCaptionsStillRead) {
    for (const char* skin : {kLinen, kSlate}) {
        SCOPED_TRACE(skin);
        manager_->SetSkinName(skin);
        Settle();
        {
            HWND button = Wnd("StopBtn");
            const TOnScreen shot(button);
            const COLORREF face = shot.At(8, 12);
            const COLORREF ink = shot.Ink(RECT{25, 5, 65, 20}, face);
            EXPECT_GE(Contrast(ink, face), 3.0) << Hex(ink) << " on " << Hex(face);
        }
        {
            HWND box = Wnd("DisabledBox");
            const TOnScreen shot(box);
            const COLORREF back = shot.At(2, 2);
            const COLORREF ink = shot.Ink(RECT{8, 0, 100, 14}, back);
            EXPECT_GE(Contrast(ink, back), 3.0) << Hex(ink) << " on " << Hex(back);
        }
    }
}

}  // namespace
}  // namespace kova::skin::test
