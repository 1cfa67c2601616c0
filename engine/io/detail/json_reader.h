// Typed reads of JSON object members for the data loaders: a missing member keeps the default, a member
// of the wrong type logs one line per file and member name and keeps the default.
#pragma once
#include <cstdint>
#include <set>
#include <string>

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
    // The member when it is an object / array (else null; wrong types logged).
    const json_t* object(const json_t* obj, const char* key);
    const json_t* array(const json_t* obj, const char* key);

    // Logs `what` once per file for this key.
    void wrongType(const char* key);
    // One free-form line about the file, logged once per distinct text.
    void note(const std::string& text);

private:
    std::string file_;
    std::set<std::string> logged_;
};

// A finite float from a JSON number, clamped to ±limit (very large numbers and overflow included).
float finiteFloat(double v, float limit = 1e7f);

}  // namespace mg::detail
