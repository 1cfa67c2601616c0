// Scene files: trees of every node type, instances, bad files; and the button widget's touches.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/io/scene_reader.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/button.h"
#include "engine/scene/particle_emitter.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"
#include "engine/timeline/timeline.h"
#include "tests/test_support.h"

namespace mg {
namespace {

// Exercises the scene reader on fixture files and on files written by the tests, then sends
// touches through the dispatcher to a button widget. A test asks SceneReader for a node tree or
// timeline, checks what was built, and then reads the recorded "log" events, because one line per
// problem and file is part of what is tested. Those counts only hold if the trace and the reader's
// cache start clean, which SetUp and TearDown see to. The button tests extend the same fixture
// with a small live tree and a list of received events.
class SceneFileTest : public test::DataFileTest {
protected:
    // The trace is cleared after the base set-up, so anything logged there does not enter the line
    // counts the tests make.
    void SetUp() override {
        DataFileTest::SetUp();
        trace.clear();
    }
    // The reader's cache is emptied because a second build of the same file is expected to log
    // nothing; a file remembered from one test could hide the line another test waits for.
    void TearDown() override {
        SceneReader::clearCache();
        std::error_code ec;
        // A test that never called scratch has an empty path here and nothing to delete. The error
        // code overload keeps a failed delete from throwing out of the tear-down.
        if (!tmp.empty()) std::filesystem::remove_all(tmp, ec);
        DataFileTest::TearDown();
    }
    // Writes a scratch file and returns its absolute path.
    std::string scratch(const std::string& name, const std::string& text) {
        // The directory is made on the first call and shared by later calls in the same test. Its
        // name holds the test's name, so two tests running side by side do not write over each
        // other's files.
        if (tmp.empty()) {
            tmp = std::filesystem::temp_directory_path() /
                  ("mg_scene_file_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::create_directories(tmp);
        }
        std::string path = (tmp / name).string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Binary mode keeps the bytes as given, and a second call with the
        // same name replaces the file.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Gives the text of the recorded log events in the order of the trace, counted from its last
    // clear.
    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        for (auto& e : trace.find("log")) out.push_back(e.fieldText("text"));
        return out;
    }
    TraceRecorder trace;
    std::filesystem::path tmp;
};

// Walks one file that holds the node types and compares the members with the values in the file or
// the defaults the reader fills in.
TEST_F(SceneFileTest, BuildsEveryNodeTypeWithItsMembers) {
    auto root = SceneReader::createNode("scenes/all_types.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "all_types") << "an unnamed root takes the file's name";
    EXPECT_EQ(root->getContentSize(), Size(960, 640));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(root->getChildrenCount(), 5u);

    // The cast also gives null when the child exists but was built as another type, so the next
    // assertion covers both the name and the type.
    auto* sky = dynamic_cast<Sprite*>(root->getChildByName("Sky"));
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->getPictureName(), "scenes/pics/blue.png");
    EXPECT_EQ(sky->getContentSize(), Size(8, 6)) << "size defaults to the picture's";
    EXPECT_EQ(sky->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sky->getPosition(), Vec2(10, 20));
    EXPECT_EQ(sky->getLocalZOrder(), -1);
    EXPECT_EQ(sky->getScaleX(), 2);
    EXPECT_EQ(sky->getScaleY(), 2);
    EXPECT_EQ(sky->getRotation(), 15);
    EXPECT_EQ(sky->getOpacity(), 128);
    // The extra parentheses keep the commas inside the braces from being taken as macro argument
    // separators.
    EXPECT_EQ(sky->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(sky->getBlendMode(), BlendMode::Additive);
    EXPECT_EQ(sky->getTag(), 7);

    Node* panel = root->getChildByName("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    auto* button = dynamic_cast<Button*>(root->getChildByPath("Panel/button0"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(button->getPictureName(), "scenes/pics/red.png");

    auto* star = dynamic_cast<ParticleEmitter*>(root->getChildByName("star"));
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(star->isActive()) << "autoStart false";
    auto* inlined = dynamic_cast<ParticleEmitter*>(root->getChildByName("inline"));
    ASSERT_NE(inlined, nullptr);
    EXPECT_TRUE(inlined->isActive());

    Node* bone = root->getChildByName("MainBone");
    ASSERT_NE(bone, nullptr);
    // A cast to Node would succeed for derived types too, so the class name is what shows that the
    // bone is a plain node.
    EXPECT_EQ(bone->className(), "Node");
    EXPECT_EQ(bone->getRotation(), 0) << "a mistyped member takes its default";
    auto* skin = dynamic_cast<Sprite*>(root->getChildByPath("MainBone/skin"));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getContentSize(), Size(40, 30)) << "a given size wins over the picture's";

    auto lines = logLines();
    // This must stay an assertion that stops the test, since the next lines index the first entry.
    ASSERT_EQ(lines.size(), 1u) << "only the mistyped member is reported";
    EXPECT_NE(lines[0].find("all_types.csb"), std::string::npos);
    EXPECT_NE(lines[0].find("rotation"), std::string::npos);
}

TEST_F(SceneFileTest, MissingChildrenGiveNull) {
    auto root = SceneReader::createNode("scenes/all_types.csb");
    ASSERT_NE(root, nullptr);
    // The paths fail at different steps: at the first name, at the last, at the first with more to
    // follow, below a node without such a child, and at a sibling. The last one shows that each
    // step looks only among the children of the node reached so far.
    for (const char* path : {"Nope", "Panel/nope", "Nope/button0", "Panel/button0/deeper", "Sky/Panel"})
        EXPECT_EQ(root->getChildByPath(path), nullptr) << path;
    EXPECT_EQ(root->getChildByPath(""), root.get());
}

// Moving the glasses in one tree must leave them at (3, 12) in the other. Requests for the same
// file may share what was read, but not the nodes.
TEST_F(SceneFileTest, EachRequestBuildsAFreshTree) {
    auto a = SceneReader::createNode("scenes/character.csb");
    auto b = SceneReader::createNode("scenes/character.csb");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    Node* glassesA = a->getChildByPath("MainBone/BodyBone/FaceBone/glasses");
    ASSERT_NE(glassesA, nullptr);
    glassesA->setPosition(99, 99);
    EXPECT_EQ(b->getChildByPath("MainBone/BodyBone/FaceBone/glasses")->getPosition(), Vec2(3, 12));
}

// An instance takes the instanced file's root as its base, and members written on the instance
// replace those of the root. Girl1 has its own position and scale but gets its 200 by 300 size
// from the character file, and its extra child "badge" follows the children that came with the
// instance.
TEST_F(SceneFileTest, InstancesAreInlinedWithOverridesAndChildOrder) {
    auto stage = SceneReader::createNode("scenes/stage.csb");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getName(), "Stage") << "a named root keeps its name";
    ASSERT_EQ(stage->getChildrenCount(), 4u);

    Node* girl = stage->getChildByName("Girl1");
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(girl->getPosition(), Vec2(300, 40));
    EXPECT_EQ(girl->getScaleX(), 0.5f);
    EXPECT_EQ(girl->getContentSize(), Size(200, 300)) << "members not given come from the instanced root";
    ASSERT_EQ(girl->getChildrenCount(), 2u);
    EXPECT_EQ(girl->getChildren()[0]->getName(), "MainBone") << "the instance's children first";
    EXPECT_EQ(girl->getChildren()[1]->getName(), "badge");
    auto* glasses = dynamic_cast<Sprite*>(girl->getChildByPath("MainBone/BodyBone/FaceBone/glasses"));
    ASSERT_NE(glasses, nullptr);
    EXPECT_EQ(glasses->getPictureName(), "scenes/pics/glasses_round.png");

    EXPECT_NE(stage->getChildByName("character"), nullptr) << "an unnamed instance takes its file's name";
    auto* part = dynamic_cast<Sprite*>(stage->getChildByName("Part"));
    ASSERT_NE(part, nullptr) << "the instanced root's type is built";
    EXPECT_EQ(part->getPictureName(), "scenes/pics/red.png");
    EXPECT_EQ(part->getPosition(), Vec2(1, 2));
    EXPECT_TRUE(logLines().empty());
}

// The reader drops only the instance that would close the loop, so the rest of both files is still
// built: cycle_b keeps its ordinary child b1. Compare the fan-out test below, where the whole
// request is refused.
TEST_F(SceneFileTest, InstanceCycleIsCutAndLoggedOnce) {
    auto a = SceneReader::createNode("scenes/cycle_a.csb");
    ASSERT_NE(a, nullptr);
    Node* b = a->getChildByName("cycle_b");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->getChildByName("b1"), nullptr);
    EXPECT_EQ(b->getChildrenCount(), 1u) << "the instance closing the cycle is left out";
    auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cycle"), std::string::npos);
}

TEST_F(SceneFileTest, InstanceFanOutIsRefused) {
    // Each level holds eight instances of the next: 8^6 nodes if nothing stopped it.
    std::string next;
    // The files are written from the leaf up, since each one names the file written just before
    // it. After the loop, next holds the path of fan0.csb, the top of the chain.
    for (int level = 6; level >= 0; --level) {
        std::string kids;
        // On the first pass next is still empty, so the loop does not run and fan6.csb becomes a
        // leaf. Each later file gets eight instances, which makes 1 + 8 + 64 and so on up to
        // 262144 leaves, 299593 nodes in all.
        for (int i = 0; next.size() && i < 8; ++i) kids += std::string(i ? "," : "") + "{\"instance\":\"" + next + "\"}";
        next = scratch("fan" + std::to_string(level) + ".csb",
                       "{\"root\":{\"type\":\"node\",\"children\":[" + kids + "]}}");
    }
    // Too many nodes gives no tree at all rather than a partial one, and only one line is logged
    // however many instances were met.
    EXPECT_EQ(SceneReader::createNode(next), nullptr);
    auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nodes"), std::string::npos);
}

// Each case is a file that cannot be used: absent, malformed, cut short, too big, valid JSON of
// the wrong shape, or without content. Both entry points must give null for it.
TEST_F(SceneFileTest, BadFilesGiveNullAndOneLogLine) {
    std::string whole;
    {
        // Half of a good scene file serves as the truncated case below, so the text breaks off in
        // the middle of real content.
        std::ifstream in(MARIGOLD_SOURCE_DIR "/tests/data/scenes/character.csb");
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        std::string file;
        std::vector<std::string> said;  // words the one log line must hold
    };
    // The scratch files are all written while this array is built, before the first case runs. The
    // 9 MiB name in huge.csb is well-formed JSON, so size alone is what gets it refused.
    const Case cases[] = {
        {"scenes/none.csb", {"none.csb", "not found"}},
        {"scenes/malformed.csb", {"malformed.csb", "line 5", "column"}},
        {scratch("truncated.csb", whole.substr(0, whole.size() / 2)), {"truncated.csb", "bad JSON"}},
        {scratch("huge.csb", "{\"root\":{\"type\":\"node\",\"name\":\"" + std::string(9u << 20, 'x') + "\"}}"),
         {"huge.csb", "too large"}},
        {scratch("list.csb", "[1, 2]"), {"list.csb", "not a scene file"}},
        {scratch("empty.csb", ""), {"empty.csb", "bad JSON"}},
    };
    for (const Case& c : cases) {
        trace.clear();
        EXPECT_EQ(SceneReader::createNode(c.file), nullptr) << c.file;
        // The second request for the same bad file must also fail, but without adding a line to
        // the one from createNode.
        EXPECT_EQ(SceneReader::createTimeline(c.file), nullptr) << c.file;
        auto lines = logLines();
        ASSERT_EQ(lines.size(), 1u) << c.file << ": a failed file is reported once";
        for (auto& w : c.said) EXPECT_NE(lines[0].find(w), std::string::npos) << lines[0] << " lacks " << w;
    }
}

// Three clips named Wave give one line, not two, and the range 0 to 10 of the first is the one
// played. Rest comes after the repeats and must still be read.
TEST_F(SceneFileTest, ARepeatedClipNameIsLoggedOnceAndTheFirstKept) {
    const std::string file = scratch("twice.csb", R"({"format": "marigold-scene", "version": 1,
        "root": {"type": "node"},
        "timeline": {"fps": 30, "clips": [{"name": "Wave", "start": 0, "end": 10}, {"name": "Wave", "start": 20, "end": 30},
                                          {"name": "Wave", "start": 40, "end": 50}, {"name": "Rest", "start": 5, "end": 6}]}})");
    auto tl = SceneReader::createTimeline(file);
    ASSERT_NE(tl, nullptr);
    auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'Wave' appears more than once"), std::string::npos) << lines[0];
    auto node = Node::create();
    tl->startWithTarget(node.get());
    tl->play("Wave", false);
    EXPECT_EQ(tl->startFrame(), 0);
    EXPECT_EQ(tl->endFrame(), 10);
    EXPECT_TRUE(tl->hasClip("Rest"));
}

// Numbers a file should never hold, and names that shadow each other: the loader keeps a usable
// value or the first of the names, and says so in one line per kind and file, with the first case.
TEST_F(SceneFileTest, OutOfRangeNumbersAndRepeatedNamesAreClampedWithOneLineEach) {
    // This file's root already has a child named Hat with tag 1. The last case below instances it
    // and adds another Hat with tag 2, and the lookup must find tag 1 because the instance's own
    // children come first.
    const std::string part = scratch("part.csb", R"({"root": {"type": "node", "children": [
        {"type": "node", "name": "Hat", "tag": 1}]}})");
    // The name labels the case in failure output and also names its scratch file, so it has to be
    // unique in the table and usable as a file name.
    struct Case {
        const char* name;
        std::string root;  // the root node's JSON
        const char* said;  // the one line holds this
        std::function<void(Node&)> check;
    };
    // A line quotes the first value of its kind and counts the others. Opacity 300 is quoted and
    // -4 is the "1 more"; of three children named btn, the second is reported and the third
    // counted. Values are pulled to the nearest bound one by one, so size [-3, 1e300] becomes 0 by
    // 100000 and position [5, -1e200] keeps its 5.
    const Case cases[] = {
        {"opacity", R"({"type": "node", "children": [{"type": "node", "name": "a", "opacity": 300},
                        {"type": "node", "name": "b", "opacity": -4}]})",
         "opacity 300 at 'a' is outside 0 to 255; 255 is used (and 1 more like it)",
         [](Node& n) {
             EXPECT_EQ(n.getChildByName("a")->getOpacity(), 255);
             EXPECT_EQ(n.getChildByName("b")->getOpacity(), 0);
         }},
        {"size", R"({"type": "node", "size": [-3, 1e300]})", "size -3 at the root is outside 0 to 100000",
         [](Node& n) { EXPECT_EQ(n.getContentSize(), Size(0, 100000)); }},
        {"scale", R"({"type": "node", "scale": 1e30})", "scale 1e+30 at the root is outside -10000 to 10000; 10000 is used",
         [](Node& n) { EXPECT_EQ(n.getScaleY(), 10000); }},
        {"position", R"({"type": "node", "position": [5, -1e200]})", "position -1e+200 at the root",
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(5, -1000000)); }},
        {"colour", R"({"type": "node", "color": [300, 10, -1]})", "color 300 at the root",
         [](Node& n) { EXPECT_EQ(n.getColor(), (Color3B{255, 10, 0})); }},
        {"repeated children", R"({"type": "node", "children": [{"type": "node", "name": "Panel", "children": [
                                  {"type": "node", "name": "btn", "tag": 1}, {"type": "node", "name": "btn", "tag": 2},
                                  {"type": "node", "name": "btn", "tag": 3}]}]})",
         "two children of 'Panel' are named 'btn'; lookups by name find the first (and 1 more like it)",
         [](Node& n) { EXPECT_EQ(n.getChildByPath("Panel/btn")->getTag(), 1); }},
        {"a child beside an instance's own", R"({"type": "node", "children": [{"instance": ")" + part +
                                                 R"(", "name": "Girl", "children": [{"type": "node", "name": "Hat", "tag": 2}]}]})",
         "two children of 'Girl' are named 'Hat'; lookups by name find the first",
         [](Node& n) { EXPECT_EQ(n.getChildByPath("Girl/Hat")->getTag(), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        const std::string file = scratch(std::string(c.name) + ".csb", "{\"root\": " + c.root + "}");
        auto node = SceneReader::createNode(file);
        ASSERT_NE(node, nullptr);
        c.check(*node);
        ASSERT_NE(SceneReader::createNode(file), nullptr);  // built again: nothing more to say
        auto lines = logLines();
        // The message is only built when the count is wrong, and it checks for an empty list first
        // because zero lines is one of the ways to fail.
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0] + "\n" + lines.back());
        EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
    }
}

