// The skinned labels (plain, effects, web and a skinned edit's caption) and
// an alpha image list shown by a tool bar, read from a form description as
// the program reads its forms (the class's RCDATA resource, the classes
// made known by the skinning units' start), on a skinned form read from
// the screen in the light and the dark built-in skin and after live
// switches between them.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/win32_testing.h"
#include "framework/comctrls.h"
#include "framework/forms.h"
#include "framework/portable/formtext.h"
#include "skin/controls/controlsetup.h"
#include "skin/controls/sedit.h"
#include "skin/controls/slabel.h"
#include "skin/core/alphaimagelist.h"
#include "skin/core/commondata.h"
#include "skin/core/model/internalskins.h"
#include "skin/core/portable/pixels.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinmessage.h"
#include "skin/core/skinservices.h"
#include "skin/core/skinsetup.h"
#include "skin/forms/provider.h"

namespace kova::skin::test {
namespace {

using kova::test::PumpFor;

constexpr const char* kLinen = "Linen (internal)";
constexpr const char* kSlate = "Slate (internal)";
// The opaque middle of the list's one picture; the rest is clear.
constexpr COLORREF kGlyphGreen = RGB(0, 192, 0);

class TDescribedControls : public TForm {
    KOVA_CLASS(TDescribedControls, TForm)
public:
    explicit TDescribedControls(TComponent* owner) : TForm(owner) {
        BindField("Images", Images);
        BindField("Title", Title);
        BindField("Twin", Twin);
        BindField("Dimmed", Dimmed);
        BindField("Shadowed", Shadowed);
        BindField("Link", Link);
        BindField("NameEdit", NameEdit);
        BindField("Bar", Bar);
    }
    TsAlphaImageList* Images = nullptr;
    TsLabel* Title = nullptr;
    TsLabel* Twin = nullptr;
    TsLabel* Dimmed = nullptr;
    TsLabelFX* Shadowed = nullptr;
    TsWebLabel* Link = nullptr;
    TsEdit* NameEdit = nullptr;
    TToolBar* Bar = nullptr;
};

// Screen pixels of a rectangle (screen coordinates).
std::vector<COLORREF> ReadScreen(RECT r) {
    std::vector<COLORREF> out;
    HDC screen = GetDC(nullptr);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.push_back(GetPixel(screen, x, y) & 0xFFFFFF);
    ReleaseDC(nullptr, screen);
    return out;
}

bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

bool Has(const std::vector<COLORREF>& px, COLORREF c, int tolerance = 2) {
    return std::any_of(px.begin(), px.end(), [&](COLORREF p) { return Near(p, c, tolerance); });
}

int Brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

// The commonest colour of the pixels: what lies around a text.
COLORREF Commonest(std::vector<COLORREF> px) {
    std::sort(px.begin(), px.end());
    COLORREF best = 0;
    std::size_t most = 0;
    for (std::size_t i = 0; i < px.size();) {
        std::size_t j = i;
        while (j < px.size() && px[j] == px[i]) ++j;
        if (j - i > most) most = j - i, best = px[i];
        i = j;
    }
    return best;
}

class DescribedControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What the program does at its start, and for its main form.
        StartSkinUnits({});
        StartSkinControlUnits();
        RegisterSkinProviderClass();
        SetDefaultFormReadMode(TFormReadMode::Strict);
        manager = new TsSkinManager(nullptr);
        AddInternalSkins(manager->Model().InternalSkins);
        manager->ThirdParty.Lists[15] = "TToolBar";
        manager->UpdateThirdPartyLists();
        manager->SetSkinName(kLinen);
        ASSERT_TRUE(manager->Active());
        // The cursor away from every control.
        ASSERT_TRUE(kova::test::MouseMove(POINT{5, 5}));
    }
    void TearDown() override {
        if (form) form->Free();
        manager->Free();
        SetDefaultFormReadMode(TFormReadMode::Lenient);
        FinishSkinControlUnits();
        FinishSkinUnits();
        ResetSkinServices();
    }
    void MakeForm() {
        form = TCustomForm::Create<TDescribedControls>(Application());
        button = form->Bar->AddButton();
        button->SetImageIndex(0);
        form->Show();
        SetForegroundWindow(form->Handle());
        PumpFor(100);
    }
    // The control's bounds on the screen once everything waiting is painted.
    std::vector<COLORREF> Shown(TControl* c) {
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(60);
        const RECT b = c->BoundsRect();
        const POINT tl = c->Parent()->ClientToScreen(POINT{b.left, b.top});
        return ReadScreen(RECT{tl.x, tl.y, tl.x + (b.right - b.left), tl.y + (b.bottom - b.top)});
    }
    // The colour a label's text takes from the skin: the font colour of the
    // section painting under it, else GLOBALINFO's.
    COLORREF SkinTextColour(TControl* c) {
        const TsSkinModel& m = manager->Model();
        const int under = ParentBgSectionIndex(c, -1, manager, 0);
        const TsColor colour = m.SectionIndexValid(under) ? m.Sections()[static_cast<std::size_t>(under)].FontColors[0]
                                                          : m.GlobalInfoFontColor();
        return static_cast<COLORREF>(m.ColorToRGB(colour)) & 0xFFFFFF;
    }
    // A web label's colour: that of the section under it, else GLOBALINFO's
    // fifth font colour, else its own (the font the description gave it).
    COLORREF LinkColour() {
        const TsSkinModel& m = manager->Model();
        const int under = ParentBgSectionIndex(form->Link, -1, manager, 0);
        TsColor c = m.SectionIndexValid(under) ? m.Sections()[static_cast<std::size_t>(under)].FontColors[0]
                                               : m.Sections()[static_cast<std::size_t>(m.ConstData().GlobalInfo)].FontColors[4];
        if (c == kNoColor) return static_cast<COLORREF>(kova::ColorToRGB(form->Font()->Color())) & 0xFFFFFF;
        return static_cast<COLORREF>(m.ColorToRGB(c)) & 0xFFFFFF;
    }
    // A hovered web label's colour: GLOBALINFO's third font colour, pure
    // red when the skin leaves it unset.
    COLORREF HoverColour() {
        const TsSkinModel& m = manager->Model();
        const int gi = m.ConstData().GlobalInfo;
        const TsColor c = m.Sections()[static_cast<std::size_t>(gi)].FontColors[2];
        return c == kNoColor ? RGB(255, 0, 0) : static_cast<COLORREF>(m.ColorToRGB(c)) & 0xFFFFFF;
    }

