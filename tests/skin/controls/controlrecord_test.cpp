// A control's own skin record reaches its picture: a record that keeps its
// control's colour (CustomColor) shows that colour on a skinned edit,
// button, combo box and page control instead of the section's look.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../core/handlecheck.h"
#include "common/win32_testing.h"
#include "framework/comctrls.h"
#include "framework/forms.h"
#include "framework/stdctrls.h"
#include "skin/controls/adapters.h"
#include "skin/controls/btnwnd.h"
#include "skin/controls/combownd.h"
#include "skin/controls/editwnd.h"
#include "skin/controls/skinnedwindows.h"
#include "skin/controls/tabwnd.h"
#include "skin/core/commondata.h"
#include "skin/core/skinmanager.h"

namespace kova::skin::test {
namespace {

namespace fs = std::filesystem;
using kova::test::PumpMessages;

// The control's own colour: nowhere in the skin.
constexpr COLORREF kOwn = RGB(0x12, 0x9A, 0x56);

// A skin of plain sections in a folder of its own.
class PlainSkin {
public:
    PlainSkin() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dir_ = fs::temp_directory_path() / ("kova-record-skin-" + std::to_string(stamp));
        fs::create_directories(dir_);
        const std::string options =
            "[GLOBALINFO]\nVERSION=7.5\nCOLOR=12632256\n"
            "[BUTTON]\nCOLOR=8421504\nSTATES=1\n"
            "[EDIT]\nCOLOR=16772829\nSTATES=1\n"
            "[COMBOBOX]\nCOLOR=10526720\nSTATES=1\n"
            "[PAGECONTROL]\nCOLOR=7360544\nSTATES=1\n";
        Write("Options.dat", std::vector<std::uint8_t>(options.begin(), options.end()));
    }
    ~PlainSkin() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Path() const { return dir_.string() + "/"; }

private:
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream f(dir_ / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    fs::path dir_;
};

class ControlRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        handles_ = LiveHandleCounts();
        manager = new TsSkinManager(nullptr);
        manager->Model().LoadFolder(skin_.Path());
        ASSERT_TRUE(manager->Model().SectionIndexValid(manager->Model().IndexOfSection("PAGECONTROL")));
        form = TCustomForm::Create<TForm>(Application());
        form->SetBounds(80, 80, 360, 260);
    }
    void TearDown() override {
        adapter.reset();
        data.reset();
        form->Free();
        PumpMessages();
        manager->Free();
        EXPECT_EQ(TransientHandlesChanged(handles_), "");
    }

    // The control's record in `section`, its adapter made; the picture
    // painted anew.
    void Adapt(TWinControl* control, const char* section, bool customColour) {
        adapter.reset();
        data = std::make_unique<TsCommonData>(control, true);
        data->SetSkinManager(manager);
        data->SetSkinSection(section);
        data->ReadSkinIndexes();
        data->SetCustomColor(customColour);
        if (std::string(section) == "PAGECONTROL")
            adapter = CreatePageControlAdapter(control->Handle(), data.get(), manager, "");
        else if (std::string(section) == "BUTTON")
            adapter = CreateAdapter<TacBtnWnd>(control->Handle(), data.get(), manager, section);
        else if (std::string(section) == "COMBOBOX")
            adapter = CreateAdapter<TacComboBoxWnd>(control->Handle(), data.get(), manager, section);
        else
            adapter = CreateAdapter<TacEditWnd>(control->Handle(), data.get(), manager, section);
        ASSERT_TRUE(adapter && !adapter->Detached);
        data->BGChanged = true;
        RedrawWindow(control->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpMessages();
    }

    // Pixels of a colour in the part of the window the record paints: the
    // frame of an edit or a combo box (inside it the control draws its
    // text), the whole of a button, the page of a page control.
    static int CountIn(HWND wnd, COLORREF colour, const RECT& part, int tolerance = 0) {
        const TPrinted p(wnd);
        int n = 0;
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x) {
                const COLORREF c = p.At(x, y);
                n += std::abs(GetRValue(c) - GetRValue(colour)) <= tolerance &&
                     std::abs(GetGValue(c) - GetGValue(colour)) <= tolerance &&
                     std::abs(GetBValue(c) - GetBValue(colour)) <= tolerance;
            }
        return n;
    }

    PlainSkin skin_;
    THandleCounts handles_{};
    TsSkinManager* manager = nullptr;
    TForm* form = nullptr;
    std::unique_ptr<TsCommonData> data;
    std::unique_ptr<TacMainWnd> adapter;
};

// The ring between a window's rectangle and its client area, in window
// coordinates, as the rectangle that holds it and the client area within.
RECT WindowBox(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    return RECT{0, 0, r.right - r.left, r.bottom - r.top};
}

TEST_F(ControlRecordTest, AControlThatKeepsItsColourShowsItOnEditsButtonsCombosAndTabs) {
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(8, 8, 160, 24);
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(180, 8, 120, 30);
    auto* combo = new TComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(8, 48, 160, 24);
    auto* pages = new TPageControl(form);
    pages->SetParent(form);
    pages->SetBounds(8, 90, 320, 150);
    auto* sheet = new TTabSheet(form);
    sheet->SetPageControl(pages);
    sheet->SetCaption("Page");
    form->Show();
    PumpMessages();

    struct Case {
        TWinControl* control;
        const char* section;
        // The window that shows the record's picture (a page control's on
        // its page), and where (window coordinates).
        HWND shown;
        std::function<RECT(HWND)> part;
    };
    const auto frameRing = [](HWND wnd) {
        // The frame: the left column of the window, outside the client area.
        RECT box = WindowBox(wnd);
        POINT origin{0, 0};
        ClientToScreen(wnd, &origin);
        RECT w{};
        GetWindowRect(wnd, &w);
        box.right = std::max<LONG>(origin.x - w.left, 1);
        return box;
    };
    const Case cases[] = {
        {edit, "EDIT", edit->Handle(), frameRing},
        {button, "BUTTON", button->Handle(), WindowBox},
        {combo, "COMBOBOX", combo->Handle(), WindowBox},
        {pages, "PAGECONTROL", sheet->Handle(), WindowBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        c.control->SetColor(static_cast<TColor>(kOwn));
        Adapt(c.control, c.section, false);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(CountIn(c.shown, kOwn, c.part(c.shown)), 0) << "the section's look";
        Adapt(c.control, c.section, true);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_GT(CountIn(c.shown, kOwn, c.part(c.shown)), 0) << "not the control's colour";
        adapter.reset();
    }
}

}  // namespace
}  // namespace kova::skin::test
