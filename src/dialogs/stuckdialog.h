#pragma once
// "No Moves" (dialog 145): the matching game has no free pair left; the
// player undoes, restarts, shuffles or resigns.
#include <cstdint>

#include "kestlib/ui/dialog.h"

class clGame;

class clStuckDialog : public clDialog {
 public:
  static constexpr int kResource = 145;
  static constexpr int kNoteText = 1005;
  static constexpr int kUndoButton = 1061;
  static constexpr int kRestartButton = 1054;
  static constexpr int kShuffleButton = 1062;
  static constexpr int kResignButton = 1063;

  // Set by the matching game before running.
  uint8_t shuffleAllowed = 1;
  uint8_t positionDependent = 1;
  // The game the buttons act on; none: the current game.
  clGame* game = nullptr;

  void OnInit(WindowHandle dialog) override;
  bool OnCommand(WindowHandle dialog, int code, int id, WindowHandle control) override;

 private:
  clGame* Target() const;
};
