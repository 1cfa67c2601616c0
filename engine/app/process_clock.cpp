// Process age from /proc/self/stat's start time (clock ticks since boot) against the boot clock.
#include "engine/app/process_clock.h"

#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace mg {

double secondsSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name is in parentheses and may hold spaces: fields are counted after its end.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // Field 22 of the line is the start time; the text after ')' begins with field 3.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i < 22) continue;
        const double ticks = std::strtod(field.c_str(), nullptr);
        const long hz = sysconf(_SC_CLK_TCK);
        timespec now{};
        if (hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
        return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - ticks / static_cast<double>(hz);
    }
    return -1;
}

void reportFirstFrame() {
    static bool reported = false;
    if (reported || !std::getenv("MARIGOLD_FRAME_STATS")) return;
    reported = true;
    const double seconds = secondsSinceProcessStart();
    if (seconds < 0) return;
    std::fprintf(stderr, "first frame: %.0f ms after the process started\n", seconds * 1000);
}

}  // namespace mg
