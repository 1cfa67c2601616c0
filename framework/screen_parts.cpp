// Timeline, band and listener helpers of the screens.
#include "framework/screen_parts.h"

#include "engine/io/scene_reader.h"
#include "engine/scene/sprite.h"

namespace mg {

std::shared_ptr<Timeline> runTimeline(Node* node, const std::string& file) {
    if (!node) return nullptr;
    auto timeline = SceneReader::createTimeline(file);
    if (!timeline) return nullptr;
    node->runAction(timeline);
    // Holds the first frame until playClip or pauseAt moves the timeline on.
    timeline->gotoFrameAndPause(0);
    return timeline;
}

void playClip(const std::shared_ptr<Timeline>& timeline, const std::string& clip, bool loop) {
    if (timeline) timeline->play(clip, loop);
}

void pauseAt(const std::shared_ptr<Timeline>& timeline, int frame) {
    if (timeline) timeline->gotoFrameAndPause(frame);
}

Node* addBlackBand(Node* layer, const std::string& name) {
    auto band = Sprite::create("black.png");
    band->setName(name);
    band->setAnchorPoint({0, 0});
    band->setScale(9.8f, 10.0f);
    band->setPosition(0, 640);
    // The local shared pointer ends with this function, so the returned raw pointer is good only
    // while the band stays a child of the layer or is otherwise owned.
    Node* raw = band.get();
    layer->addChild(band, 20);
    return raw;
}

void listenToTouches(Node* screen, ScreenTouches handlers) {
    EventDispatcher& dispatcher = engine().events();
    dispatcher.addEventListenerWithSceneGraphPriority(EventListenerAcceleration::create([](Acceleration*, Event*) {}),
                                                      screen);
    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Each lambda keeps its own copy of its handler, since the handlers parameter is gone by the
    // time a touch arrives. Any handler may be left empty: without began the touch is declined,
    // and without moved or ended the event is ignored.
    touches->onTouchBegan = [began = handlers.began](Touch* t, Event*) { return began ? began(t->getLocation()) : false; };
    touches->onTouchMoved = [moved = handlers.moved](Touch* t, Event*) { if (moved) moved(t->getLocation()); };
    touches->onTouchEnded = [ended = handlers.ended](Touch* t, Event*) { if (ended) ended(t->getLocation()); };
    // Has to follow the onTouchEnded assignment, because it copies the function held at that
    // moment; earlier, it would copy an empty one.
    touches->onTouchCancelled = touches->onTouchEnded;
    dispatcher.addEventListenerWithSceneGraphPriority(touches, screen);
}

}  // namespace mg
