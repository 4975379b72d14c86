// A long session at the tables, played as a user plays it and measured from
// outside: kova.exe runs under Wine beside the simulated poker client with
// 24 tables of mixed rooms; the turn moves from table to table, tables close
// and new ones open, a room hotkey is pressed on the table under the mouse,
// the skin is switched from the main window's system menu, About, TOI
// Settings and a message box are opened and closed, a hint is shown; and
// faults come in between: the client killed in the middle of a turn and
// started again, a table destroyed while the program moves it, the data
// folder made read-only with a save in between.
//
// Every minute it prints one row, measured with the session at rest (every
// table open and adopted, no dialog open, the home skin shown): the
// program's memory, GDI objects, windows and handles, the scans run and the
// longest wait between two, the turns shown and those activated late. At
// the end: each count's slope per hour, the long waits and what the soak
// was doing then, and whether every data file is byte for byte what the
// program last said it saved. With --check the exit code says whether a
// count grew at every row, a data file was lost or damaged, the scan
// waited more than two periods during the program's own work (a skin
// change, a table's panel made: it reports them) or, when not, for more
// than two periods outside modal loops (a dialog, message box, menu or
// move: watched from here, or one the soak opened, from its click to its
// close), a save made while the folder could not be
// written was not told once or not kept, or a step of the session never
// succeeded. It reports the longest wait outside modal loops.
//
//   soak.exe [--minutes N] [--quiet-minutes N] [--check] [--period MS]
//            [--read-only-first M] [--read-only-every M] [--read-only-seconds S]
//            [--kill-first M] [--kill-every M] [--settle M] [--skin FOLDER] [--keep]
//
// The program reports what only it can know (its scans, the turns it saw
// and activated, the files it saved, the skin it shows) through the session
// probe (src/mainwindow/app/sessionprobe.h), which it opens only when the
// soak names one in KOVA_SESSIONPROBE.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/win32_testing.h"
#include "desktop.h"
#include "logic/soakstats.h"
#include "mainwindow/app/sessionprobe.h"
#include "processcounts.h"
#include "session.h"
#include "simclient_protocol.h"
#include "tables/files/placeconfig_file.h"

namespace fs = std::filesystem;
using namespace kova::soak;
using kova::mainwindow::TProbeGap;
using kova::mainwindow::TProbeSave;
using kova::mainwindow::TProbeTurn;
using kova::mainwindow::TSessionProbeBlock;

namespace {

uint32_t Now() { return GetTickCount(); }

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool g_trace = false;

// What the soak does step by step, with --trace.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Trace(const char* format, ...) {
    if (!g_trace) return;
    va_list args;
    va_start(args, format);
    std::fprintf(stdout, "  [%10lu] ", static_cast<unsigned long>(GetTickCount()));
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// ---- options ----------------------------------------------------------------------

struct TOptions {
    double Minutes = 60;       // the measured minutes after the warm-up
    int QuietMinutes = 0;      // of them, first, turns alone
    bool Check = false;
    int PeriodMs = 200;        // the program's scanning period
    int ReadOnlyFirst = 5;     // minute of the first read-only folder, then every ...
    int ReadOnlyEvery = 20;
    int ReadOnlySeconds = 60;
    int KillFirst = 8;         // minute of the first client kill, then every ...
    int KillEvery = 10;
    int Settle = 5;            // rows before this minute are left out of the slopes
    std::string Skin;          // a skin folder the soak puts into the skins folder
    bool Keep = false;         // keep the scratch folder
};

bool ParseOptions(int argc, char** argv, TOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--minutes") o.Minutes = std::atof(next());
        else if (a == "--quiet-minutes") o.QuietMinutes = std::atoi(next());
        else if (a == "--check") o.Check = true;
        else if (a == "--period") o.PeriodMs = std::atoi(next());
        else if (a == "--read-only-first") o.ReadOnlyFirst = std::atoi(next());
        else if (a == "--read-only-every") o.ReadOnlyEvery = std::atoi(next());
        else if (a == "--read-only-seconds") o.ReadOnlySeconds = std::atoi(next());
        else if (a == "--kill-first") o.KillFirst = std::atoi(next());
        else if (a == "--kill-every") o.KillEvery = std::atoi(next());
        else if (a == "--settle") o.Settle = std::atoi(next());
        else if (a == "--skin") o.Skin = next();
        else if (a == "--keep") o.Keep = true;
        else if (a == "--trace") g_trace = true;
        else return false;
    }
    return o.Minutes > 0 && o.PeriodMs > 0;
}

// ---- the session probe ------------------------------------------------------------

class TProbe {
public:
    bool Create() {
        name_ = "Local\\KovaSoakProbe-" + std::to_string(GetCurrentProcessId());
        mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(TSessionProbeBlock),
                                      name_.c_str());
        if (!mapping_) return false;
        b_ = static_cast<TSessionProbeBlock*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof *b_));
        if (!b_) return false;
        std::memset(static_cast<void*>(b_), 0, sizeof *b_);
        b_->Magic = TSessionProbeBlock::kMagic;
        b_->Version = TSessionProbeBlock::kVersion;
        return true;
    }
    const std::string& Name() const { return name_; }
    bool Opened() const { return b_->ProgramId != 0; }
    long Ticks() const { return b_->ScanTicks; }
    long Tables() const { return b_->Tables; }
    uint32_t LastScanMs() const { return static_cast<uint32_t>(b_->LastScanMs); }
    HWND Active() const { return reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<uint32_t>(b_->ActiveWindow))); }
    long TakeLongestGap() { return InterlockedExchange(&b_->LongestGapMs, 0); }
    std::string Skin() const {
        for (;;) {
            const LONG before = b_->SkinWrites;
            char copy[sizeof b_->Skin];
            std::memcpy(copy, const_cast<const char*>(b_->Skin), sizeof copy);
            MemoryBarrier();
            if (!(before & 1) && before == b_->SkinWrites) return std::string(copy, strnlen(copy, sizeof copy));
            Sleep(1);
        }
    }
    std::vector<TProbeSave> Saves() const {
        for (;;) {
            const LONG before = b_->SaveWrites;
            std::vector<TProbeSave> copy(std::begin(b_->Saves), std::end(b_->Saves));
            MemoryBarrier();
            if (!(before & 1) && before == b_->SaveWrites) return copy;
            Sleep(1);
        }
    }
    long SaveCount(const std::string& name) const {
        for (const TProbeSave& s : Saves())
            if (name == s.Name) return static_cast<long>(s.Count);
        return 0;
    }
    // The gaps written since the last call.
    std::vector<TProbeGap> NewGaps() {
        std::vector<TProbeGap> gaps;
        const LONG n = b_->GapWrites;
        if (n - gapsRead_ > static_cast<LONG>(TSessionProbeBlock::kGaps)) gapsRead_ = n - TSessionProbeBlock::kGaps;
        for (; gapsRead_ < n; ++gapsRead_) gaps.push_back(b_->Gaps[static_cast<uint32_t>(gapsRead_) % TSessionProbeBlock::kGaps]);
        return gaps;
    }
    // The program's own work spans written since the last call.
    std::vector<kova::mainwindow::TProbeWork> NewWorks() {
        std::vector<kova::mainwindow::TProbeWork> works;
        const LONG n = b_->WorkWrites;
        if (n - worksRead_ > static_cast<LONG>(TSessionProbeBlock::kWorks)) worksRead_ = n - TSessionProbeBlock::kWorks;
        for (; worksRead_ < n; ++worksRead_)
            works.push_back(b_->Works[static_cast<uint32_t>(worksRead_) % TSessionProbeBlock::kWorks]);
        return works;
    }
    // The program's record of a turn on `window` seen within [from, to].
    // (The first such record: a later one is a later turn.)
    std::optional<TProbeTurn> TurnOn(HWND window, uint32_t from, uint32_t to) const {
        const LONG n = b_->TurnWrites;
        const LONG oldest = std::max<LONG>(0, n - static_cast<LONG>(TSessionProbeBlock::kTurns));
        for (LONG i = oldest; i < n; ++i) {
            const TProbeTurn r = b_->Turns[static_cast<uint32_t>(i) % TSessionProbeBlock::kTurns];
            if (r.Window != reinterpret_cast<uintptr_t>(window)) continue;
            if (static_cast<int32_t>(r.SeenMs - from) >= 0 && static_cast<int32_t>(to - r.SeenMs) >= 0) return r;
        }
        return std::nullopt;
    }

