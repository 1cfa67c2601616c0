// AlbumScene: the pages of tiles, the large view, the swipe and the grown-ups' actions.
#include "menus/album.h"

#include <algorithm>
#include <cmath>

#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/io/scene_reader.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/hit_test.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "framework/album.h"
#include "framework/java_messages.h"
#include "framework/scene_registry.h"
#include "framework/screen_factory.h"
#include "framework/screen_parts.h"
#include "engine/services/http/http_client.h"  // named by the promotion header below
#include "promotion/exit_menu.h"

namespace mg {
namespace {
// Constructed during static initialisation, which places the factory under this name before the
// game asks for a screen; the lambda builds a fresh scene when it is called, not here.
SceneRegistrar reg("AlbumScene", [] { return AlbumScene::createScene(); });

constexpr const char* kBrokenPicture = "album/broken.png";
constexpr float kHoleWidth = 216, kHoleHeight = 144;  // the photo's hole in "album/tile.png"
// Comes to 92. The 72 is half of kHoleHeight, so the two numbers have to change together.
constexpr float kHoleCentreY = 176 - 12 - 72;          // from the tile's bottom edge
constexpr float kLargeWidth = 640, kLargeHeight = 426;  // the photo's hole in the large frame

// Scales a sprite to fill a box of w x h points, whatever its picture's size.
void fitInto(Sprite* s, float w, float h) {
    // The two axes are scaled separately, so the box is filled exactly and the picture's
    // proportions give way: 432 x 288 in a 216 x 144 box gets 0.5 and 0.5, while 432 x 432 gets
    // 0.5 and 0.33. A sprite without a size keeps its scale, which also avoids a division by zero.
    Size size = s->getContentSize();
    if (size.width > 0 && size.height > 0) s->setScale(w / size.width, h / size.height);
}

std::string levelIcon(int level) { return "selection/level" + std::to_string(level) + ".png"; }

}  // namespace

std::shared_ptr<Scene> AlbumScene::createScene() { return sceneHolding(create()); }

std::shared_ptr<AlbumScene> AlbumScene::create() { return buildScreen<AlbumScene>(); }

// Rounds up: 13 photos give (13 + 5) / 6 = 3 pages. An empty album would give 0, so the floor of 1
// keeps page 0 valid and gives the clamp in showPage() a proper range.
int AlbumScene::pageCount() const { return std::max(1, (photoCount() + kPerPage - 1) / kPerPage); }

bool AlbumScene::init() {
    if (!Layer::init()) return false;
    scheduleUpdate();
    setName("AlbumScene");
    // Runs before this screen loads pictures of its own, so what earlier screens left unused makes
    // room for the thumbnails.
    engine().textures().removeUnused();
    // The middle callback stays empty because a swipe is judged from its first and last points
    // alone.
    listenToTouches(this, {[this](Vec2 w) { return onTouchBegan(w); }, {}, [this](Vec2 w) { onTouchEnded(w); }});

    // Has to come before the lines below: it sets root_, which takes the home menu and the sound
    // button, and slots_, which showPage() fills with tiles.
    bindScene();
    // Home and sound sit on the album's node too, so every part of the screen is found under "album".
    auto home = MenuItem::create("home.png", "home.png", [this](Node*) { goTo("MainMenu"); });
    home->setName("home");
    home->setPosition(62, 582);
    // A plain pointer is enough here, since the menu holds the item and the menu hangs under
    // root_.
    home_ = home.get();
    auto items = Menu::create({home});
    items->setName("menu");
    items->setPosition(0, 0);
    root_->addChild(items, 100);
    menu_ = items.get();
    addSoundButton(62, 52, root_);
    if (soundMenu) soundMenu->setLocalZOrder(100);  // above the large view, as home is
    // The list must be read before the first page is shown, because pageCount() and the tiles both
    // work from photos_.
    readAlbum();
    showPage(0);
    addBlackBand(this);

    if (auto exitDialog = exitMenu::createExitMenu(menu_, this)) addChild(exitDialog, 100);
    setSceneScale(this);
    return true;
}

// Loads the laid-out scene and looks its parts up by name. The members it fills are plain pointers
// into the tree under root_, and a part the scene lacks stays null, which is why the rest of the
// class tests them before use.
void AlbumScene::bindScene() {
    auto node = SceneReader::createNode("Album.csb");
    if (!node) node = Node::create();  // logged by the reader; the screen still leads home
    node->setPosition(480, 320);
    node->setAnchorPoint({0.5f, 0.5f});
    node->setContentSize({960, 640});
    addChild(node, 1);
    root_ = node.get();
    rootTimeline_ = runTimeline(root_, "Album.csb");

    // Slots that are not found are left out, so makeTile() can use its slot pointer without a
    // test.
    for (int i = 0; i < kPerPage; ++i)
        if (Node* slot = root_->getChildByName("slot" + std::to_string(i))) slots_.push_back(slot);
    left_ = root_->getChildByName("left");
    right_ = root_->getChildByName("right");
    padlock_ = root_->getChildByName("padlock");
    empty_ = root_->getChildByName("empty");
    // The play button is a child of the empty album's picture, so hiding that picture hides the
    // button too, and onTap() then passes over it.
    play_ = empty_ ? empty_->getChildByName("play") : nullptr;
    large_ = root_->getChildByName("large");
    // The casts give null when a node is missing or is not a sprite, and showLarge() skips those
    // parts. The view starts hidden to agree with shown_ being -1.
    if (large_) {
        largePhoto_ = dynamic_cast<Sprite*>(large_->getChildByName("photo"));
        largeIcon_ = dynamic_cast<Sprite*>(large_->getChildByName("icon"));
        prev_ = large_->getChildByName("prev");
        next_ = large_->getChildByName("next");
        close_ = large_->getChildByName("close");
        save_ = large_->getChildByName("save");
        delete_ = large_->getChildByName("delete");
        large_->setVisible(false);
    }
    // The grown-ups' corner shows only in a game that has one.
    if (padlock_) padlock_->setVisible(game().scenes().has(kGrownupsScene));
}

void AlbumScene::onEnter() {
    playbackGroundMusic(kMusic);
    loadAd::onEnter();
}

void AlbumScene::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    // The looping clip waits until the transition has ended.
    playClip(rootTimeline_, "EmptyAni", true);
}

