// Pictures of the matching game for looking at: the board at two window
// sizes, the "No Moves" dialog, the results dialogs with the celebration on
// the board, the statistics dialog, the discards window and the tile legend
// for every layout kind the installed tile sets offer. They land in
// TSLN_TEST_OUT/screenshots; the checks make sure each picture shows
// something.
#include <QAbstractButton>
#include <QTest>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QPushButton>

#include "dialogs/finisheddialog.h"
#include "game/timer.h"
#include "graphics/display.h"
#include "match_fixture.h"
#include "matching/ui/discards.h"
#include "matching/ui/legend.h"
#include "playerdata/statistics.h"

namespace matchtest {
namespace {

using Screens = Program;

void Press(QWidget* dialog, const QString& text) {
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
    if (b->text() == text && b->isVisible()) {
      b->click();
      return;
    }
  }
  ADD_FAILURE() << "no button " << text.toStdString();
}

// Not a single colour: something was drawn.
bool ShowsSomething(const QImage& image) {
  if (image.isNull()) return false;
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7)
      if (image.pixel(x, y) != first) return true;
  return false;
}

void Wait(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QWidget* MainWidget() { return Interface().MainWindow().Handle(); }

void ShootMain(const std::string& name) {
  Pump();
  const QImage picture = MainWidget()->grab().toImage();
  EXPECT_TRUE(ShowsSomething(picture)) << name;
  picture.save(QString::fromStdString(OutPath(name)));
}

TEST_F(Screens, BoardAtTwoWindowSizes) {
  clMatch* game = Start("Standard");
  ASSERT_NE(game, nullptr);
  Settings().gameNumber = 31;
  game->RestartGame();
  TakePairs(*game, 6);
  game->FindMatch();
  for (auto [w, h] : {std::pair{800, 600}, {1280, 900}}) {
    Interface().MainWindow().SetSize(w, h);
    Pump();
    ShootMain("match-board-" + std::to_string(w) + "x" + std::to_string(h));
  }
  // Paused: every tile blank.
  game->Pause();
  ShootMain("match-board-paused");
  game->Pause();
  Interface().MainWindow().SetSize(900, 700);
}

TEST_F(Screens, NoMovesDialogThenTheResultsOfTheResignation) {
  AddLayout("Test Row", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 2, 0}, {2, 2, 0}});
  clMatch* game = Start("Test Row", false);
  ASSERT_NE(game, nullptr);
  clMatchServices& services = game->Services();
  services.play = nullptr;
  int a = -1, b = -1;
  for (int i = 0; i < 6; ++i) {
    clTile& t = game->Board().Place(i);
    t.face = i;
    if (t.y > 1 && a < 0) {
      a = i;
    } else if (t.y > 1) {
      b = i;
    }
  }
  game->Board().Place(a).face = game->Board().Place(b).face = 20;
  bool stuckShown = false, resultShown = false;
  WhenModal([&](QWidget* stuck) {
    stuckShown = true;
    Screenshot(stuck, "match-no-moves");
    WhenModal([&](QWidget* results) {
      resultShown = true;
      EXPECT_EQ(results->windowTitle(), "Resignation");
      Screenshot(results, "match-results-resignation");
      Press(results, "Next");
    });
    Press(stuck, "Resign");
  });
  Click(*game, a);
  Click(*game, b);
  EXPECT_TRUE(stuckShown);
  EXPECT_TRUE(resultShown);
  EXPECT_EQ(game->LastResult().kind, kResultIncomplete);
}

TEST_F(Screens, VictoryDialogScattersTilesOverTheBoard) {
  clMatch* game = Start("Standard", false);
  game->Services().play = nullptr;
  game->Services().askYesNo = [](const std::string&, const std::string&) { return true; };
  Settings().gameNumber = 8;
  game->RestartGame();
  const std::vector<int32_t> order = PlacementOrder("Standard", 8);
  // Everything but the last pair, then the last pair with the dialog up.
  for (std::size_t k = order.size(); k >= 4; k -= 2) {
    Click(*game, order[k - 2]);
    Click(*game, order[k - 1]);
  }
  bool shown = false;
  WhenModal([&](QWidget* dialog) {
    shown = true;
    Wait(1200);
    EXPECT_EQ(dialog->windowTitle(), "Victory");
    Screenshot(dialog, "match-results-victory");
    ShootMain("match-victory-celebration");
    Press(dialog, "Next");
  });
  Click(*game, order[0]);
  Click(*game, order[1]);
  EXPECT_TRUE(shown);
  EXPECT_EQ(game->Statistics().Set(kSetGuaranteed).last.kind, kResultWin);
}

// The clock stands still while the dialog is open, and runs on after it.
TEST_F(Screens, StatisticsDialog) {
  clMatch* game = Start("Standard", false);
  ASSERT_TRUE(game->Timer().Running());
  bool shown = false, clockRan = true;
  WhenModal([&](QWidget* dialog) {
    shown = true;
    clockRan = game->Timer().Running();
    Pump();
    Screenshot(dialog, "match-statistics");
    Press(dialog, "OK");
  });
  game->ShowStatistics();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(clockRan);
  EXPECT_TRUE(game->Timer().Running());
}

// Every status field shows its whole text, the widest game number too.
TEST_F(Screens, StatusFieldsShowTheirWholeTexts) {
  Start("Standard");
  Interface().SetFirstStatusText("Game #1844069734*");
  Pump();
  QStatusBar* bar = Interface().MainWindow().Handle()->findChild<QStatusBar*>();
  ASSERT_NE(bar, nullptr);
  int shown = 0;
  for (QLabel* part : bar->findChildren<QLabel*>()) {
    if (part->text().isEmpty()) continue;
    ++shown;
    EXPECT_LE(part->fontMetrics().horizontalAdvance(part->text()), part->contentsRect().width())
        << part->text().toStdString();
  }
  EXPECT_GE(shown, 3);
  ShootMain("match-status-fields");
}

