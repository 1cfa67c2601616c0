// Recording a frame's draw calls, replaying them on the canvas, and the pixels two frames differ in.
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mg {

namespace {

// More changed rectangles than this, or more of the surface than this share, and the whole frame
// is drawn: one clipped pass per rectangle walks every call again.
constexpr size_t kMaxRects = 48;
constexpr double kMaxShare = 0.7;
// Changed boxes are joined on tiles of this many pixels a side.
constexpr int kTile = 16;
// A picture's visible texels are told apart in blocks of this many texels a side.
constexpr int kBlock = 32;

}  // namespace

bool DrawList::Call::sameAs(const Call& o) const {
    return kind == o.kind && serial == o.serial && src == o.src && toCanvas == o.toCanvas && color == o.color &&
           params == o.params;
}

void DrawList::begin(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    calls_.clear();
    pieces_.clear();
}

PixelRect DrawList::clamp(float x0, float y0, float x1, float y1) const {
    // What cannot be placed may touch anything.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return {0, 0, width_, height_};
    // A pixel more on every side for filtering and for centres on an edge.
    auto at = [](float v, int hi) { return static_cast<int>(std::clamp<double>(v, 0, hi)); };
    return {at(std::floor(x0) - 1, width_), at(std::floor(y0) - 1, height_), at(std::ceil(x1) + 1, width_),
            at(std::ceil(y1) + 1, height_)};
}

void DrawList::clear(Color4B color) {
    Call c;
    c.kind = Call::Clear;
    c.color = color;
    c.box = {0, 0, width_, height_};
    calls_.push_back(c);
}

void DrawList::fillRectColor(const Rect& rect, Color4B color, float opacity, DrawParams::Blend blend) {
    Call c;
    c.kind = Call::Fill;
    c.src = rect;
    c.color = color;
    c.params.opacity = opacity;
    c.params.blend = blend;
    c.box = clamp(rect.minX(), rect.minY(), rect.maxX(), rect.maxY());
    calls_.push_back(c);
}

void DrawList::drawTexture(const Texture& texture, const Rect& src, const Affine& toCanvas, const DrawParams& params) {
    Call c;
    c.kind = Call::Picture;
    c.texture = &texture;
    c.serial = texture.serial();
    c.src = src;
    c.toCanvas = toCanvas;
    c.params = params;
    // The canvas draws whole texels: the source rectangle rounded as it rounds it.
    const double w = std::round(static_cast<double>(src.origin.x) + src.size.width) - std::round(src.origin.x);
    const double h = std::round(static_cast<double>(src.origin.y) + src.size.height) - std::round(src.origin.y);
    const Rect on = toCanvas.applyRect(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
    c.box = clamp(on.minX(), on.minY(), on.maxX(), on.maxY());
    // The same call as the last frame's at this place lands where it landed then.
    const size_t at = calls_.size();
    if (earlier_ && at < earlier_->calls_.size() && earlier_->calls_[at].sameAs(c)) {
        const Call& e = earlier_->calls_[at];
        if (e.shaped) {
            c.shaped = true;
            c.piece = static_cast<uint32_t>(pieces_.size());
            pieces_.insert(pieces_.end(), earlier_->pieces_.begin() + e.piece, earlier_->pieces_.begin() + e.pieceEnd);
            c.pieceEnd = static_cast<uint32_t>(pieces_.size());
        }
    } else if (!c.box.empty() && !texture.decoding() && !texture.isBlank() && !texture.opaque() && std::isfinite(w) &&
               std::isfinite(h)) {
        const double ox = std::round(src.origin.x), oy = std::round(src.origin.y);
        const auto in = [](double v, int hi) { return static_cast<int>(std::clamp<double>(v, 0, hi)); };
        const Affine texelsToCanvas =
            Affine::translation(static_cast<float>(-ox), static_cast<float>(-oy)).concat(toCanvas);
        addPieces(c, texture, in(ox, texture.width()), in(oy, texture.height()), in(ox + w, texture.width()),
                  in(oy + h, texture.height()), texelsToCanvas);
    }
    calls_.push_back(c);
}

void DrawList::addPieces(Call& c, const Texture& texture, int x0, int y0, int x1, int y1, const Affine& m) {
    if (x0 >= x1 || y0 >= y1) return;
    // Which blocks of the drawn texels hold a visible one.
    const int cols = (x1 - x0 + kBlock - 1) / kBlock, rows = (y1 - y0 + kBlock - 1) / kBlock;
    std::vector<uint8_t> visible(static_cast<size_t>(cols) * rows, 0);
    size_t marked = 0;
    for (int y = y0; y < y1; ++y) {
        uint8_t* band = visible.data() + static_cast<size_t>((y - y0) / kBlock) * cols;
        for (const Texture::Run& run : texture.runs(y)) {
            const int s = std::max(run.start, x0), e = std::min(run.start + run.length, x1);
            if (s >= e) continue;
            for (int b = (s - x0) / kBlock; b <= (e - 1 - x0) / kBlock; ++b) {
                marked += !band[b];
                band[b] = 1;
            }
        }
    }
    if (marked == visible.size()) return;   // no block is all transparent: the box it is
    c.shaped = true;
    c.piece = static_cast<uint32_t>(pieces_.size());
    // A pixel reads texels within one texel of where its centre lands (bilinear taps): each block
    // grows by one texel before it is placed. Side by side blocks go as one where nothing rotates.
    const bool straight = m.b == 0 && m.c == 0;
    for (int by = 0; by < rows; ++by) {
        for (int bx = 0; bx < cols;) {
            if (!visible[static_cast<size_t>(by) * cols + bx]) {
                ++bx;
                continue;
            }
            int end = bx + 1;
            while (straight && end < cols && visible[static_cast<size_t>(by) * cols + end]) ++end;
            const float tx0 = static_cast<float>(x0 + bx * kBlock - 1), ty0 = static_cast<float>(y0 + by * kBlock - 1);
            const float tx1 = static_cast<float>(std::min(x0 + end * kBlock, x1) + 1);
            const float ty1 = static_cast<float>(std::min(y0 + (by + 1) * kBlock, y1) + 1);
            const Rect on = m.applyRect(Rect(tx0, ty0, tx1 - tx0, ty1 - ty0));
            PixelRect r = clamp(on.minX(), on.minY(), on.maxX(), on.maxY());
            // Kept inside the call's box, which bounds everything it draws.
            r = {std::max(r.x0, c.box.x0), std::max(r.y0, c.box.y0), std::min(r.x1, c.box.x1), std::min(r.y1, c.box.y1)};
            if (!r.empty()) pieces_.push_back(r);
            bx = end;
        }
    }
    c.pieceEnd = static_cast<uint32_t>(pieces_.size());
}

void DrawList::replay(ClipSurface& canvas, const PixelRect& within) const {
    replayCalls(0, calls_.size(), canvas, within);
}

size_t DrawList::sharedStart(const DrawList& other) const {
    if (width_ != other.width_ || height_ != other.height_) return 0;
    const size_t n = std::min(calls_.size(), other.calls_.size());
    size_t i = 0;
    while (i < n && calls_[i].sameAs(other.calls_[i])) ++i;
    return i;
}

void DrawList::replayCalls(size_t from, size_t to, ClipSurface& canvas, const PixelRect& within) const {
    canvas.setClip(within.x0, within.y0, within.width(), within.height());
    for (size_t i = from; i < std::min(to, calls_.size()); ++i) {
        const Call& c = calls_[i];
        if (!c.box.overlaps(within)) continue;
        switch (c.kind) {
            case Call::Clear: canvas.clear(c.color); break;
            case Call::Fill: canvas.fillRectColor(c.src, c.color, c.params.opacity, c.params.blend); break;
            case Call::Picture: canvas.drawTexture(*c.texture, c.src, c.toCanvas, c.params); break;
        }
    }
    canvas.resetClip();
}

void DrawList::touched(const Call& c, std::vector<PixelRect>& out) const {
    if (!c.shaped) {
        if (!c.box.empty()) out.push_back(c.box);
        return;
    }
    out.insert(out.end(), pieces_.begin() + c.piece, pieces_.begin() + c.pieceEnd);
}

bool DrawList::startsClean() const {
    return !calls_.empty() && calls_[0].kind == Call::Clear && calls_[0].box == PixelRect{0, 0, width_, height_};
}

DrawList DrawList::firstCalls(size_t n) const {
    DrawList out;
    out.width_ = width_;
    out.height_ = height_;
    out.calls_.assign(calls_.begin(), calls_.begin() + static_cast<ptrdiff_t>(std::min(n, calls_.size())));
    for (Call& c : out.calls_) {
        c.texture = nullptr;
        c.shaped = false;   // compared, never asked where it draws
    }
    return out;
}

std::vector<PixelRect> DrawList::changes(const DrawList& before, const DrawList& now) {
    const PixelRect whole{0, 0, now.width_, now.height_};
    if (whole.empty()) return {};
    if (before.width_ != now.width_ || before.height_ != now.height_) return {whole};
    // A pixel that no differing call touches sees the same calls in the same order in both frames,
    // so it comes out the same.
    std::vector<PixelRect> boxes;
    const size_t n = std::max(before.calls_.size(), now.calls_.size());
    for (size_t i = 0; i < n; ++i) {
        const Call* a = i < before.calls_.size() ? &before.calls_[i] : nullptr;
        const Call* b = i < now.calls_.size() ? &now.calls_[i] : nullptr;
        if (a && b && a->sameAs(*b)) continue;
        if (a) before.touched(*a, boxes);
        if (b) now.touched(*b, boxes);
    }
    return joined(boxes, now.width_, now.height_);
}

std::vector<PixelRect> DrawList::joined(const std::vector<PixelRect>& boxes, int width, int height) {
    const PixelRect whole{0, 0, std::max(width, 0), std::max(height, 0)};
    if (whole.empty()) return {};
    // Too many rectangles on small tiles (shapes with ragged edges): the same boxes on larger ones.
    for (int tile = kTile; tile <= 4 * kTile; tile *= 2) {
        std::vector<PixelRect> rects = joinedOnTiles(boxes, whole, tile);
        if (rects.size() <= kMaxRects) {
            double area = 0;
            for (const PixelRect& r : rects) area += static_cast<double>(r.width()) * r.height();
            return area > kMaxShare * whole.width() * whole.height() ? std::vector<PixelRect>{whole} : rects;
        }
    }
    return {whole};
}

std::vector<PixelRect> DrawList::joinedOnTiles(const std::vector<PixelRect>& boxes, const PixelRect& whole, int tile) {
    // The union of the changed boxes on a grid of tiles, as few rectangles as rows of tiles allow:
    // runs of tiles along each row, a run carried down while the next row has the same one.
    const int cols = (whole.x1 + tile - 1) / tile, tileRows = (whole.y1 + tile - 1) / tile;
    std::vector<uint8_t> marked(static_cast<size_t>(cols) * tileRows, 0);
    for (PixelRect r : boxes) {
        r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, whole.x1), std::min(r.y1, whole.y1)};
        if (r.empty()) continue;
        for (int ty = r.y0 / tile; ty <= (r.y1 - 1) / tile; ++ty)
            for (int tx = r.x0 / tile; tx <= (r.x1 - 1) / tile; ++tx) marked[static_cast<size_t>(ty) * cols + tx] = 1;
    }
    std::vector<PixelRect> rects;
    std::vector<size_t> open;   // rectangles that end at the row above
    for (int ty = 0; ty < tileRows; ++ty) {
        std::vector<size_t> carried;
        for (int tx = 0; tx < cols;) {
            if (!marked[static_cast<size_t>(ty) * cols + tx]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < cols && marked[static_cast<size_t>(ty) * cols + end]) ++end;
            const PixelRect run{tx * tile, ty * tile, std::min(end * tile, whole.x1), std::min((ty + 1) * tile, whole.y1)};
            auto same = std::find_if(open.begin(), open.end(),
                                     [&](size_t k) { return rects[k].x0 == run.x0 && rects[k].x1 == run.x1; });
            if (same != open.end()) {
                rects[*same].y1 = run.y1;
                carried.push_back(*same);
            } else {
                rects.push_back(run);
                carried.push_back(rects.size() - 1);
            }
            tx = end;
        }
        open = std::move(carried);
    }
    return rects;
}