// Four kinds of problem sit in one file: a key frame, key values, a clip start and a declared
// length that is too short. The timeline must still play with the corrected numbers.
TEST_F(SceneFileTest, TimelineNumbersOutOfRangeAreClampedWithOneLineEach) {
    const std::string file = scratch("frames.csb", R"({"root": {"type": "node", "children": [{"type": "node", "name": "a"}]},
        "timeline": {"frames": 20, "clips": [{"name": "Wave", "start": -5, "end": 30}],
          "tracks": [{"path": "a", "property": "opacity",
                      "keys": [{"frame": -3, "value": 400}, {"frame": 10, "value": 100}, {"frame": 40, "value": -1}]}]}})");
    auto tl = SceneReader::createTimeline(file);
    ASSERT_NE(tl, nullptr);
    // The lines are joined so that each message can be looked for wherever it stands; the order in
    // which the reader reports them is not tested.
    std::string all;
    for (const auto& l : logLines()) all += l + "\n";
    for (const char* said : {"frame -3 at frame -3 of the opacity track of 'a' is outside 0 to 1e+06; 0 is used",
                             "value 400 at frame -3 of the opacity track of 'a' is outside 0 to 255; 255 is used (and 1 more",
                             "start -5 at clip 'Wave'",
                             "the timeline's 'frames' 20 is before frame 40"})
        EXPECT_NE(all.find(said), std::string::npos) << said << " not in\n" << all;
    // Value -1 at frame 40 has no line of its own, because it is counted with value 400. The total
    // is therefore four, although five numbers are off.
    EXPECT_EQ(logLines().size(), 4u) << all;
    auto node = SceneReader::createNode(file);
    tl->startWithTarget(node.get());
    // The key written at frame -3 with value 400 now sits at frame 0 with 255, so the first frame
    // shows full opacity.
    tl->gotoFrameAndPause(0);
    EXPECT_EQ(node->getChildByName("a")->getOpacity(), 255);
    tl->gotoFrameAndPause(40);  // the timeline runs to its last key
    EXPECT_EQ(node->getChildByName("a")->getOpacity(), 0);
    // Only the clip's start is moved, from -5 to 0. Its end of 30 lies past the declared 20 frames
    // but inside the timeline as extended to 40, so it stays.
    tl->play("Wave", false);
    EXPECT_EQ(tl->startFrame(), 0);
    EXPECT_EQ(tl->endFrame(), 30);
}

