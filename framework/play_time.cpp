// The play-time clock: foreground game time against the grown-ups' limit, kept across restarts today.
#include "framework/play_time.h"

#include <cmath>
#include <ctime>

#include "engine/app/director.h"
#include "engine/app/tick_hooks.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"

namespace mg {
namespace {
// Seconds played are written at most this often (and when the game goes to the background).
constexpr double kSaveEverySeconds = 15;

std::string localDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Checks digits and dashes only, so "2027-19-39" passes; once a limit is set, checkDay finds it
// unequal to the real day and restarts the clock.
bool isDate(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}
}  // namespace

PlayTime::PlayTime() : today_(localDate) {}

PlayTime::~PlayTime() { detachFromTicks(); }

void PlayTime::setLimitMinutes(double minutes) {
    // NaN, infinity, zero and negative limits all become 0, which enabled() reads as off.
    limitMinutes_ = std::isfinite(minutes) && minutes > 0 ? minutes : 0;
}

// An empty function falls back to localDate, so today_ can be called without a check.
void PlayTime::setDateSource(std::function<std::string()> today) { today_ = today ? std::move(today) : localDate; }

std::string PlayTime::today() const { return today_(); }

void PlayTime::load() {
    KeyValueStore& store = engine().store();
    // Reset before the first return, so a missing or bad day leaves a clock that has not started.
    played_ = 0;
    unsaved_ = 0;
    startDate_.clear();
    if (!store.has(kStartDateKey)) return;
    std::string date = store.valueText(kStartDateKey);
    if (!isDate(date)) {
        log("play time: stored day \"" + date + "\" is not a date; starting the clock afresh");
        return;
    }
    startDate_ = date;
    if (store.has(kPlayedSecondsKey)) {
        std::string text = store.valueText(kPlayedSecondsKey);
        char* end = nullptr;
        double seconds = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use, so "12x" leaves *end non-zero and is
        // refused. Empty text leaves *end at the terminator and needs its own test.
        if (text.empty() || *end || !std::isfinite(seconds) || seconds < 0) {
            log("play time: stored seconds \"" + text + "\" are not a time; counting from zero");
        } else {
            played_ = seconds;
        }
    }
    // Does nothing while the limit is 0, so the limit has to be set before load() for an older day
    // to be dropped here.
    checkDay();
}

void PlayTime::checkDay() {
    if (enabled() && !startDate_.empty() && startDate_ != today()) restartClock();
}

void PlayTime::save() {
    KeyValueStore& store = engine().store();
    store.setString(kStartDateKey, startDate_);
    // Only the stored value loses its fraction: 59.9 is written as 59 while played_ keeps 59.9.
    store.setInt(kPlayedSecondsKey, static_cast<int>(std::floor(played_)));
    unsaved_ = 0;
}

void PlayTime::advance(double seconds) {
    // Written as !(seconds > 0) so that NaN is turned away too; seconds <= 0 would let it into
    // played_ for good.
    if (!enabled() || !foreground_ || !(seconds > 0)) return;
    // The first second played today starts the clock.
    if (startDate_.empty()) startDate_ = today();
    played_ += seconds;
    unsaved_ += seconds;
    if (unsaved_ >= kSaveEverySeconds) save();
}

void PlayTime::enterBackground() {
    // Writes the seconds since the last save, which would otherwise be lost if the game is ended
    // while away.
    if (foreground_ && enabled() && unsaved_ > 0) save();
    foreground_ = false;
}

void PlayTime::enterForeground() {
    foreground_ = true;
    checkDay();
}

void PlayTime::restartClock() {
    played_ = 0;
    startDate_ = today();
    save();
}

double PlayTime::minutesLeft() const {
    if (!enabled()) return limitMinutes_;
    double left = limitMinutes_ - played_ / 60;
    return left > 0 ? left : 0;
}

bool PlayTime::timeIsUp() {
    if (!enabled()) return false;
    // Must run before the comparison, or yesterday's seconds would count against today's limit.
    checkDay();
    return played_ >= limitMinutes_ * 60;
}

void PlayTime::attachToTicks() {
    // The hook captures this and is keyed by it, so the destructor detaches it before the object
    // goes.
    addTickHook(this, [this] { advance(engine().director().getAnimationInterval()); });
}

void PlayTime::detachFromTicks() { removeTickHook(this); }

}  // namespace mg
