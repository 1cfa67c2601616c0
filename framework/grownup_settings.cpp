// The grown-ups' settings: read from the store at start, stored and applied the moment they change.
#include "framework/grownup_settings.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>

#include "engine/io/file_utils.h"
#include "engine/scene/particle_emitter.h"
#include "engine/services/audio/audio_engine.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/game_context.h"
#include "framework/language.h"
#include "framework/scene_registry.h"
#include "framework/touch_helper.h"

namespace mg {
namespace {
// Keeps each grown-up choice in step between the key-value store and the part of the game it
// drives. load() carries stored text to the game, checking it first; the setters check where a
// value can be wrong, then store and apply it. Touch helper and calm play have no member here, so
// their getters ask the live switch. load() changes only what is stored and valid, so values of an
// earlier game stay unless reset() runs before it.
constexpr const char* kVolumeNames[] = {"off", "low", "medium", "high"};
// Both tables are indexed by the Volume value, so their order must match the enum: Medium is 2,
// giving "medium" and 0.5.
constexpr float kVolumeGains[] = {0.f, 0.25f, 0.5f, 1.f};

// One line for a stored value the game cannot use.
void badValue(const char* key, const std::string& text, const std::string& fallback) {
    log(std::string("grown-ups' setting ") + key + ": stored value \"" + text + "\" is not allowed; using " +
        fallback);
}

// The stored text of `key`, or nothing when the key was never written.
std::optional<std::string> storedText(const char* key) {
    KeyValueStore& store = engine().store();
    if (!store.has(key)) return std::nullopt;
    return store.valueText(key);
}

// An unwritten key gives nothing rather than false, so load() can leave the switch as the host set
// it.
std::optional<bool> readBool(const char* key) {
    auto text = storedText(key);
    if (!text) return std::nullopt;
    if (*text == "true") return true;
    if (*text == "false") return false;
    badValue(key, *text, "off");
    return std::nullopt;
}
}  // namespace

float volumeGain(Volume v) { return kVolumeGains[static_cast<int>(v)]; }

const char* volumeName(Volume v) { return kVolumeNames[static_cast<int>(v)]; }

// The match is exact, capitals included: "low" gives Volume::Low, "Low" gives nothing. The bound 4
// must grow with the name table.
std::optional<Volume> volumeFromName(const std::string& name) {
    for (int i = 0; i < 4; ++i)
        if (name == kVolumeNames[i]) return static_cast<Volume>(i);
    return std::nullopt;
}

const std::vector<int>& GrownupSettings::playTimeChoices() {
    static const std::vector<int> choices{0, 15, 30, 45, 60};
    return choices;
}

std::vector<std::string> GrownupSettings::languageChoices() {
    std::vector<std::string> codes;
    const std::string& root = engine().files().resourceRoot();
    // An empty root skips the listing; joined with "/lang" it would name a folder at the top of
    // the file system.
    if (DIR* dir = root.empty() ? nullptr : ::opendir((root + "/lang").c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            // The dot test drops "." and ".." as well as hidden folders; plain files are no
            // language.
            if (name.empty() || name[0] == '.' || entry->d_type != DT_DIR) continue;
            codes.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(codes.begin(), codes.end());
    // Added after the sort and whatever the listing found, so English comes first and is offered
    // even when the folder cannot be opened.
    codes.insert(codes.begin(), "");
    return codes;
}

GrownupSettings::GrownupSettings() = default;

GrownupSettings::~GrownupSettings() = default;

// The clock leaves the ticks here and joins them again only in load(). The touch helper and calm
// switches keep their state.
void GrownupSettings::reset() {
    music_ = Volume::High;
    effects_ = Volume::High;
    language_.reset();
    playTimeMinutes_ = 0;
    playTimeOverride_.reset();
    playTime_.detachFromTicks();
    playTime_.setLimitMinutes(0);
    playTime_.enterForeground();
}

void GrownupSettings::load() {
    // Returns true only for a valid stored volume, so an unwritten key never overrides the gain
    // the host set.
    auto readVolume = [](const char* key, Volume& into) {
        auto text = storedText(key);
        if (!text) return false;
        if (auto v = volumeFromName(*text)) {
            into = *v;
            return true;
        }
        badValue(key, *text, "high");
        return false;
    };
    if (readVolume(kMusicVolumeKey, music_)) applyMusic();
    if (readVolume(kEffectsVolumeKey, effects_)) applyEffects();

    if (auto code = storedText(kLanguageKey)) {
        const auto choices = languageChoices();
        // The code is checked against the folders present now, so a language stored earlier is
        // refused once its folder is gone.
        if (std::find(choices.begin(), choices.end(), *code) != choices.end()) {
            language_ = *code;
            mg::setLanguage(*code);
        } else {
            badValue(kLanguageKey, *code, "the language the game started with");
        }
    }

    if (auto text = storedText(kPlayTimeKey)) {
        char* end = nullptr;
        long minutes = std::strtol(text->c_str(), &end, 10);
        const auto& choices = playTimeChoices();
        // All three tests count: "30" passes, "30x" stops at the x, and "20" is no choice. Empty
        // text needs its own test because strtol reads it as 0, which is a choice.
        if (!text->empty() && !*end && std::find(choices.begin(), choices.end(), minutes) != choices.end())
            playTimeMinutes_ = static_cast<int>(minutes);
        else
            badValue(kPlayTimeKey, *text, "off");
    }
    playTime_.load();
    // An override given before load() wins: with 30 stored and 0.5 overridden the clock gets 0.5,
    // while playTimeMinutes() still answers 30.
    playTime_.setLimitMinutes(playTimeOverride_ ? *playTimeOverride_ : playTimeMinutes_);
    playTime_.attachToTicks();

    if (auto on = readBool(kTouchHelperKey)) mg::setTouchHelper(*on);
    if (auto on = readBool(kCalmKey)) ParticleEmitter::setCalm(*on);
}

void GrownupSettings::applyMusic() { engine().audio().setMusicSetting(volumeGain(music_)); }

void GrownupSettings::applyEffects() { engine().audio().setEffectsVolume(volumeGain(effects_)); }

void GrownupSettings::setMusicVolume(Volume v) {
    music_ = v;
    engine().store().setString(kMusicVolumeKey, volumeName(v));
    applyMusic();
}

void GrownupSettings::setEffectsVolume(Volume v) {
    effects_ = v;
    engine().store().setString(kEffectsVolumeKey, volumeName(v));
    applyEffects();
}

// After a choice this answers the chosen code at once, though currentLanguage() changes only when
// applyLanguage() runs for the next screen.
std::string GrownupSettings::language() const { return language_ ? *language_ : currentLanguage(); }

bool GrownupSettings::setLanguage(const std::string& code) {
    const auto choices = languageChoices();
    if (std::find(choices.begin(), choices.end(), code) == choices.end()) {
        log("grown-ups' setting " + std::string(kLanguageKey) + ": no language \"" + code + "\" in the data");
        return false;
    }
    language_ = code;
    engine().store().setString(kLanguageKey, code);
    // The mg:: prefix reaches the free function; without it this method would call itself without
    // end.
    mg::setLanguage(code);
    return true;
}

bool GrownupSettings::setPlayTimeMinutes(int minutes) {
    const auto& choices = playTimeChoices();
    if (std::find(choices.begin(), choices.end(), minutes) == choices.end()) {
        logf("grown-ups' setting %s: %d minutes is not a choice", kPlayTimeKey, minutes);
        return false;
    }
    playTimeMinutes_ = minutes;
    // The grown-ups' choice ends the host's override, so a later load() does not bring the
    // override back.
    playTimeOverride_.reset();
    engine().store().setInt(kPlayTimeKey, minutes);
    playTime_.setLimitMinutes(minutes);
    return true;
}

void GrownupSettings::overridePlayTimeMinutes(double minutes) {
    playTimeOverride_ = minutes;
    playTime_.setLimitMinutes(minutes);
}

bool GrownupSettings::touchHelper() const { return mg::touchHelper(); }

void GrownupSettings::setTouchHelper(bool on) {
    engine().store().setBool(kTouchHelperKey, on);
    mg::setTouchHelper(on);
}

bool GrownupSettings::calm() const { return ParticleEmitter::calm(); }

void GrownupSettings::setCalm(bool on) {
    engine().store().setBool(kCalmKey, on);
    ParticleEmitter::setCalm(on);
}

void GrownupSettings::restartFromFirstLevel() { engine().store().setInt("HandPointerPosition", 0); }

// The break needs both the time to be up and the screen to be registered; a program without
// "BreakTimeScene" simply goes on to `next`. The clock is not restarted here.
std::string GrownupSettings::screenAfterLevel(const std::string& next) {
    if (!timeIsUp() || !game().scenes().has("BreakTimeScene")) return next;
    log("play time is up: time for a break");
    return "BreakTimeScene";
}

}  // namespace mg
