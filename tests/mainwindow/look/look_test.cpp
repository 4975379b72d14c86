// What a user sees, checked by its pixels: every window of the program a
// user can reach, opened the way a user opens it from the real main form,
// read back from the test display (layered windows from the pictures the
// skinning handed them) in each built-in skin and in a dark skin the test
// draws itself and puts in the skins folder, each chosen from the main
// window's system menu, then again after a switch to another skin and
// back. Every text must read at 4.5:1 (disabled 3:1) against what lies
// around it, no area (nor a line: a frame, an edge) may show a colour of
// the system's, of the skin before or black where the skin paints,
// see-through labels show their parent, no text a user reads is cut or
// lies on another, an active caption stands out more than an inactive
// one, and a window after a switch and back is the window it was. The same run writes the gallery: a picture of every
// window in every skin under the build folder's "look" folder and a sheet
// of each skin.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/displayinput.h"
#include "common/require.h"
#include "framework/dialogs.h"
#include "framework/hints.h"
#include "look/lookcheck.h"
#include "look/lookscreen.h"
#include "look/looksurvey.h"
#include "look/portable/lookpalette.h"
#include "mainwindow/dialogs/smalldialogs.h"
#include "mainwindow/dialogs/toolforms.h"
#include "mainwindow/dialogs/windowcapture.h"
#include "mainwindow/editors/autoplace/createnewconfig.h"
#include "mainwindow/editors/pokerroom/exportpokerroomform.h"
#include "mainwindow/mainformtesting.h"
#include "model/calcfixtures.h"
#include "portable/skinart.h"
#include "pushfold/forms/calcform.h"
#include "pushfold/forms/modelform.h"
#include "skin/controls/btnwnd.h"
#include "skin/core/handlecheck.h"
#include "skin/core/skinstate.h"
#include "skin/forms/provider.h"
#include "tables/engine/engine_testing.h"
#include "tables/engine/pokertable.h"
#include "tables/files/placeconfig_file.h"
#include "tables/files/pokerrooms_file.h"
#include "tables/files/userini.h"
#include "tables/overlays/hudtable.h"

namespace {

using namespace kova;
using namespace kova::test;
using namespace kova::look;
namespace pf = kova::pushfold::forms;
namespace t = kova::tables;

constexpr const char* kTableClass = "KovaLookTable";
constexpr const char* kClient = "kovalooktest";
constexpr const char* kLinen = "Linen (internal)";
constexpr const char* kSlate = "Slate (internal)";
// The skin the test draws: dark, a strong gradient caption, a taller title
// and wider borders than the built-in skins, masks, and a selection colour
// of its own; put in the skins folder as a user puts a skin there. Its own
// colours read at 4.5:1 on each other, as a skin's author makes them.
constexpr const char* kEmber = "Ember";

const skinart::Palette& EmberPalette() {
    static const skinart::Palette p = {
        "Ember", "Dark and warm: the look tests' own skin",
        0x2B2420, 0x332A25, 0xF0E2D2, 0xA8968A, 0x54443A, 0x7A6454,
        0x4A3C33, 0x3B3029, 0x5A4A3E, 0x4A3C32, 0x2E2520, 0x352B25,
        0x1FA88F, 0x0A1A16, 0x1E1916, 0x8A3A14, 0x2A1208, 0x3A2E28, 0xFFF4E6, 0xB09E91,
        0xD0503A, 0x30271F, 0x5E4C40, 0x78624F, 0x3A2F28, 0xF4E6D6, 0x302722,
        32, 6};
    return p;
}

std::string SkinsFolder() { return "C:\\Skins"; }

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// ------------------------------------------------------------ steps in loops

// Steps run from this thread's timer, each once its condition holds,
// whoever runs the message loop then: a modal form's, a box's, a menu's.
// A step whose condition does not come within its time fails the test and
// closes what is open, so that the loop ends.
class TSteps {
public:
    TSteps() { timer_ = SetTimer(nullptr, 0, 25, &TSteps::Tick); Current() = this; }
    ~TSteps() {
        KillTimer(nullptr, timer_);
        Current() = nullptr;
    }
    void Then(std::string name, std::function<bool()> ready, std::function<void()> act, int timeoutMs = 8000) {
        steps_.push_back(TStep{std::move(name), std::move(ready), std::move(act), timeoutMs, 0});
    }
    bool Done() const { return steps_.empty() && !running_; }
    std::string Pending() const { return steps_.empty() ? std::string() : steps_.front().Name; }
    // Everything open of ours closed: menus ended, boxes and modal forms
    // cancelled.
    static void CloseEverything();

private:
    struct TStep {
        std::string Name;
        std::function<bool()> Ready;
        std::function<void()> Act;
        int TimeoutMs;
        DWORD Started;
    };
    static TSteps*& Current() {
        static TSteps* current = nullptr;
        return current;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        TSteps* s = Current();
        if (!s || s->running_) return;
        if (s->steps_.empty()) {
            s->Unexpected();
            return;
        }
        s->unexpectedSince_ = 0;
        TStep& step = s->steps_.front();
        if (!step.Started) step.Started = GetTickCount();
        if (step.Ready()) {
            TStep run = std::move(step);
            s->steps_.pop_front();
            s->running_ = true;
            run.Act();
            s->running_ = false;
            return;
        }
        if (GetTickCount() - step.Started > static_cast<DWORD>(step.TimeoutMs)) {
            ADD_FAILURE() << "the step \"" << step.Name << "\" did not come";
            s->steps_.clear();
            CloseEverything();
        }
    }
    // A box, menu or modal form no step waits for: the walk would wait on
    // it for ever. After a while it is named and closed.
    void Unexpected();
    std::deque<TStep> steps_;
    UINT_PTR timer_ = 0;
    bool running_ = false;
    DWORD unexpectedSince_ = 0;
};

BOOL CALLBACK CollectOurs(HWND w, LPARAM p) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == GetCurrentProcessId() && IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
}
std::vector<HWND> OurShownWindows() {
    std::vector<HWND> list;
    EnumWindows(CollectOurs, reinterpret_cast<LPARAM>(&list));
    return list;
}
std::string ClassOf(HWND w) {
    char name[128] = {};
    GetClassNameA(w, name, sizeof name);
    return name;
}
// The shown windows of ours of a class, topmost first.
std::vector<HWND> Shown(const std::string& cls) {
    std::vector<HWND> out;
    for (HWND w : OurShownWindows())
        if (ClassOf(w) == cls) out.push_back(w);
    return out;
}

