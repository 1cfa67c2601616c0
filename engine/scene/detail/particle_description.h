// Parsed particle description (a "*.plist" file or an inline "emitter" member of a scene file).
#pragma once
#include <memory>
#include <string>

#include "engine/math/geometry.h"

struct json_t;

namespace mg {

namespace detail {
class JsonReader;
}

struct ParticleDescription {
    std::string picture;       // data name; empty draws nothing
    double duration = -1;      // seconds of emission; negative emits until stopped
    double rate = 10;          // particles per second (at most 10000)
    int maxParticles = 100;    // alive at once (at most 10000)
    float life = 1, lifeVar = 0;          // seconds
    float speed = 100, speedVar = 0;      // points per second
    float angle = 90, angleVar = 0;       // degrees, counter-clockwise from +x
    Vec2 gravity;                         // points per second²
    Vec2 positionVar;                     // points, ± around the emitter
    float startSize = 16, startSizeVar = 0;  // points
    float endSize = 16, endSizeVar = 0;      // points
    Color4B startColor{255, 255, 255, 255};
    Color4B endColor{255, 255, 255, 0};
    bool additive = false;
};

// Reads a description object; bad members are logged through `reader` and take their defaults.
std::shared_ptr<ParticleDescription> parseParticleDescription(const json_t* obj, detail::JsonReader& reader);
// Reads a particle file by data name. Null (one log line) when it is missing, too large or not valid.
std::shared_ptr<ParticleDescription> loadParticleFile(const std::string& fileName);

}  // namespace mg
