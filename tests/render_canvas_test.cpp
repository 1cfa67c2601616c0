// Exact-pixel checks of the rasteriser on tiny canvases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/detail/bilinear.h"
#include "engine/render/texture.h"

namespace mg {
namespace {

// The casts are needed because brace initialisation refuses to narrow an int to uint8_t. They also
// keep only the low eight bits, so arguments have to be within 0 to 255: 256 would become 0.
Color4B rgba(int r, int g, int b, int a) {
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
}

// A texture from premultiplied pixels given row by row.
std::shared_ptr<Texture> makeTexture(int w, int h, const std::vector<Color4B>& px) {
    Image image(w, h);
    // The loop runs over px and not over w * h, so px must not hold more than w * h entries. Each
    // entry fills four consecutive bytes in r, g, b, a order, and no multiplication by alpha
    // happens here, which is why callers pass premultiplied values.
    for (size_t i = 0; i < px.size(); ++i) {
        image.pixels[i * 4 + 0] = px[i].r;
        image.pixels[i * 4 + 1] = px[i].g;
        image.pixels[i * 4 + 2] = px[i].b;
        image.pixels[i * 4 + 3] = px[i].a;
    }
    return Texture::create(image);
}

std::shared_ptr<Texture> uniformTexture(int w, int h, Color4B c) {
    // Widening w first makes the product a size_t, matching the count that the vector constructor
    // takes.
    return makeTexture(w, h, std::vector<Color4B>(static_cast<size_t>(w) * h, c));
}

// Fills the canvas with a premultiplied value.
void fillPremultiplied(Canvas& canvas, Color4B c) {
    // Red goes in the lowest byte and alpha in the highest, the layout the canvas rows use. Alpha
    // is widened before the shift because 128 << 24 does not fit in a signed int; the other
    // channels stay small enough.
    uint32_t v = c.r | (c.g << 8) | (c.b << 16) | (uint32_t(c.a) << 24);
    // Writing through row() stores the value as it is, with no blending, so a test can start from
    // any destination, even a partly transparent one such as (1, 2, 3, 4).
    for (int y = 0; y < canvas.height(); ++y) std::fill(canvas.row(y), canvas.row(y) + canvas.width(), v);
}

// With y pointing down, a positive angle turns clockwise on screen: at 90 degrees the point (1, 0)
// goes to (0, 1), which is below the origin. The angle is a float approximation, so the cosine at
// 90 degrees is tiny but not exactly zero.
Affine rotation(float degrees) {
    float r = degrees * 3.14159265f / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
}

// One blend to check: texel drawn over dst with params must give expected. The filter setting in
// params does not count, since the test replaces it with the one from the placement.
struct BlendCase {
    const char* name;
    Color4B texel;      // premultiplied
    Color4B dst;        // premultiplied
    DrawParams params;
    Color4B expected;
};

// These helpers each change only the fields they name and leave the other drawing parameters at
// their defaults, so a table row shows just what it is testing.
DrawParams withOpacity(float o) { DrawParams p; p.opacity = o; return p; }
DrawParams withTint(Color3B t, float o = 1) { DrawParams p; p.tint = t; p.opacity = o; return p; }
DrawParams additive() { DrawParams p; p.blend = DrawParams::Additive; return p; }
// The solid colour takes the place of the texel's own colour while the texel's alpha still
// applies: red over a texel of alpha 128 comes out as (128, 0, 0, 128).
DrawParams solid(Color3B c, DrawParams::Blend b) { DrawParams p; p.solidColor = c; p.blend = b; return p; }
// The mask picks the channels that may be written. 0x9 lets red and alpha through and leaves green
// and blue as they were; 0 leaves the whole pixel alone.
DrawParams mask(uint8_t m) { DrawParams p; p.writeMask = m; return p; }

// Normal blending is source plus destination times (255 - source alpha) / 255, rounded. In the
// first row blue is 0 + 200 * 127 / 255 = 99.6, so 100, and alpha is 128 + 127 = 255. Additive
// rows just sum and stop at 255: 200 + 100 gives 255. Opacity 0.5 turns 255 into 127.5, rounded to
// 128.
const BlendCase kBlendCases[] = {
    {"normal_half_alpha", rgba(100, 0, 0, 128), rgba(0, 0, 200, 255), {}, rgba(100, 0, 100, 255)},
    {"normal_opaque_replaces", rgba(10, 20, 30, 255), rgba(200, 200, 200, 255), {}, rgba(10, 20, 30, 255)},
    {"normal_transparent_keeps", rgba(0, 0, 0, 0), rgba(1, 2, 3, 4), {}, rgba(1, 2, 3, 4)},
    {"additive_clamps", rgba(200, 10, 0, 200), rgba(100, 10, 5, 100), additive(), rgba(255, 20, 5, 255)},
    {"opacity_half", rgba(255, 0, 0, 255), rgba(0, 0, 0, 255), withOpacity(0.5f), rgba(128, 0, 0, 255)},
    {"opacity_zero_draws_nothing", rgba(255, 0, 0, 255), rgba(9, 9, 9, 9), withOpacity(0), rgba(9, 9, 9, 9)},
    {"tint", rgba(255, 255, 255, 255), rgba(0, 0, 0, 0), withTint({255, 128, 0}), rgba(255, 128, 0, 255)},
    {"tint_and_opacity", rgba(255, 255, 255, 255), rgba(0, 0, 0, 0), withTint({255, 0, 0}, 0.5f), rgba(128, 0, 0, 128)},
    {"solid_keeps_alpha", rgba(10, 20, 30, 128), rgba(0, 0, 0, 0), solid({255, 0, 0}, DrawParams::Additive),
     rgba(128, 0, 0, 128)},
    {"solid_over", rgba(40, 40, 40, 255), rgba(0, 0, 255, 255), solid({0, 255, 0}, DrawParams::Normal),
     rgba(0, 255, 0, 255)},
    {"mask_red_alpha", rgba(50, 60, 70, 255), rgba(1, 2, 3, 4), mask(0x9), rgba(50, 2, 3, 255)},
    {"mask_none", rgba(50, 60, 70, 255), rgba(1, 2, 3, 4), mask(0), rgba(1, 2, 3, 4)},
};

// How a case's 4×4 uniform texture is placed on the 12×12 canvas; pixel (6, 6) is inside every time.
struct Placement {
    const char* name;
    Affine toCanvas;
    // Copied over the case's own filter setting, so that the placement alone decides how the
    // texture is sampled.
    bool filter;
};

// In a concat chain the leftmost transform is applied first. The blit covers pixels 4 to 7 on both
// axes and the scaled quad 2 to 9. The rotated one turns about the texture's middle, which lands
// on (6.5, 6.5), the centre of pixel (6, 6). Pixel (0, 0) stays outside all three, so it can serve
// as the untouched reference.
const Placement kPlacements[] = {
    {"blit", Affine::translation(4, 4), true},
    {"nearest_scaled", Affine::scale(2, 2).concat(Affine::translation(2, 2)), false},
    {"bilinear_rotated", Affine::translation(-2, -2).concat(rotation(30)).concat(Affine::translation(6.5f, 6.5f)),
     true},
};

// Runs each blend case through each placement against the same expected value. That works because
// the texture is uniform: wherever a path samples it, the texel is the same, so a difference can
// come only from the blending or from filter weights that do not add up.
TEST(CanvasBlend, EveryCaseOnEveryPath) {
    for (const auto& placement : kPlacements) {
        for (const auto& c : kBlendCases) {
            SCOPED_TRACE(std::string(placement.name) + " / " + c.name);
            Canvas canvas(12, 12);
            fillPremultiplied(canvas, c.dst);
            auto tex = uniformTexture(4, 4, c.texel);
            // A copy, because the table is const and its rows are used again for the next
            // placement.
            DrawParams p = c.params;
            p.filter = placement.filter;
            canvas.drawTexture(*tex, placement.toCanvas, p);
            EXPECT_EQ(canvas.pixelAt(6, 6), c.expected);
            EXPECT_EQ(canvas.pixelAt(0, 0), c.dst) << "outside the quad";
        }
    }
}

TEST(CanvasBlend, BlitRunsOfMixedAlpha) {
    // Transparent, opaque, partly transparent and opaque texels in one row take different blit paths.
    auto tex = makeTexture(4, 1, {rgba(0, 0, 0, 0), rgba(255, 0, 0, 255), rgba(0, 0, 100, 128), rgba(0, 255, 0, 255)});
    // Checks the setup before the pixels: four texels give three runs, which fits the transparent
    // one having no run of its own. If the texture split the row differently, the pixel checks
    // below could pass without going through the intended paths.
    ASSERT_EQ(tex->runs(0).size(), 3u);
    Canvas canvas(4, 1);
    fillPremultiplied(canvas, rgba(60, 60, 60, 255));
    canvas.drawTexture(*tex, Affine::identity());
    EXPECT_EQ(canvas.pixelAt(0, 0), rgba(60, 60, 60, 255));
    EXPECT_EQ(canvas.pixelAt(1, 0), rgba(255, 0, 0, 255));
    // The background contributes 60 * (255 - 128) / 255 = 29.9, rounded to 30, in each colour.
    // Blue adds the texel's 100 to that, giving 130.
    EXPECT_EQ(canvas.pixelAt(2, 0), rgba(30, 30, 130, 255));
    EXPECT_EQ(canvas.pixelAt(3, 0), rgba(0, 255, 0, 255));
}

TEST(CanvasTransform, RotationAboutAPoint) {
    // 2×2 texture rotated 90° clockwise on screen about its centre, placed at (5, 5).
    const Color4B red = rgba(255, 0, 0, 255), green = rgba(0, 255, 0, 255), blue = rgba(0, 0, 255, 255),
                  white = rgba(255, 255, 255, 255);
    auto tex = makeTexture(2, 2, {red, green, blue, white});
    // The first step brings the texture's centre to the origin, so that the turn is about it.
    // Red's centre (0.5, 0.5) becomes (-0.5, -0.5), turns to (0.5, -0.5) and lands on (5.5, 4.5),
    // the centre of pixel (5, 4).
    Affine m = Affine::translation(-1, -1).concat(rotation(90)).concat(Affine::translation(5, 5));
    // Both filters must give the same pure colours, because after a quarter turn the canvas pixel
    // centres still fall on texel centres and there is nothing to mix.
    for (bool filter : {false, true}) {
        SCOPED_TRACE(filter ? "bilinear" : "nearest");
        Canvas canvas(10, 10);
        DrawParams p;
        p.filter = filter;
        canvas.drawTexture(*tex, m, p);
        EXPECT_EQ(canvas.pixelAt(5, 4), red);
        EXPECT_EQ(canvas.pixelAt(5, 5), green);
        EXPECT_EQ(canvas.pixelAt(4, 4), blue);
        EXPECT_EQ(canvas.pixelAt(4, 5), white);
        int drawn = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) drawn += canvas.pixelAt(x, y).a != 0;
        // The four texels must fill exactly four pixels. A bilinear fringe or an edge counted
        // twice would raise the number.
        EXPECT_EQ(drawn, 4);
    }
}

TEST(CanvasTransform, SheetCellDoesNotBleedIntoNeighbours) {
    // Two 2×2 cells side by side: red, then green. Draw only the green one, plain and magnified.
    const Color4B red = rgba(255, 0, 0, 255), green = rgba(0, 255, 0, 255);
    auto tex = makeTexture(4, 2, {red, red, green, green, red, red, green, green});
    // Columns 2 and 3 of the sheet, so the cell's left edge touches the red cell.
    Rect cell(2, 0, 2, 2);

    Canvas plain(6, 6);
    // The transform starts from the cell's own corner and not from the sheet's: the cell lands at
    // (1, 1), although it begins at column 2 of the texture.
    plain.drawTexture(*tex, cell, Affine::translation(1, 1));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(plain.pixelAt(x, y), (x >= 1 && x < 3 && y >= 1 && y < 3) ? green : rgba(0, 0, 0, 0)) << x << "," << y;

    Canvas scaled(12, 12);
    // The cell becomes a tilted square 5.4 pixels wide that lies fully on the canvas. Its samples
    // fall between texels, so near the left edge a filter not held to the cell would mix in red.
    scaled.drawTexture(*tex, cell, Affine::scale(2.7f, 2.7f).concat(rotation(10)).concat(Affine::translation(2, 2)));
    int drawn = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            Color4B p = scaled.pixelAt(x, y);
            if (p.a == 0) continue;
            ++drawn;
            // An exact match also demands full alpha: edge pixels are either left out or drawn in
            // the cell's opaque colour, with no soft border.
            EXPECT_EQ(p, green) << x << "," << y;
        }
    // Without this the loop would pass on an empty canvas. The square's area is 5.4 * 5.4, about
    // 29 pixels, so 20 leaves room for how the edges fall.
    EXPECT_GT(drawn, 20);
}

