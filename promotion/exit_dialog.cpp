// The exit dialog shared by exitMenu and mainAd.
#include "promotion/exit_dialog.h"

#include <cstdlib>

#include "engine/app/director.h"
#include "engine/scene/hit_test.h"
#include "engine/io/scene_reader.h"
#include "engine/services/log.h"

namespace mg {

// Loads the exit dialog from a scene file, hangs it on an overlay and keeps plain pointers to its
// controls; it also ties the back key to the overlay's lifetime. Both build methods remove the
// dialog built before, clear the fields and load through loadDialog. Row and ids belong together:
// setRow picks the picture cells shown, and idFor then reads the store ids for that row. The nodes
// belong to the overlay, so the pointers are good only while it keeps them.
BackKeyListener::~BackKeyListener() {
    if (listener_) engine().events().removeEventListener(listener_.get());
}

void BackKeyListener::listen(Node* owner, std::function<void()> onBack) {
    if (listener_ || !owner) return;
    listener_ = EventListenerKeyboard::create();
    // The listener holds the owner weakly, so it neither keeps the overlay alive nor calls into a
    // dead one. The owner must already be held by a shared_ptr here; otherwise this pointer is
    // expired from the start and the back key does nothing.
    std::weak_ptr<Node> alive = owner->weak_from_this();
    listener_->onKeyReleased = [alive, onBack = std::move(onBack)](KeyCode code, Event*) {
        if (code == KeyCode::Back && !alive.expired() && onBack) onBack();
    };
    engine().events().addEventListenerWithFixedPriority(listener_, 3);
}
namespace {

std::shared_ptr<Node> loadDialog(Node* overlay, const char* file, Timeline** timeline) {
    auto root = SceneReader::createNode(file);
    if (!root) return nullptr;
    root->setPosition(480, 320);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setGlobalZOrder(20);
    overlay->addChild(root);
    *timeline = nullptr;
    if (auto tl = SceneReader::createTimeline(file)) {
        root->runAction(tl);
        tl->gotoFrameAndPause(0);
        *timeline = tl.get();
    }
    return root;
}

}  // namespace

void ExitDialog::clear() {
    root = nullptr;
    timeline = nullptr;
    text = yes = no = rateus = nullptr;
    exitAds = {};
    ids = {};
    row = 0;
    withPromotions = false;
}

void ExitDialog::buildPlain(Node* overlay) {
    // clear() only forgets pointers, so the old root has to leave the overlay first or it would
    // stay there with nothing pointing to it.
    if (root) root->removeFromParent();
    clear();
    if (!overlay) return;
    auto node = loadDialog(overlay, kPlainFile, &timeline);
    if (!node) return;
    root = node.get();
    text = root->getChildByName("text");
    if (!text) return;
    // Without the promoted apps the question moves up into their place.
    if (Node* question = text->getChildByName("Sprite_1"))
        question->setPosition(question->getPositionX(), question->getPositionY() + 80);
    yes = text->getChildByName("yes");
    no = text->getChildByName("no");
}

bool ExitDialog::buildWithPromotions(Node* overlay, const std::string& imagePath, const ExitRules& rules) {
    if (root) root->removeFromParent();
    clear();
    if (!overlay) return false;
    auto node = loadDialog(overlay, kPromotionFile, &timeline);
    if (!node) return false;
    root = node.get();
    withPromotions = true;
    ids = rules.ids;
    text = root->getChildByName("text");
    bool pictureShown = text != nullptr;
    if (text) {
        rateus = text->getChildByName("rateus");
        yes = text->getChildByName("yes");
        no = text->getChildByName("no");
        for (size_t i = 0; i < exitAds.size(); ++i) {
            exitAds[i] = dynamic_cast<Sprite*>(text->getChildByName("exitAd_" + std::to_string(i)));
            if (exitAds[i]) exitAds[i]->setTexture(imagePath);
            // One missing or untextured ad sprite turns this false for good and gives up the whole
            // promotion dialog.
            pictureShown = pictureShown && exitAds[i] && exitAds[i]->hasTexture();
        }
    }
    if (!pictureShown) {
        log("exit dialog: the exit picture cannot be shown; plain dialog");
        root->removeFromParent();
        clear();
        return false;
    }
    setRow(0);  // the row is drawn each time the dialog opens
    return true;
}

void ExitDialog::drawRow() {
    if (!withPromotions) return;
    setRow(engine().director().random().uniformInt(0, 1));
}

void ExitDialog::setRow(int r) {
    // Any value but 1 becomes 0, which keeps idFor's index inside ids for ads 0 and 1. With row 1,
    // ad 1 shows the cell at (200, 200) and idFor(1) reads ids[1 + 2 * 1], the last of the four.
    row = r == 1 ? 1 : 0;
    for (int i = 0; i < 2; ++i)
        if (Sprite* ad = exitAds[static_cast<size_t>(i)])
            ad->setTextureRect(Rect(static_cast<float>(i) * kCell, static_cast<float>(row) * kCell, kCell, kCell));
}

void ExitDialog::play(const std::string& clip) {
    if (timeline) timeline->play(clip, false);
}

bool ExitDialog::hits(const Node* control, Vec2 pointInText) {
    return boxContains(control, pointInText);
}

}  // namespace mg
