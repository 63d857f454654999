#pragma once
// File names on the command line are the user's, meant from the folder the
// program was started in; the program reads its data from its own folder.
#include <string>
#include <vector>

// Before the program leaves the folder it was started in: a layout or saved
// game named by a path (one holding a separator, or a file that exists in
// `startFolder`) is made to name the same file from `dataFolder`. A game
// name that is a path becomes a relative one, since a word beginning with
// "/" reads as a switch; the file after /O may stay absolute. Other
// arguments (game names, switches, player names) are left as they are.
std::vector<std::string> ResolveStartArguments(const std::vector<std::string>& args, const std::string& startFolder,
                                               const std::string& dataFolder);
