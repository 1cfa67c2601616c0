// Menus: touch handling for tappable items.
#include "engine/scene/menu.h"

#include "engine/input/event_dispatcher.h"

namespace mg {

// Shows one of two face sprites on a tappable item and lets a menu layer route touches to its
// items. An item's look follows from selectedState_, which refreshFaces turns into sprite
// visibility, so replacing a face or changing the state ends with that call. The menu's swallowing
// listener keeps the item under the finger in the non-owning active_, moves the highlight as the
// finger moves, and activates the item on release. Either face may be null.
std::shared_ptr<MenuItem> MenuItem::create(std::shared_ptr<Sprite> normal, std::shared_ptr<Sprite> pressed,
                                           Callback callback) {
    auto item = std::make_shared<MenuItem>();
    item->setNormalImage(std::move(normal));
    item->setSelectedImage(std::move(pressed));
    item->callback_ = std::move(callback);
    return item;
}

std::shared_ptr<MenuItem> MenuItem::create(const std::string& normalPicture, const std::string& pressedPicture,
                                           Callback callback) {
    return create(Sprite::create(normalPicture), Sprite::create(pressedPicture), std::move(callback));
}

void MenuItem::setNormalImage(std::shared_ptr<Sprite> sprite) {
    // The old face must leave the tree first, or it would stay a child and go on being drawn.
    if (normal_) removeChild(normal_.get());
    normal_ = std::move(sprite);
    if (normal_) {
        normal_->setAnchorPoint({0, 0});
        normal_->setPosition(0, 0);
        addChild(normal_, 0);
        // The item takes its size from the normal face alone, and rect() uses that size for
        // touches. Passing null keeps the previous size.
        setContentSize(normal_->getContentSize());
    }
    refreshFaces();
}

void MenuItem::setSelectedImage(std::shared_ptr<Sprite> sprite) {
    if (selected_) removeChild(selected_.get());
    selected_ = std::move(sprite);
    if (selected_) {
        selected_->setAnchorPoint({0, 0});
        selected_->setPosition(0, 0);
        addChild(selected_, 0);
    }
    refreshFaces();
}

void MenuItem::refreshFaces() {
    // Without a pressed face the normal one stays visible during a touch, so the item doesn't
    // vanish.
    bool pressed = selectedState_ && selected_;
    if (normal_) normal_->setVisible(!pressed);
    if (selected_) selected_->setVisible(pressed);
}

void MenuItem::selected() {
    selectedState_ = true;
    refreshFaces();
}

void MenuItem::unselected() {
    selectedState_ = false;
    refreshFaces();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    auto keep = shared_from_this();  // the callback may remove this item
    callback_(this);
}

Menu::Menu() { setPosition(0, 0); }

std::shared_ptr<Menu> Menu::create(std::vector<std::shared_ptr<MenuItem>> items) {
    auto menu = std::make_shared<Menu>();
    menu->init();
    for (auto& i : items) menu->addItem(i);
    return menu;
}

void Menu::addItem(std::shared_ptr<MenuItem> item, int z) { addChild(std::move(item), z); }

MenuItem* Menu::itemForTouch(Vec2 location) const {
    // The items are direct children, so their rects lie in the menu's own space and one conversion
    // serves them all.
    Vec2 local = convertToNodeSpace(location);
    const auto& kids = getChildren();
    // Walking backwards lets the later child in the list win where items overlap. Children that
    // are not menu items are passed over.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::onEnter() {
    Layer::onEnter();
    if (listening_) return;
    listening_ = true;
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event*) {
        if (!enabled_ || !isVisibleInTree()) return false;
        active_ = itemForTouch(t->getLocation());
        if (!active_) return false;
        active_->selected();
        return true;
    };
    listener->onTouchMoved = [this](Touch* t, Event*) {
        MenuItem* now = itemForTouch(t->getLocation());
        // Null counts as a place too: sliding from one item across a gap to another unselects the
        // first, leaves active_ null, then selects the second, which is the one a release
        // activates.
        if (now == active_) return;
        if (active_) active_->unselected();
        active_ = now;
        if (active_) active_->selected();
    };
    listener->onTouchEnded = [this](Touch*, Event*) {
        if (!active_) return;
        MenuItem* item = active_;
        // Cleared before activate, because the callback may remove the item or the menu; nothing
        // here touches either of them afterwards.
        active_ = nullptr;
        item->unselected();
        item->activate();
    };
    listener->onTouchCancelled = [this](Touch*, Event*) {
        if (active_) active_->unselected();
        active_ = nullptr;
    };
    engine().events().addEventListenerWithSceneGraphPriority(listener, this);
}

}  // namespace mg
