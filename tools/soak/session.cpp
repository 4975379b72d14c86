#include "session.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "framework/portable/inifiles.h"
#include "tables/files/placeconfig_file.h"
#include "tables/files/pokerrooms_file.h"
#include "tables/files/userini.h"

namespace kova::soak {

namespace t = kova::tables;
namespace fs = std::filesystem;

namespace {

// The simulated client's Fold button: its colour, and a point on it (clear
// of its caption) on a reference of 1000 x 1000 scaled with the client.
constexpr t::TRGB kFoldColour{200, 24, 24};
constexpr t::TRGB kRushSecondColour{24, 120, 200};

enum TGroup { kPokerStars, kRush, kHome, kCustom };

t::TPokerRoom Room(int32_t type, const char* name, const char* windowClass) {
    t::TPokerRoom r;
    r.Listed = 1;
    r.RoomType = type;
    r.Name = name;
    r.WindowClass = windowClass;
    r.Proportional = 1;
    r.ScaleRef = t::TScaleRef{1000, 1000, 0, 0};
    r.FoldPoint = t::TColourPoint{575, 880, 0, 0};
    r.FoldColour = kFoldColour;
    r.FoldColour2 = kFoldColour;
    r.Tolerance = 8;
    r.Tolerance2 = 8;
    // The turn frames the table; it is neither raised nor announced, so a
    // turn never takes the keyboard from the main window's menus and boxes.
    r.FrameOn = 1;
    r.AlertSteps[0] = t::TTurnAlertStep{0, 0, 0, 0, 1};
    r.AlertSteps[1] = t::TTurnAlertStep{5, 0, 0, 0, 1};
    r.AlertSteps[2] = t::TTurnAlertStep{10, 0, 0, 0, 1};
    // One hotkey: a click on the felt.
    r.HotKeyCount = 1;
    t::TRoomHotKey& key = r.HotKeys[0];
    key.Binding.Key = kRoomHotKey;
    key.ClickCount = 1;
    key.Clicks[0] = t::TMacroClick{1, 300, 450, 0, 0};
    return r;
}

std::vector<t::TPokerRoom> Rooms() {
    t::TPokerRoom stars = Room(t::RoomPokerStars, "PokerStars", "PokerStarsTableFrameClass");
    // The Rush tables paint their Fold button on a reference of 800 x 600.
    t::TPokerRoom rush = Room(t::RoomRush, "Full Tilt Rush", "FTCRushTable");
    rush.ScaleRef = t::TScaleRef{800, 600, 0, 0};
    rush.FoldPoint = t::TColourPoint{560, 540, 400, 540};
    rush.FoldColour2 = kRushSecondColour;
    rush.Tolerance = rush.Tolerance2 = 10;
    rush.HotKeys[0].Clicks[0] = t::TMacroClick{1, 240, 270, 0, 0};
    t::TPokerRoom home = Room(0, "Home Games", "HomeGamesTable");
    t::TPokerRoom custom = Room(0, "Custom", "CustomClientTable");
    return {stars, rush, home, custom};
}

t::TGroupRec Group(const t::TPokerRoom& room, int32_t index, const char* name, const char* title,
                   const std::vector<TSlotPlace>& slots, bool activate) {
    t::TGroupRec g;
    g.RoomIndex = index;
    g.RoomName = room.Name.Str();
    g.Name = name;
    g.Title.Text = title;
    g.Title.Operand1 = title;
    g.ClassPattern = room.WindowClass.Str();
    g.AutoPlace = 1;
    g.AutoSize = 1;
    g.AutoActivate = activate ? 1 : 0;
    for (const TSlotPlace& s : slots)
        g.Slots.push_back(t::TSlotRec{s.Left, s.Top, s.Width, s.Height, s.Left, s.Top, s.Width, s.Height});
    if (!slots.empty()) {
        g.Size1.Name = "Slot";
        g.Size1.Width = slots.front().Width;
        g.Size1.Height = slots.front().Height;
        g.Size2 = g.Size1;
    }
    return g;
}

std::vector<uint8_t> ReadAll(const fs::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    ok = static_cast<bool>(in);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string TTableKind::Title(int id) const {
    const std::string n = std::to_string(id);
    switch (Group) {
        case kPokerStars:
            if (std::string(Name) == "PokerStars tournament")
                return "Tournament " + std::to_string(300000000 + id) + " Table 1 - $10+$1 NL Hold'em 9 Players - "
                       "Blinds $25/$50 Ante $5";
            return "Soak " + n + " - $0.01/$0.02 USD - No Limit Hold'em";
        case kRush: return "Rush " + n;
        case kHome: return "Home Game " + n;
        default: return "Custom Table " + n;
    }
}

const std::vector<TTableKind>& TableKinds() {
    static const std::vector<TTableKind> kinds = {
        {"PokerStars cash", "PokerStarsTableFrameClass", kPokerStars, true, 6},
        {"PokerStars tournament", "PokerStarsTableFrameClass", kPokerStars, true, 4},
        {"Full Tilt Rush", "FTCRushTable", kRush, true, 4},
        {"Home Games", "HomeGamesTable", kHome, true, 6},
        {"Custom", "CustomClientTable", kCustom, false, 4},
    };
    return kinds;
}

int SessionTables() {
    int n = 0;
    for (const TTableKind& k : TableKinds()) n += k.Count;
    return n;
}

TLayout MakeLayout(int windowWidth, int windowHeight, int clientWidth, int clientHeight) {
    TLayout layout;
    layout.ClientWidth = clientWidth;
    layout.ClientHeight = clientHeight;
    constexpr int kRows = 6, kGap = 4;
    int groups = 0;
    for (const TTableKind& k : TableKinds()) groups = std::max(groups, k.Group + 1);
    layout.GroupSlots.resize(static_cast<std::size_t>(groups));
    int place = 0;
    for (int g = 0; g < groups; ++g) {
        for (const TTableKind& k : TableKinds()) {
            if (k.Group != g) continue;
            for (int i = 0; i < k.Count; ++i, ++place) {
                const int column = place / kRows, row = place % kRows;
                layout.GroupSlots[static_cast<std::size_t>(g)].push_back(
                    TSlotPlace{column * (windowWidth + kGap), row * (windowHeight + kGap), windowWidth, windowHeight});
            }
        }
    }
    return layout;
}

bool WriteSessionFiles(const fs::path& folder, const TLayout& layout, int scanPeriodMs) {
    const std::vector<t::TPokerRoom> rooms = Rooms();
    t::TPlaceConfig config;
    config.Name = "Soak";
    const auto& slots = layout.GroupSlots;
    config.Groups = {
        Group(rooms[kPokerStars], kPokerStars, "PokerStars", "Hold'em", slots[kPokerStars], true),
        Group(rooms[kRush], kRush, "Rush", "Rush", slots[kRush], true),
        Group(rooms[kHome], kHome, "Home", "Home Game", slots[kHome], true),
        Group(rooms[kCustom], kCustom, "Custom", "Custom Table", slots[kCustom], false),
    };
    bool ok = t::SavePokerRooms(folder / t::PokerRoomsFileName, rooms);
    ok = t::WritePlaceConfig(folder / t::PlaceConfigFileName, t::TConfigFileHeader{}, 0, {config}) && ok;

    t::TStartupSettings startup;
    startup.Left = kMainLeft;
    startup.Top = kMainTop;
    startup.ActivePage = 1;  // the AutoPlace page
    startup.AutoRun = true;
    startup.ScanningPeriod = scanPeriodMs;
    ok = t::SaveStartupIni(folder / t::StartupIniFileName, startup) && ok;

    t::TUserOptions user;
    user.ShowHUD = 1;
    user.Frame = 1;
    user.UnderMouse = 1;
    ok = t::SaveUserIni(folder / t::UserIniFileName, user) && ok;
    if (!ok) std::fprintf(stderr, "soak: could not write the data files into %s\n", folder.string().c_str());
    return ok;
}

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

const std::vector<std::string>& DataFileNames() {
    static const std::vector<std::string> names = {t::PlaceConfigFileName, t::PokerRoomsFileName,
                                                   t::StartupIniFileName, t::UserIniFileName};
    return names;
}

std::map<std::string, TFileState> ReadFileStates(const fs::path& folder) {
    std::map<std::string, TFileState> states;
    for (const std::string& name : DataFileNames()) {
        bool ok = false;
        const std::vector<uint8_t> bytes = ReadAll(folder / name, ok);
        if (!ok) continue;
        states[name] = TFileState{static_cast<uint32_t>(bytes.size()), Fnv1a(bytes), "the soak"};
    }
    return states;
}

std::vector<std::string> CheckFiles(const fs::path& folder, const std::map<std::string, TFileState>& expected) {
    std::vector<std::string> findings;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with(".tmp") || name.find(".damaged") != std::string::npos)
            findings.push_back(name + ": left in the data folder");
    }
    for (const auto& [name, want] : expected) {
        bool ok = false;
        const std::vector<uint8_t> bytes = ReadAll(folder / name, ok);
        if (!ok) {
            findings.push_back(name + ": lost (last written by " + want.By + ")");
            continue;
        }
        if (bytes.size() != want.Size || Fnv1a(bytes) != want.Hash) {
            char line[256];
            std::snprintf(line, sizeof line, "%s: %u bytes, not the %u bytes last written by %s", name.c_str(),
                          static_cast<unsigned>(bytes.size()), want.Size, want.By.c_str());
            findings.push_back(bytes.size() == want.Size ? name + ": its bytes differ from those last written by " + want.By
                                                         : std::string(line));
            continue;
        }
        std::string why;
        if (name == t::PlaceConfigFileName) {
            t::TConfigFileHeader header;
            std::vector<t::TPlaceConfig> configs;
            if (!t::DecodePlaceConfig(bytes, header, configs, &why)) why = "does not read: " + why;
        } else if (name == t::PokerRoomsFileName) {
            std::vector<t::TPokerRoom> rooms;
            const t::TPokerRoomsDecodeResult r = t::DecodePokerRooms(bytes, rooms);
            if (!r.Complete || r.OldLayout || rooms.empty()) why = "does not read whole";
        } else if (name == t::UserIniFileName) {
            if (bytes.size() != t::TUserOptions::ByteSize) why = "is not one record";
        } else if (name == t::StartupIniFileName) {
            TMemIniFile ini((folder / name).string());
            if (ini.LoadStatus() != TIniLoadStatus::Loaded) why = "does not read: " + ini.LoadError();
        }
        if (!why.empty()) findings.push_back(name + ": " + why);
    }
    return findings;
}

int SavedAutoSort(const fs::path& folder) {
    bool ok = false;
    const std::vector<uint8_t> bytes = ReadAll(folder / t::PlaceConfigFileName, ok);
    t::TConfigFileHeader header;
    std::vector<t::TPlaceConfig> configs;
    if (!ok || !t::DecodePlaceConfig(bytes, header, configs) || configs.empty() || configs[0].Groups.empty()) return -1;
    return configs[0].Groups[0].AutoSort;
}

}  // namespace kova::soak
