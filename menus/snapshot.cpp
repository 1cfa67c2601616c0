// GamePlaySceneSnapShot: the photo, its menu and the save capture.
#include "menus/snapshot.h"

#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "framework/album.h"
#include "framework/grownup_settings.h"
#include "framework/game_context.h"
#include "framework/scene_registry.h"
#include "engine/render/screen_capture.h"
#include "engine/services/log.h"
#include "engine/services/http/http_client.h"  // named by the promotion header below
#include "promotion/exit_menu.h"
#include "framework/screen_factory.h"

namespace mg {
namespace {
SceneRegistrar reg("GamePlaySceneSnapShot", [] { return GamePlaySceneSnapShot::createScene(); });
}  // namespace

std::shared_ptr<Scene> GamePlaySceneSnapShot::createScene() { return sceneHolding(create()); }

std::shared_ptr<GamePlaySceneSnapShot> GamePlaySceneSnapShot::create() { return buildScreen<GamePlaySceneSnapShot>(); }

std::shared_ptr<MenuItem> GamePlaySceneSnapShot::makeItem(const std::string& name, const std::string& picture,
                                                         Vec2 at) {
    auto item = MenuItem::create(picture, picture, [this](Node* sender) { eventHandler(sender); });
    item->setName(name);
    item->setPosition(at);
    return item;
}

bool GamePlaySceneSnapShot::init() {
    if (!Layer::init()) return false;

    auto home = makeItem("home", "home.png", {84, 220});
    // Save and replay would share one place; replay moves up so both can be reached.
    auto save = makeItem("save", "save.png", {84, 80});
    save->setVisible(false);
    save->setEnabled(false);
    auto replay = makeItem("replay", "replay.png", {84, 360});
    homeItem = home.get();
    saveItem = save.get();
    replayItem = replay.get();
    for (MenuItem* item : {homeItem, saveItem, replayItem}) scaleUpDown(item, 0.3f, 1.1f, 1.0f);

    auto items = Menu::create({home, replay, save});
    items->setName("menu");
    items->setPosition(0, 0);
    addChild(items, 5);
    menu = items.get();

    // The file was just rewritten by the capture; never show an older picture of it from the cache.
    const std::string path = joinPath(engine().files().writablePath(), kPhotoFile);
    engine().textures().remove(path);
    auto picture = Sprite::create(path);
    picture->setName("photo");
    picture->setPosition(0, 0);
    picture->setAnchorPoint({0, 0});
    addChild(picture, 0);
    photo = picture.get();
    // Fill the design area (which the view stretches onto the window), whatever the photo's size.
    const Rect box = photo->getBoundingBox();
    const Size visible = engine().director().getVisibleSize();
    if (box.size.width > 0 && box.size.height > 0)
        photo->setScale(visible.width / box.size.width, visible.height / box.size.height);

    engine().textures().removeUnused();

    if (auto dialog = exitMenu::createExitMenu(nullptr, this)) {
        dialog->setGlobalZOrder(10);
        addChild(dialog, 30);
        exitDialog = dialog.get();
    }
    return true;
}

void GamePlaySceneSnapShot::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    // Saving is offered once there is a photo on screen to save.
    if (photo->hasTexture()) {
        saveItem->setVisible(true);
        saveItem->setEnabled(true);
    }
}

void GamePlaySceneSnapShot::eventHandler(Node* sender) {
    stopAllEffect();
    playEffect("sounds/selection.mp3");
    // Leaving the last level's photo is that level's end: once the play time is up, the break follows.
    auto afterPhoto = [] { return game().settings().screenAfterLevel(""); };
    if (sender == homeItem) {
        homeItem->setEnabled(false);
        engine().events().removeAllEventListeners();
        const std::string next = afterPhoto();
        runScene(game().scenes().create(next.empty() ? "MainMenu" : next));
    } else if (sender == replayItem) {
        replayItem->setEnabled(false);
        engine().events().removeAllEventListeners();
        const std::string next = afterPhoto();
        runScene(next.empty() ? game().scenes().createLevel(kLastLevel) : game().scenes().create(next));
    } else if (sender == saveItem) {
        saveItem->setEnabled(false);
        menu->setVisible(false);
        playEffect("sounds/camera.mp3");
        captureScreen([this](bool ok, const std::string& file) { onScreenShot(ok, file); }, kPhotoFile, this);
    }
}

void GamePlaySceneSnapShot::onScreenShot(bool succeeded, const std::string& file) {
    // Saved or not, home and replay come back; save stays spent (a full or read-only folder would
    // only fail again).
    saveItem->setVisible(false);
    menu->setVisible(true);
    if (!succeeded) {
        log("photo not saved: " + file);
        return;
    }
    game().album().add(file, 0);
    SendMessageWithParams("savePhoto");
}

}  // namespace mg
