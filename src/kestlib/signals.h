#pragma once
// Termination requests (SIGTERM from the session or a screen-saver host,
// Ctrl+C) turned into an ordinary call inside the event loop, where the
// program may save its settings and close its windows in order.
#include <functional>
#include <initializer_list>

namespace kest {

// From now on each signal of `numbers` makes the event loop call `handler`; the
// signal handler itself only writes one byte to a pipe. Needs the
// application object. One handler per program: a second call does nothing
// and returns false, as does a failure to make the pipe.
bool CallOnSignals(std::initializer_list<int> numbers, std::function<void()> handler);

}  // namespace kest
