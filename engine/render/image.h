// Pictures in memory and their PNG form: decoding (with size caps) and encoding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mg {

// RGBA8 pixels, premultiplied alpha, rows top to bottom, no padding between rows.
struct Image {
    int width = 0;                // pixels
    int height = 0;               // pixels
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * width * 4; }
    const uint8_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * width * 4; }
};

// Limits applied to every decoded picture.
struct PngLimits {
    size_t maxFileBytes = 32u << 20;      // bytes of the encoded file
    int maxSide = 8192;                   // pixels, each of width and height
    size_t maxPixels = 4096u * 4096u;     // width * height
};

// Decodes a PNG of any colour type and depth to premultiplied RGBA8. Returns nullopt when the data
// is malformed, truncated or over the limits. With `why` null the reason is logged (one line);
// otherwise it is stored there and nothing is logged.
std::optional<Image> decodePng(const std::string& bytes, std::string* why = nullptr,
                               const PngLimits& limits = {});
// Reads and decodes a file; on failure logs one line naming the file and the reason.
std::optional<Image> loadPngFile(const std::string& path, const PngLimits& limits = {});

// Encodes to PNG (RGBA, straight alpha). `level` is the zlib level 0–9; levels 0–3 use one cheap
// row filter, higher levels let libpng choose per row. Returns false on failure (`why` says why).
bool encodePngToMemory(const Image& image, std::string& out, int level = 1, std::string* why = nullptr);
// Encodes and writes the file atomically (temporary file, then rename). Logs nothing.
bool encodePng(const Image& image, const std::string& path, int level = 1, std::string* why = nullptr);

// Per-pixel alpha conversions of RGBA8 rows (`count` pixels, in place).
void premultiplyRow(uint8_t* rgba, size_t count);
// Writes straight-alpha pixels of `src` to `dst` (they may be the same buffer).
void unpremultiplyRow(const uint8_t* src, uint8_t* dst, size_t count);

}  // namespace mg
