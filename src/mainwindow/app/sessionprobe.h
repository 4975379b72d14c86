// What an observer outside the program reads of a running session, to
// measure a long run as a user lives it (tools/soak): how many scans ran
// and the longest wait between two, the turns the scan saw and the tables
// it activated, the data files as the program last saved them, and the skin
// it shows. The observer makes a block of shared memory and names it in the
// environment variable KOVA_SESSIONPROBE before it starts the program; the
// program opens that block and writes into it. Without the variable (a
// normal run) nothing is opened, and every report returns at its first
// test.
//
// The block's layout is shared by both sides (this header); the writer is
// the program's (sessionprobe.cpp). Times are GetTickCount values, the one
// clock both processes read.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace kova::mainwindow {

inline constexpr char SessionProbeVariable[] = "KOVA_SESSIONPROBE";

// A turn as the scan met it: the table's window, the end of the scan that
// made it the table's turn, the end of the scan that made it the activated
// table (0 until one did), and when the scan first saw its colour (the turn
// may wait a moment after that: a colour that comes back right after a
// turn is no turn yet).
struct TProbeTurn {
    uint64_t Window;
    uint32_t SeenMs;
    uint32_t ActivatedMs;
    uint32_t ColourMs;
    uint32_t Reserved;
};

// A wait of more than a quarter period beyond the period between the
// starts of two scans (the observer judges those above two periods; the
// shorter ones tell it how long the scan waited at most when nothing
// excused it).
struct TProbeGap {
    uint32_t EndMs;  // the start of the scan that ended the wait
    uint32_t Ms;
};

// The program's own work on its GUI thread: a wait of the scan during it
// is the program's doing, whatever else happened meanwhile.
enum TProbeWorkKind : uint32_t {
    pwSkinChange = 1,  // a skin loaded, applied and repainted
    pwPanel = 2,       // a table's information panel made
};
struct TProbeWork {
    uint32_t StartMs;
    uint32_t EndMs;
    uint32_t Kind;  // TProbeWorkKind
    uint32_t Reserved;
};
inline const char* ProbeWorkName(uint32_t kind) {
    return kind == pwSkinChange ? "a skin change" : kind == pwPanel ? "a table's panel made" : "work";
}

// A data file as the program last wrote it: the bytes' length and FNV-1a
// hash, and how many times it was written.
struct TProbeSave {
    char Name[40];
    uint32_t Count;
    uint32_t Size;
    uint32_t Ms;
    uint32_t Reserved;
    uint64_t Hash;
};

struct TSessionProbeBlock {
    static constexpr uint32_t kMagic = 0x4B535042;  // "KSPB"
    static constexpr uint32_t kVersion = 2;
    static constexpr uint32_t kTurns = 1024, kGaps = 1024, kSaves = 16, kWorks = 1024;

    uint32_t Magic;    // written by the observer
    uint32_t Version;  // written by the observer
    // The program: its process id once it has opened the block.
    volatile LONG ProgramId;
    volatile LONG PeriodMs;      // the scan timer's interval
    volatile LONG ScanTicks;     // scans run (a tick skipped while paused or busy is none)
    volatile LONG LastScanMs;    // the start of the last scan
    volatile LONG LongestGapMs;  // between two scans' starts; the observer writes 0 to start over
    volatile LONG Tables;        // tables the engine holds after the last scan
    volatile LONG ActiveWindow;  // the activated table's window (its low 32 bits: Wine's handles fit)
    volatile LONG TurnWrites;    // turns written; turn n sits at n % kTurns
    volatile LONG GapWrites;     // the same for the gaps
    volatile LONG SaveWrites;    // odd while a save record is being written
    volatile LONG SkinWrites;    // odd while the skin's name is being written
    volatile LONG WorkWrites;    // work spans written; span n sits at n % kWorks
    TProbeTurn Turns[kTurns];
    TProbeGap Gaps[kGaps];
    TProbeSave Saves[kSaves];
    char Skin[64];
    TProbeWork Works[kWorks];
};

// The program's side: opened at the main form's creation when the variable
// names a block; null otherwise.
class TSessionProbe {
public:
    static TSessionProbe* Open();

    // After each tick of the scan timer: `ran` when a scan ran, started at
    // `startMs`; the skin the main form shows (taken only between skin
    // changes: a scan may run in the middle of one).
    void AfterTick(bool ran, uint32_t startMs, uint32_t periodMs, const std::string& skinName);
    // A data file was written whole.
    void FileSaved(const std::string& path, std::span<const uint8_t> bytes);
    // The program's own work on the GUI thread, from startMs until now.
    void Worked(TProbeWorkKind kind, uint32_t startMs);
    // A skin change begins, and ends (`ends` true): reported as the
    // program's own work.
    void SkinChange(bool ends);

private:
    explicit TSessionProbe(TSessionProbeBlock* block) : block_(block) {}
    void NoteTurns(uint32_t nowMs);

    // The turn each table is in, by window: its record.
    struct TTurnNote {
        LONG Record;
    };
    TSessionProbeBlock* block_;
    std::string skin_;
    bool skinChanging_ = false;
    uint32_t skinChangeStart_ = 0;
    std::unordered_map<uintptr_t, TTurnNote> turns_;
};

}  // namespace kova::mainwindow
