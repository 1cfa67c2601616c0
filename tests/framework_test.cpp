// The framework through the real application in the headless host (recording audio, silent Java
// side): launch, banner fitting, the reply registry and dispatch, the touch gate, effects, the
// interstitial overlay's time line, the sound button and pixel collision.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "engine/action/action.h"
#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/menu.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "engine/services/audio/audio_engine.h"
#include "engine/services/bridge/bridge.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/animations.h"
#include "framework/java_messages.h"
#include "framework/load_ad.h"
#include "framework/message_bridge.h"
#include "framework/music.h"
#include "framework/pixel_collision.h"
#include "framework/scene_registry.h"
#include "framework/screen_parts.h"
#include "platform/headless/headless_host.h"

namespace mg {
namespace {

// Each test here launches a game application in a headless host, puts a screen on stage, moves the
// frame clock by a known number of ticks and then reads the outcome from the store, the node tree
// and the host's trace. The store, the reply registry and the trace are shared state: a test sets
// its stored keys before it builds the screen that reads them, and clears the trace just before
// the step whose events it counts. Replies from the Java side go through the bridge to the
// registry and run as actions in the frame loop, so a test has to tick after sending one. The
// stage() helper returns plain pointers that the running scene owns, and they end with that scene.
KeyValueStore& store() { return engine().store(); }

// A screen on the full base chain, as every screen class is built.
class TestScreen : public loadAd {
public:
    // Construction and init() are two steps, so the screen is already owned by a shared_ptr when
    // init() runs. That ownership matters later: the registry drops a reply whose target no
    // shared_ptr owns.
    static std::shared_ptr<TestScreen> create() {
        auto s = std::make_shared<TestScreen>();
        s->init();
        return s;
    }
    using loadAd::overlay;
    using loadAd::progressBar;
    using loadAd::soundButton;
    using loadAd::soundMenu;
    using loadAd::musicOn;
};

// The level-up popup's chain: Animations and Music only.
class TestPopup : public Animations, public Music {};

// A reply target that counts its handler calls.
struct Counter {
    // Raised inside the handler, so it stays 0 after a dispatch until the next tick has run the
    // deferred call.
    int calls = 0;
    std::vector<ValueMap> params;
};

class FrameworkTest : public ::testing::Test {
protected:
    // Boots a host of the given window size, with the given application or, when app is null, the
    // one the host picks. A test may call it again after SetUp to change the size or the
    // application. The ASSERT ends boot() alone: after a failure in SetUp gtest skips the test
    // body, but a test that called boot() itself carries on.
    void boot(int width = 960, int height = 640, std::unique_ptr<Application> app = nullptr) {
        // On a second boot the new host is constructed before the assignment destroys the old one.
        host = std::make_unique<HeadlessHost>();
        HeadlessOptions o;
        o.width = width;
        o.height = height;
        std::string error;
        bool ok = app ? host->boot(o, std::move(app), &error) : host->boot(o, &error);
        ASSERT_TRUE(ok) << error;
    }
    void SetUp() override {
        setLogToStderr(false);  // the trace still has every line
        // The registry is reached through game(), not through the host, so it is emptied by hand
        // to give the launch a registry without entries from an earlier test.
        game().replies().clear();
        boot();
    }
    void TearDown() override {
        // The host goes first, so no frame can run a handler any more. The entries are cleared
        // after it, because handlers registered in a test capture that test's locals by reference
        // and those have already ended.
        host.reset();
        game().replies().clear();
    }

    // Puts a fresh test screen on stage at once (replacing whatever the launch ran).
    TestScreen* stage(std::function<void(TestScreen&)> build = {}) {
        // The build callback runs before the screen is added to the scene and before the scene is
        // running. Whatever it starts, such as loadInterAd, therefore begins at the current tick,
        // with no frame in between.
        auto scene = Scene::create();
        auto screen = TestScreen::create();
        if (build) build(*screen);
        scene->addChild(screen);
        engine().director().replaceScene(scene, 0);
        // The scene holds the owning reference. The pointer is good until the next stage() or
        // another scene change destroys that scene.
        return screen.get();
    }

    // Ticks of the game's 30 fps clock for a span of seconds (the float frame interval makes
    // seconds / interval fall just short of whole numbers, so round rather than truncate).
    static long long ticksFor(double seconds) {
        // For example 6.2 s divided by 0.033333335 is about 185.99999: rounding gives the 186
        // ticks meant, where truncation would give 185 and every check made one tick before an
        // event would be off.
        return std::llround(seconds / engine().director().getAnimationInterval());
    }
    void ticks(long long n) { host->advanceTicks(n); }
    // Each call rounds on its own. The time line tests compute absolute ticks from a start tick
    // instead, so that several waits in a row do not add up their rounding.
    void seconds(double s) { host->advanceTicks(ticksFor(s)); }
    long long now() const { return engine().director().ticks(); }

    // Counts since the last trace().clear() or the boot, whichever came later.
    size_t sends(const std::string& name) const { return host->trace().count("send", "name", name); }
    size_t logs(const std::string& text) const { return host->trace().count("log", "text", text); }
    // Tick of the first trace event of that kind whose `key` reads `value`; -1 when none.
    long long firstTick(const std::string& event, const std::string& key, const std::string& value) const {
        // Events are walked in recorded order, so the earliest match since the last clear is
        // returned. Its tick is on the same clock as now(), which lets tests compare it with a
        // start tick plus ticksFor().
        for (const auto& e : host->trace().events())
            if (e.name == event && e.fieldText(key) == value) return e.tick;
        return -1;
    }
    // Hands a message straight to the bridge as the Java side would. The text is joined without
    // escaping, so name must need none and paramsJson must be a complete JSON value. An empty
    // paramsJson leaves the key out altogether, which the handler sees as an empty map. The
    // handler runs on a later tick, not inside this call.
    void inject(const std::string& name, const std::string& paramsJson = {}) {
        std::string json = "{\"calling_method_name\":\"" + name + "\"";
        if (!paramsJson.empty()) json += ",\"calling_method_params\":" + paramsJson;
        engine().bridge().receiveFromJava(json + "}");
    }

    // rfind with position 0 can match at index 0 alone, which makes it a "starts with" test. The
    // rest of the line is left open because it varies with the case.
    bool loggedClamp() const {
        for (auto& e : host->trace().find("log"))
            if (e.fieldText("text").rfind("banner fit: banner height", 0) == 0) return true;
        return false;
    }

