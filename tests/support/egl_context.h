// A GLES2 context with no display (EGL surfaceless, Mesa's software renderer in CI) drawing into an
// offscreen framebuffer of a given size. Test code only.
#pragma once
#include <string>

namespace mg {

class EglContext {
public:
    // What the context draws into: a framebuffer object of its own, or an EGL pbuffer surface
    // (framebuffer 0, an EGL surface current as a window's would be; Mesa's do not keep their
    // pixels over a swap).
    enum class Target { Framebuffer, Pbuffer };
    // Makes the context current with a width × height RGBA8 target bound; ok() says whether it worked.
    EglContext(int width, int height, Target target = Target::Framebuffer);
    ~EglContext();
    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }
    // The GL renderer's name ("llvmpipe …").
    std::string renderer() const;

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    unsigned fbo_ = 0, colour_ = 0;
    bool ok_ = false;
    std::string why_;
};

}  // namespace mg
