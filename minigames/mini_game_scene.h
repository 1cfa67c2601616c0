// MiniGameScene: the frame every mini-game is built on — physics edge box, listeners, head-up buttons,
// the paged item grid, item flights, the camera, home/next, the level-up hand-over, the hint hand and
// the host of the level kit's pieces (their touches, sounds, trail and grid).
#pragma once
#include <array>
#include <functional>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/steps.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/timeline/timeline.h"
#include "engine/io/scene_manifest.h"
#include "framework/load_ad.h"
#include "framework/scene_registry.h"
#include "framework/screen_factory.h"
#include "framework/screen_parts.h"
#include "menus/level_up.h"
#include "minigames/level_kit.h"

namespace mg {

class exitMenu;

// The head-up layout of one mini-game; the defaults are the standard form.
struct MiniGameLayout {
    int level = 0;                              // 1–10; written under "HandPointerPosition" by home
    bool camera = true;                         // "camera.png"
    Vec2 cameraPosition{880, 570};
    bool cameraStartsHidden = false;            // hidden until the scene shows it
    bool next = true;                           // "next.png"; next runs level + 1
    Vec2 nextPosition{790, 570};
    Vec2 homePosition{40, 570};                 // "home.png"
    Vec2 soundPosition{110, 570};               // the sound button
    // Emitters: a burst, the touch sparkle, the flight trail (or a scene's own third effect).
    std::array<std::string, 3> emitters{"particles/explosion.plist", "particles/tinyExp.plist",
                                        "particles/moveParticle.plist"};
    std::array<Vec2, 3> emitterPositions{Vec2{480, 320}, Vec2{480, 320}, Vec2{480, 320}};
    std::array<int, 3> emitterZ{5, 6, 6};
    // Hint hand: a child of the scene node by name, or (empty name) a node made from the file.
    std::string handPointerChild;
    std::string handPointerFile;                // e.g. "BreakFastHandPointer.csb"; "" = none
    std::string handPointerClip;                // looped at build, hand hidden
    std::string completionEffect;               // e.g. "CompletionEffect.csb"; "" = none
    float flightScale = 1;                      // start scale of a flying item
    float flightEndScale = 1;                   // its scale on landing
    bool flightClosesGrid = true;               // updateTexture hides the grid before the flight
    bool flightTrail = true;                    // the third emitter follows a flying item
    double photoDelay = 2;                      // seconds the photo stays before it drops away
    bool pageTapClaims = true;                  // whether a touch that pages the grid is claimed
    std::string manifest;                       // the level's names, e.g. "levels/Breakfast.json"
    bool physics = true;                        // the edge box round the screen and the contact listener
    bool loadButton = true;                     // false: the level makes its own head-up in build()
};

// The layout the workshop levels share (tailor shop, jewellery, shoe making, spa, restaurant): a star
// fountain, the touch sparkle and a trail from (510, 50); the scene's "HandPointer" running
// "HandAni2.csb" with "HandAni" looped; the "CompletionEffect.csb" node. Head-up places are the level's.
MiniGameLayout workshopLayout(int level);

// Whether a shown node draws something inside the design screen; `centre` (may be null) gets the middle
// of what it draws (its box and its children's), in world space.
bool drawnOnScreen(const Node* node, Vec2* centre = nullptr);

class MiniGameScene : public loadAd, private KitHost {
public:
    // The paged grid's arrows and the cells on show: what a finger may aim at there.
    std::vector<const Node*> gridTargetsOnShow() const;
    // The grid's page arrow a finger at `world` pages with, or null.
    const Node* gridArrowAt(Vec2 world) const;
    // The first visible item of the current category under the point (layer space), or -1.
    int gridItemAt(Vec2 point) const;
    // The level kit's pieces in the order touches are offered to them.
    const std::vector<Piece*>& pieces() const { return pieces_; }
    static constexpr int kGridSlots = 2000;     // category × 100 + page × 10 + item
    static constexpr const char* kPhotoName = "GalleryImageName.png";

    explicit MiniGameScene(MiniGameLayout layout);
    ~MiniGameScene() override;

    // The build: frame steps, the scene's own build(), then LoadButton. False stops the factory.
    bool init() final;
    // Stores the world and puts an edge box around the visible area.
    void setPhyWorld(PhysicsWorld* world);
    // Head-up buttons, emitters, photo frame, top cover and the interstitial overlay.
    void LoadButton();

