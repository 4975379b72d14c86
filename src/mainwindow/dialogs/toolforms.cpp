#include "mainwindow/dialogs/toolforms.h"

#include "mainwindow/dialogs/picking.h"
#include "skin/core/glow.h"

namespace kova::mainwindow {

TAdvAutoReg* AdvAutoReg = nullptr;
TTOISettings* TOISettings = nullptr;
TTGrabberForm* TGrabberForm = nullptr;
TWindowCapture* WindowCapture = nullptr;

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

void ReleasePickCaptureIfUnwanted() {
    const bool wanted = (WindowCapture && WindowCapture->Picking && WindowCapture->HoldsMouse()) ||
                        (TGrabberForm && TGrabberForm->Picking && TGrabberForm->HoldsMouse());
    HWND window = PickCaptureWindow();
    if (!wanted && window && GetCapture() == window) ReleaseCapture();
}

}  // namespace kova::mainwindow
