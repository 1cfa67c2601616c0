// Buffer age, preserved swaps and damage regions of the current EGL surface.
#include "engine/render/gl/egl_back_buffer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace mg {

namespace {

// Matches whole names in the space-separated list, since one name can be the start of a longer
// one: a hit counts when a space or an end of the list stands on both sides, else the search goes
// on behind it.
bool hasExtension(EGLDisplay display, const char* name) {
    const char* list = eglQueryString(display, EGL_EXTENSIONS);
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) return true;
    return false;
}

// The two outputs may be used when this returns true.
bool current(EGLDisplay& display, EGLSurface& surface) {
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) return false;
    display = eglGetCurrentDisplay();
    surface = eglGetCurrentSurface(EGL_DRAW);
    return display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE;
}

}  // namespace

int eglBackBufferAge() {
    EGLDisplay display;
    EGLSurface surface;
    if (!current(display, surface)) return -1;
    EGLint value = 0;
    // A preserved buffer holds the last frame whatever the extensions say, so it is asked first.
    if (eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &value) && value == EGL_BUFFER_PRESERVED) return 1;
    // Partial updates share the age query of buffer age.
    if ((hasExtension(display, "EGL_EXT_buffer_age") || hasExtension(display, "EGL_KHR_partial_update")) &&
        eglQuerySurface(display, surface, EGL_BUFFER_AGE_EXT, &value))
        return value < 0 ? 0 : value;
    return 0;
}

bool eglPreserveBackBuffer() {
    EGLDisplay display;
    EGLSurface surface;
    if (!current(display, surface)) return true;
    EGLint behaviour = 0;
    if (eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED)
        return true;
    // False when the surface's config does not support preserved swaps; the caller then has to go
    // by the buffer's age.
    return eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) == EGL_TRUE;
}

void eglSetDamage(const std::vector<PixelRect>& rects, int height) {
    EGLDisplay display;
    EGLSurface surface;
    if (!current(display, surface) || !hasExtension(display, "EGL_KHR_partial_update")) return;
    // Looked up at the first call that gets here, and the answer is kept.
    static const auto setDamage =
        reinterpret_cast<PFNEGLSETDAMAGEREGIONKHRPROC>(eglGetProcAddress("eglSetDamageRegionKHR"));
    if (!setDamage) return;
    std::vector<EGLint> boxes;
    // EGL counts y from the bottom: on a surface 640 high, rows 10 to 30 become y = 640 - 30 = 610
    // with height 20.
    for (const PixelRect& r : rects) boxes.insert(boxes.end(), {r.x0, height - r.y1, r.width(), r.height()});
    // The count is of rectangles, each four integers in boxes.
    setDamage(display, surface, boxes.data(), static_cast<EGLint>(rects.size()));
}

}  // namespace mg
