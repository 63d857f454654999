/*
 * Builds the program's menus as trees of popups, items and separators, each tree added under its
 * own number, with one key table under 110. Small functions return the popups that several menus
 * share, and RegisterGameMenus joins them with those particular to one menu. An item pairs a label
 * with a command, and one command can carry several labels: kAccept reads Accept in 112, Deal in
 * 113 and Test in 115. A key named in a label is bound in RegisterAccelerators, so the two must
 * change together.
 */
#include "game/menus.h"

#include "game/commands.h"
#include "kestlib/ui/resource.h"

using namespace res;

namespace {

// Used by GameOptions and by the editor's menu 115, so a size added here appears in both.
std::vector<MenuItem> TileSizeItems() {
  return {Item("Automatic", cmd::kTileSizeFirst), Item("Huge", cmd::kTileSizeHuge), Item("Large", cmd::kTileSizeLarge),
          Item("Normal", cmd::kTileSizeNormal),    Item("Small", cmd::kTileSizeSmall), Item("Tiny", cmd::kTileSizeLast)};
}

// WebMenu has an item with the same label but another command, kWebTileSets, so the two can be
// told apart.
MenuItem TileSetMenu() { return Popup("Tile &Set", {Item("Download Additional Tile Sets", cmd::kTileSetDownload)}); }

// The caller picks the command behind View High Scores: the game list 111 passes kViewHighScores,
// the game menus 112, 113, 114, 117 and 118 pass kViewGameHighScores.
MenuItem WebMenu(int highScores) {
  return Popup("&Web", {Item("Tessellan on the Web", cmd::kWebIndex), Item("View High Scores", highScores),
                        Separator(), Item("Download Latest Version", cmd::kWebLatest),
                        Item("Download Additional Tile Sets", cmd::kWebTileSets),
                        Item("Download Additional Layouts", cmd::kWebLayouts), Separator(),
                        Item("Free Email Newsletter", cmd::kWebNewsletter),
                        Item("Customer Service", cmd::kWebCustomer), Item("Discussion Forum", cmd::kWebForum),
                        Separator(), Item("Online Games", cmd::kWebGames), Item("Brightrush", cmd::kWebBrightrush),
                        Item("Quarrystone", cmd::kWebQuarrystone)});
}

// The Game menu every game type shares.
MenuItem GameMenu() {
  // Each access letter, the one after &, occurs once in this popup: Select takes E because Save
  // has S, and Next takes T because New has N. A new item needs a letter that is still free.
  return Popup("&Game", {Item("&New\tCtrl+N", cmd::kNew), Item("S&elect\tCtrl+S", cmd::kSelect),
                         Item("Nex&t\tF11", cmd::kNext), Item("&Previous\tF12", cmd::kPrevious),
                         Item("&Restart\tCtrl+G", cmd::kRestart), Separator(), Item("&Open...\tF5", cmd::kOpen),
                         Item("&Save...\tF6", cmd::kSave), Separator(), Item("Add to &Favorites", cmd::kFavorites),
                         Item("&Create Desktop Shortcut", cmd::kShortcut), Item("St&atistics", cmd::kStatistics),
                         Separator(), Item("E&xit\tCtrl+X", cmd::kExit)});
}

// Shared by the game menus; 111 and 115 build their own Help popups, where F1 stands beside kRules
// under other labels.
MenuItem HelpMenu() {
  return Popup("&Help", {Item("&Rules\tF1", cmd::kRules), Item("&Legend\tF9", cmd::kLegend), Separator(),
                         Item("&About\tF3", cmd::kAbout)});
}

// Puts the items of one game type between the common options and the tile popups. An empty list
// gives 6 entries (3 items, a separator, 2 popups); the 3 extras of menu 112 make 9. The letters
// O, G, S, T and Z are taken, so extras use others, as 112 does with D, W and M.
std::vector<MenuItem> GameOptions(std::vector<MenuItem> extra) {
  std::vector<MenuItem> items = {Item("&Options...", cmd::kOptions), Item("&Game...", cmd::kGameOptions),
                                 Item("Game &Saving", cmd::kGameSaving)};
  items.insert(items.end(), extra.begin(), extra.end());
  items.push_back(Separator());
  items.push_back(TileSetMenu());
  items.push_back(Popup("Tile Si&ze", TileSizeItems()));
  return items;
}

// One table covers all the menus, so a key has to suit each of them: Ctrl+H is kFindMatch, which
// 112 labels Find Match and 113 labels Hint. kMinimize has a key here but no menu item.
void RegisterAccelerators() {
  using Qt::Key;
  const auto ctrl = [](Key k) { return QKeyCombination(Qt::ControlModifier, k); };
  // Without a modifier this is a different combination from the Ctrl one, which is why H is listed
  // twice for kFindMatch.
  const auto key = [](Key k) { return QKeyCombination(k); };
  // In Qt, Key_Return is the main key and Key_Enter the keypad's, so kAccept needs both. Labels
  // name one key at most; further ones, such as Ctrl+Y and Space for kRedo, appear only in this
  // table.
  AddAccelerators(110, {
      {ctrl(Qt::Key_A), cmd::kAbout},       {ctrl(Qt::Key_B), cmd::kMultipleUndo},
      {ctrl(Qt::Key_D), cmd::kDiscards},    {ctrl(Qt::Key_G), cmd::kRestart},
      {key(Qt::Key_H), cmd::kFindMatch},    {ctrl(Qt::Key_H), cmd::kFindMatch},
      {ctrl(Qt::Key_M), cmd::kAutoMove},    {ctrl(Qt::Key_N), cmd::kNew},
      {ctrl(Qt::Key_P), cmd::kSnapshot},    {ctrl(Qt::Key_Q), cmd::kBackToSnapshot},
      {ctrl(Qt::Key_R), cmd::kRedo},        {ctrl(Qt::Key_S), cmd::kSelect},
      {ctrl(Qt::Key_U), cmd::kUndo},        {ctrl(Qt::Key_X), cmd::kExit},
      {ctrl(Qt::Key_Y), cmd::kRedo},        {ctrl(Qt::Key_Z), cmd::kUndo},
      {key(Qt::Key_Escape), cmd::kPause},   {key(Qt::Key_Pause), cmd::kPause},
      {key(Qt::Key_F1), cmd::kRules},       {key(Qt::Key_F2), cmd::kHelpCenter},
      {key(Qt::Key_F3), cmd::kAbout},       {key(Qt::Key_F5), cmd::kOpen},
      {key(Qt::Key_F6), cmd::kSave},        {key(Qt::Key_F9), cmd::kLegend},
      {key(Qt::Key_F11), cmd::kNext},       {key(Qt::Key_F12), cmd::kPrevious},
      {key(Qt::Key_Return), cmd::kAccept},  {key(Qt::Key_Enter), cmd::kAccept},
      {key(Qt::Key_Space), cmd::kRedo},     {key(Qt::Key_Backspace), cmd::kUndo},
      {ctrl(Qt::Key_Delete), cmd::kMinimize},
  });
}

}  // namespace

