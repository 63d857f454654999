/*
 * Brings the program up and then turns window messages into calls on the interface and the current
 * game. InitInstance creates the main window, fills the interface's hooks, settles which player
 * runs and only then initialises the interface, so each step can rely on the ones before it. From
 * then on MainWindowProc receives the messages and hands command ids to RouteCommand, which picks
 * the game, interface or start-up hook that acts on them. Destroying the window shuts the
 * interface down, saves the settings and ends the loop that RunMessageLoop started.
 */
#include "shell/app.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "kestlib/ui/dialog.h"
#include "game/commands.h"
#include "game/interface.h"
#include "game/menus.h"
#include "gamelist/gameinfo.h"
#include "kestlib/file.h"
#include "kestlib/random.h"
#include "kestlib/text.h"
#include "kestlib/ui/menu.h"
#include "kestlib/ui/window.h"
#include "online/submission.h"
#include "playerdata/settings.h"
#include "shell/crash.h"
#include "gamelist/gamelist.h"
#include "gamelist/registry.h"
#include "kestlib/notice.h"
#include "shell/playerlock.h"
#include "shell/startup_hooks.h"

namespace {

clGame* Current() { return Interface().Current(); }

// Runs a parameterless game operation on the current game and does nothing when there is none, so
// the router needs no check of its own for each command.
void Call(void (clGame::*operation)()) {
  if (clGame* game = Current()) (game->*operation)();
}

// Gives the game area exactly 640 x 480 pixels on a first start. The bars
// only know their heights once the window is laid out, so it is shown first.
void SizeWindow(clWindow& main) {
  main.SetSize(640, 480);
  main.Show();
  QCoreApplication::processEvents();
  const QRect area = Interface().GetGameArea();
  const QSize outer = main.WindowSize();
  // The first size was for the whole window, so the bars took their share of it. Adding the
  // shortfall gives it back: with a 640 x 480 window and a 640 x 420 game area, the height becomes
  // 480 + 480 - 420 = 540. An empty area gives nothing to measure from, and the first size stays.
  if (area.width() > 0 && area.height() > 0)
    main.SetSize(outer.width() + 640 - area.width(), outer.height() + 480 - area.height());
}

// For the start-up benchmark: with TSLN_FIRST_PAINT_EXIT set, the program
// says "first paint" on the standard output and ends at once, saving
// nothing, at the first paint of the main window that shows a screen (the
// game list); with the value "window", it says "window shown" as soon as the
// main window shows.
void ReportStartupPoint(bool windowShown) {
  const char* probe = std::getenv("TSLN_FIRST_PAINT_EXIT");
  // Each value answers to one of the two calls: "window" matches only windowShown = true, and any
  // other non-empty value only windowShown = false. Unset or empty, the variable has no effect and
  // the program runs on.
  if (!probe || !*probe || (std::string(probe) == "window") != windowShown) return;
  std::fputs(windowShown ? "window shown\n" : "first paint\n", stdout);
  std::fflush(stdout);
  // _Exit runs no destructors or exit handlers and need not flush stdio, hence the explicit fflush
  // before it; without it the line could be lost when the output is a pipe.
  std::_Exit(0);
}

// Paints that come before a current screen exists are passed over without setting the flag, so the
// first one with a screen is the one reported. Later paints return at the flag.
void ReportFirstPaint() {
  static bool painted = false;
  if (painted || !Interface().Current()) return;
  painted = true;
  ReportStartupPoint(false);
}

void PlaceWindow(clWindow& main) {
  clSettings& s = Settings();
  if (!s.HasPlacement()) {
    SizeWindow(main);
    return;
  }
  // Works on a copy, so the changes below affect only this start and not the stored placement.
  clWindowPlacement placement = s.windowPlacement;
  // A window last saved as minimised must not start out of sight: it comes back maximised when its
  // flags say it would have been restored that way, otherwise at its normal size.
  if (placement.showCommand == kShowMinimized) {
    const bool maximised = (placement.flags & kPlacementRestoreToMaximized) != 0;
    placement.showCommand = maximised ? kShowMaximized : kShowNormal;
  }
  main.SetPlacement(placement);
  main.Show();
  if (placement.showCommand == kShowMaximized) main.ShowMaximized();
  // The placement resized the window while it was hidden, when the bars do
  // not count; the game area is only right now that they show.
  Interface().Relayout();
}

// A game's score page: scores are kept under the game type's key, which
// for table games is not its name.
std::string GameScoresAddress(const std::string& gameName) {
  // The name itself serves as the key when no table entry matches. The comparison ignores case.
  std::string key = gameName;
  for (const clGameInfo& info : GameTable()) {
    if (kest::EqualsNoCase(info.name, gameName)) key = info.key;
  }
  return GamePageAddress(Settings().scoresBaseUrl, key, 0, 0);
}

}  // namespace

