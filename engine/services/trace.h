// Trace: one observer of everything the game does to the outside world (audio, bridge, store,
// URLs, captures, HTTP, scene switches, end). Tests record it; the headless host prints JSON lines.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/app/engine_context.h"

namespace mg {

using TraceObject = std::map<std::string, std::string>;
using TraceValue = std::variant<std::nullptr_t, bool, long long, double, std::string, TraceObject>;

struct TraceEvent {
    long long tick = 0;   // director ticks since start
    double time = 0;      // seconds of game time since start
    std::string name;     // "scene", "store", "log", "sound", ...
    std::vector<std::pair<std::string, TraceValue>> fields;

    const TraceValue* field(const std::string& key) const;
    // The field's JSON value written as text: strings without quotes, true, 42.
    std::string fieldText(const std::string& key) const;
    // One compact JSON object: {"tick":..,"t":..,"event":..,fields...}.
    std::string toJson() const;
};

class TraceObserver {
public:
    virtual ~TraceObserver() = default;
    virtual void onTraceEvent(const TraceEvent& event) = 0;
};

class Trace {
public:
    // Observers are not owned; remove before destroying.
    void addObserver(TraceObserver* observer);
    void removeObserver(TraceObserver* observer);
    size_t observerCount() const { return observers_.size(); }
    // Where tick and time come from (the director sets it).
    void setClock(std::function<std::pair<long long, double>()> clock);

    void emit(const std::string& name, std::vector<std::pair<std::string, TraceValue>> fields = {});

private:
    std::vector<TraceObserver*> observers_;
    std::function<std::pair<long long, double>()> clock_;
};

// Keeps every event in memory; tests query it.
class TraceRecorder : public TraceObserver {
public:
    TraceRecorder();
    ~TraceRecorder() override;
    void onTraceEvent(const TraceEvent& event) override;
    const std::vector<TraceEvent>& events() const { return events_; }
    // Events named `name`, optionally only those whose field `key` reads `value`.
    std::vector<TraceEvent> find(const std::string& name) const;
    size_t count(const std::string& name, const std::string& key = {}, const std::string& value = {}) const;
    void clear() { events_.clear(); }

private:
    std::vector<TraceEvent> events_;
};

}  // namespace mg
