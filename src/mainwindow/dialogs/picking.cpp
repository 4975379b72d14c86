#include "mainwindow/dialogs/picking.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "mainwindow/dialogs/toolforms.h"
#include "mainwindow/mainform/main.h"
#include "skin/core/glow.h"

namespace kova::mainwindow {

HWND PickableWindowAt(POINT screen) {
    HWND under = WindowFromPoint(screen);
    HWND root = under ? GetAncestor(under, GA_ROOT) : nullptr;
    // The skin's own windows lie over the forms they belong to: a press on
    // one is a press on its form.
    for (int depth = 0; root && depth < 8; ++depth) {
        TWinControl* own = TWinControl::FindControl(root);
        if (!own || own->Tag() != skin::kSkinOwnWindowTag) return root;
        root = GetWindow(root, GW_OWNER);
    }
    return nullptr;
}

void EndPicksAt(POINT screen) {
    if (TGrabberForm && TGrabberForm->Picking) TGrabberForm->EndGrabberPick(screen);
    if (WindowCapture && WindowCapture->Picking) WindowCapture->EndWindowPick(screen);
}

void CancelPicks() {
    if (TGrabberForm && TGrabberForm->Picking) TGrabberForm->StopPicking();
    if (WindowCapture && WindowCapture->Picking) WindowCapture->StopPicking();
}

namespace {

// The low-level hooks that take a pick's press and release, or the Escape
// that ends it and the key's release. Their state is shared between the
// GUI thread (arming and disarming) and the hooks' thread (taking input),
// under one lock; the hooks' thread decides itself when it ends, so that a
// pick begun again meanwhile never finds it gone half way.
class TPickHook {
public:
    // Takes the next press (or Escape) for `notify`; true once the hooks run.
    bool Arm(HWND notify) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            armed_ = true;
            notify_ = notify;
            if (running_) return true;
        }
        return Start();
    }
    // The next press passes; the hooks end once a release they wait for came.
    void Disarm() {
        std::lock_guard<std::mutex> hold(lock_);
        armed_ = false;
        if (running_) PostThreadMessageA(threadId_, kCheck, 0, 0);
    }
    void Stop() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            armed_ = false;
            releasePending_ = false;
            keyReleasePending_ = false;
            if (running_) PostThreadMessageA(threadId_, kCheck, 0, 0);
        }
        if (thread_) {
            WaitForSingleObject(thread_, 5000);
            CloseHandle(thread_);
            thread_ = nullptr;
        }
    }
    bool Armed() {
        std::lock_guard<std::mutex> hold(lock_);
        return armed_ && running_;
    }
    void PassInjected(bool pass) { passInjected_ = pass; }

    // Never destroyed: the hook's thread may still take input while the
    // program's statics go at its end.
    static TPickHook& Instance() {
        static TPickHook* hook = new TPickHook;
        return *hook;
    }

