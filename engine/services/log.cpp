// Log lines to standard error and the trace.
#include "engine/services/log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/services/trace.h"

namespace mg {
namespace {
bool gToStderr = true;

std::string vformat(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}
}  // namespace

void setLogToStderr(bool on) { gToStderr = on; }

void log(const std::string& text) {
    if (gToStderr) std::fprintf(stderr, "%s\n", text.c_str());
    Trace::instance().emit("log", {{"text", text}});
}

void logf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = vformat(fmt, args);
    va_end(args);
    log(text);
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = vformat(fmt, args);
    va_end(args);
    return text;
}

}  // namespace mg
