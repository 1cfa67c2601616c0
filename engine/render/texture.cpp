// Texture construction: fill the texels (copied, or decoded in place) and index each row's visible runs.
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <utility>
#include <vector>

#include <new>

#include <sys/stat.h>

#include "engine/render/detail/pixel_ops.h"
#include "engine/render/detail/png_internal.h"
#include "engine/render/picture_decoder.h"
#include "engine/services/log.h"

namespace mg {

namespace {

// Textures whose pixels are still on their way (main thread only). Never destroyed: the texture
// cache, made before it, releases its textures at exit after this would be gone.
std::vector<const Texture*>& decodingTextures() {
    // Entries are raw pointers that own nothing, so a texture has to leave the list before it
    // dies: takeDecoded and the destructor both erase it.
    static auto* textures = new std::vector<const Texture*>;
    return *textures;
}

// A count rather than a flag, so nested scopes work: loads join the waited-for list again only
// when the last scope has ended.
int gBackgroundLoads = 0;   // BackgroundLoads alive (main thread only)

// Folds size, seconds and nanoseconds in that fixed order, multiplying after each xor, so swapping
// two values changes the result. A file that cannot be examined gives 0, the same as a picture
// made in memory.
uint64_t stampOfFile(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return 0;
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint64_t v : {static_cast<uint64_t>(st.st_size), static_cast<uint64_t>(st.st_mtim.tv_sec),
                       static_cast<uint64_t>(st.st_mtim.tv_nsec)}) {
        h ^= v;
        h *= 0x100000001b3ull;
    }
    // 0 is reserved for "no file behind it", which makes dropPixels refuse, so a fold that lands
    // on 0 becomes 1.
    return h == 0 ? 1 : h;
}

std::atomic<size_t> gPixelBytesHeld{0};

}  // namespace

Texture::BackgroundLoads::BackgroundLoads() { ++gBackgroundLoads; }
Texture::BackgroundLoads::~BackgroundLoads() { --gBackgroundLoads; }

bool Texture::pixelsReady() const { return !pending_ || engine().decoder().isDone(*pending_); }

void Texture::takeDecoded() const {
    // The local keeps the job alive until its results are moved out, while pending_ is already
    // null, so a settle from here on returns at once.
    std::shared_ptr<DecodeJob> job = std::move(pending_);
    pending_ = nullptr;
    // Does nothing for a texture loaded under BackgroundLoads, which was never listed.
    std::erase(decodingTextures(), this);
    engine().decoder().finish(*job);
    // Size and byte count stay as they are: loadFile set both from the file's header when it
    // submitted the job.
    if (job->ok) {
        texels_ = std::move(job->texels);
        runs_ = std::move(job->runs);
        rowStart_ = std::move(job->rowStart);
        opaque_ = job->opaque;
        return;
    }
    log("loadPngFile: " + name_ + ": " + job->why);
    // Sizes were handed out when the screen was built; the picture stays there, drawn as nothing.
    texels_.reset(new uint32_t[static_cast<size_t>(width_) * height_]());
    // Zeroed texels index to no runs and height + 1 zero offsets, so runs(y) gives an empty span
    // for each row and opaque_ becomes false.
    opaque_ = detail::indexRuns(texels_.get(), width_, height_, runs_, rowStart_);
}

void Texture::finishDecoding() {
    // The front is read afresh each round because settling erases it, which would invalidate an
    // iterator. Pictures loaded under BackgroundLoads are not listed and so are not waited for.
    auto& textures = decodingTextures();
    while (!textures.empty()) textures.front()->settle();  // each settled texture leaves the list
}

// Returns false instead of throwing when memory runs out. The width is widened before multiplying,
// so a large picture does not overflow int. The texels start uninitialised: the caller must fill
// them all.
bool Texture::allocate(int w, int h) {
    width_ = w;
    height_ = h;
    texels_.reset(new (std::nothrow) uint32_t[static_cast<size_t>(w) * h]);
    if (texels_) countPixels(static_cast<size_t>(w) * h * sizeof(uint32_t));
    return texels_ != nullptr;
}

// Replaces this texture's share of the total instead of adding to it, so repeated calls do not
// count twice. A 100x100 picture counts 40000 bytes; countPixels(0) gives them back. Relaxed order
// is enough because no other data is published through the total.
void Texture::countPixels(size_t bytes) {
    gPixelBytesHeld.fetch_sub(countedBytes_, std::memory_order_relaxed);
    countedBytes_ = bytes;
    gPixelBytesHeld.fetch_add(bytes, std::memory_order_relaxed);
}

