// What the user sees, read back: the test display's pixels, and for the
// layered windows (border windows, hints, glows) the pictures the skinning
// handed them, blended as the system would blend them (the test display
// shows no alpha: it draws every pixel of a layered window that is not
// fully transparent at full strength).
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "look/portable/lookpixels.h"

namespace kova::look {

// Records every picture the skinning hands to a layered window while it
// lives (all such pictures go through one output) and passes each on to
// the system.
class TLayeredPictures {
public:
    TLayeredPictures();
    ~TLayeredPictures();
    TLayeredPictures(const TLayeredPictures&) = delete;
    TLayeredPictures& operator=(const TLayeredPictures&) = delete;

    struct Picture {
        Image Pixels;  // premultiplied, as handed over
        POINT At{};    // its top-left on the screen
        BYTE Alpha = 255;
    };
    // The last picture of a window, nullptr when it got none.
    const Picture* Of(HWND wnd) const;

private:
    std::map<HWND, Picture> pictures_;
};

// A window as the user sees it, inside `area` (screen coordinates): the
// window in front. Inside its own rectangle the display's pixels (for a
// layered window, its picture); beside it the picture of its border
// window (`border`, may be null) where that picture is not clear, blended
// over the desktop; elsewhere the display's pixels. `covered` (when
// given) gets, for each pixel, the alpha of the layered picture shown
// there (0 where the display's own pixel shows).
Image Capture(const RECT& area, const TLayeredPictures& layered, HWND window, HWND border,
              Image* covered = nullptr);

// A picture's file under the build folder's "look" folder (made when
// missing); `relative` may hold sub-folders ("Slate/Main - AutoPlace.png").
std::string GalleryPath(const std::string& relative);
bool SavePng(const Image& image, const std::string& file);

}  // namespace kova::look
