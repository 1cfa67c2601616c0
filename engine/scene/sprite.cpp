// Sprites and their pictures.
#include "engine/scene/sprite.h"

#include <set>

#include "engine/io/file_utils.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/services/log.h"

namespace mg {

Picture loadPicture(const std::string& name) {
    Picture p;
    p.name = name;
    if (name.empty()) return p;
    std::string full = FileUtils::instance().fullPathForFilename(name);
    if (full.empty()) {
        static std::set<std::string> reported;
        if (reported.insert(name).second) log("picture not found: " + name);
        return p;
    }
    p.texture = TextureCache::instance().get(full);
    if (p.texture) p.size = p.texture->size();
    return p;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& pictureName) {
    auto s = std::make_shared<Sprite>();
    s->setTexture(pictureName);
    return s;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& pictureName, const Rect& textureRect) {
    auto s = create(pictureName);
    s->setTextureRect(textureRect);
    return s;
}

void Sprite::setTexture(const std::string& pictureName) { setPicture(loadPicture(pictureName)); }

void Sprite::setPicture(const Picture& picture) {
    picture_ = picture;
    rect_ = Rect(0, 0, picture.size.width, picture.size.height);
    setContentSize(picture.size);
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const Affine& toCanvas, float opacity) {
    if (!picture_.texture) return;
    renderer.drawSprite(*this, toCanvas, opacity);
}

}  // namespace mg
