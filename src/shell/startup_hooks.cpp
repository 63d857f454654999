/*
 * Connects start-up, the interface and the option pages to the dialogs that serve them. The
 * callbacks set by Install look up Splash, Interface or StartupHooks when they are called, so they
 * hold no pointers to windows. The game lists for statistics, options and high scores are put
 * together from GameTable and the layouts of a clLayoutIndex; whether that index is the shared
 * one, and who loads it, differs from method to method.
 */
#include "shell/startup_hooks.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "audio/audio.h"
#include "dialogs/gamepages.h"
#include "dialogs/highscoresdialog.h"
#include "dialogs/namedialog.h"
#include "dialogs/onlinesubmit.h"
#include "dialogs/optionsheet.h"
#include "game/interface.h"
#include "gamelist/aboutbox.h"
#include "gamelist/gameinfo.h"
#include "gamelist/gamelist.h"
#include "gamelist/help.h"
#include "gamelist/helpcenter.h"
#include "gamelist/pictures.h"
#include "gamelist/splash.h"
#include "kestlib/file.h"
#include "kestlib/text.h"
#include "kestlib/ui/dialog.h"
#include "matching/layoutfile.h"
#include "matching/layoutindex.h"
#include "matching/ui/legend.h"
#include "game/services.h"
#include "matching/ui/match.h"
#include "playerdata/hash.h"
#include "playerdata/statistics.h"

void clStartupHooks::Install(clInterface& ui) {
  RegisterPictureResources();
  ui.hooks.showHelp = [](int context) { ShowHelp(context); };
  ui.hooks.removeSplash = [] { Splash().Remove(); };
  // The legend belongs to the interface: F9 opens it on every screen.
  InstallLegendHooks(ui.hooks);
  SetGameAudio(&GameAudio());
  SetGameOptionsHandler([] { StartupHooks().ShowGameOptions(); });
  OnlineHooks().openAddress = [](const std::string& address) { Interface().OpenAddress(address); };
  OnlineHooks().playSubmitted = [] { GameAudio().PlayRemove(); };
}

bool clStartupHooks::ShowSplash() { return Splash().Show(Interface().MainWindow().Handle()); }

void clStartupHooks::CloseSplash() { Splash().Close(); }

void clStartupHooks::RemoveSplash() { Splash().Remove(); }

int clStartupHooks::ScreenWidth() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the width is 0, which callers have to expect.
  return screen ? screen->geometry().width() : 0;
}

clSettings::clAskName clStartupHooks::AskPlayerName() {
  return []() -> std::optional<std::string> {
    clNameDialog dialog;
    // Picked when the question is asked, not when the callback is made: if the splash is gone by
    // then, the main window is the owner.
    WindowHandle owner = Splash().IsShown() ? Splash().Handle() : Interface().MainWindow().Handle();
    if (!DoModalOwned(&dialog, clNameDialog::kStartResource, owner)) return std::nullopt;
    return dialog.Name();
  };
}

void clStartupHooks::RebuildStatistics() {
  std::vector<clStatisticsGame> games;
  // Table games have a key apart from the name; layouts use their name for both.
  for (const clGameInfo& info : GameTable()) games.push_back({info.key, info.name});
  // The base game loads the index again for itself; this copy is only read
  // for the layout names.
  clLayoutIndex& index = LayoutIndex();
  if (index.LoadIndex(kest::CurrentFolder())) {
    for (int i = 0; i < index.Count(); ++i) games.push_back({index.NameOf(i), index.NameOf(i)});
  }
  // Runs whether or not LoadIndex worked, so the shared index is not left loaded.
  index.Free();
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  RebuildAllSummaries(games, Settings().playerName);
  QApplication::restoreOverrideCursor();
}

void clStartupHooks::ShowHelpCenter() { clHelpCenter::Run(Interface().MainWindow().Handle()); }

void clStartupHooks::ShowAbout() { clAboutBox::Show(Interface().MainWindow().Handle()); }

