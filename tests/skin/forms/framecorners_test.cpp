// Rounded frame corners as the screen shows them: a skin whose form and
// title border images cut their corners with the key colour shows, at
// those corners, what lies behind the window (a coloured window placed
// there), for a form and a system dialog, with and without a border
// window, in a light and a dark skin and after a live switch between them.
// The program's own skins draw their corners with a grey mask: with a
// border window their clear corner pixels carry the shadow's picture, never
// the frame's colours. A skin whose border picture is meant to be the whole
// frame shows its caption on the screen wherever its frame comes from, also
// after its system menu was open over it.
#include <dwmapi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "borderedforms.h"
#include "common/displayinput.h"
#include "common/win32_testing.h"
#include "framework/forms.h"
#include "framework/handles.h"
#include "openmenus.h"
#include "portable/skinart.h"
#include "skin/core/model/internalskins.h"
#include "skin/core/model/pictures.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinservices.h"
#include "skin/core/skinsetup.h"
#include "skin/forms/autohook.h"
#include "skin/forms/borderform.h"
#include "skin/forms/captionmouse.h"
#include "skin/forms/dlgwnd.h"
#include "skin/forms/provider.h"

namespace kova::skin::test {

namespace {

namespace fs = std::filesystem;

// What lies behind the windows under test.
constexpr COLORREF kBehind = RGB(0, 200, 40);
constexpr std::uint32_t kBehindPixel = 0xFF00C828u;
constexpr std::uint32_t kKey = 0xFFFF00FFu;
constexpr int kRadius = 6;

std::uint32_t Rgb(std::uint32_t rgb) { return 0xFF000000u | rgb; }

// A state image w x h of `face` inside a one-pixel line of `edge`, whose
// corners (top ones, and bottom ones with `bottom`) are cut round by the
// key colour.
void RoundImage(Bitmap32& b, int x0, int w, int h, std::uint32_t edge, std::uint32_t face, bool bottom) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int cx = x < kRadius ? kRadius : x >= w - kRadius ? w - kRadius - 1 : x;
            const bool topArc = y < kRadius, bottomArc = bottom && y >= h - kRadius;
            const int cy = topArc ? kRadius : bottomArc ? h - kRadius - 1 : y;
            const int dx = x - cx, dy = y - cy;
            const int d2 = dx * dx + dy * dy;
            std::uint32_t px = face;
            if (d2 > kRadius * kRadius)
                px = kKey;
            else if (d2 > (kRadius - 1) * (kRadius - 1) || x == 0 || x == w - 1 || y == 0 || (bottom && y == h - 1))
                px = edge;
            b.At(x0 + x, y) = px;
        }
}

void WriteFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Our own art of the palette, its form and title border images replaced by
// key-cut round ones, with an extended-border picture whose inside (what
// lies under the frame) is clear: "<name>" in `root`.
void WriteRoundSkin(skinart::Palette p, const std::string& name, const fs::path& root) {
    p.name = name;
    const fs::path folder = root / name;
    skinart::WriteSkin(p, folder);
    Bitmap32 frame(32, 16), title(48, 28);
    for (int s = 0; s < 2; ++s) {
        RoundImage(frame, s * 16, 16, 16, Rgb(s ? p.borderStrong : p.border), Rgb(p.window), true);
        RoundImage(title, s * 24, 24, 28, Rgb(s ? p.borderStrong : p.border), Rgb(s ? p.titleTop : p.titleInactive),
                   false);
    }
    WriteFile(folder / "RFRAME.BMP", EncodeBmp(frame, false));
    WriteFile(folder / "RTITLE.BMP", EncodeBmp(title, false));
    // The shadow: 8 pixels of dark at half alpha outside, clear inside.
    Bitmap32 shadow(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            shadow.At(x, y) = x < 8 || y < 8 || x >= 32 || y >= 32 ? 0x80000000u : 0x00000000u;
    WriteFile(folder / "REXB.PNG", EncodePngRgba(shadow));
    std::ifstream in(folder / "Options.dat", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::istringstream lines(text.str());
    std::string out, line, section;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') section = line;
        if (line.rfind("BORDERSMASK=", 0) == 0 && section == "[FORM]") line = "BORDERSMASK=!RFRAME.BMP!2!0!0!6!6!6!6!1";
        if (line.rfind("BORDERSMASK=", 0) == 0 && section == "[FORMTITLE]") line = "BORDERSMASK=!RTITLE.BMP!2!0!0!8!8!8!4!1";
        out += line + "\r\n";
        if (line == "[GLOBALINFO]") out += "EXBORDER=!REXB.PNG!1!0!0!12!12!12!12!1\r\n";
    }
    std::ofstream(folder / "Options.dat", std::ios::binary) << out;
}

// A plain window of kBehind's colour, beneath everything the test shows.
struct Behind {
    Behind() {
        static const ATOM atom = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = DefWindowProcA;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.hbrBackground = CreateSolidBrush(kBehind);
            wc.lpszClassName = "KovaCornersBehind";
            return RegisterClassA(&wc);
        }();
        (void)atom;
        wnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "KovaCornersBehind", "", WS_POPUP | WS_VISIBLE, 40,
                              40, 700, 560, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        UpdateWindow(wnd);
    }
    ~Behind() { DestroyWindow(wnd); }
    HWND wnd;
};

