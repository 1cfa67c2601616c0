// exitMenu: the back-key exit overlay every scene adds when it enters the stage — "no" closes the
// dialog, "yes" ends the application, and with the promotion pictures a rate-us control and two
// promoted apps open store pages.
#pragma once
#include <memory>

#include "engine/input/event_dispatcher.h"
#include "engine/scene/menu.h"
#include "engine/services/http/http_client.h"
#include "framework/load_ad.h"
#include "promotion/exit_dialog.h"

namespace mg {

class exitMenu : public loadAd {
public:
    // Builds the exit overlay for a scene; `menu` may be null. The caller adds the returned node.
    static std::shared_ptr<exitMenu> createExitMenu(Menu* menu, Layer* layer);
    ~exitMenu() override;

    bool isReady() const { return !notReady_; }
    bool isDialogShown() const { return dialogShown_; }
    const ExitDialog& dialog() const { return dialog_; }

    // Back key (escape/back or backspace released): shows or hides the dialog when ready.
    void onBackKey();
    void showDialog();
    void hideDialog();

private:
    bool build(Menu* menu, Layer* layer);
    void loadDefault();
    void loadWithPromotions();
    void onExitRulesAnswer(const HttpResponse* response);
    bool onTouchBegan(Touch* touch, Event* event);
    void registerKeyboard();
    void openStore(const std::string& id);

    Menu* menu_ = nullptr;    // not owned; may be null
    Layer* owner_ = nullptr;  // not owned; the scene layer the overlay fits beside the banner
    bool isOnMain_ = false;
    bool isOnLoading_ = false;
    bool exitImageOnDisk_ = false;
    bool notReady_ = true;
    bool dialogShown_ = false;
    ExitDialog dialog_;
    std::shared_ptr<EventListenerTouchOneByOne> touchListener_;
    BackKeyListener backKey_;
};

}  // namespace mg
