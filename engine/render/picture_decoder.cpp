// Picture decoder: workers take queued jobs in order; the main thread takes a queued job itself when
// it needs the pixels before any worker got to it, so it never waits behind other pictures. Workers
// touch only their job (no log, no trace: those are the main thread's).
#include "engine/render/picture_decoder.h"

#include <algorithm>
#include <new>

#include "engine/render/detail/png_internal.h"

namespace mg {

// Shares PNG decodes between a pool of workers and the thread that wants the pixels. A job enters
// the queue through submit, is claimed by going from Queued to Running under mutex_, is decoded
// with the mutex free, and then becomes Done. Both work and finish follow this path, so whichever
// claims a job first decodes it. The same mutex guards the queue, the job states and pending_, the
// pixel bytes charged in submit and given back by release.
int PictureDecoder::suggestedThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the count is unknown, and the resulting -1 clamps to
    // 1; 8 cores give 7, which clamps to 4.
    return std::clamp(cores - 1, 1, 4);
}

void PictureDecoder::setThreads(int count) {
    count = std::max(0, count);
    std::vector<std::thread> old;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (static_cast<int>(workers_.size()) == count) return;
        stopping_ = true;
        old = std::move(workers_);
        workers_.clear();
    }
    wake_.notify_all();
    // Joined with the mutex free, since a worker needs it to see stopping_ or to record a finished
    // decode. stopping_ is cleared only after the joins, so no old worker can miss it.
    for (auto& t : old) t.join();
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
    for (int i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
}

int PictureDecoder::threads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(workers_.size());
}

void PictureDecoder::setMemoryBound(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    bound_ = bytes;
}

size_t PictureDecoder::pendingBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_;
}

long long PictureDecoder::decodesRun() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decodes_;
}

std::shared_ptr<DecodeJob> PictureDecoder::submit(std::string bytes, int width, int height, const PngLimits& limits) {
    auto job = std::make_shared<DecodeJob>();
    job->width = width;
    job->height = height;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // With the default bound of 256 MiB, four 4096 x 4096 pictures of 64 MiB each fit and a
        // fifth is declined. Checking and charging under one lock keeps concurrent submits from
        // passing the bound together.
        if (workers_.empty() || pending_ + job->pixelBytes() > bound_) return nullptr;
        job->bytes = std::move(bytes);
        job->limits = limits;
        pending_ += job->pixelBytes();
        job->counted = true;
        queue_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

void PictureDecoder::release(DecodeJob& job) {
    // Makes a repeated release harmless, since finish and cancel may both reach the same job.
    if (!job.counted) return;
    job.counted = false;
    pending_ -= std::min(pending_, job.pixelBytes());
}

void PictureDecoder::finish(DecodeJob& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (job.state == DecodeJob::State::Queued) {
        job.state = DecodeJob::State::Running;
        std::erase_if(queue_, [&](const auto& j) { return j.get() == &job; });
        ++decodes_;
        lock.unlock();
        decode(job);
        lock.lock();
        job.state = DecodeJob::State::Done;
    }
    done_.wait(lock, [&] { return job.state == DecodeJob::State::Done; });
    release(job);
}

bool PictureDecoder::isDone(const DecodeJob& job) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return job.state == DecodeJob::State::Done;
}

void PictureDecoder::cancel(DecodeJob& job) {
    std::lock_guard<std::mutex> lock(mutex_);
    job.cancelled = true;
    if (job.state == DecodeJob::State::Queued)
        std::erase_if(queue_, [&](const auto& j) { return j.get() == &job; });
    if (job.state != DecodeJob::State::Running) release(job);  // a running one is released by its worker
}

void PictureDecoder::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Tested before the queue is touched, so stopping leaves waiting jobs queued for finish or
        // for later workers.
        if (stopping_) return;
        // This reference keeps the job alive if its other owners drop it during the decode.
        std::shared_ptr<DecodeJob> job = std::move(queue_.front());
        queue_.pop_front();
        job->state = DecodeJob::State::Running;
        ++decodes_;
        lock.unlock();
        decode(*job);
        lock.lock();
        job->state = DecodeJob::State::Done;
        if (job->cancelled) {
            release(*job);
            job->texels.reset();  // nobody will take it
        }
        // done_ is shared by waiters for different jobs, so all are woken and each rechecks its
        // own job's state.
        done_.notify_all();
    }
}

void PictureDecoder::decode(DecodeJob& job) {
    detail::PixelSink sink{&job, [](void* user, int w, int h) -> uint8_t* {
                               auto* j = static_cast<DecodeJob*>(user);
                               // The header was read when the job was made; anything else is a fault.
                               if (w != j->width || h != j->height) return nullptr;
                               j->texels.reset(new (std::nothrow) uint32_t[static_cast<size_t>(w) * h]);
                               return reinterpret_cast<uint8_t*>(j->texels.get());
                           }};
    job.ok = detail::decodePngPixels(job.bytes, job.limits, sink, job.why);
    // Swapping with an empty string gives up the storage, which clear() need not do.
    std::string().swap(job.bytes);
    if (job.ok)
        job.opaque = detail::indexRuns(job.texels.get(), job.width, job.height, job.runs, job.rowStart);
    else
        job.texels.reset();
}

}  // namespace mg
