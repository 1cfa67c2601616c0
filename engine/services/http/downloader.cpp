// File downloads on curl's multi interface; progress and results are reported inside poll().
#include "engine/services/http/downloader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/app/tick_hooks.h"
#include "engine/services/http/curl_setup.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace mg {

// Downloads URLs into temporary files beside their targets and moves them into place once
// complete. download() opens the file and hands a Job to curl; Job::write fills the file while
// poll() drives curl; finish() settles the outcome; poll() then runs the type check, the rename
// and the callbacks. Jobs pass from active_ to ready_, and early failures go straight to ready_.
// curl holds raw pointers into a Job, so it stays at one heap address and must leave the multi
// handle before it is destroyed. Nothing here locks, so all calls belong on one thread.
struct Downloader::Job {
    std::string url, path, id;
    std::function<bool(const std::string&)> typeCheck;
    size_t cap = 0;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    FILE* file = nullptr;
    // Non-empty while there is a temporary file to remove. A successful rename clears it, so the
    // destructor then has nothing to unlink.
    std::string tempPath;
    long long bytes = 0;
    long long total = 0;
    long long reported = 0;  // bytes last passed to onProgress
    long status = 0;
    // Needed because curl reports a chunk refused by write as the same write error whatever the
    // cause; finish uses these flags to tell the causes apart.
    bool tooLarge = false, writeFailed = false, httpError = false;
    int errorCode = 0;  // ErrorCode, 0 while fine
    std::string message;
    std::chrono::steady_clock::time_point deadline;  // real time by which curl has ended it

    void discardTemp() {
        if (file) {
            std::fclose(file);
            file = nullptr;
        }
        if (!tempPath.empty()) {
            ::unlink(tempPath.c_str());
            tempPath.clear();
        }
    }
    void fail(int code, std::string why) {
        if (errorCode) return;  // the first cause is the one reported
        errorCode = code;
        message = std::move(why);
    }
    static size_t write(char* data, size_t size, size_t count, void* user);
    ~Job() {
        // The destructor body runs before the members go, so the error buffer still exists while
        // curl cleans up the handle.
        if (easy) curl_easy_cleanup(easy);
        discardTemp();
    }
};

namespace {
bool isSuccess(long status) { return status >= 200 && status <= 299; }

long long contentLength(CURL* easy) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) return 0;
    return length > 0 ? static_cast<long long>(length) : 0;
}

}  // namespace

size_t Downloader::Job::write(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    size_t n = size * count;
    long status = 0;
    curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
    if (!isSuccess(status)) {
        job->httpError = true;  // an error page is not the file: stop reading it
        return 0;
    }
    // Checked before writing, so the file never exceeds the cap: with a cap of 1000 and 900 bytes
    // stored, a chunk of 100 passes and one of 101 aborts the transfer.
    if (static_cast<unsigned long long>(job->bytes) + n > job->cap) {
        job->tooLarge = true;
        return 0;
    }
    if (std::fwrite(data, 1, n, job->file) != n) {
        job->writeFailed = true;
        return 0;
    }
    job->bytes += static_cast<long long>(n);
    return n;
}
Downloader::Downloader(Callbacks cb, size_t sizeCap, DownloadLimits limits)
    : cb_(std::move(cb)), sizeCap_(sizeCap), limits_(limits), alive_(std::make_shared<bool>(true)) {
    // Without a pool the object can still be used: each download is then reported as kNetwork by
    // the next poll.
    if (http_detail::ensureCurlGlobal()) multi_ = curl_multi_init();
    if (!multi_) log("download: could not create the transfer pool");
    addTickHook(this, [this] { poll(); });
    addOutsideWork(this, [this] { http_detail::waitForActive(static_cast<CURLM*>(multi_), active_); });
}

Downloader::~Downloader() {
    *alive_ = false;
    // Both hooks capture this, so they must go before the state they use.
    removeTickHook(this);
    removeOutsideWork(this);
    auto* multi = static_cast<CURLM*>(multi_);
    // Handles must leave the pool before the jobs clean them up, and the pool itself is closed
    // last.
    for (auto& job : active_)
        if (multi && job->easy) curl_multi_remove_handle(multi, job->easy);
    active_.clear();  // each job removes its temporary file
    ready_.clear();
    if (multi) curl_multi_cleanup(multi);
}

void Downloader::download(const std::string& url, const std::string& storagePath, const std::string& identifier,
                          std::function<bool(const std::string& tempPath)> typeCheck) {
    auto job = std::make_unique<Job>();
    job->url = url;
    job->path = storagePath;
    job->id = identifier;
    job->typeCheck = std::move(typeCheck);
    job->cap = sizeCap_;
    // Errors found here are reported by the next poll, like every other result.
    auto fail = [&](int code, const std::string& why) {
        // The job ends up moved into ready_, so job is null after this lambda and the caller must
        // return at once.
        job->fail(code, why);
        if (job->easy) {
            curl_easy_cleanup(job->easy);
            job->easy = nullptr;
        }
        job->discardTemp();
        ready_.push_back(std::move(job));
    };

    auto* multi = static_cast<CURLM*>(multi_);
    if (!multi) return fail(kNetwork, "download unavailable");
    if (storagePath.empty()) return fail(kFile, "no storage path");

    // Unique name beside the target, so the rename stays on one file system.
    std::string pattern = storagePath + ".partXXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return fail(kFile, "cannot create " + pattern + ": " + std::strerror(errno));
    // Set only once the file exists, so discardTemp cannot unlink a path that was never created.
    // mkostemp makes the file private to its owner; fchmod then gives it the mode the target will
    // have.
    job->tempPath = pattern;
    ::fchmod(fd, 0644);
    // The stream takes over fd, and fclose will close it; if fdopen fails, fd has to be closed by
    // hand.
    job->file = ::fdopen(fd, "wb");
    if (!job->file) {
        ::close(fd);
        return fail(kFile, "cannot open " + pattern);
    }

    job->easy = curl_easy_init();
    if (!job->easy) return fail(kNetwork, "download unavailable");
    http_detail::TransferLimits limits;
    limits.connectTimeout = limits_.connectTimeout;
    limits.totalTimeout = limits_.totalTimeout;
    limits.stallTimeout = limits_.stallTimeout;
    limits.maxBodyBytes = sizeCap_;
    bool ok = http_detail::configureHandle(job->easy, url, limits, job->errorBuffer);
    ok = ok && curl_easy_setopt(job->easy, CURLOPT_WRITEFUNCTION, Job::write) == CURLE_OK;
    ok = ok && curl_easy_setopt(job->easy, CURLOPT_WRITEDATA, job.get()) == CURLE_OK;
    if (!ok) return fail(kNetwork, job->errorBuffer[0] ? std::string(job->errorBuffer) : "bad request");
    if (curl_multi_add_handle(multi, job->easy) != CURLM_OK) return fail(kNetwork, "download unavailable");
    job->deadline = http_detail::transferDeadline(limits);
    active_.push_back(std::move(job));
}