    // Shows the current page of the current category; gridFunOut hides every item and the panel.
    void gridFun();
    void gridFunOut();
    // Flies a copy of `picture` from `start` (layer space) onto `target`, then calls `arrived` with
    // the flying sprite and the target (or applyItem when `arrived` is empty). The copy starts at the
    // layout's flight scale and lands at its flight end scale, or keeps `keepScale` all the way when that
    // is above 0.
    using Arrival = std::function<void(Sprite* flying, Sprite* target)>;
    void updateTexture(int tag, const std::string& picture, Sprite* item, Sprite* target, Vec2 start,
                       Arrival arrived = {}, float keepScale = 0);
    // Hides the head-up buttons, shows the photo frame and captures the screen (a level may add to it).
    virtual void forwardButtonTapped();
    virtual void onScreenShot(bool succeed, const std::string& outputFile);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // Runs the stuck-child hint's idle clock.
    void update(double dt) override;
    // The kit's hand for a child who has not touched for a while.
    const StuckHint& stuckHint() const { return stuckHint_; }

    // --- what a player of the level sees -------------------------------------------------------
    // The scene would take a touch: no popup, exit dialog, loading overlay, busy lock or switch.
    bool takesTouch() const;
    // The level's own hint hands, by name ("…HandPointer…", "…Hand").
    const std::vector<Node*>& ownHands() const { return ownHands_; }
    // One of the level's own hint clips (hintClips) is playing.
    bool hintClipShown() const;
    // The next button once the level waits only on it (levels that lead on by their next button),
    // else null.
    const Node* waitingNext() const;
    // The level's next button (a level with its own head-up gives its own).
    virtual const Node* levelNext() const { return nextButton; }
    // The camera takes a photo now.
    bool cameraReady() const { return cameraAllowed && cameraButton && cameraButton->isVisibleInTree(); }

    const MiniGameLayout& layout() const { return layout_; }
    // The busy lock: while held, the frame takes no touch at all.
    bool isBusy() const { return busy; }
    void setBusy(bool on) override { busy = on; }
    PhysicsWorld* getPhyWorld() const { return physicsWorld; }

    // Static-factory helpers: createScene/create of every level are one line each.
    template <class T>
    static std::shared_ptr<T> createLayer(PhysicsWorld* world) {
        return buildScreenWith<T>([world](T& layer) { layer.physicsWorld = world; });
    }
    template <class T>
    static std::shared_ptr<Scene> createSceneOf() {
        auto scene = Scene::createWithPhysics();
        return sceneHolding(T::create(scene->getPhysicsWorld()), scene);
    }

protected:
    // --- what each level adds ----------------------------------------------------------------
    // The scene's own content, between the listeners and LoadButton.
    virtual bool build() = 0;
    // The opening sequence, when the entering transition has finished.
    virtual void opening() {}
    // The scene's part of a touch that no piece stopped, after the frame's (point in layer space).
    virtual void touchBegan(Vec2 point) {}
    virtual void touchMoved(Vec2 point) {}
    virtual void touchEnded(Vec2 point) {}
    // Called when a flown item has arrived on its target.
    virtual void applyItem(int tag, const std::string& picture, Sprite* flying, Sprite* target) {}
    // Home was pressed: the level number is stored; the switch to the hub follows.
    virtual void homeTapped() {}

    // --- the level kit ---------------------------------------------------------------------------
    // Offers touches to `piece` after the pieces added before it (the piece must outlive the scene's
    // touches: a member of the level).
    void addPiece(Piece& piece);
    // The level's manifest (layout().manifest), read before build().
    const SceneManifest& manifest() const { return manifest_; }
    // A child by name path from `from`, checked against the manifest's entry for `file`; a name
    // missing from either is logged once.
    Node* bindChild(Node* from, const std::string& file, const std::string& path);
    template <class T>
    T* bindChild(Node* from, const std::string& file, const std::string& path) {
        return dynamic_cast<T*>(bindChild(from, file, path));
    }
    // Binds the paged grid: the panel at `panel` under `from` and its page arrows, the panel's children
    // `next` and `previous`. The arrows belong to the panel, so they hide with it.
    void bindGrid(Node* from, const std::string& file, const std::string& panel,
                  const std::string& next = "girdbtn1", const std::string& previous = "girdbtn2");
    // A named rest frame of the level's timelines, from the manifest (0 and one log line if absent).
    int restFrame(const std::string& name);
    // Logs `text` once per scene.
    void logOnce(const std::string& text);
    // Clips of `timeline` that point the way (a button's wiggle): while one of them plays, the kit's
    // stuck hint stays away.
    void hintClips(std::shared_ptr<Timeline> timeline, std::vector<std::string> clips);

