// The rule-file parsers (tables), the promotion service against a real HTTP server on
// 127.0.0.1, the exit dialog on a scene and the main menu's promotion popup, driven headless.
#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/support/one_screen_app.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/app/director.h"
#include "engine/io/file_utils.h"
#include "engine/io/scene_reader.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/menu.h"
#include "engine/services/http/http_client.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/load_ad.h"
#include "framework/level_table.h"
#include "framework/scene_registry.h"
#include "platform/headless/headless_host.h"
#include "promotion/exit_menu.h"
#include "promotion/main_ad.h"
#include "promotion/promotion.h"
#include "promotion/rule_files.h"
#include "tests/support/loopback_http.h"

namespace mg {
namespace {

namespace fs = std::filesystem;
using test::LoopbackHttp;
using test::RefusingPort;
using test::Route;
using Clock = std::chrono::steady_clock;

// =============================================================================================
// Rule files: tables
// =============================================================================================

struct ExitCase {
    // Printed by PrintTo, so that a failing row is known by its name.
    const char* name;
    std::string text;
    // Kept by position: an id that can't be read leaves an empty string in its place and doesn't
    // shift the others.
    std::array<std::string, 4> ids;
    std::string url;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it in place of its own dump
// of the parameter.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

// Adds nothing to the plain parameterised fixture; it gives the table below a suite to attach to.
class ExitRuleCases : public ::testing::TestWithParam<ExitCase> {};

// Checks ids and address together, because both come from one pass over the text and a broken
// marker can cost either.
TEST_P(ExitRuleCases, GiveTheIdsAndTheAddress) {
    const ExitCase& c = GetParam();
    ExitRules r = parseExitRules(c.text);
    EXPECT_EQ(r.ids, c.ids);
    EXPECT_EQ(r.imageUrl, c.url);
}

// The rows fix one scheme: the text is cut at commas, piece 0 starts after its last <ids>, pieces
// 1 and 2 are taken whole, and piece 3 must hold both the end of the ids and the address. So
// "a.b,c.d,e.f,g.h<img>u</img>" after <ids> loses the fourth id and the address, since </ids> is
// missing, while the first three ids survive.
INSTANTIATE_TEST_SUITE_P(
    Table, ExitRuleCases,
    ::testing::Values(
        ExitCase{"wellFormed", "<ids>com.a.one,com.a.two,com.a.three,com.a.four</ids><img>http://h/x.png</img>",
                 {"com.a.one", "com.a.two", "com.a.three", "com.a.four"}, "http://h/x.png"},
        ExitCase{"textBeforeIdsIgnored", "<?xml version=\"1.0\"?><root><ids>a.b,c.d,e.f,g.h</ids><img>u</img></root>",
                 {"a.b", "c.d", "e.f", "g.h"}, "u"},
        ExitCase{"lastIdsMarkerCounts", "<ids>junk<ids>a.b,c.d,e.f,g.h</ids><img>u</img>", {"a.b", "c.d", "e.f", "g.h"},
                 "u"},
        ExitCase{"lastImgMarkerCounts", "<ids>a.b,c.d,e.f,g.h</ids><img>old<img>new</img>", {"a.b", "c.d", "e.f", "g.h"},
                 "new"},
        ExitCase{"lineBreaksTrimmed", "<ids>\n a.b ,\n c.d,e.f,\tg.h\n</ids>\n<img> http://h/p.png </img>\n",
                 {"a.b", "c.d", "e.f", "g.h"}, "http://h/p.png"},
        ExitCase{"empty", "", {"", "", "", ""}, ""},
        ExitCase{"noMarkers", "hello, world", {"", "world", "", ""}, ""},
        // Pieces 1 and 2 are taken whole, markers and all (such an id is then refused as a store id).
        ExitCase{"threePieces", "<ids>a.b,c.d,e.f</ids><img>u</img>", {"a.b", "c.d", "e.f</ids><img>u</img>", ""}, ""},
        ExitCase{"noClosingIds", "<ids>a.b,c.d,e.f,g.h<img>u</img>", {"a.b", "c.d", "e.f", ""}, ""},
        ExitCase{"noClosingImg", "<ids>a.b,c.d,e.f,g.h</ids><img>u", {"a.b", "c.d", "e.f", "g.h"}, ""},
        ExitCase{"commaInAddressCutsIt", "<ids>a.b,c.d,e.f,g.h</ids><img>http://h/a,b.png</img>",
                 {"a.b", "c.d", "e.f", "g.h"}, ""},
        ExitCase{"onlyCommas", ",,,,,,", {"", "", "", ""}, ""},
        ExitCase{"markersOnly", "<ids></ids><img></img>", {"</ids><img></img>", "", "", ""}, ""}));

// One rule text with the nine values it must give, in the order in which the fields stand in the
// file.
struct MainCase {
    const char* name;
    std::string text;
    // True for the exact value "on" and false for anything else, including "ON", "onn" and a
    // missing field.
    bool switch0, switch1;
    // Empty when the field is missing, is not a plain decimal or doesn't fit an int; that differs
    // from a valid 0.
    std::optional<int> useCase, load, show;
    // One field split at commas; ids that are not given stay empty at the end.
    std::array<std::string, 4> newApps;
    std::string strip, adId, adImage;
};
// As for ExitCase, shows the row's name in failure messages instead of its contents.
void PrintTo(const MainCase& c, std::ostream* os) { *os << c.name; }

class MainRuleCases : public ::testing::TestWithParam<MainCase> {};

// Compares the decoded fields one by one, so a failure tells which position was read wrongly.
TEST_P(MainRuleCases, GiveTheNineFields) {
    const MainCase& c = GetParam();
    MainRules r = parseMainRules(c.text);
    EXPECT_EQ(r.switch0, c.switch0);
    EXPECT_EQ(r.switch1, c.switch1);
    EXPECT_EQ(r.useCase, c.useCase);
    EXPECT_EQ(r.load, c.load);
    EXPECT_EQ(r.show, c.show);
    EXPECT_EQ(r.newAppIds, c.newApps);
    EXPECT_EQ(r.stripUrl, c.strip);
    EXPECT_EQ(r.adId, c.adId);
    EXPECT_EQ(r.adImageUrl, c.adImage);
}

// A complete, well-formed file. It also serves as the start of the row with extra fields and as
// the source of the prefixes tried further down, so changing it changes those tests too.
const std::string kFull =
    "ad=on|policy=off|useCase=3|load=0|show=0|apps=com.a.one,com.a.two,com.a.three,com.a.four|"
    "strip=http://h/s.png|adId=com.a.star|adImage=http://h/a.png";

// Fields are cut at "|" and a value is what follows the last "=" of its field: "d=x=2" gives 2,
// and a bare "7" gives 7. Numbers may have leading zeros, so 0007 is 7; 2147483647 still fits,
// while 99999999999 leaves the value empty. Fields after the ninth are ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, MainRuleCases,
    ::testing::Values(
        MainCase{"full", kFull, true, false, 3, 0, 0, {"com.a.one", "com.a.two", "com.a.three", "com.a.four"},
                 "http://h/s.png", "com.a.star", "http://h/a.png"},
        MainCase{"namesNotRead",
                 "x=on|y=off|zzz=3|=0|a=b=0|q=com.a.one,com.a.two,com.a.three,com.a.four|w=http://h/s.png|"
                 "e=com.a.star|r=http://h/a.png",
                 true, false, 3, 0, 0, {"com.a.one", "com.a.two", "com.a.three", "com.a.four"}, "http://h/s.png",
                 "com.a.star", "http://h/a.png"},
        MainCase{"lastEqualsCounts", "a=b=on|c=on|d=x=2|e=5|f=1", true, true, 2, 5, 1, {}, "", "", ""},
        MainCase{"noEqualsWholeField", "on|on|1|7|2", true, true, 1, 7, 2, {}, "", "", ""},
        MainCase{"empty", "", false, false, std::nullopt, std::nullopt, std::nullopt, {}, "", "", ""},
        MainCase{"fewFields", "a=on|b=on", true, true, std::nullopt, std::nullopt, std::nullopt, {}, "", "", ""},
        MainCase{"switchOnlyWhenOn", "a=ON|b=onn|c=2|d=5|e=1", false, false, 2, 5, 1, {}, "", "", ""},
        MainCase{"timingsNotDecimal", "a=on|b=on|c=3.5|d=-1|e=x", true, true, std::nullopt, std::nullopt,
                 std::nullopt, {}, "", "", ""},
        MainCase{"timingOverflow", "a|b|99999999999|2147483647|0007", false, false, std::nullopt, 2147483647, 7, {},
                 "", "", ""},
        MainCase{"twoNewApps", "a|b|1|2|3|n=com.a.one,com.a.two|s=|i=com.a.star|p=", false, false, 1, 2, 3,
                 {"com.a.one", "com.a.two", "", ""}, "", "com.a.star", ""},
        MainCase{"extraFieldsIgnored", kFull + "|more=stuff|and=more", true, false, 3, 0, 0,
                 {"com.a.one", "com.a.two", "com.a.three", "com.a.four"}, "http://h/s.png", "com.a.star",
                 "http://h/a.png"},
        MainCase{"trailingNewline", "a=off|b=on|c=1|d=5|e=1|n=|s=|i=|p=\n", false, true, 1, 5, 1, {}, "", "", ""}));

// The second text puts known names in foreign places: its "apps=" stands eighth and must be read
// as the popup's id, and its "LOAD=2" stands fifth and must be read as the show timing.
TEST(RuleFiles, NamesBeforeEqualsAreNeverCompared) {
    const std::string a = "ad=off|policy=on|useCase=1|load=4|show=2|apps=com.a.b|strip=u|id=com.c.d|img=v";
    const std::string b = "qq=off|=on|z=1|load=4|LOAD=2|x=com.a.b|strip=u|apps=com.c.d|~=v";
    MainRules ra = parseMainRules(a), rb = parseMainRules(b);
    EXPECT_EQ(ra.values, rb.values);
    EXPECT_EQ(ra.useCase, rb.useCase);
    EXPECT_EQ(ra.newAppIds, rb.newAppIds);
}

TEST(RuleFiles, AnyTextParsesWithoutReadingOutOfRange) {
    // Every prefix of two good files, then random and huge texts: nothing may crash, and a field is
    // either empty or a part of the text.
    const std::string exit = "<ids>com.a.one,com.a.two,com.a.three,com.a.four</ids><img>http://h/x.png</img>";
    // Runs up to and including the full length, so the empty text and the whole file are both
    // tried. An empty field passes the check too, because find locates an empty string at position
    // 0.
    for (size_t n = 0; n <= exit.size(); ++n) {
        ExitRules r = parseExitRules(exit.substr(0, n));
        for (auto& id : r.ids) EXPECT_NE(exit.find(id), std::string::npos);
    }
    for (size_t n = 0; n <= kFull.size(); ++n) {
        MainRules r = parseMainRules(kFull.substr(0, n));
        for (auto& v : r.values) EXPECT_NE(kFull.find(v), std::string::npos);
    }
    // A fixed seed gives the same 2000 texts on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    for (int i = 0; i < 2000; ++i) {
        // Lengths run from 0 to 199, the empty text included.
        std::string s(rng() % 200, '\0');
        // Mostly pieces of the markers and separators, so that random texts often come near the
        // real format; a control byte and a non-ASCII byte are mixed in.
        const char alphabet[] = "<>/idsmg=|,on0123 \n\x01\xff";
        // The size of the array counts its closing zero byte, which the subtraction keeps out of
        // the choice.
        for (auto& ch : s) ch = alphabet[rng() % (sizeof alphabet - 1)];
        (void)parseExitRules(s);
        (void)parseMainRules(s);
    }
    // More than eight million separators and no value: the ninth field exists and must be empty.
    std::string huge(8u << 20, '|');
    MainRules r = parseMainRules(huge);
    EXPECT_TRUE(r.values[8].empty());
    // The same for commas: over four million empty pieces, of which the fourth id is one.
    std::string hugeExit = "<ids>" + std::string(4u << 20, ',') + "</ids>";
    EXPECT_TRUE(parseExitRules(hugeExit).ids[3].empty());
}

// A candidate id and whether it may be put into a store link.
struct IdCase {
    const char* id;
    bool valid;
};

TEST(RuleFiles, StoreIdsMustBePackageNames) {
    // An id needs at least two segments joined by single dots, each starting with a letter and
    // going on with ASCII letters, digits or underscores. The refused rows include characters that
    // would add a parameter, a path or another scheme to the link.
    const IdCase cases[] = {
        {"com.Brindlewox.MarigoldParade", true},
        {"com.a", true},
        {"a_1.b_2.c3", true},
        {"com", false},                      // one segment
        {"", false},
        {"com..a", false},
        {".com.a", false},
        {"com.a.", false},
        {"com.1a", false},                   // a segment starts with a letter
        {"com.a b", false},
        {"com.a&referrer=evil", false},
        {"com.a/../b", false},
        {"com.a\n", false},
        {"com.\xc3\xa9t\xc3\xa9", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidStoreId(c.id), c.valid) << c.id;
        // The link must be empty exactly for the refused ids, so code that opens links can rely on
        // storeLink without a check of its own.
        EXPECT_EQ(storeLink(c.id).empty(), !c.valid) << c.id;
    }
    EXPECT_EQ(storeLink("com.a.b"), "market://details?id=com.a.b");
    // Both segments are well formed here; with 302 characters the id is refused for its length.
    EXPECT_FALSE(isValidStoreId(std::string(300, 'a') + ".b"));
}

// Signs, exponents, leading spaces and the empty text are refused outright instead of being read
// in part: "1e3" gives nothing, not 1. The last value is one more than the largest 32-bit int.
TEST(RuleFiles, TimingsAreNonNegativeDecimals) {
    EXPECT_EQ(parseNonNegativeDecimal("0"), 0);
    EXPECT_EQ(parseNonNegativeDecimal("42"), 42);
    EXPECT_EQ(parseNonNegativeDecimal("-1"), std::nullopt);
    EXPECT_EQ(parseNonNegativeDecimal("+1"), std::nullopt);
    EXPECT_EQ(parseNonNegativeDecimal("1e3"), std::nullopt);
    EXPECT_EQ(parseNonNegativeDecimal(" 1"), std::nullopt);
    EXPECT_EQ(parseNonNegativeDecimal(""), std::nullopt);
    EXPECT_EQ(parseNonNegativeDecimal("2147483648"), std::nullopt);
}

// =============================================================================================
// The game, headless, against a loopback server
// =============================================================================================

std::string pngOf(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    // Builds a picture of a single opaque colour as PNG bytes in memory, ready to be the body of a
    // server's answer.
    Image img(w, h);
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = r;
        img.pixels[i + 1] = g;
        img.pixels[i + 2] = b;
        img.pixels[i + 3] = 255;
    }
    std::string out;
    encodePngToMemory(img, out, 1);
    return out;
}

