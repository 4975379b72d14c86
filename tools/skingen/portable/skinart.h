// The art of the program's own skins, drawn in code: a palette of colours
// makes a whole skin folder ("Options.dat" and "Master.bmp"), and the
// shared pictures of the skinning units. The generator tool writes the
// built-in skins with it; the look tests write skins of their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace kova::skinart {

// Colours are 0xRRGGBB. Every text colour reads at 4.5:1 or more on what
// it is drawn on: text on the window, panel, edit, menu and every button
// face; textDim (normal tabs, the status bar) on window and panel;
// accentText on accent (menu highlight, selection); titleText on the whole
// title gradient (titleTop to titleBottom, the active caption) and
// titleTextInactive on titleInactive, the active one the stronger; hintText
// on hint.
struct Palette {
    std::string name, description;
    std::uint32_t window, panel, text, textDim, border, borderStrong;
    std::uint32_t faceTop, faceBottom, hotTop, hotBottom, pressedTop, pressedBottom;
    std::uint32_t accent, accentText, edit, titleTop, titleBottom, titleInactive, titleText, titleTextInactive;
    std::uint32_t close, track, thumb, thumbHot, hint, hintText, menu;
    int titleHeight = 28, borderWidth = 4;
};

extern const Palette kLinen;  // light
extern const Palette kSlate;  // dark

// Writes the skin of the palette as a folder `out`; returns its name.
std::string WriteSkin(const Palette& p, const std::filesystem::path& out);

// The glyph strips of skinned edits' buttons, the extended borders'
// shadows and the default image hint, as PNG files in `out`.
void WriteSharedPictures(const std::filesystem::path& out);

}  // namespace kova::skinart
