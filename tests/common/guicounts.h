// What a process holds of the window system, counted the way Wine lets it
// be counted: its GDI objects and its windows. The skin tests read their own
// process, the soak reads the program's from outside.
#pragma once

#include <windows.h>
#include <winternl.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace kova::test {

namespace detail {
struct TWindowTally {
    DWORD processId;
    long count;
};
inline BOOL CALLBACK TallyChildWindow(HWND, LPARAM p) {
    ++reinterpret_cast<TWindowTally*>(p)->count;
    return TRUE;
}
inline BOOL CALLBACK TallyWindowAndChildren(HWND w, LPARAM p) {
    auto* t = reinterpret_cast<TWindowTally*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != t->processId) return TRUE;
    ++t->count;
    EnumChildWindows(w, TallyChildWindow, p);
    return TRUE;
}
}  // namespace detail

// The process' windows: top-level ones (hidden ones too), message-only ones
// and all their children. Wine answers GetGuiResources for USER objects
// with 0 for every process, so the windows, the USER objects our code makes
// and must destroy, are counted instead.
inline long WindowsOf(DWORD processId) {
    detail::TWindowTally t{processId, 0};
    EnumWindows(detail::TallyWindowAndChildren, reinterpret_cast<LPARAM>(&t));
    for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExA(HWND_MESSAGE, w, nullptr, nullptr))
        detail::TallyWindowAndChildren(w, reinterpret_cast<LPARAM>(&t));
    return t.count;
}

// The process' live GDI objects, -1 when they cannot be read. Wine answers
// GetGuiResources with 0 whatever a process holds, so under Wine the live
// entries of the process' GDI handle table (the one its 64-bit process
// block points to: 0x10000 entries of 24 bytes, a live one with a type) are
// counted instead; elsewhere, and in a 32-bit build, the system's count.
// `process` needs query and read rights.
inline long GdiObjectsOf(HANDLE process) {
#ifdef _WIN64
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (GetProcAddress(ntdll, "wine_get_version")) {
        using TQuery = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, void*, ULONG, ULONG*);
        const auto query = reinterpret_cast<TQuery>(
            reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryInformationProcess")));
        PROCESS_BASIC_INFORMATION info{};
        if (!query || query(process, ProcessBasicInformation, &info, sizeof info, nullptr) != 0 ||
            !info.PebBaseAddress)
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
        const bool own = GetProcessId(process) == GetCurrentProcessId();
        // Our own table is read in place; another process' through its memory.
        const auto read = [&](const void* from, void* to, std::size_t size) {
            if (own) {
                std::memcpy(to, from, size);
                return true;
            }
            SIZE_T got = 0;
            return ReadProcessMemory(process, from, to, size, &got) && got == size;
        };
        std::uint64_t table = 0;
        if (!read(reinterpret_cast<const char*>(info.PebBaseAddress) + 0xF8, &table, sizeof table) || !table)
            return -1;
        std::vector<TEntry> entries(0x10000);
        if (!read(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(table)), entries.data(),
                  entries.size() * sizeof(TEntry)))
            return -1;
        long live = 0;
        for (const TEntry& e : entries)
            if (e.type != 0) ++live;
        return live;
    }
#endif
    return static_cast<long>(GetGuiResources(process, GR_GDIOBJECTS));
}

}  // namespace kova::test
