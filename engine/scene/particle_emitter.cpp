// Particle emitters: a seeded simulation in the parent's space, drawn as tinted picture quads.
#include "engine/scene/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/detail/particle_description.h"
#include "engine/services/log.h"

namespace mg {

namespace {
// Simulates short-lived particles from a shared description and draws them as scaled, tinted
// copies of one picture. Creation stores the description, loads its picture and resets; after that
// update() moves the live particles and adds new ones, and draw() reads them. Positions are kept
// in the parent's space, so an emitter that moves leaves its earlier particles where they were.
// With the same seed, description, calm setting, tick lengths and emitter positions, a reset
// replays the same particles.
constexpr unsigned kDefaultSeed = 20240611u;
bool gCalm = false;  // halves every emitter's particles
constexpr float kPi = 3.14159265358979f;

struct Particle {
    Vec2 pos;  // parent space
    Vec2 vel;  // points per second
    float age = 0, life = 1;
    float size0 = 0, size1 = 0;
};

// Expects t in 0..1, as draw() clamps it, so the result stays within a byte: 200 towards 100 at t
// = 0.25 gives 175.
uint8_t mixByte(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
}
}  // namespace

struct ParticleEmitter::Impl {
    std::shared_ptr<const ParticleDescription> desc;
    Picture picture;
    std::vector<Particle> particles;
    std::mt19937 rng{kDefaultSeed};
    unsigned seed = kDefaultSeed;
    double elapsed = 0;   // seconds since the last reset
    double pending = 0;   // births owed, fractional
    bool pictureLogged = false;

