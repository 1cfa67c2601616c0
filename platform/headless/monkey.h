// Monkey: random play on any screen through the headless host — taps and drags weighted towards the
// screen's targets and head-up buttons, rubs, the back key, background/foreground and the Java side's
// messages, with waits between — checking the game's invariants after every event. Every event is a
// script line, written to `monkey-SEED.script` before it runs, so a crash, a sanitizer report or a
// failed check leaves a script that replays it.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace mg {

class HeadlessHost;

struct MonkeyOptions {
    long events = -1;        // random events to play; -1 = no monkey
    unsigned seed = 1;
    std::string start;       // screen started on (see makeGameScene); empty = the launch screen
    std::string scriptPath;  // where the events go; empty = "monkey-SEED.script" in the working folder
    bool keepScript = false; // keep the script after a clean run too
    // A monkey script to replay instead of random events: its lines run with the same checks after
    // each, so a failed invariant shows again at the same event.
    std::string replay;
    // Runs after each event (given its script line), before the checks: a test plants a fault with it.
    std::function<void(const std::string& event)> afterEvent;
    bool wanted() const { return events >= 0 || !replay.empty(); }
};

// Reads the monkey's option at argv[i] (--monkey N, --monkey-replay FILE), moving i
// past its value; false when argv[i] is none of them. `error` is set when the option is incomplete.
bool readMonkeyOption(int argc, char** argv, int& i, MonkeyOptions& options, std::string* error);

// The screens the monkey plays, one run each: every screen --start takes (the levels from the level
// table, by number).
std::vector<std::string> monkeyScreens();

// HeadlessHost::startOn, for the monkey's other drivers.
bool startOnScreen(HeadlessHost& host, const std::string& screen, std::string* error);

// Plays the events; 0 when every check held (the script is removed unless kept), 1 when one failed
// (the script stays and the failure is printed), 2 when the script file cannot be written or a
// replayed line is not a script command. A replay writes no script.
int runMonkey(HeadlessHost& host, const MonkeyOptions& options);

// --- the checks, for other drivers of the game ------------------------------------------------------

// What the growth check counts: the nodes of the running scene (and of the next, during a fade),
// the running actions and the touch listeners.
struct ScreenCounts {
    size_t nodes = 0, actions = 0, listeners = 0;
};
ScreenCounts countScreen();
// Empty while `now` stays within the limit of growth over `baseline` (the screen settled), else what grew.
std::string screenGrowth(const ScreenCounts& baseline, const ScreenCounts& now);
// Whether the reward popup is up over a level.
bool rewardPopupUp(const HeadlessHost& host);
// Whether something on screen explains a closed touch gate: an exit dialog that is open, or the
// reward popup.
bool touchGateExplained(const HeadlessHost& host);

}  // namespace mg
