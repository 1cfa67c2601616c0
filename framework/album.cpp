// The album's folder, names, list, bound and thumbnails.
#include "framework/album.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <set>
#include <utility>

#include "engine/app/tick_hooks.h"
#include "engine/io/file_utils.h"
#include "engine/render/image.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace mg {
namespace {

// A thumbnail's suffix also ends in the photo suffix, so a test for ".png" alone matches both
// kinds; code that wants photos has to rule thumbnails out as well.
constexpr const char* kPhotoSuffix = ".png";
constexpr const char* kThumbnailSuffix = ".thumb.png";
constexpr const char* kTemporaryMark = ".tmp";

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What a photo's name says: "YYYYMMDD-HHMMSS-NN-L<level>.png".
struct NameParts {
    int64_t takenAt = 0;
    unsigned counter = 0;
    unsigned level = 0;
};

// Gives the parts of a photo's name, or nothing when the name is not one the album makes. The %n
// is not counted among the 8 conversions, and it stays 0 unless the closing ".png" matched, so
// comparing it with the length rejects both a wrong ending and trailing text.
// "20240305-070809-02-L12.png" has 26 characters and gives counter 2, level 12.
std::optional<NameParts> parseName(const std::string& name) {
    if (!endsWith(name, kPhotoSuffix) || endsWith(name, kThumbnailSuffix)) return std::nullopt;
    int y, mo, d, h, mi, s, used = 0;
    unsigned counter, level;
    if (std::sscanf(name.c_str(), "%4d%2d%2d-%2d%2d%2d-%u-L%u.png%n", &y, &mo, &d, &h, &mi, &s, &counter,
                    &level, &used) != 8 ||
        static_cast<size_t>(used) != name.size())
        return std::nullopt;
    // tm counts years from 1900 and months from 0. timegm reads the fields as UTC, matching
    // gmtime_r in photoName, so a time survives the trip through a name whatever the device's time
    // zone.
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return NameParts{static_cast<int64_t>(::timegm(&t)), counter, level};
}

// The inverse of parseName. %02u is a minimum width, so counter 100 is written with three digits
// and still parses. Time 0, counter 0, level 3 gives "19700101-000000-00-L3.png".
std::string photoName(int64_t takenAt, unsigned counter, unsigned level) {
    std::time_t t = static_cast<std::time_t>(takenAt);
    std::tm utc{};
    ::gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return format("%s-%02u-L%u%s", stamp, counter, level, kPhotoSuffix);
}

// "X.png" becomes "X.thumb.png". The name must already end in the photo suffix, because its length
// is cut off unchecked.
std::string thumbnailName(const std::string& photo) {
    return photo.substr(0, photo.size() - std::strlen(kPhotoSuffix)) + kThumbnailSuffix;
}

// Newest first: by time, then by the counter of photos taken in the same second.
bool newerThan(const AlbumPhoto& a, const AlbumPhoto& b) {
    // The counters are compared as numbers, since as text "100" would sort before "99". Plain name
    // order is only the fallback for a name that does not parse.
    auto pa = parseName(a.file), pb = parseName(b.file);
    if (!pa || !pb) return a.file > b.file;
    if (pa->takenAt != pb->takenAt) return pa->takenAt > pb->takenAt;
    return pa->counter > pb->counter;
}

// Why the file at `path` is not a whole PNG (its signature, header and end), without decoding it;
// empty when it is.
std::string pngFrameProblem(const std::string& path) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const unsigned char kHeader[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    static const unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "missing";
    struct stat st {};
    // Only the two ends of the file are read: enough to catch a wrong type or a file cut short, at
    // a small fixed cost per photo when the album opens. Damage in between goes unnoticed here and
    // is left to reportBroken.
    unsigned char head[16], tail[12];
    std::string why;
    if (::fstat(fd, &st) != 0 || ::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head))
        why = st.st_size < 16 ? "truncated" : "unreadable";
    else if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 8, kHeader, 8) != 0)
        why = "not a PNG";
    else if (st.st_size < 8 + 25 + 12 ||
             ::pread(fd, tail, sizeof tail, st.st_size - 12) != static_cast<ssize_t>(sizeof tail) ||
             std::memcmp(tail, kEnd, 12) != 0)
        why = "truncated";
    ::close(fd);
    return why;
}

