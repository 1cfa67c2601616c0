// Particle emitter: particles described by a "*.plist" file (docs/formats.md) or inline in a scene
// file; start (reset), stop (no new particles, live ones finish), moved while running; seeded.
#pragma once
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace mg {

struct ParticleDescription;  // parsed description (scene/detail)

class ParticleEmitter : public Node {
public:
    ParticleEmitter();
    ~ParticleEmitter() override;
    // From a particle file; an empty, inactive emitter (never null) when the file cannot be read.
    static std::shared_ptr<ParticleEmitter> create(const std::string& fileName);
    static std::shared_ptr<ParticleEmitter> createWithDescription(std::shared_ptr<const ParticleDescription> d);

    // Starts emitting anew (live particles are cleared).
    void resetSystem();
    // No new particles; live ones finish their life.
    void stopSystem();
    bool isActive() const { return active_; }
    size_t particleCount() const;
    // Seeds the emitter's generator (a fixed default otherwise); resetSystem starts again from it.
    void setSeed(unsigned seed);
    // Live particles' positions in the parent's space (tests, scripts).
    std::vector<Vec2> particlePositions() const;

    // Calm play: every emitter gives half its particles (a host's setting, off by default).
    static void setCalm(bool on);
    static bool calm();

    void update(double dt) override;
    void draw(Renderer& renderer, const Affine& toCanvas, float opacity) override;
    void hashDrawState(uint64_t& h) const override;
    void onEnter() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool active_ = false;
};

}  // namespace mg
