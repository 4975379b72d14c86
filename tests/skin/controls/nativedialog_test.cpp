// A native dialog skinned by the automatic skinning, as the system's own
// dialogs are (the font dialog, the file and folder dialogs): made from a
// dialog template with a group box, a simple, a drop-down and a drop-down
// list combo, a sunken text, a list view and a tree, read back from the
// screen in a light and a dark skin and after a live switch between them.
// What the system would paint there itself (its white field, its etched
// frame, its sunken edge) must not show.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/realdialogs.h"
#include "common/screen_testing.h"
#include "common/win32_testing.h"
#include "skinnedwindows.h"
#include "framework/dialogs.h"
#include "framework/forms.h"
#include "skin/controls/btnwnd.h"
#include "skin/controls/combownd.h"
#include "skin/controls/listwnd.h"
#include "skin/core/model/internalskins.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinservices.h"
#include "skin/forms/autohook.h"
#include "skin/forms/dlgwnd.h"

namespace kova::skin::test {
namespace {

constexpr const char* kLinen = "Linen (internal)";
constexpr const char* kSlate = "Slate (internal)";

enum : int {
    kGroup = 101,
    kCheck = 102,
    kSimple = 103,
    kDropDown = 104,
    kDropList = 105,
    kList = 106,
    kTree = 107,
    kSunken = 108,
};

// A dialog template in memory (DLGTEMPLATE and its items, WORD-aligned,
// each item on a DWORD boundary).
class TTemplate {
public:
    TTemplate(const char* caption, short cx, short cy) {
        Add32(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        Add32(0);
        countAt_ = words_.size();
        Add16(0);
        Add16(10), Add16(10), Add16(static_cast<WORD>(cx)), Add16(static_cast<WORD>(cy));
        Add16(0);  // no menu
        Add16(0);  // the dialog class
        AddText(caption);
        Add16(8);
        AddText("MS Shell Dlg");
    }
    void Item(const char* cls, const char* text, DWORD style, short x, short y, short cx, short cy, int id) {
        if (words_.size() % 2) Add16(0);
        Add32(WS_CHILD | WS_VISIBLE | style);
        Add32(0);
        Add16(static_cast<WORD>(x)), Add16(static_cast<WORD>(y)), Add16(static_cast<WORD>(cx)),
            Add16(static_cast<WORD>(cy));
        Add16(static_cast<WORD>(id));
        AddText(cls);
        AddText(text);
        Add16(0);  // no creation data
        ++words_[countAt_];
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void Add16(WORD w) { words_.push_back(w); }
    void Add32(DWORD d) {
        Add16(LOWORD(d));
        Add16(HIWORD(d));
    }
    void AddText(const char* s) {
        while (*s) Add16(static_cast<WORD>(static_cast<unsigned char>(*s++)));
        Add16(0);
    }
    std::vector<WORD> words_;
    std::size_t countAt_ = 0;
};

INT_PTR CALLBACK DialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

std::string Hex(COLORREF c) {
    char s[16];
    snprintf(s, sizeof s, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return s;
}

// A child's rectangle in its dialog's window coordinates.
RECT InDialog(HWND child, HWND dialog) {
    RECT c{}, d{};
    GetWindowRect(child, &c);
    GetWindowRect(dialog, &d);
    OffsetRect(&c, -d.left, -d.top);
    return c;
}

class NativeDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        ASSERT_TRUE(kova::test::MoveCursorTo(
            POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2}));
        InstallAutoSkinning();
        manager = new TsSkinManager(nullptr);
        AddInternalSkins(manager->Model().InternalSkins);
        manager->SetSkinName(kLinen);
        ASSERT_TRUE(manager->ThreadHookInstalled());
    }
    void TearDown() override {
        if (IsWindow(dialog)) DestroyWindow(dialog);
        kova::test::PumpMessages();
        if (manager) manager->Free();
        ResetSkinServices();
    }

