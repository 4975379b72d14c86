// The look check's verdicts on one window as the screen shows it: every
// text readable against what lies around it, every area painted by the
// skin (no colour of the system's, of the skin before, or black where the
// skin paints), see-through labels showing their parent, nothing a user
// reads cut by its control or lying on another. Each finding names the
// window, the skin, the place and the colours.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "look/looksurvey.h"
#include "look/portable/lookpalette.h"
#include "look/portable/lookpixels.h"

namespace kova::look {

struct TFinding {
    std::string Rule;  // "readable", "painted by the skin", "see-through", "not cut", "not on another"
    std::string What;  // the text or area and its colours
    RECT Where{};      // screen
};

// What a window's pixels are judged against.
struct TColourRules {
    // Colours the skin paints (never a fault), and colours that show a
    // window was not painted by it, each set with a name for the report.
    TPalette Skin;
    struct Named {
        std::string Name;
        TPalette Colours;
    };
    std::vector<Named> Foreign;
    // The colours the skin fills areas with: an area of a colour that is
    // neither one of the skin's nor a blend of two of its fills was not
    // painted by it either.
    TPalette Fills;
    // The name of a colour no area may show, or empty.
    std::string ForeignName(std::uint32_t rgb) const;
};

// The system's colours a window shows when nothing paints it (button face,
// window, highlight, captions, menus ...), and black.
TColourRules::Named SystemColours();
TColourRules::Named Black();

// The findings on a window: `shot` shows the screen from `origin` on;
// `frame` is the window's own rectangle on the screen (its caption and
// borders included, its shadow not). Where the picture reaches beyond the
// frame, its layered border window (`covered`: the alpha of the layered
// picture at each pixel) holds the window's shadow, blended over the
// desktop (`desktop`): a shadow only darkens what lies under it.
std::vector<TFinding> Judge(const Image& shot, POINT origin, RECT frame, const TSurvey& survey,
                            const TColourRules& colours, const Image& covered, std::uint32_t desktop);

// One line per finding.
std::string Report(const std::vector<TFinding>& findings);

// The picture with each finding marked.
Image Marked(const Image& shot, POINT origin, const std::vector<TFinding>& findings);

Box ToBox(const RECT& r, POINT origin);

}  // namespace kova::look
