// The soak's judgement of what it measured, without windows: the minute
// rows and their slopes, whether a count grew at every row, the lateness of
// a turn and the verdict of a run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kova::soak {

// One row a minute, measured with the session at rest: every table open and
// adopted, no dialog or menu open, the home skin shown.
struct TMinuteRow {
    int Minute = 0;
    bool Quiet = false;       // a minute of turns alone (no extra work)
    double WorkingSetMb = 0;  // the program's working set
    double PrivateMb = 0;     // its private bytes
    long Gdi = 0;             // GDI objects it holds
    long User = 0;            // its windows, children and message-only ones included
    long Handles = 0;         // its open kernel handles
    long Scans = 0;           // scans run during the minute
    long LongestGapMs = 0;    // between two scans' starts, during the minute
    long Turns = 0;           // turns shown on the tables, and how many were activated late
    long Late = 0;
    long LateDuringWork = 0;  // late while the soak did something besides the turns
    std::string Events;       // what the minute did besides the turns
};

// The counts a row carries, by name, in the order the table prints them.
struct TCountColumn {
    const char* Name;
    double TMinuteRow::*Real;  // or
    long TMinuteRow::*Whole;
    double Noise;  // a rise no larger is not growth (the working set moves by pages)
};
const std::vector<TCountColumn>& CountColumns();
double ValueOf(const TMinuteRow& row, const TCountColumn& column);

// Least-squares slope of values taken once a minute, per hour.
double SlopePerHour(const std::vector<double>& perMinute);

// True when there are at least two values and each is above the one before
// by more than `noise`: a count that grows at every row.
bool GrowsEveryRow(const std::vector<double>& values, double noise);

// A turn as the soak gave it and the program reported it.
struct TTurnTiming {
    uint32_t ShownMs = 0;      // the Fold button was on the screen
    uint32_t ActivatedMs = 0;  // the program made the table the activated one (0: never)
};
// Activated later than one scan period and 50 ms after its colour showed,
// or never.
bool IsLate(const TTurnTiming& turn, uint32_t periodMs);
// Milliseconds from the colour to the activation (0 when the program was
// first: it read the colour before the client said it showed it).
std::optional<uint32_t> ActivationDelay(const TTurnTiming& turn);

// A stretch of time on the clock both processes read (GetTickCount
// values; the clock may wrap).
struct TSpan {
    uint32_t Start = 0;
    uint32_t End = 0;
};
// Milliseconds of `span` that fall within any of `others` (overlapping
// others counted once).
uint32_t CoveredMs(TSpan span, const std::vector<TSpan>& others);

// How a wait of the scan above two periods is judged: the program's own
// work on its GUI thread during it (a skin change, a table's panel made) is
// never an excuse, whatever the load; otherwise the wait is excused when at
// most two periods of it fell outside the modal loops (a dialog's, a menu's
// or a move's: the scan runs inside their loops, and the time a loop of
// the system's holds it is not the program's).
enum class TWaitVerdict { Excused, OwnWork, Unexcused };
TWaitVerdict JudgeWait(TSpan wait, uint32_t periodMs, const std::vector<TSpan>& ownWork, const std::vector<TSpan>& modal);

// The header and one line of the minute table.
std::string RowHeader();
std::string FormatRow(const TMinuteRow& row);

}  // namespace kova::soak
