#pragma once
// What the saver was asked to do: the desktop's screen saver switches
// ("/s", "/c", "/p WINDOW") or the options of an xscreensaver hack
// ("-window-id ID", XSCREENSAVER_WINDOW, "-root").
#include <cstdint>
#include <string>
#include <vector>

enum class SaverMode { kRun, kConfigure, kPreview, kEmbedded, kRoot, kInvalid };

struct clSaverCommand {
  SaverMode mode = SaverMode::kRun;
  uint64_t window = 0;  // kPreview and kEmbedded: the native window to draw in
};

// args without the program name; xscreensaverWindow is the variable's value
// (empty when unset). A window number may be decimal or 0x hexadecimal.
clSaverCommand ParseSaverCommand(const std::vector<std::string>& args, const std::string& xscreensaverWindow);
