// SDL2_mixer device. Files are always opened through SDL_RWops so the mixer picks the decoder from
// the bytes, never from the file name.
#include "engine/services/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "engine/io/file_utils.h"
#include "engine/services/audio/detail/resample.h"
#include "engine/services/log.h"

namespace mg {
namespace {

// Plays music and effects through SDL2_mixer's process-wide device. The first live backend starts
// the device and the last one to go shuts it down. Each backend keeps decoded effects and streamed
// tracks in maps keyed by path, where a failed load is remembered as null. An effect goes from its
// cached chunk, resampled if pitched, to a free or reclaimed mixer channel, and gets an id that
// later calls translate back to that channel. Music uses the mixer's single music slot, with the
// loaded path held as the current track.
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr int kInitialMixChannels = 16;
constexpr int kMaxMixChannels = 32;

// The mixer is process-wide; the device stays open while any backend lives.
int gLiveBackends = 0;
bool gWeStartedSdlAudio = false;
bool gToldDummy = false;

int toMixVolume(float v) {
    if (!std::isfinite(v)) return 0;
    // Scales 0..1 to the mixer's integer range, whose top is 128, so 0.5 becomes 64.
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

bool openMixer() { return Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) == 0; }

// Starts SDL audio and opens the mixer, falling back to the dummy driver when the real one fails.
bool startDevice() {
    // Remembers whether the host already had SDL audio running, because shutdown may release only
    // a reference taken here.
    bool wasUp = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    std::string reason;
    bool up = wasUp;
    if (!up) {
        up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!up) reason = SDL_GetError();
    }
    bool opened = up && openMixer();
    if (up && !opened) {
        // Copied now, since the fallback's own SDL calls can replace the error text before the
        // warning prints it.
        reason = Mix_GetError();
        // Switching drivers needs the subsystem restarted; the reference count ends where it began.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!opened) {
        // Override priority makes the dummy driver win even over a driver named in the
        // environment.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            warnf("audio: SDL audio cannot start (%s); no sound", SDL_GetError());
            return false;
        }
        if (!openMixer()) {
            warnf("audio: cannot open the mixer (%s); no sound", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        if (!gToldDummy) {
            gToldDummy = true;
            warnf("audio: no sound device (%s); playing silently through SDL's dummy driver", reason.c_str());
        }
    }
    gWeStartedSdlAudio = !wasUp;
    // A missing MP3 decoder is only a warning; the device still starts and can play other formats.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) warnf("audio: MP3 decoder unavailable (%s)", Mix_GetError());
    Mix_AllocateChannels(kInitialMixChannels);
    return true;
}

void stopDevice() {
    // Teardown runs in reverse of startup: playback stops, the mixer closes, its decoders unload,
    // and only then may the SDL audio subsystem go.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    if (gWeStartedSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gWeStartedSdlAudio = false;
}

// A chunk SDL_mixer frees itself (allocated = 1 means abuf goes with SDL_free).
Mix_Chunk* newOwnedChunk(const void* data, size_t bytes) {
    // Both blocks must come from SDL's allocator, because Mix_FreeChunk returns the buffer and the
    // struct through SDL_free.
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    auto* buf = static_cast<Uint8*>(SDL_malloc(bytes ? bytes : 1));
    // Either allocation may have failed alone; SDL_free accepts null, so both can be released
    // without telling the cases apart.
    if (!chunk || !buf) {
        SDL_free(chunk);
        SDL_free(buf);
        return nullptr;
    }
    std::memcpy(buf, data, bytes);
    chunk->allocated = 1;
    chunk->abuf = buf;
    chunk->alen = static_cast<Uint32>(bytes);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

}  // namespace

// Holds the caches and ids of one backend. The mixer's channels and music slot lie outside it and
// are shared by the whole process.
struct SdlMixerBackend::Impl {
    struct Track {
        std::string bytes;  // the mixer streams from this copy of the file
        Mix_Music* music = nullptr;
    };

    std::string driver;
    float volume = 1;
    std::string current;                      // full path of the loaded track
    std::map<std::string, Mix_Chunk*> chunks;  // path (or path@pitch) -> chunk; null when undecodable
    std::map<std::string, Track> tracks;       // path -> streamed track; null music when undecodable
    std::vector<int> channelIds;               // mixer channel -> id of the effect it last played
    int nextId = 1;
    std::set<std::string> reported;

    // The key, not the text, decides what counts as a repeat. Load failures use the plain path and
    // play failures a "play:" prefix, so one file can report both.
    void logOnce(const std::string& key, const std::string& text) {
        if (reported.insert(key).second) log(text);
    }

