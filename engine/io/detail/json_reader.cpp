// Typed member reads shared by the scene, timeline and particle loaders.
#include "engine/io/detail/json_reader.h"

#include <jansson.h>

#include <algorithm>
#include <cmath>

#include "engine/services/log.h"

namespace mg::detail {

// Looks up named members of a jansson object, checks their type and converts them to engine values
// within a safe numeric range. An absent member returns false silently, while a mistyped one also
// goes through wrongType. Repeated messages are held back in two ways: wrongType and note log at
// once but remember what they said, while bounded only counts through tally. Those counts reach
// the log when the loader calls reportTallies after its last read.
float finiteFloat(double v, float limit) {
    if (std::isnan(v)) return 0;
    return static_cast<float>(std::clamp(v, -static_cast<double>(limit), static_cast<double>(limit)));
}

void JsonReader::wrongType(const char* key) {
    // One set serves both wrongType and note; the prefixes keep a member name from colliding with
    // a free text. insert reports true only the first time, so 500 nodes with a mistyped "z" log
    // one line.
    if (logged_.insert(std::string("type:") + key).second)
        log(file_ + ": member '" + key + "' has the wrong type; its default is used");
}

void JsonReader::note(const std::string& text) {
    if (logged_.insert("note:" + text).second) log(file_ + ": " + text);
}

void JsonReader::tally(const std::string& kind, const std::string& line) {
    // A linear search in a vector keeps the kinds in the order they first occurred, which is also
    // the order of the log. Later lines of a known kind are dropped and only counted.
    for (Tally& t : tallies_)
        if (t.kind == kind) {
            ++t.count;
            return;
        }
    tallies_.push_back({kind, line, 1});
}

void JsonReader::reportTallies() {
    // The first case is the line itself, so a count of 3 adds " (and 2 more like it)".
    for (const Tally& t : tallies_)
        log(file_ + ": " + t.line + (t.count > 1 ? format(" (and %zu more like it)", t.count - 1) : std::string()));
    tallies_.clear();
}

static std::string numberText(double v) { return format("%.6g", v); }

double JsonReader::bounded(double value, double lo, double hi, const std::string& what, const std::string& where) {
    // Values in range return before any message text is built. An opacity of 300 in 0 to 255 is
    // tallied as "range:opacity" and comes back as 255.
    if (value >= lo && value <= hi) return value;
    const double kept = std::clamp(value, lo, hi);
    tally("range:" + what, what + " " + numberText(value) + " at " + where + " is outside " + numberText(lo) +
                               " to " + numberText(hi) + "; " + numberText(kept) + " is used");
    return kept;
}

bool JsonReader::number(const json_t* obj, const char* key, double& out) {
    json_t* v = json_object_get(obj, key);
    if (!v) return false;
    if (!json_is_number(v)) {
        wrongType(key);
        return false;
    }
    double d = json_number_value(v);
    // Treating a non-finite value as a wrong type keeps NaN and infinity away from the callers'
    // arithmetic.
    if (!std::isfinite(d)) {
        wrongType(key);
        return false;
    }
    out = d;
    return true;
}

bool JsonReader::number(const json_t* obj, const char* key, float& out) {
    // Read into a local first, so `out` keeps its default on failure. The default limit of
    // finiteFloat then applies: 5e9 becomes 1e7, without a log line.
    double d = 0;
    if (!number(obj, key, d)) return false;
    out = finiteFloat(d);
    return true;
}

bool JsonReader::integer(const json_t* obj, const char* key, int& out) {
    json_t* v = json_object_get(obj, key);
    if (!v) return false;
    // jansson reads 3.0 as a real, not an integer, so it counts as a wrong type here.
    if (!json_is_integer(v)) {
        wrongType(key);
        return false;
    }
    json_int_t i = json_integer_value(v);
    // Clamped while still wide, before the narrowing cast: 5000000000 becomes 1000000000.
    out = static_cast<int>(std::clamp<json_int_t>(i, -1000000000, 1000000000));
    return true;
}

bool JsonReader::boolean(const json_t* obj, const char* key, bool& out) {
    json_t* v = json_object_get(obj, key);
    if (!v) return false;
    if (!json_is_boolean(v)) {
        wrongType(key);
        return false;
    }
    out = json_is_true(v);
    return true;
}

bool JsonReader::string(const json_t* obj, const char* key, std::string& out) {
    json_t* v = json_object_get(obj, key);
    if (!v) return false;
    if (!json_is_string(v)) {
        wrongType(key);
        return false;
    }
    out.assign(json_string_value(v), json_string_length(v));
    return true;
}

// Reads n numbers of an array of exactly n numbers.
static bool arrayOfNumbers(const json_t* v, size_t n, double* out) {
    if (!json_is_array(v) || json_array_size(v) != n) return false;
    for (size_t i = 0; i < n; ++i) {
        json_t* e = json_array_get(v, i);
        if (!json_is_number(e)) return false;
        out[i] = json_number_value(e);
        // `out` is filled as the loop goes, so after a failure it may hold the first few elements.
        // Callers should pass a scratch array and use it only on true.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

bool JsonReader::numbers(const json_t* obj, const char* key, size_t n, double* out, bool oneForAll) {
    json_t* v = json_object_get(obj, key);
    if (!v) return false;
    if (oneForAll && json_is_number(v)) {
        for (size_t i = 0; i < n; ++i) out[i] = json_number_value(v);
        // The entries are all the same number, so checking the first is enough; n must be at least
        // 1. A non-finite one falls through to wrongType.
        if (std::isfinite(out[0])) return true;
    } else if (arrayOfNumbers(v, n, out)) {
        return true;
    }
    wrongType(key);
    return false;
}

// Clamping comes before the cast so that a channel cannot wrap: 300 gives 255, -4 gives 0 and
// 127.6 gives 128.
static uint8_t channel(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

bool JsonReader::vec2(const json_t* obj, const char* key, Vec2& out) {
    json_t* v = json_object_get(obj, key);
    if (!v) return false;
    double d[2];
    if (!arrayOfNumbers(v, 2, d)) {
        wrongType(key);
        return false;
    }
    out = {finiteFloat(d[0]), finiteFloat(d[1])};
    return true;
}

bool JsonReader::scale(const json_t* obj, const char* key, Vec2& out) {
    json_t* v = json_object_get(obj, key);
    if (!v) return false;
    if (json_is_number(v) && std::isfinite(json_number_value(v))) {
        float s = finiteFloat(json_number_value(v));
        out = {s, s};
        return true;
    }
    // Anything but a single number is left to vec2, which looks the member up again and reports a
    // wrong type.
    return vec2(obj, key, out);
}

bool JsonReader::color3(const json_t* obj, const char* key, Color3B& out) {
    json_t* v = json_object_get(obj, key);
    if (!v) return false;
    double d[3];
    if (!arrayOfNumbers(v, 3, d)) {
        wrongType(key);
        return false;
    }
    out = {channel(d[0]), channel(d[1]), channel(d[2])};
    return true;
}

bool JsonReader::color4(const json_t* obj, const char* key, Color4B& out) {
    json_t* v = json_object_get(obj, key);
    if (!v) return false;
    double d[4];
    if (!arrayOfNumbers(v, 4, d)) {
        wrongType(key);
        return false;
    }
    out = {channel(d[0]), channel(d[1]), channel(d[2]), channel(d[3])};
    return true;
}

// The result is borrowed from the document and must not be released or used after the document is
// freed; the same holds for array.
const json_t* JsonReader::object(const json_t* obj, const char* key) {
    json_t* v = json_object_get(obj, key);
    if (!v) return nullptr;
    if (!json_is_object(v)) {
        wrongType(key);
        return nullptr;
    }
    return v;
}

const json_t* JsonReader::array(const json_t* obj, const char* key) {
    json_t* v = json_object_get(obj, key);
    if (!v) return nullptr;
    if (!json_is_array(v)) {
        wrongType(key);
        return nullptr;
    }
    return v;
}

}  // namespace mg::detail