void ShowMessageBox(const std::string& text) {
  // Over the main window once it shows, like every other box of a game;
  // a notice at start-up, before it shows, stays on its own.
  QWidget* main = Interface().MainWindow().Handle();
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kProductName), QString::fromStdString(text),
                  QMessageBox::Ok, main && main->isVisible() ? main : nullptr);
  // Declared before exec and destroyed on return, so the scope covers the whole time the box is
  // open.
  const clModalScope modal;
  box.exec();
}

// Unlike ShowMessageBox, this gives the box no parent, so it does not depend on the main window
// being in a usable state.
void ShowExceptionBox(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Exception"), QString::fromStdString(text), QMessageBox::Ok);
  // Modality first: setting it gives the box its dialog flags afresh.
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  const clModalScope modal;
  box.exec();
}

// Once the window exists, each early return destroys it first, and those after the splash was
// shown also remove the splash. A new step that can fail has to do the same.
bool InitInstance(const std::string& commandLine) {
  InstallCrashHandler();
  kest::SetProductName(kProductName);
  SetApplicationName(kProductName);
  RegisterGameMenus();

  clWindowClass windowClass;
  windowClass.name = kMainWindowClass;
  windowClass.procedure = &MainWindowProc;
  windowClass.icon = 100;
  RegisterWindowClass(windowClass);
  clWindow main;
  const std::string title = kest::Format("%s %s", kProductName, kVersionText);
  if (!main.Create(kMainWindowClass, title, kStyleOverlapped | kStyleClipChildren, nullptr, nullptr, 111))
    return false;
  AttachAccelerators(main.Handle(), 110);

  clInterface& ui = Interface();
  ui.hooks.showMessage = &ShowMessageBox;
  // What the file layer must tell the player (a file set aside, settings
  // that could not be saved) shows in a message box.
  kest::SetNoticeSink(&ShowMessageBox);
  ui.hooks.createGameList = &CreateGameListScreen;
  ui.hooks.loadShared = &LoadSharedGameData;
  // Captures nothing and asks the interface for the window when it is called, since the local
  // `main` ends with this function while the hook stays installed.
  ui.hooks.showWindow = [] {
    PlaceWindow(Interface().MainWindow());
    ReportStartupPoint(true);
  };
  ui.hooks.freeShared = &FreeSharedGameData;
  StartupHooks().Install(ui);

  // Data files lie beside the program; relative names are read from there.
  kest::SetFolder(kest::DataFolder());
  // Before any player exists: a start that cannot show its splash ends here.
  if (!StartupHooks().ShowSplash()) {
    main.Destroy();
    return false;
  }
  clSettings& s = Settings();
  s.screenWidth = StartupHooks().ScreenWidth();
  // Three outcomes matter here: a cancelled choice ends the start, a newly created player needs
  // statistics rebuilt, and anything else goes straight on.
  const clStartPlayer start = s.ChoosePlayerAtStart(StartupHooks().AskPlayerName());
  if (start == clStartPlayer::kCancelled) {
    StartupHooks().RemoveSplash();
    main.Destroy();
    return false;
  }
  if (start == clStartPlayer::kCreated) StartupHooks().RebuildStatistics();
  // One running program per player.
  std::string arguments = commandLine;
  // The claim can still change the outcome of the choice above: it may end the start, or go on as
  // a new player, whose statistics are then rebuilt even if that was already done for the first
  // choice.
  const clStartClaim claim = ClaimPlayerAtStart(s, StartupHooks().AskPlayerName(), arguments);
  if (claim == clStartClaim::kClose) {
    StartupHooks().RemoveSplash();
    main.Destroy();
    return false;
  }
  if (claim == clStartClaim::kGoOnAsNewPlayer) StartupHooks().RebuildStatistics();
  GuardPlayerSwitches(s);
  SetCrashMessage(s.supportAddress, &ShowExceptionBox);

  // The hooks, the data folder and the player are all set by now. Keep them ahead of this call, as
  // the interface works through them.
  if (!ui.Initialize(main)) {
    StartupHooks().RemoveSplash();
    main.Destroy();
    return false;
  }
  main.Update();
  StartupHooks().CloseSplash();
  if (s.showHelpAtStart) StartupHooks().ShowHelpCenter();
  // Comes last, when the interface is initialised and can act on what the arguments ask for.
  if (!arguments.empty()) ui.ParseCommandLine(arguments);
  return true;
}

