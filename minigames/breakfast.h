// GamePlaySceneBreakFast: level 1 — the sisters' breakfast as a chain of taps and drags (sandwich,
// cake, eggs, juice, the phone call), ending with the level-up popup. Depends on MiniGameScene.
#pragma once
#include <array>
#include <memory>

#include "minigames/mini_game_scene.h"

namespace mg {

class GamePlaySceneBreakFast : public MiniGameScene {
public:
    GamePlaySceneBreakFast();
    static std::shared_ptr<Scene> createScene() { return createSceneOf<GamePlaySceneBreakFast>(); }
    static std::shared_ptr<GamePlaySceneBreakFast> create(PhysicsWorld* world) {
        return createLayer<GamePlaySceneBreakFast>(world);
    }

    // Scene-timeline frames the scene rests on while a step waits (buttons 0–5, eggs, jug).
    static constexpr int kRestSandwich = 70, kRestCake = 210, kRestSandwichDrag = 320, kRestEgg0 = 410,
                         kRestEgg1 = 550, kRestJuice = 690, kRestGlass1 = 920, kRestGlass2 = 1070,
                         kRestPhone = 1220;

    bool buttonEnabled(int i) const { return buttons_[static_cast<size_t>(i)].enabled; }
    bool buttonDragging(int i) const { return buttons_[static_cast<size_t>(i)].dragging; }

protected:
    bool build() override;
    void opening() override;
    void touchBegan(Vec2 point) override;
    void touchMoved(Vec2 point) override;
    void touchEnded(Vec2 point) override;

private:
    struct StepButton {
        Node* node = nullptr;
        Vec2 home;              // where it goes back to on a short release
        bool enabled = false;
        bool dragging = false;
    };
    struct SandwichItem {
        Node* node = nullptr;
        bool enabled = false;
    };

    // Whether the layer point falls in the node's box (in the node's parent space).
    bool hits(const Node* node, Vec2 layerPoint) const;
    void tapButton(int i);
    void drop(int i);
    void nextItem();
    void eatEgg(int egg);
    void pourJuice();
    void phoneCall();
    void enableButton(int i) { buttons_[static_cast<size_t>(i)].enabled = true; }
    void showHand();
    void hideHand();
    void handClip(const char* clip);
    // Stops a sister's face timeline (0 = "Girl1", 1 = "Girl2") and plays `clip` once or looped.
    void face(int sister, const char* clip, bool loop = false);

    std::shared_ptr<Timeline> scene_, back_, sandwich_, phone_;
    std::array<std::shared_ptr<Timeline>, 2> breath_, face_;
    Node* backBg_ = nullptr;
    Node* burgerHand_ = nullptr;
    std::array<Node*, 2> girls_{};
    std::array<StepButton, 6> buttons_{};
    std::array<Node*, 2> dummies_{};
    Node* jug_ = nullptr;
    Node* fork_ = nullptr;
    Node* sandwichBg_ = nullptr;
    Node* callingBg_ = nullptr;
    std::array<SandwichItem, 3> items_{};
    int currentButton_ = 0;
    int currentItem_ = 0;
    bool firstEgg_ = false, secondEgg_ = false, jugReady_ = false;
};

}  // namespace mg
