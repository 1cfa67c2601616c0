// The Java side's stand-ins driven headless: banner reports, banner strip, the house-ad card and its
// timing, the photo album, links and the parental gate.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/render/image.h"
#include "engine/scene/scene.h"
#include "engine/services/bridge/bridge.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"
#include "platform/desktop/overlays.h"
#include "platform/desktop/parental_gate.h"
#include "platform/headless/headless_host.h"
#include "platform/standin/java_standin.h"
#include "tests/support/file_bytes.h"

namespace mg {
namespace {

// The least a game needs: one empty screen.
class QuietApp : public Application {
public:
    // Runs a scene holding a single bare layer, so that director time can advance while nothing in
    // the game itself sends a bridge message. Whatever the tests find in the trace under "send" or
    // "recv" then comes from their own calls.
    bool applicationDidFinishLaunching() override {
        auto scene = Scene::create();
        auto layer = std::make_shared<Layer>();
        layer->init();
        scene->addChild(layer);
        engine().director().runWithScene(scene);
        return true;
    }
};

// Kept at namespace scope because send() passes its address over the bridge; every ad message sent
// with parameters shares this one map.
const std::map<std::string, std::string> kLoadParams{{"bundleid", "loadADMob"}};

class standin : public ::testing::Test {
protected:
    // Several tests provoke refusals and failed saves on purpose, so stderr logging is off during
    // a test and TearDown turns it on again for whatever runs next in the same process.
    void SetUp() override { setLogToStderr(false); }
    void TearDown() override { setLogToStderr(true); }

    // Must run before a test touches `host` or JavaStandIn::current(). The ASSERT inside returns
    // only from this helper: a failed boot marks the test as failed, but the test body goes on.
    void boot(bool simulated, bool noAds = false, int width = 960, int height = 640) {
        HeadlessOptions o;
        o.resources = ::testing::TempDir();
        o.simulatedJava = simulated;
        o.noAds = noAds;
        o.width = width;
        o.height = height;
        std::string error;
        ASSERT_TRUE(host.boot(o, std::make_unique<QuietApp>(), &error)) << error;
    }
    // Goes through the global engine() and not through the fixture's `host`, which is why it also
    // serves a test that boots a host of its own. Without parameters the bridge gets a null map,
    // not an empty one.
    static void send(const std::string& name, bool withParams = false) {
        engine().bridge().send(name, withParams ? &kLoadParams : nullptr);
    }
    // Game time of the first "recv" of `name` since `from` events; nullopt when none.
    std::optional<double> received(const std::string& name, size_t from = 0) const {
        // The trace is scanned from index `from` upwards, so the result is the earliest match in
        // recording order.
        const auto& ev = host.trace().events();
        for (size_t i = from; i < ev.size(); ++i)
            if (ev[i].name == "recv" && ev[i].fieldText("name") == name) return ev[i].time;
        return std::nullopt;
    }
    size_t countReceived(const std::string& name) const { return host.trace().count("recv", "name", name); }
    std::string receivedParam(const std::string& name, const std::string& key) const {
        for (const auto& e : host.trace().find("recv"))
            if (e.fieldText("name") == name)
                if (const auto* p = e.field("params"))
                    if (const auto* obj = std::get_if<TraceObject>(p))
                        if (auto it = obj->find(key); it != obj->end()) return it->second;
        return {};
    }
    // The director's clock, which the tests compare directly with the time stamped on trace
    // events.
    static double now() { return engine().director().time(); }
    // One game tick at 30 per second. Replies come while the host advances, so upper bounds on
    // their times allow a tick or two of slack.
    static constexpr double kTick = 1.0 / 30.0;

