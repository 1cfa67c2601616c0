// captureScreen: one frame request, one encoder job.
#include "engine/render/screen_capture.h"

#include <memory>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/canvas.h"
#include "engine/render/capture_encoder.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace mg {

CaptureEncoder& captureEncoder() {
    static CaptureEncoder encoder;
    return encoder;
}

void captureScreen(CaptureDone done, const std::string& fileName, Node* owner) {
    const bool absolute = !fileName.empty() && fileName.front() == '/';
    const std::string path = absolute ? fileName : joinPath(FileUtils::instance().writablePath(), fileName);
    std::weak_ptr<Node> watched = owner ? owner->weak_from_this() : std::weak_ptr<Node>();
    const bool watching = owner != nullptr;
    CaptureEncoder::Done report = [done = std::move(done), watched, watching](bool ok, const std::string& p) {
        if (watching && watched.expired()) return;
        if (done) done(ok, p);
    };
    Director::instance().requestFrameAfterTick([path, report = std::move(report)] {
        captureEncoder().capture(Director::instance().renderer().screen(), path, report);
    });
}

}  // namespace mg
