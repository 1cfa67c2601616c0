// Sprites and their pictures.
#include "engine/scene/sprite.h"

#include "engine/render/renderer.h"

namespace mg {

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