    HeadlessHost host;
};

// The reply carries the height in pixels as text, and only the window's height matters: 640 gives
// "64", 1080 gives "108" and 480 gives "48", whatever the width.
TEST_F(standin, BannerHeightIsReportedAfterTheDelayAsATenthOfTheWindow) {
    struct Case {
        int width, height;
        const char* bundleid;
    };
    for (Case c : {Case{960, 640, "64"}, Case{1920, 1080, "108"}, Case{800, 480, "48"}}) {
        SCOPED_TRACE(c.height);
        // Each case boots its own host, so its trace starts without replies from the case before
        // and the check for exactly one "recv" holds. The fixture's `host` stays unbooted here.
        HeadlessHost fresh;
        HeadlessOptions o;
        o.resources = ::testing::TempDir();
        o.simulatedJava = true;
        o.width = c.width;
        o.height = c.height;
        std::string error;
        ASSERT_TRUE(fresh.boot(o, std::make_unique<QuietApp>(), &error)) << error;
        // Moves the clock off zero, so the delay is measured from the moment of sending and not
        // from launch.
        fresh.advance(1);
        double sent = now();
        send("loadAdMobBanner", true);
        // The two advances bracket the half-second delay: nothing may have come after 0.4 s, and
        // the reply must be there by 0.6 s.
        fresh.advance(0.4);
        EXPECT_EQ(fresh.trace().count("recv", "name", "returnFromBanner"), 0u) << "answered before the delay";
        fresh.advance(0.2);
        auto replies = fresh.trace().find("recv");
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].fieldText("name"), "returnFromBanner");
        // The 1e-6 absorbs rounding in a clock built up from many small steps; the reply may
        // otherwise not come before the half second is over.
        EXPECT_GE(replies[0].time, sent + 0.5 - 1e-6);
        const auto& params = std::get<TraceObject>(*replies[0].field("params"));
        EXPECT_EQ(params.at("bundleid"), c.bundleid);
        EXPECT_EQ(JavaStandIn::current()->bannerHeightPixels(), std::stoi(c.bundleid));
    }
}

// A show request made before any banner exists is remembered and takes effect when the banner
// arrives. Once it is loaded, hiding and showing act at once, with no time advanced between the
// message and the check.
TEST_F(standin, BannerStripFollowsShowAndHideOnceLoaded) {
    boot(true);
    JavaStandIn* java = JavaStandIn::current();
    send("showAd");
    EXPECT_FALSE(java->bannerVisible()) << "no banner loaded yet";
    send("loadAdMobBanner", true);
    // One second is comfortably past the half-second banner delay.
    host.advance(1);
    EXPECT_TRUE(java->bannerVisible()) << "showAd asked before the banner arrived";
    // The strip's share of the window height: 64 of 640 pixels is 0.1.
    EXPECT_NEAR(java->bannerFraction(), 0.1f, 1e-6);
    send("hideAd");
    EXPECT_FALSE(java->bannerVisible());
    send("showAd");
    EXPECT_TRUE(java->bannerVisible());
    // The two "true" events are the banner's arrival and the second showAd. The first showAd had
    // nothing to show and so must not have added one.
    EXPECT_EQ(host.trace().count("banner", "visible", "true"), 2u);
    EXPECT_EQ(host.trace().count("banner", "visible", "false"), 1u);
}

// With ads off the banner requests get no reply, but both interstitial messages are still answered
// with a close, so a game waiting for onCloseReturn can carry on.
TEST_F(standin, NoAdsNeverReportsABannerAndClosesInterstitialsAtOnce) {
    boot(true, /*noAds=*/true);
    JavaStandIn* java = JavaStandIn::current();
    send("loadAdMobBanner", true);
    send("showAd");
    send("requestAdMobInterstitial", true);
    // No time passes between the sends, so this one moment serves as the starting point for both
    // interstitial messages.
    double asked = now();
    send("loadAdMobInterstitial", true);
    EXPECT_FALSE(java->interstitialShowing());
    // Five seconds outlast both the banner's half-second delay and the card's three seconds, so a
    // late reply would show up in the counts.
    host.advance(5);
    EXPECT_EQ(countReceived("returnFromBanner"), 0u);
    EXPECT_EQ(countReceived("returnFromAD"), 0u);
    EXPECT_FALSE(java->bannerVisible());
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(received("onCloseReturn"));
    EXPECT_LE(*received("onCloseReturn"), asked + 2 * kTick);
    EXPECT_EQ(countReceived("onCloseReturn"), 2u);  // the fetch and the show, each closed at once
}

