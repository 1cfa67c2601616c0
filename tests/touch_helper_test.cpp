// The touch helper in every level: with it on, a level's first drag is done by a tap on the piece and
// a tap on its target, its first rub by holding the tool, and then every drag and rub of its walk by taps
// and holds to the level's end; a tap elsewhere puts a lifted piece back; off, the same taps do no work.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/services/log.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "framework/touch_helper.h"
#include "minigames/level_kit.h"
#include "minigames/mini_game_scene.h"
#include "platform/headless/headless_host.h"
#include "tests/support/back_home_walk.h"
#include "tests/support/jewellery_walk.h"
#include "tests/support/level_plays.h"
#include "tests/support/level_walks.h"
#include "tests/support/makeup_walk.h"
#include "tests/support/nail_polish_walk.h"
#include "tests/support/restaurant_walk.h"
#include "tests/support/shoes_making_walk.h"
#include "tests/support/spa_walk.h"
#include "tests/support/tailor_shop_walk.h"

namespace mg {
namespace {

// A level's play-through as script steps (null: one played by levelPlay only).
const std::vector<WalkStep>* walkOf(unsigned level) {
    switch (level) {
    case 1: return &breakfastWalk();
    case 3: return &makeUpWalk();
    case 4: return &tailorShopWalk();
    case 5: return &jewelleryWalk();
    case 6: return &shoesMakingWalk();
    case 7: return &spaWalk();
    case 8: return &nailPolishWalk();
    case 9: return &restaurantWalk();
    case 10: return &backHomeWalk();
    default: return nullptr;
    }
}

// Where the first drag or rub of a walk stands: the step, the line's words, and the act around it.
struct FirstCarry {
    size_t step = 0;
    std::vector<std::string> words;   // "drag" or "rub", the piece, the target, ...
    std::string before, after;        // the step's act before and after that line
};

bool findFirstCarry(const std::vector<WalkStep>& walk, FirstCarry& out) {
    for (size_t s = 0; s < walk.size(); ++s) {
        std::istringstream act(walk[s].act);
        std::string line, before;
        while (std::getline(act, line)) {
            std::istringstream in(line);
            std::vector<std::string> words;
            for (std::string w; in >> w;) words.push_back(w);
            if (words.size() >= 3 && (words[0] == "drag" || words[0] == "rub")) {
                out.step = s;
                out.words = words;
                out.before = before;
                std::ostringstream rest;
                rest << act.rdbuf();
                out.after = rest.str();
                return true;
            }
            before += line + "\n";
        }
    }
    return false;
}

// The same work without moving a finger: tap the piece, tap its target; hold a rub's tool.
std::string helperAct(const FirstCarry& c) {
    if (c.words[0] == "drag") return "tap " + c.words[1] + "\nwait 0.2\ntap " + c.words[2] + "\nwait 0.6\n";
    return "press " + c.words[1] + "\nwait 3.7\nrelease " + c.words[1] + "\n";
}

class TouchHelper : public ::testing::TestWithParam<LevelRow> {
protected:
    void SetUp() override {
        setLogToStderr(false);
        std::string err;
        ASSERT_TRUE(bootWithoutAds(host, &err)) << err;
    }
    void TearDown() override {
        setTouchHelper(false);
        setLogToStderr(true);
    }
    // Opens the level as the hub does, waits for its opening, and counts every drop and finished rub.
    void open(unsigned level) {
        const double since = engine().director().time();
        engine().director().replaceScene(game().scenes().createLevel(level), 0);
        ASSERT_TRUE(waitForLevelOpening(host, level, since, 8)) << engine().director().screenClass();
        Scene* running = engine().director().getRunningScene();
        ASSERT_TRUE(running && !running->getChildren().empty());
        scene = dynamic_cast<MiniGameScene*>(running->getChildren().front().get());
        ASSERT_NE(scene, nullptr);
        for (Piece* p : scene->pieces()) {
            if (auto* d = dynamic_cast<DragTarget*>(p))
                d->onDone = [this, done = d->onDone](int t) {
                    ++works;
                    if (done) done(t);
                };
            if (auto* r = dynamic_cast<RubTarget*>(p))
                r->onDone = [this, done = r->onDone] {
                    ++works;
                    if (done) done();
                };
        }
    }
    bool anyCarried() const {
        for (Piece* p : scene->pieces())
            if (dynamic_cast<Carried*>(p)) return true;
        return false;
    }
    bool anyLifted() const {
        for (Piece* p : scene->pieces())
            if (p->lifted()) return true;
        return false;
    }
    // Runs the walk's steps before `step`.
    void walkTo(const std::vector<WalkStep>& walk, size_t step) {
        for (size_t s = 0; s < step; ++s) ASSERT_EQ(runStep(host, walk[s]), 0) << walk[s].name;
    }