void TSteps::Unexpected() {
    std::string open;
    for (HWND w : OurShownWindows()) {
        const std::string cls = ClassOf(w);
        auto* f = dynamic_cast<TCustomForm*>(TWinControl::FindControl(w));
        if (cls == "#32770" || cls == "#32768" || (f && f->Modal())) {
            char text[256] = {};
            if (cls == "#32770") GetDlgItemTextA(w, 0xFFFF, text, sizeof text);
            open += cls + " \"" + WindowText(w) + "\" " + text + "; ";
        }
    }
    if (open.empty()) {
        unexpectedSince_ = 0;
        return;
    }
    if (!unexpectedSince_) unexpectedSince_ = GetTickCount();
    if (GetTickCount() - unexpectedSince_ < 4000) return;
    ADD_FAILURE() << "a window opened that no step waited for: " << open;
    unexpectedSince_ = 0;
    CloseEverything();
}

void TSteps::CloseEverything() {
    EndMenu();
    for (HWND w : OurShownWindows()) {
        if (ClassOf(w) == "#32770") PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
        if (auto* f = dynamic_cast<TCustomForm*>(TWinControl::FindControl(w)))
            if (f->Modal()) f->SetModalResult(mrCancel);
    }
}

bool AnimationsOver() {
    return skin::SkinState.SkinChanging == 0 && skin::SkinState.FormAnimating == 0 &&
           !skin::SkinState.SkinChangeAnimating;
}

// ------------------------------------------------------------ the fixture

struct TShot {
    std::string Window;
    Image Picture;
};

// The panel of a table and a label on it that a user can right-click.
struct THUDTableView {
    t::THUDTable* Form = nullptr;
    TLabel* Label = nullptr;
};

class LookCheck : public MainFormTesting {
protected:
    void SetUp() override {
        MainFormTesting::SetUp();
        SkinLikeTheProgram();
        // The dark skin the test draws, in the skins folder.
        std::error_code ec;
        std::filesystem::remove_all(SkinsFolder() + "\\" + kEmber, ec);
        skinart::WriteSkin(EmberPalette(), std::filesystem::path(SkinsFolder()) / kEmber);
        layered_.emplace();
        // Every window is the real one.
        SetDialogResponder([](const TDialogRequest&) {
            TDialogAnswer a;
            a.handled = false;
            return a;
        });
    }
    void TearDown() override {
        steps_.reset();
        pf::CloseAllCalculators();
        if (form_) form_->Close();
        MainFormTesting::TearDown();
        layered_.reset();
        std::error_code ec;
        std::filesystem::remove_all(SkinsFolder() + "\\" + kEmber, ec);
    }

