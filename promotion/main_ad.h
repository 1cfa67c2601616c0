// mainAd: the main menu's promotion overlay — an ad panel for one promoted app, a strip cycling
// through four new apps, the privacy button with its modal, and the exit dialog for the main menu.
// Its touch handler never claims a touch, so the menu beneath gets every touch too.
#pragma once
#include <functional>
#include <memory>

#include "engine/input/event_dispatcher.h"
#include "engine/scene/menu.h"
#include "engine/services/http/http_client.h"
#include "framework/load_ad.h"
#include "promotion/exit_dialog.h"

namespace mg {

class mainAd : public loadAd {
public:
    // Builds the main-menu overlay; `menu` may be null (the main menu passes null).
    static std::shared_ptr<mainAd> createmainAd(Menu* menu, Layer* layer);
    ~mainAd() override;
    // Starts the strip's cycle: a new cell every 0.7 s, for ever.
    void animateNewApps();

    // Back key (escape/back or backspace released).
    void onBackKey();

    bool isTouchBlocked() const { return touchBlocked_; }
    bool isExitDialogShown() const { return exitShown_; }
    bool isPolicyShown() const { return policyShown_; }
    int stripCell() const { return cellIndex_; }
    const ExitDialog& dialog() const { return dialog_; }
    Timeline* popupTimeline() const { return timeline_; }

    static constexpr float kStripCell = 150;  // strip picture cell size, pixels
    static constexpr double kStripPeriod = 0.7;   // seconds per strip cell
    static constexpr double kTouchBlock = 4.0;    // seconds touches are blocked after building

private:
    bool build(Menu* menu, Layer* layer);
    void loadDefault2();
    void onPopupAnswer(const HttpResponse* response);
    void onExitRulesAnswer(const HttpResponse* response);
    bool onTouchBegan(Touch* touch, Event* event);
    // A control of the overlay: whether a touch (world point) is its, and what it does then.
    struct Control {
        std::function<bool(const mainAd&, Vec2)> hit;
        void (*press)(mainAd&, Vec2);
    };
    static const Control kControls[];
    bool adUp() const;              // the ad panel is in (fully opaque)
    bool policyOpen() const;
    bool onAdCross(Vec2 world) const;
    bool onAd(Vec2 world) const;
    bool onStrip(Vec2 world) const;
    bool onPrivacyButton(Vec2 world) const;
    bool onPolicyClose(Vec2 world) const;
    bool onPolicyLink(Vec2 world) const;
    void openStripApp();
    void openPolicy();
    void closePolicy();
    void openPolicyLink();
    // Touches and the menu come back after `seconds`; `adGone` also clears "isAdShowing".
    void reopenAfter(double seconds, bool adGone);
    void exitDialogTouch(Vec2 world);
    void closeExitDialog();
    void registerKeyboard();
    // The ad panel slides out; 0.5 s later touches and the menu come back (after `whenGone`).
    void closeAdPanel(std::function<void()> whenGone = {});
    void enableMenu();
    void disableMenu();
    void openStore(const std::string& id);
    void setStripCell(int index);
    void play(const std::string& clip);

    Menu* menu_ = nullptr;    // not owned; may be null
    Layer* owner_ = nullptr;  // not owned
    Node* popup_ = nullptr;   // "mainAd.csb"
    Timeline* timeline_ = nullptr;
    Sprite* ad_ = nullptr;        // "ad": the ad panel
    Node* adCross_ = nullptr;     // "ad/cross"
    Sprite* newImg_ = nullptr;    // "newImg": the new-apps strip
    Node* newAppImages_ = nullptr;  // "newImg/newAppImages"
    Node* privacyBtn_ = nullptr;
    Node* modal_ = nullptr;
    Node* modalCross_ = nullptr;  // "modal/cross"
    Node* link_ = nullptr;        // "modal/link"
    Node* btnOk_ = nullptr;       // "modal/btnOk"
    ExitDialog dialog_;

    bool isOnMain_ = false;
    bool exitImageOnDisk_ = false;
    bool adImageOnDisk_ = false;
    bool stripOnDisk_ = false;
    MainRules rules_;
    int cellIndex_ = 0;

    bool exitShown_ = false;
    bool firstBack_ = true;
    bool switch0_ = false;
    bool switch1_ = true;
    bool policyShown_ = true;
    bool policyClosedByBack_ = false;
    bool touchBlocked_ = true;
    bool keyboardRegistered_ = false;
    std::shared_ptr<EventListenerTouchOneByOne> touchListener_;
    BackKeyListener backKey_;
};

}  // namespace mg
