// GLES2 drawing: one shader (premultiplied texel × vertex colour), an interleaved vertex buffer
// of quads, a draw call per run of one texture, blend mode, filter and write mask.
#include "engine/render/gl/gl_surface.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/app/director.h"
#include "engine/app/engine_context.h"
#include "engine/render/drawn_soon.h"
#include "engine/render/texture_cache.h"
#include "engine/services/log.h"

namespace mg {

namespace {

// Four corners a quad give 16384 vertices, so the highest index, 16383, fits the 16-bit indices
// that build writes once for this many quads.
constexpr size_t kMaxQuads = 4096;   // per draw call; a longer run is split

// Positions come in canvas pixels, y down, and u_scale is 2 / size: on a width of 960, x = 480
// gives 480 × 2 / 960 - 1 = 0, the middle. The y term is negated so that row 0 is at the top.
const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos.x * u_scale.x - 1.0, 1.0 - a_pos.y * u_scale.y, 0.0, 1.0);
}
)";

// Texel and vertex colour are both premultiplied, so one product scales colour and coverage
// together. A fill samples the white texel and gets its vertex colour unchanged.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

// Returns 0 after logging the driver's message, which build takes as failure.
GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[512] = {};
        glGetShaderInfoLog(s, sizeof text, nullptr, text);
        log(std::string("GL shader does not compile: ") + text);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

