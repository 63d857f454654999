#pragma once
// What the player must hear of that no dialog of the moment shows: a file
// that could not be read and was set aside, settings that could not be
// written. The program shows each text in a message box; without a sink
// (tools, most tests) the texts go nowhere.
#include <functional>
#include <string>

namespace kest {

using clNoticeSink = std::function<void(const std::string& text)>;

// Replaces the sink; returns the one before.
clNoticeSink SetNoticeSink(clNoticeSink sink);
void Notice(const std::string& text);

}  // namespace kest