    // Uniform in [-1, 1) from the emitter's own generator; written out so every platform draws the same.
    float spread() { return static_cast<float>(static_cast<double>(rng()) / 4294967296.0) * 2.0f - 1.0f; }
};

ParticleEmitter::ParticleEmitter() : impl_(std::make_unique<Impl>()) {}
ParticleEmitter::~ParticleEmitter() = default;

std::shared_ptr<ParticleEmitter> ParticleEmitter::create(const std::string& fileName) {
    auto d = loadParticleFile(fileName);
    if (!d) return make<ParticleEmitter>();
    return createWithDescription(std::move(d));
}

std::shared_ptr<ParticleEmitter> ParticleEmitter::createWithDescription(std::shared_ptr<const ParticleDescription> d) {
    auto e = make<ParticleEmitter>();
    if (!d) return e;
    e->impl_->desc = std::move(d);
    if (!e->impl_->desc->picture.empty()) e->impl_->picture = loadPicture(e->impl_->desc->picture);
    // Has to follow the assignment of desc, because the reset makes the emitter active only when
    // it has a description.
    e->resetSystem();
    return e;
}

void ParticleEmitter::resetSystem() {
    Impl& m = *impl_;
    m.particles.clear();
    m.elapsed = 0;
    m.pending = 0;
    // Goes back to the kept seed instead of carrying on, so a restart draws the same random
    // sequence again.
    m.rng.seed(m.seed);
    active_ = m.desc != nullptr;
}

void ParticleEmitter::stopSystem() {
    active_ = false;
    // Drops the fraction of a birth still owed. Live particles stay in the list, and update() goes
    // on moving and ageing them.
    impl_->pending = 0;
}

size_t ParticleEmitter::particleCount() const { return impl_->particles.size(); }

void ParticleEmitter::setSeed(unsigned seed) {
    impl_->seed = seed;
    impl_->rng.seed(seed);
}

std::vector<Vec2> ParticleEmitter::particlePositions() const {
    std::vector<Vec2> out;
    out.reserve(impl_->particles.size());
    for (auto& p : impl_->particles) out.push_back(p.pos);
    return out;
}

void ParticleEmitter::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleEmitter::setCalm(bool on) { gCalm = on; }
bool ParticleEmitter::calm() { return gCalm; }

void ParticleEmitter::update(double dt) {
    Impl& m = *impl_;
    if (!m.desc) return;
    const ParticleDescription& d = *m.desc;
    const float fdt = static_cast<float>(dt);

    // Age and move the live ones first, so newborns start exactly at the emitter.
    std::erase_if(m.particles, [&](Particle& p) {
        p.age += fdt;
        if (p.age >= p.life - 1e-5f) return true;  // a life of whole ticks ends on its tick
        // Velocity changes before position, so gravity already counts in this tick's move: from
        // rest, -100 over 0.1 s gives a velocity of -10 and a step of -1.
        p.vel += d.gravity * fdt;
        p.pos += p.vel * fdt;
        return false;
    });

    if (!active_) return;
    m.elapsed += dt;
    // A negative duration has no end. The tick that passes the duration emits nothing, and the
    // small margin keeps rounding in the summed time from ending the run early.
    if (d.duration >= 0 && m.elapsed > d.duration + 1e-6) {
        active_ = false;
        return;
    }
    // Fractions carry over between ticks: a rate of 5 over 0.25 s owes 1.25, so one particle is
    // due now and 0.25 waits.
    m.pending += d.rate * dt * (gCalm ? 0.5 : 1.0);
    const double whole = std::floor(m.pending);
    m.pending -= whole;
    // Halving rounds up, so a limit of 5 becomes 3 and a limit of 1 stays 1; a negative limit
    // counts as 0 before the unsigned cast.
    const size_t cap = static_cast<size_t>(std::max(0, gCalm ? (d.maxParticles + 1) / 2 : d.maxParticles));
    // Turning calm on can leave more live particles than the new cap, say 80 against 50. The check
    // then gives no room, where the unsigned subtraction would wrap to a huge number.
    const size_t room = cap > m.particles.size() ? cap - m.particles.size() : 0;
    // Births that find no room are lost, not postponed, since their whole part has already left
    // pending.
    const size_t births = std::min(room, static_cast<size_t>(whole));
    const Vec2 origin = getPosition();
    for (size_t i = 0; i < births; ++i) {
        Particle p;
        p.pos = origin + Vec2{d.positionVar.x * m.spread(), d.positionVar.y * m.spread()};
        float angle = (d.angle + d.angleVar * m.spread()) * kPi / 180.0f;
        float speed = d.speed + d.speedVar * m.spread();
        p.vel = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.life = d.life + d.lifeVar * m.spread();
        p.size0 = std::max(0.0f, d.startSize + d.startSizeVar * m.spread());
        p.size1 = std::max(0.0f, d.endSize + d.endSizeVar * m.spread());
        // A life of zero or less is dropped only here, after its seven random draws, so the
        // particles after it get the same values either way. Reordering the draws changes what a
        // given seed produces.
        if (p.life > 0) m.particles.push_back(p);
    }
}

void ParticleEmitter::draw(Renderer& renderer, const Affine& toCanvas, float opacity) {
    Impl& m = *impl_;
    if (!m.desc || m.particles.empty()) return;
    const Texture* tex = m.picture.texture.get();
    if (!tex) {
        if (!m.pictureLogged) {
            m.pictureLogged = true;
            // Logs only when the description names no picture; a named one that failed was already
            // reported by loadPicture().
            if (m.desc->picture.empty()) log("particle emitter '" + getName() + "' has no picture; nothing is drawn");
        }
        return;
    }
    const ParticleDescription& d = *m.desc;
    // Particles live in the parent's space: undo this node's own placement.
    const Affine parentToCanvas = getNodeToParentTransform().inverse().concat(toCanvas);
    const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
    const float extent = std::max(w, h);
    const Rect texels(0, 0, w, h);
    const BlendMode blend = d.additive ? BlendMode::Additive : BlendMode::Normal;
    for (const Particle& p : m.particles) {
        float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        float size = p.size0 + (p.size1 - p.size0) * t;
        if (size <= 0) continue;
        Color3B tint{mixByte(d.startColor.r, d.endColor.r, t), mixByte(d.startColor.g, d.endColor.g, t),
                     mixByte(d.startColor.b, d.endColor.b, t)};
        float alpha = mixByte(d.startColor.a, d.endColor.a, t) / 255.0f * opacity;
        if (alpha <= 0) continue;
        // The longer side of the picture becomes the particle's size: a 64x32 texture at size 16
        // gets k = 0.25 and covers 16x8.
        float k = size / extent;
        // The steps apply from first to last: centre the quad on the origin, scale it, move it to
        // the particle, then map it to the canvas. Scaling before centring would shift it off its
        // position.
        Affine place = Affine::translation(-w * 0.5f, -h * 0.5f)
                           .concat(Affine::scale(k, k))
                           .concat(Affine::translation(p.pos.x, p.pos.y))
                           .concat(parentToCanvas);
        renderer.drawTextureRect(*tex, texels, place, alpha, tint, blend);
    }
}

void ParticleEmitter::hashDrawState(uint64_t& h) const {
    Node::hashDrawState(h);
    // Live particles move every tick: their count and ages say the frame changed.
    mixHash(h, static_cast<uint64_t>(impl_->particles.size()));
    for (const Particle& p : impl_->particles) {
        // Size and tint follow from the age and from values fixed at birth, so they need no
        // hashing of their own.
        mixHash(h, p.age);
        mixHash(h, p.pos.x);
        mixHash(h, p.pos.y);
    }
}

}  // namespace mg
