// Overlay drawing: rectangles, discs and triangles; the gate's figures from the glyph pictures, or
// seven-segment bars when those are missing.
#include "platform/desktop/overlays.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/io/file_utils.h"
#include "engine/services/log.h"

namespace mg {
namespace {

constexpr Color4B kDim{0, 0, 0, 150};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kInk{60, 40, 90, 255};
constexpr Color4B kPetal{255, 170, 30, 255};
constexpr Color4B kHeart{250, 90, 120, 255};
constexpr Color4B kGreen{70, 190, 110, 255};
constexpr Color4B kSky{120, 200, 245, 255};

void fillDisc(Canvas& c, float cx, float cy, float r, Color4B colour) {
    // One row of pixels at a time: enough for the few discs drawn per frame.
    int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
    // Each row is sampled at its centre and filled across the chord, dx = sqrt(r² - dy²) to either
    // side. With cy = 10 and r = 5, row 5 has dy = -4.5 and dx of about 2.18, while row 15 has dy
    // = 5.5 and is skipped. Without that skip the root would be taken of a negative number.
    for (int y = y0; y <= y1; ++y) {
        float dy = static_cast<float>(y) + 0.5f - cy;
        if (std::fabs(dy) > r) continue;
        float dx = std::sqrt(r * r - dy * dy);
        c.fillRectColor(Rect(cx - dx, static_cast<float>(y), dx * 2, 1), colour);
    }
}

// A triangle pointing right, inside `box`.
void fillPlayTriangle(Canvas& c, const Rect& box, Color4B colour) {
    int y0 = static_cast<int>(box.minY()), y1 = static_cast<int>(box.maxY());
    float half = box.size.height * 0.5f;
    // Rows are widest at the middle and shrink evenly towards top and bottom. In a box 8 wide and
    // 10 high starting at 0, row 4 is 0.5 from the middle and gets 7.2 pixels; row 0 is 4.5 away
    // and gets 0.8.
    for (int y = y0; y < y1; ++y) {
        float d = std::fabs(static_cast<float>(y) + 0.5f - box.midY());
        float w = box.size.width * (1 - d / half);
        c.fillRectColor(Rect(box.minX(), static_cast<float>(y), w, 1), colour);
    }
}

void fillBar(Canvas& c, float cx, float cy, float length, float thickness, float angle, Color4B colour) {
    float cs = std::cos(angle), sn = std::sin(angle);
    Affine rotate{cs, sn, -sn, cs, 0, 0};
    // The order matters: the bar is first centred on the origin, then rotated, then moved to (cx,
    // cy). Rotating before centring would swing it around its corner instead of its middle. The
    // angle is in radians.
    Affine place = Affine::translation(-length * 0.5f, -thickness * 0.5f).concat(rotate).concat(Affine::translation(cx, cy));
    c.drawQuadSolid({length, thickness}, place, colour);
}

void drawCross(Canvas& c, const Rect& box, Color4B colour) {
    // Both bars are sized from the box's width alone, so the box should be square. At 45 degrees
    // each spans (1.1 + 0.18) × 0.707, about 0.9 of the width, and so stays inside.
    float len = box.size.width * 1.1f, thick = box.size.width * 0.18f;
    fillBar(c, box.midX(), box.midY(), len, thick, 0.785398f, colour);
    fillBar(c, box.midX(), box.midY(), len, thick, -0.785398f, colour);
}

// A rectangle with corners rounded by `radius`, one row of pixels at a time.
void fillRounded(Canvas& c, const Rect& r, float radius, Color4B colour) {
    // At most half the shorter side, so that opposite corners cannot overlap. The sides must not
    // be negative, since std::clamp needs a low bound no greater than the high one.
    radius = std::clamp(radius, 0.0f, std::min(r.size.width, r.size.height) * 0.5f);
    int y0 = static_cast<int>(std::floor(r.minY())), y1 = static_cast<int>(std::ceil(r.maxY()));
    for (int y = y0; y < y1; ++y) {
        float yc = static_cast<float>(y) + 0.5f;
        float edge = std::min(yc - r.minY(), r.maxY() - yc);  // distance to the nearer of top and bottom
        float inset = 0;
        // How far the corner's arc pulls this row in from the sides: with radius 10 and a row 4
        // below the top it is 10 - sqrt(100 - 36) = 2. Rounding to whole rows can put a row's
        // centre just outside the rectangle, making `edge` negative; the max with 0 keeps the root
        // valid there.
        if (edge < radius) inset = radius - std::sqrt(std::max(0.0f, radius * radius - (radius - edge) * (radius - edge)));
        c.fillRectColor(Rect(r.minX() + inset, static_cast<float>(y), r.size.width - 2 * inset, 1), colour);
    }
}

// A rounded frame of `border` pixels around `r`, then the inside.
void fillPanel(Canvas& c, const Rect& r, float border, Color4B edge, Color4B inside) {
    float radius = std::min(r.size.width, r.size.height) * 0.18f;
    fillRounded(c, r, radius, edge);
    // Reducing the radius by the border gives both outlines the same corner centres, so the frame
    // is equally thick around the bends.
    fillRounded(c, Rect(r.minX() + border, r.minY() + border, r.size.width - 2 * border, r.size.height - 2 * border),
                std::max(0.0f, radius - border), inside);
}

// A flower of five petals: the game's own little emblem.
void drawFlower(Canvas& c, float cx, float cy, float r) {
    // Petals sit 72 degrees apart, the first pointing straight up because y grows downwards. Their
    // centres lie at 0.55 r with radius 0.45 r, so the flower reaches exactly r. The centre disc
    // is drawn last to cover the petals' inner ends.
    for (int i = 0; i < 5; ++i) {
        float a = static_cast<float>(i) * 6.2831853f / 5 - 1.5707963f;
        fillDisc(c, cx + std::cos(a) * r * 0.55f, cy + std::sin(a) * r * 0.55f, r * 0.45f, kPetal);
    }
    fillDisc(c, cx, cy, r * 0.35f, {200, 90, 20, 255});
}

// Segments a (top), b (top right), c (bottom right), d (bottom), e (bottom left), f (top left), g (middle).
constexpr unsigned char kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

void drawDigit(Canvas& c, const Rect& box, int digit, Color4B colour) {
    float w = box.size.width, h = box.size.height, t = w * 0.2f;
    if (digit == 1) {
        // A lone stroke in the middle of its cell reads better than the right-hand segments.
        c.fillRectColor(Rect(box.midX() - t * 0.5f, box.minY(), t, h), colour);
        return;
    }
    unsigned bits = kSegments[std::clamp(digit, 0, 9)];
    float x = box.minX(), y = box.minY(), mid = y + h * 0.5f - t * 0.5f;
    // The order must follow the letters a to g above, because bit i of the digit's mask lights
    // seg[i].
    Rect seg[7] = {
        Rect(x, y, w, t),                   Rect(x + w - t, y, t, h * 0.5f),
        Rect(x + w - t, y + h * 0.5f, t, h * 0.5f), Rect(x, y + h - t, w, t),
        Rect(x, y + h * 0.5f, t, h * 0.5f), Rect(x, y, t, h * 0.5f),
        Rect(x, mid, w, t),
    };
    for (int i = 0; i < 7; ++i)
        if (bits & (1u << i)) c.fillRectColor(seg[i], colour);
}

// Figures of one height, from the glyph strip when there is one, else as seven-segment bars.
class Figures {
public:
    // The strip is borrowed, not owned, and must outlive this object. Null selects the bar
    // figures, and the width calculation switches with it.
    Figures(const Texture* strip, float height) : strip_(strip), h_(height) {}
    // Width of a run of glyphs ("12", "+").
    float width(const std::string& text) const {
        // Adds up the same steps that draw() takes, so text centred by this width lands where
        // expected. With bars 100 high a figure steps 73 and a space 21.9, making "3 + 4" 262.8
        // wide.
        float w = 0;
        for (char ch : text) w += step(ch);
        return w;
    }
    void draw(Canvas& c, float left, float top, const std::string& text, Color4B colour) const {
        float x = left;
        for (char ch : text) {
            if (ch != ' ') drawGlyph(c, x, top, ch, colour);
            x += step(ch);
        }
    }

private:
    static constexpr int kCells = 11;  // "0123456789+"
    // This and scale() dereference the strip, so they may be used only after it has been checked
    // for null, as advance() and drawGlyph() do.
    float cellWidth() const { return static_cast<float>(strip_->width()) / kCells; }
    float scale() const { return h_ / static_cast<float>(strip_->height()); }
    // Comfortaa's figures are narrower than their cells: step by most of a cell, not all of it.
    float advance() const { return strip_ ? cellWidth() * scale() * 0.78f : h_ * 0.73f; }
    float step(char ch) const { return ch == ' ' ? advance() * 0.3f : advance(); }

