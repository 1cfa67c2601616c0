// Menu and menu items: tappable pictures with normal and pressed faces and an activation callback.
// A menu claims a touch that begins on an enabled item and activates it when released over it.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace mg {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;
    MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

    // An item showing `normal`, and `pressed` while a finger is on it.
    static std::shared_ptr<MenuItem> create(std::shared_ptr<Sprite> normal, std::shared_ptr<Sprite> pressed,
                                            Callback callback);
    static std::shared_ptr<MenuItem> create(const std::string& normalPicture, const std::string& pressedPicture,
                                            Callback callback);

    void setNormalImage(std::shared_ptr<Sprite> sprite);
    void setSelectedImage(std::shared_ptr<Sprite> sprite);
    Sprite* getNormalImage() const { return normal_.get(); }
    Sprite* getSelectedImage() const { return selected_.get(); }
    void setCallback(Callback cb) { callback_ = std::move(cb); }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isSelected() const { return selectedState_; }
    void selected();
    void unselected();
    void activate();
    // The item's box in its parent's space.
    Rect rect() const { return getBoundingBox(); }

private:
    void refreshFaces();
    std::shared_ptr<Sprite> normal_, selected_;
    Callback callback_;
    bool enabled_ = true;
    bool selectedState_ = false;
};

class Menu : public Layer {
public:
    Menu();
    static std::shared_ptr<Menu> create(std::vector<std::shared_ptr<MenuItem>> items = {});
    void addItem(std::shared_ptr<MenuItem> item, int z = 0);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    void onEnter() override;

private:
    MenuItem* itemForTouch(Vec2 location) const;
    bool enabled_ = true;
    MenuItem* active_ = nullptr;
    bool listening_ = false;
};

}  // namespace mg
