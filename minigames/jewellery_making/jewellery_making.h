// GamePlaySceneJewleryMaking: level 5 — three stations in one scene: the necklace (draw, drill, polish,
// chain, style, colours, glue, big stone), the earrings (three rounds on a paged grid) and the
// bracelet (a chain design, five stones dragged into five slots), then the level-up popup. Each
// station is its own object; the scene builds them in order and each opens the next when it is done.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "minigames/mini_game_scene.h"

namespace mg {

class GamePlaySceneJewleryMaking : public MiniGameScene {
public:
    GamePlaySceneJewleryMaking();
    static std::shared_ptr<Scene> createScene() { return createSceneOf<GamePlaySceneJewleryMaking>(); }
    static std::shared_ptr<GamePlaySceneJewleryMaking> create(PhysicsWorld* world) {
        return createLayer<GamePlaySceneJewleryMaking>(world);
    }

    static constexpr const char* kSceneFile = "JewlaryMaking.csb";
    static constexpr int kTools = 6;
    static constexpr int kChoices = 6;          // styles, colours, designs: three a page
    static constexpr int kEarringCategories = 3;
    static constexpr int kStones = 5;

    // What the player has made so far (for tests and the walk).
    bool toolEnabled(int i) const { return necklace_.toolEnabled(i); }
    int chosenStyle() const { return necklace_.style; }          // 0–5
    int chosenColour() const { return necklace_.colour; }        // 1–6, 0 = none yet
    int chosenDesign() const { return bracelet_.design; }        // 1–6, 0 = none yet
    int earringRounds() const { return earrings_.rounds; }       // 0–3
    int placedStones() const { return bracelet_.placed + 1; }    // 0–5
    bool stoneEnabled(int t) const { return bracelet_.stoneEnabled(t); }

protected:
    bool build() override;
    void opening() override;
    void touchBegan(Vec2 point) override;

private:
    using J = GamePlaySceneJewleryMaking;

    // A page of three of six buttons (styles, colours, designs), its two arrows and its done button.
    struct PagedChoice {
        TapTarget done;                         // checked first; only where the grid has one
        std::array<TapTarget, 2> arrows;        // "girdbtn1" shows buttons 3–5, "girdbtn2" 0–2
        std::array<TapTarget, kChoices> buttons;
        // Binds the grid's children and adds done (when `doneNode` is given), the arrows and the buttons
        // as pieces, in that order; `choose` gets the button's number, `finished` runs on done.
        void bind(J& scene, const std::string& grid, const std::string& button, Node* doneNode,
                  std::function<void(int)> choose, std::function<void()> finished = {});
        void showPage(int page);                // shows and enables that page's three, hides the others
        void enable(bool on);                   // page 0's buttons, both arrows and done, or all off
    };

    // The necklace: tools 0–5 in turn, the style and colour grids, the big stone.
    class Necklace {
    public:
        explicit Necklace(J& owner) : scene(owner) {}
        void build();
        void start() { nextTool(0, nullptr); }
        bool toolEnabled(int i) const;
        int style = 0, colour = 0;

    private:
        void setUpRub(RubTarget& rub, int i);   // pick-up, hint hand and rest frame of tools 0 and 2
        void nextTool(int i, const char* voice);    // plays its attention clip and enables it
        void startTool(int i);                  // the tool's rest frame
        void toolReleased(RubTarget& tool, int i, float restScale);
        void outlineDrawn();
        void drill();
        void pendantPolished();
        void showChain();
        void openStyles();
        void chooseStyle(int j);
        void chooseColour(int k);
        void coloursDone();
        void glue();
        void setBigStone();

        J& scene;
        std::shared_ptr<Timeline> timeline_;
        std::array<Node*, kTools> toolNodes_{};
        std::array<int, kTools> toolFrames_{};
        std::array<Node*, 4> items_{};
        RubTarget outline_, polish_;                        // tools 0 and 2
        TapTarget drill_, chain_, styleTool_, glueTool_;    // tools 1, 3, 4, 5
        const std::array<Piece*, kTools> tools_{&outline_, &drill_, &polish_, &chain_, &styleTool_, &glueTool_};
        PagedChoice styles_, colours_;
        TapTarget bigStone_;
        std::array<Sprite*, 2> movingStones_{}, setStones_{};
    };

    // The earrings: three rounds on the scene's paged grid, each pick dressing both earrings.
    class Earrings {
    public:
        explicit Earrings(J& owner) : scene(owner) {}
        void build();
        void open();
        // A touch no piece stopped: an item of the open grid is picked (point in layer space).
        void touch(Vec2 point);
        int rounds = 0;

    private:
        void openCategory(int i);
        void done();
        void pick(int index, Vec2 point);

        J& scene;
        std::shared_ptr<Timeline> timeline_;
        std::array<TapTarget, kEarringCategories> categories_;
        TapTarget done_;
        Node* doneButton_ = nullptr;
        std::array<Sprite*, kEarringCategories> targets_{}, seconds_{};
    };

    // The bracelet: a chain design, then five stones dragged into five slots; the fifth ends the level.
    class Bracelet {
    public:
        explicit Bracelet(J& owner) : scene(owner) {}
        void build();
        void open();
        bool stoneEnabled(int t) const { return stones_[static_cast<size_t>(t)].enabled; }
        int design = 0;
        int placed = -1;

    private:
        void openDesigns();
        void chooseDesign(int j);
        void designsDone();
        void openStones();
        void placeStone(int t, int slot);
        void enableStones(bool on);
        void showHand(bool on);

        J& scene;
        std::shared_ptr<Timeline> timeline_, handTimeline_;
        Node* hand_ = nullptr;
        std::array<TapTarget, 2> mainButtons_;
        PagedChoice designs_;
        Sprite* flyingChain_ = nullptr;
        Sprite* chainOnStand_ = nullptr;
        std::array<DragTarget, kStones> stones_;
        std::array<Sprite*, kStones> slotStones_{};
        std::array<int, 2> frames_{};
    };

    Node* child(const std::string& path);
    // A chosen colour or design flies in with `clip`; `land` sets it in place 0.6666 s later.
    void applyChoice(const std::shared_ptr<Timeline>& timeline, const char* clip, std::function<void()> land);

    std::shared_ptr<Timeline> sceneTimeline_;
    Necklace necklace_{*this};
    Earrings earrings_{*this};
    Bracelet bracelet_{*this};
};

}  // namespace mg