void Backdrop::update(const DrawList& last, const DrawList& frame) {
    const size_t held = held_.size();
    if (held >= kMinCalls && frame.sharedStart(held_) == held) return;
    // Its calls are no longer the frame's first ones: the calls the last two frames start with
    // (those that did not move from one to the other), when they draw on their own.
    if (held >= kMinCalls) cooldown_ = kCooldown;
    held_ = DrawList();
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    const size_t shared = frame.startsClean() ? frame.sharedStart(last) : 0;
    if (shared < kMinCalls) return;
    if (pixels_.width() != frame.width() || pixels_.height() != frame.height()) pixels_.resize(frame.width(), frame.height());
    // Drawn from the frame itself, whose pictures are alive now.
    frame.replayCalls(0, shared, pixels_, {0, 0, frame.width(), frame.height()});
    held_ = frame.firstCalls(shared);
}

void Backdrop::replay(const DrawList& frame, Canvas& canvas, const PixelRect& r) const {
    const size_t held = held_.size();
    if (held < kMinCalls || pixels_.width() != canvas.width() || pixels_.height() != canvas.height()) {
        frame.replay(canvas, r);
        return;
    }
    for (int y = r.y0; y < r.y1; ++y)
        std::memcpy(canvas.row(y) + r.x0, pixels_.row(y) + r.x0, static_cast<size_t>(r.width()) * sizeof(uint32_t));
    frame.replayCalls(held, frame.size(), canvas, r);
}

