#include "skin/forms/formhandler.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "framework/forms.h"
#include "framework/handles.h"
#include "framework/portable/scope.h"
#include "skin/controls/scrollwnd.h"
#include "skin/core/animations.h"
#include "skin/core/dc/dcpaint.h"
#include "skin/core/dc/dcroutines.h"
#include "skin/core/glow.h"
#include "skin/core/skincommands.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinmessage.h"
#include "skin/core/skinstate.h"
#include "skin/core/vclutils.h"
#include "skin/forms/autohook.h"
#include "skin/forms/borderform.h"
#include "skin/forms/captionmouse.h"
#include "skin/forms/ctrladapter.h"
#include "skin/forms/formanim.h"
#include "skin/forms/formhelpers.h"
#include "skin/forms/mdiform.h"
#include "skin/forms/framepaint.h"
#include "skin/forms/provider.h"
#include "skin/forms/skinmenus.h"
#include "skin/forms/sysmenu.h"

namespace kova::skin {

namespace {

// Sub-code a child asks its form's client offset with (x low word, y high).
constexpr int kClientOffsetQuery = 61;

// A page control's page changed (its controls' windows may be new).
constexpr UINT kPageChangedNotify = static_cast<UINT>(-551);

HWND Wnd(TsSkinProvider& p) { return p.Form->Handle(); }

bool FormSkinned(TsSkinProvider& p) {
    return p.Form && !p.Form->IsDestroying() && p.Form->HandleAllocated() && p.SkinData &&
           p.SkinData->IsSkinned(true);
}

bool FormShowing(TsSkinProvider& p) {
    return p.Form && p.Form->HandleAllocated() && p.Form->Showing() && IsWindowVisible(Wnd(p));
}

// The answer to sub-code 34: what lies under a child of the form.
void BackgroundInfo(TsSkinProvider& p, TsBackgroundInfo& info) {
    info.Offset = {0, 0};
    TsCommonData& d = *p.SkinData;
    if (d.BGChanged && (!d.Updating || p.PaintSuspended) && d.RepaintsWithParent()) p.PaintNonClientCache();
    const int ox = p.ClientOffsetX(), oy = p.ClientOffsetY();
    if (info.PleaseDraw) {
        info.Offset.X += ox;
        info.Offset.Y += oy;
    }
    const TsGeneralData* s = d.Section();
    const int state = s ? std::min(p.FormActive ? 1 : 0, std::max(s->States - 1, 0)) : 0;
    d.FillBackgroundInfo(info, state, p.Form->HandleAllocated() ? Wnd(p) : nullptr);
    if (info.BgType == 2 && !info.PleaseDraw && !info.Bmp) {
        p.PaintNonClientCache();
        if (d.CacheBmp) info.Bmp = &d.CacheBmp->Pixels();
    }
    info.Offset.X += ox;
    info.Offset.Y += oy;
}

// Answers of the skin command that hold in every state of the form; true
// when answered.
bool AnyStateCommand(TsSkinProvider& p, TMessage& m) {
    switch (SkinSubCode(m.WParam)) {
        case scQueryBgInfo:
            if (!p.SkinData || !p.Form) return false;
            if (m.LParam) BackgroundInfo(p, *reinterpret_cast<TsBackgroundInfo*>(m.LParam));
            return true;
        case scEndUpdate:
            // A menu change that came inside the update is told again now.
            if (p.SkinData && (p.SkinData->FlagsWord & kMenuChangePending) && p.Form && p.Form->HandleAllocated()) {
                p.SkinData->FlagsWord &= static_cast<std::uint16_t>(~kMenuChangePending);
                p.Form->Perform(CM_MENUCHANGED);
            }
            return false;
        case scGetApplication:
            m.Result = reinterpret_cast<LRESULT>(Application());
            return true;
        case scQuerySupport:
            // A provider's form counts as skinned, whatever its state.
            m.Result = 1;
            return true;
        case scControlFlags:
            // The form's flags (a plain background among them) for a child
            // that makes its own from them; the form's own are kept by the
            // provider as the skin and the form change.
            if (!p.SkinData) return false;
            m.Result = p.SkinData->FlagsWord;
            return true;
        case kClientOffsetQuery:
            if (!p.Form || !p.Form->HandleAllocated()) return false;
            m.Result = static_cast<LRESULT>(static_cast<std::uint32_t>(MAKELONG(p.ClientOffsetX(), p.ClientOffsetY())));
            return true;
        default:
            return false;
    }
}

// A control and the windowed controls inside it (a page control's page
// shown the first time has just made its controls' windows).
void AdaptTree(TacCtrlAdapter& a, TWinControl* w) {
    if (!w->HandleAllocated()) return;
    if (a.IsControlSupported(w)) a.AddControl(w);
    for (int i = 0; i < w->ControlCount(); ++i)
        if (w->Controls(i)->IsWindowed()) AdaptTree(a, static_cast<TWinControl*>(w->Controls(i)));
}

bool SkinnedCommand(TsSkinProvider& p, TMessage& m) {
    switch (SkinSubCode(m.WParam)) {
        case scParentFormNotify: {
            // A new windowed control (in LParam), or windows made anew
            // somewhere on the form (none): the adapter takes them. The
            // adapter itself stays: a new one would free the adapters of
            // every control, the sender's among them, while it waits here.
            p.AdaptPending = false;
            if (p.Form->IsLoading() || !p.Adapter) return true;
            auto* a = static_cast<TacCtrlAdapter*>(p.Adapter.get());
            if (auto* c = dynamic_cast<TWinControl*>(reinterpret_cast<TControl*>(m.LParam))) {
                AdaptTree(*a, c);
            } else {
                a->AdaptChildren(nullptr);
            }
            return true;
        }
        case scHotLeave:
            p.SetHotButton(0, true);
            ButtonPressed = false;
            return true;
        case scSetUpdating:
            // Held while its parent changes a lot at once: the frame is
            // painted anew afterwards.
            p.SkinData->SetUpdating(SkinLowArg(m.WParam) == 1);
            if (p.SkinData->IsUpdating()) p.SkinData->BGChanged = true;
            return true;
        case scSetParentDependent:
            HandleControlMessage(m, p.SkinData.get());
            // Following its parent now, the form's picture is made at once.
            if (p.SkinData->ParentDependent) p.PaintNonClientCache();
            return true;
        case scEndParentUpdate:
            // The form's own parent has painted: the form's turn.
            if (p.SkinData->Updating) {
                p.SkinData->Updating = false;
                RedrawWindow(Wnd(p), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
            }
            return true;
        case scQueryBgColor:
            // The colour under the form's children (a label's disabled text
            // is mixed with it).
            m.Result = static_cast<LRESULT>(p.SkinData->BackgroundColorFor(0, nullptr));
            return true;
        case scQueryUpdating:
            // A child waits only while the form's own background is held
            // back; a stale cache is rebuilt by the form's paint before the
            // children's (and they are told so with sub-code 6).
            m.Result = !FormAnimating && p.SkinData->RepaintsWithParent() && p.SkinData->Updating ? 1 : 0;
            return true;
        case scBeforeScroll:
            // The form's own skinned bar scrolls it: a background that
            // follows its parent is painted once, whole, after the scroll,
            // not strip by strip as the system scrolls.
            if (p.SkinData->DependsOnParentBg()) SendMessageA(Wnd(p), WM_SETREDRAW, FALSE, 0);
            return true;
        case scAfterScroll:
            if (p.SkinData->DependsOnParentBg()) {
                SendMessageA(Wnd(p), WM_SETREDRAW, TRUE, 0);
                RedrawWindow(Wnd(p), nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
                if (&p == MDIProvider)
                    if (const HWND client = p.Form->ClientHandle())
                        RedrawWindow(client, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
            }
            return true;
        default:
            return false;
    }
}

// A form placed anew that is no longer maximised gets back the border
// window it gave up while maximised.
void BorderBackFromMaximized(TsSkinProvider& p, const WINDOWPOS* wp) {
    if (!ExtBordersOffWhenMaximized || !wp || (wp->flags & SWP_NOMOVE) || (wp->x == 0 && wp->y == 0)) return;
    if (IsZoomed(Wnd(p)) || IsIconic(Wnd(p)) || p.BorderForm || !p.ExtBordersWanted() || !p.DrawNonClientArea) return;
    p.UpdateBorderForm(true);
}

// Moves that come from the user or the program snap to the work area's
// edges when the provider asks for it.
void SnapPosition(TsSkinProvider& p, TMessage& m) {
    auto* wp = reinterpret_cast<WINDOWPOS*>(m.LParam);
    if (!wp || !p.Form || IsZoomed(Wnd(p)) || (wp->flags & SWP_NOMOVE) || (wp->x == 0 && wp->y == 0)) return;
    if (!p.ScreenSnap || !FormShowing(p)) return;
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoA(MonitorFromWindow(Wnd(p), MONITOR_DEFAULTTONEAREST), &mi);
    const RECT& w = mi.rcWork;
    int d = 0, top = 0;
    if (p.BorderForm) {
        TsSkinManager* manager = p.SkinData->GetSkinManager();
        const int align = manager ? manager->Model().SkinData().AlignOffset : 0;
        d = ExtendedBorderDiff(p.BorderForm) + align;
        top = -(ExtendedTitleDiff(p.BorderForm) + align);
    }
    const int width = (wp->flags & SWP_NOSIZE) ? WindowWidth(Wnd(p)) : wp->cx;
    const int height = (wp->flags & SWP_NOSIZE) ? WindowHeight(Wnd(p)) : wp->cy;
    wp->x = SnapToEdge(wp->x, w.right, p.SnapBuffer, width + d);
    wp->y = SnapToEdge(wp->y, w.bottom, p.SnapBuffer, height + d);
    wp->x = SnapToEdge(wp->x, w.left, p.SnapBuffer, -d);
    wp->y = SnapToEdge(wp->y, w.top, p.SnapBuffer, top);
}

// The form is made smaller (a size drag of its right or bottom edge):
// before it shrinks, the border window's hole takes the coming size and
// the form lies under the border window, so that what the form gives up
// is covered by the frame at once instead of showing the form's old edge
// until the border window follows.
void ShrinkBorderHole(TsSkinProvider& p, const WINDOWPOS& wp) {
    auto* border = static_cast<TacSkinBorderForm*>(p.BorderForm);
    const HWND bw = border && border->AForm && border->AForm->HandleAllocated() ? border->AForm->Handle() : nullptr;
    if (!bw || !(wp.flags & SWP_NOACTIVATE) || (wp.flags & (SWP_NOMOVE | SWP_NOSIZE))) return;
    if (wp.cx >= p.LastWidth && wp.cy >= p.LastHeight) return;
    if (p.FormScrollBarWidth() > 0 || p.FormScrollBarHeight() > 0) return;
    p.FormState |= kStateSizeAnimation;
    SetWindowRgn(bw, border->MakeRegion(wp.cx, wp.cy), FALSE);
    SetWindowPos(Wnd(p), bw, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
    p.FormState &= ~kStateSizeAnimation;
}

// The frame painted from the skin instead of the system's: the cache's
// strips around the client area on the window DC. Whenever the form is in a
// state that must not show a half-made frame, nothing is painted and the
// system's painting is kept out too (it would draw its own frame over ours).
void NCPaint(TsSkinProvider& p, TMessage& m) {
    if (!p.SystemMenu) p.PrepareForm();
    TsCommonData& d = *p.SkinData;
    if (d.UpdateCount != 0 || (d.FlagsWord & kMenuChangePending) || (p.FormState & 0x200)) return;
    if (IsIconic(Wnd(p))) d.BGChanged = true;
    if (p.AnimPending || !FormShowing(p) || p.IsLoading() || p.Form->IsLoading() || p.Form->IsDestroying() ||
        !p.SystemMenu)
        return;
    if (!p.Adapter) p.CreateCtrlAdapter();
    TsSkinManager* manager = d.GetSkinManager();
    if (!d.CacheBmp && manager) p.UpdateBorderForm(manager->ExtendedBorders());
    // A child made while the active one was maximised shows no frame
    // until it is maximised itself (at its first paint).
    if (WaitsToBeMaximized(p)) return;
    const bool regionDue = !p.RegionLocked && p.RegionChanged;
    if (regionDue && !p.BorderForm) {
        p.InitRegionRects();
        p.UpdateRegion(false);
    }
    d.Updating = false;
    if (!d.CacheBmp) d.BGChanged = true;
    if (p.BorderForm) {
        // The border window covers the frame before the form gives it up
        // (nothing beneath is uncovered in between).
        BorderNCPaint(p);
        {
            TWindowDC dc(Wnd(p), TDCArea::Window);
            TSavedDC saved(dc.Get());
            PaintMenuStrip(p, dc.Get());
        }
        if (regionDue) p.UpdateRegion(false);
        p.RegionLocked = false;
        m.Result = 0;
        return;
    }
    {
        TWindowDC dc(Wnd(p), TDCArea::Window);
        TSavedDC saved(dc.Get());
        PaintFrameStrips(p, dc.Get());
    }
    p.RegionLocked = false;
    m.Result = 0;
}

// A child's window is made: it was made while the active child was
// maximised when that one is maximised now, or was when the client began
// making it (the system gives the new child the place at once).
void NoteChildMadeMaximized(TsSkinProvider& p) {
    ChildCreatedMaximized = ActiveChildMaximized() || (ChildCreatedMaximized && !CreatedMaximizedChild);
    CreatedMaximizedChild = ChildCreatedMaximized ? &p : nullptr;
}

// A child's activation changed: the main form's frame (its menu line with
// a maximised child's icon and buttons) and the client under the children
// are painted again.
void ChildActivationReachesMainFrame() {
    TsSkinProvider* mdi = LiveMDIProvider();
    if (!mdi || !mdi->MDIForm) return;
    auto* frame = dynamic_cast<TsMDIForm*>(mdi->MDIForm.get());
    if (!frame) return;
    // Composed afresh and painted (the frame's WM_NCPAINT), then the
    // client's edge.
    frame->RepaintMainFrame();
    if (const HWND client = mdi->Form->ClientHandle()) SendMessageA(client, WM_NCPAINT, 0, 0);
}

// A menu of the form, or an item of one, that the skin does not draw yet
// (made or added since the form's menus were made skinned, without the
// change being told): looked for on each activation, so that the menus
// are made skinned again only then, not rebuilt on every activation.
bool ItemUnhooked(TMenuItem* item, bool deep) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* sub = item->Items(i);
        if (!sub->OnAdvancedDrawItem || (deep && ItemUnhooked(sub, true))) return true;
    }
    return false;
}

bool MenusUnhooked(TComponent* root, bool bar, bool popups) {
    for (int i = 0; i < root->ComponentCount(); ++i) {
        TComponent* c = root->Components(i);
        if (auto* main = dynamic_cast<TMainMenu*>(c)) {
            // A bar the system draws (no skinned frame) has no items of ours.
            if (!bar) continue;
            TMenuItem* items = main->Items();
            if (ItemUnhooked(items, false)) return true;
            if (popups)
                for (int k = 0; k < items->Count(); ++k)
                    if (ItemUnhooked(items->Items(k), true)) return true;
        } else if (auto* popup = dynamic_cast<TPopupMenu*>(c)) {
            if (popups && ItemUnhooked(popup->Items(), true)) return true;
        } else if (MenusUnhooked(c, bar, popups)) {
            return true;
        }
    }
    return false;
}

// Posted to a form whose caption may show an activation it no longer has.
UINT SyncActivationMessage() {
    static const UINT msg = RegisterWindowMessageA("KovaSkinSyncActivation");
    return msg;
}

// Posted by a change of activation: the frame is painted in the new state.
UINT ActivationPaintMessage() {
    static const UINT msg = RegisterWindowMessageA("KovaSkinActivationPaint");
    return msg;
}

// The caption shows the activation the form has: active while the form is
// the foreground window. A window made active in its thread before it
// becomes the foreground window is told so once, as inactive (it is not
// the foreground yet), and nothing more when it becomes the foreground
// (Wine does so: a box made active by its focus before it shows, a form
// whose control took the focus while another program was in front and
// that is then clicked): the caption would stay inactive while the window
// is in front and takes the keys. A top-level form only (an MDI child's
// activation is its MDI form's).
void SyncActiveLook(TsSkinProvider& p) {
    if (!p.DrawNonClientArea || !FormShowing(p) || p.Form->Parent() || p.Form->FormStyle() == fsMDIChild) return;
    const HWND wnd = Wnd(p);
    const bool active = GetForegroundWindow() == wnd;
    if (active != p.FormActive) SendMessageA(wnd, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
}

// Before the system's activation handling of a showing form: with desktop
// composition the system draws its own frame for a window that draws: a
// form without a border window is kept from drawing meanwhile, and a
// border window behind a menu line shows the form's picture at once (the
// composition shows the form's frame area through it). Without
// composition a form that is yet to show animated, or to be skinned, does
// not draw either. True when the form's drawing was switched off.
bool HoldFrameForActivation(TsSkinProvider& p) {
    if (!FormShowing(p)) return false;
    const HWND wnd = Wnd(p);
    const bool dwm = IsDwmCompositionEnabled();
    auto* border = static_cast<TacSkinBorderForm*>(p.BorderForm);
    if (dwm && !border) {
        SendMessageA(wnd, WM_SETREDRAW, FALSE, 0);
        return true;
    }
    if (dwm && border && p.SkinData->CacheBmp && p.HasMenuBar() && p.GetMenuLineCount() > 0) {
        if (!border->AForm) border->CreateBorderWindow();
        if (border->AForm && border->AForm->HandleAllocated()) {
            const HWND bw = border->AForm->Handle();
            SetWindowRgn(bw, border->MakeRegion(0, 0), FALSE);
            UpdateLayeredBitmap(bw, p.SkinData->CacheBmp.get(),
                                p.Form->AlphaBlend() ? ClampAlpha(p.Form->AlphaBlendValue()) : 255, nullptr);
            SetWindowPos(bw, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
        }
        return false;
    }
    bool off = false;
    if (!dwm && (p.AnimPending || p.DeferredInit)) {
        SendMessageA(wnd, WM_SETREDRAW, FALSE, 0);
        off = true;
    }
    if (border && !p.AnimPending && !dwm) p.UpdateRegion(false);
    return off;
}

// Activation: the state and the frame follow at once, and the system's
// activation handling runs without drawing its own frame (-1 in LParam).
void NCActivate(TsSkinProvider& p, TMessage& m) {
    if (!p.SystemMenu) p.PrepareForm();
    p.FormState |= 0x8000;
    const bool active = m.WParam != 0;
    if (!(p.FormState & 0x80)) {
        if (active != p.FormActive) {
            p.SkinData->BGChanged = true;
            p.MenuLineCount = -1;
        }
        p.FormActive = active;
    }
    p.SkinData->BGChanged = true;
    p.SkinData->Updating = false;
    const HWND wnd = Wnd(p);
    const bool redrawOff = HoldFrameForActivation(p);
    TMessage quiet{m.Msg, m.WParam, static_cast<LPARAM>(-1), 0};
    p.CallOldWndProc(quiet);
    // Refusing would keep the form from losing the activation.
    m.Result = TRUE;
    if (redrawOff && IsWindow(wnd)) {
        SendMessageA(wnd, WM_SETREDRAW, TRUE, 0);
        if (IsDwmCompositionEnabled()) RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    if (!IsDwmCompositionEnabled() && p.DeferredInit)
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // A child's activation shows in the main form's frame too: a maximised
    // child's icon and buttons sit in its menu line, drawn in the child's
    // state.
    if (p.Form->FormStyle() == fsMDIChild && FormShowing(p)) ChildActivationReachesMainFrame();
    // With a maximised child the main form's frame is the child's frame
    // too: active only while the child is (the system hands the frame's
    // activation on to its active child while passing it on).
    if (!(p.FormState & 0x80) && !(p.Form->ControlState() & csCreating))
        if (TsSkinProvider* child = MenuLineMDIMaximized(p) ? MaximizedMDIChildProvider(p) : nullptr) {
            const bool active = m.WParam != 0 && child->FormActive;
            if (active != p.FormActive) {
                p.FormActive = active;
                p.MenuLineCount = -1;
                p.SkinData->BGChanged = true;
            }
        }
    p.FormState &= ~0x8000;
    if (p.BorderForm && p.MaximizedWithoutExtBorders() && !p.AnimTimer) {
        p.UpdateBorderForm(false);
        p.UpdateRegion(false);
    }
    // A form whose frame lies in its border window shows its new state once
    // the activation has run its course (a posted message): the frame's
    // whole repaint, a push of the border window's picture (a tenth of a
    // second on a busy machine), is then not added to the time of whoever
    // changed the activation, and a window that takes the activation and
    // gives it back at once (a hotkey's click on a table) costs one repaint,
    // not two. Other forms paint their frame here, where the bars they draw
    // in it and an MDI form's menu line expect it.
    const bool postPaint = p.BorderForm && p.Form->FormStyle() == fsNormal;
    if (FormShowing(p) && !p.ActivationPaintPosted) {
        if (postPaint && PostMessageA(wnd, ActivationPaintMessage(), 0, 0)) {
            p.ActivationPaintPosted = true;
        } else {
            TMessage paint{WM_NCPAINT, 0, 0, 0};
            NCPaint(p, paint);
        }
    }
    // Menus not yet skinned (made since), and the children's adapter.
    if (TsSkinableMenus* menus = SkinableMenus(p.SkinData->GetSkinManager());
        menus && menus->Active() && !p.MenuSkinned && p.Form->Menu() && !(p.Form->ControlState() & csCreating))
        p.UpdateMenus(p.SkinData->IsSkinned(false));
    if (!p.Adapter && p.SkinData->IsSkinned(false)) p.CreateCtrlAdapter();
    // Made the active window while another is the foreground one: looked
    // at again once the activation has run its course.
    if (m.WParam == 0 && GetActiveWindow() == Wnd(p) && GetForegroundWindow() != Wnd(p))
        PostMessageA(Wnd(p), SyncActivationMessage(), 0, 0);
}

// A new caption: the system would draw its own caption with the text, so
// the top of the frame is covered while it does, then painted from a fresh
// cache.
void SetText(TsSkinProvider& p, TMessage& m) {
    p.TempBmp.reset();
    p.CaptionBmp.reset();
    const HWND wnd = Wnd(p);
    TsSkinProvider* mdi = p.Form->FormStyle() == fsMDIChild && IsZoomed(wnd) ? LiveMDIProvider() : nullptr;
    if (mdi) {
        // A maximised child's caption is the main form's: its top is
        // covered while the system draws its own caption, then painted.
        mdi->SkinData->BGChanged = true;
        mdi->ShowMenuCover(false);
        p.CallOldWndProc(m);
        mdi->HideMenuCover();
    } else if (!IsDwmCompositionEnabled()) {
        p.SkinData->BGChanged = true;
        p.ShowMenuCover(false);
        p.CallOldWndProc(m);
        p.HideMenuCover();
        p.SkinData->BGChanged = true;
        SendMessageA(wnd, WM_NCPAINT, 0, 0);
    } else if (!p.BorderForm) {
        // With composition the system draws its caption unless the form
        // draws nothing meanwhile.
        SendMessageA(wnd, WM_SETREDRAW, FALSE, 0);
        p.CallOldWndProc(m);
        SendMessageA(wnd, WM_SETREDRAW, TRUE, 0);
        p.SkinData->BGChanged = true;
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
        p.RepaintNonClient();
    } else {
        p.CallOldWndProc(m);
        p.RepaintNonClient();
    }
    if (auto* border = static_cast<TacSkinBorderForm*>(p.BorderForm); border && ProviderStillOnForm(wnd, &p))
        border->UpdateBorderWindow(true, 255);
}

// The session ends: no new work that would show windows starts from now
// on (no form animates any more), and the work under way gets a bounded
// time to finish (its messages run meanwhile). The form's own answer follows; the provider (and the
// form) may be gone after the wait.
void EndSession(TsSkinProvider& p, TMessage& m) {
    // Every top-level window is asked: the wait is the first one's only.
    const bool first = !SkinShuttingDown;
    SkinShuttingDown = true;
    const HWND wnd = Wnd(p);
    if (first && !Application()->Terminated() && SkinBusyCount() > 0)
        WaitWithMessages(kEndSessionWaitMs, [&] { return SkinBusyCount() <= 0 || !ProviderStillOnForm(wnd, &p); });
    if (ProviderStillOnForm(wnd, &p)) {
        p.CallOldWndProc(m);
    } else {
        // The form's own procedure answers now that no provider stands in
        // front of it; a window gone has nothing to keep.
        m.Result = IsWindow(wnd) ? SendMessageA(wnd, WM_QUERYENDSESSION, m.WParam, m.LParam) : TRUE;
    }
}

// A new icon: the system repaints its own caption when it takes one, so
// its drawing is held off while it does, and the skinned caption is
// painted with the icon from a fresh cache. A form whose drawing somebody
// else holds off already is left so (our release would end their hold).
// False when the message is simply passed on.
bool SetIcon(TsSkinProvider& p, TMessage& m) {
    if (p.IsLoading() || p.Form->IsLoading() || m.LParam == 0 || FormAnimating || !FormShowing(p)) return false;
    p.TempBmp.reset();
    p.CaptionBmp.reset();
    const bool hold = !IsDwmCompositionEnabled() && p.RedrawLock == 0;
    if (hold) SendMessageA(Wnd(p), WM_SETREDRAW, FALSE, 0);
    p.CallOldWndProc(m);
    if (hold) SendMessageA(Wnd(p), WM_SETREDRAW, TRUE, 0);
    if (p.RedrawLock == 0) p.RepaintNonClient();
    return true;
}

// The wheel turned over a control of the form that does not hold the
// focus reaches the form (the focused control passes it up to its parents):
// it goes to the deepest control under the mouse instead. What that control
// passes up again is the form's own (the form scrolls then). True when the
// control under the mouse answered.
bool WheelToControlUnderMouse(TsSkinProvider& p, TMessage& m) {
    static bool routing = false;
    if (routing || !p.Form->HandleAllocated()) return false;
    const POINT screen{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    HWND target = nullptr;
    for (HWND at = Wnd(p);;) {
        POINT local = screen;
        ScreenToClient(at, &local);
        const HWND child = ChildWindowFromPointEx(at, local, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
        if (!child || child == at) break;
        target = at = child;
    }
    if (!target) return false;
    // The focused control (or one around it) had the wheel first.
    if (const HWND focus = GetFocus(); focus && (focus == target || IsChild(target, focus))) return false;
    const TFlagScope scope(routing, true);
    m.Result = SendMessageA(target, WM_MOUSEWHEEL, m.WParam, m.LParam);
    return true;
}

// A picture of the window: the frame from the cache, the rest printed as
// the form prints it.
void Print(TsSkinProvider& p, TMessage& m) {
    const HDC dc = reinterpret_cast<HDC>(m.WParam);
    if (dc && (m.LParam & PRF_NONCLIENT) && (!(m.LParam & PRF_CHECKVISIBLE) || IsWindowVisible(Wnd(p)))) {
        TSavedDC saved(dc);
        PaintFrameStrips(p, dc);
    }
    TMessage rest{m.Msg, m.WParam, m.LParam & ~static_cast<LPARAM>(PRF_NONCLIENT), 0};
    // Asked without the frame, the system prints the client area at the
    // DC's origin: the origin moves to the client area's place first.
    const RECT client = dc && (m.LParam & PRF_NONCLIENT) ? GetClientRectInWindow(Wnd(p)) : RECT{};
    {
        const TDCOriginShift shift(dc, client.left, client.top);
        p.CallOldWndProc(rest);
    }
    m.Result = rest.Result;
}

bool HasVisibleGraphicChild(TWinControl* w) {
    for (int i = 0; i < w->ControlCount(); ++i)
        if (!w->Controls(i)->IsWindowed() && w->Controls(i)->Visible()) return true;
    return false;
}

// An MDI child other than the maximised active one paints nothing of its
// own while one is maximised (the maximised one covers the area).
bool HiddenUnderMaximisedChild(TsSkinProvider& p) {
    TsSkinProvider* max = MaxChildProvider;
    return p.Form->FormStyle() == fsMDIChild && max && max != &p && max->Form && max->Form->HandleAllocated() &&
           IsZoomed(max->Form->Handle());
}

// The client part of the cache (the client rectangle moved by the client
// offset) into a DC whose origin is the client's top-left, around the
// form's windowless children (they paint themselves after).
void CopyClientPart(TsSkinProvider& p, HDC dc) {
    RECT client{};
    GetClientRect(Wnd(p), &client);
    const int ox = p.ClientOffsetX(), oy = p.ClientOffsetY();
    const RECT src{ox, oy, ox + client.right, oy + client.bottom};
    CopyCacheExcludingControls(p.Form, p.SkinData.get(), src, 0, 0, false, dc, client);
}

// The form's own painting on top of the skinned background: its OnPaint
// and its windowless children (the framework's paint with the DC given).
void PaintFormContent(TsSkinProvider& p, HDC dc) {
    if (p.PaintSuspended || (!p.Form->OnPaint && !HasVisibleGraphicChild(p.Form))) return;
    TMessage own{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
    p.CallOldWndProc(own);
}

// WM_ERASEBKGND of a skinned form: the client background from the skin.
// True when answered.
bool EraseBackground(TsSkinProvider& p, TMessage& m) {
    if (!FormShowing(p)) return false;
    TsCommonData& d = *p.SkinData;
    // Held back: the paint that ends the update paints it.
    if (d.UpdateCount != 0 || d.Updating) return true;
    const HDC dc = reinterpret_cast<HDC>(m.WParam);
    m.Result = 1;
    if ((p.Form->ControlState() & csPaintCopy) || m.WParam == static_cast<WPARAM>(m.LParam)) {
        // A copy of what is painted already (printing, a child's request).
        if (dc && !d.BGChanged) {
            if (d.RepaintsWithParent() && d.CacheBmp) {
                CopyClientPart(p, dc);
            } else {
                RECT client{};
                GetClientRect(Wnd(p), &client);
                FillRectSolid(dc, client, static_cast<std::uint32_t>(d.BackgroundColorFor(0, Wnd(p))));
            }
        }
        return true;
    }
    const bool mdiMaxChild = p.Form->FormStyle() == fsMDIForm && MaxChildProvider && MaxChildProvider->Form &&
                             MaxChildProvider->Form->HandleAllocated() && IsZoomed(MaxChildProvider->Form->Handle());
    if (!d.RepaintsWithParent() || mdiMaxChild) {
        PaintToDC(p, dc);
        const bool created = WaitsToBeMaximized(p);
        if (created) ChildCreatedMaximized = false;
        if (p.Form->FormStyle() == fsMDIChild) {
            MaxChildProvider = &p;
            // The new child is maximised once its paint is done (the
            // main form's frame was held while it came up).
            if (created) {
                if (IsZoomed(Wnd(p)))
                    RefreshMDIMainFrame(true);
                else
                    PostMessageA(Wnd(p), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            }
        }
    } else if (!d.BGChanged && d.CacheBmp && dc) {
        CopyClientPart(p, dc);
        BroadcastToChildControls(p.Form);
    }
    return true;
}

// A child made while the active one was maximised, at its first paint:
// maximised through its own provider, which makes it the main form's
// maximised child. One the system has maximised already is only taken in
// (a maximise command to a maximised child maximises the main form).
void MaximizeCreatedChild(TsSkinProvider& p) {
    const HWND wnd = Wnd(p);
    if (!IsZoomed(wnd)) {
        SendMessageA(wnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        return;
    }
    MaxChildProvider = &p;
    RefreshMDIMainFrame(true);
}

// The client background and the size grip over it (a background that
// follows the skin's picture has the grip in that picture already).
void PaintBackgroundAndGrip(TsSkinProvider& p, HDC dc, bool notify) {
    TSavedDC saved(dc);
    PaintClientBg(p, dc, notify);
    if (p.HasSizeGrip() && !p.SkinData->RepaintsWithParent()) {
        TDCOriginShift shift(dc, -p.ClientOffsetX(), -p.ClientOffsetY());
        p.PaintSizeGrip(dc);
    }
}

// WM_PAINT of a skinned form. A background that follows the skin's
// picture is copied from the cache here (rebuilt first when stale); a
// plain one was filled on the erase, which a stale cache asks for again.
bool Paint(TsSkinProvider& p, TMessage& m) {
    if (!FormShowing(p)) return false;
    TsCommonData& d = *p.SkinData;
    if (d.RepaintsWithParent()) {
        if (p.AnimPending || p.Form->IsDestroying()) {
            TPaintGuard empty(Wnd(p));
        } else {
            TPaintGuard paint(Wnd(p));
            if (const HDC dc = paint.DC()) {
                TSavedDC saved(dc);
                d.Updating = p.Form->Parent() ? d.IsUpdating() : false;
                if (!d.Updating && !HiddenUnderMaximisedChild(p)) PaintClientBg(p, dc, true);
                saved.Restore();
                PaintFormContent(p, dc);
            }
        }
        if (WaitsToBeMaximized(p)) {
            ChildCreatedMaximized = false;
            if (p.Form->FormStyle() == fsMDIChild) MaximizeCreatedChild(p);
        }
    } else {
        // As above: a top-level form waits for nothing at its own paint (a
        // form whose frame the system draws is never told otherwise).
        d.Updating = p.Form->Parent() ? d.IsUpdating() : false;
        if (d.BGChanged && !p.Form->IsDestroying()) InvalidateRect(Wnd(p), nullptr, TRUE);
        TPaintGuard paint(Wnd(p));
        if (const HDC dc = paint.DC()) {
            // The plain colour goes under the paint too, not only under an
            // erase: the system does not always ask for one (Wine asks for
            // none when a maximise finds the form active already), and
            // what a size change uncovered would stay black.
            if (!d.Updating && !p.AnimPending && !p.Form->IsDestroying() && !HiddenUnderMaximisedChild(p))
                PaintBackgroundAndGrip(p, dc, false);
            PaintFormContent(p, dc);
        }
    }
    m.Result = 0;
    return true;
}

// The form is about to hide with the hide animation: its whole picture,
// as it shows now, goes into the cache, and into the border window (the
// hole filled, over the form) or a snapshot window over the form, which
// keep showing it once the form is hidden.
void PrepareHideAnimation(TsSkinProvider& p) {
    std::unique_ptr<TBitmap> image = p.MakeFormImage();
    if (!image || image->Width() <= 0 || image->Height() <= 0) return;
    p.FormState |= kStateHiding;
    p.SkinData->CacheBmp = std::move(image);
    auto* border = static_cast<TacSkinBorderForm*>(p.BorderForm);
    const HWND bw = border && border->AForm && border->AForm->HandleAllocated() ? border->AForm->Handle() : nullptr;
    if (bw) {
        RECT r{};
        GetWindowRect(bw, &r);
        const POINT at{r.left, r.top};
        UpdateLayeredBitmap(bw, p.SkinData->CacheBmp.get(), 255, &at);
        SetWindowRgn(bw, border->MakeRegion(0, 0), FALSE);
        SetWindowPos(bw, GetWindow(Wnd(p), GW_HWNDPREV) ? GetWindow(Wnd(p), GW_HWNDPREV) : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
        return;
    }
    if (!p.BorderForm && !p.SnapshotForm) p.SnapshotForm = ShowWindowSnapshotForm(Wnd(p));
}

// The form has hidden: the picture prepared for it fades out.
void RunHideAnimation(TsSkinProvider& p) {
    p.Animating = true;
    AnimateFormHide(&p);
    p.Animating = false;
    p.FormState &= ~kStateHiding;
    // The cache held the whole picture: the frame is painted anew.
    p.SkinData->BGChanged = true;
}

// A form the skin does not paint (its section is not in the skin) still
// fades out when it hides and the manager's hide animation is on: its own
// look, printed while it still shows, covers it in a snapshot window that
// the animation then fades.
bool UnskinnedHideWanted(TsSkinProvider& p) {
    TsSkinManager* manager = p.SkinData ? p.SkinData->GetSkinManager() : nullptr;
    if (!manager || !manager->Active() || !p.DrawNonClientArea || !p.AllowAnimation || p.Animating || SkinShuttingDown)
        return false;
    if (!p.Form->HandleAllocated() || IsIconic(Wnd(p)) || p.Form->Parent() || p.Form->FormStyle() == fsMDIChild)
        return false;
    const TacFormAnimation& hide = manager->Model().AnimEffects.FormHide;
    return hide.Active && hide.Time > 0 && LayeredWindowsAvailable() && FormAnimating == 0 && !HideAnimationRunning();
}

bool UnskinnedMessage(TsSkinProvider& p, TMessage& m) {
    if (m.Msg != WM_WINDOWPOSCHANGING && m.Msg != WM_WINDOWPOSCHANGED) return false;
    const auto* wp = reinterpret_cast<const WINDOWPOS*>(m.LParam);
    if (!wp || !(wp->flags & SWP_HIDEWINDOW) || !p.Form || p.Form->IsDestroying()) return false;
    if (m.Msg == WM_WINDOWPOSCHANGING) {
        if ((p.FormState & kStateHiding) || !FormShowing(p) || !UnskinnedHideWanted(p)) return false;
        std::unique_ptr<TBitmap> image = p.MakeFormImage();
        if (!image || image->Width() <= 0 || image->Height() <= 0) return false;
        p.SkinData->CacheBmp = std::move(image);
        p.FormState |= kStateHiding;
        if (!p.SnapshotForm) p.SnapshotForm = ShowWindowSnapshotForm(Wnd(p));
        return false;
    }
    if (!(p.FormState & kStateHiding)) return false;
    p.CallOldWndProc(m);
    p.Animating = true;
    AnimateFormHide(&p);
    p.Animating = false;
    p.FormState &= ~kStateHiding;
    // The picture was the window's own: the cache is no frame of the skin.
    p.SkinData->CacheBmp.reset();
    p.SkinData->BGChanged = true;
    return true;
}

// Closing, the form's whole picture goes into its border window (under
// the form, shaped as before): what the hide animation fades out is the
// form as it was when the user closed it.
void PrepareCloseImage(TsSkinProvider& p) {
    TsSkinManager* manager = p.SkinData->GetSkinManager();
    auto* border = static_cast<TacSkinBorderForm*>(p.BorderForm);
    if (!manager || !border || !p.AllowAnimation || !p.DrawNonClientArea || !FormShowing(p) || SkinShuttingDown) return;
    const TacFormAnimation& hide = manager->Model().AnimEffects.FormHide;
    if (!hide.Active || hide.Time <= 0 || !LayeredWindowsAvailable()) return;
    const HWND bw = border->AForm && border->AForm->HandleAllocated() ? border->AForm->Handle() : nullptr;
    p.FormState |= kStateHiding;
    std::unique_ptr<TBitmap> image = p.MakeFormImage();
    p.FormState &= ~kStateHiding;
    if (!image || image->Width() <= 0 || image->Height() <= 0) return;
    p.SkinData->CacheBmp = std::move(image);
    // The client's part of it holds the controls: the frame's own picture
    // is made again for anything painted before the form goes.
    p.SkinData->BGChanged = true;
    if (!bw) return;
    RECT r{};
    GetWindowRect(bw, &r);
    const POINT at{r.left, r.top};
    SetWindowRgn(bw, border->MakeRegion(0, 0), FALSE);
    UpdateLayeredBitmap(bw, p.SkinData->CacheBmp.get(), 255, &at);
    SetWindowPos(bw, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER |
                     SWP_NOSENDCHANGING);
}

// The form is about to show (or its owner opens or closes): the state of
// an earlier hide or minimise ends, and the frame is made anew. False: the
// provider's own handling of the message goes on.
bool ShowWindowMessage(TsSkinProvider& p, TMessage& m) {
    if (p.Form->FormStyle() == fsMDIChild) {
        if (!m.WParam) return false;
        // A maximised child's icon and buttons come into the main form's
        // menu line as it shows.
        const HWND wnd = Wnd(p);
        p.CallOldWndProc(m);
        TsSkinProvider* mdi = MDIProvider;
        if (ProviderStillOnForm(wnd, &p) && IsZoomed(wnd) && mdi && !mdi->IsDestroying() && mdi->Form &&
            !mdi->Form->IsDestroying())
            mdi->InvalidateNonClient();
        return true;
    }
    const HWND wnd = Wnd(p);
    if (m.WParam && m.LParam == 0) {
        if (p.BorderForm) p.BorderForm->Updating = false;
        // Restoring stays while its animation runs.
        p.FormState &= kStateRestoring;
        if (IsDwmCompositionEnabled() && !FormAnimating && !(GetWindowLongPtrA(wnd, GWL_EXSTYLE) & WS_EX_LAYERED))
            RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    switch (m.LParam) {
        case SW_PARENTCLOSING:
            // Remembered how the form was when its owner went.
            if (p.ShowState != 0) p.ShowState = IsIconic(wnd) ? 2 : IsZoomed(wnd) ? 3 : 1;
            break;
        case SW_PARENTOPENING:
            // The main form comes back with the application: the restore
            // animation shows it, not the system.
            if (TsSkinManager* manager = p.SkinData->GetSkinManager();
                manager && manager->Model().AnimEffects.Minimizing.Active && Application()->MainForm() == p.Form) {
                p.CallOldWndProc(m);
                return true;
            }
            break;
        default:
            break;
    }
    // A form inside another control shows that control's background.
    if (m.WParam && p.Form->Parent()) {
        p.SkinData->OpaqueFlags &= ~1u;
        p.SkinData->BGChanged = true;
    }
    return false;
}

// The client areas whose look hangs on the form's size are repainted
// when it changes: the size grip where it was and where it comes, and the
// corner pictures of the skin's form section at the old right edge.
void InvalidateSizeDependentClient(TsSkinProvider& p, TMessage& m, const RECT& old) {
    const HWND wnd = Wnd(p);
    if (m.WParam == SIZE_MINIMIZED || !FormShowing(p) || IsRectEmpty(&old)) return;
    const int width = LOWORD(m.LParam), height = HIWORD(m.LParam);
    TsSkinManager* manager = p.SkinData->GetSkinManager();
    if (!manager) return;
    const TsSkinModel& model = manager->Model();
    const BOOL erase = p.SkinData->RepaintsWithParent() ? FALSE : TRUE;
    if (p.HasSizeGrip() && model.MaskIndexValid(model.ConstData().GripImage)) {
        const TsMaskData& grip = model.Masks()[static_cast<std::size_t>(model.ConstData().GripImage)];
        const int gw = ImageWidthOfMask(grip), gh = ImageHeightOfMask(grip);
        const RECT before{old.right - gw - 1, old.bottom - gh - 1, old.right, old.bottom};
        const RECT after{width - gw - 1, height - gh - 1, width, height};
        InvalidateRect(wnd, &before, erase);
        InvalidateRect(wnd, &after, erase);
    }
    if (width == old.right && height == old.bottom) return;
    const TsGeneralData* section = p.SkinData->Section();
    if (!section) return;
    for (const int index : {section->ImgTopRight, section->ImgBottomRight}) {
        if (!model.MaskIndexValid(index)) continue;
        const TsMaskData& corner = model.Masks()[static_cast<std::size_t>(index)];
        const int cw = ImageWidthOfMask(corner), ch = ImageHeightOfMask(corner);
        const RECT r = index == section->ImgTopRight ? RECT{old.right - cw, 0, old.right, ch}
                                                     : RECT{old.right - cw, old.bottom - ch, old.right, old.bottom};
        InvalidateRect(wnd, &r, erase);
    }
}

// The client rectangle as it was before the size change a WM_SIZE reports
// (the window has its new size already): the client now, less what the
// window grew by since the last size change (empty the first time).
RECT ClientBeforeSizeChange(TsSkinProvider& p) {
    RECT client{}, window{};
    GetClientRect(Wnd(p), &client);
    GetWindowRect(Wnd(p), &window);
    if (p.LastWidth <= 0 || p.LastHeight <= 0) return RECT{};
    client.right -= (window.right - window.left) - p.LastWidth;
    client.bottom -= (window.bottom - window.top) - p.LastHeight;
    return client;
}

// A WM_SIZE that keeps the window's size (the system tells a maximised
// child again when another child is activated or maximised).
bool SizeUnchanged(TsSkinProvider& p) {
    RECT window{};
    GetWindowRect(Wnd(p), &window);
    return !IsIconic(Wnd(p)) && p.LastWidth == window.right - window.left && p.LastHeight == window.bottom - window.top;
}

// The size stayed, but what lies around an MDI form may not have: the MDI
// main form's frame shows a menu line that follows its children, and a
// maximised child is the main form's frame's and client's content.
void SizeKept(TsSkinProvider& p) {
    if (!FormShowing(p) || FormAnimating) return;
    const HWND wnd = Wnd(p);
    if (p.Form->FormStyle() == fsMDIForm && p.SkinData->RepaintsWithParent()) {
        p.RepaintNonClient();
    } else if (p.Form->FormStyle() == fsMDIChild && IsZoomed(wnd)) {
        TsSkinProvider* mdi = MDIProvider;
        if (!mdi || mdi->IsDestroying()) return;
        mdi->SkinData->BGChanged = true;
        mdi->FullRepaint = true;
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
    }
}

void RememberSize(TsSkinProvider& p) {
    RECT window{};
    GetWindowRect(Wnd(p), &window);
    if (IsIconic(Wnd(p))) return;
    p.LastWidth = window.right - window.left;
    p.LastHeight = window.bottom - window.top;
}

// The client's size changed: controls that show the form's background
// through them (a picture or gradient stretched over the client) are told
// it changed under them.
void TellControlsOfNewSize(TsSkinProvider& p, const RECT& before) {
    if (FormAnimating || p.SkinData->Updating || p.SkinData->PlainBackground() || !FormShowing(p)) return;
    RECT now{};
    GetClientRect(Wnd(p), &now);
    if (IsRectEmpty(&before) || (now.right == before.right && now.bottom == before.bottom)) return;
    for (int i = 0; i < p.Form->ControlCount(); ++i)
        if (TControl* c = p.Form->Controls(i); !c->IsDestroying()) SendSkinCommandToControl(c, scParentBgChanged, 0);
}

// Messages of the form's state that the frame follows: the application
// activated or left, system colours and styles changed, a size drag under
// way or ended, a context menu about to show. True when answered.
bool FrameStateMessage(TsSkinProvider& p, TMessage& m) {
    auto* border = static_cast<TacSkinBorderForm*>(p.BorderForm);
    switch (m.Msg) {
        case WM_CLOSE:
            PrepareCloseImage(p);
            return false;
        case WM_SHOWWINDOW:
            return ShowWindowMessage(p, m);
        case WM_ACTIVATEAPP:
            // The frame's window follows its form's place in the z-order
            // when another application comes forward or goes.
            p.CallOldWndProc(m);
            if (border && !(p.FormState & kStateMinimizing)) border->UpdateBorderWindow(false, 255);
            return true;
        case WM_SYSCOLORCHANGE:
            // The menu line shows system colours where the skin has none.
            p.CallOldWndProc(m);
            p.RefreshMainMenu();
            p.MenuLineCount = -1;
            p.SkinData->BGChanged = true;
            if (FormShowing(p) && p.DrawNonClientArea) p.RepaintNonClient();
            return true;
        case WM_CONTEXTMENU:
            // The form's own popup menu opens in the skin's look as the
            // manager's popups do.
            if (TPopupMenu* menu = p.Form->PopupMenu())
                if (TsSkinManager* manager = p.SkinData->GetSkinManager())
                    if (TsSkinableMenus* menus = SkinableMenus(manager)) menus->SetMenuSkinned(menu, manager->SkinnedPopups());
            return false;
        case WM_STYLECHANGED: {
            p.CallOldWndProc(m);
            const auto* styles = reinterpret_cast<const STYLESTRUCT*>(m.LParam);
            if (m.WParam == static_cast<WPARAM>(GWL_EXSTYLE) && styles && border &&
                !(p.FormState & (kStateTranslucentMove | kStateMinimizing | kStateRestoring)) &&
                ((styles->styleOld ^ styles->styleNew) & WS_EX_LAYERED))
                border->UpdateBorderWindow(true, 255);
            return true;
        }
        case CM_MENUCHANGED:
            // An item of the main menu changed: the bar is built again when
            // passed on, and the menu line counted and composed afresh at
            // the non-client paint that follows. An item added since the
            // menu was made owner-drawn gets the painter's handlers first,
            // so that the new bar shows it skinned.
            p.MenuLineCount = -1;
            if (p.SkinData->FlagsWord & kInBeginUpdate) {
                p.SkinData->FlagsWord |= kMenuChangePending;
            } else if (!(p.Form->ControlState() & csCreating) && FormShowing(p) && !p.PaintSuspended) {
                p.FullRepaint = true;
                p.SkinData->BGChanged = true;
            }
            if (TMainMenu* menu = p.Form->Menu(); menu && p.MenuSkinned)
                if (TsSkinableMenus* painter = SkinableMenus(p.SkinData->GetSkinManager()); painter && painter->Active())
                    painter->SetMainMenuSkinned(menu, p.DrawNonClientArea);
            p.TrackedMenuItem = nullptr;
            return false;
        case WM_SIZING:
            // The frame follows the size the drag has reached at once.
            p.CallOldWndProc(m);
            if (border) border->UpdateBorderWindow(false, 255);
            return true;
        case CM_ENABLEDCHANGED:
            // The frame shows whether the form takes input.
            p.CallOldWndProc(m);
            if (p.DrawNonClientArea && p.Form->HandleAllocated()) {
                p.SkinData->BGChanged = true;
                SendMessageA(Wnd(p), WM_NCPAINT, 0, 0);
            }
            return true;
        case CM_MOUSEENTER:
            // Back over the form, the border window gets its own shape
            // again where a drag or stretch changed it.
            p.CallOldWndProc(m);
            if (TsSkinManager* manager = p.SkinData->GetSkinManager()) manager->SetHotControl(Wnd(p));
            if (border && border->RgnChanged && !(p.FormState & kStateSizeAnimation)) border->RestoreRegion();
            return true;
        case CM_VISIBLECHANGED:
            p.CallOldWndProc(m);
            if (m.WParam == 0) {
                // Hidden, the form keeps no picture (it is made anew for the
                // next showing) and no fading or glowing title button: one
                // would stay on the screen where the form was.
                if (!p.Form->IsDestroying() && p.SkinData->CacheBmp) {
                    p.SkinData->CacheBmp->SetSize(0, 0);
                    p.SkinData->BGChanged = true;
                }
                p.FreeButtonCaches();
            } else if (p.Form->Parent()) {
                // Shown inside another control: its children paint over the
                // background it has now.
                BroadcastToChildControls(p.Form);
            }
            return true;
        case WM_EXITSIZEMOVE:
            p.CallOldWndProc(m);
            if (border)
                for (std::size_t i = 0; i < GlowSlots(); ++i)
                    if (const HWND glow = GlowWindowOf(static_cast<int>(i)))
                        SendSkinCommand(glow, scScreenFormNotify, 0);
            return true;
        default:
            return false;
    }
}

}  // namespace

void PaintClientBg(TsSkinProvider& p, HDC dc, bool notify) {
    TsCommonData& d = *p.SkinData;
    const bool mdiMain = p.Form->FormStyle() == fsMDIForm;
    if (d.PlainBackground()) {
        if (!mdiMain) {
            RECT client{};
            GetClientRect(Wnd(p), &client);
            FillRectSolid(dc, client, static_cast<std::uint32_t>(p.FormColor()));
        }
    } else {
        if (d.BGChanged || CacheSizeChanged(p)) p.PaintNonClientCache();
        if (!mdiMain) CopyClientPart(p, dc);
    }
    if (!notify) return;
    // The children paint over a finished background: those waiting for it
    // apply their parameters and paint now.
    BroadcastToChildControls(p.Form);
    TMessage done{SkinCommandMessage, SkinCommand(scEndParentUpdate), 0, 0};
    p.BroadcastToAdapter(done);
}

void PaintToDC(TsSkinProvider& p, HDC given) {
    TsCommonData& d = *p.SkinData;
    d.Updating = false;
    if (p.AnimPending || p.Form->IsDestroying() || HiddenUnderMaximisedChild(p)) return;
    std::optional<TWindowDC> own;
    const HDC dc = given ? given : own.emplace(Wnd(p)).Get();
    if (!dc) return;
    // The background goes under the windowless children too: they paint
    // themselves on the paint that follows, a see-through label only its
    // text, over what lies here.
    PaintBackgroundAndGrip(p, dc, true);
}

bool HandleFormMessage(TsSkinProvider& p, TMessage& m) {
    if (p.Inactive || !p.Form) return false;
    if (IsSkinCommand(m)) {
        // The posted adaptation has arrived, whatever the form's state now:
        // the next new windows post again.
        if (SkinSubCode(m.WParam) == scParentFormNotify && m.LParam == 0) p.AdaptPending = false;
        if (AnyStateCommand(p, m)) return true;
        return FormSkinned(p) && SkinnedCommand(p, m);
    }
    // Skinned or not, the wheel goes where the mouse is.
    if (m.Msg == WM_MOUSEWHEEL && WheelToControlUnderMouse(p, m)) return true;
    // A child's window going away (its form is being destroyed, so no
    // longer counts as skinned) leaves the main form's menu line without
    // its buttons once it is gone.
    if (m.Msg == WM_NCDESTROY && p.Form->FormStyle() == fsMDIChild && p.SkinData && p.SkinData->IsSkinned(true)) {
        p.CallOldWndProc(m);
        MDIChildDestroyed();
        return true;
    }
    if (!FormSkinned(p)) return UnskinnedMessage(p, m);
    if (m.Msg == WM_CREATE || m.Msg == WM_SHOWWINDOW) HandMDIRelativesToAutoSkinning(p.Form, m.Msg, m.WParam);
    if (FrameStateMessage(p, m)) return true;
    switch (m.Msg) {
        case WM_CREATE:
            // A child made while the active one is maximised takes its
            // maximised place: it shows no frame of its own until it is
            // maximised through its own provider at its first paint, so
            // that the main form's menu line takes its icon and buttons.
            if (p.Form->FormStyle() == fsMDIChild) NoteChildMadeMaximized(p);
            // A form loaded from its description gets its window after the
            // skin: the frame is made skinned before the window first shows.
            p.CallOldWndProc(m);
            if (p.Form->FormStyle() != fsMDIChild) p.PrepareForm();
            return true;
        case WM_PARENTNOTIFY:
            if (LOWORD(m.WParam) != WM_CREATE || p.IsLoading() || p.Form->IsLoading() || !p.Adapter) return false;
            p.CallOldWndProc(m);
            // What a control's background shows may hang on what lies
            // around it now: every control makes its flags anew.
            {
                TMessage flags{SkinCommandMessage, SkinCommand(scControlFlags), 1, 0};
                BroadcastToAllControls(p.Form, flags);
            }
            // A control's window made later (a page shown the first time
            // makes its controls' windows then) is adapted once its control
            // has finished making it (it is still being made now) and before
            // it first paints (a posted message comes before the paint): one
            // walk for all the windows made together.
            if (!p.AdaptPending) {
                p.AdaptPending = true;
                PostMessageA(Wnd(p), SkinCommandMessage, SkinCommand(scParentFormNotify), 0);
            }
            if (p.DrawNonClientArea && p.FormWndAdapter && !p.FormWndAdapter->Detached)
                RefreshScrollBars(*p.FormWndAdapter, true);
            return true;
        case WM_NCCREATE:
            p.CallOldWndProc(m);
            if (p.Form->FormStyle() != fsMDIChild) p.PrepareForm();
            return true;
        case WM_NCHITTEST:
            CaptionHitTestMsg(p, m);
            return true;
        case WM_NCMOUSEMOVE:
            NCMouseMove(p, m);
            return true;
        case WM_NCLBUTTONDOWN:
            m.WParam = static_cast<WPARAM>(BorderHitCode(p.BorderForm, m.WParam, m.LParam));
            NCButtonDown(p, m);
            return true;
        case WM_NCLBUTTONUP:
            m.WParam = static_cast<WPARAM>(BorderHitCode(p.BorderForm, m.WParam, m.LParam));
            NCButtonUp(p, m);
            return true;
        case WM_LBUTTONUP:
            NCButtonUp(p, m);
            return true;
        case WM_NCLBUTTONDBLCLK:
            NCDoubleClick(p, m);
            return true;
        case WM_NCRBUTTONDOWN:
            if (m.WParam == HTCAPTION || m.WParam == HTSYSMENU) return true;
            return false;
        case WM_NCRBUTTONUP: {
            if (!p.HasBorder()) return false;
            const POINT at{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
            // From the border window: its hit test knows the skin's frame
            // under the mouse (the caption reaches above the form's own).
            m.WParam = static_cast<WPARAM>(p.BorderForm && m.WParam == kAskBorderHitTest
                                               ? BorderHitCode(p.BorderForm, m.WParam, m.LParam)
                                               : FormHitTest(p, at));
            if (m.WParam == HTCAPTION || m.WParam == HTSYSMENU) {
                p.SetHotButton(0, true);
                ButtonPressed = false;
                p.ShowSysMenuAt(at.x, at.y);
                return true;
            }
            return false;
        }
        case WM_SYSCOMMAND:
            SysCommand(p, m);
            return true;
        case WM_INITMENUPOPUP:
            // Size is greyed in a system menu popup; the form's own popup
            // handling still runs (a swallowed message would leave its
            // menus without their update).
            if (HIWORD(m.LParam) && p.SkinData->GetSkinManager() && p.SkinData->GetSkinManager()->SkinnedPopups())
                EnableMenuItem(reinterpret_cast<HMENU>(m.WParam), SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
            if (p.SkinData->GetSkinManager() && p.SkinData->GetSkinManager()->SkinnedPopups() &&
                InitMDIWindowMenu(p, m))
                return true;
            p.CallOldWndProc(m);
            return true;
        case WM_ENTERIDLE:
            m.Result = 0;
            return true;
        case WM_PRINTCLIENT:
            return true;
        case WM_ERASEBKGND:
            return EraseBackground(p, m);
        case WM_PAINT:
            // A frame that should show and does not: its window comes back.
            if (auto* border = static_cast<TacSkinBorderForm*>(p.BorderForm); border && !p.PaintSuspended) {
                const HWND bw = border->AForm && border->AForm->HandleAllocated() ? border->AForm->Handle() : nullptr;
                if (!bw || !IsWindowVisible(bw)) border->UpdateBorderWindow(false, 255);
            }
            return Paint(p, m);
        case WM_MOUSEMOVE:
            MouseMove(p, m);
            return true;
        case WM_CAPTURECHANGED:
            CaptureLost(p);
            return false;
        case WM_MOUSELEAVE:
        case CM_MOUSELEAVE:
            // The client area's leave can come after the mouse went on to a
            // title button and pressed it (Wine looks for the leave only
            // every hover time): a press holds the mouse and its release
            // ends it, so a quick click there is not lost.
            if (ButtonPressed && GetCapture() == p.Form->Handle()) return false;
            p.SetHotButton(0, true);
            ButtonPressed = false;
            return false;
        case 0x313: {  // the task bar asks for the window menu
            POINT at;
            GetCursorPos(&at);
            p.ShowSysMenuAt(at.x, at.y);
            return true;
        }
        case WM_MOVE:
            // Glows lie beside the controls where they were: all go.
            p.FreeButtonCaches();
            ClearGlows();
            return false;
        case WM_QUERYENDSESSION:
            EndSession(p, m);
            return true;
        case WM_SETREDRAW:
            // Counted, so that the skin's own holds know when somebody
            // else holds the form's drawing off.
            p.RedrawLock = m.WParam ? std::max(0, p.RedrawLock - 1) : p.RedrawLock + 1;
            return false;
        case WM_SETTINGCHANGE:
            // Metrics and colours the frame is made from may have changed;
            // a moved task bar is where a minimised form now goes back from.
            p.SkinData->BGChanged = true;
            if (m.WParam == SPI_SETWORKAREA)
                if (auto* timer = dynamic_cast<TacMinTimer*>(p.AnimTimer.get())) timer->Retarget();
            return false;
        case WM_SETICON:
            return SetIcon(p, m);
        case WM_NOTIFY:
            p.CallOldWndProc(m);
            if (m.LParam && reinterpret_cast<const NMHDR*>(m.LParam)->code == kPageChangedNotify && p.Adapter)
                static_cast<TacCtrlAdapter*>(p.Adapter.get())->AdaptChildren(nullptr);
            return true;
        case WM_SIZE: {
            // While the form's skin data is being updated (the form is
            // being made, or changed a lot at once) the frame is held back:
            // the size is taken as it comes, and the frame and its region
            // are made for the last size once the update ends (the first
            // frame paint after it), not for each size on the way.
            if (p.SkinData->Updating) {
                RememberSize(p);
                p.TempBmp.reset();
                p.CaptionBmp.reset();
                p.MenuLineCount = -1;
                p.SkinData->BGChanged = true;
                p.RegionChanged = true;
                return false;
            }
            const RECT before = ClientBeforeSizeChange(p);
            const bool sameSize = SizeUnchanged(p);
            RememberSize(p);
            InvalidateSizeDependentClient(p, m, before);
            p.TempBmp.reset();
            p.CaptionBmp.reset();
            p.MenuLineCount = -1;
            p.CallOldWndProc(m);
            // Maximised, the form gives up its border window when extended
            // borders are off for maximised forms.
            if (p.DrawNonClientArea && p.BorderForm && p.MaximizedWithoutExtBorders()) p.UpdateBorderForm(false);
            TellControlsOfNewSize(p, before);
            // The region follows the new size at once: one of the old size
            // would cut a maximised form down to where it was.
            if (p.DrawNonClientArea && p.HasBorder() && FormShowing(p) && !p.RegionLocked) {
                p.RegionChanged = true;
                p.SkinData->BGChanged = true;
                p.InitRegionRects();
                p.UpdateRegion(false);
                p.RepaintNonClient();
            }
            if (sameSize) SizeKept(p);
            return true;
        }
        case WM_WINDOWPOSCHANGING:
            if (!p.RegionLocked && !p.IsLoading()) {
                BorderBackFromMaximized(p, reinterpret_cast<const WINDOWPOS*>(m.LParam));
                SnapPosition(p, m);
            }
            if (const auto* wp = reinterpret_cast<const WINDOWPOS*>(m.LParam);
                wp && (wp->flags & SWP_HIDEWINDOW) && FormShowing(p) && !(p.FormState & kStateHiding) &&
                p.HideAnimationWanted())
                PrepareHideAnimation(p);
            if (const auto* wp = reinterpret_cast<const WINDOWPOS*>(m.LParam); wp && !p.RegionLocked && !p.IsLoading())
                ShrinkBorderHole(p, *wp);
            return false;
        case WM_WINDOWPOSCHANGED:
            if (const auto* wp = reinterpret_cast<const WINDOWPOS*>(m.LParam);
                wp && (wp->flags & SWP_HIDEWINDOW) && !p.Animating && p.SkinData->CacheBmp && !IsIconic(Wnd(p)) &&
                SkinChanging == scsAnimated) {
                if (Application()->MainForm() == p.Form) {
                    // The main form hidden while a skin change animates it
                    // (to the notification area): a show prepared meanwhile
                    // is left to the restore animation, which shows it again.
                    if (TsSkinManager* manager = p.SkinData->GetSkinManager();
                        manager && manager->Model().AnimEffects.Minimizing.Active)
                        p.AnimPending = false;
                } else if (auto* border = static_cast<TacSkinBorderForm*>(p.BorderForm); border && border->AForm) {
                    // Any other form hidden meanwhile takes its frame along
                    // (the change's fade would otherwise leave it on the
                    // screen); it is made anew when the form shows.
                    if (TForm* window = border->ReleaseWindow()) window->Free();
                }
            }
            if (const auto* wp = reinterpret_cast<const WINDOWPOS*>(m.LParam);
                wp && (wp->flags & SWP_HIDEWINDOW) && (p.FormState & kStateHiding)) {
                // With desktop composition the system would show the hidden
                // window's last picture fading out over ours: the form is
                // made transparent for the time of the hide.
                const HWND wnd = Wnd(p);
                const bool dwm = IsDwmCompositionEnabled();
                if (dwm) MakeWindowTransparent(wnd, true);
                p.CallOldWndProc(m);
                RunHideAnimation(p);
                if (dwm && !Application()->Terminated() && IsWindow(wnd)) MakeWindowTransparent(wnd, false);
                return true;
            }
            if (p.DrawNonClientArea) {
                TsSkinManager* manager = p.SkinData->GetSkinManager();
                const TsSkinData& s = manager->Model().SkinData();
                const int maxHeight = s.MaxHeight != 0 ? s.MaxHeight : s.TitleHeight;
                p.UseSysCaption = p.BorderForm && IsZoomed(Wnd(p)) && maxHeight < GetSysCaptionHeight(p.Form) + 4;
            }
            if (!p.BorderForm) return false;
            p.CallOldWndProc(m);
            BorderPositionChanged(p, reinterpret_cast<const WINDOWPOS*>(m.LParam));
            return true;
        case WM_ENTERMENULOOP:
            if (p.Form->FormStyle() == fsMDIForm) MDIMenuLoopBegins(p);
            return false;
        case WM_EXITMENULOOP:
            if (p.Form->FormStyle() == fsMDIForm) MDIMenuLoopEnds(p);
            return false;
        case WM_CHILDACTIVATE:
            p.CallOldWndProc(m);
            // The bar is built again with the activated child's items.
            p.RefreshMainMenu();
            MDIChildActivating(p);
            return true;
        case WM_MDIACTIVATE:
            if (p.Form->FormStyle() != fsMDIChild) return false;
            p.CallOldWndProc(m);
            MDIChildActivated(p, m);
            return true;
        case WM_ACTIVATE:
            p.CallOldWndProc(m);
            if (!FormShowing(p)) return true;
            if (p.DrawNonClientArea && (!p.FormWndAdapter || p.FormWndAdapter->Detached)) p.UpdateScrollAdapter();
            if (p.Form->ControlState() & csCreating) return true;
            p.MenuLineCount = -1;
            if (LOWORD(m.WParam) != WA_INACTIVE) {
                // Menus made since are drawn by the skin from now on.
                if (TsSkinManager* manager = p.SkinData->GetSkinManager(); manager && p.SkinData->IsSkinned(false))
                    if (TsSkinableMenus* menus = SkinableMenus(manager);
                        menus && menus->Active() && MenusUnhooked(p.Form, p.DrawNonClientArea, manager->SkinnedPopups()))
                        p.UpdateMenus(true);
                if (p.SystemMenu) p.SystemMenu->RefreshItems(false);
                // A form without a frame has its children paint over the
                // background it has now.
                if (p.Form->BorderStyle() == bsNone) BroadcastToChildControls(p.Form);
            }
            return true;
        case WM_NCACTIVATE:
            if (!p.DrawNonClientArea) return false;
            NCActivate(p, m);
            return true;
        case WM_MOUSEACTIVATE:
            // A click that brings the form in front: looked at once the
            // system has made it the foreground window.
            if (!p.FormActive) PostMessageA(Wnd(p), SyncActivationMessage(), 0, 0);
            return false;
        case WM_NCPAINT:
            // With extended borders the border window shows the frame.
            if (!p.DrawNonClientArea) return false;
            NCPaint(p, m);
            return true;
        case WM_SETTEXT:
            if (!p.DrawNonClientArea || !FormShowing(p) || (p.Form->ControlState() & csCreating)) return false;
            SetText(p, m);
            return true;
        case WM_PRINT:
            if (!p.DrawNonClientArea) return false;
            Print(p, m);
            return true;
        case WM_DWMSENDICONICTHUMBNAIL: {
            // The shell asks for the thumbnail no larger than (high word,
            // low word); off, or asked for nothing, the system answers.
            const int maxWidth = HIWORD(m.LParam), maxHeight = LOWORD(m.LParam);
            if (!TaskbarPreviews || maxWidth == 0 || maxHeight == 0) return false;
            m.Result = p.SetIconicThumbnail(p.Form->Handle(), maxWidth, maxHeight) ? 1 : 0;
            return true;
        }
        case WM_DWMSENDICONICLIVEPREVIEWBITMAP:
            if (!TaskbarPreviews) return false;
            m.Result = p.SetIconicLivePreview(p.Form->Handle()) ? 1 : 0;
            return true;
        default:
            if (m.Msg == SyncActivationMessage()) {
                SyncActiveLook(p);
                return true;
            }
            if (m.Msg == ActivationPaintMessage()) {
                p.ActivationPaintPosted = false;
                if (p.DrawNonClientArea && FormShowing(p)) {
                    TMessage paint{WM_NCPAINT, 0, 0, 0};
                    NCPaint(p, paint);
                }
                return true;
            }
            return false;
    }
}


}  // namespace kova::skin
