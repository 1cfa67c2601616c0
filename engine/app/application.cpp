// The application singleton and host services.
#include "engine/app/application.h"

#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace mg {
namespace {
Application* gApplication = nullptr;
Platform* gPlatform = nullptr;
}  // namespace

Application::Application() { gApplication = this; }
Application::~Application() {
    // An Application made later takes over the pointer, so destroying an earlier one must leave it
    // alone.
    if (gApplication == this) gApplication = nullptr;
}
Application* Application::getInstance() { return gApplication; }

// Only the pointer is kept and nothing here deletes it, so the installer keeps the platform alive
// while it is set.
void Application::setPlatform(Platform* platform) { gPlatform = platform; }
Platform* Application::platform() { return gPlatform; }

void Application::openURL(const std::string& url) {
    engine().trace().emit("url", {{"url", url}});
    if (gPlatform) gPlatform->openURL(url);
    else log("no platform to open " + url);
}

}  // namespace mg
