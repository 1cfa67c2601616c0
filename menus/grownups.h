// GrownupsScene: the grown-ups' corner behind the parental gate — music and effects volume, the voice
// language, play time, tap to carry, calm mode, the album's photo count with "delete all", starting
// again from the first level and the about page. The back key and the back button return to the
// screen it was opened from (the main menu or the album).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/load_ad.h"
#include "promotion/exit_dialog.h"

namespace mg {

class Sprite;

class GrownupsScene : public loadAd {
public:
    static std::shared_ptr<Scene> createScene();
    static std::shared_ptr<GrownupsScene> create();  // null when the build fails
    bool init() override;
    void onEnter() override;

    // The gate, then the corner: what the main menu's padlock (and the album's button) do. Lays the
    // gate over `screen`; a right answer switches to the corner. False when no gate could be shown.
    // `beforeLeaving` runs just before the switch (the screen's own leaving chores).
    static bool openThroughGate(Node* screen, std::function<void()> beforeLeaving = {});

    // One row of segments, one of which is chosen (highlighted).
    struct Choice {
        std::string name;                  // node name of the row: "music", "effects", ...
        std::string kind;                  // picture set: "volume", "playtime", "switch", "language"
        Node* row = nullptr;
        std::vector<Sprite*> segments;     // named "0", "1", ...
        std::vector<std::string> pictures; // each segment's picture, without "on" and ".png"
        int chosen = -1;
        std::function<void(int)> apply;    // what choosing segment i does
    };

    bool onTouchBegan(Vec2 world);
    // Picks segment `i` of the row named `name` (what a tap does); false when there is none.
    bool choose(const std::string& name, int i);
    // Buttons by name ("back", "deleteAll", "restart", "about", and "yes", "no", "close" on the
    // question and about panels); false when the name does nothing now.
    bool press(const std::string& name);
    const Choice* choice(const std::string& name) const;
    // The screen the corner goes back to.
    const std::string& returnScreen() const { return returnTo_; }
    bool isAsking() const { return ask_ != nullptr; }
    bool isShowingAbout() const { return about_ != nullptr; }

    static constexpr float kLabelX = 34;       // rows' labels start here
    static constexpr float kSegmentsX = 232;   // and their segments from here ...
    static constexpr float kSegmentsWidth = 710;  // ... over this width

private:
    void addRow(const std::string& name, const std::string& kind, int count, float y, int chosen,
                std::function<void(int)> apply, const std::vector<std::string>& pictures = {});
    void showChosen(Choice& c, int i);
    void showPhotoCount();
    void showMinutesLeft();
    void ask(const std::string& question, std::function<void()> onYes);
    void closeAsk();
    void showAbout();
    void closeAbout();
    void goBack();

    std::string returnTo_ = "MainMenu";
    std::vector<Choice> choices_;
    Node* back_ = nullptr;
    Node* deleteAll_ = nullptr;
    Node* restart_ = nullptr;
    Node* aboutButton_ = nullptr;
    float photosY_ = 0;
    float playTimeY_ = 0;
    Node* minutesLeft_ = nullptr;          // "minutesLeft": today's play time left, when a limit is set
    Node* photoCount_ = nullptr;           // "photoCount": the figures of the album's count
    Node* ask_ = nullptr;                  // "ask": the yes/no question while it is up
    std::function<void()> onYes_;
    Node* about_ = nullptr;                // "aboutPage" while it is up
    bool leaving_ = false;
    BackKeyListener backKey_;
};

// The figures and letters of `text` side by side from the corner's glyph pictures, left edge at x = 0,
// centred on y = 0; a space leaves a gap, characters it has no picture for are skipped.
std::shared_ptr<Node> grownupsText(const std::string& text);
// The host of a server address ("http://example.org:8080/x" gives "example.org:8080"), lower case.
std::string serverHost(const std::string& address);

}  // namespace mg
