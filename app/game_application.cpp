// GameApplication: engine set-up and the first scene.
#include "app/game_application.h"

#include <sys/stat.h>

#include <algorithm>

#include "app/game_entry.h"
#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "engine/services/product.h"
#include "engine/services/store/store.h"
#include "framework/album.h"
#include "framework/grownup_settings.h"
#include "framework/language.h"
#include "framework/message_bridge.h"
#include "framework/scene_registry.h"
#include "framework/touch_helper.h"
#include "menus/snapshot.h"
#include "promotion/promotion.h"

namespace mg {

namespace {
// The game's names outside, set as the game loads, before any host opens the store: servers see
// "MarigoldParade/1.0", and the settings files on players' devices are tagged "marigold-store".
[[maybe_unused]] const bool kProductNamed = [] {
    setProductInfo({"MarigoldParade", "1.0", "marigold"});
    return true;
}();
}  // namespace

void addGameSearchPaths() {
    for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
        engine().files().addSearchPath(path);
}

const Size designResolutionSize(960, 640);

GameApplication::GameApplication() = default;

GameApplication::GameApplication(GameOptions options) : options_(std::move(options)) {}

GameApplication::~GameApplication() = default;

void GameApplication::initSurfaceAttributes() {
    SurfaceAttributes attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    View::setSurfaceAttributes(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    // Replies from the Java side reach the reply registry on the main thread, at the start of a tick.
    game().replies().attachToBridge();

    // A view only when the host gave none.
    Director& director = engine().director();
    if (!director.getView()) director.setView(View::create("thisGame"));
    director.setAnimationInterval(1.0f / 30);  // the single-precision 0.033333335
    // The design space stretched over the whole window, each axis on its own.
    director.getView()->setDesignResolutionSize(designResolutionSize.width, designResolutionSize.height,
                                                      ResolutionPolicy::ExactFit);
    // A photo whose writing was cut short by a kill is never finished: its file goes.
    removeStaleCaptureFiles(GamePlaySceneSnapShot::kPhotoFile);
    game().album().open();
    // Behind the paths already present.
    addGameSearchPaths();
    choosePictureSet();
    // The host's language, before the first screen is built.
    setLanguage(options_.language);
    // The grown-ups' stored settings over the host's, then the host's play time for this run.
    GrownupSettings& settings = game().settings();
    settings.load();
    if (options_.playTimeMinutes >= 0) settings.overridePlayTimeMinutes(options_.playTimeMinutes);
    applyLanguage();
    // The policy notice first, once the start-up scenes have registered it.
    SceneRegistry& scenes = game().scenes();
    std::shared_ptr<Scene> first =
        scenes.has("Policy") ? scenes.create("Policy") : StartupPlaceholder::createScene();
    // Reset only once the first scene is built, so its construction still reads the stored value.
    engine().store().setBool("isAdLoaded", false);
    // Directly, without a fade.
    director.runWithScene(first);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    game().settings().playTime().enterBackground();
    engine().director().stopAnimation();
}

void GameApplication::applicationWillEnterForeground() {
    game().settings().playTime().enterForeground();
    engine().director().startAnimation();
}

// --- the placeholder first scene ---------------------------------------------------------------

std::shared_ptr<Scene> StartupPlaceholder::createScene() {
    auto scene = Scene::create();
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

std::shared_ptr<StartupPlaceholder> StartupPlaceholder::create() {
    auto layer = std::make_shared<StartupPlaceholder>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool StartupPlaceholder::init() {
    if (!loadAd::init()) return false;
    // The title picture of the loading overlay, with the hint hand pointing at it.
    auto title = Sprite::create("Adloading/bg.png");
    title->setName("title");
    title->setAnchorPoint({0, 0});
    title->setPosition(0, 0);
    addChild(title, 0);
    auto hand = Sprite::create("hintHand.png");
    hand->setName("hand");
    hand->setPosition(480, 300);
    addChild(hand, 1);
    shakeNodeEase(hand.get(), 0, 20, 0.5f);
    addSoundButton(890, 570, this);

    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch*, Event*) {
        if (!isSceneTouchEnable() || leaving_ || !game().scenes().has("MainMenu")) return false;
        leaving_ = true;
        disableSceneTouch();
        runScene(game().scenes().create("MainMenu"));
        return true;
    };
    engine().events().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void GameApplication::choosePictureSet() {
    FileUtils& files = engine().files();
    files.setDensePictures({}, 1);
    const std::string& art = options_.art;
    if (art != "1x" && art != "2x" && art != "auto") log("unknown picture set \"" + art + "\"; choosing by screen size");
    if (art == "1x") return;
    if (art != "2x") {
        const View* view = engine().director().getView();
        const Size frame = view ? view->getFrameSize() : designResolutionSize;
        const float drawn = std::max(frame.width / designResolutionSize.width, frame.height / designResolutionSize.height);
        if (drawn < 1.5f) return;
    }
    std::string root = options_.densePictures;
    if (root.empty()) {
        root = files.resourceRoot();
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        root += "-2x";
    }
    struct stat st;
    if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        log("no 2x picture set at " + root + "; drawing the 1x pictures");
        return;
    }
    files.setDensePictures(root, 2);
}

void setGameLanguage(const std::string& codeOrLocale) { setLanguage(codeOrLocale); }

void setGameTouchHelper(bool on) { setTouchHelper(on); }

std::unique_ptr<Application> makeGameApplication(const GameOptions& options) {
    if (!options.promotionServer.empty()) Promotion::setServer(options.promotionServer);
    return std::make_unique<GameApplication>(options);
}

}  // namespace mg
