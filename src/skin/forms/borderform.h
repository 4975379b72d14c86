// The extended borders of a skinned form or system dialog: a second,
// borderless, layered tool window owned by the window it frames, lying
// just beneath it and larger by the skin's shadow margins, shows that
// window's whole skinned frame (shadow, border, caption, title buttons)
// with per-pixel alpha, straight from its owner's cache (the form's
// provider or the dialog's adapter). Its region has a hole where the
// client area is, so the window itself shows there. The mouse on it is
// hit-tested against the skinned frame and handed to the window; on the
// transparent shadow margin it goes through to whatever lies beneath.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "framework/forms.h"
#include "skin/core/model/skindata.h"
#include "skin/core/providerbase.h"

namespace kova::skin {

class TsSkinProvider;
class TsCommonData;
class TsSkinManager;

// Provider state bits of the border window (the animations' own lie with
// the core's view of the provider).
inline constexpr std::uint32_t kStateSizeAnimation = 0x1;
inline constexpr std::uint32_t kStateHiding = 0x200;
inline constexpr std::uint32_t kStateActivating = 0x8000;

// The hit codes of user title buttons start here (1000: the first).
inline constexpr int kUserButtonHitBase = 999;

// What a border window asks of the native dialog it frames. The dialog's
// adapter answers: it lies above, since it makes its border window.
class TacFramedDialog {
public:
    virtual ~TacFramedDialog() = default;
    virtual HWND FramedWindow() = 0;
    // The dialog's skin record.
    virtual TsCommonData* FramedSkinData() = 0;
    // The caption is drawn in its active look.
    virtual bool FrameActive() = 0;
    // The adapter's state bits (a translucent move runs: 0x80).
    virtual std::uint8_t FrameFlags() = 0;
    virtual int CaptionHeight(bool checkSkin) = 0;
    virtual int ClientOffsetX() = 0;
    virtual int ClientOffsetY() = 0;
    virtual RECT GetExtBorderMargins() = 0;
    // The title icon's place in the cache.
    virtual RECT IconRect() = 0;
    virtual void PaintNonClientCache() = 0;
    // The title button of the hit code becomes the hot one (0: none).
    virtual void SetHotButton(int code, bool repaint) = 0;
    // The buttons' fades go.
    virtual void FreeButtonEffects() = 0;
    // The dialog's shown title buttons counted from the right as it lays
    // them out (close, maximise, minimise (also while minimised), help): the
    // 1-based number of the one at a point of the cache (0: none), and the
    // hit code the n-th answers (-1: fewer are shown).
    virtual int ShownButtonAt(POINT at) = 0;
    virtual LRESULT ShownButtonHitCode(int n) = 0;
};

class TacSkinBorderForm final : public TacBorderForm {
public:
    // Makes the border window (hidden); the first UpdateBorderWindow shows it.
    explicit TacSkinBorderForm(TsSkinProvider* owner);
    explicit TacSkinBorderForm(TacFramedDialog* owner);
    ~TacSkinBorderForm() override;

    // Exactly one of the two owns the border object.
    TsSkinProvider* Provider = nullptr;
    TacFramedDialog* Dialog = nullptr;
    TsCommonData* SkinData = nullptr;
    // Set while the region is replaced for a pass-through: updates only move.
    bool ParentRgnChanging = false;
    // The region has the one-pixel pass-through hole.
    bool RgnChanged = false;
    // What the windows above the owner cover of the border window (screen
    // rectangles): cut out of its region, so that the frame never shows
    // over a window that lies above its form.
    std::vector<RECT> Covered;

    void CreateBorderWindow() override;
    void UpdateBorderWindow(bool repaint, int alpha) override;
    // A region of the border window's size with the client area cut out
    // (the caller owns it); width and height, when given, are the owner's
    // coming size during a size change.
    HRGN MakeRegion(int width, int height) override;
    int TopOffset() override;
    int PlacedTopOffset() override;
    TsCommonData* DialogSkinData() override { return Dialog ? SkinData : nullptr; }
    void PaintOwnerCache() override;

