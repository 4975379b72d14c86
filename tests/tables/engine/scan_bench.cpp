// Speed of one scan tick under Wine: 6, 24 and 48 managed tables among 300
// other top-level windows, all in the simulated poker client, without and
// with each table's information panel (kept above its table every scan).
// Not a test: run by hand (tools/testenv/wine-run .../kova_tables_scanbench.exe).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "common/simclient_testing.h"
#include "tables/engine/autoplace.h"
#include "tables/logic/titleexpr.h"
#include "tables/overlays/hudtable.h"

using namespace kova::tables;

namespace {

constexpr const char* kClient = "kovascanbench";

double MicrosecondsPerTick(int ticks) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ticks; ++i) RunScan();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count() / ticks;
}

}  // namespace

int main() {
    kova::test::TSimClient client;
    if (!client.Start(kClient)) {
        std::fprintf(stderr, "cannot start simclient.exe\n");
        return 2;
    }
    for (int i = 0; i < 300; ++i)
        client.Open(1000 + i, "KovaBenchOther", "Other " + std::to_string(i), "120x80",
                    std::to_string(10 + i % 20 * 40) + "," + std::to_string(600 + i / 20 * 20));

    TGroupRec g;
    g.ClassPattern = "KovaBenchTable";
    g.Title.Text = "Table";
    DecodeTitle(g.Title);
    g.AutoPlace = g.AutoSize = g.AutoShift = 1;
    for (int i = 0; i < 48; ++i) g.Slots.push_back(TSlotRec{i % 8 * 200, i / 8 * 90, 200, 150, 0, 0, 0, 0});
    RunningConfig.Groups = {g};
    PokerRooms.assign(1, TPokerRoom{});
    PokerRooms[0].Name = "Custom";

    InstallTableOverlays();
    ScanPaused = 0;
    std::printf("tables  us/tick  us/tick (titles re-read, AllowChange)  us/tick (panels)\n");
    int opened = 0;
    for (int tables : {6, 24, 48}) {
        for (; opened < tables; ++opened)
            client.Open(opened + 1, "KovaBenchTable", "Table " + std::to_string(opened + 1), "184x112", "1500,900");
        for (int i = 0; i < 5; ++i) RunScan();  // adopt and place
        if (Tables.size() != static_cast<size_t>(tables)) std::fprintf(stderr, "only %zu tables adopted\n", Tables.size());
        RunningConfig.Groups[0].AllowChange = 0;
        const double plain = MicrosecondsPerTick(200);
        RunningConfig.Groups[0].AllowChange = 1;
        const double allowChange = MicrosecondsPerTick(200);
        RunningConfig.Groups[0].AllowChange = 0;
        UserOptions.ShowHUD = 1;
        // The panels made, a few a scan.
        for (int i = 0; i < 200 && std::any_of(Tables.begin(), Tables.end(), [](const auto& t) { return t && !t->HUD; }); ++i)
            RunScan();
        const double panels = MicrosecondsPerTick(200);
        UserOptions.ShowHUD = 0;
        RunScan();  // and gone again
        std::printf("%6d  %7.0f  %7.0f  %7.0f\n", tables, plain, allowChange, panels);
    }
    FreeAllTables();
    client.Quit();
    return 0;
}
