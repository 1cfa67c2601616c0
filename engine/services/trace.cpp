// Trace fan-out and the in-memory recorder.
#include "engine/services/trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mg {
namespace {

// Bytes are taken as unsigned so that UTF-8 bytes from 0x80 up fail the c < 0x20 test and pass
// through unchanged; as signed chars they would be negative and be escaped as control characters.
void appendJsonString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// Whole values below 1e15 print without a fraction or exponent: 1500000.0 gives "1500000", where
// %.6g would give "1.5e+06". Other values keep six significant digits, which hides the noise of a
// float widened to double: 0.1f prints as "0.1".
std::string numberText(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The last branch takes whatever the tests above it leave, which is TraceObject; a new alternative
// in TraceValue needs its own branch before it. Object members come out in key order, since the
// map is sorted, and their values are always quoted strings.
void appendJsonValue(std::string& out, const TraceValue& v) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) out += "null";
            else if constexpr (std::is_same_v<T, bool>) out += x ? "true" : "false";
            else if constexpr (std::is_same_v<T, long long>) out += std::to_string(x);
            else if constexpr (std::is_same_v<T, double>) out += numberText(x);
            else if constexpr (std::is_same_v<T, std::string>) appendJsonString(out, x);
            else {
                out += '{';
                bool first = true;
                for (const auto& [k, val] : x) {
                    if (!first) out += ',';
                    first = false;
                    appendJsonString(out, k);
                    out += ':';
                    appendJsonString(out, val);
                }
                out += '}';
            }
        },
        v);
}

}  // namespace

// Scans in emission order, so the first of two fields with the same key wins. The pointer refers
// into this event and lasts only while its fields are unchanged.
const TraceValue* TraceEvent::field(const std::string& key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

std::string TraceEvent::fieldText(const std::string& key) const {
    const TraceValue* v = field(key);
    if (!v) return {};
    // A string is returned raw, without quotes or escapes, so an absent field and an empty string
    // both read as "".
    if (auto s = std::get_if<std::string>(v)) return *s;
    std::string out;
    appendJsonValue(out, *v);
    return out;
}

std::string TraceEvent::toJson() const {
    std::string out = "{\"tick\":" + std::to_string(tick) + ",\"t\":";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", time);
    out += buf;
    out += ",\"event\":";
    appendJsonString(out, name);
    for (const auto& [k, v] : fields) {
        out += ',';
        appendJsonString(out, k);
        out += ':';
        appendJsonValue(out, v);
    }
    out += '}';
    return out;
}

void Trace::addObserver(TraceObserver* observer) { observers_.push_back(observer); }

void Trace::removeObserver(TraceObserver* observer) {
    // Drops every entry for this observer, even if it was added twice; an unknown one changes
    // nothing.
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Trace::setClock(std::function<std::pair<long long, double>()> clock) { clock_ = std::move(clock); }

void Trace::emit(const std::string& name, std::vector<std::pair<std::string, TraceValue>> fields) {
    // With nobody listening, the clock is not called and no event is built.
    if (observers_.empty()) return;
    TraceEvent event;
    if (clock_) std::tie(event.tick, event.time) = clock_();
    event.name = name;
    event.fields = std::move(fields);
    // Observers may add or remove observers from inside onTraceEvent; looping over a copy keeps
    // the iterators valid, and such changes take effect from the next emit().
    auto snapshot = observers_;
    for (TraceObserver* o : snapshot) o->onTraceEvent(event);
}

TraceRecorder::TraceRecorder() { engine().trace().addObserver(this); }
// Trace holds a bare pointer to the recorder, so it has to be taken out before the recorder is
// gone.
TraceRecorder::~TraceRecorder() { engine().trace().removeObserver(this); }
void TraceRecorder::onTraceEvent(const TraceEvent& event) { events_.push_back(event); }

std::vector<TraceEvent> TraceRecorder::find(const std::string& name) const {
    std::vector<TraceEvent> out;
    for (const auto& e : events_)
        if (e.name == name) out.push_back(e);
    return out;
}

// An empty key counts by name alone. Otherwise the comparison is on text, so "42" matches both the
// number 42 and the string "42".
size_t TraceRecorder::count(const std::string& name, const std::string& key, const std::string& value) const {
    size_t n = 0;
    for (const auto& e : events_)
        if (e.name == name && (key.empty() || e.fieldText(key) == value)) ++n;
    return n;
}

}  // namespace mg
