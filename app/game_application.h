// GameApplication: the one object through which the engine hands control to the game — surface
// attributes, the launch sequence, background and foreground.
#pragma once
#include "engine/app/application.h"
#include "engine/math/geometry.h"
#include "app/game_entry.h"
#include "framework/load_ad.h"

namespace mg {

// The design space: 960 × 640 points, made when the library is loaded and read at launch.
extern const Size designResolutionSize;

// Appends the game's data folders ("Armatures", "misc", "scenes", "sounds", "starsPop", "promotion")
// behind the search paths already present.
void addGameSearchPaths();

class GameApplication : public Application {
public:
    GameApplication();
    explicit GameApplication(GameOptions options);
    ~GameApplication() override;

    // Hands the surface attributes (8/8/8/8 colour, 24 depth, 8 stencil bits) to the view.
    void initSurfaceAttributes() override;
    // The launch sequence; always true.
    bool applicationDidFinishLaunching() override;
    // Stop / start the frame loop and the play-time clock: audio, the store and the running scene are
    // left alone.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    // Points the picture lookup at the 2x set when the options and the window ask for it.
    void choosePictureSet();
    GameOptions options_;
};

// The first scene until the start-up scenes register "Policy": a friendly title screen on
// the full base chain. A tap goes to "MainMenu" once that screen exists.
class StartupPlaceholder : public loadAd {
public:
    static std::shared_ptr<Scene> createScene();
    static std::shared_ptr<StartupPlaceholder> create();
    bool init() override;

private:
    bool leaving_ = false;
};

}  // namespace mg