TEST(CanvasTransform, AdjacentQuadsShareNoPixel) {
    // Two quads meeting at x = 1.5 (a pixel centre): additive blending shows any pixel drawn twice.
    auto tex = uniformTexture(1, 1, rgba(100, 100, 100, 100));
    Canvas canvas(4, 2);
    DrawParams p = additive();
    // The 1×1 texture is stretched over x from 0 to 1.5, and the next call continues from 1.5 to
    // 3. The centre of pixel 1 lies exactly on the seam: owned by one quad it reads 100, by both
    // 200, by neither 0.
    canvas.drawTexture(*tex, Affine::scale(1.5f, 2), p);
    canvas.drawTexture(*tex, Affine::scale(1.5f, 2).concat(Affine::translation(1.5f, 0)), p);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.pixelAt(x, 0), rgba(100, 100, 100, 100)) << x;
    // The centre of pixel 3 is at 3.5, past the second quad's right edge at 3.
    EXPECT_EQ(canvas.pixelAt(3, 0), rgba(0, 0, 0, 0));
}

TEST(CanvasTransform, ClampedAndDegenerateQuads) {
    auto tex = uniformTexture(4, 4, rgba(255, 255, 255, 255));
    struct Case {
        const char* name;
        Affine m;
        int expectedDrawn;  // pixels of the 6×6 canvas
    };
    const float nan = std::nanf("");
    // The 4×4 texture moved by (-2, -2) leaves 2×2 pixels on the canvas, and moved by (4, 5) it
    // leaves 2×1. Zero scale and the collinear matrix have no area, so they draw nothing. The huge
    // quad reaches 4e30, far beyond what an int holds, so the corners have to be limited to the
    // canvas before any conversion; it must still cover all 36 pixels.
    const Case cases[] = {
        {"partly off the top left", Affine::translation(-2, -2), 4},
        {"partly off the bottom right", Affine::translation(4, 5), 2},
        {"far off canvas", Affine::translation(1000, -1000), 0},
        {"covers everything", Affine::scale(10, 10).concat(rotation(45)).concat(Affine::translation(3, -20)), 36},
        {"zero scale", Affine::scale(0, 1), 0},
        {"collinear", Affine{1, 1, 1, 1, 0, 0}, 0},
        {"not a number", Affine{nan, 0, 0, 1, 0, 0}, 0},
        {"huge", Affine::scale(1e30f, 1e30f), 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(6, 6);
        canvas.drawTexture(*tex, c.m);
        int drawn = 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) drawn += canvas.pixelAt(x, y).a != 0;
        EXPECT_EQ(drawn, c.expectedDrawn);
    }
}

