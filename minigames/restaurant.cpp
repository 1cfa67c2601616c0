// Restaurant: the table's chain of taps, drags and the rub, each target enabled by the end of the
// sequence before it.
#include "minigames/restaurant.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/action/steps.h"
#include "engine/app/director.h"

namespace mg {

// Plays a restaurant table in one fixed order: menu card, dishes, spoons of soup, tea, phone
// messages, plates into the basket, and a last rub with the sponge. build() binds every piece up
// front without enabling one, and opening() enables the card. From then on each handler plays its
// clips through runSteps, and a late step sets enabled on the next target, so a sequence that
// loses that step leaves the level stuck. The timelines scene_, eating_ and teaTimeline_ each
// carry both looping hints and one-off clips, so handlers stop and park them before playing the
// answer to a touch.
static LevelRegistrar<GamePlaySceneResturant> reg("GamePlaySceneResturant");

namespace {

MiniGameLayout restaurantLayout() {
    MiniGameLayout l = workshopLayout(9);
    l.camera = false;
    l.nextPosition = {110, 550};
    l.homePosition = {40, 550};
    l.soundPosition = {900, 550};
    l.manifest = "levels/Resturant.json";
    return l;
}

constexpr const char* kScene = "Resturant.csb";
constexpr const char* kEating = "ResturantEating.csb";
constexpr const char* kTea = "ResturantTeaMaking.csb";
constexpr int kStarBurst = 0, kTrail = 2;   // emitters: "endScene", the tool trail
constexpr int kSister1 = 0, kSister2 = 1;
// Who eats what: dishes 0 and 2 go to sister 2, spoons 0 and 2 to sister 1.
constexpr int kDishEater[GamePlaySceneResturant::kDishes] = {kSister2, kSister1, kSister2, kSister1};
// Indexed by soupCounter_, which runs from 0 to 3. The last index has to agree with the k == 3
// test in spoonSoup().
constexpr int kSpoonEater[4] = {kSister1, kSister2, kSister1, kSister2};
// Indexed by the step given to makeTea(). These are clip names looked up in the tea scene, so
// their spelling has to stay as it is there.
constexpr const char* kTeaClips[GamePlaySceneResturant::kTeaSteps] = {"WtareDropinCup", "MilkDrop", "SugarDropinCup",
                                                                       "Tea1", "Tea2"};
const Vec2 kSpongeHome{743.94f, 174.19f};
// Where the tap hint stands (and how it is turned) for the phone, the basket and the spill.
const Vec2 kHandAtPhone{335.64f, 43.68f};
constexpr float kHandPhoneTurn = 20.99f;
const Vec2 kHandAtBasket{548.89f, 185.66f};
const Vec2 kHandAtSpill{276.2f, 107.44f};
constexpr int kCleanAt = 20;     // "Dust" opacity at which the table counts as clean
constexpr int kRubSoundEvery = 40;

std::string numbered(const char* stem, int i) { return stem + std::to_string(i); }

}  // namespace

GamePlaySceneResturant::GamePlaySceneResturant() : MiniGameScene(restaurantLayout()) {}

bool GamePlaySceneResturant::build() {
    // The load also fills scene_, the timeline that later plays the waiter, menu, phone and basket
    // clips, so it has to come before anything that uses those.
    root = loadSceneRoot(kScene, 0, &scene_);
    if (!root) return true;  // a missing scene file leaves an empty, still playable frame

    back_ = runTimeline(bindChild(root, kScene, "BackBg"), "ResturantBack.csb");
    playClip(back_, "BirdAni", true);
    sisters_.bind({bindChild(root, kScene, "Girl1"), bindChild(root, kScene, "Girl2")}, "ResturantGirl", "MainAni");
    faceFrame_ = restFrame("face");

    // The dish hint; the tap hint ("HandPointer") is the frame's.
    dishHand_ = bindChild(root, kScene, "HandPointerBg");
    // The hand loops on a timeline of its own, already running while hidden. order() reveals it
    // for dish 0, and eatDish() switches it to the clip of the following dish.
    dishHandTimeline_ = runTimeline(dishHand_, "ResturantHandPointer.csb");
    playClip(dishHandTimeline_, "HandPointer0", true);
    showDishHand(false);

    bindPieces();
    return true;
}

void GamePlaySceneResturant::bindPieces() {
    card_.node = bindChild(root, kScene, "Card");
    card_.tapSound = "sounds/selection.mp3";
    card_.stops = false;
    card_.onDone = [this] {
        showHint(false);
        playClip(scene_, "MenuComing");
        order();
    };
    addPiece(card_);
    bindDishes();
    bindTea();
    phone_.node = bindChild(root, kScene, "Mobile");
    phone_.tapSound = "sounds/selection.mp3";
    phone_.stops = false;
    phone_.onDone = [this] { answerPhone(); };
    addPiece(phone_);
    messageCounter_ = 0;
    bindCleaning();
}

// The dishes are children of the eating tray, so eatingBg_ must be bound first, while their drop
// spots belong to the main scene. bindHome() takes no argument and relies on node, so it follows
// that assignment.
void GamePlaySceneResturant::bindDishes() {
    eatingBg_ = bindChild(root, kScene, "EatingBg");
    eating_ = runTimeline(eatingBg_, kEating);
    for (int i = 0; i < kDishes; ++i) {
        DragTarget& d = dishes_[i];
        d.node = bindChild(eatingBg_, kEating, numbered("eatingitem", i));
        d.bindHome();
        dummies_[i] = bindChild(root, kScene, numbered("dummyitem", i));
        d.targets = {dummies_[i]};
        d.pickUpSound = "sounds/selection.mp3";
        d.onPickUp = [this, i] { pickDish(i); };
        // The trail sparkles where the dish is; it does not follow it.
        d.onMove = [this] { restartEmitter(kTrail); };
        d.onDone = [this, i](int) { eatDish(i); };
        // pickDish() hid the hand and stopped the looping hint. A dish let go short of its spot
        // gets the hand back here and the loop through onHint.
        d.onRelease = [this] { showDishHand(true); };
        d.onHint = [this, i] { playClip(eating_, numbered("EatingitemAni", i), true); };
        dishFrames_[i] = restFrame(numbered("dish", i));
        addPiece(d);
    }
    // One tap target serves all four spoonfuls: spoonSoup() enables it again after each one, and
    // soupCounter_ tells which clip, rest frame and eater apply.
    soup_.node = bindChild(eatingBg_, kEating, "eatingitem4");
    soup_.tapSound = "sounds/selection.mp3";
    soup_.stops = false;
    soup_.onDone = [this] { spoonSoup(); };
    addPiece(soup_);
    for (int k = 0; k < 4; ++k) soupFrames_[k] = restFrame(numbered("soup", k));
    currentDish_ = soupCounter_ = 0;
}

// Each tray item is a separate target with its step number captured by value, so a tap on item 2
// runs makeTea(2), which in turn enables item 3.
void GamePlaySceneResturant::bindTea() {
    teaBg_ = bindChild(root, kScene, "TeaBg");
    teaTimeline_ = runTimeline(teaBg_, kTea);
    for (int k = 0; k < kTeaSteps; ++k) {
        TapTarget& t = tea_[k];
        t.node = bindChild(teaBg_, kTea, numbered("item", k));
        t.tapSound = "sounds/selection.mp3";
        t.stops = false;
        t.onDone = [this, k] { makeTea(k); };
        teaFrames_[k] = restFrame(numbered("tea", k));
        addPiece(t);
    }
}

void GamePlaySceneResturant::bindCleaning() {
    basketBg_ = bindChild(root, kScene, "BasketBg");
    basket_ = runTimeline(basketBg_, "ResturantBasket.csb");
    // Runs one past the plates on purpose: entry kPlates is the sponge, so both arrays need
    // kPlates + 1 elements. The loop below makes drag targets of the plates alone.
    for (int i = 0; i <= kPlates; ++i) {
        basketPlates_[i] = bindChild(root, kScene, numbered("BasketPlate", i));
        plateFrames_[i] = restFrame(numbered("plate", i));
    }
    for (int i = 0; i < kPlates; ++i) {
        DragTarget& p = plates_[i];
        p.node = basketPlates_[i];
        p.bindHome();
        p.targets = {basketBg_};
        p.trail = true;
        p.onPickUp = [this, i] { pickPlate(i); };
        p.onDone = [this, i](int) { packPlate(i); };
        p.onRelease = [this] { showHint(false); };
        p.onHint = [this, i] { playClip(scene_, numbered("BasketItemAni", i), true); };
        addPiece(p);
    }
    currentPlate_ = 0;

    dust_ = bindChild(root, kScene, "Dust");
    // The sponge is the extra entry bound above. Its home is a fixed point, not one read with
    // bindHome() as for the plates.
    sponge_.tool = basketPlates_[kPlates];
    sponge_.home = kSpongeHome;
    sponge_.target = dust_;
    sponge_.trail = true;
    sponge_.layers = {dust_};
    // Each step takes one off the opacity of "Dust". From a full 255 down to kCleanAt, 20, that is
    // 235 steps, after which endValue clears the faint remainder.
    sponge_.step = -1;
    sponge_.doneAt = kCleanAt;
    sponge_.endValue = 0;
    sponge_.rubSound = "sounds/rubbingsound.mp3";
    sponge_.soundEvery = kRubSoundEvery;
    // Shares pickPlate() with the plates: index kPlates selects the sponge's own rest frame and
    // stops its looping hint.
    sponge_.onPickUp = [this] { pickPlate(kPlates); };
    sponge_.onRub = [this] { showHint(false); };
    sponge_.onDone = [this] { tableClean(); };
    sponge_.onRelease = [this] { showHint(false); };
    sponge_.onHint = [this] { playClip(scene_, numbered("BasketItemAni", kPlates), true); };
    sponge_.count = 0;
    addPiece(sponge_);
}

void GamePlaySceneResturant::opening() {
    // The completion stars are not used here.
    if (completionNode)
        for (int n = 1; n <= 5; ++n)
            if (auto* star = dynamic_cast<ParticleEmitter*>(completionNode->getChildByName(numbered("Star", n))))
                star->stopSystem();

    playEffect("sounds/Resturantstart.mp3");
    // Each delay counts from the step before it, so the waiter comes in after 3 seconds and the
    // card can be tapped after 4.
    runSteps(this, {
        {3.0, [this] { playClip(scene_, "WaiterCome"); }},
        {1.0, [this] { playEffect("sounds/Waiter.mp3"); showHint(true); card_.enabled = true; }},
    });
}

// --- helpers ---------------------------------------------------------------------------------

void GamePlaySceneResturant::openMouth(int sister) { sisters_.openMouth(sister, faceFrame_); }

void GamePlaySceneResturant::burst() { restartEmitter(kStarBurst); }

// Picks one of five voices, numbered 0 to 4 with both ends included. Adding a sound file means
// raising the upper bound too.
void GamePlaySceneResturant::eatingVoice() {
    playEffect("sounds/ResturantEating/" + std::to_string(engine().director().random().uniformInt(0, 4)) + ".mp3");
}

void GamePlaySceneResturant::showDishHand(bool on) {
    if (dishHand_) dishHand_->setVisible(on);
}

void GamePlaySceneResturant::trailAt(const Node* node) { restartAt(emitter(kTrail), node); }

// --- the order -------------------------------------------------------------------------------

void GamePlaySceneResturant::order() {
    // The tick sound loops, so the second step must end it. stopAllEffect() silences every effect
    // and therefore comes before the star sound, not after it. The first dish is enabled after 1 +
    // 1 + 1 + 2 + 1.5 = 6.5 seconds.
    runSteps(this, {
        {1.0, [this] { playClip(scene_, "OrderItem"); playEffect("sounds/tick-sound.mp3", true); }},
        {1.0, [this] { stopAllEffect(); burst(); playEffect("sounds/star-particles-2.mp3"); }},
        {1.0, [this] { playClip(scene_, "RemoveMenu"); }},
        {2.0, [this] { playClip(scene_, "EatingBgCome"); }},
        {1.5, [this] { showDishHand(true); playClip(eating_, "EatingitemAni0", true); dishes_[0].enabled = true; }},
    });
}

// --- the dishes and the soup -------------------------------------------------------------------

void GamePlaySceneResturant::pickDish(int i) {
    // The looping hint runs on the same timeline that holds the dishes, so it is stopped and
    // parked at this dish's rest frame while the finger carries the dish.
    if (eating_) eating_->stopClip();
    pauseAt(eating_, dishFrames_[i]);
    showDishHand(false);
    trailAt(dishes_[i].node);
    currentDish_ = i;
}

void GamePlaySceneResturant::eatDish(int i) {
    // Dish 1, for example, goes to sister 1: her mouth opens at once, she chews after 0.5 seconds,
    // and 2 seconds later her idle loop returns and dish 2 is enabled with its hint.
    const int eater = kDishEater[i];
    if (eating_) eating_->stopClip();
    pauseAt(eating_, dishFrames_[i]);
    openMouth(eater);
    playClip(eating_, numbered("Eat", i));
    std::vector<Step> steps = {
        {0.5, [this, eater] { playEffect("sounds/girleatingsound.mp3"); sisters_.face(eater, "EatingAni"); }},
        {2.0, [this, i, eater] {
             eatingVoice();
             sisters_.face(eater, "MainAni", true);
             // The return leaves just this step; the soup step appended below still runs a second
             // later. Without the test, i + 1 would index past the last dish.
             if (i == kDishes - 1) {
                 burst();
                 return;
             }
             playClip(dishHandTimeline_, numbered("HandPointer", i + 1), true);
             showDishHand(true);
             playClip(eating_, numbered("EatingitemAni", i + 1), true);
             dishes_[static_cast<size_t>(i + 1)].enabled = true;
         }},
    };
    // After the last dish, the soup.
    if (i == kDishes - 1)
        steps.push_back({1.0, [this] { playClip(eating_, "SpoonAni0", true); soup_.enabled = true; }});
    runSteps(this, std::move(steps));
}

void GamePlaySceneResturant::spoonSoup() {
    // Copied into a local because the steps run long after this call and need the spoon that was
    // tapped. Taps see 0, 1, 2 and 3; after spoon 3 the counter stays put, soup_ is not enabled
    // again, and afterSoup() takes over.
    const int k = soupCounter_;
    const int eater = kSpoonEater[k];
    if (eating_) eating_->stopClip();
    pauseAt(eating_, soupFrames_[k]);
    playClip(eating_, numbered("EatSoup", k));
    openMouth(eater);
    runSteps(this, {
        {1.0, [this] { playEffect("sounds/girleatingsound.mp3"); }},
        {0.5, [this, eater] { sisters_.face(eater, "EatingAni"); }},
        {2.0, [this, k, eater] {
             eatingVoice();
             sisters_.face(eater, "MainAni", true);
             if (k == 3) {
                 afterSoup();
                 return;
             }
             soupCounter_ = k + 1;
             playClip(eating_, numbered("SpoonAni", k + 1), true);
             soup_.enabled = true;
         }},
    });
}

void GamePlaySceneResturant::afterSoup() {
    burst();
    playEffect("sounds/star-particles-2.mp3");
    // The spill and plate 1 are revealed while the eating tray is on its way out. Plates 0 and 2
    // wait for the last step of makeTea(). The first tea item is enabled after 4.5 seconds.
    runSteps(this, {
        {1.0, [this] { playClip(eating_, "Removeplate"); if (dust_) dust_->setVisible(true); }},
        {1.5, [this] { if (basketPlates_[1]) basketPlates_[1]->setVisible(true); }},
        {1.0, [this] { playClip(scene_, "TeaMakingBgCome"); }},
        {1.0, [this] { playClip(teaTimeline_, "itemAni0", true); tea_[0].enabled = true; }},
    });
}

// --- tea -------------------------------------------------------------------------------------

void GamePlaySceneResturant::makeTea(int step) {
    if (teaTimeline_) teaTimeline_->stopClip();
    pauseAt(teaTimeline_, teaFrames_[step]);
    // The first cup is lifted in front of the other things on the tray.
    if (step == 3 && tea_[3].node) tea_[3].node->setLocalZOrder(2);
    playClip(teaTimeline_, kTeaClips[step]);
    // The steps below capture with [=], which copies this lambda into them. They run after
    // makeTea() has returned, so capturing it by reference would leave them with a dead local.
    const auto next = [this](int k) {
        playClip(teaTimeline_, numbered("itemAni", k), true);
        tea_[static_cast<size_t>(k)].enabled = true;
    };
    // The pouring sound loops, so each pourOn needs a later stop.
    const auto pourOn = [this] { playEffect("sounds/pouringliquid.mp3", true); };
    const auto stop = [this] { stopAllEffect(); };
    switch (step) {
        case 0:  // water
            // Two pours, from 0.5 to 2.0 and from 2.5 to 4.0 seconds, and the milk is enabled at
            // 5.0.
            runSteps(this, {{0.5, pourOn}, {1.5, stop}, {0.5, pourOn}, {1.5, stop}, {1.0, [=] { next(1); }}});
            break;
        case 1:  // milk
            runSteps(this, {{0.5, pourOn}, {1.5, stop}, {0.5, pourOn}, {1.5, [this] { stopAllEffect(); burst(); }},
                            {1.0, [=] { next(2); }}});
            break;
        case 2:  // sugar
            runSteps(this, {{5.0, stop}, {2.0, stop}, {1.0, [=] { next(3); }}});
            break;
        case 3:  // the cup for sister 2
            openMouth(kSister2);
            runSteps(this, {
                {0.5, [this] { playEffect("sounds/Teadrink.mp3"); }},
                {2.0, [this] { stopAllEffect(); sisters_.face(kSister2, "EatingAni"); }},
                {2.0, [this] { sisters_.face(kSister2, "MainAni", true); burst(); playEffect("sounds/star-particles-2.mp3"); }},
                {1.0, [=] { next(4); }},
            });
            break;
        default:  // the cup for sister 1, then the tray goes and the phone comes
            openMouth(kSister1);
            runSteps(this, {
                {0.5, [this] { playEffect("sounds/Teadrink.mp3"); }},
                {2.0, [this] { stopAllEffect(); sisters_.face(kSister1, "EatingAni"); }},
                {2.0, [this] { sisters_.face(kSister1, "MainAni", true); burst(); }},
                {1.0, [this] { playClip(teaTimeline_, "Removeitem"); }},
                {0.5, [this] {
                     for (int i : {0, 2})
                         if (basketPlates_[i]) basketPlates_[i]->setVisible(true);
                     // The frame's one tap hint serves the card, phone, basket and spill in turn.
                     // It is moved here while still hidden, before showHint(true) below, so the
                     // player doesn't see it jump.
                     if (handPointer) {
                         handPointer->setRotation(kHandPhoneTurn);
                         handPointer->setPosition(kHandAtPhone);
                     }
                 }},
                {1.0, [this] { playClip(scene_, "MobileCome"); }},
                {1.0, [this] { showHint(true); phone_.enabled = true; }},
            });
            break;
    }
}

// --- the phone -------------------------------------------------------------------------------

void GamePlaySceneResturant::answerPhone() {
    // Messages count from 0 but their sounds from 1: the first call plays "ShowText0" with 1.mp3,
    // the second "ShowText1" with 2.mp3. The local copy keeps the number steady for the delayed
    // steps.
    const int m = messageCounter_;
    showHint(false);
    playClip(scene_, numbered("ShowText", m));
    runSteps(this, {
        {1.0, [this, m] { playEffect("sounds/mobilePopUp/" + std::to_string(m + 1) + ".mp3"); }},
        {4.0, [this, m] {
             // After message 0 the phone is enabled for a second tap. Message 1 falls through to
             // the clean-up.
             if (m < 1) {
                 messageCounter_ = m + 1;
                 showHint(true);
                 phone_.enabled = true;
                 return;
             }
             burst();
             playEffect("sounds/star-particles-2.mp3");
             runSteps(this, {
                 {1.0, [this] { playClip(scene_, "RemoveMobilePhone"); }},
                 {2.5, [this] {
                      if (handPointer) {
                          // Undoes the turn set for the phone. The spill hint later changes the
                          // position alone and relies on this zero.
                          handPointer->setRotation(0);
                          handPointer->setPosition(kHandAtBasket);
                      }
                      playClip(scene_, "BasketItemAni0", true);
                      plates_[0].enabled = true;
                  }},
             });
         }},
    });
}

// --- plates, basket and sponge -----------------------------------------------------------------

void GamePlaySceneResturant::pickPlate(int i) {
    if (scene_) scene_->stopClip();
    pauseAt(scene_, plateFrames_[i]);
    // Unlike the dish hint, this hand shows during the drag, when it stands at the basket or, for
    // the sponge, at the spill. Release, packing and rubbing hide it.
    showHint(true);
    currentPlate_ = i;
}

void GamePlaySceneResturant::packPlate(int i) {
    showHint(false);
    stopEmitter(kTrail);
    // The loose plate disappears at the moment the basket's own "Drop" clip starts, so the plate
    // isn't seen twice.
    if (basketPlates_[i]) basketPlates_[i]->setVisible(false);
    playClip(basket_, numbered("Drop", i));
    playEffect("sounds/item-dragged.mp3");
    after(this, 1.0, [this, i] { plateStep(i); });
}

void GamePlaySceneResturant::plateStep(int i) {
    playEffect("sounds/ResturantPlate/" + std::to_string(engine().director().random().uniformInt(0, 2)) + ".mp3");
    // Plates are enabled one at a time in index order. After the last, the basket leaves and the
    // hint clip numbered kPlates, the sponge's, starts 2.5 seconds later as the sponge is enabled.
    if (i < kPlates - 1) {
        playClip(scene_, numbered("BasketItemAni", i + 1), true);
        plates_[static_cast<size_t>(i + 1)].enabled = true;
        return;
    }
    burst();
    runSteps(this, {
        {1.0, [this] { playClip(scene_, "RemoveBasket"); }},
        {1.5, [this] {
             if (handPointer) handPointer->setPosition(kHandAtSpill);
             playClip(scene_, numbered("BasketItemAni", kPlates), true);
             sponge_.enabled = true;
         }},
    });
}

void GamePlaySceneResturant::tableClean() {
    // The rub set "Dust" to 0 and put the sponge home; the rest of the clean-up is the level's.
    showHint(false);
    stopEmitter(kTrail);
    // Cuts off any rubbing sound still playing. It must precede the voice below, which it would
    // otherwise silence as well.
    stopAllEffect();
    playEffect("sounds/ResturantPlate/" + std::to_string(engine().director().random().uniformInt(0, 2)) + ".mp3");
    runSteps(this, {
        {1.5, [this] { playClip(scene_, "RemoveSponage"); }},
        {1.0, [this] { burst(); }},
        {1.0, [this] { showLevelUp(); }},
    });
}

}  // namespace mg
