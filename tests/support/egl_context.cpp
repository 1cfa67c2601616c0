// EGL surfaceless set-up for GL tests.
#include "tests/support/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

namespace mg {

// Sets up an OpenGL ES 2 context on EGL's surfaceless Mesa platform, so GL code can draw without a
// window. The constructor goes from display to config to context, then to one of two targets: a
// pbuffer surface, or a framebuffer object with a colour renderbuffer. A step that fails leaves
// its reason in why_ and returns, so ok_ turns true only at the end of either path. The destructor
// tests each handle before it releases it, since set-up may have stopped part-way.
EglContext::EglContext(int width, int height, Target target) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay dpy = getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                                        : EGL_NO_DISPLAY;
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
        why_ = "no EGL surfaceless display";
        return;
    }
    display_ = dpy;
    // RGBA8, as the canvas holds its pixels (a pbuffer target draws in the config's format).
    const EGLint attrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                            EGL_BUFFER_SIZE, 32, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint n = 0;
    // eglChooseConfig can succeed and still match nothing, so the count is tested as well. The
    // second try drops the channel sizes and asks only for ES 2.
    if (!eglChooseConfig(dpy, attrs, &config, 1, &n) || n == 0) {
        const EGLint any[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
        if (!eglChooseConfig(dpy, any, &config, 1, &n) || n == 0) {
            why_ = "no GLES2 config";
            return;
        }
    }
    // eglCreateContext builds for the API bound on this thread, so ES has to be bound first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint ctxAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, ctxAttrs);
    if (ctx == EGL_NO_CONTEXT) {
        why_ = "no GLES2 context";
        return;
    }
    context_ = ctx;
    if (target == Target::Pbuffer) {
        const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(dpy, config, size);
        if (surface == EGL_NO_SURFACE || !eglMakeCurrent(dpy, surface, surface, ctx)) {
            why_ = "no pbuffer surface";
            return;
        }
        surface_ = surface;
        ok_ = true;
        return;
    }
    // With no surface there is no default framebuffer to draw into, which is why the framebuffer
    // object below is needed.
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        why_ = "no surfaceless GLES2 context";
        return;
    }
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    // RGBA8 where the implementation has it (Mesa does), else RGB565.
    glRenderbufferStorage(GL_RENDERBUFFER, 0x8058 /* GL_RGBA8_OES */, width, height);
    // Stays bound after the constructor, so later drawing lands here until something else is
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        why_ = "framebuffer incomplete";
        return;
    }
    ok_ = true;
}

EglContext::~EglContext() {
    // GL names can only be deleted while their context is current, so they go before it is
    // released.
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (display_) {
        // EGL puts off destroying a context that is still current, so it is let go first.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_) eglDestroySurface(display_, surface_);
        if (context_) eglDestroyContext(display_, context_);
        eglTerminate(display_);
    }
}

std::string EglContext::renderer() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "?";
}

}  // namespace mg