private:
    std::string name_;
    HANDLE mapping_ = nullptr;
    TSessionProbeBlock* b_ = nullptr;
    LONG gapsRead_ = 0;
    LONG worksRead_ = 0;
};

// ---- the program's modal loops, seen from outside ------------------------------------

// Watches the program's GUI thread every few milliseconds from a thread of
// its own and keeps the spans in which it ran a modal loop: a dialog or a
// message box (the main window disabled under it), a menu, or a move or
// size loop. The scan runs inside those loops; what they hold is not the
// program's.
class TModalWatch {
public:
    ~TModalWatch() { Stop(); }
    void Start(DWORD processId) {
        process_ = processId;
        stop_ = false;
        thread_ = std::thread([this] { Loop(); });
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    std::vector<TSpan> Spans() const {
        std::lock_guard<std::mutex> lock(m_);
        return spans_;
    }

private:
    // A few calls of the window server a look: the watch must not load the
    // server the program shares with it.
    bool Modal() {
        if (!thread_id_) {
            main_ = FindTopLevel(process_, "TKOVAForm1");
            if (!main_) return false;
            thread_id_ = GetWindowThreadProcessId(main_, nullptr);
        }
        if (!IsWindowEnabled(main_)) return IsWindow(main_);
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread_id_, &info) &&
               ((info.flags & (GUI_INMENUMODE | GUI_INMOVESIZE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) ||
                info.hwndMenuOwner || info.hwndMoveSize);
    }
    void Loop() {
        bool open = false;
        while (!stop_) {
            const bool modal = Modal();
            const uint32_t now = Now();
            {
                std::lock_guard<std::mutex> lock(m_);
                if (modal && !open) spans_.push_back(TSpan{now, now});
                if (modal) spans_.back().End = now;
            }
            open = modal;
            Sleep(10);
        }
    }
    DWORD process_ = 0;
    HWND main_ = nullptr;
    DWORD thread_id_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex m_;
    std::vector<TSpan> spans_;
};

// ---- what the soak is doing, for the waits and late turns that fall in it -----------

struct TWork {
    uint32_t Start, End;
    std::string What;
    bool Modal;  // a modal dialog or menu was open
};

class TWorkLog {
public:
    // Marks the work from now until the scope ends.
    class TScope {
    public:
        TScope(TWorkLog& log, std::string what, bool modal) : log_(log), start_(Now()), what_(std::move(what)), modal_(modal) {}
        ~TScope() { log_.Add(TWork{start_, Now(), what_, modal_}); }

    private:
        TWorkLog& log_;
        uint32_t start_;
        std::string what_;
        bool modal_;
    };
    void Add(TWork w) {
        std::lock_guard<std::mutex> lock(m_);
        work_.push_back(std::move(w));
    }
    // The spans of the soak's own modal work: the dialogs and menus it
    // opened, from the click that asked for one until it was closed.
    std::vector<TSpan> ModalSpans() const {
        std::lock_guard<std::mutex> lock(m_);
        std::vector<TSpan> spans;
        for (const TWork& w : work_)
            if (w.Modal) spans.push_back(TSpan{w.Start, w.End});
        return spans;
    }
    // What was going on during [from, to] (empty: nothing but the turns).
    std::string During(uint32_t from, uint32_t to, bool* modal = nullptr) const {
        std::lock_guard<std::mutex> lock(m_);
        std::string out;
        for (const TWork& w : work_) {
            if (static_cast<int32_t>(w.End - from) < 0 || static_cast<int32_t>(to - w.Start) < 0) continue;
            if (!out.empty()) out += ", ";
            out += w.What;
            if (modal && w.Modal) *modal = true;
        }
        return out;
    }

private:
    mutable std::mutex m_;
    std::vector<TWork> work_;
};

// ---- the simulated client and its tables ----------------------------------------------

struct TTable {
    int Id = 0;
    int Kind = 0;
    HWND Window = nullptr;
    uint32_t OpenedMs = 0;
    bool Leaving = false;  // being closed, destroyed or killed: no more turns
};

struct TTurnRecord {
    int Id = 0;
    int Kind = 0;
    HWND Window = nullptr;
    uint32_t ShownMs = 0;
    uint32_t OffMs = 0;  // 0 while it shows
    bool Void = false;   // its table went during the turn
    // When another program reading the display first saw the colour
    // (0: not within the step): the client's picture reaches the display
    // in its own time under Wine.
    uint32_t VisibleMs = 0;
};

// The colour of the Fold button's point of a table, as any program reading
// the display sees it.
bool FoldShows(HWND table, int group) {
    RECT c{};
    if (!GetClientRect(table, &c)) return false;
    const bool rush = group == 1;
    const POINT at{rush ? c.right * 560 / 800 : c.right * 575 / 1000, rush ? c.bottom * 540 / 600 : c.bottom * 880 / 1000};
    HDC dc = GetDC(table);
    if (!dc) return false;
    const COLORREF p = GetPixel(dc, at.x, at.y);
    ReleaseDC(table, dc);
    return p != CLR_INVALID && std::abs(GetRValue(p) - 200) <= 8 && std::abs(GetGValue(p) - 24) <= 8 &&
           std::abs(GetBValue(p) - 24) <= 8;
}

class TClient {
public:
    explicit TClient(std::string log) : log_(std::move(log)) {}
    ~TClient() { Kill(); }

    bool Start() {
        name_ = "kovasoak" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++starts_);
        const std::string exe = kova::test::ExeDir() + "\\simclient.exe";
        if (!process_.Start("\"" + exe + "\" --name " + name_ + " --log \"" + log_ + "\"")) return false;
        return WaitFor([&] { return FindWindowA(kova::sim::kControlClass, name_.c_str()) != nullptr; }, 20000);
    }
    void Kill() { process_.Kill(); }
    void Quit() {
        Send("quit");
        process_.WaitForExit(5000);
        process_.Kill();
    }
    DWORD Id() const { return process_.Id(); }
    LRESULT Send(const std::string& command) const { return kova::sim::SendCommand(name_.c_str(), command.c_str()); }
    // The lines of its log that contain `part`.
    long Logged(const std::string& part) const {
        std::ifstream in(log_);
        long n = 0;
        for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
        return n;
    }

private:
    std::string log_, name_;
    int starts_ = 0;
    kova::test::ChildProcess process_;
};

// ---- the soak ---------------------------------------------------------------------------

class TSoak {
public:
    TSoak(const TOptions& o, fs::path folder) : o_(o), folder_(std::move(folder)), client_((folder_ / "client.log").string()) {}
    ~TSoak() {
        StopTurns();
        if (kova_.Id()) kova_.Kill();
        client_.Kill();
    }
    int Run();

private:
    // set-up
    bool Prepare();
    bool StartProgram();
    bool OpenTable(int kind);
    bool OpenAllTables(int spacingMs);
    // turns
    void StartTurns();
    void StopTurns();
    void TurnLoop();
    std::vector<TTurnRecord> FinishedTurns(uint32_t olderThan);
    // the user's actions
    HWND MainForm() const { return FindTopLevel(kova_.Id(), "TKOVAForm1"); }
    bool ShowPage(int index, const char* button);
    bool ClickButton(HWND parent, const char* text);
    // Clicks the button until the dialog goes; a dialog the clicks do not
    // reach is closed with `key` instead (and counted).
    bool ClickUntilGone(HWND dialog, std::initializer_list<const char*> texts, WORD key);
    std::map<std::string, int> unhittable_, unclosable_;
    HWND WaitForTopLevel(const char* cls, int timeoutMs) const;
    bool WaitGone(HWND w, int timeoutMs) const { return WaitFor([&] { return !IsWindow(w) || !IsWindowVisible(w); }, timeoutMs); }
    void RestMouse() { MouseMove(POINT{1500, 950}); }
    int CloseBoxes(std::vector<std::string>* texts = nullptr);
    bool SwitchSkin(const std::string& name);
    bool About();
    bool TOISettings();
    bool MessageBoxNo();
    bool Hint();
    bool HotKey();
    bool Churn();
    bool Doom();
    bool ReplaceTable(const char* what, const char* verb, bool destroyed);
    bool KillClient();
    // the read-only folder
    void ReadOnlyBegin();
    void ReadOnlyEnd();
    bool SaveConfigEdit();
    // rows
    bool Quiesce();
    TMinuteRow Sample(int minute, bool quiet);
    void CollectTurns(TMinuteRow& row, uint32_t olderThan);
    // `warmUp`: the first round, where every dialog, page and skin is met
    // for the first time (listed apart, not judged).
    void CollectGaps(long& longest, bool warmUp = false);
    void PlacementCheck();
    std::vector<std::string> SkinsInMenu() const;
    int PickTable(bool turnsOnly);

