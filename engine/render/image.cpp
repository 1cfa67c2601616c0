// PNG decoding and encoding through libpng, with limits on size and dimensions.
#include "engine/render/image.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <new>

#include "engine/io/file_utils.h"
#include "engine/render/detail/pixel_ops.h"
#include "engine/render/detail/png_internal.h"
#include "engine/services/log.h"

namespace mg {
namespace {

// Exact round(c * 255 / a) for every (a, c); built once, 64 KiB.
const std::array<uint8_t, 256 * 256>& unpremultiplyTable() {
    static const auto table = [] {
        // Indexed by a * 256 + c. Row a = 0 stays zero because the loop starts at 1, which also
        // avoids a division by zero. Adding a / 2 first rounds to nearest: a = 128, c = 64 gives
        // (16320 + 64) / 128 = 128.
        std::array<uint8_t, 256 * 256> t{};
        for (int a = 1; a < 256; ++a)
            for (int c = 0; c < 256; ++c) {
                int v = (c * 255 + a / 2) / a;
                // A colour above its alpha is not valid premultiplied data but can still be looked
                // up: a = 128, c = 200 gives 398, which would wrap in a byte, so it is held at
                // 255.
                t[a * 256 + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
            }
        return t;
    }();
    return table;
}

// Serves as both libpng's error pointer and its read pointer, so the callbacks share one cursor
// and one message. It borrows the encoded bytes, which must outlive the decode, and keeps pos <=
// size.
struct ReadContext {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    char error[160] = {};
};

void setError(char* dst, size_t cap, const char* text) {
    std::strncpy(dst, text, cap - 1);
    dst[cap - 1] = '\0';
}

// Libpng requires an error handler that does not return. Once decodeWithPng has set its jump
// point, the jump lands there and makes it return false. Only the first message is kept.
void onPngError(png_structp png, png_const_charp message) {
    auto* ctx = static_cast<ReadContext*>(png_get_error_ptr(png));
    if (ctx && ctx->error[0] == '\0') setError(ctx->error, sizeof ctx->error, message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}  // warnings are not worth a log line per picture

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* ctx = static_cast<ReadContext*>(png_get_io_ptr(png));
    // pos never passes size, so this subtraction cannot wrap, whereas pos + length could. With
    // size 100 and pos 90, a request for 20 exceeds the 10 left, and png_error jumps away before
    // the copy.
    if (length > ctx->size - ctx->pos) png_error(png, "truncated data");
    std::memcpy(out, ctx->data + ctx->pos, length);
    ctx->pos += length;
}

// Everything that can longjmp lives here; locals are plain values set before setjmp or only
// written through pointers, so they stay valid after a jump.
bool decodeWithPng(png_structp png, png_infop info, ReadContext* ctx, const PngLimits* limits,
                   detail::PixelSink* sink) {
    // A later libpng error comes back here with a nonzero value, so this has to precede the first
    // call that can fail. The caller still owns png and info and frees them after either result.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, ctx, readFromMemory);
    png_set_user_limits(png, static_cast<png_uint_32>(limits->maxSide), static_cast<png_uint_32>(limits->maxSide));
    png_set_chunk_malloc_max(png, 8u << 20);  // bounds text and profile chunks too
    // Every chunk's CRC already guards the compressed bytes; the second, slower checksum over the
    // inflated pixels adds nothing but time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);

    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
    // Side limits alone allow too much area: with the defaults 8192 x 8192 passes them, yet its
    // 67108864 pixels exceed the 16777216 allowed.
    if (static_cast<size_t>(w) * h > limits->maxPixels) {
        std::snprintf(ctx->error, sizeof ctx->error, "%ux%u is over the pixel limit", w, h);
        return false;
    }
    png_set_expand(png);  // palette and low-depth gray to 8 bits, tRNS to alpha
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Expanding tRNS already yields a fourth channel, so only pictures with neither that nor real
    // alpha get a filler byte. 0xFF makes them opaque, which premultiplyRow leaves alone.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    int passes = png_set_interlace_handling(png);
    // Applies the transforms requested above, so they must all be set before it; png_get_rowbytes
    // then reports the converted row rather than the stored one.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) {
        setError(ctx->error, sizeof ctx->error, "unsupported pixel layout");
        return false;
    }
    // Stored before the allocate test, so readPngSize gets them without any row being decoded.
    sink->width = static_cast<int>(w);
    sink->height = static_cast<int>(h);
    if (!sink->allocate) return true;  // only the size was asked for
    uint8_t* base = sink->allocate(sink->user, static_cast<int>(w), static_cast<int>(h));
    if (!base) {
        setError(ctx->error, sizeof ctx->error, "out of memory");
        return false;
    }
    const size_t stride = static_cast<size_t>(w) * 4;
    if (passes == 1) {
        // Premultiply each row while it is still in cache.
        for (png_uint_32 y = 0; y < h; ++y) {
            png_read_row(png, base + y * stride, nullptr);
            premultiplyRow(base + y * stride, w);
        }
    } else {
        // Interlaced pictures arrive in several passes, each filling in pixels of rows that
        // already hold earlier ones. Premultiplying between passes would scale those earlier
        // pixels again, so it waits until the last pass is in.
        for (int p = 0; p < passes; ++p)
            for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, base + y * stride, nullptr);
        premultiplyRow(base, static_cast<size_t>(w) * h);
    }
    return true;
}

struct WriteContext {
    std::string* out = nullptr;
    char error[160] = {};
};

void writeToString(png_structp png, png_bytep data, png_size_t length) {
    auto* ctx = static_cast<WriteContext*>(png_get_io_ptr(png));
    ctx->out->append(reinterpret_cast<const char*>(data), length);
}
// The string needs no flushing, but with a null flush callback libpng would fall back to its stdio
// one, which treats the io pointer as a FILE*.
void flushNothing(png_structp) {}

void onPngWriteError(png_structp png, png_const_charp message) {
    auto* ctx = static_cast<WriteContext*>(png_get_error_ptr(png));
    if (ctx && ctx->error[0] == '\0') setError(ctx->error, sizeof ctx->error, message);
    png_longjmp(png, 1);
}

// Each row is converted into rowBuffer, which must hold width * 4 bytes, so the picture itself
// stays premultiplied. The caller supplies the buffer because a longjmp out of libpng would skip
// the destructor of a vector held here.
bool encodeWithPng(png_structp png, png_infop info, WriteContext* ctx, const Image* image, int level,
                   uint8_t* rowBuffer) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, ctx, writeToString, flushNothing);
    png_set_compression_level(png, level);
    // Captures: one cheap filter instead of trying all five per row; "up" suits rendered frames.
    if (level <= 3) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->width), static_cast<png_uint_32>(image->height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < image->height; ++y) {
        unpremultiplyRow(image->row(y), rowBuffer, static_cast<size_t>(image->width));
        png_write_row(png, rowBuffer);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

// Scales colour by alpha in place: 255, 0, 0 at alpha 128 becomes 128, 0, 0. A second run would
// darken translucent pixels again, so a picture must pass through once only.
void premultiplyRow(uint8_t* p, size_t count) {
    for (size_t i = 0; i < count; ++i, p += 4) {
        uint32_t px;
        std::memcpy(&px, p, 4);
        unsigned a = detail::alphaOf(px);
        if (a == 255) continue;
        // All four channels times a/255 at once; alpha is put back unchanged.
        px = (detail::scale255(px, a) & 0x00FFFFFFu) | (px & 0xFF000000u);
        std::memcpy(p, &px, 4);
    }
}

// Reverses premultiplyRow by table lookup, up to rounding: low alpha keeps few colour levels, so
// the original value may not return. Each pixel is read before it is written, which is what lets
// dst equal src.
void unpremultiplyRow(const uint8_t* src, uint8_t* dst, size_t count) {
    const uint8_t* table = unpremultiplyTable().data();
    for (size_t i = 0; i < count; ++i, src += 4, dst += 4) {
        unsigned a = src[3];
        if (a == 255) {
            if (dst != src) std::memcpy(dst, src, 4);
            continue;
        }
        const uint8_t* t = table + a * 256;  // a == 0 row maps everything to 0
        dst[0] = t[src[0]];
        dst[1] = t[src[1]];
        dst[2] = t[src[2]];
        dst[3] = static_cast<uint8_t>(a);
    }
}

// Shared path behind decodePng, readPngSize and the picture decoder's jobs; the sink decides where
// pixels go. On failure its buffer may be partly filled, so callers discard it.
bool detail::decodePngPixels(const std::string& bytes, const PngLimits& limits, PixelSink& sink, std::string& why) {
    if (bytes.size() > limits.maxFileBytes) {
        why = format("%zu bytes is over the size limit", bytes.size());
        return false;
    }
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
        why = "not a PNG file";
        return false;
    }
    ReadContext ctx;
    ctx.data = reinterpret_cast<const uint8_t*>(bytes.data());
    ctx.size = bytes.size();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        if (png) png_destroy_read_struct(&png, nullptr, nullptr);
        why = "out of memory";
        return false;
    }
    bool ok = false;
    // The sink may throw while allocating, as decodePng's does through Image's vector. Catching it
    // here lets the destroy call below run on that path too.
    try {
        ok = decodeWithPng(png, info, &ctx, &limits, &sink);
    } catch (const std::bad_alloc&) {
        setError(ctx.error, sizeof ctx.error, "out of memory");
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) why = ctx.error[0] ? ctx.error : "malformed data";
    return ok;
}