    // The dialog, skinned by the hook as it is made, shown and painted.
    void MakeDialog() {
        TTemplate t("Fields", 260, 200);
        t.Item("Button", "Effects", BS_GROUPBOX, 7, 7, 110, 50, kGroup);
        t.Item("Button", "Strikeout", BS_AUTOCHECKBOX | WS_TABSTOP, 14, 22, 80, 10, kCheck);
        t.Item("ComboBox", "", CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP, 125, 7, 80, 60, kSimple);
        t.Item("ComboBox", "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 125, 72, 80, 80, kDropDown);
        t.Item("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 125, 92, 80, 80, kDropList);
        t.Item("Static", "Sample", SS_LEFT | SS_SUNKEN, 125, 112, 80, 14, kSunken);
        t.Item(WC_LISTVIEWA, "", LVS_REPORT | WS_BORDER | WS_TABSTOP, 7, 62, 110, 60, kList);
        t.Item(WC_TREEVIEWA, "", TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | WS_BORDER | WS_TABSTOP, 7, 128,
               110, 60, kTree);
        dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t.Get(), nullptr, DialogProc, 0);
        ASSERT_NE(dialog, nullptr);
        for (int id : {kSimple, kDropDown, kDropList})
            for (const char* item : {"Regular", "Italic", "Bold"})
                SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        for (int id : {kSimple, kDropDown, kDropList}) SendDlgItemMessageA(dialog, id, CB_SETCURSEL, 1, 0);
        HWND list = GetDlgItem(dialog, kList);
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.cx = 80;
        col.pszText = const_cast<char*>("Name");
        SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&col));
        for (const char* text : {"First", "Second"}) {
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = 99;
            item.pszText = const_cast<char*>(text);
            SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
        HWND tree = GetDlgItem(dialog, kTree);
        TVINSERTSTRUCTA ins{};
        ins.hParent = TVI_ROOT;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT;
        ins.item.pszText = const_cast<char*>("Folder");
        const auto root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
        ins.hParent = root;
        ins.item.pszText = const_cast<char*>("Inner");
        SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins));
        SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
        ShowWindow(dialog, SW_SHOWNOACTIVATE);
        Settle();
        ASSERT_NE(dynamic_cast<TacDialogWnd*>(FindAdapter(dialog)), nullptr);
    }
    void Settle() const {
        kova::test::PumpMessages();
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        kova::test::PumpFor(120);
    }
    HWND Item(int id) const { return GetDlgItem(dialog, id); }

    TsSkinManager* manager = nullptr;
    HWND dialog = nullptr;
};

