// The language asked for, applied when the next screen is built.
#include "framework/language.h"

#include <optional>

#include "engine/io/file_utils.h"

namespace mg {
namespace {
std::optional<std::string>& asked() {
    static std::optional<std::string> code;
    return code;
}
}  // namespace

void setLanguage(const std::string& codeOrLocale) { asked() = codeOrLocale; }

std::string applyLanguage() {
    if (asked()) {
        engine().files().setLanguage(*asked());
        asked().reset();
    }
    return engine().files().language();
}

std::string currentLanguage() { return engine().files().language(); }

}  // namespace mg
