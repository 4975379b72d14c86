// A bare Win32 program showing as many windows of the same kinds and sizes
// as kova.exe's first page (its page control, buttons, check boxes, combo
// boxes, list boxes, edits, group boxes, the scroll box with four slot
// rows, the log), in the program's font, with the program's manifest
// (common controls 6), no skin and no data: what Wine itself takes to make,
// show and paint such a page, the start-up benchmark's second baseline.
#include <windows.h>
#include <commctrl.h>

namespace {

HFONT g_font = nullptr;
HINSTANCE g_instance = nullptr;

LRESULT CALLBACK PageProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(wnd, msg, wp, lp);
}

HWND Make(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, DWORD ex = 0) {
    HWND c = CreateWindowExA(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr, g_instance,
                             nullptr);
    if (c) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
    return c;
}

void MakePage(HWND form) {
    HWND tabs = Make(form, WC_TABCONTROLA, "", WS_CLIPSIBLINGS, 4, 4, 884, 460);
    const char* captions[] = {" Welcome ", " AutoPlace ", " Poker Room ", "Common Settings", " TOI "};
    for (int i = 0; i < 5; ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(captions[i]);
        SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
    HWND sheet = Make(tabs, "KovaBarePageSheet", "", WS_CLIPCHILDREN, 4, 24, 876, 432);
    for (int i = 0; i < 2; ++i) {
        HWND list = Make(sheet, "LISTBOX", "", LBS_NOTIFY | WS_VSCROLL, 6 + 160 * i, 6, 150, 120, WS_EX_CLIENTEDGE);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Demo"));
    }
    const char* buttons[] = {"Create New Config", "Save Config", "Delete Config", "Add New Group", "Delete Group"};
    for (int i = 0; i < 5; ++i) Make(sheet, "BUTTON", buttons[i], BS_PUSHBUTTON, 6 + 160 * (i / 3), 132 + 26 * (i % 3), 150, 23);
    for (int i = 0; i < 3; ++i) Make(sheet, "BUTTON", "Start", BS_PUSHBUTTON, 6 + 104 * i, 220, 100, 27);
    Make(sheet, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 6, 256, 60, 181);
    Make(sheet, "BUTTON", "TOI Settings", BS_PUSHBUTTON, 6, 290, 150, 23);
    HWND outer = Make(sheet, "BUTTON", "Config: ", BS_GROUPBOX, 330, 2, 540, 424);
    HWND group = Make(outer, "BUTTON", "Group: ", BS_GROUPBOX, 6, 16, 528, 402);
    Make(group, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 84, 16, 136, 181);
    Make(group, "COMBOBOX", "", CBS_DROPDOWN | WS_VSCROLL, 270, 16, 250, 181);
    Make(group, "COMBOBOX", "", CBS_DROPDOWN | WS_VSCROLL, 80, 42, 404, 181);
    Make(group, "BUTTON", "...", BS_PUSHBUTTON, 488, 41, 32, 23);
    const char* options[] = {"Auto Place",    "Auto Sort", "Auto Shift",    "Auto Size",     "Auto Activate",
                             "Shared Slot", "Mouse Activate", "TOI Style", "Activate Size", "Allow Change"};
    for (int i = 0; i < 10; ++i)
        Make(group, "BUTTON", options[i], BS_AUTOCHECKBOX, 6 + 102 * (i % 5), 70 + 20 * (i / 5), 100, 17);
    Make(group, "COMBOBOX", "", CBS_DROPDOWN | WS_VSCROLL, 80, 112, 100, 181);
    Make(group, "EDIT", "", ES_AUTOHSCROLL, 184, 112, 40, 21, WS_EX_CLIENTEDGE);
    Make(group, "EDIT", "", ES_AUTOHSCROLL, 228, 112, 40, 21, WS_EX_CLIENTEDGE);
    Make(group, "COMBOBOX", "", CBS_DROPDOWN | WS_VSCROLL, 360, 112, 72, 181);
    Make(group, "EDIT", "", ES_AUTOHSCROLL, 436, 112, 40, 21, WS_EX_CLIENTEDGE);
    Make(group, "EDIT", "", ES_AUTOHSCROLL, 480, 112, 40, 21, WS_EX_CLIENTEDGE);
    const char* slotButtons[] = {"Add Slot", "Delete Slot", "Calc Activate", "Grabber"};
    for (int i = 0; i < 4; ++i) Make(group, "BUTTON", slotButtons[i], BS_PUSHBUTTON, 6 + 104 * i, 140, 80, 23);
    HWND box = Make(group, "KovaBarePageSheet", "", WS_VSCROLL | WS_CLIPCHILDREN, 6, 168, 512, 226, WS_EX_CLIENTEDGE);
    const char* tile[] = {"3", "3", "10", "40", "40"};
    for (int i = 0; i < 5; ++i) Make(box, "EDIT", tile[i], ES_AUTOHSCROLL, 8 + 34 * i, 8, 30, 21, WS_EX_CLIENTEDGE);
    Make(box, "BUTTON", "Tile", BS_PUSHBUTTON, 200, 8, 70, 23);
    Make(box, "BUTTON", "Cascade", BS_PUSHBUTTON, 280, 8, 70, 23);
    for (int row = 0; row < 4; ++row) {
        const int top = 40 + 20 * row;
        Make(box, "STATIC", "Slot", SS_NOTIFY, 8, top, 41, 17);
        for (int k = 0; k < 8; ++k)
            Make(box, "EDIT", "500", ES_AUTOHSCROLL, 60 + 40 * k + (k > 3 ? 10 : 0), top, 33, 17, WS_EX_CLIENTEDGE);
    }
    Make(form, "EDIT", "", ES_MULTILINE | ES_READONLY | WS_VSCROLL, 4, 470, 884, 130, WS_EX_CLIENTEDGE);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    g_instance = instance;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PageProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "KovaBarePage";
    if (!RegisterClassExA(&wc)) return 1;
    wc.lpszClassName = "KovaBarePageSheet";
    wc.lpfnWndProc = DefWindowProcA;
    if (!RegisterClassExA(&wc)) return 1;
    g_font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0, "MS Sans Serif");
    HWND wnd = CreateWindowExA(0, "KovaBarePage", "Bare page", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                               100, 100, 900, 640, nullptr, nullptr, instance, nullptr);
    if (!wnd) return 1;
    MakePage(wnd);
    ShowWindow(wnd, show);
    UpdateWindow(wnd);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
