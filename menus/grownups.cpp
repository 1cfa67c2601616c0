// GrownupsScene: build, the rows of choices, the buttons, the yes/no question and the about page.
#include "menus/grownups.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/action/steps.h"
#include "engine/app/director.h"
#include "engine/scene/hit_test.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "engine/services/trace.h"
#include "framework/album.h"
#include "framework/grownup_settings.h"
#include "framework/parental_gate.h"
#include "framework/scene_registry.h"
#include "framework/screen_factory.h"
#include "framework/screen_parts.h"
#include "engine/services/http/http_client.h"  // named by the promotion header below
#include "promotion/promotion.h"

namespace mg {
namespace {
// Files the factory under the name that openThroughGate() asks for below, so the two strings must
// stay the same.
SceneRegistrar reg("GrownupsScene", [] { return GrownupsScene::createScene(); });

// A character's position here is the number of its picture: 'a' is at 10 and is drawn from
// "grownups/glyph/10.png". Reordering the string would mix up the letters.
constexpr const char* kGlyphs = "0123456789abcdefghijklmnopqrstuvwxyz.-:";
constexpr float kSpaceAdvance = 9;
// How far each glyph moves the next one on (the glyphs are drawn centred in cells of one size).
float glyphAdvance(char ch) {
    switch (ch) {
    case '.': case ':': return 8;
    case 'i': case 'l': return 9;
    case '-': case 'f': case 't': case 'j': case 'r': return 11;
    case 'm': case 'w': return 20;
    default: return 15;
    }
}
// Rows go down from 528 in steps of 66, so the six of them sit at 528, 462, 396, 330, 264 and 198.
constexpr float kRowTop = 528, kRowStep = 66;
constexpr int kPanelZ = 40;               // the question and the about page sit over the whole corner
constexpr size_t kMostLanguages = 7;      // what fits the row
constexpr double kMinutesLeftEvery = 5;   // seconds between updates of the play time left

// Adds a named sprite to the parent and returns it. The parent keeps it alive, so callers may hold
// a plain pointer for as long as it stays in the tree.
std::shared_ptr<Sprite> picture(Node* parent, const std::string& name, const std::string& nodeName, float x, float y,
                                int z = 1) {
    // The corner's own pictures, and the gate's shade and cross.
    std::string full = name.rfind("gate/", 0) == 0 ? name : "grownups/" + name;
    auto s = Sprite::create(full);
    if (!s) {
        // An empty sprite stands in, so callers can use the result without a test.
        log("grown-ups: missing picture '" + full + "'");
        s = Sprite::create();
    }
    s->setName(nodeName);
    s->setPosition(x, y);
    parent->addChild(s, z);
    return s;
}

// Left-aligned picture: anchor on its left edge.
std::shared_ptr<Sprite> leftPicture(Node* parent, const std::string& name, const std::string& nodeName, float x,
                                    float y) {
    auto s = picture(parent, name, nodeName, x, y);
    s->setAnchorPoint({0, 0.5f});
    return s;
}

GrownupSettings& settings() { return game().settings(); }

// Turns a segment's index into a volume, while volumeIndex() goes the other way by a cast. The
// order here has to match the enum's values, or the row would light one choice and apply another.
constexpr Volume kVolumes[] = {Volume::Off, Volume::Low, Volume::Medium, Volume::High};

int volumeIndex(Volume v) { return static_cast<int>(v); }

// A value that is not in the list falls back to the first choice: in {0, 15, 30}, 15 gives 1 and
// 20 gives 0.
int indexOf(const std::vector<int>& values, int v) {
    auto it = std::find(values.begin(), values.end(), v);
    return it == values.end() ? 0 : static_cast<int>(it - values.begin());
}

int indexOf(const std::vector<std::string>& values, const std::string& v) {
    auto it = std::find(values.begin(), values.end(), v);
    return it == values.end() ? 0 : static_cast<int>(it - values.begin());
}

void traceChoice(const std::string& name, int i) {
    engine().trace().emit("grownups", {{"set", name}, {"choice", static_cast<long long>(i)}});
}

}  // namespace

// Builds a row of glyph sprites that starts at the node's origin and runs to the right, with x as
// the pen position. "5 min" takes 15 + 9 + 20 + 9 + 15 = 68 points, which becomes the row's width.
std::shared_ptr<Node> grownupsText(const std::string& text) {
    auto row = Node::create();
    row->setName("text");
    float x = 0;
    const std::string glyphs = kGlyphs;
    for (char raw : text) {
        // The cast to unsigned char is required: tolower() is undefined for negative values, which
        // bytes above 127 can be where char is signed.
        char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
        if (ch == ' ') {
            x += kSpaceAdvance;
            continue;
        }
        size_t at = glyphs.find(ch);
        // A character without a glyph is left out and takes no room.
        if (at == std::string::npos) continue;
        float advance = glyphAdvance(ch);
        if (auto g = Sprite::create("grownups/glyph/" + std::to_string(at) + ".png")) {
            // Sprites are placed by their centre, so the glyph goes in the middle of its advance.
            g->setPosition(x + advance / 2, 0);
            row->addChild(g);
        }
        x += advance;
    }
    row->setContentSize({x, 32});
    return row;
}

// Reduces an address to its host in lower case for the about page. A port stays, because the cut
// below stops only at a slash, question mark or hash; an address without a scheme works too.
std::string serverHost(const std::string& address) {
    std::string host = address;
    size_t scheme = host.find("://");
    if (scheme != std::string::npos) host = host.substr(scheme + 3);
    // The path has to go before the search for '@', since a path or query may hold one and the
    // host would then be cut in the wrong place.
    size_t at = host.find_first_of("/?#");
    if (at != std::string::npos) host = host.substr(0, at);
    // Credentials in an address are never shown.
    size_t user = host.rfind('@');
    if (user != std::string::npos) host = host.substr(user + 1);
    for (char& ch : host) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return host;
}

std::shared_ptr<Scene> GrownupsScene::createScene() { return sceneHolding(create()); }

std::shared_ptr<GrownupsScene> GrownupsScene::create() { return buildScreen<GrownupsScene>(); }

// Lays the gate over a screen and opens the corner once it is passed. The result tells only
// whether the gate came up, not how it was answered. beforeLeaving may be empty.
bool GrownupsScene::openThroughGate(Node* screen, std::function<void()> beforeLeaving) {
    using Result = ParentalGateLayer::Result;
    auto gate = ParentalGateLayer::showOver(screen, [leave = std::move(beforeLeaving)](Result result) {
        if (result != Result::Passed) return;
        Director& d = engine().director();
        // If another switch is already under way, the corner gives way to it, and beforeLeaving is
        // not run for a change that does not happen.
        if (d.isSwitching()) return;
        if (leave) leave();
        d.replaceScene(game().scenes().create("GrownupsScene"), 0.5);
    });
    return gate != nullptr;
}

bool GrownupsScene::init() {
    if (!Layer::init()) return false;
    setName("corner");
    // The screen on show while the corner is built is the one it goes back to.
    std::string opener = engine().director().screenClass();
    // The start-up screens are no place to go back to: they lead through the launch again.
    const bool startUp = opener == "Policy" || opener == "Splash";
    // Accepts the opener only if it is a registered screen and not the corner itself, which would
    // make "back" return here. Otherwise returnTo_ keeps its initial value.
    if (!opener.empty() && !startUp && opener != "GrownupsScene" && game().scenes().has(opener)) returnTo_ = opener;

    auto bg = picture(this, "bg.png", "bg", 0, 0, 0);
    bg->setAnchorPoint({0, 0});
    picture(this, "title.png", "title", 480, 596);
    back_ = picture(this, "back.png", "back", 70, 580).get();

    GrownupSettings& s = settings();
    float y = kRowTop;
    addRow("music", "volume", 4, y, volumeIndex(s.musicVolume()),
           [](int i) { settings().setMusicVolume(kVolumes[i]); });
    addRow("effects", "volume", 4, y -= kRowStep, volumeIndex(s.effectsVolume()),
           [](int i) { settings().setEffectsVolume(kVolumes[i]); });
    // The languages the data holds, each shown in its own words ("en" for the game's English).
    std::vector<std::string> codes;
    // Taken from the front of languageChoices() without gaps, so a segment's index is also the
    // index into the full list when the choice is applied.
    for (const auto& code : GrownupSettings::languageChoices())
        if (codes.size() < kMostLanguages) codes.push_back(code.empty() ? "en" : code);
    addRow("language", "language", static_cast<int>(codes.size()), y -= kRowStep,
           indexOf(GrownupSettings::languageChoices(), s.language()),
           [](int i) { settings().setLanguage(GrownupSettings::languageChoices()[static_cast<size_t>(i)]); }, codes);
    const auto& minutes = GrownupSettings::playTimeChoices();
    addRow("playtime", "playtime", static_cast<int>(minutes.size()), y -= kRowStep,
           indexOf(minutes, s.playTimeMinutes()), [this](int i) {
               // The new limit is stored first, since showMinutesLeft() reads it back to decide
               // whether there is a line to show.
               settings().setPlayTimeMinutes(GrownupSettings::playTimeChoices()[static_cast<size_t>(i)]);
               showMinutesLeft();
           });
    // Has to be set before showMinutesLeft(), which places both the label and the text by it.
    // Three steps down from the top this is 330.
    playTimeY_ = y;
    showMinutesLeft();
    // The minutes left count down while the corner is open.
    runAction(repeatForever(stepsAction({{kMinutesLeftEvery, [this] { showMinutesLeft(); }}})));
    addRow("touchhelper", "switch", 2, y -= kRowStep, s.touchHelper() ? 1 : 0,
           [](int i) { settings().setTouchHelper(i == 1); });
    addRow("calm", "switch", 2, y -= kRowStep, s.calm() ? 1 : 0, [](int i) { settings().setCalm(i == 1); });

    // The last row is at 198, so the photo line sits at 102. showPhotoCount() uses this member too
    // and must come after it.
    photosY_ = y - 96;
    float bottom = photosY_;
    leftPicture(this, "label/photos.png", "photosLabel", kLabelX, bottom);
    showPhotoCount();
    deleteAll_ = picture(this, "deleteAll.png", "deleteAll", 440, bottom).get();
    restart_ = picture(this, "restart.png", "restart", 740, bottom).get();
    aboutButton_ = picture(this, "about.png", "about", 860, 586).get();

    // Only the start of a touch is handled, so buttons and choices act as the finger comes down.
    listenToTouches(this, {[this](Vec2 w) { return onTouchBegan(w); }, nullptr, nullptr});
    // Back closes what lies on top first: the question, then the about page, and with neither up
    // it leaves the corner.
    backKey_.listen(this, [this] {
        if (ask_) closeAsk();
        else if (about_) closeAbout();
        else goBack();
    });
    engine().trace().emit("grownups", {{"from", returnTo_}});
    return true;
}

void GrownupsScene::onEnter() {
    addBlackBand(this);
    // The corner is the grown-ups' own: no banner over its controls.
    SendMessageWithParams("hideAd");
    setScaleY(1.0f);
    loadAd::onEnter();
}

// Lays out one row: a label and count segments, with the chosen one lit. Without a list of names,
// the pictures are numbered by segment.
void GrownupsScene::addRow(const std::string& name, const std::string& kind, int count, float y, int chosen,
                           std::function<void(int)> apply, const std::vector<std::string>& pictures) {
    leftPicture(this, "label/" + name + ".png", name + "Label", kLabelX, y);
    Choice c;
    c.name = name;
    c.kind = kind;
    c.apply = std::move(apply);
    auto row = Node::create();
    row->setName(name);
    row->setPosition(kSegmentsX, y);
    addChild(row, 1);
    c.row = row.get();
    float width = 0;
    for (int i = 0; i < count; ++i) {
        // Stored without the folder and the ending, so showChosen() can add "on" as needed:
        // "volume/2" stands for "grownups/volume/2.png" and "grownups/volume/2on.png".
        c.pictures.push_back(kind + "/" + (pictures.empty() ? std::to_string(i) : pictures[static_cast<size_t>(i)]));
        // Made with its own state's picture, so no picture is decoded only to be swapped at once.
        auto seg = picture(c.row, c.pictures.back() + (i == chosen ? "on" : "") + ".png", std::to_string(i), 0, 0);
        // The last segment's width is used for the whole row, so a row's pictures need to be
        // equally wide.
        width = seg->getContentSize().width;
        c.segments.push_back(seg.get());
    }
    // Shares what the segments leave free among the spaces between them. Four segments 100 wide in
    // a row of 460 leave (460 - 400) / 3 = 20, which puts the centres at 50, 170, 290 and 410. A
    // single segment has no space and must skip the division by zero.
    float gap = count > 1 ? (kSegmentsWidth - width * static_cast<float>(count)) / static_cast<float>(count - 1) : 0;
    // Two-way switches keep the four-way rows' spacing, so Off and On line up with Off and Low.
    if (kind == "switch") gap = (kSegmentsWidth - width * 4) / 3;
    for (int i = 0; i < count; ++i)
        c.segments[static_cast<size_t>(i)]->setPosition(width / 2 + static_cast<float>(i) * (width + gap), 0);
    c.chosen = chosen;
    // Moving the Choice keeps its node pointers good, as the nodes belong to the tree and not to
    // the vector.
    choices_.push_back(std::move(c));
}

void GrownupsScene::showChosen(Choice& c, int i) {
    c.chosen = i;
    // Sets the picture on every segment, so the one lit before goes dark without having to be
    // remembered.
    for (size_t k = 0; k < c.segments.size(); ++k)
        c.segments[k]->setTexture("grownups/" + c.pictures[k] + (static_cast<int>(k) == i ? "on" : "") + ".png");
}

// The pointer leads into choices_, which grows only while addRow() builds the corner; null means
// no row has that name.
const GrownupsScene::Choice* GrownupsScene::choice(const std::string& name) const {
    for (const auto& c : choices_)
        if (c.name == name) return &c;
    return nullptr;
}

// The one way a touch on a row changes a setting: apply, light, sound, trace. It returns false and
// changes nothing while a question or the about page is up, on the way out, or for an unknown row
// or index.
bool GrownupsScene::choose(const std::string& name, int i) {
    if (leaving_ || ask_ || about_) return false;
    for (auto& c : choices_) {
        if (c.name != name) continue;
        // Must come before apply, whose lambdas index their tables with i unchecked.
        if (i < 0 || i >= static_cast<int>(c.segments.size())) return false;
        if (c.apply) c.apply(i);
        showChosen(c, i);
        playEffect("sounds/selection.mp3");
        traceChoice(name, i);
        return true;
    }
    return false;
}

void GrownupsScene::showMinutesLeft() {
    // The text is built anew on each call, so the old one is removed and its pointer cleared
    // before the early return below can leave without a new one.
    if (minutesLeft_) minutesLeft_->removeFromParent();
    minutesLeft_ = nullptr;
    Node* label = getChildByName("playtimeLabel");
    // Puts the label back in the middle of its row. It moves up by 10 at the end only if the line
    // of minutes is there to need the room.
    if (label) label->setPosition(label->getPositionX(), playTimeY_);
    GrownupSettings& s = settings();
    // No limit is set, so there are no minutes to count.
    if (s.playTimeMinutes() <= 0) return;
    // Whole minutes, rounded up: "1 min left" until the time is up.
    int left = static_cast<int>(std::ceil(s.minutesLeft()));
    auto text = grownupsText(std::to_string(left) + " min left");
    text->setName("minutesLeft");
    text->setScale(0.85f);
    text->setPosition(kLabelX + 2, playTimeY_ - 14);
    addChild(text, 1);
    minutesLeft_ = text.get();
    if (label) label->setPosition(label->getPositionX(), playTimeY_ + 10);
}

void GrownupsScene::showPhotoCount() {
    // Replaces the figures instead of changing them, because a text is a row of separate glyph
    // sprites.
    if (photoCount_) photoCount_->removeFromParent();
    auto figures = grownupsText(std::to_string(game().album().count()));
    figures->setName("photoCount");
    figures->setPosition(kLabelX + 268, photosY_);
    addChild(figures, 1);
    photoCount_ = figures.get();
}

// Handles a button by name for whichever layer is on top: the question first, then the about page,
// then the corner itself. Names that belong to a covered layer return false, so "back" does
// nothing while a question is up.
bool GrownupsScene::press(const std::string& name) {
    if (leaving_) return false;
    if (ask_) {
        if (name == "yes") {
            // Moved out first, because closeAsk() clears onYes_. The panel is closed before the
            // action runs, so the action could put up a question of its own.
            auto yes = std::move(onYes_);
            closeAsk();
            if (yes) yes();
            return true;
        }
        if (name == "no") {
            closeAsk();
            return true;
        }
        return false;
    }
    if (about_) {
        if (name != "close") return false;
        closeAbout();
        return true;
    }
    if (name == "back") {
        goBack();
        return true;
    }
    if (name == "deleteAll") {
        // Nothing is deleted here: the action is stored and runs only after "yes". The count is
        // then redrawn from the emptied album.
        ask("deleteAll", [this] {
            game().album().removeAll();
            log("grown-ups: every photo of the album deleted");
            engine().trace().emit("grownups", {{"done", std::string("deleteAll")}});
            showPhotoCount();
        });
        return true;
    }
    if (name == "restart") {
        ask("restart", [] {
            settings().restartFromFirstLevel();
            engine().trace().emit("grownups", {{"done", std::string("restart")}});
        });
        return true;
    }
    if (name == "about") {
        showAbout();
        return true;
    }
    return false;
}

void GrownupsScene::ask(const std::string& question, std::function<void()> onYes) {
    // Clears an earlier question, so one panel and one stored action exist at a time.
    closeAsk();
    auto panel = Node::create();
    panel->setName("ask");
    addChild(panel, kPanelZ);
    addScreenShade(panel.get());
    picture(panel.get(), "askPanel.png", "panel", 480, 320);
    // The question's name picks its picture, so each name passed to ask() needs a file under
    // "grownups/ask/".
    picture(panel.get(), "ask/" + question + ".png", "question", 480, 380);
    picture(panel.get(), "yes.png", "yes", 370, 250);
    picture(panel.get(), "no.png", "no", 590, 250);
    ask_ = panel.get();
    onYes_ = std::move(onYes);
    playEffect("sounds/selection.mp3");
    engine().trace().emit("grownups", {{"ask", question}});
}

void GrownupsScene::closeAsk() {
    // Makes a repeated close harmless. Below, the pointer is cleared with the panel, since a set
    // ask_ is what blocks the rest of the corner.
    if (!ask_) return;
    ask_->removeFromParent();
    ask_ = nullptr;
    onYes_ = nullptr;
}

void GrownupsScene::showAbout() {
    auto page = Node::create();
    page->setName("aboutPage");
    addChild(page, kPanelZ);
    addScreenShade(page.get());
    picture(page.get(), "aboutPanel.png", "panel", 480, 325);
    picture(page.get(), "gate/close.png", "close", 860, 570);
    // The text's lines are 42 points apart from its top; see the about picture.
    auto text = picture(page.get(), "aboutText.png", "text", 480, 330);
    // The sprite is placed by its centre, so half its size gives the top and left edges the lines
    // are measured from.
    float top = text->getPositionY() + text->getContentSize().height / 2;
    float left = 480 - text->getContentSize().width / 2;
    auto line = [top](int i) { return top - 42.0f * static_cast<float>(i) - 21.0f; };
    // The release a parent finds on the package and in `--version` (servers see their own version).
    auto version = grownupsText(MARIGOLD_VERSION);
    version->setName("version");
    version->setPosition(left + 104, line(1) - 1);
    page->addChild(version, 2);
    // The promotion server is set by the host at start; the page names the host in use, or none.
    std::string host = serverHost(Promotion::server());
    auto now = leftPicture(page.get(), host.empty() ? "serverNone.png" : "serverNow.png", "serverState",
                           left + 24, line(4));
    // Raised above the text picture, which was added at 1, so it is drawn over it.
    now->setLocalZOrder(2);
    if (!host.empty()) {
        auto name = grownupsText(host);
        name->setName("server");
        name->setPosition(left + 100, line(4) - 1);
        page->addChild(name, 2);
    }
    // Set once the page is complete; from here on, touches, choices and the back key go by it.
    about_ = page.get();
    engine().trace().emit("grownups", {{"about", host.empty() ? std::string("offline") : host}});
}

void GrownupsScene::closeAbout() {
    if (!about_) return;
    about_->removeFromParent();
    about_ = nullptr;
}

void GrownupsScene::goBack() {
    // The button and the back key both lead here, and leaving_ lets only the first of them switch
    // the screen.
    if (leaving_) return;
    leaving_ = true;
    playEffect("sounds/selection.mp3");
    disableSceneTouch();
    engine().trace().emit("grownups", {{"back", returnTo_}});
    runScene(game().scenes().create(returnTo_));
}

bool GrownupsScene::onTouchBegan(Vec2 world) {
    if (!isSceneTouchEnable() || leaving_) return false;
    if (ask_) {
        // Touches are converted to the panel's own space, the one its buttons are placed in.
        Vec2 p = ask_->convertToNodeSpace(world);
        for (const char* name : {"yes", "no"})
            if (boxContains(ask_->getChildByName(name), p)) return press(name), true;
        return true;  // the question takes every touch while it is up
    }
    if (about_) {
        Vec2 p = about_->convertToNodeSpace(world);
        // Only the cross closes the page. Touches elsewhere are still claimed, so they do not
        // reach the controls underneath.
        if (boxContains(about_->getChildByName("close"), p)) press("close");
        return true;
    }
    Vec2 p = convertToNodeSpace(world);
    // The fixed buttons are tried before the rows, and the first box that holds the point ends the
    // search.
    for (const auto& [node, name] : {std::pair<Node*, const char*>{back_, "back"}, {deleteAll_, "deleteAll"},
                                     {restart_, "restart"}, {aboutButton_, "about"}})
        if (boxContains(node, p)) return press(name), true;
    for (const auto& c : choices_) {
        // Segments are placed relative to their row, so the point is converted afresh for each
        // row.
        Vec2 q = c.row->convertToNodeSpace(world);
        for (size_t i = 0; i < c.segments.size(); ++i)
            if (boxContains(c.segments[i], q)) return choose(c.name, static_cast<int>(i)), true;
    }
    // Touches on empty ground are claimed too, which keeps them from going further.
    return true;
}

}  // namespace mg