    const TOptions& o_;
    fs::path folder_;
    TProbe probe_;
    TClient client_;
    kova::test::ChildProcess kova_;
    HANDLE kovaProcess_ = nullptr;
    TLayout layout_;
    TWorkLog work_;
    std::string folderSkin_;     // the skin the soak put into the skins folder
    fs::path folderSkinPath_;
    std::vector<std::string> skins_;  // the menu's skins
    std::string homeSkin_;

    // The tables, shared with the turn thread.
    std::mutex m_;
    std::map<int, TTable> tables_;
    int nextId_ = 1;
    std::vector<TTurnRecord> turns_;
    std::thread turnThread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> turnsPaused_{false};  // no Fold button shown while a row is measured
    std::atomic<int> showing_{0};
    std::mt19937 random_{12345};

    // What the run saw, for the final report.
    std::vector<TMinuteRow> rows_;
    std::vector<std::string> gapsFound_, warmUpGaps_;
    long gapsOverTwoPeriods_ = 0, gapsInModal_ = 0, gapsInOwnWork_ = 0;
    TModalWatch modal_;
    std::vector<TSpan> ownWork_;
    std::vector<kova::mainwindow::TProbeWork> works_;
    // The longest wait of the scan outside modal loops after the first
    // round, and when it ended.
    uint32_t longestOutsideModal_ = 0, longestOutsideModalEnd_ = 0;
    std::vector<uint32_t> delays_;
    long quietTurns_ = 0, quietLate_ = 0, soakTurns_ = 0, soakLate_ = 0, soakLateInWork_ = 0;
    std::map<std::string, std::pair<int, int>> actions_;  // name: done, tried
    std::vector<std::string> unexpectedBoxes_;
    std::vector<std::string> faults_;
    bool readOnlyOk_ = true;
    int expectedAutoSort_ = 0;
    std::vector<HANDLE> locks_;
    uint32_t readOnlyEndMs_ = 0;
    long savesBeforeEnd_ = 0;
    int readOnlyBoxes_ = 0;
    std::string events_;
    uint32_t startMs_ = 0;
    long ticksAtRow_ = 0;
    // The read-only folder: off, on (until roEnd_, the save at roSave_),
    // then watched until the program has saved again (or roWatch_ passes).
    enum { kReadWrite, kReadOnly, kWatching } ro_ = kReadWrite;
    uint32_t roEnd_ = 0, roSave_ = 0, roWatch_ = 0, roWritable_ = 0;
    void ReadOnlyTick();
    int shots_ = 0;
    // The step of an action that failed, told with the action's count.
    std::string failedStep_;
    std::map<std::string, std::vector<std::string>> failedSteps_;
    bool Step(bool ok, const char* failed) {
        if (!ok && failedStep_.empty()) failedStep_ = failed;
        return ok;
    }
    void Note(const std::string& action, bool done) {
        if (!done) failedSteps_[action].push_back(failedStep_.empty() ? "a step" : failedStep_);
        failedStep_.clear();
        if (!done && g_trace && shots_ < 20) {
            const std::string shot = (folder_ / ("failed-" + std::to_string(++shots_) + ".bmp")).string();
            SaveScreen(shot);
            Trace("%s failed: the screen is in %s", action.c_str(), shot.c_str());
        }
        auto& a = actions_[action];
        a.second++;
        if (done) a.first++;
        if (!events_.empty()) events_ += ", ";
        events_ += done ? action : action + " (FAILED)";
    }
};

// ---- set-up -------------------------------------------------------------------------------

bool TSoak::Prepare() {
    // Tables of a 4:3 client area, four columns of six beside the main window.
    RECT r{0, 0, 192, 144};
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    layout_ = MakeLayout(r.right - r.left, r.bottom - r.top, 192, 144);

    std::error_code ec;
    fs::create_directories(folder_, ec);
    const fs::path bin = kova::test::ExeDir();
    for (const char* file : {"kova.exe", "mskbrdHook.dll"}) {
        fs::copy_file(bin / file, folder_ / file, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            Say("soak: cannot copy %s: %s", file, ec.message().c_str());
            return false;
        }
    }
    if (!WriteSessionFiles(folder_, layout_, o_.PeriodMs)) return false;

    // A skin of the user's in the skins folder the program lists (its
    // manager's default, C:\Skins), beside the built-in ones.
    homeSkin_ = "Linen (internal)";
    skins_ = {"Linen (internal)", "Slate (internal)"};
    if (!o_.Skin.empty()) {
        folderSkin_ = "Soak " + fs::path(o_.Skin).filename().string();
        folderSkinPath_ = fs::path("C:\\Skins") / folderSkin_;
        fs::remove_all(folderSkinPath_, ec);
        fs::create_directories(folderSkinPath_, ec);
        fs::copy(o_.Skin, folderSkinPath_, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec) {
            Say("soak: cannot put the skin %s into %s: %s", o_.Skin.c_str(), folderSkinPath_.string().c_str(),
                ec.message().c_str());
            return false;
        }
        std::vector<std::string> found = SkinsInMenu();
        skins_.insert(skins_.end(), found.begin(), found.end());
    }
    return true;
}

