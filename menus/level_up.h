// LevelUp: the reward popup a mini-game lays over itself when its task is done — stars and hearts,
// a reward toy, eight reward items in a random order, and replay, home and next (capture at level
// 10) — and the game's level order (runSceneNumber).
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/input/event_dispatcher.h"
#include "engine/scene/menu.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "engine/timeline/timeline.h"
#include "framework/animations.h"
#include "framework/music.h"

namespace mg {

class LevelUp : public Animations, public Music {
public:
    // The popup's scene and the pictures it shows from its first frame, made while level `level`
    // plays (their pixels decode in the background, and go up to the GPU ahead), so the tick that
    // shows the popup only puts it together. The reward toy, chosen then, is loaded then.
    struct Prepared {
        std::shared_ptr<Node> root;
        std::vector<Picture> pictures;
    };
    static std::shared_ptr<Prepared> prepare(int level);
    // Whether level `level` ends with the popup.
    static bool endsWithPopup(int level);

    // The same as create.
    static std::shared_ptr<LevelUp> createLevelUp(Menu* menu, Layer* host, int level);
    // Builds the popup for `level` over `host`; `menu` (may be null) is disabled and hidden. Null when
    // the build fails. The opener adds it at z-order 20 and calls showLevel.
    static std::shared_ptr<LevelUp> create(Menu* menu, Layer* host, int level,
                                           std::shared_ptr<Prepared> prepared = nullptr);

    // The opening sequence: stars, the toy clip and sounds at 0.3333 s, hearts at +2 s and +0.15 s,
    // then the buttons work (about 2.48 s in all).
    void showLevel();
    // Level-10 form: hides next, shows the caption "LevelUpReward/text2.png" and the capture button,
    // which it hands to the level beneath.
    Node* returncapture();
    // Whether `node` is one the popup has handed to the level beneath, to answer under the popup.
    bool handsOver(const Node* node) const { return node && node == handedOver_; }
    // Switches to the scene of level 1–10 with runScene; any other number does nothing.
    void runSceneNumber(unsigned level);
    // A picture index 0–7 not drawn yet, or −1 when all eight are drawn.
    int makeIndex();
    // Fills the eight small items with the pictures 1–8 in a random order, the toy matching the first.
    void makeReward();

    int level() const { return level_; }
    bool isTouchEnabled() const { return touchEnabled_; }
    int chosen(int i) const { return chosen_[static_cast<size_t>(i)]; }
    Timeline* timeline() const { return timeline_; }

    static constexpr double kFirstStep = 0.3333;  // seconds to the stars
    static constexpr double kHeartStep = 2.0;     // seconds from the stars to the first heart burst
    static constexpr double kLastStep = 0.15;     // seconds from there to the second burst and touch

private:
    bool build(Menu* menu, Layer* host, int level, std::shared_ptr<Prepared> prepared);
    bool onTouchBegan(Touch* touch, Event* event);

    std::shared_ptr<EventListenerTouchOneByOne> touchListener_;
    Layer* host_ = nullptr;  // not owned
    Node* replay_ = nullptr;
    Node* home_ = nullptr;
    Node* next_ = nullptr;
    std::array<Sprite*, 8> smallItems_{};
    Sprite* rewardToy_ = nullptr;
    Node* capture_ = nullptr;
    Node* handedOver_ = nullptr;  // the capture button, once the level-10 form gave it away
    Sprite* caption_ = nullptr;  // "popup/Text"
    int level_ = 0;
    Node* root_ = nullptr;  // "levelUpMenu.csb"
    Timeline* timeline_ = nullptr;
    std::array<ParticleEmitter*, 2> hearts_{};
    ParticleEmitter* star_ = nullptr;
    bool touchEnabled_ = false;
    std::array<bool, 8> used_{};
    std::array<int, 8> chosen_{};
    std::shared_ptr<Prepared> prepared_;   // keeps the pictures made ahead while the popup shows
};

}  // namespace mg
