// Renderer: walks a node tree in drawing order and composites it into a canvas — children by local z,
// global z after, transforms, cascading opacity, tint, blending — plus the screen's fade.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/geometry.h"

namespace mg {

class Canvas;
class DrawSurface;
class Node;
class Sprite;
class ProgressBar;
class Texture;
enum class BlendMode;

class Renderer {
public:
    Renderer();
    ~Renderer();

    // Composites what the screen shows (the scene and the fade of a switch) into a w×h framebuffer,
    // the design space stretched exact-fit.
    void renderScreen(int width, int height);
    // The same onto another surface (the GPU's), at the surface's size.
    void renderScreenOn(DrawSurface& surface);
    // The framebuffer of the last renderScreen.
    Canvas& screen();

    // Draws `root` and its subtree into `target`; `designToCanvas` maps world points to canvas pixels.
    void renderTree(Node& root, DrawSurface& target, const Affine& designToCanvas);
    // Draws only `node` (not its children) into `target` at its world transform.
    void renderNode(Node& node, DrawSurface& target, const Affine& designToCanvas);

    // Draw modes used by pixel tests: every drawn pixel one colour (keeping the texture's alpha),
    // additive blending forced, and per-channel write masks (bit0 R, bit1 G, bit2 B, bit3 A).
    void setSolidColor(std::optional<Color3B> colour) { solid_ = colour; }
    void setForceAdditive(bool on) { forceAdditive_ = on; }
    void setWriteMask(uint8_t mask) { writeMask_ = mask; }

    // Called by nodes while drawing. `toCanvas` maps the node's content space to canvas pixels.
    void drawSprite(const Sprite& sprite, const Affine& toCanvas, float opacity);
    void drawProgressBar(const ProgressBar& bar, const Affine& toCanvas, float opacity);
    // A texture rectangle (texel origin top left) mapped with `toCanvas` from a content space whose
    // origin is the rectangle's bottom left (y up), as sprites and particles use.
    void drawTextureRect(const Texture& texture, const Rect& texels, const Affine& toCanvas, float opacity,
                         Color3B tint, BlendMode blend, bool flipX = false);

private:
    // Tree: draws, gathering the nodes with a global z; Gather: only gathers (inside a gathered
    // node); LiftedRoot: a gathered node on its turn, drawn with its subtree (Lifted), in which
    // nodes with a global z of their own are left to their turns.
    enum class Pass { Tree, Gather, LiftedRoot, Lifted };
    void visit(Node& node, const Affine& parentToCanvas, float parentOpacity, Pass pass);
    DrawSurface* target_ = nullptr;
    std::unique_ptr<Canvas> screen_;
    std::optional<Color3B> solid_;
    bool forceAdditive_ = false;
    uint8_t writeMask_ = 0xF;
    struct Deferred;
    std::unique_ptr<std::vector<Deferred>> deferred_;
};

}  // namespace mg
