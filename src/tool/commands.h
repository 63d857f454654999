#pragma once
// Each subcommand takes its own arguments (after the subcommand's name) and
// returns the process exit code.
#include <cstdint>
#include <string>
#include <vector>

using ToolArgs = std::vector<std::string>;

struct ToolCommand {
  const char* name;
  const char* usage;
  int (*run)(const ToolArgs& args);
};

int ToolRandom(const ToolArgs& args);
int ToolSavedGame(const ToolArgs& args);
int ToolStats(const ToolArgs& args);
int ToolDeal(const ToolArgs& args);
// The deal command for a puzzle game type (name or key): false when
// args[0] names none, else the command ran and `exitCode` is its result.
bool ToolPuzzleDeal(const ToolArgs& args, int& exitCode);
int ToolLayout(const ToolArgs& args);
int ToolSolve(const ToolArgs& args);
int ToolImport(const ToolArgs& args);

// Shared by the commands that deal layouts: a layout file's path or an
// installed layout's name (false after saying why), and a game number.
class clLayout;
bool ToolLoadLayout(const std::string& what, clLayout& board);
bool ToolParseGameNumber(const std::string& text, int32_t& number);
int ToolTileSet(const ToolArgs& args);

// The deal of a solitaire game type named by its name or key.
bool IsSolitaireGame(const std::string& game);
int ToolSolitaireDeal(const std::string& game, int32_t number);
