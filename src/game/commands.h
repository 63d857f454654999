/*
 * Gives each command and private message a fixed number that the parts of the program share. The
 * commands from 40001 on are grouped in blocks with unused numbers between them, while the tile
 * set choices and the player box have lower numbers of their own. The private messages at the end
 * are window messages, not commands, and form a separate set.
 */
#pragma once
// Command identifiers of menus, tool bars and accelerators, and the private
// messages of the main window.
#include <cstdint>

namespace cmd {
constexpr int kExit = 40001;
constexpr int kRandom = 40002;
constexpr int kNew = 40003;
constexpr int kSelect = 40004;
constexpr int kNext = 40005;
constexpr int kPrevious = 40006;
constexpr int kRestart = 40007;
constexpr int kOpen = 40008;
constexpr int kSave = 40009;
constexpr int kFavorites = 40010;
constexpr int kShortcut = 40011;
constexpr int kDemo = 40012;
constexpr int kSmartHint = 40013;
constexpr int kFindMatch = 40020;
constexpr int kUndo = 40021;
constexpr int kRedo = 40022;
constexpr int kSnapshot = 40023;
constexpr int kBackToSnapshot = 40024;
constexpr int kMultipleUndo = 40025;
constexpr int kAccept = 40026;
constexpr int kShuffle = 40027;
constexpr int kPause = 40028;
constexpr int kAutoMove = 40029;
constexpr int kOptions = 40030;
constexpr int kGameOptions = 40031;
constexpr int kStatistics = 40032;
constexpr int kHighScores = 40033;
constexpr int kClimbMode = 40034;
constexpr int kDiscards = 40035;
constexpr int kGameSaving = 40036;
constexpr int kWinnable = 40037;
constexpr int kAutoPlay = 40038;
constexpr int kCanIStillWin = 40039;
// These five ids are shared between screens, so what one of them does depends on the screen that
// receives it.
constexpr int kView1 = 40040;  // Large Icons; the editor's Large grid
constexpr int kView2 = 40041;  // Small Icons; Small grid
constexpr int kView3 = 40042;  // List; Tiny grid
constexpr int kView4 = 40043;  // Details
constexpr int kView5 = 40044;  // Reset
// The six sizes run without a gap from 40050 to 40055, so the two ends can serve as a range test;
// a new size has to keep the run unbroken.
constexpr int kTileSizeFirst = 40050;  // Automatic
constexpr int kTileSizeHuge = 40051;
constexpr int kTileSizeLarge = 40052;
constexpr int kTileSizeNormal = 40053;
constexpr int kTileSizeSmall = 40054;
constexpr int kTileSizeLast = 40055;   // Tiny
constexpr int kWebIndex = 40060;
constexpr int kWebLatest = 40061;
constexpr int kWebTileSets = 40062;
constexpr int kWebLayouts = 40063;
constexpr int kViewHighScores = 40064;
constexpr int kViewGameHighScores = 40065;
constexpr int kWebNewsletter = 40066;
constexpr int kWebCustomer = 40067;
constexpr int kWebForum = 40068;
constexpr int kWebGames = 40069;
constexpr int kWebBrightrush = 40070;
constexpr int kWebQuarrystone = 40071;
constexpr int kAbout = 40080;
constexpr int kHelpCenter = 40081;
constexpr int kRules = 40082;
constexpr int kLegend = 40083;
constexpr int kMinimize = 40090;
constexpr int kTrayPlay = 40091;
constexpr int kToolHelp = 40100;
// Sits directly below the tile set range, so a range test must start at kTileSetFirst to leave it
// out. The range from 9001 to 9998 has room for 998 tile sets.
constexpr int kTileSetDownload = 9000;
constexpr int kTileSetFirst = 9001;
constexpr int kTileSetLast = 9998;
constexpr int kPlayerCombo = 1000;
}  // namespace cmd

// Private messages of the main window.
constexpr int MSG_SWITCH_GAME = 32769;
// One message stands for one frame of a moving tile.
constexpr int MSG_ANIMATION_TICK = 32770;
constexpr int MSG_TRAY_ICON = 32771;
