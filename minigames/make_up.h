// GamePlaySceneMakeUp: level 3 — two sisters side by side at the dressing table, made up from a
// paged grid of eye shadow, lipstick, lenses and cheek art; two selection buttons switch between them.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "minigames/level_kit.h"
#include "minigames/mini_game_scene.h"

namespace mg {

class GamePlaySceneMakeUp : public MiniGameScene {
public:
    GamePlaySceneMakeUp();
    static std::shared_ptr<Scene> createScene() { return createSceneOf<GamePlaySceneMakeUp>(); }
    static std::shared_ptr<GamePlaySceneMakeUp> create(PhysicsWorld* world) {
        return createLayer<GamePlaySceneMakeUp>(world);
    }

    static constexpr int kCategories = 8;
    static constexpr int kPages = 2;
    static constexpr int kItemsPerPage = 3;
    static constexpr int kVoices = 7;           // "sounds/MakeUp/0.mp3" … "6.mp3"
    // The make-up skins of one girl, from her node (the same paths for both girls).
    static const char* const kSkinPaths[6];

    const SkinPicker& picker() const { return picker_; }
    bool selectionEnabled(int button) const { return selection_[button - 1].enabled; }   // 1 or 2
    // The selection button whose girl is shown (1: the second girl, 2: the first).
    int shownButton() const { return shown_; }
    // The reaction timeline of girl 1 or 2, and the finger trail (for checks from outside).
    const Timeline* reactionOf(int girl) const { return girls_.faces[static_cast<size_t>(girl - 1)].get(); }
    const ParticleEmitter* fingerTrail() const { return emitter(1); }

protected:
    bool build() override;
    void opening() override;

private:
    void bindGirls();
    void makePicker();
    void select(int button);        // selection button 1 or 2 was pressed
    // Gives the shown girl's button its ring and lift, greys the other while it waits, wiggles it
    // once it can be pressed.
    void showSelection();

    std::shared_ptr<Timeline> sceneTimeline_, backTimeline_, girlsTimeline_;
    Sisters girls_;                     // their faces are the picker's reactions
    std::array<Node*, kCategories> categoryButtons_{};
    std::array<TapTarget, 2> selection_;
    std::array<Node*, 2> rings_{};
    std::array<Vec2, 2> selectionHome_{};     // where the selection buttons rest
    SkinPicker picker_;
    int shown_ = 1;
};

}  // namespace mg
