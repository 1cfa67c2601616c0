// GamePlaySceneShoesMaking: level 6 — a pair of shoes decorated from a grid of four categories, shined
// and tied with a ribbon; five things dragged into the trolley; the card payment at the counter, then
// the level-up popup. Depends on MiniGameScene and its level kit.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "minigames/mini_game_scene.h"

namespace mg {

class GamePlaySceneShoesMaking : public MiniGameScene {
public:
    GamePlaySceneShoesMaking();
    static std::shared_ptr<Scene> createScene() { return createSceneOf<GamePlaySceneShoesMaking>(); }
    static std::shared_ptr<GamePlaySceneShoesMaking> create(PhysicsWorld* world) {
        return createLayer<GamePlaySceneShoesMaking>(world);
    }

    static constexpr int kCategories = 4;
    static constexpr int kPages = 2;
    static constexpr int kSlots = 3;
    static constexpr int kShoppingItems = 5;
    static constexpr int kKeypadTaps = 4;

    // Taps so far: -1 before the first (the ribbon is tied at 1, the code typed at 3).
    int ribbonCounter() const { return ribbonCounter_; }
    int keypadCounter() const { return keypadCounter_; }
    bool cameraOn() const { return cameraAllowed; }
    // The burst, the touch sparkle and the flight trail.
    using MiniGameScene::emitter;

protected:
    bool build() override;
    void opening() override;

private:
    void buildDecoration();
    void buildShopping(Node* girl);
    void buildPayment();

    // The steps, each started by the piece the player used.
    void decorated();
    void finishDecoration();
    void shine();
    void startRibbon();
    void tieRibbon();
    void pickUp(int item);
    void dropInTrolley(int item);
    void backOnShelf(int item);
    void scan();
    void insertCard();
    void typeDigit();
    void paid();

    void handAt(Vec2 scenePoint);
    // Stops the timeline, shows the rest frame and plays the clip from it.
    static void playFromRest(const std::shared_ptr<Timeline>& t, int frame, const std::string& clip);

    std::shared_ptr<Timeline> scene_, girlBreath_, girlMain_, decoration_, payment_;
    Node* dressUpBg_ = nullptr;
    Node* paymentBg_ = nullptr;
    Node* hand_ = nullptr;              // the hint hand; its box is the trolley's drop area
    Node* indicatStar_ = nullptr;
    Sprite* doneButton_ = nullptr;
    std::array<Node*, kShoppingItems> items_{};
    std::array<Node*, kShoppingItems> drops_{};

    TapTarget done_;
    SkinPicker decor_;
    TapTarget shineButton_, ribbonButton_, ribbon_;
    std::array<DragTarget, kShoppingItems> shopping_;
    TapTarget scanner_, card_, keypad_;

    bool firstApply_ = true;
    int ribbonCounter_ = -1;
    int keypadCounter_ = -1;
    int currentItem_ = 0;
};

}  // namespace mg