std::uint32_t OnScreen(POINT at) {
    TWindowDC screen(nullptr);
    const COLORREF c = GetPixel(screen.Get(), at.x, at.y);
    return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// The frame's outer rectangle on the screen: the border window's less its
// margins, or the window's own.
RECT FrameOnScreen(HWND wnd, TacBorderForm* border, const RECT& margins) {
    RECT r{};
    if (border && border->AForm && border->AForm->HandleAllocated()) {
        GetWindowRect(border->AForm->Handle(), &r);
        r.left += margins.left;
        r.top += margins.top;
        r.right -= margins.right;
        r.bottom -= margins.bottom;
    } else {
        GetWindowRect(wnd, &r);
    }
    return r;
}

// The four corner pixels of the frame show what lies behind; a pixel a
// radius inside each corner (the frame's own) does not.
void ExpectRoundCorners(const RECT& frame) {
    const POINT corners[] = {{frame.left, frame.top},
                             {frame.right - 1, frame.top},
                             {frame.left, frame.bottom - 1},
                             {frame.right - 1, frame.bottom - 1}};
    const POINT inside[] = {{frame.left + kRadius, frame.top + kRadius},
                            {frame.right - 1 - kRadius, frame.top + kRadius},
                            {frame.left + kRadius, frame.bottom - 1 - kRadius},
                            {frame.right - 1 - kRadius, frame.bottom - 1 - kRadius}};
    const char* names[] = {"top left", "top right", "bottom left", "bottom right"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(OnScreen(corners[i]), kBehindPixel) << names[i] << " corner is not cut";
        EXPECT_NE(OnScreen(inside[i]), kBehindPixel) << names[i] << ": the frame itself is missing";
    }
}

// Lines added at the head of a section of a skin folder's description.
void AddToSection(const fs::path& folder, const std::string& section, const std::string& lines) {
    std::ifstream in(folder / "Options.dat", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string options = text.str();
    const std::string head = "[" + section + "]\r\n";
    options.insert(options.find(head) + head.size(), lines);
    std::ofstream(folder / "Options.dat", std::ios::binary) << options;
}

// Our own art of the palette as a skin whose border picture is the whole
// frame (border mode 1), without a border picture of its own.
void WriteBorderModeSkin(skinart::Palette p, const std::string& name, const fs::path& root) {
    p.name = name;
    skinart::WriteSkin(p, root / name);
    AddToSection(root / name, "GLOBALINFO", "BORDERMODE=1\r\n");
}

// The same with its border picture: one of `frame` colour with a caption
// band of `caption` colour 30 pixels deep at its top, cut at 8 on the sides
// and the bottom and at 34 at the top.
void WriteFramePictureSkin(skinart::Palette p, const std::string& name, const fs::path& root, std::uint32_t frame,
                           std::uint32_t caption) {
    WriteBorderModeSkin(p, name, root);
    Bitmap32 picture(60, 80);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) picture.At(x, y) = Rgb(y >= 4 && y < 34 ? caption : frame);
    WriteFile(root / name / "FRAMEPIC.PNG", EncodePngRgba(picture));
    AddToSection(root / name, "GLOBALINFO", "EXBORDER=!FRAMEPIC.PNG!1!0!0!8!34!8!8!1\r\n");
}

// Our own art with a form background of a gradient (not a plain colour).
void WriteGradientFormSkin(skinart::Palette p, const std::string& name, const fs::path& root) {
    p.name = name;
    skinart::WriteSkin(p, root / name);
    AddToSection(root / name, "FORM",
                 "GRADIENTPERCENT=100\r\nGRADIENTDATA=16777215;8421504;100;0;0\r\n"
                 "HOTGRADIENTPERCENT=100\r\nHOTGRADIENTDATA=16777215;8421504;100;0;0\r\n");
}

class FrameCornersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kova::test::MoveCursorTo(POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2}));
        StartSkinUnits({});
        InstallAutoSkinning();
        root = kova::test::TempDir();
        WriteRoundSkin(skinart::kLinen, "Round light", root);
        WriteRoundSkin(skinart::kSlate, "Round dark", root);
        manager = new TsSkinManager(nullptr);
        AddInternalSkins(manager->Model().InternalSkins);
        manager->SetSkinDirectory(root.string());
    }
    void TearDown() override {
        if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
        if (owner) owner->Free();
        if (manager) manager->Free();
        FinishSkinUnits();
        ResetSkinServices();
        kova::test::DropLaterSteps();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void UseSkin(const std::string& name) {
        manager->SetSkinName(name);
        ASSERT_EQ(manager->SkinName(), name);
        kova::test::PumpMessages();
        kova::test::PumpFor(80);
    }
    // A captioned "#32770" window owned by a plain form, skinned and shown.
    TacDialogWnd* ShowDialog() {
        owner = TCustomForm::Create<TForm>(Application());
        owner->SetBounds(760, 600, 300, 160);
        owner->Show();
        const TacSkinningRules rules = manager->SkinningRules;
        manager->SkinningRules &= ~static_cast<TacSkinningRules>(srStdDialogs);
        dialog = CreateWindowExA(WS_EX_DLGMODALFRAME, "#32770", "Round dialog",
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 180, 160, 360, 240, owner->Handle(),
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        manager->SkinningRules = rules;
        if (!dialog || !AttachToNewWindow(dialog)) return nullptr;
        ShowWindow(dialog, SW_SHOW);
        kova::test::PumpMessages();
        kova::test::PumpFor(80);
        return dynamic_cast<TacDialogWnd*>(FindAdapter(dialog));
    }
    fs::path root;
    TsSkinManager* manager = nullptr;
    TForm* owner = nullptr;
    HWND dialog = nullptr;
};

}  // namespace

