// Capture encoder: writes finished frames to PNG files on a worker thread and reports each result on
// the main thread through a per-tick poll.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/render/canvas.h"
#include "engine/render/image.h"

namespace mg {

class CaptureEncoder {
public:
    // Called on the main thread once the file is written (ok) or has failed.
    using Done = std::function<void(bool ok, const std::string& path)>;

    // Real time a capture may take before a host on a virtual clock stops waiting for it.
    static constexpr std::chrono::seconds kTimeout{10};

    explicit CaptureEncoder(int zlibLevel = 1);  // 0–9; low levels favour speed
    ~CaptureEncoder();  // waits for captures in flight to reach their files; their callbacks are not run
    CaptureEncoder(const CaptureEncoder&) = delete;
    CaptureEncoder& operator=(const CaptureEncoder&) = delete;

    // Copies the frame (the only copy made on the caller's side) and queues it for encoding to `path`.
    void capture(const Canvas& frame, const std::string& path, Done done = {});
    // Takes a frame the caller has already copied.
    void capture(Image frame, const std::string& path, Done done = {});

    // Delivers finished captures: trace "capture" {path, ok}, a log line on failure, then the callback.
    // Registered as a tick hook; tests may call it directly.
    void poll();
    // Blocks until every queued capture is encoded (results still wait for poll). For tests and shutdown.
    void waitIdle();
    // As waitIdle, but gives up once every capture in flight is past its time-out (kTimeout after it
    // was queued); false then. Registered as outside work for hosts on a virtual clock.
    bool waitIdleWithinTimeouts();
    // Captures queued or finished but not yet delivered.
    size_t pending() const;

private:
    struct Job {
        Image frame;
        std::string path;
        Done done;
        bool ok = false;
        std::string why;
    };
    void run();

    int level_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_, finished_;
    std::chrono::steady_clock::time_point lastDeadline_{};  // time-out of the latest queued capture
    bool busy_ = false, stop_ = false;
    std::thread worker_;
};

}  // namespace mg
