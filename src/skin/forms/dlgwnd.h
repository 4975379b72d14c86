// The adapter that gives a system dialog (class "#32770": message boxes,
// the common dialogs) the look of a skinned form: caption with icon, text
// and title buttons, borders with transparent corners, a skinned system
// menu and the client background behind the dialog's children. The
// children carry their own adapters (made by the automatic skinning); this
// one paints what belongs to the dialog itself, all of it composed into
// its skin record's cache first.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/handles.h"
#include "framework/subclass.h"
#include "skin/controls/scrollwnd.h"
#include "skin/core/providerbase.h"
#include "skin/core/thdtimer.h"
#include "skin/forms/borderform.h"
#include "skin/forms/formanim.h"
#include "skin/forms/sysmenu.h"

namespace kova::skin {

class TacDialogWnd;

// One title button of a dialog.
struct TacDialogTitleButton {
    // 0 normal, 1 hot, 2 pressed.
    int State = 0;
    // Mask index of the image in the skin (-1: none).
    int ImageIndex = -1;
    // In window coordinates.
    RECT Rect{};
    bool BigIcon = false;
    int HitCode = 0;
    // The button's fade toward its state (made by the animations).
    std::unique_ptr<TObject> Glow;
    // The slot of the lit button's halo window (-1: none shown).
    int GlowID = -1;
};

// The dialog's system menu: shown by the skinned caption in place of the
// window's own.
class TacSystemMenu : public TsCustomSysMenu {
    KOVA_CLASS(TacSystemMenu, TsCustomSysMenu)
public:
    explicit TacSystemMenu(TacDialogWnd* dialog);
    TacDialogWnd* Dialog = nullptr;
    TMenuItem* miRestore = nullptr;
    TMenuItem* miMove = nullptr;
    TMenuItem* miSize = nullptr;
    TMenuItem* miMinimize = nullptr;
    TMenuItem* miMaximize = nullptr;
    TMenuItem* miClose = nullptr;
    // Visibility and enabled state of each item from the dialog's styles.
    void UpdateItems();

    bool VisibleClose() override;
    bool VisibleMax() override { return false; }
    bool VisibleMin() override { return false; }
    bool EnabledMax() override { return false; }
    bool EnabledMin() override { return false; }
    bool EnabledRestore() override { return false; }

private:
    TMenuItem* NewItem(const std::string& caption, WPARAM command);
};

class TacDialogWnd : public TacDialogWndBase, public TacScrollWnd, public TacFadeOwner, public TacFramedDialog {
    KOVA_CLASS(TacDialogWnd, TacScrollWnd)
public:
    // The record is the dialog's own (section "DIALOG" normally).
    TacDialogWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section);
    ~TacDialogWnd() override;

    int HotButton = 0;
    bool Active = true;
    bool SuppressClientPaint = false;
    int CaptionIndex = -1;
    bool ChildrenAdapted = false;
    TacDialogTitleButton MinButton, MaxButton, CloseButton, HelpButton;
    // The icon the caption shows: the dialog's own (small, else big), its
    // class's, its owner's, the program's, else the system's.
    HICON IconHandle = nullptr;
    std::uint8_t Flags = 0;
    LONG Style = 0, ExStyle = 0;
    bool RegionInvalid = true;
    // 0 a modal frame (message boxes), 1 before initialisation, 2 a popup
    // without a caption, 3 ordinary and sizeable dialogs; 4 and 5 tool
    // windows.
    std::uint8_t BorderKind = 1;
    std::unique_ptr<TacSystemMenu> SystemMenu;
    // Adapts the dialog's child windows: set by the automatic skinning that
    // made this adapter (empty: nothing adapts them).
    std::function<bool()> AdaptChildren;
    int TitleIndex = -1;
    std::string TitleSection;
    // The client rectangle the last WM_SIZE saw.
    RECT ClientRectSaved{};
    // The caption band as painted, before its title buttons.
    std::unique_ptr<TBitmap> CaptionCopy;
    // What lies under the title buttons, from the leftmost one to the
    // cache's right edge: a button alone is painted anew over it.
    std::unique_ptr<TBitmap> TitleBackground;

