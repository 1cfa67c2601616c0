// Texture cache: pictures loaded once by path and shared; failed loads are remembered so a missing
// picture is logged once, not every frame. The pixels of all pictures alive (the screen on show and,
// during a switch, the next) are bounded: a picture past the bound is kept blank at its size, drawn
// as nothing, with one log line. Main thread only.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/app/engine_context.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace mg {

class TextureCache {
public:
    // The texture of a resolved file path, loading it on first use. Null when the file is missing or
    // not a readable PNG (logged once; asked again, it is retried only after the file changed).
    // Blank (Texture::isBlank) when its pixels would pass the bound; it stays blank while cached.
    // `density` (texels per point) is given to a texture when it is loaded.
    std::shared_ptr<Texture> get(const std::string& resolvedPath, float density = 1);
    // Registers a picture made in memory under `key` (replacing any entry of that key) and returns it.
    std::shared_ptr<Texture> add(const std::string& key, const Image& image);
    // The cached texture of `key` without loading; null when absent.
    std::shared_ptr<Texture> find(const std::string& key) const;
    bool contains(const std::string& key) const { return entries_.count(key) != 0; }

    void remove(const std::string& key);
    // Drops every entry and every remembered failure.
    void removeAll();
    // Drops the textures nobody but the cache holds.
    void removeUnused();

    size_t count() const { return entries_.size(); }
    // Calls `visit` with every cached texture, in key order.
    void forEach(const std::function<void(const std::shared_ptr<Texture>&)>& visit) const {
        for (const auto& [key, texture] : entries_) visit(texture);
    }
    // Memory of the cached textures, bytes.
    size_t bytesHeld() const;
    // Limits for pictures loaded from now on.
    void setLimits(const PngLimits& limits) { limits_ = limits; }
    // Bound on the pixel bytes of all pictures alive, for pictures loaded from now on.
    void setPixelBudget(size_t bytes) { pixelBudget_ = bytes; }
    size_t pixelBudget() const { return pixelBudget_; }
    static constexpr size_t kDefaultPixelBudget = size_t{256} << 20;

    // The engine context makes the one cache.
    TextureCache() = default;

private:
    // What a failed file looked like when it failed: size and modification time, or missing.
    struct FileStamp {
        bool exists = false;
        long long size = 0;
        long long mtimeNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const std::string& path);
    // Whether a picture of `bytes` pixel bytes fits the budget, after dropping what only the cache
    // holds if need be; logs the refusal.
    bool admit(const std::string& path, size_t bytes, int w, int h);

    std::map<std::string, std::shared_ptr<Texture>> entries_;
    std::map<std::string, FileStamp> failures_;
    PngLimits limits_;
    size_t pixelBudget_ = kDefaultPixelBudget;
};

}  // namespace mg
