// A list view, a tab control, a tree, a grid and a page control with its
// pages on a skinned form, read
// from the screen while the skin changes under them: switched live to
// another skin they look exactly as on a form made in that skin, and with
// the skin taken off exactly as on a form that was never skinned.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/win32_testing.h"
#include "framework/comctrls.h"
#include "framework/forms.h"
#include "framework/grids.h"
#include "framework/stdctrls.h"
#include "skin/core/model/internalskins.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinservices.h"
#include "skin/forms/provider.h"

namespace kova::skin::test {
namespace {

using kova::test::PumpFor;

// A part of the screen, pixel by pixel.
struct TPicture {
    int Width = 0, Height = 0;
    std::vector<COLORREF> Pixels;
    bool operator==(const TPicture&) const = default;
};

TPicture ReadScreen(const RECT& r) {
    TPicture p;
    p.Width = r.right - r.left;
    p.Height = r.bottom - r.top;
    BITMAPINFO bi{};
    bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), p.Width, -p.Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    BitBlt(dc, 0, 0, p.Width, p.Height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    for (int i = 0; i < p.Width * p.Height; ++i) {
        const std::uint32_t v = static_cast<const std::uint32_t*>(bits)[i];
        p.Pixels.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    }
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return p;
}

// How many pixels differ, and where the first one is.
std::string Difference(const TPicture& a, const TPicture& b) {
    if (a.Width != b.Width || a.Height != b.Height) return "sizes differ";
    int n = 0, first = -1;
    for (std::size_t i = 0; i < a.Pixels.size(); ++i)
        if (a.Pixels[i] != b.Pixels[i]) {
            if (first < 0) first = static_cast<int>(i);
            ++n;
        }
    if (n == 0) return "";
    return std::to_string(n) + " pixels differ, the first at (" + std::to_string(first % a.Width) + ", " +
           std::to_string(first / a.Width) + ")";
}

class ListSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = new TsSkinManager(nullptr);
        AddInternalSkins(manager->Model().InternalSkins);
        manager->ThirdParty.Lists[7] = "TListView";
        manager->ThirdParty.Lists[14] = "TTabControl";
        manager->ThirdParty.Lists[5] = "TStringGrid";
        manager->ThirdParty.Lists[9] = "TTreeView";
        manager->ThirdParty.Lists[13] = "TPageControl";
        manager->UpdateThirdPartyLists();
        // The cursor far from every control: nothing is hot.
        EXPECT_TRUE(kova::test::MouseMove(POINT{5, 5}));
    }
    void TearDown() override {
        if (form) form->Free();
        PumpFor(40);
        manager->Free();
        ResetSkinServices();
    }
    // The form with its provider, shown: an edit that takes the focus (so
    // neither control shows a focus mark), a report list with a header
    // and rows, a tab control with three tabs, the second chosen.
    void MakeForm() {
        form = TCustomForm::Create<TForm>(Application());
        form->SetBounds(120, 90, 760, 380);
        auto* edit = new TEdit(form);
        edit->SetParent(form);
        edit->SetBounds(10, 316, 120, 22);
        list = new TListView(form);
        list->SetParent(form);
        list->SetBounds(10, 10, 240, 150);
        list->SetViewStyle(vsReport);
        list->AddColumn("Table", 120);
        list->AddColumn("Seats", 80);
        list->AddItem("One", {"6"});
        list->AddItem("Two", {"9"});
        tabs = new TTabControl(form);
        tabs->SetParent(form);
        tabs->SetBounds(260, 10, 230, 150);
        tabs->SetTabs({"Cash", "Sit & Go", "Rush"});
        tabs->SetTabIndex(1);
        tree = new TTreeView(form);
        tree->SetParent(form);
        tree->SetBounds(10, 170, 240, 136);
        HTREEITEM top = tree->AddItem(nullptr, "Tables");
        tree->AddItem(top, "Table 1");
        grid = new TStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(260, 170, 230, 136);
        grid->SetColCount(3);
        grid->SetRowCount(4);
        pages = new TPageControl(form);
        pages->SetParent(form);
        pages->SetBounds(500, 10, 240, 296);
        for (const char* caption : {"Rooms", "Hotkeys"}) {
            auto* sheet = new TTabSheet(form);
            sheet->SetPageControl(pages);
            sheet->SetCaption(caption);
        }
        pages->SetActivePageIndex(1);
        form->Show();
        auto* provider = new TsSkinProvider(form);
        provider->Loaded();
        edit->SetFocus();
        Settle();
    }
    void Settle() {
        RedrawWindow(form->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(120);
    }
    // Each control's picture, in the order of Names.
    using TShown = std::vector<TPicture>;
    static constexpr const char* Names[] = {"the list view", "the tab control", "the tree", "the grid",
                                            "the page control"};
    TShown Shown() const {
        TShown out;
        for (TWinControl* c : {static_cast<TWinControl*>(list), static_cast<TWinControl*>(tabs),
                                     static_cast<TWinControl*>(tree), static_cast<TWinControl*>(grid), static_cast<TWinControl*>(pages)}) {
            RECT r{};
            GetWindowRect(c->Handle(), &r);
            out.push_back(ReadScreen(r));
        }
        return out;
    }
    // The two controls as a form made afresh shows them.
    TShown Fresh() {
        MakeForm();
        TShown s = Shown();
        form->Free();
        form = nullptr;
        PumpFor(40);
        return s;
    }
    TsSkinManager* manager = nullptr;
    TForm* form = nullptr;
    TListView* list = nullptr;
    TTabControl* tabs = nullptr;
    TTreeView* tree = nullptr;
    TStringGrid* grid = nullptr;
    TPageControl* pages = nullptr;
};

TEST_F(ListSwitchTest, ALiveSwitchShowsTheNewSkinAndRemovalShowsTheControlsAsNeverSkinned) {
    const TShown never = Fresh();
    manager->SetSkinName("Slate (internal)");
    ASSERT_TRUE(manager->Active());
    const TShown slate = Fresh();
    manager->SetSkinName("Linen (internal)");
    const TShown linen = Fresh();
    // The pictures tell the three apart.
    for (std::size_t i = 0; i < slate.size(); ++i) {
        ASSERT_NE(Difference(slate[i], never[i]), "") << Names[i];
        ASSERT_NE(Difference(slate[i], linen[i]), "") << Names[i];
    }

    MakeForm();
    struct Step {
        const char* Name;
        const char* Skin;  // nullptr: the skin taken off
        const TShown* Expected;
    } steps[] = {
        {"switched to Slate", "Slate (internal)", &slate},
        {"back to Linen", "Linen (internal)", &linen},
        {"skin removed", nullptr, &never},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        if (s.Skin)
            manager->SetSkinName(s.Skin);
        else
            manager->SetActive(false);
        Settle();
        const TShown now = Shown();
        for (std::size_t i = 0; i < now.size(); ++i) EXPECT_EQ(Difference(now[i], (*s.Expected)[i]), "") << Names[i];
    }
}

}  // namespace
}  // namespace kova::skin::test
