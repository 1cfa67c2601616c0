// The back-key exit overlay of every scene.
#include "promotion/exit_menu.h"

#include "engine/action/steps.h"
#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "promotion/promotion.h"

namespace mg {

// Puts an exit dialog over a scene and lets the back key open and close it. Building closes the
// scene's touch gate for three seconds and loads either the plain dialog or, when the exit picture
// is flagged as downloaded, the one with promotions once the rule request is answered. Until a
// dialog is loaded notReady_ makes the back key do nothing. After that dialogShown_ decides
// whether the key shows or hides the dialog and whether touches are taken or passed on. The
// factory returns null if the layer cannot be initialised.
std::shared_ptr<exitMenu> exitMenu::createExitMenu(Menu* menu, Layer* layer) {
    auto overlay = std::make_shared<exitMenu>();
    if (!overlay->build(menu, layer)) return nullptr;
    return overlay;
}

exitMenu::~exitMenu() = default;

bool exitMenu::build(Menu* menu, Layer* layer) {
    if (!Layer::init()) return false;
    setName("exitOverlay");
    menu_ = menu;
    owner_ = layer;
    KeyValueStore& kv = engine().store();
    isOnMain_ = kv.getBool("isOnMain", false);
    isOnLoading_ = kv.getBool("isOnLoading", false);
    exitImageOnDisk_ = kv.getBool("downloadExitImageComplete", false);

    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    engine().events().addEventListenerWithSceneGraphPriority(touchListener_, this);
    promotion().callForLinks();

    SendMessageWithParams("showAd");
    if (owner_) setSceneScale(owner_);
    // Takes back the ad request and the scaling just made: on the main menu and while loading, the
    // owner keeps its full height.
    if (isOnMain_ || isOnLoading_) {
        SendMessageWithParams("hideAd");
        if (owner_) owner_->setScaleY(1.0f);
    }

    notReady_ = true;
    disableSceneTouch();
    after(this, 3.0, [this] { enableSceneTouch(); });

    if (!exitImageOnDisk_) loadDefault();
    else loadWithPromotions();
    return true;
}

void exitMenu::registerKeyboard() { backKey_.listen(this, [this] { onBackKey(); }); }

void exitMenu::loadDefault() {
    registerKeyboard();
    dialog_.buildPlain(this);
    notReady_ = false;
    dialogShown_ = false;
}

void exitMenu::loadWithPromotions() {
    // The answer may come after the scene has dropped the overlay, so the callback checks this
    // before it uses any member.
    std::weak_ptr<Node> self = weak_from_this();
    bool sent = Promotion::requestRuleFile(Promotion::kExitRulesPath, [this, self](const HttpResponse& r) {
        if (!self.expired()) onExitRulesAnswer(&r);
    });
    if (!sent) {
        // With no request under way no callback will come, so the handler is called directly. It
        // needs no response, since it works from the stored rules and path.
        onExitRulesAnswer(nullptr);
        return;
    }
    // An answer that never comes (the splash drops the shared client) still leaves a dialog.
    after(this, ExitDialog::kAnswerWait, [this] {
        // Still true only if no answer has been handled; an answer that came in time has already
        // built a dialog and cleared it.
        if (notReady_) {
            log("exit dialog: no answer for the exit rules; plain dialog");
            loadDefault();
        }
    });
}

void exitMenu::onExitRulesAnswer(const HttpResponse*) {
    if (!notReady_) return;  // the plain dialog was built while waiting
    // The answer's body is not used: the service stored the rule file it accepted.
    KeyValueStore& kv = engine().store();
    std::string rules = kv.getString("rulesExitMetaResponce", "NULL");
    std::string path = kv.getString("exitImagePath", "NULL");
    if (rules == "NULL" || rules.empty() || path == "NULL" || path.empty() ||
        !dialog_.buildWithPromotions(this, path, parseExitRules(rules))) {
        loadDefault();
        return;
    }
    registerKeyboard();
    notReady_ = false;
    dialogShown_ = false;
}

void exitMenu::onBackKey() {
    if (notReady_) return;
    if (!dialogShown_) showDialog();
    else hideDialog();
}

void exitMenu::showDialog() {
    // The row is drawn before the clip starts, so the pictures do not change while the dialog
    // comes in.
    dialog_.drawRow();
    SendMessageWithParams("hideAd");
    if (owner_) owner_->setScaleY(1.0f);
    disableSceneTouch();
    dialog_.play("exitIn");
    if (menu_) menu_->setEnabled(false);
    dialogShown_ = true;
}

void exitMenu::hideDialog() {
    dialogShown_ = false;
    // Read again because the loading state may have changed since the overlay was built; isOnMain_
    // keeps the value read then.
    isOnLoading_ = engine().store().getBool("isOnLoading", false);
    SendMessageWithParams("showAd");
    if (owner_) setSceneScale(owner_);
    if (isOnMain_ || isOnLoading_) {
        SendMessageWithParams("hideAd");
        if (owner_) owner_->setScaleY(1.0f);
    }
    after(this, 0.5, [this] { enableSceneTouch(); });
    dialog_.play("exitOut");
    if (menu_) menu_->setEnabled(true);
}

void exitMenu::openStore(const std::string& id) {
    std::string link = storeLink(id);
    if (link.empty()) {
        log("exit dialog: store id refused: '" + id + "'");
        return;
    }
    if (Application* app = Application::getInstance()) app->openURL(link);
}

bool exitMenu::onTouchBegan(Touch* touch, Event*) {
    // While the dialog is hidden the touch is not claimed and goes on to the scene.
    if (!dialogShown_ || !dialog_.text) return false;
    Vec2 p = dialog_.text->convertToNodeSpace(touch->getLocation());
    if (ExitDialog::hits(dialog_.no, p)) {
        hideDialog();
    } else if (ExitDialog::hits(dialog_.rateus, p)) {
        hideDialog();
        openStore(ExitDialog::kRateUsId);
    } else if (ExitDialog::hits(dialog_.exitAds[0], p)) {
        hideDialog();
        // hideDialog leaves the row alone, so idFor still gives the app whose cell was tapped.
        openStore(dialog_.idFor(0));
    } else if (ExitDialog::hits(dialog_.exitAds[1], p)) {
        hideDialog();
        openStore(dialog_.idFor(1));
    } else if (ExitDialog::hits(dialog_.yes, p)) {
        engine().director().end();
    }
    // The shown dialog takes every touch: the scene under it is closed anyway.
    return true;
}

}  // namespace mg
