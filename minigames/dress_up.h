// GamePlaySceneDressUp: level 2 — the mother's and the girl's introduction, then two skeleton
// characters dressed from a paged grid of outfits, hair pins, glasses and shoes.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "minigames/mini_game_scene.h"

namespace mg {

class GamePlaySceneDressUp : public MiniGameScene {
public:
    GamePlaySceneDressUp();
    static std::shared_ptr<Scene> createScene() { return createSceneOf<GamePlaySceneDressUp>(); }
    static std::shared_ptr<GamePlaySceneDressUp> create(PhysicsWorld* world) {
        return createLayer<GamePlaySceneDressUp>(world);
    }

    int itemNumber() const { return picker_.lastItem(); }
    bool gridOpen() const { return picker_.gridOpen(); }

protected:
    bool build() override;
    void opening() override;

private:
    void showCharacter(int selection);   // selection button 1 or 2 was pressed
    // Marks the selection button of the sister being dressed (0 = none).
    void markSelected(int selection);
    void reacted(int category);

    std::shared_ptr<Timeline> rootTimeline_, backTimeline_, motherBreath_, motherPopUp_, girlsTimeline_;
    Sisters girls_;                     // their faces are the picker's reactions
    std::array<TapTarget, 2> selection_{};
    SkinPicker picker_;
};

}  // namespace mg
