// Host set-up and take-down shared by the desktop and headless hosts.
#include "platform/standin/host_session.h"

#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/services/bridge/bridge.h"
#include "engine/services/store/store.h"
#include "platform/standin/java_standin.h"

namespace mg {

void openGameFolders(const std::string& resourceRoot, const std::string& writableFolder) {
    FileUtils& files = FileUtils::instance();
    files.clearSearchPaths();
    files.setResourceRoot(resourceRoot);
    files.setWritablePath(writableFolder);
    KeyValueStore::instance().open(joinPath(writableFolder, "settings.json"));
}

void shutDownGame(std::unique_ptr<Application>& app) {
    // Scenes first: their nodes still reach the services while they go.
    Director::instance().reset();
    EventDispatcher::instance().removeAllEventListeners();
    app.reset();
    KeyValueStore::instance().close();
    Application::setPlatform(nullptr);
    Bridge::instance().setTransport(nullptr);
    JavaStandIn::uninstall();
}

}  // namespace mg
