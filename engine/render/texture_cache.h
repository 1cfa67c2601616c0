// Texture cache: pictures loaded once by path and shared; failed loads are remembered so a missing
// picture is logged once, not every frame. Main thread only.
#pragma once
#include <cstddef>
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
    // Memory of the cached textures, bytes.
    size_t bytesHeld() const;
    // Limits for pictures loaded from now on.
    void setLimits(const PngLimits& limits) { limits_ = limits; }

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

    std::map<std::string, std::shared_ptr<Texture>> entries_;
    std::map<std::string, FileStamp> failures_;
    PngLimits limits_;
};

}  // namespace mg
