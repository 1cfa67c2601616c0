// GamePlaySceneBreakFast: level 1 — the sisters' breakfast as a chain of taps and drags (sandwich,
// cake, eggs, juice, the phone call), ending with the level-up popup.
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

    // Step buttons 0–5: 0 the sandwich board and 5 the phone are tapped, 1–4 dragged to a sister.
    bool buttonEnabled(int i) const;
    bool buttonDragging(int i) const;

    struct Food;                    // a row of the food table: carried, eaten, what follows

protected:
    bool build() override;
    void opening() override;

private:
    void bindPieces();
    void startSandwich();
    void pickIngredient(int k);
    void nextIngredient(int k);
    void drop(const Food& food);
    void offer(const Food& food);
    void eatEgg(int egg);
    void pourJuice();
    void phoneCall();
    // Leaves the scene timeline resting on a named frame while a step waits.
    void rest(const char* name);

    std::shared_ptr<Timeline> scene_, back_, sandwich_, phone_;
    Sisters sisters_;
    Node* burgerHand_ = nullptr;
    TapTarget sandwichButton_, phoneButton_;
    std::array<DragTarget, 4> foods_{};        // buttons 1–4: cake, sandwich, two glasses
    std::array<TapTarget, 3> ingredients_{};
    std::array<TapTarget, 2> eggs_{};          // the fork, once per egg
    TapTarget jug_;
};

}  // namespace mg