// The scene files the build writes hold nothing the loader has to set aside.
TEST_F(SceneFileTest, TheGameSceneFilesReadWithoutALine) {
    const std::filesystem::path data = MARIGOLD_BINARY_DIR "/data";
    if (!std::filesystem::is_directory(data)) GTEST_SKIP() << "no game data in this build";
    engine().files().setResourceRoot(data.string());
    for (const char* folder : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
        engine().files().addSearchPath(folder);  // where the game looks
    size_t files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(data)) {
        if (e.path().extension() != ".csb") continue;
        // Names are made relative to the data folder because that folder was set as the resource
        // root above.
        const std::string name = std::filesystem::relative(e.path(), data).string();
        EXPECT_NE(SceneReader::createNode(name), nullptr) << name;
        // The result is not checked, since a scene file may have no timeline. The call is made for
        // the lines it logs, and the "no timeline" ones are passed over in the loop at the end.
        SceneReader::createTimeline(name);
        ++files;
    }
    // Without this, a data folder holding no scene files would pass with nothing read.
    EXPECT_GT(files, 0u);
    for (const auto& l : logLines())
        if (l.find("no timeline") == std::string::npos) ADD_FAILURE() << l;
}

// A null timeline does not mean a bad file: all_types.csb builds a node tree in other tests.
// Callers have to check the two results separately.
TEST_F(SceneFileTest, FileWithoutTimelineGivesNoTimeline) {
    EXPECT_EQ(SceneReader::createTimeline("scenes/all_types.csb"), nullptr);
    EXPECT_NE(SceneReader::createTimeline("scenes/character.csb"), nullptr);
}

