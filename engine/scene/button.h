// Button widget: a picture that reports touch events (began, moved, ended, cancelled) to a listener
// set by code, with normal, pressed and disabled pictures.
#pragma once
#include <functional>
#include <string>

#include "engine/scene/sprite.h"

namespace mg {

class EventListenerTouchOneByOne;

enum class TouchEventType { Began, Moved, Ended, Canceled };

class Button : public Sprite {
public:
    using Listener = std::function<void(Node* sender, TouchEventType type)>;
    static std::shared_ptr<Button> create(const std::string& normal, const std::string& pressed = {},
                                          const std::string& disabled = {});
    void addTouchEventListener(Listener listener) { listener_ = std::move(listener); }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setPressedPicture(const std::string& p) { pressed_ = p; }
    void setDisabledPicture(const std::string& p) { disabled_ = p; }
    // Whether a touch is held on the button (its pressed picture shows).
    bool isHighlighted() const { return held_; }
    void onEnter() override;

private:
    void showPicture(const std::string& name);
    // The box in the parent's space holds the world point.
    bool hitTest(Vec2 world) const;
    std::shared_ptr<EventListenerTouchOneByOne> touch_;
    bool held_ = false;
    Listener listener_;
    std::string normal_, pressed_, disabled_;
    bool enabled_ = true, touchEnabled_ = true, listening_ = false;
};

}  // namespace mg
