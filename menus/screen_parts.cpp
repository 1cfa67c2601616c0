// Timeline and band helpers of the menu screens.
#include "menus/screen_parts.h"

#include "engine/io/scene_reader.h"
#include "engine/scene/sprite.h"

namespace mg {

// Starts scene-file timelines for the menu screens and hangs the black band. The null that
// attachTimeline gives for a missing node or file can go straight into playClip, which ignores it,
// so callers need no test between the two.
Timeline* attachTimeline(Node* node, const std::string& file) {
    if (!node) return nullptr;
    auto timeline = SceneReader::createTimeline(file);
    if (!timeline) return nullptr;
    auto* running = static_cast<Timeline*>(node->runAction(timeline));
    if (running) running->gotoFrameAndPause(0);
    return running;
}

void playClip(Timeline* timeline, const std::string& clip, bool loop) {
    if (timeline) timeline->play(clip, loop);
}

void addBlackBand(Node* layer) {
    auto band = Sprite::create("black.png");
    band->setName("blackBand");
    // Anchored at its bottom left corner, the scaled picture grows up and to the right from (0,
    // 640) and stays off the design area below.
    band->setAnchorPoint({0, 0});
    band->setScale(9.8f, 10.0f);
    band->setPosition(0, 640);
    layer->addChild(band, 20);
}

}  // namespace mg
