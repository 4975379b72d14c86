// Every dialog of the main form that can be cancelled, opened from its
// button and cancelled as a user cancels it: the real dialog on the screen
// (the system's folder and file dialogs too), something typed into it
// where it takes typing, then a click of the mouse on its Cancel button,
// or Escape pressed at the display. What the main form edits (its pages'
// texts and lists, the working copies, the program's configs and rooms,
// the engine's folders, the data files) is the same afterwards, in the
// light and in the dark skin. Enter pressed there instead does what the
// dialog's default button does.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/displayinput.h"
#include "common/realdialogs.h"
#include "common/require.h"
#include "common/screen_testing.h"
#include "mainwindow/dialogs/smalldialogs.h"
#include "mainwindow/dialogs/toolforms.h"
#include "mainwindow/editors/autoplace/createnewconfig.h"
#include "mainwindow/editors/pokerroom/exportpokerroomform.h"
#include "mainwindow/mainformtesting.h"
#include "model/calcfixtures.h"
#include "pushfold/forms/calcform.h"
#include "pushfold/forms/modelform.h"
#include "skin/core/skinmanager.h"
#include "tables/files/placeconfig_file.h"
#include "tables/files/pokerrooms_file.h"
#include "tables/model/variables.h"

namespace {

using namespace kova;
using namespace kova::test;
namespace t = kova::tables;
namespace mw = kova::mainwindow;
namespace pf = kova::pushfold::forms;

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
    void OpenProgram(const t::TSlotRec& slot = t::TSlotRec{20, 30, 400, 300, 20, 30, 400, 300}) {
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
        g.Slots.push_back(slot);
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

// ---- the keys of a dialog -----------------------------------------------------------------

// The middle of the screen, where the main form is put (so that the
// dialogs centred on it open there), and the slot of the client's table
// under them.
constexpr POINT kMiddle{960, 540};
constexpr t::TSlotRec kUnderTheDialogs{760, 390, 400, 300, 760, 390, 400, 300};

// Runs `then` from the program's loop once `ready` holds (looked at every
// 20 ms, never handling a message itself), or after `ms` with `failure`.
void WhenReady(std::function<bool()> ready, std::function<void()> then, DWORD ms, std::string failure) {
    const DWORD start = GetTickCount();
    auto step = std::make_shared<std::function<void()>>();
    *step = [=] {
        const bool now = ready();
        if (!now && GetTickCount() - start <= ms) {
            RunLater(*step, 20);
            return;
        }
        *step = nullptr;  // lets go of itself
        if (!now) ADD_FAILURE() << failure;
        then();
    };
    RunLater(*step, 20);
}

// The shown form's control of that name.
TWinControl* FormControl(HWND form, const char* name) {
    auto* f = dynamic_cast<TCustomForm*>(TWinControl::FindControl(form));
    return f ? dynamic_cast<TWinControl*>(f->FindComponent(name)) : nullptr;
}

// Whether the control, or a window of it (a combo's edit), has the keyboard.
bool HasKeyboard(TWinControl* c) {
    const HWND focus = GetFocus();
    return focus && (focus == c->Handle() || IsChild(c->Handle(), focus));
}

// Enter and Escape pressed at the display, as a user presses them, in every
// dialog of the program, with its config running and the simulated
// client's table under the dialogs (in the light and in the dark skin):
// Escape closes each as its Cancel button does and changes nothing; Enter
// presses its default button and does what that button does. A control
// that wants the keys keeps them (an open combo list, a grid's cell
// editor, a memo); the next press is the dialog's.
class DialogKeys : public CancelledDialogs {
protected:
    void SetUp() override {
        CancelledDialogs::SetUp();
        KOVA_REQUIRE_SIMCLIENT();
        KOVA_REQUIRE_DISPLAY_INPUT();
    }
    void TearDown() override {
        DropLaterSteps();
        pf::CloseCalculator(this);
        CancelledDialogs::TearDown();
    }

    // The program with its config running and the client's table in its
    // slot in the middle of the screen; the main form centred over it, and
    // in front.
    void RunProgram() {
        OpenProgram(kUnderTheDialogs);
        ASSERT_FALSE(HasFatalFailure());
        RECT r{};
        GetWindowRect(form_->Handle(), &r);
        SetWindowPos(form_->Handle(), nullptr, kMiddle.x - (r.right - r.left) / 2, kMiddle.y - (r.bottom - r.top) / 2,
                     0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(Client.Start("kovadialogkeys"));
        const std::string at = std::to_string(kUnderTheDialogs.Left) + "," + std::to_string(kUnderTheDialogs.Top);
        const HWND table = Client.Open(1, kTableClass, "Table 1 Hold'em", "384x262", at);
        ASSERT_NE(table, nullptr);
        Click(form_->StartConfigBtn);
        ASSERT_TRUE(WaitUntil([] { return t::Tables.size() == 1; }, 5000)) << "the config does not take the table";
        BringForward(form_->Handle());
    }

    // A window of the program in front, given the user's click where it is
    // not (the client's table may have taken the activation).
    void BringForward(HWND w) {
        if (GetForegroundWindow() != w) SetForegroundWindow(w);
        if (!WaitUntil([w] { return GetForegroundWindow() == w; }, 1000)) {
            RECT r{};
            GetWindowRect(w, &r);
            ASSERT_TRUE(DisplayClick(POINT{(r.left + r.right) / 2, r.top + 8}));
        }
        ASSERT_TRUE(WaitUntil([w] { return GetForegroundWindow() == w; }, 3000)) << WindowText(w) << " is not in front";
    }

    // The shown form of that class, whoever owns it.
    template <class F>
    static std::function<HWND()> AnyFormWindow() {
        return [] {
            for (int i = 0; i < Screen()->FormCount(); ++i)
                if (auto* f = dynamic_cast<F*>(Screen()->Forms(i)))
                    if (f->HandleAllocated() && IsWindowVisible(f->Handle())) return f->Handle();
            return HWND{};
        };
    }

    // What the user does in a shown dialog before the key: clicks into its
    // control of that name at the display (it takes the keyboard) and types
    // the text over the control's.
    static std::function<void(HWND)> ClickAndType(const char* name, const char* text) {
        return [name, text](HWND w) {
            TWinControl* c = FormControl(w, name);
            ASSERT_NE(c, nullptr) << name;
            RECT r{};
            GetWindowRect(c->Handle(), &r);
            // The left of it: a combo's edit, not its button.
            const POINT at{r.left + std::min<LONG>(12, (r.right - r.left) / 3), (r.top + r.bottom) / 2};
            ASSERT_TRUE(DisplayClick(at));
            ASSERT_TRUE(WaitUntil([c] { return HasKeyboard(c); }, 3000)) << name << " did not take the keyboard";
            Type(c, text);
        };
    }
    // A combo whose list the user opened with a click on its button.
    static std::function<void(HWND)> OpenList(const char* name) {
        return [name](HWND w) {
            TWinControl* c = FormControl(w, name);
            ASSERT_NE(c, nullptr) << name;
            RECT r{};
            GetWindowRect(c->Handle(), &r);
            ASSERT_TRUE(DisplayClick(POINT{r.right - 8, (r.top + r.bottom) / 2}));
            ASSERT_TRUE(WaitUntil([c] { return SendMessageA(c->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; }, 3000))
                << "the list of " << name << " did not open";
        };
    }
    static std::function<bool(HWND)> ListOpen(const char* name) {
        return [name](HWND w) {
            TWinControl* c = FormControl(w, name);
            return c && SendMessageA(c->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
        };
    }

    // How a dialog is answered: `touch` (what the user clicks and types),
    // then `key` pressed at the display. With `engage`, a control is made
    // to hold the keys first (a combo's list opened, a grid's cell editor):
    // the key is the control's (`engaged` ends, the dialog stays), and the
    // key pressed again is the dialog's.
    struct TKeyAnswer {
        std::string key;
        std::function<void(HWND)> touch;
        std::function<void(HWND)> engage;
        std::function<bool(HWND)> engaged;
    };

    // `open` shows a dialog, answered from the dialog's own loop once it is
    // shown: the key goes to the program's loop as the user's does. True
    // when the key closed it; a dialog still open 10 s after the key fails
    // the test and is cancelled.
    static bool CloseByKey(const std::function<void()>& open, const std::function<HWND()>& find,
                           const TKeyAnswer& answer) {
        struct TState {
            bool returned = false;
            bool keyed = false;
            bool cancelled = false;
        };
        auto state = std::make_shared<TState>();
        const auto closed = [state](HWND w) { return state->returned || !IsWindow(w) || !IsWindowVisible(w); };
        // The key; the dialog closed by it, or cancelled.
        const auto press = [state, closed, answer](HWND w) {
            state->keyed = DisplayKey(answer.key);
            EXPECT_TRUE(state->keyed);
            WhenReady([closed, w] { return closed(w); },
                      [state, closed, w] {
                          if (closed(w)) return;
                          state->cancelled = true;
                          if (auto* f = dynamic_cast<TCustomForm*>(TWinControl::FindControl(w)))
                              f->SetModalResult(mrCancel);
                          else
                              PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                      },
                      10000, "the dialog \"" + WindowText(w) + "\" stayed open after " + answer.key);
        };
        auto shown = WhenShown(find, [state, closed, press, answer](HWND w) {
            if (answer.touch) answer.touch(w);
            EXPECT_TRUE(WaitUntil([w] { return GetForegroundWindow() == w; }, 3000)) << "the dialog is not in front";
            if (!answer.engage) {
                press(w);
                return;
            }
            answer.engage(w);
            state->keyed = DisplayKey(answer.key);
            EXPECT_TRUE(state->keyed);
            WhenReady([closed, w, answer] { return closed(w) || !answer.engaged(w); },
                      [state, closed, press, w] {
                          EXPECT_FALSE(closed(w)) << "the key of the control closed the dialog";
                          if (!closed(w)) press(w);
                      },
                      10000, "the control kept " + answer.key + " and did nothing with it");
        });
        open();
        state->returned = true;
        EXPECT_TRUE(*shown) << "the dialog was not shown";
        return *shown && state->keyed && !state->cancelled;
    }

    // The program's own loop until the condition holds (a key pressed at
    // the display is taken there as the user's).
    static bool WaitInProgram(const std::function<bool()>& condition, DWORD ms = 10000) {
        return WaitWithMessages(ms, condition);
    }

    pf::TForm2* OpenCalculator();
};

TEST_P(DialogKeys, EscapeCancelsEachDialogAndEnterPressesItsDefaultButton) {
    RunProgram();
    ASSERT_FALSE(HasFatalFailure());
    const auto lastItem = [](TItemList* items) { return items->Count() ? items->Strings(items->Count() - 1) : ""; };
    bool exportFileAsked = false;
    struct TKeyCase {
        const char* Name;
        std::function<void()> Prepare;
        std::function<void()> Open;
        std::function<HWND()> Find;
        std::function<void(HWND)> Touch;
        // A control that holds the keys first (nullptr: none).
        std::function<void(HWND)> Engage;
        std::function<bool(HWND)> Engaged;
        // What Enter did (its default button's work).
        std::function<void()> Entered;
    };
    const std::vector<TKeyCase> cases = {
        {"new config", [&] { ShowPage("AutoPlaceSheet"); }, [&] { Click("AutoPlaceCreateNewConfig"); },
         FormWindow<mw::TCreateNewConfig>(), ClickAndType("ConfigName", "Typed config"), nullptr, nullptr,
         [&] {
             EXPECT_EQ(lastItem(form_->ConfigListBox->Items()), "Typed config");
             EXPECT_EQ(form_->EditedConfig.Name, "Typed config");
         }},
        {"new group", nullptr, [&] { Click("AddNewGroup"); }, FormWindow<mw::TCreateNewConfig>(),
         ClickAndType("ConfigName", "Typed group"), nullptr, nullptr,
         [&] { EXPECT_EQ(lastItem(form_->GroupListBox->Items()), "Typed group"); }},
        {"group title", nullptr, [&] { Click("AdvancedTitleBtn"); }, FormWindow<mw::TAddWindowTitle>(),
         ClickAndType("Phrase2ComBox", "Typed phrase"), nullptr, nullptr,
         [&] { EXPECT_NE(form_->AutoPlace().ComboBoxTitle->Text().find("Typed phrase"), std::string::npos); }},
        {"group title, an operator's list open", nullptr, [&] { Click("AdvancedTitleBtn"); },
         FormWindow<mw::TAddWindowTitle>(), ClickAndType("Phrase3ComBox", "Other phrase"), OpenList("ComboBox2"),
         ListOpen("ComboBox2"),
         [&] { EXPECT_NE(form_->AutoPlace().ComboBoxTitle->Text().find("Other phrase"), std::string::npos); }},
        {"TOI settings", nullptr, [&] { Click("TOISettingsBtn"); }, FormWindow<mw::TTOISettings>(),
         ClickAndType("StackEdit", "7"), nullptr, nullptr, [&] { EXPECT_EQ(form_->EditedConfig.TOI.StackSlot, 7); }},
        {"TOI settings, the new tables' list open", nullptr, [&] { Click("TOISettingsBtn"); },
         FormWindow<mw::TTOISettings>(), nullptr, OpenList("NewTableCB"), ListOpen("NewTableCB"), nullptr},
        {"new room", [&] { RoomEditorOn("WindowTypeSheet"); }, [&] { Click("CustomCreateNewBtn"); },
         FormWindow<mw::TCreateNewConfig>(), ClickAndType("ConfigName", "Typed room"), nullptr, nullptr,
         [&] { EXPECT_EQ(lastItem(form_->PokerRoomListBox->Items()), "Typed room"); }},
        {"new room title", [&] { RoomEditorOn("WindowTypeSheet"); }, [&] { Click("AddWindowTitleBtn"); },
         FormWindow<mw::TAddWindowTitle>(), ClickAndType("Phrase1ComBox", "Typed phrase"), nullptr, nullptr,
         [&] { EXPECT_EQ(lastItem(Find<TListBox>("WindowTitleListBox")->Items()), "Typed phrase"); }},
        {"room title edited", [&] { Select(Find<TListBox>("WindowTitleListBox"), 0); },
         [&] { Click("EditWindowTitleBtn"); }, FormWindow<mw::TAddWindowTitle>(),
         ClickAndType("Phrase1ComBox", "Edited phrase"), nullptr, nullptr,
         [&] {
             EXPECT_EQ(Find<TListBox>("WindowTitleListBox")->Items()->Strings(0).rfind("Edited phrase", 0), 0u);
         }},
        {"new room hotkey", [&] { RoomEditorOn("HotKeyMacrosSheet"); }, [&] { Click("AddNewHotKeyBtn"); },
         FormWindow<mw::TCreateNewConfig>(), ClickAndType("ConfigName", "Typed hotkey"), nullptr, nullptr,
         [&] { EXPECT_EQ(lastItem(Find<TListBox>("HotKeyListBox")->Items()), "Typed hotkey"); }},
        {"rooms to export", [&] { ShowPage("PokerRoomSheet"); }, [&] { Click("ExportPokerRoomBtn"); },
         FormWindow<mw::TExportPokerRoomForm>(), nullptr, nullptr, nullptr,
         // Export: the file to write to is asked next (Escape cancels
         // the system's dialog: nothing is written).
         [&] { EXPECT_TRUE(exportFileAsked) << "Export did not ask for the file"; }},
        {"About", nullptr, [&] { Click("AboutBtn"); }, FormWindow<mw::TAboutWindow>(), nullptr, nullptr, nullptr,
         nullptr},
    };
    for (const TKeyCase& c : cases) {
        for (const char* key : {"Escape", "Return"}) {
            SCOPED_TRACE(std::string(c.Name) + ", " + key);
            if (c.Prepare) c.Prepare();
            ASSERT_FALSE(HasFatalFailure());
            BringForward(form_->Handle());
            const std::string before = State();
            const bool enter = std::string(key) == "Return";
            exportFileAsked = false;
            std::shared_ptr<bool> fileDialog;
            if (enter && c.Name == std::string("rooms to export"))
                fileDialog = WhenShown(SystemDialog(), [&](HWND) {
                    exportFileAsked = true;
                    EXPECT_TRUE(DisplayKey("Escape"));
                });
            const bool closed = CloseByKey(c.Open, c.Find, TKeyAnswer{key, c.Touch, c.Engage, c.Engaged});
            if (!closed) continue;
            if (!enter)
                EXPECT_EQ(State(), before);
            else if (c.Entered)
                c.Entered();
            if (c.Name == std::string("About")) {
                auto* about = dynamic_cast<mw::TAboutWindow*>(form_->FindComponent("AboutWindow"));
                ASSERT_NE(about, nullptr);
                EXPECT_EQ(about->ModalResult(), mrOk);
            }
        }
    }
}

// The advanced auto-registrator, a dialog shown beside the main form (not
// modally) with no button of its own, closes on Escape.
TEST_P(DialogKeys, TheAutoRegistratorClosesOnEscape) {
    RunProgram();
    ASSERT_FALSE(HasFatalFailure());
    ShowPage("RoomOptionsSheet");
    ShowPage(Find<TPageControl>("PageControl2"), Find<TTabSheet>("PokerStarsSheet"));
    Click("AdvAR_Btn");
    ASSERT_NE(mw::AdvAutoReg, nullptr);
    const HWND w = mw::AdvAutoReg->Handle();
    ASSERT_TRUE(WaitUntil([w] { return IsWindowVisible(w) && PaintedWhole(w); }, 3000));
    BringForward(w);
    ASSERT_TRUE(DisplayKey("Escape"));
    EXPECT_TRUE(WaitInProgram([] { return !mw::AdvAutoReg->Visible(); })) << "Escape did not close it";
}

// The calculator of a table (every player frame shown), its first
// calculation done, in front.
pf::TForm2* DialogKeys::OpenCalculator() {
    pf::TForm2* calculator = pf::ShowCalculator(pf::test::TenPlayerRequest(this));
    EXPECT_NE(calculator, nullptr);
    if (!calculator) return nullptr;
    const HWND w = calculator->Handle();
    EXPECT_TRUE(WaitInProgram([&] { return !calculator->Calculating() && PaintedWhole(w); }, 20000));
    BringForward(w);
    return calculator;
}

// The calculator of a table: Enter calculates (its default button), also
// typed into an edit of it, and Escape cancels the calculation that runs
// (its Cancel button); its log, a memo, keeps Enter as a line break.
TEST_P(DialogKeys, TheCalculatorCalculatesOnEnterAndCancelsOnEscape) {
    RunProgram();
    ASSERT_FALSE(HasFatalFailure());
    pf::TForm2* calculator = OpenCalculator();
    ASSERT_FALSE(HasFatalFailure());
    const HWND w = calculator->Handle();

    // Ten players, four hands ahead: minutes of work, until Escape.
    ClickAndType("EditDepth", "4")(w);
    ASSERT_TRUE(DisplayKey("Return"));
    ASSERT_TRUE(WaitInProgram([&] { return calculator->Calculating(); })) << "Enter did not calculate";
    ASSERT_TRUE(DisplayKey("Escape"));
    EXPECT_TRUE(WaitInProgram([&] { return !calculator->Calculating(); })) << "Escape did not cancel";
    EXPECT_EQ(calculator->Progress->Caption(), "Calculation cancelled");

    // The log takes Enter as a line break, and nothing is calculated.
    ClickAndType("Memo1", "A line")(w);
    ASSERT_TRUE(DisplayKey("Return"));
    EXPECT_TRUE(WaitInProgram([&] { return WindowText(calculator->Memo1->Handle()) != "A line"; }))
        << "the log took no line break";
    EXPECT_EQ(WindowText(calculator->Memo1->Handle()), "A line\r\n");
    EXPECT_FALSE(calculator->Calculating()) << "Enter in the log calculated";
}

// The calculator's model editor closes on Escape as cancelled and on Enter
// as Ok, its grid's cell editor keeping Escape first; the editor's
// new-model dialog adds nothing on Escape and the model named on Enter.
TEST_P(DialogKeys, TheModelEditorAndItsNewModelDialog) {
    RunProgram();
    ASSERT_FALSE(HasFatalFailure());
    pf::TForm2* calculator = OpenCalculator();
    ASSERT_FALSE(HasFatalFailure());
    const auto editorWindow = AnyFormWindow<pf::TModelDialog>();
    const auto editor = [calculator] { return calculator->ModelEditor(); };
    const auto openEditor = [&] { calculator->LModelClick(1); };
    pf::TModelDialog* shownEditor = nullptr;
    // Escape: closed as cancelled.
    ASSERT_TRUE(CloseByKey(openEditor, editorWindow,
                           TKeyAnswer{"Escape", [&](HWND) { shownEditor = editor(); }, nullptr, nullptr}));
    ASSERT_NE(shownEditor, nullptr);
    EXPECT_EQ(shownEditor->ModalResult(), mrCancel);
    // Enter: Ok.
    ASSERT_TRUE(CloseByKey(openEditor, editorWindow, TKeyAnswer{"Return", nullptr, nullptr, nullptr}));
    EXPECT_EQ(shownEditor->ModalResult(), mrOk);
    // A cell being edited: Escape drops the edit; the next one cancels.
    const std::string cell = shownEditor->StringGrid1->Cells(1, 1);
    ASSERT_TRUE(CloseByKey(openEditor, editorWindow,
                           TKeyAnswer{"Escape", nullptr,
                                      [&](HWND) {
                                          TStringGrid* grid = shownEditor->StringGrid1;
                                          RECT r = grid->CellRect(grid->Col(), grid->Row());
                                          POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                                          ClientToScreen(grid->Handle(), &at);
                                          ASSERT_TRUE(DisplayClick(at));
                                          if (!grid->EditorMode()) {
                                              ASSERT_TRUE(DisplayClick(at));
                                          }
                                          ASSERT_TRUE(WaitUntil([grid] { return grid->EditorMode(); }, 3000));
                                          // Typed into the cell's editor.
                                          const HWND edit = GetFocus();
                                          SendMessageA(edit, EM_SETSEL, 0, -1);
                                          SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("77"));
                                      },
                                      [&](HWND) { return shownEditor->StringGrid1->EditorMode(); }}));
    EXPECT_EQ(shownEditor->ModalResult(), mrCancel);
    EXPECT_EQ(shownEditor->StringGrid1->Cells(1, 1), cell);

    // The new-model dialog, from the editor's New: Escape adds nothing,
    // Enter the model named; then the editor is cancelled (its question
    // answered Yes keeps the new model).
    const auto newWindow = AnyFormWindow<pf::TNewModelDialog>();
    ASSERT_TRUE(CloseByKey(openEditor, editorWindow, TKeyAnswer{"Escape", [&](HWND) {
        pf::TModelDialog* e = editor();
        ASSERT_NE(e, nullptr);
        const int models = e->ModelBox->Items()->Count();
        EXPECT_TRUE(CloseByKey([&] { Click(e->BtnNew); }, newWindow,
                               TKeyAnswer{"Escape", ClickAndType("Name", "Typed model"), nullptr, nullptr}));
        EXPECT_EQ(e->ModelBox->Items()->Count(), models);
        EXPECT_TRUE(e->BtnNew->Enabled());
        EXPECT_TRUE(CloseByKey([&] { Click(e->BtnNew); }, newWindow,
                               TKeyAnswer{"Return", ClickAndType("Name", "Typed model"), nullptr, nullptr}));
        EXPECT_EQ(e->ModelBox->Items()->Count(), models + 1);
        EXPECT_EQ(e->ModelBox->Items()->Count() ? e->ModelBox->Items()->Strings(e->ModelBox->Items()->Count() - 1) : "",
                  "Typed model");
        EXPECT_FALSE(e->BtnNew->Enabled());
    }, nullptr, nullptr}));
    EXPECT_EQ(shownEditor->ModalResult(), mrCancel);
}

INSTANTIATE_TEST_SUITE_P(InTheLightAndTheDarkSkin, DialogKeys,
                         ::testing::Values("Linen (internal)", "Slate (internal)"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find(' '));
                         });

INSTANTIATE_TEST_SUITE_P(InTheLightAndTheDarkSkin, CancelledDialogs,
                         ::testing::Values("Linen (internal)", "Slate (internal)"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find(' '));
                         });

}  // namespace