uint8_t unit(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Needs a current GL context, as build makes objects in it. The hook holds `this`, so it must be
// removed before the surface goes.
GlSurface::GlSurface() {
    build();
    hookId_ = Texture::addReleaseHook([this](const Texture* t) { forget(t); });
}

GlSurface::~GlSurface() {
    Texture::removeReleaseHook(hookId_);
    // A picture with a key only copies the placement owned by shared_, and one on a page uses the
    // page's texture. Skipping both here leaves each GL name to be deleted once, by its owner
    // below.
    for (auto& [_, held] : textures_)
        if (held.key.empty() && held.placed.page < 0) glDeleteTextures(1, &held.placed.texture);
    for (auto& [_, shared] : shared_)
        if (shared.placed.page < 0) glDeleteTextures(1, &shared.placed.texture);
    for (auto& [_, part] : partial_) glDeleteTextures(1, &part.texture);
    for (Page& page : pages_) glDeleteTextures(1, &page.texture);
    if (white_) glDeleteTextures(1, &white_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (program_) glDeleteProgram(program_);
}

// On failure program_ is not set; while it is 0 the quad drawing methods and uploadAhead return
// early.
bool GlSurface::build() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader lives on until its program is deleted, so these can be let go now.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        log("GL shader program does not link");
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    locPos_ = glGetAttribLocation(p, "a_pos");
    locUv_ = glGetAttribLocation(p, "a_uv");
    locColor_ = glGetAttribLocation(p, "a_color");
    locScale_ = glGetUniformLocation(p, "u_scale");
    locTex_ = glGetUniformLocation(p, "u_tex");

    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    std::vector<GLushort> indices(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        const auto b = static_cast<GLushort>(q * 4);
        // Corners run top left, top right, bottom left, bottom right, and the two triangles share
        // the edge from 1 to 2. Quad 1 gets 4, 5, 6, 6, 5, 7. The corner order in fillRectColor
        // and drawTexture has to match.
        const GLushort quad[6] = {b, static_cast<GLushort>(b + 1), static_cast<GLushort>(b + 2),
                                  static_cast<GLushort>(b + 2), static_cast<GLushort>(b + 1),
                                  static_cast<GLushort>(b + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);

    // A white texel for plain-colour quads (the fade).
    const uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // The default minifying filter wants mipmaps, and without them the texture would be incomplete
    // and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A driver limit of 4096 gives pages of 2048. placeOnPage and ownTexture take half of this as
    // the largest size for a page.
    pageSize_ = std::clamp(static_cast<int>(maxSize), 256, 2048);
    return true;
}

// The new context must be current. With textures_ emptied, each picture is placed again when it is
// next drawn.
void GlSurface::contextLost() {
    abandon();
    build();
}

// The release hook stays registered and timesPlaced_ is kept, so trimKept still knows which
// pictures came back often.
void GlSurface::abandon() {
    // The objects died with the context: forget their names without deleting them.
    textures_.clear();
    shared_.clear();
    partial_.clear();
    keptBytes_ = 0;
    pages_.clear();
    program_ = vbo_ = ibo_ = white_ = 0;
    vertices_.clear();
    batchOpen_ = false;
}

namespace {

// Null pixels reserve storage to be filled later by glTexSubImage2D. GLES2 wants the internal
// format equal to the data's, and clamped edges for sizes that are not powers of two. The new
// texture is left bound.
GLuint newTexture(int w, int h, const void* pixels, GLenum format = GL_RGBA) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // RGB rows need not be a multiple of four bytes: 5 texels take 15, which the default alignment
    // of 4 would read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    return id;
}

// The box of a picture with a border of one texel copied from its edges, so filtering at its edges
// on a page sees the picture's own texels, as the canvas's clamping does.
std::vector<uint32_t> padded(const Texture& t, int bx, int by, int w, int h) {
    const int pw = w + 2;
    std::vector<uint32_t> out(static_cast<size_t>(pw) * (h + 2));
    for (int y = -1; y <= h; ++y) {
        // Rows -1 and h clamp to the first and last row of the box, so a box 3 × 2 becomes 5 × 4
        // with its rows in the order 0, 0, 1, 1.
        const uint32_t* src = t.texels() + static_cast<size_t>(by + std::clamp(y, 0, h - 1)) * t.width() + bx;
        uint32_t* dst = out.data() + static_cast<size_t>(y + 1) * pw;
        dst[0] = src[0];
        std::copy(src, src + w, dst + 1);
        dst[pw - 1] = src[w - 1];
    }
    return out;
}

// Rows of a box of texels, packed: as RGB bytes (alpha dropped) or as RGBA words.
std::vector<uint8_t> boxRows(const Texture& t, int bx, int by, int w, int rows, bool rgb) {
    // Rows follow each other without padding, so the upload needs an unpack alignment of 1.
    const int channels = rgb ? 3 : 4;
    std::vector<uint8_t> out(static_cast<size_t>(w) * rows * channels);
    for (int y = 0; y < rows; ++y) {
        const uint8_t* src = t.pixels() + (static_cast<size_t>(by + y) * t.width() + bx) * 4;
        uint8_t* dst = out.data() + static_cast<size_t>(y) * w * channels;
        if (!rgb) {
            std::copy(src, src + static_cast<size_t>(w) * 4, dst);
            continue;
        }
        for (int x = 0; x < w; ++x, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
    }
    return out;
}

}  // namespace

// The smallest box around the visible texels plus one texel on each side. In a 100 × 80 picture
// visible at x 20 to 59 and y 10 to 29, the box is {19, 9, 42, 22}. Opaque pictures, and any
// picture when compact_ is off, go up whole.
GlSurface::Box GlSurface::uploadBox(const Texture& t) const {
    if (!compact_ || t.opaque()) return {0, 0, t.width(), t.height()};
    int x0 = t.width(), y0 = t.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < t.height(); ++y) {
        const auto runs = t.runs(y);
        if (runs.empty()) continue;
        y0 = std::min(y0, y);
        y1 = y;
        // Relies on the runs of a row being ordered left to right, so the first and last bound it.
        x0 = std::min(x0, runs.front().start);
        x1 = std::max(x1, runs.back().start + runs.back().length - 1);
    }
    if (x1 < 0) return {};   // nothing visible: nothing goes up
    // The extra ring lets filtering at the visible edge blend into the transparent texels beside
    // it, as it would in the whole picture; it stops at the picture's own edges.
    x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
    x1 = std::min(t.width() - 1, x1 + 1), y1 = std::min(t.height() - 1, y1 + 1);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Packs boxes left to right on shelves, a new shelf starting under the tallest box of the last.
// Room is not given back box by box: a page is reused once its live count falls to 0. Returns
// false for a box that needs a texture of its own, which upload sorts out beforehand.
bool GlSurface::placeOnPage(const Texture& texture, const Box& box, Placed& out) {
    const int w = box.w + 2, h = box.h + 2;
    if (w > pageSize_ / 2 || h > pageSize_ / 2) return false;
    auto fits = [&](Page& p) {
        // On a page of 2048, a box 100 wide at cursor 2000 would end at 2100, so it opens the next
        // shelf. The width needs no further test, being at most half a page.
        if (p.cursorX + w > pageSize_) {   // next shelf
            p.shelfY += p.shelfH;
            p.shelfH = 0;
            p.cursorX = 0;
        }
        return p.shelfY + h <= pageSize_;
    };
    auto findPage = [&] {
        for (size_t i = 0; i < pages_.size(); ++i) {
            // Tried on a copy, since fits moves the cursor even when the box then turns out too
            // tall for what is left.
            Page probe = pages_[i];
            if (fits(probe)) {
                pages_[i] = probe;
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    int index = findPage();
    // Kept pictures are given up only when no page has room; the emptied page is then found by the
    // second search.
    if (index < 0 && freePageOfKept()) index = findPage();
    if (index < 0) {
        Page page;
        page.texture = newTexture(pageSize_, pageSize_, nullptr);
        pages_.push_back(page);
        index = static_cast<int>(pages_.size() - 1);
    }
    Page& p = pages_[static_cast<size_t>(index)];
    const std::vector<uint32_t> pixels = padded(texture, box.x, box.y, box.w, box.h);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    // These are rows of 4-byte words, so an alignment of 4 adds no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, p.cursorX, p.shelfY, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    out.texture = p.texture;
    out.page = index;
    // What to add to a picture's texel column to get the page's column. With the cursor at 100 and
    // box.x = 19 it is 100 + 1 - 19 = 82, so column 19 lands on 101, just right of the border at
    // 100.
    out.x = p.cursorX + 1 - box.x;
    out.y = p.shelfY + 1 - box.y;
    out.texW = out.texH = static_cast<float>(pageSize_);
    out.box = box;
    out.bytes = pixels.size() * sizeof(uint32_t);
    p.cursorX += w;
    p.shelfH = std::max(p.shelfH, h);
    // Counted down by release; at 0 the page is packed from the top again.
    ++p.live;
    return true;
}

namespace {

// What tells two loads of one file apart from another picture of that name.
std::string sharedKey(const Texture& t) {
    // Without a stamp or a name two loads cannot be told to be the same, so the empty key keeps
    // the picture out of shared_.
    if (t.sourceStamp() == 0 || t.name().empty()) return {};
    return t.name() + '\n' + std::to_string(t.sourceStamp()) + '\n' + std::to_string(t.width()) + 'x' +
           std::to_string(t.height());
}

}  // namespace

// The same limit as in placeOnPage, with the border counted: on a page of 2048 a box side of 1022
// still fits, while 1023 gets its own texture.
bool GlSurface::ownTexture(const Box& box) const { return box.w + 2 > pageSize_ / 2 || box.h + 2 > pageSize_ / 2; }

// Sends the next rows of a large picture and returns how many are still to go. The first call
// reserves the texture; later ones go on from part.rows, so one picture can be spread over several
// calls. The box must not be empty.
int GlSurface::uploadRows(const Texture& texture, int rows) {
    auto [it, fresh] = partial_.try_emplace(&texture);
    Partial& part = it->second;
    if (fresh) {
        part.box = uploadBox(texture);
        part.rgb = withoutAlpha(texture);
        part.texture = newTexture(part.box.w, part.box.h, nullptr, part.rgb ? GL_RGB : GL_RGBA);
    }
    // A box 100 rows high with 90 sent takes at most 10 more, and asking for too many is fine:
    // upload passes the full height to finish whatever is left.
    rows = std::clamp(rows, 0, part.box.h - part.rows);
    if (rows > 0) {
        // Full-width RGBA rows already lie one after another in the picture and go up without a
        // copy. A narrower box or RGB has to be packed first.
        const bool whole = !part.rgb && part.box.x == 0 && part.box.w == texture.width();
        std::vector<uint8_t> packed;
        if (!whole) packed = boxRows(texture, part.box.x, part.box.y + part.rows, part.box.w, rows, part.rgb);
        const uint8_t* data =
            whole ? texture.pixels() + static_cast<size_t>(part.box.y + part.rows) * texture.width() * 4 : packed.data();
        glBindTexture(GL_TEXTURE_2D, part.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, part.rows, part.box.w, rows, part.rgb ? GL_RGB : GL_RGBA,
                        GL_UNSIGNED_BYTE, data);
        part.rows += rows;
        const size_t sent = static_cast<size_t>(part.box.w) * rows * (part.rgb ? 3 : 4);
        part.bytes += sent;
        // This also counts uploads made between frames, which beginFrame carries into the next
        // frame's figures.
        current_.bytesUploaded += sent;
    }
    return part.box.h - part.rows;
}

GlSurface::Placed GlSurface::upload(const Texture& texture) {
    Placed placed;
    const Box box = uploadBox(texture);
    // The default placement has an empty box, on which drawTexture returns early.
    if (box.empty()) return placed;   // drawn as nothing
    if (ownTexture(box)) {
        uploadRows(texture, box.h);   // what a slice before left
        const Partial& part = partial_[&texture];
        placed.texture = part.texture;
        // A texture of its own has no border, so the box's first column is column 0: with box.x =
        // 19 the offset is -19.
        placed.x = -box.x;
        placed.y = -box.y;
        placed.texW = static_cast<float>(box.w);
        placed.texH = static_cast<float>(box.h);
        placed.box = box;
        placed.bytes = part.bytes;
        // The GL name now belongs to the placement. Left in partial_ as well, it would be deleted
        // a second time.
        partial_.erase(&texture);
        return placed;
    }
    placeOnPage(texture, box, placed);
    current_.bytesUploaded += placed.bytes;
    return placed;
}

// The first use of a picture uploads it, or finds a shared copy; later uses are a lookup. The
// reference points into textures_, so it must not be used after forget has removed the picture.
const GlSurface::Placed& GlSurface::place(const Texture& texture) {
    if (auto it = textures_.find(&texture); it != textures_.end()) return it->second.placed;
    const Placed& placed = placeAnew(texture);
    // The pixels go only after the upload has read them.
    if (dropPixels_) texture.dropPixels();
    return placed;
}

// Textures with the same key share one upload, and refs counts the entries of textures_ that use
// it. The first load sends the pixels and sets refs to 1; a second load of that file finds them,
// sends nothing and makes it 2.
const GlSurface::Placed& GlSurface::placeAnew(const Texture& texture) {
    Held held;
    held.key = sharedKey(texture);
    if (held.key.empty()) {
        held.placed = upload(texture);
        return (textures_[&texture] = held).placed;
    }
    // Counts reuse as well as uploads, for trimKept to rank by.
    ++timesPlaced_[held.key];
    auto found = shared_.find(held.key);
    if (found == shared_.end()) {
        Shared fresh;
        fresh.placed = upload(texture);
        fresh.bytes = fresh.placed.bytes;
        found = shared_.emplace(held.key, fresh).first;
    } else if (found->second.refs == 0) {
        // keptBytes_ covers shared pictures with no user, so one that gets a user again leaves it.
        // The min keeps the unsigned count from wrapping below 0.
        keptBytes_ -= std::min(keptBytes_, found->second.bytes);   // in use again
    }
    ++found->second.refs;
    // The clock is a counter of uses, enough to order them.
    found->second.lastUse = ++useClock_;
    held.placed = found->second.placed;
    return (textures_[&texture] = held).placed;
}

// Runs from the release hook and uses the pointer only as a key. A half-sent picture and one
// without a key are freed at once. A shared one that loses its last user stays on the GPU within
// the budget, so loading the same file again needs no upload.
void GlSurface::forget(const Texture* texture) {
    if (auto part = partial_.find(texture); part != partial_.end()) {
        glDeleteTextures(1, &part->second.texture);
        partial_.erase(part);
    }
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    // Copied, because the entry is erased before its placement is released.
    const Held held = it->second;
    textures_.erase(it);
    if (held.key.empty()) {
        release(held.placed);
        return;
    }
    auto found = shared_.find(held.key);
    // The count goes down inside this test, and the picture stays as it is while another texture
    // uses it.
    if (found == shared_.end() || --found->second.refs > 0) return;
    found->second.lastUse = ++useClock_;
    keptBytes_ += found->second.bytes;
    // With a budget of 0 this frees the picture just let go.
    trimKept(keepBudget_);
}

// A lower budget takes effect at once.
void GlSurface::setKeepBudget(size_t bytes) {
    keepBudget_ = bytes;
    trimKept(keepBudget_);
}

void GlSurface::trimKept(size_t budget) {
    while (keptBytes_ > budget) {
        // Pictures placed fewer times go first, then the longest unused.
        auto victim = shared_.end();
        for (auto it = shared_.begin(); it != shared_.end(); ++it) {
            if (it->second.refs > 0) continue;
            if (victim == shared_.end()) {
                victim = it;
                continue;
            }
            // A picture placed once goes before one placed three times, even if used later. With
            // equal counts, last use 7 goes before last use 10.
            const int a = timesPlaced_[it->first], b = timesPlaced_[victim->first];
            if (a < b || (a == b && it->second.lastUse < victim->second.lastUse)) victim = it;
        }
        if (victim == shared_.end()) {
            // Nothing is left to free, so the count is set to 0 to end the loop.
            keptBytes_ = 0;
            return;
        }
        keptBytes_ -= std::min(keptBytes_, victim->second.bytes);
        release(victim->second.placed);
        shared_.erase(victim);
    }
}

// Makes room by emptying one page, as a page can only be packed anew when nothing on it is live.
// Returns false when each page holds a picture in use or nothing kept.
bool GlSurface::freePageOfKept() {
    // A page on which every picture is only kept is emptied rather than a new page made.
    for (size_t i = 0; i < pages_.size(); ++i) {
        int kept = 0;
        for (const auto& [_, shared] : shared_)
            if (shared.refs == 0 && shared.placed.page == static_cast<int>(i)) ++kept;
        // Equal counts mean nothing on the page is in use: 5 live and 5 kept can go, 5 live and 4
        // kept cannot. A picture without a key counts as live but not as kept, so it holds its
        // page.
        if (kept == 0 || kept != pages_[i].live) continue;
        for (auto it = shared_.begin(); it != shared_.end();) {
            if (it->second.refs == 0 && it->second.placed.page == static_cast<int>(i)) {
                keptBytes_ -= std::min(keptBytes_, it->second.bytes);
                // The last of these releases brings live to 0 and rewinds the page.
                release(it->second.placed);
                it = shared_.erase(it);
            } else {
                ++it;
            }
        }
        return true;
    }
    return false;
}

void GlSurface::release(const Placed& placed) {
    if (placed.page < 0) {
        // Waiting quads still sample this texture, so they are drawn before it is deleted.
        if (batchOpen_ && batch_.texture == placed.texture) flush();
        glDeleteTextures(1, &placed.texture);
        return;
    }
    // A page whose pictures are all gone (a scene switch emptied the cache) is packed again from the top.
    Page& page = pages_[static_cast<size_t>(placed.page)];
    if (--page.live == 0) {
        // New boxes will overwrite the top of the page, so quads waiting to sample the old texels
        // are drawn first.
        if (batchOpen_ && batch_.texture == page.texture) flush();
        page.shelfY = page.shelfH = page.cursorX = 0;
    }
}

// Goes through the texture cache and places pictures until the budget in seconds is spent, to
// spare frames the upload at first draw. A return inside the lambda skips one picture; `spent`
// makes it skip the rest.
void GlSurface::uploadAhead(double budgetSeconds) {
    if (!program_) return;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    bool first = true, spent = false;
    // What the next frames draw, found once something could go up; pictures an earlier walk for the
    // same scenes found not drawn soon wait for their first frame without another walk.
    const Director& director = engine().director();
    const WalkedFor now{director.getRunningScene(), director.getNextScene(), showSoonChanges()};
    // Another scene or a newly counted tree can make a picture wanted that was not, so the old
    // answers are dropped.
    if (!(now == walkedFor_)) {
        notDrawnSoon_.clear();
        walkedFor_ = now;
    }
    std::unordered_set<const Texture*> drawnSoon;
    bool looked = !aheadDrawnSoonOnly_;
    engine().textures().forEach([&](const std::shared_ptr<Texture>& texture) {
        // Only pictures a screen holds (the cache's own reference aside) whose pixels need no wait.
        if (spent || texture.use_count() <= 1 || textures_.count(texture.get()) || !texture->pixelsReady()) return;
        if (aheadDrawnSoonOnly_ && notDrawnSoon_.count(texture.get())) return;
        // The walk comes after the cheaper tests and at most once a call, so a call with nothing
        // to send does not walk.
        if (!looked) {
            drawnSoon = picturesDrawnSoon();
            looked = true;
        }
        if (aheadDrawnSoonOnly_ && !drawnSoon.count(texture.get())) {
            notDrawnSoon_.insert(texture.get());
            return;
        }
        const std::string key = sharedKey(*texture);
        // A shared copy already on the GPU costs no upload, so its empty box gives 0 bytes and it
        // passes the budget test.
        const bool onGpu = !key.empty() && shared_.count(key);
        const Box box = onGpu ? Box{} : uploadBox(*texture);
        // Four bytes a texel is an upper estimate here, as a picture sent as RGB takes three.
        const double rowBytes = static_cast<double>(box.w) * 4;
        const double bytes = rowBytes * box.h;
        const double left = budgetSeconds - std::chrono::duration<double>(Clock::now() - start).count();
        const auto before = Clock::now();
        const size_t uploadedBefore = current_.bytesUploaded;
        auto learn = [&] {
            const size_t sent = current_.bytesUploaded - uploadedBefore;
            current_.bytesUploadedAhead += sent;
            // Small uploads leave the pace alone, since fixed call costs would weigh too much in
            // it.
            if (sent < 65536) return;
            // The driver's recent pace, quick to learn it is slower than thought.
            const double rate = std::chrono::duration<double>(Clock::now() - before).count() / static_cast<double>(sent);
            // A slower pace is taken over at once, a faster one by a tenth: from 10 ns a byte, a
            // measured 5 gives 9.5.
            secondsPerByte_ = rate > secondsPerByte_ ? rate : secondsPerByte_ * 0.9 + rate * 0.1;
        };
        if (bytes * secondsPerByte_ > left && !onGpu) {
            if (ownTexture(box)) {
                // A large picture goes up in bands of rows, the rest in later calls.
                const int rows = std::max(16, static_cast<int>(std::max(0.0, left) / (rowBytes * secondsPerByte_)));
                // After the last band, place finds no rows left to send and turns the partial
                // texture into a placed one.
                if (uploadRows(*texture, rows) == 0) place(*texture);
                learn();
                spent = true;
                return;
            }
            // A picture that would not fit in what is left waits for the next call (one always goes).
            if (!first) {
                spent = true;
                return;
            }
        }
        place(*texture);
        first = false;
        learn();
        spent = std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds;
    });
}

// Sets up the state that flush relies on: program, texture unit and both buffers stay bound until
// endFrame, so code in between must not bind others.
void GlSurface::beginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    // Between frames current_ holds what uploadAhead sent, and that counts for the frame now
    // starting. If the last frame was not ended, its figures are dropped.
    const FrameStats betweenFrames = framing_ ? FrameStats{} : current_;
    current_ = {};
    current_.bytesUploaded = betweenFrames.bytesUploaded;
    current_.bytesUploadedAhead = betweenFrames.bytesUploadedAhead;
    framing_ = true;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    if (!program_) return;
    glUseProgram(program_);
    // A size of 0 is taken as 1 to avoid dividing by zero.
    glUniform2f(locScale_, 2.0f / static_cast<float>(std::max(1, width)), 2.0f / static_cast<float>(std::max(1, height)));
    glUniform1i(locTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
}

void GlSurface::endFrame() {
    flush();
    // The last batch may have masked channels, and a later clear by other code would obey that
    // mask.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    last_ = current_;
    current_ = {};
    framing_ = false;
}

void GlSurface::setClip(int x, int y, int w, int h) {
    // Quads already waiting belong to the old clip.
    flush();
    // Cut to the surface with x1 at least x0, so the size cannot be negative: x = -10 with w = 30
    // gives 0 to 20.
    const int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
    const int x1 = std::clamp(x + std::max(w, 0), x0, width_), y1 = std::clamp(y + std::max(h, 0), y0, height_);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, height_ - y1, x1 - x0, y1 - y0);   // GL's rows run bottom to top
}

void GlSurface::resetClip() {
    flush();
    glDisable(GL_SCISSOR_TEST);
}

// Clearing is not batched, so waiting quads go first to keep the order. It obeys the scissor, so
// under a clip just that rectangle is cleared; the mask is opened because glClear obeys it too.
void GlSurface::clear(Color4B color) {
    flush();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const float a = color.a / 255.0f;
    glClearColor(color.r / 255.0f * a, color.g / 255.0f * a, color.b / 255.0f * a, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlSurface::fillRectColor(const Rect& rect, Color4B color, float opacity, DrawParams::Blend blend) {
    if (!program_) return;
    // The colour is premultiplied by alpha and opacity together: red 255 with alpha 128 at opacity
    // 0.5 becomes red 64, alpha 64.
    const float a = color.a / 255.0f * std::clamp(opacity, 0.0f, 1.0f);
    const Vertex c{0, 0, 0.5f, 0.5f, unit(color.r / 255.0f * a), unit(color.g / 255.0f * a), unit(color.b / 255.0f * a),
                   unit(a)};
    const float x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    Vertex corners[4] = {c, c, c, c};
    corners[0].x = x0, corners[0].y = y0;
    corners[1].x = x1, corners[1].y = y0;
    corners[2].x = x0, corners[2].y = y1;
    corners[3].x = x1, corners[3].y = y1;
    Batch b;
    b.texture = white_;
    b.blend = blend;
    b.filter = false;
    quad(b, corners);
}

void GlSurface::drawTexture(const Texture& texture, const Rect& src, const Affine& toCanvas, const DrawParams& params) {
    if (!program_ || src.size.width <= 0 || src.size.height <= 0 || params.opacity <= 0) return;
    // May upload during the frame if the picture has not gone up yet.
    const Placed& where = place(texture);
    // Only what went up is drawn: outside its box the picture is transparent. Each side is cut
    // only where the box cuts the picture, so a rectangle past the picture's edge still clamps.
    const Box& box = where.box;
    // With the box {19, 9, 42, 22} in a 100 × 80 picture, a source of x 0 to 100 is cut to 19 to
    // 61.
    float sx0 = src.minX(), sy0 = src.minY(), sx1 = src.maxX(), sy1 = src.maxY();
    if (box.x > 0) sx0 = std::max(sx0, static_cast<float>(box.x));
    if (box.y > 0) sy0 = std::max(sy0, static_cast<float>(box.y));
    if (box.x + box.w < texture.width()) sx1 = std::min(sx1, static_cast<float>(box.x + box.w));
    if (box.y + box.h < texture.height()) sy1 = std::min(sy1, static_cast<float>(box.y + box.h));
    if (box.empty() || sx1 <= sx0 || sy1 <= sy0) return;
    Batch b;
    b.texture = where.texture;
    b.blend = params.blend;
    b.writeMask = params.writeMask;
    const float op = std::clamp(params.opacity, 0.0f, 1.0f);
    // A picture drawn at its own size on whole pixels samples texel centres: nearest gives the same
    // colours as filtering for less work (the canvas copies such pictures too).
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
    // A flipped picture has a or d at -1 and does not pass as unscaled.
    const bool unscaled = std::fabs(toCanvas.a - 1) < 1e-4f && std::fabs(toCanvas.d - 1) < 1e-4f &&
                          std::fabs(toCanvas.b) < 1e-4f && std::fabs(toCanvas.c) < 1e-4f;
    // At its own size but at x = 10.5, a picture keeps its filter, because its samples fall
    // between texels.
    b.filter = params.filter && !(unscaled && whole(toCanvas.tx) && whole(toCanvas.ty));
    // An opaque picture at full opacity, untinted, replaces what lies under it: no blending.
    b.opaque = texture.opaque() && op >= 1 && params.blend == DrawParams::Normal && params.tint == Color3B::white();
    const Color3B tint = params.tint;
    // The tint is premultiplied by the opacity to match the texels: white at 0.5 gives 128 in all
    // four bytes.
    const Vertex c{0, 0, 0, 0, unit(tint.r / 255.0f * op), unit(tint.g / 255.0f * op), unit(tint.b / 255.0f * op),
                   unit(op)};
    const float tw = where.texW, th = where.texH;
    const float ox = static_cast<float>(where.x), oy = static_cast<float>(where.y);
    // For a page of 2048 with offset 82, source column 19 gives u = 101 / 2048.
    const float u0 = (ox + sx0) / tw, v0 = (oy + sy0) / th;
    const float u1 = (ox + sx1) / tw, v1 = (oy + sy1) / th;
    // The corners of the drawn part, in the source rectangle's own coordinates.
    const float lx0 = sx0 - src.minX(), ly0 = sy0 - src.minY(), lx1 = sx1 - src.minX(), ly1 = sy1 - src.minY();
    // toCanvas takes points measured from the source rectangle's corner. A side cut from 0 to 19
    // therefore starts at 19 here, and the visible part stays where the whole picture would put
    // it.
    const Vec2 p[4] = {toCanvas.apply({lx0, ly0}), toCanvas.apply({lx1, ly0}), toCanvas.apply({lx0, ly1}),
                       toCanvas.apply({lx1, ly1})};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    Vertex corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = c;
        corners[i].x = p[i].x;
        corners[i].y = p[i].y;
        corners[i].u = uv[i][0];
        corners[i].v = uv[i][1];
    }
    quad(b, corners);
}

// Joins a quad to the open batch if it needs the same GL state; otherwise the batch is drawn
// first, so quads reach the screen in the order they were given. The size limit keeps a batch
// within the index buffer.
void GlSurface::quad(const Batch& b, const Vertex (&corners)[4]) {
    const bool same = batchOpen_ && b.texture == batch_.texture && b.blend == batch_.blend &&
                      b.opaque == batch_.opaque && b.filter == batch_.filter && b.writeMask == batch_.writeMask;
    if (!same || vertices_.size() >= kMaxQuads * 4) {
        flush();
        batch_ = b;
        batchOpen_ = true;
    }
    vertices_.insert(vertices_.end(), corners, corners + 4);
}

void GlSurface::flush() {
    // Without a program the quads are dropped, so they cannot pile up.
    if (!batchOpen_ || vertices_.empty() || !program_) {
        vertices_.clear();
        batchOpen_ = false;
        return;
    }
    glBindTexture(GL_TEXTURE_2D, batch_.texture);
    // GLES2 keeps the filter in the texture itself, and one page can serve a filtered batch and
    // then an unfiltered one, so it is set for each batch.
    const GLint filter = batch_.filter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Premultiplied colour: over is (1, 1 − αs), additive is (1, 1); opaque pictures just replace.
    if (batch_.opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        if (batch_.blend == DrawParams::Additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Bits 0 to 3 are red, green, blue and alpha: a mask of 5 writes red and blue.
    glColorMask(batch_.writeMask & 1, (batch_.writeMask >> 1) & 1, (batch_.writeMask >> 2) & 1,
                (batch_.writeMask >> 3) & 1);
    // Giving the buffer new storage for each batch lets the driver leave the old data to draws
    // still running instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(static_cast<GLuint>(locPos_));
    glVertexAttribPointer(static_cast<GLuint>(locPos_), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(static_cast<GLuint>(locUv_));
    glVertexAttribPointer(static_cast<GLuint>(locUv_), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(static_cast<GLuint>(locColor_));
    // GL_TRUE maps the bytes 0 to 255 to 0 to 1 for the shader.
    glVertexAttribPointer(static_cast<GLuint>(locColor_), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    const auto quads = static_cast<GLsizei>(vertices_.size() / 4);
    // The null pointer is offset 0 in the bound index buffer. Each batch starts at vertex 0, so
    // the same indices serve them all.
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    ++current_.drawCalls;
    current_.quads += quads;
    vertices_.clear();
    batchOpen_ = false;
}

// Reads the bound framebuffer at the size given to beginFrame. Quads still waiting in vertices_
// are not in the result, so call it after endFrame.
std::vector<uint8_t> GlSurface::readPixels() const {
    std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
    if (out.empty()) return out;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // GL's rows run bottom to top.
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in; with 5 rows there are two swaps and the middle one stays.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = out.data() + static_cast<size_t>(y) * row;
        uint8_t* b = out.data() + static_cast<size_t>(height_ - 1 - y) * row;
        std::copy(a, a + row, tmp.begin());
        std::copy(b, b + row, a);
        std::copy(tmp.begin(), tmp.end(), b);
    }
    return out;
}

std::string currentGlRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null when no context is current.
    return name ? name : "";
}

bool isSoftwareRasteriser(const std::string& rendererName) {
    std::string lower;
    // The cast matters: tolower is undefined for negative values, which a plain char can hold.
    for (char c : rendererName) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"llvmpipe", "softpipe", "swiftshader", "software"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace mg