// ---- the album's photos -------------------------------------------------------------------

void AlbumScene::readAlbum() {
    Album& album = game().album();
    // This number is what refreshAfterChange() compares with the album's current one to tell
    // whether photos_ is out of date.
    albumVersion_ = album.generation();
    photos_.clear();
    // An empty thumbnail name is kept empty and not turned into a path, because the empty string
    // is the mark for "not made yet" that makeTile() and prefetchAround() test for.
    for (const AlbumPhoto& p : album.photos())
        photos_.push_back({p.file, album.pathOf(p.file), p.thumbnail.empty() ? std::string() : album.pathOf(p.thumbnail),
                           p.level, p.broken});
}

void AlbumScene::update(double) {
    // Stops once the screen is leaving, so no page is rebuilt during the way out.
    if (!leaving_) refreshAfterChange();
}

void AlbumScene::refreshAfterChange() {
    // Runs on every update, so the usual case costs one comparison of counters.
    if (game().album().generation() == albumVersion_) return;
    // The photo on show stays on show when others come or go.
    const std::string shownName = shown_ >= 0 ? photos_[static_cast<size_t>(shown_)].name : std::string();
    // Both the name and the old index are taken before readAlbum() replaces photos_. The name
    // finds the photo again; the index is the fallback when the photo is gone.
    const int oldShown = shown_;
    readAlbum();
    // No photo is large, so laying out the page again is enough; showPage() clamps page_ in case
    // the album lost its last page.
    if (shown_ < 0) {
        showPage(page_);
        return;
    }
    // Starts from the old position and lets a matching name override it. With A, B, C and B on
    // show at 1, a new photo in front moves B to 2 and the loop finds it there. If B is deleted, 1
    // now holds C, so the next photo takes its place. If the last one goes, the new last is used,
    // and an empty album gives -1, which closes the view.
    int index = std::min(oldShown, photoCount() - 1);
    for (int i = 0; i < photoCount(); ++i)
        if (photos_[static_cast<size_t>(i)].name == shownName) index = i;
    if (index < 0) closeLarge();
    else showLarge(index);
}

// ---- pages --------------------------------------------------------------------------------

void AlbumScene::showPage(int page) {
    // page_ is settled first, since the tiles, the prefetch and the arrows are worked out from it
    // or from the same value.
    page_ = std::clamp(page, 0, pageCount() - 1);
    layOutPage();
    prefetchAround(page_);
    showArrows();
}

