// Every dialog of the main form that can be cancelled, opened from its
// button and cancelled as a user cancels it: the real dialog on the screen
// (the system's folder and file dialogs too), something typed into it
// where it takes typing, then a click of the mouse on its Cancel button.
// What the main form edits (its pages' texts and lists, the working
// copies, the program's configs and rooms, the engine's folders, the data
// files) is the same afterwards, in the light and in the dark skin.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/realdialogs.h"
#include "common/screen_testing.h"
#include "mainwindow/dialogs/smalldialogs.h"
#include "mainwindow/dialogs/toolforms.h"
#include "mainwindow/editors/autoplace/createnewconfig.h"
#include "mainwindow/editors/pokerroom/exportpokerroomform.h"
#include "mainwindow/mainformtesting.h"
#include "skin/core/skinmanager.h"
#include "tables/files/placeconfig_file.h"
#include "tables/files/pokerrooms_file.h"
#include "tables/model/variables.h"

namespace {

using namespace kova;
using namespace kova::test;
namespace t = kova::tables;
namespace mw = kova::mainwindow;

constexpr const char* kTableClass = "KovaCancelTable";

// A record's bytes in short: a 64-bit FNV-1a hash and the length.
std::string Digest(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    char text[48];
    std::snprintf(text, sizeof text, "%016llx/%zu", static_cast<unsigned long long>(h), bytes.size());
    return text;
}

std::string Items(TItemList* items) {
    std::string out;
    for (int i = 0; i < items->Count(); ++i) out += items->Strings(i) + ";";
    return out;
}

// One dialog: how its page is brought up, the button that opens it, the
// dialog window once shown, its Cancel button, and what is typed into it
// before the cancel.
struct TCancelCase {
    const char* Name;
    std::function<void()> Prepare;
    std::function<void()> Open;
    std::function<HWND()> Find;
    std::function<HWND(HWND)> CancelButton;
    std::function<void(HWND)> Touch;
};

class CancelledDialogs : public MainFormTesting, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        MainFormTesting::SetUp();
        SkinLikeTheProgram();
        // Questions are answered Yes; every other dialog is the real one.
        SetDialogResponder([this](const TDialogRequest& r) {
            TDialogAnswer a;
            if (r.kind == TDialogKind::Message) {
                Messages.push_back(r.text);
                a.result = (r.buttons & mbYes) ? mrYes : mrOk;
                return a;
            }
            a.handled = false;
            return a;
        });
    }
    void TearDown() override {
        DropLaterSteps();
        MainFormTesting::TearDown();
    }

    // A config of one group and two rooms, each with a title, written by the
    // program's own writers; the main form in front, in the skin asked for.
    void OpenProgram() {
        std::vector<t::TPokerRoom> rooms(2);
        for (int i = 0; i < 2; ++i) {
            t::TPokerRoom& room = rooms[static_cast<size_t>(i)];
            room.Listed = 1;
            room.Name = i == 0 ? "Room One" : "Room Two";
            room.WindowClass = kTableClass;
            room.Titles[0].Text = "Table and Hold'em";
            room.Titles[0].Operand1 = "Table";
            room.Titles[0].Operator1 = " and ";
            room.Titles[0].Operand2 = "Hold'em";
        }
        t::TGroupRec g;
        g.RoomIndex = 0;
        g.RoomName = rooms[0].Name;
        g.Name = "Tables";
        g.Title.Text = "Table";
        g.Title.Operand1 = "Table";
        g.ClassPattern = kTableClass;
        g.Slots.push_back(t::TSlotRec{20, 30, 400, 300, 20, 30, 400, 300});
        t::TPlaceConfig c;
        c.Name = "Main";
        c.TOI.StackSlot = 2;
        c.Groups.push_back(g);
        ASSERT_TRUE(t::SavePokerRooms(Path(t::PokerRoomsFileName), rooms));
        ASSERT_TRUE(t::WritePlaceConfig(Path(t::PlaceConfigFileName), t::TConfigFileHeader{}, 0, {c}));
        WriteUserIni();
        Open();
        ASSERT_NE(form_->sSkinManager1, nullptr);
        if (form_->sSkinManager1->SkinName() != GetParam()) {
            form_->sSkinManager1->SetSkinName(GetParam());
            ASSERT_TRUE(WaitUntil([] {
                return skin::SkinState.SkinChanging == 0 && skin::SkinState.FormAnimating == 0 &&
                       !skin::SkinState.SkinChangeAnimating;
            }, 5000));
        }
        ASSERT_EQ(form_->sSkinManager1->SkinName(), GetParam());
        SetForegroundWindow(form_->Handle());
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == form_->Handle(); }, 3000));
    }

    // Everything a dialog of the main form could change.
    std::string State() {
        PumpMessages();
        std::ostringstream s;
        s << "ongame folder " << Find<TEdit>("DirectoryOngameHH")->Text() << " / " << t::EngineOptions.OngameHHDir
          << "\npokerstars folder " << Find<TEdit>("DirectoryPokerStarsHH")->Text() << " / "
          << t::EngineOptions.PokerStars.HHDir;
        mw::TAutoPlacePage& ap = form_->AutoPlace();
        s << "\nconfigs " << Items(form_->ConfigListBox->Items()) << " selected " << ap.Model.SelectedConfig
          << "\ngroups " << Items(form_->GroupListBox->Items()) << " selected " << ap.Model.SelectedGroup
          << "\ngroup title " << ap.ComboBoxTitle->Text()
          << "\nworking config " << Digest(t::EncodePlaceConfig(t::TConfigFileHeader{}, 0, {form_->EditedConfig}))
          << "\nconfigs kept " << Digest(t::EncodePlaceConfig(t::TConfigFileHeader{}, 0, t::PlaceConfigs));
        mw::TPokerRoomPage& rp = form_->Rooms();
        s << "\nrooms " << Items(form_->PokerRoomListBox->Items()) << " selected " << rp.Model.Selected
          << "\nroom class " << Find<TEdit>("WindowClassEdit")->Text()
          << "\ntitles " << Items(Find<TListBox>("WindowTitleListBox")->Items())
          << "\nhotkeys " << Items(Find<TListBox>("HotKeyListBox")->Items())
          << "\nworking room " << Digest(t::EncodePokerRoom(rp.Model.Working))
          << "\nrooms kept " << Digest(t::EncodePokerRooms(t::PokerRooms));
        s << "\nfiles";
        for (const auto& f : std::filesystem::directory_iterator(dir_))
            s << " " << f.path().filename().string() << ":" << (f.is_regular_file() ? f.file_size() : 0);
        return s.str();
    }

    // The shown form of that class, the main form's own or the program's.
    template <class F>
    F* ShownForm() {
        for (TComponent* owner : {static_cast<TComponent*>(form_), static_cast<TComponent*>(Application())})
            for (int i = 0; i < owner->ComponentCount(); ++i)
                if (auto* f = dynamic_cast<F*>(owner->Components(i)))
                    if (f->HandleAllocated() && IsWindowVisible(f->Handle())) return f;
        return nullptr;
    }
    template <class F>
    std::function<HWND()> FormWindow() {
        return [this] {
            F* f = ShownForm<F>();
            return f ? f->Handle() : nullptr;
        };
    }
    static std::function<HWND()> SystemDialog() {
        return [] { return ShownThreadWindow("#32770"); };
    }
    // The form's button of that name; the system dialog's IDCANCEL.
    static std::function<HWND(HWND)> FormButton(const char* name) {
        return [name](HWND w) {
            auto* f = dynamic_cast<TCustomForm*>(TWinControl::FindControl(w));
            auto* b = f ? dynamic_cast<TWinControl*>(f->FindComponent(name)) : nullptr;
            return b ? b->Handle() : nullptr;
        };
    }
    static HWND SystemCancel(HWND w) { return GetDlgItem(w, IDCANCEL); }
    // Text typed into an edit or a combo's edit of the shown form.
    static std::function<void(HWND)> TypeInto(const char* name, const char* text) {
        return [name, text](HWND w) {
            auto* f = dynamic_cast<TCustomForm*>(TWinControl::FindControl(w));
            auto* c = f ? dynamic_cast<TWinControl*>(f->FindComponent(name)) : nullptr;
            ASSERT_NE(c, nullptr) << name;
            Type(c, text);
        };
    }

    // The first room opened for editing on that tab. It was chosen from
    // the second, so that the editor was stored into it once: a dialog
    // that stores the editor first (as the room's own buttons do) changes
    // nothing more.
    void RoomEditorOn(const char* sheet) {
        ShowPage("PokerRoomSheet");
        Select(form_->PokerRoomListBox, 1);
        Select(form_->PokerRoomListBox, 0);
        Click("EditPokerRoomBtn");  // "Are you sure you want to edit ...": Yes
        ShowPage(form_->Rooms().PageControl3, Find<TTabSheet>(sheet));
    }

    // Every use of the name dialog: the page it is opened from, the button
    // that opens it, and what it says when its name is empty.
    struct TNameDialogUse {
        const char* name;
        std::function<void()> prepare;
        const char* button;
        const char* emptyMessage;
    };
    std::vector<TNameDialogUse> NameDialogUses() {
        return {
            {"new config", [this] { ShowPage("AutoPlaceSheet"); }, "AutoPlaceCreateNewConfig",
             "Please type a name for the new config."},
            {"new group", nullptr, "AddNewGroup", "Please type a name for the new group."},
            {"new room", [this] { RoomEditorOn("WindowTypeSheet"); }, "CustomCreateNewBtn",
             "Please type a name for the new poker room."},
            {"new room hotkey", [this] { RoomEditorOn("HotKeyMacrosSheet"); }, "AddNewHotKeyBtn",
             "Please type a description for the new hotkey."},
        };
    }
};

