// libFuzzer target: particle-description text parsed, simulated for a while and drawn. Counts must stay
// within the description's cap and the emitter must never crash.
#include <jansson.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/io/detail/json_reader.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/scene/detail/particle_description.h"
#include "engine/scene/particle_emitter.h"
#include "engine/services/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (mg::setLogToStderr(false), true);
    (void)quiet;
    json_error_t err;
    json_t* j = json_loadb(reinterpret_cast<const char*>(data), size, 0, &err);
    if (!j) return 0;
    if (!json_is_object(j)) {
        json_decref(j);
        return 0;
    }
    mg::detail::JsonReader reader("fuzz.plist");
    auto desc = mg::parseParticleDescription(j, reader);
    json_decref(j);
    // Pictures come from disk; the fuzzer exercises the numbers, not file lookups.
    desc->picture.clear();
    auto e = mg::ParticleEmitter::createWithDescription(desc);
    e->setPosition(16, 16);
    for (int i = 0; i < 60; ++i) {
        e->update(1.0 / 30);
        if (e->particleCount() > static_cast<size_t>(std::max(0, desc->maxParticles))) __builtin_trap();
        if (i == 30) e->setPosition(-5, 40);
    }
    mg::Canvas canvas(32, 32);
    mg::Renderer renderer;
    renderer.renderTree(*e, canvas, mg::Affine{1, 0, 0, -1, 0, 32});
    e->stopSystem();
    e->update(1.0 / 30);
    return 0;
}
