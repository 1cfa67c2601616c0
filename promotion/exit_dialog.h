// ExitDialog: the yes/no exit dialog that exitMenu and mainAd share — plain ("exitMenu.csb") or with
// a rate-us control and two promoted apps ("exitMenuLand.csb") cut from the exit picture's sheet.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/input/event_dispatcher.h"
#include "engine/scene/sprite.h"
#include "engine/timeline/timeline.h"
#include "promotion/rule_files.h"

namespace mg {

// The back key for an overlay: a keyboard listener at a fixed priority (so it hears the key
// wherever the overlay sits), calling back only while its owner lives; removed with this object.
class BackKeyListener {
public:
    BackKeyListener() = default;
    BackKeyListener(const BackKeyListener&) = delete;
    BackKeyListener& operator=(const BackKeyListener&) = delete;
    ~BackKeyListener();
    // Starts listening (once; later calls do nothing).
    void listen(Node* owner, std::function<void()> onBack);
    bool listening() const { return listener_ != nullptr; }

private:
    std::shared_ptr<EventListenerKeyboard> listener_;
};

struct ExitDialog {
    Node* root = nullptr;       // the loaded scene file, child of the overlay (global z 20)
    Timeline* timeline = nullptr;  // runs on root; clips "exitIn" and "exitOut"
    Node* text = nullptr;       // "text": the controls' parent; touches are tested in its space
    Node* yes = nullptr;
    Node* no = nullptr;
    Node* rateus = nullptr;     // with promotions only
    std::array<Sprite*, 2> exitAds{};  // "exitAd_0", "exitAd_1"; with promotions only
    std::array<std::string, 4> ids;    // store ids of the exit rule file
    int row = 0;                       // drawn at each opening: 0 = top cells, 1 = bottom cells
    bool withPromotions = false;

    static constexpr const char* kPlainFile = "exitMenu.csb";
    static constexpr const char* kPromotionFile = "exitMenuLand.csb";
    static constexpr const char* kRateUsId = "com.Brindlewox.MarigoldParade";
    static constexpr float kCell = 200;  // exit picture cell size, pixels
    static constexpr double kAnswerWait = 5.0;  // seconds to wait for the exit rule answer before
                                                // building the plain dialog instead

    // Loads the plain dialog onto `overlay`: at (480, 320), anchor (0.5, 0.5), global z 20, timeline
    // paused at frame 0, "text/Sprite_1" moved up by 80 points. Replaces any dialog built before.
    void buildPlain(Node* overlay);
    // Loads the dialog with promotions; the exit ads show the picture at `imagePath` (cells by row).
    // False, with nothing left on the overlay, when the file or the picture cannot be loaded.
    bool buildWithPromotions(Node* overlay, const std::string& imagePath, const ExitRules& rules);
    // Forgets the nodes (the overlay still owns them) and the row.
    void clear();
    // Draws the row at random and shows its two cells in the exit ads (promotions only).
    void drawRow();
    // Shows the cells of `r` (0 or 1) in the exit ads.
    void setRow(int r);
    // Store id of exit ad `which` (0 or 1) for the drawn row.
    const std::string& idFor(int which) const { return ids[static_cast<size_t>(which + 2 * row)]; }
    void play(const std::string& clip);
    // Whether `control` (a child of "text") contains `pointInText`.
    static bool hits(const Node* control, Vec2 pointInText);
};

}  // namespace mg
