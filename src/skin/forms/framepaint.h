// How a skinned form's frame is painted: its whole window image outside the
// client controls (border, caption, icon, caption text, added title, title
// buttons) is composed into one 32-bit picture, the cache of the provider's
// skin record, by TsSkinProvider::PaintNonClientCache; the form's message
// handling then copies rectangles of it to the window. These are the
// geometry and the pieces of that composition the handler and the title
// buttons share.
#pragma once

#include <windows.h>

#include <string>

#include "skin/core/model/skinmodel.h"
#include "skin/core/portable/pixels.h"

namespace kova {
class TCanvas;
}

namespace kova::skin {

class TsSkinProvider;

// The cache is missing or no longer the form's size.
bool CacheSizeChanged(TsSkinProvider& p);
// The frame strips (caption with menu line, left, bottom, right) copied
// from the cache into the window DC, the cache composed first when it is
// stale or no longer the form's size: what a non-client paint shows.
void PaintFrameStrips(TsSkinProvider& p, HDC dc);
// With a border window, which shows the rest of the frame: the menu line's
// rows from the cache into the window DC (the menu bar lies in the border
// window's hole and the form shows it itself).
void PaintMenuStrip(TsSkinProvider& p, HDC dc);
// A caption's main text in `tr` of the cache (tr as high as the text, dc
// any DC to measure with): on the skin's "CAPTION" plate when the skin has
// that section (the measured text widened by 4 and 2, over the cache's
// picture of its top underWidth x underHeight), with the text section's
// soft shadow when it gives one a size, then in that section's colours
// (the plate's, else the title's; fallbackColour without either). The
// soft shadow is kept in glowCache between paints when one is given (it
// is to be dropped when the text or its place changes). Returns the right
// edge of what it painted. Forms and system dialogs draw their captions
// with it.
int PaintCaptionPlateAndText(Bitmap32& cache, HDC dc, const TsSkinModel& model, int captionSection, int titleSection,
                             HFONT font, const std::string& text, const RECT& tr, UINT flags, bool active, bool enabled,
                             int underWidth, int underHeight, TColor fallbackColour, Bitmap8* glowCache = nullptr);

}  // namespace kova::skin