// A sheet of 2 x 2 cells of `cell` pixels in four colours (top-left, top-right, bottom-left, bottom-right).
std::string sheetOf(int cell, std::array<uint32_t, 4> colours) {
    // Twice the cell size each way: cells of 200 pixels make a sheet of 400 by 400.
    Image img(2 * cell, 2 * cell);
    for (int y = 0; y < 2 * cell; ++y)
        for (int x = 0; x < 2 * cell; ++x) {
            // Integer division finds the cell: with cells of 200, the pixel at x = 250, y = 30
            // gives 0 * 2 + 1, the top-right colour.
            uint32_t c = colours[static_cast<size_t>((y / cell) * 2 + x / cell)];
            uint8_t* p = img.row(y) + x * 4;
            // The colour is packed as 0xRRGGBB, so the shifts by 16, 8 and 0 take out red, green
            // and blue; the fourth byte is set to opaque.
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
            p[3] = 255;
        }
    std::string out;
    encodePngToMemory(img, out, 1);
    return out;
}

// A scene layer like every screen's: the owner of the overlays, counting the touches it receives.
class TestScreen : public loadAd {
public:
    // Sets up a background and a listener over the whole layer, so that a touch which passes the
    // overlays is counted here.
    bool init() override {
        if (!Layer::init()) return false;
        setName("TestScreen");
        auto bg = Sprite::create("placeholder/screen.png");
        bg->setPosition(480, 320);
        addChild(bg, -1);
        auto l = EventListenerTouchOneByOne::create();
        // A touch that gets here is claimed and goes no further; the counter thus tells whether
        // the overlays above let it through.
        l->setSwallowTouches(true);
        l->onTouchBegan = [this](Touch*, Event*) {
            ++touches;
            return true;
        };
        // Tied to the layer's place in the scene, so overlays added with a higher z are asked
        // before it.
        engine().events().addEventListenerWithSceneGraphPriority(l, this);
        return true;
    }
    // Counts touches that began on this layer; tests compare it with 0 or 1 to see who took a tap.
    int touches = 0;
};

using TestApp = test::OneScreenApp<TestScreen>;

