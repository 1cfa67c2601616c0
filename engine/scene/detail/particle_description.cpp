// Reading particle descriptions.
#include "engine/scene/detail/particle_description.h"

#include <jansson.h>

#include <algorithm>

#include "engine/io/detail/json_reader.h"
#include "engine/io/file_utils.h"
#include "engine/services/log.h"

namespace mg {

namespace {
// Turns a JSON emitter object into a ParticleDescription, holding its rate, particle count,
// lifetimes and sizes to fixed limits. loadParticleFile resolves and reads the file, parses it
// with jansson and hands the top-level object to parseParticleDescription, which also accepts an
// object parsed elsewhere. A failure on the way there logs one line and gives null; after that a
// description is returned.
constexpr size_t kMaxParticleFileBytes = 1u << 20;
constexpr double kMaxRate = 10000;
constexpr int kMaxParticles = 10000;
constexpr float kMaxLife = 3600;
constexpr float kMaxSize = 100000;
}  // namespace

std::shared_ptr<ParticleDescription> parseParticleDescription(const json_t* o, detail::JsonReader& r) {
    auto d = std::make_shared<ParticleDescription>();
    r.string(o, "picture", d->picture);
    r.number(o, "duration", d->duration);
    // The defaults already lie in range, so only a value that was read is clamped: a rate of 50000
    // becomes 10000 and -5 becomes 0.
    if (r.number(o, "rate", d->rate)) d->rate = std::clamp(d->rate, 0.0, kMaxRate);
    if (r.integer(o, "maxParticles", d->maxParticles)) d->maxParticles = std::clamp(d->maxParticles, 0, kMaxParticles);
    r.number(o, "life", d->life);
    r.number(o, "lifeVar", d->lifeVar);
    // Clamped whether or not the file gave a value, so a negative lifetime ends up as 0.
    d->life = std::clamp(d->life, 0.0f, kMaxLife);
    d->lifeVar = std::clamp(d->lifeVar, 0.0f, kMaxLife);
    r.number(o, "speed", d->speed);
    r.number(o, "speedVar", d->speedVar);
    r.number(o, "angle", d->angle);
    r.number(o, "angleVar", d->angleVar);
    r.vec2(o, "gravity", d->gravity);
    r.vec2(o, "positionVar", d->positionVar);
    // The four sizes share one rule: read through a pointer to the field, then clamp, so a size of
    // -4 becomes 0.
    for (auto [key, field] : {std::pair{"startSize", &d->startSize}, {"startSizeVar", &d->startSizeVar},
                              {"endSize", &d->endSize}, {"endSizeVar", &d->endSizeVar}}) {
        r.number(o, key, *field);
        *field = std::clamp(*field, 0.0f, kMaxSize);
    }
    r.color4(o, "startColor", d->startColor);
    r.color4(o, "endColor", d->endColor);
    std::string blend;
    if (r.string(o, "blend", blend)) {
        // An unknown word leaves additive at its default, false.
        if (blend == "additive" || blend == "normal")
            d->additive = blend == "additive";
        else
            r.note("unknown blend '" + blend + "'; normal is used");
    }
    return d;
}

std::shared_ptr<ParticleDescription> loadParticleFile(const std::string& fileName) {
    auto& fu = engine().files();
    std::string full = fu.fullPathForFilename(fileName);
    if (full.empty()) {
        log("particle file not found: " + fileName);
        return nullptr;
    }
    auto text = fu.readFile(full, kMaxParticleFileBytes);
    if (!text) {
        log("particle file unreadable or larger than " + std::to_string(kMaxParticleFileBytes) + " bytes: " + fileName);
        return nullptr;
    }
    json_error_t err;
    // The length is passed along, so the text needs no terminating zero. On success this function
    // owns a reference to the tree and must release it on each way out.
    json_t* j = json_loadb(text->data(), text->size(), 0, &err);
    if (!j) {
        log(format("%s: bad JSON at line %d, column %d: %s", fileName.c_str(), err.line, err.column, err.text));
        return nullptr;
    }
    if (!json_is_object(j)) {
        log(fileName + ": not a particle file (the top level is not an object)");
        json_decref(j);
        return nullptr;
    }
    detail::JsonReader r(fileName);
    auto d = parseParticleDescription(j, r);
    // The tree can go now because the description holds its own strings and numbers.
    json_decref(j);
    return d;
}

}  // namespace mg