// Each control in a light and a dark skin, and after a switch to the
// other skin while the dialog shows: the combos' own parts (a drop-down's
// column beside its button, a simple combo's ring round its edit, a
// drop-down list's field) in the field colour the dialog gives them or in
// their frame's colours; the group box, the sunken text and the tree with
// no colour of the system's; the group box's caption, the list's and the
// tree's items readable on the skin's colours.
TEST_F(NativeDialogTest, ItsControlsShowTheSkinAlsoAfterASwitch) {
    MakeDialog();
    auto* adapter = dynamic_cast<TacDialogWnd*>(FindAdapter(dialog));
    ASSERT_NE(adapter, nullptr);
    for (const char* skin : {kLinen, kSlate, kLinen}) {
        SCOPED_TRACE(skin);
        manager->SetSkinName(skin);
        Settle();
        const TsSkinModel& model = manager->Model();
        const auto rgb = [&](TsColor c) { return kova::ColorToRGB(static_cast<kova::TColor>(model.ColorToRGB(c))) & 0xFFFFFF; };
        const COLORREF dialogColour = rgb(model.ConstData().DialogColor);
        const COLORREF border = rgb(model.SkinData().BorderColor);
        // The system's colours the skin does not paint itself.
        std::vector<COLORREF> system;
        for (int i : {COLOR_WINDOW, COLOR_BTNFACE, COLOR_3DSHADOW, COLOR_3DHILIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT}) {
            const COLORREF c = GetSysColor(i);
            bool skins = c == dialogColour || c == border;
            for (const TsGeneralData& section : model.Sections())
                for (const TsGenState& state : section.Props)
                    skins = skins || rgb(state.Color) == c || rgb(state.FontColors[0]) == c;
            if (!skins) system.push_back(c);
        }
        const TOnScreen shot(dialog);
        const auto systemIn = [&](RECT r) {
            std::string n;
            for (const auto& [colour, count] : shot.Colours(r))
                if (std::find(system.begin(), system.end(), colour) != system.end())
                    n += Hex(colour) + " x" + std::to_string(count) + " ";
            return n;
        };

        for (int id : {kSimple, kDropDown, kDropList}) {
            SCOPED_TRACE(id == kSimple ? "simple combo" : id == kDropDown ? "drop-down combo" : "drop-down list");
            HWND combo = Item(id);
            TColor back = 0, text = 0;
            ASSERT_TRUE(adapter->FieldColours(combo, back, text));
            const COLORREF field = static_cast<COLORREF>(back) & 0xFFFFFF;
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            ASSERT_TRUE(GetComboBoxInfo(combo, &info));
            // The combo's own pixels: all but its edit, its list, the item
            // a drop-down list draws itself and the button.
            std::vector<RECT> parts;
            for (HWND part : {info.hwndItem, id == kSimple ? info.hwndList : nullptr})
                if (part && part != combo) parts.push_back(InDialog(part, dialog));
            const RECT c = InDialog(combo, dialog);
            if (id == kDropList) {
                RECT item = info.rcItem;
                OffsetRect(&item, c.left, c.top);
                parts.push_back(item);
            }
            if (id != kSimple) {
                RECT b = info.rcButton;
                OffsetRect(&b, c.left, c.top);
                parts.push_back(b);
            }
            std::map<COLORREF, int> stray;
            for (int y = c.top; y < c.bottom; ++y)
                for (int x = c.left; x < c.right; ++x) {
                    bool inPart = false;
                    for (const RECT& r : parts) inPart = inPart || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                    const COLORREF at = shot.At(x, y);
                    if (!inPart && at != field && at != dialogColour && at != border) ++stray[at];
                }
            std::string found;
            for (const auto& [colour, count] : stray) found += Hex(colour) + " x" + std::to_string(count) + " ";
            EXPECT_TRUE(stray.empty()) << "the combo's own pixels show " << found << "(field " << Hex(field)
                                       << ", frame " << Hex(dialogColour) << "/" << Hex(border) << ")";
        }

        {
            SCOPED_TRACE("group box");
            const RECT box = InDialog(Item(kGroup), dialog);
            EXPECT_EQ(systemIn(box), "");
            // The caption on the dialog's colour, in the skin's ink.
            auto* a = dynamic_cast<TacGroupBoxWnd*>(FindAdapter(Item(kGroup)));
            ASSERT_NE(a, nullptr);
            RECT caption = a->CaptionRect();
            OffsetRect(&caption, box.left, box.top);
            const auto colours = shot.Colours(caption);
            const auto most = std::max_element(colours.begin(), colours.end(),
                                               [](const auto& x, const auto& y) { return x.second < y.second; });
            ASSERT_NE(most, colours.end());
            EXPECT_EQ(Hex(most->first), Hex(dialogColour));
            EXPECT_GE(colours.size(), 3u) << "no caption text";
        }
        EXPECT_EQ(systemIn(InDialog(Item(kSunken), dialog)), "") << "the sunken text";
        for (int id : {kList, kTree}) {
            SCOPED_TRACE(id == kList ? "list view" : "tree");
            HWND w = Item(id);
            TColor back = 0, text = 0;
            ASSERT_TRUE(adapter->FieldColours(w, back, text));
            EXPECT_EQ(systemIn(InDialog(w, dialog)), "");
            // Below the items: the field's colour; the items' text in the
            // skin's.
            const RECT r = InDialog(w, dialog);
            EXPECT_EQ(Hex(shot.At(r.right - 30, r.bottom - 8)), Hex(static_cast<COLORREF>(back) & 0xFFFFFF));
            RECT item{};
            if (id == kList) {
                item.left = LVIR_LABEL;
                SendMessageA(w, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
            } else {
                auto first = reinterpret_cast<HTREEITEM>(SendMessageA(w, TVM_GETNEXTITEM, TVGN_ROOT, 0));
                // The item goes in where the rectangle comes back.
                std::memcpy(&item, &first, sizeof first);
                SendMessageA(w, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&item));
            }
            MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&item), 2);
            RECT d{};
            GetWindowRect(dialog, &d);
            OffsetRect(&item, -d.left, -d.top);
            const auto ink = shot.Colours(item);
            EXPECT_TRUE(ink.count(static_cast<COLORREF>(text) & 0xFFFFFF)) << "the item's text in the skin's colour "
                                                                           << Hex(static_cast<COLORREF>(text) & 0xFFFFFF);
        }
    }
}