// The checks close in on the three-second mark from both sides: still showing at 2.9 s, gone at
// 3.1 s. The close is reported to the game once, when the card goes and not when it appears.
TEST_F(standin, InterstitialCardStaysThreeSecondsThenReportsItsClose) {
    boot(true);
    JavaStandIn* java = JavaStandIn::current();
    host.advance(1);
    send("requestAdMobInterstitial", true);
    // The fetch is answered by returnFromAD within two ticks; that reply alone does not put the
    // card up.
    host.advance(kTick * 2);
    EXPECT_EQ(countReceived("returnFromAD"), 1u);
    double shown = now();
    send("loadAdMobInterstitial", true);
    EXPECT_TRUE(java->interstitialShowing());
    host.advance(2.9);
    EXPECT_TRUE(java->interstitialShowing());
    // After 2.9 of 3 seconds the progress should be about 0.97.
    EXPECT_GT(java->interstitialProgress(), 0.9f);
    EXPECT_EQ(countReceived("onCloseReturn"), 0u);
    host.advance(0.2);
    EXPECT_FALSE(java->interstitialShowing());
    ASSERT_EQ(countReceived("onCloseReturn"), 1u);
    double closed = *received("onCloseReturn");
    EXPECT_GE(closed, shown + 3 - 1e-6);
    // The card can only run out on a tick, so the close may come up to two ticks, about 0.067 s,
    // after the full three seconds.
    EXPECT_LE(closed, shown + 3 + 2 * kTick);
    // Waits the length of another card to catch a close that is reported twice.
    host.advance(3);
    EXPECT_EQ(countReceived("onCloseReturn"), 1u);
}

// The click must also call off the timer. The card goes up, is clicked after one second, and the
// four seconds that follow run well past the point where the timer would have closed it.
TEST_F(standin, AClickClosesTheCardEarlyAndOnlyOnce) {
    boot(true);
    JavaStandIn* java = JavaStandIn::current();
    // Sent without a fetch before it: the card comes up on the show message alone.
    send("loadAdMobInterstitial", true);
    host.advance(1);
    java->clickInterstitial();
    EXPECT_FALSE(java->interstitialShowing());
    java->clickInterstitial();  // a second click hits nothing
    host.advance(4);
    EXPECT_EQ(countReceived("onCloseReturn"), 1u);
    EXPECT_EQ(host.trace().count("interstitial", "by", "click"), 1u);
    EXPECT_EQ(host.trace().count("interstitial", "by", "timer"), 0u);
}

TEST_F(standin, SilentAnswersNothing) {
    boot(false);
    for (const char* m : {"loadAdMobBanner", "requestAdMobInterstitial", "loadAdMobInterstitial"}) send(m, true);
    send("showAd");
    host.advance(5);
    EXPECT_TRUE(host.trace().find("recv").empty());
    EXPECT_EQ(host.trace().count("send"), 4u);
    EXPECT_FALSE(JavaStandIn::current()->bannerVisible());
}

