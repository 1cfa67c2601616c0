// Capture encoder: one worker thread; the main thread only copies frames and collects results, so
// logging and tracing (main-thread services) happen in poll.
#include "engine/render/capture_encoder.h"

#include "engine/app/tick_hooks.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace mg {

CaptureEncoder::CaptureEncoder(int zlibLevel) : level_(zlibLevel) {
    worker_ = std::thread([this] { run(); });
    addTickHook(this, [this] { poll(); });
    addOutsideWork(this, [this] { waitIdleWithinTimeouts(); });
}

CaptureEncoder::~CaptureEncoder() {
    removeTickHook(this);
    removeOutsideWork(this);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void CaptureEncoder::capture(const Canvas& frame, const std::string& path, Done done) {
    capture(frame.toImage(), path, std::move(done));
}

void CaptureEncoder::capture(Image frame, const std::string& path, Done done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(Job{std::move(frame), path, std::move(done)});
        lastDeadline_ = std::chrono::steady_clock::now() + kTimeout;
    }
    wake_.notify_one();
}

void CaptureEncoder::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, nothing left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        job.ok = encodePng(job.frame, job.path, level_, &job.why);
        job.frame = Image();  // release the pixels before the job waits for poll
        lock.lock();
        busy_ = false;
        finished_.push_back(std::move(job));
        idle_.notify_all();
    }
}

void CaptureEncoder::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

bool CaptureEncoder::waitIdleWithinTimeouts() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Jobs run in order, so the latest one's time-out bounds them all.
    return idle_.wait_until(lock, lastDeadline_, [this] { return queue_.empty() && !busy_; });
}

size_t CaptureEncoder::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size() + finished_.size() + (busy_ ? 1 : 0);
}

void CaptureEncoder::poll() {
    std::deque<Job> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done.swap(finished_);
    }
    for (Job& job : done) {
        if (!job.ok) warn("capture: " + job.path + ": " + job.why);
        engine().trace().emit("capture", {{"path", job.path}, {"ok", job.ok}});
        if (job.done) job.done(job.ok, job.path);
    }
}

}  // namespace mg
