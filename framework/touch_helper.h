// The touch helper: a process-wide switch for children who cannot yet drag or rub. With it on, a
// drag piece is carried by a tap on it and a tap on its target, and a rub runs by itself while the
// tool is held on its target. The hosts set it from their options; the grown-ups' corner may set it.
#pragma once

namespace mg {

// Turns the helper on or off; levels read it at each touch, so it takes effect at once.
void setTouchHelper(bool on);
// Whether the helper is on (off unless a host or the grown-ups turned it on).
bool touchHelper();

}  // namespace mg
