// Controls on a skinned form, read from the screen in a light and a dark
// skin and after a switch: a drop-down combo's field reaches its button in
// the field's colour, an edit's selected text shows in the skin's
// selection colours, and a sunken text keeps the colours its program gives
// it inside the skin's edge.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/win32_testing.h"
#include "skinnedwindows.h"
#include "framework/forms.h"
#include "framework/stdctrls.h"
#include "skin/controls/adapters.h"
#include "skin/controls/btnwnd.h"
#include "skin/controls/combownd.h"
#include "skin/core/model/internalskins.h"
#include "skin/core/model/skinmodel.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinservices.h"
#include "skin/forms/provider.h"

namespace kova::skin::test {
namespace {

constexpr const char* kLinen = "Linen (internal)";
constexpr const char* kSlate = "Slate (internal)";

std::string Hex(COLORREF c) {
    char s[16];
    snprintf(s, sizeof s, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return s;
}

// The system's colours of raised and sunken edges and of fields.
std::vector<COLORREF> SystemEdgeColours() {
    std::vector<COLORREF> out;
    for (int i : {COLOR_WINDOW, COLOR_BTNFACE, COLOR_3DSHADOW, COLOR_3DHILIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT})
        out.push_back(GetSysColor(i));
    return out;
}

// A sunken static text of the program's (as the AutoPlace page's slot
// labels are).
class TSunkenText : public TStaticText {
    KOVA_CLASS(TSunkenText, TStaticText)
public:
    using TStaticText::TStaticText;

protected:
    void CreateParams(TCreateParams& p) override {
        TStaticText::CreateParams(p);
        p.Style |= SS_SUNKEN;
    }
};

class FieldsOnFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kova::test::MoveCursorTo(
            POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2}));
        manager = new TsSkinManager(nullptr);
        AddInternalSkins(manager->Model().InternalSkins);
        manager->ThirdParty.Lists[0] = "TEdit";
        manager->ThirdParty.Lists[4] = "TComboBox";
        manager->UpdateThirdPartyLists();
        manager->SetSkinName(kLinen);
        form = TCustomForm::Create<TForm>(Application());
        form->SetBounds(100, 80, 420, 260);
        combo = new TComboBox(form);
        combo->SetBounds(20, 20, 160, 24);
        combo->SetParent(form);
        for (const char* item : {"one", "two"}) combo->Items()->Add(item);
        combo->SetItemIndex(0);
        edit = new TEdit(form);
        edit->SetBounds(20, 60, 160, 24);
        edit->SetText("Selected text");
        edit->SetParent(form);
        label = new TSunkenText(form);
        label->SetBounds(20, 100, 60, 20);
        label->SetCaption("Slot 0");
        label->SetColor(static_cast<TColor>(RGB(40, 110, 200)));
        label->SetParent(form);
        form->Show();
        provider = new TsSkinProvider(form);
        provider->Loaded();
        Settle();
    }
    void TearDown() override {
        if (form) form->Free();
        kova::test::PumpMessages();
        if (manager) manager->Free();
        ResetSkinServices();
    }
    void Settle() const {
        kova::test::PumpMessages();
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        kova::test::PumpFor(100);
    }

    TsSkinManager* manager = nullptr;
    TForm* form = nullptr;
    TsSkinProvider* provider = nullptr;
    TComboBox* combo = nullptr;
    TEdit* edit = nullptr;
    TSunkenText* label = nullptr;
};

// Between the combo's edit and its button the system leaves a column of
// its own: it shows the field's colour, in a light and a dark skin and
// after a switch.
TEST_F(FieldsOnFormTest, ADropDownCombosFieldReachesItsButtonInTheFieldsColour) {
    for (const char* skin : {kSlate, kLinen, kSlate}) {
        SCOPED_TRACE(skin);
        manager->SetSkinName(skin);
        Settle();
        auto* a = dynamic_cast<TacComboBoxWnd*>(FindAdapter(combo->Handle()));
        ASSERT_NE(a, nullptr);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
        ASSERT_NE(info.hwndItem, nullptr);
        RECT field{}, wr{};
        GetWindowRect(info.hwndItem, &field);
        GetWindowRect(combo->Handle(), &wr);
        OffsetRect(&field, -wr.left, -wr.top);
        const RECT button = a->GetButtonRect();
        const COLORREF colour = kova::ColorToRGB(combo->Color());
        ASSERT_LT(field.right, button.left) << "no room between the field and the button";
        const TOnScreen shot(combo->Handle());
        for (int x = field.right; x < button.left; ++x)
            for (int y = field.top; y < field.bottom; ++y)
                ASSERT_EQ(Hex(shot.At(x, y)), Hex(colour)) << "at " << x << "," << y;
    }
}

