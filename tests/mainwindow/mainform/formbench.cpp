#include "mainwindow/mainform/formbench.h"

#include <windows.h>

#include <vector>

#include "framework/dialogs.h"
#include "skin/core/skinstate.h"

namespace kova::bench {

namespace {

BOOL CALLBACK CollectOurWindow(HWND w, LPARAM p) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == GetCurrentProcessId() && IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
}

}  // namespace

void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

void Settle() {
    for (;;) {
        Pump();
        std::vector<HWND> windows;
        EnumWindows(CollectOurWindow, reinterpret_cast<LPARAM>(&windows));
        for (HWND w : windows) RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
        if (skin::SkinState.SkinChanging == 0 && skin::SkinState.FormAnimating == 0 &&
            !skin::SkinState.SkinChangeAnimating)
            break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    Pump();
}

TMainFormBench::TMainFormBench() {
    // The first run's "no config" box and any other would wait for a user.
    SetDialogResponder([](const TDialogRequest&) {
        TDialogAnswer a;
        a.result = mrOk;
        return a;
    });
}

TMainFormBench::~TMainFormBench() {
    Close();
    SetDialogResponder(nullptr);
}

mainwindow::TKOVAForm1* TMainFormBench::Open(bool skinned) {
    Close();
    form_ = test::OpenMainForm(skinned);
    SetForegroundWindow(form_->Handle());
    Settle();
    return form_;
}

void TMainFormBench::Close() {
    if (!form_) return;
    form_->Free();
    form_ = nullptr;
    Pump();
}

}  // namespace kova::bench
