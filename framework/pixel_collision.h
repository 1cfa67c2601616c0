// PixelCollision: decides whether two sprites overlap in their visible pixels, or a point lies on one,
// by drawing them off-screen in solid colours and reading the pixels back.
#pragma once
#include <memory>

#include "engine/math/geometry.h"

namespace mg {

class Sprite;

class PixelCollision {
public:
    static PixelCollision* getInstance();
    static void destroyInstance();

    bool collidesWithSprite(Sprite* a, Sprite* b, bool pixelPerfect);
    bool collidesWithSprite(Sprite* a, Sprite* b) { return collidesWithSprite(a, b, true); }
    // `point` in the sprite's parent's space.
    bool collidesWithPoint(Sprite* sprite, Vec2 point);
    // The overlap of two world rectangles, in pixels of the off-screen target (one pixel a point).
    Rect getIntersection(const Rect& r1, const Rect& r2) const;

private:
    PixelCollision();
    ~PixelCollision();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mg
