// Texture construction: copy the texels and index each row's visible runs.
#include "engine/render/texture.h"

#include <cassert>
#include <cstring>

#include "engine/render/detail/pixel_ops.h"

namespace mg {

std::shared_ptr<Texture> Texture::create(const Image& image, std::string name) {
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        assert(image.empty() && "image pixel count does not match its size");
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->width_ = image.width;
    t->height_ = image.height;
    t->name_ = std::move(name);
    t->texels_.resize(static_cast<size_t>(image.width) * image.height);
    std::memcpy(t->texels_.data(), image.pixels.data(), image.pixels.size());
    t->rowStart_.reserve(static_cast<size_t>(image.height) + 1);

    bool allOpaque = true;
    const int w = image.width;
    for (int y = 0; y < image.height; ++y) {
        t->rowStart_.push_back(static_cast<uint32_t>(t->runs_.size()));
        const uint32_t* row = t->texels_.data() + static_cast<size_t>(y) * w;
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
            while (x < w) {
                unsigned ax = detail::alphaOf(row[x]);
                if (ax == 0 || (ax == 255) != op) break;
                ++x;
            }
            if (!op) allOpaque = false;
            t->runs_.push_back({start, x - start, op});
        }
    }
    t->rowStart_.push_back(static_cast<uint32_t>(t->runs_.size()));
    t->opaque_ = allOpaque;
    return t;
}

size_t Texture::byteSize() const {
    return texels_.size() * sizeof(uint32_t) + runs_.size() * sizeof(Run) + rowStart_.size() * sizeof(uint32_t);
}

Image Texture::toImage() const {
    Image image(width_, height_);
    std::memcpy(image.pixels.data(), texels_.data(), image.pixels.size());
    return image;
}

}  // namespace mg
