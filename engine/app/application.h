// Application: the hooks through which a host hands control to the game (surface attributes,
// launch, background, foreground), and the services a host provides (open a link, end).
#pragma once
#include <string>

namespace mg {

// What the host does for the game; each host installs its own.
class Platform {
public:
    virtual ~Platform() = default;
    // Opens a link outside the game (the host decides how; headless records it).
    virtual void openURL(const std::string& url) = 0;
    // The application asked to end (the host closes its window or exits 0).
    virtual void endApplication() = 0;
};

class Application {
public:
    Application();
    virtual ~Application();
    // The one application object, or null before it is made.
    static Application* getInstance();

    // Before the drawing surface exists: the game hands its surface attributes to the view.
    virtual void initSurfaceAttributes() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Trace "url", then the host's opener.
    void openURL(const std::string& url);

    static void setPlatform(Platform* platform);
    static Platform* platform();
};

}  // namespace mg
