#pragma once
// The game list screen: the first screen of the program, itself a game
// object. It lists every tile matching layout and every game type of the
// registry with the player's statistics, filters and sorts them, and starts
// the chosen game, which then replaces it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "gamelist/filterpanel.h"
#include "gamelist/gameinfo.h"

class clListView;
class clComboBox;
class clMenu;
class clLayoutPreview;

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
  void LeftButtonDown(int x, int y) override;
  void LeftButtonUp(int x, int y) override;
  void MouseMove(int x, int y) override;
  void DoubleClick(int x, int y) override { LeftButtonDown(x, y); }
  void UpdateLayout() override;
  void Refresh() override;
  void Notify(clNotification& notification) override;
  void ChangePlayer(const std::string& player) override;
  bool IsGameList() override { return true; }
  bool StartGame(const std::string& name) override;
  void ViewChoice1() override { SetView(0); }
  void ViewChoice2() override { SetView(1); }
  void ViewChoice3() override { SetView(2); }
  void ViewChoice4() override { SetView(3); }
  void ViewChoice5() override { ResetColumns(); }

  // The tool tip of a tool bar button ("Random" ... "Exit"); null for other
  // commands.
  static const char* ToolTip(int command);
  // Starts the game of a list row; false (the list stays) when it cannot.
  bool StartRow(int row);
  // A click on a column header of the details view.
  void ClickColumn(int column);
  void SetFilter(int filter);
  void SetView(int view);
  void ResetColumns();
  // Rebuilds the rows from the registry and the layout index.
  void Rebuild();
  // The right-click menu of the selected row: Play, Rules, Statistics, the
  // favourite mark and the views; false when the menu is not there.
  bool FillRowMenu(clMenu& popup) const;
  // A command chosen in that menu.
  void RowCommand(int command);
  // Marks the selected game a favourite, or no longer one.
  void ToggleFavorite();

  // ---- what tests and the status look at
  int RowCount() const;
  // The entry of a row in its shown order; null for a bad row.
  const clListEntry* RowEntry(int row) const;
  int Selection() const;
  bool Select(int row);
  clListView& List() { return *list_; }
  std::string StatusText() const { return status_; }
  const clFilterPanel& Panel() const { return panel_; }
  // Null before Initialize and after the list is left.
  const clLayoutPreview* Preview() const { return preview_.get(); }
  // The row RandomGame would start with this seed.
  int RandomRow(int32_t seed) const;

  // The start sound of a chosen game; the program's shuffle sound unless
  // replaced.
  std::function<void()> startSound;

 private:
  void UseSolitaireTiles();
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
  void PaintPanel();
  void PlacePreview();
  void UpdatePreview(const clListEntry* entry);
  void PopupMenu();
  bool StartEntry(const clListEntry& entry);
  bool StartLayout(int index);
  bool StartTableRow(const clGameInfo& info);
  bool Install(clGame* game);
  void Leave();

  std::vector<clListEntry> entries_;
  std::unique_ptr<clListView> list_;
  std::unique_ptr<clComboBox> players_;
  std::unique_ptr<clMenu> menu_;
  std::unique_ptr<clLayoutPreview> preview_;
  clFilterPanel panel_;
  std::string status_;
  bool listLabels_ = false;
  // Whether the tool bar holds this screen's buttons (a game started from
  // the list builds its own before the list is terminated).
  bool ownsToolBar_ = false;
  int played_ = 0, recent_ = 0;
};

// A new game list screen, not yet initialised.
clGame* CreateGameListScreen();