// The system draws an edit's selected text in its highlight colours: the
// skinned edit shows it in the skin's selection colours instead, the text
// still there.
TEST_F(FieldsOnFormTest, AnEditsSelectedTextShowsTheSkinsSelectionColours) {
    SetForegroundWindow(form->Handle());
    ASSERT_TRUE(kova::test::WaitUntil([&] { return GetForegroundWindow() == form->Handle(); }, 3000));
    edit->SetFocus();
    SendMessageA(edit->Handle(), EM_SETSEL, 0, -1);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    for (const char* skin : {kSlate, kLinen, kSlate}) {
        SCOPED_TRACE(skin);
        manager->SetSkinName(skin);
        Settle();
        ASSERT_EQ(GetFocus(), edit->Handle());
        const TsSkinModel& model = manager->Model();
        const COLORREF selection = kova::ColorToRGB(model.SelectionColor(true)) & 0xFFFFFF;
        ASSERT_NE(selection, highlight);
        // The text's box: from its first character to its end, a line high.
        const LRESULT first = SendMessageA(edit->Handle(), EM_POSFROMCHAR, 0, 0);
        POINT from{static_cast<short>(LOWORD(first)), static_cast<short>(HIWORD(first))};
        ClientToScreen(edit->Handle(), &from);
        RECT wr{};
        GetWindowRect(edit->Handle(), &wr);
        const TOnScreen shot(edit->Handle());
        const auto colours = shot.Colours(RECT{from.x - wr.left, from.y - wr.top, from.x - wr.left + 40, from.y - wr.top + 10});
        const int selected = colours.count(selection) ? colours.at(selection) : 0;
        const int system = colours.count(highlight) ? colours.at(highlight) : 0;
        EXPECT_EQ(system, 0) << "the system's highlight";
        EXPECT_GT(selected, 40) << "the skin's selection colour " << Hex(selection);
    }
}

// The program colours its sunken text itself: the skin replaces only its
// edge, where the system would draw its own 3D colours; the edge is the
// system's again once the skin goes.
TEST_F(FieldsOnFormTest, ASunkenTextKeepsItsColoursInsideTheSkinsEdge) {
    const std::vector<COLORREF> system = SystemEdgeColours();
    const auto onEdge = [&] {
        const TOnScreen shot(label->Handle());
        std::vector<COLORREF> edge;
        for (int x = 0; x < shot.Width(); ++x) {
            edge.push_back(shot.At(x, 0));
            edge.push_back(shot.At(x, shot.Height() - 1));
        }
        for (int y = 0; y < shot.Height(); ++y) {
            edge.push_back(shot.At(0, y));
            edge.push_back(shot.At(shot.Width() - 1, y));
        }
        return edge;
    };
    const auto systemShare = [&](const std::vector<COLORREF>& edge) {
        return std::count_if(edge.begin(), edge.end(), [&](COLORREF c) {
            return std::find(system.begin(), system.end(), c) != system.end();
        });
    };
    for (const char* skin : {kSlate, kLinen, kSlate}) {
        SCOPED_TRACE(skin);
        manager->SetSkinName(skin);
        Settle();
        ASSERT_NE(dynamic_cast<TacEdgeWnd*>(FindAdapter(label->Handle())), nullptr);
        EXPECT_EQ(systemShare(onEdge()), 0);
        // Inside: the program's colour, not the skin's.
        const TOnScreen shot(label->Handle());
        EXPECT_EQ(Hex(shot.At(shot.Width() - 4, shot.Height() - 4)), Hex(RGB(40, 110, 200)));
    }
    manager->SetActive(false);
    Settle();
    EXPECT_EQ(FindAdapter(label->Handle()), nullptr);
    const std::vector<COLORREF> edge = onEdge();
    EXPECT_EQ(systemShare(edge), static_cast<long>(edge.size())) << "the system's edge is back";
}

}  // namespace
}  // namespace kova::skin::test