    Mix_Chunk* chunk(const std::string& path) {
        auto it = chunks.find(path);
        if (it != chunks.end()) return it->second;
        Mix_Chunk* c = nullptr;
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
            // The 1 hands the stream to the mixer, which closes it whether or not decoding
            // succeeds.
            c = Mix_LoadWAV_RW(rw, 1);
            if (!c) logOnce(path, format("audio: cannot decode %s (%s)", path.c_str(), Mix_GetError()));
        } else {
            logOnce(path, format("audio: cannot open %s (%s)", path.c_str(), SDL_GetError()));
        }
        // Null is stored as well, so a bad file is not opened again on each play.
        chunks[path] = c;
        return c;
    }

    Mix_Chunk* pitchedChunk(const std::string& path, float pitch) {
        Mix_Chunk* base = chunk(path);
        // Pitches within 0.005 of 1 use the original chunk, which saves a copy nobody could tell
        // apart.
        if (!base || !std::isfinite(pitch) || std::fabs(pitch - 1.f) < 0.005f) return base;
        // Rounding to hundredths bounds the copies per file: 1.25 and 1.253 both become 125 and
        // share the key ending in "@125". Clamping first keeps the value within 25 to 400.
        long hundredths = std::lround(std::clamp(pitch, 0.25f, 4.f) * 100);
        std::string key = path + "@" + std::to_string(hundredths);
        auto it = chunks.find(key);
        if (it != chunks.end()) return it->second ? it->second : base;
        int freq = 0, channels = 0;
        Uint16 fmt = 0;
        Mix_Chunk* c = nullptr;
        // Loading has already converted the chunk to the device's output format, so the device's
        // spec describes its samples. The resampler reads only native 16-bit samples; other
        // formats play unpitched.
        if (Mix_QuerySpec(&freq, &fmt, &channels) && fmt == AUDIO_S16SYS && channels > 0) {
            // A frame holds one sample per channel: in 16-bit stereo that is 4 bytes, so 4096
            // bytes make 1024 frames.
            size_t frames = base->alen / (sizeof(int16_t) * static_cast<size_t>(channels));
            auto out = detail::resampleS16(reinterpret_cast<const int16_t*>(base->abuf), frames, channels,
                                           hundredths / 100.f);
            if (!out.empty()) c = newOwnedChunk(out.data(), out.size() * sizeof(int16_t));
        }
        if (!c) logOnce("pitch", "audio: pitch unsupported by this output format; effects play unpitched");
        // A failed copy is cached as null, and later plays at this pitch go straight to the base
        // chunk.
        chunks[key] = c;
        return c ? c : base;
    }

    Mix_Music* track(const std::string& path) {
        // The entry is created before the file is read, so a failure leaves null music behind and
        // later calls return it without another read.
        auto [it, fresh] = tracks.try_emplace(path);
        Track& t = it->second;
        if (!fresh) return t.music;
        auto bytes = engine().files().readFile(path);
        if (!bytes) {
            logOnce(path, format("audio: cannot read %s", path.c_str()));
            return nullptr;
        }
        t.bytes = std::move(*bytes);
        // The stream points into t.bytes without copying. Map entries do not move when others are
        // added, so the address holds as long as the entry stays and its bytes are left alone.
        if (SDL_RWops* rw = SDL_RWFromConstMem(t.bytes.data(), static_cast<int>(t.bytes.size())))
            t.music = Mix_LoadMUS_RW(rw, 1);
        if (!t.music) {
            logOnce(path, format("audio: cannot decode %s (%s)", path.c_str(), Mix_GetError()));
            t.bytes.clear();
        }
        return t.music;
    }

    // The channel still playing effect `id`, or -1 once it ended or gave way to another.
    int channelOf(int id) const {
        if (id <= 0) return -1;
        // Passing -1 only asks for the channel count. The list can be shorter than that, since it
        // grows as channels are first used.
        int n = std::min(static_cast<int>(channelIds.size()), Mix_AllocateChannels(-1));
        for (int ch = 0; ch < n; ++ch)
            if (channelIds[ch] == id && Mix_Playing(ch)) return ch;
        return -1;
    }

    // A free mixer channel: more channels while under the cap, then the oldest effect gives way.
    int freeChannel() {
        int ch = Mix_GroupAvailable(-1);
        if (ch >= 0) return ch;
        int n = Mix_AllocateChannels(-1);
        if (n < kMaxMixChannels) {
            // Doubles the channels up to the cap, so the initial 16 become 32 in one step.
            Mix_AllocateChannels(std::min(kMaxMixChannels, std::max(1, n * 2)));
            return Mix_GroupAvailable(-1);
        }
        // Ids grow with every play, so the smallest id is the oldest; the mixer's own clock ties
        // effects started in the same millisecond.
        ch = -1;
        for (int i = 0; i < std::min(n, static_cast<int>(channelIds.size())); ++i)
            if (Mix_Playing(i) && (ch < 0 || channelIds[i] < channelIds[ch])) ch = i;
        if (ch >= 0) Mix_HaltChannel(ch);
        return ch;
    }
};

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::create() {
    // A failed start leaves the count at zero, so a later create tries the device again.
    if (gLiveBackends == 0 && !startDevice()) return nullptr;
    ++gLiveBackends;
    auto impl = std::make_unique<Impl>();
    const char* driver = SDL_GetCurrentAudioDriver();
    impl->driver = driver ? driver : "";
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(std::move(impl)));
}

