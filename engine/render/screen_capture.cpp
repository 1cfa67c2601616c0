// captureScreen: one frame request, one encoder job.
#include "engine/render/screen_capture.h"

#include <chrono>
#include <memory>
#include <set>
#include <utility>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/canvas.h"
#include "engine/render/capture_encoder.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/services/log.h"

namespace mg {

CaptureEncoder& captureEncoder() {
    static CaptureEncoder encoder;
    return encoder;
}

namespace {

CaptureFrameHook& captureFrameHook() {
    static CaptureFrameHook hook;
    return hook;
}

// A relative name goes into the writable folder.
std::string capturePath(const std::string& fileName) {
    const bool absolute = !fileName.empty() && fileName.front() == '/';
    return absolute ? fileName : joinPath(engine().files().writablePath(), fileName);
}

// Draws on a canvas and notes the pictures whose texels had gone to the GPU (decoded again from
// their files to be drawn here): they go again once the photo is drawn, so their pixels live once.
class OneFrameTexels : public ClipSurface {
public:
    explicit OneFrameTexels(Canvas& canvas) : canvas_(canvas) {}
    ~OneFrameTexels() override {
        for (const Texture* texture : decodedAgain_) texture->dropPixels();
    }
    int width() const override { return canvas_.width(); }
    int height() const override { return canvas_.height(); }
    void clear(Color4B color) override { canvas_.clear(color); }
    void fillRectColor(const Rect& rect, Color4B color, float opacity, DrawParams::Blend blend) override {
        canvas_.fillRectColor(rect, color, opacity, blend);
    }
    void drawTexture(const Texture& texture, const Rect& src, const Affine& toCanvas, const DrawParams& params) override {
        if (texture.pixelsDropped()) decodedAgain_.insert(&texture);
        canvas_.drawTexture(texture, src, toCanvas, params);
    }
    void setClip(int x, int y, int w, int h) override { canvas_.setClip(x, y, w, h); }
    void resetClip() override { canvas_.resetClip(); }

private:
    Canvas& canvas_;
    std::set<const Texture*> decodedAgain_;
};

}  // namespace

void setCaptureFrameHook(CaptureFrameHook hook) { captureFrameHook() = std::move(hook); }

size_t removeStaleCaptureFiles(const std::string& fileName) {
    const std::string path = capturePath(fileName);
    // Another game writing its capture is running (its pid is checked) or has just written (younger
    // than a capture may take).
    const double minAge = std::chrono::duration<double>(CaptureEncoder::kTimeout).count();
    const size_t removed = engine().files().removeStaleTemporaries(path, minAge);
    if (removed > 0) log(format("capture: removed %zu unfinished file(s) of %s", removed, path.c_str()));
    return removed;
}

void captureScreen(CaptureDone done, const std::string& fileName, Node* owner) {
    const std::string path = capturePath(fileName);
    std::weak_ptr<Node> watched = owner ? owner->weak_from_this() : std::weak_ptr<Node>();
    const bool watching = owner != nullptr;
    CaptureEncoder::Done report = [done = std::move(done), watched, watching](bool ok, const std::string& p) {
        if (watching && watched.expired()) return;
        if (done) done(ok, p);
    };
    engine().director().requestFrameAfterTick([path, report = std::move(report)] {
        Director& director = engine().director();
        std::function<void()> restore;
        if (Scene* scene = director.getRunningScene(); scene && captureFrameHook())
            restore = captureFrameHook()(*scene);
        // Drawn by the canvas at the design size, so a photo has the same pixels whatever the window and
        // the picture set (and exact, whichever renderer shows the screen).
        const Size design = director.getVisibleSize();
        Canvas frame(static_cast<int>(design.width), static_cast<int>(design.height));
        {
            OneFrameTexels drawn(frame);
            director.renderer().renderScreenOn(drawn);
        }
        captureEncoder().capture(frame, path, report);
        if (restore) restore();
    });
}

}  // namespace mg
