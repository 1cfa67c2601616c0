// Rasteriser, PNG and cache benchmarks, each next to its yardstick (memcpy, pixman, libpng) in the
// same run; a table of ratios is printed at the end. They report; they never fail.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/services/log.h"

namespace {
using namespace mg;

// Both rasterisers work on surfaces of kW by kH pixels with the same kSprites placements, so the
// ratios compare equal work. The benchmarks take these sizes from here, and at four bytes a pixel
// one frame is 960 × 640 × 4 = 2,457,600 bytes.
constexpr int kW = 960, kH = 640, kSprites = 50, kSpriteSide = 128;

// A round, shaded sprite: opaque inside, transparent corners, a soft one-pixel edge.
Image spritePicture(int side, int seed) {
    Image image(side, side);
    // The radius is a little under half the side, which leaves the rim inside the picture: for
    // side 128 the centre is 64 and the radius 61.44.
    const float r = side * 0.48f, c = side * 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            // Coverage falls from 1 to 0 over one pixel across the rim. A pixel centre exactly on
            // the radius gets 0.5 and so alpha 128; the corner pixel, about 89.8 from the centre,
            // is clamped to 0.
            float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            unsigned a = static_cast<unsigned>(cover * 255 + 0.5f);
            uint8_t* p = image.row(y) + x * 4;
            // The masks wrap the ramps into a byte. The seed shifts red and blue, so pictures with
            // different small seeds hold different pixels.
            unsigned rr = (x * 2 + seed * 40) & 255, gg = (y * 2) & 255, bb = (x + y + seed * 17) & 255;
            // Colours are stored premultiplied by alpha, so a transparent pixel is zero in all
            // four bytes.
            p[0] = static_cast<uint8_t>(rr * a / 255);
            p[1] = static_cast<uint8_t>(gg * a / 255);
            p[2] = static_cast<uint8_t>(bb * a / 255);
            p[3] = static_cast<uint8_t>(a);
        }
    return image;
}

// A full-screen background: opaque gradients with a few see-through windows (about 3 % of it).
Image backgroundPicture() {
    Image image(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = image.row(y) + x * 4;
            unsigned a = 255;
            // The screen is 12 by 8 cells of 80 pixels, and 14 of them have a column and row sum
            // of 0, 7 or 14. Those get a 40 by 40 window whose left half is empty and right half
            // has alpha 128, so the blend meets opaque, transparent and partial pixels in the same
            // row.
            if ((x / 80 + y / 80) % 7 == 0 && (x % 80) < 40 && (y % 80) < 40) a = (x % 80 < 20) ? 0 : 128;
            p[0] = static_cast<uint8_t>(((x * 255) / kW) * a / 255);
            p[1] = static_cast<uint8_t>(((y * 255) / kH) * a / 255);
            // The blue term stays within 128 to 191 before the multiplication, so it fits a byte.
            p[2] = static_cast<uint8_t>((128 + (x ^ y) % 64) * a / 255);
            p[3] = static_cast<uint8_t>(a);
        }
    return image;
}

// The inputs shared by the canvas and pixman benchmarks: both read the same sprite texels and the
// same centres.
struct Scene {
    std::shared_ptr<Texture> background = Texture::create(backgroundPicture());
    std::shared_ptr<Texture> sprite = Texture::create(spritePicture(kSpriteSide, 1));
    std::vector<Vec2> positions;  // sprite centres, canvas pixels
    Scene() {
        // Ten columns by five rows, from (60, 70) for i = 0 to (916, 550) for i = 49. The steps of
        // 92 and 120 are shorter than the 128-pixel side, so neighbours overlap, and the first
        // column starts at x = 60 - 64 = -4, which brings clipping at the canvas edge into the
        // measurement.
        for (int i = 0; i < kSprites; ++i)
            positions.push_back({60.0f + (i % 10) * 92.0f + (i / 10) * 7.0f, 70.0f + (i / 10) * 120.0f});
    }
};
// Built at the first call and kept until exit, so no texture is made during static initialisation.
const Scene& scene() {
    static Scene s;
    return s;
}

