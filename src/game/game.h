#pragma once
// The abstract base of everything that can fill the main window: every game
// type, the layout editor and the game list screen. Commands, mouse input,
// notifications and timer ticks reach a game only through these virtual
// operations; the base supplies a default for each.
#include <string>

#include "kestlib/ui/message.h"  // clNotification

class clGame {
 public:
  virtual ~clGame();
  virtual bool Initialize();
  virtual void Terminate();
  virtual void NewGame() {}
  virtual void SelectGame() {}
  virtual void NextGame() {}
  virtual void PreviousGame() {}
  virtual void RestartGame() {}
  virtual void RandomGame() {}
  virtual void OpenGame() {}
  virtual void SaveGame() {}
  virtual void Undo() {}
  virtual void Redo() {}
  virtual void TakeSnapshot() {}
  virtual void BackToSnapshot() {}
  virtual void MultipleUndo() {}
  virtual void ShowRules();
  virtual void FindMatch() {}
  // Whether the position can still be won (the matching game answers).
  virtual void CanIStillWin() {}
  // The matching game plays itself to the end; its hints can keep the game winnable.
  virtual void Demo() {}
  virtual void ToggleSmartHint() {}
  virtual void Accept() {}
  virtual void AutoMove() {}
  virtual void Shuffle() {}
  virtual void Pause() {}
  virtual bool IsPaused() { return false; }
  virtual void GameOptions() {}
  virtual void ShowStatistics() {}
  virtual void ShowDiscards() {}
  virtual void AddToFavorites() {}
  virtual void CreateShortcut();
  virtual void ToggleWinnable() {}
  virtual void ToggleAutoPlay() {}
  virtual void ToggleGameSaving() {}
  virtual void LeftButtonDown(int /*x*/, int /*y*/) {}
  virtual void LeftButtonUp(int /*x*/, int /*y*/) {}
  virtual void RightButtonDown(int /*x*/, int /*y*/) {}
  virtual void MouseMove(int /*x*/, int /*y*/) {}
  virtual void DoubleClick(int /*x*/, int /*y*/) {}
  virtual void UpdateLayout() {}
  virtual void Notify(clNotification& /*notification*/) {}
  virtual void ChangePlayer(const std::string& player);
  virtual void Refresh();
  virtual void AnimationStep() {}
  virtual bool IsGameList() { return false; }
  virtual bool StartGame(const std::string& /*name*/) { return false; }
  virtual void OpenFile(const std::string& path);
  virtual void ViewChoice1() {}
  virtual void ViewChoice2() {}
  virtual void ViewChoice3() {}
  virtual void ViewChoice4() {}
  virtual void ViewChoice5() {}
  virtual void UpdateTitle();
};
