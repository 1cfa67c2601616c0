// Spa: sister 1's face treatment, then sister 2's, each tool enabled by the end of the one before.
#include "minigames/spa.h"

#include <map>

#include "engine/action/steps.h"

namespace mg {

// Drives ten tools in a fixed chain, from the mask to the dryer, and ends with the level-up popup.
// Two tables describe the tools, and build() turns their rows into rub or tap pieces that share
// one index. ready() starts a tool's hint and enables it; when the player finishes, rubbed() or
// tapped() runs that tool's timed steps, and the last of them calls ready() for the next tool. The
// first six tools animate on scene_ and the other four on panel_, so tools of one stage share a
// timeline and replace each other's clips.
static LevelRegistrar<GamePlaySceneSpa> reg("GamePlaySceneSpa");

namespace {

using S = GamePlaySceneSpa;

MiniGameLayout spaLayout() {
    MiniGameLayout l = workshopLayout(7);
    l.camera = false;
    l.nextPosition = {200, 550};
    l.homePosition = {40, 550};
    l.soundPosition = {120, 550};
    l.manifest = "levels/Spa.json";
    return l;
}

constexpr int kStarBurst = 0;   // emitter "particles/endScene.plist"
constexpr int kTrail = 2;       // emitter "particles/moveParticle.plist"
const char* const kSelection = "sounds/selection.mp3";
constexpr const char* kRubbing = "sounds/rubbingsound.mp3";
const char* const kCutter = "sounds/Nailscutter.mp3";
const char* const kStars = "sounds/star-particles-3.mp3";
const char* const kFace = "MainBone/BodyBone/FaceBone/";

// Where the hint hand points for the ear and for the hair.
constexpr Vec2 kEarSpot{336.84f, 319.96f};
constexpr Vec2 kHairSpot{305.34f, 490.54f};

// One tool: its child ("btn" + i in the scene, "spabtn" + i in the panel) and the rest frame its
// timeline pauses on at the tap or the pick-up.
struct ToolRow {
    const char* child;
    int index;          // i; names the hint clip ("btnAni" + i or "itemAni" + i)
    // Decides where the tool lives: its node is looked up in the panel, its clips run on panel_
    // and its hint is named "itemAni" instead of "btnAni".
    bool stageTwo;
    bool rub;
    const char* rest;   // rest-frame name in the manifest
};

// Rows are read by Tool value, so their order must match the enum. The index field starts over in
// the panel: the seventh row is "spabtn0" with index 0, not 6.
constexpr ToolRow kTools[S::kToolCount] = {
    {"btn0", 0, false, true, "mask"},     {"btn1", 1, false, false, "shower"},
    {"btn2", 2, false, true, "towel"},    {"btn3", 3, false, true, "cream"},
    {"btn4", 4, false, false, "steam"},   {"btn5", 5, false, false, "plucker"},
    {"spabtn0", 0, true, false, "pimple"}, {"spabtn1", 1, true, true, "ear"},
    {"spabtn2", 2, true, true, "gel"},     {"spabtn3", 3, true, false, "dryer"},
};

// How a rub tool changes its face part: a step per counted move until the opacity read reaches
// doneAt, then the end value.
struct RubRow {
    S::Tool tool;
    int step, doneAt, endValue;
    const char* sound;
};

// The sign of step must fit doneAt: rising rows stop at 240, falling rows at 20. A layer at 255
// stepped by -1 needs 235 counted moves to read 20, and is then set straight to 0. A rising layer
// that starts at 0 needs 240 moves and then jumps to 255.
constexpr RubRow kRubs[] = {
    {S::Mask, +1, 240, 255, kRubbing},
    {S::Towel, -1, 20, 0, "sounds/towelrub.mp3"},
    {S::Cream, +1, 240, 255, kRubbing},
    {S::EarCleaner, -1, 20, 0, kRubbing},
    {S::HairGel, +1, 240, 255, kRubbing},
};

// The clip a tap tool plays on its timeline.
const char* tapClip(S::Tool t) {
    switch (t) {
        case S::Shower: return "ShowerWorking";
        case S::Steam: return "SteamGiven";
        case S::Plucker: return "PulkerWorking";
        case S::Pimple: return "PimpleRemove";
        case S::Dryer: return "DryerWorking";
        default: return "";
    }
}

}  // namespace

GamePlaySceneSpa::GamePlaySceneSpa() : MiniGameScene(spaLayout()) {}

bool GamePlaySceneSpa::build() {
    root = loadSceneRoot("Spa.csb", 0, &scene_);
    if (!root) return true;  // a missing scene file leaves an empty, still playable frame

    back_ = runTimeline(bindChild(root, "Spa.csb", "BackBg"), "SpaBackBg.csb");
    playClip(back_, "CurtinAni", true);

    sisters_.bind({bindChild(root, "Spa.csb", "Girl1"), bindChild(root, "Spa.csb", "Girl2")}, "SpaGirl");
    // Index 0 is the first sister and index 1 the second, following the order given to bind(). The
    // face nodes below are looked up through this list, so bind() has to come first.
    const auto& girls = sisters_.girls;

    const std::string face = kFace;
    mask0_ = bindChild(girls[0], "SpaGirl1.csb", face + "mask0");
    mask1_ = bindChild(girls[0], "SpaGirl1.csb", face + "mask1");
    // Node names count from 1 and the arrays from 0, so extraHairs_[0] is "extrahairs1" and
    // stars_[1] is "star2".
    for (int k = 0; k < 2; ++k) {
        extraHairs_[k] = bindChild(girls[0], "SpaGirl1.csb", face + "EyeBrowBone/extrahairs" + std::to_string(k + 1));
        stars_[k] = bindChild(girls[0], "SpaGirl1.csb", face + "star" + std::to_string(k + 1));
    }
    for (int k = 0; k < 3; ++k)
        pimples_[k] = bindChild(girls[1], "SpaGirl2.csb", face + "pimple" + std::to_string(k + 1));
    hairGel_ = bindChild(girls[1], "SpaGirl2.csb", face + "hairBone/hairjel");

    // These nodes serve as the boxes a rub must overlap: "dummy" for the mask, towel and cream,
    // "dummy1" for the hair gel. The ear has its own box in the panel.
    Node* dummy = bindChild(root, "Spa.csb", "dummy");
    Node* dummy1 = bindChild(root, "Spa.csb", "dummy1");
    panelNode_ = bindChild(root, "Spa.csb", "SpaBg2");
    panel_ = runTimeline(panelNode_, "SpaGirl2Bg.csb");
    Node* ear = bindChild(panelNode_, "SpaGirl2Bg.csb", "Dummy");
    dust_ = bindChild(panelNode_, "SpaGirl2Bg.csb", "blackBg/dust1");

    // Copies the table into per-tool arrays. For t = 7 the row is "spabtn1" with stageTwo set, so
    // its node comes from the panel and not from the root.
    for (int t = 0; t < kToolCount; ++t) {
        const ToolRow& row = kTools[t];
        tools_[t] = row.stageTwo ? bindChild(panelNode_, "SpaGirl2Bg.csb", row.child)
                                 : bindChild(root, "Spa.csb", row.child);
        restFrames_[t] = restFrame(row.rest);
        isRub_[t] = row.rub;
    }

    // What each rub tool steps (the first is read), and the box it must overlap.
    struct RubParts {
        std::vector<Node*> layers;
        Node* target;
    };
    // The node pointers are copied into the map, so it must be built after the binding above. The
    // cream lists both stars: they step together, but the first one's opacity decides when the rub
    // is done.
    const std::map<Tool, RubParts> rubParts = {
        {Mask, {{mask0_}, dummy}},
        {Towel, {{mask1_}, dummy}},
        {Cream, {{stars_[0], stars_[1]}, dummy}},
        {EarCleaner, {{dust_}, ear}},
        {HairGel, {{hairGel_}, dummy1}},
    };
    for (const RubRow& r : kRubs) {
        RubTarget& p = rubs_[r.tool];
        const Tool t = r.tool;
        p.tool = tools_[t];
        p.bindHome();
        // at() throws when a tool has no entry, so a new row in kRubs needs a matching one in
        // rubParts.
        p.layers = rubParts.at(t).layers;
        p.target = rubParts.at(t).target;
        p.step = r.step;
        p.doneAt = r.doneAt;
        p.endValue = r.endValue;
        p.rubSound = r.sound;
        p.pickUpSound = kTools[t].stageTwo ? "" : kSelection;  // stage two picks up silently
        p.trail = true;
        // Picking the tool up ends its looping hint and shows the hand at the place to rub. The
        // hand goes away again when rubbing starts or the tool is let go.
        p.onPickUp = [this, t] {
            rest(t);
            showHint(true);
        };
        p.onRub = [this] { showHint(false); };
        p.onRelease = [this] { showHint(false); };
        // Restarts the looping hint that the pick-up stopped, so an unfinished tool draws
        // attention again.
        p.onHint = [this, t] { hintClip(t); };
        p.onDone = [this, t] { rubbed(t); };
    }
    for (int t = 0; t < kToolCount; ++t) {
        if (isRub_[t]) continue;
        TapTarget& p = taps_[t];
        p.node = tools_[t];
        p.tapSound = kTools[t].stageTwo ? "" : kSelection;
        p.stops = false;  // a tap tool lets the touch go on to the tools after it
        const Tool tool = static_cast<Tool>(t);
        p.onDone = [this, tool] { tapped(tool); };
    }
    // Adds one piece per tool in table order, taken from the array that matches its kind. The
    // other array's slot at that index stays unregistered.
    for (int t = 0; t < kToolCount; ++t) {
        if (isRub_[t])
            addPiece(rubs_[t]);
        else
            addPiece(taps_[t]);
    }
    return true;
}

// The idle animation starts at once, while the mask waits three seconds and becomes usable
// together with its voice line.
void GamePlaySceneSpa::opening() {
    after(this, 3.0, [this] {
        playEffect("sounds/maskrubbingstr.mp3");
        ready(Mask);
    });
    idleCycle();
}

// Changes the clip on both faces every four seconds, a round of 16 s. The empty last step gives
// "DressUpAni3" its own four seconds; without it the round would restart and replace that clip
// immediately.
void GamePlaySceneSpa::idleCycle() {
    const auto both = [this](const char* clip) {
        return [this, clip] {
            for (const auto& f : sisters_.faces) playClip(f, clip);
        };
    };
    runAction(repeatForever(stepsAction({
        {0.0, both("DressUpAni0")},
        {4.0, both("DressUpAni1")},
        {4.0, both("DressUpAni2")},
        {4.0, both("DressUpAni3")},
        {4.0, {}},
    })));
}

// --- tools -----------------------------------------------------------------------------------

bool GamePlaySceneSpa::toolEnabled(Tool t) const { return isRub_[t] ? rubs_[t].enabled : taps_[t].enabled; }

// A tap tool cannot be dragged, so the answer for it is false without looking at its unused rub
// slot.
bool GamePlaySceneSpa::toolDragging(Tool t) const { return isRub_[t] && rubs_[t].dragging(); }

int GamePlaySceneSpa::rubCount(Tool t) const { return isRub_[t] ? rubs_[t].count : 0; }

// Reports the clip of the timeline the tool uses, not of the tool alone: Mask and Shower share
// scene_ and give the same answer. A missing or stopped timeline gives an empty string.
std::string GamePlaySceneSpa::toolClip(Tool t) const {
    const auto& tl = timelineOf(t);
    return tl && tl->isPlaying() ? tl->currentClip() : "";
}

const std::shared_ptr<Timeline>& GamePlaySceneSpa::timelineOf(Tool t) const {
    return kTools[t].stageTwo ? panel_ : scene_;
}

// Ends a running loop before holding the tool's rest frame, so that a following clip starts from a
// known pose.
void GamePlaySceneSpa::rest(Tool t) {
    if (const auto& tl = timelineOf(t)) tl->stopClip();
    pauseAt(timelineOf(t), restFrames_[t]);
}

// The stage picks both the timeline and the name: Steam loops "btnAni4" on scene_, EarCleaner
// loops "itemAni1" on panel_.
void GamePlaySceneSpa::hintClip(Tool t) {
    const ToolRow& row = kTools[t];
    playClip(timelineOf(t), (row.stageTwo ? "itemAni" : "btnAni") + std::to_string(row.index), true);
}

// Hint and touch are switched on together. The hint replaces whatever clip the shared timeline is
// playing, so callers wait for the previous tool's clip first.
void GamePlaySceneSpa::ready(Tool t) {
    hintClip(t);
    if (isRub_[t])
        rubs_[t].enabled = true;
    else
        taps_[t].enabled = true;
}

void GamePlaySceneSpa::burst() { restartEmitter(kStarBurst); }

// A missing node is skipped, so a treatment with an absent layer still runs through its steps.
void GamePlaySceneSpa::fadeNode(Node* n, double seconds, bool in) {
    if (n) n->runAction(in ? fadeIn(seconds) : fadeOut(seconds));
}

void GamePlaySceneSpa::tapped(Tool t) {
    rest(t);
    playClip(timelineOf(t), tapClip(t));
    switch (t) {
        // The mask fades out while mask1_, the layer the towel will rub away, fades in. Both fades
        // last 3 s, the same as the wait before the looping shower sound is stopped. The towel is
        // ready about 4.8 s after the tap.
        case Shower:
            runSteps(this, {
                {0.3333, [this] { playEffect("sounds/showerrun.mp3", true); fadeNode(mask0_, 3, false);
                                  fadeNode(mask1_, 3, true); }},
                {3.0, [this] { stopAllEffect(); playEffect("sounds/showerEnd.mp3"); burst(); }},
                {1.5, [this] { ready(Towel); }},
            });
            break;
        case Steam:
            runSteps(this, {
                {0.3333, {}},
                {3.0, [this] { stopAllEffect(); burst(); }},
                {1.5, [this] { ready(Plucker); }},
            });
            break;
        // The hairs vanish at 0.5 s and 1.5 s, in time with the cutter sound. "RemoveItem" plays
        // at 5.0 s as the last clip of the first stage, and the pimple tool in the panel is ready
        // at 7.0 s.
        case Plucker:
            runSteps(this, {
                {0.5, [this] { playEffect(kCutter); if (extraHairs_[0]) extraHairs_[0]->setVisible(false); }},
                {1.0, [this] { playEffect(kCutter); if (extraHairs_[1]) extraHairs_[1]->setVisible(false); }},
                {1.5, [this] { burst(); }},
                {2.0, [this] { playClip(scene_, "RemoveItem"); }},
                {2.0, [this] { playEffect("sounds/pimpleremovestr.mp3"); ready(Pimple); }},
            });
            break;
        // Three fades of 0.5 s start 0.5 s apart, so one ends as the next begins. The ear picture
        // then gets one second to come in before ready(), whose hint runs on the same panel_
        // timeline. The hand is moved first because the pick-up shows it wherever it stands.
        case Pimple:
            runSteps(this, {
                {0.6666, [this] { playEffect(kCutter); fadeNode(pimples_[0], 0.5, false); }},
                {0.5, [this] { playEffect(kCutter); fadeNode(pimples_[1], 0.5, false); }},
                {0.5, [this] { playEffect(kCutter); fadeNode(pimples_[2], 0.5, false); }},
                {1.5, [this] { burst(); }},
                {1.0, [this] { playClip(panel_, "EarCleaningBgCome"); }},
                {1.0, [this] { playEffect("sounds/girlearsstr.mp3"); if (handPointer) handPointer->setPosition(kEarSpot);
                               ready(EarCleaner); }},
            });
            break;
        // The gel that the rub brought to full opacity fades out over the 3 s of the looping dryer
        // sound. The popup follows 5.0 s after the tap.
        case Dryer:
            runSteps(this, {
                {0.5, [this] { playEffect("sounds/dryer.mp3", true); fadeNode(hairGel_, 3, false); }},
                {3.0, [this] { stopAllEffect(); burst(); }},
                {1.5, [this] { showLevelUp(); }},
            });
            break;
        default:
            break;
    }
}

// Runs when a rub has reached its end value. The hint, the trail and the rubbing sound belong to
// the drag and are ended here before the tool's own steps start.
void GamePlaySceneSpa::rubbed(Tool t) {
    showHint(false);
    stopEmitter(kTrail);
    stopAllEffect();
    switch (t) {
        case Mask:
            runSteps(this, {
                {0.5, [this] { burst(); playEffect(kStars); }},
                {1.0, [this] { ready(Shower); }},
            });
            break;
        case Towel:
            runSteps(this, {
                {0.5, [this] { burst(); }},
                {1.0, [this] { ready(Cream); }},
            });
            break;
        // The stars begin a two-second fade at the moment the steam is enabled, so the player may
        // tap it while they are still disappearing.
        case Cream:
            runSteps(this, {
                {0.5, [this] { burst(); playEffect(kStars); }},
                {1.0, [this] { fadeNode(stars_[0], 2, false); fadeNode(stars_[1], 2, false); ready(Steam); }},
            });
            break;
        // The ear picture leaves one second before the hair gel is ready, as both clips use
        // panel_. The hand moves from the ear to the hair in the same step.
        case EarCleaner:
            runSteps(this, {
                {0.5, [this] { burst(); }},
                {1.0, [this] { playClip(panel_, "EarCleaningBgRemove"); }},
                {1.0, [this] { playEffect("sounds/maskrubbingstr.mp3"); if (handPointer) handPointer->setPosition(kHairSpot);
                               ready(HairGel); }},
            });
            break;
        case HairGel:
            runSteps(this, {
                {0.5, [this] { burst(); }},
                {1.0, [this] { ready(Dryer); }},
            });
            break;
        default:
            break;
    }
}

}  // namespace mg
