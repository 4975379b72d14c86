// Adapters of edit-like controls: the refresh rules every framed,
// scrollable control needs (TacBaseWnd), edits, memos and list boxes skinned
// whole - frame from the section's cache, colours from the section, skinned
// scroll bars, focus and hot states (TacEditWnd) - and the client window of
// an MDI form, which shows the form's skinned background (TacMDIWnd).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin/controls/scrollwnd.h"

namespace kova::skin {

class TsSkinProviderBase;

class TacBaseWnd : public TacScrollWnd {
    KOVA_CLASS(TacBaseWnd, TacScrollWnd)
public:
    using TacScrollWnd::TacScrollWnd;
    void WndProc(TMessage& m) override;
};

class TacEditWnd : public TacBaseWnd {
    KOVA_CLASS(TacEditWnd, TacBaseWnd)
public:
    // The record's section becomes `section` ("EDIT" when empty).
    TacEditWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section);
    // Leaves the window here, where its own restore still runs (the
    // root's destructor would put back only the root's part).
    ~TacEditWnd() override;

    // The client rectangle in window coordinates; Top -1: not computed yet.
    RECT ClientRectInWnd{0, -1, 0, 0};
    TColor EditBgColor = 0;
    TColor SavedFocusColor = 0;
    TColor DialogColor = 0;

    void SaveStdParams() override;
    void RestoreStdParams() override;
    void SetSkinParams() override;
    void WndProc(TMessage& m) override;

    // A list box (or a combo's list) that the system draws itself: its
    // selected items come from the skin's selection colours.
    bool IsPlainList() const;
    // A list box: a framework one, the system's or a combo's list.
    bool IsListBox() const;
    // An edit or memo (a framework one, or the system's "Edit").
    bool IsEdit() const;
    // A disabled edit or plain list: the system draws its text in its own
    // grey whatever colour it is told, so its client is painted through
    // the adapter in the skin's disabled look.
    bool ShowsDisabledText() const;
    // Where an edit shows its selected text (client coordinates, one
    // rectangle a line): drawn by the system in its highlight, it is shown
    // in the skin's selection colours. None without a selection shown.
    std::vector<RECT> SelectionRects() const;

protected:
    // An edit-like window loses its visual styles unless the system's
    // theme is part of what the control shows: a list view's on a system
    // of major version 6 or later, a control that publishes
    // "UseXPThemes" (it decides about themes itself), a dialog's own.
    bool SwitchesThemeOff(bool repaint) const override;

private:
    void PaintFrame(HDC dc);
    void PrintTo(TMessage& m);
    // The client painted into dc through `native` (WM_PAINT or
    // WM_PRINTCLIENT with a memory DC): a disabled control's grey text in
    // its own text colour, a plain list's selected items drawn anew in the
    // skin's selection colours, then a disabled control's disabled look.
    void PaintClient(HDC dc, UINT native);
    // The selected items of a plain list over its picture.
    void DrawSelectedItems(HDC dc, const RECT& client);
    // The client's picture of a disabled control in its disabled look.
    void ShowDisabledLook(Bitmap32& client);
    // A check list's item just drawn by its control: the skin's check
    // glyph in place of the system's check box.
    void DrawItemCheck(const DRAWITEMSTRUCT& item);
    // What decides which items a list shows selected.
    struct TListState {
        LRESULT Top = 0, Caret = 0, Current = 0, Selected = 0;
        bool Focused = false;
        bool operator==(const TListState&) const = default;
    };
    TListState ListState() const;
    bool HandleEditCommand(TMessage& m);
    const RECT& ClientRect();
    // The DC the record is linked to while its window is printed.
    bool IsLinkedDC(HDC dc) const;
    // Its own re-entry guard: the scroll adapter's InNcCalcSize says only
    // that a frame computation runs.
    bool inSetSkinParams_ = false;
};

class TacMDIWnd : public TacBaseWnd {
    KOVA_CLASS(TacMDIWnd, TacBaseWnd)
public:
    using TacBaseWnd::TacBaseWnd;
    ~TacMDIWnd() override;

    TCustomForm* MDIForm = nullptr;
    TsCommonData* FormSkinData = nullptr;
    TsSkinProviderBase* FormProvider = nullptr;
    // The last thumb position the bar reported (the scroll step starts
    // from it).
    int LastTrackPos = 0;
    // The form's frame composed again and repainted (its menu line and
    // title buttons follow the client's children); set by the one who
    // made the adapter.
    std::function<void()> RepaintMainFrame;
    // A child is being made (true) and made (false): the system gives the
    // maximised child's place to the new one before the new window exists.
    std::function<void(bool)> ChildCreating;

    void WndProc(TMessage& m) override;

private:
    void PaintArea(HDC dc);
    // The client edge from the form's image at the client's place, or a
    // frame in the area's colour when the form has no image.
    void PaintEdge(HDC dc);
    // The plain colour of the area when there is no image of the form.
    COLORREF AreaColour() const;
    // The form's embedded forms get their background drawn by the form.
    void PaintFormControls();
    // After a tile or cascade: no child keeps the maximised flag, and the
    // client and the form's frame are painted anew.
    void Arranged();
    void ThumbScroll(TMessage& m);
};

// The same for the edit adapter, made by EditAdapterMaker (the edit
// adapter; replaceable).
using TEditAdapterMaker = std::function<std::unique_ptr<TacScrollWnd>(TsCommonData& data)>;
TEditAdapterMaker& EditAdapterMaker();
void UpdateEditAdapter(TsCommonData& data, std::unique_ptr<TacScrollWnd>& adapter);

}  // namespace kova::skin
