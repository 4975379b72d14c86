// The menu line of a skinned form with a main menu: painted into the
// provider's cache right under the caption, with every visible top-level
// item drawn on it by the skinned menu painter, and a maximised MDI child's
// icon at its left.
#pragma once

#include <windows.h>

namespace kova {
class TCanvas;
class TMainMenu;
class TMenuItem;
}  // namespace kova

namespace kova::skin {

class TsSkinProvider;
class TsSkinableMenus;

// One pass of the items over the menu line: the bar's place of the next
// item drawn and where the cache lies from the screen.
class TMenuLineWalk {
public:
    HWND Wnd;
    HMENU Menu;
    int Dx, Dy;
    TCanvas* Canvas;
    TsSkinableMenus* Painter;
    // The bar's position of the next visible item.
    int Pos;
    // The active MDI child's menu merged into the bar (none: nullptr), the
    // next of its items to draw and the last group drawn of it.
    TMainMenu* Merged;
    int NextMerged = 0;
    int LastGroup = -1;
    // A visible item into its place on the bar; the place moves on.
    void Draw(TMenuItem* item);
};

// The active MDI child's items merged into the bar, drawn where they stand
// among the form's own: those after the last one drawn whose GroupIndex
// lies above the last group drawn and not above `group`. True when the
// child's items take `group`'s place (the form's items of that group are
// then not on the bar).
bool DrawMergedMenuItems(TMenuLineWalk& walk, int group);

// Whether the form shows a skinned menu line now.
bool MenuLineShown(TsSkinProvider& p);
// The menu line into the cache: its section over (ext.left, titleBottom)
// to the right margin, one row of the bar high per row plus one pixel, the
// provider's WorkBmp filled from it, then the items. Nothing here changes
// the form's menu (it is made owner-drawn outside any paint).
void PaintMenuLine(TsSkinProvider& p, int titleBottom, const RECT& ext, int bws, int state);

// The maximised child's icon at the left of the menu line.
void PaintMDIChildIcon(TsSkinProvider& p, int titleBottom, const RECT& ext, int bws);

}  // namespace kova::skin
