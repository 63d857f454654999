#pragma once
// The screens and dialogs the program's start-up and command router open.
#include <optional>
#include <string>

#include "playerdata/settings.h"

class clInterface;

class clStartupHooks {
 public:
  // Wires the interface's hooks (help, legend) to the program's screens.
  void Install(clInterface& ui);
  // False when the splash picture cannot be made: start-up ends there.
  bool ShowSplash();
  // After start-up: not before the splash has been up for two seconds.
  void CloseSplash();
  // At once, before an error message.
  void RemoveSplash();
  int ScreenWidth() const;
  clSettings::clAskName AskPlayerName();
  // The statistics summaries of every game type for a new player.
  void RebuildStatistics();
  void ShowHelpCenter();
  void ShowAbout();
  void ShowOptions();
  // The current game type's option pages (its Game Options).
  void ShowGameOptions();
  void ShowHighScores();
};

struct clGameOptionsRequest;
struct clOptionsContext;
// What the options sheet needs from the program: the games of the
// favourites list, rebuilding a new player's statistics and the game list.
clOptionsContext ProgramOptionsContext();
// The pages a game type's options show, found by its name: a row of the
// game table by its family, else a tile matching layout.
clGameOptionsRequest GameOptionsFor(const std::string& game);

clStartupHooks& StartupHooks();
