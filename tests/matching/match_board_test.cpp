// The board in the main window: scrolling a layout larger than the window,
// the tile size Automatic picks, mouse hits in logical window pixels while
// the board is drawn in device pixels, the hint mark, and the game number
// after a replayed deal. The same tests run at the display scale the
// environment sets (QT_SCALE_FACTOR), so they hold at 1x and at 2x; the
// pictures land in TSLN_TEST_OUT/screenshots with the scale in their names.
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "dialogs/bulkundo.h"
#include "game/commands.h"
#include "kestlib/ui/bridge.h"
#include "kestlib/ui/dialog.h"
#include "kestlib/ui/statusbar.h"
#include "match_fixture.h"

namespace matchtest {
namespace {

using Board = Program;

constexpr int kNoScroll = 2147483647;

clWindow& Main() { return Interface().MainWindow(); }
QWidget* MainWidget() { return Main().Handle(); }

std::string ScaleName() {
  const double s = Interface().DeviceScale();
  return s == 1.0 ? "1x" : std::to_string(static_cast<int>(std::lround(s))) + "x";
}

void Shoot(const std::string& name) {
  Pump();
  MainWidget()->grab().save(QString::fromStdString(OutPath(name + "-" + ScaleName())));
}

// Gives the game area exactly w x h logical pixels, as a first start does
// for 640 x 480.
void SetGameArea(int w, int h) {
  Main().SetSize(w, h);
  Pump();
  const QRect area = Interface().GetGameArea();
  const QSize outer = Main().WindowSize();
  Main().SetSize(outer.width() + w - area.width(), outer.height() + h - area.height());
  Pump();
}

QScrollBar* Bar(Qt::Orientation orientation) {
  for (QScrollBar* b : MainWidget()->findChildren<QScrollBar*>()) {
    if (b->orientation() == orientation && b->parentWidget() == MainWidget()) return b;
  }
  return nullptr;
}

int Range(int bar) {
  int minimum = 0, maximum = 0;
  Main().GetScrollRange(bar, &minimum, &maximum);
  return maximum;
}

// The window point (logical client pixels) over the middle of a tile's
// face, from the board's own coordinates.
QPoint ClientPointOf(clMatch& game, int id) {
  int x = 0, y = 0;
  EXPECT_TRUE(game.TilePoint(id, x, y));
  const clDisplay& display = GameDisplay();
  const QRect area = Interface().GetGameArea();
  int sx = 0, sy = 0;
  if (display.VirtualScreenActive()) {
    sx = Main().ScrollPosition(scroll::kHorizontal);
    sy = Main().ScrollPosition(scroll::kVertical);
  }
  return {display.ToLogicalFloor(x) - sx + area.left(), display.ToLogicalFloor(y) - sy + area.top()};
}

void Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* client = kest::ui::ClientOf(MainWidget());
  const QPointF at(client->width() / 2.0, client->height() / 2.0);
  QWheelEvent event(at, client->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(client, &event);
  Pump();
}

class BoardTest : public Board {
 protected:
  void SetUp() override {
    Board::SetUp();
    SetTileSize(cmd::kTileSizeFirst);  // Automatic
  }
  void TearDown() override {
    SetTileSize(cmd::kTileSizeFirst);
    Board::TearDown();
    Main().SetSize(900, 700);
    Pump();
  }
  static void SetTileSize(int command) {
    Interface().SelectTileSize(command);
    Pump();
  }
};

// ---- scrolling

TEST_F(BoardTest, ALayoutLargerThanTheWindowScrollsByBarWheelAndMessage) {
  clMatch* game = Start("Metropolis");
  ASSERT_NE(game, nullptr);
  SetGameArea(640, 480);
  SetTileSize(40051);  // Huge: the board is far larger than the window
  const clDisplay& display = GameDisplay();
  ASSERT_TRUE(display.VirtualScreenActive());
  QScrollBar* horizontal = Bar(Qt::Horizontal);
  QScrollBar* vertical = Bar(Qt::Vertical);
  ASSERT_NE(horizontal, nullptr);
  ASSERT_NE(vertical, nullptr);
  EXPECT_TRUE(horizontal->isVisible());
  EXPECT_TRUE(vertical->isVisible());
  // The ranges cover the area beyond the game area, in window pixels.
  const QRect area = Interface().GetGameArea();
  const int hmax = display.ToLogicalCeil(display.AreaWidth()) - area.width();
  const int vmax = display.ToLogicalCeil(display.AreaHeight()) - area.height();
  ASSERT_GT(hmax, 0);
  ASSERT_GT(vmax, 0);
  EXPECT_EQ(Range(scroll::kHorizontal), hmax);
  EXPECT_EQ(Range(scroll::kVertical), vmax);
  Shoot("board-metropolis-huge-top-left");

  // The bars themselves: arrows, trough, dragging the thumb.
  const struct {
    QScrollBar* bar;
    int bar_id;
    QAbstractSlider::SliderAction action;
    int from, expected;
  } cases[] = {
      {horizontal, scroll::kHorizontal, QAbstractSlider::SliderSingleStepAdd, 0, 3},
      {horizontal, scroll::kHorizontal, QAbstractSlider::SliderSingleStepSub, 3, 0},
      {horizontal, scroll::kHorizontal, QAbstractSlider::SliderSingleStepSub, 0, 0},
      {horizontal, scroll::kHorizontal, QAbstractSlider::SliderPageStepAdd, 5, hmax},
      {horizontal, scroll::kHorizontal, QAbstractSlider::SliderPageStepSub, 9, 0},
      {vertical, scroll::kVertical, QAbstractSlider::SliderSingleStepAdd, 0, 4},
      {vertical, scroll::kVertical, QAbstractSlider::SliderSingleStepAdd, vmax, vmax},
      {vertical, scroll::kVertical, QAbstractSlider::SliderPageStepAdd, 0, vmax},
      {vertical, scroll::kVertical, QAbstractSlider::SliderToMinimum, 7, 0},
  };
  for (const auto& c : cases) {
    Main().SetScrollPosition(c.bar_id, c.from);
    c.bar->triggerAction(c.action);
    Pump();
    EXPECT_EQ(Main().ScrollPosition(c.bar_id), c.expected) << "action " << c.action << " from " << c.from;
    EXPECT_EQ(c.bar->value(), c.expected);
  }
  // Dragging the thumb moves the board with it.
  horizontal->setSliderDown(true);
  horizontal->setSliderPosition(hmax / 2);
  Pump();
  EXPECT_EQ(Main().ScrollPosition(scroll::kHorizontal), hmax / 2);
  horizontal->setSliderDown(false);
  Pump();
  EXPECT_EQ(Main().ScrollPosition(scroll::kHorizontal), hmax / 2);

  // The wheel: down and up; with Shift sideways.
  Main().SetScrollPosition(scroll::kVertical, 0);
  Wheel(-120);
  const int down = Main().ScrollPosition(scroll::kVertical);
  EXPECT_GT(down, 0);
  Wheel(120);
  EXPECT_EQ(Main().ScrollPosition(scroll::kVertical), 0);
  Wheel(-120, Qt::ShiftModifier);
  EXPECT_GT(Main().ScrollPosition(scroll::kHorizontal), hmax / 2);

  // Scrolled to the far corner, a click on the last tile there takes it.
  Main().SetScrollPosition(scroll::kHorizontal, hmax);
  Main().SetScrollPosition(scroll::kVertical, vmax);
  Pump();
  Shoot("board-metropolis-huge-bottom-right");
  int corner = -1;
  double best = -1;
  for (int i = 0; i < game->Board().Count(); ++i) {
    const clTile& t = game->Board().Place(i);
    if (t.inPlay && game->Board().IsFree(i) && t.x + t.y > best) {
      best = t.x + t.y;
      corner = i;
    }
  }
  ASSERT_GE(corner, 0);
  const QPoint p = ClientPointOf(*game, corner);
  ASSERT_TRUE(area.contains(p)) << p.x() << "," << p.y();
  Interface().OnLeftButtonDown(p.x(), p.y());
  Interface().OnLeftButtonUp(p.x(), p.y());
  EXPECT_EQ(game->First(), corner);

  // Back to the game list: no bars, and nothing scrolls.
  Interface().InitGameList();
  Pump();
  EXPECT_FALSE(horizontal->isVisible());
  EXPECT_FALSE(vertical->isVisible());
  EXPECT_EQ(Range(scroll::kHorizontal), kNoScroll);
  EXPECT_EQ(Range(scroll::kVertical), kNoScroll);
  for (int code : {scroll::kLineRight, scroll::kPageRight, scroll::kRight}) {
    Interface().OnHScroll(code, 40);
    Interface().OnVScroll(code, 40);
    EXPECT_EQ(Main().ScrollPosition(scroll::kHorizontal), 0) << code;
    EXPECT_EQ(Main().ScrollPosition(scroll::kVertical), 0) << code;
  }
  Shoot("gamelist-after-metropolis");
}

TEST_F(BoardTest, AutomaticFitsTheBoardInTheDefaultWindowWhenASizeCan) {
  SetGameArea(640, 480);
  const clDisplay& display = GameDisplay();
  for (const char* layout : {"Standard", "Metropolis"}) {
    clMatch* game = Start(layout);
    ASSERT_NE(game, nullptr) << layout;
    Pump();
    const clTileSetInfo* info = display.SetInUse();
    ASSERT_NE(info, nullptr);
    const auto needed = [&](int32_t w, int32_t h, int32_t dx, int32_t dy) {
      return std::pair{dx * display.BoardLevels() + w * display.BoardColumns(),
                       dy * display.BoardLevels() + h * display.BoardRows()};
    };
    bool someFits = false;
    for (const clTileSize& size : info->sizes) {
      const auto [w, h] = needed(size.width, size.height, size.depthX, size.depthY);
      someFits = someFits || (w <= display.ToSurface(640) && h <= display.ToSurface(480));
    }
    const auto [w, h] = needed(display.TileWidth(), display.TileHeight(), display.DepthX(), display.DepthY());
    if (someFits) {
      // The board shows whole, with no scroll bar.
      EXPECT_LE(w, display.AreaWidth()) << layout;
      EXPECT_LE(h, display.AreaHeight()) << layout;
      EXPECT_FALSE(display.VirtualScreenActive()) << layout;
      EXPECT_FALSE(Bar(Qt::Horizontal)->isVisible()) << layout;
    } else {
      // Too large at every size: the smallest, and the bars reach all of it.
      EXPECT_TRUE(display.VirtualScreenActive()) << layout;
      EXPECT_TRUE(Bar(Qt::Horizontal)->isVisible() || Bar(Qt::Vertical)->isVisible()) << layout;
      EXPECT_GE(display.AreaWidth(), w) << layout;
      EXPECT_GE(display.AreaHeight(), h) << layout;
    }
    Shoot(std::string("board-") + layout + "-automatic-640x480");
    Interface().InitGameList();
  }
}

// ---- HiDPI: clicks in window pixels hit the tiles drawn in device pixels

TEST_F(BoardTest, ClicksHitTheTileUnderThePointerAtAnyScale) {
  clMatch* game = Start("Standard");
  ASSERT_NE(game, nullptr);
  Main().SetSize(1000, 760);
  Pump();
  const clDisplay& display = GameDisplay();
  EXPECT_EQ(display.Scale(), Interface().DeviceScale());
  // Tiles are chosen for device pixels: at 2x they are twice as many pixels
  // as at 1x for the same window.
  EXPECT_GE(display.TileWidth(), display.ToSurface(45)) << "tile " << display.TileWidth();
  const std::vector<clTilePair> pairs = game->Board().AllMatches();
  ASSERT_FALSE(pairs.empty());
  for (int id : {pairs[0].a, pairs[0].b}) {
    const QPoint p = ClientPointOf(*game, id);
    Interface().OnLeftButtonDown(p.x(), p.y());
    Interface().OnLeftButtonUp(p.x(), p.y());
  }
  EXPECT_FALSE(game->Board().Place(pairs[0].a).inPlay);
  EXPECT_FALSE(game->Board().Place(pairs[0].b).inPlay);
}

// ---- the hint mark and the selection

TEST_F(BoardTest, HintsAreMarkedApartFromTheSelection) {
  clMatch* game = Start("Standard");
  ASSERT_NE(game, nullptr);
  Main().SetSize(1000, 760);
  Pump();
  auto marks = [&](int id) {
    const clTile& t = game->Board().Place(id);
    return std::pair{t.selected, t.hinted};
  };
  // Among all pairs: both tiles carry the hint mark, neither is selected.
  game->FindMatch();
  const int a = game->First(), b = game->Second();
  ASSERT_GE(b, 0);
  EXPECT_EQ(marks(a), std::pair(false, true));
  EXPECT_EQ(marks(b), std::pair(false, true));
  Shoot("board-hint-pair");
  // The next hint leaves the first pair unmarked.
  game->FindMatch();
  if (game->First() != a && game->First() != b && game->Second() != a && game->Second() != b) {
    EXPECT_EQ(marks(a), std::pair(false, false));
    EXPECT_EQ(marks(b), std::pair(false, false));
  }
  // For a tile the player chose: it stays selected, its partner is hinted.
  game->LeftButtonDown(-50, -50);
  const std::vector<clTilePair> pairs = game->Board().AllMatches();
  const int chosen = pairs[0].a;
  const QPoint p = ClientPointOf(*game, chosen);
  Interface().OnLeftButtonDown(p.x(), p.y());
  Interface().OnLeftButtonUp(p.x(), p.y());
  ASSERT_EQ(game->First(), chosen);
  game->FindMatch();
  EXPECT_EQ(game->First(), chosen);
  EXPECT_EQ(marks(chosen), std::pair(true, false));
  const int partner = game->Second();
  EXPECT_EQ(marks(partner), std::pair(false, true));
  Shoot("board-selected-and-hint");
  {
    // A close look at the tiles, in device pixels.
    const QPixmap all = MainWidget()->grab();
    const double scale = all.devicePixelRatio();
    const QPoint c = ClientPointOf(*game, partner);
    const QRect around(static_cast<int>((c.x() - 160) * scale), static_cast<int>((c.y() - 110) * scale),
                       static_cast<int>(320 * scale), static_cast<int>(220 * scale));
    all.copy(around).save(QString::fromStdString(OutPath("board-closeup-" + ScaleName())));
  }
  // Taking the pair leaves no mark behind; undo brings them back unmarked.
  game->Accept();
  game->Undo();
  EXPECT_EQ(marks(chosen), std::pair(false, false));
  EXPECT_EQ(marks(partner), std::pair(false, false));
}

// ---- the side window drawn with the board's tiles

TEST_F(BoardTest, TheDiscardsWindowShowsTheBoardsTilesAtTheWindowsSize) {
  clMatch* game = Start("Standard");
  ASSERT_NE(game, nullptr);
  Main().SetSize(1000, 760);
  Pump();
  TakePairs(*game, 4);
  game->ShowDiscards();
  Pump();
  QWidget* window = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->windowTitle() == "Discarded Tiles") window = w;
  }
  ASSERT_NE(window, nullptr);
  // Ten tiles across, in window pixels: the device pixels of the tiles
  // divided by the scale.
  const clDisplay& display = GameDisplay();
  const int expected = display.ToLogicalCeil(10 * display.TileWidth());
  EXPECT_EQ(kest::ui::ClientOf(window)->width(), expected);
  window->grab().save(QString::fromStdString(OutPath("discards-" + ScaleName())));
  game->ShowDiscards();
}

