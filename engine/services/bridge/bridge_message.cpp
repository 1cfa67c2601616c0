// Bridge message JSON codec on jansson.
#include "engine/services/bridge/bridge_message.h"

#include <jansson.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/services/log.h"

namespace mg {
namespace {

// Turns a BridgeMessage into ASCII JSON and back, and repairs text that jansson would refuse.
// Encoding passes names, keys and values through toValidUtf8, builds a jansson tree and dumps it.
// Decoding checks the size, takes out NULs, parses, then checks the shape step by step, so a wrong
// message ends as nullopt with one error line. The functions share no state; the jansson tree
// lives in a JsonPtr for the length of one call.
constexpr const char* kNameKey = "calling_method_name";
constexpr const char* kParamsKey = "calling_method_params";

// Drops the one reference a JsonPtr owns, which frees the whole tree, so early returns need no
// clean-up. Pointers from json_object_get are borrowed from that tree and must not be wrapped in a
// JsonPtr.
struct JsonDeleter {
    void operator()(json_t* j) const { json_decref(j); }
};
using JsonPtr = std::unique_ptr<json_t, JsonDeleter>;

// Splits the code point into six-bit groups behind a lead byte that tells the length: U+FFFD gives
// 0xEF, 0xBF, 0xBD. It checks nothing, so callers must pass no surrogate and nothing above
// U+10FFFF.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the valid UTF-8 sequence starting at text[i], or 0 if it is not valid
// (overlong forms, surrogates and values past U+10FFFF are invalid, as jansson holds them).
size_t validSequenceLength(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) return 1;
    size_t len;
    char32_t c;
    // 0xC0 and 0xC1 could only start overlong forms, so two-byte leads begin at 0xC2. Overlong
    // three- and four-byte forms show up only in the finished value below.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        c = b0 & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end when the text stops
    // inside a sequence.
    if (i + len > text.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        // E2 82 AC builds 0x02, then 0x82, then 0x20AC, the euro sign.
        c = (c << 6) | (b & 0x3F);
    }
    if ((len == 3 && c < 0x800) || (len == 4 && c < 0x10000)) return 0;
    if (c >= 0xD800 && c <= 0xDFFF) return 0;
    if (c > 0x10FFFF) return 0;
    return len;
}

json_t* makeString(const std::string& s) {
    std::string valid = toValidUtf8(s);
    if (valid != s) log("bridge: invalid UTF-8 in an outgoing message was replaced");
    return json_stringn(valid.data(), valid.size());
}

std::string shapeError(const char* what) { return format("bridge: message dropped: %s\n", what); }

// The text with every U+0000 gone: inside a string, raw or as the escape \u0000, it becomes U+FFFD
// (jansson takes neither, and a NUL would cut a key or a C string short); between tokens it is left out.
std::string withoutNul(std::string_view json) {
    std::string out;
    out.reserve(json.size() + 16);
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (!inString) {
            if (c == '\0') continue;
            if (c == '"') inString = true;
            out += c;
        } else if (c == '\\' && i + 1 < json.size()) {
            // The escape counts only at a backslash that is not itself escaped: with two
            // backslashes before u0000, the pair is copied whole and u0000 stays plain text.
            // compare clips at the end of json, so a short tail simply does not match.
            if (json.compare(i, 6, "\\u0000") == 0) {
                out += "\\ufffd";
                i += 5;
            } else {
                out += c;
                out += json[++i];  // an escaped character, a quote or a backslash among them
            }
        } else if (c == '\0') {
            out += "\xEF\xBF\xBD";
        } else {
            if (c == '"') inString = false;
            out += c;
        }
    }
    return out;
}

}  // namespace

// Copies valid sequences whole and steps a single byte after a bad one, so each stray byte gets
// its own U+FFFD: E2 82 followed by 'A' becomes two replacements and then 'A'.
std::string toValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t len = validSequenceLength(text, i);
        if (len == 0) {
            appendUtf8(out, 0xFFFD);
            ++i;
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string encodeBridgeMessage(const BridgeMessage& message) {
    // jansson keeps insertion order, so the name is written before the params.
    JsonPtr root(json_object());
    json_object_set_new(root.get(), kNameKey, makeString(message.name));
    if (message.hasParams) {
        json_t* params = json_object();
        for (const auto& [key, value] : message.params) {
            std::string validKey = toValidUtf8(key);
            // Keys are C strings in jansson: an embedded NUL would cut the key short.
            if (validKey.find('\0') != std::string::npos) {
                log("bridge: a parameter name with a NUL byte was left out");
                continue;
            }
            // json_object_set_new takes over the value's reference. Two names that become equal
            // after the replacement share one entry, and the later in map order stays.
            json_object_set_new(params, validKey.c_str(), makeString(value));
        }
        json_object_set_new(root.get(), kParamsKey, params);
    }
    char* text = json_dumps(root.get(), JSON_COMPACT | JSON_ENSURE_ASCII);
    if (!text) {
        log("bridge: could not encode a message");
        return {};
    }
    std::string out(text);
    std::free(text);
    return out;
}

std::optional<BridgeMessage> decodeBridgeMessage(const std::string& text, std::string* errorLine,
                                                 bool* nulReplaced) {
    auto fail = [&](std::string line) -> std::optional<BridgeMessage> {
        if (errorLine) *errorLine = std::move(line);
        return std::nullopt;
    };
    if (nulReplaced) *nulReplaced = false;
    if (text.size() > kMaxBridgeMessageBytes)
        return fail(format("bridge: message dropped: %zu bytes is over the limit of %zu\n", text.size(),
                           kMaxBridgeMessageBytes));
    std::string cleaned;
    const bool hasNul = text.find('\0') != std::string::npos || text.find("\\u0000") != std::string::npos;
    if (hasNul) {
        cleaned = withoutNul(text);
        // The search above also hits an escaped backslash followed by u0000, which withoutNul
        // leaves alone, so only a real difference counts as a replacement.
        if (nulReplaced) *nulReplaced = cleaned != text;
    }
    const std::string& json = hasNul ? cleaned : text;

    // Length-aware load, so nothing is cut short; DECODE_ANY so that a bare scalar is reported as
    // the wrong shape, not as broken JSON.
    json_error_t error;
    JsonPtr root(json_loadb(json.data(), json.size(), JSON_DECODE_ANY, &error));
    if (!root) return fail(format("error: on line %d: %s\n", error.line, error.text));
    if (!json_is_object(root.get())) return fail(shapeError("not a JSON object"));

    BridgeMessage message;
    // A missing name is accepted and leaves message.name empty; a name that is present must be a
    // string, so null is refused.
    if (json_t* name = json_object_get(root.get(), kNameKey)) {
        if (!json_is_string(name)) return fail(shapeError("\"calling_method_name\" is not a string"));
        message.name.assign(json_string_value(name), json_string_length(name));
    }
    if (json_t* params = json_object_get(root.get(), kParamsKey)) {
        if (!json_is_object(params)) return fail(shapeError("\"calling_method_params\" is not an object"));
        message.hasParams = true;
        const char* key;
        json_t* value;
        json_object_foreach(params, key, value) {
            // The cut to 64 bytes can split a multi-byte character; toValidUtf8 turns the broken
            // end into U+FFFD, so the error line stays valid UTF-8.
            if (!json_is_string(value))
                return fail(format("bridge: message dropped: parameter \"%s\" is not a string\n",
                                   toValidUtf8(std::string_view(key).substr(0, 64)).c_str()));
            message.params[key].assign(json_string_value(value), json_string_length(value));
        }
    }
    return message;
}

}  // namespace mg