// A picture with transparent margins, soft edges and noisy colours, premultiplied.
std::shared_ptr<Texture> spriteTexture(int w, int h) {
    std::vector<Color4B> px;
    // A fixed seed gives the same picture in every run, so a failure can be repeated.
    unsigned seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps round, which this generator relies on. The code below
            // takes colours from bits 4 to 27 and the see-through choice from the top four, so the
            // two do not share bits.
            seed = seed * 1103515245u + 12345u;
            // Distance from the middle of the picture, where 1 is a circle with a radius of 0.45
            // times the shorter side: 13.5 texels for a 40×30 picture.
            float d = std::hypot(x + 0.5f - w / 2.0f, y + 0.5f - h / 2.0f) / (0.45f * std::min(w, h));
            // Opaque up to 0.8, then falling in a straight line to zero at 1. At d = 0.9 alpha is
            // 0.1 * 5 * 255, cut to 127.
            int a = d < 0.8f ? 255 : (d < 1 ? static_cast<int>((1 - d) * 5 * 255) : 0);
            if (a > 0 && (seed >> 28) == 0) a = 128;  // a few see-through texels inside
            // Scaling by alpha keeps each channel at or below it, as premultiplied pixels require,
            // and makes the margins fully zero.
            auto ch = [&](int shift) { return static_cast<int>((seed >> shift) & 255) * a / 255; };
            px.push_back(rgba(ch(4), ch(12), ch(20), a));
        }
    return makeTexture(w, h, px);
}