// The Multiple Undo strip shows the board's tiles one surface pixel to a
// device pixel: six tiles across in window pixels.
TEST_F(BoardTest, TheMultipleUndoStripShowsTheBoardsTilesAtTheWindowsSize) {
  clMatch* game = Start("Standard");
  ASSERT_NE(game, nullptr);
  TakePairs(*game, 3);
  clBulkUndo undo;
  ASSERT_TRUE(undo.FillFromHistory(game->History(), &game->Board().Place(0), game->Board().Count()));
  const clDisplay& display = GameDisplay();
  bool seen = false;
  QTimer::singleShot(50, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    seen = true;
    QWidget* strip = FindControl(dialog, clBulkUndo::kStrip);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->width(), display.ToLogicalCeil(undo.Strip().Width()));
    EXPECT_LT(strip->width(), display.ToLogicalCeil(7 * display.TileWidth()));
    dialog->grab().save(QString::fromStdString(OutPath("bulkundo-" + ScaleName())));
    dialog->close();
  });
  DoModalOwned(&undo, clBulkUndo::kResource, MainWidget());
  EXPECT_TRUE(seen);
}

// ---- the game number after a replayed deal

TEST_F(BoardTest, TheGameNumberComesBackAfterAReplayedDeal) {
  Settings().guaranteed = true;
  clMatch* game = Start("Standard");
  ASSERT_NE(game, nullptr);
  clStatusBar* bar = Interface().StatusBar();
  ASSERT_NE(bar, nullptr);
  const std::string number = bar->Text(0);
  ASSERT_EQ(number.rfind("Game #", 0), 0u) << number;
  EXPECT_EQ(number.back(), '*');
  game->TakeSnapshot();
  TakePairs(*game, 2);
  game->BackToSnapshot();
  EXPECT_EQ(bar->Text(0), number);
  TakePairs(*game, 1);
  game->Undo();
  EXPECT_EQ(bar->Text(0), number);
  game->MultipleUndo();
  EXPECT_EQ(bar->Text(0), number);
}

}  // namespace
}  // namespace matchtest
