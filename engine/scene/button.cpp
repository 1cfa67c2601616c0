// Button widget: claims touches that begin on it and reports them to its listener.
#include "engine/scene/button.h"

#include "engine/input/event_dispatcher.h"

namespace mg {

// Turns touches on a sprite into Began, Moved, Ended and Canceled reports to one callback. onEnter
// registers a swallowing touch listener whose lambdas capture this. A touch that passes the checks
// in onTouchBegan sets held_ and shows the pressed picture, and the shared finish step undoes both
// before it reports. A pressed or disabled picture left empty here falls back to the normal one.
std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
    auto b = make<Button>();
    b->normal_ = normal;
    b->pressed_ = pressed.empty() ? normal : pressed;
    b->disabled_ = disabled.empty() ? normal : disabled;
    b->setTexture(normal);
    return b;
}

void Button::showPicture(const std::string& name) {
    // An empty name keeps the current picture, as after setPressedPicture(""), and a name already
    // showing skips the setTexture call.
    if (!name.empty() && name != getPictureName()) setTexture(name);
}

void Button::setEnabled(bool on) {
    enabled_ = on;
    // With held_ dropped, the end of a touch still under way no longer changes the picture chosen
    // here; finish only reports it.
    held_ = false;
    showPicture(on ? normal_ : disabled_);
}

bool Button::hitTest(Vec2 world) const {
    // The bounding box lies in the parent's space, so the point must be brought there first;
    // without a parent the world point is used as it is.
    Vec2 p = getParent() ? getParent()->convertToNodeSpace(world) : world;
    return getBoundingBox().containsPoint(p);
}

void Button::onEnter() {
    Sprite::onEnter();
    // Cleanup (removal from the tree) drops the listener; entering again registers a new one.
    if (listening_ && touch_ && touch_->isRegistered()) return;
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event*) {
        if (!enabled_ || !touchEnabled_ || !isVisibleInTree() || !hitTest(t->getLocation())) return false;
        auto keep = shared_from_this();  // the listener may remove this button
        held_ = true;
        showPicture(pressed_);
        if (listener_) listener_(this, TouchEventType::Began);
        return true;
    };
    l->onTouchMoved = [this](Touch*, Event*) {
        auto keep = shared_from_this();
        if (listener_) listener_(this, TouchEventType::Moved);
    };
    auto finish = [this](TouchEventType type) {
        auto keep = shared_from_this();
        if (held_) {
            held_ = false;
            showPicture(enabled_ ? normal_ : disabled_);
        }
        if (listener_) listener_(this, type);
    };
    l->onTouchEnded = [finish](Touch*, Event*) { finish(TouchEventType::Ended); };
    l->onTouchCancelled = [finish](Touch*, Event*) { finish(TouchEventType::Canceled); };
    engine().events().addEventListenerWithSceneGraphPriority(l, this);
    touch_ = l;
    listening_ = true;
}

}  // namespace mg