    std::unique_ptr<HeadlessHost> host;
};

// --- launch and lifecycle ----------------------------------------------------------

// Adds a search path before launch and stores a stale "isAdLoaded", then launches the game.
class PreparedLaunch : public GameApplication {
public:
    // Both writes come before the base launch, so the test can tell that launch appends its search
    // paths after an existing one and overwrites a stored true.
    bool applicationDidFinishLaunching() override {
        engine().files().addSearchPath("already-there");
        engine().store().setBool("isAdLoaded", true);
        return GameApplication::applicationDidFinishLaunching();
    }
};

TEST_F(FrameworkTest, LaunchConfiguresTheEngine) {
    // SetUp has already launched once. This second boot swaps in the prepared application, and
    // everything below looks at that launch.
    boot(960, 640, std::make_unique<PreparedLaunch>());
    Director& d = engine().director();
    // The interval is a float widened to double, so the expected values are floats widened the
    // same way. A plain double 1.0 / 30 would differ in the last digits and fail this exact
    // comparison.
    EXPECT_EQ(d.getAnimationInterval(), static_cast<double>(0.033333335f));
    EXPECT_EQ(d.getAnimationInterval(), static_cast<double>(1.0f / 30));
    View* view = d.getView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getName(), "headless");  // the host's view is used unchanged
    EXPECT_EQ(view->getDesignResolutionSize(), Size(960, 640));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::ExactFit);
    EXPECT_EQ(designResolutionSize, Size(960, 640));
    // The order is part of the check: the path that was there before stays in front and the game's
    // own follow in this sequence.
    std::vector<std::string> expected{"already-there", "Armatures", "misc",     "scenes",
                                      "sounds",        "starsPop",  "promotion"};
    EXPECT_EQ(engine().files().searchPaths(), expected);
    // The fallback is true, so a missing key would fail here. Passing means that false was really
    // written. Other reads in these tests choose the fallback opposite to the expected value for
    // the same reason.
    EXPECT_FALSE(store().getBool("isAdLoaded", true));
    SurfaceAttributes a = View::surfaceAttributes();
    EXPECT_EQ(std::vector<int>({a.red, a.green, a.blue, a.alpha, a.depth, a.stencil}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
    // The first scene is built, then the flag is written, then the scene runs.
    const auto& ev = host->trace().events();
    // Event positions in the trace. flag ends on the last write of false to isAdLoaded, while gate
    // and scene keep their first match. gate holds the index plus one, so that 0 can mean "not
    // found" even if the write were event 0: a touchState write at index 4 gives gate 5.
    size_t flag = 0, scene = 0, gate = 0;
    for (size_t i = 0; i < ev.size(); ++i) {
        if (ev[i].name == "store" && ev[i].fieldText("key") == "isAdLoaded" && ev[i].fieldText("value") == "false")
            flag = i;
        if (ev[i].name == "store" && ev[i].fieldText("key") == "touchState" && !gate) gate = i + 1;
        if (ev[i].name == "scene" && !scene) scene = i;
    }
    // Checked before gate - 1 is used, because these are unsigned: 0 - 1 would wrap to the largest
    // size_t.
    EXPECT_GT(gate, 0u);
    EXPECT_LT(gate - 1, flag);
    EXPECT_LT(flag, scene);
    // Launch starts with the "Policy" scene when it is registered and falls back to the
    // placeholder otherwise, so the expected class depends on what the registry holds.
    std::string first = game().scenes().has("Policy") ? "Policy" : "StartupPlaceholder";
    EXPECT_EQ(d.screenClass(), first);
}

TEST_F(FrameworkTest, LaunchMakesAViewOnlyWhenThereIsNone) {
    // Takes away the view that the host supplied, so that the launch has to make its own,
    // recognised below by its name.
    engine().director().setView(nullptr);
    GameApplication app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(engine().director().getView(), nullptr);
    EXPECT_EQ(engine().director().getView()->getName(), "thisGame");
    // A second launch must find this view and leave it in place. Comparing pointers shows that it
    // was kept and not replaced by an equal one.
    auto* before = engine().director().getView();
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(engine().director().getView(), before);
}

// The first scene of a game without the policy screen (launch falls back to it).
TEST_F(FrameworkTest, PlaceholderFirstSceneIsOnTheBaseChain) {
    // The scene is created directly because the launch may have gone to "Policy" instead.
    engine().director().replaceScene(StartupPlaceholder::createScene(), 0);
    host->advance(0.1);
    ASSERT_EQ(engine().director().screenClass(), "StartupPlaceholder");
    auto* layer = engine().director().getRunningScene()->getChildren().front().get();
    EXPECT_NE(dynamic_cast<loadAd*>(layer), nullptr);
    EXPECT_NE(host->findNode("title"), nullptr);
    EXPECT_NE(host->findNode("sound"), nullptr);
}

TEST_F(FrameworkTest, BackgroundAndForegroundOnlyPauseTheFrameLoop) {
    // The sound button and a closed touch gate give the test state that a return to the foreground
    // could disturb. Both differ from, or add to, what a freshly staged screen has.
    TestScreen* screen = stage([](TestScreen& s) { s.addSoundButton(100, 100, &s); });
    store().setBool("touchState", false);
    Scene* running = engine().director().getRunningScene();
    float volume = engine().audio().backgroundMusicVolume();
    std::string sound = store().valueText("soundState");
    // Cleared after the set-up, so the zero counts at the end cover just the trip to the
    // background and back.
    host->trace().clear();

    ASSERT_EQ(host->runScript("background\n"), 0);
    EXPECT_FALSE(engine().director().isAnimating());
    long long t = now();
    // A full second's worth of ticks is asked for and the counter must not move. After the return
    // one tick adds exactly one, so the time spent in the background is not caught up.
    ticks(30);
    EXPECT_EQ(now(), t);  // no tick advances while in the background
    ASSERT_EQ(host->runScript("foreground\n"), 0);
    EXPECT_TRUE(engine().director().isAnimating());
    ticks(1);
    EXPECT_EQ(now(), t + 1);

    EXPECT_EQ(engine().director().getRunningScene(), running);
    EXPECT_EQ(engine().director().getRunningScene()->getChildren().front().get(), screen);
    EXPECT_FALSE(store().getBool("touchState", true));
    EXPECT_EQ(store().valueText("soundState"), sound);
    EXPECT_EQ(engine().audio().backgroundMusicVolume(), volume);
    EXPECT_EQ(host->trace().count("music"), 0u);
    EXPECT_EQ(host->trace().count("scene"), 0u);
    EXPECT_EQ(host->trace().count("store", "key", "touchState"), 0u);
    EXPECT_EQ(host->trace().count("store", "key", "soundState"), 0u);
}

// --- bridge, registry and dispatch --------------------------------------------

class RecordingTransport : public BridgeTransport {
public:
    // Keeps each message as the exact JSON text and sends no reply, so the test can compare it
    // character by character.
    void deliverToJava(const std::string& json) override { sent.push_back(json); }
    std::vector<std::string> sent;
};

TEST_F(FrameworkTest, SendMessageWithParamsGoesThroughTheTransport) {
    RecordingTransport transport;
    BridgeTransport* previous = engine().bridge().transport();
    engine().bridge().setTransport(&transport);
    SendMessageWithParams("showAd");
    ValueMap p{{"bundleid", "loadADMob"}};
    SendMessageWithParams("loadAdMobBanner", &p);
    // The transport is a local of this test, so the bridge gets its former one back before the
    // first ASSERT, which could leave the function early and leave the bridge pointing at an ended
    // object.
    engine().bridge().setTransport(previous);
    ASSERT_EQ(transport.sent.size(), 2u);
    // Without a params pointer the calling_method_params key is absent, not empty or null.
    EXPECT_EQ(transport.sent[0], R"({"calling_method_name":"showAd"})");
    EXPECT_EQ(transport.sent[1],
              R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})");
}

TEST_F(FrameworkTest, BannerFitOnA1080PixelWindow) {
    // At a height of 1080 a banner of 100 leaves a scale of 1 - 100/1080, about 0.9074.
    boot(1620, 1080);
    // The boolean key "scaleY" says whether a banner height has been reported; it is not a scale.
    // While it is false, setSceneScale asks for a banner, provided bannerAllowed is true.
    store().setBool("scaleY", false);
    store().setBool("bannerAllowed", true);
    TestScreen* screen = stage();
    screen->setSceneScale(screen);
    // No height yet: the banner is requested and its reply registered.
    auto requests = host->trace().find("send");
    // Guards the back() call on the next line, which needs at least one event.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().fieldText("name"), "loadAdMobBanner");
    const auto* params = std::get_if<TraceObject>(requests.back().field("params"));
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(*params, (TraceObject{{"bundleid", "loadADMob"}}));
    EXPECT_EQ(game().replies().count("returnFromBanner"), 1u);
    EXPECT_EQ(screen->getScaleY(), 1.0f);

    // The report is delivered through the frame loop, so the script waits 0.1 s, three ticks,
    // before the results are read.
    ASSERT_EQ(host->runScript("send returnFromBanner {\"bundleid\":\"100\"}\nwait 0.1\n"), 0);
    EXPECT_EQ(store().getInt("adData"), 100);
    EXPECT_TRUE(store().getBool("scaleY"));
    EXPECT_EQ(sends("hideAd"), 1u);
    EXPECT_EQ(logs("breaked here"), 1u);
    EXPECT_EQ(logs("ad size form java 100.000000"), 1u);
    EXPECT_EQ(logs("device scene height 1080"), 1u);
    EXPECT_EQ(screen->getScaleY(), 1.0f);  // not applied by the report itself

    // With the height now known, the same call takes the other path: it shows the banner and
    // squeezes the screen instead of sending a request.
    screen->setSceneScale(screen);
    EXPECT_EQ(sends("showAd"), 1u);
    // The vertical scale pivots on this corner, so the anchor has to be moved to the origin before
    // the squeeze puts the screen where it belongs.
    EXPECT_EQ(screen->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(screen->getScaleY(), 1.0f - 100.0f / 1080.0f);
    EXPECT_EQ(screen->getScaleX(), 1.0f);
    // Two in all, one computation for the report and one for the second setSceneScale. The first
    // call could not have logged this value, as no height was known then.
    EXPECT_EQ(logs(format("scale of scene %f", static_cast<double>(1.0f - 100.0f / 1080.0f))), 2u);
}

TEST_F(FrameworkTest, NoBannerAndNotAllowedLeavesTheSceneWhole) {
    store().setBool("scaleY", false);
    store().setBool("bannerAllowed", false);
    TestScreen* screen = stage();
    Vec2 anchor = screen->getAnchorPoint();
    // Drops whatever launch and staging sent, so a count of 0 speaks for setSceneScale alone.
    host->trace().clear();
    screen->setSceneScale(screen);
    EXPECT_EQ(host->trace().count("send"), 0u);
    EXPECT_EQ(screen->getScaleY(), 1.0f);
    EXPECT_EQ(screen->getAnchorPoint(), anchor);  // untouched
}

TEST_F(FrameworkTest, LoadBannerAdRequestsWithoutLookingAtBannerAllowed) {
    store().setBool("scaleY", false);
    store().setBool("bannerAllowed", false);
    TestScreen* screen = stage();
    // Unlike setSceneScale, this sends the request even though bannerAllowed is false.
    screen->loadBannerAd(screen);
    EXPECT_EQ(sends("loadAdMobBanner"), 1u);
    screen->loadBannerAd(screen);
    EXPECT_EQ(game().replies().count("returnFromBanner"), 1u);  // replaced, not added
    // Stands in for a report of 64. On the 640 high window the next call takes the path for a
    // known height and scales to 1 - 64/640 = 0.9.
    store().setBool("scaleY", true);
    store().setInt("adData", 64);
    screen->loadBannerAd(screen);
    EXPECT_EQ(sends("showAd"), 1u);
    EXPECT_EQ(screen->getScaleY(), 1.0f - 64.0f / 640.0f);
}

TEST_F(FrameworkTest, BundleidTextWithAndWithoutLeadingDigits) {
    TestScreen* screen = stage();
    // One call registers the returnFromBanner reply, and that entry stays in place for all the
    // cases below. Without it the messages would be ignored.
    screen->loadBannerAd(screen);
    struct Case {
        const char* text;
        // Leading spaces are skipped, reading stops at the first character that is not a digit
        // ("90abc" gives 90, "7.9" gives 7), text without leading digits gives 0, and a number too
        // large for an int ends at 2147483647.
        int stored;
    } cases[] = {{"90abc", 90}, {"abc", 0}, {"", 0}, {"  42", 42}, {"7.9", 7}, {"99999999999", 2147483647}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A value that no case produces, so a stored 0 can be told from a report that wrote
        // nothing.
        store().setInt("adData", -1);
        ASSERT_EQ(host->runScript(std::string("send returnFromBanner {\"bundleid\":\"") + c.text + "\"}\nwait 0.1\n"),
                  0);
        EXPECT_EQ(store().getInt("adData", -1), c.stored);
    }
}

TEST_F(FrameworkTest, BundleidMakesAnyRegisteredNameABannerReport) {
    // loadInterAd is used here for its side effect of registering returnFromAD, a name that has
    // nothing to do with banners.
    TestScreen* screen = stage([](TestScreen& s) { s.loadInterAd(&s, nullptr); });
    (void)screen;
    ticks(1);
    ASSERT_EQ(host->runScript("send returnFromAD {\"bundleid\":\"50\"}\nwait 0.1\n"), 0);
    // The "bundleid" key alone turned this reply into a banner height. The name matters just in
    // that it has to be registered.
    EXPECT_EQ(store().getInt("adData"), 50);
    EXPECT_EQ(logs("i am called returnFromAD"), 0u);  // the handler is not called
    // An unregistered name is ignored even with "bundleid"; so is a message without a name.
    ASSERT_EQ(host->runScript("send nobodyAsked {\"bundleid\":\"70\"}\nwait 0.1\n"), 0);
    // This message carries a bundleid but no name, so there is no entry to match it with, and the
    // 50 stored before must still be there.
    engine().bridge().receiveFromJava(R"({"calling_method_params":{"bundleid":"80"}})");
    ticks(1);
    EXPECT_EQ(store().getInt("adData"), 50);
}

TEST_F(FrameworkTest, FirstRegisteredEntryWinsAndHandlersRunInTheFrameLoop) {
    auto a = Node::create(), b = Node::create();
    engine().director().getRunningScene()->addChild(a);
    engine().director().getRunningScene()->addChild(b);
    Counter first, second;
    ReplyRegistry& r = game().replies();
    // Two groups register the same name on different targets. The checks below depend on this one
    // being added first.
    r.addSelector("g1", "ping", [&](Node* n, const ValueMap& p) {
        EXPECT_EQ(n, a.get());
        ++first.calls;
        first.params.push_back(p);
    }, a.get());
    r.addSelector("g2", "ping", [&](Node*, const ValueMap&) { ++second.calls; }, b.get());

    // Built by hand and dispatched directly, without the JSON step, so the test can look at the
    // target between the dispatch and the next tick.
    BridgeMessage m{"ping", true, {{"k", "v"}}};
    r.dispatch(m);
    EXPECT_EQ(first.calls, 0);  // deferred: a one-step action on the target
    // The pending call shows up as an action of the target node. That is also why it disappears if
    // the node is destroyed before the tick.
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    ticks(1);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(first.params.back(), (ValueMap{{"k", "v"}}));
    inject("ping");
    ticks(1);
    EXPECT_EQ(first.calls, 2);
    // The injected message had no params, so the handler gets an empty map and not the one from
    // the call before.
    EXPECT_TRUE(first.params.back().empty());
    EXPECT_EQ(second.calls, 0);
    // With the first group gone, the second entry is the first of that name.
    r.removeSelectorsInGroup("g1");
    inject("ping");
    ticks(1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(first.calls, 2);
}

TEST_F(FrameworkTest, ReplyToADestroyedTargetIsDropped) {
    Counter c;
    auto target = Node::create();
    engine().director().getRunningScene()->addChild(target);
    // The registry is given a plain pointer and does not keep the target alive. The scene and the
    // local shared_ptr are its owners here.
    game().replies().addSelector("g", "ping", [&](Node*, const ValueMap&) { ++c.calls; }, target.get());
    // Destroyed before the reply arrives.
    engine().director().getRunningScene()->removeChild(target.get());
    // Releases the last owner: removeChild dropped the scene's reference and this drops the
    // test's, so the node is destroyed while its entry is still registered.
    target.reset();
    inject("ping", R"({"x":"1"})");
    ticks(2);
    EXPECT_EQ(c.calls, 0);

    // Destroyed between the dispatch and the frame step.
    auto late = Node::create();
    engine().director().getRunningScene()->addChild(late);
    game().replies().addSelector("g", "pong", [&](Node*, const ValueMap&) { ++c.calls; }, late.get());
    // The call is now queued on the node as an action. Destroying the node below must take the
    // queued call with it.
    game().replies().dispatch(BridgeMessage{"pong", false, {}});
    engine().director().getRunningScene()->removeChild(late.get());
    late.reset();
    ticks(2);
    EXPECT_EQ(c.calls, 0);

    // A target never owned by a shared_ptr cannot be held: dropped as well.
    Node onStack;
    game().replies().addSelector("g", "stack", [&](Node*, const ValueMap&) { ++c.calls; }, &onStack);
    // The node is alive when the message comes in, so this shows that being alive is not enough:
    // without a shared_ptr owner the call is dropped.
    inject("stack");
    ticks(1);
    EXPECT_EQ(c.calls, 0);
}

TEST_F(FrameworkTest, ZeroScreenHeightKeepsScaleOne) {
    store().setBool("scaleY", true);
    store().setInt("adData", 100);
    TestScreen* screen = stage();
    // Changed after the screen is staged, which works because the height is read from the view at
    // the moment of the call. With 0 the quotient 100/0 has no usable value, so the fit keeps a
    // scale of 1.
    engine().director().getView()->setFrameSize({960, 0});
    screen->setSceneScale(screen);
    EXPECT_EQ(screen->getScaleY(), 1.0f);
    EXPECT_EQ(logs("device scene height 0"), 1u);
    EXPECT_EQ(logs("banner fit: screen height reads 0; scale of scene kept at 1"), 1u);
    // Called after the log counts, since each computation may write those lines again and would
    // upset the count of one.
    BannerFit fit = computeBannerFit();
    EXPECT_EQ(fit.scale, 1.0f);
    EXPECT_EQ(fit.screenHeight, 0);
}

TEST_F(FrameworkTest, NegativeOrAbsurdBannerHeightIsClamped) {
    // A height of 1080 makes 540 exactly half, so the cases fall below, on and above the lower
    // limit.
    boot(960, 1080);
    TestScreen* screen = stage();
    screen->loadBannerAd(screen);
    struct Case {
        const char* text;
        // The scale is kept within 0.5 to 1. A height of -200 would give about 1.19 and becomes 1,
        // 5000 would give about -3.63 and 1080 gives 0, both raised to 0.5, while 270 gives 0.75
        // and passes unchanged.
        float scale;
    } cases[] = {{"-200", 1.0f}, {"5000", 0.5f}, {"1080", 0.5f}, {"540", 0.5f}, {"270", 0.75f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, otherwise the clamp line of one case would still be found in the
        // next.
        host->trace().clear();
        ASSERT_EQ(host->runScript(std::string("send returnFromBanner {\"bundleid\":\"") + c.text + "\"}\nwait 0.1\n"),
                  0);
        screen->setSceneScale(screen);
        EXPECT_EQ(screen->getScaleY(), c.scale);
        EXPECT_GT(screen->getScaleY(), 0.0f);
        // A result on either limit counts as clamped, apart from the 540 case, which arrives at
        // 0.5 by plain arithmetic and must log nothing.
        bool clamped = c.scale == 1.0f || c.scale == 0.5f;
        bool exactHalf = std::string(c.text) == "540";  // 1 − 540/1080 is exactly 0.5: no clamp needed
        EXPECT_EQ(loggedClamp(), clamped && !exactHalf);
    }
}

// --- Animations -----------------------------------------------------------------

TEST_F(FrameworkTest, AnyNewAnimationsReopensTheGate) {
    TestScreen* screen = stage();
    screen->disableSceneTouch();
    EXPECT_FALSE(screen->isSceneTouchEnable());
    // This screen is never staged. Its construction alone opens the gate, and the first screen
    // sees it, because the gate is one stored flag that all of them share.
    auto next = TestScreen::create();
    EXPECT_TRUE(screen->isSceneTouchEnable());
    // Closed again directly in the store, so that the popup's construction is what opens it in the
    // next check.
    store().setBool("touchState", false);
    TestPopup popup;  // the level-up popup's chain
    EXPECT_TRUE(popup.isSceneTouchEnable());
    popup.disableSceneTouch();
    EXPECT_FALSE(store().getBool("touchState", true));
    popup.enableSceneTouch();
    EXPECT_TRUE(store().getBool("touchState", false));
    // Removes the touchState key itself, to show that an absent flag counts as an open gate.
    store().clearAll();
    EXPECT_TRUE(popup.isSceneTouchEnable());  // true when absent
}

TEST_F(FrameworkTest, RunSceneAndRunWithInterSceneBothFadeHalfASecond) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        TestScreen* screen = stage();
        auto nextScene = Scene::create();
        nextScene->addChild(TestScreen::create());
        if (which == 0)
            screen->runScene(nextScene);
        else
            screen->runWithInterScene(nextScene);
        EXPECT_TRUE(engine().director().isInTransition());
        // Half a second is 15 ticks. After 14 the fade must still be running, and the fifteenth
        // ends it.
        ticks(ticksFor(0.5) - 1);
        EXPECT_TRUE(engine().director().isInTransition());
        ticks(1);
        EXPECT_FALSE(engine().director().isInTransition());
        EXPECT_EQ(engine().director().getRunningScene(), nextScene.get());
    }
}

TEST_F(FrameworkTest, EffectActionsAndReSetNode) {
    TestScreen* screen = stage();
    auto node = Sprite::create("home.png");
    screen->addChild(node);
    node->setColor({10, 20, 30});
    screen->scaleUpDown(node.get(), 0.3f, 1.1f, 1.0f);
    // 20 ticks are about 0.67 s, not a multiple of the 0.3 s step, so the scale is caught on its
    // way between the two sizes and not back at 1.
    ticks(20);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_NE(node->getScale(), 1.0f);
    screen->reSetNode(node.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(node->getScaleY(), 1.0f);
    EXPECT_EQ(node->getColor(), Color3B::white());
    // Another second of frames shows that the pulse was really stopped. An action left running
    // would move the scale away from 1 again.
    ticks(30);
    EXPECT_EQ(node->getScale(), 1.0f);

    // shakeNode: back where it started after each whole period.
    node->setPosition(100, 100);
    screen->shakeNode(node.get(), 0, 7, 0.3f);
    // One period, nine ticks, carries the node the full offset, from 100 to 107. The next nine
    // bring it back to 100.
    ticks(ticksFor(0.3));
    EXPECT_NEAR(node->getPositionY(), 107, 1e-3);
    ticks(ticksFor(0.3));
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
    // Stops the vertical shake first, so the action count at the end belongs to the eased one
    // alone.
    screen->reSetNode(node.get());
    screen->shakeNodeEase(node.get(), 20, 0, 0.2f);
    ticks(ticksFor(0.2));
    EXPECT_NEAR(node->getPositionX(), 120, 1e-3);
    ticks(ticksFor(0.2));
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    // Still running after a full trip there and back, so the shake goes on until something such as
    // reSetNode stops it.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(FrameworkTest, GetChildRectIsTheBoxInTheGrandparentsSpace) {
    TestScreen* screen = stage();
    auto parent = Node::create();
    parent->setPosition(200, 100);
    auto child = Node::create();
    child->setContentSize({40, 20});
    child->setPosition(10, 5);
    parent->addChild(child);
    screen->addChild(parent);
    // The offsets add up: 200 + 10 = 210 and 100 + 5 = 105. The size is the child's own, as
    // nothing here is scaled.
    EXPECT_EQ(screen->getChildRect(parent.get(), child.get()), Rect(210, 105, 40, 20));
}

// --- the interstitial overlay --------------------------------------------------------

TEST_F(FrameworkTest, OverlayTimeLineAtTheLaunchDefaults) {
    // These keys describe a known banner of 64 on a 640 high window and the timings for use case
    // 2. The bar starts 1 s in and fills for load = 5 s, the interstitial is asked for at 1 + show
    // = 2 s, the bar is full at 6 s and the overlay is gone 0.2 s later.
    store().setBool("scaleY", true);
    store().setInt("adData", 64);
    store().setInt("useCase", 2);
    store().setInt("load", 5);
    store().setInt("show", 1);
    host->trace().clear();
    // Taken before staging. stage() passes no tick, so this is the tick on which the overlay goes
    // up, and every time below counts from it.
    long long t0 = now();
    TestScreen* screen = stage([](TestScreen& s) {
        s.setAnchorPoint({0, 0});
        s.setScaleY(1.0f - 64.0f / 640.0f);  // squeezed beside the banner
        s.loadInterAd(&s, nullptr);
    });
    // Turns seconds after the start into an absolute tick. Subtracting now() from it gives the
    // ticks still to go, whatever steps were taken before.
    auto at = [&](double s) { return t0 + ticksFor(s); };

    // 0 s: the overlay is up, unsqueezed, the banner hidden, the interstitial fetched.
    Node* overlay = host->findNode("Adloading");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), screen);
    EXPECT_EQ(overlay->getLocalZOrder(), 9);
    EXPECT_EQ(overlay->getAnchorPoint(), Vec2(0, 0));
    auto* bar = dynamic_cast<ProgressBar*>(host->findNode("AdloadingBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), overlay);
    EXPECT_EQ(bar->getLocalZOrder(), 2);
    // The height on screen is 320 - 640 * 0.34 = 102.4, and the bar is centred across the 960 wide
    // design.
    EXPECT_EQ(bar->getPosition(), Vec2(480, 320 - 640 * 34 / 100.0f));
    // The midpoint on the left edge with a change rate along x alone makes the bar fill from left
    // to right at full height.
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 0.5f));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 0));
    EXPECT_TRUE(bar->getSprite() && bar->getSprite()->hasTexture());
    auto* bg = dynamic_cast<Sprite*>(overlay);
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->hasTexture());
    EXPECT_EQ(screen->getScaleY(), 1.0f);
    EXPECT_TRUE(store().getBool("isOnLoading"));
    EXPECT_EQ(firstTick("send", "name", "hideAd"), t0);
    EXPECT_EQ(firstTick("send", "name", "requestAdMobInterstitial"), t0);
    EXPECT_EQ(game().replies().count("returnFromAD"), 1u);

    // 1 s: the bar starts filling.
    ticks(at(1.0) - 1 - now());
    // The test stops one tick short of 1 s. The tick at 1 s starts the fill, still at 0, and the
    // one after shows the first step: 5 s are 150 ticks, so 100/150 or about 0.67 per cent.
    EXPECT_EQ(bar->getPercentage(), 0.0f);
    ticks(1);
    EXPECT_NEAR(bar->getPercentage(), 0.0f, 1e-3);
    ticks(1);
    EXPECT_NEAR(bar->getPercentage(), 100.0f / 150, 1e-3);  // one tick of five seconds
    // 2 s: the interstitial is asked to show; its close reply replaces returnFromAD.
    ticks(at(2.0) - 1 - now());
    // Checked one tick early, so together with the next check the request is pinned to a single
    // tick.
    EXPECT_EQ(sends("loadAdMobInterstitial"), 0u);
    ticks(1);
    EXPECT_EQ(firstTick("send", "name", "loadAdMobInterstitial"), at(2.0));
    EXPECT_EQ(game().replies().count("returnFromAD"), 0u);
    EXPECT_EQ(game().replies().count("onCloseReturn"), 1u);
    // 6 s: full, the banner returns, the scene is squeezed again.
    ticks(at(6.0) - 1 - now());
    EXPECT_LT(bar->getPercentage(), 100.0f);
    EXPECT_TRUE(store().getBool("isOnLoading"));
    ticks(1);
    EXPECT_EQ(bar->getPercentage(), 100.0f);
    EXPECT_FALSE(store().getBool("isOnLoading"));
    EXPECT_EQ(firstTick("send", "name", "showAd"), at(6.0));
    EXPECT_EQ(firstTick("log", "text", "i am back form hell"), at(6.0));
    // The banner is back, so the scale returns to 0.9, the value the screen had before loadInterAd
    // set it to 1.
    EXPECT_EQ(screen->getScaleY(), 1.0f - 64.0f / 640.0f);
    // 6.2 s: gone.
    ticks(at(6.2) - 1 - now());
    EXPECT_NE(host->findNode("Adloading"), nullptr);
    ticks(1);
    EXPECT_EQ(host->findNode("Adloading"), nullptr);
    EXPECT_EQ(host->findNode("AdloadingBar"), nullptr);
    EXPECT_EQ(screen->overlay, nullptr);
}

