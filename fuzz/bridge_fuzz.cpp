// libFuzzer target: the bridge message decoder on arbitrary text. A message that decodes must
// survive an encode/decode round trip unchanged, and the encoding must be plain ASCII.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/services/bridge/bridge_message.h"
#include "engine/services/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (mg::setLogToStderr(false), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto message = mg::decodeBridgeMessage(text, &error);
    if (!message) {
        if (error.empty() || error.back() != '\n') __builtin_trap();
        return 0;
    }
    std::string json = mg::encodeBridgeMessage(*message);
    for (unsigned char c : json)
        if (c >= 0x80) __builtin_trap();
    auto again = mg::decodeBridgeMessage(json, &error);
    if (!again || !(*again == *message)) __builtin_trap();
    return 0;
}
