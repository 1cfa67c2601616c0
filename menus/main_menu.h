// MainMenu: the title screen — two animated girls, the title, a pulsing play button to the level hub,
// a more-games button to the maker's store page and a padlock to the grown-ups' corner; opens the
// promotion popup on entering.
#pragma once
#include <memory>
#include <string>

#include "framework/load_ad.h"

namespace mg {

class Event;
class ParticleEmitter;
class Timeline;
class Touch;
class mainAd;

class MainMenu : public loadAd {
public:
    static std::shared_ptr<Scene> createScene();  // a scene with a physics world holding a new menu
    static std::shared_ptr<MainMenu> create();    // null when the build fails
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // Touches, with the point in world space; a cancelled touch ends like an ended one.
    bool onTouchBegan(Vec2 world);
    void onTouchMoved(Vec2 world);
    void onTouchEnded(Vec2 world);

    static constexpr const char* kStoreLink = "market://search?q=pub:Brindlewox";
    static constexpr double kClipsDelay = 1.0;       // seconds before the buttons' loops start
    static constexpr double kGirlsFirstPart = 5.6666;  // seconds of "MainAni0" before "MainAni1"
    static constexpr double kGirlsSecondPart = 5.3333; // seconds of "MainAni1" before the cycle repeats
    static constexpr double kLeaveDelay = 1.0;       // seconds from the play tap to the switch

private:
    void loadButtons();
    void loadGirls();
    void startGirlsCycle();
    // Leaves for a screen by class name: a second later, as the play button's burst ends.
    void leaveFor(const std::string& screen);

    Node* sceneNode = nullptr;            // "MainMenu.csb"
    std::shared_ptr<Timeline> sceneTimeline;
    Node* moreFun = nullptr;              // "moreFun"
    std::shared_ptr<Timeline> moreFunTimeline;  // "MoreFun.csb"
    Node* grownups = nullptr;             // "grownups": the padlock to the grown-ups' corner
    Node* title = nullptr;                // "Title"
    std::shared_ptr<Timeline> titleTimeline;    // "MainTitle.csb"
    Node* play = nullptr;                 // "Play"
    std::shared_ptr<Timeline> playTimeline;     // "MainPlay.csb"
    ParticleEmitter* playBurst = nullptr; // "Play/star"
    Node* albumButton = nullptr;          // "Album": the photo album
    Node* girl1 = nullptr;                // "Girl1"
    std::shared_ptr<Timeline> girl1A;           // "MainGirl1.csb": breath, then "MainAni0"
    std::shared_ptr<Timeline> girl1B;           // "MainGirl1.csb": "MainAni1"
    Node* girl2 = nullptr;                // "Girl2"
    std::shared_ptr<Timeline> girl2A;           // "MainGirl2.csb"
    std::shared_ptr<Timeline> girl2B;
    ParticleEmitter* trail = nullptr;     // "trail": the sparkle that follows a finger
    std::shared_ptr<mainAd> promotionPopup;
};

}  // namespace mg