TEST_F(FrameworkTest, OverlayTimeLineWithAbsentKeysUsesTheDefaults) {
    // Empties the store entirely, including what launch wrote, so the overlay has to use the
    // fallbacks in its own code. They give the same 2 s, 6 s and 6.2 s as the stored values in the
    // test before.
    store().clearAll();
    host->trace().clear();
    long long t0 = now();
    stage([](TestScreen& s) { s.loadInterAd(&s, nullptr); });
    ticks(ticksFor(6.2));
    EXPECT_EQ(firstTick("send", "name", "loadAdMobInterstitial"), t0 + ticksFor(2.0));
    EXPECT_EQ(firstTick("log", "text", "i am back form hell"), t0 + ticksFor(6.0));
    EXPECT_EQ(host->findNode("Adloading"), nullptr);
}

TEST_F(FrameworkTest, OverlayUseCaseThreeLastsAboutFourTenths) {
    store().setInt("useCase", 3);
    host->trace().clear();
    long long t0 = now();
    TestScreen* screen = stage([](TestScreen& s) { s.loadInterAd(&s, nullptr); });
    auto* bar = dynamic_cast<ProgressBar*>(host->findNode("AdloadingBar"));
    ASSERT_NE(bar, nullptr);
    ticks(ticksFor(0.4) - 1);
    // For use case 3 the interstitial is asked for after 0.2 s, six ticks, and the overlay closes
    // after 0.4 s, twelve ticks. The bar takes no part and stays at 0.
    EXPECT_EQ(firstTick("send", "name", "loadAdMobInterstitial"), t0 + ticksFor(0.2));
    EXPECT_NE(host->findNode("Adloading"), nullptr);
    EXPECT_EQ(bar->getPercentage(), 0.0f);
    EXPECT_TRUE(store().getBool("isOnLoading"));
    ticks(1);
    EXPECT_EQ(host->findNode("Adloading"), nullptr);
    EXPECT_FALSE(store().getBool("isOnLoading"));
    EXPECT_EQ(firstTick("send", "name", "showAd"), t0 + ticksFor(0.4));
    // This path has its own closing line, which tells it apart from the one that ends with a full
    // bar.
    EXPECT_EQ(firstTick("log", "text", "i am back form another hell"), t0 + ticksFor(0.4));
    EXPECT_EQ(logs("i am back form hell"), 0u);
    EXPECT_EQ(screen->overlay, nullptr);
}

