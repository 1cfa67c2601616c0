// Progress bars.
#include "engine/scene/progress_bar.h"

#include <algorithm>

#include "engine/render/renderer.h"

namespace mg {

// Keeps a fill percentage over a sprite's picture and works out which part of it shows; the bar
// takes the sprite's size, and the renderer is handed the whole bar to draw.
std::shared_ptr<ProgressBar> ProgressBar::create(const std::string& pictureName) {
    auto bar = std::make_shared<ProgressBar>();
    bar->sprite_ = Sprite::create(pictureName);
    bar->setContentSize(bar->sprite_->getContentSize());
    return bar;
}

void ProgressBar::setPercentage(float percent) { percent_ = std::clamp(percent, 0.0f, 100.0f); }

Rect ProgressBar::filledRect() const {
    const Size s = getContentSize();
    const float f = percent_ / 100.0f;
    // Along each changing axis the fill grows out from the midpoint.
    float w = changeRate_.x > 0 ? s.width * f : s.width;
    float h = changeRate_.y > 0 ? s.height * f : s.height;
    // The unfilled remainder is shared out by the midpoint: at 25 percent a 200-point bar is 50
    // wide and starts at 0, 75 or 150 for a midpoint x of 0, 0.5 or 1.
    float x = (s.width - w) * midpoint_.x;
    float y = (s.height - h) * midpoint_.y;
    return Rect(x, y, w, h);
}

void ProgressBar::draw(Renderer& renderer, const Affine& toCanvas, float opacity) {
    if (sprite_ && sprite_->hasTexture() && percent_ > 0) renderer.drawProgressBar(*this, toCanvas, opacity);
}

void ProgressBar::hashDrawState(uint64_t& h) const {
    Node::hashDrawState(h);
    for (float v : {percent_, midpoint_.x, midpoint_.y, changeRate_.x, changeRate_.y}) mixHash(h, v);
    if (sprite_) sprite_->hashDrawState(h);
}

}  // namespace mg
