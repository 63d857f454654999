#pragma once
// The one object around the current game in the main window: tool bar,
// status bar, legend and tray menu; mouse input in game coordinates; the
// virtual screen and its scrolling; status fields; the tile set, tile size
// and climb mode menu marks; and the switch from one game to another.
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/boardview.h"
#include "game/game.h"
#include "kestlib/ui/window.h"

class clDisplay;
class clMenu;
class clTileSetInfo;
class clToolBar;
class clStatusBar;
struct clRect;

// What the interface asks of the rest of the program; the program entry
// fills these in, tests replace them.
struct clInterfaceHooks {
  std::function<clGame*()> createGameList;                 // a new, uninitialised game list
  // The data every game shares besides the tile sets (the layout index),
  // loaded once at start-up: "" on success, else the message that ends the
  // start; and its release at shut-down.
  std::function<std::string()> loadShared;
  std::function<void()> freeShared;
  std::function<void(const std::string&)> showMessage;     // a plain message box
  std::function<void()> removeSplash;                      // at once, before an error message
  // Places and shows the main window once its bars exist, so the game list
  // is built at its final size.
  std::function<void()> showWindow;
  std::function<void(int)> showHelp;                       // help topic by context number
  std::function<bool()> openLegend;                        // toggles the legend; false on failure
  std::function<bool()> rebuildLegend;                     // after a tile set change; false closes it
  std::function<bool(bool)> trayIcon;                      // adds (true) or removes the taskbar icon in
                                                           // place of the system's; false: not added
};

class clInterface {
 public:
  static constexpr int kMaxFields = 16;
  static constexpr int kToolBarId = 10000;
  static constexpr int kTrayIconId = 100;

  clInterface();
  ~clInterface();

  clInterfaceHooks hooks;

  // ---- life
  // Start-up step 7 on the created (hidden) main window.
  bool Initialize(const clWindow& mainWindow);
  // The shut-down steps of the destroy message.
  void Shutdown();
  clWindow& MainWindow() { return main_; }
  // Uses an existing window without the start-up steps (tests, tools).
  void AttachWindow(const clWindow& window) { main_ = window; }
  clGame* Current() const { return current_; }
  clGame* BaseGame() const { return baseGame_.get(); }
  // Replaces the current game (the old one is not terminated here).
  void SetCurrent(clGame* game) { current_ = game; }
  std::vector<clTileSetInfo>& TileSets() { return *tileSets_; }
  clTileSetInfo& BlankTileSet() { return *blank_; }

  bool CreateToolBar();
  bool CreateStatusBar();
  clToolBar* ToolBar() { return toolBar_.get(); }
  clStatusBar* StatusBar() { return statusBar_.get(); }
  bool InitGameList();
  // The window every game's board view works in: the game area, the main
  // window's mouse capture and its animation ticks.
  clBoardHost& BoardHost() { return *boardHost_; }

  // ---- geometry and painting
  QRect GetGameArea() const;
  bool ClientToGame(int& x, int& y) const;
  void InvalidateGameRect(int x, int y, int width, int height);
  void InvalidateGameRect(const clRect& rect);
  void Relayout();
  void OnSize(int sizeType);
  void OnPaint();
  void OnWindowSizeChanging();
  void OnHScroll(int code, int position);
  void OnVScroll(int code, int position);
  // The mouse wheel over the game area scrolls a board larger than the
  // window (sideways with Shift held).
  void OnMouseWheel(int delta, bool sideways);
  void UpdateScrollBars();
  // Device pixels per logical pixel of the main window.
  double DeviceScale() const;

  // ---- mouse (client coordinates)
  void OnLeftButtonDown(int x, int y);
  void OnLeftButtonUp(int x, int y);
  void OnRightButtonDown(int x, int y);
  void OnMouseMove(int x, int y);
  void OnMiddleButtonDown();
  void StartAutoScroll();
  static bool InAutoScrollZone(const QRect& area, int x, int y);
  void AutoScrollTick();

  // ---- status bar
  void AddStatusField(const std::string& sample);
  void AddTimerField();
  void ClearStatusFields();
  void SetStatusText(int field, const std::string& text);
  void SetFirstStatusText(const std::string& text);
  void SetTimerText(const std::string& text);
  int FieldCount() const { return fieldCount_; }
  // Right edges of the fields for a bar of the given width.
  std::vector<int> FieldEdges(int barWidth) const;

  // ---- menus and options
  void UpdateTileMenus(int index);
  void SelectTileSet(int index);
  void SelectTileSize(int command);
  void ToggleClimbMode();
  void OpenLegend();
  void ShowHelp(int context);
  void FlushInput();

  // ---- the window and switching
  void MinimizeToTray();
  void RestoreFromTray();
  void TrayNotify(int code);
  void Exit();
  void SwitchGame();
  void RequestGame(const std::string& name, const std::string& file);
  void ParseCommandLine(const std::string& text);
  void OpenWebPage(const std::string& page);
  void OpenAddress(const std::string& address);
  std::string WebPageAddress(const std::string& page) const;
  std::string FullAddress(const std::string& address) const;
  bool IconShown() const { return iconShown_; }
  bool Maximized() const { return maximized_; }
  const std::string& PendingName() const { return pendingName_; }
  const std::string& PendingFile() const { return pendingFile_; }

  // Milliseconds of the double-click interval (the toolkit's).
  int doubleClickTime = 400;
  // Monotonic milliseconds; replaceable so tests can step time.
  std::function<uint32_t()> clock;

 private:
  void DeleteBars();
  void Scroll(int bar, int code, int position, int step);
  void ReplaceCurrent(clGame* game);
  void SetTileSizeMarks();
  void ShowTrayMenu();

  clWindow main_;
  std::unique_ptr<clGame> baseGame_;
  clGame* current_ = nullptr;
  std::unique_ptr<clToolBar> toolBar_;
  std::unique_ptr<clStatusBar> statusBar_;
  std::unique_ptr<clMenu> trayMenu_;
  std::unique_ptr<std::vector<clTileSetInfo>> tileSets_;
  std::unique_ptr<clTileSetInfo> blank_;
  std::string pendingName_;
  std::string pendingFile_;
  int fieldCount_ = 0;
  std::array<int, kMaxFields> fieldWidths_{};
  bool maximized_ = false;
  bool iconShown_ = false;
  bool autoScrolling_ = false;
  bool rescalePending_ = false;
  uint32_t clickDeadline_ = 0;
  int clickX_ = -100000, clickY_ = -100000;
  bool clickStored_ = false;
  class TrayIcon;
  std::unique_ptr<TrayIcon> tray_;
  std::unique_ptr<clBoardHost> boardHost_;
};

// The program-wide single instances of the game program.
clInterface& Interface();
clDisplay& GameDisplay();
class clAudio;
clAudio& GameAudio();
