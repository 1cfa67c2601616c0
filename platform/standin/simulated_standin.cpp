// Simulated Java side: not yet available, so the silent one is used.
#include <memory>

#include "platform/standin/java_standin.h"

namespace mg {
std::unique_ptr<JavaStandIn> makeSimulatedStandIn(const JavaStandIn::Options&) { return nullptr; }
}  // namespace mg
