// AlbumScene: the child's photo album — pages of photo tiles, newest first, paged by arrows or a
// swipe; a tapped photo shows large with its level's icon and arrows to its neighbours. Deleting a
// photo and saving one to the device's album wait for a grown-up's answer at the parental gate.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/load_ad.h"
#include "framework/parental_gate.h"

namespace mg {

class Sprite;
class Texture;
class Timeline;

class AlbumScene : public loadAd {
public:
    static std::shared_ptr<Scene> createScene();      // a plain scene holding a new album layer
    static std::shared_ptr<AlbumScene> create();      // null when the build fails
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // Lists the album again when it changed (a photo kept, deleted, found broken, a thumbnail made).
    void update(double dt) override;

    static constexpr int kPerPage = 6;               // tiles on a page: three columns, two rows
    static constexpr float kSwipe = 80;              // design points a finger travels sideways to page
    static constexpr const char* kMusic = "sounds/bg.mp3";
    static constexpr const char* kGrownupsScene = "GrownupsScene";

    // What the screen shows; the page is 0-based, the photo an index into the album (0 = newest).
    int page() const { return page_; }
    int pageCount() const;
    int photoCount() const { return static_cast<int>(photos_.size()); }
    bool isLargeViewShown() const { return shown_ >= 0; }
    int shownPhoto() const { return shown_; }

    // Turns to a page (clamped to the album); the neighbouring pages' thumbnails are loaded ahead.
    void showPage(int page);
    void turnPage(int step) { showPage(page_ + step); }
    // Shows a photo large (clamped to the album), or goes back to its page.
    void showLarge(int index);
    void closeLarge();
    // The grown-ups' actions on the photo shown large, each behind the gate.
    void askToDelete();
    void askToSave();
    void askForGrownupsCorner();

private:
    // One photo as the album lists it when the screen reads it.
    struct Photo {
        std::string name;       // its name in the album
        std::string file;       // full path of the picture
        std::string thumbnail;  // full path of its small picture; empty while it is being made
        unsigned level = 0;     // the level it was taken in; 0 for the bedroom photo
        bool broken = false;    // the file could not be read back
    };

    void bindScene();
    void readAlbum();
    void refreshAfterChange();
    void layOutPage();
    void prefetchAround(int page);
    void dropThumbnailsOff(const std::vector<std::string>& keep);
    std::shared_ptr<Node> makeTile(int index, Node* slot);
    void showArrows();
    void askGate(ParentalGateLayer::Done done);
    void deleteShown();
    void saveShown();
    void goTo(const std::string& screen);

    bool onTouchBegan(Vec2 world);
    void onTouchEnded(Vec2 world);
    void onTap(Vec2 point);

    std::vector<Photo> photos_;
    uint64_t albumVersion_ = 0;  // the album's change counter when read
    int page_ = 0;
    int shown_ = -1;             // photo shown large; -1 while the pages show
    bool leaving_ = false;
    bool touchClaimed_ = false;
    Vec2 touchStart_;

    Node* root_ = nullptr;        // "Album.csb", named "album"
    std::shared_ptr<Timeline> rootTimeline_;
    std::vector<Node*> slots_;    // "slot0".."slot5": where a page's tiles go
    std::vector<Node*> tiles_;    // "thumbN" of the page on show, N the photo's index
    Node* left_ = nullptr;        // page arrows
    Node* right_ = nullptr;
    Node* padlock_ = nullptr;     // the grown-ups corner, when the game has one
    Node* empty_ = nullptr;       // the empty album's picture and its play button
    Node* play_ = nullptr;
    Node* large_ = nullptr;       // the large view and its parts
    Sprite* largePhoto_ = nullptr;
    Sprite* largeIcon_ = nullptr;
    Node* prev_ = nullptr;
    Node* next_ = nullptr;
    Node* close_ = nullptr;
    Node* save_ = nullptr;
    Node* delete_ = nullptr;
    Menu* menu_ = nullptr;        // "menu" with "home"
    MenuItem* home_ = nullptr;
    bool gateUp_ = false;         // a gate is over the screen
    std::vector<std::shared_ptr<Texture>> ahead_;  // thumbnails of the neighbouring pages
    std::string largeFile_;                         // the photo's picture while it shows large
};

}  // namespace mg