    // What the user sees of every control in the skin now shown.
    void CheckLook(const std::string& skin) {
        SCOPED_TRACE(skin);
        const COLORREF text = SkinTextColour(form->Title);
        EXPECT_TRUE(Has(Shown(form->Title), text)) << std::hex << text;

        // Disabled: its text kept at 60 % over the form's colour, the one
        // the form shows around it.
        const auto dimmedPx = Shown(form->Dimmed);
        const COLORREF under = Commonest(dimmedPx);
        EXPECT_EQ(static_cast<COLORREF>(GetControlColor(form)) & 0xFFFFFF, under) << "the colour the form gives";
        const COLORREF dimmed = MixColors(SkinTextColour(form->Dimmed), under, kDisabledShare) & 0xFFFFFF;
        EXPECT_TRUE(Has(dimmedPx, dimmed, 3)) << std::hex << dimmed;
        EXPECT_FALSE(Has(dimmedPx, SkinTextColour(form->Dimmed))) << "not in the full colour";

        // The effects label: its own white over a blurred black shadow,
        // sized to both (the shadow reaches 1 pixel before the text and 5
        // past it).
        const auto fx = Shown(form->Shadowed);
        EXPECT_TRUE(Has(fx, RGB(255, 255, 255), 4));
        const int shades = static_cast<int>(
            std::count_if(fx.begin(), fx.end(), [&](COLORREF p) { return Brightness(p) + 45 < Brightness(under); }));
        EXPECT_GT(shades, 20) << "the shadow";
        EXPECT_EQ(form->Shadowed->Width(), form->Twin->Width() + 6);
        EXPECT_EQ(form->Shadowed->Height(), form->Twin->Height() + 6);

        // The web label: its colour (no section under it gives a font, and
        // GLOBALINFO's fifth colour is unset in both skins: its own), then
        // its hover colour under the mouse.
        const auto link = Shown(form->Link);
        EXPECT_TRUE(Has(link, LinkColour()));
        const RECT lb = form->Link->BoundsRect();
        EXPECT_TRUE(kova::test::MouseMove(form->ClientToScreen(POINT{lb.left + 10, (lb.top + lb.bottom) / 2}),
                                          form->Handle()));
        EXPECT_TRUE(form->Link->Hovered());
        EXPECT_TRUE(Has(Shown(form->Link), HoverColour())) << std::hex << HoverColour();
        EXPECT_TRUE(kova::test::MouseMove(form->ClientToScreen(POINT{420, 230}), form->Handle()));
        EXPECT_FALSE(form->Link->Hovered());

        // The edit's caption: a skinned edit label left of the edit, in the
        // skin's colour.
        TLabel* caption = form->NameEdit->BoundLabel()->Label();
        ASSERT_NE(caption, nullptr);
        ASSERT_TRUE(caption->Is<TsEditLabel>());
        EXPECT_EQ(caption->Caption(), "Name");
        EXPECT_TRUE(caption->Visible());
        EXPECT_LE(caption->BoundsRect().right, form->NameEdit->Left());
        EXPECT_TRUE(Has(Shown(caption), SkinTextColour(caption)));

        // The tool button shows the list's picture by its alpha: the green
        // middle whole, the clear rest the bar's own look, never black.
        ASSERT_GT(button->Width(), 0);
        const RECT bb = button->BoundsRect();
        const POINT tl = form->Bar->ClientToScreen(POINT{bb.left, bb.top});
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(60);
        const auto face = ReadScreen(RECT{tl.x, tl.y, tl.x + (bb.right - bb.left), tl.y + (bb.bottom - bb.top)});
        // (Opaque pixels keep their colour within the one level the blend's
        // shift by 8 loses over a dark background.)
        const int green = static_cast<int>(
            std::count_if(face.begin(), face.end(), [](COLORREF p) { return Near(p, kGlyphGreen, 1); }));
        EXPECT_EQ(green, 64) << "the opaque 8 x 8 middle";
        EXPECT_EQ(std::count(face.begin(), face.end(), RGB(0, 0, 0)), 0) << "the clear pixels show the bar";
    }

