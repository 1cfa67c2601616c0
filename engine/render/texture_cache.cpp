// Texture cache.
#include "engine/render/texture_cache.h"

#include <sys/stat.h>

#include "engine/services/log.h"

namespace mg {

// A missing file gives the default stamp, so two checks of a missing file compare equal. The time
// is in nanoseconds: 2 s and 5 ns become 2000000005.
TextureCache::FileStamp TextureCache::stampOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

std::shared_ptr<Texture> TextureCache::get(const std::string& resolvedPath, float density) {
    // A hit does not look at the file and leaves the density the texture was loaded with.
    if (auto it = entries_.find(resolvedPath); it != entries_.end()) return it->second;
    if (resolvedPath.empty()) return nullptr;
    // A picture that failed stays failed until its file changes (a download may still bring it).
    FileStamp stamp = stampOf(resolvedPath);
    if (auto f = failures_.find(resolvedPath); f != failures_.end() && f->second == stamp) return nullptr;

    // Loading may call admit, which can erase entries, so no iterator into entries_ is held across
    // it.
    std::shared_ptr<Texture> texture =
        Texture::loadFile(resolvedPath, limits_, [&](size_t bytes, int w, int h) { return admit(resolvedPath, bytes, w, h); });
    if (!texture) {
        // The stamp was taken before loading, so a file that changed meanwhile no longer matches
        // and is tried again.
        failures_[resolvedPath] = stamp;
        return nullptr;
    }
    failures_.erase(resolvedPath);
    texture->setDensity(density);
    entries_[resolvedPath] = texture;
    return texture;
}

bool TextureCache::admit(const std::string& path, size_t bytes, int w, int h) {
    auto fits = [&] { return Texture::pixelBytesHeld() + bytes <= pixelBudget_; };
    if (fits()) return true;
    // Destroying unused textures lowers pixelBytesHeld at once. With a 256 MB budget and 250 MB
    // held, a 2048x2048 picture (16 MB) fits only if at least 10 MB go.
    removeUnused();
    if (fits()) return true;
    logf("loadPngFile: %s: %dx%d would take the pictures held past %zu MB (%zu MB held); drawn as nothing",
         path.c_str(), w, h, pixelBudget_ >> 20, Texture::pixelBytesHeld() >> 20);
    return false;
}

std::shared_ptr<Texture> TextureCache::add(const std::string& key, const Image& image) {
    auto texture = Texture::create(image, key);
    if (!texture) {
        log("TextureCache::add: " + key + ": empty picture");
        return nullptr;
    }
    failures_.erase(key);
    // Holders of a replaced texture keep it alive; only the cache's reference goes.
    entries_[key] = texture;
    return texture;
}

std::shared_ptr<Texture> TextureCache::find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second;
}

void TextureCache::remove(const std::string& key) {
    entries_.erase(key);
    // Forgetting the failure lets the next get try the file even if it is unchanged.
    failures_.erase(key);
}

void TextureCache::removeAll() {
    entries_.clear();
    failures_.clear();
}

void TextureCache::removeUnused() {
    // A count of 1 is the map's own reference.
    std::erase_if(entries_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

size_t TextureCache::bytesHeld() const {
    size_t total = 0;
    // byteSize waits for a decode in flight, so this call can block.
    for (const auto& [key, texture] : entries_) total += texture->byteSize();
    return total;
}

}  // namespace mg
