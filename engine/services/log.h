// Log: the one function every module reports content failures and debug lines through, and its
// warning form for what whoever runs the game should see (a save that failed, no sound). Every line
// goes to the trace as a "log" event, to standard error (all lines, or only warnings) and to the log
// file when one is set.
#pragma once
#include <string>

namespace mg {

// Writes one line (no trailing newline needed).
void log(const std::string& text);
// printf-style form: log(format("%d", x)).
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// printf-style formatting into a std::string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line that is printed on standard error even when the debug lines are not.
void warn(const std::string& text);
void warnf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Silences standard error output of log lines (the trace still gets them); tests use it.
void setLogToStderr(bool on);
// false: only warnings reach standard error (the desktop game without --verbose). Default true.
void setDebugLinesToStderr(bool on);
// Appends every line to `path` too (empty: no file); false when it cannot be opened.
bool setLogFile(const std::string& path);
// The file lines go to; empty when none.
const std::string& logFile();

}  // namespace mg