// Averages each k×k block (premultiplied pixels average correctly); edge blocks are partial.
Image shrink(const Image& src, int k) {
    // Rounds up so that no edge pixels are lost: a width of 10 with k = 4 gives (10 + 3) / 4 = 3
    // columns, the last one averaging the 2 that remain.
    Image out((src.width + k - 1) / k, (src.height + k - 1) / k);
    for (int oy = 0; oy < out.height; ++oy) {
        uint8_t* dst = out.row(oy);
        for (int ox = 0; ox < out.width; ++ox) {
            // n counts the pixels really summed, which is below k * k in edge blocks. The
            // rounded-up output size leaves at least one pixel in each block, so the division
            // below never meets zero.
            unsigned sum[4] = {0, 0, 0, 0}, n = 0;
            for (int y = oy * k; y < std::min(src.height, oy * k + k); ++y) {
                const uint8_t* p = src.row(y) + static_cast<size_t>(ox) * k * 4;
                for (int x = ox * k; x < std::min(src.width, ox * k + k); ++x, p += 4, ++n)
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
            }
            // Adding n / 2 rounds to nearest instead of down: a sum of 7 over 4 pixels gives (7 +
            // 2) / 4 = 2.
            for (int c = 0; c < 4; ++c) dst[ox * 4 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

// Writes `data` to a new file at `path` that never replaces one already there: a temporary file
// "<path>.tmp<pid>", flushed, then linked under the final name (or renamed where links are not
// supported). False with `why` set when it fails; no temporary file is left then.
bool writeNewFile(const std::string& path, const std::string& data, std::string& why) {
    // The process id keeps two running games from sharing a temporary file, and lets
    // ofOtherRunningGame tell later whose it was.
    std::string tmp = path + kTemporaryMark + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // write may take only part of the data or be interrupted by a signal, so it goes on from
    // `done` until everything is out or a real error stops it.
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == data.size();
    if (!ok) why = std::strerror(errno ? errno : ENOSPC);
    // Flushed before the final name exists, so a photo's name does not appear ahead of its
    // contents. The first error is the one reported; the close below still runs but does not
    // overwrite it.
    if (ok && ::fsync(fd) != 0) ok = false, why = std::strerror(errno);
    if (::close(fd) != 0 && ok) ok = false, why = std::strerror(errno);
    if (ok) {
        // link fails when the target exists, where rename would silently replace it. After a
        // successful link the file has two names, and the unlink at the end drops the temporary
        // one.
        if (::link(tmp.c_str(), path.c_str()) != 0) {
            // Saved first, because the stat below can change errno.
            int err = errno;
            struct stat st {};
            if (err == EEXIST || ::stat(path.c_str(), &st) == 0)
                ok = false, why = "a photo of that name is already there";
            else if (err == EPERM || err == EACCES || err == ENOTSUP || err == EXDEV || err == ENOSYS)
                ok = ::rename(tmp.c_str(), path.c_str()) == 0, why = ok ? "" : std::strerror(errno);
            else
                ok = false, why = std::strerror(err);
        }
    }
    ::unlink(tmp.c_str());
    return ok;
}

// Whether the temporary file `name` belongs to another game still running (it is left alone).
bool ofOtherRunningGame(const std::string& name) {
    // "a.png.tmp123" gives 123. A mark with no digits after it gives 0, which counts as nobody's.
    size_t at = name.rfind(kTemporaryMark);
    if (at == std::string::npos) return false;
    long pid = std::atol(name.c_str() + at + std::strlen(kTemporaryMark));
    // Signal 0 delivers nothing; kill then only checks that the process exists.
    return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

}  // namespace

Album::Album() {
    // The worker does not log or trace by itself: its results wait in finished_ until this hook
    // calls poll. Both registrations are keyed by `this`, and the destructor removes them by the
    // same key.
    addTickHook(this, [this] { poll(); });
    addOutsideWork(this, [this] { waitIdle(); });
}

Album::~Album() {
    removeTickHook(this);
    removeOutsideWork(this);
    {
        // Set under the mutex so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::unique_lock lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // run returns only once the queue is empty, so photos already queued are still written before
    // the album goes away.
    if (worker_.joinable()) worker_.join();
}

// Reads the folder once, until reset clears opened_. The caller holds mutex_. Messages are
// collected in startLines_ for ensureOpen to log after the lock is released.
void Album::openLocked() const {
    if (opened_) return;
    opened_ = true;
    ++generation_;
    folder_ = joinPath(engine().files().writablePath(), kFolder);
    if (folder_.back() != '/') folder_ += '/';
    photos_.clear();
    // A folder that cannot be opened means an empty album, not an error; process creates it when
    // the first photo is written.
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return;
    std::set<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (name.find(kTemporaryMark) != std::string::npos) {
            if (!ofOtherRunningGame(name)) removeLeftover(folder_ + name);
            continue;
        }
        // All names are collected before any is judged, because readdir has no set order and a
        // photo and its thumbnail must be matched with each other.
        names.insert(name);
    }
    ::closedir(dir);
    for (const auto& name : names) {
        AlbumPhoto photo;
        if (auto parts = parseName(name)) {
            photo.file = name;
        } else if (endsWith(name, kThumbnailSuffix)) {
            // A thumbnail whose photo has gone: the photo shows as broken, so it can be deleted.
            std::string file = name.substr(0, name.size() - std::strlen(kThumbnailSuffix)) + kPhotoSuffix;
            // When the photo is there it gets its own entry in this loop, so the thumbnail must
            // not add a second one.
            if (names.count(file) || !parseName(file)) continue;
            photo.file = file;
        } else {
            continue;  // not the album's
        }
        auto parts = parseName(photo.file);
        photo.level = parts->level;
        photo.takenAt = parts->takenAt;
        // For an entry that came from a lone thumbnail this reports "missing", which is what marks
        // it broken.
        std::string problem = pngFrameProblem(folder_ + photo.file);
        if (!problem.empty()) {
            photo.broken = true;
            startLines_.push_back(format("album: photo %s is %s; shown as a broken picture",
                                              photo.file.c_str(), problem.c_str()));
        }
        std::string thumb = thumbnailName(photo.file);
        if (names.count(thumb) && pngFrameProblem(folder_ + thumb).empty())
            photo.thumbnail = thumb;
        else if (!photo.broken)
            queue_.push_back(Job{{}, photo, cleared_});  // its thumbnail is made again
        photos_.push_back(photo);
    }
    // The newest-first order is relied on elsewhere: run inserts by binary search, and trimLocked
    // takes the last entry as the oldest.
    std::sort(photos_.begin(), photos_.end(), newerThan);
    if (!queue_.empty()) startWorkerLocked();
}

void Album::ensureOpen() const {
    std::vector<std::string> lines;
    {
        std::unique_lock lock(mutex_);
        openLocked();
        lines.swap(startLines_);
    }
    wake_.notify_all();
    for (const auto& line : lines) log(line);
}

void Album::open() const { ensureOpen(); }

std::vector<AlbumPhoto> Album::photos() const {
    ensureOpen();
    std::unique_lock lock(mutex_);
    return photos_;
}

size_t Album::count() const {
    ensureOpen();
    std::unique_lock lock(mutex_);
    return photos_.size();
}

bool Album::removeFilesLocked(const AlbumPhoto& photo) const {
    // A file already gone counts as deleted, so a broken entry whose photo is missing can still be
    // removed from the list.
    bool ok = ::unlink((folder_ + photo.file).c_str()) == 0 || errno == ENOENT;
    std::string thumb = thumbnailName(photo.file);
    ::unlink((folder_ + thumb).c_str());
    return ok;
}

bool Album::remove(size_t index) {
    ensureOpen();
    std::string file;
    {
        std::unique_lock lock(mutex_);
        if (index >= photos_.size()) return false;
        // The index is turned into a name under the lock. The worker may insert a photo before the
        // second call takes the lock again, which would shift indexes but not names.
        file = photos_[index].file;
    }
    return remove(file);
}

bool Album::remove(const std::string& file) {
    ensureOpen();
    std::string line;
    bool ok = false;
    {
        std::unique_lock lock(mutex_);
        auto it = std::find_if(photos_.begin(), photos_.end(), [&](const AlbumPhoto& p) { return p.file == file; });
        if (it == photos_.end()) return false;
        ok = removeFilesLocked(*it);
        // A photo whose file could not be deleted stays listed, so the list keeps matching the
        // folder.
        if (ok) {
            photos_.erase(it);
            ++generation_;
        } else {
            line = format("album: could not delete photo %s: %s", file.c_str(), std::strerror(errno));
        }
    }
    if (!line.empty()) log(line);
    return ok;
}

void Album::removeAll() {
    ensureOpen();
    size_t left = 0;
    {
        std::unique_lock lock(mutex_);
        ++cleared_;  // copies in flight are dropped when they finish
        std::vector<AlbumPhoto> kept;
        for (const auto& photo : photos_)
            if (!removeFilesLocked(photo)) kept.push_back(photo);
        left = kept.size();
        photos_ = std::move(kept);
        ++generation_;
    }
    if (left) logf("album: %zu photos could not be deleted", left);
}

size_t Album::limit() const {
    std::unique_lock lock(mutex_);
    return limit_;
}

void Album::setLimit(size_t limit) {
    ensureOpen();
    std::vector<std::string> lines;
    {
        std::unique_lock lock(mutex_);
        // A limit of 0 becomes 1, so a photo just added is not trimmed down to an empty album.
        limit_ = std::max<size_t>(1, limit);
        trimLocked(lines);
    }
    for (const auto& line : lines) log(line);
}

void Album::trimLocked(std::vector<std::string>& lines) {
    while (photos_.size() > limit_) {
        AlbumPhoto oldest = photos_.back();
        removeFilesLocked(oldest);
        photos_.pop_back();
        ++generation_;
        lines.push_back(format("album: the album holds at most %zu photos; removed the oldest, %s", limit_,
                               oldest.file.c_str()));
    }
}

// add calls this while holding mutex_, so a clock set through setClock runs under the lock.
int64_t Album::now() const { return clock_ ? clock_() : static_cast<int64_t>(std::time(nullptr)); }

AlbumPhoto Album::newPhotoLocked(int64_t takenAt, unsigned level) const {
    // Never before the newest photo, so a clock set back keeps the newest photo first.
    unsigned counter = 0;
    // Moves the time up to the newest name seen and takes the next free counter there. With a
    // photo at time 100, counter 1, and a clock saying 90, the new photo gets time 100, counter 2.
    auto consider = [&](const std::string& file) {
        auto parts = parseName(file);
        if (!parts) return;
        if (parts->takenAt > takenAt) takenAt = parts->takenAt, counter = 0;
        if (parts->takenAt == takenAt) counter = std::max(counter, parts->counter + 1);
    };
    for (const auto& photo : photos_) consider(photo.file);
    // Photos still queued are not in photos_ yet; without their reserved names two quick captures
    // in one second would get the same name.
    for (const auto& file : reserved_) consider(file);
    AlbumPhoto photo;
    photo.file = photoName(takenAt, counter, level);
    photo.level = level;
    photo.takenAt = takenAt;
    return photo;
}

void Album::add(const std::string& capturedPath, unsigned level) {
    ensureOpen();
    auto bytes = engine().files().readFile(capturedPath);
    // An empty file must be stopped here, since a job without bytes would be taken for a thumbnail
    // remake.
    if (!bytes || bytes->empty()) {
        logf("album: could not read the photo %s; the album is left as it was", capturedPath.c_str());
        return;
    }
    {
        std::unique_lock lock(mutex_);
        AlbumPhoto photo = newPhotoLocked(now(), level);
        reserved_.push_back(photo.file);
        // The job carries the value of cleared_ at this moment; run compares it later to see
        // whether removeAll happened in between.
        queue_.push_back(Job{std::move(*bytes), photo, cleared_});
        startWorkerLocked();
    }
    wake_.notify_all();
}

bool Album::reportBroken(const std::string& file) {
    ensureOpen();
    {
        std::unique_lock lock(mutex_);
        auto it = std::find_if(photos_.begin(), photos_.end(), [&](const AlbumPhoto& p) { return p.file == file; });
        if (it == photos_.end()) return false;
        // Already known as broken: no second log line and no generation change, so a screen may
        // report the same photo repeatedly.
        if (it->broken) return true;
        it->broken = true;
        ++generation_;
    }
    logf("album: photo %s could not be shown; shown as a broken picture", file.c_str());
    return true;
}

std::string Album::pathOf(const std::string& file) const { return folder() + file; }

std::string Album::folder() const {
    ensureOpen();
    std::unique_lock lock(mutex_);
    return folder_;
}

uint64_t Album::generation() const {
    ensureOpen();
    std::unique_lock lock(mutex_);
    return generation_;
}

void Album::setClock(Clock clock) {
    std::unique_lock lock(mutex_);
    clock_ = std::move(clock);
}

void Album::startWorkerLocked() const {
    // The thread starts with the first job and stays joinable until the destructor joins it, so
    // there is at most one. The const_cast is needed because const readers can reach this through
    // openLocked.
    if (!worker_.joinable()) worker_ = std::thread([this] { const_cast<Album*>(this)->run(); });
}

void Album::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping with nothing left
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Set in the same locked stretch as the pop, so waitIdle cannot see an empty queue and
        // take the job in progress for finished.
        busy_ = true;
        // Copied because reset or a reopening may touch folder_ while the lock is released; the
        // copy is also compared with folder_ afterwards.
        std::string folder = folder_;
        lock.unlock();
        Result result = process(job, folder);
        lock.lock();
        // Released whether or not the photo was kept. From here a kept photo's name is guarded by
        // its entry in photos_, added under this same lock.
        std::erase(reserved_, job.photo.file);
        auto listed = std::find_if(photos_.begin(), photos_.end(),
                                   [&](const AlbumPhoto& p) { return p.file == job.photo.file; });
        if (job.bytes.empty()) {
            // A thumbnail made again: the photo may have been deleted meanwhile.
            if (listed != photos_.end() && !result.photo.thumbnail.empty()) {
                listed->thumbnail = result.photo.thumbnail;
                ++generation_;
            } else if (!result.photo.thumbnail.empty()) {
                ::unlink((folder + result.photo.thumbnail).c_str());
            }
        } else if (result.kept && (job.cleared != cleared_ || folder != folder_ || !opened_)) {
            // Everything was deleted (or the album closed) while it was being copied.
            ::unlink((folder + result.photo.file).c_str());
            ::unlink((folder + result.photo.thumbnail).c_str());
            // Keeps poll from announcing a photo that no longer exists.
            result.kept = false;
        } else if (result.kept) {
            auto at = std::lower_bound(photos_.begin(), photos_.end(), result.photo, newerThan);
            photos_.insert(at, result.photo);
            ++generation_;
            trimLocked(result.lines);
        }
        busy_ = false;
        if (result.kept || !result.lines.empty()) finished_.push_back(std::move(result));
        idle_.notify_all();
    }
}

// Runs on the worker without mutex_, so it works only from the job and the folder passed in and
// leaves every change of the list to run.
Album::Result Album::process(Job& job, const std::string& folder) {
    Result result;
    result.photo = job.photo;
    const std::string& name = job.photo.file;
    std::string thumb = thumbnailName(name);
    std::string why;
    std::optional<Image> picture;
    if (job.bytes.empty()) {
        // Only the thumbnail of a photo already kept.
        if (auto bytes = engine().files().readFile(folder + name)) picture = decodePng(*bytes, &why);
        else why = "unreadable";
    } else {
        picture = decodePng(job.bytes, &why);
    }
    if (!picture) {
        result.lines.push_back(format("album: photo %s is not a picture (%s); %s", name.c_str(), why.c_str(),
                                      job.bytes.empty() ? "it has no thumbnail" : "not kept"));
        return result;
    }
    // Rounds up so the thumbnail is never wider than kThumbnailWidth. If that were 100, a picture
    // 250 wide would give k = (250 + 99) / 100 = 3 and a thumbnail 84 wide; a narrower picture
    // gives 1 and keeps its size.
    int k = std::max(1, (picture->width + kThumbnailWidth - 1) / kThumbnailWidth);
    std::string thumbBytes;
    // Made in memory before anything is written, so a failure here leaves the folder untouched.
    if (!encodePngToMemory(shrink(*picture, k), thumbBytes, 6, &why)) {
        result.lines.push_back(format("album: no thumbnail for %s: %s", name.c_str(), why.c_str()));
        return result;
    }
    if (job.bytes.empty()) {
        if (engine().files().writeFileAtomically(folder + thumb, thumbBytes)) result.photo.thumbnail = thumb;
        else result.lines.push_back(format("album: could not write the thumbnail of %s", name.c_str()));
        return result;
    }
    ::mkdir(folder.c_str(), 0755);
    // The photo first: once it is there it is whole and kept; its thumbnail beside it.
    if (!writeNewFile(folder + name, job.bytes, why)) {
        result.lines.push_back(format("album: could not keep photo %s (%s); the album is left as it was",
                                      name.c_str(), why.c_str()));
        return result;
    }
    if (!engine().files().writeFileAtomically(folder + thumb, thumbBytes)) {
        ::unlink((folder + name).c_str());
        result.lines.push_back(format("album: could not write the thumbnail of %s; the album is left as it was",
                                      name.c_str()));
        return result;
    }
    result.photo.thumbnail = thumb;
    // Set only when both files are written; run lists a new photo on this flag alone.
    result.kept = true;
    return result;
}

void Album::poll() {
    std::deque<Result> done;
    {
        std::unique_lock lock(mutex_);
        // Swapped out so that logging and tracing run without the lock and do not hold up the
        // worker.
        done.swap(finished_);
    }
    for (auto& result : done) {
        for (const auto& line : result.lines) log(line);
        if (result.kept)
            engine().trace().emit("album", {{"action", std::string("kept")},
                                            {"file", result.photo.file},
                                            {"level", static_cast<long long>(result.photo.level)}});
    }
}

void Album::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

size_t Album::pending() const {
    std::unique_lock lock(mutex_);
    // Results not yet delivered count too, so this can stay above zero after waitIdle until poll
    // has run.
    return queue_.size() + (busy_ ? 1 : 0) + finished_.size();
}

void Album::reset() {
    std::unique_lock lock(mutex_);
    // The worker must be idle before its shared state is cleared; the thread itself stays and
    // serves the next jobs.
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
    finished_.clear();
    reserved_.clear();
    photos_.clear();
    startLines_.clear();
    // The next call that goes through ensureOpen reads the folder afresh.
    opened_ = false;
    folder_.clear();
    clock_ = {};
    limit_ = kDefaultLimit;
    // Raised, not set back to zero, so a screen holding an older number still notices the change.
    ++generation_;
}

}  // namespace mg
