// An MDI main form's client adapter, its "MDIAREA" in the cache and the
// frame's refresh when its children change.
#include "skin/forms/mdiform.h"

#include <algorithm>
#include <utility>

#include "skin/controls/editwnd.h"
#include "skin/core/paint/portable/skinitem.h"
#include "skin/core/providerbase.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinnedforms.h"
#include "skin/core/vclutils.h"
#include "skin/forms/formhelpers.h"
#include "skin/forms/menuline.h"
#include "skin/forms/provider.h"
#include "skin/forms/sysmenu.h"

namespace kova::skin {

TsMDIForm::TsMDIForm(TsSkinProvider* provider) : SkinProvider(provider) {
    if (provider && provider->Form) {
        Form = provider->Form;
        Form->HandleNeeded();
    }
}

TsMDIForm::~TsMDIForm() { MDIAdapter.reset(); }

void TsMDIForm::ConnectToClient() {
    if (!MDIAdapter) AttachClientAdapter();
}

void TsMDIForm::AttachClientAdapter() {
    MDIAdapter.reset();
    if (!SkinProvider || !Form || !SkinProvider->SkinData->IsSkinned() || !Form->ClientHandle()) return;
    MDIAdapter = CreateAdapter<TacMDIWnd>(Form->ClientHandle(), nullptr, SkinProvider->SkinData->GetSkinManager(),
                                          "CHECKBOX");
    MDIAdapter->MDIForm = Form;
    MDIAdapter->FormSkinData = SkinProvider->SkinData.get();
    MDIAdapter->FormProvider = SkinProvider;
    MDIAdapter->RepaintMainFrame = [this] { RepaintMainFrame(); };
    MDIAdapter->ChildCreating = [](bool before) { MDIChildCreating(before); };
    // The form's image gets the MDI area under the client only with the
    // adapter there: an image composed before it is out of date.
    SkinProvider->SkinData->BGChanged = true;
    RedrawWindow(Form->ClientHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void TsMDIForm::RepaintMainFrame() {
    if (SkinProvider) SkinProvider->InvalidateNonClient();
}

TsSkinProvider* MaximizedMDIChildProvider(TsSkinProvider& p) {
    TCustomForm* child = MaximizedMDIChild(p);
    return child ? dynamic_cast<TsSkinProvider*>(ProviderOfForm(child)) : nullptr;
}

bool MenuLineMDIMaximized(TsSkinProvider& p) { return MaximizedMDIChild(p) && MenuLineShown(p); }

void MDIChildActivated(TsSkinProvider& p, const TMessage& m) {
    TsSkinProvider* mdi = MDIProvider;
    if (!mdi || mdi->IsDestroying() || !p.Form->HandleAllocated()) return;
    const HWND wnd = p.Form->Handle();
    // Both children hear of the change; the one activated is named last.
    if (reinterpret_cast<HWND>(m.LParam) != wnd) return;
    MaxChildProvider = &p;
    if (IsZoomed(wnd)) {
        RefreshMDIMainFrame(true);
    } else {
        mdi->SkinData->BGChanged = true;
        mdi->FullRepaint = true;
        mdi->MenuLineCount = -1;
        if (mdi->Form && mdi->Form->HandleAllocated()) SendMessageA(mdi->Form->Handle(), WM_NCPAINT, 0, 0);
    }
}

void MDIChildActivating(TsSkinProvider& p) {
    TsSkinProvider* mdi = MDIProvider;
    if (!mdi || mdi->IsDestroying() || !mdi->Form || !mdi->Form->HandleAllocated()) return;
    TCustomForm* active = mdi->Form->ActiveMDIChild();
    if (!active || !active->HandleAllocated()) return;
    if (IsZoomed(active->Handle())) {
        if (auto* form = dynamic_cast<TsMDIForm*>(mdi->MDIForm.get())) form->RepaintMainFrame();
    } else {
        p.SetSysMenuStyle(true);
    }
}

void MDIChildDestroyed() {
    TsSkinProvider* mdi = LiveMDIProvider();
    if (!mdi || !mdi->MDIForm) return;
    mdi->InvalidateNonClient();
    if (!mdi->Form->ActiveMDIChild() && mdi->Form->ClientHandle())
        RedrawWindow(mdi->Form->ClientHandle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

namespace {
TacCoverForm* g_buttonsCover = nullptr;
}  // namespace

TForm* MDIButtonsCover() { return g_buttonsCover; }

void MDIMenuLoopBegins(TsSkinProvider& p) {
    if (p.MDILock || g_buttonsCover || !MenuLineMDIMaximized(p) || !p.SkinData->CacheBmp) return;
    p.MDILock = true;
    // From the minimise button's left to the close button's right, the
    // menu row's height (window coordinates, as the image's).
    const RECT& mn = p.MDIMinButton.Rect;
    const RECT& cl = p.MDICloseButton.Rect;
    if (cl.right <= mn.left) return;
    const int bar = p.HasMenuBar();
    const int top = std::min(mn.top, cl.top - (bar - (cl.bottom - cl.top)) / 2);
    const RECT inWindow{mn.left - 1, top, cl.right + 1, top + bar};
    RECT wr{};
    GetWindowRect(p.Form->Handle(), &wr);
    auto* cover = TCustomForm::Create<TacCoverForm>(nullptr);
    cover->SetName("acMDIIcons");
    cover->SetBounds(wr.left + inWindow.left, wr.top + inWindow.top, inWindow.right - inWindow.left,
                     inWindow.bottom - inWindow.top);
    cover->HandleNeeded();
    TsSkinProvider* owner = &p;
    cover->Proc.Attach(cover, [cover, owner, inWindow](TMessage& m) {
        if (m.Msg == WM_ERASEBKGND) {
            m.Result = 1;
            return;
        }
        if (m.Msg != WM_PAINT || !owner->SkinData->CacheBmp) {
            cover->Proc.CallPrevious(m);
            return;
        }
        // What lies behind it in the form's image: the skinned buttons.
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(cover->Handle(), &ps);
        GdiFlush();
        BitBlt(dc, 0, 0, inWindow.right - inWindow.left, inWindow.bottom - inWindow.top,
               owner->SkinData->CacheBmp->Canvas()->Handle(), inWindow.left, inWindow.top, SRCCOPY);
        EndPaint(cover->Handle(), &ps);
        m.Result = 0;
    });
    g_buttonsCover = cover;
    SetWindowPos(cover->Handle(), HWND_TOPMOST, wr.left + inWindow.left, wr.top + inWindow.top,
                 inWindow.right - inWindow.left, inWindow.bottom - inWindow.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
}

void MDIMenuLoopEnds(TsSkinProvider& p) {
    p.MDILock = false;
    if (!g_buttonsCover) return;
    TacCoverForm* cover = std::exchange(g_buttonsCover, nullptr);
    cover->Proc.Detach();
    cover->Free();
    // Under the cover the system drew the bar's own buttons (hot, pressed,
    // or normal again when the loop ended): the frame is painted from the
    // image once the loop is over.
    if (p.Form && p.Form->HandleAllocated() && !p.Form->IsDestroying())
        RedrawWindow(p.Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
}

void PaintMDIArea(TsSkinProvider& p, int titleBottom, const RECT& ext, int frameWidth) {
    auto* mdi = dynamic_cast<TsMDIForm*>(p.MDIForm.get());
    TsSkinManager* manager = p.SkinData->GetSkinManager();
    if (!mdi || !mdi->MDIAdapter || !manager || !p.SkinData->CacheBmp || p.Form->FormStyle() != fsMDIForm) return;
    const TsSkinModel& skin = manager->Model();
    const int section = skin.IndexOfSection("MDIAREA");
    if (!skin.SectionIndexValid(section)) return;
    Bitmap32& cache = p.SkinData->CacheBmp->Pixels();
    TWinControl* f = p.Form;
    const int bar = p.HasMenuBar();
    const int rows = bar && MenuLineShown(p) ? std::max(p.GetMenuLineCount(), 1) : 0;
    const TRect r{AlignedControlsSize(f, alLeft, false) + frameWidth + ext.left,
                  AlignedControlsSize(f, alTop, false) + rows * bar + titleBottom + (bar ? 1 : 0),
                  cache.Width() - frameWidth - AlignedControlsSize(f, alRight, false) - ext.right,
                  cache.Height() - frameWidth - AlignedControlsSize(f, alBottom, false) - ext.bottom};
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    TsParentImageInfo bg;
    bg.Bmp = &cache;
    bg.Ready = true;
    PaintSkinItem(cache, skin, section, bg, 0, r, TPoint{r.Left, r.Top});
}

bool ActiveChildMaximized() {
    TsSkinProvider* mdi = MDIProvider;
    if (!mdi || mdi->IsDestroying() || !mdi->Form || !mdi->Form->HandleAllocated()) return false;
    TCustomForm* active = mdi->Form->ActiveMDIChild();
    return active && active->HandleAllocated() && IsZoomed(active->Handle());
}

void MDIChildCreating(bool before) {
    if (before) {
        // Whose it is, its window's creation tells.
        ChildCreatedMaximized = ActiveChildMaximized();
        CreatedMaximizedChild = nullptr;
    } else if (!CreatedMaximizedChild) {
        // No skinned child took it.
        ChildCreatedMaximized = false;
    }
}

void RefreshMDIMainFrame(bool repaint) {
    // A child maximised, restored, minimised, activated or closed changes
    // the frame's menu bar (the child's icon and buttons come and go) and
    // what of the MDI area shows: the menu line is counted again, the frame
    // composed afresh and the client repainted from it.
    TsSkinProvider* mdi = LiveMDIProvider();
    if (!mdi) return;
    if (auto* form = dynamic_cast<TsMDIForm*>(mdi->MDIForm.get())) form->ConnectToClient();
    mdi->MenuLineCount = -1;
    mdi->FullRepaint = true;
    mdi->SkinData->BGChanged = true;
    if (!repaint) return;
    SendMessageA(mdi->Form->Handle(), WM_NCPAINT, 0, 0);
    if (const HWND client = mdi->Form->ClientHandle())
        RedrawWindow(client, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

}  // namespace kova::skin
