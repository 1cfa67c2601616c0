// GlSurface: the renderer's draw calls on the GPU through OpenGL ES 2 — textures uploaded once per
// picture (premultiplied, as the canvas holds them), quads batched into one draw call per run of
// one texture and blend mode, the design space stretched by the projection. Needs a current GLES2
// context on the calling thread; the CPU canvas stays the reference it is tested against.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
        size_t bytesUploadedAhead = 0;   // of those, by uploadAhead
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
    // Uploads pictures of the texture cache that a screen holds, whose pixels are there and that are
    // not on the GPU yet, until `budgetSeconds` are spent (at least one): a new screen's pictures go
    // up in slices while the fade still shows the old one, a popup's while the level plays. Call it
    // after beginFrame before drawing, or in place of a frame a host skips; its bytes count in the
    // frame they go up in (or the next one).
    // Only the pictures the next frames draw go ahead (the screen, the one a switch fades to, trees
    // made ahead to show soon); the rest go up the first time they are drawn.
    static constexpr double kUploadSlice = 0.008;
    void uploadAhead(double budgetSeconds = kUploadSlice);
    // Off: every picture a screen holds goes ahead, drawn soon or not.
    void setAheadDrawnSoonOnly(bool on) { aheadDrawnSoonOnly_ = on; }
    // Bytes of pictures from files kept on the GPU after their textures went, so a screen shown again
    // finds them there; the least used go first past the budget (0 keeps none).
    void setKeepBudget(size_t bytes);
    size_t bytesKept() const { return keptBytes_; }
    // Pictures from files let their CPU texels go once on the GPU, so their pixels live once (read
    // again, they are decoded again from the file). Off by default: the canvas may draw them too.
    void setDropPixelsAfterUpload(bool on) { dropPixels_ = on; }
    // Pictures go up as compactly as they draw the same: only the box around their visible texels
    // (with a transparent texel around it), and large opaque ones without alpha. On with the reference
    // off: every picture goes up whole as RGBA (what the compact uploads are checked against).
    void setCompactUploads(bool on) { compact_ = on; }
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
    // The texels of a picture that go up, in the picture's texels.
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
        bool empty() const { return w <= 0 || h <= 0; }
    };
    struct Placed {
        unsigned texture = 0;
        int page = -1;                  // -1: its own texture
        int x = 0, y = 0;               // where the picture's texel (0, 0) lies in the texture (may be outside)
        float texW = 1, texH = 1;       // size of the texture it lies in
        Box box;                        // what of the picture is there; nothing outside it is drawn
        size_t bytes = 0;               // sent for it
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
    // A picture from a file on the GPU, under its name, stamp and size: shared by the textures of
    // that file alive now, kept for a while after the last goes.
    struct Shared {
        Placed placed;
        size_t bytes = 0;
        int refs = 0;              // textures using it; 0: kept
        uint64_t lastUse = 0;
    };
    struct Held {
        Placed placed;
        std::string key;           // into shared_; empty: its own GPU copy
    };
    bool build();
    const Placed& place(const Texture& texture);
    const Placed& placeAnew(const Texture& texture);
    Placed upload(const Texture& texture);
    // What of a picture goes up: its visible texels' bounds and one transparent texel around them
    // (within the picture), so filtering there sees what it would see in the whole picture.
    Box uploadBox(const Texture& texture) const;
    // Whether a picture goes up without alpha (a large opaque one, on its own texture).
    bool withoutAlpha(const Texture& texture) const { return compact_ && texture.opaque(); }
    // Whether a box of a picture gets a texture of its own (too large to share a page).
    bool ownTexture(const Box& box) const;
    // Sends the next `rows` rows of a large picture going up in bands; the rows still to send.
    int uploadRows(const Texture& texture, int rows);
    bool placeOnPage(const Texture& texture, const Box& box, Placed& out);
    void forget(const Texture* texture);
    void release(const Placed& placed);
    void trimKept(size_t budget);
    bool freePageOfKept();
    void quad(const Batch& batch, const Vertex (&corners)[4]);
    void flush();

    unsigned program_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    int locPos_ = -1, locUv_ = -1, locColor_ = -1, locScale_ = -1, locTex_ = -1;
    int width_ = 0, height_ = 0;
    std::unordered_map<const Texture*, Held> textures_;
    std::unordered_map<std::string, Shared> shared_;
    std::unordered_map<std::string, int> timesPlaced_;   // by key, outliving what is kept
    struct Partial {
        unsigned texture = 0;
        Box box;                   // what goes up
        bool rgb = false;          // sent without alpha
        int rows = 0;              // rows of the box sent so far
        size_t bytes = 0;          // sent so far
    };
    std::unordered_map<const Texture*, Partial> partial_;   // large pictures part way up
    size_t keptBytes_ = 0, keepBudget_ = 24u << 20;
    uint64_t useClock_ = 0;
    double secondsPerByte_ = 1e-9;   // measured upload pace, to fit pictures in a slice
    std::vector<Page> pages_;
    int pageSize_ = 2048;
    std::vector<Vertex> vertices_;
    Batch batch_;
    bool batchOpen_ = false;
    FrameStats current_, last_;
    bool framing_ = false;   // between beginFrame and endFrame
    bool dropPixels_ = false;
    bool compact_ = true;
    bool aheadDrawnSoonOnly_ = true;
    // Pictures a walk found not drawn soon, and what that walk saw: while the scenes and the trees made
    // ahead stay the same, they are not walked for again (they go up when first drawn).
    std::unordered_set<const Texture*> notDrawnSoon_;
    struct WalkedFor {
        const void* running = nullptr;
        const void* next = nullptr;
        unsigned long showSoonChanges = 0;
        bool operator==(const WalkedFor&) const = default;
    } walkedFor_;
    int hookId_ = -1;
};

// The current context's renderer name (GL_RENDERER); empty without a context.
std::string currentGlRenderer();
// Whether a renderer of that name rasterises on the CPU (Mesa's llvmpipe and softpipe, SwiftShader…).
bool isSoftwareRasteriser(const std::string& rendererName);

}  // namespace mg
