#pragma once
// The matching game inside the real main window and interface, offscreen:
// the program's start-up steps without splash and crash handler, a player of
// its own, and the game started through the game list as the program does.
// Dialogs and sounds are answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/interface.h"
#include "kestlib/ui/ui_test_support.h"
#include "game/menus.h"
#include "graphics/display.h"
#include "kestlib/file.h"
#include "kestlib/ui/menu.h"
#include "kestlib/ui/window.h"
#include "matching/deal.h"
#include "matching/layoutfile.h"
#include "matching/layoutindex.h"
#include "matching/ui/match.h"
#include "matching/placelist.h"
#include "playerdata/result.h"
#include "playerdata/settings.h"
#include "shell/app.h"
#include "gamelist/gamelist.h"
#include "match_program.h"
#include "test_support.h"

namespace matchtest {

using ui_testing::WhenModal;

inline std::string OutPath(const std::string& name) { return testing_support::ScreenshotPath(name); }

inline void Screenshot(QWidget* w, const std::string& name) { w->grab().save(QString::fromStdString(OutPath(name))); }

// What the answering services saw.
struct Record {
  std::vector<int> sounds;
  std::vector<std::string> questions;
  std::vector<std::string> tells;
  int noMoves = 0;
  std::vector<clResultView> results;
  std::vector<clNoMovesChoice> noMovesAnswers;  // taken in order; then kResign
  clResultChoice resultAnswer;
  bool yes = true;
  int32_t selectNumber = 0;
  std::string file;
};

inline clMatchServices Answering(Record& r) {
  clMatchServices s;
  s.play = [&r](int sound) { r.sounds.push_back(sound); };
  s.askYesNo = [&r](const std::string& message, const std::string&) {
    r.questions.push_back(message);
    return r.yes;
  };
  s.tell = [&r](const std::string& message) { r.tells.push_back(message); };
  s.selectGame = [&r](int32_t& n) {
    n = r.selectNumber;
    return n > 0;
  };
  s.noMoves = [&r](const clNoMovesOffer&) {
    const int i = r.noMoves++;
    return i < static_cast<int>(r.noMovesAnswers.size()) ? r.noMovesAnswers[static_cast<std::size_t>(i)]
                                                         : clNoMovesChoice::kResign;
  };
  s.showResult = [&r](const clResultView& v) {
    r.results.push_back(v);
    return r.resultAnswer;
  };
  s.showStatistics = [](const clResultView&) {};
  s.chooseFile = [&r](bool) { return r.file; };
  return s;
}

// A layout of the given places added to the layout index under `name`.
inline void AddLayout(const std::string& name, const std::vector<clPlacePosition>& places) {
  const std::filesystem::path dir = testing_support::ScratchFolder("match-layouts-" + name);
  const std::string path = (dir / (name + ".layout")).string();
  ASSERT_TRUE(layoutfile::Write(path, placelist::MakeLayout(places, name, 0)));
  LayoutIndex().Add(name, path, layoutfile::kKindPlayer);
}

class Program : public ::testing::Test {
 public:
  static void SetUpTestSuite() { ASSERT_TRUE(StartProgram("Tester")); }

 protected:
  void SetUp() override {
    clSettings& s = Settings();
    s.prompt = true;
    s.autoSave = false;
    s.climbMode = false;
    s.guaranteed = true;
    s.highlighting = false;
    s.sounds = false;
  }
  void TearDown() override { Interface().InitGameList(); }

  // Starts a layout through the game list, as a command line would.
  clMatch* Start(const std::string& layout, bool answerDialogs = true) {
    clMatch* game = StartLayout(layout);
    if (game && answerDialogs) game->Services() = Answering(record);
    return game;
  }


 public:
  // A left click on the face of a tile.
  static void Click(clMatch& game, int id) {
    int x = 0, y = 0;
    ASSERT_TRUE(game.TilePoint(id, x, y)) << "tile " << id << " is not in play";
    game.LeftButtonDown(x, y);
  }

  static std::vector<int> Faces(clMatch& game) {
    std::vector<int> faces;
    for (int i = 0; i < game.Board().Count(); ++i) {
      const clTile& t = game.Board().Place(i);
      faces.push_back(t.inPlay ? t.face : -1);
    }
    return faces;
  }

  // Takes `count` pairs the board offers (the first of every hint list).
  static void TakePairs(clMatch& game, int count) {
    for (int i = 0; i < count; ++i) {
      const std::vector<clTilePair> pairs = game.Board().AllMatches();
      ASSERT_FALSE(pairs.empty());
      Click(game, pairs.front().a);
      Click(game, pairs.front().b);
    }
  }

  // The placement order of the game's guaranteed deal, recomputed on a
  // board of its own.
  static std::vector<int32_t> PlacementOrder(const std::string& layout, int32_t number) {
    clLayout board;
    board.Initialize();
    EXPECT_TRUE(board.LoadByName(layout));
    clRandom random;
    random.Seed(number);
    clDeal deal(board, random);
    deal.DealGuaranteed(true);
    return deal.PlacementOrder();
  }


 protected:
  Record record;
};

}  // namespace matchtest