// This sink has no allocate callback, so decoding stops after the header has been read and checked
// against the limits. On failure width and height are left untouched.
bool detail::readPngSize(const std::string& bytes, const PngLimits& limits, int& width, int& height, std::string& why) {
    PixelSink sizeOnly;
    if (!decodePngPixels(bytes, limits, sizeOnly, why)) return false;
    width = sizeOnly.width;
    height = sizeOnly.height;
    return true;
}

std::optional<Image> decodePng(const std::string& bytes, std::string* why, const PngLimits& limits) {
    Image image;
    detail::PixelSink sink{&image, [](void* user, int w, int h) -> uint8_t* {
                               auto* img = static_cast<Image*>(user);
                               *img = Image(w, h);
                               return img->pixels.data();
                           }};
    std::string reason;
    if (detail::decodePngPixels(bytes, limits, sink, reason)) return image;
    if (why)
        *why = reason;
    else
        log("decodePng: " + reason);
    return std::nullopt;
}

// Logs its own failures, so loadPngFile just passes the empty result on. The size is queried
// first, so a file over the limit is refused without being read.
std::optional<std::string> detail::readPngFile(const std::string& path, const PngLimits& limits) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        log("loadPngFile: " + path + ": " + (std::filesystem::exists(path) ? "unreadable" : "missing"));
        return std::nullopt;
    }
    if (size > limits.maxFileBytes) {
        logf("loadPngFile: %s: %ju bytes is over the size limit", path.c_str(), static_cast<uintmax_t>(size));
        return std::nullopt;
    }
    auto bytes = engine().files().readFile(path, limits.maxFileBytes);
    if (!bytes) log("loadPngFile: " + path + ": unreadable");
    return bytes;
}

