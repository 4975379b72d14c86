// What a window shows a user to read, found from the window itself: the
// texts of its controls (windows of the program's framework and native
// ones alike, the framework's windowless labels too), of its menu items,
// tabs, list items, grid cells and column heads, its caption, each with
// where its ink lies on the screen and the room its control gives it;
// the see-through labels; the areas that show a picture or a colour of
// the user's rather than the skin's.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace kova::look {

struct TSurveyText {
    std::string Where;   // the control, for a report: "TButton AboutBtn"
    std::string Text;
    RECT Area{};         // screen: where the text's ink lies
    RECT Needs{};        // screen: the box the whole text takes where it is drawn
    RECT Has{};          // screen: the room the control gives it (empty: not checked)
    int Solid = 0;       // its pixels at over half coverage, drawn black on white in its font
    double Coverage = 1; // how much of its pixel the decisive one of them covers
    bool Disabled = false;
};

struct TSurveyArea {
    RECT Where{};
    std::string Why;
};

struct TSurvey {
    std::vector<TSurveyText> Texts;
    // Labels that must show their parent's pixels through.
    std::vector<TSurveyArea> SeeThrough;
    // Areas whose colours are the user's or a picture's, not the skin's.
    std::vector<TSurveyArea> Own;
    // Controls cut by their parent, or text controls lying on each other.
    std::vector<std::string> Placement;
};

struct TSurveyOptions {
    // The window's caption is the skin's (not the system's), at this height
    // (0: not surveyed).
    int CaptionHeight = 0;
    // The caption's text box (screen); empty: found from the window.
    RECT CaptionText{};
    // Whether a window is drawn by a skin adapter (a skinned push button
    // breaks its caption into lines).
    std::function<bool(HWND)> Skinned;
};

// Everything readable in a top-level window and the windows inside it
// (a menu window's items too).
TSurvey Survey(HWND top, const TSurveyOptions& options = {});

// A menu item's text as drawn (a skinned menu's items are drawn by their
// owner: their text is the framework item's caption).
std::string MenuItemText(HMENU menu, int index);

// Its pixels at over half coverage when the text is drawn black on white
// in the font, single-line; also its extent.
// `coverage`: how much of its pixel the third-strongest of them covers
// (the pixel a reading of the text is decided on).
int SolidPixels(const std::string& text, HFONT font, SIZE* extent = nullptr, double* coverage = nullptr);

}  // namespace kova::look
