// skingen OUTDIR: paints the program's own skins. Every image the skins use
// is drawn here in code, so the art is reproducible and can be reviewed and
// changed like any other source: a light skin ("Linen") and a dark one
// ("Slate"), each written as a skin folder OUTDIR/<name> with "Options.dat"
// and "Master.bmp". The master bitmap holds every image with its grey
// transparency mask below it (black opaque, white transparent), so rounded
// corners and glyphs are smooth on any background.
//
// The folders are packed with skinpack and built into the program; a test
// runs this generator again and compares.
//
// It also draws the shared pictures of the skinning units into
// OUTDIR/images: five 48 x 16 strips of three 16 x 16 glyphs (normal, hot,
// pressed) for the buttons of skinned edits ("SF" folder, "SR" reload, "SD"
// date, "SE" more, "SC" calculator) and the shadows of extended borders
// ("acSHDA" active, "acSHDI" inactive), each a PNG with alpha, and the
// default image hint ("ACHINT").
#include <cstdio>
#include <filesystem>

#include "portable/skinart.h"

namespace fs = std::filesystem;
using namespace kova::skinart;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skingen OUTDIR\n");
        return 2;
    }
    for (const Palette* p : {&kLinen, &kSlate}) std::printf("%s\n", WriteSkin(*p, fs::path(argv[1]) / p->name).c_str());
    WriteSharedPictures(fs::path(argv[1]) / "images");
    std::printf("images\n");
    return 0;
}
