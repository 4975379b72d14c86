#include "skin/forms/borderform.h"

#include <windowsx.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "framework/handles.h"
#include "framework/portable/scope.h"
#include "framework/staleorder.h"
#include "framework/windowshape.h"
#include "skin/core/animations.h"
#include "skin/core/glow.h"
#include "skin/core/paint/portable/maskpaint.h"
#include "skin/core/portable/bitmaps.h"
#include "skin/core/portable/pixels.h"
#include "skin/core/skinmanager.h"
#include "skin/core/skinstate.h"
#include "skin/core/sysentries.h"
#include "skin/forms/formhelpers.h"
#include "skin/forms/provider.h"
#include "skin/forms/sysmenu.h"
#include "skin/forms/titlebuttons.h"
#include "skin/forms/titleitems.h"

namespace kova::skin {

namespace {

// The border window: a borderless layered tool window that never takes
// the activation, owned by the form it frames.
class TacBorderWindow : public TForm {
    KOVA_CLASS(TacBorderWindow, TForm)
public:
    TacBorderWindow(TacSkinBorderForm* border, HWND owner) : TForm(nullptr), border_(border), owner_(owner) {
        // Its messages start with its creation: the border object knows it first.
        border->AForm = this;
        SetTag(kSkinOwnWindowTag);
        SetBorderStyle(bsNone);
        OnPaint = [](TObject*) {};
    }
    void Detach() { border_ = nullptr; }

protected:
    void CreateParams(TCreateParams& p) override {
        TForm::CreateParams(p);
        p.Style = WS_POPUP;
        p.ExStyle = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW;
        p.WndParent = owner_;
    }
    void WndProc(TMessage& m) override {
        if (border_)
            border_->BorderWndProc(m);
        else
            TForm::WndProc(m);
    }

public:
    void Inherited(TMessage& m) { TForm::WndProc(m); }

private:
    TacSkinBorderForm* border_;
    HWND owner_;
};

constexpr std::uint32_t kAnimationBits = 0x1000 | kStateMinimizing | kStateTranslucentMove;

// The border window already lies next to the form. A system that keeps
// owned windows above their owner puts it right above instead of below:
// placing it again would move the form, whose move places it again.
bool NextToForm(HWND border, HWND form) {
    return GetWindow(form, GW_HWNDNEXT) == border || GetWindow(form, GW_HWNDPREV) == border;
}

// No window shown lies above the form but its own border window. A
// display that follows the system's order only by lifting the window that
// has come to the top (Wine's) has lifted the form alone: its border window
// must come to the top too, even when it is next to the form in the
// system's order already, or the display keeps it under whatever covered
// it (a table over the caption shows through the form's own caption).
bool FormOnTop(HWND form, HWND border) {
    for (HWND w = GetWindow(form, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
        if (w != border && IsWindowVisible(w)) return false;
    return true;
}

// The border window to the top, right above its form at the top: placed
// again even where the system's order has it there already, as such a
// display lifts a window only when its place in that order changes.
void BorderToTop(HWND border, HWND form, UINT flags) {
    flags &= ~static_cast<UINT>(SWP_NOZORDER);
    if (GetTopWindow(nullptr) == border) SetWindowPos(border, form, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(border, HWND_TOP, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
}

// Posted to a border window that has just appeared.
UINT BorderShownMessage() {
    static const UINT message = RegisterWindowMessageA("KOVA.BorderWindowShown");
    return message;
}

// Where the border window goes when it is not next to the form: right
// above it. Asking for a place below the form makes such a system lift it
// above again, a z-order change of the form that places it again; with
// another owned window (a tool form) between them that never ends.
HWND AboveForm(HWND form) {
    const HWND prev = GetWindow(form, GW_HWNDPREV);
    return prev ? prev : HWND_TOP;
}

RECT WorkAreaOf(HWND wnd) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoA(MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), &mi);
    return mi.rcWork;
}

// One region of many rectangles, made in one call.
HRGN RegionOfRects(const std::vector<TRect>& rects) {
    std::vector<std::byte> buffer(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(rects.size());
    data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    RECT bounds{0, 0, 0, 0};
    auto* out = reinterpret_cast<RECT*>(data->Buffer);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        out[i] = RECT{rects[i].Left, rects[i].Top, rects[i].Right, rects[i].Bottom};
        UnionRect(&bounds, &bounds, &out[i]);
    }
    data->rdh.rcBound = bounds;
    return ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), data);
}

UINT RecutMessage() {
    static const UINT message = RegisterWindowMessageA("KOVA.RecutBorderWindows");
    return message;
}

// The border window a recut is posted to (one at a time: a burst of
// window changes is looked at once).
HWND recutPostedTo = nullptr;

// Every border object alive, for the cuts of KeepBorderWindowsUncovered.
std::vector<TacSkinBorderForm*>& LiveBorders() {
    static std::vector<TacSkinBorderForm*> borders;
    return borders;
}

}  // namespace

LPCSTR CursorForHitCode(int code) {
    switch (code) {
        case HTCAPTION:
        case HTMENU:
            return IDC_ARROW;
        case HTLEFT:
        case HTRIGHT:
            return IDC_SIZEWE;
        case HTTOP:
        case HTBOTTOM:
            return IDC_SIZENS;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            return IDC_SIZENWSE;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            return IDC_SIZENESW;
        default:
            return nullptr;
    }
}

// ------------------------------------------------------------ life cycle

TacSkinBorderForm::TacSkinBorderForm(TsSkinProvider* owner)
    : Provider(owner), SkinData(owner ? owner->SkinData.get() : nullptr) {
    LiveBorders().push_back(this);
    CreateBorderWindow();
}

TacSkinBorderForm::TacSkinBorderForm(TacFramedDialog* owner)
    : Dialog(owner), SkinData(owner ? owner->FramedSkinData() : nullptr) {
    LiveBorders().push_back(this);
    CreateBorderWindow();
}

TacSkinBorderForm::~TacSkinBorderForm() {
    std::erase(LiveBorders(), this);
    FreeTitleGlows();
    if (TForm* window = ReleaseWindow()) window->Free();
}

TForm* TacSkinBorderForm::ReleaseWindow() {
    if (!AForm) return nullptr;
    // The window's messages no longer come here.
    static_cast<TacBorderWindow*>(AForm)->Detach();
    return std::exchange(AForm, nullptr);
}

HWND TacSkinBorderForm::Wnd() const { return AForm && AForm->HandleAllocated() ? AForm->Handle() : nullptr; }

void TacSkinBorderForm::CreateBorderWindow() {
    if (AForm) return;
    if (Provider && Provider->Form && Provider->Form->HandleAllocated())
        OwnerHandle = Provider->Form->Handle();
    else if (Dialog && IsWindow(Dialog->FramedWindow()))
        OwnerHandle = Dialog->FramedWindow();
    else
        return;
    auto* window = new TacBorderWindow(this, OwnerHandle);
    window->AfterConstruction();
    window->SetVisible(false);
    window->HandleNeeded();
}

void TacSkinBorderForm::FreeTitleGlows() {
    if (Provider) Provider->FreeButtonCaches();
    if (Dialog) Dialog->FreeButtonEffects();
}

// -------------------------------------------------------------- geometry

RECT TacSkinBorderForm::ExtMargins() {
    if (Provider) return Provider->GetExtBorderMargins();
    return Dialog ? Dialog->GetExtBorderMargins() : RECT{};
}

std::uint32_t TacSkinBorderForm::OwnerState() const {
    if (Provider) return Provider->FormState;
    return Dialog ? Dialog->FrameFlags() : 0;
}

int TacSkinBorderForm::OwnerCaptionHeight() {
    if (Provider) return Provider->CaptionHeight(true);
    return Dialog ? Dialog->CaptionHeight(true) : 0;
}

RECT TacSkinBorderForm::TitleIconRect() {
    if (Provider) return Provider->IconRect();
    return Dialog ? Dialog->IconRect() : RECT{};
}

// A dialog's client lies where the system put it inside the window; the
// cache puts it at the dialog's client offsets: the border window lies
// off the dialog by the difference.
int TacSkinBorderForm::LeftOffset() {
    if (!OwnerHandle) return 0;
    if (Dialog) {
        POINT origin{0, 0};
        ClientToScreen(OwnerHandle, &origin);
        RECT wr{};
        GetWindowRect(OwnerHandle, &wr);
        return Dialog->ClientOffsetX() - (origin.x - wr.left);
    }
    return SkinBorderWidth(this) - GetBorderWidth(OwnerHandle, nullptr, false) + ExtMargins().left;
}

int TacSkinBorderForm::TopOffset() {
    if (OwnerHandle && Dialog) {
        POINT origin{0, 0};
        ClientToScreen(OwnerHandle, &origin);
        RECT wr{};
        GetWindowRect(OwnerHandle, &wr);
        return Dialog->ClientOffsetY() - (origin.y - wr.top);
    }
    if (!OwnerHandle || !Provider) return 0;
    int offset = ExtMargins().top - GetBorderWidth(OwnerHandle, nullptr, false);
    if ((GetWindowLongPtrA(OwnerHandle, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
        offset += SkinTitleHeight(this) - Provider->CaptionHeight(false);
    return offset;
}

int TacSkinBorderForm::PlacedTopOffset() {
    return Provider && Provider->UseSysCaption ? ExtMargins().top + ExtendedTitleDiff(this) + 4 : TopOffset();
}

void TacSkinBorderForm::PaintOwnerCache() {
    if (Provider) Provider->PaintNonClientCache();
    if (Dialog) Dialog->PaintNonClientCache();
}

RECT TacSkinBorderForm::ClientRect(int width, int height) {
    RECT r{};
    if ((!Provider && !Dialog) || !OwnerHandle) return r;
    r.left = Provider ? Provider->ClientOffsetX() : Dialog->ClientOffsetX();
    r.top = Provider ? Provider->ClientOffsetY() : Dialog->ClientOffsetY();
    int cw = ClientWidth(OwnerHandle), ch = ClientHeight(OwnerHandle);
    // A coming size: the client shrinks or grows with the window.
    if (width > 0) cw -= WindowWidth(OwnerHandle) - width;
    if (height > 0) ch -= WindowHeight(OwnerHandle) - height;
    // The form's own skinned scroll bars lie beside its client area: the
    // form shows them through the hole too.
    if (Provider) {
        cw += Provider->FormScrollBarWidth();
        ch += Provider->FormScrollBarHeight();
    }
    r.right = r.left + std::max(cw, 0);
    r.bottom = r.top + std::max(ch, 0);
    // The menu bar lies in the hole, the form paints it.
    if (Provider && !(Provider->FormState & kStateActivating) && Provider->Form->Menu())
        r.top -= Provider->GetMenuLineCount() * (GetSystemMetrics(SM_CYMENU) - 1);
    return r;
}

HRGN TacSkinBorderForm::MakeRegion(int width, int height) {
    const HWND wnd = Wnd();
    if (!wnd || (!Provider && !Dialog)) return nullptr;
    RECT wr;
    GetWindowRect(wnd, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    const RECT m = ExtMargins();
    HRGN region = nullptr;
    if (IsZoomed(OwnerHandle)) {
        const int b = GetBorderWidth(OwnerHandle, nullptr, false), d = ExtendedBorderDiff(this);
        region = CreateRectRgn(m.left + b + d, m.top + 4, w - b - d - m.right, h - b - d - m.bottom);
    }
    if (OwnerState() & (kAnimationBits | kStateHiding)) return region;
    if (!region) region = CreateRectRgn(0, 0, w, h);
    const RECT c = ClientRect(width, height);
    TGdiObject<HRGN> client(CreateRectRgn(c.left, c.top, c.right, c.bottom));
    // The client area is cut out, never toggled: a client rectangle
    // reaching past the region must not add pixels to it.
    CombineRgn(region, region, client.Get(), RGN_DIFF);
    // So are the picture's clear pixels round the frame: Wine shapes the
    // window by its picture's alpha, and reports the windows under a clear
    // pixel uncovered; were the pixel in the region, it would lift each of
    // them over the form on reading that report.
    if (const TBitmap* cache = SkinData ? SkinData->CacheBmp.get() : nullptr;
        cache && cache->Width() == w && cache->Height() == h) {
        const std::vector<TRect> clear =
            ClearRunsInMargins(const_cast<TBitmap*>(cache)->Pixels(), TRect{m.left, m.top, m.right, m.bottom});
        if (!clear.empty()) {
            TGdiObject<HRGN> cut(RegionOfRects(clear));
            if (cut.Get()) CombineRgn(region, region, cut.Get(), RGN_DIFF);
        }
    }
    // And what the windows above the form cover of the frame.
    for (const RECT& r : Covered) {
        TGdiObject<HRGN> covered(CreateRectRgn(r.left - wr.left, r.top - wr.top, r.right - wr.left, r.bottom - wr.top));
        CombineRgn(region, region, covered.Get(), RGN_DIFF);
    }
    return region;
}

void TacSkinBorderForm::RestoreRegion() {
    if (!RgnChanged) return;
    RgnChanged = false;
    holeAt_ = POINT{-1, -1};
    if (const HWND wnd = Wnd()) SetWindowRgn(wnd, MakeRegion(0, 0), FALSE);
}

// ---------------------------------------------------------------- update

void TacSkinBorderForm::UpdateBorderWindow(bool repaint, int alpha) {
    Update(repaint, alpha);
    // Brought up to date: cut to what lies above the form, once the
    // changes of the moment are done.
    RequestBorderRecut();
}

void TacSkinBorderForm::Update(bool repaint, int alpha) {
    if (Updating || (!Provider && !Dialog) || !OwnerHandle || !SkinData) return;
    RECT owner;
    if (!GetWindowRect(OwnerHandle, &owner)) return;
    if (FormAnimating != 0 || HideAnimationRunning()) return;
    HWND after = nullptr;
    if (Dialog) {
        // A hidden dialog shows no frame: its border window goes with it.
        if (!IsWindowVisible(OwnerHandle)) return;
        if (!AForm) CreateBorderWindow();
        if (!Wnd()) return;
        Updating = true;
        if (Topmost(OwnerHandle) && GetActiveWindow() == OwnerHandle) {
            SetWindowPos(OwnerHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | 0x600);
            after = HWND_TOPMOST;
        }
    } else {
        TsSkinProvider& p = *Provider;
        if (SkinData->UpdateCount != 0 || p.Animating || p.AnimPending || SkinData->Updating || !p.DrawNonClientArea)
            return;
        if (p.IsDestroying() || !p.Form || p.Form->IsDestroying()) return;
        if (!IsWindowVisible(OwnerHandle) && (p.FormState == 0 || p.FormState == kStateActivating)) {
            // A hidden form shows no frame; the window comes back with it.
            if (TForm* window = ReleaseWindow()) window->Free();
            SkinData->BGChanged = true;
            return;
        }
        if (!AForm) CreateBorderWindow();
        if (!Wnd()) return;
        Updating = true;
        if (Topmost(OwnerHandle)) {
            if (p.Form->FormStyle() == fsStayOnTop) {
                if (GetActiveWindow() == OwnerHandle)
                    SetWindowPos(OwnerHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | 0x600);
                after = HWND_TOP;
            } else {
                SetWindowPos(OwnerHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | 0x600);
                after = HWND_TOPMOST;
            }
        }
    }
    const HWND wnd = Wnd();
    const std::uint32_t state = OwnerState();
    // Only a provider's form runs a size animation.
    const bool sizeAnimation = Provider && (state & kStateSizeAnimation);
    // The picture: the cache, repainted when it is stale. A stale cache
    // whose repaint a change of activation has posted (NCActivate) waits for
    // it: the border window only follows the form here, as the application's
    // activation changing (WM_ACTIVATEAPP) right after would otherwise paint
    // and push the whole frame inside the activation after all.
    const bool paintPosted = !repaint && Provider && Provider->ActivationPaintPosted;
    if (!(state & kAnimationBits)) {
        if (SkinData->BGChanged && !paintPosted) {
            PaintOwnerCache();
            repaint = true;
        }
    } else {
        if (SkinData->BGChanged) PaintOwnerCache();
        repaint = true;
    }
    TBitmap* cache = SkinData->CacheBmp.get();
    if (!cache || cache->Width() <= 0 || cache->Height() <= 0) {
        Updating = false;
        return;
    }
    const int x = owner.left - LeftOffset();
    const int y = owner.top - PlacedTopOffset();
    const int w = cache->Width(), h = cache->Height();
    if (!after) after = IsIconic(OwnerHandle) || sizeAnimation ? GetWindow(OwnerHandle, GW_HWNDPREV) : OwnerHandle;
    RECT current;
    GetWindowRect(wnd, &current);
    const bool sameSize = current.right - current.left == w && current.bottom - current.top == h;
    UINT flags = SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
    // A form on top with its border window beneath: the border window to
    // the top (right above it there, as the display is told of a window
    // come to the top only).
    const bool toTop =
        !sizeAnimation && after == OwnerHandle && FormOnTop(OwnerHandle, wnd) && GetTopWindow(nullptr) != wnd;
    // The form just activated (its caption's state: the activation is told
    // before it is made) and not on top yet is about to come there: where
    // the display lifts it alone, the frame follows once the lift has been
    // reported.
    const bool active = Provider ? Provider->FormActive : Dialog->FrameActive();
    if (active && !wasActive_ && !toTop && !restackPosted_ && !Topmost(OwnerHandle) && IsWindowVisible(wnd) &&
        PostMessageA(wnd, BorderShownMessage(), 0, 0))
        restackPosted_ = true;
    wasActive_ = active;
    if (toTop)
        after = HWND_TOP;
    else if (sizeAnimation || (after == OwnerHandle && NextToForm(wnd, OwnerHandle)))
        flags |= SWP_NOZORDER;
    else if (after == OwnerHandle)
        after = AboveForm(OwnerHandle);
    if (!repaint && sameSize) flags |= SWP_NOSIZE;
    if (!repaint) flags |= SWP_NOREDRAW;
    if (!LayeredWindowsAvailable() || (!repaint && sameSize) || ParentRgnChanging) {
        SetWindowPos(wnd, after, x, y, 0, 0, flags | SWP_NOSIZE);
        Updating = false;
        return;
    }
    const std::uint8_t a = static_cast<std::uint8_t>(std::clamp(alpha < 0 ? 255 : alpha, 0, 255));
    if (!sameSize) AForm->SetBounds(x, y, w, h);
    // Blur behind the frame where the skin asks for it (the system blurs
    // only with desktop composition; without, the call does nothing).
    TsSkinManager* manager = SkinData->GetSkinManager();
    if (manager && manager->Model().Effects.AllowAeroBluring && manager->Model().SkinData().AeroBlur) {
        TGdiObject<HRGN> blur(BlurRegion(*cache));
        EnableBlurBehind(wnd, true, blur.Get());
    } else {
        EnableBlurBehind(wnd, false, nullptr);
    }
    if (state & kStateTranslucentMove) SetWindowRgn(wnd, MakeRegion(0, 0), FALSE);
    const POINT at{x, y};
    if (!(state & (kAnimationBits | kStateHiding))) {
        // The picture's client part is handed over fully transparent: the
        // region cuts it out on Windows, but Wine shapes a layered window
        // from its picture's alpha instead, and the cache's opaque client
        // part would cover the form's own client there.
        TBitmap picture;
        picture.Assign(cache);
        PixelBuffer32& pixels = picture.Pixels();
        const RECT c = ClientRect(0, 0);
        for (int row = std::max<int>(c.top, 0); row < std::min<int>(c.bottom, h); ++row) {
            std::uint32_t* line = pixels.ScanLine(row);
            for (int col = std::max<int>(c.left, 0); col < std::min<int>(c.right, w); ++col) line[col] = 0;
        }
        UpdateLayeredBitmap(wnd, &picture, a, &at);
    } else {
        UpdateLayeredBitmap(wnd, cache, a, &at);
    }
    if ((state & kAnimationBits) != kStateTranslucentMove) {
        HRGN region = MakeRegion(0, 0);
        TGdiObject<HRGN> now(CreateRectRgn(0, 0, 0, 0));
        // The same region is not set again (each setting is a frame change).
        if (region && GetWindowRgn(wnd, now.Get()) != ERROR && EqualRgn(now.Get(), region) && !RgnChanged)
            DeleteObject(region);
        else
            SetWindowRgn(wnd, region, FALSE);
        RgnChanged = false;
    }
    if (GetWindowLongPtrA(wnd, GWL_STYLE) & WS_VISIBLE) {
        SetWindowPos(wnd, after, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE);
    } else {
        const bool hideOwner = a == 0;
        const LONG_PTR style = GetWindowLongPtrA(OwnerHandle, GWL_STYLE);
        if (hideOwner) SetWindowLongPtrA(OwnerHandle, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
        SetWindowPos(wnd, after, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        if (hideOwner) SetWindowLongPtrA(OwnerHandle, GWL_STYLE, style);
        // Under Wine on X, a window with a picture of its own alpha that
        // appears over other windows has the display report those windows
        // uncovered over its whole rectangle, even where the form covers
        // them, and Wine lifts each of them over the form when it reads the
        // report. Once the reports were read, the form, if active, takes
        // its place on top again.
        restackPosted_ = PostMessageA(wnd, BorderShownMessage(), 0, 0) != FALSE;
    }
    Updating = false;
}

HRGN TacSkinBorderForm::BlurRegion(TBitmap& cache) {
    const RECT m = ExtMargins();
    const int w = cache.Width(), h = cache.Height();
    const RECT r{m.left - 1, m.top, w - m.right + 1, h - m.bottom + 1};
    HRGN region = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    TsSkinManager* manager = SkinData ? SkinData->GetSkinManager() : nullptr;
    if (!manager || !manager->Model().MaskIndexValid(SkinData->BorderIndex)) return region;
    // The frame's rounded corners: their black (shadow or clear) pixels in
    // squares of the skin's form offset at the rectangle's inner corners
    // are left out, so that no blur shows beyond the frame there.
    const int size = manager->Model().SkinData().FormOffset;
    const PixelBuffer32& px = cache.Pixels();
    const POINT corners[] = {{r.left, r.top}, {r.right - size, r.top}, {r.left, r.bottom - size}, {r.right - size, r.bottom - size}};
    for (const POINT c : corners)
        for (int y = c.y; y < c.y + size; ++y)
            for (int x = c.x; x < c.x + size; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h || (px.At(x, y) & 0xFFFFFF) != 0) continue;
                TGdiObject<HRGN> pixel(CreateRectRgn(x, y, x + 1, y + 1));
                CombineRgn(region, region, pixel.Get(), RGN_DIFF);
            }
    return region;
}

// -------------------------------------------------------------- hit test

int BorderHitCode(TacBorderForm* border, WPARAM code, LPARAM screenPoint) {
    if (code != kAskBorderHitTest) return static_cast<int>(code);
    auto* b = dynamic_cast<TacSkinBorderForm*>(border);
    const int asked = b ? b->HitTest(POINT{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)}) : -1;
    return asked < 0 ? HTNOWHERE : asked;
}

int TacSkinBorderForm::TitleButtonAt(POINT at) {
    if (Dialog) return Dialog->ShownButtonAt(at);
    if (!Provider) return 0;
    // The buttons' rectangles are in cache coordinates, which are the
    // border window's.
    return TitleButtonAtCache(*Provider, at);
}

int TacSkinBorderForm::HitTest(POINT screen) {
    if ((!Provider && !Dialog) || !OwnerHandle || !Wnd()) return -1;
    if (Dialog) {
        if (!IsWindowEnabled(OwnerHandle)) return -1;
        RECT wr;
        GetWindowRect(Wnd(), &wr);
        // Each number stands for the button the dialog laid out there; a
        // button acts as it does without a border window.
        const int n = TitleButtonAt(POINT{screen.x - wr.left, screen.y - wr.top});
        const LRESULT code = n >= 1 ? Dialog->ShownButtonHitCode(n) : -1;
        if (code >= 0) return static_cast<int>(code);
        return FrameHitTest(screen);
    }
    TsSkinProvider& p = *Provider;
    if (p.OnExtHitTest) {
        TMessage msg{WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y), 0};
        p.OnExtHitTest(msg);
        if (msg.Result != 0) return static_cast<int>(msg.Result);
    }
    if (!IsWindowEnabled(OwnerHandle)) return -1;
    RECT wr;
    GetWindowRect(Wnd(), &wr);
    const POINT at{screen.x - wr.left, screen.y - wr.top};
    const bool iconic = IsIconic(OwnerHandle) != FALSE;
    const LONG_PTR ex = GetWindowLongPtrA(OwnerHandle, GWL_EXSTYLE);
    const bool help = (ex & WS_EX_CONTEXTHELP) || (p.Form->BorderIcons() & biHelp);
    TsSystemMenu* menu = p.SystemMenu;
    const int n = TitleButtonAt(at);
    int c = 0;
    if (menu && p.SysMenuHidden) c = 1 + (menu->VisibleMax() ? 1 : 0) + (menu->VisibleMin() || iconic ? 1 : 0) + (help ? 1 : 0);
    if (n > c) {
        TsTitleButtons* users = p.TitleButtons();
        const int index = n - c - 1;
        if (users && index < users->Count() && users->Items(index)->Enabled) return kUserButtonHitBase + (n - c);
    } else if (n >= 1 && menu) {
        const bool vmax = menu->VisibleMax(), vmin = menu->VisibleMin() || iconic;
        switch (n) {
            case 1:
                return menu->VisibleClose() ? HTCLOSE : 0;
            case 2:
                if (vmax) return menu->EnabledMax() || (menu->EnabledRestore() && !iconic) ? HTMAXBUTTON : HTCAPTION;
                if (vmin) return menu->EnabledMin() ? HTMINBUTTON : HTCAPTION;
                return help ? HTHELP : 0;
            case 3:
                if (vmin) return iconic || menu->EnabledMin() ? HTMINBUTTON : HTCAPTION;
                return help ? HTHELP : 0;
            case 4:
                return help && vmax ? HTHELP : 0;
            default:
                break;
        }
    }
    return FrameHitTest(screen);
}

int TacSkinBorderForm::FrameHitTest(POINT screen) {
    RECT wr;
    GetWindowRect(Wnd(), &wr);
    const POINT at{screen.x - wr.left, screen.y - wr.top};
    const int W = wr.right - wr.left, H = wr.bottom - wr.top;
    const RECT m = ExtMargins();
    if (!IsZoomed(OwnerHandle) && HasThickFrame(OwnerHandle)) {
        const int w = GetBorderWidth(OwnerHandle, nullptr, false);
        int code = 0;
        if (at.y >= m.top && at.y <= m.top + 4)
            code = HTTOP;
        else if (at.y >= H - w - m.bottom && at.y <= H - m.bottom)
            code = HTBOTTOM;
        if (at.x >= m.left && at.x <= m.left + w)
            code = code == HTTOP ? HTTOPLEFT : code == HTBOTTOM ? HTBOTTOMLEFT : HTLEFT;
        else if (at.x >= W - w - m.right && at.x <= W - m.right)
            code = code == HTTOP ? HTTOPRIGHT : code == HTBOTTOM ? HTBOTTOMRIGHT : HTRIGHT;
        if (code) return code;
    }
    const int caption = m.top + OwnerCaptionHeight();
    if (at.y >= 0 && at.y <= caption) {
        const RECT icon = TitleIconRect();
        return PtInRect(&icon, at) ? HTSYSMENU : HTCAPTION;
    }
    const int menuLine = Provider && Provider->Form->Menu() ? GetSystemMetrics(SM_CYMENU) - 1 : 0;
    if (at.y <= caption + menuLine) return HTMENU;
    if (Provider && InGrip(at)) return HTBOTTOMRIGHT;
    return -1;
}

bool TacSkinBorderForm::InGrip(POINT at) {
    TsSkinProvider& p = *Provider;
    const bool bothBars = p.FormScrollBarWidth() > 0 && p.FormScrollBarHeight() > 0;
    if (!p.HasSizeGrip() && !bothBars) return false;
    TsSkinManager* manager = SkinData ? SkinData->GetSkinManager() : nullptr;
    if (!manager || !SkinData->CacheBmp) return false;
    const TsSkinModel& model = manager->Model();
    const int grip = model.ConstData().GripImage;
    if (!model.MaskIndexValid(grip)) return false;
    const TsMaskData& mask = model.Masks()[static_cast<std::size_t>(grip)];
    // The grip's picture lies in the bottom-right corner inside the frame
    // (border-window coordinates are the cache's).
    const RECT m = ExtMargins();
    const int bw = GetBorderWidth(OwnerHandle, this, true);
    const int x = SkinData->CacheBmp->Width() - ImageWidthOfMask(mask) - bw - m.right - 1;
    const int y = SkinData->CacheBmp->Height() - ImageHeightOfMask(mask) - bw - m.bottom - 1;
    return at.x >= x && at.y >= y;
}

bool TacSkinBorderForm::PointInMargin(POINT pt, bool screen) {
    if (!Wnd()) return false;
    RECT wr;
    GetWindowRect(Wnd(), &wr);
    if (screen) {
        pt.x -= wr.left;
        pt.y -= wr.top;
    }
    // The region is whole again once the mouse left the pass-through
    // pixel (a message for that very pixel, such as the system's own move
    // after a region change, keeps it: restoring it there would hand the
    // mouse back and forth for ever).
    if (pt.x != holeAt_.x || pt.y != holeAt_.y) RestoreRegion();
    if (!SkinData || (!Provider && !Dialog)) return false;
    TsSkinManager* manager = SkinData->GetSkinManager();
    if (!manager || !manager->Active() || IsZoomed(OwnerHandle)) return false;
    const int W = wr.right - wr.left, H = wr.bottom - wr.top;
    const RECT m = ExtMargins();
    if (pt.y >= m.top && pt.y <= H - m.bottom && pt.x >= m.left && pt.x <= W - m.right) return false;
    SetHotTitleButton(-1);
    return true;
}

void TacSkinBorderForm::SetHotTitleButton(int code) {
    if (Provider) Provider->SetHotButton(code < 0 ? 0 : code, true);
    if (Dialog) Dialog->SetHotButton(code < 0 ? 0 : code, true);
}

// ------------------------------------------------------------- messages

void TacSkinBorderForm::PassThrough(POINT at) {
    const HWND wnd = Wnd();
    if (!wnd) return;
    ParentRgnChanging = true;
    HRGN region = MakeRegion(0, 0);
    if (!region) {
        RECT wr;
        GetWindowRect(wnd, &wr);
        region = CreateRectRgn(0, 0, wr.right - wr.left, wr.bottom - wr.top);
    }
    // One pixel under the mouse is taken out of the region, so that the
    // next mouse message goes to the window beneath.
    TGdiObject<HRGN> pixel(CreateRectRgn(at.x, at.y, at.x + 1, at.y + 1));
    holeAt_ = at;
    CombineRgn(region, region, pixel.Get(), RGN_DIFF);
    if (Provider && Provider->Form && Provider->Form->Modal())
        DeleteObject(region);
    else
        SetWindowRgn(wnd, region, FALSE);
    RgnChanged = true;
    ParentRgnChanging = false;
}

void TacSkinBorderForm::SnapMove(WINDOWPOS& wp) {
    RECT r;
    GetWindowRect(Wnd(), &r);
    const int cx = (wp.flags & SWP_NOSIZE) ? r.right - r.left : wp.cx;
    const int cy = (wp.flags & SWP_NOSIZE) ? r.bottom - r.top : wp.cy;
    if (cx <= 0 || cy <= 0) return;
    TsSkinManager* manager = SkinData ? SkinData->GetSkinManager() : nullptr;
    const int align = manager ? manager->Model().SkinData().AlignOffset : 0;
    const RECT work = WorkAreaOf(OwnerHandle);
    const RECT m = ExtMargins();
    const int buffer = Provider->SnapBuffer;
    // The form's visible frame lies inside the shadow margins.
    wp.x = SnapToEdge(wp.x, work.left, buffer, m.left - align);
    wp.x = SnapToEdge(wp.x, work.right, buffer, cx - m.right + align);
    wp.y = SnapToEdge(wp.y, work.top, buffer, m.top - align);
    wp.y = SnapToEdge(wp.y, work.bottom, buffer, cy - m.bottom + align);
}

void TacSkinBorderForm::DoubleClick(int code) {
    TsSkinProvider& p = *Provider;
    TCustomForm* form = p.Form;
    if (code == HTCAPTION) {
        if (p.SystemMenu && (p.SystemMenu->EnabledMax() || p.SystemMenu->EnabledRestore() || IsIconic(OwnerHandle)))
            SendMessageA(OwnerHandle, WM_SYSCOMMAND, IsZoomed(OwnerHandle) || IsIconic(OwnerHandle) ? SC_RESTORE : SC_MAXIMIZE, 0);
        else if (IsIconic(OwnerHandle))
            SendMessageA(OwnerHandle, WM_SYSCOMMAND, SC_RESTORE, 0);
        if (p.SystemMenu) p.SystemMenu->RefreshItems(false);
        return;
    }
    if (code == HTSYSMENU) {
        SendMessageA(OwnerHandle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    if (form->BorderStyle() != bsSizeable) return;
    const RECT work = WorkAreaOf(OwnerHandle);
    auto& stretch = p.Stretch;
    if (code == HTLEFT || code == HTRIGHT) {
        if (stretch.Horz) {
            stretch.Horz = false;
            form->SetBounds(stretch.Left, form->Top(), stretch.Width, form->Height());
        } else {
            stretch.Left = form->Left();
            stretch.Width = form->Width();
            const int d = ExtendedBorderDiff(this);
            form->SetBounds(work.left + d, form->Top(), (work.right - work.left) - 2 * d, form->Height());
            stretch.Horz = true;
        }
    } else if (code == HTTOP || code == HTBOTTOM) {
        if (stretch.Vert) {
            stretch.Vert = false;
            form->SetBounds(form->Left(), stretch.Top, form->Width(), stretch.Height);
        } else {
            stretch.Top = form->Top();
            stretch.Height = form->Height();
            const int t = ExtendedTitleDiff(this), d = ExtendedBorderDiff(this);
            form->SetBounds(form->Left(), work.top + t, form->Width(), (work.bottom - work.top) - t - d);
            stretch.Vert = true;
        }
    }
}

void TacSkinBorderForm::BorderWndProc(TMessage& m) {
    auto* window = static_cast<TacBorderWindow*>(AForm);
    auto inherited = [&] { window->Inherited(m); };
    if (m.Msg == RecutMessage()) {
        recutPostedTo = nullptr;
        KeepBorderWindowsUncovered();
        return;
    }
    if ((!Provider && !Dialog) || !OwnerHandle) {
        inherited();
        return;
    }
    // The cursor is chosen for the point of the hit test just made: the
    // cursor's present position may lag behind it or be ahead of it.
    const POINT cursorScreen = [&] {
        if (lastHitValid_) return lastHit_;
        POINT pt;
        GetCursorPos(&pt);
        return pt;
    }();
    const POINT lpScreen{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    if (m.Msg == BorderShownMessage()) {
        restackPosted_ = false;
        // A wait that returns at once has Wine read what the display
        // reported so far (it reads it otherwise only when the queue runs
        // dry), so that the form's place is taken after it.
        MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
        // Only the window in the foreground: a form still active in the
        // program's own thread may have had a table of another program
        // brought over it meanwhile (its turn), which stays over it.
        // The form and the windows it owns, its frame among them, first on
        // the display as in the order (the display may have lifted the form
        // alone: a click on it does so, with no message to the form).
        if (IsWindowVisible(OwnerHandle) && GetForegroundWindow() == OwnerHandle) BringToTopOfDisplay(OwnerHandle);
        m.Result = 0;
        return;
    }
    switch (m.Msg) {
        case WM_NCPAINT:
        case WM_ERASEBKGND:
            m.Result = 0;
            return;
        case WM_MOUSEACTIVATE:
            m.Result = MA_NOACTIVATE;
            if (Provider ? Provider->Form->Enabled() : IsWindowEnabled(OwnerHandle) != FALSE)
                SetForegroundWindow(OwnerHandle);
            return;
        case WM_SETCURSOR: {
            const int code = HitTest(cursorScreen);
            if (!PointInMargin(cursorScreen, true))
                if (LPCSTR cursor = CursorForHitCode(code)) {
                    SetCursor(LoadCursorA(nullptr, cursor));
                    m.Result = TRUE;
                    return;
                }
            inherited();
            return;
        }
        case WM_NCHITTEST:
            lastHit_ = lpScreen;
            lastHitValid_ = true;
            inherited();
            if (!PointInMargin(lpScreen, true)) m.Result = HTOBJECT;  // the frame is this window's own: no default handling
            return;
        case WM_NCMOUSELEAVE:
            // The mouse left a dialog's button lit here (it tracks the
            // leave on this window): the dialog lets it go unless held.
            if (Dialog) SendMessageA(OwnerHandle, WM_NCMOUSELEAVE, 0, 0);
            inherited();
            return;
        case WM_NCMOUSEMOVE: {
            const int code = HitTest(lpScreen);
            m.Result = code;
            const bool button = code == HTMINBUTTON || code == HTMAXBUTTON || code == HTCLOSE || code == HTHELP ||
                                (code >= 1000 && code <= 1100);
            SetHotTitleButton(button ? code : -1);
            return;
        }
        case WM_NCLBUTTONDOWN: {
            if (PointInMargin(lpScreen, true)) return;
            Updating = false;
            const int code = HitTest(lpScreen);
            if (code == HTCAPTION && Provider && Provider->StartTranslucentMove()) return;
            // The owner does what a press on its own frame at that place
            // does (buttons, icon, moving and sizing). It is told no code
            // (-1) but the icon's: it asks this window's hit test, whose
            // frame (the skin's, taller than its own) is the one under the
            // mouse.
            SendMessageA(OwnerHandle, WM_NCLBUTTONDOWN, code == HTSYSMENU ? HTSYSMENU : kAskBorderHitTest, m.LParam);
            return;
        }
        case WM_NCLBUTTONUP:
        case WM_NCRBUTTONUP:
            if (PointInMargin(lpScreen, true)) return;
            SendMessageA(OwnerHandle, m.Msg, kAskBorderHitTest, m.LParam);
            return;
        case WM_NCRBUTTONDOWN: {
            if (PointInMargin(lpScreen, true)) return;
            const int code = HitTest(lpScreen);
            SendMessageA(OwnerHandle, m.Msg, static_cast<WPARAM>(code < 0 ? HTNOWHERE : code), m.LParam);
            return;
        }
        case WM_NCLBUTTONDBLCLK:
            if (PointInMargin(lpScreen, true)) return;
            // A dialog does what a double click on its own frame does.
            if (Dialog)
                SendMessageA(OwnerHandle, WM_NCLBUTTONDBLCLK, static_cast<WPARAM>(std::max(HitTest(lpScreen), 0)),
                             m.LParam);
            else
                DoubleClick(HitTest(lpScreen));
            m.Result = 0;
            return;
        case WM_WINDOWPOSCHANGED: {
            // Moved or sized, the buttons' fades and glows are left where
            // they were: they go (a picture pushed in place keeps them).
            RECT now{};
            GetWindowRect(Wnd(), &now);
            if (!EqualRect(&now, &placed_)) FreeTitleGlows();
            placed_ = now;
            inherited();
            return;
        }
        case WM_SHOWWINDOW:
            // Hidden with its minimising form, it stays: the minimise
            // animation shows in it.
            if (m.WParam == 0 && LayeredWindowsAvailable() && Provider && Provider->DrawNonClientArea) {
                if (Provider->FormState & kStateMinimizing) {
                    m.Result = 0;
                    return;
                }
                if (Provider->FormState & kStateHiding) return;
            }
            break;
        case WM_WINDOWPOSCHANGING:
            if (Provider && (Provider->FormState & kStateTranslucentMove)) {
                auto* wp = reinterpret_cast<WINDOWPOS*>(m.LParam);
                if (Provider->ScreenSnap && !IsZoomed(OwnerHandle) && !(wp->flags & SWP_NOMOVE)) SnapMove(*wp);
                inherited();
                if (!(wp->flags & SWP_NOMOVE)) MovePos = POINT{wp->x, wp->y};
                return;
            }
            break;
        default:
            break;
    }
    if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MBUTTONDBLCLK) {
        const POINT at{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
        if (PointInMargin(at, false)) {
            PassThrough(at);
            return;
        }
    }
    inherited();
}

// ------------------------------------------------------ the form's side

void BorderNCPaint(TsSkinProvider& p) {
    auto* border = static_cast<TacSkinBorderForm*>(p.BorderForm);
    if (!border) return;
    const HWND wnd = border->AForm && border->AForm->HandleAllocated() ? border->AForm->Handle() : nullptr;
    border->UpdateBorderWindow(!wnd || !IsWindowVisible(wnd), 255);
}

void BorderPositionChanged(TsSkinProvider& p, const WINDOWPOS* wp) {
    auto* border = static_cast<TacSkinBorderForm*>(p.BorderForm);
    if (!border || !wp || p.PaintSuspended || !p.Form || !p.Form->HandleAllocated()) return;
    const HWND form = p.Form->Handle();
    if (!IsWindowVisible(form) || (wp->flags & SWP_HIDEWINDOW)) {
        // Hidden without a hide animation of its own while an animation
        // runs (another form's fade, a skin change): the frame goes with
        // the form at once, as no update of the border window runs now.
        // A minimising form keeps it (its animation shows in it), and so
        // does the main form while the skin change animates it.
        const bool animating = FormAnimating != 0 || HideAnimationRunning();
        const bool kept = (p.FormState & (kStateMinimizing | kStateHiding)) ||
                          (SkinChanging == scsAnimated && Application()->MainForm() == p.Form);
        if (animating && !kept && !IsWindowVisible(form)) {
            if (TForm* window = border->ReleaseWindow()) window->Free();
            p.SkinData->BGChanged = true;
            return;
        }
        border->UpdateBorderWindow(false, 255);
        return;
    }
    if (IsIconic(form) || (wp->flags & (SWP_NOREDRAW | SWP_FRAMECHANGED)) || (p.FormState & kStateTranslucentMove)) return;
    const HWND wnd = border->AForm && border->AForm->HandleAllocated() ? border->AForm->Handle() : nullptr;
    // A pure change of the z-order moves the shown border window along;
    // one not shown yet (the form appearing) is painted and shown first.
    if ((wp->flags & SWP_NOSIZE) && (wp->flags & SWP_NOMOVE) && !(wp->flags & SWP_SHOWWINDOW) && wnd &&
        IsWindowVisible(wnd)) {
        constexpr UINT flags =
            SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
        if (!Topmost(form) && FormOnTop(form, wnd)) {
            BorderToTop(wnd, form, flags);
            return;
        }
        if (!Topmost(form) && NextToForm(wnd, form)) return;
        SetWindowPos(wnd, Topmost(form) ? HWND_TOPMOST : AboveForm(form), 0, 0, 0, 0, flags);
        return;
    }
    border->UpdateBorderWindow(!wnd || !IsWindowVisible(wnd), 255);
}

// --------------------------------------------------- the extended border

namespace {

// srcRect of source into destRect of dest in nine slices whose sides are
// `from` wide in the source and `to` wide in the destination: corners and
// sides stretched to their places (tiled along a side for smTile), the
// centre only with `centre`. Sides wider than their rectangle share it.
void SliceInto(Bitmap32& dest, TRect d, const Bitmap32& source, TRect s, TSliceBorders to, TSliceBorders from,
               int mode, bool centre) {
    const auto fit = [](int& a, int& b, int length) {
        a = std::max(a, 0);
        b = std::max(b, 0);
        if (a + b <= length) return;
        const int excess = a + b - std::max(length, 0);
        a -= excess / 2;
        b -= excess - excess / 2;
        if (a < 0) b += a, a = 0;
        if (b < 0) a += b, b = 0;
    };
    fit(to.Left, to.Right, d.Right - d.Left);
    fit(to.Top, to.Bottom, d.Bottom - d.Top);
    fit(from.Left, from.Right, s.Right - s.Left);
    fit(from.Top, from.Bottom, s.Bottom - s.Top);
    const int dx[4] = {d.Left, d.Left + to.Left, d.Right - to.Right, d.Right};
    const int dy[4] = {d.Top, d.Top + to.Top, d.Bottom - to.Bottom, d.Bottom};
    const int sx[4] = {s.Left, s.Left + from.Left, s.Right - from.Right, s.Right};
    const int sy[4] = {s.Top, s.Top + from.Top, s.Bottom - from.Bottom, s.Bottom};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !centre) continue;
            const TRect dp{dx[col], dy[row], dx[col + 1], dy[row + 1]};
            const TRect sp{sx[col], sy[row], sx[col + 1], sy[row + 1]};
            const int sw = sp.Right - sp.Left, sh = sp.Bottom - sp.Top;
            if (dp.Right <= dp.Left || dp.Bottom <= dp.Top || sw <= 0 || sh <= 0) continue;
            const bool side = row == 1 || col == 1;
            if (!side || mode == smStretch) {
                StretchRect(dest, dp, source, sp);
                continue;
            }
            for (int y = dp.Top; y < dp.Bottom; y += sh)
                for (int x = dp.Left; x < dp.Right; x += sw)
                    CopyOpaqueRect(dest, x, y, source,
                                   TRect{sp.Left, sp.Top, sp.Left + std::min(sw, dp.Right - x),
                                         sp.Top + std::min(sh, dp.Bottom - y)});
        }
}

// The skin's extended-border picture of the activation state (empty when
// the manager has none) and the side widths it is cut at: the "EXBORDER"
// image's own, else those the model gives its built-in shadow.
struct TBorderPicture {
    const Bitmap32* Picture = nullptr;
    TSliceBorders Sides;
    int DrawMode = 1;
};
TBorderPicture BorderPicture(TsSkinManager* manager, bool active) {
    TBorderPicture b;
    if (!manager) return b;
    const TsSkinModel& model = manager->Model();
    const TsExtBorderShadow& s = model.ExtBorderShadow();
    const Bitmap32& picture = active ? s.Active : s.Inactive;
    if (picture.Width() <= 0 || picture.Height() <= 0) return b;
    b.Picture = &picture;
    b.Sides = TSliceBorders{s.Left, s.Top, s.Right, s.Bottom};
    const int ex = model.ConstData().ExBorder;
    if (!s.BuiltIn && model.MaskIndexValid(ex)) {
        const TsMaskData& m = model.Masks()[static_cast<std::size_t>(ex)];
        b.Sides = TSliceBorders{m.MarginLeft, m.MarginTop, m.MarginRight, m.MarginBottom};
        b.DrawMode = m.DrawMode;
    }
    return b;
}

const TsMaskData* MaskOf(const TsSkinModel& model, int index) {
    return model.MaskIndexValid(index) ? &model.Masks()[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

void PaintExtendedBorder(TsSkinProvider& p) {
    if (!p.SkinData || !p.BorderForm || !p.SkinData->CacheBmp) return;
    TsSkinManager* manager = p.SkinData->GetSkinManager();
    if (!manager) return;
    const TsSkinModel& model = manager->Model();
    // The title's corners only where the caption painted a title.
    const int title = p.CaptionHeight(true) != 0 && p.DrawNonClientArea ? p.GetTitleIndex() : -1;
    const int titleBorder = model.SectionIndexValid(title) ? model.IndexOfMask(title, p.TitleSectionName(), "BORDERSMASK") : -1;
    PaintExtendedBorder(manager, p.FormActive, *p.SkinData->CacheBmp,
                        TFrameCorners{MaskOf(model, titleBorder), MaskOf(model, p.SkinData->BorderIndex)});
}

void PaintExtendedBorder(TsSkinManager* manager, bool active, TBitmap& bitmap, const TFrameCorners& corners) {
    const TBorderPicture b = BorderPicture(manager, active);
    if (!b.Picture) return;
    const TsExtBorderShadow& s = manager->Model().ExtBorderShadow();
    Bitmap32& cache = bitmap.Pixels();
    const int W = cache.Width(), H = cache.Height();
    // The whole picture at the cache's size (its centre too: what lies
    // under the frame's transparent corners).
    Bitmap32 shadow(W, H);
    SliceInto(shadow, TRect{0, 0, W, H}, *b.Picture, TRect{0, 0, b.Picture->Width(), b.Picture->Height()},
              TSliceBorders{s.Left, s.Top, s.Right, s.Bottom}, b.Sides, smStretch, true);
    // Only the margins take the shadow: the form painted the centre.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (y < s.Top || y >= H - s.Bottom || x < s.Left || x >= W - s.Right) cache.At(x, y) = shadow.At(x, y);
    // The frame's transparent corners show the shadow: the title's top
    // corners, then the frame's own (the top-left at most 8 x 8) and its
    // bottom ones.
    const int L = s.Left, T = s.Top, R = W - s.Right, B = H - s.Bottom;
    const auto fill = [&](const TsMaskData* m, TRect r, int code) {
        if (m && r.Right > r.Left && r.Bottom > r.Top) FillTransparentFromBackground(cache, shadow, r, TPoint{r.Left, r.Top}, m, code);
    };
    if (const TsMaskData* m = corners.Title) {
        fill(m, TRect{L, T, L + m->MarginLeft, T + m->MarginTop}, 13);
        fill(m, TRect{R - m->MarginRight, T, R, T + m->MarginTop}, 14);
    }
    if (const TsMaskData* m = corners.Frame) {
        fill(m, TRect{L, T, L + std::min<int>(m->MarginLeft, 8), T + std::min<int>(m->MarginTop, 8)}, 13);
        fill(m, TRect{R - m->MarginRight, T, R, T + m->MarginTop}, 14);
        fill(m, TRect{L, B - m->MarginBottom, L + m->MarginLeft, B}, 16);
        fill(m, TRect{R - m->MarginRight, B - m->MarginBottom, R, B}, 17);
    }
}

bool PaintExtendedBorderFrame(TsSkinProvider& p, int captionHeight) {
    if (!p.SkinData || !p.BorderForm || !p.SkinData->CacheBmp) return false;
    TsSkinManager* manager = p.SkinData->GetSkinManager();
    const TBorderPicture b = BorderPicture(manager, p.FormActive);
    if (!b.Picture) return false;
    const RECT ext = p.GetExtBorderMargins();
    Bitmap32& cache = p.SkinData->CacheBmp->Pixels();
    const int W = cache.Width(), H = cache.Height(), frame = p.FrameWidth(true);
    // The picture's top side reaches down over the caption; neither side
    // takes more than half of what the caption leaves.
    TSliceBorders from = b.Sides;
    from.Top = std::min(from.Top, (H - captionHeight) / 2 + captionHeight);
    from.Bottom = std::min(from.Bottom, (H - captionHeight) / 2);
    const TSliceBorders to{frame + ext.left, ext.top + captionHeight, frame + ext.right, frame + ext.bottom};
    SliceInto(cache, TRect{0, 0, W, H}, *b.Picture, TRect{0, 0, b.Picture->Width(), b.Picture->Height()}, to, from,
              (b.DrawMode & 1) ? smStretch : smTile, false);
    return true;
}

// ------------------------------------------------------------ the cut

// The top-level windows at one moment, highest first, with what the cuts
// ask of each, asked at most once (under Wine each question about another
// program's window is a round trip to the window server).
class TWindowsAtOnce {
public:
    struct TFacts {
        bool Visible = false;
        RECT Rect{};
        bool Hides = false;  // HidesWhatLiesUnder
        bool OwnProcess = false;
    };
    TWindowsAtOnce() : order_(TopLevelWindows()) {}
    const std::vector<HWND>& Order() const { return order_; }
    const TFacts& Facts(HWND h) {
        auto [it, added] = facts_.try_emplace(h);
        if (added) {
            TFacts& f = it->second;
            f.Visible = IsWindowVisible(h) != FALSE;
            if (f.Visible && GetWindowRect(h, &f.Rect)) {
                f.Hides = HidesWhatLiesUnder(h);
                f.OwnProcess = OfThisProgram(h);
            } else {
                f.Visible = false;
            }
        }
        return it->second;
    }
    const std::vector<RECT>& Shape(HWND h) {
        auto [it, added] = shapes_.try_emplace(h);
        if (added) it->second = WindowShapeOnScreen(h, Facts(h).Rect);
        return it->second;
    }

private:
    std::vector<HWND> order_;
    std::map<HWND, TFacts> facts_;
    std::map<HWND, std::vector<RECT>> shapes_;
};

namespace {

// Whether `h` is owned by `form`, directly or through the windows between.
bool OwnedBy(HWND h, HWND form) {
    for (HWND by = GetWindow(h, GW_OWNER); by; by = GetWindow(by, GW_OWNER))
        if (by == form) return true;
    return false;
}

// A window whose place over the form the frame heeds: one that hides what
// lies under it and belongs to another program, or one the form owns.
// Wine raises a window on the display only when it comes first in the
// window order or takes the focus: a table the turn brought over a form,
// or a window the form owns that came over it with its owner's
// activation, may stay under the form's frame there. The program's other
// windows are left out: Wine may lift one of them over the form in the
// order for a moment, where its display still shows it under the form.
bool FrameHeeds(const TWindowsAtOnce::TFacts& f, HWND h, HWND form) {
    return f.Hides && (!f.OwnProcess || OwnedBy(h, form));
}

}  // namespace

namespace {

}  // namespace

void TacSkinBorderForm::CutUnder(TWindowsAtOnce& at) {
    const HWND wnd = Wnd();
    if (!wnd || !OwnerHandle) return;
    std::vector<RECT> covered;
    const TWindowsAtOnce::TFacts& me = at.Facts(wnd);
    if (me.Visible && at.Facts(OwnerHandle).Visible) {
        for (HWND h : at.Order()) {
            if (h == OwnerHandle) break;
            if (h == wnd) continue;
            const TWindowsAtOnce::TFacts& f = at.Facts(h);
            RECT both{};
            if (!f.Visible || !IntersectRect(&both, &f.Rect, &me.Rect)) continue;
            if (!FrameHeeds(f, h, OwnerHandle)) continue;
            for (const RECT& part : at.Shape(h))
                if (IntersectRect(&both, &part, &me.Rect)) covered.push_back(both);
        }
    }
    const auto same = [](const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; };
    if (!std::equal(covered.begin(), covered.end(), Covered.begin(), Covered.end(), same)) {
        Covered = std::move(covered);
        cutPending_ = true;
    }
    // Not set while the window is being brought up to date or animated (a
    // skin change, a fade): it is set at the next look after that.
    if (!cutPending_ || Updating || ParentRgnChanging || (OwnerState() & (kAnimationBits | kStateHiding))) return;
    cutPending_ = false;
    holeAt_ = POINT{-1, -1};
    RgnChanged = false;
    SetWindowRgn(wnd, MakeRegion(0, 0), TRUE);
}

void KeepBorderWindowsUncovered() {
    static bool running = false;
    if (running) return;
    const TFlagScope busy(running, true);
    // The cuts follow the window order: first put back a form that another
    // program's window was lifted over on a late report of the display.
    PutBackFormsOverStaleLifts();
    // A border object freed meanwhile (a cut's messages) leaves the list:
    // walk a copy, asking each still alive.
    const std::vector<TacSkinBorderForm*> borders = LiveBorders();
    const auto alive = [](TacSkinBorderForm* b) {
        return std::find(LiveBorders().begin(), LiveBorders().end(), b) != LiveBorders().end();
    };
    TWindowsAtOnce at;
    for (TacSkinBorderForm* b : borders)
        if (alive(b)) b->CutUnder(at);
}

void RequestBorderRecut() {
    if (recutPostedTo && IsWindow(recutPostedTo)) return;
    recutPostedTo = nullptr;
    for (TacSkinBorderForm* b : LiveBorders())
        if (b->AForm && b->AForm->HandleAllocated() && PostMessageA(b->AForm->Handle(), RecutMessage(), 0, 0)) {
            recutPostedTo = b->AForm->Handle();
            return;
        }
}

TRecutBordersAfter::TRecutBordersAfter(const TMessage& m) {
    if (m.Msg != WM_WINDOWPOSCHANGED) return;
    const auto* wp = reinterpret_cast<const WINDOWPOS*>(m.LParam);
    constexpr UINT still = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    due_ = wp && ((wp->flags & still) != still || (wp->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)));
}

TRecutBordersAfter::~TRecutBordersAfter() {
    if (due_) RequestBorderRecut();
}

}  // namespace kova::skin
