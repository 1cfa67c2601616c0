// Sprites and their pictures.
#include "engine/scene/sprite.h"

#include <set>

#include "engine/io/file_utils.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/services/log.h"

namespace mg {

// Finds pictures by name and keeps a sprite's picture, drawn rectangle and content size in step. A
// load tries the denser picture set first when one is configured, then the ordinary one, and a
// failure gives a null texture with the name kept. Sprites take the result through setPicture(),
// and draw() does nothing while the texture is null.
Picture loadPicture(const std::string& name) {
    Picture p;
    p.name = name;
    if (name.empty()) return p;
    FileUtils& files = engine().files();
    // Static, so a name is logged once per run for each kind of miss, however many sprites ask for
    // it.
    static std::set<std::string> reported, denseMissing;
    // The denser set first, when the screen uses one; its twin of the 1x set otherwise.
    if (!files.densePictureRoot().empty() && name.front() != '/') {
        const std::string dense = files.fullPathForDensePicture(name);
        if (!dense.empty()) p.texture = engine().textures().get(dense, files.densePictureDensity());
        if (!p.texture && denseMissing.insert(name).second) log("no 2x picture, drawing the 1x one: " + name);
    }
    if (!p.texture) {
        std::string full = files.fullPathForFilename(name);
        if (full.empty()) {
            if (reported.insert(name).second) log("picture not found: " + name);
            return p;
        }
        p.texture = engine().textures().get(full);
    }
    if (p.texture) p.size = p.texture->pointSize();
    return p;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& pictureName) {
    auto s = std::make_shared<Sprite>();
    s->setTexture(pictureName);
    return s;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& pictureName, const Rect& textureRect) {
    // The picture comes first, because setPicture() resets the rectangle to the whole picture and
    // would undo a narrower one.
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

void Sprite::hashDrawState(uint64_t& h) const {
    Node::hashDrawState(h);
    mixHash(h, reinterpret_cast<uintptr_t>(picture_.texture.get()));
    for (float v : {rect_.origin.x, rect_.origin.y, rect_.size.width, rect_.size.height}) mixHash(h, v);
    // The shift leaves the lowest bit free for the flip, so the pairs cannot collide: Additive
    // unflipped gives 2, Additive flipped gives 3.
    mixHash(h, (static_cast<uint64_t>(blend_) << 1) | (flipX_ ? 1 : 0));
}

}  // namespace mg
