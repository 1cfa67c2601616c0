// Simulated Java side: answers the game's messages as an ad-supported app would, on the
// director's clock so that headless runs stay exact.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/app/tick_hooks.h"
#include "engine/io/file_utils.h"
#include "engine/services/bridge/bridge.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"
#include "platform/standin/java_standin.h"

namespace mg {
namespace {

// Plays the Java side of an ad-supported app: bridge messages come in through deliverToJava, and
// answers go back through reply as encoded messages. Requests that take time only note a moment on
// the director's clock; a tick hook polls those moments and sends the answer once they are
// reached. Banner visibility is worked out again from a few flags whenever one of them changes,
// while interstitials run as a single card closed by its timer or a click. Saving a photo happens
// at once, on disk, and ends in a trace rather than a reply.
constexpr double kEpsilon = 1e-6;

double now() { return engine().director().time(); }

int windowHeightPixels() {
    View* view = engine().director().getView();
    return view ? static_cast<int>(view->getFrameSize().height) : 640;
}

void reply(const std::string& name, const std::map<std::string, std::string>* params = nullptr) {
    BridgeMessage m{name, params != nullptr, params ? *params : std::map<std::string, std::string>{}};
    engine().bridge().receiveFromJava(encodeBridgeMessage(m));
}

bool makeFolders(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // The search starts one past the last slash, so "/a/b" is made as "/a", then "/a/b"; at
        // the end pos is npos and substr takes the whole path.
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // An interrupted write has stored nothing and is tried again; a result of 0 counts as
        // failure, since retrying it might loop forever.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A path below a folder that stays below it: relative, no "." or ".." parts, no empty parts, no
// backslashes or control characters.
bool isPlainRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    for (unsigned char ch : path)
        if (ch < 0x20 || ch == 0x7f || ch == '\\') return false;
    return true;
}

// Stores `data` under a new time-stamped name in `folder`; an existing picture is never replaced.
// Returns the path, or empty on failure with `why` set.
std::string storeInAlbum(const std::string& folder, const std::string& data, std::string* why) {
    if (!makeFolders(folder)) {
        *why = "cannot make the album folder " + folder;
        return {};
    }
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::string base = joinPath(folder, std::string("MarigoldParade_") + stamp);

    // Written in full under a temporary name first, then linked to the first free name: link() fails
    // instead of replacing, so two saves in the same second (or another program) never lose a picture.
    std::string tmpl = joinPath(folder, ".saving-XXXXXX");
    // mkstemp replaces the X's in place, so it needs a writable, null-terminated buffer; the name
    // actually used is read back from it afterwards.
    std::vector<char> tmp(tmpl.begin(), tmpl.end());
    tmp.push_back('\0');
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        *why = "cannot write into " + folder + ": " + std::strerror(errno);
        return {};
    }
    // Flushed before any picture name exists, so the linked name refers to data that has already
    // been synced.
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ::close(fd);
    std::string tmpPath(tmp.data());
    if (!ok) {
        ::unlink(tmpPath.c_str());
        *why = "cannot write into " + folder;
        return {};
    }
    std::string result;
    // The names tried are base.png, base_2.png and so on up to base_1000.png; only a name already
    // taken moves on to the next number.
    for (int n = 1; n <= 1000 && result.empty(); ++n) {
        std::string candidate = base + (n == 1 ? "" : "_" + std::to_string(n)) + ".png";
        if (::link(tmpPath.c_str(), candidate.c_str()) == 0) {
            result = candidate;
        } else if (errno != EEXIST) {
            // Folders without hard links: create the name exclusively and copy.
            int out = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (out < 0) {
                // O_EXCL found the name in use, so this too goes on to the next number instead of
                // failing.
                if (errno == EEXIST) continue;
                *why = "cannot store " + candidate + ": " + std::strerror(errno);
                break;
            }
            bool written = writeAll(out, data);
            ::close(out);
            if (written) result = candidate;
            else {
                ::unlink(candidate.c_str());
                *why = "cannot store " + candidate;
                break;
            }
        }
    }
    ::unlink(tmpPath.c_str());
    // The earlier failures set their own reason, so an empty one here means that all 1000 names
    // were taken. This relies on the caller passing in an empty string.
    if (result.empty() && why->empty()) *why = "no free picture name in " + folder;
    return result;
}

class SimulatedStandIn : public JavaStandIn, public BridgeTransport {
public:
    explicit SimulatedStandIn(const Options& o) : JavaStandIn(o) {
        engine().bridge().setTransport(this);
        addTickHook(this, [this] { poll(); });
    }
    ~SimulatedStandIn() override {
        removeTickHook(this);
        if (engine().bridge().transport() == this) engine().bridge().setTransport(nullptr);
    }

    float interstitialProgress() const override {
        // Also keeps a card time of zero from being divided by.
        if (!interstitialShowing_ || options_.interstitialSeconds <= 0) return 0;
        double used = (now() - interstitialStart_) / options_.interstitialSeconds;
        return static_cast<float>(std::clamp(used, 0.0, 1.0));
    }

