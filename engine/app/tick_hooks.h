// Per-tick hooks: services that complete work on the main thread (HTTP, downloads, captures,
// bridge replies) register a poll function that the director calls at the start of every tick.
#pragma once
#include <functional>

namespace mg {

// Registers `poll` under `owner` (one hook per owner; registering again replaces it).
void addTickHook(const void* owner, std::function<void()> poll);
void removeTickHook(const void* owner);
// Runs every hook once, in registration order (the director calls this).
void runTickHooks();

}  // namespace mg
