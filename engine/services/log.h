// Log: the one function every module reports content failures and debug lines through.
// Lines go to standard error and to the trace as "log" events.
#pragma once
#include <string>

namespace mg {

// Writes one line (no trailing newline needed).
void log(const std::string& text);
// printf-style form: log(format("%d", x)).
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// printf-style formatting into a std::string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Silences standard error output of log lines (the trace still gets them); tests use it.
void setLogToStderr(bool on);

}  // namespace mg