// Builds one tile with one of three contents: the thumbnail, the broken picture, or an empty hole.
// The caller owns the result until it is added to the tree.
std::shared_ptr<Node> AlbumScene::makeTile(int index, Node* slot) {
    const Photo& photo = photos_[static_cast<size_t>(index)];
    auto tile = Sprite::create("album/tile.png");
    // The index in this name is how a tap finds its photo: onTap() cuts off the five letters of
    // "thumb" and reads the rest as a number.
    tile->setName("thumb" + std::to_string(index));
    tile->setPosition(slot->getPosition());
    // A thumbnail still being made leaves the hole empty until the album lists it.
    std::shared_ptr<Sprite> picture;
    if (!photo.broken && !photo.thumbnail.empty()) {
        picture = Sprite::create(photo.thumbnail);
        // A thumbnail that is listed but gives no texture is reported to the album and dropped, so
        // the next test puts the broken picture in its place. The photo reference stays good, as
        // photos_ is rebuilt only in readAlbum().
        if (!picture->hasTexture()) {
            game().album().reportBroken(photo.name);
            picture.reset();
        } else {
            picture->setName("picture");
        }
    }
    if (photo.broken || (!picture && !photo.thumbnail.empty())) {
        picture = Sprite::create(kBrokenPicture);
        picture->setName("broken");
    }
    if (picture) {
        picture->setPosition(tile->getContentSize().width / 2, kHoleCentreY);
        fitInto(picture.get(), kHoleWidth, kHoleHeight);
        tile->addChild(picture, 1);
    }
    // Level 0 stands for a photo without a level, so it gets no icon.
    if (photo.level > 0) {
        auto icon = Sprite::create(levelIcon(photo.level));
        icon->setName("icon");
        icon->setScale(0.5f);
        icon->setPosition(tile->getContentSize().width - 18, 22);
        tile->addChild(icon, 2);
    }
    return tile;
}

void AlbumScene::layOutPage() {
    // tiles_ holds plain pointers to nodes that root_ keeps alive, so it is emptied together with
    // their removal; a later tap would otherwise test tiles that are gone.
    for (Node* tile : tiles_) tile->removeFromParent();
    tiles_.clear();
    const int first = page_ * kPerPage;
    // Stops at the page's size, the end of the album or the last slot, whichever comes first. With
    // 8 photos, page 1 starts at 6 and gets two tiles, for photos 6 and 7.
    for (int k = 0; k < kPerPage && first + k < photoCount() && k < static_cast<int>(slots_.size()); ++k) {
        auto tile = makeTile(first + k, slots_[static_cast<size_t>(k)]);
        tiles_.push_back(tile.get());
        root_->addChild(tile, 3);
    }
    if (empty_) empty_->setVisible(photos_.empty());
}

void AlbumScene::prefetchAround(int page) {
    // The neighbouring pages' thumbnails are loaded now (their pixels decode on the workers), so a
    // turn only puts tiles together; everything further away leaves the cache.
    std::vector<std::string> keep;
    std::vector<std::shared_ptr<Texture>> ahead;
    // Covers the page and its neighbours, cut off at both ends: page 0 of 3 covers pages 0 and 1.
    for (int p = std::max(0, page - 1); p <= std::min(pageCount() - 1, page + 1); ++p)
        for (int i = p * kPerPage; i < std::min(photoCount(), (p + 1) * kPerPage); ++i) {
            const Photo& photo = photos_[static_cast<size_t>(i)];
            if (photo.broken || photo.thumbnail.empty()) continue;
            // The page on show is kept as well, but not loaded here, since layOutPage() has just
            // made its sprites.
            keep.push_back(photo.thumbnail);
            if (p == page) continue;
            Picture picture = loadPicture(photo.thumbnail);
            if (picture.texture) ahead.push_back(picture.texture);
        }
    // Replaces the old list only after the new textures are loaded, so a thumbnail that is in both
    // stays held throughout. The cache is trimmed after that.
    ahead_ = std::move(ahead);
    dropThumbnailsOff(keep);
}

void AlbumScene::dropThumbnailsOff(const std::vector<std::string>& keep) {
    TextureCache& cache = engine().textures();
    // Goes through the album's own thumbnails only, so other textures in the cache are left alone.
    // The plain search is cheap because keep holds at most three pages of six names.
    for (const Photo& photo : photos_) {
        if (photo.thumbnail.empty() || std::find(keep.begin(), keep.end(), photo.thumbnail) != keep.end()) continue;
        cache.remove(photo.thumbnail);
    }
}

// Page arrows are hidden while a photo is large, as that view has its own. Otherwise they show
// just where a page exists: on page 0 of 3 only the right one does.
void AlbumScene::showArrows() {
    const bool pages = !isLargeViewShown();
    if (left_) left_->setVisible(pages && page_ > 0);
    if (right_) right_->setVisible(pages && page_ + 1 < pageCount());
}

