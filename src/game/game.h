#pragma once
// The abstract base of everything that can fill the main window: every game
// type, the layout editor and the game list screen. Commands, mouse input,
// notifications and timer ticks reach a game only through these virtual
// operations; the base supplies a default for each.
#include <string>

// A notification sent to the main window by one of its controls (tool tip
// requests of tool bar buttons, list view events).
struct clNotification {
  int controlId = 0;  // the control that sends it
  int code = 0;       // what happened
  int itemId = 0;     // the tool bar command or list item concerned
  // Tool tip requests are answered by filling this text.
  std::string* text = nullptr;
};

// Notification codes the games see.
namespace notify {
constexpr int kToolTip = 1;      // text is wanted for the button itemId
constexpr int kItemChanged = 2;  // list view selection changed
constexpr int kItemActivated = 3;
constexpr int kColumnClick = 4;  // itemId is the column
constexpr int kRightClick = 5;
}  // namespace notify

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
  virtual void Notify(const clNotification& /*notification*/) {}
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