void Downloader::finish(Job& job, int curlResult) {
    auto code = static_cast<CURLcode>(curlResult);
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &job.status);
    job.total = contentLength(job.easy);
    if (job.file) {
        bool flushed = std::fflush(job.file) == 0;
        // Each of the three steps runs even if an earlier one failed, hence flushed on the right
        // of &&. A full disk may show up only here, after every fwrite succeeded, and must stop
        // the rename.
        flushed = (::fsync(fileno(job.file)) == 0) && flushed;
        flushed = (std::fclose(job.file) == 0) && flushed;
        job.file = nullptr;
        if (!flushed) job.writeFailed = true;
    }
    // The order matters: a refused chunk also gives a curl error, so the flags are tested before
    // the general code. A 404 with a body has httpError set; a 404 without one arrives as CURLE_OK
    // and is caught by its status.
    if (job.httpError || (code == CURLE_OK && !isSuccess(job.status)))
        job.fail(kHttpStatus, "HTTP " + std::to_string(job.status));
    else if (job.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        job.fail(kTooLarge, "too large");
    else if (job.writeFailed)
        job.fail(kFile, "cannot write " + job.tempPath);
    else if (code != CURLE_OK)
        job.fail(kNetwork, http_detail::transferError(code, job.errorBuffer, false));
}

void Downloader::poll() {
    if (polling_) return;  // a callback polling again waits for the next tick
    auto* multi = static_cast<CURLM*>(multi_);
    struct Progress {
        std::string id;
        long long bytes, total;
    };
    // Holds copies, because onProgress may call download(), which can grow active_ and would break
    // a loop over it.
    std::vector<Progress> progress;
    if (multi && !active_.empty()) {
        http_detail::collectFinished(multi, active_, ready_, [this](Job& job, CURLcode result) { finish(job, result); });
        for (auto& job : active_) {
            if (job->bytes == job->reported) continue;
            job->reported = job->bytes;
            progress.push_back({job->id, job->bytes, contentLength(job->easy)});
        }
    }
    if (progress.empty() && ready_.empty()) return;

    polling_ = true;
    // This copy keeps the flag in memory after a callback has destroyed the object, so it can
    // still be tested.
    auto alive = alive_;
    // Taking the batch out lets callbacks start downloads: a job that fails at once lands in the
    // emptied ready_ and waits for the next poll.
    auto batch = std::move(ready_);
    ready_.clear();
    delivering_ = batch.size();
    for (auto& p : progress) {
        if (cb_.onProgress) cb_.onProgress(p.id, p.bytes, p.total);
        if (!*alive) return;  // destroyed by the callback
    }
    for (auto& job : batch) {
        // Lowered first, so pending() leaves out the job being reported: with two finished jobs
        // and nothing else under way, the first job's callback sees 1.
        --delivering_;
        if (!job->errorCode && job->typeCheck && !job->typeCheck(job->tempPath)) {
            if (!*alive) return;
            job->fail(kTypeCheck, "unexpected file type");
        }
        if (!*alive) return;
        if (!job->errorCode) {
            if (std::rename(job->tempPath.c_str(), job->path.c_str()) == 0)
                job->tempPath.clear();
            else
                job->fail(kFile, "cannot rename to " + job->path + ": " + std::strerror(errno));
        }
        if (job->errorCode) job->discardTemp();
        engine().trace().emit("http", {{"url", job->url},
                                        {"status", static_cast<long long>(job->status)},
                                        {"bytes", job->bytes}});
        if (job->errorCode) {
            logf("download %s (%s) failed: %s", job->id.c_str(), job->url.c_str(), job->message.c_str());
            if (cb_.onError) cb_.onError(job->id, job->errorCode, job->message);
        } else {
            // Reports the bytes that came in after the last progress call: a 900-byte file
            // received within one poll gives 900 of 900 here, then success. An empty file gets no
            // progress call.
            if (cb_.onProgress && job->bytes != job->reported) {
                job->reported = job->bytes;
                cb_.onProgress(job->id, job->bytes, job->total > 0 ? job->total : job->bytes);
                if (!*alive) return;
            }
            if (cb_.onSuccess) cb_.onSuccess(job->id, job->path);
        }
        if (!*alive) return;
    }
    polling_ = false;
}

size_t Downloader::pending() const { return active_.size() + ready_.size() + delivering_; }

}  // namespace mg
