// libFuzzer target: scene-file text parsed, built into a tree, and its timeline posed and played on it.
// Whatever the text, the loader must neither crash nor hold more than its limits allow.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "engine/io/detail/scene_document.h"
#include "engine/scene/node.h"
#include "engine/services/log.h"
#include "engine/timeline/detail/timeline_data.h"
#include "engine/timeline/timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (mg::setLogToStderr(false), true);
    (void)quiet;
    if (size > mg::detail::kMaxSceneFileBytes) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto doc = mg::detail::parseSceneDocument("fuzz.csb", text);
    if (doc->failed) {
        if (doc->root || doc->timeline) __builtin_trap();
        return 0;
    }
    auto root = mg::detail::buildNodeTree(*doc, "fuzz.csb");
    if (!doc->timeline) return 0;
    if (!root) root = mg::Node::create();
    // Clip names are unique (a repeat is dropped at load), so each clip below is the one play() runs.
    std::set<std::string> names;
    for (const auto& clip : doc->timeline->clips)
        if (!names.insert(clip.name).second) __builtin_trap();
    mg::Timeline tl(doc->timeline);
    tl.startWithTarget(root.get());
    tl.gotoFrameAndPause(0);
    tl.gotoFrameAndPause(doc->timeline->frames);
    for (const auto& clip : doc->timeline->clips) {
        tl.play(clip.name, true);
        for (int i = 0; i < 4; ++i) tl.step(1.0 / 30);
        if (tl.currentFrame() < clip.start || tl.currentFrame() > clip.end) __builtin_trap();
    }
    tl.stop();
    return 0;
}