// A skinned form: its window region (without a border window) or its
// border window's picture (with one) leaves the rounded corners to what
// lies behind, in the light and the dark skin and after a live switch.
TEST_F(FrameCornersTest, AFormsRoundCornersShowWhatLiesBehind) {
    for (const bool borders : {false, true}) {
        SCOPED_TRACE(borders ? "with a border window" : "without a border window");
        manager->SetExtendedBorders(borders);
        UseSkin("Round light");
        Behind behind;
        Bordered f(160, 140, 360, 240);
        ASSERT_EQ(f.provider->BorderForm != nullptr, borders);
        for (const char* skin : {"Round light", "Round dark", "Round light"}) {
            SCOPED_TRACE(skin);
            UseSkin(skin);
            SetForegroundWindow(f.Wnd());
            kova::test::PumpFor(80);
            ExpectRoundCorners(FrameOnScreen(f.Wnd(), f.provider->BorderForm, f.provider->GetExtBorderMargins()));
        }
    }
}

// The same for a system dialog under the automatic skinning.
TEST_F(FrameCornersTest, ADialogsRoundCornersShowWhatLiesBehind) {
    for (const bool borders : {false, true}) {
        SCOPED_TRACE(borders ? "with a border window" : "without a border window");
        manager->SetExtendedBorders(borders);
        UseSkin("Round light");
        Behind behind;
        TacDialogWnd* adapter = ShowDialog();
        ASSERT_NE(adapter, nullptr);
        ASSERT_EQ(adapter->BorderForm != nullptr, borders);
        for (const char* skin : {"Round light", "Round dark", "Round light"}) {
            SCOPED_TRACE(skin);
            UseSkin(skin);
            adapter = dynamic_cast<TacDialogWnd*>(FindAdapter(dialog));
            ASSERT_NE(adapter, nullptr);
            SetForegroundWindow(dialog);
            kova::test::PumpFor(80);
            ExpectRoundCorners(FrameOnScreen(dialog, adapter->BorderForm, adapter->GetExtBorderMargins()));
        }
        DestroyWindow(dialog);
        dialog = nullptr;
        owner->Free();
        owner = nullptr;
        kova::test::PumpMessages();
    }
}

