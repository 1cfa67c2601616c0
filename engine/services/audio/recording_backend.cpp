// The recording device: state changes as a real device's would, with nothing to hear.
#include "engine/services/audio/recording_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/services/audio/detail/sound_header.h"
#include "engine/services/log.h"

namespace mg {

// Both play calls first ask this check whether a file would load. A refusal leaves no current
// track, or adds no effect entry; otherwise the call is recorded as state the accessors read back.
// Effects stay in one list for good: stopping one only flags it, and queries look through that
// list by id.
bool RecordingBackend::decodes(const std::string& fullPath) {
    if (failing_.count(fullPath)) return false;
    if (!checkHeaders_) return true;
    // The verdict is kept per path, failures included, so a file is read and logged once and later
    // changes to it go unnoticed.
    auto [it, fresh] = decodable_.try_emplace(fullPath, false);
    if (fresh) {
        it->second = detail::soundKindOfFile(fullPath) != detail::SoundKind::Unknown;
        if (!it->second) logf("audio: cannot decode %s (not an MP3, WAV or Ogg file)", fullPath.c_str());
    }
    return it->second;
}

bool RecordingBackend::playMusic(const std::string& fullPath, bool loop) {
    // A real device halts the old track before it tries the new one.
    playing_ = false;
    if (!decodes(fullPath)) {
        musicPath_.clear();
        return false;
    }
    musicPath_ = fullPath;
    musicLoop_ = loop;
    playing_ = true;
    ++musicStarts_;
    return true;
}

void RecordingBackend::stopMusic(bool releaseData) {
    playing_ = false;
    if (releaseData) musicPath_.clear();
    ++musicStops_;
}

void RecordingBackend::setMusicVolume(float volume) {
    // NaN is caught first because std::clamp would pass it through; infinity ends up as 1.
    volume_ = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
}

void RecordingBackend::setMusicDuck(float gain) {
    duck_ = std::isfinite(gain) ? std::clamp(gain, 0.f, 1.f) : 1.f;
}

bool RecordingBackend::isEffectPlaying(int id) const {
    for (const auto& e : effects_)
        if (e.id == id) return !e.stopped;
    return false;
}

int RecordingBackend::playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) {
    if (!decodes(fullPath)) return -1;
    RecordedEffect e;
    e.id = nextId_++;
    e.path = fullPath;
    e.loop = loop;
    e.pitch = pitch;
    e.pan = pan;
    e.gain = gain;
    effects_.push_back(e);
    return e.id;
}

void RecordingBackend::stopEffect(int id) {
    // The entry is flagged, not erased, so the list remains a full history in play order.
    for (auto& e : effects_)
        if (e.id == id) e.stopped = true;
}

void RecordingBackend::stopAllEffects() {
    for (auto& e : effects_) e.stopped = true;
    ++stopAllCount_;
}

std::vector<int> RecordingBackend::activeEffects() const {
    std::vector<int> ids;
    for (const auto& e : effects_)
        if (e.loop && !e.stopped) ids.push_back(e.id);
    return ids;
}

}  // namespace mg
