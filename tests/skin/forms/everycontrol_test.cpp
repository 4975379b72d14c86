// One form read from a description, holding a control of every child
// class the program shows (edit, memo, list box, the three combo styles,
// button, check box, radio button, group box, label, a scroll box with
// skinned edit rows made at run time) beside a control of an unlisted
// class and one whose Tag asks to be left alone, skinned by its provider
// with the built-in skin loaded through the manager. Everything is read
// back from the real windows: the adapters, the pixels they print against
// the skin's own pictures, recreated windows and the skin going.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../controls/skinnedwindows.h"
#include "common/win32_testing.h"
#include "framework/extctrls.h"
#include "framework/forms.h"
#include "framework/portable/formtext.h"
#include "framework/stdctrls.h"
#include "skin/controls/btnwnd.h"
#include "skin/controls/combownd.h"
#include "skin/controls/editwnd.h"
#include "skin/controls/scrollwnd.h"
#include "skin/controls/sedit.h"
#include "skin/controls/portable/scrollgeometry.h"
#include "skin/core/commondata.h"
#include "skin/core/dc/dcroutines.h"
#include "skin/core/providerbase.h"
#include "skin/core/model/internalskins.h"
#include "skin/core/paint/portable/maskpaint.h"
#include "skin/core/paint/portable/skinitem.h"
#include "skin/core/portable/pixels.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinservices.h"
#include "skin/forms/ctrladapter.h"
#include "skin/forms/provider.h"

namespace kova::skin::test {

// An edit of the program's own under a name no list holds.
class TUnlistedEdit : public TEdit {
    KOVA_CLASS(TUnlistedEdit, TEdit)
public:
    using TEdit::TEdit;
};

namespace {

using kova::test::PumpFor;
using kova::test::PumpMessages;
using kova::test::WaitUntil;

// The manager's lists as the main form's description stores them.
constexpr const char* kManagerText =
    "object Root: TComponent\n"
    "  object sSkinManager1: TsSkinManager\n"
    "    ThirdParty.ThirdEdits = 'TEdit'#13#10'TMemo'#13#10'TMaskEdit'#13#10'TListBox'#13#10'TCheckListBox'#13#10\n"
    "    ThirdParty.ThirdButtons = 'TButton'#13#10\n"
    "    ThirdParty.ThirdBitBtns = 'TBitBtn'#13#10\n"
    "    ThirdParty.ThirdCheckBoxes = 'TCheckBox'#13#10'TRadioButton'#13#10\n"
    "    ThirdParty.ThirdGroupBoxes = 'TGroupBox'#13#10'TRadioGroup'#13#10\n"
    "    ThirdParty.ThirdComboBoxes = 'TComboBox'#13#10\n"
    "    ThirdParty.ThirdScrollControl = 'TScrollBox'#13#10\n"
    "  end\n"
    "end\n";

// The fixture form; the provider comes last, as in the program's forms.
std::string FormText(bool withProvider) {
    std::string text =
        "object Form1: TForm\n"
        "  Left = 100\n"
        "  Top = 80\n"
        "  Width = 560\n"
        "  Height = 480\n"
        "  Caption = 'Every control'\n"
        "  object Edit1: TEdit\n"
        "    Left = 10\n    Top = 10\n    Width = 150\n    Height = 24\n"
        "    Text = 'edit'\n"
        "  end\n"
        "  object Memo1: TMemo\n"
        "    Left = 10\n    Top = 44\n    Width = 150\n    Height = 50\n"
        "  end\n"
        "  object ListBox1: TListBox\n"
        "    Left = 10\n    Top = 104\n    Width = 150\n    Height = 60\n"
        "  end\n"
        "  object ComboList: TComboBox\n"
        "    Left = 10\n    Top = 174\n    Width = 150\n    Height = 24\n"
        "    Style = csDropDownList\n"
        "  end\n"
        "  object ComboDown: TComboBox\n"
        "    Left = 10\n    Top = 206\n    Width = 150\n    Height = 24\n"
        "    Style = csDropDown\n"
        "  end\n"
        "  object ComboSimple: TComboBox\n"
        "    Left = 10\n    Top = 238\n    Width = 150\n    Height = 80\n"
        "    Style = csSimple\n"
        "  end\n"
        "  object Button1: TButton\n"
        "    Left = 200\n    Top = 10\n    Width = 120\n    Height = 32\n"
        "    Caption = 'OK'\n"
        "  end\n"
        "  object CheckBox1: TCheckBox\n"
        "    Left = 200\n    Top = 52\n    Width = 140\n    Height = 24\n"
        "    Caption = 'Check'\n"
        "    Checked = True\n"
        "  end\n"
        "  object RadioButton1: TRadioButton\n"
        "    Left = 200\n    Top = 86\n    Width = 140\n    Height = 24\n"
        "    Caption = 'Radio'\n"
        "  end\n"
        "  object GroupBox1: TGroupBox\n"
        "    Left = 200\n    Top = 120\n    Width = 160\n    Height = 70\n"
        "    Caption = 'Group'\n"
        "  end\n"
        "  object Label1: TLabel\n"
        "    Left = 200\n    Top = 200\n    Width = 100\n    Height = 16\n"
        "    Caption = 'Label'\n"
        "  end\n"
        "  object ScrollBox1: TScrollBox\n"
        "    Left = 200\n    Top = 226\n    Width = 220\n    Height = 130\n"
        "  end\n"
        "  object Unlisted1: TUnlistedEdit\n"
        "    Left = 10\n    Top = 330\n    Width = 150\n    Height = 24\n"
        "  end\n"
        "  object LeftAlone1: TEdit\n"
        "    Tag = -98\n"
        "    Left = 10\n    Top = 364\n    Width = 150\n    Height = 24\n"
        "  end\n";
    if (withProvider)
        text +=
            "  object sSkinProvider1: TsSkinProvider\n"
            "  end\n";
    return text + "end\n";
}

// The built-in light skin through a manager read from its description.
struct TManagerFromText {
    TManagerFromText() {
        RegisterSkinManagerClass();
        const std::vector<std::string> problems = ReadComponentText(&root, kManagerText, TFormReadMode::Strict);
        EXPECT_TRUE(problems.empty());
        m = dynamic_cast<TsSkinManager*>(root.FindComponent("sSkinManager1"));
        AddInternalSkins(m->Model().InternalSkins);
        m->SetSkinName("Linen (internal)");
    }
    TComponent root{nullptr};
    TsSkinManager* m = nullptr;
};

// The fixture form, read from its description and shown, with three
// skinned edit rows placed in its scroll box at run time.
struct TEveryControlForm {
    explicit TEveryControlForm(bool withProvider = true, int left = 100) {
        RegisterFrameworkClasses();
        RegisterSkinProviderClass();
        RegisterEditClass();
        RegisterComponentClass<TUnlistedEdit>();
        form = TCustomForm::Create<TForm>(Application());
        const std::vector<std::string> problems =
            ReadComponentText(form, FormText(withProvider), TFormReadMode::Strict);
        EXPECT_TRUE(problems.empty());
        // The twin lives beside the skinned form: each under its own name.
        if (!withProvider) form->SetName("NeverSkinned");
        form->SetLeft(left);
        for (const char* name : {"ComboList", "ComboDown", "ComboSimple"}) {
            auto* c = Get<TComboBox>(name);
            for (const char* item : {"one", "two", "three"}) c->Items()->Add(item);
            c->SetItemIndex(0);
        }
        auto* box = Get<TScrollBox>("ScrollBox1");
        struct Row {
            const char* text;
            char password;
        };
        int top = 4;
        for (const Row r : {Row{"alpha", 0}, Row{"secret", '*'}, Row{"******", 0}, Row{"", 0}}) {
            auto* e = new TsEdit(form);
            e->SetBounds(4, top, 150, 22);
            e->SetPasswordChar(r.password);
            e->SetText(r.text);
            e->SetParent(box);
            rows.push_back(e);
            top += 28;
        }
        form->Show();
        PumpMessages();
        Repaint();
    }
    ~TEveryControlForm() { form->Free(); }
    TEveryControlForm(const TEveryControlForm&) = delete;
    TEveryControlForm& operator=(const TEveryControlForm&) = delete;

