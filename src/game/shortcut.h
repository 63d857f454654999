#pragma once
// Desktop shortcuts that start the program for one player and game type.
#include <string>

// "Ann's Klondike": the shortcut's name.
std::string ShortcutName(const std::string& player, const std::string& game);
// The launcher file's text: the program started with /p and both names.
std::string ShortcutText(const std::string& program, const std::string& player, const std::string& game,
                         const std::string& workingFolder, const std::string& icon);
// The desktop folder, made when it does not exist yet; empty when there is
// none to be had.
std::string DesktopFolder();
// Writes the launcher to the desktop folder, replacing an older one only
// once the new one is whole; false when it cannot be written.
bool CreateDesktopShortcut(const std::string& player, const std::string& game);
