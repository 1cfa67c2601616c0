// DrawList: a frame's draw calls recorded instead of drawn, so a host can tell which pixels the
// frame changes against the last one it drew (the calls that differ, and where they land) and draw
// only there, clipped, on a canvas that still holds the last frame.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/render/canvas.h"

namespace mg {

// A rectangle of whole pixels, half-open: [x0, x1) × [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool operator==(const PixelRect&) const = default;
};

class DrawList : public DrawSurface {
public:
    // Starts a new list for a surface of width × height pixels.
    void begin(int width, int height);
    int width() const override { return width_; }
    int height() const override { return height_; }
    void clear(Color4B color = {}) override;
    void fillRectColor(const Rect& rect, Color4B color, float opacity = 1,
                       DrawParams::Blend blend = DrawParams::Normal) override;
    void drawTexture(const Texture& texture, const Rect& src, const Affine& toCanvas,
                     const DrawParams& params = {}) override;

    // Draws the recorded calls on `surface` within a rectangle of its pixels (the pictures must still
    // be alive: replay in the frame that recorded them); leaves the surface unclipped.
    void replay(ClipSurface& surface, const PixelRect& within) const;

    // Rectangles of pixels (y down, whole pixels, inside the surface) outside which `now` draws
    // exactly what `before` drew: empty when nothing changed, the whole surface when the size
    // changed or too much did. The rectangles do not overlap.
    static std::vector<PixelRect> changes(const DrawList& before, const DrawList& now);
    // The union of `boxes` on a width × height surface as rectangles that do not overlap (on the
    // same tiles as changes), or the whole surface when that is too many or too much.
    static std::vector<PixelRect> joined(const std::vector<PixelRect>& boxes, int width, int height);

    size_t size() const { return calls_.size(); }
    // How many first calls the two lists share (the same calls in the same order).
    size_t sharedStart(const DrawList& other) const;
    // Draws calls [from, to) within a rectangle, as replay draws them all.
    void replayCalls(size_t from, size_t to, ClipSurface& surface, const PixelRect& within) const;
    // Whether the list starts with a clear of the whole surface (so what its first calls draw
    // depends on nothing drawn before).
    bool startsClean() const;
    // The first n calls alone (to compare against later; their pictures are not kept alive).
    DrawList firstCalls(size_t n) const;

private:
    struct Call {
        enum Kind : uint8_t { Clear, Fill, Picture } kind = Clear;
        const Texture* texture = nullptr;   // valid in the recording frame only
        uint64_t serial = 0;                // which picture, across frames
        Rect src;                           // texels, or the filled rectangle
        Affine toCanvas;
        Color4B color;
        DrawParams params;
        PixelRect box;                        // pixels it may touch, inside the surface
        // A picture with transparent parts: the pixels it may touch are pieces_[piece, pieceEnd)
        // (its visible blocks of texels as placed), all inside `box`.
        bool shaped = false;
        uint32_t piece = 0, pieceEnd = 0;
        bool sameAs(const Call& other) const;
    };
    // The union of `boxes` inside `whole` on tiles of `tile` pixels a side, as rectangles.
    static std::vector<PixelRect> joinedOnTiles(const std::vector<PixelRect>& boxes, const PixelRect& whole, int tile);
    PixelRect clamp(float x0, float y0, float x1, float y1) const;
    // Appends the rectangles of pixels a call may touch.
    void touched(const Call& call, std::vector<PixelRect>& out) const;
    // Records where the visible texels of a picture call land, when that is less than its box.
    void addPieces(Call& call, const Texture& texture, int x0, int y0, int x1, int y1, const Affine& texelsToCanvas);

    int width_ = 0, height_ = 0;
    std::vector<Call> calls_;
    std::vector<PixelRect> pieces_;
    // The last frame's list, whose calls that come again keep their pieces (set by FrameDamage).
    const DrawList* earlier_ = nullptr;
    friend class FrameDamage;
};

// The first calls of a frame that stay the same frame after frame (a screen's background and what
// never moves on it), drawn once into pixels of their own: the canvas redraws a rectangle by copying
// them and drawing only the calls after them, instead of sampling a scaled background again.
class Backdrop {
public:
    // Fewer first calls than this in common and the frame is drawn without a backdrop.
    static constexpr size_t kMinCalls = 2;
    // Before `frame` is drawn (`last` the frame before it): keeps the backdrop if its calls are still
    // the first ones, else draws it again from the calls both frames start with.
    void update(const DrawList& last, const DrawList& frame);
    // Draws `frame` on `canvas` within `r`, from the backdrop where it has one.
    void replay(const DrawList& frame, Canvas& canvas, const PixelRect& r) const;
    // How many of the frame's first calls it holds (0: none).
    size_t calls() const { return held_.size(); }
    void reset();

private:
    // Frames to wait after the backdrop stopped matching before one is drawn again, so a screen
    // whose first calls keep changing does not draw it every frame.
    static constexpr int kCooldown = 30;
    Canvas pixels_;
    DrawList held_;
    int cooldown_ = 0;
};

// The pixels a host draws again for each frame it presents: this frame's calls against the last
// one's, and on a back buffer that holds an older frame (a swap chain of several buffers, told by
// the buffer's age) the changes of every frame since. The canvas and the GPU redraw the same way.
class FrameDamage {
public:
    // Frames of history kept; an older buffer is drawn whole.
    static constexpr int kMaxAge = 4;
    // The list this frame's calls go into (the same object every frame, the last frame's calls kept).
    DrawList& record(int width, int height);
    const DrawList& recorded() const { return now_; }
    // Once per presented frame, after recording it: the rectangles to draw on a buffer holding the
    // frame presented `age` frames ago (1 the last one; 0 unknown contents: the whole surface).
    std::vector<PixelRect> toDraw(int age);
    // The calls of the frame recorded before this one.
    const DrawList& previous() const { return previous_; }
    // The next frame is drawn whole (a new surface, a lost context).
    void reset();

private:
    DrawList previous_, now_;
    std::deque<std::vector<PixelRect>> history_;   // changes of the latest frames, newest first
    bool fresh_ = true;
};

}  // namespace mg