    // --- helpers for levels --------------------------------------------------------------------
    // Loads a scene file at (480, 320), anchor (0.5, 0.5), with its timeline run and paused at 0.
    // (runTimeline, playClip and pauseAt come from framework/screen_parts.h.)
    Node* loadSceneRoot(const std::string& file, int z, std::shared_ptr<Timeline>* timeline);
    // A grid cell "cell" + index, a sprite of `picture` added to the grid panel.
    Sprite* addGridItem(int category, int page, int item, const std::string& picture, Vec2 position, int z,
                        int tag);
    static int gridIndex(int category, int page, int item) { return category * 100 + page * 10 + item; }
    // Pages when a visible arrow is hit (true); the point is in layer space.
    bool pageGrid(Vec2 point);
    // Hides home, next and the sound button and lays the level-up popup over the scene.
    void showLevelUp();
    // Shows or hides the hint hand (the layout's hand pointer).
    void showHint(bool on);
    void restartEmitter(int i);
    void stopEmitter(int i);
    // A head-up sprite "name.png", named `name`, added to the layer.
    Sprite* addHeadUp(const std::string& name, Vec2 position, int z);
    // A level without LoadButton hands the frame its own touch sparkle (restarted at each touch,
    // following the finger, stopped at the end).
    void useTouchSparkle(ParticleEmitter* sparkle) { emitters_[1] = sparkle; }
    // The captured photo as a thumbnail at the centre, which drops away below the screen after
    // `seconds`.
    void dropPhoto(double seconds);
    // A copy of the photo just captured goes into the album, under this level.
    void keepPhoto(const std::string& file);
    ParticleEmitter* emitter(int i) const { return emitters_[i]; }

    // --- frame state (non-owning pointers into the tree) ------------------------------------------
    PhysicsWorld* physicsWorld = nullptr;
    exitMenu* exitDialog = nullptr;
    Sprite* homeButton = nullptr;
    Sprite* nextButton = nullptr;
    Sprite* cameraButton = nullptr;
    Sprite* photoFrame = nullptr;
    Node* root = nullptr;                       // the scene file's node, set by build()
    Node* handPointer = nullptr;                // the hint hand, when the layout has one
    std::shared_ptr<Timeline> handTimeline;
    Node* completionNode = nullptr;
    std::shared_ptr<Timeline> completionTimeline;
    LevelUp* levelUp = nullptr;
    std::shared_ptr<LevelUp::Prepared> popupAhead_;   // the popup made ahead while the level plays
    static constexpr double kPopupAheadSeconds = 1.0;

    int categoryCount = 0;                      // at most 20
    int pageCount = 0;                          // at most 10
    int itemCount = 0;                          // at most 10
    int currentPage = 0;
    int currentCategory = 0;
    std::array<Sprite*, kGridSlots> grid{};
    Node* gridPanel = nullptr;
    Node* nextPageArrow = nullptr;
    Node* previousPageArrow = nullptr;
    bool cameraAllowed = false;
    bool busy = false;

private:
    // KitHost: what the level kit's pieces ask of the frame.
    Node* kitLayer() override { return this; }
    void kitSound(const std::string& path) override { playEffect(path); }
    ParticleEmitter* kitTrail() override { return emitters_[2]; }
    void gridShape(int categories, int pages, int slots) override;
    void gridCell(int category, int page, int slot, const std::string& picture, Vec2 position, int z,
                  int tag) override;
    void gridOpen(int category, bool keepPage) override;
    int gridCategory() const override { return currentCategory; }
    int gridSlots() const override { return itemCount; }
    int gridCellAt(Vec2 world) const override { return gridItemAt(convertToNodeSpace(world)); }
    bool gridCellShown(Vec2& world) const override;
    void gridFlight(int index, const std::string& picture, Sprite* target, Vec2 world,
                    std::function<void(Sprite* flying)> arrived, float keepScale) override;

    bool frameTouchBegan(Vec2 world);
    void frameTouchMoved(Vec2 world);
    void frameTouchEnded(Vec2 world);
    bool piecesTouchBegan(Vec2 world);
    // A touch while the level-up popup lies over the level.
    bool popupTouchBegan(Vec2 world);
    void leaveTo(const std::string& sceneClass);
    void showHeadUp(bool on);
    // Nothing else points the way and the scene would take a touch: the stuck hint may run.
    bool hintQuiet() const;

    MiniGameLayout layout_;
    SceneManifest manifest_;
    std::vector<Piece*> pieces_;
    std::set<std::string> logged_;
    std::array<ParticleEmitter*, 3> emitters_{};
    bool leaving_ = false;
    StuckHint stuckHint_;
    std::vector<Node*> ownHands_;               // the level's own hint hands, by name
    struct HintClips {
        std::shared_ptr<Timeline> timeline;
        std::vector<std::string> clips;
    };
    std::vector<HintClips> hintClips_;
    bool handedOut_ = false;                    // a piece has had something to touch since the scene began
};

// Registers a level's scene class at start-up, one line a level:
// `static LevelRegistrar<GamePlaySceneSpa> reg("GamePlaySceneSpa");`
template <class Level>
struct LevelRegistrar : SceneRegistrar {
    explicit LevelRegistrar(const std::string& className)
        : SceneRegistrar(className, [] { return Level::createScene(); }) {}
};

}  // namespace mg
