// Real audio device on SDL2_mixer: streamed music, decoded effect chunks cached by path, MP3 and
// WAV told apart by content. SDL stays inside the .cpp.
#pragma once
#include <memory>
#include <string>

#include "engine/services/audio/audio_backend.h"

namespace mg {

// Pitch: SDL_mixer has no pitch control, so an effect at pitch != 1 plays a resampled copy (faster
// and higher, or slower and lower; clamped to 0.25..4). The game plays everything at pitch 1.
// One device at a time: a second live instance shares the mixer's channels with the first.
class SdlMixerBackend : public AudioBackend {
public:
    // Opens the sound device; with none, falls back to SDL's silent "dummy" driver and logs it
    // once. Null only when SDL audio cannot start at all.
    static std::unique_ptr<SdlMixerBackend> create();
    ~SdlMixerBackend() override;

    bool playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic(bool releaseData) override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override;
    bool isMusicPlaying() const override;
    void setMusicDuck(float gain) override;
    // The mixer's music volume now, 0..1: musicVolume() lowered under a voice line.
    float heardMusicVolume() const;
    int playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& fullPath) override;
    void preloadMusic(const std::string& fullPath) override;

    bool reportsEffectEnds() const override { return true; }
    bool isEffectPlaying(int id) const override;
    // SDL's name of the driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driverName() const;

private:
    struct Impl;
    explicit SdlMixerBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace mg