// --- button widget ---------------------------------------------------------------

class ButtonTest : public SceneFileTest {
protected:
    // The button hangs below an offset holder, so a touch has to be converted from world to local
    // coordinates to hit it. The listener checks the sender on each call and stores the event
    // types in order for the tests to compare.
    void SetUp() override {
        SceneFileTest::SetUp();
        holder = addNode();
        holder->setPosition(100, 100);
        button = Button::create("scenes/pics/red.png", "scenes/pics/blue.png");
        button->setPosition(10, 10);  // box 8..12 in the holder's space, world 108..112
        button->addTouchEventListener([this](Node* sender, TouchEventType t) {
            EXPECT_EQ(sender, button.get());
            events.push_back(t);
        });
        holder->addChild(button);
    }
    // A press and release at one point with the same touch id and no move between, so a button
    // that is hit records Began and then Ended.
    void tap(Vec2 at) {
        engine().events().dispatchTouch(TouchPhase::Began, 1, at);
        engine().events().dispatchTouch(TouchPhase::Ended, 1, at);
    }

public:
    // These are public because the cases in IgnoresTouchesWhenOff reach them through a ButtonTest
    // reference, which protected access from the derived test class would not allow.
    NodePtr holder;
    std::shared_ptr<Button> button;
    std::vector<TouchEventType> events;
};