TEST_P(CancelledDialogs, ChangeNothing) {
    OpenProgram();
    ASSERT_FALSE(HasFatalFailure());
    const std::string folder = dir_;
    const std::vector<TCancelCase> cases = {
        {"Ongame hand-history folder",
         [&] {
             ShowPage("RoomOptionsSheet");
             ShowPage(Find<TPageControl>("PageControl2"), Find<TTabSheet>("OngameSheet"));
             Type("DirectoryOngameHH", folder);
         },
         [&] { Click("DirOngameHH"); }, SystemDialog(), SystemCancel, nullptr},
        {"PokerStars hand-history folder",
         [&] {
             ShowPage(Find<TPageControl>("PageControl2"), Find<TTabSheet>("PokerStarsSheet"));
             Type("DirectoryPokerStarsHH", folder);
         },
         [&] { Click("DirPokerStarsHH"); }, SystemDialog(), SystemCancel, nullptr},
        {"new config", [&] { ShowPage("AutoPlaceSheet"); }, [&] { Click("AutoPlaceCreateNewConfig"); },
         FormWindow<mw::TCreateNewConfig>(), FormButton("Button2"), TypeInto("ConfigName", "Typed config")},
        {"new group", nullptr, [&] { Click("AddNewGroup"); }, FormWindow<mw::TCreateNewConfig>(),
         FormButton("Button2"), TypeInto("ConfigName", "Typed group")},
        {"group title", nullptr, [&] { Click("AdvancedTitleBtn"); }, FormWindow<mw::TAddWindowTitle>(),
         FormButton("CancelBtn"), TypeInto("Phrase2ComBox", "Typed phrase")},
        {"TOI settings", nullptr, [&] { Click("TOISettingsBtn"); }, FormWindow<mw::TTOISettings>(),
         FormButton("CancelBtn"), TypeInto("StackEdit", "7")},
        {"new room", [&] { RoomEditorOn("WindowTypeSheet"); }, [&] { Click("CustomCreateNewBtn"); },
         FormWindow<mw::TCreateNewConfig>(), FormButton("Button2"), TypeInto("ConfigName", "Typed room")},
        {"new room title", [&] { RoomEditorOn("WindowTypeSheet"); }, [&] { Click("AddWindowTitleBtn"); },
         FormWindow<mw::TAddWindowTitle>(), FormButton("CancelBtn"), TypeInto("Phrase1ComBox", "Typed phrase")},
        {"room title edited",
         [&] { Select(Find<TListBox>("WindowTitleListBox"), 0); }, [&] { Click("EditWindowTitleBtn"); },
         FormWindow<mw::TAddWindowTitle>(), FormButton("CancelBtn"), TypeInto("Phrase1ComBox", "Typed phrase")},
        {"new room hotkey", [&] { RoomEditorOn("HotKeyMacrosSheet"); }, [&] { Click("AddNewHotKeyBtn"); },
         FormWindow<mw::TCreateNewConfig>(), FormButton("Button2"), TypeInto("ConfigName", "Typed hotkey")},
        {"rooms to export", [&] { ShowPage("PokerRoomSheet"); }, [&] { Click("ExportPokerRoomBtn"); },
         FormWindow<mw::TExportPokerRoomForm>(), FormButton("Button2"), nullptr},
        {"file to export to", nullptr,
         [&] {
             // The rooms chosen with the chooser's own button, then the file
             // dialog cancelled.
             AnswerShownWindow([&] { Click("ExportPokerRoomBtn"); }, FormWindow<mw::TExportPokerRoomForm>(),
                               [](HWND w) { EXPECT_TRUE(ClickButton(FormButton("Button1")(w))); });
         },
         SystemDialog(), SystemCancel, nullptr},
        // Last: the second room chosen with an edit not stored yet, which
        // the cancelled import keeps.
        {"file to import",
         [&] {
             ShowPage("PokerRoomSheet");
             Select(form_->PokerRoomListBox, 1);
             Type("WindowClassEdit", "EditedClass");
         },
         [&] { Click("ImportPokerRoomBtn"); }, SystemDialog(), SystemCancel, nullptr},
    };
    for (const TCancelCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Prepare) c.Prepare();
        ASSERT_FALSE(HasFatalFailure());
        const std::string before = State();
        bool clicked = false;
        AnswerShownWindow(c.Open, c.Find, [&](HWND w) {
            if (c.Touch) c.Touch(w);
            const HWND cancel = c.CancelButton(w);
            ASSERT_NE(cancel, nullptr) << "no Cancel button";
            const ::testing::AssertionResult click = ClickButton(cancel);
            clicked = click;
            EXPECT_TRUE(click);
        });
        if (!clicked) continue;
        EXPECT_EQ(State(), before);
    }
}

