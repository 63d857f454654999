#pragma once
// The results dialogs after a finished game (142 "Results", 143 "Victory"
// in climb mode): the statistics view with the game buttons, a game number
// selector and the colours of the outcome. A victory also scatters tiles
// over the board while the dialog is open.
#include <cstdint>

#include "dialogs/reportdialog.h"

class clBoardView;

// What the player chose; the opener carries it out once the dialog is gone.
struct clFinishedChoice {
  int command = 0;      // 0, or the game command (40003 New, 40005 Next, 40006 Previous, 40007 Restart)
  bool play = false;    // "Play": the number in the selector
  int32_t number = 0;
  bool exit = false;    // Exit, Esc or the close box: back to the game list
};

class clFinishedDialog : public clReportDialog {
 public:
  static constexpr int kResource = 142;
  static constexpr int kClimbResource = 143;
  static constexpr int kNew = 1051;
  static constexpr int kNext = 1052;
  static constexpr int kPrevious = 1053;
  static constexpr int kRestart = 1054;
  static constexpr int kExit = 1055;
  static constexpr int kNumber = 1056;
  static constexpr int kUp = 1057;
  static constexpr int kDown = 1058;
  static constexpr int kPlay = 1059;
  static constexpr int kSelectGroup = 1024;

  // Set by the opener.
  bool climb = false;
  int32_t gameNumber = 1;

  clFinishedChoice choice;

  // Runs on 143 in climb mode, else 142.
  int Resource() const { return climb ? kClimbResource : kResource; }

  // The selector's arrows: up from 2147483647 or a negative value gives 1,
  // down below 1 gives 2147483647.
  static int32_t StepUp(int32_t value);
  static int32_t StepDown(int32_t value);

  void OnInit(WindowHandle dialog) override;
  bool OnMessage(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
  bool OnCommand(WindowHandle dialog, int code, int id, WindowHandle control) override;
  bool OnCancel(WindowHandle dialog) override;

 protected:
  // Background and text colours (0x00BBGGRR).
  virtual uint32_t BackgroundColour() const { return 0x008000; }
  virtual uint32_t TextColour() const { return 0xFFFFFF; }

 private:
  void UpdatePlay(WindowHandle dialog);
  void Choose(WindowHandle dialog, int command);
};

class clVictoryDialog : public clFinishedDialog {
 public:
  static constexpr int kTimerId = 17185;
  static constexpr int kTickMs = 100;

  // Where tiles are scattered while the dialog is open; none: nothing.
  clBoardView* celebration = nullptr;
  bool rotatedTiles = false;

  void OnInit(WindowHandle dialog) override;
  bool OnMessage(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

  // One tick: one tile scattered over the board.
  void Scatter();
  int Scattered() const { return scattered_; }

 private:
  int scattered_ = 0;
};

class clLossDialog : public clFinishedDialog {
 protected:
  uint32_t BackgroundColour() const override { return 0x800000; }
  uint32_t TextColour() const override { return 0x00FFFF; }
};
