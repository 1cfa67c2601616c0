// Texture: a picture ready for the rasteriser (premultiplied texels plus per-row runs of visible
// pixels, so drawing can skip transparent runs and copy opaque ones).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/render/image.h"

namespace mg {

struct DecodeJob;

class Texture {
public:
    // A run of non-transparent texels in one row; transparent texels lie between runs.
    struct Run {
        int32_t start = 0;    // texels from the row's left edge
        int32_t length = 0;   // texels
        bool opaque = false;  // every texel of the run has alpha 255
    };

    // Takes a premultiplied picture. Null when it is empty or its pixel count is inconsistent.
    static std::shared_ptr<Texture> create(const Image& image, std::string name = {});
    // Decodes a PNG file straight into a texture. Null when it cannot (one log line naming the file).
    // With the picture decoder's threads running, the texture comes back at once with its size and
    // its pixels follow from a worker; anything that reads them waits until they are there. A file
    // whose pixel data turns out broken then stays transparent at its size, logged when it is settled.
    // `admit`, when given, is asked with the pixel bytes the file's header declares before any are
    // decoded; when it says no, the texture is blank at the header's size.
    static std::shared_ptr<Texture> loadFile(const std::string& path, const PngLimits& limits = {},
                                             const std::function<bool(size_t bytes, int w, int h)>& admit = {});
    // A picture of this size with no texels, drawn as nothing (one refused for memory).
    static std::shared_ptr<Texture> blank(int w, int h, std::string name = {});
    // True for a blank picture: texels() and pixels() are null, every texel reads transparent.
    bool isBlank() const { return !pending_ && !texels_ && !dropped_; }
    // Pixel bytes held, or on their way, by every texture alive now.
    static size_t pixelBytesHeld();
    // Whether the pixels are still being decoded.
    bool decoding() const { return pending_ != nullptr; }
    // Waits for the pixels of every texture still being decoded (main thread; the director calls it
    // wherever the screen may show them, so a failure is logged on the same tick on every run).
    static void finishDecoding();
    // While one lives, pictures loaded on the main thread decode in the background: nothing waits for
    // them at the end of a tick, only whatever first reads their pixels (pictures a screen needs later).
    class BackgroundLoads {
    public:
        BackgroundLoads();
        ~BackgroundLoads();
        BackgroundLoads(const BackgroundLoads&) = delete;
        BackgroundLoads& operator=(const BackgroundLoads&) = delete;
    };
    // Whether reading the pixels now would not wait (decoded, or never decoding).
    bool pixelsReady() const;
    // The loaded file's size and modification time folded into one number (0 for pictures made in
    // memory): two textures of one name and stamp hold the same pixels.
    uint64_t sourceStamp() const { return sourceStamp_; }

    int width() const { return width_; }    // texels
    int height() const { return height_; }  // texels
    Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }   // texels
    // Texels per design point: 2 for a picture of the 2x set. Positions, boxes and hit tests see
    // the picture's size in points, the same for both sets.
    float density() const { return density_; }
    void setDensity(float d) { density_ = d > 0 ? d : 1; }
    Size pointSize() const { return {width_ / density_, height_ / density_}; }
    // Texels as packed RGBA words (bytes R, G, B, A in memory), rows top to bottom; null when blank.
    const uint32_t* texels() const {
        settlePixels();
        return texels_.get(); }
    const uint8_t* pixels() const {
        settlePixels();
        return reinterpret_cast<const uint8_t*>(texels_.get()); }
    uint32_t texel(int x, int y) const {
        settlePixels();
        return texels_ ? texels_[static_cast<size_t>(y) * width_ + x] : 0; }
    // Lets the texels of a picture from a file go once the GPU holds them (sizes and runs stay);
    // whatever reads them later (a capture, a pixel hit test) has them decoded again from the file.
    // False when the picture was made in memory, is blank or is still decoding.
    bool dropPixels() const;
    bool pixelsDropped() const { return dropped_; }
    // True when every texel has alpha 255.
    bool opaque() const {
        settle();
        return opaque_; }
    // Visible runs of row y, left to right.
    std::span<const Run> runs(int y) const {
        settle();
        return {runs_.data() + rowStart_[y], runs_.data() + rowStart_[y + 1]};
    }
    // Memory held by texels and runs, bytes.
    size_t byteSize() const;
    // A number no other texture of this run has had (a picture made anew at the same address is
    // still told apart).
    uint64_t serial() const { return serial_; }
    // Where the picture came from (file path or cache key); may be empty.
    const std::string& name() const { return name_; }
    // A copy of the texels as an image.
    Image toImage() const;

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    // Called with each texture as it is destroyed (a GPU copy goes with it). Main thread only.
    static int addReleaseHook(std::function<void(const Texture*)> hook);
    static void removeReleaseHook(int id);

private:
    Texture();
    bool allocate(int w, int h);
    void countPixels(size_t bytes);  // adds to pixelBytesHeld until the texture goes
    void indexRuns();
    // Takes the pixels of a decode in flight, waiting for them if need be.
    void settle() const {
        if (pending_) takeDecoded();
    }
    void settlePixels() const {
        settle();
        if (dropped_) decodeAgain();
    }
    void decodeAgain() const;
    void takeDecoded() const;
    int width_ = 0, height_ = 0;
    float density_ = 1;
    // Filled by the decode while pending_ is set (hence mutable: reading them settles it first).
    mutable bool opaque_ = false;
    mutable std::unique_ptr<uint32_t[]> texels_;  // left uninitialised until filled: decoding writes every texel
    mutable std::vector<Run> runs_;
    mutable std::vector<uint32_t> rowStart_;  // height + 1 offsets into runs_
    mutable std::shared_ptr<DecodeJob> pending_;
    mutable bool dropped_ = false;   // texels let go after upload; decoded again when read
    PngLimits limits_;
    std::string name_;
    uint64_t serial_ = 0;
    uint64_t sourceStamp_ = 0;
    size_t countedBytes_ = 0;
};

namespace detail {
// Indexes the visible runs of w × h texels into `runs` and `rowStart`; true when all are opaque.
bool indexRuns(const uint32_t* texels, int w, int h, std::vector<Texture::Run>& runs, std::vector<uint32_t>& rowStart);
}  // namespace detail

}  // namespace mg