SdlMixerBackend::SdlMixerBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlMixerBackend::~SdlMixerBackend() {
    // Freeing a chunk or track halts whatever still plays it.
    for (auto& [path, c] : impl_->chunks)
        if (c) Mix_FreeChunk(c);
    for (auto& [path, t] : impl_->tracks)
        if (t.music) Mix_FreeMusic(t.music);
    // The count drops only after the chunks and tracks are freed, because the last backend closes
    // the mixer they belong to.
    if (--gLiveBackends == 0) stopDevice();
}

bool SdlMixerBackend::playMusic(const std::string& fullPath, bool loop) {
    Mix_HaltMusic();
    // Cleared before loading, so a failed play leaves no current track and isMusicPlaying returns
    // false.
    impl_->current.clear();
    Mix_Music* music = impl_->track(fullPath);
    if (!music) return false;
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        impl_->logOnce("play:" + fullPath, format("audio: cannot play %s (%s)", fullPath.c_str(), Mix_GetError()));
        return false;
    }
    // The mixer's music volume is process-wide and create sets it to full, so this backend's own
    // value is applied at each start.
    Mix_VolumeMusic(toMixVolume(impl_->volume));
    impl_->current = fullPath;
    return true;
}

void SdlMixerBackend::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    if (!releaseData || impl_->current.empty()) return;
    auto it = impl_->tracks.find(impl_->current);
    if (it != impl_->tracks.end()) {
        // The music must be freed before its entry is erased, since the mixer streams from the
        // bytes that entry owns.
        if (it->second.music) Mix_FreeMusic(it->second.music);
        impl_->tracks.erase(it);
    }
    impl_->current.clear();
}

void SdlMixerBackend::setMusicVolume(float volume) {
    impl_->volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    Mix_VolumeMusic(toMixVolume(impl_->volume));
}

float SdlMixerBackend::musicVolume() const { return impl_->volume; }

bool SdlMixerBackend::isMusicPlaying() const { return !impl_->current.empty() && Mix_PlayingMusic() != 0; }

int SdlMixerBackend::playEffect(const std::string& fullPath, bool loop, float pitch, float pan, float gain) {
    Mix_Chunk* c = impl_->pitchedChunk(fullPath, pitch);
    if (!c) return -1;
    int ch = impl_->freeChannel();
    if (ch < 0) return -1;
    // Volume and panning belong to the channel and outlive the last effect on it: set both every time.
    Mix_Volume(ch, toMixVolume(gain));
    float p = std::isfinite(pan) ? std::clamp(pan, -1.f, 1.f) : 0.f;
    // Panning only lowers the far side: pan 0.5 gives left 128 and right 255, while 0 leaves both
    // at 255.
    auto left = static_cast<Uint8>(std::lround(255 * (p > 0 ? 1 - p : 1)));
    auto right = static_cast<Uint8>(std::lround(255 * (p < 0 ? 1 + p : 1)));
    Mix_SetPanning(ch, left, right);
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
        impl_->logOnce("play:" + fullPath, format("audio: cannot play %s (%s)", fullPath.c_str(), Mix_GetError()));
        return -1;
    }
    // New slots hold 0, which matches no effect because ids start at 1.
    if (static_cast<size_t>(ch) >= impl_->channelIds.size()) impl_->channelIds.resize(ch + 1, 0);
    impl_->channelIds[ch] = impl_->nextId;
    // The id advances only after a successful play, and channelOf relies on it never being reused.
    return impl_->nextId++;
}

bool SdlMixerBackend::isEffectPlaying(int id) const { return impl_->channelOf(id) >= 0; }

void SdlMixerBackend::stopEffect(int id) {
    int ch = impl_->channelOf(id);
    if (ch >= 0) Mix_HaltChannel(ch);
}

// The recorded ids stay in place; channelOf also asks whether the channel is playing, so the
// stopped effects no longer count.
void SdlMixerBackend::stopAllEffects() { Mix_HaltChannel(-1); }

// Fills the same cache playEffect reads, at normal pitch only; a pitched copy is still made on its
// first play.
void SdlMixerBackend::preloadEffect(const std::string& fullPath) { impl_->chunk(fullPath); }

void SdlMixerBackend::preloadMusic(const std::string& fullPath) { impl_->track(fullPath); }

const std::string& SdlMixerBackend::driverName() const { return impl_->driver; }

}  // namespace mg
