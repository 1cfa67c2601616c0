// View: the drawing surface — its size in device pixels, the design space stretched onto it, and the
// conversion of device points (y down) to design points (y up).
#pragma once
#include <memory>
#include <string>

#include "engine/math/geometry.h"

namespace mg {

enum class ResolutionPolicy { ExactFit, ShowAll };

// Bits per channel the game asks of the drawing surface.
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class View {
public:
    static std::shared_ptr<View> create(const std::string& name, Size framePixels = {960, 640});
    const std::string& getName() const { return name_; }

    // Window size in device pixels.
    Size getFrameSize() const { return frame_; }
    void setFrameSize(Size pixels);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Device pixels per design point, per axis.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    Size getVisibleSize() const { return design_; }
    // Device pixel (origin top left) to design point (origin bottom left) and back.
    Vec2 deviceToDesign(Vec2 pixel) const;
    Vec2 designToDevice(Vec2 point) const;

    static void setSurfaceAttributes(const SurfaceAttributes& a) { surfaceAttributes() = a; }
    static SurfaceAttributes& surfaceAttributes();

private:
    void updateScale();
    std::string name_;
    Size frame_{960, 640};
    Size design_{960, 640};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace mg