    HeadlessHost host;
    MiniGameScene* scene = nullptr;
    int works = 0;
};

TEST_P(TouchHelper, FirstDragOrRubIsDoneByTapsOrAHoldAndTheLevelPlaysOn) {
    const unsigned level = GetParam().number;
    setTouchHelper(true);
    ASSERT_NO_FATAL_FAILURE(open(level));
    const std::vector<WalkStep>* walk = walkOf(level);
    FirstCarry first;
    if (!walk || !findFirstCarry(*walk, first)) {
        // Picks and taps only: the helper has nothing to change, and the level plays as before.
        EXPECT_FALSE(anyCarried()) << "a level with drag or rub pieces needs a walk that uses them";
        ASSERT_EQ(playLevel(host, level), 0);
        return;
    }
    ASSERT_NO_FATAL_FAILURE(walkTo(*walk, first.step));
    const WalkStep& step = (*walk)[first.step];
    ASSERT_EQ(host.runScript(first.before + helperAct(first), step.name), 0);
    EXPECT_EQ(works, 1) << step.name << ": " << first.words[0] << " " << first.words[1];
    EXPECT_FALSE(anyLifted());
    ASSERT_EQ(host.runScript(first.after + step.settle, step.name), 0);
    for (size_t s = first.step + 1; s < walk->size(); ++s) ASSERT_EQ(runStep(host, (*walk)[s]), 0) << (*walk)[s].name;
}

TEST_P(TouchHelper, OffTheSameTapsDoNoDragsWork) {
    const unsigned level = GetParam().number;
    const std::vector<WalkStep>* walk = walkOf(level);
    FirstCarry first;
    if (!walk || !findFirstCarry(*walk, first)) GTEST_SKIP() << "no drag or rub in this level";
    ASSERT_NO_FATAL_FAILURE(open(level));
    ASSERT_NO_FATAL_FAILURE(walkTo(*walk, first.step));
    const WalkStep& step = (*walk)[first.step];
    ASSERT_EQ(host.runScript(first.before + helperAct(first), step.name), 0);
    EXPECT_EQ(works, 0) << step.name;
    EXPECT_FALSE(anyLifted());
    EXPECT_EQ(host.findNode("TouchHelperGlow"), nullptr);
    EXPECT_EQ(host.findNode("TouchHelperPulse"), nullptr);
}

// The other way to rub: a tap takes the tool in hand, a finger held on the target rubs.
std::string inHandAct(const FirstCarry& c) {
    if (c.words[0] == "drag") return helperAct(c);
    return "tap " + c.words[1] + "\nwait 0.2\npress " + c.words[2] + "\nwait 3.7\nrelease " + c.words[2] + "\n";
}

// Every drag and rub line of a walk's act in the helper's taps and holds.
std::string everyCarryByHelper(const std::string& act) {
    std::istringstream in(act);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        FirstCarry c;
        for (std::string w; words >> w;) c.words.push_back(w);
        const bool carry = c.words.size() >= 3 && (c.words[0] == "drag" || c.words[0] == "rub");
        out += carry ? inHandAct(c) : line + "\n";
    }
    return out;
}

TEST_P(TouchHelper, EveryDragAndRubOfTheWalkByTapsAndHolds) {
    const unsigned level = GetParam().number;
    const std::vector<WalkStep>* walk = walkOf(level);
    if (!walk) GTEST_SKIP() << "no walk of script steps";
    setTouchHelper(true);
    ASSERT_NO_FATAL_FAILURE(open(level));
    for (const WalkStep& s : *walk) ASSERT_EQ(host.runScript(everyCarryByHelper(s.act) + s.settle, s.name), 0) << s.name;
    EXPECT_FALSE(anyLifted());
}

INSTANTIATE_TEST_SUITE_P(Levels, TouchHelper, ::testing::ValuesIn(levelTable()),
                         [](const auto& info) { return std::string(info.param.name); });

// Breakfast's cake, lifted by a tap, is put back by a tap on the wall and can still be dragged.
class TouchHelperBreakfast : public TouchHelper {};

TEST_F(TouchHelperBreakfast, ATapElsewherePutsTheLiftedPieceBack) {
    setTouchHelper(true);
    ASSERT_NO_FATAL_FAILURE(open(1));
    ASSERT_NO_FATAL_FAILURE(walkTo(breakfastWalk(), kBreakfastCake));
    Node* cake = host.findNode("btn1");
    ASSERT_NE(cake, nullptr);
    const Vec2 home = cake->getPosition();
    const float scale = cake->getScale();

    ASSERT_EQ(host.runScript("tap @btn1\nwait 0.3\n"), 0);
    EXPECT_TRUE(anyLifted());
    EXPECT_GT(cake->getPosition().y, home.y) << "a lifted piece rises";
    EXPECT_GT(cake->getScale(), scale);
    EXPECT_NE(host.findNode("btn1/TouchHelperGlow"), nullptr);
    EXPECT_NE(host.findNode("TouchHelperPulse"), nullptr) << "its target pulses";

    ASSERT_EQ(host.runScript("tap 60 300\nwait 0.6\n"), 0);
    EXPECT_FALSE(anyLifted());
    EXPECT_EQ(works, 0);
    EXPECT_FLOAT_EQ(cake->getPosition().x, home.x);
    EXPECT_FLOAT_EQ(cake->getPosition().y, home.y);
    EXPECT_EQ(host.findNode("btn1/TouchHelperGlow"), nullptr);
    EXPECT_EQ(host.findNode("TouchHelperPulse"), nullptr);

    ASSERT_EQ(runStep(host, breakfastWalk()[kBreakfastCake]), 0);
    EXPECT_EQ(works, 1) << "a finger's drag still drops it";
}

// The spa's mask, in hand after a tap: a finger held on the face rubs, lifting it stops the rub.
class TouchHelperSpa : public TouchHelper {};

TEST_F(TouchHelperSpa, AToolInHandRubsWhileTheFingerStaysOnItsTarget) {
    setTouchHelper(true);
    ASSERT_NO_FATAL_FAILURE(open(7));
    ASSERT_NO_FATAL_FAILURE(walkTo(spaWalk(), 1));
    const RubTarget* mask = nullptr;
    for (Piece* p : scene->pieces())
        if (auto* r = dynamic_cast<RubTarget*>(p); r && r->enabled && !mask) mask = r;
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(host.runScript("tap @btn0\nwait 0.2\n"), 0);
    EXPECT_TRUE(mask->lifted());
    const int start = mask->layers.front()->getOpacity();

    ASSERT_EQ(host.runScript("press @dummy\nwait 1.2\nrelease @dummy\n"), 0);
    const int halfway = mask->layers.front()->getOpacity();
    EXPECT_NE(halfway, start) << "the rub ran while held";
    EXPECT_FALSE(mask->complete());
    EXPECT_TRUE(mask->lifted()) << "lifting the finger keeps the tool in hand";
    ASSERT_EQ(host.runScript("wait 1\n"), 0);
    EXPECT_EQ(mask->layers.front()->getOpacity(), halfway) << "and stops the rub";

    ASSERT_EQ(host.runScript("press @dummy\nwait 3.5\nrelease @dummy\n"), 0);
    EXPECT_EQ(works, 1);
    EXPECT_FALSE(mask->lifted());
}

}  // namespace
}  // namespace mg

