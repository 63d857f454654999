/*
 * Supplies the table that ties keys to command ids, the same ids that the main window's command
 * routing handles. Several keys may share a command, as U, Z and Backspace do for undo.
 */
#include <Qt>

#include "shell/commands.h"

const clAccelerator* AcceleratorTable(int& count) {
  // Static, because the caller gets a pointer into the table that must outlast this call. Qt
  // reports the main Return key and the keypad's Enter as different keys, so both are listed.
  static const clAccelerator table[] = {
      {Qt::Key_A, true, cmd::kAbout},          {Qt::Key_B, true, cmd::kMultipleUndo},
      {Qt::Key_D, true, cmd::kDiscards},       {Qt::Key_G, true, cmd::kRestart},
      {Qt::Key_H, false, cmd::kFindMatch},     {Qt::Key_H, true, cmd::kFindMatch},
      {Qt::Key_M, true, cmd::kAutoMove},       {Qt::Key_N, true, cmd::kNew},
      {Qt::Key_P, true, cmd::kSnapshot},       {Qt::Key_Q, true, cmd::kBackToSnapshot},
      {Qt::Key_R, true, cmd::kRedo},           {Qt::Key_S, true, cmd::kSelect},
      {Qt::Key_U, true, cmd::kUndo},           {Qt::Key_X, true, cmd::kExit},
      {Qt::Key_Y, true, cmd::kRedo},           {Qt::Key_Z, true, cmd::kUndo},
      {Qt::Key_Escape, false, cmd::kPause},    {Qt::Key_Pause, false, cmd::kPause},
      {Qt::Key_F1, false, cmd::kRules},        {Qt::Key_F2, false, cmd::kHelpCenter},
      {Qt::Key_F3, false, cmd::kAbout},        {Qt::Key_F5, false, cmd::kOpen},
      {Qt::Key_F6, false, cmd::kSave},         {Qt::Key_F9, false, cmd::kLegend},
      {Qt::Key_F11, false, cmd::kNext},        {Qt::Key_F12, false, cmd::kPrevious},
      {Qt::Key_Return, false, cmd::kAccept},   {Qt::Key_Enter, false, cmd::kAccept},
      {Qt::Key_Space, false, cmd::kRedo},      {Qt::Key_Backspace, false, cmd::kUndo},
      {Qt::Key_Delete, true, cmd::kMinimize},
  };
  // Worked out from the array, so a new row needs no change here.
  count = static_cast<int>(sizeof table / sizeof table[0]);
  return table;
}
