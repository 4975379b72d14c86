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

// The process' windows: top-level ones (hidden ones too), message-only
// ones and all their children. Wine answers GetGuiResources with 0 for
// every process, so windows are counted instead of USER objects.
long CountWindows(DWORD processId);

// The process' live GDI objects. Under Wine GetGuiResources answers 0, so
// the live entries of the process' GDI handle table (the one its process
// block points to: 0x10000 entries of 24 bytes, a live one with a type) are
// read from its memory instead; elsewhere the system's count.
long CountGdiObjects(HANDLE process);

}  // namespace kova::soak