// ---- the large view -----------------------------------------------------------------------

void AlbumScene::showLarge(int index) {
    if (photos_.empty() || !large_) {
        closeLarge();
        return;
    }
    // The album is not empty at this point, so the clamp has a valid range and the index below is
    // good.
    shown_ = std::clamp(index, 0, photoCount() - 1);
    const Photo& photo = photos_[static_cast<size_t>(shown_)];
    // A full-size picture is let go from the cache as soon as another photo replaces it.
    // largeFile_ is then cleared and set again only on success, so an empty value further down
    // means no picture could be loaded.
    if (!largeFile_.empty() && largeFile_ != photo.file) engine().textures().remove(largeFile_);
    largeFile_.clear();
    if (largePhoto_) {
        largePhoto_->setScale(1);
        // A photo already known to be broken is not read again, and so not reported again either.
        Picture picture = photo.broken ? Picture{} : loadPicture(photo.file);
        if (picture.texture) {
            largePhoto_->setPicture(picture);
            largeFile_ = photo.file;
        } else {
            if (!photo.broken) game().album().reportBroken(photo.name);
            largePhoto_->setTexture(kBrokenPicture);
        }
        // Follows the change of picture, because the scale is worked out from the sprite's size.
        fitInto(largePhoto_, kLargeWidth, kLargeHeight);
    }
    if (largeIcon_) {
        largeIcon_->setVisible(photo.level > 0);
        if (photo.level > 0) largeIcon_->setTexture(levelIcon(photo.level));
    }
    if (prev_) prev_->setVisible(shown_ > 0);
    if (next_) next_->setVisible(shown_ + 1 < photoCount());
    // Saving needs a picture to save; a broken one can still be deleted.
    if (save_) save_->setVisible(!photo.broken && !largeFile_.empty());
    large_->setVisible(true);
    // The page under the large view follows it, so closing lands where the photo is.
    if (shown_ / kPerPage != page_) showPage(shown_ / kPerPage);
    // Called again because showPage() runs only when the page changed; opening a photo on the
    // current page still has to hide the page arrows.
    showArrows();
}

void AlbumScene::closeLarge() {
    // Reset before showPage(), whose showArrows() reads it to decide that the page arrows come
    // back.
    shown_ = -1;
    if (large_) large_->setVisible(false);
    if (!largeFile_.empty()) engine().textures().remove(largeFile_);
    largeFile_.clear();
    showPage(page_);
}

// ---- grown-ups ----------------------------------------------------------------------------

void AlbumScene::askGate(ParentalGateLayer::Done done) {
    // One gate at a time: further requests are dropped until the answer arrives.
    if (gateUp_) return;
    auto gate = ParentalGateLayer::showOver(this, [this, done = std::move(done)](ParentalGateLayer::Result r) {
        // Cleared before the action runs, so the action itself may ask for another gate. If no
        // gate could be laid, the flag stays false and the next request can try again.
        gateUp_ = false;
        if (done) done(r);
    });
    gateUp_ = gate != nullptr;
}

void AlbumScene::askToDelete() {
    if (!isLargeViewShown()) return;
    askGate([this](ParentalGateLayer::Result r) {
        if (r == ParentalGateLayer::Result::Passed) deleteShown();
    });
}

void AlbumScene::askToSave() {
    if (!isLargeViewShown()) return;
    askGate([this](ParentalGateLayer::Result r) {
        if (r == ParentalGateLayer::Result::Passed) saveShown();
    });
}

void AlbumScene::askForGrownupsCorner() {
    if (!game().scenes().has(kGrownupsScene)) return;
    askGate([this](ParentalGateLayer::Result r) {
        if (r == ParentalGateLayer::Result::Passed) goTo(kGrownupsScene);
    });
}

void AlbumScene::deleteShown() {
    // Tested again after the gate, because update() can close the large view while the gate is up
    // if the album becomes empty.
    if (!isLargeViewShown()) return;
    // A copy, so the name and paths hold whatever happens to photos_ during the removal.
    const Photo photo = photos_[static_cast<size_t>(shown_)];
    if (!largeFile_.empty()) engine().textures().remove(largeFile_);
    largeFile_.clear();
    // When the album refuses, the list and the view are left as they are and the thumbnail stays
    // in the cache.
    if (!game().album().remove(photo.name)) {
        log("album: could not delete " + photo.name);
        return;
    }
    if (!photo.thumbnail.empty()) engine().textures().remove(photo.thumbnail);
    // Brings up the neighbouring photo, or the empty page, at once and does not wait for the next
    // update().
    refreshAfterChange();
}

