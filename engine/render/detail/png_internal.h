// Internal: the PNG decoder's core, writing into storage the caller provides (so textures are
// decoded in place, without a copy).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/image.h"

namespace mg::detail {

// Supplies storage for w × h RGBA8 pixels (no padding); null when it cannot. A sink without an
// allocator stops decoding before the pixels (readPngSize).
struct PixelSink {
    void* user = nullptr;
    uint8_t* (*allocate)(void* user, int w, int h) = nullptr;
    int width = 0, height = 0;  // set by decoding once the header is read
};

// Decodes premultiplied RGBA8 into the sink's storage; on failure `why` says why (nothing logged).
bool decodePngPixels(const std::string& bytes, const PngLimits& limits, PixelSink& sink, std::string& why);
// Everything decoding checks before the pixel data (signature, header, limits, chunks before the
// first image data): the picture's size, or false with `why` as decoding would give it.
bool readPngSize(const std::string& bytes, const PngLimits& limits, int& width, int& height, std::string& why);
// Reads a PNG file's bytes within the size limit; logs one line naming the file when it cannot.
std::optional<std::string> readPngFile(const std::string& path, const PngLimits& limits);

}  // namespace mg::detail
