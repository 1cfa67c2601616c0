// loadAd: the third base layer and direct base of every screen — the interstitial-ad loading overlay
// with its filling bar, and the Java side's interstitial replies.
#pragma once
#include "engine/scene/menu.h"
#include "engine/scene/progress_bar.h"
#include "framework/animations.h"
#include "framework/message_bridge.h"
#include "framework/music.h"

namespace mg {

class loadAd : public Animations, public Music {
public:
    loadAd();
    ~loadAd() override;

    void loadInterAd(Layer* host, Menu* menu);
    void showImage();
    void returnFromAD(Node* node, const ValueMap& params);
    void onCloseReturn(Node* node, const ValueMap& params);

protected:
    Layer* hostLayer = nullptr;        // not owned
    Menu* adMenu = nullptr;            // not owned; disabled while the overlay shows
    Sprite* overlay = nullptr;         // "Adloading/bg.png", named "Adloading"
    Sprite* strip = nullptr;           // "Adloading/strip.png"
    Vec2 barPosition;
    ProgressBar* progressBar = nullptr;  // "Adloading/bar.png", named "AdloadingBar"
    bool interstitialAsked = false;      // the overlay's interstitial has been asked to show

private:
    // The parts of showImage: the old overlay goes, the new one and its bar are built, and the
    // chain that fills the bar, asks for the interstitial and closes the overlay starts.
    void dropOverlay();
    void buildOverlay();
    void buildBar();
    void runOverlayChain();
    // A reply handler that reaches this object (or the target, once this one is gone).
    ReplyHandler replyTo(void (loadAd::*method)(Node*, const ValueMap&));
};

}  // namespace mg
