// The touch helper's switch.
#include "framework/touch_helper.h"

#include <atomic>

namespace mg {

namespace {
std::atomic<bool> helperOn{false};
}  // namespace

void setTouchHelper(bool on) { helperOn.store(on); }

bool touchHelper() { return helperOn.load(); }

}  // namespace mg
