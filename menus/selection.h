// GamePlaySceneSelection: the level hub — a town with a button for every level of the level table (any
// level may be started at any time), a hint hand and an indicator at the suggested level, birds,
// dolphins and a home button.
#pragma once
#include <array>
#include <memory>

#include "framework/load_ad.h"

namespace mg {

class Event;
class Timeline;
class Touch;

class GamePlaySceneSelection : public loadAd {
public:
    static std::shared_ptr<Scene> createScene();                // a plain scene holding a new hub
    static std::shared_ptr<GamePlaySceneSelection> create();    // null when the build fails
    bool init() override;

    // The home item's callback.
    void eventHandler(Node* sender);
    // A level button reported a touch event (any kind); `index` is the level number − 1.
    void onLevelButton(int index);

    // A touch (world point) is claimed while the gate is open, until a level button was pressed.
    bool onTouchBegan(Vec2 world);

    // The suggested level index from a stored "HandPointerPosition": out-of-range values are
    // clamped into 0 to the number of levels (logged), and that number (after the last level) means
    // the first level again. The hint hand and the indicator stand at that level's row's points.
    static int suggestedIndex(int stored);

private:
    void loadScene();
    void placeHint();
    void loadDolphins();
    void attachLevelButtons();

    Node* sceneNode = nullptr;           // "SelectionScene.csb"
    std::shared_ptr<Timeline> sceneTimeline;
    Node* handPointer = nullptr;         // "HandPointer"
    std::shared_ptr<Timeline> handTimeline;    // "HandAni1.csb"
    Node* indicator = nullptr;           // "IndiPart"
    std::array<Node*, 2> dolphins{};     // "BackBg/Dolphin1", "BackBg/Dolphin2"
    std::array<std::shared_ptr<Timeline>, 2> dolphinTimelines{};
    MenuItem* homeItem = nullptr;        // "home"
    Menu* menu = nullptr;
    bool started = false;                // a level button was pressed
    int selectedLevel = 0;               // index of the last pressed level button
};

}  // namespace mg
