// Sprite: a node that draws a picture (or a rectangle of it, for sheet cells), tinted and blended;
// loadPicture finds and caches the pictures sprites and emitters draw.
#pragma once
#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace mg {

class Texture;

enum class BlendMode { Normal, Additive };

// A loaded picture: the texture (null when missing) and its size in points.
struct Picture {
    std::shared_ptr<Texture> texture;
    Size size;
    std::string name;
};
// Resolves `name` through the search paths and loads it into the texture cache. A missing or
// unreadable picture logs one line naming the file and gives a null texture.
Picture loadPicture(const std::string& name);

class Sprite : public Node {
public:
    Sprite() { setAnchorPoint({0.5f, 0.5f}); }
    // A sprite of the named picture (empty when it cannot be loaded; never null).
    static std::shared_ptr<Sprite> create(const std::string& pictureName);
    static std::shared_ptr<Sprite> create(const std::string& pictureName, const Rect& textureRect);
    static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }

    // Swaps the picture in place: position, anchor and draw order stay; the size follows the picture.
    void setTexture(const std::string& pictureName);
    void setPicture(const Picture& picture);
    const std::string& getPictureName() const { return picture_.name; }
    const std::shared_ptr<Texture>& getTexture() const { return picture_.texture; }
    bool hasTexture() const { return picture_.texture != nullptr; }
    // The drawn part of the picture, in picture pixels with the origin at the top left.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setBlendMode(BlendMode b) { blend_ = b; }
    BlendMode getBlendMode() const { return blend_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void hashDrawState(uint64_t& h) const override;
    bool isFlippedX() const { return flipX_; }

    void draw(Renderer& renderer, const Affine& toCanvas, float opacity) override;

private:
    Picture picture_;
    Rect rect_;
    BlendMode blend_ = BlendMode::Normal;
    bool flipX_ = false;
};

}  // namespace mg