// Gives an empty list when the folder cannot be opened, which lets a test ask about an album that
// may not exist yet. Entries starting with a dot are skipped, "." and ".." among them. The order
// is whatever readdir yields, so callers should not rely on it.
std::vector<std::string> listFolder(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

TEST_F(standin, SavedPhotosGetNewNamesAndNeverReplaceEarlierOnes) {
    boot(true);
    std::string picture = host.writablePath() + "/GalleryImageName.png";
    std::string album = host.writablePath() + "/album";

    send("savePhoto");  // nothing captured yet: logged, nothing stored
    // A failed save leaves a photo event too, which is why three events are expected further down.
    EXPECT_EQ(host.trace().count("photo", "ok", "false"), 1u);
    EXPECT_TRUE(listFolder(album).empty());

    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before savePhoto reads it.
    std::ofstream(picture, std::ios::binary) << "first picture";
    send("savePhoto");
    std::ofstream(picture, std::ios::binary) << "second picture";
    send("savePhoto");

    auto saved = host.trace().find("photo");
    ASSERT_EQ(saved.size(), 3u);
    // Index 0 is the failed attempt made before any picture existed; the two stored photos are at
    // 1 and 2.
    std::string a = saved[1].fieldText("path"), b = saved[2].fieldText("path");
    EXPECT_NE(a, b);
    // Both files are read only after the second save, so this also shows that the first photo was
    // left untouched.
    EXPECT_EQ(mg::test::readFileBytes(a), "first picture");
    EXPECT_EQ(mg::test::readFileBytes(b), "second picture");
    auto names = listFolder(album);
    EXPECT_EQ(names.size(), 2u) << "no temporary files left behind";
    // rfind with start position 0 can match only at the very beginning, so this is a "starts with"
    // test.
    for (const auto& n : names) EXPECT_EQ(n.rfind("MarigoldParade_", 0), 0u) << n;
}

TEST_F(standin, SavePhotoTakesANamedPictureOnlyFromInsideTheWritableFolder) {
    boot(true);
    ASSERT_EQ(::mkdir((host.writablePath() + "/kept").c_str(), 0755), 0);
    std::ofstream(host.writablePath() + "/kept/one.png", std::ios::binary) << "kept picture";
    // A picture beside the writable folder, which no name may reach.
    const std::string writable = host.writablePath();
    // Built from the writable folder's own last component, so the name is particular to this run:
    // a folder /tmp/abc gives abc.outside.png, which lands in /tmp.
    const std::string outside = writable.substr(writable.rfind('/') + 1) + ".outside.png";
    std::ofstream(writable + "/../" + outside, std::ios::binary) << "not the game's";
    // Both lead to the same outside file. The second first enters "kept" and then climbs two
    // levels, so looking only at how the name begins would not catch it.
    const std::string up = "../" + outside, upTwice = "kept/../../" + outside;
    struct Case {
        const char* file;
        bool stored;
    };
    // A name is judged by its form and not just by where it leads: "kept//one.png" and
    // "./kept/one.png" would resolve to the very picture that the first case stores, yet they are
    // refused. The absolute path, the backslash and the empty name are refused as well.
    for (Case c : {Case{"kept/one.png", true}, Case{up.c_str(), false}, Case{upTwice.c_str(), false},
                   Case{"/etc/hostname", false}, Case{"kept//one.png", false}, Case{"./kept/one.png", false},
                   Case{"kept\\one.png", false}, Case{"", false}}) {
        SCOPED_TRACE(c.file);
        // Cleared for every case, so the single photo event found below belongs to this one.
        host.trace().clear();
        // Sent straight over the bridge because the fixture's send() can carry only kLoadParams.
        std::map<std::string, std::string> params{{"file", c.file}};
        engine().bridge().send("savePhoto", &params);
        auto saved = host.trace().find("photo");
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0].fieldText("ok"), c.stored ? "true" : "false");
        if (c.stored) {
            EXPECT_EQ(mg::test::readFileBytes(saved[0].fieldText("path")), "kept picture");
        }
    }
    ::unlink((writable + "/../" + outside).c_str());
}