TEST(CanvasTransform, ScaledQuadsMatchTheGeneralPath) {
    // Quads that are only scaled take a separable path; one rotated by a hair takes the general one.
    // They cover the same pixels. Each rounds its own way (the general path floors three of its four
    // weights, the separable one rounds twice), about a step off the exact blend either side: two
    // apart at most on this noisy picture.
    auto tex = spriteTexture(40, 30);
    struct Case {
        const char* name;
        Rect src;
        // A negative sx mirrors the picture, which then extends to the left of its position: the
        // flipped case runs from 70.5 back to 70.5 - 56 = 14.5.
        float sx, sy;
        Vec2 at;
        Color3B tint;
        DrawParams::Blend blend;
    };
    const Case cases[] = {
        {"magnified", Rect(0, 0, 40, 30), 1.3f, 1.3f, {3.2f, 2.7f}, Color3B::white(), DrawParams::Normal},
        {"minified", Rect(0, 0, 40, 30), 0.6f, 0.7f, {10.4f, 5.1f}, Color3B::white(), DrawParams::Normal},
        {"greatly magnified", Rect(0, 0, 40, 30), 3.7f, 2.9f, {-20.3f, -9.6f}, Color3B::white(), DrawParams::Normal},
        {"flipped", Rect(0, 0, 40, 30), -1.4f, 1.2f, {70.5f, 4.25f}, Color3B::white(), DrawParams::Normal},
        {"sheet cell", Rect(7, 5, 19, 17), 2.2f, 1.8f, {5.5f, 6.5f}, Color3B::white(), DrawParams::Normal},
        {"tinted, additive", Rect(0, 0, 40, 30), 1.5f, 1.1f, {1.6f, 3.3f}, {200, 90, 255}, DrawParams::Additive},
        {"off the edges", Rect(0, 0, 40, 30), 2.1f, 2.6f, {-11.3f, -13.8f}, Color3B::white(), DrawParams::Normal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawParams p;
        p.tint = c.tint;
        p.blend = c.blend;
        const Affine scaled = Affine::scale(c.sx, c.sy).concat(Affine::translation(c.at.x, c.at.y));
        Affine hair = scaled;
        // Over the picture's 40 texels this shifts a point by about 4e-8 of a pixel, too little to
        // change which pixels are covered. It only has to be nonzero: if the choice of path
        // allowed a tolerance larger than this, both canvases would take the same path and the
        // comparison would show nothing.
        hair.b = 1e-9f;
        Canvas fast(64, 48), general(64, 48);
        fillPremultiplied(fast, rgba(20, 40, 60, 255));
        fillPremultiplied(general, rgba(20, 40, 60, 255));
        fast.drawTexture(*tex, c.src, scaled, p);
        general.drawTexture(*tex, c.src, hair, p);
        int changed = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                Color4B a = fast.pixelAt(x, y), b = general.pixelAt(x, y);
                // Counts pixels that differ from the background, to prove below that the quad
                // really landed on the canvas; two untouched canvases would agree everywhere.
                changed += b != rgba(20, 40, 60, 255);
                // The channels are promoted to int before the subtraction, so a negative
                // difference is handled correctly by abs.
                EXPECT_LE(std::abs(a.r - b.r), 2) << x << "," << y;
                EXPECT_LE(std::abs(a.g - b.g), 2) << x << "," << y;
                EXPECT_LE(std::abs(a.b - b.b), 2) << x << "," << y;
                EXPECT_LE(std::abs(a.a - b.a), 2) << x << "," << y;
            }
        EXPECT_GT(changed, 100);
    }
}

