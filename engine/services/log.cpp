// Log lines to standard error and the trace.
#include "engine/services/log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/services/trace.h"

namespace mg {
namespace {
// Sends each log line to standard error, to an optional file and to the trace. The plain and
// printf-style entry points all end in emitLine and differ only in the warning flag, which matters
// for standard error alone: the file and the trace get every line. The switches and the open file
// are shared by the whole process.
bool gToStderr = true;
bool gDebugToStderr = true;
FILE* gFile = nullptr;
std::string gFilePath;

std::string vformat(const char* fmt, va_list args) {
    va_list copy;
    // The measuring vsnprintf uses up the va_list it is given, so it runs on a copy and args is
    // still fresh for the real formatting.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

void emitLine(const std::string& text, bool warning) {
    if (gToStderr && (warning || gDebugToStderr)) std::fprintf(stderr, "%s\n", text.c_str());
    if (gFile) {
        std::fprintf(gFile, "%s\n", text.c_str());
        std::fflush(gFile);  // a crash must not lose the lines before it
    }
    engine().trace().emit("log", {{"text", text}});
}
}  // namespace

void setLogToStderr(bool on) { gToStderr = on; }
void setDebugLinesToStderr(bool on) { gDebugToStderr = on; }

bool setLogFile(const std::string& path) {
    if (gFile) std::fclose(gFile);
    // Mode "w" starts the file empty and "e" keeps the descriptor out of programs the process
    // executes.
    gFile = path.empty() ? nullptr : std::fopen(path.c_str(), "we");
    gFilePath = gFile ? path : std::string();
    return path.empty() || gFile;
}

const std::string& logFile() { return gFilePath; }

void log(const std::string& text) { emitLine(text, false); }
void warn(const std::string& text) { emitLine(text, true); }

void logf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = vformat(fmt, args);
    va_end(args);
    emitLine(text, false);
}

void warnf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = vformat(fmt, args);
    va_end(args);
    emitLine(text, true);
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = vformat(fmt, args);
    va_end(args);
    return text;
}

}  // namespace mg
