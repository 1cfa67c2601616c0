// Tailor shop, first half: the scene, the measuring with the tape, drawing the pattern, the four cuts
// and painting the dress.
#include "minigames/tailor_shop/tailor_shop.h"

#include "engine/action/steps.h"

namespace mg {

// Registers the level under its class name and runs the first half of the shop as a chain of
// touches and timed steps. build() binds nodes and timelines and gives the touch pieces their
// callbacks; opening() then turns on the tape, and from there a finished piece plays its clips and
// enables the next one. The path goes through measure() and nextSpot() for three spots,
// patternDrawn(), the scissors button, cut() and dressDrawn(), which hands over to the frill
// button. measurement_ and cuts_ keep the place in that chain. Hints and cuts share one cutting
// timeline, so restCutting() ends a looping hint when a tray tool is picked up or tapped.
static LevelRegistrar<GamePlaySceneTailorShop> reg("GamePlaySceneTailorShop");

namespace {

constexpr const char* kScene = "TailorShop.csb";
constexpr const char* kCutting = "TailorDressCutting.csb";
constexpr const char* kPencil = "sounds/PencilSounds.mp3";
constexpr const char* kScissorLoop = "sounds/scissorloop.mp3";
// Node scales: the pencil grows from 0.67 to 1.0 in the finger, the brush from 0.4 to 0.7. The
// rest values are applied both on release and when the drawing is complete.
constexpr float kPencilRest = 0.67f, kBrushRest = 0.4f, kBrushCarried = 0.7f;
// The looping scissor sound is stopped after this time, so it has to match the clip: a smaller
// value silences the cut early, a larger one lets the sound run past it.
constexpr double kCutLength = 2.6666;                 // seconds of one cutting clip

// The four buttons form one row at y 40, 80 apart: camera 670, home 750, sound 830, next 910. The
// camera starts hidden here and is shown by sew() after the last needle run.
MiniGameLayout tailorShopLayout() {
    MiniGameLayout l = workshopLayout(4);
    l.cameraPosition = {670, 40};
    l.cameraStartsHidden = true;
    l.nextPosition = {910, 40};
    l.homePosition = {750, 40};
    l.soundPosition = {830, 40};
    l.photoDelay = 1;
    l.pageTapClaims = false;
    l.manifest = "levels/TailorShop.json";
    return l;
}

}  // namespace

GamePlaySceneTailorShop::GamePlaySceneTailorShop() : MiniGameScene(tailorShopLayout()) {}

// buildCuttingTable() has to run before the two builders after it, because they look their nodes
// up through inCutting(), which returns null until cuttingBg_ is bound.
bool GamePlaySceneTailorShop::build() {
    measurement_ = cuts_ = stitches_ = 0;
    cameraAllowed = false;
    root = loadSceneRoot(kScene, 0, &scene_);
    if (!root) return true;  // a missing scene file leaves an empty, still playable frame
    buildShop();
    buildCuttingTable();
    buildJoiningAndSewing();
    buildDressUp();
    return true;
}

void GamePlaySceneTailorShop::buildShop() {
    back_ = runTimeline(bindChild(root, kScene, "BackBg"), "TailorShopBackBg.csb");
    playClip(back_, "BackAni", true);
    board_ = runTimeline(bindChild(root, kScene, "BoardPopUp"), "TailorBoardPopUp.csb");

    // Face 0 is left without an idle loop here; measure() plays the measuring clips on it.
    sisters_.bind({bindChild(root, kScene, "Girl1"), bindChild(root, kScene, "Girl2")}, "TailorGirl");
    playClip(sisters_.faces[1], "TailorGirlAni", true);

    tapeHand_ = bindChild(root, kScene, "incheTapHandPointer");
    tapeHint_ = runTimeline(tapeHand_, "TailorinCheTapeHandPointer.csb");
    show(tapeHand_, false);
    playClip(tapeHint_, "HandPointerAni0", true);
    tape_ = bindChild(root, kScene, "inchiestapebtn");
    for (int i = 0; i < 3; ++i) spots_[i] = bindChild(root, kScene, numbered("Dummy", i));

    tapeDrag_.node = tape_;
    tapeDrag_.trail = true;
    tapeDrag_.targets = {spots_.begin(), spots_.end()};
    tapeDrag_.home = kTapeRest;
    tapeDrag_.returnsOnDrop = true;
    // measurement_ is read at the moment of the check, so the same callback serves all three
    // spots: with measurement_ at 1, only spot 1 is accepted.
    tapeDrag_.pickUpSound = kSelectionSound;
    // Only the spot whose turn it is counts; the others leave the tape in the finger.
    tapeDrag_.accepts = [this](int spot) { return spot == measurement_; };
    // The hint clip loops on the scene timeline, so it is ended and the timeline parked on a rest
    // frame before the finger carries the tape.
    tapeDrag_.onPickUp = [this] {
        if (scene_) scene_->stopClip();
        pauseAt(scene_, restFrame("tapePicked"));
        show(tapeHand_, false);
    };
    tapeDrag_.onRelease = [this] { show(tapeHand_, true); };
    tapeDrag_.onHint = [this] { playClip(scene_, "incehetapbtnAni", true); };
    tapeDrag_.onDone = [this](int spot) { measure(spot); };
    addPiece(tapeDrag_);
}

void GamePlaySceneTailorShop::buildCuttingTable() {
    cuttingBg_ = bindChild(root, kScene, "cuttingBg");
    cutting_ = runTimeline(cuttingBg_, kCutting);
    // Node names count from 1 but tool numbers from 0: tool 0 is "cuttingbtn1", while its hint
    // clip is "btnAni0" and its rest frame "tool0".
    for (int i = 0; i < kTools; ++i) tools_[i] = inCutting(numbered("cuttingbtn", i + 1));
    for (int i = 0; i < 3; ++i) drawings_[i] = inCutting(numbered("dressitem", i));
    scissor_ = inCutting("scissor1");

    // Tool 0 draws the pattern on the cloth.
    drawWith(pencil_, 0, 1.0f, kPencilRest);
    // drawWith() leaves onRub and onDone unset, since these two differ between pencil and brush.
    pencil_.onRub = [this] { showHint(false); };
    pencil_.onDone = [this] { patternDrawn(); };
    addPiece(pencil_);

    // Tool 1: the scissors make the first cut.
    scissorsButton_.node = tools_[1];
    scissorsButton_.tapSound = kSelectionSound;
    scissorsButton_.stops = false;
    // Plays clip 0 of the four cuts. The tray scissors stay hidden until the last cut is over, and
    // 3.6666 seconds after the tap (2.6666 + 1.0) the scissors on the cloth take over with cuts_
    // at 1, the number of the next clip.
    scissorsButton_.onDone = [this] {
        restCutting("tool1");
        show(tools_[1], false);
        playClip(cutting_, "Cutting0");
        playEffect(kScissorLoop, true);
        runSteps(this, {
            {kCutLength, [this] { stopAllEffect(); }},
            {1.0, [this] { cuts_ = 1; scaleUpDown(scissor_, 0.3f, 1.1f, 1.0f); scissors_.enabled = true; }},
        });
    };
    addPiece(scissorsButton_);

    // Tool 2 paints the dress while the pattern fades out.
    drawWith(brush_, 2, kBrushCarried, kBrushRest);
    // Each call takes one step off the pattern's opacity and stops at 0, so a pattern at 255 needs
    // 255 calls to vanish; dressDrawn() clears whatever is left.
    brush_.onRub = [this] {
        showHint(false);
        if (Node* pattern = drawings_[0]) pattern->setOpacity(pattern->getOpacity() > 0 ? pattern->getOpacity() - 1 : 0);
    };
    brush_.onDone = [this] { dressDrawn(); };
    addPiece(brush_);

    frillButton_.node = tools_[3];
    frillButton_.tapSound = kSelectionSound;
    frillButton_.stops = false;
    frillButton_.onDone = [this] { addFrill(); };
    addPiece(frillButton_);

    sewButton_.node = tools_[4];
    sewButton_.tapSound = kSelectionSound;
    sewButton_.stops = false;
    sewButton_.onDone = [this] { bringMachine(); };
    addPiece(sewButton_);

    scissors_.node = scissor_;
    scissors_.onDone = [this] { cut(); };
    addPiece(scissors_);
}

// Expects tools_ and drawings_ to be filled already, because it copies the node pointers into the
// target and its callbacks. The tool number must also be a valid index of drawings_, which has
// three entries against five tools.
void GamePlaySceneTailorShop::drawWith(RubTarget& rub, int tool, float carried, float rest) {
    Node* node = tools_[tool];
    rub.tool = node;
    rub.trail = true;
    rub.target = drawings_[tool];  // tool 0 draws "dressitem" 0, tool 2 "dressitem" 2
    rub.layers = {drawings_[tool]};
    rub.rubSound = kPencil;
    rub.pickUpSound = kSelectionSound;
    rub.bindHome();
    rub.onPickUp = [this, tool, node, carried] {
        restCutting(numbered("tool", tool));
        showHint(true);
        scaleOf(node, carried);
    };
    rub.onRelease = [this, node, rest] {
        showHint(false);
        scaleOf(node, rest);
    };
    rub.onHint = [this, tool] { playClip(cutting_, numbered("btnAni", tool), true); };
}

void GamePlaySceneTailorShop::opening() {
    playEffect("sounds/tailorShopstart.mp3");
    after(this, 3.0, [this] {
        playClip(scene_, "incehetapbtnAni", true);
        show(tapeHand_, true);
        tapeDrag_.enabled = true;
    });
}

// --- measuring -------------------------------------------------------------------------------

void GamePlaySceneTailorShop::measure(int spot) {
    // The steps below outlive this reference, but [=] copies the shared_ptr it refers to, so they
    // hold the timeline themselves.
    const std::shared_ptr<Timeline>& girl = sisters_.faces[0];
    const bool board = spot < 2;  // the board shows the first two numbers
    show(tape_, false);
    playClip(girl, numbered("HandScaleAni", spot));
    if (board) playClip(board_, numbered("BoardCome", spot));
    // The delays add up: the measuring clip starts at 0.6666 seconds, the number shows at 2.6666,
    // and the tape returns at 3.6666 together with the move to the next spot.
    runSteps(this, {
        {0.6666, [=, this] { playClip(girl, numbered("Scale", spot)); playEffect("sounds/while-measurement.mp3"); }},
        {2.0, [=, this] { if (board) playClip(board_, numbered("ShowNumber", spot));
                          stopAllEffect(); playClip(girl, numbered("EndScale", spot)); }},
        {1.0, [=, this] { show(tape_, true);
                          if (board) playClip(board_, numbered("BoardOut", spot));
                          nextSpot(spot); }},
    });
}

void GamePlaySceneTailorShop::nextSpot(int spot) {
    if (spot == 2) {  // the third measurement: on to the cutting table
        restartEmitter(kBurst);
        playEffect(kStarsSound);
        runSteps(this, {
            {1.5, [this] { playClip(scene_, "CuttingBgShow"); }},
            {1.0, [this] { playEffect("sounds/pencildrawstr.mp3"); playClip(cutting_, "btnAni0", true);
                           pencil_.enabled = true; }},
        });
        return;
    }
    // The hint slides to the spot whose turn it is now.
    if (tapeHint_) tapeHint_->stopClip();
    playClip(tapeHint_, numbered("HandPointerAni", spot + 1), true);
    show(tapeHand_, true);
    playClip(scene_, "incehetapbtnAni", true);
    // After spot 0 this becomes 1, which makes accepts turn down spot 0 and take spot 1. It is set
    // before the tape is enabled so that no drop is checked against the old spot.
    measurement_ = spot + 1;
    tapeDrag_.enabled = true;
}

// --- the pattern, the cuts and the dress -----------------------------------------------------------

void GamePlaySceneTailorShop::patternDrawn() {
    // Ends what carrying the pencil started: hint, trail, rubbing sound and the enlarged scale.
    // The scissors button follows two seconds later.
    showHint(false);
    stopEmitter(kTrail);
    stopAllEffect();
    scaleOf(tools_[0], kPencilRest);
    runSteps(this, {
        {1.0, [this] { restartEmitter(kBurst); }},
        {1.0, [this] { playEffect("sounds/cutstr.mp3"); playClip(cutting_, "btnAni1", true);
                       scissorsButton_.enabled = true; }},
    });
}

// Runs for the second to fourth cut, with cuts_ naming the clip. The calls play Cutting1, Cutting2
// and Cutting3; the first two raise cuts_ to 2 and 3 and enable the scissors again, while the
// third finds cuts_ at 3 and goes on to the brush. cuts_ therefore never reaches 4.
void GamePlaySceneTailorShop::cut() {
    reSetNode(scissor_);
    playClip(cutting_, numbered("Cutting", cuts_));
    playEffect(kScissorLoop, true);
    runSteps(this, {
        {kCutLength, [this] { stopAllEffect(); }},
        {1.0, [this] {
             if (cuts_ < 3) {
                 ++cuts_;
                 scaleUpDown(scissor_, 0.3f, 1.1f, 1.0f);
                 scissors_.enabled = true;
                 return;
             }
             // The fourth cut: the scissors go back to the tray and the brush comes up.
             show(tools_[1], true);
             restartEmitter(kBurst);
             after(this, 2.0, [this] { playClip(cutting_, "btnAni2", true); brush_.enabled = true; });
         }},
    });
}

void GamePlaySceneTailorShop::dressDrawn() {
    showHint(false);
    stopEmitter(kTrail);
    stopAllEffect();
    // Rubbing lowers the opacity only one step per call, so the pattern may still show through
    // when the dress counts as painted.
    if (drawings_[0]) drawings_[0]->setOpacity(0);
    scaleOf(tools_[2], kBrushRest);
    playEffect("sounds/when-dress-appear.mp3");
    runSteps(this, {
        {1.0, [this] { restartEmitter(kBurst); playEffect(kStarsSound); }},
        {1.0, [this] { playClip(cutting_, "btnAni3", true); frillButton_.enabled = true; }},
    });
}

// --- helpers -----------------------------------------------------------------------------------

void GamePlaySceneTailorShop::restCutting(const std::string& rest) {
    if (cutting_) cutting_->stopClip();
    pauseAt(cutting_, restFrame(rest));
}

// A missing cutting table gives null for every node asked for here; show() and scaleOf() skip such
// nodes.
Node* GamePlaySceneTailorShop::inCutting(const std::string& path) {
    return cuttingBg_ ? bindChild(cuttingBg_, kCutting, path) : nullptr;
}

}  // namespace mg
