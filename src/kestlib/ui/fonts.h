#pragma once
// Start-up help for the toolkit's fonts.
#include <thread>

namespace kest::ui {

// Loads the system's font configuration (its files and caches) on a worker,
// while the toolkit connects to the display; the toolkit's font database
// then finds it loaded instead of reading it on the window's thread. Does
// nothing where the font library is not part of the program. Keep the
// thread until start-up is over; it ends by itself.
std::jthread PrefetchFontConfiguration();

}  // namespace kest::ui