// The name dialog with its name emptied: Ok (the mouse on it) says why it
// is refused and keeps the dialog open, for every use of it; cancelled
// then, nothing was made.
TEST_P(CancelledDialogs, NameDialogsRefuseAnEmptyNameSayingWhy) {
    OpenProgram();
    ASSERT_FALSE(HasFatalFailure());
    for (const TNameDialogUse& c : NameDialogUses()) {
        SCOPED_TRACE(c.name);
        if (c.prepare) c.prepare();
        ASSERT_FALSE(HasFatalFailure());
        const std::string before = State();
        Messages.clear();
        bool stayed = false;
        AnswerShownWindow([&] { Click(c.button); }, FormWindow<mw::TCreateNewConfig>(), [&](HWND w) {
            TypeInto("ConfigName", "   ")(w);
            EXPECT_TRUE(ClickButton(FormButton("Button1")(w)));
            // The dialog's loop takes the Ok first; then it is cancelled.
            RunLater(
                [&stayed, w] {
                    stayed = IsWindow(w) && IsWindowVisible(w);
                    if (stayed) {
                        EXPECT_TRUE(ClickButton(FormButton("Button2")(w)));
                    }
                },
                300);
        });
        EXPECT_TRUE(stayed) << "Ok closed the dialog without a name";
        EXPECT_EQ(Messages, std::vector<std::string>{c.emptyMessage});
        EXPECT_EQ(State(), before);
    }
}

