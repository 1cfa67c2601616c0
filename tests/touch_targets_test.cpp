// Every target a child must touch answers within 44 x 44 points around its centre, all through the
// story: each level's enabled pieces after every step, and the head-up buttons. A touch area grown
// past what is drawn never lies over a later piece's drawn box, so no touch changes hands.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/scene/hit_test.h"
#include "engine/scene/scene.h"
#include "engine/services/log.h"
#include "framework/level_table.h"
#include "minigames/level_kit.h"
#include "minigames/mini_game_scene.h"
#include "platform/headless/headless_host.h"
#include "tests/support/level_plays.h"
#include "tests/support/level_walks.h"

namespace mg {
namespace {

std::string describe(const Rect& r) {
    char s[96];
    std::snprintf(s, sizeof s, "%.0f x %.0f at (%.0f, %.0f)", r.size.width, r.size.height, r.midX(), r.midY());
    return s;
}

Rect worldBox(const Piece::TouchBox& b) {
    return b.space ? b.space->getNodeToWorldTransform().applyRect(b.box) : b.box;
}

// Nodes of the running screen named `name` and visible.
void findVisible(const Node* node, const std::string& name, std::vector<const Node*>& out) {
    if (!node || !node->isVisible()) return;
    if (node->getName() == name) out.push_back(node);
    for (const auto& c : node->getChildren()) findVisible(c.get(), name, out);
}

// What is wrong with the running level's targets now: a piece that does not answer somewhere in the
// 44 x 44 square around a box's centre, a head-up button drawn smaller, or a grown area that lies
// over the drawn box of a piece offered the touch later.
void checkTargets(const std::string& where, std::set<std::string>& problems) {
    Scene* running = engine().director().getRunningScene();
    auto* level = running && !running->getChildren().empty()
                      ? dynamic_cast<MiniGameScene*>(running->getChildren().front().get())
                      : nullptr;
    if (!level) return;
    const float h = kMinTouchSide / 2 - 0.5f;
    struct Seen {
        size_t piece;
        Rect drawn, grown;
    };
    std::vector<Seen> seen;
    const auto& pieces = level->pieces();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece* p = pieces[i];
        if (!p->enabled) continue;
        for (const auto& b : p->touchBoxes()) {
            const Rect drawn = worldBox(b);
            const Vec2 c{drawn.midX(), drawn.midY()};
            for (Vec2 d : {Vec2{-h, -h}, Vec2{h, -h}, Vec2{-h, h}, Vec2{h, h}})
                if (!p->hit({c.x + d.x, c.y + d.y})) {
                    problems.insert(where + ": piece " + std::to_string(i) + " " + describe(drawn));
                    break;
                }
            seen.push_back({i, drawn, touchAreaInWorld(b.box, b.space)});
        }
    }
    for (const Seen& a : seen)
        for (const Seen& b : seen) {
            const bool grown = a.grown.size.width > a.drawn.size.width || a.grown.size.height > a.drawn.size.height;
            if (a.piece < b.piece && grown && a.grown.intersectsRect(b.drawn) && !a.drawn.intersectsRect(b.drawn))
                problems.insert(where + ": piece " + std::to_string(a.piece) + "'s touch area covers piece " +
                                std::to_string(b.piece) + " " + describe(b.drawn));
        }
    // The paged grid: its arrows and the cells on show answer a whole finger too.
    auto fingerFits = [&](const Node* n, const std::function<bool(Vec2)>& answers) {
        const Rect box = worldBox({n->getBoundingBox(), n->getParent()});
        const Vec2 c{box.midX(), box.midY()};
        for (Vec2 d : {Vec2{-h, -h}, Vec2{h, -h}, Vec2{-h, h}, Vec2{h, h}})
            if (!answers({c.x + d.x, c.y + d.y})) return describe(box);
        return std::string();
    };
    for (const Node* n : level->gridTargetsOnShow()) {
        std::string bad = fingerFits(n, [&](Vec2 w) {
            return level->gridArrowAt(w) == n || level->gridItemAt(level->convertToNodeSpace(w)) >= 0;
        });
        if (!bad.empty()) problems.insert(where + ": grid target " + n->getName() + " " + bad);
    }
    for (const char* name : {"home", "next", "camera"}) {
        std::vector<const Node*> found;
        findVisible(level, name, found);
        for (const Node* n : found) {
            const Node* parent = n->getParent();
            const Rect box = parent ? parent->getNodeToWorldTransform().applyRect(n->getBoundingBox())
                                    : n->getBoundingBox();
            if (box.size.width < kMinTouchSide || box.size.height < kMinTouchSide)
                problems.insert(where + ": head-up button " + name + " " + describe(box));
        }
    }
}

TEST(TouchTargets, EveryLevelsTargetsAnswerWithinTheMinimumArea) {
    setLogToStderr(false);
    HeadlessHost host;
    std::string err;
    ASSERT_TRUE(bootWithoutAds(host, &err)) << err;
    ASSERT_EQ(host.runScript("wait 7\nexpect scene MainMenu\ntap @MainMenu/Play\nwait 5.6\n"
                             "expect scene GamePlaySceneSelection\ntap @SelectionScene/button0\n"), 0);
    std::set<std::string> problems;
    for (const LevelRow& l : levelTable()) {
        SCOPED_TRACE(l.className);
        ASSERT_TRUE(waitForScreen(host, l.className)) << engine().director().screenClass();
        ASSERT_TRUE(waitForOverlay(host));
        const std::string name = "level " + std::to_string(l.number);
        checkTargets(name + " opening", problems);
        ASSERT_EQ(playLevel(host, l.number, [&](const std::string& step) { checkTargets(name + " " + step, problems); }), 0);
        if (l.number == levelTable().back().number) break;
        ASSERT_EQ(host.runScript(leadOn(l.number)), 0);
    }
    std::string list;
    for (const auto& p : problems) list += "\n  " + p;
    EXPECT_EQ(list, "") << "targets a finger may miss";
    setLogToStderr(true);
}

}  // namespace
}  // namespace mg