const std::string kExitPath = Promotion::kExitRulesPath;
const std::string kMainPath = Promotion::kMainRulesPath;
// The order matters: the dialog's tests find the expected id by column + 2 * row in the picture
// sheet.
const std::array<std::string, 4> kExitIds = {"com.maker.alpha", "com.maker.beta", "com.maker.gamma",
                                             "com.maker.delta"};

// Boots a game with the single TestScreen and puts the stored flags into the state of a fresh
// launch. Tests then let a loopback server answer the service, add an overlay to the screen and
// read the outcome from the store and the host's trace.
class PromotionGame : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        // The HTTP client and the service outlive a host, so what an earlier test left is dropped
        // before this one boots, and the server address is emptied to start offline.
        engine().dropHttp();
        Promotion::destroyInstance();
        Promotion::setServer("");
        Promotion::setPrivacyUrl(Promotion::kDefaultPrivacyUrl);
        host = std::make_unique<HeadlessHost>();
        HeadlessOptions options;
        options.resources = MARIGOLD_BINARY_DIR "/data";
        // A fixed seed, so that choices made at random by the game repeat from run to run.
        options.seed = 11;
        if (const char* shots = std::getenv("MARIGOLD_SHOTS")) options.outDir = shots;
        auto app = std::make_unique<TestApp>();
        // Taken before the pointer is moved into the host, which owns the app from then on; it is
        // valid until TearDown resets the host.
        testApp = app.get();
        std::string error;
        ASSERT_TRUE(host->boot(options, std::move(app), &error)) << error;
        // What the splash scene writes at every launch.
        KeyValueStore& kv = engine().store();
        // The text "NULL", not an empty string, marks a rule file or picture that has not arrived;
        // the tests compare with it.
        for (const char* k : {"rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath", "adImagePath",
                              "newImagePath"})
            kv.setString(k, "NULL");
        // The key must keep this spelling, as the game's code and the other tests use it too.
        kv.setBool("laodingImages", true);
        for (const char* k : {"downloadAdImageComplete", "downloadExitImageComplete", "downloadThumbImageComplete"})
            kv.setBool(k, false);
        kv.setBool("soundState", true);
        kv.setBool("effectState", true);
        // These three match the timings that serveAll sends, so a test that expects a change has
        // to serve other numbers.
        kv.setInt("useCase", 2);
        kv.setInt("load", 5);
        kv.setInt("show", 1);
        kv.setBool("touchState", true);
    }
    void TearDown() override {
        // A failure is easier to read with what the game logged.
        if (HasFailure() && host)
            for (auto& e : host->trace().find("log")) std::fprintf(stderr, "  log: %s\n", e.fieldText("text").c_str());
        // The client and the service go while the host is still alive, and the host goes last. Its
        // log has been printed above by then, since the trace goes with it.
        engine().dropHttp();
        Promotion::destroyInstance();
        Promotion::setServer("");
        host.reset();
    }

    // Valid after the boot, when the app has made its screen.
    TestScreen* screen() { return testApp->screen; }
    KeyValueStore& kv() { return engine().store(); }
    std::string writable(const std::string& name) { return joinPath(engine().files().writablePath(), name); }

    // Ticks the game (and so the HTTP client and the downloader) until `done` or `seconds` of real time.
    bool pump(const std::function<bool()>& done, double seconds = 8) {
        // The limit is in real time, because the answers come from a real socket and not from the
        // game's clock. The condition is tested first, so one that already holds costs no tick.
        auto limit = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > limit) return false;
            // One tick lets the game take in what has arrived; the short sleep after it gives the
            // server's side time to answer. The number of ticks therefore varies, and tests that
            // measure game time must not count on it.
            host->advanceTicks(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Until no request or download is pending.
    bool settle(double seconds = 9) {
        // Both counts must be zero, because an answered rule file can start picture downloads. The
        // client is asked for its requests only if one exists.
        return pump([] {
            bool http = engine().hasHttp() && engine().http().pending() > 0;
            return !http && promotion().pendingDownloads() == 0;
        }, seconds);
    }

    // Points the picture's address at the same server, whose port is not known until it runs.
    std::string exitFile(const LoopbackHttp& s, const std::array<std::string, 4>& ids = kExitIds) {
        return "<ids>" + ids[0] + "," + ids[1] + "," + ids[2] + "," + ids[3] + "</ids><img>" + s.url("/exit.png") +
               "</img>";
    }
    // Serves both rule files and the three pictures.
    void serveAll(LoopbackHttp& s, const std::string& sw0 = "off", const std::string& sw1 = "off") {
        // The two switches become the first two fields of the main file. Tests that need another
        // answer set the route again afterwards and before fetching.
        s.route(kExitPath, Route{200, exitFile(s)});
        s.route(kMainPath, Route{200, "s0=" + sw0 + "|s1=" + sw1 + "|useCase=2|load=5|show=1|"
                                      "apps=com.maker.one,com.maker.two,com.maker.three,com.maker.four|strip=" +
                                          s.url("/strip.png") + "|ad=com.maker.star|adimg=" + s.url("/ad.png")});
        // Cells of 200 pixels in four colours, one for each promoted id; the dialog shows one row
        // of the sheet at a time.
        s.route("/exit.png",
                Route{200, sheetOf(200, {0xFF6B6B, 0x4FC3F7, 0x6BCB77, 0xB388EB}), 0, false, "image/png"});
        // Cells of 150 pixels, which is the size the strip test expects to see cut out.
        s.route("/strip.png",
                Route{200, sheetOf(150, {0xFFD93D, 0xFF8FC7, 0x2E86DE, 0x3DDC97}), 0, false, "image/png"});
        s.route("/ad.png", Route{200, pngOf(560, 360, 90, 200, 120), 0, false, "image/png"});
    }
    // Runs the service against `s` until everything arrived.
    void fetchAll(LoopbackHttp& s) {
        // The address has to be set before the service is asked to fetch, as without one it makes
        // no request.
        Promotion::setServer(s.base());
        promotion().callForLinks();
        ASSERT_TRUE(settle());
    }

    template <class T>
    T* addOverlay(std::shared_ptr<T> overlay, int z) {
        // Not a fatal check, as the function returns a value; the null return below stops the
        // helper and leaves the caller to notice.
        EXPECT_TRUE(overlay);
        if (!overlay) return nullptr;
        screen()->addChild(overlay, z);
        // The screen keeps the overlay alive, so the raw pointer holds until the overlay is
        // removed from it.
        return overlay.get();
    }
    void key() {
        // A press followed by its release, as one stroke of the back key.
        engine().events().dispatchKey(KeyCode::Back, true);
        engine().events().dispatchKey(KeyCode::Back, false);
    }
    void tapNode(const Node* n) {
        // Guards the line below against a null node. A fatal failure leaves just this helper, and
        // the calling test goes on.
        ASSERT_TRUE(n);
        host->tap(host->nodeCentre(n));
    }
    // Without key and value, counts the events of that name whatever their fields are.
    size_t count(const std::string& event, const std::string& key = {}, const std::string& value = {}) {
        return host->trace().count(event, key, value);
    }
    std::vector<std::string> urls() {
        std::vector<std::string> out;
        // Keeps the order of the trace, so the last entry is the page opened most recently.
        for (auto& e : host->trace().find("url")) out.push_back(e.fieldText("url"));
        return out;
    }

    std::unique_ptr<HeadlessHost> host;
    TestApp* testApp = nullptr;
};

// ---- the data the screens expect ------------------------------------------------------------------

