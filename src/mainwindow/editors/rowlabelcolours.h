// The labels that head the rows an editor makes at run time (a slot's, a
// click's) show which row is selected by their colours.
#pragma once

#include "framework/portable/colors.h"

namespace kova::mainwindow {

// Box and text of the selected row's label and of the others'. These are
// the system's; the main form gives the skin's while a skin is in force.
struct TRowLabelColours {
    TColor Normal = clBtnFace;
    TColor NormalText = clBlack;
    TColor Selected = clHighlight;
    TColor SelectedText = clWhite;
};

}  // namespace kova::mainwindow
