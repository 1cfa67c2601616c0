// The shared play-throughs: breakfast's chain as script steps, dress-up's picks and photo.
#include "tests/support/level_walks.h"

#include "engine/app/director.h"
#include "engine/scene/node.h"
#include "engine/services/store/store.h"
#include "platform/headless/headless_host.h"

namespace mg {

// Drives a headless game through its first levels and reads its trace to see how that went. Walk
// tables hold script text that runStep and runWalk feed to the host, while the dress-up helpers
// build their scripts from pick tables and look nodes up between taps. These runners share one
// convention: 0 means go on, and a non-zero code is passed straight up, so later steps do not run
// on a level in the wrong state. The wait functions instead poll the engine's director or store
// and advance the host one tick at a time, measuring their limits in game time.
int runStep(HeadlessHost& host, const WalkStep& step) {
    if (int rc = host.runScript(step.act, step.name)) return rc;
    return host.runScript(step.settle, step.name);
}

int runWalk(HeadlessHost& host, const std::vector<WalkStep>& walk) {
    for (const WalkStep& s : walk)
        if (int rc = runStep(host, s)) return rc;
    return 0;
}

// The entries stand in the order of BreakfastStep, so a step's enum value is its index here; a
// step added or moved needs the same change in the enum.
const std::vector<WalkStep>& breakfastWalk() {
    static const std::vector<WalkStep> walk = {
        {"opening", "wait 3.1\nexpect visible @HandPointerForBurger\n", ""},
        {"basket", "tap @btn0\n", "wait 1.6\n"},
        {"ingredients",
         "tap @SandWichMakingBg/item0\nwait 1.1\ntap @SandWichMakingBg/item1\nwait 1.1\n"
         "tap @SandWichMakingBg/item2\nwait 1.1\n",
         "wait 3.6\nexpect visible @HandPointer\n"},
        {"cake", "drag @btn1 @dummyitem0 12\n", "wait 2.9\n"},
        {"sandwich", "drag @btn2 @dummyitem1 12\n", "wait 2.9\n"},
        {"first egg", "tap @fork\n", "wait 4.6\n"},
        {"second egg", "tap @fork\n", "wait 5.6\n"},
        {"juice", "tap @jug\n", "wait 5.3\n"},
        {"first glass", "drag @btn3 @dummyitem0 12\n", "wait 3.6\n"},
        {"second glass", "drag @btn4 @dummyitem1 12\n", "wait 4.6\nexpect trace sound path=sounds/pick-up-phone.mp3\n"},
        {"phone", "tap @btn5\n", "wait 25.1\nexpect visible @LevelUp\n"},
    };
    return walk;
}

const std::vector<DressUpPick>& dressUpPicks(int character) {
    static const std::vector<DressUpPick> younger = {
        {5, 1, 1, "Girl2/MainBone/BodyBone/DressUpperBone/Dress1", "DressUp/Appleditem5/5.png"},
        {6, 0, 0, "Girl2/MainBone/BodyBone/FaceBone/hairBone/hairpin", "DressUp/Appleditem6/1.png"},
        {7, 0, 2, "Girl2/MainBone/BodyBone/FaceBone/GlassesBone/glasses", "DressUp/Appleditem7/3.png"},
        {8, 1, 2, "Girl2/MainBone/RightLegBone1/RightLegBone2/RightlegShoes", "DressUp/Appleditem8/6.png"},
    };
    static const std::vector<DressUpPick> older = {
        {1, 0, 1, "Girl1/MainBone/BodyBone/DressUpperBone/Dress1", "DressUp/Appleditem1/2.png"},
        {2, 1, 0, "Girl1/MainBone/BodyBone/FaceBone/hairBone/hairPin", "DressUp/Appleditem2/4.png"},
        {3, 0, 0, "Girl1/MainBone/BodyBone/FaceBone/GlassesBone/glasses", "DressUp/Appleditem3/1.png"},
        {4, 0, 2, "Girl1/MainBone/RightLegBone1/RightLegBone2/RightlegShoes", "DressUp/Appleditem4/3.png"},
    };
    // Any value other than 1 gives the younger sister's picks.
    return character == 1 ? older : younger;
}

int pickDressUpItem(HeadlessHost& host, const DressUpPick& pick) {
    if (int rc = host.runScript("tap @btns" + std::to_string(pick.button) + "\n")) return rc;
    // The hundreds come from the button, the tens from the page and the units from the slot:
    // button 5, page 1, slot 1 gives 4 * 100 + 10 + 1, so cell411. Page and slot must stay below
    // 10 to keep the names distinct.
    const std::string cell = "cell" + std::to_string((pick.button - 1) * 100 + pick.page * 10 + pick.slot);
    // The page is kept across categories: page forward until the slot shows.
    for (int guard = 0; guard < 3; ++guard) {
        Node* n = host.findNode(cell);
        // A cell that does not exist ends the pick with a non-zero code, which callers treat like
        // a failed script.
        if (!n) return 2;
        if (n->isVisible()) break;
        // Three page taps at most, so a slot that stays hidden cannot hang the walk.
        if (int rc = host.runScript("tap @girdbtn1\n")) return rc;
    }
    return host.runScript("tap @" + cell + "\nwait 3\n");
}

int switchToOlderSister(HeadlessHost& host) { return host.runScript("tap @girlSelectiobtn2\nwait 3.1\n"); }

int takePhoto(HeadlessHost& host, const std::function<void()>& whileCapturing, const std::string& button) {
    if (int rc = host.runScript("tap " + button + "\n")) return rc;
    // The default argument is an empty function, and calling one would throw. Running it before
    // the ticks lets a caller look at the screen, or change it, while the capture is pending.
    if (whileCapturing) whileCapturing();
    host.advanceTicks(1);  // the frame is composited and handed to the encoder
    host.advanceTicks(1);  // the host waits for the encoder; the result comes back on this tick
    // 0 says that the tap's script ran, not that a picture was written; a caller checks that
    // through the trace's capture event.
    return 0;
}

int dressAndPhotograph(HeadlessHost& host) {
    for (const DressUpPick& p : dressUpPicks(2))
        if (int rc = pickDressUpItem(host, p)) return rc;
    // The switch has to come between the two loops, as buttons 1–4 belong to the older sister and
    // work after it.
    if (int rc = switchToOlderSister(host)) return rc;
    for (const DressUpPick& p : dressUpPicks(1))
        if (int rc = pickDressUpItem(host, p)) return rc;
    return takePhoto(host);
}

std::vector<std::string> dataProblems(const HeadlessHost& host, size_t from) {
    std::vector<std::string> out;
    const std::vector<TraceEvent> logs = host.trace().find("log");
    // The index counts log events alone, not all trace events; a start past the end gives an empty
    // result.
    for (size_t i = from; i < logs.size(); ++i) {
        const std::string text = logs[i].fieldText("text");
        for (const char* what : {"clip", ".csb", ".json", ".png", ".plist", ".mp3", "not found", "no child", "rest frame"})
            if (text.find(what) != std::string::npos) {
                out.push_back(text);
                // One match is enough: a line with both ".json" and "rest frame" is listed once.
                break;
            }
    }
    return out;
}

double traceTime(const HeadlessHost& host, const std::string& name, const std::string& key,
                 const std::string& value, double after) {
    for (const TraceEvent& e : host.trace().events())
        if (e.name == name && e.time >= after && e.fieldText(key) == value) return e.time;
    // Callers test for a result of at least 0, since an event at time 0 is a valid find.
    return -1;
}

bool waitForOpening(HeadlessHost& host, const std::string& screenClass, const std::string& sound, double since,
                    double limit) {
    const double end = engine().director().time() + limit;
    while (engine().director().time() < end) {
        // The time bound keeps a sound from an earlier visit to the same screen from counting.
        if (engine().director().screenClass() == screenClass && traceTime(host, "sound", "path", sound, since) >= 0)
            return true;
        host.advanceTicks(1);
    }
    return false;
}

bool waitForScreen(HeadlessHost& host, const std::string& screen, double limit) {
    Director& d = engine().director();
    const double end = d.time() + limit;
    // The state is checked before each tick, so a screen that is already ready costs no game time,
    // and a limit of 0 returns false without looking.
    while (d.time() < end) {
        if (d.screenClass() == screen && d.fadeBlackness() == 0 && !d.isSwitching()) return true;
        host.advanceTicks(1);
    }
    return false;
}

bool waitForOverlay(HeadlessHost& host, double limit) {
    const double end = engine().director().time() + limit;
    while (engine().director().time() < end) {
        // A flag that was never stored reads as false, so a screen without an overlay passes at
        // once. Call this after the overlay has had its chance to appear, or it returns too early.
        if (!engine().store().getBool("isOnLoading", false) && !host.findNode("Adloading")) return true;
        host.advanceTicks(1);
    }
    return false;
}

}  // namespace mg