void AlbumScene::saveShown() {
    if (!isLargeViewShown()) return;
    const Photo& photo = photos_[static_cast<size_t>(shown_)];
    // The picture goes by its place in the writable folder; a Java side that knows only the last
    // capture ignores the parameter.
    std::string file = photo.file;
    const std::string writable = engine().files().writablePath();
    // The test matches only at the start of the path. With a writable folder "/w/",
    // "/w/album/a.jpg" becomes "album/a.jpg"; a file elsewhere goes with its full path.
    if (file.rfind(writable, 0) == 0) file = file.substr(writable.size());
    ValueMap params{{java::savePhotoFileKey, file}};
    SendMessageWithParams(java::savePhoto, &params);
}

// ---- touches ------------------------------------------------------------------------------

void AlbumScene::goTo(const std::string& screen) {
    // Nothing sets leaving_ back, so the first call wins and a second tap cannot start another
    // switch.
    if (leaving_) return;
    leaving_ = true;
    stopAllEffect();
    playEffect("sounds/selection.mp3");
    disableSceneTouch();
    if (home_) home_->setEnabled(false);
    engine().events().removeAllEventListeners();
    runScene(game().scenes().create(screen));
}

bool AlbumScene::onTouchBegan(Vec2 world) {
    if (leaving_ || !isSceneTouchEnable()) return false;
    // Kept in root_'s own coordinates, so kSwipe is compared in design points and not in screen
    // pixels.
    touchStart_ = root_->convertToNodeSpace(world);
    touchClaimed_ = true;
    return true;
}

void AlbumScene::onTouchEnded(Vec2 world) {
    if (!touchClaimed_) return;
    touchClaimed_ = false;
    // Checked again at the end, since touches may have been disabled while the finger was down.
    if (leaving_ || !isSceneTouchEnable()) return;
    const Vec2 end = root_->convertToNodeSpace(world);
    const float dx = end.x - touchStart_.x;
    // The sideways part must reach kSwipe and exceed the vertical part: (-100, 30) moves one step
    // on, while (-100, 120) and (60, 0) count as taps. At either end of the album a swipe does
    // nothing.
    if (std::fabs(dx) >= kSwipe && std::fabs(dx) > std::fabs(end.y - touchStart_.y)) {
        // A finger swept to the left shows what comes after, as a page turned by hand.
        const int step = dx < 0 ? 1 : -1;
        if (isLargeViewShown()) {
            if (shown_ + step >= 0 && shown_ + step < photoCount()) showLarge(shown_ + step);
        } else if (page_ + step >= 0 && page_ + step < pageCount()) {
            playEffect("sounds/selection.mp3");
            turnPage(step);
        }
        return;
    }
    // A tap is placed where the finger came down, so a small slide off a button still presses it.
    onTap(touchStart_);
}

void AlbumScene::onTap(Vec2 point) {
    // Accepts a null node and tests visibility up the tree, so parts missing from the scene or
    // hidden with their parent cannot be hit.
    auto hit = [&point](Node* n) { return n && n->isVisibleInTree() && boxContains(n, point); };
    // While a photo is large, its controls take the tap and the branch returns, so the tiles and
    // arrows underneath do not react.
    if (isLargeViewShown()) {
        if (hit(close_)) closeLarge();
        else if (hit(prev_)) showLarge(shown_ - 1);
        else if (hit(next_)) showLarge(shown_ + 1);
        else if (hit(save_)) askToSave();
        else if (hit(delete_)) askToDelete();
        else return;
        playEffect("sounds/selection.mp3");
        return;
    }
    if (hit(padlock_)) {
        playEffect("sounds/selection.mp3");
        askForGrownupsCorner();
        return;
    }
    if (hit(play_)) {
        goTo("GamePlaySceneSelection");
        return;
    }
    if (hit(left_) || hit(right_)) {
        playEffect("sounds/selection.mp3");
        turnPage(hit(left_) ? -1 : 1);
        return;
    }
    for (Node* tile : tiles_)
        if (hit(tile)) {
            playEffect("sounds/selection.mp3");
            // "thumb12" gives 12. The return that follows matters: without a large view in the
            // scene, showLarge() ends in a new page layout, which replaces the tiles_ this loop
            // walks through.
            showLarge(std::stoi(tile->getName().substr(5)));
            return;
        }
}

}  // namespace mg
