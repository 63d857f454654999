#pragma once
// The game list screen: the first screen of the program, itself a game
// object. It lists every tile matching layout and every game type of the
// registry with the player's statistics, filters and sorts them, and starts
// the chosen game, which then replaces it.
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "gamelist/gameinfo.h"

class clListView;
class clComboBox;
class clMenu;

class clGameList : public clGame {
 public:
  static constexpr int kPanelWidth = 160;
  static constexpr int kListId = 1001;

  clGameList();
  ~clGameList() override;

  bool Initialize() override;
  void Terminate() override;
  void NewGame() override;
  void RandomGame() override;
  void ShowRules() override;
  void FindMatch() override;
  void Accept() override;
  void ShowStatistics() override;
  void UpdateLayout() override;
  void Notify(clNotification& notification) override;
  void ChangePlayer(const std::string& player) override;
  bool IsGameList() override { return true; }
  bool StartGame(const std::string& name) override;
  void ViewChoice1() override { SetView(0); }
  void ViewChoice2() override { SetView(1); }
  void ViewChoice3() override { SetView(2); }
  void ViewChoice4() override { SetView(3); }
  void ViewChoice5() override { ResetColumns(); }

  // Starts the game of a list row; false (the list stays) when it cannot.
  bool StartRow(int row);
  // A click on a column header of the details view.
  void ClickColumn(int column);
  void SetFilter(int filter);
  void SetView(int view);
  void ResetColumns();
  // Rebuilds the rows from the registry and the layout index.
  void Rebuild();

  // ---- what tests and the status look at
  int RowCount() const;
  // The entry of a row in its shown order; null for a bad row.
  const clListEntry* RowEntry(int row) const;
  int Selection() const;
  bool Select(int row);
  clListView& List() { return *list_; }
  std::string StatusText() const { return status_; }
  // The row RandomGame would start with this seed.
  int RandomRow(int32_t seed) const;

 private:
  void ApplyView();
  void ApplySort();
  void FillRow(const clListEntry& entry, std::size_t index);
  void UpdateStatus();
  void UpdateMenus();
  void BuildToolBar();
  void RemoveToolBar();
  void ReadColumns();
  void SaveColumns();
  void ShowList(bool show);
  void PopupMenu();
  bool StartEntry(const clListEntry& entry);
  bool StartLayout(int index);
  bool Install(clGame* game);
  void Leave();

  std::vector<clListEntry> entries_;
  std::unique_ptr<clListView> list_;
  std::unique_ptr<clComboBox> players_;
  std::unique_ptr<clMenu> menu_;
  std::string status_;
  bool listLabels_ = false;
  int played_ = 0, recent_ = 0;
};
