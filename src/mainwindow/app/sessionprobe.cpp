#include "mainwindow/app/sessionprobe.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tables/engine/pokertable.h"
#include "tables/model/variables.h"

namespace kova::mainwindow {

namespace t = kova::tables;

namespace {

uint64_t Fnv1a(std::span<const uint8_t> bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

// A record the observer may be reading: the counter is odd while it changes.
template <class Write>
void Guarded(volatile LONG& counter, Write write) {
    InterlockedIncrement(&counter);
    write();
    MemoryBarrier();
    InterlockedIncrement(&counter);
}

void RaiseTo(volatile LONG& value, LONG candidate) {
    for (LONG seen = value; candidate > seen; seen = value)
        if (InterlockedCompareExchange(&value, candidate, seen) == seen) return;
}

}  // namespace

TSessionProbe* TSessionProbe::Open() {
    const char* name = std::getenv(SessionProbeVariable);
    if (!name || !*name) return nullptr;
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, name);
    if (!mapping) return nullptr;
    // Kept for the process's life, like the block it maps.
    auto* block = static_cast<TSessionProbeBlock*>(
        MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(TSessionProbeBlock)));
    if (!block || block->Magic != TSessionProbeBlock::kMagic || block->Version != TSessionProbeBlock::kVersion) {
        if (block) UnmapViewOfFile(block);
        CloseHandle(mapping);
        return nullptr;
    }
    InterlockedExchange(&block->ProgramId, static_cast<LONG>(GetCurrentProcessId()));
    static TSessionProbe probe(block);
    return &probe;
}

void TSessionProbe::AfterTick(bool ran, uint32_t startMs, uint32_t periodMs, const std::string& skinName) {
    TSessionProbeBlock& b = *block_;
    InterlockedExchange(&b.PeriodMs, static_cast<LONG>(periodMs));
    if (!skinChanging_ && skinName != skin_) {
        skin_ = skinName;
        Guarded(b.SkinWrites, [&] {
            char* to = const_cast<char*>(b.Skin);
            std::memset(to, 0, sizeof b.Skin);
            std::memcpy(to, skin_.data(), std::min(skin_.size(), sizeof b.Skin - 1));
        });
    }
    if (!ran) {
        // A paused scan is no wait of the GUI thread: the next scan starts
        // the count afresh.
        if (t::ScanPaused) InterlockedExchange(&b.LastScanMs, 0);
        return;
    }
    const auto last = static_cast<uint32_t>(b.LastScanMs);
    if (last != 0) {
        const uint32_t gap = startMs - last;
        RaiseTo(b.LongestGapMs, static_cast<LONG>(gap));
        if (gap > periodMs + periodMs / 4) {
            const LONG n = b.GapWrites;
            TProbeGap& g = b.Gaps[static_cast<uint32_t>(n) % TSessionProbeBlock::kGaps];
            g.EndMs = startMs;
            g.Ms = gap;
            MemoryBarrier();
            InterlockedIncrement(&b.GapWrites);
        }
    }
    InterlockedExchange(&b.LastScanMs, static_cast<LONG>(startMs ? startMs : 1));
    InterlockedIncrement(&b.ScanTicks);
    NoteTurns(GetTickCount());
}

void TSessionProbe::NoteTurns(uint32_t nowMs) {
    TSessionProbeBlock& b = *block_;
    if (nowMs == 0) nowMs = 1;
    InterlockedExchange(&b.Tables, static_cast<LONG>(t::Tables.size()));
    InterlockedExchange(&b.ActiveWindow, static_cast<LONG>(t::ActiveTableWnd));
    std::unordered_map<uintptr_t, TTurnNote> still;
    for (const t::TOwnedTable& table : t::Tables) {
        if (!table || !table->MyTurn) continue;
        const uintptr_t wnd = table->Wnd;
        auto it = turns_.find(wnd);
        TTurnNote note{};
        if (it != turns_.end()) {
            note = it->second;
        } else {
            note.Record = b.TurnWrites;
            TProbeTurn& r = b.Turns[static_cast<uint32_t>(note.Record) % TSessionProbeBlock::kTurns];
            r.Window = wnd;
            r.SeenMs = nowMs;
            r.ActivatedMs = 0;
            const double since = (t::EngineNow() - table->TurnStart) * 86400000.0;
            r.ColourMs = table->TurnStart > 0 && since >= 0 && since < 3.6e6 ? nowMs - static_cast<uint32_t>(since) : 0;
            MemoryBarrier();
            InterlockedIncrement(&b.TurnWrites);
        }
        TProbeTurn& r = b.Turns[static_cast<uint32_t>(note.Record) % TSessionProbeBlock::kTurns];
        if (t::ActiveTableWnd == wnd && r.Window == wnd && r.ActivatedMs == 0) r.ActivatedMs = nowMs;
        still.emplace(wnd, note);
    }
    turns_.swap(still);
}

void TSessionProbe::Worked(TProbeWorkKind kind, uint32_t startMs) {
    TSessionProbeBlock& b = *block_;
    const LONG n = b.WorkWrites;
    TProbeWork& w = b.Works[static_cast<uint32_t>(n) % TSessionProbeBlock::kWorks];
    w.StartMs = startMs;
    w.EndMs = GetTickCount();
    w.Kind = kind;
    MemoryBarrier();
    InterlockedIncrement(&b.WorkWrites);
}

void TSessionProbe::SkinChange(bool ends) {
    skinChanging_ = !ends;
    if (!ends) skinChangeStart_ = GetTickCount();
    else Worked(pwSkinChange, skinChangeStart_);
}

void TSessionProbe::FileSaved(const std::string& path, std::span<const uint8_t> bytes) {
    TSessionProbeBlock& b = *block_;
    const std::string name = std::filesystem::path(path).filename().string();
    TProbeSave* slot = nullptr;
    for (TProbeSave& s : b.Saves) {
        if (s.Name[0] == 0 || std::strncmp(s.Name, name.c_str(), sizeof s.Name) == 0) {
            slot = &s;
            break;
        }
    }
    if (!slot) return;
    Guarded(b.SaveWrites, [&] {
        std::memset(slot->Name, 0, sizeof slot->Name);
        std::memcpy(slot->Name, name.data(), std::min(name.size(), sizeof slot->Name - 1));
        ++slot->Count;
        slot->Size = static_cast<uint32_t>(bytes.size());
        slot->Hash = Fnv1a(bytes);
        slot->Ms = GetTickCount();
    });
}

}  // namespace kova::mainwindow
