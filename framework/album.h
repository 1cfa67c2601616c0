// The album: every photo the child takes is kept in "album/" under the writable folder, each under
// its own time-stamped name with a small thumbnail beside it. Captures are copied there on a worker
// thread; a photo shows in the list only once it is whole, and a killed copy leaves nothing behind
// that the next start does not clear. The file names carry the level and the time, so listing the
// folder is the index (no photo is decoded to list them).
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mg {

// One kept photo.
struct AlbumPhoto {
    std::string file;       // name in the album folder, e.g. "20270104-221500-03-L4.png"
    std::string thumbnail;  // its thumbnail's name beside it ("…-L4.thumb.png"); empty while none
    unsigned level = 0;     // the level it was taken in; 0 for the photo scene's picture
    int64_t takenAt = 0;    // wall time, seconds since 1970 (UTC)
    bool broken = false;    // the file is missing, truncated or not a PNG: shown as a broken tile
};

class Album {
public:
    // Seconds since 1970 (UTC); tests fix it.
    using Clock = std::function<int64_t()>;

    static constexpr size_t kDefaultLimit = 200;
    // Thumbnails are about this wide (a whole-number fraction of the photo, 1/4 of a design-size one:
    // sharp in the album's tiles at 1x, and small enough that a page of them costs little).
    static constexpr int kThumbnailWidth = 240;
    // Folder under the writable folder.
    static constexpr const char* kFolder = "album/";

    Album();
    ~Album();  // waits for the copy in flight
    Album(const Album&) = delete;
    Album& operator=(const Album&) = delete;

    // Opens the album now (the game's start does, so a killed copy's leftovers go at once); every
    // other call opens it on first use.
    void open() const;

    // Photos, newest first. Opens the album on first use (clears leftovers of a killed copy, lists
    // the folder, checks each photo's PNG frame without decoding it).
    std::vector<AlbumPhoto> photos() const;
    size_t count() const;

    // Deletes a photo and its thumbnail (by its place in photos() or its file name); false when
    // there is no such photo or its file could not be removed.
    bool remove(size_t index);
    bool remove(const std::string& file);
    // Deletes every photo.
    void removeAll();

    // How many photos are kept; past it the oldest goes (with a log line). Lowering it trims now.
    size_t limit() const;
    void setLimit(size_t limit);

    // Keeps a copy of the capture at `capturedPath` (a PNG just written): its bytes are read here and
    // the copy and thumbnail made on the worker. `level` 0 is the photo scene's picture. The photo
    // appears in photos() once whole; a failed copy leaves the album as it was (one log line).
    void add(const std::string& capturedPath, unsigned level);

    // The screen could not load this photo (or its thumbnail): it is shown as broken from now on
    // (one log line). False when there is no such photo.
    bool reportBroken(const std::string& file);

    // Full path of a photo's or thumbnail's file name (for loading it as a picture).
    std::string pathOf(const std::string& file) const;
    // Full path of the album folder, ending in '/'.
    std::string folder() const;

    // Changes each time the list changes (a photo kept, removed, found broken, a thumbnail made):
    // a screen polls it to know when to list again.
    uint64_t generation() const;

    // Replaces the wall clock (empty: the real one).
    void setClock(Clock clock);

    // Delivers finished copies on the main thread: trace "album" {action "kept", file}, log lines.
    // Registered as a tick hook; tests may call it directly.
    void poll();
    // Blocks until the worker has nothing left to do (results still wait for poll).
    void waitIdle();
    // Copies queued or finished but not yet delivered.
    size_t pending() const;

    // Waits for the worker, forgets the list and the clock: the next use opens the album again under
    // the writable folder of that time.
    void reset();

private:
    // Work for the worker: a capture's bytes to keep, or a thumbnail to make again.
    struct Job {
        std::string bytes;  // the capture's PNG; empty for a thumbnail of a kept photo
        AlbumPhoto photo;   // its name, level and time
        uint64_t cleared = 0;  // removeAll calls before it was queued
    };
    // A finished job, for poll: the photo kept (ok) and the lines to log.
    struct Result {
        bool kept = false;
        AlbumPhoto photo;
        std::vector<std::string> lines;
    };
    void ensureOpen() const;
    void openLocked() const;
    void startWorkerLocked() const;
    void run();
    Result process(Job& job, const std::string& folder);
    AlbumPhoto newPhotoLocked(int64_t takenAt, unsigned level) const;
    void trimLocked(std::vector<std::string>& lines);
    bool removeFilesLocked(const AlbumPhoto& photo) const;
    int64_t now() const;

    mutable std::mutex mutex_;
    mutable std::condition_variable wake_;
    std::condition_variable idle_;
    mutable bool opened_ = false;
    mutable std::string folder_;
    mutable std::vector<AlbumPhoto> photos_;  // newest first
    mutable uint64_t generation_ = 0;
    mutable std::vector<std::string> startLines_;  // what opening found, logged outside the lock
    std::vector<std::string> reserved_;  // names handed to copies in flight
    uint64_t cleared_ = 0;
    size_t limit_ = kDefaultLimit;
    Clock clock_;
    mutable std::deque<Job> queue_;
    std::deque<Result> finished_;
    bool busy_ = false, stop_ = false;
    mutable std::thread worker_;
};

}  // namespace mg
