// The promotion service: rule requests, their answers and the three picture downloads.
#include "promotion/promotion.h"

#include "engine/app/engine_context.h"
#include "engine/io/file_utils.h"
#include "engine/render/image.h"
#include "engine/render/texture_cache.h"
#include "engine/services/http/downloader.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/ad_timing.h"

namespace mg {
namespace {

std::string& serverSetting() {
    static std::string value;  // "" = offline, the default
    return value;
}

std::string& privacySetting() {
    static std::string value = Promotion::kDefaultPrivacyUrl;
    return value;
}

// The promotion service's place in the engine context: made on first use, dropped for a new game.
class PromotionPart : public ContextPart {
public:
    std::unique_ptr<Promotion> service;
    void resetForBoot() override { service.reset(); }
    void shutDown() override { service.reset(); }
};

constexpr const char* kExitLoader = "exitLoader";
constexpr const char* kPromotionLoader = "promotionLoader";
constexpr const char* kThumbLoader = "thumbLoader";

// A rule file is short plain text. An answer with NUL or other control bytes (a binary body, an error
// page in another encoding) or without the file's markers is not a rule file and is refused whole.
bool isPlainText(const std::string& body) {
    if (body.empty()) return false;
    for (unsigned char c : body)
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return false;
    return true;
}

bool looksLikeExitRules(const std::string& body) {
    size_t open = body.find("<ids>");
    return isPlainText(body) && open != std::string::npos && body.find("</ids>", open) != std::string::npos;
}

bool looksLikeMainRules(const std::string& body) {
    size_t bars = 0;
    for (char c : body) bars += c == '|';
    return isPlainText(body) && bars >= 4;  // at least the two switches and the three timings
}

bool answeredOk(const HttpResponse& r) { return r.succeeded && r.status == 200; }

// A picture counts as on disk only when it decodes as a PNG within the cap.
bool isAcceptablePicture(const std::string& path) {
    auto bytes = engine().files().readFile(path, Promotion::kMaxPictureBytes);
    if (!bytes) return false;
    PngLimits limits;
    limits.maxFileBytes = Promotion::kMaxPictureBytes;
    limits.maxSide = 2048;
    limits.maxPixels = 2048u * 2048u;
    std::string why;
    if (!decodePng(*bytes, &why, limits)) {
        log("promotion: downloaded picture refused: " + why);
        return false;
    }
    return true;
}

}  // namespace

Promotion& promotion() {
    auto& part = engine().part<PromotionPart>();
    if (!part.service) part.service.reset(new Promotion());
    return *part.service;
}

void Promotion::destroyInstance() { engine().part<PromotionPart>().service.reset(); }

void Promotion::setServer(const std::string& baseUrl) {
    std::string url = baseUrl;
    while (!url.empty() && url.back() == '/') url.pop_back();
    serverSetting() = url;
}

const std::string& Promotion::server() { return serverSetting(); }

void Promotion::setPrivacyUrl(const std::string& url) { privacySetting() = url; }

const std::string& Promotion::privacyUrl() { return privacySetting(); }

Promotion::Promotion() : alive_(std::make_shared<bool>(true)) {
    Downloader::Callbacks cb;
    cb.onSuccess = [this](const std::string& id, const std::string& path) { onDownloadSuccess(id, path); };
    cb.onError = [this](const std::string& id, int code, const std::string& message) {
        onDownloadError(id, code, message);
    };
    cb.onProgress = [](const std::string&, long long, long long) {};
    DownloadLimits limits;
    limits.connectTimeout = kConnectTimeout;
    limits.totalTimeout = 60;
    limits.stallTimeout = 10;
    downloader_ = std::make_unique<Downloader>(std::move(cb), kMaxPictureBytes, limits);
}

Promotion::~Promotion() { *alive_ = false; }

size_t Promotion::pendingDownloads() const { return downloader_ ? downloader_->pending() : 0; }

bool Promotion::requestRuleFile(const std::string& path, HttpClient::Callback done) {
    if (server().empty()) return false;
    HttpRequest request;
    request.url = server() + path;
    request.tag = kRequestTag;
    request.connectTimeout = kConnectTimeout;
    // A rule file is a few hundred bytes: a server that has not sent it whole within the connect
    // time-out is treated like one that never answered.
    request.totalTimeout = kConnectTimeout;
    request.stallTimeout = kConnectTimeout;
    request.maxBodyBytes = kMaxRuleBytes;
    engine().http().send(std::move(request), std::move(done));
    return true;
}

void Promotion::callForLinks() {
    if (server().empty()) {
        if (!toldOffline_) log("promotion: no server configured, staying offline");
        toldOffline_ = true;
        return;
    }
    KeyValueStore& kv = engine().store();
    std::weak_ptr<bool> alive = alive_;
    if (!kv.getBool("downloadExitImageComplete", false))
        requestRuleFile(kExitRulesPath, [this, alive](const HttpResponse& r) {
            if (auto a = alive.lock(); a && *a) onExitRules(r);
        });
    if (!(kv.getBool("downloadAdImageComplete", false) && kv.getBool("laodingImages", false)))
        requestRuleFile(kMainRulesPath, [this, alive](const HttpResponse& r) {
            if (auto a = alive.lock(); a && *a) onMainRules(r);
        });
}

void Promotion::onExitRules(const HttpResponse& response) {
    KeyValueStore& kv = engine().store();
    if (!answeredOk(response) || !looksLikeExitRules(response.body)) {
        if (answeredOk(response)) log("promotion: the exit rule file is not one; ignored");
        kv.setBool("laodingImages", false);
        return;
    }
    kv.setString("rulesExitMetaResponce", response.body);
    exitRules_ = parseExitRules(response.body);
    if (exitRules_.imageUrl.empty()) {
        log("promotion: the exit rule file names no picture");
        kv.setBool("laodingImages", false);
        return;
    }
    startDownload(exitRules_.imageUrl, "exitImage.png", kExitLoader, "downloadExitImageComplete", "exitImagePath");
}

void Promotion::onMainRules(const HttpResponse& response) {
    KeyValueStore& kv = engine().store();
    if (!answeredOk(response) || !looksLikeMainRules(response.body)) {
        if (answeredOk(response)) log("promotion: the main-popup rule file is not one; ignored");
        kv.setBool("laodingImages", false);
        return;
    }
    kv.setString("rulesMetaResponce", response.body);
    mainRules_ = parseMainRules(response.body);
    storeTimings(mainRules_);
    if (!mainRules_.stripUrl.empty())
        startDownload(mainRules_.stripUrl, "newImage.png", kThumbLoader, "downloadThumbImageComplete", "newImagePath");
    if (!mainRules_.adImageUrl.empty())
        startDownload(mainRules_.adImageUrl, "adImage.png", kPromotionLoader, "downloadAdImageComplete",
                      "adImagePath");
}

void Promotion::storeTimings(const MainRules& rules) {
    KeyValueStore& kv = engine().store();
    if (rules.useCase) kv.setInt("useCase", *rules.useCase);
    if (rules.load) kv.setInt("load", clampAdSeconds("load", *rules.load));
    if (rules.show) kv.setInt("show", clampAdSeconds("show", *rules.show));
}

void Promotion::startDownload(const std::string& url, const std::string& fileName, const std::string& identifier,
                              const std::string& flagKey, const std::string& pathKey) {
    KeyValueStore& kv = engine().store();
    std::string path = joinPath(engine().files().writablePath(), fileName);
    kv.setBool(flagKey, false);
    kv.setString(pathKey, path);
    kv.setBool("laodingImages", true);
    downloader_->download(url, path, identifier, isAcceptablePicture);
}

void Promotion::onDownloadSuccess(const std::string& identifier, const std::string& path) {
    ++finished_;
    // The file under this name may have changed since a sprite last showed it.
    engine().textures().remove(path);
    KeyValueStore& kv = engine().store();
    if (identifier == kExitLoader) kv.setBool("downloadExitImageComplete", true);
    // Nothing clears this flag later: it stays true so the popup can show what it downloaded.
    else if (identifier == kPromotionLoader) kv.setBool("downloadAdImageComplete", true);
    else if (identifier == kThumbLoader) kv.setBool("downloadThumbImageComplete", true);
}

void Promotion::onDownloadError(const std::string& identifier, int code, const std::string& message) {
    ++finished_;
    ++errors_;
    log("promotion: download " + identifier + " failed (" + std::to_string(code) + "): " + message);
    KeyValueStore& kv = engine().store();
    // Each failure clears what its own download would have provided (one shared count of errors would
    // let a failed strip clear the exit dialog's rules).
    if (identifier == kExitLoader) {
        kv.setString("rulesExitMetaResponce", "NULL");
        kv.setBool("downloadExitImageComplete", false);
    } else if (identifier == kPromotionLoader) {
        kv.setString("rulesMetaResponce", "NULL");
        kv.setBool("downloadAdImageComplete", false);
    } else if (identifier == kThumbLoader) {
        kv.setBool("downloadThumbImageComplete", false);
    }
}

}  // namespace mg
