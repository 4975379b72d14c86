// List view, grid and tree adapters on real windows with the tab test
// skin: colours mapped into the controls and given back, the list view's
// header painted from the skin (pressed column by a real press, sort
// arrows), thumb drags scrolled by whole items.
#include "skin/controls/listwnd.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <string>
#include <utility>

#include "../core/handlecheck.h"
#include "skinnedwindows.h"
#include "common/testdata.h"
#include "common/win32_testing.h"
#include "framework/comctrls.h"
#include "framework/forms.h"
#include "framework/grids.h"
#include "skin/core/portable/pixels.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinmessage.h"
#include "skin/core/vclutils.h"

namespace kova::skin::test {
namespace {

using kova::test::PumpFor;
using kova::test::PumpMessages;
using kova::test::WaitUntil;

constexpr COLORREF kEdit = 16772829;       // EDIT
constexpr COLORREF kEditFont = 128;
constexpr COLORREF kHeader = 8405024;      // COLHEADER, normal
constexpr COLORREF kHeaderDown = 2113664;  // COLHEADER, pressed
constexpr COLORREF kGlobal = 12632256;     // GLOBALINFO
constexpr COLORREF kGrey = RGB(128, 128, 128);


class ListAdapterTest : public SkinnedWindowTest {
protected:
    // A report-view list of `rows` rows and three columns, the second
    // sorted up.
    HWND MakeList(int rows) {
        wnd = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, 10, 10, 380, 240,
                              host, nullptr, GetModuleHandleA(nullptr), nullptr);
        SendMessageA(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        for (int c = 0; c < 3; ++c) {
            std::string text = "Col" + std::to_string(c);
            LVCOLUMNA col{};
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            col.cx = 120;
            col.pszText = text.data();
            SendMessageA(wnd, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
        }
        HWND header = reinterpret_cast<HWND>(SendMessageA(wnd, LVM_GETHEADER, 0, 0));
        HDITEMA hi{};
        hi.mask = HDI_FORMAT;
        SendMessageA(header, HDM_GETITEMA, 1, reinterpret_cast<LPARAM>(&hi));
        hi.fmt |= HDF_SORTUP;
        SendMessageA(header, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&hi));
        for (int i = 0; i < rows; ++i) {
            std::string text = "row " + std::to_string(i);
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.pszText = text.data();
            SendMessageA(wnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
        PumpMessages();
        return wnd;
    }
    TacListViewWnd& List() { return static_cast<TacListViewWnd&>(*adapter); }
    RECT HeaderItem(int i) {
        RECT r{};
        SendMessageA(List().HeaderWnd, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return r;
    }
};

// The skin's colours while skinned, the list's own ones (not the
// system's) after.
TEST_F(ListAdapterTest, ListColoursFollowTheSkinAndComeBack) {
    MakeList(5);
    SendMessageA(wnd, LVM_SETBKCOLOR, 0, 0x123456);
    SendMessageA(wnd, LVM_SETTEXTBKCOLOR, 0, 0x123456);
    SendMessageA(wnd, LVM_SETTEXTCOLOR, 0, 0x00AA00);
    adapter = CreateListViewAdapter(wnd, nullptr, manager, "");
    ASSERT_FALSE(adapter->Detached);
    EXPECT_EQ(SendMessageA(wnd, LVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(kEdit));
    EXPECT_EQ(SendMessageA(wnd, LVM_GETTEXTBKCOLOR, 0, 0), static_cast<LRESULT>(kEdit));
    EXPECT_EQ(SendMessageA(wnd, LVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(kEditFont));
    adapter->Detach(true);
    EXPECT_EQ(SendMessageA(wnd, LVM_GETBKCOLOR, 0, 0), 0x123456);
    EXPECT_EQ(SendMessageA(wnd, LVM_GETTEXTBKCOLOR, 0, 0), 0x123456);
    EXPECT_EQ(SendMessageA(wnd, LVM_GETTEXTCOLOR, 0, 0), 0x00AA00);
}

// A framework list view is an edit-like control too: its control's
// colours are the skin's while skinned and its own after, beside the
// list's.
TEST_F(ListAdapterTest, AFrameworkListViewsControlColoursFollowTheSkinAndComeBack) {
    TForm* form = NewForm(360, 260);
    auto* list = PlaceOn<TListView>(form, 300, 200);
    list->SetViewStyle(vsReport);
    list->AddColumn("Name", 120);
    list->AddItem("row");
    const TColor ownColour = static_cast<TColor>(RGB(200, 220, 240)), ownFont = static_cast<TColor>(RGB(20, 30, 40));
    list->SetColor(ownColour);
    list->Font()->SetColor(ownFont);
    form->Show();
    PumpMessages();
    TsCommonData data(list, true);
    UseSection(data, "EDIT");
    auto a = CreateListViewAdapter(list->Handle(), &data, manager, "EDIT");
    ASSERT_FALSE(a->Detached);
    EXPECT_EQ(kova::ColorToRGB(list->Color()), kEdit);
    EXPECT_EQ(kova::ColorToRGB(list->Font()->Color()), kEditFont);
    EXPECT_EQ(SendMessageA(list->Handle(), LVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(kEdit));
    a->Detach(true);
    EXPECT_EQ(list->Color(), ownColour);
    EXPECT_EQ(list->Font()->Color(), ownFont);
    a.reset();
    form->Free();
    PumpMessages();
}

// The header from the skin: each column in "COLHEADER", the sorted one
// with its arrow; a real press shows its column pressed, but not on a
// divider.
TEST_F(ListAdapterTest, TheHeaderShowsTheSkinThePressedColumnAndTheSortArrow) {
    MakeList(5);
    adapter = CreateListViewAdapter(wnd, nullptr, manager, "");
    HWND header = List().HeaderWnd;
    ASSERT_NE(header, nullptr);
    const RECT c0 = HeaderItem(0), c1 = HeaderItem(1);
    {
        TPrinted p(header);
        EXPECT_EQ(p.At(c0.left + 100, c0.top + 5), kHeader);
        // The arrow's pixels lie in the sorted column only (past the text).
        const RECT after0{c0.left + 30, c0.top, c0.right - 6, c0.bottom};
        const RECT after1{c1.left + 30, c1.top, c1.right - 6, c1.bottom};
        EXPECT_EQ(p.Count(kGrey, RECT{after0.left, after0.top + 4, after0.right, after0.bottom - 4}), 0);
        EXPECT_GT(p.Count(kGrey, RECT{after1.left, after1.top + 4, after1.right, after1.bottom - 4}), 10);
    }
    struct Case {
        const char* Name;
        POINT At;  // client point of the header
        int Pressed;
    } cases[] = {
        {"column", POINT{(c0.left + c0.right) / 2, (c0.top + c0.bottom) / 2}, 0},
        {"divider", POINT{c0.right - 1, (c0.top + c0.bottom) / 2}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        POINT screen = c.At;
        ClientToScreen(header, &screen);
        ASSERT_TRUE(kova::test::MouseMove(screen, header));
        ASSERT_TRUE(kova::test::MouseDown(screen, header));
        EXPECT_EQ(List().PressedColumn, c.Pressed);
        UpdateWindow(header);
        HDC dc = GetDC(header);
        const COLORREF shown = GetPixel(dc, c0.left + 100, c0.top + 5) & 0xFFFFFF;
        const COLORREF other = GetPixel(dc, HeaderItem(2).left + 100, c0.top + 5) & 0xFFFFFF;
        ReleaseDC(header, dc);
        if (c.Pressed == 0) {
            EXPECT_EQ(shown, kHeaderDown);
        }
        EXPECT_EQ(other, kHeader);
        ASSERT_TRUE(kova::test::MouseUp(screen, header));
        EXPECT_EQ(List().PressedColumn, -1);
    }
}

// A printed list (the picture a form's animation takes) shows its header
// as the screen does: columns wider than the list end at its client, the
// border and the scroll bar beside the header stay the skin's.
TEST_F(ListAdapterTest, APrintedHeaderEndsAtTheListsClient) {
    MakeList(60);
    SendMessageA(wnd, LVM_SETCOLUMNWIDTH, 2, 300);
    adapter = CreateListViewAdapter(wnd, nullptr, manager, "");
    ASSERT_FALSE(adapter->Detached);
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    const RECT ci = GetClientRectInWindow(wnd);
    RECT window{};
    GetWindowRect(wnd, &window);
    const int rowsTop = ci.top, rowsBottom = ci.top + HeaderItem(0).bottom;
    ASSERT_GT(rowsBottom - rowsTop, 10);
    const TPrinted p(wnd);
    EXPECT_GT(p.Count(kHeader, RECT{ci.left, rowsTop, ci.right, rowsBottom}), (ci.right - ci.left) * 4);
    EXPECT_EQ(p.Count(kHeader, RECT{ci.right, rowsTop, window.right - window.left, rowsBottom}), 0);
}

// A column's text is read whole, whatever its length.
TEST_F(ListAdapterTest, HeaderTextsOfAnyLengthAreReadWhole) {
    MakeList(2);
    adapter = CreateListViewAdapter(wnd, nullptr, manager, "");
    HWND header = List().HeaderWnd;
    ASSERT_NE(header, nullptr);
    const size_t lengths[] = {0, 128, 129, 300, 5000};
    for (size_t n : lengths) {
        SCOPED_TRACE(n);
        std::string text(n, 'x');
        if (n) text.back() = 'Z';
        HDITEMA hi{};
        hi.mask = HDI_TEXT;
        hi.pszText = text.data();
        ASSERT_TRUE(SendMessageA(header, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&hi)));
        EXPECT_EQ(List().HeaderItemText(0), text);
        // The other columns keep theirs.
        EXPECT_EQ(List().HeaderItemText(1), "Col1");
        TPrinted p(header);
        EXPECT_EQ(p.At(HeaderItem(2).left + 100, HeaderItem(2).top + 5), kHeader);
    }
}

// A thumb drag scrolls by whole items, measured against where the list
// is; an empty list takes it without scrolling.
TEST_F(ListAdapterTest, ThumbDragsScrollByWholeItems) {
    struct Case {
        const char* Name;
        int Rows;
        int To;
        int Top;
    } cases[] = {{"down", 100, 10, 10}, {"again", 100, 10, 10}, {"up", 100, 3, 3}, {"empty", 0, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!adapter || c.Rows == 0) {
            adapter.reset();
            if (IsWindow(wnd)) DestroyWindow(wnd);
            MakeList(c.Rows);
            adapter = CreateListViewAdapter(wnd, nullptr, manager, "");
        }
        SendScrollMessage(wnd, WM_VSCROLL, SB_THUMBTRACK, c.To);
        EXPECT_EQ(SendMessageA(wnd, LVM_GETTOPINDEX, 0, 0), c.Top);
    }
}

// A header made after the adapter is held and skinned; the first one is
// let go of.
TEST_F(ListAdapterTest, AHeaderMadeLaterIsSkinned) {
    wnd = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_LIST, 10, 10, 380, 240, host,
                          nullptr, GetModuleHandleA(nullptr), nullptr);
    adapter = CreateListViewAdapter(wnd, nullptr, manager, "");
    HWND first = List().HeaderWnd;
    HWND later = CreateWindowExA(0, WC_HEADERA, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, wnd, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(List().HeaderWnd, later);
    EXPECT_NE(List().HeaderWnd, first);
    DestroyWindow(later);
    EXPECT_EQ(List().HeaderWnd, nullptr);
}

// A tree view: the skin's colours, its background painted from the skin,
// its own colours back after.
TEST_F(ListAdapterTest, TreeColoursFollowTheSkinAndComeBack) {
    wnd = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 200, host, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
    SendMessageA(wnd, TVM_SETBKCOLOR, 0, 0x224466);
    const auto systemLines = static_cast<COLORREF>(SendMessageA(wnd, TVM_GETLINECOLOR, 0, 0));
    adapter = CreateTreeViewAdapter(wnd, nullptr, manager, "");
    EXPECT_EQ(SendMessageA(wnd, TVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(kEdit));
    EXPECT_EQ(SendMessageA(wnd, TVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(kEditFont));
    // Its lines between its field and its text, not the system's grey.
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(wnd, TVM_GETLINECOLOR, 0, 0)),
              static_cast<COLORREF>(MixColors(kEdit, kEditFont, 0.5)));
    {
        TPrinted p(wnd);
        EXPECT_EQ(p.At(100, 150), kEdit);
    }
    adapter->Detach(true);
    EXPECT_EQ(SendMessageA(wnd, TVM_GETBKCOLOR, 0, 0), 0x224466);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(wnd, TVM_GETTEXTCOLOR, 0, 0)), CLR_NONE);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(wnd, TVM_GETLINECOLOR, 0, 0)), systemLines);
}

// A framework tree's text is its font's colour: the skin gives the font
// its colour (which the tree shows), and the control's own colours come
// back with the skin gone, its background the system's again.
TEST_F(ListAdapterTest, AFrameworkTreesTextFollowsItsFontAndItsColoursComeBack) {
    TForm* form = NewForm(300, 200);
    auto* tree = PlaceOn<TTreeView>(form, 200, 120);
    tree->AddItem(nullptr, "Tables");
    const TColor ownFont = static_cast<TColor>(RGB(20, 120, 40));
    tree->Font()->SetColor(ownFont);
    form->Show();
    PumpMessages();
    TsCommonData data(tree, true);
    UseSection(data, "EDIT");
    auto a = CreateTreeViewAdapter(tree->Handle(), &data, manager, "EDIT");
    ASSERT_FALSE(a->Detached);
    EXPECT_EQ(kova::ColorToRGB(tree->Font()->Color()), kEditFont);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(tree->Handle(), TVM_GETTEXTCOLOR, 0, 0)), kEditFont);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(tree->Handle(), TVM_GETBKCOLOR, 0, 0)), kEdit);
    a->Detach(true);
    EXPECT_EQ(tree->Font()->Color(), ownFont);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(tree->Handle(), TVM_GETTEXTCOLOR, 0, 0)), kova::ColorToRGB(ownFont));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(tree->Handle(), TVM_GETBKCOLOR, 0, 0)), CLR_NONE);
    a.reset();
    form->Free();
    PumpMessages();
}