void Backdrop::reset() {
    held_ = DrawList();
    cooldown_ = 0;
    pixels_ = Canvas();
}

DrawList& FrameDamage::record(int width, int height) {
    std::swap(previous_, now_);
    now_.begin(width, height);
    now_.earlier_ = previous_.width() == width && previous_.height() == height ? &previous_ : nullptr;
    previous_.earlier_ = nullptr;
    return now_;
}

std::vector<PixelRect> FrameDamage::toDraw(int age) {
    const PixelRect whole{0, 0, now_.width(), now_.height()};
    std::vector<PixelRect> changed = fresh_ ? std::vector<PixelRect>{whole} : DrawList::changes(previous_, now_);
    fresh_ = false;
    history_.push_front(std::move(changed));
    if (history_.size() > static_cast<size_t>(kMaxAge)) history_.pop_back();
    if (age < 1 || static_cast<size_t>(age) > history_.size()) return {whole};
    if (age == 1) return history_.front();
    std::vector<PixelRect> boxes;
    for (int i = 0; i < age; ++i) boxes.insert(boxes.end(), history_[static_cast<size_t>(i)].begin(), history_[static_cast<size_t>(i)].end());
    return DrawList::joined(boxes, whole.width(), whole.height());
}

void FrameDamage::reset() {
    fresh_ = true;
    history_.clear();
}

}  // namespace mg
