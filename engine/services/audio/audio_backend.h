// Audio backend: the little the engine needs of a sound device (music track, effect channels).
// The real device and the test recorder implement it.
#pragma once
#include <string>

namespace mg {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts a track from its full path, replacing the current one; false when it cannot be decoded
    // (the previous track is stopped either way).
    virtual bool playMusic(const std::string& fullPath, bool loop) = 0;
    // Stops the track; its decoded data stays loaded for a quick restart unless releaseData.
    virtual void stopMusic(bool releaseData) = 0;
    // 0..1 (clamped); 0 mutes a track without stopping it.
    virtual void setMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;
    // True from a successful start until stopped or ended, muted or not.
    virtual bool isMusicPlaying() const = 0;
    // Lowers the track under a voice line: it sounds at musicVolume() x gain (0..1, 1 = as set),
    // without changing musicVolume().
    virtual void setMusicDuck(float gain) = 0;

    // Plays an effect; pitch is a speed factor (1 = as recorded), pan -1 (left)..1 (right),
    // gain 0..1. Returns an id for stopEffect (ids are never reused), or -1 when it cannot play.
    virtual int playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) = 0;
    // Stops one effect if it is still playing; unknown ids are ignored.
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    // Whether a device tells when a one-shot ends; one that cannot is trusted for stops only.
    virtual bool reportsEffectEnds() const { return false; }
    // True while the effect with this id still sounds (as far as the device knows).
    virtual bool isEffectPlaying(int id) const = 0;

    // Decodes a file ahead of use so the first play does not stall.
    virtual void preloadEffect(const std::string& fullPath) = 0;
    virtual void preloadMusic(const std::string& fullPath) = 0;
};

}  // namespace mg
