// GlSurface: the renderer's draw calls on the GPU through OpenGL ES 2 — textures uploaded once per
// picture (premultiplied, as the canvas holds them), quads batched into one draw call per run of
// one texture and blend mode, the design space stretched by the projection. Needs a current GLES2
// context on the calling thread; the CPU canvas stays the reference it is tested against.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/canvas.h"

namespace mg {

class GlSurface : public ClipSurface {
public:
    // Per-frame figures, for the trace and the benchmarks.
    struct FrameStats {
        int drawCalls = 0;
        int quads = 0;
        size_t bytesUploaded = 0;
    };

    // Compiles its shaders in the current context; ready() says whether that worked.
    GlSurface();
    ~GlSurface() override;
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;
    bool ready() const { return program_ != 0; }

    // A frame of w×h pixels into the bound framebuffer; endFrame submits what is batched.
    void beginFrame(int width, int height);
    void endFrame();
    const FrameStats& lastFrame() const { return last_; }
    // The context died (a phone paused): every GL object is gone; all is made again on next use.
    void contextLost();
    // The context died and none follows (the game stops without one): forget every GL name, so the
    // destructor deletes nothing in whatever context is current then.
    void abandon();
    // Pictures held on the GPU, and atlas pages holding the smaller ones.
    size_t texturesHeld() const { return textures_.size(); }
    size_t atlasPages() const { return pages_.size(); }
    // RGBA8 premultiplied pixels of the bound framebuffer, rows top to bottom (tests, captures).
    std::vector<uint8_t> readPixels() const;

    int width() const override { return width_; }
    int height() const override { return height_; }
    // Later draws and clears touch only this rectangle of pixels (y down), until resetClip or the
    // next beginFrame.
    void setClip(int x, int y, int w, int h) override;
    void resetClip() override;
    void clear(Color4B color = {}) override;
    void fillRectColor(const Rect& rect, Color4B color, float opacity = 1,
                       DrawParams::Blend blend = DrawParams::Normal) override;
    void drawTexture(const Texture& texture, const Rect& src, const Affine& toCanvas,
                     const DrawParams& params = {}) override;

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    // Where a picture lives on the GPU: its own texture, or a place on an atlas page (pictures up to
    // a quarter of a page share pages, so a screen draws in a few calls).
    struct Placed {
        unsigned texture = 0;
        int page = -1;                  // -1: its own texture
        int x = 0, y = 0;               // texel origin of the picture on the page
        float texW = 1, texH = 1;       // size of the texture it lies in
    };
    struct Page {
        unsigned texture = 0;
        int shelfY = 0, shelfH = 0, cursorX = 0;   // shelf packing
        int live = 0;                              // pictures still placed on it
    };
    struct Batch {
        unsigned texture = 0;
        DrawParams::Blend blend = DrawParams::Normal;
        bool opaque = false;            // every pixel replaced: no blending
        bool filter = true;
        uint8_t writeMask = 0xF;
    };
    bool build();
    const Placed& place(const Texture& texture);
    bool placeOnPage(const Texture& texture, Placed& out);
    void forget(const Texture* texture);
    void quad(const Batch& batch, const Vertex (&corners)[4]);
    void flush();

    unsigned program_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    int locPos_ = -1, locUv_ = -1, locColor_ = -1, locScale_ = -1, locTex_ = -1;
    int width_ = 0, height_ = 0;
    std::unordered_map<const Texture*, Placed> textures_;
    std::vector<Page> pages_;
    int pageSize_ = 2048;
    std::vector<Vertex> vertices_;
    Batch batch_;
    bool batchOpen_ = false;
    FrameStats current_, last_;
    int hookId_ = -1;
};

// The current context's renderer name (GL_RENDERER); empty without a context.
std::string currentGlRenderer();
// Whether a renderer of that name rasterises on the CPU (Mesa's llvmpipe and softpipe, SwiftShader…).
bool isSoftwareRasteriser(const std::string& rendererName);

}  // namespace mg
