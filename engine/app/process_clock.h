// How long the process has been running, from the kernel's record of its start (so the time the
// loader spent on libraries counts too), for the start-up figure the hosts report.
#pragma once

namespace mg {

// Seconds since this process was started; < 0 where the system does not say.
double secondsSinceProcessStart();
// With MARIGOLD_FRAME_STATS set: prints "first frame: N ms after the process started" to standard
// error, once per process, at the first call.
void reportFirstFrame();

}  // namespace mg
