// Per-tick hooks: services that complete work on the main thread (HTTP, downloads, captures,
// bridge replies) register a poll function that the director calls at the start of every tick.
// Services whose work runs outside the game's clock (an encoder thread, a network transfer) also
// register a wait, so a host on a virtual clock can let that work finish before its next tick.
#pragma once
#include <functional>

namespace mg {

// Registers `poll` under `owner` (one hook per owner; registering again replaces it).
void addTickHook(const void* owner, std::function<void()> poll);
void removeTickHook(const void* owner);
// Runs every hook once, in registration order (the director calls this).
void runTickHooks();

// Registers `wait` under `owner`: it blocks, in real time, until the owner's work in flight is done
// or each piece of it has reached its own time-out (one wait per owner; registering again replaces it).
void addOutsideWork(const void* owner, std::function<void()> wait);
void removeOutsideWork(const void* owner);
// Runs every registered wait once (the headless host calls this before each tick).
void waitForOutsideWork();

}  // namespace mg
