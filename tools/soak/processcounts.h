// What another process holds, read from outside as the tests read their
// own: its memory, GDI objects, windows and kernel handles.
#pragma once

#include <windows.h>

namespace kova::soak {

struct TProcessCounts {
    double WorkingSetMb = 0;
    double PrivateMb = 0;
    long Gdi = -1;      // -1 when it could not be read
    long User = 0;
    long Handles = -1;  // -1 when it could not be read
};

// `process` needs query and read rights.
TProcessCounts CountProcess(HANDLE process, DWORD processId);

}  // namespace kova::soak
