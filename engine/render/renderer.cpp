// Scene-tree compositing onto the canvas.
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/app/director.h"
#include "engine/render/canvas.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"

namespace mg {

// Walks a node tree and gives each visible node the transform and opacity it draws with; the
// node's draw comes back through the draw helpers, which issue drawTexture calls on the current
// target. renderTree sets that target, visits the tree, then visits the nodes put aside for their
// global z. It saves and restores the target and the put-aside list, so one render can run inside
// another. An entry here keeps the parent's transform and inherited opacity, because the walk has
// moved on by the time the node is drawn.
struct Renderer::Deferred {
    float globalZ;
    Node* node;
    Affine parentToCanvas;
    float inherited;
};

Renderer::Renderer() : screen_(std::make_unique<Canvas>()), deferred_(std::make_unique<std::vector<Deferred>>()) {}
// Defined here because the header only declares Canvas and Deferred, and unique_ptr needs the
// complete type to delete it.
Renderer::~Renderer() = default;

Canvas& Renderer::screen() { return *screen_; }

void Renderer::renderScreen(int width, int height) {
    if (screen_->width() != width || screen_->height() != height) screen_->resize(width, height);
    renderScreenOn(*screen_);
}

void Renderer::renderScreenOn(DrawSurface& surface) {
    const int width = surface.width(), height = surface.height();
    surface.clear({0, 0, 0, 255});
    Director& d = engine().director();
    Size design = d.getVisibleSize();
    if (design.width <= 0 || design.height <= 0 || width <= 0 || height <= 0) return;
    float sx = width / design.width, sy = height / design.height;
    Affine designToCanvas{sx, 0, 0, -sy, 0, static_cast<float>(height)};
    if (Scene* scene = d.sceneOnScreen()) renderTree(*scene, surface, designToCanvas);
    float black = d.fadeBlackness();
    if (black > 0)
        surface.fillRectColor(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), {0, 0, 0, 255},
                              black);
}

void Renderer::renderTree(Node& root, DrawSurface& target, const Affine& designToCanvas) {
    DrawSurface* previous = target_;
    target_ = &target;
    auto saved = std::move(*deferred_);
    deferred_->clear();
    // The root's own parent chain places it in the world.
    Affine parentToCanvas = designToCanvas;
    if (Node* p = root.getParent()) parentToCanvas = p->getNodeToWorldTransform().concat(designToCanvas);
    // The tree without the nodes that have a global z; those are gathered on the way, nested ones
    // included, each with its place in the tree.
    visit(root, parentToCanvas, 1.0f, Pass::Tree);
    // Then each of them with its own subtree, lowest global z first, tree order among equals.
    auto later = std::move(*deferred_);
    std::stable_sort(later.begin(), later.end(),
                     [](const Deferred& a, const Deferred& b) { return a.globalZ < b.globalZ; });
    for (auto& d : later) visit(*d.node, d.parentToCanvas, d.inherited, Pass::LiftedRoot);
    *deferred_ = std::move(saved);
    target_ = previous;
}

// Takes the node's own opacity alone; the opacity of its ancestors, its visibility and its global
// z play no part, unlike in visit.
void Renderer::renderNode(Node& node, DrawSurface& target, const Affine& designToCanvas) {
    DrawSurface* previous = target_;
    target_ = &target;
    Affine toCanvas = node.getNodeToWorldTransform().concat(designToCanvas);
    node.draw(*this, toCanvas, node.getOpacity() / 255.0f);
    target_ = previous;
}

void Renderer::visit(Node& node, const Affine& parentToCanvas, float inherited, Pass pass) {
    if (!node.isVisible()) return;
    if (pass == Pass::LiftedRoot) {
        pass = Pass::Lifted;
    } else if (node.getGlobalZOrder() != 0) {
        // Within a lifted subtree a nested lifted node has its own turn, gathered with the tree.
        if (pass == Pass::Lifted) return;
        deferred_->push_back({node.getGlobalZOrder(), &node, parentToCanvas, inherited});
        // Its subtree is drawn on its turn; here it is only searched for nodes lifted within it.
        pass = Pass::Gather;
    }
    const Affine toCanvas = node.getNodeToParentTransform().concat(parentToCanvas);
    const float opacity = inherited * (node.getOpacity() / 255.0f);
    const float forChildren = node.isCascadeOpacityEnabled() ? opacity : 1.0f;
    const auto& kids = node.sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) visit(*kids[i], toCanvas, forChildren, pass);
    if (pass != Pass::Gather && opacity > 0) node.draw(*this, toCanvas, opacity);
    for (; i < kids.size(); ++i) visit(*kids[i], toCanvas, forChildren, pass);
}

