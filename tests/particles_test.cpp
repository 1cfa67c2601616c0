// Particle emitters: start and stop, reset, seeded repeats, trails when moved, limits, bad files, drawing.
#include <gtest/gtest.h>

#include <jansson.h>

#include "engine/io/detail/json_reader.h"
#include "engine/io/file_utils.h"
#include "engine/io/scene_reader.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/detail/particle_description.h"
#include "engine/scene/particle_emitter.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"
#include "tests/test_support.h"

namespace mg {
namespace {

// Emitters join the base class's scene and ticks() steps them. The expected counts rest on 30
// ticks a second: a rate of 30 gives one birth a tick, and a life of 0.1 s lasts three ticks.
class ParticlesTest : public test::DataFileTest {
protected:
    void SetUp() override {
        DataFileTest::SetUp();
        // Drops whatever the base set-up recorded, since some tests count log lines exactly.
        trace.clear();
    }
    // An emitter from inline JSON members, added to the scene.
    std::shared_ptr<ParticleEmitter> inlineEmitter(const std::string& members) {
        json_error_t err;
        json_t* j = json_loads(("{" + members + "}").c_str(), 0, &err);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_NE(j, nullptr) << err.text;
        detail::JsonReader r("test");
        auto e = ParticleEmitter::createWithDescription(parseParticleDescription(j, r));
        // json_loads handed over a reference, released here once the description has been built
        // from it.
        json_decref(j);
        addNode(e);
        return e;
    }
    TraceRecorder trace;
};

TEST_F(ParticlesTest, StopLetsLiveParticlesFinish) {
    auto e = ParticleEmitter::create("scenes/star.plist");  // 30/s, life 0.4..0.6 s
    addNode(e);
    EXPECT_TRUE(e->isActive());
    ticks(30);
    const size_t alive = e->particleCount();
    // Lives of 0.4 to 0.6 s are 12 to 18 ticks, so at one birth a tick a steady 12 to 18 or so are
    // alive; the bounds leave a little slack.
    EXPECT_GT(alive, 8u);
    EXPECT_LT(alive, 20u);
    e->stopSystem();
    EXPECT_FALSE(e->isActive());
    EXPECT_EQ(e->particleCount(), alive) << "stopping keeps the live ones";
    size_t last = alive;
    // 18 ticks are 0.6 s, the longest life, so even a particle born on the last tick before the
    // stop is gone by the end.
    for (int i = 0; i < 18; ++i) {
        ticks(1);
        EXPECT_LE(e->particleCount(), last) << "no births after a stop";
        last = e->particleCount();
    }
    EXPECT_EQ(e->particleCount(), 0u) << "all gone after the longest life";
}

TEST_F(ParticlesTest, ResetClearsAndStartsAgain) {
    auto e = ParticleEmitter::create("scenes/star.plist");
    addNode(e);
    ticks(10);
    e->stopSystem();
    ASSERT_GT(e->particleCount(), 0u);
    e->resetSystem();
    EXPECT_EQ(e->particleCount(), 0u);
    EXPECT_TRUE(e->isActive());
    ticks(10);
    EXPECT_GT(e->particleCount(), 0u);
}

TEST_F(ParticlesTest, SameSeedSameParticles) {
    auto run = [&](unsigned seed) {
        auto e = ParticleEmitter::create("scenes/star.plist");
        e->setSeed(seed);
        // The reset comes after the seed so that the run starts from it, and the position is set
        // before the first tick so that all three emitters give birth at the same place.
        e->resetSystem();
        e->setPosition(100, 100);
        addNode(e);
        return e;
    };
    // All three tick side by side in one scene, so equal results for `a` and `b` also show that
    // neither disturbs the other's random numbers.
    auto a = run(7), b = run(7), c = run(8);
    ticks(20);
    ASSERT_GT(a->particleCount(), 0u);
    EXPECT_EQ(a->particlePositions(), b->particlePositions());
    EXPECT_NE(a->particlePositions(), c->particlePositions());

    // A copy, taken before the reset clears the particles it describes.
    auto firstRun = a->particlePositions();
    a->removeFromParent();
    a->resetSystem();
    addNode(a);
    b->removeFromParent();  // only `a` ticks now
    ticks(20);
    EXPECT_EQ(a->particlePositions(), firstRun) << "a reset repeats the run";
}

TEST_F(ParticlesTest, MovedWhileRunningLeavesATrail) {
    // Speed 0 keeps each particle exactly at its birthplace, so positions can be compared with ==.
    // A life of 2 s is 60 ticks, so none of the 20 births dies during the test.
    auto e = inlineEmitter(R"("picture": "scenes/pics/dot.png", "rate": 30, "life": 2, "speed": 0)");
    e->setPosition(0, 0);
    ticks(10);
    e->setPosition(200, 0);
    ticks(10);
    size_t atOld = 0, atNew = 0;
    for (Vec2 p : e->particlePositions()) {
        atOld += p == Vec2(0, 0);
        atNew += p == Vec2(200, 0);
    }
    EXPECT_EQ(atOld, 10u) << "particles stay where they were born";
    EXPECT_EQ(atNew, 10u);
}

TEST_F(ParticlesTest, DescriptionLimits) {
    struct Case {
        const char* members;
        int ticks;
        size_t alive;
        bool active;
    };
    // At 1000 a second some 33 births fall due each tick, so the cap of 5 fills at once. A
    // duration of 0.5 s at 30 a second gives 15 births, and a life of 5 s outlasts the 30 ticks.
    // Only that row has run out its duration and ends inactive.
    const Case cases[] = {
        {R"("rate": 1000, "maxParticles": 5, "life": 5)", 30, 5, true},      // births beyond the cap skipped
        {R"("rate": 30, "duration": 0.5, "life": 5)", 30, 15, false},        // emits for its duration only
        {R"("rate": 60, "life": 0.1)", 30, 6, true},                         // two a tick, three ticks each
        {R"("rate": 1e300, "maxParticles": 1e9, "life": 1e300)", 2, 100, true},  // absurd numbers stay bounded
        {R"("rate": "many", "life": 5)", 30, 10, true},                      // mistyped: default rate 10
    };
    for (const Case& c : cases) {
        auto e = inlineEmitter(c.members);
        ticks(c.ticks);
        EXPECT_EQ(e->particleCount(), c.alive) << c.members;
        EXPECT_EQ(e->isActive(), c.active) << c.members;
        e->removeFromParent();
    }
}

TEST_F(ParticlesTest, CalmPlayHalvesEveryEmittersParticles) {
    struct Case {
        const char* members;
        size_t alive, calm;
    };
    // Halves round differently: 15 births become 7, while a cap of 5 becomes 3.
    const Case cases[] = {
        {R"("rate": 30, "duration": 0.5, "life": 5)", 15, 7},    // a burst
        {R"("rate": 1000, "maxParticles": 5, "life": 5)", 5, 3},  // the cap too
    };
    for (const Case& c : cases)
        for (bool calm : {false, true}) {
            // Set before the emitter is created, so its whole run is under the one setting.
            ParticleEmitter::setCalm(calm);
            auto e = inlineEmitter(c.members);
            ticks(30);
            EXPECT_EQ(e->particleCount(), calm ? c.calm : c.alive) << c.members << (calm ? " calm" : "");
            e->removeFromParent();
        }
    // The setting is shared by all emitters and would carry over into later tests. The loop uses
    // only EXPECT, so a failed check still gets here.
    ParticleEmitter::setCalm(false);
}

TEST_F(ParticlesTest, NotStoppedWithTheNodesActions) {
    auto e = ParticleEmitter::create("scenes/star.plist");
    addNode(e);
    ticks(5);
    e->stopAllActions();
    const size_t before = e->particleCount();
    // Ten ticks in all is less than the shortest life of 12, so no death can hide the new births.
    ticks(5);
    EXPECT_GT(e->particleCount(), before);
}

TEST_F(ParticlesTest, UnreadableFileGivesAnEmptyEmitterAndOneLogLine) {
    for (const char* file : {"scenes/none.plist", "scenes/broken.plist"}) {
        trace.clear();
        auto e = ParticleEmitter::create(file);
        ASSERT_NE(e, nullptr);
        addNode(e);
        EXPECT_FALSE(e->isActive());
        e->resetSystem();
        EXPECT_FALSE(e->isActive()) << "nothing to start";
        ticks(10);
        EXPECT_EQ(e->particleCount(), 0u);
        // Counted after the reset and the ticks, so neither may log again; ASSERT guards the [0]
        // below.
        ASSERT_EQ(trace.count("log"), 1u) << file;
        EXPECT_NE(trace.find("log")[0].fieldText("text").find(file), std::string::npos);
    }
}

TEST_F(ParticlesTest, DrawsParticlesWhereTheyLiveInTheParentsSpace) {
    auto e = inlineEmitter(
        R"("picture": "scenes/pics/dot.png", "rate": 30, "life": 5, "speed": 0, "startSize": 6, "endSize": 6,
           "endColor": [255, 255, 255, 255])");
    // The emitter is already in the scene, but no tick has run, so all three births happen here.
    e->setPosition(20, 20);
    ticks(3);
    e->stopSystem();
    e->setPosition(60, 20);  // moved after the births: the particles stay at (20, 20)
    Canvas canvas(80, 40);
    Renderer renderer;
    // World y up to canvas y down.
    renderer.renderTree(*scene, canvas, Affine{1, 0, 0, -1, 0, 40});
    auto alpha = [&](int x, int y) { return canvas.row(y)[x] >> 24; };
    // World y 20 lands on canvas row 40 - 20 = 20. A 6 point square centred there spans 17 to 23,
    // so 18 is inside and 26 outside. The top byte of a pixel is its alpha.
    EXPECT_EQ(alpha(20, 20), 255u);
    EXPECT_EQ(alpha(18, 18), 255u);
    EXPECT_EQ(alpha(60, 20), 0u);
    EXPECT_EQ(alpha(26, 20), 0u) << "6 points wide";
}

TEST_F(ParticlesTest, MissingPictureSimulatesButDrawsNothing) {
    auto e = inlineEmitter(R"("picture": "scenes/pics/nothing.png", "rate": 30, "speed": 0)");
    ticks(5);
    EXPECT_GT(e->particleCount(), 0u);
    Canvas canvas(40, 40);
    Renderer renderer;
    renderer.renderTree(*scene, canvas, Affine{1, 0, 0, -1, 0, 40});
    // Drawn twice on purpose: the single log line expected below must not be repeated with each
    // frame.
    renderer.renderTree(*scene, canvas, Affine{1, 0, 0, -1, 0, 40});
    // Row 39 is the canvas's bottom row, next to world y 0.
    EXPECT_EQ(canvas.row(39)[0] >> 24, 0u);
    EXPECT_EQ(trace.count("log"), 1u);
}

}  // namespace
}  // namespace mg
