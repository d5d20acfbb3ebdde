#pragma once

#include <functional>

// Runs `step` on a thread of its own while this thread keeps handling its messages (the busy
// window animates), and returns when the step is done. An exception thrown by the step is
// thrown again here. `step` must touch nothing that the pumped messages may touch.
void RunWhilePumping(const std::function<void()> &step);
