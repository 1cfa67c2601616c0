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
        FileUtils::instance().setLanguage(*asked());
        asked().reset();
    }
    return FileUtils::instance().language();
}

std::string currentLanguage() { return FileUtils::instance().language(); }

}  // namespace mg
