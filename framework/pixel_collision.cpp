// PixelCollision: overlap of visible pixels, found by drawing off-screen in solid colours.
#include "framework/pixel_collision.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"

namespace mg {
namespace {

PixelCollision* gInstance = nullptr;

constexpr Color3B kRed{255, 0, 0};
constexpr Color3B kBlue{0, 0, 255};
constexpr uint8_t kWriteRedAlpha = 0x1 | 0x8;  // bit0 R, bit3 A
constexpr uint8_t kWriteAll = 0xF;

// The alpha the original's additive blend (source alpha, one) leaves where a red and a blue solid
// draw meet: each adds its alpha times itself. Under solid colours our premultiplied red and blue
// bytes are exactly the two sprites' alphas, so the same value is recomputed from them; a pixel where
// both are faint (alpha 50 or below) stays at or below 50 and is not a collision.
int blendedAlpha(int red, int blue) { return (red * red + blue * blue) / 255; }

}  // namespace

struct PixelCollision::Impl {
    // The solid-colour shader pair is data of the app; the CPU renderer paints the solid colour itself,
    // so the text is only kept (and its absence logged once).
    std::string vertexShader, fragmentShader;
    Renderer renderer;  // our own, so the screen renderer's draw modes are never left changed
    Canvas target;      // the window's size in points, RGBA8

    // The pixel reader: a rectangle of the target read into a buffer that grows and never shrinks.
    int readX = 0, readY = 0, readW = 1, readH = 1;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(4);

    void setReadRect(int x, int y, int w, int h) {
        readX = x;
        readY = y;
        readW = std::max(1, w);
        readH = std::max(1, h);
        size_t bytes = static_cast<size_t>(readW) * readH * 4;
        if (buffer.size() < bytes) buffer.resize(bytes);
    }
    void readPixels() {
        std::fill(buffer.begin(), buffer.end(), 0);
        std::vector<uint8_t> px = target.readPixels(readX, readY, readW, readH);
        std::copy(px.begin(), px.end(), buffer.begin());
    }

    // The target is the design space, one pixel a point; it follows the design size in case that changed.
    void fitTarget() {
        Size design = engine().director().getVisibleSize();
        int w = std::max(1, static_cast<int>(std::lround(design.width)));
        int h = std::max(1, static_cast<int>(std::lround(design.height)));
        if (target.width() != w || target.height() != h) target.resize(w, h);
    }
    // World points (y up) to target pixels (y down).
    Affine designToCanvas() const { return Affine{1, 0, 0, -1, 0, static_cast<float>(target.height())}; }
};

PixelCollision* PixelCollision::getInstance() {
    if (!gInstance) gInstance = new PixelCollision();
    return gInstance;
}

void PixelCollision::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

PixelCollision::PixelCollision() : impl_(std::make_unique<Impl>()) {
    FileUtils& files = engine().files();
    for (auto [name, text] : {std::pair{"shader/SolidColorShader.vsh", &impl_->vertexShader},
                              std::pair{"shader/SolidColorShader.fsh", &impl_->fragmentShader}}) {
        std::string path = files.fullPathForFilename(name);
        auto data = path.empty() ? std::nullopt : files.readFile(path);
        if (data)
            *text = std::move(*data);
        else
            log(std::string("PixelCollision: shader file missing: ") + name + " (the renderer paints the colour)");
    }
    impl_->fitTarget();
}

PixelCollision::~PixelCollision() = default;

Rect PixelCollision::getIntersection(const Rect& r1, const Rect& r2) const {
    float x = std::max(r1.minX(), r2.minX());
    float y = std::max(r1.minY(), r2.minY());
    float w = std::min(r1.maxX(), r2.maxX()) - x;
    float h = std::min(r1.maxY(), r2.maxY()) - y;
    return {x, y, w, h};
}

bool PixelCollision::collidesWithSprite(Sprite* a, Sprite* b, bool pixelPerfect) {
    if (!a || !b) return false;
    // The boxes, through each sprite's node-to-world transform.
    const Size sa = a->getContentSize(), sb = b->getContentSize();
    Rect ra = a->getNodeToWorldTransform().applyRect(Rect(0, 0, sa.width, sa.height));
    Rect rb = b->getNodeToWorldTransform().applyRect(Rect(0, 0, sb.width, sb.height));
    if (!ra.intersectsRect(rb)) return false;
    if (!pixelPerfect) return true;

    // The intersection in pixels, as whole target pixels (y down) that cover it.
    Impl& m = *impl_;
    m.fitTarget();
    Rect inter = getIntersection(ra, rb);
    const int H = m.target.height();
    int x0 = static_cast<int>(std::floor(inter.minX())), x1 = static_cast<int>(std::ceil(inter.maxX()));
    int y0 = H - static_cast<int>(std::ceil(inter.maxY())), y1 = H - static_cast<int>(std::floor(inter.minY()));
    if (x1 <= x0 || y1 <= y0) return false;  // boxes that only touch share no pixel

    // Red and blue, additive, each at its world transform (so nothing is moved and restored).
    m.target.clear();
    m.renderer.setForceAdditive(true);
    m.renderer.setSolidColor(kRed);
    m.renderer.renderNode(*a, m.target, m.designToCanvas());
    m.renderer.setSolidColor(kBlue);
    m.renderer.renderNode(*b, m.target, m.designToCanvas());
    // Read the intersection; back to the plain draw modes.
    m.setReadRect(x0, y0, x1 - x0, y1 - y0);
    m.readPixels();
    m.renderer.setSolidColor(std::nullopt);
    m.renderer.setForceAdditive(false);

    // A pixel both painted, opaque enough, is a hit.
    const size_t n = static_cast<size_t>(m.readW) * m.readH;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &m.buffer[i * 4];
        if (p[0] != 0 && p[2] != 0 && blendedAlpha(p[0], p[2]) > 50) return true;
    }
    return false;
}

bool PixelCollision::collidesWithPoint(Sprite* sprite, Vec2 point) {
    if (!sprite) return false;
    Impl& m = *impl_;
    m.fitTarget();
    // Red and alpha only. Painted in solid red so that any painted pixel counts, whatever its
    // colour: with the plain shader a pixel without red (pure blue) would read as a miss.
    m.target.clear();
    m.renderer.setWriteMask(kWriteRedAlpha);
    m.renderer.setSolidColor(kRed);
    m.renderer.renderNode(*sprite, m.target, m.designToCanvas());
    // The point in world space, in target pixels; one pixel read there.
    Vec2 world = sprite->getParent() ? sprite->getParent()->convertToWorldSpace(point) : point;
    int px = static_cast<int>(std::floor(world.x));
    int py = static_cast<int>(std::floor(static_cast<float>(m.target.height()) - world.y));
    m.setReadRect(px, py, 1, 1);
    m.readPixels();
    // Back to the plain draw modes; a painted pixel has red.
    m.renderer.setSolidColor(std::nullopt);
    m.renderer.setWriteMask(kWriteAll);
    return m.buffer[0] != 0;
}

}  // namespace mg