TEST_F(PromotionGame, TheSceneFilesHaveEverythingTheCodeExpects) {
    // The dialog finds its parts by these names and plays the two clips by theirs, so renaming one
    // in a scene file has to fail here and not first on a screen.
    for (const char* file : {"exitMenu.csb", "exitMenuLand.csb"}) {
        SCOPED_TRACE(file);
        auto root = SceneReader::createNode(file);
        ASSERT_TRUE(root);
        Node* text = root->getChildByName("text");
        ASSERT_TRUE(text);
        for (const char* name : {"Sprite_1", "yes", "no"}) EXPECT_TRUE(text->getChildByName(name)) << name;
        auto tl = SceneReader::createTimeline(file);
        ASSERT_TRUE(tl);
        EXPECT_TRUE(tl->hasClip("exitIn"));
        EXPECT_TRUE(tl->hasClip("exitOut"));
    }
    auto land = SceneReader::createNode("exitMenuLand.csb");
    for (const char* name : {"rateus", "exitAd_0", "exitAd_1"})
        EXPECT_TRUE(land->getChildByPath(std::string("text/") + name)) << name;
    // The two pictures must be sprites and not plain nodes, as the dialog cuts them out of a sheet
    // by texture rectangle.
    EXPECT_TRUE(dynamic_cast<Sprite*>(land->getChildByPath("text/exitAd_0")));
    EXPECT_TRUE(dynamic_cast<Sprite*>(land->getChildByPath("text/exitAd_1")));

    auto popup = SceneReader::createNode("mainAd.csb");
    ASSERT_TRUE(popup);
    for (const char* path : {"ad", "ad/cross", "newImg", "newImg/newAppImages", "privacyBtn", "modal", "modal/cross",
                             "modal/link", "modal/btnOk"})
        EXPECT_TRUE(popup->getChildByPath(path)) << path;
    EXPECT_TRUE(dynamic_cast<Sprite*>(popup->getChildByName("ad")));
    EXPECT_TRUE(dynamic_cast<Sprite*>(popup->getChildByName("newImg")));
    // What the code shows or hides starts hidden; the panels wait out of sight.
    EXPECT_FALSE(popup->getChildByName("privacyBtn")->isVisible());
    EXPECT_FALSE(popup->getChildByPath("modal/link")->isVisible());
    EXPECT_EQ(popup->getChildByName("ad")->getOpacity(), 0);
    // The popup's four movements, two for the ad panel and two for the privacy panel.
    auto tl = SceneReader::createTimeline("mainAd.csb");
    ASSERT_TRUE(tl);
    for (const char* clip : {"adIncoming", "adOutGoing", "policyInComing", "policyOutGoing"})
        EXPECT_TRUE(tl->hasClip(clip)) << clip;
}

// ---- the service ---------------------------------------------------------------------------------

TEST_F(PromotionGame, ExitRuleFileGivesTheFourIdsTheAddressAndThePicture) {
    LoopbackHttp server;
    server.route(kExitPath, Route{200, exitFile(server)});
    server.route("/exit.png", Route{200, pngOf(400, 400, 250, 120, 160), 0, false, "image/png"});
    fetchAll(server);
    const ExitRules& r = promotion().exitRules();
    EXPECT_EQ(r.ids, kExitIds);
    EXPECT_EQ(r.imageUrl, server.url("/exit.png"));
    // The answer is stored word for word, not as the parsed fields.
    EXPECT_EQ(kv().getString("rulesExitMetaResponce"), exitFile(server));
    EXPECT_TRUE(kv().getBool("downloadExitImageComplete"));
    EXPECT_EQ(kv().getString("exitImagePath"), writable("exitImage.png"));
    EXPECT_TRUE(fs::exists(writable("exitImage.png")));
    // One request for each address: neither the rules nor the picture is fetched twice.
    EXPECT_EQ(server.hits("/exit.png"), 1);
    EXPECT_EQ(server.hits(kExitPath), 1);
}

TEST_F(PromotionGame, MainRuleFileTimings300MakeTheNextOverlayUseCase3) {
    LoopbackHttp server;
    // The field names say the opposite of the values, and the unused fields are empty, so the
    // three timings are all that this file can change.
    server.route(kMainPath, Route{200, "on=off|off=on|useCase=3|load=0|show=0|a=|b=|c=|d="});
    fetchAll(server);
    EXPECT_EQ(kv().getInt("useCase"), 3);
    EXPECT_EQ(kv().getInt("load"), 0);
    EXPECT_EQ(kv().getInt("show"), 0);
    EXPECT_EQ(kv().getString("rulesMetaResponce"), "on=off|off=on|useCase=3|load=0|show=0|a=|b=|c=|d=");
    // The next interstitial overlay: case 3 asks for the interstitial at 0.2 s and closes at 0.4 s.
    host->trace().clear();
    // Started after the file arrived, so it reads the new timings from the store; half a second
    // covers both the request and the closing.
    screen()->loadInterAd(screen(), nullptr);
    EXPECT_TRUE(kv().getBool("isOnLoading"));
    host->advance(0.5);
    EXPECT_EQ(count("send", "name", "loadAdMobInterstitial"), 1u);
    EXPECT_FALSE(kv().getBool("isOnLoading"));
}

TEST_F(PromotionGame, TwoFilesThatDifferOnlyInNamesBehaveTheSame) {
    // The second file moves known names about and hides a second "=" in "a=b=2". By position both
    // still give 1, 4 and 2.
    std::map<std::string, std::string> seen[2];
    const std::string files[2] = {"ad=off|policy=on|useCase=1|load=4|show=2|apps=|strip=|id=com.c.d|img=",
                                  "zz=off|=on|LOAD=1|useCase=4|a=b=2|x=|y=|apps=com.c.d|show="};
    for (int i = 0; i < 2; ++i) {
        LoopbackHttp server;
        server.route(kMainPath, Route{200, files[i]});
        // The first round may have changed this flag, and both rounds must start alike for the
        // comparison to mean something.
        kv().setBool("laodingImages", true);
        fetchAll(server);
        for (const char* k : {"useCase", "load", "show", "laodingImages", "downloadAdImageComplete"})
            seen[i][k] = kv().valueText(k);
        // Makes the next round start with a new service instead of one that has already read a
        // file.
        Promotion::destroyInstance();
    }
    EXPECT_EQ(seen[0], seen[1]);
    // The values are checked as well, because two rounds that both went wrong would still be
    // equal.
    EXPECT_EQ(seen[0]["useCase"], "1");
    EXPECT_EQ(seen[0]["load"], "4");
    EXPECT_EQ(seen[0]["show"], "2");
}

// Timings far out of range would hold the loading overlay over every level for ever: they are
// stored brought into 0-10 s, logged once, and the next overlay still closes.
TEST_F(PromotionGame, HugeTimingsAreClampedSoTheOverlayStillCloses) {
    // The number is the largest 32-bit int, so the parser accepts it; the limiting happens later,
    // when the service stores the timings.
    const std::string file = "a=off|b=off|useCase=2|load=2147483647|show=2147483647|c=|d=|e=|f=";
    const std::string loadLine = "ad timing \"load\" of 2147483647 s is outside 0-10 s; 10 s is used";
    const std::string showLine = "ad timing \"show\" of 2147483647 s is outside 0-10 s; 10 s is used";
    LoopbackHttp server;
    server.route(kMainPath, Route{200, file});
    fetchAll(server);
    // The raw text keeps the huge numbers; just the two stored timings are brought into range.
    EXPECT_EQ(kv().getString("rulesMetaResponce"), file);
    EXPECT_EQ(kv().getInt("useCase"), 2);
    EXPECT_EQ(kv().getInt("load"), 10);
    EXPECT_EQ(kv().getInt("show"), 10);
    EXPECT_EQ(count("log", "text", loadLine), 1u);
    EXPECT_EQ(count("log", "text", showLine), 1u);

    // The file again (each scene's exit dialog asks for it): the same values, no second line.
    Promotion::destroyInstance();
    fetchAll(server);
    EXPECT_EQ(kv().getInt("load"), 10);
    // Still one line although the service was made anew, so what was logged is remembered outside
    // the instance.
    EXPECT_EQ(count("log", "text", loadLine), 1u);

    // 1 s wait + 10 s of bar + 0.2 s: the level is free again.
    host->trace().clear();
    screen()->loadInterAd(screen(), nullptr);
    // The overlay should go at 11.2 s: at 10.9 s it is still up, and 0.4 s later, at 11.3 s, it is
    // gone.
    host->advance(10.9);
    EXPECT_TRUE(kv().getBool("isOnLoading"));
    host->advance(0.4);
    EXPECT_EQ(count("send", "name", "loadAdMobInterstitial"), 1u);
    EXPECT_FALSE(kv().getBool("isOnLoading"));
    EXPECT_EQ(host->findNode("Adloading"), nullptr);
}

TEST_F(PromotionGame, TimingsThatAreNotDecimalIntegersKeepTheirValues) {
    LoopbackHttp server;
    server.route(kMainPath, Route{200, "a|b|three|-1|2.5"});
    // Values that differ from those of SetUp, so that a fallback to the launch values would show.
    kv().setInt("useCase", 1);
    kv().setInt("load", 7);
    kv().setInt("show", 4);
    fetchAll(server);
    // Shows that the file did arrive; without this the unchanged timings could come from a failed
    // request.
    EXPECT_NE(kv().getString("rulesMetaResponce"), "NULL");
    EXPECT_EQ(kv().getInt("useCase"), 1);
    EXPECT_EQ(kv().getInt("load"), 7);
    EXPECT_EQ(kv().getInt("show"), 4);
}