private:
    // Asks the hook's thread whether it is still needed.
    static constexpr UINT kCheck = WM_APP + 1;

    bool Start() {
        // A thread that ended (or is ending) is let go: it touches nothing
        // once it has said it does not run.
        if (thread_) CloseHandle(thread_);
        std::unique_lock<std::mutex> hold(lock_);
        ready_ = false;
        thread_ = CreateThread(nullptr, 0, &TPickHook::Run, this, 0, nullptr);
        if (!thread_) return false;
        started_.wait(hold, [this] { return ready_; });
        return running_;
    }

    static DWORD WINAPI Run(LPVOID self) {
        auto* me = static_cast<TPickHook*>(self);
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue, before anyone posts to it
        HMODULE module = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&TPickHook::Take), &module);
        HHOOK hook = SetWindowsHookExA(WH_MOUSE_LL, &TPickHook::Take, module, 0);
        HHOOK keys = hook ? SetWindowsHookExA(WH_KEYBOARD_LL, &TPickHook::TakeKey, module, 0) : nullptr;
        if (hook && !keys) {
            UnhookWindowsHookEx(hook);
            hook = nullptr;
        }
        {
            std::lock_guard<std::mutex> hold(me->lock_);
            me->running_ = hook != nullptr;
            me->threadId_ = GetCurrentThreadId();
            me->ready_ = true;
        }
        me->started_.notify_all();
        if (!hook) return 0;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            if (msg.message != kCheck) continue;
            std::lock_guard<std::mutex> hold(me->lock_);
            if (!me->armed_ && !me->releasePending_ && !me->keyReleasePending_) {
                me->running_ = false;
                break;
            }
        }
        UnhookWindowsHookEx(keys);
        UnhookWindowsHookEx(hook);
        return 0;
    }

    static LRESULT CALLBACK TakeKey(int code, WPARAM message, LPARAM info) {
        const auto* k = code == HC_ACTION ? reinterpret_cast<const KBDLLHOOKSTRUCT*>(info) : nullptr;
        if (k && k->vkCode == VK_ESCAPE) {
            TPickHook& me = Instance();
            const bool programs = (k->flags & LLKHF_INJECTED) != 0 && me.passInjected_;
            const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
            std::lock_guard<std::mutex> hold(me.lock_);
            if (!programs && down && me.armed_) {
                me.armed_ = false;
                me.keyReleasePending_ = true;
                PostMessageA(me.notify_, PickEscapeMessage, 0, 0);
                return 1;
            }
            // The key's repeats and its release, as the press's release.
            if (me.keyReleasePending_) {
                if (!down) {
                    me.keyReleasePending_ = false;
                    if (!me.armed_) PostThreadMessageA(GetCurrentThreadId(), kCheck, 0, 0);
                }
                return 1;
            }
        }
        return CallNextHookEx(nullptr, code, message, info);
    }

    static LRESULT CALLBACK Take(int code, WPARAM message, LPARAM info) {
        if (code == HC_ACTION && (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)) {
            TPickHook& me = Instance();
            const auto* m = reinterpret_cast<const MSLLHOOKSTRUCT*>(info);
            const bool programs = (m->flags & LLMHF_INJECTED) != 0 && me.passInjected_;
            std::lock_guard<std::mutex> hold(me.lock_);
            if (!programs && message == WM_LBUTTONDOWN && me.armed_) {
                // One press a pick: the next passes unless a pick arms again.
                me.armed_ = false;
                me.releasePending_ = true;
                PostMessageA(me.notify_, PickPressMessage, 0,
                             MAKELPARAM(static_cast<WORD>(m->pt.x), static_cast<WORD>(m->pt.y)));
                return 1;
            }
            // The release of the press taken, whoever made it (a press and
            // a release of the button alternate).
            if (message == WM_LBUTTONUP && me.releasePending_) {
                me.releasePending_ = false;
                if (!me.armed_) PostThreadMessageA(GetCurrentThreadId(), kCheck, 0, 0);
                return 1;
            }
        }
        return CallNextHookEx(nullptr, code, message, info);
    }

    std::mutex lock_;
    std::condition_variable started_;
    bool ready_ = false;
    bool running_ = false;
    bool armed_ = false;
    bool releasePending_ = false;
    bool keyReleasePending_ = false;
    HWND notify_ = nullptr;
    DWORD threadId_ = 0;
    HANDLE thread_ = nullptr;  // the GUI thread's alone
    std::atomic<bool> passInjected_{false};
};

}  // namespace

void PickingChanged() {
    const bool picking = (TGrabberForm && TGrabberForm->Picking) || (WindowCapture && WindowCapture->Picking);
    const HWND notify = KOVAForm1 && KOVAForm1->HandleAllocated() ? KOVAForm1->Handle() : nullptr;
    if (picking && notify)
        TPickHook::Instance().Arm(notify);
    else
        TPickHook::Instance().Disarm();
}

bool PickPressTaken() { return TPickHook::Instance().Armed(); }

void PassProgramInput(int flag) { TPickHook::Instance().PassInjected(flag != 0); }

void StopPickHook() { TPickHook::Instance().Stop(); }

}  // namespace kova::mainwindow
