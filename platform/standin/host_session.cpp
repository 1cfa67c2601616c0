// Host set-up and take-down shared by the desktop and headless hosts.
#include "platform/standin/host_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/app/engine_context.h"
#include "engine/services/bridge/bridge.h"
#include "platform/standin/java_standin.h"

namespace mg {

// Works out where a host's files live before launch, and takes the game down afterwards. Lookups
// start from the running program's own location, so the current directory plays no part in them:
// programFolder feeds installedGameFolder, which the data and single-file lookups build on. An
// empty string means "not found" all along that chain.
bool makeFolders(const std::string& path) {
    // The search starts at 1 to step over a leading slash: "/a/b" makes "/a", then, once no slash
    // is left, the whole path.
    for (size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1)) {
        std::string part = path.substr(0, pos);
        // EEXIST also comes back when a plain file has the name, so the stat at the end decides.
        if (!part.empty() && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (pos == std::string::npos) break;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string programFolder() {
    char self[4096];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    // readlink writes no terminating zero, so the length has to come from n.
    std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

namespace {

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The installed layout: PREFIX/bin/PROGRAM (PREFIX/games/PROGRAM in the package) and
// PREFIX/share/marigold-parade/.
std::string installedGameFolder() {
    std::string bin = programFolder();
    if (bin.empty()) return {};
    // Folds "/usr/bin/" to "/usr/share/marigold-parade/" by text alone; the final slash stays
    // because callers append names directly.
    return (std::filesystem::path(bin) / "../share/marigold-parade/").lexically_normal().string();
}

}  // namespace

std::string defaultResourceFolder(std::string* looked) {
    const std::string bin = programFolder();
    if (bin.empty()) {
        if (looked) *looked = "the program's own folder (unreadable)";
        return {};
    }
    for (const std::string& candidate : {installedGameFolder() + "data", bin + "data"}) {
        if (isFolder(candidate)) return candidate;
    }
    if (looked) *looked = installedGameFolder() + "data and " + bin + "data";
    return {};
}

std::string installedGameFile(const std::string& name) {
    std::string folder = installedGameFolder();
    if (folder.empty()) return {};
    struct stat st;
    return ::stat((folder + name).c_str(), &st) == 0 ? folder + name : std::string();
}

std::string languageFromEnvironment(const std::function<const char*(const char*)>& get) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = get(name); value && *value) return value;
    return {};
}

void shutDownGame(std::unique_ptr<Application>& app) {
    // Scenes first: their nodes still reach the services while they go.
    engine().shutDown();
    app.reset();
    Application::setPlatform(nullptr);
    // Must come before uninstall, which destroys the transport the bridge points to.
    engine().bridge().setTransport(nullptr);
    JavaStandIn::uninstall();
}

}  // namespace mg
