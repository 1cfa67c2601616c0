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
    static std::shared_ptr<Texture> loadFile(const std::string& path, const PngLimits& limits = {});

    int width() const { return width_; }    // texels
    int height() const { return height_; }  // texels
    Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }   // texels
    // Texels per design point: 2 for a picture of the 2x set. Positions, boxes and hit tests see
    // the picture's size in points, the same for both sets.
    float density() const { return density_; }
    void setDensity(float d) { density_ = d > 0 ? d : 1; }
    Size pointSize() const { return {width_ / density_, height_ / density_}; }
    // Texels as packed RGBA words (bytes R, G, B, A in memory), rows top to bottom.
    const uint32_t* texels() const { return texels_.get(); }
    const uint8_t* pixels() const { return reinterpret_cast<const uint8_t*>(texels_.get()); }
    uint32_t texel(int x, int y) const { return texels_[static_cast<size_t>(y) * width_ + x]; }
    // True when every texel has alpha 255.
    bool opaque() const { return opaque_; }
    // Visible runs of row y, left to right.
    std::span<const Run> runs(int y) const {
        return {runs_.data() + rowStart_[y], runs_.data() + rowStart_[y + 1]};
    }
    // Memory held by texels and runs, bytes.
    size_t byteSize() const;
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
    Texture() = default;
    bool allocate(int w, int h);
    void indexRuns();
    int width_ = 0, height_ = 0;
    bool opaque_ = false;
    float density_ = 1;
    std::unique_ptr<uint32_t[]> texels_;  // left uninitialised until filled: decoding writes every texel
    std::vector<Run> runs_;
    std::vector<uint32_t> rowStart_;  // height + 1 offsets into runs_
    std::string name_;
};

}  // namespace mg