// The name dialog closed with the mouse on its Cancel button and opened
// again at once, for every use of it: what the display reported of its
// closing (the main form uncovered there) is read only after it shows
// again. Right after it shows (the first moment the test runs in its
// loop, the show animation over), nothing of the main form lies above it
// in the window order and the point at its centre is its own; painted,
// the screen shows its own pixels there, and a click on its Cancel button
// closes it.
TEST_P(CancelledDialogs, ANameDialogOpenedAgainAtOnceLiesAboveTheMainForm) {
    OpenProgram();
    ASSERT_FALSE(HasFatalFailure());
    const HWND mainForm = form_->Handle();
    const auto find = FormWindow<mw::TCreateNewConfig>();
    for (const TNameDialogUse& c : NameDialogUses()) {
        SCOPED_TRACE(c.name);
        if (c.prepare) c.prepare();
        ASSERT_FALSE(HasFatalFailure());
        for (int opening = 1; opening <= 3; ++opening) {
            SCOPED_TRACE("opening " + std::to_string(opening));
            bool cancelled = false;
            // Looked at from the dialog's own loop, without waiting first.
            auto look = std::make_shared<std::function<void()>>();
            *look = [&, look] {
                const HWND w = find();
                if (!w || skin::SkinState.FormAnimating != 0) {
                    RunLater(*look, 5);
                    return;
                }
                *look = nullptr;
                for (HWND above = GetWindow(w, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV))
                    EXPECT_NE(above, mainForm) << "the main form lies above the dialog";
                RECT r{};
                GetWindowRect(w, &r);
                const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                EXPECT_EQ(GetAncestor(WindowFromPoint(centre), GA_ROOT), w)
                    << "the point at the dialog's centre is another window's";
                EXPECT_TRUE(WaitUntil([w] { return PaintedWhole(w); }, 3000));
                const TWindowPicture own(w);
                const TScreenPixels screen(RECT{centre.x, centre.y, centre.x + 1, centre.y + 1});
                EXPECT_EQ(screen.At(centre.x, centre.y), own.At(centre.x, centre.y))
                    << "the screen does not show the dialog at its centre (the main form shows "
                    << TWindowPicture(mainForm).At(centre.x, centre.y) << " there)";
                cancelled = ClickButton(FormButton("Button2")(w));
                EXPECT_TRUE(cancelled);
                if (!cancelled)
                    if (auto* f = dynamic_cast<TCustomForm*>(TWinControl::FindControl(w))) f->SetModalResult(mrCancel);
            };
            RunLater(*look, 5);
            Click(c.button);
            EXPECT_EQ(*look, nullptr) << "the dialog was not shown";
            // Opened again right away: nothing is read from the display
            // between the closing and the next opening.
            if (!cancelled) break;
        }
    }
}

