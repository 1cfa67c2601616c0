// Bridge messages: the JSON text exchanged with the app's Java side, encoded and decoded.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace mg {

// One message: a method name and, optionally, a dictionary of text values.
struct BridgeMessage {
    std::string name;                           // "calling_method_name"; empty when absent
    bool hasParams = false;                     // "calling_method_params" was present / is to be written
    std::map<std::string, std::string> params;  // the dictionary, all values text

    bool operator==(const BridgeMessage&) const = default;
};

// Largest text accepted from the Java side, in bytes (1 MiB).
inline constexpr std::size_t kMaxBridgeMessageBytes = std::size_t{1} << 20;

// Compact JSON {"calling_method_name":name[,"calling_method_params":{...}]}, every non-ASCII
// character escaped (beyond the BMP as surrogate pairs), so the text is plain ASCII.
// Invalid UTF-8 in the input is replaced by U+FFFD.
std::string encodeBridgeMessage(const BridgeMessage& message);

// Decodes one message. On failure returns nullopt and, when errorLine is given, sets one line
// ending in '\n': "error: on line %d: %s\n" for text that is not JSON (jansson's line and text),
// a "bridge: ..." line for valid JSON of the wrong shape or text over kMaxBridgeMessageBytes.
// U+0000 (raw or escaped) inside a name or value is read as U+FFFD and, raw between them, left
// out; `nulReplaced`, when given, says whether that happened.
std::optional<BridgeMessage> decodeBridgeMessage(const std::string& json, std::string* errorLine,
                                                 bool* nulReplaced = nullptr);

// UTF-16 (as Java strings hold it) to UTF-8; unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
// The input with every invalid UTF-8 sequence replaced by U+FFFD (valid input is returned as is).
std::string toValidUtf8(std::string_view text);

}  // namespace mg