    // The main form over a config whose group takes the simulated client's
    // tables, with the panels and the turn frame on, in front and active.
    void OpenProgram() {
        WriteData();
        Open();
        ASSERT_NE(form_->sSkinProvider1, nullptr);
        StartTable();
        SetForegroundWindow(form_->Handle());
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == form_->Handle(); }, 3000));
        steps_.emplace();
        PumpMessages();
    }

    // The data files, with the program's writers: a room of the simulated
    // client's tables with a window size, its Fold point on the client's
    // button and the turn framed green for ten minutes; a config of one
    // group with two slots away from the main form, its sizes chosen; the
    // panels and the frame on.
    void WriteData() {
        t::TPokerRoom room;
        room.Listed = 1;
        room.Name = "Look Room";
        room.WindowClass = kTableClass;
        room.Titles[0].Text = "Sim Table";
        room.Titles[0].Operand1 = "Sim Table";
        room.Sizes[0].Name = "500 x 345";
        room.Sizes[0].Width = 500;
        room.Sizes[0].Height = 345;
        room.FoldButtonActivation = 1;
        t::testing::ReadsTheClientsFoldButton(room);
        t::testing::FramesTheTurnGreen(room);
        t::TGroupRec g;
        g.RoomIndex = 0;
        g.RoomName = room.Name;
        g.Name = "Tables";
        g.Title.Text = "Sim Table";
        g.Title.Operand1 = "Sim Table";
        g.ClassPattern = kTableClass;
        g.AutoPlace = 1;
        g.AutoSize = 1;
        g.Size1 = room.Sizes[0];
        g.Size2 = room.Sizes[0];
        for (int i = 0; i < 2; ++i) {
            t::TSlotRec s{};
            s.Left = s.ActLeft = 20 + 410 * i;
            s.Top = s.ActTop = 30;
            s.Width = s.ActWidth = 384;
            s.Height = s.ActHeight = 262;
            g.Slots.push_back(s);
        }
        t::TPlaceConfig c;
        c.Name = "Main";
        c.Groups.push_back(g);
        ASSERT_TRUE(t::SavePokerRooms(Path(t::PokerRoomsFileName), {room}));
        ASSERT_TRUE(t::WritePlaceConfig(Path(t::PlaceConfigFileName), t::TConfigFileHeader{}, 0, {c}));
        t::TStartupSettings startup;
        startup.Left = 1000;
        startup.Top = 420;
        // The folder dialog the check opens is cancelled, which leaves the
        // folder empty: it is empty from the start, so the page looks the
        // same before and after.
        startup.PokerStarsHHDir.clear();
        ASSERT_TRUE(t::SaveStartupIni(Path(t::StartupIniFileName), startup));
        t::TUserOptions user;
        user.ShowHUD = 1;
        user.Frame = 1;
        user.UnderMouse = 1;
        ASSERT_TRUE(t::SaveUserIni(Path(t::UserIniFileName), user));
    }

    skin::TsSkinManager* Manager() const { return form_->sSkinManager1; }

    // ---- skins ------------------------------------------------------------------

    // The colours of the skin in force; those of the one before are foreign.
    void NoteSkin() {
        const std::string name = Manager()->SkinName();
        if (!palettes_.count(name)) {
            palettes_[name] = SkinPalette(Manager()->Model());
            fills_[name] = SkinFills(Manager()->Model());
        }
        if (!skin_.empty() && skin_ != name) previous_ = skin_;
        skin_ = name;
        rules_ = TColourRules{};
        rules_.Skin = palettes_[name];
        rules_.Fills = fills_[name];
        rules_.Foreign.push_back(SystemColours());
        rules_.Foreign.push_back(Black());
        if (!previous_.empty()) rules_.Foreign.push_back(TColourRules::Named{"the skin before (" + previous_ + ")",
                                                                              palettes_[previous_]});
    }

    // The skin chosen as a user chooses it: the system menu opened on the
    // caption, the mouse on "Available skins", a click on the skin. Both
    // menus are looked at on the way when `look`.
    void ChooseSkin(const std::string& name) {
        const bool look = true;
        RECT r{};
        GetWindowRect(form_->Handle(), &r);
        HWND menu = nullptr, skins = nullptr;
        TSteps& s = *steps_;
        s.Then("the system menu", [&] { return !Shown("#32768").empty(); },
               [&] {
                   menu = Shown("#32768").front();
                   if (look) Look("System menu", menu);
                   // The mouse onto "Available skins".
                   HMENU h = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
                   RECT item{};
                   GetMenuItemRect(nullptr, h, 0, &item);
                   Input(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2}, false);
               });
        s.Then("the skins menu", [&] { return Shown("#32768").size() >= 2; },
               [&] {
                   for (HWND w : Shown("#32768"))
                       if (w != menu) skins = w;
                   // The mouse rests on "Available skins": its item is
                   // highlighted in the system menu.
                   if (look) Look("System menu - highlighted item", menu, {}, false);
                   if (look) Look("System menu - Available skins", skins);
                   HMENU h = reinterpret_cast<HMENU>(SendMessageA(skins, MN_GETHMENU, 0, 0));
                   int found = -1;
                   std::string offered;
                   for (int i = 0; i < GetMenuItemCount(h); ++i) {
                       const std::string t = MenuItemText(h, i);
                       offered += "\"" + t + "\" ";
                       if (t == name) found = i;
                   }
                   if (found < 0) {
                       ADD_FAILURE() << "the skins menu offers no " << name << ", only " << offered;
                       EndMenu();
                       return;
                   }
                   RECT item{};
                   GetMenuItemRect(nullptr, h, static_cast<UINT>(found), &item);
                   Input(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2}, true);
               });
        form_->sSkinProvider1->ShowSysMenuAt(r.left + 40, r.top + 12);
        ASSERT_TRUE(WaitUntil([&] { return s.Done(); }, 10000)) << "waiting for " << s.Pending();
        ASSERT_TRUE(WaitUntil([&] { return AnimationsOver() && Manager()->SkinName() == name; }, 8000))
            << "the skin did not change to " << name;
        PumpFor(100);
        NoteSkin();
    }

    // Mouse input sent without waiting (a menu's loop takes it): a move,
    // or a click, at a screen point.
    static void Input(POINT at, bool click) {
        if (click)
            SendRawMouse({{0, at}, {MOUSEEVENTF_LEFTDOWN, at}, {MOUSEEVENTF_LEFTUP, at}});
        else
            SendRawMouse({{0, at}});
    }

    // The cursor away from every window of ours, so that nothing is hot.
    static void ParkMouse() {
        const POINT corner{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2};
        if (!CursorAt(corner)) MoveCursorTo(corner, 2000);
    }

    // ---- looking at a window -------------------------------------------------------

    // The caption's text box of a window, from its own hit test: the part
    // of the caption band that is caption (not icon, not buttons).
    static RECT CaptionText(HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        const int cx = (r.left + r.right) / 2;
        int top = -1, bottom = -1;
        for (int y = r.top; y < r.top + 60 && y < r.bottom; ++y) {
            const LRESULT hit = SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(cx, y));
            if (hit == HTCAPTION && top < 0) top = y;
            if (hit == HTCAPTION) bottom = y + 1;
            if (hit != HTCAPTION && top >= 0) break;
        }
        if (top < 0) return RECT{};
        const int cy = (top + bottom) / 2;
        int left = -1, right = -1;
        for (int x = r.left; x < r.right; ++x) {
            const LRESULT hit = SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(x, cy));
            if (hit == HTCAPTION && left < 0) left = x;
            if (hit == HTCAPTION) right = x + 1;
        }
        return RECT{left, top, right, bottom};
    }

    // The box of the opaque pixels of a border window's picture (its frame
    // round the window), or `window` when there is none.
    RECT OpaqueFrame(HWND border, RECT window) const {
        const TLayeredPictures::Picture* p = layered_->Of(border);
        if (!p) return window;
        RECT lies{};
        GetWindowRect(border, &lies);
        RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = 0; y < p->Pixels.Height(); ++y)
            for (int x = 0; x < p->Pixels.Width(); ++x)
                if ((p->Pixels.At(x, y) >> 24) == 255) {
                    box.left = std::min<LONG>(box.left, lies.left + x);
                    box.top = std::min<LONG>(box.top, lies.top + y);
                    box.right = std::max<LONG>(box.right, lies.left + x + 1);
                    box.bottom = std::max<LONG>(box.bottom, lies.top + y + 1);
                }
        if (box.left > box.right) return window;
        UnionRect(&box, &box, &window);
        return box;
    }

    // The border window that carries a form's frame and shadow, if any.
    static HWND BorderWindowOf(HWND w) {
        for (HWND b : OurShownWindows())
            if (ClassOf(b) == "TacBorderWindow" && GetWindow(b, GW_OWNER) == w) return b;
        return nullptr;
    }

    // The window as the user sees it now, checked by every rule; kept for
    // the gallery and, after a switch and back, compared with the picture
    // the same skin gave it before.
    // `own`: areas of the window whose colours are not the skin's to choose
    // (a poker client's table under an overlay, the hint manager's own
    // style), still read for their texts.
    void Look(const std::string& name, HWND w, std::vector<RECT> changing = {}, bool park = true,
              std::vector<RECT> own = {}) {
        ASSERT_TRUE(IsWindow(w)) << name;
        if (!lookedAt_.insert(name).second) return;  // met again on another way through
        if (park) ParkMouse();
        // Judged only once painted: a window read before would show what
        // lay there before it, or nothing.
        ASSERT_TRUE(WaitUntil([&] { return AnimationsOver() && PaintedWhole(w); }, 10000))
            << name << " was not painted whole (or the skin's animations went on) within 10 s";
        if (mode_ == TMode::Open) return;
        PumpFor(80);
        if (mode_ == TMode::Snap) {
            RECT r{};
            GetWindowRect(w, &r);
            Image covered;
            snaps_[name] = Capture(r, *layered_, w, nullptr, &covered);
            return;
        }
        RECT frame{};
        GetWindowRect(w, &frame);
        RECT all = frame;
        const HWND border = BorderWindowOf(w);
        if (border) {
            RECT b{};
            GetWindowRect(border, &b);
            UnionRect(&all, &all, &b);
            // The skin's frame may reach a little past the window: it is
            // what the border picture holds opaque round the window.
            frame = OpaqueFrame(border, frame);
        }
        const POINT origin{all.left, all.top};
        Image covered;
        const Image shot = Capture(all, *layered_, w, border, &covered);
        TSurveyOptions options;
        options.Skinned = [](HWND b) { return dynamic_cast<skin::TacBtnWnd*>(skin::FindAdapter(b)) != nullptr; };
        const LONG_PTR style = GetWindowLongPtrA(w, GWL_STYLE);
        if ((style & WS_CAPTION) == WS_CAPTION || skin::ProviderOfForm(dynamic_cast<TCustomForm*>(TWinControl::FindControl(w)))) {
            options.CaptionText = CaptionText(w);
            options.CaptionHeight = options.CaptionText.bottom - options.CaptionText.top;
        }
        TSurvey survey = Survey(w, options);
        for (const RECT& o : own) survey.Own.push_back(TSurveyArea{o, "not the skin's"});
        const COLORREF desk = GetSysColor(COLOR_DESKTOP);
        std::vector<TFinding> findings =
            Judge(shot, origin, frame, survey, rules_, covered, Rgb(GetRValue(desk), GetGValue(desk), GetBValue(desk)));
        // After a switch and back: the window it was.
        const std::string key = skin_ + "|" + name;
        if (back_) {
            auto before = first_.find(key);
            if (before != first_.end()) {
                std::vector<Box> ignore;
                for (const RECT& c : changing) ignore.push_back(ToBox(c, origin));
                GUITHREADINFO gui{};
                gui.cbSize = sizeof gui;
                if (GetGUIThreadInfo(GetCurrentThreadId(), &gui) && gui.hwndCaret) {
                    RECT caret = gui.rcCaret;
                    MapWindowPoints(gui.hwndCaret, nullptr, reinterpret_cast<POINT*>(&caret), 2);
                    InflateRect(&caret, 1, 1);
                    ignore.push_back(ToBox(caret, origin));
                }
                // Outside its frame only what its border window covers is the
                // window's: the rest shows whatever lies under it. So does a
                // layered window's own picture where it is clear (a hint's
                // corners beside its shadow).
                Image was = before->second.Shot.Clone(), now = shot.Clone();
                const Box inner = ToBox(frame, origin);
                const bool ownPicture =
                    (GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_LAYERED) && layered_->Of(w) != nullptr;
                if (was.Width() == now.Width() && was.Height() == now.Height())
                    for (int y = 0; y < now.Height(); ++y)
                        for (int x = 0; x < now.Width(); ++x)
                            if ((ownPicture || !inner.Contains(x, y)) &&
                                (!covered.At(x, y) || !before->second.Covered.At(x, y)))
                                was.At(x, y) = now.At(x, y) = 0;
                for (const Box& d : Differences(was, now, ignore))
                    findings.push_back(TFinding{"as before the switch",
                                                "differs from its picture before the switch to another skin and back",
                                                RECT{d.Left + origin.x, d.Top + origin.y, d.Right + origin.x,
                                                     d.Bottom + origin.y}});
            }
        } else {
            first_[key] = TFirst{shot.Clone(), covered.Clone()};
            gallery_[skin_].push_back(TShot{name, shot.Clone()});
        }
        if (!findings.empty()) {
            const std::string file =
                GalleryPath("failures/" + skin_ + (back_ ? " back" : "") + " - " + name + ".png");
            SavePng(Marked(shot, origin, findings), file);
            SavePng(shot, file.substr(0, file.size() - 4) + " (as seen).png");
            if (HWND border = BorderWindowOf(w))
                if (const auto* picture = layered_->Of(border))
                    SavePng(picture->Pixels, file.substr(0, file.size() - 4) + " (border picture).png");
            ADD_FAILURE() << name << " in " << skin_ << (back_ ? " (after a switch and back)" : "") << ":\n"
                          << Report(findings) << "  picture: " << file;
        }
    }

    // A modal window a click opens: looked at once it shows, then closed
    // as a user closes it (`close`, or cancelled).
    void LookModal(const std::string& name, const std::function<HWND()> find, const std::function<void()>& open,
                   std::function<void(HWND)> close = nullptr) {
        HWND seen = nullptr;
        steps_->Then(name, [&] { seen = find(); return seen && IsWindowVisible(seen); },
                     [&, close] {
                         Look(name, seen);
                         if (close) close(seen);
                         else Cancel(seen);
                     });
        open();
        ASSERT_TRUE(WaitUntil([&] { return steps_->Done(); }, 10000)) << "waiting for " << steps_->Pending();
        PumpMessages();
    }

    static void Cancel(HWND w) {
        if (auto* f = dynamic_cast<TCustomForm*>(TWinControl::FindControl(w))) {
            f->SetModalResult(mrCancel);
            return;
        }
        PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
    }

    template <class F>
    static std::function<HWND()> FormOfClass() {
        return [] {
            for (HWND w : OurShownWindows())
                if (dynamic_cast<F*>(TWinControl::FindControl(w))) return w;
            return HWND{};
        };
    }
    static std::function<HWND()> WindowOfClass(const char* cls) {
        return [cls] {
            const auto found = Shown(cls);
            return found.empty() ? HWND{} : found.front();
        };
    }

    // ---- the walk --------------------------------------------------------------------

    // Every window a user can reach, in the skin in force.
    void LookAtEverything() {
        lookedAt_.clear();
        LookAtPages();
        if (HasFatalFailure()) return;
        if (mode_ == TMode::Look) LookAtCaptions();
        LookAtDialogs();
        if (HasFatalFailure()) return;
        LookAtBoxes();
        LookAtMenusAndLists();
        LookAtTables();
    }

    // The main window's pages and the pages inside them, each by a click
    // on its tab; the Custom Poker Room page's editing tabs with a room
    // opened for editing.
    void LookAtPages() {
        SetForegroundWindow(form_->Handle());
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == form_->Handle(); }, 5000))
            << "the main form did not come to the front";
        for (int i = 0; i < form_->PageControl1->PageCount(); ++i) {
            TTabSheet* sheet = form_->PageControl1->Pages(i);
            if (!sheet->TabVisible()) continue;
            ShowPage(form_->PageControl1, sheet);
            PumpMessages();
            bool inner = false;
            for (int c = 0; c < sheet->ControlCount(); ++c)
                if (auto* pages = dynamic_cast<TPageControl*>(sheet->Controls(c))) {
                    if (pages->Name() == "PageControl3") EditRoom();
                    for (int k = 0; k < pages->PageCount(); ++k) {
                        TTabSheet* in = pages->Pages(k);
                        if (!in->TabVisible()) continue;
                        ShowPage(pages, in);
                        PumpMessages();
                        inner = true;
                        Look("Main - " + Trim(sheet->Caption()) + " - " + Trim(in->Caption()), form_->Handle(),
                             Changing());
                    }
                }
            if (!inner) Look("Main - " + Trim(sheet->Caption()), form_->Handle(), Changing());
        }
        ShowPage(form_->PageControl1, form_->PageControl1->Pages(0));
        PumpMessages();
    }

    // The first room opened for editing, as a user does: selected, "Edit",
    // and the program's question answered Yes (the question is looked at).
    void EditRoom() {
        Select(form_->PokerRoomListBox, 0);
        LookModal("Question", WindowOfClass("#32770"), [&] { Click("EditPokerRoomBtn"); },
                  [](HWND w) { PostMessageA(w, WM_COMMAND, IDYES, 0); });
        PumpMessages();
    }

    // What changes on the main form by itself: its log.
    std::vector<RECT> Changing() const {
        RECT r{};
        GetWindowRect(form_->LogMemo->Handle(), &r);
        return {r};
    }

    // The active caption reads better than the inactive one.
    void LookAtCaptions() {
        const RECT box = CaptionText(form_->Handle());
        ASSERT_FALSE(IsRectEmpty(&box)) << "no caption found on the main form";
        auto contrast = [&] {
            ParkMouse();
            EXPECT_TRUE(WaitUntil([&] { return AnimationsOver() && PaintedWhole(form_->Handle()); }, 10000))
                << "the main form's caption was not painted within 10 s";
            PumpFor(120);
            const POINT origin{box.left, box.top};
            const Image shot = Capture(box, *layered_, form_->Handle(), BorderWindowOf(form_->Handle()));
            NONCLIENTMETRICSA m{};
            m.cbSize = sizeof m;
            SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
            HFONT font = CreateFontIndirectA(&m.lfCaptionFont);
            const int solid = SolidPixels(WindowText(form_->Handle()), font);
            DeleteObject(font);
            return ReadText(shot, ToBox(box, origin), solid).ContrastRatio;
        };
        const double active = contrast();
        // Another window of ours takes the activation.
        HWND other = OpenFramedWindow("KovaLookOther", "Other", RECT{1300, 700, 1600, 900});
        SetForegroundWindow(other);
        // The inactive caption is read only once the other window has the
        // activation.
        const bool otherInFront = WaitUntil([&] { return GetForegroundWindow() == other; }, 5000);
        EXPECT_TRUE(otherInFront) << "another window of ours did not come to the front";
        if (otherInFront) {
            const double inactive = contrast();
            EXPECT_GT(active, inactive) << "the main form's active caption (" << active
                                        << ":1) does not stand out more than its inactive one (" << inactive
                                        << ":1) in " << skin_;
        }
        DestroyWindow(other);
        SetForegroundWindow(form_->Handle());
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == form_->Handle(); }, 5000))
            << "the main form did not come back to the front";
    }

    void LookAtDialogs() {
        ShowPage("WelcomeSheet");
        LookModal("About", FormOfClass<mainwindow::TAboutWindow>(), [&] { Click("AboutBtn"); });
        ShowPage("AutoPlaceSheet");
        LookModal("TOI Settings", FormOfClass<mainwindow::TTOISettings>(), [&] { Click("TOISettingsBtn"); });
        LookModal("New config name", FormOfClass<mainwindow::TCreateNewConfig>(),
                  [&] { Click("AutoPlaceCreateNewConfig"); });
        LookModal("Advanced window title", FormOfClass<mainwindow::TAddWindowTitle>(),
                  [&] { Click("AdvancedTitleBtn"); });
        // The tool windows stay open beside the main form.
        Click("GrabberBtn");
        if (WaitUntil([] { return FormOfClass<mainwindow::TTGrabberForm>()() != nullptr; }, 3000)) {
            Look("Window details grabber", FormOfClass<mainwindow::TTGrabberForm>()());
            mainwindow::TGrabberForm->Close();
        } else {
            ADD_FAILURE() << "the grabber did not open";
        }
        ShowPage("RoomOptionsSheet");
        Click("AdvAR_Btn");
        if (WaitUntil([] { return FormOfClass<mainwindow::TAdvAutoReg>()() != nullptr; }, 3000)) {
            Look("Advanced auto-registration", FormOfClass<mainwindow::TAdvAutoReg>()());
            mainwindow::AdvAutoReg->Close();
        } else {
            ADD_FAILURE() << "the advanced auto-registration did not open";
        }
        // The system's folder dialog: its tree of folders.
        ShowPage(Find<TPageControl>("PageControl2"), Find<TTabSheet>("PokerStarsSheet"));
        LookModal("Hand history folder", WindowOfClass("#32770"), [&] { Click("DirPokerStarsHH"); });
        ShowPage("PokerRoomSheet");
        EditRoom();
        ShowPage(Find<TPageControl>("PageControl3"), Find<TTabSheet>("AutoActivateSheet"));
        Click("WindowCaptureBtn");
        if (WaitUntil([] { return FormOfClass<mainwindow::TWindowCapture>()() != nullptr; }, 3000)) {
            Look("Window capture", FormOfClass<mainwindow::TWindowCapture>()());
            mainwindow::WindowCapture->Close();
        } else {
            ADD_FAILURE() << "the capture tool did not open";
        }
        // Export: the room chooser, then the file to save to; import: the
        // file to read.
        steps_->Then("export chooser", [] { return FormOfClass<mainwindow::TExportPokerRoomForm>()() != nullptr; },
                     [&] {
                         HWND w = FormOfClass<mainwindow::TExportPokerRoomForm>()();
                         Look("Export rooms", w);
                         dynamic_cast<TCustomForm*>(TWinControl::FindControl(w))->SetModalResult(mrOk);
                     });
        LookModal("Export - save as", WindowOfClass("#32770"), [&] { Click("ExportPokerRoomBtn"); });
        LookModal("Import - open", WindowOfClass("#32770"), [&] { Click("ImportPokerRoomBtn"); });
        ShowPage("WelcomeSheet");

        // The calculator of a tournament table, every player frame shown,
        // and its model editor.
        pf::TForm2* calculator = pf::ShowCalculator(pf::test::TenPlayerRequest(this));
        ASSERT_NE(calculator, nullptr);
        // Its progress line tells how long the last calculation took.
        const POINT p = calculator->Progress->Parent()->ClientToScreen(
            POINT{calculator->Progress->Left(), calculator->Progress->Top()});
        Look("Calculator", calculator->Handle(),
             {RECT{p.x, p.y, p.x + calculator->Progress->Width() + 40, p.y + calculator->Progress->Height()}});
        LookModal("Opponent model editor", FormOfClass<pf::TModelDialog>(), [&] { calculator->LModelClick(1); });
        pf::CloseCalculator(this);
        PumpMessages();
    }

    // A box of each kind the program shows, with the program's texts.
    void LookAtBoxes() {
        LookModal("Message", WindowOfClass("#32770"), [] { ShowMessage(mainwindow::CreateConfigFirstMessage); });
        LookModal("Question with cancel", WindowOfClass("#32770"),
                  [] { MessageDlg("Do you want to save changes to New model \"Tight\"", mtConfirmation, mbYesNoCancel); });
        LookModal("Error", WindowOfClass("#32770"),
                  [] { MessageDlg("The model could not be saved.", mtError, mbOK); },
                  [](HWND w) { PostMessageA(w, WM_COMMAND, IDOK, 0); });
    }

    void LookAtMenusAndLists() {
        // The notification icon's menu.
        LookModal("Tray menu", WindowOfClass("#32768"), [&] { form_->Perform(mainwindow::TrayIconMessage, 0, WM_RBUTTONUP); },
                  [](HWND) { EndMenu(); });
        // A dropped combo list.
        ShowPage("AutoPlaceSheet");
        auto* combo = Find<TComboBox>("ComboBoxSize1");
        SendMessageA(combo->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(combo->Handle(), &info);
        if (info.hwndList && WaitUntil([&] { return IsWindowVisible(info.hwndList) != FALSE; }, 2000))
            Look("Dropped combo list", info.hwndList);
        SendMessageA(combo->Handle(), CB_SHOWDROPDOWN, FALSE, 0);
        // A hint: the mouse resting on the Advanced Window Title button.
        auto* target = Find<TWinControl>("AdvancedTitleBtn");
        const POINT at = target->ClientToScreen(POINT{target->Width() / 2, target->Height() / 2});
        EXPECT_TRUE(MouseMove(POINT{at.x + 1, at.y + 1}, target->Handle()));
        EXPECT_TRUE(MouseMove(at, target->Handle()));
        if (WaitUntil([] {
                THintWindow* w = ApplicationHints().HintWindow();
                return w && w->HintShowing() && AnimationsOver();
            }, 3000)) {
            PumpFor(400);  // the fade-in
            // The program's hint manager has a style of its own (comic
            // bubbles in its own colour), not the skin's hint section.
            HWND hint = ApplicationHints().HintWindow()->Handle();
            RECT whole{};
            GetWindowRect(hint, &whole);
            Look("Hint", hint, {}, false, {whole});
        } else {
            ADD_FAILURE() << "no hint shown";
        }
        ApplicationHints().CancelHint();
        ParkMouse();
        ShowPage("WelcomeSheet");
    }

    // The config running all along, as in a session at the tables: one
    // table of the simulated client in its slot, the user's turn on it, its
    // information panel and turn frame shown.
    void StartTable() {
        KOVA_REQUIRE_SIMCLIENT();
        ASSERT_TRUE(Client.Start(kClient));
        table_ = Client.Open(1, kTableClass, "Sim Table 1", "384x262", "900,600");
        ASSERT_NE(table_, nullptr);
        ASSERT_TRUE(Client.Turn(1, true));
        Click(form_->StartConfigBtn);
        ASSERT_TRUE(WaitUntil([&] {
            return t::testing::OwnedWindow(table_, "THUDTable", true) && t::testing::OwnedWindow(table_, "TFrameForm", true);
        }, 10000)) << "no panel or frame";
        SetForegroundWindow(form_->Handle());
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == form_->Handle(); }, 5000))
            << "the main form did not come to the front";
    }

    // The table's information panel and its turn frame.
    void LookAtTables() {
        // Both lie over the poker client's table, whose colours are its own.
        RECT table{};
        GetWindowRect(table_, &table);
        if (HWND panel = t::testing::OwnedWindow(table_, "THUDTable", true)) {
            Look("Table information panel", panel, {}, true, {table});
            LookAtPanelMenus(panel);
        } else {
            ADD_FAILURE() << "no information panel";
        }
        if (HWND frame = t::testing::OwnedWindow(table_, "TFrameForm", true))
            Look("Turn frame", frame, {}, true, {table});
        else
            ADD_FAILURE() << "no turn frame";
        SetForegroundWindow(form_->Handle());
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == form_->Handle(); }, 5000))
            << "the main form did not come back to the front";
    }

    // ---- the table's information panel ----------------------------------------------

    THUDTableView PanelOf(HWND panel) {
        THUDTableView v;
        v.Form = dynamic_cast<t::THUDTable*>(TWinControl::FindControl(panel));
        if (!v.Form) return v;
        for (int i = 0; i < v.Form->ControlCount() && !v.Label; ++i)
            if (auto* l = dynamic_cast<TLabel*>(v.Form->Controls(i)); l && l->Visible() && l->Width() > 4) v.Label = l;
        return v;
    }

    // A press made at the display, as a user's hand makes it: a click of
    // a mouse button (1 left, 3 right) at a screen point. Sent without
    // waiting for any window to take it: what it opens runs a loop of its
    // own, in which the steps go on.
    static void UserClick(POINT at, int button) {
        const std::string failed = display::Run(display::MoveTo(at) + " click " + std::to_string(button));
        EXPECT_TRUE(failed.empty()) << failed;
    }
    static POINT MenuItemCentre(HWND menu, int index) {
        HMENU h = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
        RECT item{};
        GetMenuItemRect(nullptr, h, static_cast<UINT>(index), &item);
        return POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    }

    // The panel's menu opened as a user opens it, with a press made at the
    // display: the label menu by a right click on a label, the field menu
    // by a click on the logo. `inMenu` runs in the menu's loop with the
    // menu's window and closes it (or chooses an item, whose dialog the
    // caller's next steps wait for).
    void OpenPanelMenu(HWND panel, bool labelMenu, std::function<void(HWND)> inMenu) {
        const THUDTableView v = PanelOf(panel);
        ASSERT_NE(v.Form, nullptr);
        ASSERT_NE(v.Label, nullptr) << "no label on the panel";
        ASSERT_NE(v.Form->LogoImage, nullptr);
        steps_->Then(labelMenu ? "the label's menu" : "the field menu", [] { return !Shown("#32768").empty(); },
                     [inMenu = std::move(inMenu)] { inMenu(Shown("#32768").front()); });
        TControl* target = labelMenu ? static_cast<TControl*>(v.Label) : v.Form->LogoImage;
        const POINT at = target->ClientToScreen(POINT{target->Width() / 2, target->Height() / 2});
        // The press goes to whatever lies there: a dialog closed just
        // before may still cover the panel with its fading picture.
        ASSERT_TRUE(WaitUntil([&] { return AnimationsOver() && WindowFromPoint(at) == panel; }, 5000))
            << "the panel is not under its " << (labelMenu ? "label" : "logo");
        UserClick(at, labelMenu ? 3 : 1);
    }
    void WaitForSteps() {
        ASSERT_TRUE(WaitUntil([&] { return steps_->Done(); }, 15000)) << "waiting for " << steps_->Pending();
        PumpMessages();
    }

    // What a system dialog shows that is no colour of the skin's to
    // choose: the colour dialog's colours (its swatches, which lie on their
    // panel's grid 4 pixels apart, the spectrum, the luminance bar, the
    // colour chosen) and the font dialog's sample (the chosen font in its
    // colour, in the sunken frame the dialog draws round it).
    static std::vector<RECT> DialogContent(HWND dialog) {
        std::vector<RECT> own;
        const auto whole = [&](int id) {
            RECT r{};
            if (HWND c = GetDlgItem(dialog, id); c && GetWindowRect(c, &r)) own.push_back(r);
        };
        const auto swatches = [&](int id, int rows, int cols) {
            HWND c = GetDlgItem(dialog, id);
            if (!c || !IsWindowVisible(c)) return;
            RECT r{};
            GetClientRect(c, &r);
            const int dx = r.right / cols, dy = r.bottom / rows;
            for (int j = 0; j < rows; ++j)
                for (int i = 0; i < cols; ++i) {
                    POINT p[2] = {{i * dx, j * dy}, {i * dx + dx - 4, j * dy + dy - 4}};
                    MapWindowPoints(c, nullptr, p, 2);
                    own.push_back(RECT{p[0].x, p[0].y, p[1].x, p[1].y});
                }
        };
        swatches(720, 6, 8);  // the basic colours
        swatches(721, 2, 8);  // the custom colours
        for (const int id : {702, 709, 710}) whole(id);  // luminance, the colour chosen, the spectrum
        whole(0x444);  // the font's sample
        return own;
    }

    // An item of the label menu chosen with a click at the display, and
    // the system dialog it opens looked at (`look`, by default the look
    // rules) and cancelled.
    void OpenFromLabelMenu(HWND panel, int item, const std::string& menuName, const std::string& dialogName,
                           std::function<void(HWND)> look = nullptr) {
        OpenPanelMenu(panel, true, [this, item, menuName](HWND menu) {
            if (!menuName.empty()) Look(menuName, menu, {}, false);
            UserClick(MenuItemCentre(menu, item), 1);
        });
        HWND dialog = nullptr;
        steps_->Then(dialogName, [&] { dialog = WindowOfClass("#32770")(); return dialog && IsWindowVisible(dialog); },
                     [&, look] {
                         if (look) look(dialog);
                         else Look(dialogName, dialog, {}, true, DialogContent(dialog));
                         Cancel(dialog);
                     });
        WaitForSteps();
    }

    // The panel's two menus and the system's font and colour dialogs the
    // label menu opens: "Font..." and "Background".
    void LookAtPanelMenus(HWND panel) {
        OpenFromLabelMenu(panel, 0, "Panel - label menu", "Font");
        if (HasFatalFailure()) return;
        OpenFromLabelMenu(panel, 1, "", "Colour");
        if (HasFatalFailure()) return;
        OpenPanelMenu(panel, false, [&](HWND menu) {
            Look("Panel - field menu", menu, {}, false);
            EndMenu();
        });
        WaitForSteps();
    }

    // The pictures of the first look in the test's own skin, and its sheet.
    // A window met in another skin on the way (the system menu that chose
    // the other skin) leaves that skin's sheet, written by its own test,
    // alone.
    void WriteGallery() {
        for (const auto& [skin, shots] : gallery_) {
            if (skin != skin_) continue;
            std::vector<Tile> tiles;
            int n = 0;
            for (const TShot& s : shots) {
                char index[8];
                snprintf(index, sizeof index, "%02d ", ++n);
                SavePng(s.Picture, GalleryPath(skin + "/" + index + s.Window + ".png"));
                tiles.push_back(Tile{s.Window, s.Picture});
            }
            SavePng(ContactSheet(skin, tiles, 2400, 2), GalleryPath(skin + ".png"));
        }
    }

    std::optional<TLayeredPictures> layered_;
    std::optional<TSteps> steps_;
    std::map<std::string, TPalette> palettes_, fills_;
    std::string skin_, previous_;
    TColourRules rules_;
    bool back_ = false;
    std::set<std::string> lookedAt_;
    // Look checks each window by the rules; Snap only keeps its picture;
    // Open only opens it (and waits until it is painted).
    enum class TMode { Look, Snap, Open };
    TMode mode_ = TMode::Look;
    std::map<std::string, Image> snaps_;
    struct TFirst {
        Image Shot, Covered;
    };
    std::map<std::string, TFirst> first_;
    std::map<std::string, std::vector<TShot>> gallery_;
    HWND table_ = nullptr;
};