    int LeftOffset() override;
    TForm* ReleaseWindow() override;
    // The owner's client area in border-window coordinates.
    RECT ClientRect(int width = 0, int height = 0);
    RECT ExtMargins();
    void RestoreRegion();
    // The non-client code of a screen point (-1: none).
    int HitTest(POINT screen);
    // The frame's bands (sizing, caption, menu line) and the size grip
    // under a screen point.
    int FrameHitTest(POINT screen);
    // The region blurred behind the frame (the skin's AEROBLUR): the
    // window inside its margins less the black pixels of the frame's
    // corners; the caller owns it.
    HRGN BlurRegion(TBitmap& cache);
    // 1-based index of the title button under a point in border-window
    // coordinates (0: none), numbered close, maximise, minimise, help,
    // then the user buttons.
    int TitleButtonAt(POINT at);
    // True on the transparent shadow margin (the hot button is cleared).
    bool PointInMargin(POINT at, bool screen);
    void FreeTitleGlows();
    // The border window's own messages.
    void BorderWndProc(TMessage& m);
    // Cuts the window to what the windows above the owner leave of it.
    void CutUnder(class TWindowsAtOnce& at);

private:
    // UpdateBorderWindow's work, before the cut.
    void Update(bool repaint, int alpha);
    HWND Wnd() const;
    // A point of the border window (its coordinates) on the provider's size
    // grip (shown by its grip mode, or by both of the form's own skinned
    // scroll bars).
    bool InGrip(POINT at);
    // The owner's state bits (the provider's form state or the dialog's flags).
    std::uint32_t OwnerState() const;
    int OwnerCaptionHeight();
    RECT TitleIconRect();
    void SetHotTitleButton(int code);
    void DoubleClick(int code);
    // A translucent move's new position snapped to the work area's edges.
    void SnapMove(WINDOWPOS& wp);
    void PassThrough(POINT at);
    // The screen point of the last hit test (the mouse message it began).
    POINT lastHit_{};
    bool lastHitValid_ = false;
    // The pass-through pixel (border-window coordinates; -1: none).
    POINT holeAt_{-1, -1};
    // Where the window lay after its last move or size.
    RECT placed_{};
    // A look at the stacking is posted to the window (BorderWndProc).
    bool restackPosted_ = false;
    // The owner was the active window at the last update.
    bool wasActive_ = false;
    // Covered changed since the region was last set from it.
    bool cutPending_ = false;
};

// Every border window cut to what the windows above its form leave of it,
// after the order or the places of windows changed. A border window lies
// next to its form in the window order, but a display that follows that
// order only for a window put first (Wine's) can keep it over a window
// that has since come over the form: its frame would show over that
// window.
void KeepBorderWindowsUncovered();
// A look at the windows (KeepBorderWindowsUncovered) posted, once for a
// burst of changes.
void RequestBorderRecut();
// Made where a skinned form or dialog handles a message: when the message
// says its window moved, sized, showed, hid or changed its place in the
// window order, the border windows are cut again once it is handled.
class TRecutBordersAfter {
public:
    explicit TRecutBordersAfter(const TMessage& m);
    ~TRecutBordersAfter();
    TRecutBordersAfter(const TRecutBordersAfter&) = delete;
    TRecutBordersAfter& operator=(const TRecutBordersAfter&) = delete;

private:
    bool due_ = false;
};

// The form's frame paint with a border window: the border window is
// brought up to date (shown again when it is missing or hidden).
void BorderNCPaint(TsSkinProvider& p);
// The form moved, sized, hid or changed its place in the z-order: its
// border window follows.
void BorderPositionChanged(TsSkinProvider& p, const WINDOWPOS* wp);

// The code a border window sends with the mouse messages it hands its
// owner: the owner asks the border window's hit test for the point.
inline constexpr WPARAM kAskBorderHitTest = static_cast<WPARAM>(-1);
// The hit code of a mouse message handed on by a border window: its own
// hit test at the message's screen point when the sender asks for it (a
// border form of no border window answers HTNOWHERE), else the code given.
int BorderHitCode(TacBorderForm* border, WPARAM code, LPARAM screenPoint);

// The border window's cursor for a hit code (nullptr: the window's own).
LPCSTR CursorForHitCode(int code);

// The masks whose corner pieces say where a frame is transparent: the
// title's border image (its two top corners) and the frame's own (all
// four); nullptr for none.
struct TFrameCorners {
    const TsMaskData* Title = nullptr;
    const TsMaskData* Frame = nullptr;
};
// The extended border drawn into the cache: the shadow picture of the
// activation state in nine slices over the margins (the centre, the form,
// left as it is), and the frame's transparent corner pixels filled from
// the picture at their place, so that a rounded frame shows its shadow
// round its corners.
void PaintExtendedBorder(TsSkinProvider& p);
void PaintExtendedBorder(TsSkinManager* manager, bool active, TBitmap& cache, const TFrameCorners& corners);
// A skin whose border picture is the frame itself (its border mode 1): the
// picture over the whole cache in nine slices, its top side as deep as the
// margin and the caption, the others as the margin and the frame; the
// centre stays. False when the skin has no picture.
bool PaintExtendedBorderFrame(TsSkinProvider& p, int captionHeight);

}  // namespace kova::skin