    // Bit of Flags: a translucent move runs.
    static constexpr std::uint8_t kMoving = 0x80;
    // The fading of a translucent move (12 ms steps); nullptr when none runs.
    std::unique_ptr<TacThreadedTimer> MoveTimer;

    void WndProc(TMessage& m) override;
    // A press on the caption with the manager's BlendOnMoving active: the
    // dialog fades to the blend value while the system moves it (with a
    // border window that window carries its whole picture), and is opaque
    // again where it was dropped. True when the move ran.
    bool StartTranslucentMove();
    void EndTranslucentMove();
    // Styles, border kind, icon, buttons and caption font, once the
    // children are adapted; the system's own title buttons taken away.
    void InitDialog();
    // IconHandle found anew and its small picture copied (a dialog given
    // an icon later shows it).
    void PrepareIcon();
    // What the title buttons and the system menu may do now (from the
    // styles read at initialisation and the window's state).
    bool CanMaximize() const;
    bool CanRestore() const;
    bool CanMinimize() const;
    void InitTitleButtons();
    void PaintNonClientCache() override;
    int ClientOffsetX() override;
    int ClientOffsetY() override;
    int CaptionHeight(bool checkSkin) override;
    // The system's frame width.
    int BorderWidth() const;
    // The frame width the cache paints: the skin's with extended borders.
    int FrameWidth();
    RECT GetExtBorderMargins() override;
    // The title icon's place in the cache.
    RECT IconRect() override;
    // With extended borders the frame, caption and shadow lie in a border
    // window beneath the dialog, which shows only its client area.
    void SetExtendedBorders(bool on);
    void UpdateRegion(bool redraw);
    // The hit code at a screen point inside the caption band, or the
    // system's answer `systemAnswer` outside it.
    LRESULT HitTest(POINT screen, LRESULT systemAnswer);
    // The hit code of a shown title button under the mouse: a button that
    // cannot act now (by CanMaximize, CanRestore, CanMinimize) is caption,
    // with or without a border window.
    LRESULT TitleButtonHitCode(const TacDialogTitleButton& b) const;
    void SetHotButton(int code, bool repaint) override;
    void SetPressedButton(int code);
    // One button (by hit code) painted anew in its state, alone: into the
    // cache over the caption kept without buttons, then onto the screen,
    // fading there when the manager's effects allow glowing.
    void RepaintTitleButton(int code);
    // The buttons' fades go.
    void FreeButtonEffects() override;
    // A button's state changes fade (the manager allows glowing and
    // layered windows are at hand).
    bool ButtonFadesWanted();

    HWND FadeButtonWindow() override;
    HWND FadeOwnerWindow() override { return WindowHandle; }
    TsCommonData* FadeSkinData() override { return CommonData; }

