// Walks what is shown soon through the renderer onto a surface that only notes the pictures.
#include "engine/render/drawn_soon.h"

#include <algorithm>
#include <vector>

#include "engine/app/director.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace mg {
namespace {

// A surface that draws nothing: renderTree calls it as it would a canvas, and drawTexture puts the
// picture's address in the caller's set. Clears and colour fills use no picture, so they leave no
// note.
class PictureNotes : public DrawSurface {
public:
    explicit PictureNotes(std::unordered_set<const Texture*>& seen) : seen_(seen) {}
    int width() const override { return 960; }
    int height() const override { return 640; }
    void clear(Color4B) override {}
    void fillRectColor(const Rect&, Color4B, float, DrawParams::Blend) override {}
    void drawTexture(const Texture& texture, const Rect&, const Affine&, const DrawParams&) override {
        seen_.insert(&texture);
    }

private:
    std::unordered_set<const Texture*>& seen_;
};

// Weak references, so counting a tree here does not keep it alive.
std::vector<std::weak_ptr<Node>>& aheadRoots() {
    static std::vector<std::weak_ptr<Node>> roots;
    return roots;
}

unsigned long gShowSoonChanges = 0;
unsigned long gWalks = 0;

}  // namespace

void showSoon(const std::shared_ptr<Node>& root) {
    if (!root) return;
    // A tree counted twice is walked twice, which adds nothing new to the set.
    aheadRoots().push_back(root);
    ++gShowSoonChanges;
}

unsigned long showSoonChanges() { return gShowSoonChanges; }
unsigned long drawnSoonWalks() { return gWalks; }

std::unordered_set<const Texture*> picturesDrawnSoon() {
    ++gWalks;
    std::unordered_set<const Texture*> seen;
    PictureNotes notes(seen);
    Director& d = engine().director();
    Renderer& renderer = d.renderer();
    // Turns y up into y down on the 640-high surface: y = 0 lands on 640, y = 640 on 0.
    const Affine design{1, 0, 0, -1, 0, 640};
    for (Scene* scene : {d.getRunningScene(), d.getNextScene()})
        if (scene) renderer.renderTree(*scene, notes, design);
    auto& roots = aheadRoots();
    // Dropping trees here does not raise gShowSoonChanges; only showSoon does.
    roots.erase(std::remove_if(roots.begin(), roots.end(),
                               [](const std::weak_ptr<Node>& w) {
                                   auto root = w.lock();
                                   return !root || root->getParent();
                               }),
                roots.end());
    // The locked pointer keeps the tree alive while it is walked.
    for (const auto& w : roots)
        if (auto root = w.lock()) renderer.renderTree(*root, notes, design);
    return seen;
}

}  // namespace mg
