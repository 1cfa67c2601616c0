// Shared fixture bits for engine tests: a clean director with a running scene, and tick helpers.
#pragma once
#include <gtest/gtest.h>

#include "engine/action/action_manager.h"
#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/io/scene_reader.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene.h"
#include "engine/services/log.h"

namespace mg::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine().director().reset();
        engine().director().setView(View::create("test", {960, 640}));
        engine().events().removeAllEventListeners();
        scene = Scene::create();
        engine().director().runWithScene(scene);
    }
    void TearDown() override {
        engine().director().reset();
        engine().events().removeAllEventListeners();
    }
    // Adds a running node to the scene.
    template <class T = Node>
    std::shared_ptr<T> addNode(std::shared_ptr<T> n = nullptr) {
        if (!n) n = std::make_shared<T>();
        scene->addChild(n);
        return n;
    }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) engine().director().tick();
    }
    std::shared_ptr<Scene> scene;
};

// EngineTest whose pictures and scene files come from tests/data, with the caches emptied.
class DataFileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setLogToStderr(false);
        engine().files().clearSearchPaths();
        engine().files().setResourceRoot(MARIGOLD_SOURCE_DIR "/tests/data");
        SceneReader::clearCache();
        engine().textures().removeAll();
    }
    void TearDown() override {
        setLogToStderr(true);
        EngineTest::TearDown();
    }
};

}  // namespace mg::test