    // What its border window asks.
    HWND FramedWindow() override { return WindowHandle; }
    TsCommonData* FramedSkinData() override { return CommonData; }
    bool FrameActive() override { return Active; }
    std::uint8_t FrameFlags() override { return Flags; }
    int ShownButtonAt(POINT at) override;
    LRESULT ShownButtonHitCode(int n) override;
    bool FadeOpaque() override { return BorderForm == nullptr; }
    bool FadeButtonHeld() override { return pressed_; }
    void ShowSystemMenu(int x, int y);
    // The brush answered to WM_CTLCOLORDLG: one per colour, kept while the
    // colour stays and freed with the adapter.
    HBRUSH BackgroundBrush();
    // A native edit, list or combo field asks its dialog for its colours
    // (WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX): it gets those of its own skin
    // record, as a control on a form paints from its section, never the
    // system's window colours. False when no skin record answers.
    bool ChildColours(TMessage& m);
    // The skin's field colours for a child (its record's, else the skin's
    // edit look); false without a skin.
    bool FieldColours(HWND child, TColor& back, TColor& text);
    // An owner-drawn list or combo item drawn by `draw` (the dialog or an
    // extended combo drawing it) in the system's window or highlight
    // colours, shown in the skin's field or selection colours.
    void DrawItemInSkinColours(TMessage& m, const std::function<void(TMessage&)>& draw);
    // An extended combo ("ComboBoxEx32") keeps its inner windows' colour
    // requests and item drawing to itself: the dialog listens in on them.
    void WatchComboEx(HWND comboEx);
    TacDialogTitleButton* ButtonOf(int hitCode);
    // The screen position the dialog is shown at: a message box centres
    // itself after it was made, so the position is held until it shows.
    void RequestPosition(POINT screen);
    // What a child is to paint under itself (sub-code 34): the dialog's
    // cache at the client area's place, or its colour.
    void BackgroundInfo(TsBackgroundInfo& info);
    bool HasStyle(LONG bits) const { return (Style & bits) == bits; }

private:
    bool ExtBordersWanted();
    bool TranslucentMoveWanted();
    void MoveStep();
    // The caption band's bottom row in the cache (0 without a caption).
    int CaptionBandBottom(int cacheHeight);
    TsCommonData* PrepareRecord(TsSkinManager* manager, const std::string& section);
    void PaintCaption(const TsSkinModel& model, int width);
    void PaintTitleButtons(const TsSkinModel& model, int width);
    // The image a button shows now (a maximised or iconic dialog's restore
    // image in place of its own).
    int ImageOf(const TsSkinModel& model, const TacDialogTitleButton& b);
    // A lit button's halo when the skin gives it one; any other state's goes.
    void ShowButtonGlow(TacDialogTitleButton& b);
    void HideButtonGlow(TacDialogTitleButton& b);
    // A shown button's picture in its state into the cache.
    void DrawTitleButton(const TsSkinModel& model, const TacDialogTitleButton& b);
    bool ButtonEnabled(const TacDialogTitleButton& b) const;
    // The cache's rectangle onto the screen (the border window or the
    // window's frame).
    void ShowCacheRect(const RECT& r);
    void PaintFrame(HDC dc);
    void EraseBackground(TMessage& m);
    // The dialog paints into some of its children itself, through their
    // device contexts (the colour dialog's swatch panels): statics of the
    // simple type, which draw nothing of their own. What it leaves there in the
    // system's face colour, open to the panel's edge (round and between
    // its swatches), takes the dialog's skinned background; what lies
    // enclosed (a swatch) keeps its colour.
    void SkinSelfPaintedPanels();
    // WM_SIZE: a new picture, region and border window, the children told
    // when the client changed its size, the corners kept.
    void Resized(TMessage& m);
    void NcButtonDown(TMessage& m);
    void NcButtonUp(TMessage& m);
    void Repaint();
    // Closing by Cancel or Yes with the manager's dialog-hide animation:
    // a snapshot window shows the dialog's picture over it until it is
    // hidden, then fades out (OK closes at once).
    void CoverForHiding();
    // IconHandle at the system's small icon size.
    TIconHandle smallIcon_;
    TGdiObject<HFONT> captionFont_;
    TGdiObject<HBRUSH> brush_;
    TColor brushColour_ = 0;
    // One brush per colour handed to the children, freed with the adapter.
    std::vector<std::pair<TColor, TGdiObject<HBRUSH>>> childBrushes_;
    std::vector<std::unique_ptr<TWindowSubclass>> comboExWatch_;
    bool pressed_ = false;
    bool clientRectKnown_ = false;
    std::uint8_t moveAlpha_ = 255, moveTarget_ = 255, moveStep_ = 1;
    bool positionRequested_ = false;
    POINT requestedPosition_{};
};

}  // namespace kova::skin