// One skin: chosen from the system menu (the program starts in Linen),
// every window looked at; another skin chosen and this one again, every
// window looked at again and compared.
class LookInSkin : public LookCheck, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(LookInSkin, EveryWindowIsReadableAndPaintedByTheSkin) {
    const auto [skin, other] = GetParam();
    OpenProgram();
    NoteSkin();
    if (skin_ != skin) ChooseSkin(skin);
    if (HasFatalFailure()) return;
    LookAtEverything();
    if (HasFatalFailure()) return;
    ChooseSkin(other);
    ChooseSkin(skin);
    back_ = true;
    LookAtEverything();
    WriteGallery();
}

// Taking the skin away gives back the look of a program never skinned:
// every page and the About window, pixel for pixel (the log aside, which
// grows by itself).
TEST_F(LookCheck, RemovingTheSkinGivesBackTheSystemsLook) {
    WriteData();
    Open(false);
    steps_.emplace();
    mode_ = TMode::Snap;
    auto snapAll = [&] {
        lookedAt_.clear();
        snaps_.clear();
        LookAtPages();
        ShowPage("WelcomeSheet");
        LookModal("About", FormOfClass<mainwindow::TAboutWindow>(), [&] { Click("AboutBtn"); });
        return snaps_;
    };
    const std::map<std::string, Image> plain = snapAll();
    ASSERT_FALSE(plain.empty());
    steps_.reset();
    CloseForm();
    t::ResetEngine();

    Open(true);
    steps_.emplace();
    ASSERT_TRUE(Manager()->Active());
    Manager()->SetActive(false);
    ASSERT_TRUE(WaitUntil([] { return AnimationsOver(); }, 5000));
    PumpFor(200);
    const std::map<std::string, Image> removed = snapAll();
    for (const auto& [name, picture] : plain) {
        auto other = removed.find(name);
        ASSERT_NE(other, removed.end()) << name;
        RECT memo{};
        GetWindowRect(form_->LogMemo->Handle(), &memo);
        RECT frame{};
        GetWindowRect(form_->Handle(), &frame);
        std::vector<Box> ignore;
        if (name.rfind("Main", 0) == 0) ignore.push_back(ToBox(memo, POINT{frame.left, frame.top}));
        const auto d = Differences(picture, other->second, ignore);
        if (d.empty()) continue;
        std::string where;
        for (const Box& b : d) where += Describe(b) + " ";
        SavePng(picture, GalleryPath("failures/never skinned - " + name + ".png"));
        SavePng(other->second, GalleryPath("failures/skin removed - " + name + ".png"));
        ADD_FAILURE() << name << " with the skin taken away differs from the never-skinned one at " << where;
    }
}

