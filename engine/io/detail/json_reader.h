// Typed reads of JSON object members for the data loaders: a missing member keeps the default, a member
// of the wrong type logs one line per file and member name and keeps the default.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/math/geometry.h"

struct json_t;

namespace mg::detail {

class JsonReader {
public:
    // `file` names the document in log lines.
    explicit JsonReader(std::string file) : file_(std::move(file)) {}
    const std::string& file() const { return file_; }

    // Each returns true when the member was present with the right type (and sets `out`).
    bool number(const json_t* obj, const char* key, double& out);
    bool number(const json_t* obj, const char* key, float& out);
    bool integer(const json_t* obj, const char* key, int& out);
    bool boolean(const json_t* obj, const char* key, bool& out);
    bool string(const json_t* obj, const char* key, std::string& out);
    // [x, y] of numbers.
    bool vec2(const json_t* obj, const char* key, Vec2& out);
    // [sx, sy] or one number for both.
    bool scale(const json_t* obj, const char* key, Vec2& out);
    // [r, g, b] with channels clamped to 0..255.
    bool color3(const json_t* obj, const char* key, Color3B& out);
    // [r, g, b, a] with channels clamped to 0..255.
    bool color4(const json_t* obj, const char* key, Color4B& out);
    // An array of exactly n finite numbers, as written (or one number for all n when `oneForAll`).
    bool numbers(const json_t* obj, const char* key, size_t n, double* out, bool oneForAll = false);

    // `value` of `what` at `where` clamped into [lo, hi], tallied for the file's summary when it was
    // outside (one line per `what`, see reportTallies).
    double bounded(double value, double lo, double hi, const std::string& what, const std::string& where);
    // Something the loader set aside: counted under `kind`; the first one's `line` is what is logged.
    void tally(const std::string& kind, const std::string& line);
    // Logs one line per tallied kind: the first case's line and how many more there were.
    void reportTallies();
    // The member when it is an object / array (else null; wrong types logged).
    const json_t* object(const json_t* obj, const char* key);
    const json_t* array(const json_t* obj, const char* key);

    // Logs `what` once per file for this key.
    void wrongType(const char* key);
    // One free-form line about the file, logged once per distinct text.
    void note(const std::string& text);

private:
    struct Tally {
        std::string kind, line;
        size_t count = 0;
    };
    std::string file_;
    std::set<std::string> logged_;
    std::vector<Tally> tallies_;
};

// What a number in a scene file may be; beyond it a value is clamped, with one line per file and member.
inline constexpr double kMaxCoordinate = 1e6;  // positions, points
inline constexpr double kMaxExtent = 1e5;      // sizes, points
inline constexpr double kMaxScale = 1e4;
inline constexpr double kMaxAnchor = 1e3;      // fractions of the size
inline constexpr double kMaxRotation = 1e6;    // degrees

// A finite float from a JSON number, clamped to ±limit (very large numbers and overflow included).
float finiteFloat(double v, float limit = 1e7f);

}  // namespace mg::detail