TEST(CanvasTransform, ScaledUniformPictureStaysExact) {
    auto tex = uniformTexture(5, 3, rgba(90, 60, 30, 200));
    Canvas canvas(20, 20);
    // The quad spans x from 1.2 to 17.7 and y from 2.6 to 16.7. Pixels (1, 3) and (17, 16) checked
    // below are therefore its first and last ones, where a filter that fades towards transparent
    // at the border would lower the values.
    canvas.drawTexture(*tex, Affine::scale(3.3f, 4.7f).concat(Affine::translation(1.2f, 2.6f)));
    EXPECT_EQ(canvas.pixelAt(8, 8), rgba(90, 60, 30, 200));
    EXPECT_EQ(canvas.pixelAt(1, 3), rgba(90, 60, 30, 200));
    EXPECT_EQ(canvas.pixelAt(17, 16), rgba(90, 60, 30, 200));
}

TEST(CanvasSampling, SimdRowsGiveTheBytesOfTheScalarLoop) {
    // A call for one pixel runs the scalar loop; a long row runs the SIMD body (where there is one).
    using namespace detail;
    std::vector<uint32_t> tex(64 * 48);
    unsigned seed = 777;
    for (auto& t : tex) {
        seed = seed * 1103515245u + 12345u;
        unsigned a = (seed >> 24) & 255, c = seed >> 8;
        // Each channel is scaled by a / 255, so the random texels are valid premultiplied ones.
        t = pack((c & 255) * a / 255, ((c >> 8) & 255) * a / 255, ((c >> 16) & 255) * a / 255, a);
    }
    const TexelSource src{tex.data(), 64, 3, 2, 60, 45};
    struct Walk {
        double u, v, du, dv;  // texels
    };
    // Some walks leave the picture on purpose: the third starts at u = -4, and the second ends
    // near v = 3.3 + 66 * 0.93 = 64.7, below the last of the 48 rows. Both row lengths must treat
    // such positions alike.
    const Walk walks[] = {{2.5, 2.5, 0.77, 0.31}, {58.9, 3.3, -0.41, 0.93}, {-4, 20.2, 1.9, 0.0},
                          {30.1, 44.7, 0.05, -0.6}, {10.25, 10.75, 0.5, 0.5}};
    // An odd length leaves a remainder for any even vector width, so the long call covers the end
    // of the row as well as the SIMD body.
    const int n = 67;
    for (const Walk& w : walks) {
        // Turns texels into fixed point with 16 fraction bits: 0.5 becomes 32768. Values must stay
        // below 32768 in size to fit in an int32_t.
        auto fixed = [](double t) { return static_cast<int32_t>(std::lround(t * 65536)); };
        std::vector<uint32_t> row(n), one(n);
        bilinearRow(src, row.data(), n, fixed(w.u), fixed(w.v), fixed(w.du), fixed(w.dv));
        // Each single call starts where the long row is after i steps, computed from the rounded
        // fixed-point step. Recomputing it from the doubles would drift: 0.77 rounds up to 50463 /
        // 65536, which after 66 steps is about 18 units too far. The steps passed are zero because
        // one pixel never moves on.
        for (int i = 0; i < n; ++i)
            bilinearRow(src, &one[i], 1, stepped(fixed(w.u), fixed(w.du), i), stepped(fixed(w.v), fixed(w.dv), i), 0, 0);
        EXPECT_EQ(row, one) << "walk from " << w.u << "," << w.v;
    }
    for (unsigned fy : {0u, 1u, 128u, 255u}) {
        // One more entry than needed for rowsOne, because pairing entry n - 1 with its right
        // neighbour reads entry n. The comparison below leaves that extra entry out.
        std::vector<uint32_t> rows(n), rowsOne(n + 1), cols(n), colsOne(n);
        blendRows(tex.data(), tex.data() + 64, rows.data(), n, fy);
        for (int i = 0; i < n; ++i) blendRows(tex.data() + i, tex.data() + 64 + i, &rowsOne[i], 1, fy);
        EXPECT_EQ(rows, std::vector<uint32_t>(rowsOne.begin(), rowsOne.end() - 1)) << fy;
        std::vector<TexelPair> pairs(n), pairsOne(n);
        // Both the long and the single calls read rowsOne, so a difference in blendRows cannot
        // show up here as a second failure.
        pairNeighbours(rowsOne.data(), pairs.data(), n);
        for (int i = 0; i < n; ++i) pairNeighbours(rowsOne.data() + i, &pairsOne[i], 1);
        EXPECT_EQ(0, std::memcmp(pairs.data(), pairsOne.data(), n * sizeof(TexelPair))) << fy;
        std::vector<ColumnTap> taps(n);
        for (int i = 0; i < n; ++i) {
            // The weights for a tap add up to 256, with 256 - fx in the low 16 bits and fx in the
            // high ones. For i = 1 and fy = 0, fx is 37 and the halves are 219 and 37. At fx = 0
            // the first weight is 256, which would not fit in a byte.
            const int32_t fx = (i * 37 + fy) & 255;
            // Advances more slowly than i, so some pairs are used twice, as when magnifying. The
            // largest index is 66 * 5 / 7 = 47, inside the 67 pairs.
            taps[i].pair = (i * 5) / 7;
            for (auto& wt : taps[i].weights) wt = (256 - fx) | (fx << 16);
        }
        blendColumns(pairs.data(), taps.data(), cols.data(), n);
        // Only the tap pointer moves. The pair index inside a tap counts from the start of pairs,
        // so that pointer must stay where it is.
        for (int i = 0; i < n; ++i) blendColumns(pairs.data(), &taps[i], &colsOne[i], 1);
        EXPECT_EQ(cols, colsOne) << fy;
    }
}