size_t Texture::pixelBytesHeld() { return gPixelBytesHeld.load(std::memory_order_relaxed); }

std::shared_ptr<Texture> Texture::blank(int w, int h, std::string name) {
    if (w <= 0 || h <= 0) return nullptr;
    std::shared_ptr<Texture> t(new Texture());
    t->width_ = w;
    t->height_ = h;
    t->name_ = std::move(name);
    t->rowStart_.assign(static_cast<size_t>(h) + 1, 0);  // no visible runs
    return t;
}

Texture::Texture() {
    static std::atomic<uint64_t> next{1};
    // Counting starts at 1, so no constructed texture keeps the default serial 0.
    serial_ = next.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<Texture> Texture::create(const Image& image, std::string name) {
    // An empty image gives null quietly; a pixel count that contradicts the size trips the assert,
    // or gives null where asserts are compiled out.
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        assert(image.empty() && "image pixel count does not match its size");
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    if (!t->allocate(image.width, image.height)) return nullptr;
    t->name_ = std::move(name);
    std::memcpy(t->texels_.get(), image.pixels.data(), image.pixels.size());
    t->indexRuns();
    return t;
}

std::shared_ptr<Texture> Texture::loadFile(const std::string& path, const PngLimits& limits,
                                           const std::function<bool(size_t, int, int)>& admit) {
    auto bytes = detail::readPngFile(path, limits);
    if (!bytes) return nullptr;
    std::shared_ptr<Texture> t(new Texture());
    t->sourceStamp_ = stampOfFile(path);
    t->limits_ = limits;
    PictureDecoder& decoder = engine().decoder();
    // The header is needed early only to hand out a size before the pixels exist or to ask
    // `admit`; otherwise the decode below finds the size itself.
    if (decoder.threads() > 0 || admit) {
        // What decoding would refuse before the pixels is refused here, with the same line.
        int w = 0, h = 0;
        std::string why;
        if (!detail::readPngSize(*bytes, limits, w, h, why)) {
            log("loadPngFile: " + path + ": " + why);
            return nullptr;
        }
        const size_t pixelBytes = static_cast<size_t>(w) * h * sizeof(uint32_t);
        // The refused picture is a new texture with stamp 0 and no counted bytes; `t` is
        // discarded.
        if (admit && !admit(pixelBytes, w, h)) return blank(w, h, path);
        if (decoder.threads() > 0) {
            if (auto job = decoder.submit(std::move(*bytes), w, h, limits)) {
                t->width_ = w;
                t->height_ = h;
                t->name_ = path;
                t->pending_ = std::move(job);
                // Counted before any texel exists, so the next admission check already sees the
                // pictures still in flight.
                t->countPixels(pixelBytes);
                if (gBackgroundLoads == 0) decodingTextures().push_back(t.get());
                return t;
            }
            // The first bytes were moved into submit, so they have to be read again.
            bytes = detail::readPngFile(path, limits);  // declined (over the bound): decode it here
            if (!bytes) return nullptr;
        }
    }
    // The decoder asks for its buffer once it knows the size; a failed allocation hands it null.
    // The lambda captures nothing, so the texture travels through `user`.
    detail::PixelSink sink{t.get(), [](void* user, int w, int h) -> uint8_t* {
                               auto* tex = static_cast<Texture*>(user);
                               return tex->allocate(w, h) ? reinterpret_cast<uint8_t*>(tex->texels_.get()) : nullptr;
                           }};
    std::string why;
    if (!detail::decodePngPixels(*bytes, limits, sink, why)) {
        log("loadPngFile: " + path + ": " + why);
        return nullptr;
    }
    t->name_ = path;
    t->indexRuns();
    return t;
}

void Texture::indexRuns() { opaque_ = detail::indexRuns(texels_.get(), width_, height_, runs_, rowStart_); }

bool detail::indexRuns(const uint32_t* texels, int w, int h, std::vector<Texture::Run>& runs,
                       std::vector<uint32_t>& rowStart) {
    runs.clear();
    rowStart.clear();
    rowStart.reserve(static_cast<size_t>(h) + 1);
    bool allOpaque = true;
    for (int y = 0; y < h; ++y) {
        // Offset of the row's first run. If row 0 has two runs and row 1 none, rowStart ends as
        // {0, 2, 2}.
        rowStart.push_back(static_cast<uint32_t>(runs.size()));
        const uint32_t* row = texels + static_cast<size_t>(y) * w;
        int x = 0;
        while (x < w) {
            unsigned a = detail::alphaOf(row[x]);
            if (a == 0) {
                allOpaque = false;
                ++x;
                continue;
            }
            // Opaque runs stay separate from partly transparent ones so the blitter can copy them.
            bool op = a == 255;
            int start = x;
            // The first texel always passes the test, so each run has at least one texel and the
            // outer loop advances. Alphas 0, 255, 255, 128, 0 give {1, 2, opaque} and {3, 1, not
            // opaque}.
            while (x < w) {
                unsigned ax = detail::alphaOf(row[x]);
                if (ax == 0 || (ax == 255) != op) break;
                ++x;
            }
            if (!op) allOpaque = false;
            runs.push_back({start, x - start, op});
        }
    }
    // The closing offset lets runs(y) read rowStart[y + 1] for the last row too.
    rowStart.push_back(static_cast<uint32_t>(runs.size()));
    return allOpaque;
}

bool Texture::dropPixels() const {
    // Only texels that can be had again may go: that takes a file stamp and a name to reopen. Runs
    // and opaque_ stay, so asking for them does not bring the texels back.
    if (pending_ || dropped_ || !texels_ || sourceStamp_ == 0 || name_.empty()) return false;
    texels_.reset();
    const_cast<Texture*>(this)->countPixels(0);
    dropped_ = true;
    return true;
}

void Texture::decodeAgain() const {
    // Cleared whatever the outcome, so a file that fails now is not decoded again at each later
    // read.
    dropped_ = false;
    auto* self = const_cast<Texture*>(this);
    std::string why;
    auto bytes = detail::readPngFile(name_, limits_);
    detail::PixelSink sink{self, [](void* user, int w, int h) -> uint8_t* {
                               auto* tex = static_cast<Texture*>(user);
                               // The file must still be the picture whose size was handed out.
                               if (w != tex->width_ || h != tex->height_) return nullptr;
                               return tex->allocate(w, h) ? reinterpret_cast<uint8_t*>(tex->texels_.get()) : nullptr;
                           }};
    if (bytes && detail::decodePngPixels(*bytes, limits_, sink, why)) return;
    if (bytes) log("loadPngFile: " + name_ + ": " + why);   // a file that cannot be read is logged as it is read
    // A failed decode may have left no buffer or a partly written one, so a fresh one is taken and
    // zeroed.
    self->allocate(width_, height_);
    if (texels_) std::fill_n(texels_.get(), static_cast<size_t>(width_) * height_, 0u);
}

size_t Texture::byteSize() const {
    // Settles the decode but not dropped texels: measuring memory must not load them again.
    settle();
    return static_cast<size_t>(dropped_ ? 0 : width_) * height_ * sizeof(uint32_t) + runs_.size() * sizeof(Run) + rowStart_.size() * sizeof(uint32_t);
}

Image Texture::toImage() const {
    settlePixels();
    Image image(width_, height_);
    if (texels_) std::memcpy(image.pixels.data(), texels_.get(), image.pixels.size());
    return image;
}

namespace {

// Never destroyed, for the same reason as decodingTextures.
std::vector<std::pair<int, std::function<void(const Texture*)>>>& releaseHooks() {
    static auto* hooks = new std::vector<std::pair<int, std::function<void(const Texture*)>>>;
    return *hooks;
}

}  // namespace

Texture::~Texture() {
    // Gives back the bytes even when the decode never finished, since they were counted at
    // submission.
    countPixels(0);
    if (pending_) {
        engine().decoder().cancel(*pending_);
        std::erase(decodingTextures(), this);
    }
    // Runs in the destructor's body, so hooks can still read the name and serial. A hook must not
    // add or remove hooks here, as that would change the vector being walked.
    for (const auto& [id, hook] : releaseHooks()) hook(this);
}

int Texture::addReleaseHook(std::function<void(const Texture*)> hook) {
    static int next = 0;
    // Ids start at 1 and are not reused after a removal.
    releaseHooks().emplace_back(++next, std::move(hook));
    return next;
}

// An unknown id is ignored.
void Texture::removeReleaseHook(int id) {
    auto& hooks = releaseHooks();
    for (auto it = hooks.begin(); it != hooks.end(); ++it)
        if (it->first == id) {
            hooks.erase(it);
            return;
        }
}

}  // namespace mg
