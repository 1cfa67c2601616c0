// The fixture every level's test stands on: the real game booted straight onto one level, and
// what a test reads of it (sounds, nodes, pictures) and does to it (scripts, screenshots).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "framework/scene_registry.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_walks.h"

namespace mg {

template <class Level>
class LevelTest : public ::testing::Test {
public:
    // Boots the game (no ads, so no loading overlay) on level `number`, lets it run `settleSeconds`
    // and takes its screen layer as `scene`; fails the test when it is not a Level.
    void openLevel(unsigned number, double settleSeconds) {
        setLogToStderr(false);
        scene = bootInto<Level>(host, [number] { return game().scenes().createLevel(number); },
                                settleSeconds);
        ASSERT_NE(scene, nullptr) << "level " << number;
    }

    double now() const { return engine().director().time(); }
    int run(const std::string& script) { return host.runScript(script); }
    // Game time of the first play of `path` at or after `after`, or -1.
    double soundAt(const std::string& path, double after = 0) const {
        return traceTime(host, "sound", "path", path, after);
    }
    // How often `path` has played.
    size_t sounds(const std::string& path) const { return host.trace().count("sound", "path", path); }
    Node* node(const std::string& path) const { return host.findNode(path); }
    // False when the node is missing.
    bool visible(const std::string& path) const {
        Node* n = node(path);
        return n && n->isVisible();
    }
    // 0–255, or -1 when the node is missing.
    int opacity(const std::string& path) const {
        Node* n = node(path);
        return n ? n->getOpacity() : -1;
    }
    // The sprite's picture name, or "(missing)".
    std::string picture(const std::string& path) const {
        auto* s = dynamic_cast<Sprite*>(node(path));
        return s ? s->getPictureName() : "(missing)";
    }
    // Writes NAME.png of the current frame into the test's temporary folder.
    void shot(const std::string& name) {
        std::string err;
        EXPECT_TRUE(host.writeShot(name, &err)) << err;
    }
    // Log lines so far that speak of missing level data.
    std::vector<std::string> dataProblems() const { return mg::dataProblems(host); }

    HeadlessHost host;
    Level* scene = nullptr;
};

}  // namespace mg
