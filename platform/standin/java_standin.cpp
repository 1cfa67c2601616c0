// Silent stand-in; the simulated behaviour lives in simulated_standin.cpp.
#include "platform/standin/java_standin.h"

#include <memory>

#include "engine/services/bridge/bridge.h"

namespace mg {
namespace {

class SilentTransport : public BridgeTransport {
public:
    void deliverToJava(const std::string&) override {}
};

class SilentStandIn : public JavaStandIn {
public:
    SilentStandIn() { Bridge::instance().setTransport(&transport_); }
    ~SilentStandIn() override { Bridge::instance().setTransport(nullptr); }

private:
    SilentTransport transport_;
};

std::unique_ptr<JavaStandIn>& slot() {
    static std::unique_ptr<JavaStandIn> instance;
    return instance;
}

}  // namespace

std::unique_ptr<JavaStandIn> makeSimulatedStandIn(const JavaStandIn::Options& options);

JavaStandIn::~JavaStandIn() = default;

void JavaStandIn::install(Mode mode) {
    Options o;
    o.mode = mode;
    install(o);
}

void JavaStandIn::install(const Options& options) {
    slot().reset();
    if (options.mode == Mode::Simulated) slot() = makeSimulatedStandIn(options);
    if (!slot()) slot() = std::make_unique<SilentStandIn>();
}

void JavaStandIn::uninstall() { slot().reset(); }

JavaStandIn* JavaStandIn::current() { return slot().get(); }

void JavaStandIn::clickInterstitial() {
    if (interstitialShowing_) closeInterstitial();
}

}  // namespace mg