// The program's own skins draw the rounded corners of the title with a
// grey mask. With a border window the frame picture handed to it carries,
// at those clear corner pixels, the shadow (partly transparent), not the
// caption's or the window's colours; in the middle of the caption it is
// opaque. A form and a dialog, light and dark.
TEST_F(FrameCornersTest, TheProgramsSkinsCornersCarryTheShadow) {
    manager->SetExtendedBorders(true);
    for (const char* skin : {"Linen (internal)", "Slate (internal)"}) {
        SCOPED_TRACE(skin);
        UseSkin(skin);
        FrameRecorder rec;
        const auto check = [&](HWND border, const RECT& m) {
            ASSERT_NE(border, nullptr);
            const std::vector<TFrame> frames = rec.For(border);
            ASSERT_FALSE(frames.empty());
            const PixelBuffer32& px = frames.back().Pixels;
            ASSERT_GT(px.Width(), m.left + m.right);
            const std::uint32_t tl = px.At(m.left, m.top), tr = px.At(px.Width() - m.right - 1, m.top);
            for (const std::uint32_t corner : {tl, tr}) {
                EXPECT_LT(corner >> 24, 255u) << "an opaque pixel outside the rounded corner";
                // Premultiplied black: no colour beyond its alpha.
                EXPECT_LE((corner >> 16) & 0xFF, corner >> 24);
            }
            EXPECT_EQ(px.At(px.Width() / 2, m.top + 3) >> 24, 255u);
        };
        {
            Bordered f(160, 140, 360, 240);
            f.provider->SkinData->BGChanged = true;
            f.Border()->UpdateBorderWindow(true, 255);
            check(f.BorderWnd(), f.provider->GetExtBorderMargins());
        }
        TacDialogWnd* adapter = ShowDialog();
        ASSERT_NE(adapter, nullptr);
        ASSERT_NE(adapter->BorderForm, nullptr);
        adapter->CommonData->BGChanged = true;
        adapter->BorderForm->UpdateBorderWindow(true, 255);
        check(adapter->BorderForm->AForm->Handle(), adapter->GetExtBorderMargins());
        DestroyWindow(dialog);
        dialog = nullptr;
        owner->Free();
        owner = nullptr;
        kova::test::PumpMessages();
    }
}

}  // namespace kova::skin::test

