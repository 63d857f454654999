#pragma once
// The high scores dialog (140): every game type's statistics with results
// in one list, submitted all at once; the ranks come back into the list.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kestlib/ui/dialog.h"
#include "online/highscores.h"

class clStatistics;

// One game type to list: a row of the game table or a layout.
struct clHighScoreGame {
  std::string name;  // display name
  std::string key;   // statistics file key (the layout name for layouts)
  bool layout = false;
  uint32_t hash = 0;  // FileHash of the layout file, else StringHash of the name
};

class clHighScoresDialog : public clDialog {
 public:
  static constexpr int kResource = 140;
  static constexpr int kName = 1001;
  static constexpr int kLocation = 1034;
  static constexpr int kEmail = 1035;
  static constexpr int kList = 1042;
  static constexpr int kSubmit = 1043;
  static constexpr int kView = 1044;
  static constexpr int kOnlineGroup = 1080;

  // Set by the opener.
  std::vector<clHighScoreGame> games;
  // Reads a game's statistics; the default loads the current player's
  // files without marking the game played.
  std::function<void(const clHighScoreGame&, clStatistics&)> loadStatistics;

  void OnInit(WindowHandle dialog) override;
  bool OnMessage(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
  bool OnCommand(WindowHandle dialog, int code, int id, WindowHandle control) override;

  const std::vector<clHighScoreRow>& Rows() const { return rows_; }
  int SortCode() const { return sortCode_; }

 private:
  void BuildRows();
  void FillList(WindowHandle dialog);
  void UpdateSubmitState(WindowHandle dialog);
  void Submit(WindowHandle dialog);

  std::vector<clHighScoreRow> rows_;
  int sortCode_ = 0;
};

// Command 40033: runs the dialog over `owner` for these game types.
void ShowHighScores(WindowHandle owner, std::vector<clHighScoreGame> games);