// The file dialog's details view, its header skinned: a right-aligned
// caption wider than its column ("Attributes") starts inside the column
// and is cut at its end with an ellipsis, as the system cuts it, in a dark
// and a light skin (the second after a live switch).
TEST_F(NativeDialogTest, AFileDialogsNarrowColumnShowsTheStartOfItsCaptionCutWithAnEllipsis) {
    manager->SetSkinName(kSlate);
    TOpenDialog open(nullptr);
    open.Title = "Details";
    open.Filter = "All files|*.*";
    open.InitialDir = "C:\\windows";
    const auto answer = [&](HWND dialog) {
        // The details view, by a click on the tool bar's button for it.
        constexpr int kDetailsCommand = 0xA004;
        HWND bar = FindWindowExA(dialog, nullptr, TOOLBARCLASSNAMEA, nullptr);
        ASSERT_NE(bar, nullptr);
        const int index = static_cast<int>(SendMessageA(bar, TB_COMMANDTOINDEX, kDetailsCommand, 0));
        RECT button{};
        ASSERT_TRUE(SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)));
        MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&button), 2);
        ASSERT_TRUE(kova::test::MouseClick(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2}));
        // The hand leaves the bar, and the button's tip with it: it would
        // lie over the list.
        ASSERT_TRUE(kova::test::MouseMove(POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2}));
        ASSERT_TRUE(kova::test::WaitUntil([] { return !kova::test::ShownThreadWindow(TOOLTIPS_CLASSA); }))
            << "the tool bar's tip stays";
        HWND view = FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr);
        ASSERT_NE(view, nullptr);
        HWND list = FindWindowExA(view, nullptr, WC_LISTVIEWA, nullptr);
        ASSERT_NE(list, nullptr);
        HWND header = nullptr;
        ASSERT_TRUE(kova::test::WaitUntil([&] {
            header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
            return header && IsWindowVisible(header) && (GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT;
        })) << "no details view";
        // The column, right-aligned, narrower than its caption.
        int column = -1;
        const int count = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count && column < 0; ++i) {
            char text[64] = {};
            HDITEMA item{};
            item.mask = HDI_TEXT | HDI_FORMAT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            if (std::string(text) == "Attributes") {
                ASSERT_TRUE(item.fmt & HDF_RIGHT);
                column = i;
            }
        }
        ASSERT_GE(column, 0) << "no Attributes column";
        {
            const TWindowDC dc(header);
            const TSelection font(dc.Get(), reinterpret_cast<HFONT>(SendMessageA(header, WM_GETFONT, 0, 0)));
            SIZE caption{};
            GetTextExtentPoint32A(dc.Get(), "Attributes", 10, &caption);
            RECT r{};
            SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r));
            // As a user narrows it, should the system make it wide enough.
            if (r.right - r.left > caption.cx)
                SendMessageA(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), caption.cx - 6);
            // And the first column narrowed as far as the list shows the
            // whole column.
            SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r));
            RECT client{};
            GetClientRect(list, &client);
            if (r.right > client.right - 4) {
                const int first = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0));
                SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, first - (r.right - client.right + 4));
            }
            SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r));
            ASSERT_LE(r.right, client.right) << "the column does not show whole";
        }
        for (const char* skinName : {kSlate, kLinen}) {
            SCOPED_TRACE(skinName);
            manager->SetSkinName(skinName);
            Settle();
            RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            kova::test::PumpFor(60);
            const TsSkinModel& model = manager->Model();
            int section = model.IndexOfSection("COLHEADER");
            if (!model.SectionIndexValid(section)) section = model.IndexOfSection("BUTTON");
            ASSERT_TRUE(model.SectionIndexValid(section));
            const TsGenState& normal = model.Sections()[static_cast<std::size_t>(section)].Props[0];
            const auto rgb = [&](TsColor c) { return kova::ColorToRGB(static_cast<kova::TColor>(model.ColorToRGB(c))) & 0xFFFFFF; };
            const COLORREF ink = rgb(normal.FontColors[0]), face = rgb(normal.Color);
            const auto distance = [](COLORREF a, COLORREF b) {
                return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                       std::abs(GetBValue(a) - GetBValue(b));
            };
            RECT r{};
            SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r));
            MapWindowPoints(header, nullptr, reinterpret_cast<POINT*>(&r), 2);
            const kova::test::TScreenPixels shot(r);
            // The caption's ink, column by column: the rows nearer the
            // text's colour than the face's.
            struct Run {
                int left, right, top, bottom;
            };
            std::vector<Run> runs;
            int textBottom = -1;
            for (int x = 0; x < shot.Width(); ++x) {
                int top = INT_MAX, bottom = -1;
                for (int y = 0; y < shot.Height(); ++y) {
                    const COLORREF c = shot.At(r.left + x, r.top + y);
                    if (distance(c, ink) < distance(c, face)) top = std::min(top, y), bottom = y;
                }
                if (bottom < 0) continue;
                textBottom = std::max(textBottom, bottom);
                if (!runs.empty() && runs.back().right == x) {
                    Run& run = runs.back();
                    run.right = x + 1, run.top = std::min(run.top, top), run.bottom = std::max(run.bottom, bottom);
                } else {
                    runs.push_back(Run{x, x + 1, top, bottom});
                }
            }
            ASSERT_GE(runs.size(), 4u) << "no caption";
            EXPECT_GE(runs.front().left, 3) << "the caption's start is cut";
            // Its end: three dots on the text's foot.
            for (std::size_t i = runs.size() - 3; i < runs.size(); ++i) {
                SCOPED_TRACE("ink run " + std::to_string(i) + " of " + std::to_string(runs.size()));
                EXPECT_LE(runs[i].right - runs[i].left, 2);
                EXPECT_LE(runs[i].bottom - runs[i].top, 2);
                EXPECT_GE(runs[i].bottom, textBottom - 1);
            }
        }
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    kova::test::AnswerShownWindow([&] { open.Execute(); }, [] { return kova::test::ShownThreadWindow("#32770"); },
                                  answer, 20000);
}

}  // namespace
}  // namespace kova::skin::test
