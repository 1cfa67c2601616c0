// A small demo scene the hosts boot until the game's own screens exist.
#include <memory>

#include "app/game_entry.h"
#include "engine/action/action.h"
#include "engine/action/steps.h"
#include "engine/app/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"

namespace mg {
namespace {

// Boots one scene with a pulsing star. The factory at the end gives the host the application; its
// launch call makes sure the director has a view, sets the design space and frame interval, then
// builds the layer and runs the scene. The layer comes from make_shared, so init must be called by
// hand before it is added.
class DemoLayer : public Layer {
public:
    bool init() override {
        Layer::init();
        auto star = Sprite::create("home.png");
        star->setName("star");
        star->setPosition(480, 320);
        addChild(star, 1);
        // One pulse takes a second, half of it growing to 1.2 and half shrinking to 1.0. Ending at
        // 1.0 lets the next round start without a jump.
        star->runAction(repeatForever(sequence({scaleTo(0.5, 1.2f), scaleTo(0.5, 1.0f)})));
        return true;
    }
};

class DemoApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director& d = Director::instance();
        if (!d.getOpenGLView()) d.setOpenGLView(View::create("thisGame"));
        d.getOpenGLView()->setDesignResolutionSize(960, 640, ResolutionPolicy::ExactFit);
        d.setAnimationInterval(1.0 / 30.0);
        auto scene = Scene::create();
        auto layer = std::make_shared<DemoLayer>();
        layer->init();
        scene->addChild(layer);
        d.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { Director::instance().stopAnimation(); }
    void applicationWillEnterForeground() override { Director::instance().startAnimation(); }
};

}  // namespace

std::unique_ptr<Application> makeGameApplication() { return std::make_unique<DemoApplication>(); }

}  // namespace mg
