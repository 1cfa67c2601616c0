// GamePlaySceneTailorShop: level 4 — the tailor shop. Three measurements with the tape, the pattern
// drawn and cut out in four cuts, the dress painted, a frill, three parts joined, the seam sewn in two
// runs, then the dress decorated from a grid of three categories; done lays the level-up popup over it.
// Depends on MiniGameScene and its level kit.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "minigames/mini_game_scene.h"

namespace mg {

class GamePlaySceneTailorShop : public MiniGameScene {
public:
    GamePlaySceneTailorShop();
    static std::shared_ptr<Scene> createScene() { return createSceneOf<GamePlaySceneTailorShop>(); }
    static std::shared_ptr<GamePlaySceneTailorShop> create(PhysicsWorld* world) {
        return createLayer<GamePlaySceneTailorShop>(world);
    }

    static constexpr int kTools = 5;
    static constexpr int kParts = 3;
    static constexpr int kCategories = 3;
    static constexpr Vec2 kTapeRest{88.07f, 364.01f};       // where the tape waits and goes back to
    static constexpr Vec2 kNeedleHint{579.34f, 411.58f};    // the hint hand on the needle, first run
    static constexpr Vec2 kNeedleHintAfter{642.56f, 406.87f};

    // What the player has done so far (for tests and tools).
    int measurement() const { return measurement_; }   // the spot the tape counts on next, 0–2
    int cuts() const { return cuts_; }                 // 0 before the first cut, then 1–3
    int stitches() const { return stitches_; }         // needle runs finished before the last, 0–1
    bool cameraEnabled() const { return cameraAllowed; }
    const RubTarget& drawingTool(int tool) const { return tool == 2 ? brush_ : pencil_; }

protected:
    bool build() override;
    void opening() override;

private:
    // The shop, measuring and cutting (tailor_shop.cpp).
    void buildShop();
    void buildCuttingTable();
    // Tool 0 or 2 rubbed over "dressitem" of the same number; carried big, resting small.
    void drawWith(RubTarget& rub, int tool, float carried, float rest);
    void measure(int spot);
    void nextSpot(int spot);
    void patternDrawn();
    void cut();
    void dressDrawn();
    // Joining, sewing and the dress-up (tailor_shop_dress.cpp).
    void buildJoiningAndSewing();
    void buildDressUp();
    void addFrill();
    void partJoined(int part);
    void bringMachine();
    void sew();
    void decorated(int category);
    void finish();

    static constexpr const char* kSelectionSound = "sounds/selection.mp3";
    static constexpr const char* kStarsSound = "sounds/star-particles-3.mp3";
    static constexpr int kBurst = 0, kTrail = 2;      // emitters: "particles/endScene.plist", the flight trail
    static std::string numbered(const char* stem, int n) { return stem + std::to_string(n); }

    // Stops the cutting timeline on one of its named rest frames.
    void restCutting(const std::string& rest);
    // Puts the flight trail on a node and starts it.
    // Null-safe setters: a node missing from the scene files is logged once and skipped.
    static void show(Node* node, bool on) { if (node) node->setVisible(on); }
    static void scaleOf(Node* node, float scale) { if (node) node->setScale(scale); }
    Node* inCutting(const std::string& path);

    std::shared_ptr<Timeline> scene_, back_, board_, tapeHint_, cutting_, swing_, needle_, dressUp_;
    Sisters sisters_;   // girl 1's face clips are the measuring
    Node* cuttingBg_ = nullptr;
    Node* tape_ = nullptr;
    Node* tapeHand_ = nullptr;
    std::array<Node*, 3> spots_{};
    std::array<Node*, kTools> tools_{};
    std::array<Node*, 3> drawings_{};                 // "dressitem" 0 (the pattern) … 2 (the dress)
    Node* scissor_ = nullptr;
    std::array<Node*, kParts> parts_{}, outlines_{};
    Node* needleBar_ = nullptr;
    Node* doneButton_ = nullptr;

    int measurement_ = 0;
    int cuts_ = 0;
    int stitches_ = 0;

    // The pieces, in the order a touch is offered to them.
    DragTarget tapeDrag_;
    RubTarget pencil_;                  // tool 0 draws the pattern
    TapTarget scissorsButton_;          // tool 1 makes the first cut
    RubTarget brush_;                   // tool 2 paints the dress
    TapTarget frillButton_;             // tool 3
    TapTarget sewButton_;               // tool 4 brings the sewing machine
    TapTarget scissors_;                // cuts 1 to 3
    std::array<DragTarget, kParts> partDrags_;
    TapTarget needleTap_;
    TapTarget done_;
    SkinPicker picker_;
};

}  // namespace mg