TEST_F(ButtonTest, TouchesOnItReachTheListenerWithThePressedPictureWhileHeld) {
    auto& d = engine().events();
    // World (110, 111) is (10, 11) in the holder's space, inside the box of 8 to 12.
    d.dispatchTouch(TouchPhase::Began, 1, {110, 111});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getPictureName(), "scenes/pics/blue.png");
    // The two pictures differ in size, and swapping them must not shift the button.
    EXPECT_EQ(button->getPosition(), Vec2(10, 10));
    // The touch has left the box, but the button claimed it at Began and keeps receiving it until
    // it ends. The release outside still arrives as Ended and restores the normal picture.
    d.dispatchTouch(TouchPhase::Moved, 1, {300, 300});
    d.dispatchTouch(TouchPhase::Ended, 1, {300, 300});
    EXPECT_EQ(events, (std::vector{TouchEventType::Began, TouchEventType::Moved, TouchEventType::Ended}));
    EXPECT_EQ(button->getPictureName(), "scenes/pics/red.png");
    EXPECT_FALSE(button->isHighlighted());

    events.clear();
    tap({120, 120});
    EXPECT_TRUE(events.empty()) << "outside its box";
}

// The second tap, away from the button, proves that the lower listener is really registered;
// without it, a count of zero on the first tap would show nothing.
TEST_F(ButtonTest, SwallowsTheTouchItClaims) {
    auto under = EventListenerTouchOneByOne::create();
    int reached = 0;
    under->onTouchBegan = [&](Touch*, Event*) { return ++reached, true; };
    engine().events().addEventListenerWithFixedPriority(under, 1);
    tap({110, 110});
    EXPECT_EQ(reached, 0);
    tap({200, 200});
    EXPECT_EQ(reached, 1);
}

