// Nail polish played headless: the opening, a shape, colour brushed onto all five nails, a sticker,
// a ring, a bracelet, the photo and next, with their timings on the trace; then the cases around
// the brush, the tools, the grid, the head-up and the camera.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/io/scene_manifest.h"
#include "engine/render/capture_encoder.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/scene_registry.h"
#include "minigames/nail_polish/nail_polish.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_fixture.h"
#include "tests/support/level_walks.h"
#include "tests/support/nail_polish_walk.h"

namespace mg {
namespace {

using N = GamePlaySceneNailPolish;
constexpr double kTick = 1.0 / 30 + 1e-6;
const char* const kBrushSound = "sounds/nailpolishbrush.mp3";

class NailPolishTest : public LevelTest<N> {
protected:
    void SetUp() override {
        engine().store().setInt("handOnScene", 0);
        ASSERT_NO_FATAL_FAILURE(openLevel(8, 1.1));
        // The voice line comes 1 s into the opening.
        start = traceTime(host, "sound", "path", "sounds/nail-art/speaking/start.mp3") - 1.0;
        ASSERT_GE(start, 0);
    }
    void TearDown() override { captureEncoder().waitIdle(); host.advance(0.1); }
    void advanceTo(double seconds) { host.advance(start + seconds - engine().director().time()); }
    void opened() { advanceTo(kNailPolishOpening); }
    // The girl's voice lines, and the chimes of a finished nail or a placed decoration.
    size_t voiceLines() const { return numbered("sounds/nail-art/speaking/"); }
    size_t chimes() const { return numbered("sounds/nail-art/"); }
    size_t numbered(const std::string& folder) const {
        size_t n = 0;
        for (int r = 0; r < 5; ++r) n += sounds(folder + std::to_string(r) + ".mp3");
        return n;
    }
    Sprite* sprite(const std::string& path) const { return dynamic_cast<Sprite*>(host.findNode(path)); }
    std::string picture(const std::string& path) const {
        Sprite* s = sprite(path);
        return s ? s->getPictureName() : "(missing)";
    }
    bool visible(const std::string& path) const {
        Node* n = host.findNode(path);
        return n && n->isVisibleInTree();
    }
    // Presses a grid cell (picking its tool), moves onto `target` and makes `moves` more moves over it,
    // holding the finger down; release() lifts it.
    void carry(const std::string& cell, const std::string& target, int moves) {
        ASSERT_EQ(run("press @" + cell + "\nmove @" + target + "\n"), 0);
        const Vec2 at = host.nodeCentre(host.findNode(target));
        for (int k = 0; k < moves; ++k) {
            host.advanceTicks(1);
            host.touch(TouchPhase::Moved, at + Vec2(k % 2 ? -4.0f : 4.0f, 0));
        }
    }
    void release() {
        host.advanceTicks(1);
        host.touch(TouchPhase::Ended, host.nodeCentre(scene->getChildByName("nailPolish")));
    }
    void brush(int nail, int strokes) {
        carry("cell102", "left" + std::to_string(nail), strokes - 1);
        release();
    }
    bool onLevelNine() const {
        return engine().director().screenClass() == "GamePlaySceneResturant" ||
               traceTime(host, "log", "text", "placeholder for GamePlaySceneResturant") >= 0;
    }