// GDI objects, windows and handles stay where they were over twenty skin
// switches between the three skins, every window opened once in each skin.
TEST_F(LookCheck, CountsStayFlatOverTwentySwitchesWithEveryWindowOpened) {
    OpenProgram();
    NoteSkin();
    mode_ = TMode::Open;
    const char* skins[] = {kSlate, kEmber, kLinen};
    // One round first: caches fill, classes are registered, each skin is
    // read once; it ends in the skin the switches below end in.
    for (const char* s : {kSlate, kLinen, kEmber}) {
        ChooseSkin(s);
        LookAtEverything();
        if (HasFatalFailure()) return;
    }
    PumpFor(300);
    const skin::test::TFlatCounts counts;
    const DWORD handles = [] {
        DWORD n = 0;
        GetProcessHandleCount(GetCurrentProcess(), &n);
        return n;
    }();
    for (int i = 0; i < 20; ++i) {
        ChooseSkin(skins[i % 3]);
        if (HasFatalFailure()) return;
        LookAtEverything();
        if (HasFatalFailure()) return;
    }
    PumpFor(300);
    counts.ExpectKept(skin::test::TFlatCounts::AllLive, skin::test::TFlatCounts::GuiNoMore);
    DWORD now = 0;
    GetProcessHandleCount(GetCurrentProcess(), &now);
    EXPECT_LE(now, handles + 8) << "the process' handles grew from " << handles << " to " << now;
}