namespace mg {
namespace {

// Nail polish's brush has no target: in hand, a finger held on a nail paints it; a quick tap puts it away.
class TouchHelperNailPolish : public TouchHelper {};

TEST_F(TouchHelperNailPolish, ABrushInHandPaintsWhereTheFingerStays) {
    setTouchHelper(true);
    ASSERT_NO_FATAL_FAILURE(open(8));
    ASSERT_NO_FATAL_FAILURE(walkTo(nailPolishWalk(), 3));   // the colours are open
    ASSERT_EQ(host.runScript("tap @cell102\nwait 0.2\n"), 0);
    EXPECT_TRUE(anyLifted());
    const int bare = host.findNode("left0")->getOpacity();

    ASSERT_EQ(host.runScript("press @left0\nwait 3.6\nrelease @left0\n"), 0);
    EXPECT_LT(host.findNode("left0")->getOpacity(), 26) << "from " << bare << ": the held brush painted the nail";
    EXPECT_GE(host.findNode("left1")->getOpacity(), 250) << "and only the nail under the finger";
    EXPECT_TRUE(anyLifted()) << "the brush stays in hand";

    ASSERT_EQ(host.runScript("tap @left1\nwait 0.2\n"), 0);
    EXPECT_FALSE(anyLifted()) << "a quick tap away puts it back";
    EXPECT_GE(host.findNode("left1")->getOpacity(), 250);
}

}  // namespace
}  // namespace mg