    TsSkinManager* manager = nullptr;
    TDescribedControls* form = nullptr;
    TToolButton* button = nullptr;
};

// The description names every class of the label family (the edit label
// through its edit's BoundLabel) and an alpha image list; it is read
// strictly, with each property where it belongs.
TEST_F(DescribedControlsTest, EveryLabelClassAndAnAlphaImageListAreReadFromTheFormsDescription) {
    MakeForm();
    ASSERT_NE(form->Images, nullptr);
    EXPECT_EQ(form->Images->AllocBy(), 8);
    ASSERT_EQ(form->Images->Items().Count(), 1);
    EXPECT_EQ(form->Images->Count(), 1);
    EXPECT_EQ(form->Images->Items()[0].OrigWidth, 16);
    EXPECT_EQ(form->Bar->Images(), form->Images);
    ASSERT_NE(form->Title, nullptr);
    EXPECT_EQ(form->Title->Caption(), "Tables");
    EXPECT_TRUE(form->Title->UseSkinColor);
    EXPECT_FALSE(form->Dimmed->Enabled());
    ASSERT_NE(form->Shadowed, nullptr);
    EXPECT_EQ(form->Shadowed->Shadow()->Mode(), smCustom);
    EXPECT_EQ(form->Shadowed->Shadow()->BlurCount(), 3);
    EXPECT_EQ(form->Shadowed->Shadow()->Distance(), 2);
    EXPECT_EQ(form->Shadowed->Kind()->KindType(), ktCustom);
    EXPECT_EQ(form->Shadowed->Kind()->Color(), 0xFFFFFFu);
    ASSERT_NE(form->Link, nullptr);
    EXPECT_EQ(form->Link->URL, "https://example.org");
    EXPECT_EQ(form->Link->ShowMode, 1);
    ASSERT_NE(form->NameEdit, nullptr);
    EXPECT_TRUE(form->NameEdit->BoundLabel()->Active());
    EXPECT_EQ(form->NameEdit->BoundLabel()->Layout(), sclLeft);
}

// Read on the screen in the light skin, after a live switch to the dark
// one and after the switch back.
TEST_F(DescribedControlsTest, TheDescribedControlsLookInEachSkinAndAfterLiveSwitches) {
    MakeForm();
    CheckLook(kLinen);
    manager->SetSkinName(kSlate);
    PumpFor(100);
    CheckLook(kSlate);
    manager->SetSkinName(kLinen);
    PumpFor(100);
    CheckLook(std::string(kLinen) + " again");
}

}  // namespace
}  // namespace kova::skin::test
