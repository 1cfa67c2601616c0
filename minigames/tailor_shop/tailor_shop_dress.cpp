// Tailor shop, second half: the frill, joining the three dress parts, sewing on the machine, the
// dress-up grid of three categories and done.
#include <cstdlib>

#include "engine/action/steps.h"
#include "engine/app/director.h"
#include "minigames/tailor_shop/tailor_shop.h"

namespace mg {

namespace {

// Carries the dress from the frill to the level-up popup, again as a chain in which a finished
// step enables the next piece. addFrill() brings in the three parts, partJoined() unlocks them one
// after another, and bringMachine() leads to sew(), which runs twice, counted by stitches_. The
// end of the second run opens the dress-up picker and the camera, and finish() closes the picker
// and shows the popup. The builders only wire this up, and they need the cutting table to be bound
// first. Parts, machine and panel all hang below that table, and its timeline plays their
// entrances and exits.
constexpr const char* kCutting = "TailorDressCutting.csb";
constexpr const char* kSwing = "TailorShopSwing.csb";
constexpr const char* kDressUp = "TailorShopDressUp.csb";
constexpr float kOverskirtRest = 0.62f;     // part 2 waits small in the tray
// Nothing here waits for the swing clip itself to end; this time alone decides when the needle and
// the looping machine sound stop.
constexpr double kRunLength = 5.3333;       // seconds of one needle run

// The dress-up categories: folder, the target on the table, its star emitter.
const char* const kFolders[GamePlaySceneTailorShop::kCategories] = {
    "TailorDressUp/Appleditem1/", "TailorDressUp/Appleditem2/", "TailorDressUp/Appleditem3/"};
constexpr float kBroochFlight = 0.3f;       // category 1 flies and lands small
const Vec2 kSlots[] = {{84.4f, 319.83f}, {84.4f, 200.0f}, {84.4f, 88.0f}};

}  // namespace

void GamePlaySceneTailorShop::buildJoiningAndSewing() {
    for (int k = 0; k < kParts; ++k) {
        parts_[k] = inCutting(numbered("dresspart", k));
        outlines_[k] = inCutting(numbered("dressshadowpart", k));
        // A reference to the member, not a copy, so the callbacks set below stay with the piece.
        // They capture k by value because they run long after the loop.
        DragTarget& drag = partDrags_[k];
        drag.node = parts_[k];
        drag.trail = true;
        drag.targets = {outlines_[k]};
        // The outline shows where the part belongs only while it is carried. Part 2 also grows
        // from 0.62 to full size in the finger and shrinks back on release.
        drag.onPickUp = [this, k] {
            restCutting(numbered("part", k));
            show(outlines_[k], true);
            if (k == 2) scaleOf(parts_[k], 1.0f);
        };
        drag.onRelease = [this, k] {
            show(outlines_[k], false);
            if (k == 2) scaleOf(parts_[k], kOverskirtRest);
        };
        drag.onHint = [this, k] { playClip(cutting_, numbered("DressPartAni", k), true); };
        drag.onDone = [this, k](int) { partJoined(k); };
        addPiece(drag);
    }

    // Two nested timelines drive the machine: swing_ plays one clip per run, while needle_ loops
    // on the needle bar inside it. The bar is also what the player taps.
    Node* swing = inCutting("SwingBg");
    swing_ = runTimeline(swing, kSwing);
    needleBar_ = swing ? bindChild(swing, kSwing, "NeedleBg") : nullptr;
    needle_ = runTimeline(needleBar_, "TailorMachineNeedle.csb");
    needleTap_.node = needleBar_;
    needleTap_.onDone = [this] { sew(); };
    addPiece(needleTap_);
}

void GamePlaySceneTailorShop::buildDressUp() {
    Node* panel = inCutting("DressUpBg");
    dressUp_ = runTimeline(panel, kDressUp);
    auto inPanel = [&](const std::string& path) { return panel ? bindChild(panel, kDressUp, path) : nullptr; };
    if (panel) bindGrid(panel, kDressUp, "grid");
    doneButton_ = inPanel("donebtn");

    done_.node = doneButton_;
    done_.needsVisible = true;
    done_.claims = false;
    done_.onDone = [this] { finish(); };
    addPiece(done_);

    picker_.characters = {cuttingBg_};
    // Folders and stars count from 1, categories from 0: category 1 uses "Dressitem1", folder
    // "TailorDressUp/Appleditem2/" and "Star2".
    for (int c = 0; c < kCategories; ++c) {
        SkinCategory category;
        category.skinPath = numbered("Dressitem", c);
        inCutting(category.skinPath);  // checked against the manifest
        category.picture = std::string(kFolders[c]) + "{n}.png";
        category.icon = std::string(kFolders[c]) + "Small/{n}.png";
        category.burst = c;
        if (c == 1) category.flightScale = kBroochFlight;
        picker_.table.push_back(category);
        picker_.categoryButtons.push_back(inPanel(numbered("btn", c)));
        auto* star = dynamic_cast<ParticleEmitter*>(inPanel(numbered("Star", c + 1)));
        if (star) star->stopSystem();
        // Pushed even when the cast gave null, because category.burst and decorated() use the
        // category number as an index; skipping a missing star would shift the later ones.
        picker_.bursts.push_back(star);
    }
    picker_.slots = {std::begin(kSlots), std::end(kSlots)};
    picker_.pages = 2;
    picker_.openSound = kSelectionSound;
    picker_.openClaims = false;
    picker_.keepPage = true;
    picker_.busyWhileFlying = false;
    // Opening a category is enough to bring up the done button; no item has to be put on the
    // dress.
    picker_.onOpen = [this](int) {
        show(doneButton_, true);
        done_.enabled = true;
    };
    picker_.onDone = [this](int category, int) { decorated(category); };
    addPiece(picker_);
    // Comes last, once the table, buttons, bursts and slots are filled in.
    picker_.build();
}

// --- the frill and the parts -------------------------------------------------------------------

void GamePlaySceneTailorShop::addFrill() {
    // The steps fall at 0.5, 1.0, 2.0 and 3.0 seconds. The parts' homes are taken in the last one,
    // a second after their entrance clip starts; homes taken at build time would miss that
    // movement.
    restCutting("tool3");
    playClip(cutting_, "FrillMoveonDress");
    runSteps(this, {
        {0.5, [this] { playEffect("sounds/dragitemtobasket.mp3"); }},
        {0.5, [this] { restartEmitter(kBurst); playEffect(kStarsSound); }},
        {1.0, [this] { playClip(cutting_, "DressPartGirdCome"); }},
        {1.0, [this] { playEffect("sounds/whenpiecesjoinedstr.mp3");
                       for (DragTarget& d : partDrags_) d.bindHome();  // where the parts arrived
                       playClip(cutting_, "DressPartAni0", true); partDrags_[0].enabled = true; }},
    });
}

// The dragged part is hidden and its outline, made fully opaque, stands in for it on the dress.
// Part 0 enables part 1 after a second and part 1 enables part 2; part 2 equals kParts - 1, so it
// clears the grid instead and enables the sewing tool three seconds later.
void GamePlaySceneTailorShop::partJoined(int part) {
    show(parts_[part], false);
    if (outlines_[part]) outlines_[part]->setOpacity(255);
    playEffect("sounds/buttonapply.mp3");
    if (part < kParts - 1) {
        after(this, 1.0, [this, part] {
            playClip(cutting_, numbered("DressPartAni", part + 1), true);
            partDrags_[part + 1].enabled = true;
        });
        return;
    }
    runSteps(this, {
        {1.0, [this] { playClip(cutting_, "DressPartGirdRemove"); }},
        {1.0, [this] { restartEmitter(kBurst); }},
        {1.0, [this] { playClip(cutting_, "btnAni4", true); sewButton_.enabled = true; }},
    });
}

// --- sewing ------------------------------------------------------------------------------------

void GamePlaySceneTailorShop::bringMachine() {
    restCutting("tool4");
    playClip(cutting_, "SwingbgCome");
    after(this, 2.5, [this] {
        playEffect("sounds/whilestitchingdowith-machinestr.mp3");
        if (handPointer) handPointer->setPosition(kNeedleHint);
        showHint(true);
        needleTap_.enabled = true;
    });
}

// Called once per tap on the needle. The first tap plays NeedleWorking0, raises stitches_ to 1 and
// enables the needle again; the second plays NeedleWorking1, leaves stitches_ at 1 and goes on to
// the dress-up.
void GamePlaySceneTailorShop::sew() {
    showHint(false);
    // Moved while the hint is hidden, so it reappears at the second run's place.
    if (handPointer) handPointer->setPosition(kNeedleHintAfter);
    playClip(swing_, numbered("NeedleWorking", stitches_));
    playClip(needle_, "NeedleAni", true);
    playEffect("sounds/sewingmachinerun.mp3", true);
    after(this, kRunLength, [this] {
        // The needle clip loops and would not end by itself.
        if (needle_) needle_->stopClip();
        pauseAt(needle_, restFrame("needleRest"));
        playClip(needle_, "Empty");
        stopAllEffect();
        if (stitches_ < 1) {
            ++stitches_;
            showHint(true);
            needleTap_.enabled = true;
            return;
        }
        restartEmitter(kBurst);
        playEffect("sounds/when-done-stitching.mp3");
        runSteps(this, {
            {1.0, [this] { playClip(cutting_, "SwingBgRemove"); }},
            {1.5, [this] {
                 playClip(dressUp_, "ButtonAni0", true);
                 picker_.enableCategories(0, kCategories - 1);
                 picker_.enabled = true;
                 // The camera works from here on, so the player gets to see it.
                 cameraAllowed = true;
                 show(cameraButton, true);
             }},
        });
    });
}

// --- dress-up and done ---------------------------------------------------------------------------

void GamePlaySceneTailorShop::decorated(int category) {
    playEffect("sounds/TailorDressUp/" + std::to_string(engine().director().random().uniformInt(0, 1)) + ".mp3");
    // Only categories 0 and 1 go on to the timer that stops their star after two seconds.
    if (category == 2) {
        show(tools_[3], false);  // the new frill takes the first one's place on the hem
        return;
    }
    ParticleEmitter* star = picker_.bursts[static_cast<size_t>(category)];
    after(this, 2.0, [star] { if (star) star->stopSystem(); });
}

void GamePlaySceneTailorShop::finish() {
    // Takes back what sew() and onOpen turned on, so that nothing more can be picked during the
    // five seconds (1.0 + 4.0) before the popup.
    gridFunOut();
    show(doneButton_, false);
    playClip(dressUp_, "ButtonOut");
    picker_.enableCategories(0, kCategories - 1, false);
    picker_.enabled = false;
    runSteps(this, {
        {1.0, [this] { restartEmitter(kBurst); playEffect(kStarsSound); }},
        {4.0, [this] { showLevelUp(); }},
    });
}

}  // namespace mg
