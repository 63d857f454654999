#pragma once
// The command line of the game program: a game type name, /O with a saved
// game file, /P with a player name.
#include <string>
#include <vector>

struct clCommandLine {
  std::string gameName;   // pending game type (at most 63 bytes kept)
  std::string file;       // pending saved game (at most 259 bytes kept)
  std::string player;     // the /P player, empty when none
  bool hasPlayer = false;
  bool openSwitch = false;  // an /O switch was seen (climb mode goes off)
  // The /O came after the /P: climb mode goes off for the new player, not
  // for the one current before it.
  bool openAfterPlayer = false;
  bool Switches() const { return !gameName.empty() || openSwitch; }
};

// Splits at white space; a token that starts with a double quote runs to the
// next double quote or the end. The text is cut to 1024 bytes first.
std::vector<std::string> SplitCommandLine(const std::string& text);
clCommandLine ParseCommandLine(const std::string& text);
// The arguments of a desktop shortcut, in the form the parser reads back.
std::string ShortcutArguments(const std::string& player, const std::string& game);
// Joins program arguments back into one command line text, quoting
// arguments that hold blanks.
std::string JoinArguments(const std::vector<std::string>& args);