TEST_F(PromotionGame, PopupPictureAndStripDownloadsLeaveTheirFlagsTrue) {
    LoopbackHttp server;
    serveAll(server);
    fetchAll(server);
    EXPECT_TRUE(kv().getBool("downloadAdImageComplete"));
    EXPECT_TRUE(kv().getBool("downloadThumbImageComplete"));
    EXPECT_TRUE(kv().getBool("downloadExitImageComplete"));
    EXPECT_TRUE(kv().getBool("laodingImages"));
    EXPECT_EQ(kv().getString("adImagePath"), writable("adImage.png"));
    EXPECT_EQ(kv().getString("newImagePath"), writable("newImage.png"));
    // The three are the exit picture, the strip and the ad picture.
    EXPECT_EQ(promotion().finishedDownloads(), 3);
    // With both done the next scene asks only for what is missing: neither file here.
    int exitHits = server.hits(kExitPath), mainHits = server.hits(kMainPath);
    // The hit counts were taken just before, so one further request for either rule file would
    // show.
    promotion().callForLinks();
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.hits(kExitPath), exitHits);
    EXPECT_EQ(server.hits(kMainPath), mainHits);
}

TEST_F(PromotionGame, APictureThatIsNotAPngIsNotOnDisk) {
    LoopbackHttp server;
    server.route(kExitPath, Route{200, exitFile(server)});
    // The eight signature bytes are right and the rest is filler, so a check of the signature
    // alone would let it pass; the picture has to be decoded.
    server.route("/exit.png", Route{200, std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, 'x')});
    fetchAll(server);
    EXPECT_FALSE(kv().getBool("downloadExitImageComplete"));
    // A picture that fails takes its rules with it: the text ends as "NULL" although the file
    // itself was well formed.
    EXPECT_EQ(kv().getString("rulesExitMetaResponce"), "NULL");
    EXPECT_FALSE(fs::exists(writable("exitImage.png")));
    // A download that ended badly still counts as finished; this number says nothing about
    // success.
    EXPECT_EQ(promotion().finishedDownloads(), 1);
}

TEST_F(PromotionGame, OfflineByDefault) {
    // With an empty address the service sends no request at all, and the overlay falls to the
    // plain dialog at once.
    EXPECT_EQ(Promotion::server(), "");
    promotion().callForLinks();
    host->advance(1);
    EXPECT_EQ(count("http"), 0u);
    auto* menu = addOverlay(exitMenu::createExitMenu(nullptr, screen()), 100);
    ASSERT_TRUE(menu->dialog().root);
    EXPECT_EQ(menu->dialog().root->getName(), "exitMenu");
    EXPECT_FALSE(menu->dialog().withPromotions);
}

// Each way a server can fail leaves the rules "NULL" and, even with an exit picture from an earlier
// run on disk, the plain dialog.
struct FailureCase {
    // Becomes the suffix of the test's name as well as the text printed on failure.
    const char* name;
    int kind;  // 0 down, 1 silent, 2 404, 3 garbage, 4 oversize
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Takes its parameter through WithParamInterface, because PromotionGame already derives from the
// GoogleTest base class.
class ServerFailures : public PromotionGame, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ServerFailures, LeaveTheRulesNullAndThePlainDialog) {
    LoopbackHttp server;
    // A port on which nothing answers, used for the case of a server that is down.
    RefusingPort refusing;
    Route r;
    switch (GetParam().kind) {
        case 1: r.silent = true; break;
        // The body is well formed on purpose, so the status alone must be enough to refuse it.
        case 2: r.status = 404; r.body = "<ids>a.b,c.d,e.f,g.h</ids><img>x</img>|||||"; break;
        // The length is given because the text starts with a zero byte, at which the usual
        // constructor would stop: 4 bytes, 5 for <ids>, 3 commas, 5 bars and a last byte make 18.
        case 3: r.body = std::string("\x00\x01\xfe\xff<ids>,,,|||||\x7f", 18); break;
        // Good rules followed by 200000 spaces: refused for the size, not for what it says.
        case 4: r.body = "<ids>a.b,c.d,e.f,g.h</ids><img>u</img>|||||" + std::string(200000, ' '); break;
        default: break;
    }
    server.route(kExitPath, r);
    server.route(kMainPath, r);
    Promotion::setServer(GetParam().kind == 0 ? refusing.base() : server.base());
    // Real time is measured here, since the wait for a silent server runs on the wall clock.
    auto start = Clock::now();
    promotion().callForLinks();
    ASSERT_TRUE(settle());
    if (GetParam().kind == 1) {
        // A silent server must be given its time before it counts as failed. The bound lies a
        // little below 4 s to leave room for timing.
        EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), 3.5);
    }
    EXPECT_EQ(kv().getString("rulesExitMetaResponce"), "NULL");
    EXPECT_EQ(kv().getString("rulesMetaResponce"), "NULL");
    EXPECT_FALSE(kv().getBool("laodingImages"));
    // Still the launch value: an answer that fails leaves the timings as they were.
    EXPECT_EQ(kv().getInt("useCase"), 2);

    // An exit picture left from before: the overlay asks again, the answer fails, the dialog is plain.
    std::ofstream(writable("exitImage.png"), std::ios::binary) << pngOf(400, 400, 10, 20, 30);
    // The flag and the path are set by hand to look like an earlier run that had succeeded.
    kv().setBool("downloadExitImageComplete", true);
    kv().setString("exitImagePath", writable("exitImage.png"));
    auto* menu = addOverlay(exitMenu::createExitMenu(nullptr, screen()), 100);
    // The overlay asks the same failing server again, so the silent case needs its whole waiting
    // time once more.
    ASSERT_TRUE(pump([&] { return menu->isReady(); }, 9));
    ASSERT_TRUE(menu->dialog().root);
    EXPECT_EQ(menu->dialog().root->getName(), "exitMenu");
    EXPECT_FALSE(menu->dialog().withPromotions);
    // The plain dialog must not just exist but also answer the back key.
    key();
    EXPECT_TRUE(menu->isDialogShown());
}

