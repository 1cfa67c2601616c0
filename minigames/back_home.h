// GamePlaySceneLast: level 10, back home at bedtime — unlock the wardrobe, put the bags away, brush
// and rinse, choose pyjamas and a nightcap, then the bedroom: music box, lamp, bed, and the level-up
// popup whose capture button photographs the bedroom for the photo scene.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "minigames/mini_game_scene.h"

namespace mg {

class GamePlaySceneLast : public MiniGameScene {
public:
    GamePlaySceneLast();
    static std::shared_ptr<Scene> createScene() { return createSceneOf<GamePlaySceneLast>(); }
    static std::shared_ptr<GamePlaySceneLast> create(PhysicsWorld* world) {
        return createLayer<GamePlaySceneLast>(world);
    }

    // Level 10 captures with the popup hidden and the scene unsqueezed; a success opens the photo scene.
    void forwardButtonTapped() override;
    void onScreenShot(bool succeed, const std::string& outputFile) override;

    static constexpr double kPhotoFade = 0.8;   // seconds of the fade to the photo scene
    int doneCounter() const { return doneCounter_; }
    bool dressButtonEnabled() const { return dressButton_.enabled; }
    bool capButtonEnabled() const { return capButton_.enabled; }
    bool bedroomButtonEnabled() const { return bedroomButton_.enabled; }

protected:
    bool build() override;
    void opening() override;
    void homeTapped() override;

private:
    void bindSteps();
    void bindBathroom();
    void bindBedroom();
    void fillGrid();
    void openGrid(int category);
    // Plays the hint clip of the enabled category button, then hides the grid.
    void closeGrid();
    void confirm();
    void pick(Sprite* cell);
    void dressed(int category, int item, Sprite* flying, Sprite* target);
    void dressSleeper(int category, const std::string& item);
    void goToBed();
    void showNode(const char* path, bool on);

    std::shared_ptr<Timeline> scene_, girl_;
    Node* girlNode_ = nullptr;
    ParticleEmitter* targetBurst_ = nullptr;     // the burst where a flown item lands

    TapTarget keyButton_, key_, wardrobe_, paste_, glass_, bedroomButton_, musicBox_, lamp_, bed_;
    DragTarget bags_;
    RubTarget brush_;
    bool firstContact_ = true;                   // the brush has not touched the teeth since picked up

    // The grid: 2 categories (pyjamas, caps) of 2 pages of 3.
    std::array<Node*, 2> categoryButtons_{};
    std::array<Sprite*, 2> skins_{};             // "dress" and "cap" on the girl
    Node* done_ = nullptr;
    TapTarget dressButton_, capButton_, doneButton_;   // the wardrobe's categories and its done
    GridPick cells_;
    int doneCounter_ = -1;                       // -1: choosing the pyjamas, 0: the cap
};

}  // namespace mg
