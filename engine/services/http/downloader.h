// File downloader: URLs into files via a temporary file renamed on success, on libcurl's multi
// interface, completing on the main thread in poll().
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mg {

struct DownloadLimits {
    double connectTimeout = 4;   // seconds; 0 = curl's default
    double totalTimeout = 120;   // seconds per download; 0 = no total limit
    double stallTimeout = 15;    // seconds without receiving a byte before giving up; 0 = off
};

class Downloader {
public:
    // Codes passed to onError.
    enum ErrorCode {
        kNetwork = 1,     // no connection, time-out, refused redirect, ...
        kHttpStatus = 2,  // the server answered with a non-2xx status (message "HTTP 404")
        kTooLarge = 3,    // body over the size cap (message "too large")
        kTypeCheck = 4,   // the type check refused the file
        kFile = 5,        // the temporary file could not be written or renamed
    };

    struct Callbacks {
        std::function<void(const std::string& id, const std::string& path)> onSuccess;
        std::function<void(const std::string& id, int code, const std::string& message)> onError;
        // bytes received so far; total is 0 while the size is unknown.
        std::function<void(const std::string& id, long long bytes, long long total)> onProgress;
    };

    // sizeCap: bytes per download. Registers its poll as a tick hook.
    explicit Downloader(Callbacks cb, size_t sizeCap = 4u << 20, DownloadLimits limits = {});
    // Cancels pending downloads, removes their temporary files, calls nothing back.
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Fetches url into storagePath (a file path, normally inside the writable folder), writing to a
    // temporary file beside it and renaming on success; a failed download leaves any old file there
    // untouched. typeCheck, when given, runs on the finished temporary file; false makes it an error
    // and the file is removed. Callbacks come later, from poll(), never from inside download().
    void download(const std::string& url, const std::string& storagePath, const std::string& identifier,
                  std::function<bool(const std::string& tempPath)> typeCheck = {});
    // Drives curl without waiting; reports progress and finished downloads.
    void poll();
    // Downloads started and not yet reported.
    size_t pending() const;

private:
    struct Job;
    void finish(Job& job, int curlResult);
    void report(Job& job);

    Callbacks cb_;
    size_t sizeCap_;
    DownloadLimits limits_;
    void* multi_ = nullptr;  // CURLM*
    std::vector<std::unique_ptr<Job>> active_;
    std::vector<std::unique_ptr<Job>> ready_;
    std::shared_ptr<bool> alive_;
    size_t delivering_ = 0;
    bool polling_ = false;
};

}  // namespace mg