// The table's information panel in a dark skin (the built-in one, and the
// one put in the skins folder), opened as a user opens it, with presses at
// the display: its two menus are the skin's (not the system's light menu
// with its ~12,000 light pixels), the font dialog that "Font" opens shows
// the sample of the label's font as soon as it shows (not an empty box,
// one colour throughout, until something repaints it), and the colour
// dialog that "Background" opens shows its swatch panels on its own dark
// background (none of the system's face colour round the swatches).
class PanelInDarkSkin : public LookCheck, public ::testing::WithParamInterface<const char*> {
protected:
    // The pixels of a window as the user sees it.
    Image Seen(HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return Capture(r, *layered_, w, nullptr);
    }
    // The share of a window's pixels that are light (as a light menu is).
    double LightShare(HWND w) {
        const Image shot = Seen(w);
        int light = 0;
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x) light += Luminance(shot.At(x, y)) > 0.5;
        const int all = shot.Width() * shot.Height();
        return all > 0 ? double(light) / all : 1.0;
    }
    // The colours inside a dialog item's rectangle, and how many of its
    // pixels have the colour `only` (when given).
    static std::map<std::uint32_t, int> ColoursOf(const Image& shot, HWND dialog, int item) {
        std::map<std::uint32_t, int> colours;
        RECT d{}, r{};
        GetWindowRect(dialog, &d);
        if (!GetWindowRect(GetDlgItem(dialog, item), &r)) return colours;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (x >= d.left && y >= d.top && x - d.left < shot.Width() && y - d.top < shot.Height())
                    ++colours[shot.At(x - d.left, y - d.top) & 0xFFFFFF];
        return colours;
    }
};

