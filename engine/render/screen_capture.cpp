// captureScreen: one frame request, one encoder job.
#include "engine/render/screen_capture.h"

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/canvas.h"
#include "engine/render/capture_encoder.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/services/log.h"

namespace mg {

CaptureEncoder& captureEncoder() {
    static CaptureEncoder encoder;
    return encoder;
}

namespace {

// A relative name goes into the writable folder.
std::string capturePath(const std::string& fileName) {
    const bool absolute = !fileName.empty() && fileName.front() == '/';
    return absolute ? fileName : joinPath(engine().files().writablePath(), fileName);
}

}  // namespace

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
        // A photo shows the whole scene: the squeeze beside the banner is undone for this one frame.
        std::vector<std::pair<Node*, float>> squeezed;
        if (Scene* scene = director.getRunningScene())
            for (const auto& layer : scene->getChildren())
                if (layer->getScaleY() != 1.0f) {
                    squeezed.emplace_back(layer.get(), layer->getScaleY());
                    layer->setScaleY(1.0f);
                }
        // Drawn by the canvas at the design size, so a photo is 960 × 640 whatever the window and the
        // picture set (and exact, whichever renderer shows the screen).
        const Size design = director.getVisibleSize();
        Canvas frame(static_cast<int>(design.width), static_cast<int>(design.height));
        director.renderer().renderScreenOn(frame);
        captureEncoder().capture(frame, path, report);
        for (auto& [layer, scaleY] : squeezed) layer->setScaleY(scaleY);
    });
}

}  // namespace mg
