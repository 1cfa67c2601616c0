// Promotion: the game's cross-promotion service — fetches the exit and main-popup rule files
// from the maker's server (a setting; none = offline), parses them (rule_files.h), downloads the
// promotional pictures into the writable folder and keeps the promotion keys of the store.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/services/http/http_client.h"
#include "promotion/rule_files.h"

namespace mg {

class Downloader;

class Promotion {
public:
    // Destroys the service (tests; pending downloads are dropped without callbacks).
    static void destroyInstance();

    // Starts the rule requests ("downloadExitImageComplete" / "downloadAdImageComplete" decide which).
    void callForLinks();

    // Base address of the maker's server, e.g. "http://127.0.0.1:8080" (no trailing '/'); "" = offline
    // (the default): nothing is requested and every screen shows the plain exit dialog.
    static void setServer(const std::string& baseUrl);
    static const std::string& server();
    // Address the main-menu popup's privacy link opens (default: kDefaultPrivacyUrl).
    static void setPrivacyUrl(const std::string& url);
    static const std::string& privacyUrl();
    static constexpr const char* kDefaultPrivacyUrl = "https://www.brindlewox.example/privacy";

    // Server paths of the two rule files and the tag of their requests.
    static constexpr const char* kExitRulesPath = "/brindlewox_extra/universal/back_exit.xml";
    static constexpr const char* kMainRulesPath = "/brindlewox_extra/universal/start_universal_landscape.txt";
    static constexpr const char* kRequestTag = "Get Response";
    static constexpr double kConnectTimeout = 4;   // seconds
    static constexpr size_t kMaxRuleBytes = 64u << 10;     // a larger rule file is refused
    static constexpr size_t kMaxPictureBytes = 4u << 20;   // a larger picture is refused

    // GET of a rule file on the shared HTTP client (tag "Get Response", connect time-out 4 s).
    // Offline: returns false and calls nothing; otherwise `done` is called once, later, on the main
    // thread (unless the shared client is destroyed first).
    static bool requestRuleFile(const std::string& path, HttpClient::Callback done);

    // Writes the main-popup rule file's overlay timings under "useCase", "load" and "show": a field
    // that is not a non-negative decimal integer keeps the stored value, a timing is brought into
    // range (ad_timing.h).
    static void storeTimings(const MainRules& rules);

    // The fields of the last parsed rule files.
    const ExitRules& exitRules() const { return exitRules_; }
    const MainRules& mainRules() const { return mainRules_; }
    // Downloads finished so far (success or error).
    int finishedDownloads() const { return finished_; }
    // Downloads started and not yet reported.
    size_t pendingDownloads() const;

    ~Promotion();
    Promotion(const Promotion&) = delete;
    Promotion& operator=(const Promotion&) = delete;

private:
    friend Promotion& promotion();
    Promotion();
    void onExitRules(const HttpResponse& response);
    void onMainRules(const HttpResponse& response);
    void startDownload(const std::string& url, const std::string& fileName, const std::string& identifier,
                       const std::string& flagKey, const std::string& pathKey);
    void onDownloadSuccess(const std::string& identifier, const std::string& path);
    void onDownloadError(const std::string& identifier, int code, const std::string& message);

    std::unique_ptr<Downloader> downloader_;
    int finished_ = 0;  // downloads finished (success or error)
    int errors_ = 0;    // downloads failed
    ExitRules exitRules_;
    MainRules mainRules_;
    std::shared_ptr<bool> alive_;  // answers that arrive after destroyInstance are dropped
    bool toldOffline_ = false;     // "staying offline" is logged once per game
};

// The one promotion service, kept in the engine context and made on first use (a new game makes it anew).
Promotion& promotion();

}  // namespace mg
