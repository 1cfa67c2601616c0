// GamePlaySceneNailPolish: level 8 — a girl's hand on the table. From a paged grid of five tool
// categories the player shapes her nails, brushes colour onto each of the five, and adds stickers,
// rings and a bracelet; the camera takes a photo at any time and next goes on to the restaurant.
// The frame's own variant: no physics world, no sound button, no LoadButton, its own head-up.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "minigames/level_kit.h"
#include "minigames/mini_game_scene.h"

namespace mg {

class GamePlaySceneNailPolish : public MiniGameScene {
public:
    GamePlaySceneNailPolish();
    // A plain scene: this level has no physics world.
    static std::shared_ptr<Scene> createScene() { return sceneHolding(create(), Scene::create()); }
    static std::shared_ptr<GamePlaySceneNailPolish> create() { return createLayer<GamePlaySceneNailPolish>(nullptr); }

    static constexpr int kCategories = 5;
    static constexpr int kPages = 3;
    static constexpr int kSlots = 4;
    static constexpr int kNails = 5;
    static constexpr int kDoneBelow = 26;      // a nail is painted once its bare layer is this faint
    static constexpr int kBrushSoundEvery = 30;
    enum Category { Shape, Colour, Sticker, Ring, Bracelet };

    // The capture's completion: head-up back, scene refitted, and a thumbnail on success.
    void onScreenShot2(bool succeed, const std::string& outputFile);

    // What the level holds, for checks from outside.
    bool painting(int nail) const { return painting_[nail]; }
    bool nailDone(int nail) const { return done_[nail]; }
    int strokes() const { return strokes_; }
    int shapeNumber() const { return shapeNumber_; }
    int chosenItem() const { return chosen_; }
    bool hintPending() const { return hintPending_; }
    const std::string& nailPicture(int nail) const { return nailPictures_[nail]; }
    bool holding(Category tool) const { return tools_[tool]->dragging(); }
    const ParticleEmitter* fingerTrail() const { return emitter(1); }

protected:
    bool build() override;
    void opening() override;
    const Node* levelNext() const override { return next_; }

private:
    // Part of the build: the head-up pieces, the category buttons and the hand's sprites.
    void makeHeadUp();
    void makeCategoryButtons();
    void bindHand();
    void fillGrid();
    // Tools: what a grid pick puts under the finger, and what each tool does on the hand.
    void makeTools();
    void pick(int category, int item, Vec2 point);
    void prepareNailColours(int colour);
    void markUsed(int category);
    void brushNails();
    void completeNail(int nail);
    void shapeDropped();
    void stickerDropped();
    void ringDropped(int finger);
    void braceletDropped();
    void release(Category tool);
    void takePhoto();
    // Home (which remembers this level for the hub) or next: straight to the other scene.
    void leave(const std::string& sceneClass, bool home);
    // Shows the nodes, and hides them again a second later.
    void flash(const std::vector<Node*>& nodes);
    void showMarkers(Category tool, bool on);
    void speak();       // a random line of the girl
    void sparkleSound();

    std::shared_ptr<Timeline> sceneTimeline_;
    Sprite* home_ = nullptr;
    Sprite* next_ = nullptr;
    Sprite* camera_ = nullptr;
    Node* gridButtons_ = nullptr;
    Sprite* tool_ = nullptr;                           // "dummy": whatever tool the finger holds
    Sprite* shape_ = nullptr;                          // inside "hand"
    Sprite* bracelet_ = nullptr;
    std::array<Sprite*, kNails> nails_{}, bare_{}, diamonds_{};
    std::array<Sprite*, 3> rings_{};
    std::array<Node*, kNails> nailSparkles_{};          // "ParticleComp" + i
    Node* ringSparkle_ = nullptr;
    Node* braceletSparkle_ = nullptr;
    Node* dropArea_ = nullptr;                         // "rect"
    std::array<std::vector<Node*>, kCategories> markers_;

    TapTarget homeTap_, nextTap_, cameraTap_;
    GridPick cells_;    // a grid item puts its tool under the finger, and the same touch carries it
    std::array<TapTarget, kCategories> categoryTaps_;
    DragTarget shapeCard_, brush_, stickerSheet_, ring_, braceletTool_;
    std::array<DragTarget*, kCategories> tools_{};

    std::array<bool, kNails> painting_{}, done_{};
    std::array<std::string, kNails> nailPictures_;
    std::array<bool, kCategories> used_{};
    bool hintPending_ = true;
    int chosen_ = 0;
    int shapeNumber_ = 0;
    int strokes_ = 0;
};

}  // namespace mg