TEST(CanvasFill, FadeThroughBlackAndClip) {
    Canvas canvas(4, 4);
    canvas.clear(rgba(255, 255, 255, 255));
    // Opacity 0.5 makes the black's alpha 128 after rounding, so white keeps 255 * 127 / 255 = 127
    // and not 128. Alpha stays full, 128 + 127.
    canvas.fillRectColor(Rect(0, 0, 4, 4), rgba(0, 0, 0, 255), 0.5f);
    EXPECT_EQ(canvas.pixelAt(2, 2), rgba(127, 127, 127, 255));

    canvas.setClip(1, 1, 2, 2);
    canvas.clear(rgba(255, 0, 0, 128));  // straight alpha in, premultiplied stored
    // The clip has to go before the fill further down, which writes to pixel (1, 0), outside the
    // clipped square.
    canvas.resetClip();
    EXPECT_EQ(canvas.pixelAt(1, 1), rgba(128, 0, 0, 128));
    EXPECT_EQ(canvas.pixelAt(0, 0), rgba(127, 127, 127, 255));
    EXPECT_EQ(canvas.pixelAt(3, 3), rgba(127, 127, 127, 255));

    canvas.fillRect(Rect(0.6f, 0, 1, 1), rgba(0, 0, 255, 255));  // covers the centre 1.5 only
    EXPECT_EQ(canvas.pixelAt(1, 0), rgba(0, 0, 255, 255));
    EXPECT_EQ(canvas.pixelAt(0, 0), rgba(127, 127, 127, 255));
}