TEST_F(standin, LinksAreCheckedThenRecordedHeadless) {
    boot(true);
    struct Case {
        const char* url;
        const char* action;
    };
    // Accepted are market, https and http links, with the scheme in either letter case. Refused
    // are other schemes, a link with a line break in it, a scheme with nothing after it and text
    // without a scheme.
    for (Case c : {Case{"market://search?q=pub:Brindlewox", "recorded"}, Case{"https://example.org/privacy", "recorded"},
                   Case{"HTTP://example.org/", "recorded"}, Case{"file:///etc/passwd", "refused"},
                   Case{"javascript:alert(1)", "refused"}, Case{"https://example.org/\n--x", "refused"},
                   Case{"https:", "refused"}, Case{"no scheme", "refused"}}) {
        SCOPED_TRACE(c.url);
        host.trace().clear();
        Application::getInstance()->openURL(c.url);
        // The request is traced with its text unchanged even when the link is then refused; the
        // separate "link" event tells the outcome.
        EXPECT_EQ(host.trace().count("url", "url", c.url), 1u);
        EXPECT_EQ(host.trace().count("link", "action", c.action), 1u);
    }
}

TEST_F(standin, TheGateOpensALinkOnlyWhenPassed) {
    boot(true);
    std::vector<std::string> opened;
    JavaStandIn::Options o;
    o.mode = JavaStandIn::Mode::Simulated;
    o.parentalGate = true;
    // Collects the links instead of opening them, so the test sees exactly which ones got past the
    // gate.
    o.linkOpener = [&](const std::string& url) { opened.push_back(url); };
    JavaStandIn::install(o);
    JavaStandIn* java = JavaStandIn::current();

    java->openLink("https://example.org/a");
    // With the gate on, openLink only parks the link; nothing reaches the opener until answerGate
    // decides.
    EXPECT_EQ(java->pendingLink(), "https://example.org/a");
    EXPECT_TRUE(opened.empty());
    java->answerGate(false);
    EXPECT_TRUE(java->pendingLink().empty());
    EXPECT_TRUE(opened.empty());

    java->openLink("https://example.org/b");
    java->openLink("market://details?id=c");  // the latest tap is the one the gate answers for
    java->answerGate(true);
    java->answerGate(true);  // nothing left waiting
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=c"});

    java->openLink("ftp://example.org/");  // refused before any gate
    EXPECT_TRUE(java->pendingLink().empty());
    // The one "declined" is link a and the one "opened" is link c. Link b was replaced while it
    // waited and leaves neither, and the second answerGate(true) adds nothing.
    EXPECT_EQ(host.trace().count("link", "action", "declined"), 1u);
    EXPECT_EQ(host.trace().count("link", "action", "opened"), 1u);
}

// Sweeps 500 seeds because the sum and the choices depend on the seed. The bounds fit together:
// with no figure above 9, a sum of at least 11 forces both to be at least 2, and 9 + 9 gives the
// top of 18.
TEST(standin_gate, EverySumHasOneRightAnswerAmongDistinctChoices) {
    ParentalGate gate;
    std::set<int> sums;
    for (unsigned seed = 0; seed < 500; ++seed) {
        gate.open(seed);
        int sum = gate.first() + gate.second();
        sums.insert(sum);
        EXPECT_GE(gate.first(), 2);
        EXPECT_LE(gate.first(), 9);
        EXPECT_GE(gate.second(), 2);
        EXPECT_LE(gate.second(), 9);
        EXPECT_GE(sum, 11);
        EXPECT_LE(sum, 18);
        const auto& c = gate.choices();
        // A set drops duplicates, so a size of 3 means that all the choices differ.
        EXPECT_EQ(std::set<int>(c.begin(), c.end()).size(), 3u) << "seed " << seed;
        EXPECT_EQ(std::count(c.begin(), c.end(), sum), 1) << "seed " << seed;
    }
    // Sums from 11 to 18 allow eight values; at least five of them must turn up.
    EXPECT_GT(sums.size(), 4u) << "the sum should vary";
}

