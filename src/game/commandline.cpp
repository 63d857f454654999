/*
 * Splits command line text into tokens, reads them left to right into a clCommandLine, and builds
 * such text again for shortcuts and joined program arguments. Quotes are stripped while splitting,
 * so the parser judges a quoted token by its first character just like a bare one. The sizes given
 * to kest::Truncate are one more than the bytes kept.
 */
#include "game/commandline.h"

#include <cctype>

#include "kestlib/text.h"

std::vector<std::string> SplitCommandLine(const std::string& whole) {
  const std::string text = kest::Truncate(whole, 1025);
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) break;
    std::string token;
    if (text[i] == '"') {
      const std::size_t end = text.find('"', i + 1);
      token = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      i = end == std::string::npos ? text.size() : end + 1;
    } else {
      const std::size_t start = i;
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      token = text.substr(start, i - start);
    }
    tokens.push_back(token);
  }
  return tokens;
}

clCommandLine ParseCommandLine(const std::string& text) {
  clCommandLine result;
  const std::vector<std::string> tokens = SplitCommandLine(text);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string& t = tokens[i];
    // Only the letter after the slash or dash counts, in either case, and the value is the next
    // token: "/p Guest Golf" makes Guest the player and Golf the game.
    if (!t.empty() && (t[0] == '/' || t[0] == '-')) {
      const char kind = t.size() > 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(t[1]))) : 0;
      if (kind == 'O') {
        result.openSwitch = true;
        result.openAfterPlayer = result.hasPlayer;
        // The value is taken whatever it starts with, so a path beginning with a slash is not read
        // as a switch.
        if (i + 1 < tokens.size()) result.file = kest::Truncate(tokens[++i], 260);
      } else if (kind == 'P') {
        if (i + 1 < tokens.size()) {
          result.player = kest::Truncate(tokens[++i], 64);
          result.hasPlayer = true;
        }
      }
      continue;
    }
    // A later bare token replaces an earlier one.
    result.gameName = kest::Truncate(t, 64);
  }
  return result;
}

std::string ShortcutArguments(const std::string& player, const std::string& game) {
  return "/p \"" + player + "\" \"" + game + "\"";
}

std::string JoinArguments(const std::vector<std::string>& args) {
  std::string out;
  for (const std::string& a : args) {
    if (!out.empty()) out += ' ';
    if (a.find_first_of(" \t") != std::string::npos) {
      out += '"' + a + '"';
    } else {
      out += a;
    }
  }
  return out;
}
