// The main menu's promotion overlay.
#include "promotion/main_ad.h"

#include <sys/stat.h>

#include "engine/scene/hit_test.h"
#include "engine/action/action.h"
#include "engine/action/steps.h"
#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/io/scene_reader.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "promotion/promotion.h"

namespace mg {
namespace {

// Runs the main menu's overlay: a popup with an ad panel, a strip of new apps and a privacy
// policy, plus the exit dialog behind the back key. Building loads the popup, hides what has no
// picture on disk and asks for two rule files, whose answers fill the popup and the exit dialog
// separately. Touches go through an ordered table of controls, and the back key closes or opens
// the layers in a fixed order. Both rely on node opacity and visibility as state, together with
// exitShown_, policyShown_ and the scene touch gate. Closing steps reopen the gate after a short
// delay.
constexpr const char* kPopupFile = "mainAd.csb";
constexpr int kStripActionTag = 0x5171;

// The download flag alone is not enough: the picture it names must still be there.
bool pictureOnDisk(const char* flagKey, const char* pathKey) {
    KeyValueStore& kv = engine().store();
    if (!kv.getBool(flagKey, false)) return false;
    std::string path = kv.getString(pathKey, "NULL");
    struct stat st;
    // The "NULL" default, an empty path and anything that is not a regular file, such as a
    // directory, all count as no picture.
    return path != "NULL" && !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::shared_ptr<mainAd> mainAd::createmainAd(Menu* menu, Layer* layer) {
    auto overlay = std::make_shared<mainAd>();
    if (!overlay->build(menu, layer)) return nullptr;
    return overlay;
}

mainAd::~mainAd() = default;

bool mainAd::build(Menu* menu, Layer* layer) {
    if (!Layer::init()) return false;
    setName("promotionOverlay");
    // The owner and what the service has on disk now.
    menu_ = menu;
    owner_ = layer;
    KeyValueStore& kv = engine().store();
    isOnMain_ = kv.getBool("isOnMain", false);
    // These three are read once, here. A picture that finishes downloading later is not noticed
    // until another overlay is built.
    exitImageOnDisk_ = pictureOnDisk("downloadExitImageComplete", "exitImagePath");
    adImageOnDisk_ = pictureOnDisk("downloadAdImageComplete", "adImagePath");
    stripOnDisk_ = pictureOnDisk("downloadThumbImageComplete", "newImagePath");

    // Every touch is looked at and none is claimed, so the menu beneath gets it too.
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    engine().events().addEventListenerWithSceneGraphPriority(touchListener_, this);
    kv.setBool("isAdShowing", false);
    exitShown_ = false;
    firstBack_ = true;
    switch0_ = false;
    switch1_ = true;
    policyShown_ = true;
    policyClosedByBack_ = false;
    touchBlocked_ = true;

    // The popup and its nodes.
    if (auto popup = SceneReader::createNode(kPopupFile)) {
        popup->setPosition(480, 320);
        popup->setAnchorPoint({0.5f, 0.5f});
        popup->setGlobalZOrder(20);
        addChild(popup);
        popup_ = popup.get();
        if (auto tl = SceneReader::createTimeline(kPopupFile)) {
            popup_->runAction(tl);
            tl->gotoFrameAndPause(0);
            timeline_ = tl.get();
        }
        // The cast gives null if the node is absent or is not a Sprite. The popup is optional
        // piece by piece, so later code checks these pointers before use.
        ad_ = dynamic_cast<Sprite*>(popup_->getChildByName("ad"));
        adCross_ = ad_ ? ad_->getChildByName("cross") : nullptr;
        newImg_ = dynamic_cast<Sprite*>(popup_->getChildByName("newImg"));
        newAppImages_ = newImg_ ? newImg_->getChildByName("newAppImages") : nullptr;
        privacyBtn_ = popup_->getChildByName("privacyBtn");
        modal_ = popup_->getChildByName("modal");
        if (modal_) {
            modalCross_ = modal_->getChildByName("cross");
            link_ = modal_->getChildByName("link");
            btnOk_ = modal_->getChildByName("btnOk");
        }
    }

    // What is not on disk is not shown.
    if (!adImageOnDisk_ && ad_) {
        ad_->setVisible(false);
        // The opacity matters as well as the visibility: adUp and the back key judge the panel by
        // opacity alone, so a hidden panel left opaque would still answer.
        ad_->setOpacity(0);
    }
    if (!stripOnDisk_ && newImg_) {
        newImg_->setVisible(false);
        newImg_->setOpacity(0);
    }

    // Touches wait until the popup has come in.
    touchBlocked_ = true;
    // Two separate locks: touchBlocked_ stops this overlay's own touch handling, while the scene
    // gate is what the menu and other code can ask about.
    disableSceneTouch();
    after(this, kTouchBlock, [this] {
        touchBlocked_ = false;
        enableSceneTouch();
    });

    // The popup's rule file, when the service has one.
    std::weak_ptr<Node> self = weak_from_this();
    // "NULL" is the default for a missing key, so without a stored rule file no request is made
    // and the popup's rules stay at their defaults.
    if (kv.getString("rulesMetaResponce", "NULL") != "NULL") {
        bool sent = Promotion::requestRuleFile(Promotion::kMainRulesPath, [this, self](const HttpResponse& r) {
            if (!self.expired()) onPopupAnswer(&r);
        });
        if (!sent) onPopupAnswer(nullptr);
    }

    // The exit dialog for the main menu.
    touchBlocked_ = true;
    // An empty root means that no exit dialog exists yet. The answer handler and the timeout both
    // test it, so whichever comes second leaves the first one's dialog in place.
    dialog_.clear();
    if (!exitImageOnDisk_) {
        loadDefault2();
    } else {
        bool sent = Promotion::requestRuleFile(Promotion::kExitRulesPath, [this, self](const HttpResponse& r) {
            if (!self.expired()) onExitRulesAnswer(&r);
        });
        if (!sent) {
            onExitRulesAnswer(nullptr);
        } else {
            after(this, ExitDialog::kAnswerWait, [this] {
                if (!dialog_.root) {
                    log("exit dialog: no answer for the exit rules; plain dialog");
                    loadDefault2();
                }
            });
        }
    }
    return true;
}

void mainAd::registerKeyboard() { backKey_.listen(this, [this] { onBackKey(); }); }

// The way out for a missing picture, unusable exit rules or no answer. Besides building the plain
// dialog it puts the popup into its resting state: the privacy button is visible and no policy is
// marked as shown. With firstBack_ also cleared, the back key can go straight on to the exit
// dialog.
void mainAd::loadDefault2() {
    enableSceneTouch();
    firstBack_ = false;
    touchBlocked_ = false;
    exitShown_ = false;
    registerKeyboard();
    dialog_.buildPlain(this);
    if (privacyBtn_) privacyBtn_->setVisible(true);
    setScaleY(1.0f);
    engine().store().setBool("isAdShowing", false);
    policyShown_ = false;
}

void mainAd::onExitRulesAnswer(const HttpResponse*) {
    if (dialog_.root) return;  // the plain dialog was built while waiting
    KeyValueStore& kv = engine().store();
    std::string rules = kv.getString("rulesExitMetaResponce", "NULL");
    std::string path = kv.getString("exitImagePath", "NULL");
    if (rules == "NULL" || rules.empty() || path == "NULL" || path.empty() ||
        !dialog_.buildWithPromotions(this, path, parseExitRules(rules))) {
        loadDefault2();
        return;
    }
    registerKeyboard();
    exitShown_ = false;
}

// The answer only says whether to go on; the content comes from the store. A null response stands
// for a request that could not be sent and ends in the same branch as a status other than 200.
void mainAd::onPopupAnswer(const HttpResponse* response) {
    KeyValueStore& kv = engine().store();
    std::string stored = kv.getString("rulesMetaResponce", "NULL");
    // Nothing to show.
    if (!response || response->status != 200 || stored.empty() || stored == "NULL") {
        if (newImg_) newImg_->setOpacity(0);
        if (privacyBtn_) privacyBtn_->setVisible(true);
        enableSceneTouch();
        setScaleY(1.0f);
        kv.setBool("isAdShowing", false);
        policyShown_ = false;
        return;
    }
    // The stored file, not the answer's body.
    rules_ = parseMainRules(stored);
    // From here the rule file replaces the defaults set in build. Both switches must be set before
    // the button and clip choices below, which read them.
    switch0_ = rules_.switch0;
    switch1_ = rules_.switch1;
    Promotion::storeTimings(rules_);
    // The strip.
    std::string stripPath = kv.getString("newImagePath", "NULL");
    if (stripOnDisk_ && stripPath != "NULL" && newImg_) {
        newImg_->setTexture(stripPath);
        newImg_->setTextureRect(Rect(0, kStripCell, kStripCell, kStripCell));
        cellIndex_ = 0;
        newImg_->setVisible(true);
        newImg_->setOpacity(255);
        if (newAppImages_) {
            newAppImages_->setPosition(75.9f, 85.76f);
            newAppImages_->setVisible(true);
            newAppImages_->setOpacity(255);
        }
        animateNewApps();
    }
    // The privacy button unless the policy takes the place of the panel.
    if (!(switch0_ && switch1_)) {
        if (privacyBtn_) privacyBtn_->setVisible(true);
        kv.setBool("isAdShowing", true);
    }
    // Comes after the assignment above so that an empty value wins: the flag ends up false even if
    // it was just set to true.
    if (rules_.values[7].empty()) kv.setBool("isAdShowing", false);
    // The ad panel.
    std::string adPath = kv.getString("adImagePath", "NULL");
    if (adImageOnDisk_ && adPath != "NULL" && ad_) {
        ad_->setTexture(adPath);
        enableSceneTouch();
        std::string clip;
        // switch1_ false brings in the ad panel whatever switch0_ says. With switch1_ true and
        // switch0_ false the policy comes in instead. With both true the clip stays empty and
        // nothing is played.
        if (!switch1_) clip = "adIncoming";
        else if (!switch0_) {
            clip = "policyInComing";
            policyShown_ = true;
        }
        if (!clip.empty()) after(this, 0.1, [this, clip] { play(clip); });
    }
}

void mainAd::animateNewApps() {
    // Without this a second call would leave two cycles running, and both would advance
    // cellIndex_.
    stopActionByTag(kStripActionTag);
    auto cycle = repeatForever(sequence({delay(kStripPeriod), call([this] {
                                             // Counts 0, 1, 2, 3 and back to 0. The index must
                                             // stay in that range because it picks both the cell
                                             // shown and the store id opened by a tap.
                                             cellIndex_ = cellIndex_ + 1 > 3 ? 0 : cellIndex_ + 1;
                                             setStripCell(cellIndex_);
                                         })}));
    cycle->setTag(kStripActionTag);
    runAction(cycle);
}

// Maps the index to a sheet two cells wide, row by row. Index 1 gives column 1, row 0; index 2
// gives column 0, row 1; index 3 gives column 1, row 1. The row relies on integer division.
void mainAd::setStripCell(int index) {
    if (!newImg_) return;
    float x = (index % 2) * kStripCell;
    float y = (index / 2) * kStripCell;
    newImg_->setTextureRect(Rect(x, y, kStripCell, kStripCell));
}

void mainAd::play(const std::string& clip) {
    if (timeline_) timeline_->play(clip, false);
}

void mainAd::enableMenu() {
    if (menu_) menu_->setEnabled(true);
}

void mainAd::disableMenu() {
    if (menu_) menu_->setEnabled(false);
}

void mainAd::openStore(const std::string& id) {
    std::string link = storeLink(id);
    if (link.empty()) {
        log("promotion popup: store id refused: '" + id + "'");
        return;
    }
    if (Application* app = Application::getInstance()) app->openURL(link);
}

// The overlay's controls in the order a touch tries them: the first whose test passes answers.
const mainAd::Control mainAd::kControls[] = {
    {&mainAd::onAdCross, [](mainAd& m, Vec2) { m.closeAdPanel(); }},
    {&mainAd::onAd, [](mainAd& m, Vec2) { m.closeAdPanel([&m] { m.openStore(m.rules_.adId); }); }},
    // An open exit dialog takes the touch.
    {[](const mainAd& m, Vec2) { return m.exitShown_; }, [](mainAd& m, Vec2 world) { m.exitDialogTouch(world); }},
    {&mainAd::onStrip, [](mainAd& m, Vec2) { m.openStripApp(); }},
    {&mainAd::onPrivacyButton, [](mainAd& m, Vec2) { m.openPolicy(); }},
    {&mainAd::onPolicyClose, [](mainAd& m, Vec2) { m.closePolicy(); }},
    {&mainAd::onPolicyLink, [](mainAd& m, Vec2) { m.openPolicyLink(); }},
};

bool mainAd::onTouchBegan(Touch* touch, Event*) {
    // Nothing until the popup has come in.
    if (touchBlocked_) return false;
    log("inside promotion classs touch");
    const Vec2 world = touch->getLocation();
    // While the gate is closed only the exit dialog answers.
    if (!isSceneTouchEnable()) {
        // Opening the exit dialog closes the gate, so this is the usual path for taps on its
        // controls. The same branch makes the popup ignore taps while one of its own actions is
        // waiting to reopen the gate.
        exitDialogTouch(world);
        return false;
    }
    // Order matters. The cross lies in the ad's node, so it is tried before the ad, or a tap on it
    // could open the store. The ad comes before the exit dialog, and the dialog before the strip
    // and policy controls beneath it.
    for (const Control& c : kControls)
        if (c.hit(*this, world)) {
            c.press(*this, world);
            return false;
        }
    // Anything else goes to the exit dialog.
    exitDialogTouch(world);
    return false;
}

// Full opacity is 255, so a panel still fading, at 250 for example, does not answer yet.
bool mainAd::adUp() const { return ad_ && ad_->getOpacity() >= 251; }

bool mainAd::onAdCross(Vec2 world) const {
    // The cross is a child of the ad, so its box is compared with the point in the ad's space, not
    // in world space.
    return adUp() && adCross_ && boxContains(adCross_, ad_->convertToNodeSpace(world));
}

bool mainAd::onAd(Vec2 world) const { return adUp() && nodeHit(ad_, world); }

bool mainAd::onStrip(Vec2 world) const {
    // The strip stays visible while the policy is up, so policyShown_ is needed to keep a tap on
    // the policy from opening an app.
    return newImg_ && newImg_->isVisible() && !policyShown_ && nodeHit(newImg_, world);
}

bool mainAd::onPrivacyButton(Vec2 world) const {
    return privacyBtn_ && privacyBtn_->isVisible() && nodeHit(privacyBtn_, world);
}

// The modal's controls answer only while it is open (its button hidden).
bool mainAd::policyOpen() const { return privacyBtn_ && !privacyBtn_->isVisible(); }

bool mainAd::onPolicyClose(Vec2 world) const {
    return policyOpen() && (nodeHit(modalCross_, world) || nodeHit(btnOk_, world));
}

bool mainAd::onPolicyLink(Vec2 world) const {
    return policyOpen() && link_ && link_->isVisible() && nodeHit(link_, world);
}

// Common end of the closing and opening steps. The caller has closed the gate; until it opens
// again, further taps skip the control table, so a quick second tap cannot repeat the action. Pass
// adGone as true only when nothing is left showing, since it clears isAdShowing.
void mainAd::reopenAfter(double seconds, bool adGone) {
    after(this, seconds, [this, adGone] {
        enableSceneTouch();
        enableMenu();
        if (adGone) engine().store().setBool("isAdShowing", false);
    });
}

void mainAd::openStripApp() {
    disableSceneTouch();
    // The cell on show at the moment of the tap decides the app. The mask keeps the index within 0
    // to 3.
    openStore(rules_.newAppIds[static_cast<size_t>(cellIndex_ & 3)]);
    reopenAfter(0.5, false);
}

void mainAd::openPolicy() {
    disableSceneTouch();
    // Hiding the button is what marks the policy as open: policyOpen looks at nothing else, so the
    // close and link controls start to answer here. The pointer needs no check because
    // onPrivacyButton has already tested it.
    privacyBtn_->setVisible(false);
    if (link_) link_->setVisible(true);
    play("policyInComing");
    engine().store().setBool("isAdShowing", true);
    policyShown_ = true;
    reopenAfter(0.5, false);
}

void mainAd::closePolicy() {
    disableSceneTouch();
    // Checked here, unlike in openPolicy, because the back key also comes this way without a
    // control test before it. Showing the button again stops the modal's controls from answering.
    if (privacyBtn_) privacyBtn_->setVisible(true);
    if (link_) link_->setVisible(false);
    policyShown_ = false;
    play("policyOutGoing");
    reopenAfter(0.5, true);
}

void mainAd::openPolicyLink() {
    // Neither link_ nor privacyBtn_ is checked in this method; onPolicyLink passes only when both
    // exist. Another caller would have to make the same test.
    link_->setVisible(false);
    logf("current opacity = %d", static_cast<int>(link_->getOpacity()));
    disableSceneTouch();
    log("me clicked");
    if (Application* app = Application::getInstance()) app->openURL(Promotion::privacyUrl());
    policyShown_ = false;
    play("policyOutGoing");
    privacyBtn_->setVisible(true);
    reopenAfter(0.2, true);
}

void mainAd::closeExitDialog() {
    // Cleared before the closing clip starts, so a touch during the clip finds the dialog already
    // shut and cannot reach "yes".
    exitShown_ = false;
    engine().store().getBool("isOnLoading", false);
    SendMessageWithParams("hideAd");
    if (owner_) owner_->setScaleY(1.0f);
    dialog_.play("exitOut");
    reopenAfter(0.5, true);
}

void mainAd::exitDialogTouch(Vec2 world) {
    log("inside exit touch");
    // A hidden dialog has no controls: its "yes" must not end the game from under the menu.
    if (!exitShown_ || !dialog_.text) return;
    // The dialog's controls are children of text, so one conversion serves all the tests below.
    Vec2 p = dialog_.text->convertToNodeSpace(world);
    if (ExitDialog::hits(dialog_.no, p)) {
        closeExitDialog();
    } else if (ExitDialog::hits(dialog_.rateus, p)) {
        // Closing comes first but keeps the drawn row, so in the ad branches below idFor still
        // matches the cell that was tapped.
        closeExitDialog();
        openStore(ExitDialog::kRateUsId);
    } else if (ExitDialog::hits(dialog_.exitAds[0], p)) {
        closeExitDialog();
        openStore(dialog_.idFor(0));
    } else if (ExitDialog::hits(dialog_.exitAds[1], p)) {
        closeExitDialog();
        openStore(dialog_.idFor(1));
    } else if (ExitDialog::hits(dialog_.yes, p)) {
        engine().director().end();
    }
}

void mainAd::closeAdPanel(std::function<void()> whenGone) {
    disableSceneTouch();
    play("adOutGoing");
    // whenGone is moved into the delayed step and runs half a second later, after the gate has
    // opened. For a tap on the ad it opens the store page; the cross and the back key pass
    // nothing, hence the check before the call.
    after(this, 0.5, [this, whenGone = std::move(whenGone)] {
        enableSceneTouch();
        exitShown_ = false;
        if (whenGone) whenGone();
        engine().store().setBool("isAdShowing", false);
        enableMenu();
    });
}

// Each press deals with one layer and returns: the ad panel, then the policy, then the exit
// dialog. Changing the order would let the exit dialog open while the ad panel is still up.
void mainAd::onBackKey() {
    KeyValueStore& kv = engine().store();
    bool anyPicture = adImageOnDisk_ || stripOnDisk_;
    bool privacyVisible = privacyBtn_ && privacyBtn_->isVisible();
    // The ad panel goes first.
    if (ad_ && ad_->getOpacity() >= 251 && anyPicture) {
        closeAdPanel();
        return;
    }
    // Then the policy modal, once.
    if (!privacyVisible && !anyPicture && !policyClosedByBack_) {
        // Set so that this branch runs once at most for an overlay; later presses go on to the
        // exit dialog test.
        policyClosedByBack_ = true;
        closePolicy();
        return;
    }
    // Then the exit dialog opens or closes.
    if (privacyVisible || anyPicture || !firstBack_) {
        if (!exitShown_) {
            dialog_.drawRow();
            // With the policy up, this press does not open the dialog. It only clears policyShown_
            // and plays the policy out, so exitShown_ stays false and the next press can open the
            // dialog.
            if (!policyShown_) {
                dialog_.play("exitIn");
                exitShown_ = true;
                kv.setBool("isAdShowing", true);
                SendMessageWithParams("hideAd");
                if (owner_) owner_->setScaleY(1.0f);
                // As on every other screen the open dialog closes the gate, so a tap on "no" does not
                // also reach the menu's play button under it.
                disableSceneTouch();
            }
            if (privacyBtn_) privacyBtn_->setVisible(true);
            policyShown_ = false;
            play("policyOutGoing");
            disableMenu();
        } else {
            exitShown_ = false;
            bool onLoading = kv.getBool("isOnLoading", false);
            if (isOnMain_ || onLoading) {
                SendMessageWithParams("hideAd");
                if (owner_) owner_->setScaleY(1.0f);
            }
            dialog_.play("exitOut");
            // Gives back what opening took away: the touch gate and the menu are enabled again and
            // isAdShowing is cleared, all after half a second.
            reopenAfter(0.5, true);
        }
        return;
    }
    // The first back press with only the policy up closes the policy instead.
    firstBack_ = false;
    closePolicy();
}

}  // namespace mg