    double start = 0;
};

TEST_F(NailPolishTest, TheWholeLevelShapeColourStickerRingBraceletPhotoAndNext) {
    EXPECT_EQ(engine().store().getInt("handOnScene"), 8);
    // No physics world and no sound button in this level.
    EXPECT_EQ(engine().director().getRunningScene()->getPhysicsWorld(), nullptr);
    EXPECT_EQ(host.findNode("soundButton"), nullptr);
    EXPECT_EQ(host.findNode("edgeBox"), nullptr);

    // The opening: the voice and the hand 1 s in, the buttons slide in 3 s later.
    Node* hand = host.findNode("hand");
    Node* buttons = host.findNode("gridButton");
    const float handAtRest = -20;
    EXPECT_LT(hand->getPosition().y, handAtRest - 400);   // still below the screen
    EXPECT_FALSE(visible("grid"));
    advanceTo(2.3);
    EXPECT_EQ(hand->getPosition().y, handAtRest);
    advanceTo(3.95);
    EXPECT_LT(buttons->getPosition().x, -100);
    advanceTo(4.4);
    EXPECT_GT(buttons->getPosition().x, -100);
    advanceTo(kNailPolishOpening);
    EXPECT_EQ(buttons->getPosition(), Vec2(0, 0));
    for (int k = 0; k < N::kCategories; ++k)   // each has bounced once and come to rest
        EXPECT_FLOAT_EQ(host.findNode("btn" + std::to_string(k))->getScaleX(), 1.0f) << k;

    const std::vector<WalkStep>& walk = nailPolishWalk();
    ASSERT_EQ(runStep(host, walk[1]), 0) << walk[1].name;   // square nails
    EXPECT_EQ(picture("hand/shape"), "NailPolish/item0/1.png");
    EXPECT_EQ(scene->shapeNumber(), 1);
    ASSERT_EQ(runStep(host, walk[2]), 0);

    // Nail 0 with the brush's sound on every 30th stroke.
    const double brushing = now();
    ASSERT_EQ(runStep(host, walk[3]), 0);
    EXPECT_EQ(sounds(kBrushSound), size_t(kNailStrokes / 30));
    EXPECT_TRUE(scene->nailDone(0));
    EXPECT_EQ(opacity("hand/nail0"), 255);
    EXPECT_LT(opacity("left0"), 26);
    EXPECT_EQ(picture("hand/nail0"), "NailPolish/item1/1/0/2.png");
    EXPECT_GE(traceTime(host, "sound", "path", kBrushSound, brushing), 0);
    for (size_t i = 4; i <= 7; ++i) ASSERT_EQ(runStep(host, walk[i]), 0) << walk[i].name;
    for (int i = 0; i < N::kNails; ++i) {
        EXPECT_TRUE(scene->nailDone(i)) << i;
        EXPECT_EQ(picture("hand/nail" + std::to_string(i)), "NailPolish/item1/1/" + std::to_string(i) + "/2.png");
    }
    // After the fifth nail the brush has glided away to the left, off the screen.
    EXPECT_EQ(host.findNode("dummy")->getPosition(), Vec2(-196.37f, 333.87f));

    EXPECT_TRUE(scene->hintPending());   // not yet: two categories used
    for (size_t i = 8; i < walk.size(); ++i) ASSERT_EQ(runStep(host, walk[i]), 0) << walk[i].name;
    EXPECT_EQ(picture("hand/diamond3"), "NailPolish/item2/3/3.png");
    EXPECT_EQ(picture("hand/ring1"), "NailPolish/item3/1.png");
    EXPECT_FALSE(visible("hand/ring0"));
    EXPECT_EQ(picture("hand/bracelate"), "NailPolish/item4/0.png");
    EXPECT_FALSE(scene->hintPending());
    EXPECT_EQ(host.findNode("next")->getNumberOfRunningActions(), 1u);   // the wobble
    EXPECT_EQ(dataProblems(), std::vector<std::string>{});

    // The photo: the shutter and the fanfare, the buttons back, the thumbnail drops after 1 s.
    const size_t fanfares = sounds("sounds/completion.mp3");
    ASSERT_EQ(takePhoto(host), 0);
    ASSERT_EQ(run("expect trace capture ok=true\n"), 0);
    EXPECT_EQ(sounds("sounds/completion.mp3"), fanfares + 1);
    EXPECT_TRUE(visible("home"));
    EXPECT_TRUE(visible("gridButton"));
    EXPECT_FALSE(visible("grid"));
    Node* photo = host.findNode("photo");
    ASSERT_NE(photo, nullptr);
    host.advance(0.9);
    EXPECT_EQ(photo->getPosition(), Vec2(480, 320));
    host.advance(0.4);
    EXPECT_LT(photo->getPosition().y, 320);

    // Next: straight on to level 9 without a popup; none of this level's pictures stays cached.
    ASSERT_EQ(run("wait 2\ntap @next\n"), 0);
    EXPECT_EQ(host.findNode("LevelUp"), nullptr);
    host.advance(1);
    EXPECT_TRUE(onLevelNine());
    const SceneManifest m = SceneManifest::load("levels/NailPolish.json");
    std::vector<std::string> pictures = m.pictures();
    for (const char* p : {"NailPolish/hand.png", "NailPolish/salon.png", "NailPolish/gridPanel.png"}) pictures.push_back(p);
    for (const std::string& p : pictures)
        EXPECT_FALSE(engine().textures().contains(engine().files().fullPathForFilename(p))) << p;
}

// A bare nail needs 231 moves; lifting the finger keeps the progress, and the brush sound counts
// the strokes over all nails since the last one was finished.
TEST_F(NailPolishTest, ANailTakes231StrokesAndLiftingKeepsTheProgress) {
    opened();
    ASSERT_EQ(run("tap @btn1\n"), 0);
    brush(3, 100);
    EXPECT_EQ(opacity("left3"), 155);
    EXPECT_EQ(opacity("hand/nail3"), 100);
    EXPECT_FALSE(scene->painting(3));
    EXPECT_EQ(sounds(kBrushSound), 3u);
    brush(1, 25);                          // strokes 101–125 over another nail: the 120th sounds
    EXPECT_EQ(sounds(kBrushSound), 4u);
    EXPECT_EQ(scene->strokes(), 125);
    brush(3, 130);                         // 255 - 230 = 25: one short of done
    EXPECT_EQ(opacity("left3"), 25);
    EXPECT_FALSE(scene->nailDone(3));
    const size_t before = chimes();
    brush(3, 1);                           // the 231st completes it
    EXPECT_TRUE(scene->nailDone(3));
    EXPECT_EQ(opacity("hand/nail3"), 255);
    EXPECT_EQ(scene->strokes(), 0);
    EXPECT_TRUE(visible("ParticleComp3"));
    EXPECT_EQ(chimes(), before + 1);
    host.advance(1.05);
    EXPECT_FALSE(visible("ParticleComp3"));
    // A nail already below 26 is done again at the first stroke.
    brush(3, 1);
    EXPECT_TRUE(visible("ParticleComp3"));
    EXPECT_EQ(scene->strokes(), 0);
}

TEST_F(NailPolishTest, AColourPickedOverAPaintedNailChangesOnlyTheOthers) {
    opened();
    ASSERT_EQ(run("tap @btn1\n"), 0);
    brush(2, kNailStrokes);
    ASSERT_TRUE(scene->nailDone(2));
    ASSERT_EQ(run("tap @up\npress @cell112\nrelease @cell112\n"), 0);   // colour 6: page 1, slot 2
    for (int i = 0; i < N::kNails; ++i)
        EXPECT_EQ(picture("hand/nail" + std::to_string(i)),
                  "NailPolish/item1/0/" + std::to_string(i) + (i == 2 ? "/2.png" : "/6.png")) << i;
    EXPECT_EQ(scene->nailPicture(2), "NailPolish/item1/0/2/6.png");   // what it would have had
}

TEST_F(NailPolishTest, TheToolScaleIsKeptFromTheLastPick) {
    opened();
    struct Case {
        const char* before;
        float scale;
    };
    const Case cases[] = {{"tap @btn0\npress @cell0\nrelease @cell0\n", 0.25f},
                          {"tap @btn1\npress @cell100\nrelease @cell100\n", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_EQ(run(c.before), 0);
        ASSERT_EQ(run("tap @btn2\npress @cell201\n"), 0);
        EXPECT_TRUE(visible("dummy"));
        EXPECT_EQ(picture("dummy"), "NailPolish/item2/0/1.png");
        EXPECT_FLOAT_EQ(host.findNode("dummy")->getScaleX(), c.scale);
        EXPECT_TRUE(scene->holding(N::Sticker));
        EXPECT_TRUE(visible("ParticleCircleSticker2"));
        ASSERT_EQ(run("release @cell201\n"), 0);
        EXPECT_FALSE(visible("dummy"));
        EXPECT_FALSE(scene->holding(N::Sticker));
        EXPECT_FALSE(visible("ParticleCircleSticker2"));
    }
}

TEST_F(NailPolishTest, AShapeCardMakesEveryNailBareAgainAndAShapeLetGoOnlyChangesTheNumber) {
    opened();
    ASSERT_EQ(run("tap @btn1\n"), 0);
    brush(0, kNailStrokes);
    brush(4, 40);
    ASSERT_EQ(run("tap @btn0\ntap @up\npress @cell11\nrelease @cell11\n"), 0);   // shape 5, let go
    EXPECT_EQ(scene->shapeNumber(), 5);
    EXPECT_FALSE(visible("hand/shape"));
    EXPECT_TRUE(scene->nailDone(0));
    ASSERT_EQ(run("drag @cell12 @rect\n"), 0);
    EXPECT_TRUE(visible("hand/shape"));
    EXPECT_EQ(picture("hand/shape"), "NailPolish/item0/6.png");
    for (int i = 0; i < N::kNails; ++i) {
        EXPECT_FALSE(scene->nailDone(i)) << i;
        EXPECT_EQ(opacity("hand/nail" + std::to_string(i)), 0) << i;
        EXPECT_EQ(opacity("left" + std::to_string(i)), 255) << i;
        EXPECT_TRUE(visible("ParticleComp" + std::to_string(i))) << i;
    }
    host.advance(1.05);
    EXPECT_FALSE(visible("ParticleComp0"));
}

TEST_F(NailPolishTest, ARingAcrossTwoFingersLandsOnBoth) {
    opened();
    ASSERT_EQ(run("tap @btn3\n"), 0);
    const Vec2 a = host.nodeCentre(host.findNode("dummy1")), b = host.nodeCentre(host.findNode("dummy2"));
    const size_t lines = voiceLines();
    ASSERT_EQ(run("tap @up\npress @cell311\n"), 0);   // ring 5
    host.advanceTicks(1);
    host.touch(TouchPhase::Moved, (a + b) * 0.5f);
    EXPECT_FALSE(visible("hand/ring0"));
    EXPECT_TRUE(visible("hand/ring1"));
    EXPECT_TRUE(visible("hand/ring2"));
    EXPECT_EQ(picture("hand/ring2"), "NailPolish/item3/5.png");
    EXPECT_EQ(voiceLines(), lines + 2);
    EXPECT_FALSE(scene->holding(N::Ring));
    EXPECT_TRUE(visible("ParticleCompRing"));
    host.advanceTicks(1);
    host.touch(TouchPhase::Ended, (a + b) * 0.5f);
    host.advance(1.05);
    EXPECT_FALSE(visible("ParticleCompRing"));
}

TEST_F(NailPolishTest, PagingWrapsBothWaysOverThreePages) {
    opened();
    ASSERT_EQ(run("tap @btn2\n"), 0);
    EXPECT_TRUE(visible("cell200"));
    ASSERT_EQ(run("tap @down\n"), 0);     // down from page 0 wraps to page 2
    EXPECT_TRUE(visible("cell220"));
    EXPECT_FALSE(visible("cell200"));
    ASSERT_EQ(run("tap @up\n"), 0);       // up from page 2 wraps to page 0
    EXPECT_TRUE(visible("cell200"));
    ASSERT_EQ(run("tap @up\ntap @btn4\n"), 0);   // another category keeps the page
    EXPECT_TRUE(visible("cell410"));
    EXPECT_FALSE(visible("cell210"));
}

// The wobble starts when the fifth distinct category is first used, and only once.
TEST_F(NailPolishTest, TheWobbleHintStartsAfterAllFiveCategoriesAndNeverTwice) {
    opened();
    Node* next = host.findNode("next");
    const char* picks[] = {"tap @btn0\npress @cell0\nrelease @cell0\n", "tap @btn0\npress @cell1\nrelease @cell1\n",
                           "tap @btn1\npress @cell100\nrelease @cell100\n", "tap @btn2\npress @cell200\nrelease @cell200\n",
                           "tap @btn3\npress @cell300\nrelease @cell300\n"};
    for (const char* p : picks) {
        ASSERT_EQ(run(p), 0);
        EXPECT_TRUE(scene->hintPending()) << p;
        EXPECT_EQ(next->getNumberOfRunningActions(), 0u) << p;
    }
    ASSERT_EQ(run("tap @btn4\npress @cell400\nrelease @cell400\n"), 0);
    EXPECT_FALSE(scene->hintPending());
    EXPECT_EQ(next->getNumberOfRunningActions(), 1u);
    host.advance(0.3);
    EXPECT_NE(next->getPosition(), Vec2(872, 262));
    ASSERT_EQ(run("press @cell400\nrelease @cell400\ntap @btn0\npress @cell2\nrelease @cell2\n"), 0);
    EXPECT_EQ(next->getNumberOfRunningActions(), 1u);
}

// Home and next are not claimed, so the finger trail started at the press keeps running; category
// and page taps are not claimed either; a grid pick is.
TEST_F(NailPolishTest, WhichTapsAreClaimed) {
    opened();
    struct Case {
        const char* setup;
        const char* target;
        bool trailRuns;
    };
    const Case cases[] = {
        {"", "btn1", true},
        {"", "up", true},
        {"", "salon", false},
        {"", "camera", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_EQ(run(c.setup), 0);
        ASSERT_EQ(run(std::string("tap @") + c.target + "\n"), 0);
        captureEncoder().waitIdle();
        host.advanceTicks(2);
        ASSERT_NE(scene->fingerTrail(), nullptr);
        EXPECT_EQ(scene->fingerTrail()->isActive(), c.trailRuns);
    }
    for (const std::string button : {"home", "next"}) {
        SCOPED_TRACE(button);
        engine().director().replaceScene(game().scenes().createLevel(8), 0);
        host.advance(kNailPolishOpening + 1.1);
        auto* level = dynamic_cast<N*>(engine().director().getRunningScene()->getChildren().front().get());
        ASSERT_NE(level, nullptr);
        engine().store().setInt("HandPointerPosition", 0);
        ASSERT_EQ(run("tap @" + button + "\n"), 0);
        EXPECT_TRUE(level->fingerTrail()->isActive());
        EXPECT_EQ(engine().store().getInt("HandPointerPosition"), button == "home" ? 8 : 0);
        host.advance(1);
        if (button == "home")
            EXPECT_EQ(engine().director().screenClass(), "GamePlaySceneSelection");
        else
            EXPECT_TRUE(onLevelNine());
    }
}

TEST_F(NailPolishTest, AFailedPhotoReopensTheGateShowsTheButtonsAndRefitsWithoutAThumbnail) {
    opened();
    ASSERT_EQ(run("tap @btn1\n"), 0);
    // A banner is known: the scene is squeezed beside it, the photo is taken unsqueezed.
    engine().store().setBool("scaleY", true);
    engine().store().setInt("adData", 100);
    ASSERT_EQ(run("tap @salon\n"), 0);
    const std::string writable = engine().files().writablePath();
    engine().files().setWritablePath(::testing::TempDir() + "no/such/folder/");
    ASSERT_EQ(takePhoto(host, [&] {
                  EXPECT_FALSE(engine().store().getBool("touchState"));
                  EXPECT_FALSE(visible("home"));
                  EXPECT_FALSE(visible("grid"));
                  EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f);
              }),
              0);
    ASSERT_EQ(run("expect trace capture ok=false\n"), 0);
    EXPECT_TRUE(engine().store().getBool("touchState"));
    EXPECT_LT(scene->getScaleY(), 1.0f);   // fitted beside the banner again
    EXPECT_EQ(host.findNode("photo"), nullptr);
    for (const char* b : {"home", "next", "camera", "gridButton"}) EXPECT_TRUE(visible(b)) << b;
    EXPECT_FALSE(visible("grid"));
    engine().files().setWritablePath(writable);
    ASSERT_EQ(takePhoto(host), 0);
    ASSERT_EQ(run("expect trace capture ok=true\n"), 0);
    EXPECT_NE(host.findNode("photo"), nullptr);
}

// The pictures the code builds names of: 60 icons, 12 shapes, 720 colours, 60 stickers, 12 rings,
// 12 bracelets and the brush. A missing one would only show when that very item is picked.
TEST_F(NailPolishTest, EveryPictureTheCodeNamesIsInTheData) {
    const SceneManifest m = SceneManifest::load("levels/NailPolish.json");
    EXPECT_EQ(m.pictures().size(), 877u);
    for (const std::string& p : m.pictures()) EXPECT_TRUE(engine().files().isFileExist(p)) << p;
}

}  // namespace
}  // namespace mg