    template <class T>
    T* Get(const char* name) const {
        auto* c = dynamic_cast<T*>(form->FindComponent(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    TWinControl* Control(const char* name) const { return Get<TWinControl>(name); }
    HWND Wnd(const char* name) const { return Control(name)->Handle(); }
    TsSkinProvider* Provider() const { return dynamic_cast<TsSkinProvider*>(ProviderOfForm(form)); }
    TacCtrlAdapter* Adapter() const {
        TsSkinProvider* p = Provider();
        return p ? static_cast<TacCtrlAdapter*>(p->Adapter.get()) : nullptr;
    }
    void Repaint() const {
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN |
                                                           RDW_UPDATENOW);
        PumpMessages();
    }

    TForm* form = nullptr;
    std::vector<TsEdit*> rows;  // "alpha", the password "secret", "******", empty
};

// The names of every windowed control of the description.
constexpr const char* kWindowed[] = {"Edit1",    "Memo1",        "ListBox1",  "ComboList",  "ComboDown",
                                     "ComboSimple", "Button1",   "CheckBox1", "RadioButton1", "GroupBox1",
                                     "ScrollBox1", "Unlisted1", "LeftAlone1"};

COLORREF ToColorRef(std::uint32_t px) { return RGB((px >> 16) & 255, (px >> 8) & 255, px & 255); }

std::string Hex(COLORREF c) {
    char s[16];
    snprintf(s, sizeof s, "%06lX", static_cast<unsigned long>(c));
    return s;
}

SIZE WindowSizeOf(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

POINT Centre(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Away from every window of the forms.
constexpr POINT kAway{20, 20};

// The pixels of r in the printed window that differ from `want` (a
// picture of the whole window), as "x,y got/want" for the first few.
std::string Differences(const TPrinted& p, const Bitmap32& want, const RECT& r) {
    std::string out;
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF w = ToColorRef(want.At(x, y));
            if (p.At(x, y) == w) continue;
            if (++n <= 4)
                out += std::to_string(x) + "," + std::to_string(y) + " " + Hex(p.At(x, y)) + "/" + Hex(w) + " ";
        }
    return n ? std::to_string(n) + " differ: " + out : "";
}

// The skin's picture of a section in a state for a window of the form,
// over what the window's parent shows under it, as a painted control's
// cache starts.
Bitmap32 SectionPicture(const TsSkinManager& m, HWND wnd, const char* section, int state, bool disabled = false) {
    TsParentImageInfo bg;
    ParentImageInfoOfWnd(wnd, bg);
    const SIZE s = WindowSizeOf(wnd);
    Bitmap32 pic(s.cx, s.cy);
    const TsSkinModel& skin = m.Model();
    PaintControlSkin(pic, skin, skin.IndexOfSection(section), bg, state, TRect{0, 0, s.cx, s.cy}, TPoint{0, 0}, false);
    if (disabled) {
        // A disabled control is its normal look faded 0.4 into what lies
        // under it (60 % kept): the parent's picture, or the colour it
        // answers with.
        if (bg.Ready && bg.Bmp) {
            Bitmap32 under(s.cx, s.cy);
            for (int y = 0; y < s.cy; ++y)
                for (int x = 0; x < s.cx; ++x) under.At(x, y) = bg.Bmp->At(bg.X + x, bg.Y + y);
            BlendBitmapRect(under, 0, 0, pic, TRect{0, 0, s.cx, s.cy}, 0.4, 0xFF00FF);
            return under;
        }
        FadeBitmapToColor(pic, skin.ColorToRGB(bg.FillColor == clFuchsia ? skin.GlobalInfoColor() : bg.FillColor), 0.6);
    }
    return pic;
}

class EveryControlFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(skins.m, nullptr);
        ASSERT_TRUE(skins.m->Model().SkinData().Active);
        kova::test::MouseMove(kAway);
    }
    void TearDown() override { ResetSkinServices(); }
    TManagerFromText skins;
};

TEST_F(EveryControlFormTest, ListedClassesGetTheirAdaptersAndTheOthersDoNot) {
    TEveryControlForm f;
    ASSERT_NE(f.Provider(), nullptr);
    ASSERT_NE(f.Adapter(), nullptr);
    struct Case {
        const char* name;
        const char* section;  // nullptr: no adapter
        bool (*isItsAdapter)(TacMainWnd*);
    };
    const auto edit = [](TacMainWnd* a) { return dynamic_cast<TacEditWnd*>(a) != nullptr; };
    const auto combo = [](TacMainWnd* a) { return dynamic_cast<TacComboBoxWnd*>(a) != nullptr; };
    const auto check = [](TacMainWnd* a) { return dynamic_cast<TacCheckBoxWnd*>(a) != nullptr; };
    const Case cases[] = {
        {"Edit1", "EDIT", edit},
        {"Memo1", "EDIT", edit},
        {"ListBox1", "EDIT", edit},
        {"ComboList", "COMBOBOX", combo},
        {"ComboDown", "COMBOBOX", combo},
        {"ComboSimple", "COMBOBOX", combo},
        {"Button1", "BUTTON", [](TacMainWnd* a) { return dynamic_cast<TacBtnWnd*>(a) != nullptr; }},
        {"CheckBox1", "CHECKBOX", check},
        {"RadioButton1", "CHECKBOX", check},
        {"GroupBox1", "GROUPBOX", [](TacMainWnd* a) { return dynamic_cast<TacGroupBoxWnd*>(a) != nullptr; }},
        {"ScrollBox1", "PANEL_LOW", edit},
        {"Unlisted1", nullptr, nullptr},
        {"LeftAlone1", nullptr, nullptr},
    };
    static_assert(std::size(cases) == std::size(kWindowed));
    int adapted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TacMainWnd* a = FindAdapter(f.Wnd(c.name));
        if (!c.section) {
            EXPECT_EQ(a, nullptr);
            continue;
        }
        ++adapted;
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(c.isItsAdapter(a));
        EXPECT_EQ(a->CommonData->SkinSection(), c.section);
        EXPECT_FALSE(a->Detached);
        int items = 0;
        for (int i = 0; i < f.Adapter()->ItemCount(); ++i)
            items += f.Adapter()->GetItem(i)->Control == f.Control(c.name);
        EXPECT_EQ(items, 1);
    }
    EXPECT_EQ(f.Adapter()->ItemCount(), adapted) << "one item for each adapted control, none for the others";
    // The rows skin themselves: no adapter, their own record skinned.
    for (TsEdit* row : f.rows) {
        EXPECT_EQ(FindAdapter(row->Handle()), nullptr) << row->Text();
        EXPECT_TRUE(row->SkinData()->IsSkinned()) << row->Text();
    }
    // The label, a control without a window, takes the skin's font colour.
    const TsSkinModel& skin = skins.m->Model();
    EXPECT_EQ(f.Get<TLabel>("Label1")->Font()->Color(),
              static_cast<kova::TColor>(skin.ColorToRGB(skin.GlobalInfoFontColor())));
}

// The button's face away from its caption (a strip at its left edge, the
// border included) is the skin's button picture for the state a user puts
// it in.
TEST_F(EveryControlFormTest, AButtonsFaceIsTheSkinsPictureForEachState) {
    TEveryControlForm f;
    HWND button = f.Wnd("Button1");
    ASSERT_NE(FindAdapter(button), nullptr);
    const SIZE s = WindowSizeOf(button);
    const RECT strip{0, 0, 14, s.cy};
    SetForegroundWindow(f.form->Handle());
    f.Get<TEdit>("Edit1")->SetFocus();
    PumpFor(60);
    struct Case {
        const char* name;
        std::function<void()> drive;
        int state;
        bool disabled;
    };
    const Case cases[] = {
        {"normal", [] {}, 0, false},
        {"hot", [&] { EXPECT_TRUE(kova::test::MouseMove(Centre(button))); }, 1, false},
        {"pressed", [&] { EXPECT_TRUE(kova::test::MouseDown(Centre(button))); }, 2, false},
        {"disabled",
         [&] {
             EXPECT_TRUE(kova::test::MouseMove(kAway));
             EXPECT_TRUE(kova::test::MouseUp(kAway));
             f.Get<TEdit>("Edit1")->SetFocus();
             f.Control("Button1")->SetEnabled(false);
         },
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.drive();
        std::string diff;
        WaitUntil(
            [&] {
                PumpMessages();
                diff = Differences(TPrinted(button), SectionPicture(*skins.m, button, "BUTTON", c.state, c.disabled),
                                   strip);
                return diff.empty();
            },
            1500);
        EXPECT_EQ(diff, "");
    }
    // What the disabled face faded toward is the form's colour.
    TsParentImageInfo bg;
    ParentImageInfoOfWnd(button, bg);
    if (!bg.Ready) {
        const TsSkinModel& skin = skins.m->Model();
        EXPECT_EQ(ColorToRGB(static_cast<kova::TColor>(
                      skin.ColorToRGB(bg.FillColor == clFuchsia ? skin.GlobalInfoColor() : bg.FillColor))),
                  ColorToRGB(f.Provider()->FormColor()));
    }
    // The states differ from each other in this skin: the comparisons
    // above told them apart.
    const Bitmap32 normal = SectionPicture(*skins.m, button, "BUTTON", 0);
    const Bitmap32 hot = SectionPicture(*skins.m, button, "BUTTON", 1);
    EXPECT_NE(ToColorRef(normal.At(strip.right / 2, s.cy / 2)), ToColorRef(hot.At(strip.right / 2, s.cy / 2)));
    f.Control("Button1")->SetEnabled(true);
}

// A check box's and a radio button's glyph, left of the caption, is the
// skin's image for the check state over the section's picture, both in
// the state the mouse gives them.
TEST_F(EveryControlFormTest, TheCheckGlyphIsTheSkins) {
    TEveryControlForm f;
    SetForegroundWindow(f.form->Handle());
    f.Get<TEdit>("Edit1")->SetFocus();
    const TsSkinModel& skin = skins.m->Model();
    const TsConstIndexes& c = skin.ConstData();
    struct Case {
        const char* what;
        const char* name;
        int image;  // the skin's mask
        bool hot;   // the mouse over it
    };
    const Case cases[] = {
        {"checked", "CheckBox1", c.CheckBoxChecked, false},
        {"checked under the mouse", "CheckBox1", c.CheckBoxChecked, true},
        {"radio unchecked", "RadioButton1", c.RadioButtonUnchecked, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        HWND box = f.Wnd(k.name);
        auto* a = dynamic_cast<TacCheckBoxWnd*>(FindAdapter(box));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(skin.MaskIndexValid(k.image));
        EXPECT_TRUE(kova::test::MouseMove(k.hot ? Centre(box) : kAway));
        const SIZE s = WindowSizeOf(box);
        const SIZE g = a->GlyphSize();
        ASSERT_GT(g.cx, 4);
        ASSERT_GT(g.cy, 4);
        const int top = (s.cy - g.cy) / 2;
        const RECT glyph{0, top, g.cx, top + g.cy};
        // The section in its state with the glyph's state image over it.
        const auto picture = [&](int image) {
            TsParentImageInfo bg;
            ParentImageInfoOfWnd(box, bg);
            Bitmap32 want = SectionPicture(*skins.m, box, "CHECKBOX", k.hot ? 1 : 0);
            DrawMaskState(want, TPoint{0, top}, k.hot ? 1 : 0, 1, skin.Masks()[static_cast<std::size_t>(image)], bg);
            return want;
        };
        std::string diff;
        WaitUntil(
            [&] {
                PumpMessages();
                diff = Differences(TPrinted(box), picture(k.image), glyph);
                return diff.empty();
            },
            1500);
        EXPECT_EQ(diff, "");
        // The glyph shows the check state: the other image differs there.
        const int other = k.image == c.CheckBoxChecked ? c.CheckBoxUnchecked : c.RadioButtonChecked;
        EXPECT_NE(Differences(TPrinted(box), picture(other), glyph), "");
    }
    EXPECT_TRUE(kova::test::MouseMove(kAway));
}

// A dropped combo (its list shown by CB_SHOWDROPDOWN or by a click on its
// button) paints its button pressed: the skin's combo button in state 2
// with its arrow over the combo's face; closed again, the normal button,
// or the hot one with the mouse over it. The simple combo has no button.
TEST_F(EveryControlFormTest, ADroppedComboPaintsItsPressedButton) {
    TEveryControlForm f;
    const TsSkinModel& skin = skins.m->Model();
    const int btn = skin.ConstData().ComboBtn.Section;
    ASSERT_TRUE(skin.SectionIndexValid(btn));
    {
        auto* simple = dynamic_cast<TacComboBoxWnd*>(FindAdapter(f.Wnd("ComboSimple")));
        ASSERT_NE(simple, nullptr);
        const RECT b = simple->GetButtonRect();
        EXPECT_LE(b.right - b.left, 0);
    }
    SetForegroundWindow(f.form->Handle());
    struct Case {
        const char* name;
        bool byClick;  // a real click on its button, or the message
    };
    for (const Case k : {Case{"ComboList", false}, Case{"ComboDown", false}, Case{"ComboList", true}}) {
        SCOPED_TRACE(std::string(k.name) + (k.byClick ? " clicked" : ""));
        HWND wnd = f.Wnd(k.name);
        auto* a = dynamic_cast<TacComboBoxWnd*>(FindAdapter(wnd));
        ASSERT_NE(a, nullptr);
        const RECT b = a->GetButtonRect();
        const int bw = b.right - b.left, bh = b.bottom - b.top;
        ASSERT_GT(bw, 0);
        // The button as the skin paints it in a state, over the combo's
        // face (its cache, which printing copies before the button).
        auto buttonPicture = [&](int state) {
            EXPECT_NE(a->CommonData->CacheBmp, nullptr);
            if (!a->CommonData->CacheBmp) return Bitmap32(bw, bh);
            // Read as the adapter reads the DC it paints the button on.
            PixelBuffer32 work = ReadDCToBuffer(a->CommonData->CacheBmp->Canvas()->Handle(), b);
            TsParentImageInfo bg;
            bg.Bmp = &work;
            bg.Ready = true;
            // Painted over the face in place, as the adapter paints it.
            PaintSkinItem(work, skin, btn, bg, state, TRect{0, 0, bw, bh}, TPoint{0, 0},
                          skin.ConstData().ComboBtn.Texture, skin.ConstData().ComboBtn.HotTexture);
            // The skin's arrow in the button's middle.
            const int arrow = skin.ConstData().ComboBoxGlyph;
            EXPECT_TRUE(skin.MaskIndexValid(arrow));
            if (!skin.MaskIndexValid(arrow)) return work;
            const TsMaskData& mask = skin.Masks()[static_cast<std::size_t>(arrow)];
            const int iw = (mask.SourceRect.Right - mask.SourceRect.Left) / (mask.ColumnCount ? mask.ColumnCount : 1);
            const int ih =
                mask.RowMode == -1 ? 0 : (mask.SourceRect.Bottom - mask.SourceRect.Top) / (mask.RowMode + 1);
            DrawMaskState(work, TPoint{(bw - iw + 1) / 2, (bh - ih + 1) / 2}, state, 1, mask, bg);
            return work;
        };
        const auto sameAsPicture = [&](int state) {
            const Bitmap32 want = buttonPicture(state);
            const TPrinted p(wnd);
            int differ = 0;
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x) differ += p.At(b.left + x, b.top + y) != ToColorRef(want.At(x, y));
            return differ;
        };
        if (k.byClick) {
            RECT wr{};
            GetWindowRect(wnd, &wr);
            const POINT at{wr.left + (b.left + b.right) / 2, wr.top + (b.top + b.bottom) / 2};
            ASSERT_TRUE(kova::test::MouseClick(at));
            // The press dropped the list; the mouse leaves it where it is.
            ASSERT_TRUE(WaitUntil([&] { return SendMessageA(wnd, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 3000));
        } else {
            SendMessageA(wnd, CB_SHOWDROPDOWN, TRUE, 0);
        }
        PumpFor(60);
        ASSERT_NE(SendMessageA(wnd, CB_GETDROPPEDSTATE, 0, 0), 0);
        EXPECT_EQ(a->ButtonState(), 2);
        EXPECT_EQ(sameAsPicture(2), 0);
        const Bitmap32 pressed = buttonPicture(2);
        const Bitmap32 normal = buttonPicture(0);
        bool pressedDiffers = false;
        for (int x = 0; x < bw && !pressedDiffers; ++x) pressedDiffers = pressed.At(x, bh / 2) != normal.At(x, bh / 2);
        EXPECT_TRUE(pressedDiffers) << "the skin's pressed button looks like its normal one";
        SendMessageA(wnd, CB_SHOWDROPDOWN, FALSE, 0);
        EXPECT_TRUE(kova::test::MouseMove(kAway));
        f.Get<TEdit>("Edit1")->SetFocus();
        PumpFor(60);
        EXPECT_NE(a->ButtonState(), 2);
        EXPECT_NE(sameAsPicture(2), 0);
        // Closed and away from the mouse, the normal button (after a real
        // click too: the mouse's leave clears the combo's hot state even when
        // its edit holds the leave tracking); under the mouse, the hot one.
        EXPECT_TRUE(WaitUntil([&] { return PumpMessages(), sameAsPicture(0) == 0; }, 1500))
            << "state " << a->ButtonState() << " above " << a->CommonData->MouseAbove << " hot "
            << (skins.m->HotControl() == wnd) << " focus " << (GetFocus() == wnd) << " active "
            << a->CommonData->IsActiveState();
        RECT wr{};
        GetWindowRect(wnd, &wr);
        EXPECT_TRUE(kova::test::MouseMove(POINT{wr.left + (b.left + b.right) / 2, wr.top + (b.top + b.bottom) / 2}));
        EXPECT_TRUE(WaitUntil([&] { return PumpMessages(), sameAsPicture(1) == 0; }, 1500));
        EXPECT_TRUE(kova::test::MouseMove(kAway));
    }
}

// The dropped list of a combo scrolled by a real drag of its skinned
// thumb: however the thumb is let go (on the bar, over the list, or beyond
// the list's edge), the list stays dropped, shows the rows the thumb was
// dragged to, and its thumb is drawn let go again.
TEST_F(EveryControlFormTest, ADroppedListsThumbLetGoKeepsTheListDroppedAndScrolled) {
    TEveryControlForm f;
    auto* combo = f.Get<TComboBox>("ComboList");
    for (int i = 0; i < 40; ++i) combo->Items()->Add("item " + std::to_string(i));
    HWND wnd = f.Wnd("ComboList");
    auto* a = dynamic_cast<TacComboBoxWnd*>(FindAdapter(wnd));
    ASSERT_NE(a, nullptr);
    SetForegroundWindow(f.form->Handle());
    struct Case {
        const char* name;
        int dx;  // how far from the bar the thumb is let go
    };
    for (const Case k : {Case{"on the bar", 0}, Case{"beyond the list", 80}}) {
        SCOPED_TRACE(k.name);
        RECT wr{};
        GetWindowRect(wnd, &wr);
        const RECT b = a->GetButtonRect();
        ASSERT_TRUE(kova::test::MouseClick(POINT{wr.left + (b.left + b.right) / 2, wr.top + (b.top + b.bottom) / 2}));
        ASSERT_TRUE(WaitUntil([&] { return SendMessageA(wnd, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 3000));
        PumpFor(100);
        HWND list = a->ListHandle;
        ASSERT_NE(list, nullptr);
        auto* la = a->ListAdapter.get();
        ASSERT_NE(la, nullptr);
        ASSERT_NE(la->VBar, nullptr);
        EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
        // The thumb as the bar shows it, along its middle column.
        auto thumb = [&](std::vector<COLORREF>& pixels) {
            RECT bar{};
            GetVScrollRect(*la, list, bar);
            const TBarGeometry g = ScrollBarGeometry(*la, 1, bar);
            pixels.clear();
            HDC screen = GetDC(nullptr);
            for (int y = g.ThumbStart; y < g.ThumbStart + g.ThumbLen; ++y)
                pixels.push_back(GetPixel(screen, (bar.left + bar.right) / 2, y) & 0xFFFFFF);
            ReleaseDC(nullptr, screen);
            return g;
        };
        std::vector<COLORREF> before, after;
        RECT bar{};
        GetVScrollRect(*la, list, bar);
        const TBarGeometry g = thumb(before);
        ASSERT_TRUE(g.HasThumb());
        // Down to the middle of the track.
        const int dy = (g.TrackStart + g.TrackEnd) / 2 - (g.ThumbStart + g.ThumbLen / 2);
        const int want = PositionOfThumb(g, la->VBar->Range(), g.ThumbStart + dy);
        ASSERT_GT(want, 0);
        ASSERT_TRUE(kova::test::MouseDrag(POINT{(bar.left + bar.right) / 2, g.ThumbStart + g.ThumbLen / 2}, k.dx, dy));
        PumpFor(100);
        EXPECT_NE(SendMessageA(wnd, CB_GETDROPPEDSTATE, 0, 0), 0) << "the list closed";
        EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), want) << "the rows the thumb was dragged to";
        const TBarGeometry moved = thumb(after);
        EXPECT_NEAR(moved.ThumbStart, g.ThumbStart + dy, 1) << "the thumb where it was let go";
        EXPECT_EQ(after, before) << "the thumb drawn let go";
        // The list still holds the mouse: a click beside it closes it.
        RECT fr{};
        GetWindowRect(f.form->Handle(), &fr);
        EXPECT_TRUE(kova::test::MouseClick(POINT{fr.right - 40, fr.bottom - 30}));
        EXPECT_TRUE(WaitUntil([&] { return SendMessageA(wnd, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 3000))
            << "a click beside the list left it open";
        EXPECT_TRUE(kova::test::MouseMove(kAway));
        PumpFor(60);
    }
    // A click on the bar's lower arrow: a row further, the list still open.
    RECT wr{};
    GetWindowRect(wnd, &wr);
    const RECT b = a->GetButtonRect();
    ASSERT_TRUE(kova::test::MouseClick(POINT{wr.left + (b.left + b.right) / 2, wr.top + (b.top + b.bottom) / 2}));
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(wnd, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 3000));
    PumpFor(100);
    HWND list = a->ListHandle;
    ASSERT_NE(a->ListAdapter, nullptr);
    SendMessageA(list, LB_SETTOPINDEX, 0, 0);
    RECT bar{};
    GetVScrollRect(*a->ListAdapter, list, bar);
    const TBarGeometry g = ScrollBarGeometry(*a->ListAdapter, 1, bar);
    ASSERT_TRUE(kova::test::MouseClick(POINT{(bar.left + bar.right) / 2, g.End - g.Arrow / 2}));
    PumpFor(100);
    EXPECT_NE(SendMessageA(wnd, CB_GETDROPPEDSTATE, 0, 0), 0) << "the arrow's click closed the list";
    EXPECT_GE(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 1) << "the arrow's click scrolled no row";
    SendMessageA(wnd, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_TRUE(kova::test::MouseMove(kAway));
    PumpFor(60);
}

// A drop-down combo is hot wherever the mouse is over it: over its text
// (the combo's own edit) as over its button, without going plain on the
// way from one to the other, and plain once the mouse left it, from
// either part. Read on the screen: the combo's frame and button (the edit
// left out) against the combo's plain and hot looks, and the adapter's
// state.
TEST_F(EveryControlFormTest, ADropDownComboIsHotOverItsTextAsOverItsButton) {
    TEveryControlForm f;
    SetForegroundWindow(f.form->Handle());
    f.Get<TEdit>("Edit1")->SetFocus();
    HWND wnd = f.Wnd("ComboDown");
    auto* a = dynamic_cast<TacComboBoxWnd*>(FindAdapter(wnd));
    ASSERT_NE(a, nullptr);
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(wnd, &info));
    HWND edit = info.hwndItem;
    ASSERT_TRUE(edit && edit != wnd && IsChild(wnd, edit));
    RECT wr{}, er{};
    GetWindowRect(wnd, &wr);
    GetWindowRect(edit, &er);
    const RECT b = a->GetButtonRect();
    const POINT overText{(er.left + er.right) / 2, (er.top + er.bottom) / 2};
    const POINT overButton{wr.left + (b.left + b.right) / 2, wr.top + (b.top + b.bottom) / 2};
    // The combo's pixels on the screen outside its edit.
    const auto onScreen = [&] {
        TWindowDC screen(nullptr);
        std::vector<COLORREF> px;
        for (int y = wr.top; y < wr.bottom; ++y)
            for (int x = wr.left; x < wr.right; ++x)
                if (!PtInRect(&er, POINT{x, y})) px.push_back(GetPixel(screen.Get(), x, y));
        return px;
    };
    const auto settled = [&](const std::vector<COLORREF>& want) {
        return WaitUntil([&] { return PumpMessages(), onScreen() == want; }, 1500);
    };
    PumpFor(60);
    ASSERT_EQ(a->ButtonState(), 0);
    const std::vector<COLORREF> plain = onScreen();
    ASSERT_TRUE(kova::test::MouseMove(overButton, wnd));
    ASSERT_TRUE(WaitUntil([&] { return PumpMessages(), a->ButtonState() == 1; }, 1500));
    PumpFor(60);
    const std::vector<COLORREF> hot = onScreen();
    ASSERT_TRUE(hot != plain) << "the skin's hot combo looks like its plain one";
    ASSERT_TRUE(kova::test::MouseMove(kAway));
    ASSERT_TRUE(settled(plain));

    struct Step {
        const char* what;
        POINT at;
        bool hot;
        // A leave reported while the mouse is still over the combo comes
        // first (as the system reports one when the dropped list takes the
        // mouse): it is none, and the real one still comes after it.
        bool earlyLeave = false;
    };
    const Step steps[] = {
        {"onto the text", overText, true},
        {"on to the button", overButton, true},
        {"back to the text", overText, true},
        {"away from the text", kAway, false},
        {"onto the text again", overText, true},
        {"away again", kAway, false},
        {"onto the button", overButton, true},
        {"a leave while still over the button", overButton, true, true},
        {"away from the button", kAway, false},
        {"onto the text once more", overText, true},
        {"a leave while still over the text", overText, true, true},
        {"away from the text at last", kAway, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(kova::test::MouseMove(s.at));
        if (s.earlyLeave) {
            PumpFor(60);
            SendMessageA(WindowFromPoint(s.at), WM_MOUSELEAVE, 0, 0);
        }
        EXPECT_TRUE(settled(s.hot ? hot : plain))
            << "state " << a->ButtonState() << " above " << a->CommonData->MouseAbove << " hot control "
            << (skins.m->HotControl() == wnd);
        EXPECT_EQ(a->CommonData->MouseAbove, s.hot);
        EXPECT_EQ(a->ButtonState(), s.hot ? 1 : 0);
        // Not only on the way in: it stays so while the mouse rests.
        PumpFor(100);
        EXPECT_TRUE(onScreen() == (s.hot ? hot : plain)) << "changed while the mouse rested";
    }
}

// The skinned rows in the scroll box, none focused, show their text from
// the skin; the password row its mask.
TEST_F(EveryControlFormTest, UnfocusedEditRowsShowTheirTextAndAPasswordItsMask) {
    TEveryControlForm f;
    f.Get<TEdit>("Edit1")->SetFocus();
    PumpMessages();
    const auto printed = [](TsEdit* e) {
        const TPrinted p(e->Handle());
        std::vector<COLORREF> px;
        const int fw = e->FrameWidth();
        for (int y = fw; y < e->Height() - fw; ++y)
            for (int x = fw; x < e->Width() - fw; ++x) px.push_back(p.At(x, y));
        return px;
    };
    TsEdit *alpha = f.rows[0], *password = f.rows[1], *stars = f.rows[2], *empty = f.rows[3];
    for (TsEdit* e : f.rows) ASSERT_NE(GetFocus(), e->Handle());
    EXPECT_EQ(printed(password), printed(stars)) << "the password shows as its mask";
    EXPECT_NE(printed(alpha), printed(empty)) << "the text is drawn";
    EXPECT_NE(printed(stars), printed(empty));
    EXPECT_NE(printed(alpha), printed(stars));
    // On the screen too: the row's face from its cache.
    RECT r{};
    GetWindowRect(password->Handle(), &r);
    HDC cache = password->SkinData()->CacheBmp->Canvas()->Handle();
    TWindowDC screen(nullptr);
    for (POINT p : {POINT{2, 11}, POINT{20, 11}, POINT{40, 11}})
        EXPECT_EQ(GetPixel(screen.Get(), r.left + p.x, r.top + p.y), GetPixel(cache, p.x, p.y)) << p.x;
}

// A control whose window is made anew keeps exactly one item and one
// adapter: the new window's, in the place of the old one.
TEST_F(EveryControlFormTest, ARecreatedWindowGetsExactlyOneNewAdapter) {
    TEveryControlForm f;
    const int items = f.Adapter()->ItemCount();
    for (const char* name : {"Edit1", "ComboList", "ComboSimple"}) {
        SCOPED_TRACE(name);
        TWinControl* c = f.Control(name);
        const HWND before = c->Handle();
        TacMainWnd* old = FindAdapter(before);
        ASSERT_NE(old, nullptr);
        const THandleCounts handles = LiveHandleCounts();
        const long bitmaps = LiveHandles(THandleKind::Bitmap);
        c->RecreateWnd();
        c->HandleNeeded();
        PumpMessages();
        f.Repaint();
        ASSERT_NE(c->Handle(), before);
        TacMainWnd* now = FindAdapter(c->Handle());
        ASSERT_NE(now, nullptr);
        EXPECT_FALSE(now->Detached);
        EXPECT_EQ(now->WindowHandle, c->Handle());
        int forControl = 0;
        for (int i = 0; i < f.Adapter()->ItemCount(); ++i) {
            const TacAdapterItem* item = f.Adapter()->GetItem(i);
            if (item->Control != c) continue;
            ++forControl;
            EXPECT_EQ(item->WindowAdapter.get(), now);
        }
        EXPECT_EQ(forControl, 1);
        EXPECT_EQ(f.Adapter()->ItemCount(), items);
        // The old adapter is gone with what it held: no chain, DC, hook or
        // cache bitmap more than before.
        EXPECT_EQ(TransientHandlesChanged(handles), "");
        EXPECT_EQ(LiveHandles(THandleKind::Bitmap), bitmaps);
    }
}

// Manager Active = false: every control gets its own colours back (those
// of a twin form that was never skinned) and prints as the twin's does.
TEST_F(EveryControlFormTest, RemovingTheSkinRestoresColoursAndTheNativeLook) {
    TEveryControlForm twin(false, 700);
    ASSERT_EQ(twin.Provider(), nullptr);
    for (const char* name : kWindowed) ASSERT_EQ(FindAdapter(twin.Wnd(name)), nullptr) << name;
    TEveryControlForm f;
    ASSERT_NE(FindAdapter(f.Wnd("Button1")), nullptr);
    const TPrinted skinnedButton(f.Wnd("Button1"));
    const COLORREF skinnedFace = skinnedButton.At(3, 12);

    skins.m->SetActive(false);
    PumpMessages();
    EXPECT_EQ(f.Provider()->Adapter, nullptr);
    // Neither form has the focus in a control.
    SetFocus(nullptr);
    f.Repaint();
    twin.Repaint();
    for (const char* name : kWindowed) {
        SCOPED_TRACE(name);
        TWinControl* c = f.Control(name);
        TWinControl* t = twin.Control(name);
        EXPECT_EQ(FindAdapter(c->Handle()), nullptr);
        EXPECT_EQ(c->Color(), t->Color());
        EXPECT_EQ(c->Font()->Color(), t->Font()->Color());
        const SIZE s = WindowSizeOf(c->Handle());
        const TPrinted mine(c->Handle());
        const TPrinted native(t->Handle());
        int differ = 0;
        for (int y = 0; y < s.cy; ++y)
            for (int x = 0; x < s.cx; ++x) differ += mine.At(x, y) != native.At(x, y);
        EXPECT_EQ(differ, 0);
    }
    EXPECT_EQ(f.Get<TLabel>("Label1")->Font()->Color(), twin.Get<TLabel>("Label1")->Font()->Color());
    // The rows are plain edits again, as the twin's.
    for (std::size_t i = 0; i < f.rows.size(); ++i) {
        SCOPED_TRACE(f.rows[i]->Text());
        EXPECT_FALSE(f.rows[i]->SkinData()->IsSkinned());
        EXPECT_EQ(f.rows[i]->Color(), twin.rows[i]->Color());
        const TPrinted mine(f.rows[i]->Handle());
        const TPrinted native(twin.rows[i]->Handle());
        int differ = 0;
        for (int y = 0; y < f.rows[i]->Height(); ++y)
            for (int x = 0; x < f.rows[i]->Width(); ++x) differ += mine.At(x, y) != native.At(x, y);
        EXPECT_EQ(differ, 0);
    }
    EXPECT_NE(TPrinted(f.Wnd("Button1")).At(3, 12), skinnedFace);
}

// The skin back, and then another skin: every listed control has exactly
// one adapter again (one item each), and the button's face is the picture
// of the skin now in use.
TEST_F(EveryControlFormTest, TheSkinBackAndAnotherSkinAdaptEachControlOnce) {
    TEveryControlForm f;
    HWND button = f.Wnd("Button1");
    const SIZE s = WindowSizeOf(button);
    const RECT strip{0, 0, 14, s.cy};
    SetForegroundWindow(f.form->Handle());
    f.Get<TEdit>("Edit1")->SetFocus();
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"active again",
         [&] {
             skins.m->SetActive(false);
             PumpMessages();
             skins.m->SetActive(true);
         }},
        {"another skin", [&] { skins.m->SetSkinName("Slate (internal)"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply();
        PumpMessages();
        f.Repaint();
        ASSERT_NE(f.Adapter(), nullptr);
        int adapted = 0;
        for (const char* name : kWindowed) {
            TacMainWnd* a = FindAdapter(f.Wnd(name));
            const bool listed = std::string(name) != "Unlisted1" && std::string(name) != "LeftAlone1";
            EXPECT_EQ(a != nullptr, listed) << name;
            if (!a) continue;
            ++adapted;
            int items = 0;
            for (int i = 0; i < f.Adapter()->ItemCount(); ++i) {
                const TacAdapterItem* item = f.Adapter()->GetItem(i);
                if (item->Control != f.Control(name)) continue;
                ++items;
                EXPECT_EQ(item->WindowAdapter.get(), a) << name;
            }
            EXPECT_EQ(items, 1) << name;
        }
        EXPECT_EQ(f.Adapter()->ItemCount(), adapted);
        EXPECT_EQ(Differences(TPrinted(button), SectionPicture(*skins.m, button, "BUTTON", 0), strip), "");
    }
}

}  // namespace
}  // namespace kova::skin::test