// Uses the row's name as the test's suffix, so a single failure can be picked by a filter.
INSTANTIATE_TEST_SUITE_P(Table, ServerFailures,
                         ::testing::Values(FailureCase{"serverDown", 0}, FailureCase{"silentPast4s", 1},
                                           FailureCase{"notFound", 2}, FailureCase{"garbage", 3},
                                           FailureCase{"oversize", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the whole game, as marigold-headless --promo-server runs it -------------------------------------

// The virtual clock waits for transfers in flight, so the answers and the exit picture arrive in the
// same ticks on every run; a relative writable folder still finds the downloaded picture.
TEST(PromotionOnTheVirtualClock, EveryRunSeesTheAnswersAndTheExitPictureAtTheSameTicks) {
    // Lives outside the loop, so the address stays the same over the three runs and the rule text
    // can be compared with one string.
    LoopbackHttp server;
    const std::string exitRules = "<ids>com.maker.alpha,com.maker.beta,com.maker.gamma,com.maker.delta</ids><img>" +
                                  server.url("/exit.png") + "</img>";
    server.route(kExitPath, Route{200, exitRules});
    server.route(kMainPath, Route{200, "a=off|b=off|useCase=2|load=5|show=1|n=|s=|i=|p="});
    server.route("/exit.png", Route{200, pngOf(400, 400, 250, 120, 160), 0, false, "image/png"});
    // The process id keeps test programs that run at the same time out of each other's folders.
    const fs::path base = fs::path(::testing::TempDir()) / ("virtual_clock_" + std::to_string(::getpid()));
    const fs::path before = fs::current_path();
    std::vector<long long> answerTicks;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        // Emptied before each run, so a picture left by the run before can't stand in for a
        // download.
        fs::remove_all(base);
        fs::create_directories(base);
        // The host's writable folder is relative, so it is made below this directory and not where
        // the test was started.
        fs::current_path(base);
        Promotion::destroyInstance();
        Promotion::setServer(server.base());
        {
            HeadlessHost host;
            HeadlessOptions o;
            o.resources = MARIGOLD_BINARY_DIR "/data";
            o.writable = "w";  // relative, and made by the host
            std::string error;
            ASSERT_TRUE(host.boot(o, &error)) << error;
            // Seven seconds bring the game from launch to the main menu, and the back key then
            // needs the exit picture, which must be found through the relative folder.
            EXPECT_EQ(host.runScript("wait 7\nexpect scene MainMenu\nkey back\nwait 1\n"), 0);
            EXPECT_EQ(engine().store().getString("rulesExitMetaResponce"), exitRules);
            EXPECT_TRUE(engine().store().getBool("downloadExitImageComplete"));
            for (const TraceEvent& e : host.trace().find("log"))
                EXPECT_EQ(e.fieldText("text").find("picture not found"), std::string::npos) << e.fieldText("text");
            std::vector<TraceEvent> answers = host.trace().find("http");
            ASSERT_FALSE(answers.empty());
            // The tick of the first answer; the check below compares the latest run with the first
            // one.
            answerTicks.push_back(answers.front().tick);
            EXPECT_EQ(answerTicks.front(), answerTicks.back());
        }
        // Goes back before the folder is removed, which happens at the top of the next round and
        // again at the end.
        fs::current_path(before);
        engine().dropHttp();
    }
    Promotion::destroyInstance();
    Promotion::setServer("");
    fs::remove_all(base);
}

// ---- the exit overlay ----------------------------------------------------------------------------

TEST_F(PromotionGame, ExitOverlayClosesTheGateFor3sAndFitsTheOwner) {
    auto* menu = addOverlay(exitMenu::createExitMenu(nullptr, screen()), 100);
    // Offline there is nothing to wait for, so the dialog is built during creation.
    EXPECT_TRUE(menu->isReady());
    EXPECT_EQ(count("send", "name", "showAd"), 1u);
    EXPECT_FALSE(kv().getBool("touchState"));
    // The gate is the stored touchState: still closed at 2.9 s and open at 3.1 s.
    host->advance(2.9);
    EXPECT_FALSE(kv().getBool("touchState"));
    host->advance(0.2);
    EXPECT_TRUE(kv().getBool("touchState"));
}

TEST_F(PromotionGame, BackTwiceClosesTheDialogAndReenablesTheMenu) {
    auto item = MenuItem::create("home.png", "home.png", [](Node*) {});
    auto sceneMenu = Menu::create({item});
    screen()->addChild(sceneMenu, 5);
    // The scene's menu is handed to the overlay, which disables it while the dialog is shown and
    // enables it again afterwards.
    auto* overlay = addOverlay(exitMenu::createExitMenu(sceneMenu.get(), screen()), 100);
    // Past the 3 s for which the new overlay keeps the gate closed, so that the key is taken.
    host->advance(3.1);
    ASSERT_TRUE(overlay->dialog().timeline);

    key();
    EXPECT_TRUE(overlay->isDialogShown());
    EXPECT_FALSE(sceneMenu->isEnabled());
    EXPECT_FALSE(kv().getBool("touchState"));
    EXPECT_EQ(overlay->dialog().timeline->currentClip(), "exitIn");
    EXPECT_EQ(count("send", "name", "hideAd"), 1u);
    host->advance(0.5);

    key();
    EXPECT_FALSE(overlay->isDialogShown());
    EXPECT_TRUE(sceneMenu->isEnabled());
    EXPECT_EQ(overlay->dialog().timeline->currentClip(), "exitOut");
    // The dialog already counts as hidden, but taps stay blocked until it has moved out, half a
    // second later.
    EXPECT_FALSE(kv().getBool("touchState"));
    host->advance(0.5);
    EXPECT_TRUE(kv().getBool("touchState"));
    // The first was sent when the overlay was made, the second now that the dialog is gone.
    EXPECT_EQ(count("send", "name", "showAd"), 2u);
}

TEST_F(PromotionGame, NoClosesTheDialogAndYesEndsTheGameAtOnce) {
    auto* overlay = addOverlay(exitMenu::createExitMenu(nullptr, screen()), 100);
    host->advance(3.1);
    key();
    host->advance(0.5);
    // The tap comes after half a second, when the dialog has moved in and the button stands where
    // its node says.
    tapNode(overlay->dialog().no);
    EXPECT_FALSE(overlay->isDialogShown());
    EXPECT_EQ(screen()->touches, 0);  // the shown dialog took the touch
    host->advance(0.6);
    EXPECT_TRUE(kv().getBool("touchState"));
    key();
    host->advance(0.5);
    // Counted just before the tap, because earlier steps may have played sounds; "yes" must add
    // none.
    size_t sounds = count("sound");
    tapNode(overlay->dialog().yes);
    EXPECT_EQ(count("end"), 1u);
    EXPECT_TRUE(host->ended());
    EXPECT_EQ(count("sound"), sounds);
}

// Under the loading overlay the back key still brings the dialog, and the dialog, drawn above the
// overlay, takes its touches before the overlay does; the screen beneath takes none.
TEST_F(PromotionGame, TheDialogWorksOverTheLoadingOverlay) {
    kv().setInt("useCase", 2);
    kv().setInt("load", 5);
    screen()->loadInterAd(screen(), nullptr);
    auto* overlay = addOverlay(exitMenu::createExitMenu(nullptr, screen()), 100);
    host->advance(3.1);
    // The overlay lasts 1 s + 5 s + 0.2 s, so it is still up at 3.1 s and also during the half
    // second after the key.
    ASSERT_TRUE(kv().getBool("isOnLoading"));
    host->tap({480, 320});
    // The tap beside the dialog is taken by the loading overlay and doesn't reach the screen.
    EXPECT_EQ(screen()->touches, 0);
    key();
    host->advance(0.5);
    ASSERT_TRUE(overlay->isDialogShown());
    tapNode(overlay->dialog().no);
    EXPECT_FALSE(overlay->isDialogShown());
    EXPECT_EQ(screen()->touches, 0);
    EXPECT_TRUE(kv().getBool("isOnLoading"));
}

TEST_F(PromotionGame, HiddenDialogTakesNoTouch) {
    auto* overlay = addOverlay(exitMenu::createExitMenu(nullptr, screen()), 100);
    host->advance(3.1);
    host->tap({480, 320});
    // The same point that a shown dialog would cover reaches the screen, so hiding the dialog must
    // also end its hold on touches.
    EXPECT_EQ(screen()->touches, 1);
    EXPECT_FALSE(overlay->isDialogShown());
}

TEST_F(PromotionGame, DialogWithPromotionsOpensTheStorePagesByTheDrawnRow) {
    LoopbackHttp server;
    serveAll(server);
    fetchAll(server);
    auto* overlay = addOverlay(exitMenu::createExitMenu(nullptr, screen()), 100);
    ASSERT_TRUE(pump([&] { return overlay->isReady(); }));
    ASSERT_TRUE(overlay->dialog().withPromotions);
    EXPECT_EQ(overlay->dialog().root->getName(), "exitMenuLand");
    host->advance(3.1);
    // Rounds alternate between the left and the right picture, while the dialog picks the row
    // itself; the test reads that row and works out the rest from it.
    for (int round = 0; round < 6; ++round) {
        key();
        host->advance(0.5);
        int row = overlay->dialog().row;
        const Sprite* ad0 = overlay->dialog().exitAds[0];
        // Row 1 starts 200 pixels down the sheet; the second picture is the same row, 200 pixels
        // to the right.
        EXPECT_EQ(ad0->getTextureRect(), Rect(0, row * 200.0f, 200, 200));
        EXPECT_EQ(overlay->dialog().exitAds[1]->getTextureRect(), Rect(200, row * 200.0f, 200, 200));
        tapNode(overlay->dialog().exitAds[round % 2]);
        ASSERT_FALSE(urls().empty());
        // Round 3 with row 1 taps the right picture: 1 + 2 * 1 = 3, the fourth id.
        EXPECT_EQ(urls().back(), "market://details?id=" + kExitIds[static_cast<size_t>(round % 2 + 2 * row)]);
        EXPECT_FALSE(overlay->isDialogShown());
        // Lets the dialog move out and the gate open again before the next round's key.
        host->advance(0.6);
    }
    key();
    host->advance(0.5);
    tapNode(overlay->dialog().rateus);
    EXPECT_EQ(urls().back(), "market://details?id=com.Brindlewox.MarigoldParade");
}

TEST_F(PromotionGame, AnIdThatIsNotAPackageNameOpensNothing) {
    LoopbackHttp server;
    serveAll(server);
    const std::array<std::string, 4> bad = {"com.a.b&x=1", "intent://evil", "com.x y", "1.2"};
    // Replaces the route set by serveAll, so it must come after that call and before the fetch.
    server.route(kExitPath, Route{200, exitFile(server, bad)});
    fetchAll(server);
    auto* overlay = addOverlay(exitMenu::createExitMenu(nullptr, screen()), 100);
    ASSERT_TRUE(pump([&] { return overlay->isReady(); }));
    // Bad ids don't keep the promotions away: the picture arrived, so the dialog shows it, and the
    // id is judged when it is tapped.
    ASSERT_TRUE(overlay->dialog().withPromotions);
    host->advance(3.1);
    key();
    host->advance(0.5);
    tapNode(overlay->dialog().exitAds[0]);
    EXPECT_TRUE(urls().empty());
    bool logged = false;
    // The refusal leaves a log line, so a dead button can be explained from the trace.
    for (auto& e : host->trace().find("log")) logged = logged || e.fieldText("text").find("refused") != std::string::npos;
    EXPECT_TRUE(logged);
}

// ---- the main-menu popup ---------------------------------------------------------------------------

TEST_F(PromotionGame, PopupWithoutExitPictureLiftsTheTouchBlockAtOnce) {
    auto* popup = addOverlay(mainAd::createmainAd(nullptr, screen()), 30);
    EXPECT_FALSE(popup->isTouchBlocked());
    EXPECT_TRUE(kv().getBool("touchState"));
    EXPECT_EQ(popup->dialog().root->getName(), "exitMenu");
    host->tap({480, 320});
    // The text is matched in full and has to keep the game's spelling.
    EXPECT_EQ(count("log", "text", "inside promotion classs touch"), 1u);
    EXPECT_EQ(screen()->touches, 1);  // the menu beneath gets every touch too
}

TEST_F(PromotionGame, PopupWithExitPictureBlocksTouchesFor4s) {
    LoopbackHttp server;
    server.route(kExitPath, Route{200, exitFile(server)});
    server.route("/exit.png", Route{200, pngOf(400, 400, 250, 120, 160), 0, false, "image/png"});
    fetchAll(server);
    ASSERT_TRUE(kv().getBool("downloadExitImageComplete"));
    host->trace().clear();
    // Noted before the popup exists, as the pump below runs an unknown number of ticks and the 4 s
    // count from here.
    double built = engine().director().time();
    auto* popup = addOverlay(mainAd::createmainAd(nullptr, screen()), 30);
    EXPECT_TRUE(popup->isTouchBlocked());
    EXPECT_FALSE(kv().getBool("touchState"));
    ASSERT_TRUE(pump([&] { return popup->dialog().root != nullptr; }, 3));
    EXPECT_TRUE(popup->dialog().withPromotions);
    // Advances by what is left up to 3.85 s after creation, whatever the pump used up; the step of
    // 0.3 s further on then crosses the 4 s mark.
    host->advance(built + 3.85 - engine().director().time());
    host->tap({480, 320});
    host->tap({100, 100});
    EXPECT_EQ(count("log", "text", "inside promotion classs touch"), 0u);
    EXPECT_TRUE(popup->isTouchBlocked());
    host->advance(0.3);
    EXPECT_FALSE(popup->isTouchBlocked());
    EXPECT_TRUE(kv().getBool("touchState"));
    host->tap({480, 320});
    EXPECT_EQ(count("log", "text", "inside promotion classs touch"), 1u);
}

TEST_F(PromotionGame, PopupShowsTheAdPanelAndCyclesTheStrip) {
    LoopbackHttp server;
    serveAll(server, "off", "off");
    fetchAll(server);
    auto* popup = addOverlay(mainAd::createmainAd(nullptr, screen()), 30);
    // The panel comes in when the popup has what it needs, so the test waits for the flag and not
    // for a fixed time.
    ASSERT_TRUE(pump([&] { return kv().getBool("isAdShowing"); }, 3));
    host->advance(0.2);
    ASSERT_TRUE(popup->popupTimeline());
    EXPECT_EQ(popup->popupTimeline()->currentClip(), "adIncoming");
    Node* newImg = host->findNode("mainAd/newImg");
    ASSERT_TRUE(newImg);
    EXPECT_TRUE(newImg->isVisible());
    EXPECT_EQ(newImg->getOpacity(), 255);
    int c0 = popup->stripCell();
    host->advance(0.7);
    // One step further, wrapping from cell 3 back to 0, since the starting cell is not fixed.
    EXPECT_EQ(popup->stripCell(), (c0 + 1) % 4);
    EXPECT_EQ(static_cast<Sprite*>(newImg)->getTextureRect().size, Size(150, 150));
    // After the touch block, a tap on the ad opens its store page 0.5 s later.
    host->advance(4);
    Node* ad = host->findNode("mainAd/ad");
    ASSERT_TRUE(ad);
    // Nearly opaque is enough, as the clip's last step need not land exactly on 255.
    EXPECT_GE(ad->getOpacity(), 251);
    host->tap(host->nodeCentre(ad));
    EXPECT_EQ(popup->popupTimeline()->currentClip(), "adOutGoing");
    // The panel starts to leave at once, but the page opens half a second later, so nothing may be
    // recorded yet.
    EXPECT_TRUE(urls().empty());
    host->advance(0.6);
    ASSERT_EQ(urls().size(), 1u);
    EXPECT_EQ(urls()[0], "market://details?id=com.maker.star");
    EXPECT_FALSE(kv().getBool("isAdShowing"));
}

TEST_F(PromotionGame, PopupSwitchesPickThePanel) {
    struct Row {
        // The first two fields of the main file. Off/on brings the privacy panel, on/on brings
        // nothing, and the other two rows bring the ad.
        const char* s0;
        const char* s1;
        const char* clip;  // "" = nothing played
    };
    for (Row row : {Row{"off", "off", "adIncoming"}, Row{"off", "on", "policyInComing"}, Row{"on", "off", "adIncoming"},
                    Row{"on", "on", ""}}) {
        SCOPED_TRACE(std::string(row.s0) + "/" + row.s1);
        LoopbackHttp server;
        serveAll(server, row.s0, row.s1);
        // The round before left these set, and the service asks just for what is missing, so
        // without the reset the new switches would not be fetched.
        for (const char* k : {"downloadAdImageComplete", "downloadExitImageComplete", "downloadThumbImageComplete"})
            kv().setBool(k, false);
        fetchAll(server);
        auto popup = mainAd::createmainAd(nullptr, screen());
        screen()->addChild(popup, 30);
        // Building the popup can itself send requests, so these must end before the clip is looked
        // at.
        ASSERT_TRUE(pump([] { return engine().http().pending() == 0; }, 3));
        host->advance(0.2);
        EXPECT_EQ(popup->popupTimeline()->currentClip(), row.clip);
        // Taken away by hand, because the same screen is used for the next row and two popups
        // would both react.
        popup->removeFromParent();
        Promotion::destroyInstance();
    }
}

TEST_F(PromotionGame, PrivacyButtonOpensTheModalAndTheLinkOpensThePrivacyPage) {
    // Set before the popup is made; SetUp puts the default back for the next test.
    Promotion::setPrivacyUrl("https://example.test/privacy");
    auto* popup = addOverlay(mainAd::createmainAd(nullptr, screen()), 30);
    Node* privacy = host->findNode("mainAd/privacyBtn");
    ASSERT_TRUE(privacy);
    EXPECT_TRUE(privacy->isVisible());
    tapNode(privacy);
    EXPECT_FALSE(privacy->isVisible());
    EXPECT_TRUE(popup->isPolicyShown());
    EXPECT_EQ(popup->popupTimeline()->currentClip(), "policyInComing");
    EXPECT_TRUE(kv().getBool("isAdShowing"));
    // The link is tapped after the panel has moved in, when it stands at its final place.
    host->advance(0.6);
    Node* link = host->findNode("modal/link");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->isVisible());
    tapNode(link);
    EXPECT_EQ(count("log", "text", "me clicked"), 1u);
    ASSERT_EQ(urls().size(), 1u);
    EXPECT_EQ(urls()[0], "https://example.test/privacy");
    // Following the link also closes the panel: the button is back and the outgoing clip plays.
    EXPECT_TRUE(privacy->isVisible());
    EXPECT_EQ(popup->popupTimeline()->currentClip(), "policyOutGoing");
    host->advance(0.3);
    // The flag falls when the panel has left, not at the tap.
    EXPECT_FALSE(kv().getBool("isAdShowing"));
    // The OK button closes the modal too.
    tapNode(privacy);
    host->advance(0.6);
    tapNode(host->findNode("modal/btnOk"));
    EXPECT_TRUE(privacy->isVisible());
    EXPECT_FALSE(popup->isPolicyShown());
}

TEST_F(PromotionGame, BackOnTheMainMenuOpensTheExitDialogAndBackClosesIt) {
    auto* popup = addOverlay(mainAd::createmainAd(nullptr, screen()), 30);
    key();
    EXPECT_TRUE(popup->isExitDialogShown());
    EXPECT_EQ(popup->dialog().timeline->currentClip(), "exitIn");
    EXPECT_TRUE(kv().getBool("isAdShowing"));
    // Closed here although the popup had lifted its own block, so the dialog closes the gate once
    // more.
    EXPECT_FALSE(kv().getBool("touchState"));  // the menu under the dialog takes no tap
    host->advance(0.5);
    key();
    EXPECT_FALSE(popup->isExitDialogShown());
    EXPECT_EQ(popup->dialog().timeline->currentClip(), "exitOut");
    host->advance(0.6);
    EXPECT_TRUE(kv().getBool("touchState"));
    EXPECT_FALSE(kv().getBool("isAdShowing"));
    // "no" closes it, "yes" ends the game; where "yes" shows, a tap on the hidden dialog does nothing.
    key();
    host->advance(0.5);
    // Remembered while the dialog is in place, since the button moves away with it and its later
    // position would prove nothing.
    Vec2 yesPoint = host->nodeCentre(popup->dialog().yes);
    tapNode(popup->dialog().no);
    EXPECT_FALSE(popup->isExitDialogShown());
    host->advance(0.6);
    host->tap(yesPoint);
    EXPECT_FALSE(host->ended());
    key();
    host->advance(0.5);
    // Opening and closing again shows that the tap on the hidden dialog left no broken state
    // behind.
    tapNode(popup->dialog().no);
    EXPECT_FALSE(popup->isExitDialogShown());
    host->advance(0.6);
    key();
    host->advance(0.5);
    tapNode(popup->dialog().yes);
    EXPECT_TRUE(host->ended());
}

// ---- the exit dialog on every screen of the game ----------------------------------------------

// Each screen with an exit dialog, in the real game: after the back key the dialog is on the screen's
// pixels (its "yes", which ends the game, is never a hidden target).
class ExitDialogOnScreen : public ::testing::TestWithParam<std::string> {
protected:
    // Boots the real game, not the single test screen, with no server set by this fixture.
    void SetUp() override {
        setLogToStderr(false);
        HeadlessOptions o;
        o.outDir = ::testing::TempDir();
        std::string err;
        ASSERT_TRUE(host.boot(o, &err)) << err;
    }
    void TearDown() override { setLogToStderr(true); }
    // The screen's pixels, drawn now.
    static std::vector<uint8_t> frame() {
        // Draws without advancing the clock, so two calls in a row show the same moment.
        engine().director().renderFrame();
        const Canvas& c = engine().director().renderer().screen();
        // Copies the pixels, four bytes each, because the next call draws over the same canvas.
        return {c.pixels(), c.pixels() + static_cast<size_t>(c.width()) * c.height() * 4};
    }
    HeadlessHost host;
};

TEST_P(ExitDialogOnScreen, IsDrawnWhenTheBackKeyShowsIt) {
    const std::string name = GetParam();
    Director& d = engine().director();
    // Names such as "level12" are taken apart: the prefix chooses createLevel and the rest, from
    // character 5 on, gives 12. Other names go to the registry as they are.
    auto scene = name.rfind("level", 0) == 0
                     ? game().scenes().createLevel(static_cast<unsigned>(std::stoi(name.substr(5))))
                     : game().scenes().create(name);
    ASSERT_TRUE(scene);
    d.replaceScene(scene, 0);
    host.advance(7);  // the loading overlay is gone and the exit overlay takes the back key
    ASSERT_EQ(host.runScript("key back\nwait 0.6\n"), 0);
    Node* yes = host.findNode("yes");
    ASSERT_NE(yes, nullptr);
    ASSERT_TRUE(yes->isVisibleInTree());
    // What the dialog's "yes" adds to the frame: the same moment drawn with it and without it.
    const std::vector<uint8_t> shown = frame();
    // Just this node changes between the two frames, and no time passes, so each differing pixel
    // is due to it.
    yes->setVisible(false);
    const std::vector<uint8_t> hidden = frame();
    yes->setVisible(true);
    const Canvas& c = d.renderer().screen();
    const Size s = yes->getContentSize();
    const Rect box = yes->getNodeToWorldTransform().applyRect(Rect(0, 0, s.width, s.height));
    // Canvas pixels per design unit: a canvas of 1920 over a visible width of 960 gives 2. The two
    // directions are worked out apart, as their ratios may differ.
    const float kx = c.width() / d.getVisibleSize().width, ky = c.height() / d.getVisibleSize().height;
    int inside = 0, changed = 0;
    for (int y = static_cast<int>(box.minY() * ky); y < static_cast<int>(box.maxY() * ky); ++y)
        for (int x = static_cast<int>(box.minX() * kx); x < static_cast<int>(box.maxX() * kx); ++x) {
            // Parts of the box outside the canvas are skipped and don't count as covered, which
            // also keeps the index below in range.
            if (x < 0 || y < 0 || x >= c.width() || y >= c.height()) continue;
            // World y grows upwards while the canvas stores its top row first, so the row is
            // turned over: y = 0 in a canvas 640 high is row 639.
            const size_t at = (static_cast<size_t>(c.height() - 1 - y) * c.width() + x) * 4;
            ++inside;
            int worst = 0;
            // The largest change among the three colours; more than 24 of 255 counts as drawn, so
            // slight differences don't.
            for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(shown[at + k]) - int(hidden[at + k])));
            changed += worst > 24;
        }
    // A button lying wholly off the canvas would have no pixels to compare, which is a failure of
    // its own.
    ASSERT_GT(inside, 0);
    std::printf("[exit dialog] %-24s yes covers %d pixels, %d drawn by it\n", name.c_str(), inside, changed);
    // A third is enough, since the button's box may hold clear corners: of 900 covered pixels more
    // than 300 must change.
    EXPECT_GT(changed, inside / 3) << name << ": the exit dialog is not drawn";
}

