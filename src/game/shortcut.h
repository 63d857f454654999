#pragma once
// Desktop shortcuts that start the program for one player and game type.
#include <string>

// "Ann's Klondike": the shortcut's name.
std::string ShortcutName(const std::string& player, const std::string& game);
// The launcher file's text: the program started with /p and both names.
std::string ShortcutText(const std::string& program, const std::string& player, const std::string& game,
                         const std::string& workingFolder, const std::string& icon);
// Writes the launcher to the desktop folder; false when it cannot be written.
bool CreateDesktopShortcut(const std::string& player, const std::string& game);