TEST(standin_gate, ClicksPassFailCancelOrWait) {
    const int w = 960, h = 640;
    ParentalGate::Layout l = ParentalGate::layout(w, h);
    auto centre = [](const Rect& r) { return Vec2{r.midX(), r.midY()}; };
    ParentalGate gate;
    // The same seed is used for every opening in this test. It gives the same sum and choices
    // again, so `right`, found once below, stays valid after each reopening.
    gate.open(7);
    int right = 0;
    for (int i = 0; i < 3; ++i)
        if (gate.choices()[i] == gate.first() + gate.second()) right = i;

    // A click on the question decides nothing and leaves the gate open.
    EXPECT_EQ(gate.click(centre(l.question), w, h), ParentalGate::Result::Waiting);
    EXPECT_TRUE(gate.isOpen());
    // The modulo wraps to a wrong choice: if the right one is at 2, this clicks 0. A single wrong
    // answer closes the gate.
    EXPECT_EQ(gate.click(centre(l.choices[(right + 1) % 3]), w, h), ParentalGate::Result::Failed);
    EXPECT_FALSE(gate.isOpen());
    EXPECT_EQ(gate.click(centre(l.choices[right]), w, h), ParentalGate::Result::Waiting) << "closed gate";

    gate.open(7);
    EXPECT_EQ(gate.click(centre(l.choices[right]), w, h), ParentalGate::Result::Passed);
    gate.open(7);
    EXPECT_EQ(gate.click(centre(l.close), w, h), ParentalGate::Result::Cancelled);
    gate.open(7);
    // A click in the window's corner counts as a cancel, just like the close button, whereas one
    // on the question does not.
    EXPECT_EQ(gate.click({5, 5}, w, h), ParentalGate::Result::Cancelled);
    gate.open(7);
    EXPECT_EQ(gate.back(), ParentalGate::Result::Cancelled);
}

// The gate in the game's typeface: the "For grown-ups" line and the figures come from the pictures in
// the data folders; without them the gate still draws its figures.
TEST(standin_gate, DrawsItsTextFromTheGamesLettering) {
    engine().files().setResourceRoot(MARIGOLD_BINARY_DIR "/data");
    engine().files().clearSearchPaths();
    engine().files().addSearchPath("misc");
    const int w = 960, h = 640;
    ParentalGate gate;
    gate.open(7);
    const ParentalGate::Layout l = ParentalGate::layout(w, h);
    // Counts the dark pixels inside a rectangle as a measure of how much lettering was drawn
    // there. The limits on the three channels separate the ink from the lighter surface behind it.
    auto inkIn = [](const Canvas& c, const Rect& r) {
        int n = 0;
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
                Color4B p = c.pixelAt(x, y);
                if (p.r < 110 && p.g < 90 && p.b < 140) ++n;
            }
        return n;
    };
    GateLettering lettering = GateLettering::load();
    ASSERT_TRUE(lettering.glyphs && lettering.caption);
    // Two canvases of the same gate that differ only in the lettering passed in, so a difference
    // in ink comes from the lettering.
    Canvas drawn(w, h), plain(w, h);
    drawParentalGate(drawn, gate, lettering);
    drawParentalGate(plain, gate);
    EXPECT_GT(inkIn(drawn, l.caption), 300) << "the For grown-ups line";
    // Without the lettering the caption area holds no ink at all, so the ink counted on the other
    // canvas is the caption itself.
    EXPECT_EQ(inkIn(plain, l.caption), 0);
    EXPECT_GT(inkIn(drawn, l.question), 2000);
    EXPECT_GT(inkIn(plain, l.question), 2000);
    // Writes the picture for looking at by eye, only when the variable is set; the result of the
    // test does not depend on it.
    if (const char* shots = std::getenv("MARIGOLD_SHOTS")) encodePng(drawn.toImage(), std::string(shots) + "/gate.png");

    // Created only now, so the two log events counted at the end come from the load that finds no
    // pictures.
    TraceRecorder recorder;
    engine().files().clearSearchPaths();
    GateLettering missing = GateLettering::load();
    EXPECT_FALSE(missing.glyphs);
    EXPECT_EQ(recorder.count("log"), 2u);
}

}  // namespace
}  // namespace mg
