// libFuzzer target: both promotion rule-file parsers and the store-id check on arbitrary text (rule
// files come from the network). Nothing may crash or read out of range, every field must be a piece
// of the input, and a store link is only ever made from a package-name id.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "promotion/rule_files.h"

namespace {

bool isPieceOf(std::string_view text, const std::string& field) {
    return field.empty() || text.find(field) != std::string_view::npos;
}

void checkId(std::string_view text, const std::string& id) {
    if (!isPieceOf(text, id)) __builtin_trap();
    std::string link = mg::storeLink(id);
    if (link.empty() == mg::isValidStoreId(id)) __builtin_trap();
    if (!link.empty()) {
        if (link != "market://details?id=" + id) __builtin_trap();
        for (char c : id)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
                __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    mg::ExitRules exit = mg::parseExitRules(text);
    for (const auto& id : exit.ids) checkId(text, id);
    if (!isPieceOf(text, exit.imageUrl)) __builtin_trap();

    mg::MainRules main = mg::parseMainRules(text);
    for (const auto& v : main.values)
        if (!isPieceOf(text, v)) __builtin_trap();
    for (const auto& id : main.newAppIds) checkId(text, id);
    checkId(text, main.adId);
    if (main.switch0 != (main.values[0] == "on") || main.switch1 != (main.values[1] == "on")) __builtin_trap();
    for (const auto* t : {&main.useCase, &main.load, &main.show})
        if (t->has_value() && **t < 0) __builtin_trap();

    auto n = mg::parseNonNegativeDecimal(text);
    if (n && (*n < 0 || std::to_string(*n).size() > size)) __builtin_trap();
    return 0;
}
