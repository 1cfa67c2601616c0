// Picture decoder: a small pool of worker threads that turn a PNG's bytes into texels and their
// visible runs, so a screen is built at once with its pictures' sizes while their pixels arrive in
// the fade's first half (the old screen is still on show then). Off (no threads), nothing changes.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/engine_context.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace mg {

// One picture's decode, shared by the texture that waits for it and the pool.
struct DecodeJob {
    enum class State { Queued, Running, Done };
    // Input: the file's bytes (dropped once decoded) and the size its header gave.
    std::string bytes;
    PngLimits limits;
    int width = 0, height = 0;
    // Output, valid once Done: texels and runs on success, the reason otherwise.
    bool ok = false;
    std::string why;
    std::unique_ptr<uint32_t[]> texels;
    std::vector<Texture::Run> runs;
    std::vector<uint32_t> rowStart;
    bool opaque = false;

    State state = State::Queued;  // guarded by the pool's mutex
    bool cancelled = false;       // its texture went before the pixels were needed
    bool counted = false;         // its pixels count against the pool's bound
    size_t pixelBytes() const { return static_cast<size_t>(width) * height * 4; }
};

class PictureDecoder {
public:
    // Starts or stops worker threads (0: pictures are decoded where they are loaded). Stopping
    // waits for running decodes; queued ones are then decoded by whoever needs them.
    void setThreads(int count);
    int threads() const;
    // A thread count that suits the machine: a few, leaving a core for the game.
    static int suggestedThreads();

    // Bound on the pixels of decodes handed out and not yet taken (bytes); past it, submit declines
    // and the picture is decoded where it is loaded.
    void setMemoryBound(size_t bytes);
    size_t pendingBytes() const;

    // Queues a decode; null when the pool is off or the bound would be passed.
    std::shared_ptr<DecodeJob> submit(std::string bytes, int width, int height, const PngLimits& limits);
    // Makes the job Done: decodes it here when no worker has started it, waits otherwise. Its
    // pixels then count against the bound no more.
    void finish(DecodeJob& job);
    // Whether the job's pixels are there (taking them would not wait).
    bool isDone(const DecodeJob& job) const;
    // The job's texture went: a queued job is skipped, a running one's result dropped.
    void cancel(DecodeJob& job);

    // Decodes run so far, by workers and by finish (tests check no picture is decoded twice).
    long long decodesRun() const;

    // The engine context makes the one decoder.
    PictureDecoder() = default;

private:
    void work();
    static void decode(DecodeJob& job);
    void release(DecodeJob& job);  // with mutex_ held

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::shared_ptr<DecodeJob>> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    size_t bound_ = 256u << 20;
    size_t pending_ = 0;
    long long decodes_ = 0;
};

}  // namespace mg