// Sprite placement: rotate and scale about the picture's centre, then move to `at`.
Affine spriteTransform(Vec2 at, float scale, float degrees) {
    // Degrees become radians, and the scale is folded into the sine and cosine: for 1.3 and 20
    // degrees c is about 1.222 and s about 0.445. With scale 1 and 0 degrees only the whole-pixel
    // move is left, (60, 70) giving a top left corner of (-4, 6).
    float r = degrees * 3.14159265f / 180.0f, c = std::cos(r) * scale, s = std::sin(r) * scale;
    return Affine::translation(-kSpriteSide / 2.0f, -kSpriteSide / 2.0f)
        .concat(Affine{c, s, -s, c, 0, 0})
        .concat(Affine::translation(at.x, at.y));
}

// One canvas serves all the timed drawing, so a benchmark finds whatever the one before it left
// there. Those that depend on the starting colour clear it themselves.
Canvas& sharedCanvas() {
    static Canvas canvas(kW, kH);
    return canvas;
}

// ---- (a) full-screen background against one frame's memcpy
void BM_Background_Canvas(benchmark::State& state) {
    Canvas& canvas = sharedCanvas();
    for (auto _ : state) {
        canvas.drawTexture(*scene().background, Affine::identity());
        // Together with the clobber below, this makes the compiler treat the pixels as read, so
        // the drawing can't be dropped as having no effect.
        benchmark::DoNotOptimize(canvas.pixels());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Background_Canvas);

void BM_Background_Memcpy(benchmark::State& state) {
    Canvas& canvas = sharedCanvas();
    for (auto _ : state) {
        // The copy takes the canvas's byte size from the background's pixels, which is valid
        // because both are kW by kH. Changing the size of one means changing the other.
        std::memcpy(canvas.pixels(), scene().background->pixels(), canvas.byteSize());
        benchmark::DoNotOptimize(canvas.pixels());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Background_Memcpy);

// ---- (b), (c), (d) fifty sprites
void drawSprites(Canvas& canvas, float scale, float degrees, const DrawParams& params) {
    // The transform is worked out again for each sprite inside the timed loop, so its cost counts
    // as part of the drawing.
    for (Vec2 at : scene().positions) canvas.drawTexture(*scene().sprite, spriteTransform(at, scale, degrees), params);
}

// Clears once before the timing starts; later iterations draw over the result of earlier ones. The
// clear colour has the same bytes as the pixman destination, so both sides start from the same
// background.
void runCanvasSprites(benchmark::State& state, float scale, float degrees, const DrawParams& params = {}) {
    Canvas& canvas = sharedCanvas();
    canvas.clear({40, 80, 120, 255});
    for (auto _ : state) {
        drawSprites(canvas, scale, degrees, params);
        benchmark::ClobberMemory();
    }
}

void BM_SpritesRotated_Canvas(benchmark::State& state) { runCanvasSprites(state, 1.3f, 20); }
BENCHMARK(BM_SpritesRotated_Canvas)->Unit(benchmark::kMillisecond);

// Same scale and angle as BM_SpritesRotated_Canvas, so the ratio between the two shows what tint
// and opacity add.
void BM_SpritesRotatedTintOpacity_Canvas(benchmark::State& state) {
    DrawParams p;
    p.opacity = 0.5f;
    p.tint = {255, 180, 90};
    runCanvasSprites(state, 1.3f, 20, p);
}
BENCHMARK(BM_SpritesRotatedTintOpacity_Canvas)->Unit(benchmark::kMillisecond);

void BM_SpritesRotatedAdditive_Canvas(benchmark::State& state) {
    Canvas& canvas = sharedCanvas();
    DrawParams p;
    p.blend = DrawParams::Additive;
    // The clear has to be inside the loop here, so it is timed too. main() subtracts the time of
    // BM_Clear_Canvas to give the ratio without it.
    for (auto _ : state) {
        canvas.clear({40, 80, 120, 255});  // keeps the sums from saturating; cost measured apart below
        drawSprites(canvas, 1.3f, 20, p);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpritesRotatedAdditive_Canvas)->Unit(benchmark::kMillisecond);

void BM_Clear_Canvas(benchmark::State& state) {
    Canvas& canvas = sharedCanvas();
    for (auto _ : state) {
        canvas.clear({40, 80, 120, 255});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Clear_Canvas)->Unit(benchmark::kMillisecond);

// Unscaled, unrotated and at whole-pixel positions, so source and canvas pixels line up one to
// one.
void BM_SpritesPlain_Canvas(benchmark::State& state) { runCanvasSprites(state, 1, 0); }
BENCHMARK(BM_SpritesPlain_Canvas)->Unit(benchmark::kMillisecond);

void BM_SpritesScaled_Canvas(benchmark::State& state) { runCanvasSprites(state, 1.3f, 0); }
BENCHMARK(BM_SpritesScaled_Canvas)->Unit(benchmark::kMillisecond);

// pixman: the same quads. a8r8g8b8 is the format pixman's fast paths are written for (a8b8g8r8
// sends transformed bilinear drawing down its slow general path); it swaps red and blue against our
// byte order, which changes no cost.
struct PixmanScene {
    // On a little-endian machine this word lies in memory as the bytes 40, 80, 120, 255, the
    // numbers given to canvas.clear. It is declared before dst because dst is created over this
    // storage.
    std::vector<uint32_t> dstPixels = std::vector<uint32_t>(static_cast<size_t>(kW) * kH, 0xFF785028u);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, dstPixels.data(), kW * 4);
    // Wraps the sprite's own texels without copying them. The cast drops const for pixman's
    // signature; the image is used as a source, so it is just read.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSpriteSide, kSpriteSide,
                                                   const_cast<uint32_t*>(scene().sprite->texels()), kSpriteSide * 4);
    // Runs before the members are destroyed, so dst is released while dstPixels still exists.
    ~PixmanScene() {
        pixman_image_unref(src);
        pixman_image_unref(dst);
    }
};

// One sprite for pixman: its inverse transform, and a clip of the pixel spans whose centres lie inside
// the quad, so pixman touches the pixels the canvas touches and not the rest of the bounding box.
struct PixmanSprite {
    // Maps canvas positions back to sprite positions, the direction pixman expects of a source
    // transform.
    pixman_transform transform;
    // Owns memory inside pixman and has no destructor: whoever holds the sprite must call
    // pixman_region32_fini on it.
    pixman_region32_t spans;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounding box, canvas pixels
};

// Prepares all the clips and matrices ahead of the timed loop, so their cost is not charged to
// pixman. The caller must release the regions, as runPixmanSprites does.
std::vector<PixmanSprite> pixmanSprites(float scale, float degrees) {
    std::vector<PixmanSprite> out(scene().positions.size());
    for (size_t i = 0; i < out.size(); ++i) {
        PixmanSprite& sp = out[i];
        Affine m = spriteTransform(scene().positions[i], scale, degrees);
        Affine inv = m.inverse();
        pixman_transform& t = sp.transform;
        // pixman's matrix is row by row in 16.16 fixed point, while Affine computes x as a·x + c·y
        // + tx, hence c in the first row and b in the second. At scale 1.3 without rotation inv.a
        // is about 0.769, or about 50412 in fixed point.
        t.matrix[0][0] = pixman_double_to_fixed(inv.a);
        t.matrix[0][1] = pixman_double_to_fixed(inv.c);
        t.matrix[0][2] = pixman_double_to_fixed(inv.tx);
        t.matrix[1][0] = pixman_double_to_fixed(inv.b);
        t.matrix[1][1] = pixman_double_to_fixed(inv.d);
        t.matrix[1][2] = pixman_double_to_fixed(inv.ty);
        t.matrix[2][0] = 0;
        t.matrix[2][1] = 0;
        t.matrix[2][2] = pixman_fixed_1;
        Rect box = m.applyRect(Rect(0, 0, kSpriteSide, kSpriteSide));
        // Rounded outwards to whole pixels and cut to the canvas. A sprite wholly off the canvas
        // ends with x0 >= x1 or y0 >= y1, which drawSpritesPixman skips.
        sp.x0 = std::max(0, static_cast<int>(std::floor(box.minX())));
        sp.y0 = std::max(0, static_cast<int>(std::floor(box.minY())));
        sp.x1 = std::min(kW, static_cast<int>(std::ceil(box.maxX())));
        sp.y1 = std::min(kH, static_cast<int>(std::ceil(box.maxY())));
        // Row by row: the centres x + 0.5 whose source point (inv applied) lies in [0, side)².
        std::vector<pixman_box32_t> rows;
        for (int y = sp.y0; y < sp.y1; ++y) {
            // lo and hi bound this row's pixel indices. They start at the bounding box, and the
            // two limit calls narrow them, one for the source x and one for the source y.
            double lo = sp.x0, hi = sp.x1, yc = y + 0.5;
            auto limit = [&](double slope, double at) {  // keeps 0 <= slope * xc + at < side
                // Along this row the source coordinate doesn't change, so the whole row is in or
                // out. Setting hi to lo empties it, and this also avoids a division by zero;
                // unrotated sprites take this path for source y.
                if (std::fabs(slope) < 1e-12) {
                    if (at < 0 || at >= kSpriteSide) hi = lo;
                    return;
                }
                // Where the row crosses the two sprite edges. A negative slope swaps their order,
                // hence the min and max; the 0.5 turns a position of a pixel centre into a pixel
                // index.
                double a = (0 - at) / slope, b = (kSpriteSide - at) / slope;
                lo = std::max(lo, std::min(a, b) - 0.5);
                hi = std::min(hi, std::max(a, b) - 0.5);
            };
            limit(inv.a, inv.c * yc + inv.tx);
            limit(inv.b, inv.d * yc + inv.ty);
            // Rounding both up gives a half-open span. For the first sprite at scale 1.3 without
            // rotation the right edge is 60 + 83.2 = 143.2, so hi is 142.7 and xb 143: pixel 142
            // (centre 142.5) is drawn, pixel 143 (centre 143.5) is not, though the box reaches
            // 144.
            int xa = static_cast<int>(std::ceil(lo)), xb = static_cast<int>(std::ceil(hi));
            if (xa < xb) rows.push_back({xa, y, xb, y + 1});
        }
        // The region keeps its own copy of the rectangles, so the local vector may go. They are
        // one pixel high and added from top to bottom, so they do not overlap.
        pixman_region32_init_rects(&sp.spans, rows.data(), static_cast<int>(rows.size()));
    }
    return out;
}

void drawSpritesPixman(PixmanScene& px, std::vector<PixmanSprite>& sprites) {
    // Bilinear filtering is set for the scaled and rotated sprites; BM_SpritesPlain_Pixman sets
    // nearest on its own scene.
    pixman_image_set_filter(px.src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (PixmanSprite& sp : sprites) {
        if (sp.x0 >= sp.x1 || sp.y0 >= sp.y1) continue;
        // All sprites share one source image, so its transform and the destination's clip must be
        // replaced before each composite.
        pixman_image_set_transform(px.src, &sp.transform);
        pixman_image_set_clip_region32(px.dst, &sp.spans);
        // The source origin is the same (x0, y0) as the destination origin. pixman applies the
        // transform to source coordinates, so this makes it see canvas positions, which the
        // inverse matrix expects; passing 0, 0 would shift the picture.
        pixman_image_composite32(PIXMAN_OP_OVER, px.src, nullptr, px.dst, sp.x0, sp.y0, 0, 0, sp.x0, sp.y0,
                                 sp.x1 - sp.x0, sp.y1 - sp.y0);
    }
    // Removes the last sprite's clip, so the destination isn't left restricted to it.
    pixman_image_set_clip_region32(px.dst, nullptr);
}

void runPixmanSprites(benchmark::State& state, float scale, float degrees) {
    PixmanScene px;
    std::vector<PixmanSprite> sprites = pixmanSprites(scale, degrees);
    for (auto _ : state) {
        drawSpritesPixman(px, sprites);
        benchmark::ClobberMemory();
    }
    // The regions are released after the timing ends, as the vector's destructor would not do it.
    for (PixmanSprite& sp : sprites) pixman_region32_fini(&sp.spans);
}

void BM_SpritesRotated_Pixman(benchmark::State& state) { runPixmanSprites(state, 1.3f, 20); }
BENCHMARK(BM_SpritesRotated_Pixman)->Unit(benchmark::kMillisecond);

void BM_SpritesScaled_Pixman(benchmark::State& state) { runPixmanSprites(state, 1.3f, 0); }
BENCHMARK(BM_SpritesScaled_Pixman)->Unit(benchmark::kMillisecond);

void BM_SpritesPlain_Pixman(benchmark::State& state) {
    PixmanScene px;
    // No transform and nearest filtering let pixman treat this as a straight pixel-for-pixel
    // blend, the match for the canvas's plain case.
    pixman_image_set_transform(px.src, nullptr);
    pixman_image_set_filter(px.src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        for (Vec2 at : scene().positions) {
            // The top left corner may be negative, as with -4 for the first column; pixman cuts
            // the rectangle to the destination.
            int x = static_cast<int>(at.x) - kSpriteSide / 2, y = static_cast<int>(at.y) - kSpriteSide / 2;
            pixman_image_composite32(PIXMAN_OP_OVER, px.src, nullptr, px.dst, 0, 0, 0, 0, x, y, kSpriteSide, kSpriteSide);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpritesPlain_Pixman)->Unit(benchmark::kMillisecond);

// ---- (e) PNG decode and capture encode against libpng
// A finished frame: background and sprites, as a capture would see it.
const Image& framePicture() {
    // Drawn on a canvas of its own, so the frame doesn't depend on which benchmarks ran before and
    // the shared canvas is left alone.
    static Image frame = [] {
        Canvas canvas(kW, kH);
        canvas.clear({255, 255, 255, 255});
        canvas.drawTexture(*scene().background, Affine::identity());
        drawSprites(canvas, 1.3f, 20, {});
        return canvas.toImage();
    }();
    return frame;
}

// The frame written by libpng: with its default settings (level and filters), or, with `level` >= 0,
// at that zlib level with the one "up" filter, as the capture encoder sets it.
std::string libpngEncode(const Image& straight, int level = -1) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a fatal error by jumping back here. The structures are freed and the result
    // is an empty string, so empty output means that encoding failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // libpng hands over the file in pieces, and each is appended to out through the pointer
    // registered here.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep d, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(d), n);
        },
        nullptr);
    if (level >= 0) {
        png_set_compression_level(png, level);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    }
    png_set_IHDR(png, info, straight.width, straight.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < straight.height; ++y) png_write_row(png, const_cast<png_bytep>(straight.row(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The frame with straight alpha, as PNG stores it. The canvas's pixels are premultiplied, so
// libpng can't be given framePicture() directly. The whole picture is converted in place as one
// long row of 960 × 640 pixels.
const Image& straightFrame() {
    static Image s = [] {
        Image img = framePicture();
        unpremultiplyRow(img.pixels.data(), img.pixels.data(), img.pixels.size() / 4);
        return img;
    }();
    return s;
}

// One encoded file, made once with libpng's default settings, is the input of the three frame
// decoders, so they inflate and unfilter the same bytes.
const std::string& framePng() {
    static std::string bytes = libpngEncode(straightFrame());
    return bytes;
}

void BM_PngDecode_Ours(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(decodePng(framePng()));
}
BENCHMARK(BM_PngDecode_Ours)->Unit(benchmark::kMillisecond);

void BM_PngDecode_LibpngSimplified(benchmark::State& state) {
    for (auto _ : state) {
        png_image image;
        // The simplified API needs a zeroed structure with its version set before the read begins.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, framePng().data(), framePng().size());
        // Set after the header is read and before the size is computed: PNG_IMAGE_SIZE depends on
        // the width and height from the header and on the format asked for.
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_PngDecode_LibpngSimplified)->Unit(benchmark::kMillisecond);

// A read position over bytes it doesn't own. A new one is made for each iteration, so each decode
// starts at the first byte.
struct MemoryReader {
    const std::string* data;
    size_t pos;
};

void BM_PngDecode_LibpngRows(benchmark::State& state) {
    for (auto _ : state) {
        MemoryReader reader{&framePng(), 0};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // Made before setjmp, so a jump back from libpng finds it already built and the continue
        // below frees it normally.
        std::vector<uint8_t> buffer(static_cast<size_t>(kW) * kH * 4);
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_read_struct(&png, &info, nullptr);
            continue;
        }
        png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t n) {
            auto* r = static_cast<MemoryReader*>(png_get_io_ptr(p));
            std::memcpy(out, r->data->data() + r->pos, n);
            r->pos += n;
        });
        png_read_info(png, info);
        png_read_update_info(png, info);
        // Rows go straight to their final place, 960 × 4 = 3840 bytes apart. The fixed kW and kH
        // hold because framePng() encodes a frame of that size.
        for (int y = 0; y < kH; ++y) png_read_row(png, buffer.data() + static_cast<size_t>(y) * kW * 4, nullptr);
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_PngDecode_LibpngRows)->Unit(benchmark::kMillisecond);

void BM_CaptureEncode_Ours(benchmark::State& state) {
    std::string out;
    for (auto _ : state) {
        // Takes the premultiplied frame, unlike the libpng runs, so the conversion to straight
        // alpha is inside our time.
        encodePngToMemory(framePicture(), out, 1);
        benchmark::DoNotOptimize(out.data());
    }
    // The file size from the last iteration. RatioReporter picks this counter up by its name,
    // \"bytes\", so the name must match in all three encoders.
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_CaptureEncode_Ours)->Unit(benchmark::kMillisecond);

void BM_CaptureEncode_LibpngDefault(benchmark::State& state) {
    std::string out;
    for (auto _ : state) {
        out = libpngEncode(straightFrame());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_CaptureEncode_LibpngDefault)->Unit(benchmark::kMillisecond);

// The same settings as ours (level 1, "up" filter) on a frame already unpremultiplied: what our
// encoder adds is the unpremultiplying of each row and its own wrapping.
void BM_CaptureEncode_LibpngSameSettings(benchmark::State& state) {
    std::string out;
    for (auto _ : state) {
        out = libpngEncode(straightFrame(), 1);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_CaptureEncode_LibpngSameSettings)->Unit(benchmark::kMillisecond);

// ---- decoding the game's own pictures: every 8th file of the 1x and 2x sets, by name, so runs over
// two builds of the data decode the same pictures (MARIGOLD_BENCH_DATA names another build folder).
struct GamePictures {
    // The encoded contents of the files, not their paths, so the timed loop does no disk reads.
    std::vector<std::string> files;
    // Totals over the sample: encoded bytes of the files kept, and pixels of those that decoded.
    size_t bytes = 0, pixels = 0;
};

const GamePictures& gamePictures() {
    static const GamePictures sample = [] {
        namespace fs = std::filesystem;
        GamePictures out;
        const char* other = std::getenv("MARIGOLD_BENCH_DATA");
        // An unset or empty variable falls back to this build's own folder.
        const fs::path root = other && *other ? fs::path(other) : fs::path(MARIGOLD_BINARY_DIR);
        for (const char* set : {"data", "data-2x"}) {
            std::vector<fs::path> names;
            std::error_code ec;
            // The error code replaces exceptions: a missing folder ends the loop at once and adds
            // no names, which BM_PngDecode_GameData reports as a skip if nothing is found at all.
            for (fs::recursive_directory_iterator it(root / set, ec), end; !ec && it != end; it.increment(ec)) {
                if (it->is_directory() && it->path().filename() == "lang") {
                    it.disable_recursion_pending();  // the base pictures only
                    continue;
                }
                if (it->path().extension() == ".png") names.push_back(it->path());
            }
            // Directory order is unspecified, so without the sort the step of 8 would choose
            // different files from run to run.
            std::sort(names.begin(), names.end());
            // Counted afresh for each set: 20 names give numbers 0, 8 and 16.
            for (size_t i = 0; i < names.size(); i += 8) {
                std::ifstream in(names[i], std::ios::binary);
                std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                if (bytes.empty()) continue;
                // This decode, outside the timing, is there to count pixels. A file that fails to
                // decode adds none but stays in the sample.
                if (auto img = decodePng(bytes)) out.pixels += static_cast<size_t>(img->width) * img->height;
                out.bytes += bytes.size();
                out.files.push_back(std::move(bytes));
            }
        }
        return out;
    }();
    return sample;
}

void BM_PngDecode_GameData(benchmark::State& state) {
    const GamePictures& sample = gamePictures();
    if (sample.files.empty()) {
        state.SkipWithError("no game data: build the marigold_data target first");
        return;
    }
    for (auto _ : state)
        for (const auto& f : sample.files) benchmark::DoNotOptimize(decodePng(f));
    state.counters["pictures"] = static_cast<double>(sample.files.size());
    state.counters["file_MB"] = static_cast<double>(sample.bytes) / 1e6;
    state.counters["Mpixels"] = static_cast<double>(sample.pixels) / 1e6;
}
BENCHMARK(BM_PngDecode_GameData)->Unit(benchmark::kMillisecond);

// ---- decoding fifty 256×256 pictures into an empty cache
void BM_CacheColdLoad50(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The pictures are written here on each call and removed at the end. The library may call the
    // function several times while it looks for an iteration count, so the setup has to be
    // repeatable.
    fs::path dir = fs::path(MARIGOLD_BINARY_DIR) / "render_bench_pictures";
    fs::create_directories(dir);
    std::vector<std::string> paths;
    for (int i = 0; i < 50; ++i) {
        paths.push_back((dir / ("picture" + std::to_string(i) + ".png")).string());
        // The loop index is the seed, so the fifty files have different contents.
        Image pic = spritePicture(256, i);
        std::string why;
        std::string bytes;
        Image straight = pic;
        // spritePicture gives premultiplied pixels, and PNG wants straight alpha.
        unpremultiplyRow(straight.pixels.data(), straight.pixels.data(), straight.pixels.size() / 4);
        bytes = libpngEncode(straight);
        FILE* f = std::fopen(paths.back().c_str(), "wb");
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    auto& cache = engine().textures();
    for (auto _ : state) {
        // Emptied in each iteration, so every path is missing from the cache again. Without this,
        // iterations after the first would find the textures already there.
        cache.removeAll();
        for (const auto& p : paths) benchmark::DoNotOptimize(cache.get(p));
    }
    // Drops the textures before their files are deleted, so later benchmarks don't inherit them.
    cache.removeAll();
    fs::remove_all(dir);
}
BENCHMARK(BM_CacheColdLoad50)->Unit(benchmark::kMillisecond);

// Collects each benchmark's time per iteration for the ratio table: the fastest repetition, which a
// busy machine disturbs least (run with --benchmark_repetitions=N).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Seconds per iteration, keyed by the full benchmark name that main() looks up.
    std::map<std::string, double> seconds;
    std::map<std::string, double> bytes;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.iterations > 0 && run.run_type == Run::RT_Iteration) {
                // The accumulated time covers all iterations of a run, in seconds whatever unit
                // the benchmark displays: 2 s over 1000 iterations is 0.002. Aggregate rows such
                // as mean and median are left out by the test above, as they are not measurements
                // of their own.
                double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
                auto [it, fresh] = seconds.emplace(run.benchmark_name(), perIteration);
                if (!fresh) it->second = std::min(it->second, perIteration);
                if (auto it = run.counters.find("bytes"); it != run.counters.end())
                    bytes[run.benchmark_name()] = it->second.value;
            }
        // Passes the runs on, so the usual console table still appears.
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    mg::setLogToStderr(false);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.seconds;
    struct Ratio {
        const char* label;
        const char* num;
        const char* den;
        double goal;
    };
    // The names must match the registered functions exactly. The goal is printed beside the
    // measurement and not enforced; a lower ratio means less time for the first benchmark.
    const Ratio ratios[] = {
        {"(a) background / memcpy", "BM_Background_Canvas", "BM_Background_Memcpy", 1.5},
        {"(b) rotated sprites / pixman", "BM_SpritesRotated_Canvas", "BM_SpritesRotated_Pixman", 0.7},
        {"(b) scaled sprites / pixman", "BM_SpritesScaled_Canvas", "BM_SpritesScaled_Pixman", 0.7},
        {"(c) tint+opacity / (b)", "BM_SpritesRotatedTintOpacity_Canvas", "BM_SpritesRotated_Canvas", 1.1},
        {"(c) additive (clear included) / (b)", "BM_SpritesRotatedAdditive_Canvas", "BM_SpritesRotated_Canvas", 1.0},
        {"(d) plain sprites / pixman", "BM_SpritesPlain_Canvas", "BM_SpritesPlain_Pixman", 1.0},
        {"(e) decode / libpng simplified", "BM_PngDecode_Ours", "BM_PngDecode_LibpngSimplified", 1.0},
        {"(e) decode / libpng rows", "BM_PngDecode_Ours", "BM_PngDecode_LibpngRows", 1.0},
        {"(e) capture encode / libpng default", "BM_CaptureEncode_Ours", "BM_CaptureEncode_LibpngDefault", 0.7},
        {"(e) capture encode / libpng same settings", "BM_CaptureEncode_Ours", "BM_CaptureEncode_LibpngSameSettings",
         1.0},
    };
    std::printf("\n%-40s %10s %6s\n", "ratio", "measured", "goal");
    // A row needs both of its benchmarks, so a run with --benchmark_filter prints just the rows it
    // can work out. The count checks come first because operator[] would add a missing name with
    // the value 0.
    for (const auto& r : ratios)
        if (t.count(r.num) && t.count(r.den) && t[r.den] > 0)
            std::printf("%-40s %10.3f %6.2f\n", r.label, t[r.num] / t[r.den], r.goal);
    // Takes the clear out of the additive time: with 5 ms additive, 1 ms clear and 4 ms rotated
    // the ratio is (5 - 1) / 4 = 1.
    if (t.count("BM_SpritesRotatedAdditive_Canvas") && t.count("BM_Clear_Canvas") && t.count("BM_SpritesRotated_Canvas"))
        std::printf("%-40s %10.3f %6.2f\n", "(c) additive (clear excluded) / (b)",
                    (t["BM_SpritesRotatedAdditive_Canvas"] - t["BM_Clear_Canvas"]) / t["BM_SpritesRotated_Canvas"], 1.0);
    auto& b = reporter.bytes;
    // Compares file sizes, as speed alone would hide a larger file. The offset of 17 used below is
    // the length of \"BM_CaptureEncode_\", which leaves \"LibpngDefault\" or
    // \"LibpngSameSettings\" in the row.
    for (const char* other : {"BM_CaptureEncode_LibpngDefault", "BM_CaptureEncode_LibpngSameSettings"})
        if (b.count("BM_CaptureEncode_Ours") && b.count(other) && b[other] > 0)
            std::printf("%-40s %10.3f %6s  (%s)\n", "(e) capture file bytes / libpng", b["BM_CaptureEncode_Ours"] / b[other],
                        "-", other + 17);
    // One iteration asks for all fifty pictures, so this is the total and not the time per
    // picture; the factor turns seconds into milliseconds.
    if (t.count("BM_CacheColdLoad50"))
        std::printf("%-40s %8.2f ms %6s\n", "cold load of 50 pictures 256x256", t["BM_CacheColdLoad50"] * 1e3, "<= 50");
    benchmark::Shutdown();
    return 0;
}
