// The game's entry point for hosts: makes the one application object from the options the host
// was started with. The only header of the game a host includes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/scene/scene.h"

namespace mg {

struct GameOptions {
    // Base address of the maker's promotion server, e.g. "http://127.0.0.1:8080"; empty = keep the
    // current setting (offline unless set).
    std::string promotionServer;
    // The picture set: "1x", "2x", or "auto" — 2x when the design space is drawn 1.5 times as large or
    // more on either axis. The 2x set is the folder `densePictures`, or "<resource root>-2x" beside the
    // data folders when that is empty.
    std::string art = "auto";
    std::string densePictures;
    // The child's language, a code or a locale ("de", "pt-BR", "fr_FR.UTF-8"); empty or unknown =
    // English. Later changes go through setLanguage (framework/language.h).
    std::string language;
    // Play time for this run only, in minutes (fractions allowed); negative = the grown-ups' stored
    // setting.
    double playTimeMinutes = -1;
};

std::unique_ptr<Application> makeGameApplication(const GameOptions& options = {});

// The child's language from the next screen on (a code or a locale; unknown = English), for hosts
// whose language changes while the game runs.
void setGameLanguage(const std::string& codeOrLocale);

// The touch helper on or off (taps and holds in place of drags and rubs), for hosts' options and
// switches; it takes effect at the next touch.
void setGameTouchHelper(bool on);

// A new scene of a screen for hosts that start somewhere else than the launch screen: a class name
// ("MainMenu"), a level number ("1" to the number of levels) or "LevelUp" (the reward popup over
// level 1). Null when the name is none of these.
std::shared_ptr<Scene> makeGameScene(const std::string& screen);
// Every screen a host can start on, as makeGameScene takes them: the start-up screens, the menus,
// the popup, the photo, the break screen, then each level of the level table by number.
std::vector<std::string> gameScreens();
// Whether a screen class (Director::screenClass) is one of the levels, built or placeholder.
bool isLevelScreen(const std::string& screenClass);

// What the running screen is doing that its nodes do not show, for hosts that check the game.
struct ScreenState {
    bool exitDialogShown = false;  // the back-key exit dialog is open (the main menu's too)
    bool frameBusy = false;        // a level's frame holds its busy lock: it takes no touch at all
};
ScreenState screenState();

// Lays the game's parental gate over the running screen, answered by nobody (scripts look at it and
// pass or fail it; its result is traced). False while no screen runs or one is being switched.
bool showParentalGate();

}  // namespace mg