// Returns once the kDestroy case calls quit, which makes the exit code 0.
int RunMessageLoop() { return QApplication::exec(); }

// Cases that return have dealt with the message; those that break, and unknown messages, go on to
// DefaultWindowProc.
intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  clInterface& ui = Interface();
  switch (message) {
    case msg::kDestroy:
      // Shutdown goes before both saves, so any setting it still changes is written too.
      ui.Shutdown();
      Settings().SavePlayer();
      Settings().SaveOptions();
      QApplication::quit();
      return 0;
    case msg::kSize:
      ui.OnSize(static_cast<int>(wParam));
      return 0;
    case msg::kPaint:
      ui.OnPaint();
      // Reported after OnPaint, so the benchmark's time includes the drawing itself.
      ReportFirstPaint();
      return 0;
    case msg::kClose:
      ui.Exit();
      return 0;
    case msg::kNotify:
      // lParam carries a pointer to the notification. The game writes its reply into that
      // structure's answer field, which becomes the result of the message. Without a game or a
      // structure the default handling applies.
      if (Current() && lParam) {
        Current()->Notify(*reinterpret_cast<clNotification*>(lParam));
        return reinterpret_cast<clNotification*>(lParam)->answer;
      }
      break;
    case msg::kCommand:
      if (RouteCommand(LowWord(wParam), HighWord(wParam), reinterpret_cast<WindowHandle>(lParam))) return 0;
      break;
    case msg::kHScroll:
      ui.OnHScroll(LowWord(wParam), HighWord(wParam));
      return 0;
    case msg::kVScroll:
      ui.OnVScroll(LowWord(wParam), HighWord(wParam));
      return 0;
    case msg::kMouseMove:
      ui.OnMouseMove(PointX(lParam), PointY(lParam));
      return 0;
    case msg::kMouseWheel:
      // The wheel distance is signed, so the high word must be read as 16 signed bits: 0xFF88
      // means -120, not 65416.
      ui.OnMouseWheel(static_cast<int16_t>(HighWord(wParam)), (LowWord(wParam) & kMouseShift) != 0);
      return 0;
    case msg::kLButtonDown:
    // The second press of a quick pair arrives as a double click; treating it as a plain press
    // keeps fast clicking from losing every other click.
    case msg::kLButtonDblClk:
      ui.OnLeftButtonDown(PointX(lParam), PointY(lParam));
      return 0;
    case msg::kLButtonUp:
      ui.OnLeftButtonUp(PointX(lParam), PointY(lParam));
      return 0;
    case msg::kRButtonDown:
      ui.OnRightButtonDown(PointX(lParam), PointY(lParam));
      return 0;
    case msg::kMButtonDown:
      ui.OnMiddleButtonDown();
      return 0;
    case MSG_SWITCH_GAME:
      ui.SwitchGame();
      return 0;
    case MSG_ANIMATION_TICK:
      // A tick can arrive when no game is current; it is then dropped but still counts as handled.
      if (Current()) Current()->AnimationStep();
      return 0;
    case MSG_TRAY_ICON:
      ui.TrayNotify(static_cast<int>(lParam));
      return 0;
    default:
      break;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

// True means the id was recognised, not that something happened: game commands return true even
// when Call finds no current game. False sends the message on to the default handling.
bool RouteCommand(int id, int code, WindowHandle control) {
  clInterface& ui = Interface();
  switch (id) {
    case cmd::kExit: ui.Exit(); return true;
    case cmd::kRandom: Call(&clGame::RandomGame); return true;
    case cmd::kNew: Call(&clGame::NewGame); return true;
    case cmd::kSelect: Call(&clGame::SelectGame); return true;
    case cmd::kNext: Call(&clGame::NextGame); return true;
    case cmd::kPrevious: Call(&clGame::PreviousGame); return true;
    case cmd::kRestart: Call(&clGame::RestartGame); return true;
    case cmd::kOpen: Call(&clGame::OpenGame); return true;
    case cmd::kSave: Call(&clGame::SaveGame); return true;
    case cmd::kFavorites: Call(&clGame::AddToFavorites); return true;
    case cmd::kShortcut: Call(&clGame::CreateShortcut); return true;
    case cmd::kFindMatch: Call(&clGame::FindMatch); return true;
    case cmd::kCanIStillWin: Call(&clGame::CanIStillWin); return true;
    case cmd::kDemo: Call(&clGame::Demo); return true;
    case cmd::kSmartHint: Call(&clGame::ToggleSmartHint); return true;
    case cmd::kUndo: Call(&clGame::Undo); return true;
    case cmd::kRedo: Call(&clGame::Redo); return true;
    case cmd::kSnapshot: Call(&clGame::TakeSnapshot); return true;
    case cmd::kBackToSnapshot: Call(&clGame::BackToSnapshot); return true;
    case cmd::kMultipleUndo: Call(&clGame::MultipleUndo); return true;
    case cmd::kAccept: Call(&clGame::Accept); return true;
    case cmd::kShuffle: Call(&clGame::Shuffle); return true;
    case cmd::kPause: Call(&clGame::Pause); return true;
    case cmd::kAutoMove: Call(&clGame::AutoMove); return true;
    case cmd::kOptions: StartupHooks().ShowOptions(); return true;
    case cmd::kGameOptions: Call(&clGame::GameOptions); return true;
    case cmd::kStatistics: Call(&clGame::ShowStatistics); return true;
    case cmd::kHighScores: StartupHooks().ShowHighScores(); return true;
    case cmd::kClimbMode: ui.ToggleClimbMode(); return true;
    case cmd::kDiscards: Call(&clGame::ShowDiscards); return true;
    case cmd::kGameSaving: Call(&clGame::ToggleGameSaving); return true;
    case cmd::kWinnable: Call(&clGame::ToggleWinnable); return true;
    case cmd::kAutoPlay: Call(&clGame::ToggleAutoPlay); return true;
    case cmd::kView1: Call(&clGame::ViewChoice1); return true;
    case cmd::kView2: Call(&clGame::ViewChoice2); return true;
    case cmd::kView3: Call(&clGame::ViewChoice3); return true;
    case cmd::kView4: Call(&clGame::ViewChoice4); return true;
    case cmd::kView5: Call(&clGame::ViewChoice5); return true;
    case cmd::kWebIndex: ui.OpenWebPage("index"); return true;
    case cmd::kWebLatest: ui.OpenWebPage("latest280"); return true;
    case cmd::kWebTileSets:
    case cmd::kTileSetDownload: ui.OpenWebPage("tilesets"); return true;
    case cmd::kWebLayouts: ui.OpenWebPage("layouts"); return true;
    case cmd::kViewHighScores: ui.OpenAddress(Settings().listingUrl); return true;
    // The settings hold the game's name, which GameScoresAddress turns into the key the score
    // pages use.
    case cmd::kViewGameHighScores: ui.OpenAddress(GameScoresAddress(Settings().gameName)); return true;
    case cmd::kWebNewsletter: ui.OpenWebPage("newsletter"); return true;
    case cmd::kWebCustomer: ui.OpenWebPage("customer"); return true;
    case cmd::kWebForum: ui.OpenWebPage("forum"); return true;
    case cmd::kWebGames: ui.OpenWebPage("games"); return true;
    case cmd::kWebBrightrush: ui.OpenWebPage("brightrush"); return true;
    case cmd::kWebQuarrystone: ui.OpenWebPage("quarrystone"); return true;
    case cmd::kAbout: StartupHooks().ShowAbout(); return true;
    case cmd::kHelpCenter:
    case cmd::kToolHelp: StartupHooks().ShowHelpCenter(); return true;
    case cmd::kRules: Call(&clGame::ShowRules); return true;
    case cmd::kLegend: ui.OpenLegend(); return true;
    case cmd::kMinimize: ui.MainWindow().Minimize(); return true;
    // Takes the same path as a MSG_TRAY_ICON message whose lParam is 513.
    case cmd::kTrayPlay: ui.TrayNotify(513); return true;
    case cmd::kPlayerCombo: {
      // The combo box also sends other notifications, which are left to the default handling; only
      // a changed selection switches the player.
      if (code != notify::kSelChange) return false;
      const std::string name = kest::Truncate(clWindow(control).Text(), 64);
      // Choosing the player who is already active changes nothing, but the command still counts as
      // handled. The name is shortened before this comparison, so the text compared is also the
      // text passed on.
      if (Current() && name != Settings().playerName) {
        Current()->ChangePlayer(name);
        ui.Relayout();
      }
      return true;
    }
    default:
      break;
  }
  // Both ends of the range belong to it. The tile size is passed on as the full command id, unlike
  // the tile set below.
  if (id >= cmd::kTileSizeFirst && id <= cmd::kTileSizeLast) {
    ui.SelectTileSize(id);
    return true;
  }
  // Here the interface gets an index counted from 0: the id kTileSetFirst + 2 selects tile set 2.
  if (id >= cmd::kTileSetFirst && id <= cmd::kTileSetLast) {
    ui.SelectTileSet(id - cmd::kTileSetFirst);
    return true;
  }
  return false;
}
