// The soak's session: the kinds of tables it plays (mixed rooms), the
// slots they go into on the screen, the data files it starts the program
// with, and the check of those files against what the program last said it
// saved.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kova::soak {

// A kind of table: the simulated client's window class, the title the
// room's adapter reads, and the config's group that takes it.
struct TTableKind {
    const char* Name;
    const char* Class;
    int Group;
    bool Turns;  // the room reads the user's turn (a "Custom" room does not)
    int Count;   // how many of the session's tables are of this kind
    std::string Title(int id) const;
};
const std::vector<TTableKind>& TableKinds();
int SessionTables();  // the sum of the kinds' counts

// Where the tables go: one slot per table of the session, each group's
// slots after the groups before it, in columns of `rows` on the screen's
// left (the main window stands on its right).
struct TSlotPlace {
    int Left, Top, Width, Height;
};
struct TLayout {
    int ClientWidth = 0, ClientHeight = 0;  // a table's client area in its slot
    std::vector<std::vector<TSlotPlace>> GroupSlots;  // by group
};
TLayout MakeLayout(int windowWidth, int windowHeight, int clientWidth, int clientHeight);

// The room hotkey every room has: this key, no modifier, one click.
constexpr int kRoomHotKey = 0x78;  // F9
// The main window's place.
constexpr int kMainLeft = 1010, kMainTop = 20;

// Writes the rooms, the config, "startup.ini" and "user.ini" into the
// folder with the program's own writers; false (said on stderr) on failure.
bool WriteSessionFiles(const std::filesystem::path& folder, const TLayout& layout, int scanPeriodMs);

// A data file as someone last wrote it whole.
struct TFileState {
    uint32_t Size = 0;
    uint64_t Hash = 0;
    std::string By;  // "the soak" or "the program (N saves)"
};
uint64_t Fnv1a(const std::vector<uint8_t>& bytes);
// The data files of the folder as they are now (those that exist).
std::map<std::string, TFileState> ReadFileStates(const std::filesystem::path& folder);
// The session's data files.
const std::vector<std::string>& DataFileNames();

// Every expected file is there with the bytes last written, reads whole
// with the program's readers, and nothing else was left beside them (a
// temporary file, a copy of a damaged one). Empty when all is well, else
// one line per finding.
std::vector<std::string> CheckFiles(const std::filesystem::path& folder,
                                    const std::map<std::string, TFileState>& expected);

// The "Auto Sort" option of the config's first group as the file holds it
// (-1 when the file does not read).
int SavedAutoSort(const std::filesystem::path& folder);

}  // namespace kova::soak