namespace {

// Table games, then the layouts of the loaded index (left loaded: the game
// list works on it).
std::vector<clStatisticsGame> StatisticsGames() {
  // Loads nothing itself, so the layouts listed are just those the shared index holds at the time
  // of the call.
  std::vector<clStatisticsGame> games;
  for (const clGameInfo& info : GameTable()) games.push_back({info.key, info.name});
  const clLayoutIndex& index = LayoutIndex();
  for (int i = 0; i < index.Count(); ++i) games.push_back({index.NameOf(i), index.NameOf(i)});
  return games;
}

// One row per family, matched by GameOptionsFor against the category of a table game. A family
// without a row keeps the defaults of clGameOptionsRequest.
struct clFamilyPages {
  const char* category;
  clGamePages pages;
  bool autoPlay;
  bool colourDefault;
};
// Which families play automatically and what their "Shading" starts as.
constexpr clFamilyPages kFamilyPages[] = {
    {"Klondike type", clGamePages::kSolitaire, true, true},
    {"FreeCell type", clGamePages::kSolitaire, true, true},
    {"Spider type", clGamePages::kSolitaire, true, true},
    {"Gaps type", clGamePages::kSolitaire, false, true},
    {"Pyramid type", clGamePages::kSolitaire, false, true},
    {"Crazy Quilt type", clGamePages::kSolitaire, false, true},
    {"Wall type", clGamePages::kGreatWall, false, true},
    {"Memory type", clGamePages::kMemory, false, false},
    {"Four Rivers type", clGamePages::kPuzzle, false, true},
    {"Stones type", clGamePages::kPuzzle, false, true},
};

}  // namespace

clOptionsContext ProgramOptionsContext() {
  clOptionsContext context;
  const clLayoutIndex& index = LayoutIndex();
  // Of the layouts only the first is flagged; table games are flagged by their `standard` field.
  for (int i = 0; i < index.Count(); ++i) context.games.push_back({index.NameOf(i), i == 0});
  for (const clGameInfo& info : GameTable()) context.games.push_back({info.name, info.standard != 0});
  context.rebuildStatistics = [](const std::string& player) {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    RebuildAllSummaries(StatisticsGames(), player);
    QApplication::restoreOverrideCursor();
  };
  context.rebuildGameList = [] {
    // The cast yields null while another screen is current, and then there is no list to rebuild.
    if (auto* list = dynamic_cast<clGameList*>(Interface().Current())) list->Rebuild();
  };
  context.switchPlayer = &SwitchProgramPlayer;
  return context;
}

clGameOptionsRequest GameOptionsFor(const std::string& game) {
  clGameOptionsRequest request;
  request.game = game;
  request.caption = "Game Options";
  for (const clGameInfo& info : GameTable()) {
    if (!kest::EqualsNoCase(info.name, game)) continue;
    for (const clFamilyPages& family : kFamilyPages) {
      // Compares the text, as two C strings with the same text may have different addresses.
      if (std::string(family.category) != info.category) continue;
      request.pages = family.pages;
      request.offersAutoPlay = family.autoPlay;
      request.colourDefault = family.colourDefault;
    }
    // A table game ends the search here even if no family row matched, so a layout of the same
    // name is not looked at.
    return request;
  }
  // A name found in neither place leaves `pages` at its default.
  if (LayoutIndex().IndexOf(game) >= 0) request.pages = clGamePages::kMatching;
  return request;
}

void clStartupHooks::ShowOptions() {
  const clOptionsContext context = ProgramOptionsContext();
  RunOptionsSheet(Interface().MainWindow().Handle(), context);
}

void clStartupHooks::ShowGameOptions() {
  const clSettings& s = Settings();
  // With the game list up there is no game on screen whose options could be shown.
  if (s.gameListShown) return;
  RunGameOptions(Interface().MainWindow().Handle(), GameOptionsFor(s.gameName));
}

// Every table game, then every installed layout; custom layouts have no
// online scores.
void clStartupHooks::ShowHighScores() {
  std::vector<clHighScoreGame> games;
  for (const clGameInfo& info : GameTable()) {
    if (std::string(info.category) == gameinfo::kEditorCategory) continue;
    games.push_back({info.name, info.key, false, StringHash(info.name)});
  }
  // An index of its own, so that loading it leaves the shared LayoutIndex, which the game list
  // works on, as it is.
  clLayoutIndex index;
  if (index.LoadIndex(kest::CurrentFolder())) {
    for (int i = 0; i < index.Count(); ++i) {
      if (index.KindOf(i) != layoutfile::kKindProtected) continue;
      // Table games carry a hash of their name, layouts a hash of their file, so a layout with
      // changed contents gets another value even under the same name.
      games.push_back({index.NameOf(i), index.NameOf(i), true, FileHash(index.FullPathOf(i))});
    }
  }
  ::ShowHighScores(Interface().MainWindow().Handle(), std::move(games));
}

clStartupHooks& StartupHooks() {
  static clStartupHooks hooks;
  return hooks;
}
