// Canvas: the CPU framebuffer and rasteriser. Composites transformed, textured quads (bilinear or
// nearest, normal or additive blending, opacity, tint, solid colour, channel write masks) into
// premultiplied RGBA8 pixels and reads them back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace mg {

// How one quad is drawn.
struct DrawParams {
    enum Blend : uint8_t {
        Normal,    // premultiplied source over destination
        Additive,  // destination + source, clamped
    };
    float opacity = 1;                  // 0–1, multiplies every channel of the source
    Color3B tint = Color3B::white();    // multiplies the colour channels (255 leaves them as they are)
    Blend blend = Normal;
    std::optional<Color3B> solidColor;  // paints every drawn pixel this colour, keeping the texel's alpha
    uint8_t writeMask = 0xF;            // channels written: bit0 R, bit1 G, bit2 B, bit3 A
    bool filter = true;                 // bilinear when the quad is scaled, rotated or moved by a fraction
    bool operator==(const DrawParams&) const = default;
};

// What the renderer draws on: the CPU canvas, or the GPU's framebuffer (GlSurface).
class DrawSurface {
public:
    virtual ~DrawSurface() = default;
    virtual int width() const = 0;    // pixels
    virtual int height() const = 0;   // pixels
    // Colours given as Color4B are straight (not premultiplied) alpha.
    virtual void clear(Color4B color = {}) = 0;
    // Blends `color` over the pixels whose centres lie inside `rect` (pixels, y down).
    virtual void fillRectColor(const Rect& rect, Color4B color, float opacity = 1,
                               DrawParams::Blend blend = DrawParams::Normal) = 0;
    // Draws texels `src` of `texture` (texels, origin top-left); `toCanvas` maps src-local texel
    // coordinates (y down) to surface pixels (y down).
    virtual void drawTexture(const Texture& texture, const Rect& src, const Affine& toCanvas,
                             const DrawParams& params = {}) = 0;
};

// A surface whose draws can be limited to a rectangle of pixels (y down): the canvas's clip, the
// GPU's scissor. What the frame-to-frame redraw needs.
class ClipSurface : public DrawSurface {
public:
    virtual void setClip(int x, int y, int w, int h) = 0;
    virtual void resetClip() = 0;
};

class Canvas : public ClipSurface {
public:
    Canvas() = default;
    Canvas(int width, int height) { resize(width, height); }

    // Reallocates to width × height pixels, all transparent black; resets the clip.
    void resize(int width, int height);
    int width() const override { return width_; }    // pixels
    int height() const override { return height_; }  // pixels
    // Premultiplied RGBA8, rows top to bottom, width * 4 bytes per row.
    const uint8_t* pixels() const { return reinterpret_cast<const uint8_t*>(settled()); }
    uint8_t* pixels() { return reinterpret_cast<uint8_t*>(settled()); }
    size_t byteSize() const { return pixels_.size() * sizeof(uint32_t); }
    // Packed pixels of row y (bytes R, G, B, A in memory).
    uint32_t* row(int y) { return settled() + static_cast<size_t>(y) * width_; }
    const uint32_t* row(int y) const { return settled() + static_cast<size_t>(y) * width_; }

    // Limits every later draw, fill and clear to a rectangle of pixels (clamped to the canvas).
    void setClip(int x, int y, int w, int h) override;
    void resetClip() override;

    // Colours given as Color4B are straight (not premultiplied) alpha.
    // Sets every pixel inside the clip to `color`.
    void clear(Color4B color = {}) override;
    // Sets the pixels whose centres lie inside `rect` (canvas pixels, y down), no blending.
    void fillRect(const Rect& rect, Color4B color);
    // Blends `color` over the pixels whose centres lie inside `rect`.
    void fillRectColor(const Rect& rect, Color4B color, float opacity = 1,
                       DrawParams::Blend blend = DrawParams::Normal) override;
    // Blends a plain colour over a quad of `size` (local units, y down) placed by `toCanvas`.
    // Uses the params' opacity, blend and write mask; tint, solid colour and filter do not apply.
    void drawQuadSolid(Size size, const Affine& toCanvas, Color4B color, const DrawParams& params = {});

    // Draws texels `src` of `texture` (texels, origin top-left); `toCanvas` maps src-local texel
    // coordinates (0..src width, 0..src height, y down) to canvas pixels (y down). A quad that maps to
    // no area draws nothing.
    void drawTexture(const Texture& texture, const Rect& src, const Affine& toCanvas,
                     const DrawParams& params = {}) override;
    // The whole texture.
    void drawTexture(const Texture& texture, const Affine& toCanvas, const DrawParams& params = {});

    // RGBA8 premultiplied bytes of the w × h rectangle at (x, y), rows top to bottom; pixels outside the
    // canvas read as transparent black. Empty when w or h is not positive.
    std::vector<uint8_t> readPixels(int x, int y, int w, int h) const;
    // One pixel, premultiplied; transparent black outside the canvas.
    Color4B pixelAt(int x, int y) const;
    // A copy of the frame as a picture.
    Image toImage() const;

private:
    // A clear is written when the pixels are next used, unless an opaque picture covers all it would
    // clear first (a screen's background): a frame then costs one write of its pixels, not two.
    uint32_t* settled() const {
        if (pendingClear_) fillPendingClear();
        return pixels_.data();
    }
    void fillPendingClear() const;

    int width_ = 0, height_ = 0;
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;  // pixels, half-open
    mutable std::vector<uint32_t> pixels_;
    mutable bool pendingClear_ = false;
    uint32_t pendingValue_ = 0;                                    // premultiplied
    int pendingX0_ = 0, pendingY0_ = 0, pendingX1_ = 0, pendingY1_ = 0;   // the clip it was asked in
};

}  // namespace mg