// An outside-party grid known only by its published properties.
class TLookStandIn : public TPersistent {
    KOVA_CLASS_PROPS(TLookStandIn, TPersistent)
public:
    TColor From = clNone, To = 0x010203;
    static void DefineProps(TPropList& L) {
        L.For<TLookStandIn>()
            .Color("FixedGradientFrom", [](TLookStandIn* l) { return l->From; }, [](TLookStandIn* l, TColor c) { l->From = c; })
            .Color("FixedGradientTo", [](TLookStandIn* l) { return l->To; }, [](TLookStandIn* l, TColor c) { l->To = c; });
    }
};
class TGridStandIn : public TCustomControl {
    KOVA_CLASS_PROPS(TGridStandIn, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    TColor Fixed = 0x0A0B0C, Line = 0x0D0E0F, Selection = 0x101112, SelectionText = 0x131415;
    TLookStandIn Look;
    static void DefineProps(TPropList& L) {
        L.For<TGridStandIn>()
            .Color("FixedColor", [](TGridStandIn* g) { return g->Fixed; }, [](TGridStandIn* g, TColor c) { g->Fixed = c; })
            .Color("GridLineColor", [](TGridStandIn* g) { return g->Line; }, [](TGridStandIn* g, TColor c) { g->Line = c; })
            .Color("SelectionColor", [](TGridStandIn* g) { return g->Selection; },
                   [](TGridStandIn* g, TColor c) { g->Selection = c; })
            .Color("SelectionTextColor", [](TGridStandIn* g) { return g->SelectionText; },
                   [](TGridStandIn* g, TColor c) { g->SelectionText = c; })
            .Object("ControlLook", [](TGridStandIn* g) -> TObject* { return &g->Look; }, nullptr);
    }
};

// Data-aware grids (known by their "DataSource" property) scroll to where
// the thumb was let go once more after the end of a drag, as their own
// scrolling answers only the position; "TwwDBGrid" does that itself.
// Stand-ins under those names record the scroll messages they are given.
class TScrollRecordingGrid : public TCustomControl {
    KOVA_CLASS(TScrollRecordingGrid, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    std::vector<std::pair<int, int>> Scrolls;  // code, position

protected:
    void CreateParams(TCreateParams& p) override {
        TCustomControl::CreateParams(p);
        p.Style |= WS_VSCROLL;
    }
    void HandleMessage(TMessage& m) override {
        if (m.Msg == WM_VSCROLL) Scrolls.emplace_back(LOWORD(m.WParam), HIWORD(m.WParam));
        TCustomControl::HandleMessage(m);
    }
};
class TDataGridStandIn : public TScrollRecordingGrid {
    KOVA_CLASS_PROPS(TDataGridStandIn, TScrollRecordingGrid)
public:
    using TScrollRecordingGrid::TScrollRecordingGrid;
    static void DefineProps(TPropList& L) { L.For<TDataGridStandIn>().Int("DataSource", [](TDataGridStandIn*) { return 0; }); }
};
class TwwDBGrid : public TScrollRecordingGrid {
    KOVA_CLASS_PROPS(TwwDBGrid, TScrollRecordingGrid)
public:
    using TScrollRecordingGrid::TScrollRecordingGrid;
    static void DefineProps(TPropList& L) { L.For<TwwDBGrid>().Int("DataSource", [](TwwDBGrid*) { return 0; }); }
};

TEST_F(ListAdapterTest, DataAwareGridsScrollToTheThumbAgainAfterADrag) {
    struct Case {
        const char* Name;
        TScrollRecordingGrid* (*Make)(TForm*);
        std::vector<std::pair<int, int>> Expected;
    } cases[] = {
        {"data-aware grid", [](TForm* f) -> TScrollRecordingGrid* { return new TDataGridStandIn(f); },
         {{SB_ENDSCROLL, 0}, {SB_THUMBPOSITION, 40}}},
        {"TwwDBGrid", [](TForm* f) -> TScrollRecordingGrid* { return new TwwDBGrid(f); }, {{SB_ENDSCROLL, 0}}},
        {"grid without a data source", [](TForm* f) { return new TScrollRecordingGrid(f); }, {{SB_ENDSCROLL, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm* form = TCustomForm::Create<TForm>(Application());
        form->SetBounds(80, 80, 360, 300);
        TScrollRecordingGrid* grid = c.Make(form);
        grid->SetParent(form);
        grid->SetBounds(8, 8, 200, 150);
        form->Show();
        PumpMessages();
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS | SIF_PAGE, 0, 100, 10, 40, 0};
        SetScrollInfo(grid->Handle(), SB_VERT, &si, FALSE);
        {
            TsCommonData data(grid, true);
            data.SetSkinManager(manager);
            data.SetSkinSection("EDIT");
            data.ReadSkinIndexes();
            auto a = CreateGridAdapter(grid->Handle(), &data, manager, "EDIT");
            ASSERT_FALSE(a->Detached);
            grid->Scrolls.clear();
            SendMessageA(grid->Handle(), WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
            EXPECT_EQ(grid->Scrolls, c.Expected);
            a->Detach(true);
        }
        form->Free();
    }
}

// A control freed before its adapter, as the child adaptation's record
// outlives it: the record forgets the control, and the adapter leaves later
// (the skin going, then freed) without reaching it; the form's chain and
// its other controls go on working.
TEST_F(ListAdapterTest, AControlFreedBeforeItsAdapterIsForgottenAndTheAdapterLeavesCleanly) {
    TForm* form = TCustomForm::Create<TForm>(Application());
    form->SetBounds(80, 80, 360, 300);
    auto* grid = new TStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(8, 8, 300, 200);
    grid->SetFixedColor(0x336699);
    auto* other = new TStringGrid(form);
    other->SetParent(form);
    other->SetBounds(8, 210, 100, 40);
    form->Show();
    PumpMessages();
    const long subclasses = LiveHandles(THandleKind::Subclass);
    {
        TsCommonData data(nullptr, true);
        data.OwnerControl = grid;
        data.OwnerObject = grid;
        data.SetSkinManager(manager);
        data.SetSkinSection("EDIT");
        data.ReadSkinIndexes();
        auto a = CreateGridAdapter(grid->Handle(), &data, manager, "EDIT");
        ASSERT_FALSE(a->Detached);
        EXPECT_EQ(LiveHandles(THandleKind::Subclass), subclasses + 1);
        grid->Free();
        EXPECT_EQ(data.OwnerControl, nullptr) << "the record still names the freed control";
        EXPECT_EQ(data.OwnerObject, nullptr);
        EXPECT_EQ(LiveHandles(THandleKind::Subclass), subclasses);
        a->Detach(true);
        a.reset();
    }
    EXPECT_EQ(LiveHandles(THandleKind::Subclass), subclasses);
    SendMessageA(form->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("still here"));
    EXPECT_EQ(form->Caption(), "still here");
    EXPECT_EQ(form->ControlCount(), 1);
    EXPECT_TRUE(IsWindow(other->Handle()));
    form->Free();
}

// A grid of another kind: line colours and a fixed-cell font, no
// "ControlLook".
class TFontStandIn : public TPersistent {
    KOVA_CLASS_PROPS(TFontStandIn, TPersistent)
public:
    TColor Colour = 0x161718;
    static void DefineProps(TPropList& L) {
        L.For<TFontStandIn>().Color("Color", [](TFontStandIn* f) { return f->Colour; },
                                    [](TFontStandIn* f, TColor c) { f->Colour = c; });
    }
};
class TPlainGridStandIn : public TCustomControl {
    KOVA_CLASS_PROPS(TPlainGridStandIn, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    TColor Fixed = 0x0A0B0C, Line = 0x0D0E0F, FixedLine = 0x191A1B;
    TFontStandIn FixedFont;
    static void DefineProps(TPropList& L) {
        L.For<TPlainGridStandIn>()
            .Color("FixedColor", [](TPlainGridStandIn* g) { return g->Fixed; },
                   [](TPlainGridStandIn* g, TColor c) { g->Fixed = c; })
            .Color("GridLineColor", [](TPlainGridStandIn* g) { return g->Line; },
                   [](TPlainGridStandIn* g, TColor c) { g->Line = c; })
            .Color("GridFixedLineColor", [](TPlainGridStandIn* g) { return g->FixedLine; },
                   [](TPlainGridStandIn* g, TColor c) { g->FixedLine = c; })
            .Object("FixedFont", [](TPlainGridStandIn* g) -> TObject* { return &g->FixedFont; }, nullptr);
    }
};

// What the skin writes on a grid without "ControlLook" comes back with the
// skin's removal: its line colours and its fixed cells' font colour.
TEST_F(ListAdapterTest, AGridWithoutControlLookGetsBackEveryColourTheSkinWrote) {
    TForm* form = TCustomForm::Create<TForm>(Application());
    form->SetBounds(80, 80, 360, 300);
    auto* grid = new TPlainGridStandIn(form);
    grid->SetParent(form);
    grid->SetBounds(8, 8, 200, 100);
    form->Show();
    PumpMessages();
    {
        TsCommonData data(grid, true);
        data.SetSkinManager(manager);
        data.SetSkinSection("EDIT");
        data.ReadSkinIndexes();
        auto a = CreateGridAdapter(grid->Handle(), &data, manager, "EDIT");
        ASSERT_FALSE(a->Detached);
        EXPECT_EQ(static_cast<COLORREF>(grid->Fixed), kGlobal);
        EXPECT_NE(grid->Line, 0x0D0E0F);
        EXPECT_NE(grid->FixedLine, 0x191A1B);
        EXPECT_NE(grid->FixedFont.Colour, 0x161718);
        a->Detach(true);
        EXPECT_EQ(grid->Fixed, 0x0A0B0C);
        EXPECT_EQ(grid->Line, 0x0D0E0F);
        EXPECT_EQ(grid->FixedLine, 0x191A1B);
        EXPECT_EQ(grid->FixedFont.Colour, 0x161718);
    }
    form->Free();
}

// Grids: the fixed cells' colour from the skin, each colour back after;
// the framework grid's scroll bar is the system's again once the skin goes.
TEST_F(ListAdapterTest, GridColoursFollowTheSkinAndComeBack) {
    TForm* form = TCustomForm::Create<TForm>(Application());
    form->SetBounds(80, 80, 360, 300);
    auto* grid = new TStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(8, 8, 300, 200);
    grid->SetRowCount(50);
    grid->SetFixedColor(0x336699);
    auto* standIn = new TGridStandIn(form);
    standIn->SetParent(form);
    standIn->SetBounds(8, 210, 100, 40);
    form->Show();
    PumpMessages();
    RECT clientBefore{};
    GetClientRect(grid->Handle(), &clientBefore);
    {
        TsCommonData data(grid, true);
        data.SetSkinManager(manager);
        data.SetSkinSection("EDIT");
        data.ReadSkinIndexes();
        auto a = CreateGridAdapter(grid->Handle(), &data, manager, "EDIT");
        ASSERT_FALSE(a->Detached);
        EXPECT_EQ(static_cast<COLORREF>(grid->FixedColor()), kGlobal);
        a->Detach(true);
        EXPECT_EQ(grid->FixedColor(), 0x336699);
        PumpMessages();
        RECT clientAfter{};
        GetClientRect(grid->Handle(), &clientAfter);
        EXPECT_EQ(clientAfter.right, clientBefore.right);
        SCROLLBARINFO sbi{};
        sbi.cbSize = sizeof sbi;
        ASSERT_TRUE(GetScrollBarInfo(grid->Handle(), OBJID_VSCROLL, &sbi));
        EXPECT_FALSE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
        // Freed while attached, the adapter gives back the grid's own
        // colours, not the edit adapter's part of them.
        const kova::TColor color = grid->Color();
        auto again = CreateGridAdapter(grid->Handle(), &data, manager, "EDIT");
        ASSERT_FALSE(again->Detached);
        EXPECT_EQ(static_cast<COLORREF>(grid->FixedColor()), kGlobal);
        again.reset();
        EXPECT_EQ(FindAdapter(grid->Handle()), nullptr);
        EXPECT_EQ(grid->FixedColor(), 0x336699);
        EXPECT_EQ(grid->Color(), color);
    }
    {
        TsCommonData data(standIn, true);
        data.SetSkinManager(manager);
        data.SetSkinSection("EDIT");
        data.ReadSkinIndexes();
        auto a = CreateGridAdapter(standIn->Handle(), &data, manager, "EDIT");
        ASSERT_FALSE(a->Detached);
        EXPECT_EQ(static_cast<COLORREF>(standIn->Fixed), kGlobal);
        EXPECT_NE(standIn->Line, 0x0D0E0F);
        EXPECT_EQ(static_cast<COLORREF>(standIn->Look.To), kGlobal);
        // The skin's focused selection colours (its "SELECTION" hot state).
        EXPECT_EQ(static_cast<COLORREF>(standIn->Selection), RGB(0x20, 0x40, 0x60));
        EXPECT_EQ(static_cast<COLORREF>(standIn->SelectionText), RGB(0xF0, 0xE0, 0xD0));
        a->Detach(true);
        EXPECT_EQ(standIn->Selection, 0x101112);
        EXPECT_EQ(standIn->SelectionText, 0x131415);
        EXPECT_EQ(standIn->Fixed, 0x0A0B0C);
        EXPECT_EQ(standIn->Line, 0x0D0E0F);
        EXPECT_EQ(standIn->Look.To, 0x010203);
        // clNone was read as the button face.
        EXPECT_EQ(standIn->Look.From, clBtnFace);
    }
    form->Free();
    PumpMessages();
}

// The skin taken away, a framework grid shows the system's scroll bars
// again, exactly as a grid that was never skinned beside it, with the
// bars it asked for and the rows scrolled to; one without bars gains none.
TEST_F(ListAdapterTest, RemovingTheSkinBringsBackTheGridsOwnScrollBars) {
    struct TBarsCase {
        TScrollStyle bars;
        bool horz, vert;
    };
    for (const TBarsCase& c : {TBarsCase{ssBoth, true, true}, TBarsCase{ssVertical, false, true},
                               TBarsCase{ssNone, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.bars));
        manager->SetActive(true);
        TForm* form = TCustomForm::Create<TForm>(Application());
        form->SetBounds(40, 40, 680, 260);
        TStringGrid* grids[2]{};
        for (int i = 0; i < 2; ++i) {
            grids[i] = new TStringGrid(form);
            grids[i]->SetParent(form);
            grids[i]->SetBounds(8 + 330 * i, 8, 300, 200);
            grids[i]->SetColCount(12);
            grids[i]->SetRowCount(40);
            grids[i]->SetScrollBars(c.bars);
            grids[i]->SetTopRow(5);
        }
        TStringGrid* grid = grids[0];
        TStringGrid* plain = grids[1];
        form->Show();
        PumpMessages();
        TsCommonData data(grid, true);
        data.SetSkinManager(manager);
        data.SetSkinSection("EDIT");
        data.ReadSkinIndexes();
        auto a = CreateGridAdapter(grid->Handle(), &data, manager, "EDIT");
        ASSERT_FALSE(a->Detached);
        // Points on each bar (its first arrow, its track), taken at the same
        // place in both grids' windows.
        const auto barPixels = [&](TStringGrid* g) {
            RedrawWindow(g->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
            PumpMessages();
            RECT wr{};
            GetWindowRect(g->Handle(), &wr);
            const int w = wr.right - wr.left, h = wr.bottom - wr.top;
            const int bar = GetSystemMetrics(SM_CXVSCROLL);
            const POINT points[] = {{w - 2 - bar / 2, 2 + bar / 2}, {w - 2 - bar / 2, h / 2},
                                    {2 + bar / 2, h - 2 - bar / 2}, {w / 2, h - 2 - bar / 2}};
            std::vector<COLORREF> out;
            HDC screen = GetDC(nullptr);
            for (const POINT& p : points) out.push_back(GetPixel(screen, wr.left + p.x, wr.top + p.y) & 0xFFFFFF);
            ReleaseDC(nullptr, screen);
            return out;
        };
        const auto barShown = [](HWND wnd, LONG which) {
            SCROLLBARINFO sbi{};
            sbi.cbSize = sizeof sbi;
            return GetScrollBarInfo(wnd, which, &sbi) && !(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
        };
        // (The test skin has no scroll-bar sections of its own: its bars
        // are not told from the system's by their colours.)
        const std::vector<COLORREF> own = barPixels(plain);
        // The skin goes as the manager takes it away: inactive first, then
        // the removal sent to the controls.
        manager->SetActive(false);
        SendSkinCommand(grid->Handle(), scSkinRemoved, reinterpret_cast<LPARAM>(manager));
        EXPECT_EQ(grid->ScrollBars(), c.bars);
        EXPECT_EQ(barShown(grid->Handle(), OBJID_HSCROLL), c.horz);
        EXPECT_EQ(barShown(grid->Handle(), OBJID_VSCROLL), c.vert);
        EXPECT_EQ(grid->TopRow(), 5);
        EXPECT_EQ(barPixels(grid), own) << "the system's bars, as on the grid never skinned";
        a.reset();
        form->Free();
        PumpMessages();
    }
}

// A skinned grid printed whole shows its cells (the fixed row in the
// skin's fixed colour) inside the edit's frame, as on the screen.
TEST_F(ListAdapterTest, APrintedSkinnedGridShowsItsCells) {
    TForm* form = TCustomForm::Create<TForm>(Application());
    form->SetBounds(80, 80, 360, 300);
    auto* grid = new TStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(8, 8, 300, 200);
    grid->SetRowCount(5);
    form->Show();
    PumpMessages();
    TsCommonData data(grid, true);
    data.SetSkinManager(manager);
    data.SetSkinSection("EDIT");
    data.ReadSkinIndexes();
    auto a = CreateGridAdapter(grid->Handle(), &data, manager, "EDIT");
    ASSERT_FALSE(a->Detached);
    RedrawWindow(grid->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    RECT client{};
    GetClientRect(grid->Handle(), &client);
    POINT origin{0, 0};
    ClientToScreen(grid->Handle(), &origin);
    RECT window{};
    GetWindowRect(grid->Handle(), &window);
    const int dx = origin.x - window.left, dy = origin.y - window.top;
    const TPrinted p(grid->Handle());
    // The middle of the first fixed cell, and of a normal one.
    EXPECT_EQ(p.At(dx + 20, dy + 10), kGlobal);
    const COLORREF normal = p.At(dx + 100, dy + 40);
    EXPECT_NE(normal, kGlobal);
    EXPECT_NE(normal, RGB(255, 255, 255)) << "nothing printed in the client area";
    a.reset();
    form->Free();
    PumpMessages();
}

// An outside-party tree known only by its published properties.
class TTextColoursStandIn : public TPersistent {
    KOVA_CLASS_PROPS(TTextColoursStandIn, TPersistent)
public:
    TColor Compressed = 0x000011, File = 0x000022, Folder = 0x000033;
    static void DefineProps(TPropList& L) {
        L.For<TTextColoursStandIn>()
            .Color("CompressedTextColor", [](TTextColoursStandIn* c) { return c->Compressed; },
                   [](TTextColoursStandIn* c, TColor v) { c->Compressed = v; })
            .Color("FileTextColor", [](TTextColoursStandIn* c) { return c->File; },
                   [](TTextColoursStandIn* c, TColor v) { c->File = v; })
            .Color("FolderTextColor", [](TTextColoursStandIn* c) { return c->Folder; },
                   [](TTextColoursStandIn* c, TColor v) { c->Folder = v; });
    }
};
// Its info column: a colour and how the column is painted with it.
class TInfoColumnStandIn : public TPersistent {
    KOVA_CLASS_PROPS(TInfoColumnStandIn, TPersistent)
public:
    TColor Color = 0x000044;
    int Style = 0;
    static void DefineProps(TPropList& L) {
        L.For<TInfoColumnStandIn>()
            .Color("Color", [](TInfoColumnStandIn* c) { return c->Color; }, [](TInfoColumnStandIn* c, TColor v) { c->Color = v; })
            .Int("Style", [](TInfoColumnStandIn* c) { return c->Style; }, [](TInfoColumnStandIn* c, int v) { c->Style = v; });
    }
};
class TTreeStandIn : public TCustomControl {
    KOVA_CLASS_PROPS(TTreeStandIn, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    TTextColoursStandIn Colours;
    TInfoColumnStandIn InfoColumn;
    static void DefineProps(TPropList& L) {
        L.For<TTreeStandIn>()
            .Object("VETColors", [](TTreeStandIn* t) -> TObject* { return &t->Colours; }, nullptr)
            .Object("PaintInfoColumn", [](TTreeStandIn* t) -> TObject* { return &t->InfoColumn; }, nullptr);
    }
};

TEST_F(ListAdapterTest, OutsidePartyTreeColoursFollowTheSkinAndComeBack) {
    TForm* form = TCustomForm::Create<TForm>(Application());
    form->SetBounds(80, 80, 300, 200);
    auto* tree = new TTreeStandIn(form);
    tree->SetParent(form);
    tree->SetBounds(8, 8, 200, 120);
    const TColor ownColour = 0x102030, ownFont = 0x405060;
    tree->SetColor(ownColour);
    tree->Font()->SetColor(ownFont);
    form->Show();
    PumpMessages();
    {
        TsCommonData data(tree, true);
        data.SetSkinManager(manager);
        data.SetSkinSection("EDIT");
        data.ReadSkinIndexes();
        auto a = CreateVirtualTreeAdapter(tree->Handle(), &data, manager, "EDIT");
        ASSERT_FALSE(a->Detached);
        EXPECT_EQ(static_cast<COLORREF>(tree->Colours.File), kEditFont);
        EXPECT_EQ(static_cast<COLORREF>(tree->Colours.Folder), kEditFont);
        // The info column in the skin's main colour, painted plain.
        EXPECT_EQ(static_cast<COLORREF>(tree->InfoColumn.Color), kGlobal);
        EXPECT_EQ(tree->InfoColumn.Style, 1);
        // Its body and text are the edit's.
        EXPECT_EQ(kova::ColorToRGB(tree->Color()), kEdit);
        EXPECT_EQ(kova::ColorToRGB(tree->Font()->Color()), kEditFont);
        a->Detach(true);
        EXPECT_EQ(tree->Color(), ownColour);
        EXPECT_EQ(tree->Font()->Color(), ownFont);
        EXPECT_EQ(tree->Colours.Compressed, 0x000011);
        EXPECT_EQ(tree->Colours.File, 0x000022);
        EXPECT_EQ(tree->Colours.Folder, 0x000033);
        EXPECT_EQ(tree->InfoColumn.Color, 0x000044);
        EXPECT_EQ(tree->InfoColumn.Style, 0);
    }
    form->Free();
    PumpMessages();
}

// A framework list view in report view: its header is skinned, and a
// column with an image shows it from the list's small images, its
// caption moved right of it.
TEST_F(ListAdapterTest, FrameworkListViewHeaderShowsColumnImagesFromItsSmallImages) {
    constexpr COLORREF kIcon = RGB(250, 20, 160);
    TForm* form = NewForm(360, 260);
    auto* images = new TImageList(form);
    images->SetSize(16, 16);
    {
        TBitmap b(16, 16);
        b.Pixels().Fill(0xFF000000u | (GetRValue(kIcon) << 16) | (GetGValue(kIcon) << 8) | GetBValue(kIcon));
        images->Add(&b);
    }
    auto* list = PlaceOn<TListView>(form, 320, 200);
    list->SetViewStyle(vsReport);
    list->SetSmallImages(images);
    list->AddColumn("Table", 140, 0);
    list->AddColumn("Seats", 100);
    list->AddItem("One", {"6"});
    form->Show();
    PumpMessages();
    TsCommonData data(list, true);
    UseSection(data, "EDIT");
    adapter = CreateListViewAdapter(list->Handle(), &data, manager, "EDIT");
    ASSERT_FALSE(adapter->Detached);
    HWND header = List().HeaderWnd;
    ASSERT_NE(header, nullptr);
    const RECT c0 = HeaderItem(0), c1 = HeaderItem(1);
    TPrinted p(header);
    EXPECT_EQ(p.At(c0.left + 100, c0.top + 5), kHeader);
    EXPECT_GT(p.Count(kIcon, c0), 60);
    EXPECT_EQ(p.Count(kIcon, c1), 0);
    adapter.reset();
    form->Free();
    PumpMessages();
}

// A framework tree view: the skin fills its background, unless the tree
// draws itself through its custom-draw event, which then gets the erase.
TEST_F(ListAdapterTest, FrameworkTreeWithItsOwnDrawingErasesItself) {
    TForm* form = NewForm(300, 200);
    auto* tree = PlaceOn<TTreeView>(form, 200, 120);
    HTREEITEM top = tree->AddItem(nullptr, "Tables");
    tree->AddItem(top, "Table 1");
    form->Show();
    PumpMessages();
    TsCommonData data(tree, true);
    UseSection(data, "EDIT");
    auto a = CreateTreeViewAdapter(tree->Handle(), &data, manager, "EDIT");
    ASSERT_FALSE(a->Detached);
    // The tree's own colour, told apart from the skin's.
    constexpr COLORREF kOwn = RGB(12, 34, 56);
    SendMessageA(tree->Handle(), TVM_SETBKCOLOR, 0, static_cast<LPARAM>(kOwn));
    auto erased = [&] {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, 50, 50);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bmp);
        SendMessageA(tree->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        const COLORREF c = GetPixel(dc, 20, 20);
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
        return c;
    };
    EXPECT_EQ(erased(), kEdit);
    int drawn = 0;
    tree->OnCustomDraw = [&](TTreeView* sender, const RECT&, bool& defaultDraw) {
        EXPECT_EQ(sender, tree);
        ++drawn;
        defaultDraw = true;
    };
    EXPECT_EQ(erased(), kOwn);
    RedrawWindow(tree->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GT(drawn, 0);
    tree->OnCustomDraw = nullptr;
    a.reset();
    form->Free();
    PumpMessages();
}

// A framework tree whose record keeps its own colour (or font) keeps it
// under the skin, on its items and on the background below them; without
// the record's word it takes the skin's.
TEST_F(ListAdapterTest, AFrameworkTreeKeepingItsOwnColourOrFontKeepsItOnScreen) {
    constexpr COLORREF kOwnBack = RGB(12, 34, 56);
    constexpr COLORREF kOwnText = RGB(250, 240, 10);
    struct Case {
        const char* what;
        bool customColor, customFont;
        COLORREF back, text;
    };
    const Case cases[] = {
        {"the skin's", false, false, kEdit, kEditFont},
        {"its own colour", true, false, kOwnBack, kEditFont},
        {"its own font", false, true, kEdit, kOwnText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm* form = NewForm(300, 200);
        auto* tree = PlaceOn<TTreeView>(form, 200, 120);
        tree->AddItem(nullptr, "Tables");
        form->Show();
        PumpMessages();
        SendMessageA(tree->Handle(), TVM_SETBKCOLOR, 0, static_cast<LPARAM>(kOwnBack));
        SendMessageA(tree->Handle(), TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(kOwnText));
        TsCommonData data(tree, true);
        data.SetCustomColor(c.customColor);
        data.SetCustomFont(c.customFont);
        UseSection(data, "EDIT");
        auto a = CreateTreeViewAdapter(tree->Handle(), &data, manager, "EDIT");
        ASSERT_FALSE(a->Detached);
        RedrawWindow(tree->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        EXPECT_EQ(static_cast<COLORREF>(SendMessageA(tree->Handle(), TVM_GETTEXTCOLOR, 0, 0)), c.text);
        {
            // Below the items: the background the tree erases to.
            TPrinted p(tree->Handle());
            EXPECT_EQ(p.At(100, 100), c.back);
        }
        a.reset();
        form->Free();
        PumpMessages();
    }
}

// An outside-party tree with a header that its own events may draw.
class TColumnStandIn : public TPersistent {
    KOVA_CLASS_PROPS(TColumnStandIn, TPersistent)
public:
    std::string Text;
    int Index = 0;
    std::uint32_t Options = 0;
    static void DefineProps(TPropList& L) {
        L.For<TColumnStandIn>()
            .String("Text", [](TColumnStandIn* c) { return c->Text; }, [](TColumnStandIn* c, const std::string& v) { c->Text = v; })
            .Int("Index", [](TColumnStandIn* c) { return c->Index; })
            .Set("Options", {"coVisible", "coWrapCaption"}, [](TColumnStandIn* c) { return c->Options; },
                 [](TColumnStandIn* c, std::uint32_t v) { c->Options = v; });
    }
};
class THeaderStandIn : public TPersistent {
    KOVA_CLASS_PROPS(THeaderStandIn, TPersistent)
public:
    std::uint32_t Options = 1;  // hoVisible
    int SortColumn = -1, SortDirection = 0;
    int Height = 0;
    TFont Font;
    static void DefineProps(TPropList& L) {
        L.For<THeaderStandIn>()
            .Set("Options", {"hoVisible", "hoOwnerDraw"}, [](THeaderStandIn* h) { return h->Options; },
                 [](THeaderStandIn* h, std::uint32_t v) { h->Options = v; })
            .Int("Height", [](THeaderStandIn* h) { return h->Height; })
            .Int("SortColumn", [](THeaderStandIn* h) { return h->SortColumn; })
            .Int("SortDirection", [](THeaderStandIn* h) { return h->SortDirection; })
            .Object("Font", [](THeaderStandIn* h) -> TObject* { return &h->Font; }, nullptr);
    }
};
class THeaderTreeStandIn : public TCustomControl {
    KOVA_CLASS_PROPS(THeaderTreeStandIn, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    TTextColoursStandIn Colours;
    THeaderStandIn Header;
    TVTHeaderDrawQueryElementsEvent OnHeaderDrawQueryElements;
    TVTAdvancedHeaderPaintEvent OnAdvancedHeaderDraw;
    static void DefineProps(TPropList& L) {
        L.For<THeaderTreeStandIn>()
            .Object("VETColors", [](THeaderTreeStandIn* t) -> TObject* { return &t->Colours; }, nullptr)
            .Object("Header", [](THeaderTreeStandIn* t) -> TObject* { return &t->Header; }, nullptr)
            .Event("OnHeaderDrawQueryElements", &THeaderTreeStandIn::OnHeaderDrawQueryElements)
            .Event("OnAdvancedHeaderDraw", &THeaderTreeStandIn::OnAdvancedHeaderDraw);
    }
};

// The tree's header is drawn from the skin through its own events while
// the skin is on: every element is asked for, each column painted in its
// state with its caption and sort glyph; the events and the header's own
// drawing come back after.
TEST_F(ListAdapterTest, OutsidePartyTreeHeaderIsDrawnThroughItsEvents) {
    TForm* form = NewForm(300, 200);
    auto* tree = PlaceOn<THeaderTreeStandIn>(form, 200, 120);
    form->Show();
    PumpMessages();
    TsCommonData data(tree, true);
    UseSection(data, "EDIT");
    auto a = CreateVirtualTreeAdapter(tree->Handle(), &data, manager, "EDIT");
    ASSERT_FALSE(a->Detached);
    ASSERT_TRUE(tree->OnHeaderDrawQueryElements && tree->OnAdvancedHeaderDraw);
    EXPECT_EQ(tree->Header.Options, 3u);  // hoVisible, hoOwnerDraw
    TColumnStandIn column;
    column.Text = "WW";
    column.Index = 2;
    TVTHeaderPaintInfo info;
    info.Column = &column;
    info.PaintRectangle = RECT{0, 0, 80, 20};
    std::uint32_t elements = 0;
    tree->OnHeaderDrawQueryElements(&tree->Header, info, elements);
    EXPECT_EQ(elements, kSkinnedHeaderElements);
    // A column painted in a state; its corner and its pixels.
    auto paint = [&](bool hover, bool down) {
        TBitmap b(80, 20);
        info.TargetCanvas = b.Canvas();
        info.IsHoverIndex = hover, info.IsDownIndex = down;
        tree->OnAdvancedHeaderDraw(&tree->Header, info, elements);
        GdiFlush();
        std::vector<std::uint32_t> px;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 80; ++x) px.push_back(b.Pixels().At(x, y) & 0xFFFFFF);
        return px;
    };
    const auto normal = paint(false, false), hot = paint(true, false), down = paint(false, true);
    auto differing = [](const std::vector<std::uint32_t>& x, const std::vector<std::uint32_t>& y) {
        int n = 0;
        for (std::size_t i = 0; i < x.size(); ++i) n += x[i] != y[i];
        return n;
    };
    // The face right of the caption: the section's colour, hot when hot or
    // pressed (this skin's pressed face is its hot one).
    const std::size_t face = 5 * 80 + 70;
    EXPECT_EQ(normal[face], ColorToPixel(kHeader) & 0xFFFFFF);
    EXPECT_EQ(hot[face], ColorToPixel(kHeaderDown) & 0xFFFFFF);
    EXPECT_EQ(down[face], hot[face]);
    // Pressed, the caption moves by a pixel.
    EXPECT_GT(differing(hot, down), 3);
    // The caption is there: another colour in the caption's place.
    int caption = 0;
    for (int y = 2; y < 18; ++y)
        for (int x = 4; x < 30; ++x) caption += normal[static_cast<std::size_t>(y * 80 + x)] != normal[face];
    EXPECT_GT(caption, 5);
    // The sorted column shows its glyph.
    tree->Header.SortColumn = 2;
    const auto sorted = paint(false, false);
    EXPECT_GT(differing(sorted, normal), 3);
    a->Detach(true);
    EXPECT_FALSE(tree->OnHeaderDrawQueryElements);
    EXPECT_FALSE(tree->OnAdvancedHeaderDraw);
    EXPECT_EQ(tree->Header.Options, 1u);
    a.reset();
    form->Free();
    PumpMessages();
}

// The outside-party tree as a user sees it: a sunken client edge, its
// header in the non-client area below the top edge (drawn by the tree on
// WM_NCPAINT and WM_PRINT, through its header events when they are set
// and the header is owner-drawn), a body of one colour.
constexpr COLORREF kTreeBody = RGB(10, 200, 30);
constexpr COLORREF kTreeHeader = RGB(200, 20, 200);
constexpr int kTreeHeaderHeight = 20;
class TEdgedTreeStandIn : public THeaderTreeStandIn {
    KOVA_CLASS(TEdgedTreeStandIn, THeaderTreeStandIn)
public:
    explicit TEdgedTreeStandIn(TComponent* owner) : THeaderTreeStandIn(owner) { Header.Height = kTreeHeaderHeight; }
    // The header's place, in window coordinates.
    RECT HeaderRect() {
        RECT c{}, w{};
        GetClientRect(Handle(), &c);
        MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(&c), 2);
        GetWindowRect(Handle(), &w);
        return RECT{c.left - w.left, c.top - w.top - Header.Height, c.right - w.left, c.top - w.top};
    }

protected:
    void CreateParams(TCreateParams& p) override {
        THeaderTreeStandIn::CreateParams(p);
        p.ExStyle |= WS_EX_CLIENTEDGE;
    }
    void WndProc(TMessage& m) override {
        THeaderTreeStandIn::WndProc(m);
        switch (m.Msg) {
            case WM_NCCALCSIZE:
                if (m.LParam && (Header.Options & 1)) reinterpret_cast<RECT*>(m.LParam)->top += Header.Height;
                break;
            case WM_NCPAINT: {
                HDC dc = GetWindowDC(Handle());
                PaintHeader(dc);
                ReleaseDC(Handle(), dc);
                break;
            }
            case WM_PRINT:
                if (m.WParam) PaintHeader(reinterpret_cast<HDC>(m.WParam));
                break;
            default:
                break;
        }
    }
    void Paint() override {
        RECT r{};
        GetClientRect(Handle(), &r);
        HBRUSH body = CreateSolidBrush(kTreeBody);
        FillRect(Canvas()->Handle(), &r, body);
        DeleteObject(body);
    }

private:
    void PaintHeader(HDC dc) {
        if (!(Header.Options & 1)) return;
        const RECT hr = HeaderRect();
        const int w = hr.right - hr.left, h = hr.bottom - hr.top;
        if (w <= 0 || h <= 0) return;
        if ((Header.Options & 2) && OnAdvancedHeaderDraw) {
            TBitmap b(w, h);
            TVTHeaderPaintInfo info;
            info.TargetCanvas = b.Canvas();
            info.PaintRectangle = RECT{0, 0, w, h};
            std::uint32_t elements = 0;
            if (OnHeaderDrawQueryElements) OnHeaderDrawQueryElements(&Header, info, elements);
            OnAdvancedHeaderDraw(&Header, info, elements);
            GdiFlush();
            BitBlt(dc, hr.left, hr.top, w, h, b.Canvas()->Handle(), 0, 0, SRCCOPY);
            return;
        }
        HBRUSH own = CreateSolidBrush(kTreeHeader);
        FillRect(dc, &hr, own);
        DeleteObject(own);
    }
};

class VirtualTreeFrameTest : public ListAdapterTest {
protected:
    void SetUp() override {
        ListAdapterTest::SetUp();
        // The host stays on top of everything: the screen is read here.
        ShowWindow(host, SW_HIDE);
        form = NewForm(260, 180);
        tree = PlaceOn<TEdgedTreeStandIn>(form, 200, 120);
        form->Show();
        SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Repaint();
    }
    void TearDown() override {
        adapter.reset();
        data.reset();
        form->Free();
        PumpMessages();
        ListAdapterTest::TearDown();
    }
    void Attach() {
        adapter.reset();
        data = std::make_unique<TsCommonData>(tree, true);
        UseSection(*data, "EDIT");
        adapter = CreateVirtualTreeAdapter(tree->Handle(), data.get(), manager, "EDIT");
        ASSERT_FALSE(adapter->Detached);
        Repaint();
    }
    void Repaint() {
        RedrawWindow(tree->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
        PumpFor(40);
    }
    // Points on the border, in window coordinates: the middle of each side,
    // both pixels of the two-pixel edge (the corners are the parent's).
    std::vector<POINT> BorderPoints() const {
        RECT r{};
        GetWindowRect(tree->Handle(), &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        return {{w / 2, 0}, {w / 2, 1}, {0, h / 2}, {1, h / 2}, {w - 1, h / 2}, {w - 2, h / 2}, {w / 2, h - 1},
                {w / 2, h - 2}, {10, 0}, {0, 10}};
    }
    std::vector<COLORREF> OnScreen(const std::vector<POINT>& points) const {
        RECT r{};
        GetWindowRect(tree->Handle(), &r);
        HDC dc = GetDC(nullptr);
        std::vector<COLORREF> out;
        for (const POINT& p : points) out.push_back(GetPixel(dc, r.left + p.x, r.top + p.y) & 0xFFFFFF);
        ReleaseDC(nullptr, dc);
        return out;
    }
    std::vector<COLORREF> Printed(const std::vector<POINT>& points) const {
        const TPrinted p(tree->Handle());
        std::vector<COLORREF> out;
        for (const POINT& at : points) out.push_back(p.At(at.x, at.y));
        return out;
    }
    // The skin's picture of the section, as the adapter keeps it.
    std::vector<COLORREF> OfTheSkin(const std::vector<POINT>& points) const {
        std::vector<COLORREF> out;
        HDC cache = data->CacheBmp->Canvas()->Handle();
        for (const POINT& p : points) out.push_back(GetPixel(cache, p.x, p.y) & 0xFFFFFF);
        return out;
    }
    static int Differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    }
    TForm* form = nullptr;
    TEdgedTreeStandIn* tree = nullptr;
    std::unique_ptr<TsCommonData> data;
};

// The skinned tree's border on the screen is the skin's section, not the
// system's sunken edge, and a print of the whole window (what the form's
// animation pictures take) shows the same border round the client.
TEST_F(VirtualTreeFrameTest, BorderOnScreenAndInPrintIsTheSkins) {
    const auto points = BorderPoints();
    const auto native = OnScreen(points);
    Attach();
    ASSERT_TRUE(data->CacheBmp);
    const auto skin = OfTheSkin(points);
    EXPECT_GE(Differing(skin, native), static_cast<int>(points.size()) / 2) << "the skin's border looks like the system's";
    EXPECT_EQ(OnScreen(points), skin);
    EXPECT_EQ(Printed(points), skin);
    // The tree's header, in its non-client area, is the tree's own drawing
    // (here through its header events, so the skin's column header), on
    // the screen and in the print.
    const RECT hr = tree->HeaderRect();
    const std::vector<POINT> header{{hr.left + 30, hr.top + 5}, {hr.right - 30, (hr.top + hr.bottom) / 2}};
    EXPECT_EQ(OnScreen(header), (std::vector<COLORREF>{kHeader, kHeader}));
    EXPECT_EQ(Printed(header), (std::vector<COLORREF>{kHeader, kHeader}));
    // The client is printed where it lies in the window (below the
    // header), whole.
    const TPrinted p(tree->Handle());
    RECT client{};
    GetClientRect(tree->Handle(), &client);
    POINT origin{0, 0};
    ClientToScreen(tree->Handle(), &origin);
    RECT window{};
    GetWindowRect(tree->Handle(), &window);
    const int dx = origin.x - window.left, dy = origin.y - window.top;
    EXPECT_EQ(p.At(dx, dy), kTreeBody);
    EXPECT_EQ(p.At(dx + client.right - 1, dy + client.bottom - 1), kTreeBody);
    EXPECT_EQ(p.At(dx + client.right / 2, dy + client.bottom / 2), kTreeBody);
}

// Another skin put on while the tree shows brings its border at once; the
// skin taken off (the adapter leaving, or its manager going inactive)
// brings the system's edge back.
TEST_F(VirtualTreeFrameTest, LiveSkinSwitchAndRemovalRestoreTheBorder) {
    const auto points = BorderPoints();
    const auto native = OnScreen(points);
    Attach();
    const auto first = OnScreen(points);
    ASSERT_EQ(first, OfTheSkin(points));
    manager->Model().LoadFolder(kova::test::SourcePath("tests/skin/fixtures/btnskin"));
    // What the manager tells its forms' controls on a skin change.
    for (int code : {scSkinApplied, scRefresh}) SendSkinCommand(tree->Handle(), code, reinterpret_cast<LPARAM>(manager));
    PumpFor(40);
    const auto second = OnScreen(points);
    EXPECT_EQ(second, OfTheSkin(points));
    EXPECT_GT(Differing(second, first), 0) << "the two skins' borders are alike: the switch shows nothing "
                                           << ::testing::PrintToString(first);
    EXPECT_EQ(Printed(points), second);
    // (A print of the unskinned window is the system's: under this test
    // display it holds no frame at all, so only the screen is compared.)
    adapter->Detach(true);
    Repaint();
    EXPECT_EQ(OnScreen(points), native);
    adapter.reset();
    Attach();
    EXPECT_EQ(OnScreen(points), OfTheSkin(points));
    manager->SetActive(false);
    Repaint();
    EXPECT_EQ(OnScreen(points), native);
}

// Painting and printing the skinned border, and switching skins under it,
// keep no handle.
TEST_F(VirtualTreeFrameTest, PaintingAndPrintingTheBorderKeepsNoHandles) {
    Attach();
    const auto round = [&](int) {
        Repaint();
        const TPrinted p(tree->Handle());
        SendSkinCommand(tree->Handle(), scRefresh, reinterpret_cast<LPARAM>(manager));
        SendMessageA(tree->Handle(), WM_NCPAINT, 1, 0);
    };
    EXPECT_EQ(kova::test::ChangedOverRounds(30, round, LiveHandleCounts, TransientHandlesChanged), "");
}

}  // namespace
}  // namespace kova::skin::test