std::optional<Image> loadPngFile(const std::string& path, const PngLimits& limits) {
    auto bytes = detail::readPngFile(path, limits);
    if (!bytes) return std::nullopt;
    std::string why;
    // Passing &why keeps decodePng silent, so the failure is logged once, below, with the file's
    // name.
    auto image = decodePng(*bytes, &why, limits);
    if (!image) log("loadPngFile: " + path + ": " + why);
    return image;
}

bool encodePngToMemory(const Image& image, std::string& out, int level, std::string* why) {
    out.clear();
    // The size check guards the row reads: a 100 x 50 picture must come with exactly 20000 bytes,
    // or unpremultiplyRow could read beyond the vector.
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        if (why) *why = "empty or inconsistent picture";
        return false;
    }
    level = level < 0 ? Z_DEFAULT_COMPRESSION : (level > 9 ? 9 : level);
    WriteContext ctx;
    ctx.out = &out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, onPngWriteError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        if (png) png_destroy_write_struct(&png, nullptr);
        if (why) *why = "out of memory";
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 4);
    // Only a guess to save regrowth: 1920 x 1080 holds 8294400 bytes and reserves 2073600. The
    // string still grows if the result is larger.
    out.reserve(image.pixels.size() / 4);
    bool ok = false;
    try {
        ok = encodeWithPng(png, info, &ctx, &image, level, row.data());
    } catch (const std::bad_alloc&) {
        setError(ctx.error, sizeof ctx.error, "out of memory");
    }
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        // Drops what was appended before the error, so a failed call leaves out empty.
        out.clear();
        if (why) *why = ctx.error[0] ? ctx.error : "encoding failed";
    }
    return ok;
}

// Encodes wholly in memory first, so a picture that fails to encode never touches the file at
// path.
bool encodePng(const Image& image, const std::string& path, int level, std::string* why) {
    std::string data;
    if (!encodePngToMemory(image, data, level, why)) return false;
    if (!engine().files().writeFileAtomically(path, data)) {
        if (why) *why = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace mg