// "Create New Config" opens centred on the main form, wherever the main
// form stands.
TEST_P(CancelledDialogs, TheNameDialogOpensCentredOnTheMainForm) {
    OpenProgram();
    ASSERT_FALSE(HasFatalFailure());
    ShowPage("AutoPlaceSheet");
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT mr{};
    GetWindowRect(form_->Handle(), &mr);
    const int w = mr.right - mr.left, h = mr.bottom - mr.top;
    // The main form away from the middle of the screen.
    SetWindowPos(form_->Handle(), nullptr, std::max<LONG>(work.left, work.right - w - 10),
                 std::max<LONG>(work.top, work.bottom - h - 10), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpFor(50);
    GetWindowRect(form_->Handle(), &mr);
    RECT dr{};
    AnswerShownWindow([&] { Click("AutoPlaceCreateNewConfig"); }, FormWindow<mw::TCreateNewConfig>(), [&](HWND d) {
        GetWindowRect(d, &dr);
        EXPECT_TRUE(ClickButton(FormButton("Button2")(d)));
    });
    EXPECT_NEAR((dr.left + dr.right) / 2, (mr.left + mr.right) / 2, 1);
    EXPECT_NEAR((dr.top + dr.bottom) / 2, (mr.top + mr.bottom) / 2, 1);
}

INSTANTIATE_TEST_SUITE_P(InTheLightAndTheDarkSkin, CancelledDialogs,
                         ::testing::Values("Linen (internal)", "Slate (internal)"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find(' '));
                         });

}  // namespace
