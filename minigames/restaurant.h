// GamePlaySceneResturant: level 9 — the sisters eat out: the waiter's menu card, four dishes fed to
// the sisters, four spoons of soup, tea in five steps, two phone messages, three plates into the
// basket and the sponge over the dirty table, ending with the level-up popup. Depends on MiniGameScene.
#pragma once
#include <array>
#include <memory>

#include "minigames/mini_game_scene.h"

namespace mg {

class GamePlaySceneResturant : public MiniGameScene {
public:
    GamePlaySceneResturant();
    static std::shared_ptr<Scene> createScene() { return createSceneOf<GamePlaySceneResturant>(); }
    static std::shared_ptr<GamePlaySceneResturant> create(PhysicsWorld* world) {
        return createLayer<GamePlaySceneResturant>(world);
    }

    static constexpr int kDishes = 4;     // dragged; the soup is tapped
    static constexpr int kTeaSteps = 5;   // water, milk, sugar, cup for sister 2, cup for sister 1
    static constexpr int kPlates = 3;     // into the basket; the sponge comes after

    // What the player may touch now (for tests and the story walk).
    bool cardEnabled() const { return card_.enabled; }
    bool dishEnabled(int i) const { return dishes_[static_cast<size_t>(i)].enabled; }
    bool dishDragging(int i) const { return dishes_[static_cast<size_t>(i)].dragging(); }
    bool soupEnabled() const { return soup_.enabled; }
    bool teaEnabled(int step) const { return tea_[static_cast<size_t>(step)].enabled; }
    bool phoneEnabled() const { return phone_.enabled; }
    bool plateEnabled(int i) const { return plates_[static_cast<size_t>(i)].enabled; }
    bool plateDragging(int i) const { return plates_[static_cast<size_t>(i)].dragging(); }
    bool spongeEnabled() const { return sponge_.enabled; }
    bool spongeDragging() const { return sponge_.dragging(); }
    int soupCounter() const { return soupCounter_; }
    int messageCounter() const { return messageCounter_; }
    int rubCount() const { return sponge_.count; }

protected:
    bool build() override;
    void opening() override;

private:
    void bindPieces();
    void bindDishes();
    void bindTea();
    void bindCleaning();

    // The chain, one function per sequence.
    void order();
    void pickDish(int i);
    void eatDish(int i);
    void spoonSoup();
    void afterSoup();
    void makeTea(int step);
    void answerPhone();
    void pickPlate(int i);
    void packPlate(int i);
    void plateStep(int i);
    void tableClean();

    // The face stops on its rest frame and the lips open, as a bite comes.
    void openMouth(int sister);
    void burst();
    void eatingVoice();
    void showDishHand(bool on);
    // Moves the tool trail to `node`'s place and restarts it.
    void trailAt(const Node* node);

    std::shared_ptr<Timeline> scene_, back_, eating_, teaTimeline_, basket_, dishHandTimeline_;
    Sisters sisters_;
    Node* eatingBg_ = nullptr;
    Node* teaBg_ = nullptr;
    Node* basketBg_ = nullptr;
    Node* dust_ = nullptr;
    Node* dishHand_ = nullptr;   // "HandPointerBg": the hint at the dish to drag next
    std::array<Node*, kDishes> dummies_{};
    std::array<Node*, kPlates + 1> basketPlates_{};   // the last one is the sponge

    // The pieces, in the order the touches are checked.
    TapTarget card_;
    std::array<DragTarget, kDishes> dishes_;
    TapTarget soup_;
    std::array<TapTarget, kTeaSteps> tea_;
    TapTarget phone_;
    std::array<DragTarget, kPlates> plates_;
    RubTarget sponge_;

    std::array<int, kDishes> dishFrames_{};
    std::array<int, 4> soupFrames_{};
    std::array<int, kTeaSteps> teaFrames_{};
    std::array<int, kPlates + 1> plateFrames_{};
    int faceFrame_ = 0;
    int currentDish_ = 0;
    int soupCounter_ = 0;
    int currentPlate_ = 0;
    int messageCounter_ = 0;
};

}  // namespace mg