// A whole-canvas clear is written late, and skipped under an opaque picture that covers every pixel;
// whatever does not cover everything still finds the clear's colour beneath it.
TEST(CanvasFill, ClearUnderPicturesThatCoverAllOrNot) {
    const Color4B black = rgba(0, 0, 0, 255), green = rgba(0, 255, 0, 255);
    const struct {
        const char* what;
        std::shared_ptr<Texture> picture;   // premultiplied texels
        float x, y;
        // With the 4×3 picture, row 3 gets nothing, so the corner stays black; moved by (1, 1),
        // the picture misses the origin instead. The half transparent one needs the black beneath
        // it to reach alpha 128 + 127 = 255, so its clear may not be skipped.
        Color4B atOrigin, atCorner;         // pixels (0, 0) and (3, 3) afterwards
    } cases[] = {
        {"opaque, covering all", uniformTexture(4, 4, green), 0, 0, green, green},
        {"opaque, one row short", uniformTexture(4, 3, green), 0, 0, green, black},
        {"opaque, moved off the origin", uniformTexture(4, 4, green), 1, 1, black, green},
        {"half transparent, covering all", uniformTexture(4, 4, rgba(0, 128, 0, 128)), 0, 0, rgba(0, 128, 0, 255),
         rgba(0, 128, 0, 255)},
    };
    for (const auto& c : cases) {
        Canvas canvas(4, 4);
        // Red is cleared first and then replaced by black, so any red left in the result would
        // mean that the earlier clear was applied after, or instead of, the later one.
        canvas.clear(rgba(255, 0, 0, 255));
        canvas.clear(black);
        canvas.drawTexture(*c.picture, Affine::translation(c.x, c.y));
        EXPECT_EQ(canvas.pixelAt(0, 0), c.atOrigin) << c.what;
        EXPECT_EQ(canvas.pixelAt(3, 3), c.atCorner) << c.what;
    }
    // A clipped clear: covered by a picture over its whole clip, or not; outside it nothing changes.
    for (int pictureWidth : {2, 1}) {
        Canvas canvas(4, 4);
        canvas.clear(rgba(0, 0, 255, 255));
        canvas.setClip(1, 1, 2, 2);
        canvas.clear(black);
        // The texture is a temporary that is released at the end of this statement, so the draw
        // may not put off reading its texels the way a clear is put off.
        canvas.drawTexture(*uniformTexture(pictureWidth, 2, green), Affine::translation(1, 1));
        canvas.resetClip();
        EXPECT_EQ(canvas.pixelAt(1, 1), green);
        // A picture two pixels wide fills the clip. One pixel wide, it covers only column 1, so
        // column 2 must show the black of the clipped clear.
        EXPECT_EQ(canvas.pixelAt(2, 2), pictureWidth == 2 ? green : black) << pictureWidth;
        EXPECT_EQ(canvas.pixelAt(0, 0), rgba(0, 0, 255, 255));
        EXPECT_EQ(canvas.pixelAt(3, 3), rgba(0, 0, 255, 255));
    }
    // Read straight after a clear, through every way in.
    Canvas canvas(2, 1);
    canvas.clear(rgba(0, 0, 255, 255));
    // Opaque blue with alpha in the top byte and blue in the next. Each of the three clears uses
    // another colour, so a read that missed the pending one would return the previous value.
    EXPECT_EQ(canvas.row(0)[1], 0xFFFF0000u);
    canvas.clear(rgba(255, 0, 0, 255));
    // Byte 4 is the red of the second pixel, four bytes per pixel.
    EXPECT_EQ(canvas.toImage().pixels[4], 255);
    canvas.clear(green);
    // Here index 1 is a byte too: the green of the first pixel.
    EXPECT_EQ(canvas.pixels()[1], 255);
}

