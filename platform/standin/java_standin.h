// Stand-in for the app's Java side off Android: receives the game's bridge messages and, in the
// simulated mode, answers them as an ad-supported app would; also the way links leave the game. Used by both hosts.
#pragma once
#include <functional>
#include <memory>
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
        bool noAds = false;              // no banner is ever reported; interstitials close at once
        std::string albumFolder;         // where "savePhoto" stores pictures (simulated mode); made when missing
        int bannerHeightPixels = 0;      // device pixels; 0: a tenth of the window height
        double bannerDelay = 0.5;        // seconds of game time before the banner height is reported
        double interstitialSeconds = 3;  // seconds of game time the house-ad card stays up
        bool parentalGate = false;       // links wait for a grown-up's answer (desktop); otherwise recorded
        // Opens a link that passed the gate (desktop: the system opener). Empty: links are only recorded.
        std::function<void(const std::string& url)> linkOpener;
    };

    static void install(Mode mode);
    static void install(const Options& options);
    static void uninstall();
    static JavaStandIn* current();

    const Options& options() const { return options_; }

    // Desktop drawing and clicks.
    bool bannerVisible() const { return bannerVisible_; }
    bool interstitialShowing() const { return interstitialShowing_; }
    // Height last reported to the game, in device pixels of the window size at that moment.
    int bannerHeightPixels() const { return bannerHeight_; }
    // The reported height as a share of the window height it was measured on (0 when none).
    float bannerFraction() const { return bannerFraction_; }
    // 0..1 of the card's time used up (drawing a countdown); 0 when no card is up.
    virtual float interstitialProgress() const { return 0; }
    // A click on the interstitial card closes it.
    void clickInterstitial();

    // Links leaving the game (hosts call this from Platform::openURL). Only market:, http: and https:
    // links are taken; with the gate on, the link waits for answerGate, otherwise it is opened by the
    // opener, or only recorded when there is none. Trace "link" {url, action}.
    void openLink(const std::string& url);
    // The link waiting for the parental gate; empty when none.
    const std::string& pendingLink() const { return pendingLink_; }
    // The grown-up's answer: passed opens the waiting link, otherwise it is dropped.
    void answerGate(bool passed);

    virtual ~JavaStandIn();

protected:
    explicit JavaStandIn(const Options& options) : options_(options) {}
    Options options_;
    bool bannerVisible_ = false;
    bool interstitialShowing_ = false;
    int bannerHeight_ = 0;
    float bannerFraction_ = 0;
    std::string pendingLink_;
    virtual void closeInterstitial() {}
};

// True for the link schemes the game uses (market:, http:, https:; case-insensitive).
bool isAllowedLinkScheme(const std::string& url);

}  // namespace mg
