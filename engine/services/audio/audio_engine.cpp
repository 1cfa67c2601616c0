// The game-facing audio service: names in, trace out, device behind.
#include "engine/services/audio/audio_engine.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/app/director.h"
#include "engine/app/tick_hooks.h"
#include "engine/io/file_utils.h"
#include "engine/services/audio/recording_backend.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace mg {

// Turns sound names into full paths, passes requests to the current device and writes them to the
// trace. Volumes are kept here as well as in the device, so that a new device can be given the
// same levels. Effects named in the voice list are also tracked in voices_: the first one lowers
// the music and adds a tick hook, and the last one to end undoes both. A RecordingBackend stands
// in until another device is set, so backend_ is usable from construction.
AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingBackend>()) {}

// A voice still sounding has a tick hook that must not outlive the service.
AudioEngine::~AudioEngine() { removeTickHook(this); }

namespace {
// Infinity becomes 1 and minus infinity 0. NaN would give 0, but the callers test for it first
// because they want different defaults.
float level(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : (v > 0 ? 1.f : 0.f); }
}  // namespace

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The old device goes first: two live devices would compete for the same hardware.
    backend_.reset();
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingBackend>();
    backend_->setMusicVolume(musicVolume_ * musicSetting_);
    backend_->setMusicDuck(voices_.empty() ? 1.f : kDuckGain);
    // The new device has not been told to play anything, so the old track's name no longer
    // applies.
    currentMusic_.clear();
}

void AudioEngine::reset() {
    backend_.reset();
    backend_ = std::make_unique<RecordingBackend>();
    currentMusic_.clear();
    musicVolume_ = 1;
    musicSetting_ = 1;
    effectsVolume_ = 1;
    reportedMissing_.clear();
    voices_.clear();
    voiceListRead_ = false;
    // With voices_ emptied directly, endVoices() would return early and leave the hook in place,
    // so it is removed here.
    removeTickHook(this);
}

void AudioEngine::loadVoiceList() {
    const std::string& root = engine().files().resourceRoot();
    // The list is read again only when the data root changes. The flag is needed too, as an empty
    // root would match the initial voiceListRoot_ before any read.
    if (voiceListRead_ && root == voiceListRoot_) return;
    voiceListRead_ = true;
    voiceListRoot_ = root;
    voiceSeconds_.clear();
    if (root.empty()) return;
    auto text = engine().files().readFile(root + "/voices.txt", 1u << 20);
    if (!text) return;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        double seconds = 0;
        if (tab != std::string::npos) {
            std::istringstream field(line.substr(tab + 1));
            // Written as a negated comparison so that NaN is refused along with zero and negative
            // lengths.
            if (!(field >> seconds) || !(seconds > 0)) seconds = 0;
        }
        // Without a tab the whole line is the name and its length is 0; it still counts as a
        // voice. A repeated name keeps its last length.
        voiceSeconds_[line.substr(0, tab)] = seconds;
    }
}

bool AudioEngine::isVoice(const std::string& path) {
    loadVoiceList();
    return voiceSeconds_.count(path) != 0;
}

// Only the first of overlapping voices ducks the music and adds the hook; later ones just join the
// list. The path must already be in voiceSeconds_, which isVoice() has checked.
void AudioEngine::voiceStarted(int id, const std::string& path) {
    bool first = voices_.empty();
    voices_.push_back({id, voiceSeconds_[path]});
    if (!first) return;
    backend_->setMusicDuck(kDuckGain);
    engine().trace().emit("duck", {{"on", true}, {"voice", path}});
    addTickHook(this, [this] { update(engine().director().getAnimationInterval()); });
}

template <class Pred>
void AudioEngine::endVoices(Pred ended) {
    // With no voice sounding there is nothing to undo, so stopping an ordinary effect emits no
    // "duck" trace.
    if (voices_.empty()) return;
    std::erase_if(voices_, ended);
    if (!voices_.empty()) return;
    backend_->setMusicDuck(1.f);
    engine().trace().emit("duck", {{"on", false}});
    removeTickHook(this);
}

void AudioEngine::update(double seconds) {
    bool deviceKnows = backend_->reportsEffectEnds();
    for (auto& v : voices_) v.left -= seconds;
    endVoices([&](const Voice& v) {
        if (!backend_->isEffectPlaying(v.id)) return true;
        // The clock decides only when the device cannot report ends: a length of 2.5 s at 0.5 s a
        // tick runs out on the fifth update. The margin absorbs rounding from the repeated
        // subtraction.
        return !deviceKnows && v.left <= 1e-9;
    });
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
    // Keeps the name as the game gave it, not the resolved path, and clears it when the start
    // fails.
    currentMusic_ = ok ? path : std::string{};
    engine().trace().emit("music", {{"path", path}, {"action", std::string("play")}, {"loop", loop}, {"ok", ok}});
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    // Copied before the name may be cleared, because the trace below still reports it.
    std::string path = currentMusic_;
    backend_->stopMusic(releaseData);
    if (releaseData) currentMusic_.clear();
    engine().trace().emit("music", {{"path", path}, {"action", std::string("stop")}, {"release", releaseData}});
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // NaN mutes here, while the two settings below fall back to full level.
    musicVolume_ = std::isnan(volume) ? 0.f : level(volume);
    // The device gets the product, so a game volume of 0.5 under a setting of 0.5 plays at 0.25,
    // and either one at 0 mutes.
    backend_->setMusicVolume(musicVolume_ * musicSetting_);
    engine().trace().emit("music", {{"action", std::string("volume")},
                                     {"volume", static_cast<double>(backend_->musicVolume())}});
}

void AudioEngine::setMusicSetting(float gain) {
    musicSetting_ = std::isnan(gain) ? 1.f : level(gain);
    backend_->setMusicVolume(musicVolume_ * musicSetting_);
    engine().trace().emit("music", {{"action", std::string("setting")},
                                     {"gain", static_cast<double>(musicSetting_)},
                                     {"volume", static_cast<double>(backend_->musicVolume())}});
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::isnan(volume) ? 1.f : level(volume);
    engine().trace().emit("effects", {{"volume", static_cast<double>(effectsVolume_)}});
}

bool AudioEngine::isBackgroundMusicPlaying() const { return backend_->isMusicPlaying(); }

int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    std::string full = resolve(path);
    // The effects level is multiplied in at the start, so a later change does not reach effects
    // already sounding.
    int id = full.empty() ? -1 : backend_->playEffect(full, loop, pitch, pan, gain * effectsVolume_);
    engine().trace().emit("sound", {{"path", path}, {"action", std::string("play")}, {"loop", loop}, {"ok", id >= 0}});
    // The voice list is searched by the requested name, not the full path, so the spelling must
    // match the list.
    if (id >= 0 && isVoice(path)) voiceStarted(id, path);
    return id;
}

void AudioEngine::stopEffect(int id) {
    backend_->stopEffect(id);
    engine().trace().emit("sound", {{"action", std::string("stop")}, {"id", static_cast<long long>(id)}});
    endVoices([id](const Voice& v) { return v.id == id; });
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
    engine().trace().emit("sound", {{"action", std::string("stopAll")}});
    // Picks out all voices at once, so the music comes back with a single "duck" trace.
    endVoices([](const Voice&) { return true; });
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
