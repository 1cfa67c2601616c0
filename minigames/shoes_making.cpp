// Shoe making: decoration, shine and ribbon on the workbench, shopping into the trolley, the payment.
#include "minigames/shoes_making.h"

#include <cstdlib>
#include <initializer_list>

#include "engine/action/steps.h"
#include "engine/app/director.h"

namespace mg {

// Runs a one-way chain of player steps: a piece's callback plays a clip and, after a timed delay,
// enables the piece that follows. The three build helpers wire the pieces, and opening() starts
// the chain by enabling the picker's categories. Three timelines carry the stages: decoration_ for
// the workbench, scene_ for the shelf and the stage changes, payment_ for the counter. The hint
// hand is shared, so a step that needs it elsewhere moves it first. Delays in a step list count
// from the step before, so changing one shifts those after it.
static LevelRegistrar<GamePlaySceneShoesMaking> reg("GamePlaySceneShoesMaking");

namespace {

using S = GamePlaySceneShoesMaking;

constexpr const char* kScene = "ShoesMaking.csb";
constexpr const char* kGirl = "ShoesMakingGirl.csb";
constexpr const char* kDecoration = "ShoesMakingDressUp.csb";
constexpr const char* kPayment = "ShoesMakingPayment.csb";

constexpr int kBurst = 0;  // emitter "particles/endScene.plist"

// Grid slots inside the panel, top to bottom.
const Vec2 kSlotPositions[S::kSlots] = {{84.4f, 319.83f}, {84.4f, 200}, {84.4f, 88}};
// Where the hint hand points at the trolley and at the keypad (scene space).
const Vec2 kTrolleyHand{593.03f, 383.58f};
const Vec2 kKeypadHand{184.09f, 385.54f};
// Where a copy lands in the trolley (the trolley bone's space).
const Vec2 kInTrolley{216.32f, -17.9f};

MiniGameLayout shoesLayout() {
    MiniGameLayout l = workshopLayout(6);
    l.cameraPosition = {290, 550};
    l.nextPosition = {210, 550};
    l.homePosition = {40, 550};
    l.soundPosition = {110, 550};
    l.photoDelay = 1;
    l.pageTapClaims = false;  // paging the grid leaves the touch unclaimed
    l.manifest = "levels/ShoesMaking.json";
    return l;
}

// Joins stem and number with no separator, so n("item", 2) gives "item2"; the node, clip and
// rest-frame names in the scene data must follow that pattern.
std::string n(const char* stem, int i) { return stem + std::to_string(i); }

}  // namespace

GamePlaySceneShoesMaking::GamePlaySceneShoesMaking() : MiniGameScene(shoesLayout()) {}

// Pieces are registered while still unbound, and the helpers then set nodes and callbacks on the
// same members. With no root the function leaves before that, so no piece is registered and the
// timelines stay null.
bool GamePlaySceneShoesMaking::build() {
    root = loadSceneRoot(kScene, 0, &scene_);
    if (!root) return true;  // a missing scene file leaves an empty, still playable frame

    // The girl gets two timelines from the same file so that the breathing loop and the main loop
    // can run side by side; one timeline would have to give up the first clip for the second.
    Node* girl = bindChild(root, kScene, "Girl");
    girlBreath_ = runTimeline(girl, kGirl);
    girlMain_ = runTimeline(girl, kGirl);
    playClip(girlBreath_, "Breath", true);
    playClip(girlMain_, "MainAni", true);
    // LoadButton runs the hand's timeline; the drags need its box before that.
    hand_ = bindChild(root, kScene, "HandPointer");

    // Touches are offered in this order: done, the grid, shine, ribbon, the five things, the payment.
    for (Piece* piece : std::initializer_list<Piece*>{&done_, &decor_, &shineButton_, &ribbonButton_, &ribbon_})
        addPiece(*piece);
    for (DragTarget& item : shopping_) addPiece(item);
    for (TapTarget* step : {&scanner_, &card_, &keypad_}) addPiece(*step);

    buildDecoration();
    buildShopping(girl);
    buildPayment();
    return true;
}

// --- decoration ------------------------------------------------------------------------------

void GamePlaySceneShoesMaking::buildDecoration() {
    dressUpBg_ = bindChild(root, kScene, "DressUpBg");
    decoration_ = runTimeline(dressUpBg_, kDecoration);
    bindGrid(dressUpBg_, kDecoration, "grid");
    currentCategory = 0;
    currentPage = 0;
    // The camera stays off until opening() turns it on together with the categories, and
    // finishDecoration() turns it off again, so it works just while the shoes are being decorated.
    cameraAllowed = false;

    doneButton_ = bindChild<Sprite>(dressUpBg_, kDecoration, "donebtn");
    done_.node = doneButton_;
    done_.needsVisible = true;
    done_.onDone = [this] { finishDecoration(); };

    // Category c dresses "item" + c of the panel; its pictures are in folder c + 1.
    decor_.characters = {dressUpBg_};
    decor_.bursts = {bindChild<ParticleEmitter>(dressUpBg_, kDecoration, "Star1")};
    // The skin names count from 0 while folders and buttons count from 1: c = 0 pairs "item0" with
    // "Appleditem1" and "btn1", and c = 3 pairs "item3" with "Appleditem4" and "btn4". Changing
    // one offset alone would dress the wrong part.
    for (int c = 0; c < kCategories; ++c) {
        const std::string folder = "ShoesMaking/Appleditem" + std::to_string(c + 1) + "/";
        SkinCategory category;
        category.skinPath = n("item", c);
        category.picture = folder + "{n}.png";
        category.icon = folder + "Small/{n}.png";
        category.burst = 0;
        decor_.table.push_back(category);
        decor_.categoryButtons.push_back(bindChild(dressUpBg_, kDecoration, n("btn", c + 1)));
        bindChild(dressUpBg_, kDecoration, category.skinPath);
    }
    decor_.slots.assign(std::begin(kSlotPositions), std::end(kSlotPositions));
    decor_.pages = kPages;
    decor_.openSound = "sounds/selection.mp3";
    decor_.openClaims = false;
    decor_.busyWhileFlying = false;
    decor_.enabled = true;  // it answers only enabled categories and an open grid
    decor_.onDone = [this](int, int) { decorated(); };
    decor_.build();
    firstApply_ = true;

    shineButton_.node = bindChild(dressUpBg_, kDecoration, "shoesbtn0");
    shineButton_.tapSound = "sounds/selection.mp3";
    shineButton_.onDone = [this] { shine(); };
    ribbonButton_.node = bindChild(dressUpBg_, kDecoration, "shoesbtn1");
    ribbonButton_.tapSound = "sounds/selection.mp3";
    ribbonButton_.onDone = [this] { startRibbon(); };
    ribbon_.node = bindChild(dressUpBg_, kDecoration, "Ribbon");
    ribbon_.onDone = [this] { tieRibbon(); };
    // Starting at -1 makes the first tap count to 0, which is also the number of the first clip,
    // "RibbonApply0".
    ribbonCounter_ = -1;
}

// The categories open after three seconds, so the start sound gets a head start before the grid
// can be used.
void GamePlaySceneShoesMaking::opening() {
    playEffect("sounds/ShoesMakingstart.mp3");
    after(this, 3.0, [this] {
        playClip(decoration_, "ButtonAni", true);
        decor_.enableCategories(0, kCategories - 1);
        cameraAllowed = true;
    });
}

// Runs for each applied decoration. The sounds play each time, but the part that shows Done runs
// once, guarded by firstApply_; without the guard, a later decoration would bring the button back.
void GamePlaySceneShoesMaking::decorated() {
    playEffect("sounds/shoesdecorationapply.mp3");
    playEffect("sounds/DressUp/" + std::to_string(engine().director().random().uniformInt(0, 5)) + ".mp3");
    // Done comes with the first decoration only; once used it stays away.
    if (!firstApply_) return;
    firstApply_ = false;
    if (doneButton_) doneButton_->setVisible(true);
    done_.enabled = true;
}

// Closes the grid and the camera before the workbench moves on. The shine button becomes usable 3
// s after Done (1.0 + 2.0), when its looping hint clip starts.
void GamePlaySceneShoesMaking::finishDecoration() {
    if (doneButton_) doneButton_->setVisible(false);
    if (cameraButton) cameraButton->setVisible(false);
    gridFunOut();
    cameraAllowed = false;
    playClip(decoration_, "ButtonGridOut");
    runSteps(this, {
        {1.0, [this] { restartEmitter(kBurst); playEffect("sounds/when-texture-done.mp3"); }},
        {2.0, [this] { playEffect("sounds/when-apply-shine.mp3"); playClip(decoration_, "shoesbtnAni0", true);
                       shineButton_.enabled = true; }},
    });
}

// The spray sound loops, so the second step has to stop it. It runs from 0.5 s to 4.0 s, and the
// ribbon button follows at 5.0 s. stopAllEffect() ends other playing effects too, so it comes
// before the star sound.
void GamePlaySceneShoesMaking::shine() {
    playFromRest(decoration_, restFrame("shine"), "ShinerWorking");
    runSteps(this, {
        {0.5, [this] { playEffect("sounds/spray.mp3", true); }},
        {3.5, [this] { stopAllEffect(); restartEmitter(kBurst); playEffect("sounds/star-particles-3.mp3"); }},
        {1.0, [this] { playClip(decoration_, "shoesbtnAni1", true); ribbonButton_.enabled = true; }},
    });
}

// The ribbon takes taps one second after its clip starts, and the hint appears at the same moment
// as the piece is enabled.
void GamePlaySceneShoesMaking::startRibbon() {
    playFromRest(decoration_, restFrame("ribbon"), "RibbonApply");
    playEffect("sounds/ribbonApply.mp3");
    after(this, 1.0, [this] { showHint(true); ribbon_.enabled = true; });
}

// Called once per tap on the ribbon, which needs two. The first moves the counter from -1 to 0,
// plays "RibbonApply0" and enables the ribbon again after 0.5 s; the second moves it to 1, plays
// "RibbonApply1" and goes on to the shop.
void GamePlaySceneShoesMaking::tieRibbon() {
    showHint(false);
    ++ribbonCounter_;
    playClip(decoration_, n("RibbonApply", ribbonCounter_));
    playEffect("sounds/strips-ok.mp3");
    if (ribbonCounter_ < 1) {
        after(this, 0.5, [this] { showHint(true); ribbon_.enabled = true; });
        return;
    }
    // Tied: the workbench goes and the shop shows, with the first thing to take.
    runSteps(this, {
        {0.5, [this] { restartEmitter(kBurst); }},
        {1.0, [this] { playClip(scene_, "DressUpBgRemove"); }},
        {2.0, [this] { handAt(kTrolleyHand); playClip(scene_, "itemAni0", true);
                       if (indicatStar_) indicatStar_->setVisible(true);
                       shopping_[0].enabled = true; }},
    });
}

// --- shopping ----------------------------------------------------------------------------------

void GamePlaySceneShoesMaking::buildShopping(Node* girl) {
    // Each thing has two nodes: the one on the shelf that the player drags, and a copy under the
    // girl's trolley bone that is shown once the thing is dropped.
    for (int i = 0; i < kShoppingItems; ++i) {
        items_[i] = bindChild(root, kScene, n("item", i));
        drops_[i] = bindChild(girl, kGirl, n("TroleeBone/Drop", i));
        DragTarget& d = shopping_[i];
        d.node = items_[i];
        d.bindHome();
        // The pointer is copied here, so hand_ must already be bound. The drop area moves with the
        // hand: tieRibbon() places it at the trolley before the first thing is enabled, and it
        // goes to the keypad after the shopping is over.
        d.targets = {hand_};
        d.pickUpSound = "sounds/selection.mp3";
        d.onPickUp = [this, i] { pickUp(i); };
        d.onDone = [this, i](int) { dropInTrolley(i); };
        d.onRelease = [this] { showHint(false); };
        d.onHint = [this, i] { backOnShelf(i); };
    }
    currentItem_ = 0;
    indicatStar_ = bindChild(root, kScene, "indicatstar");
}

// The looping shelf clip is stopped and the scene held on this item's rest frame, so the animation
// does not work against the drag. The star hides while the thing is in hand, and the hint hand
// shows where to take it.
void GamePlaySceneShoesMaking::pickUp(int item) {
    if (scene_) scene_->stopClip();
    pauseAt(scene_, restFrame(n("shopItem", item)));
    showHint(true);
    if (indicatStar_) indicatStar_->setVisible(false);
    currentItem_ = item;
}

void GamePlaySceneShoesMaking::dropInTrolley(int item) {
    showHint(false);
    if (items_[item]) items_[item]->setVisible(false);
    // The copy belongs to the trolley bone, so it follows the trolley's movement, and its landing
    // point is given in that bone's space.
    if (Node* copy = drops_[item]) {
        copy->setVisible(true);
        copy->runAction(moveTo(1.0, kInTrolley));
    }
    playEffect("sounds/ShoesMakingShopping/" + std::to_string(engine().director().random().uniformInt(0, 2)) + ".mp3");
    // The last thing, index 4, opens the payment instead. The early return also keeps the code
    // below in range, since next would be 5 and the arrays end at 4.
    if (item == kShoppingItems - 1) {
        runSteps(this, {
            {1.0, [this] { restartEmitter(kBurst); playEffect("sounds/star-particles-3.mp3"); }},
            {1.5, [this] { playClip(scene_, "PaymentBgCome"); }},
            {1.5, [this] { playClip(payment_, "itemAni0", true); scanner_.enabled = true; }},
        });
        return;
    }
    // One second later the next shelf item takes over: after item 0 the star moves to item 1,
    // "itemAni1" loops and shopping_[1] is enabled.
    after(this, 1.0, [this, item] {
        const int next = item + 1;
        if (indicatStar_ && items_[next]) {
            // The star and the items are both looked up by plain name under root, so the position
            // can be copied without converting between spaces.
            indicatStar_->setPosition(items_[next]->getPosition());
            indicatStar_->setVisible(true);
        }
        playClip(scene_, n("itemAni", next), true);
        shopping_[next].enabled = true;
    });
}

// Undoes what pickUp() changed, bringing back the star and the looping clip for the same item.
void GamePlaySceneShoesMaking::backOnShelf(int item) {
    if (indicatStar_) indicatStar_->setVisible(true);
    playClip(scene_, n("itemAni", item), true);
}

// --- payment -----------------------------------------------------------------------------------

void GamePlaySceneShoesMaking::buildPayment() {
    paymentBg_ = bindChild(root, kScene, "PaymentBg");
    payment_ = runTimeline(paymentBg_, kPayment);
    // The array order matters: scanner, card and keypad take "mainworkingitem0",
    // "mainworkingitem1" and "mainworkingitem2" by position.
    TapTarget* steps[] = {&scanner_, &card_, &keypad_};
    for (int i = 0; i < 3; ++i) {
        steps[i]->node = bindChild(paymentBg_, kPayment, n("mainworkingitem", i));
        steps[i]->tapSound = "sounds/selection.mp3";
    }
    scanner_.onDone = [this] { scan(); };
    card_.onDone = [this] { insertCard(); };
    keypad_.onDone = [this] { typeDigit(); };
    keypadCounter_ = -1;
}

// The machine sound loops from 0.5 s until it is stopped at 3.5 s. The card slides in at 4.5 s and
// is enabled at 5.5 s, since its hint loop uses the same timeline and would cut the slide short.
void GamePlaySceneShoesMaking::scan() {
    playFromRest(payment_, restFrame("scanner"), "ScannerWorking");
    runSteps(this, {
        {0.5, [this] { playEffect("sounds/on-off-button-machine.mp3", true); }},
        {3.0, [this] { stopAllEffect(); restartEmitter(kBurst); playEffect("sounds/star-particles-3.mp3"); }},
        {1.0, [this] { playClip(payment_, "CardCardCome"); }},
        {1.0, [this] { playClip(payment_, "itemAni1", true); card_.enabled = true; }},
    });
}

// The hand moves to the keypad before the hint is shown, because it was last placed at the
// trolley.
void GamePlaySceneShoesMaking::insertCard() {
    playFromRest(payment_, restFrame("card"), "CardMoveToMachine");
    runSteps(this, {
        {0.5, [this] { playEffect("sounds/heel-apply.mp3"); }},
        {1.0, [this] { handAt(kKeypadHand); showHint(true); keypad_.enabled = true; }},
    });
}

// One call per tap, with the counter naming the clip: four taps play "NoShow0" to "NoShow3". The
// keypad is enabled again one second after a tap, which leaves the digit's clip time to show.
void GamePlaySceneShoesMaking::typeDigit() {
    showHint(false);
    ++keypadCounter_;
    playClip(payment_, n("NoShow", keypadCounter_));
    runSteps(this, {
        {0.5, {}},
        {0.5, [this] {
             // With kKeypadTaps at 4 the fourth tap leaves the counter at 3, so this holds and the
             // payment completes; after the third it is 2 and the keypad opens again.
             if (keypadCounter_ >= kKeypadTaps - 1) {
                 paid();
                 return;
             }
             handAt(kKeypadHand);
             keypad_.enabled = true;
             showHint(true);
         }},
    });
}

void GamePlaySceneShoesMaking::paid() {
    playClip(payment_, "CardMoveonBackTable");
    playEffect("sounds/when-done-payment.mp3");
    runSteps(this, {
        {1.0, [this] { restartEmitter(kBurst); }},
        {2.0, [this] { showLevelUp(); }},
    });
}

// --- helpers -----------------------------------------------------------------------------------

void GamePlaySceneShoesMaking::handAt(Vec2 scenePoint) {
    if (hand_) hand_->setPosition(scenePoint);
}

// The stop matters because a looping hint clip is usually still running on the timeline. A null
// timeline skips the animation alone: the callers' sounds and timed steps still run, so the chain
// goes on.
void GamePlaySceneShoesMaking::playFromRest(const std::shared_ptr<Timeline>& t, int frame, const std::string& clip) {
    if (!t) return;
    t->stopClip();
    pauseAt(t, frame);
    playClip(t, clip);
}

}  // namespace mg
