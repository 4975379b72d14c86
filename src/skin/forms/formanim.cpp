#include "skin/forms/formanim.h"

#include <commctrl.h>
#include <dwmapi.h>
#include <windowsx.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/handles.h"
#include "skin/core/animations.h"
#include "skin/core/glow.h"
#include "skin/core/portable/animframes.h"
#include "skin/core/portable/taskbarrecords.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinservices.h"
#include "skin/core/skinstate.h"
#include "skin/core/sysentries.h"

namespace kova::skin {

namespace {

constexpr std::uint32_t kFrameInterval = 12;

TsSkinManager* ManagerOf(TsSkinProviderBase& p) { return p.SkinData ? p.SkinData->GetSkinManager() : nullptr; }

bool Topmost(HWND wnd) { return (GetWindowLongPtrA(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

HWND BorderWindowOf(TsSkinProviderBase& p) {
    TacBorderForm* b = p.BorderForm;
    return b && b->AForm && b->AForm->HandleAllocated() ? b->AForm->Handle() : nullptr;
}

// The small window a fading button shows in: never activated, the mouse
// going through it, out of the task bar, layered.
class TacButtonFadeWindow : public TForm {
    KOVA_CLASS(TacButtonFadeWindow, TForm)
public:
    explicit TacButtonFadeWindow(bool topmost) : TForm(nullptr), topmost_(topmost) {
        SetTag(kSkinOwnWindowTag);
        SetBorderStyle(bsNone);
        OnPaint = [](TObject*) {};
    }

protected:
    void CreateParams(TCreateParams& p) override {
        TForm::CreateParams(p);
        p.Style = WS_POPUP;
        p.ExStyle |= WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW;
        if (topmost_) p.ExStyle |= WS_EX_TOPMOST;
    }
    // The mouse goes through to the button beneath (a transparent style
    // alone is not enough for every system).
    void WndProc(TMessage& m) override {
        if (m.Msg == WM_NCHITTEST) {
            m.Result = HTTRANSPARENT;
            return;
        }
        TForm::WndProc(m);
    }

private:
    bool topmost_;
};

}  // namespace

// ---------------------------------------------------- title-button fades

TacSBAnimation::TacSBAnimation(TacFadeOwner& owner, const RECT& rect)
    : TacThreadedTimer(nullptr, true), owner_(owner), rect_(rect) {
    SetInterval(kFrameInterval);
}

TacSBAnimation::~TacSBAnimation() {
    SetEnabled(false);
    FreeWindow();
}

void TacSBAnimation::FreeWindow() {
    if (AForm) std::exchange(AForm, nullptr)->Free();
}

void TacSBAnimation::Render() {
    const RECT& r = rect_;
    const int w = r.right - r.left, h = r.bottom - r.top;
    Bmp = std::make_unique<TBitmap>(std::max(w, 1), std::max(h, 1));
    TsCommonData* data = owner_.FadeSkinData();
    if (!data || !data->CacheBmp) return;
    // The button as the painter left it in the cache, in its new state.
    const Bitmap32& cache = data->CacheBmp->Pixels();
    Bitmap32& out = Bmp->Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int cx = r.left + x, cy = r.top + y;
            if (cx < 0 || cy < 0 || cx >= cache.Width() || cy >= cache.Height()) continue;
            out.At(x, y) = cache.At(cx, cy);
        }
    if (owner_.FadeOpaque()) MakeOpaque(out);
}

void TacSBAnimation::ShowFrame(std::uint8_t alpha) {
    const HWND owner = owner_.FadeButtonWindow();
    if (!owner) return;
    if (!Bmp) Render();
    if (!AForm) {
        AForm = new TacButtonFadeWindow(owner_.FadeStaysOnTop());
        AForm->AfterConstruction();
        AForm->HandleNeeded();
    }
    RECT origin;
    GetWindowRect(owner, &origin);
    const POINT at{origin.left + rect_.left, origin.top + rect_.top};
    HWND after = Topmost(owner) ? HWND_TOPMOST : GetWindow(owner, GW_HWNDPREV);
    if (!after || after == AForm->Handle()) after = HWND_TOP;
    SetWindowPos(AForm->Handle(), after, at.x, at.y, Bmp->Width(), Bmp->Height(),
                 SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
    UpdateLayeredBitmap(AForm->Handle(), Bmp.get(), alpha, &at);
    ShowWindow(AForm->Handle(), SW_SHOWNOACTIVATE);
}

bool TacSBAnimation::CursorOverButton() const {
    const HWND owner = owner_.FadeButtonWindow();
    if (!owner) return false;
    POINT pt;
    GetCursorPos(&pt);
    RECT origin;
    GetWindowRect(owner, &origin);
    pt.x -= origin.left;
    pt.y -= origin.top;
    return PtInRect(&rect_, pt) != FALSE;
}

void TacSBAnimation::SetState(int newState, bool fadeIn) {
    if (newState == State) return;
    State = newState;
    if (newState == 0) {
        FadeIn = false;
        --Step;
        ShowFrame(FadeStepAlpha(Step, Steps));
        if (Steps > 1) SetEnabled(true);
        return;
    }
    // Pressed: the picture is made anew in the window that shows already.
    // The window lies under the mouse: one made anew there would take the
    // press's place on the display, and the release that ends the click
    // would be lost with the window that went (so under Wine).
    if (newState == 2) Bmp.reset();
    Step = 1;
    FadeIn = fadeIn;
    ShowFrame(FadeStepAlpha(Step, Steps));
    Step = 2;
    if (Steps > 1) SetEnabled(true);
}

void TacSBAnimation::Retarget(int newState, int steps, bool fadeIn) {
    if (fadeIn) State = newState;
    Steps = steps;
    FadeIn = fadeIn;
    SetEnabled(true);
    if (newState == 2) {
        Step = Steps;
        // The window stays (see SetState): only its picture is new.
        Bmp.reset();
        Render();
    }
}

void TacSBAnimation::DoTimer() {
    if (FadeIn) {
        if (Step < Steps) {
            ShowFrame(FadeStepAlpha(Step, Steps));
            ++Step;
            return;
        }
        if (Steps != -1) {
            // The top: from here on only the mouse is watched.
            Step = Steps;
            Steps = -1;
            ShowFrame(255);
            return;
        }
        // A held button keeps its look until it is released (the press
        // holds the mouse capture and ends itself).
        if (State == 2 || owner_.FadeButtonHeld()) return;
        if (!CursorOverButton()) {
            SetEnabled(false);
            if (const HWND wnd = owner_.FadeOwnerWindow()) PostMessageA(wnd, WM_MOUSELEAVE, 0, 0);
        }
        return;
    }
    if (Step >= 1) {
        ShowFrame(FadeStepAlpha(Step, Steps));
        --Step;
        return;
    }
    State = -1;
    SetEnabled(false);
    FreeWindow();
    Bmp.reset();
}

void AnimateTitleButton(TacFadeOwner& owner, std::unique_ptr<TObject>& slot, const RECT& rect, int newState, int steps,
                        bool fadeIn) {
    auto* anim = dynamic_cast<TacSBAnimation*>(slot.get());
    if (!anim) {
        // Nothing shows that could fade out.
        if (newState == 0) return;
        auto made = std::make_unique<TacSBAnimation>(owner, rect);
        anim = made.get();
        slot = std::move(made);
        anim->Steps = steps;
        anim->SetState(newState, true);
        return;
    }
    anim->Retarget(newState, steps, fadeIn);
}

// ----------------------------------------------------- translucent move

TacMoveTimer::TacMoveTimer(TsSkinProviderBase& provider) : TacThreadedTimer(nullptr, true), provider_(provider) {
    SetInterval(kFrameInterval);
}

namespace {

// The window's own transparency as a layered window at one alpha.
void SetLayeredAlpha(HWND wnd, std::uint8_t alpha) {
    if (SetLayeredWindowAttributesFn set = SystemEntries().SetLayeredWindowAttributes) set(wnd, 0, alpha, LWA_ALPHA);
}

void MakeLayered(HWND wnd) {
    const LONG_PTR ex = GetWindowLongPtrA(wnd, GWL_EXSTYLE);
    if (!(ex & WS_EX_LAYERED)) SetWindowLongPtrA(wnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
}

}  // namespace

void TacMoveTimer::DoTimer() {
    TacBorderForm* border = provider_.BorderForm;
    const HWND wnd = BorderWindowOf(provider_);
    if (border && wnd && provider_.SkinData && provider_.SkinData->CacheBmp) {
        UpdateLayeredBitmap(wnd, provider_.SkinData->CacheBmp.get(), CurrentAlpha, nullptr);
    } else if (!border && provider_.Form && provider_.Form->HandleAllocated()) {
        // Without a border window the form itself fades.
        MakeLayered(provider_.Form->Handle());
        SetLayeredAlpha(provider_.Form->Handle(), CurrentAlpha);
    }
    if (CurrentAlpha > BlendValue) CurrentAlpha = ClampAlpha(std::max<int>(CurrentAlpha - AlphaStep, BlendValue));
}

bool BlendOnMovingWanted(TsSkinProviderBase& p) {
    TsSkinManager* manager = ManagerOf(p);
    if (!manager || !p.Form || !p.Form->HandleAllocated() || SkinShuttingDown) return false;
    const HWND wnd = p.Form->Handle();
    const TacBlendOnMoving& blend = manager->Model().AnimEffects.BlendOnMoving;
    if (!blend.Active || IsZoomed(wnd) || IsIconic(wnd) || p.Form->FormStyle() == fsMDIChild) return false;
    // Without a border window the form itself fades: only toward a blend
    // value it allows.
    if (!p.BorderForm) return blend.BlendValue < 255 && p.AllowBlendOnMoving;
    return !DwmCompositionEnabled() || (blend.BlendValue < 255 && p.AllowBlendOnMoving);
}

namespace {

std::unique_ptr<TBitmap> WholeFormImage(TsSkinProviderBase& p) {
    if (!p.SkinData->CacheBmp) return nullptr;
    return p.MakeFormImage();
}

// Invisible but there: layered at alpha 0.
void MakeInvisible(HWND wnd) {
    SetWindowLongPtrA(wnd, GWL_EXSTYLE, GetWindowLongPtrA(wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    if (SetLayeredWindowAttributesFn set = SystemEntries().SetLayeredWindowAttributes) set(wnd, 0, 0, LWA_ALPHA);
}

// Blur behind the window switched off (nothing where there is no
// composition).
void DisableBlurBehind(HWND wnd) {
    DWM_BLURBEHIND blur{};
    blur.dwFlags = DWM_BB_ENABLE;
    blur.fEnable = FALSE;
    DwmEnableBlurBehindWindowCall(wnd, &blur);
}

void DropLayered(HWND wnd) {
    SetWindowLongPtrA(wnd, GWL_EXSTYLE, GetWindowLongPtrA(wnd, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
}

// A window over the form showing its picture as it is now, while the form
// changes in a way that would flash (becoming layered, or not): the caller
// frees it.
TForm* CoverWithPicture(TsSkinProviderBase& p) {
    const HWND wnd = p.Form->Handle();
    std::unique_ptr<TBitmap> picture = p.MakeFormImage();
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return nullptr;
    TForm* cover = CreateWindowSnapshotForm(wnd);
    RECT r{};
    GetWindowRect(wnd, &r);
    const POINT at{r.left, r.top};
    UpdateLayeredBitmap(cover->Handle(), picture.get(), 255, &at);
    ShowWindow(cover->Handle(), SW_SHOWNOACTIVATE);
    return cover;
}

// The end of a move of a form without a border window: opaque again where
// it was dropped.
void EndFormBlendOnMoving(TsSkinProviderBase& p, TacMoveTimer& timer) {
    const HWND wnd = p.Form->Handle();
    if (!p.Form->AlphaBlend()) {
        TForm* cover = CoverWithPicture(p);
        DropLayered(wnd);
        UpdateWindow(wnd);
        timer.SetEnabled(false);
        RedrawWindow(wnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        if (cover) cover->Free();
    } else {
        timer.SetEnabled(false);
        SetLayeredAlpha(wnd, ClampAlpha(p.Form->AlphaBlendValue()));
    }
    p.FormState &= ~kStateTranslucentMove;
}

void EndBlendOnMoving(TsSkinProviderBase& p, TacMoveTimer& timer) {
    TacBorderForm* border = p.BorderForm;
    const HWND wnd = p.Form->Handle();
    if (!border) {
        EndFormBlendOnMoving(p, timer);
        return;
    }
    const HWND bw = BorderWindowOf(p);
    timer.SetEnabled(false);
    if (bw && p.SkinData->CacheBmp) UpdateLayeredBitmap(bw, p.SkinData->CacheBmp.get(), 0, nullptr);
    if (bw) {
        RECT r;
        GetWindowRect(bw, &r);
        SetWindowPos(wnd, nullptr, r.left + border->LeftOffset(), r.top + border->PlacedTopOffset(), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
    }
    p.FormState &= ~kStateTranslucentMove;
    DropLayered(wnd);
    p.SkinData->BGChanged = true;
    RedrawWindow(wnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    border->Updating = false;
    border->UpdateBorderWindow(true, 255);
}

}  // namespace

bool StartBlendOnMoving(TsSkinProviderBase& p) {
    if ((p.FormState & kStateTranslucentMove) || !BlendOnMovingWanted(p)) return false;
    TacBorderForm* border = p.BorderForm;
    const HWND bw = BorderWindowOf(p);
    if (border && !bw) return false;
    TsSkinManager* manager = ManagerOf(p);
    const TacBlendOnMoving& blend = manager->Model().AnimEffects.BlendOnMoving;
    const HWND wnd = p.Form->Handle();
    p.AnimTimer.reset();
    auto timer = std::make_unique<TacMoveTimer>(p);
    TacMoveTimer& t = *timer;
    p.AnimTimer = std::move(timer);
    t.CurrentAlpha = p.Form->AlphaBlend() ? ClampAlpha(p.Form->AlphaBlendValue()) : 255;
    t.BlendValue = p.AllowBlendOnMoving ? ClampAlpha(blend.BlendValue) : 255;
    t.AlphaStep = MoveAlphaStep(t.BlendValue, blend.Time);
    if (!border) {
        // The form itself becomes layered (under a picture of itself, so
        // that nothing flashes), fades while the system moves it, and is
        // opaque again where it is dropped.
        p.FormState |= kStateTranslucentMove;
        if (!p.Form->AlphaBlend()) {
            TForm* cover = CoverWithPicture(p);
            MakeLayered(wnd);
            SetLayeredAlpha(wnd, 255);
            RedrawWindow(wnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
            if (cover) cover->Free();
        }
        t.SetEnabled(true);
        SendMessageA(wnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
        if (!IsWindow(wnd)) return true;
        EndBlendOnMoving(p, t);
        t.CurrentAlpha = 255;
        p.AnimTimer.reset();
        return true;
    }
    // The border window carries the whole form from here on.
    border->UpdateBorderWindow(false, 255);
    p.FormState |= kStateTranslucentMove;
    p.PaintNonClientCache();
    // The cache holds the form's whole picture, its client area too.
    if (std::unique_ptr<TBitmap> whole = WholeFormImage(p);
        whole && p.SkinData->CacheBmp && whole->Width() == p.SkinData->CacheBmp->Width() &&
        whole->Height() == p.SkinData->CacheBmp->Height())
        CopyPixels(whole->Pixels(), p.SkinData->CacheBmp->Pixels());
    border->Updating = true;
    SetWindowRgn(bw, nullptr, FALSE);
    UpdateLayeredBitmap(bw, p.SkinData->CacheBmp.get(), 255, nullptr);
    SetWindowPos(bw, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
    // The form itself becomes invisible meanwhile.
    MakeInvisible(wnd);
    t.SetEnabled(true);
    border->MovePos = POINT{-1, -1};
    // The border window runs the system's move loop.
    SendMessageA(bw, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    if (border->MovePos.x != -1 && border->MovePos.y != -1 && border->MovePos.y < 0 &&
        LOBYTE(LOWORD(GetVersion())) >= 6) {
        SetWindowPos(bw, nullptr, border->MovePos.x, border->MovePos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(bw, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
    EndBlendOnMoving(p, t);
    p.AnimTimer.reset();
    return true;
}

// -------------------------------------------------- minimise and restore

TacMinTimer::TacMinTimer(TsSkinProviderBase& provider) : TacThreadedTimer(nullptr, true), provider_(provider) {
    SetInterval(15);
}

TacMinTimer::~TacMinTimer() {
    SetEnabled(false);
    if (Snapshot) std::exchange(Snapshot, nullptr)->Free();
}

void TacMinTimer::Init() {
    TsSkinProviderBase& p = provider_;
    TsSkinManager* manager = ManagerOf(p);
    const int time = manager ? manager->Model().AnimEffects.Minimizing.Time : 200;
    SetInterval(15);
    MaxAlpha = p.Form->AlphaBlend() ? ClampAlpha(p.Form->AlphaBlendValue()) : 255;
    StepCount = std::max(time / 15, 1);
    if (!Initialised) CurrentAlpha = MaxAlpha;
    Initialised = true;
    AnimWnd = BorderWindowOf(p);
    GetWindowRect(AnimWnd ? AnimWnd : p.Form->Handle(), &StartRect);
    if (!AnimWnd) {
        // A window of the timer's own over the form, without a region,
        // shows the frames.
        if (!Snapshot) Snapshot = CreateWindowSnapshotForm(p.Form->Handle());
        SetWindowRgn(Snapshot->Handle(), nullptr, FALSE);
        AnimWnd = Snapshot->Handle();
    }
    AimAtTarget();
    // At least one alpha value a step: the animation always ends.
    AlphaStep = std::max(static_cast<double>(MaxAlpha) / std::max(1, StepCount - 1), 1.0);
    Left = StartRect.left;
    Top = StartRect.top;
    Right = StartRect.right;
    Bottom = StartRect.bottom;
    FrameBmp = std::make_unique<TBitmap>(std::max<int>(StartRect.right - StartRect.left, 1),
                                         std::max<int>(StartRect.bottom - StartRect.top, 1));
}

void TacMinTimer::AimAtTarget() {
    TargetRect = GetMinimizeTarget(StartRect, provider_.Form->Handle());
    const double scx = (StartRect.left + StartRect.right) / 2.0, scy = (StartRect.top + StartRect.bottom) / 2.0;
    const double tcx = (TargetRect.left + TargetRect.right) / 2.0, tcy = (TargetRect.top + TargetRect.bottom) / 2.0;
    DX = (tcx - scx) / StepCount;
    DY = (tcy - scy) / StepCount;
    DW = ((StartRect.right - StartRect.left) - (TargetRect.right - TargetRect.left)) / (2.0 * StepCount);
    DH = ((StartRect.bottom - StartRect.top) - (TargetRect.bottom - TargetRect.top)) / (2.0 * StepCount);
}

void TacMinTimer::Retarget() {
    TsSkinProviderBase& p = provider_;
    if (!Initialised || Enabled() || !p.Form || !p.Form->HandleAllocated()) return;
    AimAtTarget();
    if (!Restoring) return;
    // Minimised: the picture lies where the last step took it, at the
    // target; the restore grows it back from there.
    const long step = std::max(1L, std::lround(AlphaStep));
    const int steps = static_cast<int>((MaxAlpha + step - 1) / step);
    Left = StartRect.left + steps * (DX + DW);
    Right = StartRect.right + steps * (DX - DW);
    Top = StartRect.top + steps * (DY + DH);
    Bottom = StartRect.bottom + steps * (DY - DH);
}

void TacMinTimer::DoTimer() {
    if (busy_) return;
    busy_ = true;
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{busy_};
    Frame();
}

void TacMinTimer::Frame() {
    TsSkinProviderBase& p = provider_;
    if (p.FormState & kStateRestoring)
        Restoring = true;
    else if (p.FormState & kStateMinimizing)
        Restoring = false;
    if (!AnimWnd || !IsWindow(AnimWnd) || !p.Form || !p.Form->HandleAllocated()) return;
    TacBorderForm* border = p.BorderForm;
    if (border) border->Updating = true;
    const HWND form = p.Form->Handle();
    if (!Restoring) {
        Left += DX + DW;
        Right += DX - DW;
        Top += DY + DH;
        Bottom += DY - DH;
        CurrentAlpha = std::max(CurrentAlpha - static_cast<int>(std::lround(AlphaStep)), 0);
        if (CurrentAlpha == 0) {
            SetEnabled(false);
            p.HotButton = 0;
            p.FormState &= ~kStateMinimizing;
            DropLayered(form);
            if (border) {
                if (TForm* window = border->ReleaseWindow()) window->Free();
                border->Updating = false;
            } else if (Snapshot && Snapshot->HandleAllocated()) {
                // Kept for the restore: cleared, and hidden.
                FrameBmp->Pixels().Fill(0);
                UpdateLayeredBitmap(Snapshot->Handle(), FrameBmp.get(), 0, nullptr);
                ShowWindow(Snapshot->Handle(), SW_HIDE);
            }
            AnimWnd = nullptr;
            Restoring = true;
            p.InAnimation = 0;
            return;
        }
    } else {
        Left -= DX + DW;
        Right -= DX - DW;
        Top -= DY + DH;
        Bottom -= DY - DH;
        SetWindowRgn(AnimWnd, nullptr, FALSE);
        CurrentAlpha = std::min(CurrentAlpha + static_cast<int>(std::lround(AlphaStep)), MaxAlpha);
        if (CurrentAlpha >= MaxAlpha) {
            SetEnabled(false);
            // The system's own minimise animation stays out of it.
            ANIMATIONINFO info{sizeof info, 0};
            SystemParametersInfoA(SPI_GETANIMATION, sizeof info, &info, 0);
            const int old = info.iMinAnimate;
            info.iMinAnimate = 0;
            if (old) SystemParametersInfoA(SPI_SETANIMATION, sizeof info, &info, 0);
            ShowWindow(form, IsZoomed(form) ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
            if (old) {
                info.iMinAnimate = old;
                SystemParametersInfoA(SPI_SETANIMATION, sizeof info, &info, 0);
            }
            DropLayered(form);
            if (p.Form->AlphaBlend()) p.Form->SetAlphaBlendValue(MaxAlpha);
            p.InAnimation = 0;
            p.FormState &= ~kStateRestoring;
            Restoring = false;
            if (!border && DwmCompositionEnabled() && p.Form->Menu()) p.SkinData->BGChanged = true;
            RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            if (border) {
                border->Updating = false;
                p.SkinData->BGChanged = true;
                border->UpdateBorderWindow(true, 255);
            } else if (Snapshot) {
                // The form shows in front of it now: it goes.
                if (Snapshot->HandleAllocated())
                    SetWindowPos(Snapshot->Handle(), form, 0, 0, 0, 0,
                                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
                std::exchange(Snapshot, nullptr)->Free();
                AnimWnd = nullptr;
            }
            // Back on the screen, the form is the one the user works in
            // again: it takes the focus (shown without activation above,
            // so that no frame was painted before its picture had grown).
            if (IsWindowVisible(form) && IsWindowEnabled(form)) SetFocus(form);
            // The application hears of its restore once the form is back
            // (the skin's restore takes the place of the system's).
            if (TApplication* app = Application(); app && app->OnRestore) app->OnRestore(app);
            return;
        }
    }
    const int w = static_cast<int>(std::lround(Right - Left)), h = static_cast<int>(std::lround(Bottom - Top));
    if (w < 1 || h < 1 || !FormImage) return;
    FrameBmp->SetSize(w, h);
    FrameBmp->Pixels().Fill(0);
    StretchPixels(FormImage->Pixels(), FrameBmp->Pixels(), 0, 0, w, h);
    const POINT at{static_cast<int>(std::lround(Left)), static_cast<int>(std::lround(Top))};
    UpdateLayeredBitmap(AnimWnd, FrameBmp.get(), ClampAlpha(CurrentAlpha), &at);
    if (HWND tray = FindWindowA("Shell_TrayWnd", nullptr))
        SetWindowPos(AnimWnd, tray, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER |
                         SWP_NOSENDCHANGING);
}

bool StartMinimizingAnimation(TsSkinProviderBase& p) {
    TsSkinManager* manager = ManagerOf(p);
    TCustomForm* form = p.Form;
    if (!manager || !manager->Model().AnimEffects.Minimizing.Active || !form || !form->HandleAllocated()) return false;
    p.FreeButtonCaches();
    // The session ends: the form goes at once.
    if (SkinShuttingDown) return false;
    if (p.FormState & kStateMinimizing) return false;
    TacBorderForm* border = p.BorderForm;
    p.FormState |= kStateMinimizing;
    p.InAnimation = 1;
    auto* timer = dynamic_cast<TacMinTimer*>(p.AnimTimer.get());
    if (!timer) {
        p.AnimTimer.reset();
        auto made = std::make_unique<TacMinTimer>(p);
        timer = made.get();
        p.AnimTimer = std::move(made);
    }
    p.FormState &= ~kStateRestoring;
    if (timer->CurrentAlpha < timer->MaxAlpha && timer->Initialised) {
        timer->SetEnabled(true);
        return true;
    }
    if (border) {
        border->UpdateBorderWindow(false, 255);
        p.PaintNonClientCache();
        timer->FormImage = WholeFormImage(p);
        timer->Init();
        border->Updating = true;
        if (const HWND bw = BorderWindowOf(p)) {
            // The picture fades over the shadow alone: no blur behind it.
            DisableBlurBehind(bw);
            SetWindowPos(bw, HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
            SetWindowRgn(bw, nullptr, FALSE);
        }
    } else {
        // The form's window is the whole picture.
        timer->FormImage = p.MakeFormImage();
        timer->Init();
    }
    MakeInvisible(form->Handle());
    timer->SetEnabled(true);
    return true;
}

bool StartRestoringAnimation(TsSkinProviderBase& p) {
    auto* timer = dynamic_cast<TacMinTimer*>(p.AnimTimer.get());
    TsSkinManager* manager = ManagerOf(p);
    if (!timer || !manager || !manager->Model().AnimEffects.Minimizing.Active || (p.FormState & kStateRestoring))
        return false;
    TacBorderForm* border = p.BorderForm;
    if (!p.Form || !p.Form->HandleAllocated()) return false;
    p.FormState &= ~kStateMinimizing;
    p.FormState |= kStateRestoring;
    p.InAnimation = 1;
    if (!border) {
        // The timer's own window shows the picture growing back; the form
        // shows at the end.
        if (!timer->Snapshot) timer->Snapshot = CreateWindowSnapshotForm(p.Form->Handle());
        timer->AnimWnd = timer->Snapshot->Handle();
        MakeInvisible(p.Form->Handle());
        if (!timer->FormImage) timer->FormImage = p.MakeFormImage();
        timer->SetEnabled(true);
        return true;
    }
    border->Updating = true;
    if (!border->AForm) {
        border->CreateBorderWindow();
        // A minimise gives up the cache's pixels: the frame is painted anew
        // before the window shows it.
        if (!p.SkinData->CacheBmp || p.SkinData->CacheBmp->Width() <= 0 || p.SkinData->CacheBmp->Height() <= 0) {
            p.SkinData->BGChanged = true;
            p.PaintNonClientCache();
        }
        if (const HWND bw = BorderWindowOf(p);
            bw && p.SkinData->CacheBmp && p.SkinData->CacheBmp->Width() > 0 && p.SkinData->CacheBmp->Height() > 0) {
            const POINT at{timer->TargetRect.left, timer->TargetRect.top};
            UpdateLayeredBitmap(bw, p.SkinData->CacheBmp.get(), 0, &at);
        }
    }
    timer->AnimWnd = BorderWindowOf(p);
    if (timer->AnimWnd)
        SetWindowPos(timer->AnimWnd, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
    MakeInvisible(p.Form->Handle());
    p.FormActive = true;
    p.SkinData->BGChanged = true;
    p.PaintNonClientCache();
    if (!timer->FormImage) timer->FormImage = WholeFormImage(p);
    timer->SetEnabled(true);
    return true;
}

// ------------------------------------------------------ minimise target

int TaskbarEdge(const RECT& t) {
    const int w = t.right - t.left, h = t.bottom - t.top;
    if (t.left == 0 && t.top == 0) return w > h ? teTop : teLeft;
    if (t.top == 0) return teRight;
    if (t.left >= -4 && t.left <= 0) return teBottom;
    return teRight;
}

RECT GetMinimizeTarget(HWND tray, const RECT& start, HWND appWindow) {
    if (!tray) return RECT{0, 0, 0, 0};
    if (!DwmCompositionEnabled()) {
        const RECT button = FindTaskbarButtonRect(tray, appWindow);
        if (button.right > button.left) return button;
    }
    RECT t;
    GetWindowRect(tray, &t);
    const int cx = (start.left + start.right) / 2, cy = (start.top + start.bottom) / 2;
    POINT at{};
    switch (TaskbarEdge(t)) {
        case teLeft:
            at = {t.right, cy};
            break;
        case teTop:
            at = {cx, t.bottom};
            break;
        case teBottom:
            at = {cx, t.top};
            break;
        default:
            at = {t.left, cy};
            break;
    }
    return RECT{at.x, at.y, at.x, at.y};
}

RECT GetMinimizeTarget(const RECT& start, HWND appWindow) {
    return GetMinimizeTarget(FindWindowA("Shell_TrayWnd", nullptr), start, appWindow);
}

namespace {

// The shell's process, opened for reading and for one scratch buffer only.
struct TRemoteProcess {
    HANDLE Process = nullptr;
    void* Buffer = nullptr;
    ~TRemoteProcess() {
        if (Buffer) VirtualFreeEx(Process, Buffer, 0, MEM_RELEASE);
        if (Process) CloseHandle(Process);
    }
    // An address of the shell's, whole: a 64-bit shell's address is read
    // by a 32-bit build through the system's 64-bit read.
    bool Read(std::uint64_t at, void* into, SIZE_T size) const {
        if (at == 0) return false;
        const NtWow64ReadVirtualMemory64Fn wide = SystemEntries().NtWow64ReadVirtualMemory64;
        switch (ShellReadFor(at, sizeof(void*) == 8, wide != nullptr)) {
            case TShellRead::Direct: {
                SIZE_T got = 0;
                const auto address = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(at));
                return ReadProcessMemory(Process, address, into, size, &got) && got == size;
            }
            case TShellRead::Wide: {
                unsigned long long got = 0;
                return wide(Process, at, into, size, &got) >= 0 && got == size;
            }
            case TShellRead::None:
                break;
        }
        return false;
    }
};

// The shell's bytes at `at`, as many as its record of `size` holds.
std::optional<std::vector<std::uint8_t>> ReadRecord(const TRemoteProcess& shell, std::uint64_t at, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    if (!shell.Read(at, bytes.data(), size)) return std::nullopt;
    return bytes;
}

std::uint64_t AddressOf(const void* p) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); }

}  // namespace

RECT FindTaskbarButtonRect(HWND tray, HWND appWindow) {
    RECT none{0, 0, 0, 0};
    if (!tray || !appWindow) return none;
    HWND bar = FindWindowExA(tray, nullptr, "ReBarWindow32", nullptr);
    HWND tasks = bar ? FindWindowExA(bar, nullptr, "MSTaskSwWClass", nullptr) : nullptr;
    HWND toolbar = tasks ? FindWindowExA(tasks, nullptr, "ToolbarWindow32", nullptr) : nullptr;
    if (!toolbar) return none;
    const LRESULT count = SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0);
    if (!TaskbarButtonCountBelievable(count)) return none;
    DWORD pid = 0;
    GetWindowThreadProcessId(toolbar, &pid);
    TRemoteProcess shell;
    // Reading, one scratch buffer the shell writes into, and its bitness:
    // nothing more is asked of the shell's process.
    shell.Process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!shell.Process) return none;
    // The records are laid out by the shell's bitness, not ours: a 32-bit
    // build on 64-bit Windows reads a 64-bit shell's. Without the WOW64
    // query the system is a 32-bit one.
    BOOL selfWow64 = FALSE, shellWow64 = FALSE;
    if (IsWow64ProcessFn isWow64 = SystemEntries().IsWow64Process) {
        if (!isWow64(GetCurrentProcess(), &selfWow64)) selfWow64 = FALSE;
        if (!isWow64(shell.Process, &shellWow64)) shellWow64 = FALSE;
    }
    const TShellBitness bits = ShellBitness(sizeof(void*) == 8, selfWow64 != FALSE, shellWow64 != FALSE);
    shell.Buffer = VirtualAllocEx(shell.Process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!shell.Buffer) return none;
    for (LRESULT i = 0; i < count; ++i) {
        if (!SendMessageA(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(shell.Buffer)))
            continue;
        const auto record = ReadRecord(shell, AddressOf(shell.Buffer), TaskbarButtonRecordSize(bits));
        const auto button = record ? DecodeTaskbarButton(*record, bits) : std::nullopt;
        if (!button) return none;
        if (!button->StandsForAWindow()) continue;
        // The button's data lies where the shell put it, possibly past
        // what a 32-bit build's pointers hold: the address is kept whole.
        const auto handleBytes = ReadRecord(shell, button->Data, TaskbarHandleSize(bits));
        const auto handle = handleBytes ? DecodeTaskbarHandle(*handleBytes, bits) : std::nullopt;
        if (!handle || reinterpret_cast<HWND>(static_cast<std::uintptr_t>(*handle)) != appWindow) continue;
        if (!SendMessageA(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(shell.Buffer)))
            return none;
        const auto rectBytes = ReadRecord(shell, AddressOf(shell.Buffer), kTaskbarRectSize);
        const auto found = rectBytes ? DecodeTaskbarRect(*rectBytes) : std::nullopt;
        if (!found) return none;
        RECT r{found->Left, found->Top, found->Right, found->Bottom};
        POINT origin{0, 0};
        ClientToScreen(toolbar, &origin);
        OffsetRect(&r, origin.x, origin.y);
        return r;
    }
    return none;
}

}  // namespace kova::skin
