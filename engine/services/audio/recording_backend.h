// Recording audio backend: a device that plays instantly and remembers every call, for tests
// and for hosts without sound.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/services/audio/audio_backend.h"

namespace mg {

// One playEffect call as the backend received it.
struct RecordedEffect {
    int id = -1;          // what playEffect returned
    std::string path;     // full path
    bool loop = false;
    float pitch = 1;      // speed factor
    float pan = 0;        // -1..1
    float gain = 1;       // 0..1
    bool stopped = false; // stopped by stopEffect or stopAllEffects
};

class RecordingBackend : public AudioBackend {
public:
    bool playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic(bool releaseData) override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return volume_; }
    bool isMusicPlaying() const override { return playing_; }
    void setMusicDuck(float gain) override;
    // Share of the volume the track sounds at under a voice line (1 = not lowered).
    float musicDuck() const { return duck_; }
    // The volume the track is heard at: musicVolume() x musicDuck().
    float heardMusicVolume() const { return volume_ * duck_; }
    int playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    // Nothing is heard, so a one-shot sounds until stopped; the engine times its end.
    bool isEffectPlaying(int id) const override;
    void preloadEffect(const std::string& fullPath) override { preloadedEffects_.push_back(fullPath); }
    void preloadMusic(const std::string& fullPath) override { preloadedMusic_.push_back(fullPath); }

    // Makes a file behave as undecodable: playMusic returns false, playEffect -1.
    void failOn(const std::string& fullPath) { failing_.insert(fullPath); }
    // Reads each file's first bytes, as a real device's decoder would, and fails one that is not MP3,
    // WAV or Ogg (logged once per file). Off by default: tests may name files that do not exist.
    void checkFileHeaders(bool on) { checkHeaders_ = on; }

    // Full path of the loaded track (kept after a stop without release); empty when none.
    const std::string& musicPath() const { return musicPath_; }
    bool musicLoop() const { return musicLoop_; }
    int musicStarts() const { return musicStarts_; }  // successful playMusic calls
    int musicStops() const { return musicStops_; }    // stopMusic calls
    // Every effect played, in order; failed plays are not listed.
    const std::vector<RecordedEffect>& effects() const { return effects_; }
    // Ids of effects still sounding: one-shots end at once, looping ones run until stopped.
    std::vector<int> activeEffects() const;
    int stopAllCount() const { return stopAllCount_; }
    const std::vector<std::string>& preloadedEffects() const { return preloadedEffects_; }
    const std::vector<std::string>& preloadedMusic() const { return preloadedMusic_; }

private:
    std::string musicPath_;
    bool musicLoop_ = false;
    bool playing_ = false;
    float volume_ = 1;
    float duck_ = 1;
    int musicStarts_ = 0;
    int musicStops_ = 0;
    int nextId_ = 1;
    int stopAllCount_ = 0;
    std::vector<RecordedEffect> effects_;
    std::vector<std::string> preloadedEffects_;
    std::vector<std::string> preloadedMusic_;
    std::set<std::string> failing_;
    bool checkHeaders_ = false;
    std::map<std::string, bool> decodable_;  // full path -> header checked and good
    bool decodes(const std::string& fullPath);
};

}  // namespace mg
