// Audio service: background music and sound effects by file name, for the game. Resolves names
// with FileUtils, reports every request to the trace, plays through an AudioBackend.
#pragma once
#include <memory>
#include <set>
#include <string>

#include "engine/app/engine_context.h"
#include "engine/services/audio/audio_backend.h"

namespace mg {

class AudioEngine {
public:
    // Takes the device; null puts back a RecordingBackend (the default until a host sets the real
    // one). The music volume carries over to the new device.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // Fresh RecordingBackend, volume 1, no current track, missing names forgotten.
    void reset();

    // Starts a track by name (e.g. "sounds/bg.mp3"), replacing the current one, which stops even if
    // the new one is missing. Trace "music" {path, action:"play", loop, ok}.
    void playBackgroundMusic(const std::string& path, bool loop = true);
    // Trace "music" {path, action:"stop", release}; the decoded track stays loaded unless releaseData.
    void stopBackgroundMusic(bool releaseData = false);
    // 0..1; 0 mutes without stopping. Trace "music" {action:"volume", volume}.
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const;
    bool isBackgroundMusicPlaying() const;

    // Pitch is a speed factor (1 = as recorded), pan -1..1, gain 0..1. Returns an id for stopEffect,
    // or -1. Trace "sound" {path, action:"play", loop, ok}.
    int playEffect(const std::string& path, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    // Trace "sound" {action:"stop", id}.
    void stopEffect(int id);
    // Trace "sound" {action:"stopAll"}.
    void stopAllEffects();
    // Decodes ahead of use; a missing name is logged like a play.
    void preloadEffect(const std::string& path);
    void preloadMusic(const std::string& path);

    // Name of the track last started successfully; empty when none or after a releasing stop.
    const std::string& currentMusicPath() const { return currentMusic_; }

    // The engine context makes the one audio service.
    AudioEngine();

private:
    // Full path of a sound by name; empty, with one log line per name, when it does not exist.
    std::string resolve(const std::string& name);

    std::unique_ptr<AudioBackend> backend_;
    std::string currentMusic_;
    std::set<std::string> reportedMissing_;
};

}  // namespace mg