    void drawGlyph(Canvas& c, float x, float top, char ch, Color4B colour) const {
        // Cells 0 to 9 hold the digits and cell 10 the plus. Characters outside that range draw
        // nothing, though draw() still advances past them.
        const int cell = ch == '+' ? 10 : ch - '0';
        if (cell < 0 || cell >= kCells) return;
        if (!strip_) {
            if (ch == '+') {
                float t = h_ * 0.15f, mid = top + h_ * 0.5f;
                c.fillRectColor(Rect(x, mid - t * 0.5f, h_ * 0.6f, t), colour);
                c.fillRectColor(Rect(x + h_ * 0.3f - t * 0.5f, mid - h_ * 0.3f, t, h_ * 0.6f), colour);
            } else {
                drawDigit(c, Rect(x, top, h_ * 0.55f, h_), cell, colour);
            }
            return;
        }
        // The cell is centred on its advance, so narrow figures do not drift to the left.
        const float s = scale(), cw = cellWidth();
        // The offset is negative: a cell scaled to 100 pixels advances 78, so it starts 11 to the
        // left of x and neighbouring cells overlap by 22.
        const float left = x + (advance() - cw * s) * 0.5f;
        DrawParams p;
        // Only red, green and blue are passed on; the colour's alpha has no effect on figures from
        // the strip, unlike the bars, which get the whole colour.
        p.tint = {colour.r, colour.g, colour.b};
        Affine place = Affine{s, 0, 0, s, 0, 0}.concat(Affine::translation(left, top));
        c.drawTexture(*strip_, Rect(cw * static_cast<float>(cell), 0, cw, static_cast<float>(strip_->height())), place,
                      p);
    }

