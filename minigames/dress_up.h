// GamePlaySceneDressUp: level 2 — the mother's and the girl's introduction, then two skeleton
// characters dressed from a paged grid of outfits, hair pins, glasses and shoes. Depends on MiniGameScene.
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

    // The bone skins the items go onto, in the order of their paths.
    enum Skin {
        Girl1Dress1, Girl1HairPin, Girl1Glasses, Girl1RightShoe, Girl1LeftShoe, Girl1Dress2,
        Girl2Dress1, Girl2HairPin, Girl2Glasses, Girl2RightShoe, Girl2LeftShoe, Girl2LeftSleeve, Girl2RightSleeve,
        kSkinCount
    };
    static constexpr int kCategories = 8;
    static constexpr int kPages = 2;
    static constexpr int kItemsPerPage = 3;
    static const char* const kSkinPaths[kSkinCount];   // from the character node

    int itemNumber() const { return itemNumber_; }
    bool gridOpen() const { return gridOpen_; }

protected:
    bool build() override;
    void opening() override;
    void touchBegan(Vec2 point) override;
    void applyItem(int tag, const std::string& picture, Sprite* flying, Sprite* target) override;

private:
    void enableCategories(int first, int last);   // 1-based category buttons
    void showCharacter(int selection);            // selection button 1 or 2 was pressed
    Vec2 inRoot(Vec2 layerPoint) const;

    std::shared_ptr<Timeline> rootTimeline_, backTimeline_, motherBreath_, motherPopUp_, girlsTimeline_;
    std::array<Node*, 2> characters_{};
    std::array<std::shared_ptr<Timeline>, 2> breath_, reaction_;
    std::array<Node*, 2> selection_{};
    std::array<bool, 2> selectionEnabled_{};
    std::array<Node*, kCategories> categoryButtons_{};
    std::array<bool, kCategories> categoryEnabled_{};
    std::array<ParticleEmitter*, 3> stars_{};
    std::array<Sprite*, kSkinCount> skins_{};
    std::array<std::string, 20> folders_;
    bool gridOpen_ = false;
    int itemNumber_ = 0;
};

}  // namespace mg
