// Stand-in for the app's Java side off Android: receives the game's bridge messages and, in the
// simulated mode, answers them as an ad-supported app would. Used by both hosts.
#pragma once
#include <string>

namespace mg {

class JavaStandIn {
public:
    enum class Mode {
        Silent,     // records (the trace shows "send") and answers nothing
        Simulated,  // banner heights, interstitial card, photo album, links
    };
    struct Options {
        Mode mode = Mode::Silent;
        bool noAds = false;         // no banner is ever reported; interstitials close at once
        std::string albumFolder;    // where "savePhoto" stores pictures (simulated mode)
        int bannerHeightPixels = 0; // 0: a tenth of the window height
    };

    static void install(Mode mode);
    static void install(const Options& options);
    static void uninstall();
    static JavaStandIn* current();

    // Desktop drawing and clicks.
    bool bannerVisible() const { return bannerVisible_; }
    bool interstitialShowing() const { return interstitialShowing_; }
    int bannerHeightPixels() const { return bannerHeight_; }
    // A click on the interstitial card closes it.
    void clickInterstitial();

    virtual ~JavaStandIn();

protected:
    JavaStandIn() = default;
    bool bannerVisible_ = false;
    bool interstitialShowing_ = false;
    int bannerHeight_ = 0;
    virtual void closeInterstitial() {}
};

}  // namespace mg
