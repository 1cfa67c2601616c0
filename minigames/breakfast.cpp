// Breakfast: the ten steps of the table, each enabled by the end of the step before it.
#include "minigames/breakfast.h"

#include "engine/action/steps.h"

namespace mg {

static LevelRegistrar<GamePlaySceneBreakFast> reg("GamePlaySceneBreakFast");

namespace {

constexpr const char* kScene = "Breakfast.csb";

MiniGameLayout breakfastLayout() {
    MiniGameLayout l;
    l.level = 1;
    l.camera = false;
    l.nextPosition = {900, 550};
    l.homePosition = {40, 550};
    l.soundPosition = {110, 550};
    l.emitters = {"particles/endScene.plist", "particles/tinyExp.plist", "particles/dressExp.plist"};
    l.emitterPositions = {Vec2{480, 320}, Vec2{480, 320}, Vec2{510, 50}};
    l.handPointerChild = "HandPointer";
    l.handPointerFile = "BreakFastHandPointer.csb";
    l.handPointerClip = "HandPointer1";
    l.manifest = "levels/Breakfast.json";
    return l;
}

constexpr int kStarBurst = 0;  // emitter "particles/endScene.plist"
constexpr int kSister1 = Sisters::kFirst, kSister2 = Sisters::kSecond;

}  // namespace

// The dragged foods, buttons 1–4: how each is carried, how a sister eats or drinks it, and what
// the table offers next.
struct GamePlaySceneBreakFast::Food {
    int button;
    const char* rest;       // where the scene rests while it is carried
    int dummy;              // the chin ("dummyitem" + n) it goes to
    bool restOnDrop;        // the scene stops on that rest frame again at the drop
    int eater;              // Sisters::kFirst or kSecond
    const char* eatClip;    // scene clip of the eating
    const char* eatSound;
    bool drink;             // the sound loops until she swallows
    const char* nextHand;   // the hint hand's clip for the next step ("" = unchanged)
    double chew;            // seconds with the lips open before she eats
    const char* praise;
    bool stars;             // the star burst with the praise
    const char* starSound;  // "" = none
    double pause;           // seconds before the next step is offered
    const char* nextSound;  // "" = none
    const char* nextClip;   // the scene's hint clip for the next step, looped
    int next;               // the step button (1–5) offered next, or kFork
};

namespace {

constexpr int kFork = 6;    // the fork's first egg
constexpr const char* kEat = "sounds/breakeat2.mp3";
constexpr const char* kDrink = "sounds/juicedrink.mp3";
constexpr const char* kFabulous = "sounds/fabulous.mp3";
constexpr const char* kCool = "sounds/cool.mp3";
constexpr const char* kStars = "sounds/star-particles-3.mp3";

using Food = GamePlaySceneBreakFast::Food;
constexpr Food kFoods[4] = {
    {1, "cake", 0, true, Sisters::kSecond, "EatCake", kEat, false, "HandPointer2", 0.833, kFabulous, false, "", 0,
     "", "btnAni2", 2},
    {2, "sandwichDrag", 1, false, Sisters::kFirst, "EatSandWich", kEat, false, "HandPointer3", 0.833, kCool, true,
     "", 0, "", "FrokAni0", kFork},
    {3, "glass1", 0, false, Sisters::kSecond, "DrinkJuice1", kDrink, true, "HandPointer4", 1.5, kFabulous, false,
     "", 0, "", "btnAni4", 4},
    {4, "glass2", 1, false, Sisters::kFirst, "DrinkJuic2", kDrink, true, "", 1.5, kCool, true, kStars, 1.0,
     "sounds/pick-up-phone.mp3", "btnAni5", 5},
};

}  // namespace

GamePlaySceneBreakFast::GamePlaySceneBreakFast() : MiniGameScene(breakfastLayout()) {}

// Buttons 1 to 4 sit one lower in foods_, so button 3 is foods_[2]. The range is tested before the
// cast, and a number outside 0 to 5 gives false.
bool GamePlaySceneBreakFast::buttonEnabled(int i) const {
    if (i == 0) return sandwichButton_.enabled;
    if (i == 5) return phoneButton_.enabled;
    return i >= 1 && i <= 4 && foods_[static_cast<size_t>(i - 1)].enabled;
}

bool GamePlaySceneBreakFast::buttonDragging(int i) const {
    return i >= 1 && i <= 4 && foods_[static_cast<size_t>(i - 1)].dragging();
}

bool GamePlaySceneBreakFast::build() {
    root = loadSceneRoot(kScene, 0, &scene_);
    if (!root) return true;  // a missing scene file leaves an empty, still playable frame

    back_ = runTimeline(bindChild(root, kScene, "BackBg"), "BreakfastBack.csb");
    playClip(back_, "BirdAni", true);

    burgerHand_ = bindChild(root, kScene, "HandPointerForBurger");
    shakeNodeEase(burgerHand_, 20, 0, 0.2f);

    sisters_.bind({bindChild(root, kScene, "Girl1"), bindChild(root, kScene, "Girl2")}, "BreakFastGirl", "MainAni");
    sandwich_ = runTimeline(bindChild(root, kScene, "SandWichMakingBg"), "BreakFastSandwichMaking.csb");
    phone_ = runTimeline(bindChild(root, kScene, "CallingBg"), "BreakFastCalling.csb");
    bindPieces();
    return true;
}

// The pieces in the order a touch tries them: the step buttons, the sandwich ingredients, the fork,
// the jug. Taps let the touch go on to the next piece; picking up a food ends it.
void GamePlaySceneBreakFast::bindPieces() {
    sandwichButton_.node = bindChild(root, kScene, "btn0");
    sandwichButton_.tapSound = "sounds/selection.mp3";
    sandwichButton_.stops = false;
    sandwichButton_.onDone = [this] { startSandwich(); };
    addPiece(sandwichButton_);

    for (size_t i = 0; i < foods_.size(); ++i) {
        const Food& f = kFoods[i];
        DragTarget& food = foods_[i];
        food.node = bindChild(root, kScene, "btn" + std::to_string(f.button));
        food.bindHome();
        food.targets = {bindChild(root, kScene, "dummyitem" + std::to_string(f.dummy))};
        food.pickUpSound = "sounds/selection.mp3";
        food.onPickUp = [this, &f] {
            if (scene_) scene_->stopClip();
            rest(f.rest);
            showHint(false);
        };
        food.onDone = [this, &f](int) { drop(f); };
        food.onHint = [this, &f] {
            showHint(true);
            playClip(scene_, "btnAni" + std::to_string(f.button), true);
        };
        addPiece(food);
    }

    phoneButton_.node = bindChild(root, kScene, "btn5");
    phoneButton_.tapSound = "sounds/selection.mp3";
    phoneButton_.stops = false;
    phoneButton_.onDone = [this] {
        if (scene_) scene_->stopClip();
        rest("phone");
        playClip(phone_, "ShowPhoneBg");
        phoneCall();
    };
    addPiece(phoneButton_);

    for (int k = 0; k < 3; ++k) {
        TapTarget& item = ingredients_[static_cast<size_t>(k)];
        item.node = bindChild(root, kScene, "SandWichMakingBg/item" + std::to_string(k));
        item.tapSound = "sounds/selection.mp3";
        item.stops = false;
        item.onDone = [this, k] { pickIngredient(k); };
        addPiece(item);
    }

    for (int egg = 0; egg < 2; ++egg) {
        TapTarget& fork = eggs_[static_cast<size_t>(egg)];
        fork.node = bindChild(root, kScene, "fork");
        fork.tapSound = "sounds/selection.mp3";
        fork.stops = false;
        fork.onDone = [this, egg] { eatEgg(egg); };
        addPiece(fork);
    }

    jug_.node = bindChild(root, kScene, "jug");
    jug_.stops = false;
    jug_.onDone = [this] { pourJuice(); };
    addPiece(jug_);
}

void GamePlaySceneBreakFast::opening() {
    playEffect("sounds/BreakFaststart.mp3");
    after(this, 3.0, [this] {
        if (burgerHand_) burgerHand_->setVisible(true);
        playClip(scene_, "btnAni0", true);
        sandwichButton_.enabled = true;
    });
}

// Holds the table's timeline on the frame that restFrame() gives for the name. Callers start the
// next table clip afterwards, because the reverse order would freeze it.
void GamePlaySceneBreakFast::rest(const char* name) { pauseAt(scene_, restFrame(name)); }

// --- the chain -------------------------------------------------------------------------------

void GamePlaySceneBreakFast::startSandwich() {
    if (scene_) scene_->stopClip();
    rest("sandwich");
    if (burgerHand_) burgerHand_->setVisible(false);
    playClip(scene_, "SnadWichMakingBgCome");
    after(this, 1.5, [this] {
        playClip(sandwich_, "itemAni0", true);
        ingredients_[0].enabled = true;
    });
}

// The tapped ingredient is hidden at once and the falling clip shows it instead. The next one is
// offered a second later, once the fall has played.
void GamePlaySceneBreakFast::pickIngredient(int k) {
    if (sandwich_) sandwich_->stopClip();
    ingredients_[static_cast<size_t>(k)].node->setVisible(false);
    playClip(sandwich_, "itemFall" + std::to_string(k));
    playEffect("sounds/MakeUpselection.mp3");
    after(this, 1.0, [this, k] { nextIngredient(k); });
}

void GamePlaySceneBreakFast::nextIngredient(int k) {
    if (k == 2) {
        playClip(sandwich_, "BreadFallLast");
        runSteps(this, {
            {1.0, [this] { restartEmitter(kStarBurst); playEffect("sounds/star-particles-3.mp3"); }},
            {1.0, [this] { playClip(scene_, "RemoveSandWichBg"); }},
            {1.5, [this] { showHint(true); playClip(scene_, "btnAni1", true); foods_[0].enabled = true; }},
        });
        return;
    }
    playClip(sandwich_, "itemAni" + std::to_string(k + 1), true);
    ingredients_[static_cast<size_t>(k + 1)].enabled = true;
}

void GamePlaySceneBreakFast::drop(const Food& f) {
    if (f.restOnDrop) {
        if (scene_) scene_->stopClip();
        rest(f.rest);
    }
    playClip(scene_, f.eatClip);
    showHint(false);
    if (*f.nextHand) playClip(handTimeline, f.nextHand, true);
    sisters_.face(f.eater, "lipOpen");
    playEffect(f.eatSound, f.drink);
    runSteps(this, {
        {f.chew, [this, &f] { if (f.drink) stopAllEffect(); sisters_.face(f.eater, "EatingAni"); }},
        {2.0, [this, &f] { playEffect(f.praise); sisters_.face(f.eater, "MainAni", true);
                           if (f.stars) restartEmitter(kStarBurst);
                           if (*f.starSound) playEffect(f.starSound); }},
        {f.pause, [this, &f] { offer(f); }},
    });
}

// The step after a food: the next food (with the hint hand), the fork or the phone.
void GamePlaySceneBreakFast::offer(const Food& f) {
    if (*f.nextSound) playEffect(f.nextSound);
    const bool food = f.next >= 1 && f.next <= 4;
    if (food) showHint(true);
    playClip(scene_, f.nextClip, true);
    if (food)
        foods_[static_cast<size_t>(f.next - 1)].enabled = true;
    else if (f.next == kFork)
        eggs_[0].enabled = true;
    else
        phoneButton_.enabled = true;
}

// The two eggs on the fork: the second sister eats the first, the first the second; then the jug.
void GamePlaySceneBreakFast::eatEgg(int egg) {
    struct Egg {
        const char* rest;
        const char* clip;
        int eater;
        bool stars;         // the star burst as she finishes
        double pause;       // seconds before the next step is offered
        const char* nextClip;
    };
    static constexpr Egg kEggs[2] = {{"egg0", "EatingEgg0", kSister2, false, 0, "FrokAni1"},
                                     {"egg1", "EatingEgg1", kSister1, true, 1.0, "JugAni"}};
    const Egg& e = kEggs[egg];
    if (scene_) scene_->stopClip();
    rest(e.rest);
    playClip(scene_, e.clip);
    sisters_.face(e.eater, "Empty");
    playClip(sisters_.faces[static_cast<size_t>(e.eater)], "lipOpen");
    TapTarget& next = egg == 0 ? eggs_[1] : jug_;
    runSteps(this, {
        {1.5, [this] { playEffect("sounds/eggeat.mp3"); }},
        {1.0, [this, &e] { sisters_.face(e.eater, "EatingAni"); }},
        {2.0, [this, &e] { if (e.stars) restartEmitter(kStarBurst); sisters_.face(e.eater, "MainAni", true); }},
        {e.pause, [this, &e, &next] { playClip(scene_, e.nextClip, true); next.enabled = true; }},
    });
}

void GamePlaySceneBreakFast::pourJuice() {
    if (scene_) scene_->stopClip();
    rest("juice");
    playClip(scene_, "JuiceDropInGlass");
    runSteps(this, {
        {0.5, [this] { playEffect("sounds/Juicepouringliquid.mp3", true); }},
        {1.5, [this] { stopAllEffect(); }},
        {0.6666, [this] { playEffect("sounds/Juicepouringliquid.mp3", true); }},
        {1.5, [this] { stopAllEffect(); restartEmitter(kStarBurst); playEffect("sounds/star-particles-3.mp3"); }},
        {1.0, [this] { showHint(true); playClip(scene_, "btnAni3", true); foods_[2].enabled = true; }},
    });
}

// The waits add up to about 23.9 seconds from the tap to the level-up popup, so changing one
// shifts everything after it. Voice lines and the panels they belong to are separate entries and
// have to move together.
void GamePlaySceneBreakFast::phoneCall() {
    // The steps below capture this helper by value, since the local is gone when they run.
    const auto popUp = [this](const char* clip) {
        playClip(phone_, clip);
        playEffect("sounds/PopUpComeSound.mp3");
    };
    runSteps(this, {
        {1.0, [=] { popUp("ShowPopUp"); }},
        {0.8888, [this] { playEffect("sounds/scene1PopUps/1.mp3"); playClip(phone_, "lipAni", true); }},
        {5.0, [this] { if (phone_) phone_->stopClip(); playClip(phone_, "Empty"); }},
        {0.5, [=] { popUp("ShowOtherPopUp"); }},
        {0.5, [this] { playEffect("sounds/scene1PopUps/2.mp3"); }},
        {2.0, [=] { popUp("RemoveOtherPopUp"); }},
        {1.0, [this] { restartEmitter(kStarBurst); }},
        {1.0, [=] { popUp("MommyDeddyPopUpCome"); }},
        {1.0, [this] { playEffect("sounds/scene1PopUps/3.mp3"); }},
        {4.0, [=] { popUp("MommyDeddyPopUpOut"); }},
        {1.0, [=] { popUp("GirlPopUpComeAgain"); }},
        {1.0, [this] { playEffect("sounds/scene1PopUps/4.mp3"); }},
        {3.0, [=] { popUp("GirlPopUpComeAgainOut"); }},
        {2.0, [this] { showLevelUp(); }},
    });
}

}  // namespace mg
