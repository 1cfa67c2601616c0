// Play time: how long the child has played today, counted only while the game is in the
// foreground, against the grown-ups' limit. The game acts on "time is up" only when a level ends.
#pragma once
#include <functional>
#include <string>

namespace mg {

class PlayTime {
public:
    // Keys of their own in the key-value store: the day the clock started ("2027-01-04") and the
    // whole seconds played since then, so a restart on the same day keeps counting.
    static constexpr const char* kStartDateKey = "GrownupsPlayDate";
    static constexpr const char* kPlayedSecondsKey = "GrownupsPlaySeconds";

    // The limit in minutes; 0 turns the clock off (nothing counted, nothing written).
    void setLimitMinutes(double minutes);
    double limitMinutes() const { return limitMinutes_; }
    bool enabled() const { return limitMinutes_ > 0; }

    // Reads the stored day and seconds; a missing or bad value, or another day, starts afresh.
    void load();
    // Adds game time played (the director's tick while in the foreground).
    void advance(double seconds);
    // The host's background / foreground: time stops counting while away.
    void enterBackground();
    void enterForeground();
    bool inForeground() const { return foreground_; }

    // Starts the clock again from zero today (the gate on the break screen, the next day).
    void restartClock();
    // Minutes left today (the limit when off or not started); never negative.
    double minutesLeft() const;
    double secondsPlayed() const { return played_; }
    // True when a limit is set and today's play has reached it. A new day restarts the clock first.
    bool timeIsUp();

    // The day as "YYYY-MM-DD" in local time; tests may replace it.
    void setDateSource(std::function<std::string()> today);
    std::string today() const;

    // Starts counting on the director's tick (the game's start calls this once).
    void attachToTicks();
    void detachFromTicks();

    PlayTime();
    ~PlayTime();
    PlayTime(const PlayTime&) = delete;
    PlayTime& operator=(const PlayTime&) = delete;

private:
    // Restarts the clock when the wall-clock day changed since it started.
    void checkDay();
    void save();

    double limitMinutes_ = 0;
    double played_ = 0;
    double unsaved_ = 0;  // seconds counted since the last write
    bool foreground_ = true;
    std::string startDate_;
    std::function<std::string()> today_;
};

}  // namespace mg
