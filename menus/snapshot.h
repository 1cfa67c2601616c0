// GamePlaySceneSnapShot: the end of the story — the captured bedroom photo full screen with home
// (to the main menu), replay (level 10 again) and save (into the device's album through the Java side).
#pragma once
#include <memory>
#include <string>

#include "framework/load_ad.h"

namespace mg {

class exitMenu;

class GamePlaySceneSnapShot : public loadAd {
public:
    static std::shared_ptr<Scene> createScene();               // a plain scene holding the photo layer
    static std::shared_ptr<GamePlaySceneSnapShot> create();    // null when the build fails
    bool init() override;
    void onEnterTransitionDidFinish() override;

    // Shared callback of the three items.
    void eventHandler(Node* sender);
    // Result of the save capture.
    void onScreenShot(bool succeeded, const std::string& file);

    static constexpr const char* kPhotoFile = "GalleryImageName.png";  // in the writable folder
    static constexpr int kLastLevel = 10;

private:
    std::shared_ptr<MenuItem> makeItem(const std::string& name, const std::string& picture, Vec2 at);

    MenuItem* homeItem = nullptr;     // "home"
    MenuItem* replayItem = nullptr;   // "replay"
    MenuItem* saveItem = nullptr;     // "save": shown once the photo is on screen
    Menu* menu = nullptr;             // "menu"
    Sprite* photo = nullptr;          // "photo"
    exitMenu* exitDialog = nullptr;
};

}  // namespace mg
