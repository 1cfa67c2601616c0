// GamePlaySceneSpa: level 7 — a spa visit in two stages, ten tools in a fixed chain (rubbed on or
// off the face, or tapped to work through a clip), ending with the level-up popup. Depends on
// MiniGameScene and the level kit.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "minigames/mini_game_scene.h"

namespace mg {

class GamePlaySceneSpa : public MiniGameScene {
public:
    // The tools in the order they are enabled; the first six are stage one ("btn" + 0–5 of the
    // scene), the last four stage two ("spabtn" + 0–3 of the panel).
    enum Tool { Mask, Shower, Towel, Cream, Steam, Plucker, Pimple, EarCleaner, HairGel, Dryer, kToolCount };

    GamePlaySceneSpa();
    static std::shared_ptr<Scene> createScene() { return createSceneOf<GamePlaySceneSpa>(); }
    static std::shared_ptr<GamePlaySceneSpa> create(PhysicsWorld* world) {
        return createLayer<GamePlaySceneSpa>(world);
    }

    bool toolEnabled(Tool t) const;
    bool toolDragging(Tool t) const;
    // Counted rub moves of a rub tool since its last completion (0 for tap tools).
    int rubCount(Tool t) const;
    // The tool's node, or null.
    Node* tool(Tool t) const { return tools_[t]; }
    // The idle expression a sister (0 or 1) shows, "" before the first.
    std::string expression(int sister) const {
        const auto& face = sisters_.faces[static_cast<size_t>(sister)];
        return face ? face->currentClip() : "";
    }
    // The clip the tool's timeline is playing, "" when it rests.
    std::string toolClip(Tool t) const;

protected:
    bool build() override;
    void opening() override;

private:
    // Stage one's timeline is the scene's, stage two's the panel's.
    const std::shared_ptr<Timeline>& timelineOf(Tool t) const;
    // Stops the tool's timeline on the frame it rests on while the tool works.
    void rest(Tool t);
    void hintClip(Tool t);
    // The tool's hint clip, looped, and the tool enabled: the last step of every sequence.
    void ready(Tool t);
    void burst();
    // Plays the tool's clip once and starts its sequence.
    void tapped(Tool t);
    // The sequence after a rub tool's completion.
    void rubbed(Tool t);
    void idleCycle();
    void fadeNode(Node* n, double seconds, bool in);

    std::shared_ptr<Timeline> scene_, back_, panel_;
    Sisters sisters_;
    std::array<Node*, kToolCount> tools_{};
    std::array<int, kToolCount> restFrames_{};
    Node* panelNode_ = nullptr;
    Node* mask0_ = nullptr;
    Node* mask1_ = nullptr;
    std::array<Node*, 2> extraHairs_{};
    std::array<Node*, 2> stars_{};
    std::array<Node*, 3> pimples_{};
    Node* hairGel_ = nullptr;
    Node* dust_ = nullptr;

    // Pieces, in the order touches are checked; a tool is either a rub or a tap.
    std::array<RubTarget, kToolCount> rubs_{};
    std::array<TapTarget, kToolCount> taps_{};
    std::array<bool, kToolCount> isRub_{};
};

}  // namespace mg
