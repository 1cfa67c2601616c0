// Silent stand-in and the link handling both modes share; the simulated behaviour lives in
// simulated_standin.cpp.
#include "platform/standin/java_standin.h"

#include <cctype>
#include <memory>

#include "engine/services/bridge/bridge.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace mg {
namespace {

class SilentTransport : public BridgeTransport {
public:
    void deliverToJava(const std::string&) override {}
};

class SilentStandIn : public JavaStandIn {
public:
    explicit SilentStandIn(const Options& o) : JavaStandIn(o) { engine().bridge().setTransport(&transport_); }
    // Runs before transport_ is destroyed, so the bridge never keeps a pointer to a dead member.
    ~SilentStandIn() override { engine().bridge().setTransport(nullptr); }

private:
    SilentTransport transport_;
};

// Empty until the first install and again after uninstall, so current() can return null.
std::unique_ptr<JavaStandIn>& slot() {
    static std::unique_ptr<JavaStandIn> instance;
    return instance;
}

void traceLink(const std::string& url, const char* action) {
    engine().trace().emit("link", {{"url", url}, {"action", std::string(action)}});
}

}  // namespace

std::unique_ptr<JavaStandIn> makeSimulatedStandIn(const JavaStandIn::Options& options);

bool isAllowedLinkScheme(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme;
    // The cast to unsigned char matters: tolower is undefined for negative char values.
    for (size_t i = 0; i < colon; ++i) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    if (scheme != "market" && scheme != "http" && scheme != "https") return false;
    // Control characters never belong in a link and could confuse the opener's argument parsing.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    // Something must follow the scheme.
    return url.size() > colon + 1;
}

JavaStandIn::~JavaStandIn() = default;

void JavaStandIn::install(Mode mode) {
    Options o;
    o.mode = mode;
    install(o);
}

void JavaStandIn::install(const Options& options) {
    slot().reset();
    if (options.mode == Mode::Simulated) slot() = makeSimulatedStandIn(options);
    if (!slot()) slot() = std::make_unique<SilentStandIn>(options);
}

void JavaStandIn::uninstall() { slot().reset(); }

JavaStandIn* JavaStandIn::current() { return slot().get(); }

void JavaStandIn::clickInterstitial() {
    if (interstitialShowing_) closeInterstitial();
}

void JavaStandIn::openLink(const std::string& url) {
    if (!isAllowedLinkScheme(url)) {
        warn("link refused (only market:, http: and https: links leave the game): " + url);
        traceLink(url, "refused");
        return;
    }
    // In silent mode the gate setting is ignored and the link goes straight on to the opener
    // check.
    if (options_.mode == Mode::Simulated && options_.parentalGate) {
        // A newer request replaces one still waiting: the gate answers for the last tap.
        pendingLink_ = url;
        traceLink(url, "gate");
        return;
    }
    if (!options_.linkOpener) {
        traceLink(url, "recorded");
        return;
    }
    traceLink(url, "opened");
    options_.linkOpener(url);
}

void JavaStandIn::answerGate(bool passed) {
    if (pendingLink_.empty()) return;
    std::string url = std::move(pendingLink_);
    // A moved-from string has unspecified contents; clearing it makes a second answer return
    // early.
    pendingLink_.clear();
    if (!passed) {
        traceLink(url, "declined");
        return;
    }
    if (!options_.linkOpener) {
        traceLink(url, "recorded");
        return;
    }
    traceLink(url, "opened");
    options_.linkOpener(url);
}

}  // namespace mg
