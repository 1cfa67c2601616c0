// The grown-ups' settings: volumes, voice language, play time, touch helper and calm play. Each lives
// under a key of its own in the key-value store, is read at start and, when set, is stored and applied
// at once. A setting never stored leaves the game exactly as the hosts started it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/play_time.h"

namespace mg {

// A volume the grown-ups choose; High is the game's full volume.
enum class Volume { Off, Low, Medium, High };

// off 0, low 0.25, medium 0.5, high 1.
float volumeGain(Volume v);
// "off", "low", "medium", "high" (the stored text).
const char* volumeName(Volume v);
std::optional<Volume> volumeFromName(const std::string& name);

class GrownupSettings {
public:
    static constexpr const char* kMusicVolumeKey = "GrownupsMusicVolume";      // string: off/low/medium/high
    static constexpr const char* kEffectsVolumeKey = "GrownupsEffectsVolume";  // string: off/low/medium/high
    static constexpr const char* kLanguageKey = "GrownupsLanguage";            // string: "" English, "de", ...
    static constexpr const char* kPlayTimeKey = "GrownupsPlayTime";            // integer minutes: 0/15/30/45/60
    static constexpr const char* kTouchHelperKey = "GrownupsTouchHelper";      // bool
    static constexpr const char* kCalmKey = "GrownupsCalm";                    // bool

    // The play-time choices, in minutes (0 = off).
    static const std::vector<int>& playTimeChoices();
    // The voice languages a grown-up may choose: "" (English), then the data's languages ("de", ...).
    static std::vector<std::string> languageChoices();

    // Reads every stored setting and applies the ones stored. A missing value is its default and
    // applies nothing; a wrong-typed or out-of-range one falls back to its default with one log line.
    void load();

    // Setters store at once and apply at once; a value outside the choices is refused with one log
    // line and returns false.
    Volume musicVolume() const { return music_; }
    void setMusicVolume(Volume v);
    Volume effectsVolume() const { return effects_; }
    void setEffectsVolume(Volume v);
    // The code ("" English); applied through setLanguage, so the next screen speaks it. Until the
    // grown-ups choose one, the language in use.
    std::string language() const;
    bool setLanguage(const std::string& code);
    // 0 (off), 15, 30, 45 or 60.
    int playTimeMinutes() const { return playTimeMinutes_; }
    bool setPlayTimeMinutes(int minutes);
    // The switches in use: the host's until the grown-ups change them.
    bool touchHelper() const;
    void setTouchHelper(bool on);
    bool calm() const;
    void setCalm(bool on);

    // For this run only, not stored: a host's play-time limit (fractions allowed, for tests).
    void overridePlayTimeMinutes(double minutes);

    // Back to the first level: the hub's hint points at level 1 again, as a new game leaves it.
    void restartFromFirstLevel();

    // The play-time clock the corner and the gate use.
    PlayTime& playTime() { return playTime_; }
    double minutesLeft() const { return playTime_.minutesLeft(); }
    void restartClock() { playTime_.restartClock(); }
    // True when the play time is up: the next level's end leads to the break screen.
    bool timeIsUp() { return playTime_.timeIsUp(); }
    // The screen a level's end leads to: the break screen ("BreakTimeScene") when the play time is
    // up, else `next` itself.
    std::string screenAfterLevel(const std::string& next);

    // The game's settings are the game context's (game().settings()).
    GrownupSettings();
    ~GrownupSettings();
    // Back to the defaults, without touching the store (a new game).
    void reset();

private:
    void applyMusic();
    void applyEffects();

    Volume music_ = Volume::High;
    Volume effects_ = Volume::High;
    std::optional<std::string> language_;
    int playTimeMinutes_ = 0;
    std::optional<double> playTimeOverride_;
    PlayTime playTime_;
};

}  // namespace mg