TEST(CanvasReadBack, ClippedToTheCanvas) {
    Canvas canvas(2, 2);
    fillPremultiplied(canvas, rgba(1, 2, 3, 4));
    // The 3×3 area starts one pixel up and left of the canvas, so canvas pixel (0, 0) appears at
    // (1, 1) in the result. The size stays that of the request, 3 * 3 * 4 = 36 bytes, with zeros
    // where there is no canvas.
    auto px = canvas.readPixels(-1, -1, 3, 3);
    ASSERT_EQ(px.size(), 36u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            bool inside = x >= 1 && y >= 1;
            const uint8_t* p = &px[(y * 3 + x) * 4];
            EXPECT_EQ(p[0], inside ? 1 : 0) << x << "," << y;
            EXPECT_EQ(p[3], inside ? 4 : 0) << x << "," << y;
        }
    // An area wholly outside still gives its full size, 2 * 1 * 4 = 8 zero bytes; only an area
    // with no pixels gives an empty result.
    auto outside = canvas.readPixels(5, 5, 2, 1);
    EXPECT_EQ(outside, std::vector<uint8_t>(8, 0));
    EXPECT_TRUE(canvas.readPixels(0, 0, 0, 1).empty());
    EXPECT_EQ(canvas.pixelAt(-1, 0), rgba(0, 0, 0, 0));
}

TEST(CanvasHitTest, RedAndBlueOverlapReadBack) {
    // The hit-test recipe: two shapes painted red and blue, additively, each keeping its alpha; only
    // where both are visible does a pixel carry red and blue.
    auto left = makeTexture(2, 1, {rgba(255, 255, 255, 255), rgba(0, 0, 0, 0)});
    auto right = makeTexture(2, 1, {rgba(40, 40, 40, 40), rgba(200, 200, 200, 200)});
    Canvas canvas(2, 1);
    // The solid colour turns each texel's alpha into the strength of one channel, and additive
    // blending keeps the second shape from dimming the first. Pixel 0 ends with red 255 and blue
    // 40, an overlap; pixel 1 has blue 200 but no red, so none.
    canvas.drawTexture(*left, Affine::identity(), solid({255, 0, 0}, DrawParams::Additive));
    canvas.drawTexture(*right, Affine::identity(), solid({0, 0, 255}, DrawParams::Additive));
    auto px = canvas.readPixels(0, 0, 2, 1);
    EXPECT_EQ(px[0], 255);  // red from the left shape
    EXPECT_EQ(px[2], 40);   // faint blue
    EXPECT_EQ(px[4], 0);    // no red where the left shape is transparent
    EXPECT_EQ(px[6], 200);
}

}  // namespace
}  // namespace mg
