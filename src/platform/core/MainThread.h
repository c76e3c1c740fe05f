// Hands work from other threads (decoders, the network probe, service call-backs) to the main
// thread. Post() may be called from any thread; the application drains the queue at the start of
// every frame, before input, so every completion runs on the main thread in posting order.
#pragma once

#include <functional>

namespace Engine::MainThread {

void Post(std::function<void()> action);
// Runs every action posted before this call; actions posted while draining wait for the next
// frame. Answers how many ran. Called only on the main thread (Application does it).
int Drain();
// Drops every pending action (tests, and the end of the application).
void Clear();

}  // namespace Engine::MainThread
