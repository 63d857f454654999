/*
 * Reads the arguments from left to right and lets the first one it recognises decide the mode,
 * looking further only for a window number. Arguments it does not know are skipped. When none
 * decides, a usable xscreensaverWindow selects drawing in that window, and anything else a normal
 * run.
 */
#include "saver/commandline.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

bool ParseWindow(const std::string& text, uint64_t& window) {
  if (text.empty()) return false;
  // strtoull sets errno on overflow but does not reset it on success, so an older error would
  // refuse a good number.
  errno = 0;
  char* end = nullptr;
  // Base 0 goes by the prefix: 0x1F gives 31, and 010 is octal and gives 8.
  const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
  if (errno != 0 || end == text.c_str() || *end != '\0' || value == 0) return false;
  window = value;
  return true;
}

// "/s", "-S", "/p:123" -> letter 's' / 'p' and the text after ':' or '='.
bool Switch(const std::string& arg, char& letter, std::string& rest) {
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return false;
  // A longer word such as /scr is no switch; /p: is one, with an empty rest.
  if (arg.size() > 2 && arg[2] != ':' && arg[2] != '=') return false;
  letter = static_cast<char>(std::tolower(static_cast<unsigned char>(arg[1])));
  rest = arg.size() > 3 ? arg.substr(3) : std::string();
  return true;
}

}  // namespace

clSaverCommand ParseSaverCommand(const std::vector<std::string>& args, const std::string& xscreensaverWindow) {
  clSaverCommand command;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-window-id" || arg == "--window-id") {
      if (i + 1 >= args.size() || !ParseWindow(args[i + 1], command.window)) return {SaverMode::kInvalid, 0};
      command.mode = SaverMode::kEmbedded;
      return command;
    }
    if (arg == "-root" || arg == "--root") {
      // xscreensaver names its window in the variable; alone, the saver
      // covers the screens itself.
      if (ParseWindow(xscreensaverWindow, command.window)) return {SaverMode::kEmbedded, command.window};
      return {SaverMode::kRoot, 0};
    }
    char letter = 0;
    std::string rest;
    if (!Switch(arg, letter, rest)) continue;
    switch (letter) {
      case 's': return {SaverMode::kRun, 0};
      case 'c': return {SaverMode::kConfigure, 0};
      case 'p':
        // "/p 123" leaves rest empty and takes the next argument, while "/p:123" already holds its
        // number.
        if (rest.empty() && i + 1 < args.size()) rest = args[i + 1];
        if (!ParseWindow(rest, command.window)) return {SaverMode::kInvalid, 0};
        return {SaverMode::kPreview, command.window};
      default: break;
    }
  }
  if (ParseWindow(xscreensaverWindow, command.window)) return {SaverMode::kEmbedded, command.window};
  return {SaverMode::kRun, 0};
}
