// The game-facing audio service: names in, trace out, device behind.
#include "engine/services/audio/audio_engine.h"

#include "engine/io/file_utils.h"
#include "engine/services/audio/recording_backend.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace mg {

AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    float volume = backend_->musicVolume();
    // The old device goes first: two live devices would compete for the same hardware.
    backend_.reset();
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingBackend>();
    backend_->setMusicVolume(volume);
    currentMusic_.clear();
}

void AudioEngine::reset() {
    backend_.reset();
    backend_ = std::make_unique<RecordingBackend>();
    currentMusic_.clear();
    reportedMissing_.clear();
}

std::string AudioEngine::resolve(const std::string& name) {
    std::string full = engine().files().fullPathForFilename(name);
    if (full.empty() && reportedMissing_.insert(name).second) logf("audio: sound file not found: %s", name.c_str());
    return full;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::string full = resolve(path);
    bool ok = false;
    if (full.empty()) {
        // The game asked for other music; the old tune must not carry on in its place.
        backend_->stopMusic(false);
    } else {
        ok = backend_->playMusic(full, loop);
    }
    currentMusic_ = ok ? path : std::string{};
    engine().trace().emit("music", {{"path", path}, {"action", std::string("play")}, {"loop", loop}, {"ok", ok}});
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    std::string path = currentMusic_;
    backend_->stopMusic(releaseData);
    if (releaseData) currentMusic_.clear();
    engine().trace().emit("music", {{"path", path}, {"action", std::string("stop")}, {"release", releaseData}});
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    backend_->setMusicVolume(volume);
    engine().trace().emit("music", {{"action", std::string("volume")},
                                     {"volume", static_cast<double>(backend_->musicVolume())}});
}

float AudioEngine::backgroundMusicVolume() const { return backend_->musicVolume(); }

bool AudioEngine::isBackgroundMusicPlaying() const { return backend_->isMusicPlaying(); }

int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    std::string full = resolve(path);
    int id = full.empty() ? -1 : backend_->playEffect(full, loop, pitch, pan, gain);
    engine().trace().emit("sound", {{"path", path}, {"action", std::string("play")}, {"loop", loop}, {"ok", id >= 0}});
    return id;
}

void AudioEngine::stopEffect(int id) {
    backend_->stopEffect(id);
    engine().trace().emit("sound", {{"action", std::string("stop")}, {"id", static_cast<long long>(id)}});
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
    engine().trace().emit("sound", {{"action", std::string("stopAll")}});
}

void AudioEngine::preloadEffect(const std::string& path) {
    std::string full = resolve(path);
    if (!full.empty()) backend_->preloadEffect(full);
}

void AudioEngine::preloadMusic(const std::string& path) {
    std::string full = resolve(path);
    if (!full.empty()) backend_->preloadMusic(full);
}

}  // namespace mg