    void deliverToJava(const std::string& json) override {
        std::string error;
        std::optional<BridgeMessage> m = decodeBridgeMessage(json, &error);
        if (!m) return;  // the bridge only sends what it encoded; nothing to answer
        const std::string& name = m->name;
        if (name == "loadAdMobBanner") {
            // A fresh request restarts the wait, as reloading a banner view would.
            if (!options_.noAds) bannerDue_ = now() + options_.bannerDelay;
        } else if (name == "showAd") {
            bannerWanted_ = true;
            updateBanner();
        } else if (name == "hideAd") {
            bannerWanted_ = false;
            updateBanner();
        } else if (name == "requestAdMobInterstitial") {
            // The house ad is always at hand, so the fetch succeeds at once; without ads the answer is
            // a close at once, so the loading overlay waits for nothing.
            reply(options_.noAds ? "onCloseReturn" : "returnFromAD");
        } else if (name == "loadAdMobInterstitial") {
            showInterstitial();
        } else if (name == "savePhoto") {
            savePhoto(*m);
        }
    }

protected:
    void closeInterstitial() override { finishInterstitial("click"); }

private:
    void poll() {
        double t = now();
        // The tolerance absorbs rounding in summed tick times: with a banner due at 0.5, a clock
        // at 0.4999999 already counts as there instead of costing another tick.
        if (bannerDue_ && t + kEpsilon >= *bannerDue_) {
            // Cleared before reporting, so that a new request made in response to the reply keeps
            // its own due time.
            bannerDue_.reset();
            reportBanner();
        }
        if (interstitialShowing_ && t + kEpsilon >= interstitialStart_ + options_.interstitialSeconds)
            finishInterstitial("timer");
    }

    void reportBanner() {
        int h = windowHeightPixels();
        // A window 640 high gives 64 pixels; one 4 high would round to 0, so the height is held to
        // at least 1.
        int height = options_.bannerHeightPixels > 0 ? options_.bannerHeightPixels
                                                     : std::max(1, static_cast<int>(std::lround(h / 10.0)));
        bannerHeight_ = height;
        bannerFraction_ = h > 0 ? static_cast<float>(height) / static_cast<float>(h) : 0;
        bannerLoaded_ = true;
        std::map<std::string, std::string> params{{"bundleid", std::to_string(height)}};
        reply("returnFromBanner", &params);
        updateBanner();
    }

    void updateBanner() {
        bool visible = bannerWanted_ && bannerLoaded_ && !options_.noAds;
        if (visible == bannerVisible_) return;
        bannerVisible_ = visible;
        engine().trace().emit("banner", {{"visible", visible}, {"height", static_cast<long long>(bannerHeight_)}});
    }

    void showInterstitial() {
        if (options_.noAds) {
            engine().trace().emit("interstitial", {{"state", std::string("skipped")}});
            reply("onCloseReturn");
            return;
        }
        if (interstitialShowing_) return;  // one card at a time; its timer keeps running
        interstitialShowing_ = true;
        interstitialStart_ = now();
        engine().trace().emit("interstitial", {{"state", std::string("shown")}});
    }

    void finishInterstitial(const char* by) {
        if (!interstitialShowing_) return;
        interstitialShowing_ = false;
        engine().trace().emit("interstitial", {{"state", std::string("closed")}, {"by", std::string(by)}});
        reply("onCloseReturn");
    }

    void savePhoto(const BridgeMessage& m) {
        // The picture named by "file" (the album's), else the last capture; a name that could reach
        // outside the writable folder is refused.
        std::string name = "GalleryImageName.png";
        if (auto it = m.params.find("file"); m.hasParams && it != m.params.end()) {
            if (!isPlainRelativePath(it->second)) {
                warn("savePhoto: refused the picture name '" + it->second + "'");
                engine().trace().emit("photo", {{"ok", false}, {"path", std::string()}});
                return;
            }
            name = it->second;
        }
        std::string source = engine().files().writablePath() + name;
        std::optional<std::string> data = engine().files().readFile(source);
        if (!data || data->empty()) {
            warn("savePhoto: no picture at " + source);
            engine().trace().emit("photo", {{"ok", false}, {"path", std::string()}});
            return;
        }
        std::string why;
        std::string path = storeInAlbum(options_.albumFolder, *data, &why);
        if (path.empty()) warn("savePhoto: " + why);
        else log("savePhoto: stored " + path);
        engine().trace().emit("photo", {{"ok", !path.empty()}, {"path", path}});
    }

    // Empty while no banner report is pending.
    std::optional<double> bannerDue_;
    bool bannerWanted_ = false;
    // Set by the first report and not cleared again, so later "showAd" messages take effect at
    // once.
    bool bannerLoaded_ = false;
    // Director time at which the card went up; it means something only while interstitialShowing_
    // is true.
    double interstitialStart_ = 0;
};

}  // namespace

std::unique_ptr<JavaStandIn> makeSimulatedStandIn(const JavaStandIn::Options& options) {
    return std::make_unique<SimulatedStandIn>(options);
}

}  // namespace mg
