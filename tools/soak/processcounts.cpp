#include "processcounts.h"

#include <psapi.h>
#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/guicounts.h"

namespace kova::soak {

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
    c.Gdi = test::GdiObjectsOf(process);
    c.User = test::WindowsOf(processId);
    return c;
}

}  // namespace kova::soak
