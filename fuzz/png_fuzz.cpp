// Fuzz target: arbitrary bytes through the PNG decoder (and, when they decode, through a texture
// and one transformed draw, so run indexing and sampling see odd shapes too).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/services/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (mg::setLogToStderr(false), true);
    (void)quiet;
    mg::PngLimits limits;
    limits.maxPixels = 1u << 20;  // keep each run fast
    std::string why;
    auto image = mg::decodePng(std::string(reinterpret_cast<const char*>(data), size), &why, limits);
    if (!image) return 0;
    auto texture = mg::Texture::create(*image);
    if (!texture) return 0;
    mg::Canvas canvas(64, 64);
    mg::Affine m{0.9f, 0.4f, -0.4f, 0.9f, 10.5f, -3.25f};
    canvas.drawTexture(*texture, mg::Rect(1, 1, static_cast<float>(image->width), static_cast<float>(image->height)), m);
    return 0;
}
