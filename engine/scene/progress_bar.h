// ProgressBar: a horizontal bar drawn from a picture that fills from the left, 0–100 percent.
#pragma once
#include <memory>

#include "engine/scene/sprite.h"

namespace mg {

class ProgressBar : public Node {
public:
    ProgressBar() { setAnchorPoint({0.5f, 0.5f}); }
    // A bar of the picture; empty (0 %) at first.
    static std::shared_ptr<ProgressBar> create(const std::string& pictureName);
    void setPercentage(float percent);  // clamped to 0..100
    float getPercentage() const { return percent_; }
    // Where the bar grows from (0, 0.5 = the left end) and which axes it grows along ((1, 0) = x only).
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r) { changeRate_ = r; }
    Vec2 getBarChangeRate() const { return changeRate_; }
    Sprite* getSprite() const { return sprite_.get(); }
    // The drawn part of the picture (in its points, origin bottom left).
    Rect filledRect() const;

    void draw(Renderer& renderer, const Affine& toCanvas, float opacity) override;
    void hashDrawState(uint64_t& h) const override;

private:
    std::shared_ptr<Sprite> sprite_;
    float percent_ = 0;
    Vec2 midpoint_{0, 0.5f};
    Vec2 changeRate_{1, 0};
};

}  // namespace mg
