#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <vector>

#include "dialogs/bulkundo.h"
#include "game/move.h"
#include "game/tile.h"
#include "graphics/tileset.h"
#include "kestlib/ui/ui_test_support.h"
#include "kestlib/ui/window.h"
#include "test_support.h"

using ui_testing::Screenshot;
using ui_testing::WhenModal;

namespace {

// Tiles 2k and 2k+1 form pair k; faces cycle through all 42.
struct Board {
  std::vector<clTile> tiles;
  clMoveList history;
  explicit Board(int pairs) {
    for (int i = 0; i < 2 * pairs; ++i) {
      clTile t;
      t.id = i;
      t.face = (i / 2 * 5) % 42;
      tiles.push_back(t);
    }
    for (int k = 0; k < pairs; ++k) {
      history.AppendPair(2 * k, 2 * k + 1);
      if (k == 2) history.AppendMark();
    }
  }
};

// The generated tile set at a size near "Normal", when the data is built.
const clTileSet* Tiles() {
  static clTileSet set;
  static bool tried = false;
  if (!tried) {
    tried = true;
    const std::string path = (testing_support::DataFolder() / "tsln.tiles").string();
    for (int k = 0; k < 8 && std::filesystem::exists(path); ++k)
      if (set.Load(path, k) && set.Width() <= 45) break;
  }
  return set.IsLoaded() ? &set : nullptr;
}

QScrollBar* Bar(QWidget* d) { return qobject_cast<QScrollBar*>(FindControl(d, clBulkUndo::kScrollBar)); }

TEST(BulkUndo, FillFromHistoryListsRemovedPairsUpToThePosition) {
  Board board(4);
  clBulkUndo undo;
  ASSERT_TRUE(undo.FillFromHistory(board.history, board.tiles.data(), static_cast<int32_t>(board.tiles.size())));
  EXPECT_EQ(undo.Count(), 4);
  EXPECT_EQ(undo.Selected(), 3);
  // The mark after the third pair shifts the fourth pair's position.
  EXPECT_EQ(undo.SelectedPosition(), 4u);
  board.history.StepBack();
  board.history.StepBack();
  ASSERT_TRUE(undo.FillFromHistory(board.history, board.tiles.data(), static_cast<int32_t>(board.tiles.size())));
  EXPECT_EQ(undo.Count(), 3);

  clMoveList moves;
  moves.AppendMove(1, clLocation::Tableau(0, 0), clLocation::Tableau(1, 0));
  moves.AppendMark();
  EXPECT_FALSE(undo.FillFromHistory(moves, board.tiles.data(), static_cast<int32_t>(board.tiles.size())));
  EXPECT_EQ(undo.Count(), 0);
  // Tiles the pair names must exist.
  clMoveList bad;
  bad.AppendPair(99, 100);
  EXPECT_FALSE(undo.FillFromHistory(bad, board.tiles.data(), static_cast<int32_t>(board.tiles.size())));
}

TEST(BulkUndo, SevenPairsOpenOnTwoToSevenWithTheSeventhSelected) {
  Board board(7);
  clBulkUndo undo;
  undo.tileSet = Tiles();
  ASSERT_TRUE(undo.FillFromHistory(board.history, board.tiles.data(), static_cast<int32_t>(board.tiles.size())));
  WhenModal([&undo](QWidget* d) {
    EXPECT_EQ(undo.FirstVisible(), 1);
    EXPECT_EQ(undo.Selected(), 6);
    QScrollBar* bar = Bar(d);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->maximum(), 1);
    EXPECT_EQ(bar->value(), 1);
    QWidget* strip = FindControl(d, clBulkUndo::kStrip);
    EXPECT_EQ(strip->size(), QSize(undo.Strip().Width(), undo.Strip().Height()));
    // An instruction above the strip; every tile whole inside it.
    QWidget* instruction = FindControl(d, clBulkUndo::kInstruction);
    ASSERT_NE(instruction, nullptr);
    EXPECT_TRUE(instruction->isVisible());
    EXPECT_LT(instruction->geometry().bottom(), strip->geometry().top());
    const clTileSet* tiles = Tiles();
    if (tiles && tiles->IsLoaded()) {
      EXPECT_GE(undo.Strip().Height(), tiles->Height() + tiles->DepthY() + 2 * clBulkUndo::kMargin);
      // The strip's border rows are background: no tile reaches them.
      for (int x = 0; x < undo.Strip().Width(); ++x) {
        EXPECT_EQ(undo.Strip().Pixel(x, 0) & 0xFFFFFF, clBulkUndo::kStripColour) << x;
        EXPECT_EQ(undo.Strip().Pixel(x, undo.Strip().Height() - 1) & 0xFFFFFF, clBulkUndo::kStripColour) << x;
      }
    }
    Screenshot(d, "bulkundo_146");

    // Scrolling one to the left shows entries 1 to 6; further left stops.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(undo.FirstVisible(), 0);
    EXPECT_EQ(bar->value(), 0);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(undo.FirstVisible(), 0);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(undo.FirstVisible(), 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(undo.FirstVisible(), 1);

    // A click on the third visible tile selects entry 4 (first visible 1 + 2).
    const int w = undo.Strip().Width() / 6;
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(2 * w + w / 2, 10));
    EXPECT_EQ(undo.Selected(), 3);
    EXPECT_TRUE(d->isVisible());
    QTest::mouseDClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(2 * w + w / 2, 10));
  });
  EXPECT_TRUE(DoModalOwned(&undo, clBulkUndo::kResource, nullptr));
  EXPECT_EQ(undo.SelectedPosition(), 4u);  // pair 4 comes after the mark
}

TEST(BulkUndo, FewPairsDisableTheScrollBar) {
  Board board(3);
  clBulkUndo undo;
  undo.tileSet = Tiles();
  ASSERT_TRUE(undo.FillFromHistory(board.history, board.tiles.data(), static_cast<int32_t>(board.tiles.size())));
  WhenModal([&undo](QWidget* d) {
    EXPECT_EQ(undo.FirstVisible(), 0);
    EXPECT_FALSE(Bar(d)->isEnabled());
    // Clicking the empty part of the strip picks the last entry.
    QWidget* strip = FindControl(d, clBulkUndo::kStrip);
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(strip->width() - 3, 5));
    EXPECT_EQ(undo.Selected(), 2);
    PressCancel(d);
  });
  EXPECT_FALSE(DoModalOwned(&undo, clBulkUndo::kResource, nullptr));
}

}  // namespace