    const Texture* strip_;
    float h_;
};

std::shared_ptr<Texture> loadPicture(const std::string& name) {
    const std::string path = engine().files().fullPathForFilename(name);
    std::shared_ptr<Texture> texture = path.empty() ? nullptr : Texture::loadFile(path);
    // An image of zero width counts as missing, so callers need to test only for null before
    // dividing by the picture's size.
    if (!texture || texture->width() == 0) {
        warn("parental gate: picture not found: " + name + "; plain figures instead");
        return nullptr;
    }
    return texture;
}

}  // namespace

void drawBannerStrip(Canvas& canvas, int heightPixels) {
    if (heightPixels <= 0) return;
    // All further measures are fractions of this height, limited to the canvas, so the strip's
    // contents scale together.
    float w = static_cast<float>(canvas.width()), h = static_cast<float>(std::min(heightPixels, canvas.height()));
    canvas.fillRectColor(Rect(0, 0, w, h), {250, 240, 215, 255});
    canvas.fillRectColor(Rect(0, h - std::max(1.0f, h * 0.06f), w, std::max(1.0f, h * 0.06f)), kPetal);
    drawFlower(canvas, h * 0.6f, h * 0.5f, h * 0.38f);
    // A row of bright dots stands for the advertised app's pictures.
    Color4B dots[3] = {kHeart, kSky, kGreen};
    for (int i = 0; i < 3; ++i) fillDisc(canvas, h * 1.6f + static_cast<float>(i) * h * 0.7f, h * 0.5f, h * 0.22f, dots[i]);
    // Leaves 0.4 h free at the right: for a canvas 960 wide and a strip 50 high the button runs
    // from 865 to 940.
    Rect button(w - h * 1.9f, h * 0.18f, h * 1.5f, h * 0.64f);
    canvas.fillRectColor(button, kGreen);
    float tri = button.size.height * 0.55f;
    fillPlayTriangle(canvas, Rect(button.midX() - tri * 0.4f, button.midY() - tri * 0.5f, tri * 0.85f, tri), kWhite);
}

void drawInterstitialCard(Canvas& canvas, float progress) {
    float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    // Painted back to front: the dimming, the card, its contents, and the close button last so
    // that nothing covers it.
    canvas.fillRectColor(Rect(0, 0, w, h), kDim);
    Rect card(w * 0.15f, h * 0.12f, w * 0.7f, h * 0.76f);
    float border = std::max(2.0f, h * 0.01f);
    fillPanel(canvas, card, border, kPetal, {255, 250, 235, 255});
    float r = std::min(card.size.width, card.size.height) * 0.25f;
    drawFlower(canvas, card.midX(), card.minY() + card.size.height * 0.4f, r);
    fillDisc(canvas, card.midX() - r * 1.9f, card.minY() + card.size.height * 0.4f, r * 0.35f, kHeart);
    fillDisc(canvas, card.midX() + r * 1.9f, card.minY() + card.size.height * 0.4f, r * 0.35f, kSky);
    // The play button of the advertised app.
    Rect play(card.midX() - card.size.width * 0.15f, card.minY() + card.size.height * 0.7f, card.size.width * 0.3f,
              card.size.height * 0.14f);
    canvas.fillRectColor(play, kGreen);
    float tri = play.size.height * 0.6f;
    fillPlayTriangle(canvas, Rect(play.midX() - tri * 0.4f, play.midY() - tri * 0.5f, tri * 0.85f, tri), kWhite);
    // The time left, as a bar that empties.
    Rect track(card.minX() + border * 3, card.maxY() - border * 5, card.size.width - border * 6, border * 2);
    canvas.fillRectColor(track, {220, 210, 190, 255});
    // Clamped so that a progress beyond 1 shows an empty bar rather than a negative width. At 0.25
    // three quarters remain, and since the left end is fixed the bar shrinks towards the left.
    float left = std::clamp(1.0f - progress, 0.0f, 1.0f);
    canvas.fillRectColor(Rect(track.origin, {track.size.width * left, track.size.height}), kPetal);
    float cs = std::min(card.size.width, card.size.height) * 0.08f;
    Rect close(card.maxX() - cs * 1.5f, card.minY() + cs * 0.5f, cs, cs);
    fillDisc(canvas, close.midX(), close.midY(), cs * 0.75f, kInk);
    drawCross(canvas, Rect(close.midX() - cs * 0.3f, close.midY() - cs * 0.3f, cs * 0.6f, cs * 0.6f), kWhite);
}

GateLettering GateLettering::load() {
    // The two pictures are loaded independently, so either may be null without the other. The
    // lookup goes through engine().files(), so the engine must be available by then.
    GateLettering l;
    l.glyphs = loadPicture("gate/glyphs.png");
    l.caption = loadPicture("gate/forGrownUps.png");
    return l;
}

void drawParentalGate(Canvas& canvas, const ParentalGate& gate, const GateLettering& lettering) {
    if (!gate.isOpen()) return;
    float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    canvas.fillRectColor(Rect(0, 0, w, h), kDim);
    // Positions come from the gate's own layout for this canvas size, so moving a box is a change
    // to ParentalGate, not to the drawing here.
    ParentalGate::Layout l = ParentalGate::layout(canvas.width(), canvas.height());
    float border = std::max(2.0f, h * 0.008f);
    fillPanel(canvas, l.panel, border, kInk, {255, 250, 235, 255});

    if (const Texture* caption = lettering.caption.get()) {
        // As large as fits the caption's box, centred in it.
        float s = std::min(l.caption.size.width / static_cast<float>(caption->width()),
                           l.caption.size.height / static_cast<float>(caption->height()));
        float cw = static_cast<float>(caption->width()) * s, ch = static_cast<float>(caption->height()) * s;
        canvas.drawTexture(*caption, Affine{s, 0, 0, s, 0, 0}.concat(Affine::translation(l.caption.midX() - cw * 0.5f,
                                                                                         l.caption.midY() - ch * 0.5f)));
    }

    // "a + b", centred in the question box.
    const Figures question(lettering.glyphs.get(), l.question.size.height * 0.8f);
    // The spaces matter: Figures steps over each by only 0.3 of a figure's advance, which sets the
    // gaps around the plus.
    const std::string sum = std::to_string(gate.first()) + " + " + std::to_string(gate.second());
    question.draw(canvas, l.question.midX() - question.width(sum) * 0.5f,
                  l.question.midY() - l.question.size.height * 0.4f, sum, kInk);

    // Box i shows choices()[i], so the two must keep the same order. Figures are 70% of the box's
    // height, hence the top edge 35% above its middle.
    for (int i = 0; i < 3; ++i) {
        const Rect& r = l.choices[i];
        fillPanel(canvas, r, border, kInk, kSky);
        const Figures answer(lettering.glyphs.get(), r.size.height * 0.7f);
        const std::string v = std::to_string(gate.choices()[i]);
        answer.draw(canvas, r.midX() - answer.width(v) * 0.5f, r.midY() - r.size.height * 0.35f, v, kWhite);
    }
    // With a radius of 0.6 of the box's width, the disc extends a tenth of that width beyond the
    // box on each side.
    fillDisc(canvas, l.close.midX(), l.close.midY(), l.close.size.width * 0.6f, kHeart);
    drawCross(canvas, Rect(l.close.midX() - l.close.size.width * 0.3f, l.close.midY() - l.close.size.width * 0.3f,
                           l.close.size.width * 0.6f, l.close.size.width * 0.6f),
              kWhite);
}

}  // namespace mg