// The skins folder's skins as the system menu lists them after the
// built-in ones: folders with "Options.dat" and packed files, sorted.
std::vector<std::string> TSoak::SkinsInMenu() const {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it("C:\\Skins", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code e2;
        if (it->is_directory(e2)) {
            if (fs::exists(it->path() / "Options.dat", e2)) found.push_back(name);
        } else if (it->path().extension() == ".asz") {
            found.push_back(name.substr(0, name.find('.')));
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool TSoak::StartProgram() {
    SetEnvironmentVariableA(kova::mainwindow::SessionProbeVariable, probe_.Name().c_str());
    const bool started = kova_.Start("\"" + (folder_ / "kova.exe").string() + "\"", folder_.string());
    SetEnvironmentVariableA(kova::mainwindow::SessionProbeVariable, nullptr);
    if (!started) {
        Say("soak: kova.exe did not start");
        return false;
    }
    kovaProcess_ = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, kova_.Id());
    if (!WaitFor([&] { return MainForm() != nullptr; }, 30000)) {
        Say("soak: the main window did not show");
        return false;
    }
    if (!WaitFor([&] { return probe_.Opened(); }, 10000)) {
        Say("soak: the program did not open the session probe");
        return false;
    }
    // The config starts by itself (auto-run): the scan runs.
    const long ticks = probe_.Ticks();
    if (!WaitFor([&] { return probe_.Ticks() > ticks + 5; }, 20000)) {
        Say("soak: the config did not start scanning");
        return false;
    }
    return true;
}

bool TSoak::OpenTable(int kind) {
    const TTableKind& k = TableKinds()[static_cast<std::size_t>(kind)];
    std::lock_guard<std::mutex> lock(m_);
    const int id = nextId_++;
    // New tables open below the main window; the program moves them into
    // their slots.
    const std::string command = "open id=" + std::to_string(id) + " class=" + k.Class + " title=\"" + k.Title(id) +
                                "\" size=" + std::to_string(layout_.ClientWidth) + "x" +
                                std::to_string(layout_.ClientHeight) + " pos=" + std::to_string(1000 + 20 * (id % 8)) +
                                "," + std::to_string(720 + 10 * (id % 8));
    HWND w = reinterpret_cast<HWND>(client_.Send(command));
    if (!w) return false;
    tables_[id] = TTable{id, kind, w, Now(), false};
    return true;
}

bool TSoak::OpenAllTables(int spacingMs) {
    for (std::size_t kind = 0; kind < TableKinds().size(); ++kind) {
        for (int i = 0; i < TableKinds()[kind].Count; ++i) {
            if (!OpenTable(static_cast<int>(kind))) return false;
            Sleep(static_cast<DWORD>(spacingMs));
        }
    }
    return WaitFor([&] { return probe_.Tables() == SessionTables(); }, 20000);
}

// ---- turns: the Fold button on one table at a time ------------------------------------------

void TSoak::StartTurns() {
    stop_ = false;
    turnThread_ = std::thread([this] { TurnLoop(); });
}

void TSoak::StopTurns() {
    stop_ = true;
    if (turnThread_.joinable()) turnThread_.join();
}

// Every 250 ms the turn moves on: the next table's Fold button shows, and
// 250 ms later it goes (the user acted). A table gets its turn only after
// it has been open for two seconds (the program has adopted it by then).
void TSoak::TurnLoop() {
    constexpr uint32_t kStepMs = 250;
    uint32_t next = Now() + kStepMs;
    int last = 0;
    int showing = 0;
    while (!stop_) {
        const auto wait = static_cast<int32_t>(next - Now());
        if (wait > 0) Sleep(static_cast<DWORD>(wait));
        next += kStepMs;
        if (static_cast<int32_t>(Now() - next) > 0) next = Now() + kStepMs;  // fell behind: no burst
        std::unique_lock<std::mutex> lock(m_);
        showing_ = showing;
        if (showing == 0 && turnsPaused_) continue;
        if (showing) {
            auto t = tables_.find(showing);
            if (t != tables_.end() && !t->second.Leaving) client_.Send("turn " + std::to_string(showing) + " off");
            for (TTurnRecord& r : turns_)
                if (r.Id == showing && r.OffMs == 0) r.OffMs = Now();
            showing = 0;
            showing_ = 0;
            continue;
        }
        std::vector<int> ids;
        for (const auto& [id, t] : tables_)
            if (!t.Leaving && TableKinds()[static_cast<std::size_t>(t.Kind)].Turns && Now() - t.OpenedMs > 2000)
                ids.push_back(id);
        if (ids.empty()) continue;
        // Round the tables in the order of their numbers: each has its turn
        // once a round, whatever opened or closed meanwhile.
        const auto after = std::upper_bound(ids.begin(), ids.end(), last);
        const int id = after == ids.end() ? ids.front() : *after;
        last = id;
        if (client_.Send("turn " + std::to_string(id) + " on") != 1) continue;
        turns_.push_back(TTurnRecord{id, tables_[id].Kind, tables_[id].Window, Now(), 0, false});
        showing = id;
        showing_ = id;
        // How soon the colour is there for every other program too.
        const HWND w = tables_[id].Window;
        const int group = TableKinds()[static_cast<std::size_t>(tables_[id].Kind)].Group;
        const uint32_t shown = turns_.back().ShownMs;
        lock.unlock();
        uint32_t visible = 0;
        while (!visible && Now() - shown < kStepMs - 10) {
            if (FoldShows(w, group)) visible = Now();
            else Sleep(5);
        }
        lock.lock();
        for (TTurnRecord& r : turns_)
            if (r.Id == id && r.ShownMs == shown) r.VisibleMs = visible;
    }
    if (showing) client_.Send("turn " + std::to_string(showing) + " off");
}

std::vector<TTurnRecord> TSoak::FinishedTurns(uint32_t olderThan) {
    std::lock_guard<std::mutex> lock(m_);
    std::vector<TTurnRecord> done, open;
    for (const TTurnRecord& r : turns_) {
        if (r.OffMs != 0 && static_cast<int32_t>(olderThan - r.OffMs) > 0)
            done.push_back(r);
        else
            open.push_back(r);
    }
    turns_.swap(open);
    return done;
}

int TSoak::PickTable(bool turnsOnly) {
    std::lock_guard<std::mutex> lock(m_);
    std::vector<int> ids;
    for (const auto& [id, t] : tables_) {
        if (t.Leaving || Now() - t.OpenedMs < 2000) continue;
        if (turnsOnly && !TableKinds()[static_cast<std::size_t>(t.Kind)].Turns) continue;
        bool showing = false;
        for (const TTurnRecord& r : turns_) showing = showing || (r.Id == id && r.OffMs == 0);
        if (!showing) ids.push_back(id);
    }
    if (ids.empty()) return 0;
    return ids[std::uniform_int_distribution<std::size_t>(0, ids.size() - 1)(random_)];
}

// ---- the user's actions -----------------------------------------------------------------------

HWND TSoak::WaitForTopLevel(const char* cls, int timeoutMs) const {
    HWND found = nullptr;
    WaitFor([&] { return (found = FindTopLevel(kova_.Id(), cls)) != nullptr; }, timeoutMs);
    return found;
}

bool TSoak::ClickButton(HWND parent, const char* text) {
    HWND b = FindDescendant(parent, nullptr, text);
    Trace("button \"%s\": %p", text, static_cast<void*>(b));
    if (!b) return false;
    MouseClick(Centre(RectOf(b)));
    return true;
}

// A dialog's button clicked until the dialog goes: a dialog that is still
// fading in takes no click yet.
bool TSoak::ClickUntilGone(HWND dialog, std::initializer_list<const char*> texts, WORD key) {
    bool unhittable = false;
    for (int attempt = 0; attempt < 4 && IsWindow(dialog) && IsWindowVisible(dialog); ++attempt) {
        HWND button = nullptr;
        for (const char* text : texts)
            if (!button) button = FindDescendant(dialog, nullptr, text);
        if (!button) return false;
        const POINT at = Centre(RectOf(button));
        MouseClick(at);
        if (WaitGone(dialog, 700)) return true;
        // What the window system finds at the button: the click went there.
        HWND under = WindowFromPoint(at);
        if (under != button && GetAncestor(under, GA_ROOT) != dialog) {
            unhittable = true;
            Trace("%s: the window system finds %s at its button, not the dialog", ClassOf(dialog).c_str(),
                  ClassOf(under).c_str());
        }
    }
    if (!IsWindow(dialog) || !IsWindowVisible(dialog)) return true;
    // The user gives up on the mouse and closes it from the keyboard, and
    // failing that with the close command the system sends for Alt+F4:
    // opened and closed all the same (the findings are counted apart).
    if (unhittable) ++unhittable_[ClassOf(dialog)];
    KeyPress(key);
    if (WaitGone(dialog, 2000)) return true;
    ++unclosable_[ClassOf(dialog)];
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    return WaitGone(dialog, 3000);
}

// The page by a click on its tab; true once its `button` shows.
bool TSoak::ShowPage(int index, const char* button) {
    HWND main = MainForm();
    if (!main) return false;
    if (FindDescendant(main, nullptr, button)) return true;
    HWND tab = FindWindowExA(main, nullptr, "TPageControl", nullptr);
    RECT r{};
    const bool rect = tab && TabRectOnScreen(tab, index, r);
    Trace("tab %d of %p: %s (%ld,%ld)-(%ld,%ld)", index, static_cast<void*>(tab), rect ? "found" : "NOT found", r.left, r.top,
          r.right, r.bottom);
    if (!rect) return false;
    MouseClick(Centre(r));
    return WaitFor([&] { return FindDescendant(main, nullptr, button) != nullptr; }, 3000);
}

// Closes every message box of the program (its first button), as a user
// who does not read it; returns how many there were.
int TSoak::CloseBoxes(std::vector<std::string>* texts) {
    int closed = 0;
    for (int round = 0; round < 20; ++round) {
        HWND box = FindTopLevel(kova_.Id(), "#32770");
        if (!box) break;
        std::string text;
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (ClassOf(c) == "Static" && !TextOf(c).empty()) text += TextOf(c);
        if (texts) texts->push_back(text);
        for (int attempt = 0; attempt < 8 && IsWindow(box) && IsWindowVisible(box); ++attempt) {
            if (HWND button = FindWindowExA(box, nullptr, "Button", nullptr))
                MouseClick(Centre(RectOf(button)));
            else
                PostMessageA(box, WM_CLOSE, 0, 0);
            WaitGone(box, 700);
        }
        ++closed;
    }
    return closed;
}

bool TSoak::SwitchSkin(const std::string& name) {
    const auto at = std::find(skins_.begin(), skins_.end(), name);
    if (at == skins_.end()) return false;
    const int index = static_cast<int>(at - skins_.begin());
    for (int attempt = 0; attempt < 3; ++attempt) {
        HWND main = MainForm();
        if (!main) return false;
        const RECT r = RectOf(main);
        // The menu is modal while it is open; the change after the choice is not.
        std::optional<TWorkLog::TScope> menuOpen;
        menuOpen.emplace(work_, "system menu", true);
        // The caption's right click opens the skinned system menu.
        MouseClick(POINT{r.left + 200, r.top + 4}, true);
        const bool menu = WaitFor([&] { return FindTopLevel(kova_.Id(), "#32768") != nullptr; }, 3000);
        Trace("skin %s: system menu %s", name.c_str(), menu ? "open" : "NOT open");
        if (!menu) continue;
        Sleep(300);          // the menu's own fade-in
        KeyPress(VK_HOME);   // "Available skins"
        KeyPress(VK_RIGHT);  // its list, the first skin chosen
        WaitFor([&] {
            int menus = 0;
            for (HWND w : TopLevelWindows(kova_.Id())) menus += ClassOf(w) == "#32768";
            return menus >= 2;
        }, 2000);
        Sleep(300);
        for (int i = 0; i < index; ++i) KeyPress(VK_DOWN);
        KeyPress(VK_RETURN);
        menuOpen.reset();
        TWorkLog::TScope change(work_, "skin switch to " + name, false);
        const bool done = WaitFor([&] { return probe_.Skin() == name; }, 5000);
        Trace("skin %s: the program shows \"%s\"", name.c_str(), probe_.Skin().c_str());
        WaitFor([&] { return FindTopLevel(kova_.Id(), "#32768") == nullptr; }, 2000);
        if (FindTopLevel(kova_.Id(), "#32768")) KeyPress(VK_ESCAPE), KeyPress(VK_ESCAPE);
        RestMouse();
        if (done) return true;
    }
    return false;
}

bool TSoak::About() {
    TWorkLog::TScope scope(work_, "About", true);
    bool ok = Step(ShowPage(0, "About"), "its page not shown") && Step(ClickButton(MainForm(), "About"), "no button");
    HWND about = ok ? WaitForTopLevel("TAboutWindow", 5000) : nullptr;
    ok = ok && Step(about != nullptr, "not shown within 5 s") && Step(ClickUntilGone(about, {"Ok"}, VK_ESCAPE), "not closed");
    ok = Step(ShowPage(1, "TOI Settings"), "the next page not shown") && ok;
    RestMouse();
    return ok;
}

bool TSoak::TOISettings() {
    TWorkLog::TScope scope(work_, "TOI Settings", true);
    bool ok = Step(ShowPage(1, "TOI Settings"), "its page not shown") &&
              Step(ClickButton(MainForm(), "TOI Settings"), "no button");
    HWND dialog = ok ? WaitForTopLevel("TTOISettings", 5000) : nullptr;
    ok = ok && Step(dialog != nullptr, "not shown within 5 s") &&
         Step(ClickUntilGone(dialog, {"Cancel"}, VK_ESCAPE), "not closed");
    RestMouse();
    return ok;
}

// "Delete Group" asks first; the user says No.
bool TSoak::MessageBoxNo() {
    TWorkLog::TScope scope(work_, "message box", true);
    bool ok = Step(ShowPage(1, "Delete Group"), "its page not shown") &&
              Step(ClickButton(MainForm(), "Delete Group"), "no button");
    HWND box = ok ? WaitForTopLevel("#32770", 5000) : nullptr;
    ok = ok && Step(box != nullptr, "not shown within 5 s") &&
         Step(ClickUntilGone(box, {"&No", "No"}, 'N'), "not closed");
    RestMouse();
    return ok;
}

// The mouse rests on the group editor's "..." button until its hint shows,
// then leaves.
bool TSoak::Hint() {
    TWorkLog::TScope scope(work_, "hint", false);
    if (!ShowPage(1, "...")) return false;
    HWND button = FindDescendant(MainForm(), nullptr, "...");
    if (!button) return false;
    const POINT at = Centre(RectOf(button));
    MouseMove(POINT{at.x + 2, at.y + 1});
    MouseMove(at);
    HWND hint = nullptr;
    WaitFor([&] {
        for (HWND w : TopLevelWindows(kova_.Id()))
            if (ClassOf(w).find("Hint") != std::string::npos) hint = w;
        return hint != nullptr;
    }, 5000);
    RestMouse();
    if (hint) WaitGone(hint, 5000);
    return hint != nullptr;
}

// The room hotkey on the table under the mouse: its macro clicks the table.
bool TSoak::HotKey() {
    const int id = PickTable(false);
    if (!id) return false;
    HWND w;
    {
        std::lock_guard<std::mutex> lock(m_);
        w = tables_[id].Window;
    }
    TWorkLog::TScope scope(work_, "room hotkey", false);
    const std::string click = "table=" + std::to_string(id) + " msg=WM_LBUTTONDOWN";
    const long before = client_.Logged(click);
    RECT c{};
    GetClientRect(w, &c);
    POINT at{c.right / 2, c.bottom * 11 / 20};
    ClientToScreen(w, &at);
    MouseMove(POINT{at.x + 1, at.y});
    MouseMove(at);
    KeyPress(kRoomHotKey);
    const bool clicked = WaitFor([&] { return client_.Logged(click) > before; }, 5000, 50);
    RestMouse();
    return clicked;
}

// A table leaves through the client's `verb` and a new one of its kind
// opens; with `destroyed` the client's record of the table destroyed
// inside the program's move of it is awaited too.
bool TSoak::ReplaceTable(const char* what, const char* verb, bool destroyed) {
    const int id = PickTable(false);
    if (!id) return false;
    int kind;
    {
        std::lock_guard<std::mutex> lock(m_);
        kind = tables_[id].Kind;
        tables_[id].Leaving = true;
    }
    TWorkLog::TScope scope(work_, what, false);
    bool ok = client_.Send(std::string(verb) + " " + std::to_string(id)) == 1;
    if (destroyed) {
        const std::string gone = "table=" + std::to_string(id) + " destroyed while being placed";
        ok = ok && WaitFor([&] { return client_.Logged(gone) > 0; }, 5000, 50);
    }
    {
        std::lock_guard<std::mutex> lock(m_);
        tables_.erase(id);
    }
    return OpenTable(kind) && ok;
}

// A table closes and a new one of its kind opens.
bool TSoak::Churn() { return ReplaceTable("table closed and opened", "close", false); }

// The client destroys a table inside the program's move of it.
bool TSoak::Doom() { return ReplaceTable("table destroyed while placed", "doom", true); }

// The client dies in the middle of a turn the program activated, and is
// started again with its tables.
bool TSoak::KillClient() {
    TWorkLog::TScope scope(work_, "client killed and started again", false);
    // A turn the program has activated.
    const bool activated = WaitFor([&] {
        std::lock_guard<std::mutex> lock(m_);
        for (const TTurnRecord& r : turns_)
            if (r.OffMs == 0 && probe_.Active() == r.Window) return true;
        return false;
    }, 10000, 5);
    {
        std::lock_guard<std::mutex> lock(m_);
        client_.Kill();
        for (TTurnRecord& r : turns_)
            if (r.OffMs == 0) r.Void = true, r.OffMs = Now();
        tables_.clear();
    }
    const bool dropped = WaitFor([&] { return probe_.Tables() == 0; }, 10000);
    if (!client_.Start()) return false;
    // The client's tables come back one by one as it reconnects.
    const bool reopened = OpenAllTables(150);
    faults_.push_back(std::string("client killed ") + (activated ? "in the middle of an activated turn" : "(no turn was activated)") +
                      (dropped ? ", its tables dropped" : ", its tables NOT dropped") +
                      (reopened ? ", started again with its tables" : ", its tables NOT adopted again"));
    return activated && dropped && reopened;
}

// ---- the read-only data folder ------------------------------------------------------------

// The folder and its files marked read-only, and the files held open
// against writing and replacing: under Wine the attribute alone stops no
// writer that runs as root, the lock stops every one.
void TSoak::ReadOnlyBegin() {
    SetFileAttributesA(folder_.string().c_str(), FILE_ATTRIBUTE_READONLY);
    for (const std::string& name : DataFileNames()) {
        const std::string path = (folder_ / name).string();
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) locks_.push_back(h);
    }
}

void TSoak::ReadOnlyEnd() {
    for (HANDLE h : locks_) CloseHandle(h);
    locks_.clear();
    for (const std::string& name : DataFileNames())
        SetFileAttributesA((folder_ / name).string().c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesA(folder_.string().c_str(), FILE_ATTRIBUTE_DIRECTORY);
}

// The user changes the first group's "Auto Sort" and saves the config.
bool TSoak::SaveConfigEdit() {
    TWorkLog::TScope scope(work_, "config saved", false);
    if (!ShowPage(1, "Save Config")) return false;
    HWND main = MainForm();
    if (!ClickButton(main, "Auto Sort")) return false;
    expectedAutoSort_ = expectedAutoSort_ ? 0 : 1;
    Sleep(100);
    return ClickButton(main, "Save Config");
}

// ---- rows ----------------------------------------------------------------------------------

// The session at rest: no box, menu or dialog open, every table open and
// adopted.
bool TSoak::Quiesce() {
    std::vector<std::string> texts;
    if (CloseBoxes(&texts)) unexpectedBoxes_.insert(unexpectedBoxes_.end(), texts.begin(), texts.end());
    RestMouse();
    std::size_t open;
    {
        std::lock_guard<std::mutex> lock(m_);
        open = tables_.size();
    }
    const bool all = WaitFor([&] { return probe_.Tables() == static_cast<long>(open); }, 10000);
    // No turn on any table, none activated: no frame shown.
    turnsPaused_ = true;
    WaitFor([&] { return showing_ == 0 && probe_.Active() == nullptr; }, 3000);
    Sleep(300);
    return all;
}

// Every table in a slot of its group, no two in one: a table off its slot
// or under another has turns nobody sees.
void TSoak::PlacementCheck() {
    std::lock_guard<std::mutex> lock(m_);
    std::map<std::pair<long, long>, std::vector<int>> bySlot;
    std::vector<int> off;
    for (const auto& [id, t] : tables_) {
        const RECT r = RectOf(t.Window);
        const auto& slots = layout_.GroupSlots[static_cast<std::size_t>(TableKinds()[static_cast<std::size_t>(t.Kind)].Group)];
        bool in = false;
        for (const TSlotPlace& s : slots)
            in = in || (r.left == s.Left && r.top == s.Top && r.right - r.left == s.Width && r.bottom - r.top == s.Height);
        if (!in) off.push_back(id);
        bySlot[{r.left, r.top}].push_back(id);
    }
    std::string found;
    for (int id : off) {
        const RECT r = RectOf(tables_[id].Window);
        found += " table " + std::to_string(id) + " off its slots at (" + std::to_string(r.left) + "," +
                 std::to_string(r.top) + ")";
    }
    for (const auto& [at, ids] : bySlot)
        if (ids.size() > 1) {
            found += " tables";
            for (int id : ids) found += " " + std::to_string(id);
            found += " in one place";
        }
    if (!found.empty()) {
        Trace("placement:%s", found.c_str());
        events_ += events_.empty() ? "placement:" + found : ", placement:" + found;
    }
}

void TSoak::CollectGaps(long& longest, bool warmUp) {
    longest = std::max(longest, probe_.TakeLongestGap());
    for (const auto& w : probe_.NewWorks()) {
        works_.push_back(w);
        ownWork_.push_back(TSpan{w.StartMs, w.EndMs});
    }
    // A modal loop: one the watch saw, or a dialog or menu the soak opened
    // (its opening counted with it, as a user's click opens it).
    std::vector<TSpan> modal = modal_.Spans();
    const std::vector<TSpan> opened = work_.ModalSpans();
    modal.insert(modal.end(), opened.begin(), opened.end());
    // What the program was doing of its own during a span, by name.
    const auto ownWorkIn = [&](TSpan span) {
        std::string out;
        for (const auto& w : works_)
            if (static_cast<int32_t>(span.End - w.StartMs) >= 0 && static_cast<int32_t>(w.EndMs - span.Start) >= 0) {
                const std::string name = kova::mainwindow::ProbeWorkName(w.Kind);
                if (out.find(name) == std::string::npos) out += (out.empty() ? "" : ", ") + name;
            }
        return out;
    };
    for (const TProbeGap& g : probe_.NewGaps()) {
        const TSpan wait{g.EndMs - g.Ms, g.EndMs};
        const uint32_t outside = g.Ms - CoveredMs(wait, modal);
        bool inSoakModal = false;
        const std::string during = work_.During(wait.Start, wait.End, &inSoakModal);
        char line[640];
        if (warmUp) {
            if (g.Ms <= 2 * static_cast<uint32_t>(o_.PeriodMs)) continue;
            std::snprintf(line, sizeof line, "%u ms ending %.1f s into the run, during: %s", g.Ms,
                          static_cast<double>(g.EndMs - startMs_) / 1000.0, during.empty() ? "turns only" : during.c_str());
            warmUpGaps_.push_back(line);
            continue;
        }
        if (outside > longestOutsideModal_) {
            longestOutsideModal_ = outside;
            longestOutsideModalEnd_ = g.EndMs;
        }
        if (g.Ms <= 2 * static_cast<uint32_t>(o_.PeriodMs)) continue;
        ++gapsOverTwoPeriods_;
        const TWaitVerdict verdict = JudgeWait(wait, static_cast<uint32_t>(o_.PeriodMs), ownWork_, modal);
        if (verdict == TWaitVerdict::Excused) ++gapsInModal_;
        if (verdict == TWaitVerdict::OwnWork) ++gapsInOwnWork_;
        const std::string own = ownWorkIn(wait);
        std::snprintf(line, sizeof line, "%u ms (%u outside modal loops) ending %.1f s into the run, %s; during: %s%s%s", g.Ms,
                      outside, static_cast<double>(g.EndMs - startMs_) / 1000.0,
                      verdict == TWaitVerdict::Excused  ? "excused"
                      : verdict == TWaitVerdict::OwnWork ? "the program's own work"
                                                         : "NOT excused",
                      during.empty() ? "turns only" : during.c_str(), own.empty() ? "" : "; the program: ", own.c_str());
        gapsFound_.push_back(line);
    }
}

void TSoak::CollectTurns(TMinuteRow& row, uint32_t olderThan) {
    for (const TTurnRecord& r : FinishedTurns(olderThan)) {
        if (r.Void) continue;
        const std::optional<TProbeTurn> seen = probe_.TurnOn(r.Window, r.ShownMs - 500, r.OffMs + 1500);
        TTurnTiming timing{r.ShownMs, seen ? seen->ActivatedMs : 0};
        ++row.Turns;
        if (const std::optional<uint32_t> d = ActivationDelay(timing)) delays_.push_back(*d);
        if (!IsLate(timing, static_cast<uint32_t>(o_.PeriodMs))) continue;
        Trace("late turn: table %d (%s) shown at %u, on the display %+d ms, colour read %+d ms, seen %+d ms, "
              "activated %+d ms, off %+d ms, during: %s",
              r.Id, TableKinds()[static_cast<std::size_t>(r.Kind)].Name, r.ShownMs,
              r.VisibleMs ? static_cast<int>(r.VisibleMs - r.ShownMs) : -1,
              seen && seen->ColourMs ? static_cast<int>(seen->ColourMs - r.ShownMs) : -1,
              seen ? static_cast<int>(seen->SeenMs - r.ShownMs) : -1,
              seen && seen->ActivatedMs ? static_cast<int>(seen->ActivatedMs - r.ShownMs) : -1,
              static_cast<int>(r.OffMs - r.ShownMs), work_.During(r.ShownMs - 1000, r.OffMs + 500).c_str());
        ++row.Late;
        if (!work_.During(r.ShownMs, r.ShownMs + static_cast<uint32_t>(o_.PeriodMs) + 50).empty()) ++row.LateDuringWork;
    }
}

TMinuteRow TSoak::Sample(int minute, bool quiet) {
    TMinuteRow row;
    row.Minute = minute;
    row.Quiet = quiet;
    if (!Quiesce()) events_ += events_.empty() ? "tables not all adopted" : ", tables not all adopted";
    PlacementCheck();
    const TProcessCounts c = CountProcess(kovaProcess_, kova_.Id());
    row.WorkingSetMb = c.WorkingSetMb;
    row.PrivateMb = c.PrivateMb;
    row.Gdi = c.Gdi;
    row.User = c.User;
    row.Handles = c.Handles;
    const long ticks = probe_.Ticks();
    row.Scans = ticks - ticksAtRow_;
    ticksAtRow_ = ticks;
    CollectGaps(row.LongestGapMs, minute == 0);
    CollectTurns(row, Now() - 1500);
    turnsPaused_ = false;
    row.Events = events_;
    events_.clear();
    if (quiet) {
        quietTurns_ += row.Turns;
        quietLate_ += row.Late;
    } else if (minute > 0) {
        soakTurns_ += row.Turns;
        soakLate_ += row.Late;
        soakLateInWork_ += row.LateDuringWork;
    }
    Say("%s", FormatRow(row).c_str());
    rows_.push_back(row);
    return row;
}

void TSoak::ReadOnlyTick() {
    if (ro_ == kReadOnly) {
        if (roSave_ && static_cast<int32_t>(Now() - roSave_) >= 0) {
            roSave_ = 0;
            const bool saved = SaveConfigEdit();
            if (!saved) faults_.push_back("read-only folder: the config could not be edited and saved");
            WaitFor([&] { return FindTopLevel(kova_.Id(), "#32770") != nullptr; }, 3000);
        }
        std::vector<std::string> texts;
        {
            TWorkLog::TScope box(work_, "the save's message box", true);
            readOnlyBoxes_ += CloseBoxes(&texts);
        }
        for (const std::string& t : texts) faults_.push_back("read-only folder, the user was told: " + t);
        if (static_cast<int32_t>(Now() - roEnd_) >= 0) {
            ReadOnlyEnd();
            ro_ = kWatching;
            roWritable_ = Now();
            roWatch_ = Now() + 90000;
            Note("folder writable again", true);
        }
        return;
    }
    if (ro_ != kWatching) return;
    if (probe_.SaveCount(kova::tables::PlaceConfigFileName) > savesBeforeEnd_) {
        ro_ = kReadWrite;
        const int kept = SavedAutoSort(folder_);
        char line[256];
        std::snprintf(line, sizeof line,
                      "read-only folder: told %d time(s); the save went through %.1f s after the folder was "
                      "writable again; the change %s",
                      readOnlyBoxes_, static_cast<double>(Now() - roWritable_) / 1000.0,
                      kept == expectedAutoSort_ ? "is in the file" : "is NOT in the file");
        faults_.push_back(line);
        if (readOnlyBoxes_ != 1 || kept != expectedAutoSort_) readOnlyOk_ = false;
    } else if (static_cast<int32_t>(Now() - roWatch_) >= 0) {
        ro_ = kReadWrite;
        faults_.push_back("read-only folder: told " + std::to_string(readOnlyBoxes_) +
                          " time(s); the save did NOT go through within 90 s of the folder being writable again");
        readOnlyOk_ = false;
    }
}

int TSoak::Run() {
    if (!probe_.Create()) {
        Say("soak: cannot make the session probe");
        return 2;
    }
    if (!Prepare()) return 2;
    std::map<std::string, TFileState> expected = ReadFileStates(folder_);
    if (!client_.Start()) {
        Say("soak: simclient.exe did not start");
        return 2;
    }
    if (!StartProgram()) return 2;
    modal_.Start(kova_.Id());
    startMs_ = Now();
    Say("soak: kova.exe in %s, %d tables of %d kinds, scanning every %d ms; skins: %d", folder_.string().c_str(),
        SessionTables(), static_cast<int>(TableKinds().size()), o_.PeriodMs, static_cast<int>(skins_.size()));
    if (!OpenAllTables(100)) {
        Say("soak: the program did not adopt the %d tables", SessionTables());
        return 2;
    }
    StartTurns();

    // One round of everything first: caches fill, classes are registered,
    // every skin is read once. Its rows are not measured.
    for (const std::string& s : skins_) {
        if (s == homeSkin_) continue;
        Note("skin " + s, SwitchSkin(s));
        Note("home skin", SwitchSkin(homeSkin_));
    }
    Note("About", About());
    Note("TOI Settings", TOISettings());
    Note("message box", MessageBoxNo());
    Note("hint", Hint());
    Note("hotkey", HotKey());
    Note("churn", Churn());
    Note("table destroyed while placed", Doom());
    Sleep(3000);
    Say("%s", RowHeader().c_str());
    ticksAtRow_ = probe_.Ticks();
    Sample(0, false);

    std::vector<std::string> rotation;
    for (const std::string& s : skins_)
        if (s != homeSkin_) rotation.push_back(s);
    const int minutes = static_cast<int>(o_.Minutes + 0.999);
    const auto every = [](int m, int first, int step) { return m >= first && (step <= 0 ? m == first : (m - first) % step == 0); };
    for (int m = 1; m <= minutes; ++m) {
        const bool quiet = m <= o_.QuietMinutes;
        const uint32_t start = Now();
        struct TStep {
            uint32_t At;
            std::function<void()> Run;
        };
        std::vector<TStep> steps;
        const auto at = [&](double seconds, std::function<void()> run) {
            steps.push_back(TStep{static_cast<uint32_t>(seconds * 1000), std::move(run)});
        };
        if (!quiet) {
            for (double s = 2.5; s < 60; s += 5) at(s, [&] { Note("churn", Churn()); });
            if (every(m, o_.ReadOnlyFirst, o_.ReadOnlyEvery) && ro_ == kReadWrite)
                at(3, [&] {
                    ReadOnlyBegin();
                    ro_ = kReadOnly;
                    readOnlyBoxes_ = 0;
                    roSave_ = Now() + 10000;
                    roEnd_ = Now() + static_cast<uint32_t>(o_.ReadOnlySeconds) * 1000;
                    // Nothing can be saved until the folder is writable again.
                    savesBeforeEnd_ = probe_.SaveCount(kova::tables::PlaceConfigFileName);
                    Note("folder read-only", locks_.size() == DataFileNames().size());
                });
            const std::string skin = rotation.empty() ? homeSkin_ : rotation[static_cast<std::size_t>(m - 1) % rotation.size()];
            at(6, [&, skin] { Note("skin " + skin, SwitchSkin(skin)); });
            at(12, [&] { Note("About", About()); });
            at(15, [&] { Note("hotkey", HotKey()); });
            at(18, [&] { Note("TOI Settings", TOISettings()); });
            at(21, [&] { Note("message box", MessageBoxNo()); });
            at(24, [&] { Note("hint", Hint()); });
            at(27, [&] { Note("home skin", SwitchSkin(homeSkin_)); });
            at(33, [&] { Note("table destroyed while placed", Doom()); });
            at(36, [&] { Note("hotkey", HotKey()); });
            if (every(m, o_.KillFirst, o_.KillEvery)) at(45, [&] { Note("client killed and restarted", KillClient()); });
        }
        std::stable_sort(steps.begin(), steps.end(), [](const TStep& a, const TStep& b) { return a.At < b.At; });
        std::size_t next = 0;
        while (next < steps.size() || static_cast<int32_t>(Now() - start) < 60000) {
            if (next < steps.size() && static_cast<int32_t>(Now() - start - steps[next].At) >= 0) {
                steps[next++].Run();
                continue;
            }
            ReadOnlyTick();
            Sleep(20);
        }
        Sample(m, quiet);
    }
    StopTurns();
    while (ro_ != kReadWrite) {
        if (ro_ == kReadOnly) roEnd_ = Now();
        ReadOnlyTick();
        Sleep(50);
    }

    // The user closes the program; it saves its files.
    if (HWND main = MainForm()) PostMessageA(main, WM_CLOSE, 0, 0);
    std::vector<std::string> texts;
    const bool ended = WaitFor([&] {
        CloseBoxes(&texts);
        return WaitForSingleObject(kovaProcess_, 0) == WAIT_OBJECT_0;
    }, 30000, 50);
    unexpectedBoxes_.insert(unexpectedBoxes_.end(), texts.begin(), texts.end());
    long dummy = 0;
    CollectGaps(dummy);
    modal_.Stop();
    client_.Quit();

    for (const TProbeSave& s : probe_.Saves())
        if (s.Count > 0)
            expected[s.Name] = TFileState{s.Size, s.Hash, "the program (" + std::to_string(s.Count) + " saves)"};
    const std::vector<std::string> files = CheckFiles(folder_, expected);

    // ---- the report
    Say("%s", "");
    std::vector<TMinuteRow> settled;
    for (const TMinuteRow& r : rows_)
        if (r.Minute >= o_.Settle || rows_.size() <= static_cast<std::size_t>(o_.Settle) + 1) settled.push_back(r);
    Say("slopes per hour over minutes %d to %d:", settled.empty() ? 0 : settled.front().Minute,
        settled.empty() ? 0 : settled.back().Minute);
    std::vector<std::string> failures;
    for (const TCountColumn& c : CountColumns()) {
        std::vector<double> all, later;
        for (const TMinuteRow& r : rows_) all.push_back(ValueOf(r, c));
        for (const TMinuteRow& r : settled) later.push_back(ValueOf(r, c));
        Say("  %-15s %+9.2f  (first row %.1f, last row %.1f)", c.Name, SlopePerHour(later), all.front(), all.back());
        if (GrowsEveryRow(all, c.Noise)) failures.push_back(std::string(c.Name) + " grew at every row");
    }
    Say("scan waits above two periods (%d ms): %ld; excused by a modal loop: %ld; during the program's own work "
        "(never excused): %ld",
        2 * o_.PeriodMs, gapsOverTwoPeriods_, gapsInModal_, gapsInOwnWork_);
    for (std::size_t i = 0; i < gapsFound_.size() && i < 30; ++i) Say("  %s", gapsFound_[i].c_str());
    if (longestOutsideModal_ > 0)
        Say("longest scan wait outside modal loops (after the first round): %u ms, ending %.1f s into the run",
            longestOutsideModal_, static_cast<double>(longestOutsideModalEnd_ - startMs_) / 1000.0);
    else
        Say("longest scan wait outside modal loops (after the first round): none above %d ms",
            o_.PeriodMs + o_.PeriodMs / 4);
    // How long the program's own work held its GUI thread, each kind: the
    // waits above name it, this says how much of them it was.
    for (const std::uint32_t kind : {kova::mainwindow::pwSkinChange, kova::mainwindow::pwPanel}) {
        std::vector<std::uint32_t> spans;
        for (const auto& w : works_)
            if (w.Kind == kind) spans.push_back(w.EndMs - w.StartMs);
        if (spans.empty()) continue;
        std::sort(spans.begin(), spans.end());
        Say("the program's own work, %s: %d, median %u ms, longest %u ms", kova::mainwindow::ProbeWorkName(kind),
            static_cast<int>(spans.size()), static_cast<unsigned>(spans[spans.size() / 2]),
            static_cast<unsigned>(spans.back()));
    }
    Say("in the first round, where each dialog, page and skin is met the first time (not judged): %d",
        static_cast<int>(warmUpGaps_.size()));
    for (const std::string& g : warmUpGaps_) Say("  %s", g.c_str());
    // Allowed only in a modal loop (the scan runs in it; the wait is the
    // system's loop), never for the program's own work.
    if (gapsInOwnWork_ > 0)
        failures.push_back(std::to_string(gapsInOwnWork_) + " scan waits above two periods during the program's own work");
    if (gapsOverTwoPeriods_ > gapsInModal_ + gapsInOwnWork_)
        failures.push_back(std::to_string(gapsOverTwoPeriods_ - gapsInModal_ - gapsInOwnWork_) +
                           " scan waits above two periods outside modal loops");
    std::sort(delays_.begin(), delays_.end());
    const auto pct = [&](double p) {
        return delays_.empty() ? 0u : delays_[std::min(delays_.size() - 1, static_cast<std::size_t>(p * static_cast<double>(delays_.size())))];
    };
    Say("turns activated late (more than %d ms after the colour): quiet minutes %ld of %ld, soak minutes %ld of %ld "
        "(%ld while the soak did more than the turns)",
        o_.PeriodMs + 50, quietLate_, quietTurns_, soakLate_, soakTurns_, soakLateInWork_);
    Say("activation after the colour: median %u ms, 95th percentile %u ms, longest %u ms", pct(0.5), pct(0.95),
        delays_.empty() ? 0u : delays_.back());
    Say("actions (done of tried):");
    for (const auto& [name, counts] : actions_) {
        std::string why;
        for (const std::string& step : failedSteps_[name]) why += (why.empty() ? "  failed: " : "; ") + step;
        Say("  %-40s %d of %d%s", name.c_str(), counts.first, counts.second, why.c_str());
    }
    for (const std::string& f : faults_) Say("fault: %s", f.c_str());
    if (!readOnlyOk_) failures.push_back("a save while the folder was read-only was not told once or not kept");
    for (const auto& [cls, n] : unhittable_)
        Say("a shown %s took no click: the window system found another window at its button, %d time(s); closed "
            "from the keyboard",
            cls.c_str(), n);
    for (const auto& [cls, n] : unclosable_)
        Say("a shown %s took no key either, %d time(s); closed by its close command", cls.c_str(), n);
    Say("message boxes the soak did not ask for: %d", static_cast<int>(unexpectedBoxes_.size()));
    for (const std::string& t : unexpectedBoxes_) Say("  \"%s\"", t.c_str());
    if (!ended) failures.push_back("the program did not end when closed");
    if (files.empty()) {
        Say("data files: every one intact (byte for byte what was last written, and each reads whole)");
    } else {
        for (const std::string& f : files) Say("data file: %s", f.c_str());
        failures.push_back("a data file lost or damaged");
    }
    for (const auto& [name, counts] : actions_)
        if (counts.first == 0) failures.push_back("the soak could not do: " + name);
    if (failures.empty()) {
        Say("soak: PASSED");
        return 0;
    }
    for (const std::string& f : failures) Say("soak: FAILED: %s", f.c_str());
    return o_.Check ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Input sent to other programs goes through the window system from a
    // thread that has a window of its own.
    CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    TOptions o;
#ifdef KOVA_SOAK_SKIN
    o.Skin = KOVA_SOAK_SKIN;
#endif
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: soak [--minutes N] [--quiet-minutes N] [--check] [--period MS] [--read-only-first M]\n"
                     "            [--read-only-every M] [--read-only-seconds S] [--kill-first M] [--kill-every M]\n"
                     "            [--settle M] [--skin FOLDER] [--keep]\n");
        return 2;
    }
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const fs::path folder = fs::path(temp) / ("kova-soak-" + std::to_string(GetCurrentProcessId()));
    int result;
    std::error_code ec;
    fs::path skin;
    {
        TSoak soak(o, folder);
        result = soak.Run();
    }
    if (!o.Skin.empty()) fs::remove_all(fs::path("C:\\Skins") / ("Soak " + fs::path(o.Skin).filename().string()), ec);
    if (!o.Keep) fs::remove_all(folder, ec);
    return result;
}
