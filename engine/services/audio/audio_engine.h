// Audio service: background music and sound effects by file name, for the game. Resolves names
// with FileUtils, reports every request to the trace, plays through an AudioBackend.
#pragma once
#include <memory>
#include <set>
#include <map>
#include <string>
#include <vector>

#include "engine/app/engine_context.h"
#include "engine/services/audio/audio_backend.h"

namespace mg {

class AudioEngine {
public:
    // Takes the device; null puts back a RecordingBackend (the default until a host sets the real
    // one). The music volume carries over to the new device.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // Fresh RecordingBackend, volume 1, music setting and effects volume 1, no current track, missing
    // names forgotten.
    void reset();

    // Starts a track by name (e.g. "sounds/bg.mp3"), replacing the current one, which stops even if
    // the new one is missing. Trace "music" {path, action:"play", loop, ok}.
    void playBackgroundMusic(const std::string& path, bool loop = true);
    // Trace "music" {path, action:"stop", release}; the decoded track stays loaded unless releaseData.
    void stopBackgroundMusic(bool releaseData = false);
    // 0..1; 0 mutes without stopping. Trace "music" {action:"volume", volume}, the volume the device
    // was given (this volume x the music setting).
    void setBackgroundMusicVolume(float volume);
    // The volume the game asked for last (before the music setting).
    float backgroundMusicVolume() const { return musicVolume_; }
    // The grown-ups' music level, 0..1 (1 by default): multiplies the game's volume (the sound
    // button's mute) and, through it, the ducking under voice lines. Trace "music" {action:"setting",
    // gain, volume}.
    void setMusicSetting(float gain);
    float musicSetting() const { return musicSetting_; }
    bool isBackgroundMusicPlaying() const;

    // Pitch is a speed factor (1 = as recorded), pan -1..1, gain 0..1 (the device gets gain x the
    // effects volume). Returns an id for stopEffect, or -1. Trace "sound" {path, action:"play", loop, ok}.
    int playEffect(const std::string& path, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    // The grown-ups' effects level, 0..1 (1 by default), for voice lines too; effects started from now
    // on sound at it. Trace "effects" {volume}.
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    // Trace "sound" {action:"stop", id}.
    void stopEffect(int id);
    // Trace "sound" {action:"stopAll"}.
    void stopAllEffects();
    // Decodes ahead of use; a missing name is logged like a play.
    void preloadEffect(const std::string& path);
    void preloadMusic(const std::string& path);

    // Voice lines lower the music to kDuckGain of its volume while they sound, and it comes back
    // when the last one ends or is stopped. Trace "duck" {on:true, voice} / {on:false}.
    static constexpr float kDuckGain = 0.3f;
    // A spoken line by the data's voice list ("voices.txt" beside the data, made by the asset tools).
    bool isVoice(const std::string& path);
    bool isMusicDucked() const { return !voices_.empty(); }
    // Advances the voices' clock (the director's tick does this while one sounds).
    void update(double seconds);

    // Name of the track last started successfully; empty when none or after a releasing stop.
    const std::string& currentMusicPath() const { return currentMusic_; }

    // The engine context makes the one audio service.
    AudioEngine();
    ~AudioEngine();

private:
    // Full path of a sound by name; empty, with one log line per name, when it does not exist.
    std::string resolve(const std::string& name);

    struct Voice {
        int id;
        double left;  // seconds the voice list gives it still
    };
    void loadVoiceList();
    void voiceStarted(int id, const std::string& path);
    // Forgets the voices `ended` picks; the music comes back once none is left.
    template <class Pred> void endVoices(Pred ended);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    std::map<std::string, double> voiceSeconds_;  // voice name -> its length
    std::string voiceListRoot_;                    // data root the list was read from
    bool voiceListRead_ = false;
    std::string currentMusic_;
    float musicVolume_ = 1;    // as the game set it
    float musicSetting_ = 1;   // the grown-ups' music level
    float effectsVolume_ = 1;  // the grown-ups' effects level
    std::set<std::string> reportedMissing_;
};

}  // namespace mg