TEST_F(FrameworkTest, OverlayUnknownUseCaseClosesAsThreeAndLogsOnce) {
    store().setInt("useCase", 7);
    host->trace().clear();
    stage([](TestScreen& s) { s.loadInterAd(&s, nullptr); });
    ticks(ticksFor(0.4));
    EXPECT_EQ(host->findNode("Adloading"), nullptr);
    EXPECT_FALSE(store().getBool("isOnLoading"));
    const std::string line = "loadAd: unknown useCase 7; the overlay closes as for use case 3";
    EXPECT_EQ(logs(line), 1u);
    // A second overlay with the same unknown value closes in the same way. The trace is not
    // cleared in between, so a repeated log line would raise the count to 2.
    stage([](TestScreen& s) { s.loadInterAd(&s, nullptr); });
    ticks(ticksFor(0.4));
    EXPECT_EQ(host->findNode("Adloading"), nullptr);
    EXPECT_EQ(logs(line), 1u);  // once
}

// Stored timings out of range are brought into 0-10 s where the overlay reads them: no value can
// keep the overlay over a level for longer than 1 + 10 + 0.2 s. Each value is logged once.
TEST_F(FrameworkTest, OverlayTimingsOutOfRangeAreClampedAndLoggedOnce) {
    struct Case {
        int load, show;
        // Worked out from the clamped values as 1 + show and 1 + load + 0.2. For load -40 and show
        // -3, both become 0, which gives 1.0 and 1.2.
        double interstitialAt, closedAt;  // seconds after the overlay went up
        const char* line;
    };
    // In the second case the overlay closes at 6.2 s but the request comes at 11 s: the two times
    // are independent, and the request still goes out after the overlay has gone.
    const Case cases[] = {
        {2147483647, 1, 2.0, 11.2, "ad timing \"load\" of 2147483647 s is outside 0-10 s; 10 s is used"},
        {5, 2147483647, 11.0, 6.2, "ad timing \"show\" of 2147483647 s is outside 0-10 s; 10 s is used"},
        {-40, -3, 1.0, 1.2, "ad timing \"load\" of -40 s is outside 0-10 s; 0 s is used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        store().setInt("useCase", 2);
        store().setInt("load", c.load);
        store().setInt("show", c.show);
        // The same values twice: the first round must log the line, the second must behave the
        // same without logging it again.
        for (int round = 0; round < 2; ++round) {
            host->trace().clear();
            const long long t0 = now();
            stage([](TestScreen& s) { s.loadInterAd(&s, nullptr); });
            ticks(ticksFor(c.closedAt) - 1);
            EXPECT_NE(host->findNode("Adloading"), nullptr);
            ticks(1);
            EXPECT_EQ(host->findNode("Adloading"), nullptr);
            EXPECT_FALSE(store().getBool("isOnLoading"));
            // Runs each round on to 12 s after the start, past the latest event in the table at
            // 11.2 s, so that the 11 s request has happened before it is looked up.
            ticks(ticksFor(12) - ticksFor(c.closedAt));
            EXPECT_EQ(firstTick("send", "name", "loadAdMobInterstitial"), t0 + ticksFor(c.interstitialAt));
            EXPECT_EQ(logs(c.line), round == 0 ? 1u : 0u) << "round " << round;
        }
    }
}

TEST_F(FrameworkTest, OverlayWithLoadZeroJumpsFullAfterOneSecond) {
    store().setInt("load", 0);
    long long t0 = now();
    stage([](TestScreen& s) { s.loadInterAd(&s, nullptr); });
    auto* bar = dynamic_cast<ProgressBar*>(host->findNode("AdloadingBar"));
    ASSERT_NE(bar, nullptr);
    ticks(ticksFor(1.0) - 1);
    EXPECT_EQ(bar->getPercentage(), 0.0f);
    ticks(1);
    // With no time to fill, the bar goes from 0 to 100 in the tick at 1 s, and the closing step
    // runs in that same tick.
    EXPECT_EQ(bar->getPercentage(), 100.0f);
    EXPECT_EQ(firstTick("log", "text", "i am back form hell"), t0 + ticksFor(1.0));
}

TEST_F(FrameworkTest, SecondLoadInterAdReplacesTheEntriesAndTheOverlay) {
    TestScreen* screen = stage([](TestScreen& s) { s.loadInterAd(&s, nullptr); });
    // Past the 2 s request, so the registry has already swapped returnFromAD for onCloseReturn.
    // The second overlay therefore starts from a changed registry.
    ticks(ticksFor(2.5));  // the first overlay's request step has run
    EXPECT_EQ(game().replies().count("onCloseReturn"), 1u);
    long long t1 = now();
    host->trace().clear();
    screen->loadInterAd(screen, nullptr);
    EXPECT_EQ(game().replies().count("returnFromAD"), 1u);
    EXPECT_EQ(game().replies().count("onCloseReturn"), 1u);  // the new overlay's own
    size_t overlays = 0;
    // Adds 1 for each child with that name. findNode would return a single node and could not show
    // that two overlays were stacked.
    for (auto& c : screen->getChildren()) overlays += c->getName() == "Adloading";
    EXPECT_EQ(overlays, 1u);
    // The first overlay's chain is gone: nothing closes the second one early.
    ticks(ticksFor(6.2) - 1);
    EXPECT_NE(host->findNode("Adloading"), nullptr);
    EXPECT_EQ(logs("i am back form hell"), 1u);
    EXPECT_EQ(firstTick("log", "text", "i am back form hell"), t1 + ticksFor(6.0));
    EXPECT_EQ(sends("loadAdMobInterstitial"), 1u);
    ticks(1);
    EXPECT_EQ(host->findNode("Adloading"), nullptr);
    // The close entry outlives the overlay, so a close reply that comes late still finds its
    // handler.
    EXPECT_EQ(game().replies().count("onCloseReturn"), 1u);
}

TEST_F(FrameworkTest, OnCloseReturnBeforeTheOverlayClosedItself) {
    store().setBool("scaleY", true);
    store().setInt("adData", 64);
    TestScreen* screen = stage([](TestScreen& s) { s.loadInterAd(&s, nullptr); });
    // Three seconds in, the interstitial has been asked for and the bar is part of the way
    // through, so the reply interrupts a running sequence.
    ticks(ticksFor(3.0));
    host->trace().clear();
    ASSERT_EQ(host->runScript("send returnFromAD\nwait 0.1\n"), 0);  // no longer registered
    EXPECT_EQ(logs("i am called returnFromAD"), 0u);
    inject("onCloseReturn", R"({"result":"closed"})");
    ticks(1);
    EXPECT_EQ(logs("i am called onCloseReturn"), 1u);
    EXPECT_EQ(host->findNode("Adloading"), nullptr);
    EXPECT_FALSE(store().getBool("isOnLoading"));
    // Closing by reply also restores the banner layout: 1 - 64/640 = 0.9.
    EXPECT_EQ(screen->getScaleY(), 1.0f - 64.0f / 640.0f);
    EXPECT_EQ(sends("showAd"), 1u);  // from setSceneScale, the banner height being known
    // The bar's calls never run.
    ticks(ticksFor(5.0));
    // This reaches beyond 8 s, well past the 6 s at which the bar would have closed the overlay,
    // so a sequence that was still alive would have shown itself.
    EXPECT_EQ(logs("i am back form hell"), 0u);
    EXPECT_EQ(sends("showAd"), 1u);
}

// While the overlay is up the screen beneath takes no touch; once it has gone, it does.
TEST_F(FrameworkTest, TheOverlayTakesEveryTouchWhileItIsUp) {
    int began = 0;
    stage([&](TestScreen& s) {
        // The listener sits on the screen beneath the overlay. It counts the touch and then
        // returns true to claim it, so a count of 0 means that the touch never got there.
        listenToTouches(&s, {[&](Vec2) { return ++began, true; }, {}, {}});
        s.loadInterAd(&s, nullptr);
    });
    const long long t0 = now();
    // Just up, the interstitial asked for, the bar full with the overlay not yet gone.
    for (double at : {0.1, 2.5, 6.1}) {
        // Goes to an absolute offset from t0. At 6.1 s the bar has been full for 0.1 s and the
        // overlay has 0.1 s left.
        ticks(t0 + ticksFor(at) - now());
        ASSERT_NE(host->findNode("Adloading"), nullptr) << at << " s";
        host->tap({480, 320});
        EXPECT_EQ(began, 0) << at << " s";
    }
    // From 6.1 s to 6.3 s, just beyond the 6.2 s at which the overlay goes.
    seconds(0.2);
    ASSERT_EQ(host->findNode("Adloading"), nullptr);
    host->tap({480, 320});
    EXPECT_EQ(began, 1);
}

// A Java side without ads answers the fetch with a close: the overlay goes at once, the
// interstitial is never asked for, and the screen takes touches.
TEST_F(FrameworkTest, ACloseAnsweringTheFetchClosesTheOverlayAtOnce) {
    int began = 0;
    host->trace().clear();
    TestScreen* screen = stage([&](TestScreen& s) {
        listenToTouches(&s, {[&](Vec2) { return ++began, true; }, {}, {}});
        s.loadInterAd(&s, nullptr);
    });
    // Registered along with the fetch and before any tick, so a close that comes back at once has
    // a handler waiting.
    EXPECT_EQ(game().replies().count("onCloseReturn"), 1u);
    inject("onCloseReturn");
    ticks(1);
    EXPECT_EQ(host->findNode("Adloading"), nullptr);
    EXPECT_EQ(screen->overlay, nullptr);
    EXPECT_FALSE(store().getBool("isOnLoading"));
    host->tap({480, 320});
    EXPECT_EQ(began, 1);
    // Longer than the whole 6.2 s time line, which shows that the pending request and the bar's
    // closing step were both cancelled with the overlay.
    seconds(7);
    EXPECT_EQ(sends("loadAdMobInterstitial"), 0u);
    EXPECT_EQ(logs("i am back form hell"), 0u);
}

TEST_F(FrameworkTest, OnCloseReturnAfterTheOverlayClosedItself) {
    TestScreen* screen = stage([](TestScreen& s) { s.loadInterAd(&s, nullptr); });
    // The overlay closed itself at 6.2 s, so the handler now runs with no overlay left to remove
    // and must cope with that.
    ticks(ticksFor(7.0));
    EXPECT_EQ(host->findNode("Adloading"), nullptr);
    store().setBool("isOnLoading", true);  // so the write is seen
    inject("onCloseReturn");
    ticks(1);
    EXPECT_EQ(logs("i am called onCloseReturn"), 1u);
    EXPECT_FALSE(store().getBool("isOnLoading"));
    EXPECT_EQ(screen->overlay, nullptr);
    EXPECT_EQ(screen->getScaleY(), 1.0f);
}

TEST_F(FrameworkTest, OverlayDisablesAndReenablesTheGivenMenu) {
    std::shared_ptr<Menu> menu = Menu::create();
    TestScreen* screen = stage([&](TestScreen& s) {
        // The screen owns the menu as a child and loadInterAd gets a plain pointer to it. The
        // other tests pass nullptr, which means that there is no menu to switch off.
        s.addChild(menu);
        s.loadInterAd(&s, menu.get());
    });
    (void)screen;
    EXPECT_FALSE(menu->isEnabled());
    ticks(ticksFor(6.2));
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(FrameworkTest, ReturnFromADWritesItsLogLine) {
    stage([](TestScreen& s) { s.loadInterAd(&s, nullptr); });
    // Sent at the start of the time line, because the entry is replaced as soon as the
    // interstitial is asked for at 2 s.
    ASSERT_EQ(host->runScript("send returnFromAD {\"status\":\"loaded\"}\nwait 0.1\n"), 0);
    EXPECT_EQ(logs("i am called returnFromAD"), 1u);
}

TEST_F(FrameworkTest, LeavingTheSceneDestroysTheOverlayAndItsSequences) {
    stage([](TestScreen& s) { s.loadInterAd(&s, nullptr); });
    ticks(ticksFor(1.5));
    stage();  // the first screen is destroyed with its overlay
    // The entry may still be in the registry, but its target ended with the first screen, so the
    // reply is dropped and its log line must not appear.
    inject("returnFromAD");
    ticks(ticksFor(6.0));
    EXPECT_EQ(logs("i am back form hell"), 0u);
    EXPECT_EQ(logs("i am called returnFromAD"), 0u);
    EXPECT_TRUE(store().getBool("isOnLoading"));  // left as it was: nothing wrote false
}

// --- music and the sound button -------------------------------------------------------

TEST_F(FrameworkTest, SoundButtonIgnoresPressesWhileTheGateIsClosed) {
    // Stored before the screen is built, so it comes up with music and effects both on and the tap
    // has a known state to change.
    store().setBool("soundState", true);
    store().setBool("effectState", true);
    TestScreen* screen = stage([](TestScreen& s) {
        s.addSoundButton(570, 50, &s);
        s.playbackGroundMusic("sounds/bg.mp3");
    });
    auto* item = dynamic_cast<MenuItem*>(host->findNode("sound"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item, screen->soundButton);
    EXPECT_EQ(item->getParent(), screen->soundMenu);
    EXPECT_EQ(screen->soundMenu->getLocalZOrder(), 2);
    EXPECT_EQ(screen->soundMenu->getPosition(), Vec2(0, 0));
    EXPECT_EQ(item->getPosition(), Vec2(570, 50));
    EXPECT_EQ(item->getNormalImage()->getPictureName(), "soundOn.png");
    EXPECT_TRUE(engine().audio().isBackgroundMusicPlaying());

    // Closes the gate after the music has started. The tap that follows lands on the button, and
    // neither the store, the picture nor the music may react.
    screen->disableSceneTouch();
    host->trace().clear();
    host->tap(host->nodeCentre(item));
    EXPECT_TRUE(store().getBool("soundState"));
    EXPECT_TRUE(screen->musicOn);
    EXPECT_EQ(item->getNormalImage()->getPictureName(), "soundOn.png");
    EXPECT_EQ(host->trace().count("store", "key", "soundState"), 0u);
    EXPECT_EQ(host->trace().count("music"), 0u);

    screen->enableSceneTouch();
    host->tap(host->nodeCentre(item));
    EXPECT_FALSE(store().getBool("soundState", true));
    EXPECT_EQ(item->getNormalImage()->getPictureName(), "soundOff.png");
    // Both pictures of the item are swapped, so the button also shows the right state while it is
    // held down.
    EXPECT_EQ(item->getSelectedImage()->getPictureName(), "soundOff.png");
    // Muted, not stopped.
    EXPECT_EQ(engine().audio().backgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(engine().audio().isBackgroundMusicPlaying());
    screen->stopbackGroundMusic();  // music off: leaves the silent track running
    EXPECT_TRUE(engine().audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(store().getBool("effectState"));  // the button does not touch effects

    host->tap(host->nodeCentre(item));
    EXPECT_TRUE(store().getBool("soundState"));
    EXPECT_EQ(engine().audio().backgroundMusicVolume(), 1.0f);
    EXPECT_EQ(item->getNormalImage()->getPictureName(), "soundOn.png");
    EXPECT_TRUE(engine().audio().isBackgroundMusicPlaying());
    // The same call that did nothing while muted now stops the track, because the music switch is
    // on again.
    screen->stopbackGroundMusic();
    EXPECT_FALSE(engine().audio().isBackgroundMusicPlaying());
}

TEST_F(FrameworkTest, MusicHonoursTheStoredSwitches) {
    store().setBool("soundState", false);
    store().setBool("effectState", false);
    TestScreen* screen = stage();
    EXPECT_EQ(engine().audio().backgroundMusicVolume(), 0.0f);
    host->trace().clear();
    screen->playbackGroundMusic("sounds/bg.mp3");
    screen->playEffect("sounds/selection.mp3");
    // With the switch off the play request is dropped altogether and not played silently, so there
    // is no track to hear if the sound is turned on later.
    EXPECT_EQ(host->trace().count("music", "action", "play"), 0u);
    EXPECT_EQ(host->trace().count("sound", "action", "play"), 0u);

    store().setBool("soundState", true);
    // A new screen is staged after each change of the stored switches, so the checks are made on a
    // screen that was built with the new values.
    TestScreen* sounding = stage();  // effects still off
    EXPECT_EQ(engine().audio().backgroundMusicVolume(), 1.0f);
    sounding->playbackGroundMusic("sounds/bg.mp3");
    sounding->playEffect("sounds/selection.mp3");
    EXPECT_EQ(host->trace().count("music", "action", "play"), 1u);
    EXPECT_EQ(host->trace().count("sound", "action", "play"), 0u);
    store().setBool("effectState", true);
    TestScreen* both = stage();
    // The second argument asks for a loop, which the trace reports below.
    both->playEffect("sounds/selection.mp3", true);
    auto played = host->trace().find("sound");
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().fieldText("loop"), "true");
    both->stopAllEffect();
    EXPECT_EQ(host->trace().count("sound", "action", "stopAll"), 1u);
    both->setbackGroundMusicVolume(0.25f);
    EXPECT_EQ(engine().audio().backgroundMusicVolume(), 0.25f);
}

TEST_F(FrameworkTest, ShowAndHideSoundButton) {
    TestScreen* bare = stage();
    bare->hideSoundBtn();  // no button: nothing happens
    bare->showSoundBtn();
    TestScreen* screen = stage([](TestScreen& s) { s.addSoundButton(Vec2{110, 550}, &s); });
    screen->hideSoundBtn();
    EXPECT_FALSE(screen->soundMenu->isVisible());
    // Hiding also disables the menu, so a button that cannot be seen cannot be pressed either.
    EXPECT_FALSE(screen->soundMenu->isEnabled());
    screen->showSoundBtn();
    EXPECT_TRUE(screen->soundMenu->isVisible());
    EXPECT_TRUE(screen->soundMenu->isEnabled());
    // Only the sound button toggles.
    bool before = screen->musicOn;
    // The sender here is the screen and not the button, so the callback must leave the music as it
    // is.
    screen->menuSoundCallback(screen);
    EXPECT_EQ(screen->musicOn, before);
}

// --- pixel collision ----------------------------------------------------------------------

// A w×h picture whose left half has alpha `left` and right half alpha `right` (white, premultiplied).
std::shared_ptr<Sprite> halfSprite(const std::string& key, int w, int h, uint8_t left, uint8_t right) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division splits the columns: for a width of 40, 0 to 19 are the left half
            // and 20 to 39 the right. An odd width gives the extra column to the right.
            uint8_t a = x < w / 2 ? left : right;
            uint8_t* p = img.row(y) + x * 4;
            // White premultiplied by its alpha has the alpha value in all four channels, so one
            // number sets the whole pixel.
            p[0] = p[1] = p[2] = p[3] = a;
        }
    auto tex = engine().textures().add(key, img);
    auto s = Sprite::create();
    s->setPicture(Picture{tex, {static_cast<float>(w), static_cast<float>(h)}, key});
    return s;
}

TEST_F(FrameworkTest, PixelPerfectVersusBoxCollision) {
    TestScreen* screen = stage();
    PixelCollision* pc = PixelCollision::getInstance();
    // Repeated calls must give the same object. The tests destroy it at the end so that the next
    // one starts with a new instance.
    ASSERT_EQ(pc, PixelCollision::getInstance());
    struct Case {
        const char* what;
        uint8_t aRight, bLeft;  // the alphas where the two boxes overlap
        bool pixelPerfect;
    } cases[] = {
        {"transparent", 0, 0, false},
        {"faint (alpha 50)", 50, 50, false},
        {"one side transparent", 255, 0, false},
        {"opaque", 255, 255, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // a covers x 100..140, b covers x 120..160: they overlap on a's right half and b's left half.
        auto a = halfSprite(std::string("test/a-") + c.what, 40, 40, 255, c.aRight);
        auto b = halfSprite(std::string("test/b-") + c.what, 40, 40, c.bLeft, 255);
        a->setPosition(120, 300);
        b->setPosition(140, 300);
        screen->addChild(a);
        screen->addChild(b);
        // With false the boxes alone decide, and they overlap in every case, whatever the alphas.
        EXPECT_TRUE(pc->collidesWithSprite(a.get(), b.get(), false));
        EXPECT_EQ(pc->collidesWithSprite(a.get(), b.get(), true), c.pixelPerfect);
        // Leaving the flag out must give the same answer as passing true.
        EXPECT_EQ(pc->collidesWithSprite(a.get(), b.get()), c.pixelPerfect);
        EXPECT_EQ(a->getPosition(), Vec2(120, 300));  // put back as it was
        // Taken off the screen so that pairs from earlier cases do not pile up at the same place.
        a->removeFromParent();
        b->removeFromParent();
    }
    // Boxes apart: false whatever the flag.
    auto a = halfSprite("test/apart-a", 40, 40, 255, 255);
    auto b = halfSprite("test/apart-b", 40, 40, 255, 255);
    a->setPosition(100, 100);
    b->setPosition(300, 100);
    screen->addChild(a);
    screen->addChild(b);
    EXPECT_FALSE(pc->collidesWithSprite(a.get(), b.get(), false));
    EXPECT_FALSE(pc->collidesWithSprite(a.get(), b.get(), true));
    PixelCollision::destroyInstance();
}

TEST_F(FrameworkTest, PixelCollisionWithAPoint) {
    TestScreen* screen = stage();
    auto parent = Node::create();
    parent->setPosition(200, 100);
    screen->addChild(parent);
    auto s = halfSprite("test/point", 40, 40, 255, 0);  // covers 0..40 in the parent, left half painted
    s->setAnchorPoint({0, 0});
    parent->addChild(s);
    PixelCollision* pc = PixelCollision::getInstance();
    // The point is in the parent's coordinates, so the parent's own (200, 100) does not enter. x =
    // 10 falls on the painted half, 30 on the transparent one, and 60 lies outside the 40 wide
    // box.
    EXPECT_TRUE(pc->collidesWithPoint(s.get(), {10, 20}));
    EXPECT_FALSE(pc->collidesWithPoint(s.get(), {30, 20}));
    EXPECT_FALSE(pc->collidesWithPoint(s.get(), {60, 20}));
    PixelCollision::destroyInstance();
}

TEST_F(FrameworkTest, PixelIntersectionArithmetic) {
    PixelCollision* pc = PixelCollision::getInstance();
    // The larger of the near edges and the smaller of the far ones: x runs from 60 to 100 and y
    // from 20 to 50, which gives 40 by 30.
    EXPECT_EQ(pc->getIntersection(Rect(0, 0, 100, 50), Rect(60, 20, 100, 100)), Rect(60, 20, 40, 30));
    PixelCollision::destroyInstance();
}

// --- the catalogue -------------------------------------------------------------------

TEST_F(FrameworkTest, EverythingTheFrameworkSendsIsCatalogued) {
    store().setBool("bannerAllowed", true);
    TestScreen* screen = stage([](TestScreen& s) {
        // Comes before loadInterAd and, as no banner height has been reported yet, contributes the
        // banner request to the set of names.
        s.setSceneScale(&s);
        s.loadInterAd(&s, nullptr);
    });
    ticks(ticksFor(2.5));
    // The report adds hideAd, and the long wait lets the overlay reach its end, so the messages
    // sent on closing are in the trace as well.
    ASSERT_EQ(host->runScript("send returnFromBanner {\"bundleid\":\"60\"}\nwait 7\n"), 0);
    screen->setSceneScale(screen);
    std::set<std::string> names;
    for (auto& e : host->trace().find("send")) {
        std::string name = e.fieldText("name");
        names.insert(name);
        // A null result means that a message was sent that the catalogue does not list. The ASSERT
        // stops there, before the entry is read.
        const java::OutgoingMessage* m = java::findOutgoing(name);
        ASSERT_NE(m, nullptr) << name;
        const auto* params = std::get_if<TraceObject>(e.field("params"));
        // The catalogue entry decides what the params must be: exactly the one bundleid pair, or
        // no params field at all, which get_if reports as null.
        if (m->bundleid) {
            ASSERT_NE(params, nullptr) << name;
            EXPECT_EQ(*params, (TraceObject{{java::bundleidKey, java::bundleidValue}})) << name;
        } else {
            EXPECT_EQ(params, nullptr) << name;
        }
    }
    // Set equality works both ways: it rejects an extra name, and it also fails if the steps above
    // did not bring out all five messages, in which case the loop would have checked too little.
    EXPECT_EQ(names, (std::set<std::string>{"loadAdMobBanner", "showAd", "hideAd", "requestAdMobInterstitial",
                                            "loadAdMobInterstitial"}));
    for (const auto& r : java::kAccepted) EXPECT_NE(std::string(r.name), "");
}

}  // namespace
}  // namespace mg
