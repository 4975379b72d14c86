// The MDI main form's part of form skinning: the adapter of its MDI client
// window, the "MDIAREA" section under the client in the provider's cache,
// and whether a maximised child shows its icon and buttons in the menu line.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/forms.h"

namespace kova::skin {

class TsSkinProvider;
class TacMDIWnd;

// Made by the provider of an MDI main form while it is skinned; its adapter
// goes with it (the client gets its own procedure back).
class TsMDIForm : public TObject {
    KOVA_CLASS(TsMDIForm, TObject)
public:
    explicit TsMDIForm(TsSkinProvider* provider);
    ~TsMDIForm() override;
    TsMDIForm(const TsMDIForm&) = delete;
    TsMDIForm& operator=(const TsMDIForm&) = delete;

    TCustomForm* Form = nullptr;
    std::unique_ptr<TacMDIWnd> MDIAdapter;
    TsSkinProvider* SkinProvider = nullptr;

    // Puts the adapter on the client unless it has one.
    void ConnectToClient();
    // A new adapter on the client while the provider is skinned; none when
    // it is not.
    void AttachClientAdapter();
    // The frame painted again from a fresh cache.
    void RepaintMainFrame();
};

// The skin provider of that child (nullptr for none).
TsSkinProvider* MaximizedMDIChildProvider(TsSkinProvider& p);
// The provider is the MDI main form's, shows its menu line and its active
// child is maximised: the child's icon and buttons are in the menu line.
bool MenuLineMDIMaximized(TsSkinProvider& p);
// After an MDI child's WM_MDIACTIVATE was handled: the main form's frame
// shows the new active child (its icon and buttons when maximised), and the
// child activated becomes MaxChildProvider.
void MDIChildActivated(TsSkinProvider& p, const TMessage& m);
// A form told that it became the active MDI child (WM_CHILDACTIVATE, after
// the system's handling): with the active child maximised the main form's
// frame shows it anew; else the form keeps its system buttons hidden (the
// skin draws them).
void MDIChildActivating(TsSkinProvider& p);
// An MDI child's window is gone (WM_NCDESTROY): the main form's frame is
// composed afresh (a maximised child's icon and buttons go with it) and,
// with no child left active, the client is painted again.
void MDIChildDestroyed();
// The menu loop of an MDI main form with a maximised child begins
// (WM_ENTERMENULOOP) or ends (WM_EXITMENULOOP): while the system tracks the
// bar, whose own items include the child's buttons, a window over the
// skinned buttons shows them from the form's image, so that the system's
// buttons never show through.
void MDIMenuLoopBegins(TsSkinProvider& p);
void MDIMenuLoopEnds(TsSkinProvider& p);
// The window over the buttons while the menu loop runs (nullptr outside).
TForm* MDIButtonsCover();
// "MDIAREA" into the cache over the part of the client the aligned
// controls leave (the client window's place); nothing without an adapter on
// the client or without the section.
void PaintMDIArea(TsSkinProvider& p, int titleBottom, const RECT& ext, int frameWidth);

// The MDI main form's frame brought up to date after a change of its
// children (their buttons live in its menu line): repainted from a fresh
// cache.
void RefreshMDIMainFrame(bool repaint);

// The MDI client makes a child (`before`) or has made it: whether the
// active child was maximised is noted for the new child's first paint.
void MDIChildCreating(bool before);

// The MDI main form's active child is maximised.
bool ActiveChildMaximized();

}  // namespace kova::skin
