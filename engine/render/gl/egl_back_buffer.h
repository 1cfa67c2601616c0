// What the current EGL window surface's back buffer holds when a frame begins, so a host draws only
// what changed since the frame it holds: the buffer's age, or a swap that keeps its pixels.
#pragma once
#include <vector>

#include "engine/render/draw_list.h"

namespace mg {

// Frames since the current surface's back buffer was presented: 1 the last frame, 0 unknown
// contents (draw it whole); -1 when no EGL surface is current (an offscreen framebuffer, or GL
// through another binding).
int eglBackBufferAge();
// Asks the current surface to keep its pixels over a swap; true when it does, or when no EGL
// surface is current (a framebuffer object keeps them anyway).
bool eglPreserveBackBuffer();
// Tells a driver that asks (partial updates) which rectangles of a surface `height` pixels high
// (y down) this frame draws; call after eglBackBufferAge and before drawing.
void eglSetDamage(const std::vector<PixelRect>& rects, int height);

}  // namespace mg