// Commands change their label from menu to menu: kNew is Play in the game list, kSelect is Import
// in the editor, and kFindMatch is Rules in 111 and 116. Before giving a command a new meaning,
// check every menu that uses it.
void RegisterGameMenus() {
  // Later calls return at once, so nothing is added twice. The flag has no lock, so calls belong
  // on one thread.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterAccelerators();

  // 111: the game list.
  AddMenu(111, {Popup("&Game", {Item("&Play", cmd::kNew), Item("&Random", cmd::kRandom), Separator(),
                                Item("&Statistics", cmd::kStatistics), Item("&High Scores...", cmd::kHighScores),
                                Separator(), Item("E&xit\tCtrl+X", cmd::kExit)}),
                Popup("&View", {Item("Large Icons", cmd::kView1), Item("Small Icons", cmd::kView2), Item("List", cmd::kView3),
                                Item("Details", cmd::kView4), Separator(), Item("Reset", cmd::kView5)}),
                Popup("&Options", {Item("&Options...", cmd::kOptions), Item("&Climb Mode", cmd::kClimbMode)}),
                WebMenu(cmd::kViewHighScores),
                Popup("&Help", {Item("&Games\tF1", cmd::kRules), Item("&Help Center\tF2", cmd::kHelpCenter),
                                Item("&Rules", cmd::kFindMatch), Separator(), Item("&About\tF3", cmd::kAbout)})});

  // 112: tile matching.
  AddMenu(112, {GameMenu(),
                Popup("&Move", {Item("&Find Match\tCtrl+H", cmd::kFindMatch), Item("&Undo\tCtrl+U", cmd::kUndo),
                                Item("&Redo\tCtrl+R", cmd::kRedo), Separator(),
                                Item("&Take Snapshot\tCtrl+P", cmd::kSnapshot),
                                Item("&Back to Snapshot\tCtrl+Q", cmd::kBackToSnapshot),
                                Item("&Multiple Undo...\tCtrl+B", cmd::kMultipleUndo), Separator(),
                                Item("&Shuffle", cmd::kShuffle), Item("&Accept\tEnter", cmd::kAccept),
                                Item("Can I Still &Win?", cmd::kCanIStillWin), Item("&Demo", cmd::kDemo),
                                Item("&Pause\tEsc", cmd::kPause)}),
                Popup("&Options", GameOptions({Item("Show &Discards", cmd::kDiscards),
                                               Item("&Winnable", cmd::kWinnable),
                                               Item("S&mart Hint", cmd::kSmartHint)})),
                WebMenu(cmd::kViewGameHighScores), HelpMenu()});

  // 113: tile solitaire.
  AddMenu(113, {GameMenu(),
                Popup("&Move", {Item("&Hint\tCtrl+H", cmd::kFindMatch), Item("&Undo\tCtrl+U", cmd::kUndo),
                                Item("&Redo\tCtrl+R", cmd::kRedo), Separator(),
                                Item("&Take Snapshot\tCtrl+P", cmd::kSnapshot),
                                Item("&Back to Snapshot\tCtrl+Q", cmd::kBackToSnapshot), Separator(),
                                Item("&Deal\tEnter", cmd::kAccept), Item("&AutoMove\tCtrl+M", cmd::kAutoMove, kGrayed),
                                Item("&Pause\tEsc", cmd::kPause)}),
                Popup("&Options", GameOptions({Item("&AutoPlay", cmd::kAutoPlay)})), WebMenu(cmd::kViewGameHighScores),
                HelpMenu()});

  // 114: Four Rivers, Great Wall and Waterfall puzzles; 117 Pelmanism; 118 Stones.
  const MenuItem puzzleMove =
      Popup("&Move", {Item("&Hint\tCtrl+H", cmd::kFindMatch), Item("&Undo\tCtrl+U", cmd::kUndo),
                      Item("&Redo\tCtrl+R", cmd::kRedo), Separator(), Item("&Take Snapshot\tCtrl+P", cmd::kSnapshot),
                      Item("&Back to Snapshot\tCtrl+Q", cmd::kBackToSnapshot), Separator(),
                      Item("&Shuffle", cmd::kShuffle), Item("&Accept\tEnter", cmd::kAccept),
                      Item("&Pause\tEsc", cmd::kPause)});
  // The empty list means these puzzles add no options of their own. puzzleMove is copied into the
  // menu and stays intact for 118 below.
  AddMenu(114, {GameMenu(), puzzleMove, Popup("&Options", GameOptions({})), WebMenu(cmd::kViewGameHighScores),
                HelpMenu()});
  // The Move popup is built separately because it leaves out Hint, Shuffle and Accept.
  AddMenu(117, {GameMenu(),
                Popup("&Move", {Item("&Undo\tCtrl+U", cmd::kUndo), Item("&Redo\tCtrl+R", cmd::kRedo), Separator(),
                                Item("&Take Snapshot\tCtrl+P", cmd::kSnapshot),
                                Item("&Back to Snapshot\tCtrl+Q", cmd::kBackToSnapshot), Separator(),
                                Item("&Pause\tEsc", cmd::kPause)}),
                Popup("&Options", GameOptions({})), WebMenu(cmd::kViewGameHighScores), HelpMenu()});
  // Has the same five popups as 114. An edit to puzzleMove changes both menus, so a difference
  // between them needs a separate Move popup.
  AddMenu(118, {GameMenu(), puzzleMove, Popup("&Options", GameOptions({})), WebMenu(cmd::kViewGameHighScores),
                HelpMenu()});

  // 115: the layout editor.
  AddMenu(115, {Popup("&Game", {Item("&New", cmd::kNew), Item("&Load...\tF5", cmd::kOpen),
                                Item("&Save As...\tF6", cmd::kSave), Item("&Import...", cmd::kSelect), Separator(),
                                Item("E&xit\tCtrl+X", cmd::kExit)}),
                Popup("&Action", {Item("&Undo\tCtrl+U", cmd::kUndo), Item("&Redo\tCtrl+R", cmd::kRedo), Separator(),
                                  Item("&Take Snapshot\tCtrl+P", cmd::kSnapshot),
                                  Item("&Back to Snapshot\tCtrl+Q", cmd::kBackToSnapshot), Separator(),
                                  Item("&Test\tEnter", cmd::kAccept)}),
                Popup("&Options", {Item("&Options...", cmd::kOptions), Item("&Editor...", cmd::kGameOptions),
                                   Separator(),
                                   Popup("&Grid", {Item("&Large", cmd::kView1), Item("&Small", cmd::kView2), Item("&Tiny", cmd::kView3)}),
                                   Popup("Tile Si&ze", TileSizeItems())}),
                Popup("&Help", {Item("&Editor\tF1", cmd::kRules), Item("&About\tCtrl+A", cmd::kAbout)})});

  // 116: the game list's right-click menu; 119: the tray icon menu.
  AddMenu(116, {Popup("", {Item("Play", cmd::kNew), Item("Rules", cmd::kFindMatch), Item("Statistics", cmd::kStatistics),
                           Separator(), Item("Large Icons", cmd::kView1), Item("Small Icons", cmd::kView2), Item("List", cmd::kView3),
                           Item("Details", cmd::kView4), Separator(), Item("Reset", cmd::kView5)})});
  // Like 116, a single popup instead of a bar of several. Play is kTrayPlay here, not the kNew of
  // the game list.
  AddMenu(119, {Popup("", {Item("Play", cmd::kTrayPlay), Separator(), Item("Exit", cmd::kExit)})});
}
