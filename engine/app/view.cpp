// The view's design-space mapping.
#include "engine/app/view.h"

#include <algorithm>

namespace mg {

// Maps device pixels to design points and back. The scale is recomputed whenever the frame or
// design size changes, and both conversions centre the design area in the frame and flip the y
// axis.
std::shared_ptr<View> View::create(const std::string& name, Size framePixels) {
    auto v = std::make_shared<View>();
    v->name_ = name;
    v->frame_ = framePixels;
    v->updateScale();
    return v;
}

SurfaceAttributes& View::surfaceAttributes() {
    static SurfaceAttributes attrs;
    return attrs;
}

void View::setFrameSize(Size pixels) {
    frame_ = pixels;
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = {width, height};
    policy_ = policy;
    updateScale();
}

void View::updateScale() {
    // An empty design size keeps the former scale and avoids a division by zero.
    if (design_.width <= 0 || design_.height <= 0) return;
    scaleX_ = frame_.width / design_.width;
    scaleY_ = frame_.height / design_.height;
    // The smaller scale fits both axes: a 1920 × 1080 frame over 960 × 640 gives 2 and 1.6875, so
    // 1.6875 is used, with 150 pixels free on each side.
    if (policy_ == ResolutionPolicy::ShowAll) scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
}

Vec2 View::deviceToDesign(Vec2 pixel) const {
    // A frame with no width or height has no inverse mapping; the origin stands in.
    if (scaleX_ == 0 || scaleY_ == 0) return {};
    float offX = (frame_.width - design_.width * scaleX_) * 0.5f;
    float offY = (frame_.height - design_.height * scaleY_) * 0.5f;
    return {(pixel.x - offX) / scaleX_, (frame_.height - pixel.y - offY) / scaleY_};
}

Vec2 View::designToDevice(Vec2 point) const {
    float offX = (frame_.width - design_.width * scaleX_) * 0.5f;
    float offY = (frame_.height - design_.height * scaleY_) * 0.5f;
    return {point.x * scaleX_ + offX, frame_.height - (point.y * scaleY_ + offY)};
}

}  // namespace mg
