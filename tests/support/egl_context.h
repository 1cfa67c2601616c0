// A GLES2 context with no display (EGL surfaceless, Mesa's software renderer in CI) drawing into an
// offscreen framebuffer of a given size. Test code only.
#pragma once
#include <string>

namespace mg {

class EglContext {
public:
    // Makes the context current with a width × height RGBA8 framebuffer bound; ok() says whether it worked.
    EglContext(int width, int height);
    ~EglContext();
    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }
    // The GL renderer's name ("llvmpipe …").
    std::string renderer() const;

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned fbo_ = 0, colour_ = 0;
    bool ok_ = false;
    std::string why_;
};

}  // namespace mg