void Renderer::drawTextureRect(const Texture& texture, const Rect& texels, const Affine& toCanvas, float opacity,
                               Color3B tint, BlendMode blend, bool flipX) {
    // A blank picture (refused for memory) is drawn as nothing.
    if (!target_ || texels.size.width <= 0 || texels.size.height <= 0 || texture.isBlank()) return;
    // Texel space (y down, origin at the rectangle's top left) into content space (y up).
    const float w = texels.size.width, h = texels.size.height;
    Affine texToContent = flipX ? Affine{-1, 0, 0, -1, w, h} : Affine{1, 0, 0, -1, 0, h};
    DrawParams params;
    params.opacity = opacity;
    params.tint = tint;
    params.blend = (forceAdditive_ || blend == BlendMode::Additive) ? DrawParams::Additive : DrawParams::Normal;
    params.solidColor = solid_;
    params.writeMask = writeMask_;
    Affine m = texToContent.concat(toCanvas);
    // An unscaled, unrotated picture lands on whole pixels: the copy path, no filtering, and a
    // half-pixel shift nobody sees.
    auto near = [](float v, float target) { return std::fabs(v - target) < 1e-4f; };
    if (near(m.a, 1) && near(m.d, 1) && near(m.b, 0) && near(m.c, 0)) {
        m.a = m.d = 1;
        m.b = m.c = 0;
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
    }
    target_->drawTexture(texture, texels, m, params);
}

void Renderer::drawSprite(const Sprite& sprite, const Affine& toCanvas, float opacity) {
    const Texture* tex = sprite.getTexture().get();
    if (!tex) return;
    // The texture rectangle is in points; a denser picture has more texels to each.
    const float d = tex->density();
    const Rect& r = sprite.getTextureRect();
    // At density 2 a rectangle 50 points wide covers 100 texels; content 50 wide then gives a fit
    // of 0.5, so the picture covers the same area as at density 1.
    const Rect texels(r.origin.x * d, r.origin.y * d, r.size.width * d, r.size.height * d);
    const Size s = sprite.getContentSize();
    // Content may be sized apart from the texels (a stretched sprite).
    Affine fit = Affine::scale(texels.size.width > 0 ? s.width / texels.size.width : 1,
                               texels.size.height > 0 ? s.height / texels.size.height : 1);
    drawTextureRect(*tex, texels, fit.concat(toCanvas), opacity, sprite.getColor(), sprite.getBlendMode(),
                    sprite.isFlippedX());
}

void Renderer::drawProgressBar(const ProgressBar& bar, const Affine& toCanvas, float opacity) {
    Sprite* sprite = bar.getSprite();
    const Texture* tex = sprite ? sprite->getTexture().get() : nullptr;
    if (!tex) return;
    Rect fill = bar.filledRect();
    const Rect& full = sprite->getTextureRect();
    Size s = bar.getContentSize();
    if (fill.size.width <= 0 || fill.size.height <= 0 || s.width <= 0 || s.height <= 0) return;
    const float d = tex->density();
    // Texels per content unit. A 200 texel picture on a bar 100 wide gives kx 2, so a fill from 10
    // that is 30 wide reads 60 texels from texel 20; place then shrinks them back to 30 and moves
    // them to 10.
    float kx = full.size.width * d / s.width, ky = full.size.height * d / s.height;
    // The fill's texels: x from the left, y measured from the picture's top.
    Rect texels(full.origin.x * d + fill.origin.x * kx, full.origin.y * d + (s.height - fill.maxY()) * ky,
                fill.size.width * kx, fill.size.height * ky);
    Affine place = Affine::scale(1 / kx, 1 / ky).concat(Affine::translation(fill.origin.x, fill.origin.y));
    // The sprite supplies just the picture and its rectangle: the tint is the bar's, and the
    // sprite's blend mode and flip are not used.
    drawTextureRect(*tex, texels, place.concat(toCanvas), opacity, bar.getColor(), BlendMode::Normal);
}

}  // namespace mg