TEST_P(PanelInDarkSkin, ItsMenusAndItsFontAndColourDialogsShowTheSkin) {
    OpenProgram();
    NoteSkin();
    ChooseSkin(GetParam());
    if (HasFatalFailure()) return;
    // Each window is looked at once painted; the rules are the look check's.
    mode_ = TMode::Open;
    const HWND panel = t::testing::OwnedWindow(table_, "THUDTable", true);
    ASSERT_NE(panel, nullptr) << "no information panel";

    for (const bool labelMenu : {true, false}) {
        const std::string name = labelMenu ? "the label menu" : "the field menu";
        double light = 1;
        OpenPanelMenu(panel, labelMenu, [&](HWND menu) {
            Look(name, menu, {}, false);
            light = LightShare(menu);
            EndMenu();
        });
        WaitForSteps();
        EXPECT_LT(light, 0.25) << name << " in " << skin_ << ": " << int(light * 100)
                               << "% of its pixels are light, as in the system's menu";
    }

    std::size_t sampleColours = 0;
    OpenFromLabelMenu(panel, 0, "", "Font", [&](HWND dialog) {
        Look("Font", dialog);
        sampleColours = ColoursOf(Seen(dialog), dialog, 0x444).size();
    });
    EXPECT_GT(sampleColours, 1u) << "the font dialog's sample box in " << skin_ << " is one colour throughout";

    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const std::uint32_t faceRgb = Rgb(GetRValue(face), GetGValue(face), GetBValue(face)) & 0xFFFFFF;
    int facePixels = -1;
    std::size_t basicColours = 0;
    OpenFromLabelMenu(panel, 1, "", "Colour", [&](HWND dialog) {
        Look("Colour", dialog);
        const Image shot = Seen(dialog);
        facePixels = 0;
        for (const int panelId : {720, 721}) facePixels += ColoursOf(shot, dialog, panelId)[faceRgb];
        basicColours = ColoursOf(shot, dialog, 720).size();
    });
    EXPECT_GE(basicColours, 48u) << "the colour dialog in " << skin_ << " does not show its 48 basic colours";
    EXPECT_EQ(facePixels, 0) << "the colour dialog's swatch panels in " << skin_
                             << " show the system's face colour round their swatches";
}

INSTANTIATE_TEST_SUITE_P(DarkSkins, PanelInDarkSkin, ::testing::Values(kSlate, kEmber), [](const auto& info) {
    std::string n = info.param;
    return n.substr(0, n.find(' '));
});

INSTANTIATE_TEST_SUITE_P(Skins, LookInSkin,
                         ::testing::Values(std::make_pair(kLinen, kSlate), std::make_pair(kSlate, kEmber),
                                           std::make_pair(kEmber, kLinen)),
                         [](const auto& info) {
                             std::string n = info.param.first;
                             return n.substr(0, n.find(' '));
                         });

}  // namespace