// Each switch alone must silence the button, including a hidden parent while the button itself is
// still visible.
TEST_F(ButtonTest, IgnoresTouchesWhenOff) {
    struct Case {
        const char* what;
        std::function<void(ButtonTest&)> turnOff;
    };
    const Case cases[] = {
        {"disabled", [](ButtonTest& t) { t.button->setEnabled(false); }},
        {"touch disabled", [](ButtonTest& t) { t.button->setTouchEnabled(false); }},
        {"hidden", [](ButtonTest& t) { t.button->setVisible(false); }},
        {"parent hidden", [](ButtonTest& t) { t.holder->setVisible(false); }},
    };
    for (const Case& c : cases) {
        // Everything is turned back on before each case, so a case cannot pass because of a switch
        // left off by the one before.
        button->setEnabled(true);
        button->setTouchEnabled(true);
        button->setVisible(true);
        holder->setVisible(true);
        events.clear();
        c.turnOff(*this);
        tap({110, 110});
        EXPECT_TRUE(events.empty()) << c.what;
    }
}

// The fixture's own pointer keeps the button alive between the two parents. Under the new parent
// its box is 8 to 12 in world space, so the tap moves from (110, 110) to (10, 10).
TEST_F(ButtonTest, ListensAgainAfterBeingMovedToAnotherParent) {
    button->removeFromParent();
    auto other = addNode();
    other->addChild(button);
    tap({10, 10});
    EXPECT_EQ(events, (std::vector{TouchEventType::Began, TouchEventType::Ended}));
}

TEST_F(ButtonTest, LoadedButtonReportsTouches) {
    auto root = SceneReader::createNode("scenes/all_types.csb");
    ASSERT_NE(root, nullptr);
    // The file has Panel hidden, and a button under a hidden parent ignores touches, so it is
    // shown first.
    root->getChildByName("Panel")->setVisible(true);
    // The tree is added to the running scene because a tree that was only loaded is not yet part
    // of what the dispatcher serves.
    addNode(root);
    auto* b = dynamic_cast<Button*>(root->getChildByPath("Panel/button0"));
    ASSERT_NE(b, nullptr);
    int began = 0;
    // The comparison adds 1 for Began and 0 for other types, so the Ended of the same tap does not
    // count.
    b->addTouchEventListener([&](Node*, TouchEventType t) { began += t == TouchEventType::Began; });
    tap({107, 57});  // Panel at (100, 50), button at (5, 5) with anchor 0, 4×4
    EXPECT_EQ(began, 1);
}

}  // namespace
}  // namespace mg