namespace kova::skin::test {

// A skin whose border picture is the whole frame: the border window shows
// the picture round the form, its caption band under the caption, and on it
// the form's icon and caption text.
TEST_F(FrameCornersTest, ABorderPictureThatIsTheFrameCarriesTheIconAndTheCaption) {
    constexpr std::uint32_t kFrame = 0x203060, kCaption = 0x3050A0;
    WriteFramePictureSkin(skinart::kLinen, "Framed", root, kFrame, kCaption);
    manager->SetExtendedBorders(true);
    UseSkin("Framed");
    ASSERT_EQ(manager->Model().SkinData().BorderMode, 1);
    FrameRecorder rec;
    Bordered f(160, 140, 360, 240);
    f.form->SetCaption("Framed caption");
    TsSkinProvider& p = *f.provider;
    ASSERT_NE(p.BorderForm, nullptr);
    p.FormActive = true;
    p.SkinData->BGChanged = true;
    f.Border()->UpdateBorderWindow(true, 255);
    const std::vector<TFrame> frames = rec.For(f.BorderWnd());
    ASSERT_FALSE(frames.empty());
    const PixelBuffer32& px = frames.back().Pixels;
    const RECT m = p.GetExtBorderMargins();
    const int captionH = p.CaptionHeight(true);
    // The picture's caption band fills the caption between the icon and
    // the text; its frame colour the left side below the caption.
    EXPECT_EQ(px.At(px.Width() / 2, m.top + 2) | 0xFF000000u, Rgb(kCaption));
    EXPECT_EQ(px.At(m.left + 2, m.top + captionH + 20) | 0xFF000000u, Rgb(kFrame));
    // The icon: pixels of neither picture colour in its rectangle.
    const RECT icon = p.IconRect();
    ASSERT_GT(icon.right, icon.left);
    int drawn = 0;
    for (int y = icon.top; y < icon.bottom; ++y)
        for (int x = icon.left; x < icon.right; ++x) {
            const std::uint32_t c = px.At(x, y) | 0xFF000000u;
            drawn += c != Rgb(kCaption) && c != Rgb(kFrame);
        }
    EXPECT_GT(drawn, (icon.right - icon.left) * (icon.bottom - icon.top) / 4) << "no icon on the caption";
    // The caption text: ink of another colour right of the icon.
    int ink = 0;
    for (int y = m.top; y < m.top + captionH; ++y)
        for (int x = icon.right + 4; x < px.Width() / 2; ++x) {
            const std::uint32_t c = px.At(x, y) | 0xFF000000u;
            ink += c != Rgb(kCaption) && c != Rgb(kFrame);
        }
    EXPECT_GT(ink, 20) << "no caption text on the caption";
}

namespace {

// Colours between two, channel by channel (a step of rounding either way).
struct TColourRange {
    std::uint32_t A, B;
    bool Holds(std::uint32_t c) const {
        for (const int shift : {0, 8, 16}) {
            const int v = static_cast<int>((c >> shift) & 0xFF), a = static_cast<int>((A >> shift) & 0xFF),
                      b = static_cast<int>((B >> shift) & 0xFF);
            if (v < std::min(a, b) - 2 || v > std::max(a, b) + 2) return false;
        }
        return true;
    }
};

// The WCAG 2 contrast ratio of two 0xRRGGBB colours.
double Contrast(std::uint32_t a, std::uint32_t b) {
    const auto luminance = [](std::uint32_t c) {
        const auto lin = [](std::uint32_t v) {
            const double s = (v & 0xFF) / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c >> 16) + 0.7152 * lin(c >> 8) + 0.0722 * lin(c);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What the screen shows of a skinned form's picture (the area of its cache:
// the border window's when it has one), in cache coordinates, 0xRRGGBB.
PixelBuffer32 FormPictureOnScreen(TsSkinProvider& p) {
    const POINT o = WindowOrigin(p);
    GdiFlush();
    const int w = p.SkinData->CacheBmp->Width(), h = p.SkinData->CacheBmp->Height();
    TWindowDC screen(nullptr);
    PixelBuffer32 px = ReadDCToBuffer(screen.Get(), RECT{o.x, o.y, o.x + w, o.y + h});
    for (int y = 0; y < px.Height(); ++y)
        for (int x = 0; x < px.Width(); ++x) px.At(x, y) &= 0xFFFFFFu;
    return px;
}

// What is wrong with the caption on the screen (empty: nothing): its plain
// part (past the text, before the title buttons) is not of the caption's
// colours; what lies behind the window shows in it (its two top corners
// aside, which a skin may round); a title button shows no glyph on the
// caption.
std::string CaptionFault(TsSkinProvider& p, const TColourRange& caption) {
    if (!p.SkinData->CacheBmp) return "no picture";
    const PixelBuffer32 px = FormPictureOnScreen(p);
    const RECT m = p.GetExtBorderMargins();
    const int left = m.left, right = px.Width() - m.right, top = m.top, bottom = p.ClientOffsetY();
    const int middle = bottom - p.CaptionHeight(true) / 2;
    std::ostringstream fault;
    fault << std::hex;
    for (const int percent : {40, 50, 60}) {
        const int x = left + (right - left) * percent / 100;
        if (!caption.Holds(px.At(x, middle))) {
            fault << "the caption shows 0x" << px.At(x, middle) << " at " << std::dec << x << "," << middle;
            return fault.str();
        }
    }
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const bool corner = y < top + 8 && (x < left + 8 || x >= right - 8);
            if (!corner && px.At(x, y) == (kBehindPixel & 0xFFFFFFu)) {
                fault << "what lies behind shows at " << std::dec << x << "," << y;
                return fault.str();
            }
        }
    const char* names[] = {"close", "maximise", "minimise"};
    const TsCaptionButton* buttons[] = {&p.CloseButton, &p.MaxButton, &p.MinButton};
    for (int i = 0; i < 3; ++i) {
        const RECT r = buttons[i]->Rect;
        if (buttons[i]->State < 0 || r.right <= r.left || r.bottom <= r.top) {
            fault << "no " << names[i] << " button";
            return fault.str();
        }
        int ink = 0, back = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const std::uint32_t c = px.At(x, y);
                back += caption.Holds(c);
                ink += Contrast(c, caption.A) >= 3.0;
            }
        const int area = (r.right - r.left) * (r.bottom - r.top);
        if (back < area / 2 || ink < 6) {
            fault << "the " << names[i] << " button shows " << std::dec << ink << " pixels of glyph on " << back
                  << " of caption (of " << area << ")";
            return fault.str();
        }
    }
    return "";
}

// A skin whose frame is its border picture (border mode 1), of the palette:
// with that picture (in caption and frame colours of its own that its
// caption text and title glyphs read on), or without.
struct TBorderModeSkin {
    std::string Name;
    skinart::Palette Palette;
    std::uint32_t Band;
};

}  // namespace

// A skin of border mode 1, whose border picture is meant to be the whole
// frame, where no border picture is the frame: extended borders off in the
// manager (also switched off while the form shows) or for the form, or a
// skin without a border picture of its own (its frame then lies in the
// program's shadow). Its caption shows on the screen in the skin's caption
// colours with the title buttons' glyphs on it, not the shadow; a system
// menu opened from the caption's icon and closed leaves nothing of what
// lies behind in the caption. The same where the border picture is the
// frame (also with extended borders switched on while the form shows): its
// caption band. In a light and a dark skin, and after live switches to the
// program's skins and back.
TEST_F(FrameCornersTest, ABorderModeSkinsCaptionShowsWhereverItsFrameComesFrom) {
    KOVA_REQUIRE_DISPLAY_INPUT();
    struct TCase {
        const char* What;
        bool ManagerBorders, FormBorders, Picture, SwitchedWhileShown;
    };
    const TCase cases[] = {{"extended borders off", false, true, true, false},
                           {"extended borders switched off while shown", false, true, true, true},
                           {"the form's extended borders off", true, false, true, false},
                           {"a skin without a border picture", true, true, false, false},
                           {"the border picture is the frame", true, true, true, false},
                           {"extended borders switched on while shown", true, true, true, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string kind = c.Picture ? "Framed " : "Bare ";
        const TBorderModeSkin light{kind + "light", skinart::kLinen, 0xC8D8F0};
        const TBorderModeSkin dark{kind + "dark", skinart::kSlate, 0x203870};
        for (const TBorderModeSkin* s : {&light, &dark}) {
            if (fs::exists(root / s->Name)) continue;
            if (c.Picture)
                WriteFramePictureSkin(s->Palette, s->Name, root, s->Palette.borderStrong, s->Band);
            else
                WriteBorderModeSkin(s->Palette, s->Name, root);
        }
        manager->SetExtendedBorders(c.SwitchedWhileShown ? !c.ManagerBorders : c.ManagerBorders);
        UseSkin(light.Name);
        ASSERT_EQ(manager->Model().SkinData().BorderMode, 1);
        Behind behind;
        Bordered f(160, 140, 360, 240);
        TsSkinProvider& p = *f.provider;
        p.SetAllowExtBorders(c.FormBorders);
        if (c.SwitchedWhileShown) {
            ASSERT_EQ(p.BorderForm != nullptr, !c.ManagerBorders);
            manager->SetExtendedBorders(c.ManagerBorders);
        }
        kova::test::PumpFor(60);
        const bool border = c.ManagerBorders && c.FormBorders;
        ASSERT_EQ(p.BorderForm != nullptr, border);
        const bool pictureIsFrame = border && c.Picture;
        const struct {
            const char* Skin;
            const TBorderModeSkin* Own;
        } steps[] = {{light.Name.c_str(), &light},
                     {"Slate (internal)", nullptr},
                     {dark.Name.c_str(), &dark},
                     {"Linen (internal)", nullptr},
                     {light.Name.c_str(), &light}};
        for (const auto& step : steps) {
            SCOPED_TRACE(step.Skin);
            UseSkin(step.Skin);
            if (!step.Own) continue;
            SetForegroundWindow(f.Wnd());
            ASSERT_TRUE(kova::test::WaitUntil([&] { return p.FormActive && GetForegroundWindow() == f.Wnd(); }, 3000));
            const skinart::Palette& pal = step.Own->Palette;
            const TColourRange caption = pictureIsFrame ? TColourRange{step.Own->Band, step.Own->Band}
                                                        : TColourRange{pal.titleTop, pal.titleBottom};
            std::string fault;
            EXPECT_TRUE(kova::test::WaitUntil([&] { return (fault = CaptionFault(p, caption)).empty(); }, 3000))
                << fault;
            // The system menu opened from the caption's icon, as a user
            // opens it, and closed with Escape.
            const RECT icon = p.IconRect();
            const POINT o = WindowOrigin(p);
            const POINT at{o.x + (icon.left + icon.right) / 2, o.y + (icon.top + icon.bottom) / 2};
            std::string why;
            ASSERT_TRUE(kova::test::display::AsUser([&] {
                namespace display = kova::test::display;
                if (!display::Click(at))
                    why = "the click was not made";
                else if (!PollUntil([] { return OpenMenuWindows().size() == 1; }))
                    why = "no system menu";
                else if (display::Keys("Escape") && PollUntil([] { return OpenMenuWindows().empty(); }))
                    return true;
                else
                    why = "the menu stayed";
                // A menu left open, or opened late, would hold the form's
                // thread in its loop.
                PollUntil([] { return !OpenMenuWindows().empty(); }, 1000);
                display::Keys("Escape Escape");
                return false;
            })) << why;
            EXPECT_TRUE(kova::test::WaitUntil([&] { return (fault = CaptionFault(p, caption)).empty(); }, 3000))
                << "after the system menu: " << fault;
        }
    }
}

// A form that paints its client itself, on a background that follows the
// skin's picture (a gradient): what it paints is in the form's picture
// too, at the client area's place.
TEST_F(FrameCornersTest, WhatAFormPaintsItselfIsInItsPicture) {
    WriteGradientFormSkin(skinart::kLinen, "Graded", root);
    UseSkin("Graded");
    Bordered f(160, 140, 360, 240);
    TsSkinProvider& p = *f.provider;
    ASSERT_FALSE(p.SkinData->PlainBackground());
    f.form->OnPaint = [&](TObject*) {
        TCanvas* c = f.form->Canvas();
        c->Brush()->SetColor(static_cast<TColor>(RGB(220, 20, 30)));
        c->FillRect(RECT{10, 12, 40, 32});
    };
    p.SkinData->BGChanged = true;
    p.PaintNonClientCache();
    ASSERT_TRUE(p.SkinData->CacheBmp);
    const PixelBuffer32& cache = p.SkinData->CacheBmp->Pixels();
    const int ox = p.ClientOffsetX(), oy = p.ClientOffsetY();
    EXPECT_EQ(cache.At(ox + 20, oy + 20) | 0xFF000000u, 0xFFDC141Eu);
    EXPECT_NE(cache.At(ox + 50, oy + 50) | 0xFF000000u, 0xFFDC141Eu);
    f.form->OnPaint = nullptr;
}


// The size grip on a background that follows the skin's picture (a
// gradient) lies on that picture, not on a square of the form's colour:
// beside the grip's dots its square shows what the row shows left of it.
TEST_F(FrameCornersTest, TheSizeGripLiesOnTheBackgroundsPicture) {
    WriteGradientFormSkin(skinart::kLinen, "Graded", root);
    UseSkin("Graded");
    Bordered f(160, 140, 360, 240);
    TsSkinProvider& p = *f.provider;
    p.GripMode = gmRightBottom;
    p.SkinData->BGChanged = true;
    p.PaintNonClientCache();
    const PixelBuffer32& cache = p.SkinData->CacheBmp->Pixels();
    RECT client{};
    GetClientRect(f.Wnd(), &client);
    // The grip's top-left pixel is clear in our grip picture.
    const int gw = 12, gh = 12;
    const int gx = p.ClientOffsetX() + client.right - gw - 1, gy = p.ClientOffsetY() + client.bottom - gh - 1;
    const auto alike = [](std::uint32_t a, std::uint32_t b, int within) {
        for (const int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > within)
                return false;
        return true;
    };
    const TColor form = p.FormColor();
    const std::uint32_t formPixel = 0xFF000000u | (GetRValue(form) << 16) | (GetGValue(form) << 8) | GetBValue(form);
    for (const int dy : {0, 2}) {
        SCOPED_TRACE(dy);
        const std::uint32_t beside = cache.At(gx - 3, gy + dy);
        ASSERT_FALSE(alike(beside, formPixel, 10)) << "the background is the form's colour here";
        EXPECT_TRUE(alike(cache.At(gx, gy + dy), beside, 2)) << std::hex << cache.At(gx, gy + dy) << " beside " << beside;
    }
    // On the border window's picture the grip answers as the bottom-right
    // sizing corner.
    auto* border = static_cast<TacSkinBorderForm*>(p.BorderForm);
    if (border && border->AForm) {
        RECT r{};
        GetWindowRect(border->AForm->Handle(), &r);
        EXPECT_EQ(border->HitTest(POINT{r.left + gx + gw / 2, r.top + gy + gh / 2}), HTBOTTOMRIGHT);
        p.GripMode = gmNone;
        EXPECT_NE(border->HitTest(POINT{r.left + gx + gw / 2, r.top + gy + gh / 2}), HTBOTTOMRIGHT);
    }
}

// A skin asking for blur behind its frame (AEROBLUR) has it switched on for
// the border window, over the window inside its margins, where the system
// offers it (a stand-in here: Wine has no desktop composition); with the
// manager's blurring not allowed, or a skin without it, it is switched off.
TEST_F(FrameCornersTest, BlurBehindTheFrameWhereTheSkinAsksForIt) {
    struct Call {
        HWND Wnd;
        bool Enable;
        RECT Box;
    };
    std::vector<Call> calls;
    FormSkinning().Composition.EnableBlurBehindWindow = [&](HWND wnd, const void* record) {
        const auto* b = static_cast<const DWM_BLURBEHIND*>(record);
        Call c{wnd, b->fEnable != 0, RECT{}};
        if ((b->dwFlags & DWM_BB_BLURREGION) && b->hRgnBlur) GetRgnBox(b->hRgnBlur, &c.Box);
        calls.push_back(c);
        return S_OK;
    };
    skinart::Palette p = skinart::kLinen;
    p.name = "Blurred";
    skinart::WriteSkin(p, root / "Blurred");
    AddToSection(root / "Blurred", "GLOBALINFO", "AEROBLUR=1\r\n");
    manager->SetExtendedBorders(true);
    UseSkin("Blurred");
    ASSERT_TRUE(manager->Model().SkinData().AeroBlur);
    Bordered f(160, 140, 360, 240);
    const HWND border = f.BorderWnd();
    ASSERT_NE(border, nullptr);
    const auto last = [&]() -> const Call* {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->Wnd == border) return &*it;
        return nullptr;
    };
    f.provider->SkinData->BGChanged = true;
    f.Border()->UpdateBorderWindow(true, 255);
    const Call* on = last();
    ASSERT_NE(on, nullptr);
    EXPECT_TRUE(on->Enable);
    const RECT m = f.provider->GetExtBorderMargins();
    const RECT r = WindowRectOf(border);
    EXPECT_EQ(on->Box.left, m.left - 1);
    EXPECT_EQ(on->Box.top, m.top);
    EXPECT_EQ(on->Box.right, (r.right - r.left) - m.right + 1);
    EXPECT_EQ(on->Box.bottom, (r.bottom - r.top) - m.bottom + 1);
    manager->Model().Effects.AllowAeroBluring = false;
    f.provider->SkinData->BGChanged = true;
    f.Border()->UpdateBorderWindow(true, 255);
    ASSERT_NE(last(), nullptr);
    EXPECT_FALSE(last()->Enable);
    manager->Model().Effects.AllowAeroBluring = true;
    UseSkin("Round light");
    f.provider->SkinData->BGChanged = true;
    if (f.Border()) f.Border()->UpdateBorderWindow(true, 255);
    const HWND now = f.BorderWnd();
    bool off = false;
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->Wnd == now) {
            off = !it->Enable;
            break;
        }
    EXPECT_TRUE(off) << "a skin without blur leaves it on";
}

}  // namespace kova::skin::test
