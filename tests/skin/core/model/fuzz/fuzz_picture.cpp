// libFuzzer target: one of the skin's picture decoders (BMP or JPEG, chosen
// at build time) over arbitrary bytes. Whatever it accepts must be a
// picture whose every pixel can be read; everything else must be refused
// with the decoder's own error. A few kilobytes of JPEG can declare tens of
// millions of pixels: those are read at both ends of every row (the rows
// are one block, so the sanitizer sees any row cut short), each pixel only
// of pictures up to a few million, or reading them alone outlasts the
// fuzzer's time for one input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "skin/core/model/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        const kova::skin::TDecodedPicture p = KOVA_FUZZ_DECODER(bytes);
        if (p.Pixels.Empty()) __builtin_trap();
        const int w = p.Pixels.Width(), h = p.Pixels.Height();
        const bool every = static_cast<std::int64_t>(w) * h <= 4'000'000;
        std::uint32_t sum = 0;
        for (int y = 0; y < h; ++y) {
            if (every) {
                for (int x = 0; x < w; ++x) sum += p.Pixels.At(x, y);
            } else {
                sum += p.Pixels.At(0, y) + p.Pixels.At(w - 1, y);
            }
        }
        (void)sum;
    } catch (const kova::skin::EPictureError&) {
    }
    return 0;
}
