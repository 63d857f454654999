#pragma once
// What a game asks of the program around it: dialogs, file choosers, sounds
// and messages. Every game type holds one set; the program's own answers
// them with its dialogs, tests answer them themselves.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class clBoardView;
class clMoveList;
class clStatistics;
struct clTile;

// How the "No Moves" dialog was left. kDone: the dialog ran the chosen
// operation on the game itself; the others ask the game to run it.
enum class clNoMovesChoice { kResign, kDone, kUndo, kRestart, kShuffle };

// How a results dialog was left: a game command to run next, and whether
// the player left for the game list.
struct clResultChoice {
  int command = 0;          // 0, or cmd::kNew, kNext, kPrevious, kRestart
  bool play = false;        // "Play": deal `number`
  int32_t number = 0;
  bool exit = false;
};

// What a results or statistics dialog shows.
struct clResultView {
  std::string caption;  // the result word; empty for the statistics dialog
  std::string name;     // the game type or layout name
  std::string key;      // the file key of its statistics
  bool layout = false;  // a tile matching layout (its hash and kind apply)
  uint32_t hash = 0;    // FileHash of the layout file
  bool customLayout = false;
  int page = 0;  // statistics set shown first
  clStatistics* statistics = nullptr;
  int32_t kind = 0;  // the result kind (results dialogs)
  bool climb = false;
  int32_t gameNumber = 0;
  clBoardView* celebration = nullptr;  // where a victory scatters tiles
  // Clearing the climb page restarts a climb that is running.
  std::function<void()> restartClimb;
};

// The ways out the "No Moves" dialog offers.
struct clNoMovesOffer {
  bool climb = false;
  bool shuffle = true;    // Shuffle may be chosen
  bool positional = true; // Undo and Restart may be chosen
};

struct clGameServices {
  std::function<void(int sound)> play;
  std::function<bool(const std::string& message, const std::string& caption)> askYesNo;
  // A plain message with the product name as caption.
  std::function<void(const std::string& message)> tell;
  // A message box with a caption of its own and the warning icon (a refused
  // move that needs more than the status bar); falls back to tell.
  std::function<void(const std::string& message, const std::string& caption)> warn;
  std::function<bool(int32_t& number)> selectGame;
  std::function<clNoMovesChoice(const clNoMovesOffer& offer)> noMoves;
  // The position of the history to undo back to.
  std::function<bool(const clMoveList& history, const clTile* tiles, int count, std::size_t& position)> multipleUndo;
  std::function<clResultChoice(const clResultView& view)> showResult;
  std::function<void(const clResultView& view)> showStatistics;
  // A file to open or to save to; empty when cancelled.
  std::function<std::string(bool save)> chooseFile;
  std::function<void()> gameOptions;
};

class clAudio;
// The program's own dialogs and sounds (src/dialogs).
clGameServices DefaultGameServices();
// The program's sound effects, which the default services play (none: silent).
void SetGameAudio(clAudio* audio);
// The options sheet a game's Game Options opens.
void SetGameOptionsHandler(std::function<void()> handler);