std::vector<std::string> screensWithAnExitDialog() {
    std::vector<std::string> out = {"MainMenu", "GamePlaySceneSelection", "GamePlaySceneSnapShot"};
    // Built from the level table, so a new row is tested without a change here. The prefix must
    // match the one that the test takes apart.
    for (const LevelRow& row : levelTable()) out.push_back("level" + std::to_string(row.number));
    return out;
}

// The names serve as test suffixes, for which GoogleTest allows letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, ExitDialogOnScreen, ::testing::ValuesIn(screensWithAnExitDialog()),
                         [](const auto& info) { return info.param; });

// Screenshots of each state, for looking at by hand:
//   MARIGOLD_SHOTS=/tmp/shots build/promotion_test --gtest_also_run_disabled_tests --gtest_filter='*Shots*'
TEST_F(PromotionGame, DISABLED_Shots) {
    if (!std::getenv("MARIGOLD_SHOTS")) GTEST_SKIP() << "MARIGOLD_SHOTS is not set";
    // The fatal check leaves just this lambda, so a shot that can't be written doesn't stop those
    // after it.
    auto shot = [&](const char* name) {
        std::string e;
        ASSERT_TRUE(host->writeShot(name, &e)) << e;
    };
    {
        auto overlay = exitMenu::createExitMenu(nullptr, screen());
        screen()->addChild(overlay, 100);
        host->advance(3.1);
        key();
        // Taken 0.2 s after the key, while the dialog is still moving in; the next shot comes when
        // it has arrived.
        host->advance(0.2);
        shot("exit_0_plain_coming");
        host->advance(0.4);
        shot("exit_1_plain");
        // Removed before the next state, or the old overlay would answer the back key as well.
        overlay->removeFromParent();
    }
    LoopbackHttp server;
    serveAll(server, "off", "off");
    fetchAll(server);
    {
        auto overlay = exitMenu::createExitMenu(nullptr, screen());
        screen()->addChild(overlay, 100);
        pump([&] { return overlay->isReady(); });
        host->advance(3.1);
        key();
        host->advance(0.6);
        shot("exit_2_promotions");
        overlay->removeFromParent();
    }
    {
        auto popup = mainAd::createmainAd(nullptr, screen());
        screen()->addChild(popup, 30);
        pump([&] { return kv().getBool("isAdShowing"); }, 3);
        host->advance(0.3);
        shot("mainad_0_ad_coming");
        // Waits out the popup's 4 s touch block, as the cross tapped next would not react before.
        host->advance(4);
        shot("mainad_1_ad");
        tapNode(host->findNode("mainAd/ad/cross"));
        host->advance(0.6);
        shot("mainad_2_strip_and_privacy");
        tapNode(host->findNode("mainAd/privacyBtn"));
        host->advance(0.6);
        shot("mainad_3_privacy_modal");
        tapNode(host->findNode("modal/btnOk"));
        host->advance(0.6);
        // The privacy panel has closed by now, so the back key brings the exit dialog for the last
        // shot.
        key();
        host->advance(0.6);
        shot("mainad_4_exit_dialog");
    }
}

}  // namespace
}  // namespace mg