TEST_F(Screens, DiscardsWindow) {
  clMatch* game = Start("Standard");
  game->ShowDiscards();
  ASSERT_TRUE(game->DiscardsOpen());
  TakePairs(*game, 10);
  Pump();
  QWidget* window = game->Discards()->Sheet().Window().Handle();
  ASSERT_NE(window, nullptr);
  const QImage played = window->grab().toImage();
  EXPECT_TRUE(ShowsSomething(played));
  played.save(QString::fromStdString(OutPath("match-discards")));
  // Piles of every height, counts above four and a second flower.
  std::array<int32_t, 42> counts{};
  for (int f = 0; f < 34; ++f) counts[static_cast<std::size_t>(f)] = f % 6;
  counts[4] = 8;
  counts[34] = 2;
  counts[35] = 1;
  counts[40] = 1;
  game->Discards()->Update(counts);
  Pump();
  window->grab().save(QString::fromStdString(OutPath("match-discards-counts")));
  game->ShowDiscards();
  EXPECT_FALSE(game->DiscardsOpen());
}

TEST_F(Screens, TileLegendForEachKindOfTileSet) {
  Start("Standard");
  clInterface& ui = Interface();
  const std::vector<clTileSetInfo>& sets = ui.TileSets();
  bool kinds[4] = {};
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const int kind = tilesheet::KindOf(&sets[i]);
    if (kinds[kind]) continue;
    kinds[kind] = true;
    ui.SelectTileSet(static_cast<int>(i));
    if (!OpenLegendWindow()) {
      ASSERT_TRUE(ToggleLegend());
    }
    Pump();
    clLegend* legend = OpenLegendWindow();
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->Kind(), kind);
    QWidget* window = legend->Sheet().Window().Handle();
    EXPECT_EQ(window->windowTitle().toStdString(), legend->Title());
    const QImage picture = window->grab().toImage();
    EXPECT_TRUE(ShowsSomething(picture));
    picture.save(QString::fromStdString(OutPath("match-legend-kind" + std::to_string(kind))));
  }
  // F9 in the legend closes it.
  ASSERT_NE(OpenLegendWindow(), nullptr);
  OpenLegendWindow()->Sheet().Window().Send(msg::kKeyDown, Qt::Key_F9, 0);
  Pump();
  EXPECT_EQ(OpenLegendWindow(), nullptr);
  // Escape pressed in the legend closes it; the game's Escape (Pause) stays
  // with the game window.
  ASSERT_TRUE(ToggleLegend());
  Pump();
  ASSERT_NE(OpenLegendWindow(), nullptr);
  QWidget* legend = OpenLegendWindow()->Sheet().Window().Handle();
  legend->activateWindow();
  QApplication::setActiveWindow(legend);
  QTest::keyClick(legend, Qt::Key_Escape);
  Pump();
  EXPECT_EQ(OpenLegendWindow(), nullptr);
  EXPECT_FALSE(ui.Current()->IsPaused());
  // Back to the set the player had.
  for (std::size_t i = 0; i < sets.size(); ++i)
    if (sets[i].path == "tsln.tiles") ui.SelectTileSet(static_cast<int>(i));
}

// A "[custom]" picture set: its legend lays the seven honours in one row
// under the three suits, on a sheet seven tiles high, titled with the
// picture's name.
TEST_F(Screens, TheLegendOfACustomPictureSet) {
  Start("Standard");
  clInterface& ui = Interface();
  const std::vector<clTileSetInfo>& sets = ui.TileSets();
  int custom = -1;
  for (std::size_t i = 0; i < sets.size(); ++i)
    if (sets[i].custom) custom = static_cast<int>(i);
  ASSERT_GE(custom, 0);
  ui.SelectTileSet(custom);
  if (!OpenLegendWindow()) {
    ASSERT_TRUE(ToggleLegend());
  }
  Pump();
  clLegend* legend = OpenLegendWindow();
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(legend->Kind(), tilesheet::kCustom);
  EXPECT_NE(legend->Title().find("[custom]"), std::string::npos) << legend->Title();
  const int w = GameDisplay().TileWidth(), h = GameDisplay().TileHeight();
  EXPECT_EQ(legend->Sheet().Height(), tilesheet::LegendHeight(tilesheet::kCustom, h));
  const clImage& sheet = legend->Surface();
  const int row = tilesheet::LegendPlace(tilesheet::kCustom, 27, w, h).y;
  for (int f = 27; f < 34; ++f) {
    const tilesheet::clPlace p = tilesheet::LegendPlace(tilesheet::kCustom, f, w, h);
    EXPECT_EQ(p.y, row) << f;
    EXPECT_NE(sheet.Pixel(p.x + w / 2, p.y + h / 2) & 0xFFFFFF, tilesheet::kBackground & 0xFFFFFF) << f;
  }
  QWidget* window = legend->Sheet().Window().Handle();
  window->grab().save(QString::fromStdString(OutPath("match-legend-custom")));
  ToggleLegend();
  for (std::size_t i = 0; i < sets.size(); ++i)
    if (sets[i].path == "tsln.tiles") ui.SelectTileSet(static_cast<int>(i));
}

}  // namespace
}  // namespace matchtest
