#include "processcounts.h"

#include <psapi.h>
#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kova::soak {

namespace {

struct TWindowCount {
    DWORD processId;
    long count;
};

BOOL CALLBACK CountChild(HWND, LPARAM p) {
    ++reinterpret_cast<TWindowCount*>(p)->count;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND w, LPARAM p) {
    auto* c = reinterpret_cast<TWindowCount*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != c->processId) return TRUE;
    ++c->count;
    EnumChildWindows(w, CountChild, p);
    return TRUE;
}

}  // namespace

long CountWindows(DWORD processId) {
    TWindowCount c{processId, 0};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&c));
    for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExA(HWND_MESSAGE, w, nullptr, nullptr))
        CountTopLevel(w, reinterpret_cast<LPARAM>(&c));
    return c.count;
}

long CountGdiObjects(HANDLE process) {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (!GetProcAddress(ntdll, "wine_get_version")) return static_cast<long>(GetGuiResources(process, GR_GDIOBJECTS));
    using TQuery = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, void*, ULONG, ULONG*);
    const auto query =
        reinterpret_cast<TQuery>(reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION info{};
    if (!query || query(process, ProcessBasicInformation, &info, sizeof info, nullptr) != 0 || !info.PebBaseAddress)
        return -1;
    struct TEntry {
        std::uint64_t object;
        std::uint32_t owner;
        std::uint16_t unique;
        std::uint8_t type;
        std::uint8_t flags;
        std::uint64_t user;
    };
    static_assert(sizeof(TEntry) == 24);
    std::uint64_t table = 0;
    SIZE_T got = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const char*>(info.PebBaseAddress) + 0xF8, &table, sizeof table,
                           &got) ||
        got != sizeof table || !table)
        return -1;
    std::vector<TEntry> entries(0x10000);
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(table)), entries.data(),
                           entries.size() * sizeof(TEntry), &got) ||
        got != entries.size() * sizeof(TEntry))
        return -1;
    long live = 0;
    for (const TEntry& e : entries)
        if (e.type != 0) ++live;
    return live;
}

namespace {

// The system's list of processes: under Wine the one place that answers
// another process' handle count and private bytes.
bool ProcessEntry(DWORD processId, SYSTEM_PROCESS_INFORMATION& out) {
    using TQuery = LONG(WINAPI*)(SYSTEM_INFORMATION_CLASS, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<TQuery>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return false;
    std::vector<unsigned char> buffer(1 << 20);
    for (int attempt = 0; attempt < 6; ++attempt) {
        ULONG needed = 0;
        const LONG status =
            query(SystemProcessInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status == static_cast<LONG>(0xC0000004)) {  // the buffer is too small
            buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed + 65536));
            continue;
        }
        if (status != 0) return false;
        for (std::size_t at = 0;;) {
            const auto* p = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + at);
            if (reinterpret_cast<uintptr_t>(p->UniqueProcessId) == processId) {
                out = *p;
                return true;
            }
            if (!p->NextEntryOffset) return false;
            at += p->NextEntryOffset;
        }
    }
    return false;
}

}  // namespace

TProcessCounts CountProcess(HANDLE process, DWORD processId) {
    TProcessCounts c;
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
        c.WorkingSetMb = static_cast<double>(memory.WorkingSetSize) / (1024.0 * 1024.0);
        c.PrivateMb = static_cast<double>(memory.PrivateUsage) / (1024.0 * 1024.0);
    }
    DWORD handles = 0;
    if (GetProcessHandleCount(process, &handles) && handles) c.Handles = static_cast<long>(handles);
    SYSTEM_PROCESS_INFORMATION entry{};
    if (ProcessEntry(processId, entry)) {
        if (c.Handles <= 0) c.Handles = static_cast<long>(entry.HandleCount);
        if (c.PrivateMb <= 0)
            c.PrivateMb = static_cast<double>(entry.VirtualMemoryCounters.PagefileUsage) / (1024.0 * 1024.0);
        if (c.WorkingSetMb <= 0)
            c.WorkingSetMb = static_cast<double>(entry.VirtualMemoryCounters.WorkingSetSize) / (1024.0 * 1024.0);
    }
    c.Gdi = CountGdiObjects(process);
    c.User = CountWindows(processId);
    return c;
}

}  // namespace kova::soak
