#pragma once
// The layout editor as a game type: blank tiles dropped on a grid with the
// mouse, stacked, removed with the right button; every change a move of
// the history, so undo, redo and the snapshot work tile by tile. Layouts
// are loaded, imported from other formats, named, saved and tried out in
// the matching game, which returns here when it is closed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/editorboard.h"
#include "game/boardgame.h"
#include "game/gamefile.h"

struct clGameInfo;

// The file choosers of the editor's commands.
enum class clEditorFile { kLoad, kSave, kImport };

// What the editor asks of the program besides what every game asks.
struct clEditorServices {
  // A file for the command; empty when cancelled. `proposed` is the name
  // the save dialog starts with.
  std::function<std::string(clEditorFile kind, const std::string& proposed)> chooseFile;
  // The "Editor Options" sheet over the name; false when nothing was applied.
  std::function<bool(std::string& name)> editOptions;
  // One map of a file holding several; -1 when cancelled.
  std::function<int(const std::vector<std::string>& names)> chooseMap;
  // A message under its own caption.
  std::function<void(const std::string& message, const std::string& caption)> warn;
};

// The program's own dialogs for the editor.
clEditorServices DefaultEditorServices();

class clEditor : public clBoardGame {
 public:
  static constexpr int kHelpTopic = 901;
  static constexpr int kMenu = 115;
  static constexpr const char* kName = "Layout Editor";
  static constexpr const char* kKey = "editor";

  clEditor();
  clEditor(clGameServices services, clEditorServices editorServices);
  ~clEditor() override;

  // ---- clGame operations
  void Terminate() override;
  void NewGame() override;
  void OpenGame() override;
  void SaveGame() override;
  void SelectGame() override;
  void Undo() override;
  void BackToSnapshot() override;
  void Accept() override;
  void GameOptions() override;
  void LeftButtonDown(int x, int y) override;
  void MouseMove(int x, int y) override;
  void LeftButtonUp(int x, int y) override;
  void DoubleClick(int x, int y) override { LeftButtonDown(x, y); }
  void RightButtonDown(int x, int y) override;
  void OpenFile(const std::string& name) override;
  void ViewChoice1() override { SetGrid(editorgrid::kLarge); }
  void ViewChoice2() override { SetGrid(editorgrid::kSmall); }
  void ViewChoice3() override { SetGrid(editorgrid::kTiny); }
  void Refresh() override;
  void UpdateTitle() override;
  void ChangePlayer(const std::string& player) override;
  // Game-number commands, statistics and pause mean nothing here.
  void NextGame() override {}
  void PreviousGame() override {}
  void RestartGame() override {}
  void MultipleUndo() override {}
  void Pause() override {}
  void ShowStatistics() override {}
  void AddToFavorites() override {}
  void ToggleGameSaving() override {}

  // ---- the steps behind the dialogs
  // Saves to `path` with the write-protection rules; true when written.
  bool SaveTo(const std::string& path);
  // Loads a layout file; false (board empty) when it cannot be read.
  bool LoadLayoutFile(const std::string& path);
  // Imports any supported format, `map` naming one of several maps.
  bool ImportFrom(const std::string& path, const std::string& map);

  // ---- what tests and dialogs look at
  clEditorServices& EditorServices() { return editorServices_; }
  const clEditorBoard& Board() const { return board_; }
  const std::string& LayoutName() const { return name_; }
  const std::string& LayoutFile() const { return file_; }
  bool Changed() const { return changed_; }
  int32_t Grid() const { return grid_; }
  bool Dragging() const { return dragging_; }
  // Where a pointer at game coordinates (x, y) would put a tile.
  clEditorPoint PointAt(int x, int y) const;
  // The game coordinates of the centre of a place's face.
  bool FaceCentre(int record, int& x, int& y) const;

 protected:
  std::string GameName() const override { return kName; }
  std::string GameKey() const override { return kKey; }
  int HelpTopic() const override { return kHelpTopic; }
  int MenuId() const override { return kMenu; }
  bool UsesMatchingTiles() const override { return true; }
  const clMoveCodec& Codec() const override { return codec_; }
  std::vector<std::string> StatusSamples() const override;
  std::vector<clToolButton> ToolButtons() const override;
  const char* ToolTip(int command) const override;

  bool SetUp() override;
  void DealPosition() override;
  bool ApplyRecord(const clMove& move) override;
  bool TakeBackRecord(const clMove& move) override;
  void RedoRecord(const clMove& move) override;
  int UndoSound(const clMove& /*move*/) const override { return gamesound::kBlock; }
  void DrawBoard() override;
  void UpdateGameMenus(clMenu& menu) override;

 private:
  void SetGrid(int32_t grid);
  // "Do you want to save the current layout?" when something changed.
  void OfferSave();
  // Names the layout through the options when it has none; false when
  // it still has none.
  bool EnsureName();
  void ShowPosition(const clEditorPoint& p);
  void StartFresh();
  void Loaded(const std::vector<clPlacePosition>& places);
  void Warn(const std::string& message, const std::string& caption) const;

  clEditorServices editorServices_;
  clEditorBoard board_;
  clPairCodec codec_;  // never used: the editor keeps no saved games
  std::string name_;
  std::string file_;
  int32_t grid_ = editorgrid::kLarge;
  bool dragging_ = false;
  bool changed_ = false;
};

// The registry's factory for the "Layout Editor" row.
clGame* CreateEditorGame(const clGameInfo& info);
