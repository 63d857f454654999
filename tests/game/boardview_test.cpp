/*
 * Checks how the board view paints through a clip, drags tiles and piles, animates a tile and
 * scatters tiles, by comparing pixels and reported rectangles on a real display. A small host
 * stands in for the window: the view asks it for an animation tick, the tick returns through the
 * event loop, and the host then calls AnimationStep. Each test starts with three tiles side by
 * side, already drawn, and an empty list of changed rectangles. Drags and animations must give the
 * surface back exactly as they found it.
 */
#include "game/boardview.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <vector>

#include "graphics/display.h"
#include "playerdata/settings.h"
#include "tileset_fixture.h"

namespace {

// Both numbers lie in the range Qt leaves to applications, so they cannot clash with Qt's own
// events.
constexpr QEvent::Type kAnimationTick = static_cast<QEvent::Type>(32770);
constexpr QEvent::Type kCommand = static_cast<QEvent::Type>(33000);

// The window side: ticks come back as posted events, like the main window's
// MSG_ANIMATION_TICK.
class TestHost : public clBoardHost, public QObject {
 public:
  // Posting returns at once and the event loop delivers the tick later, so steps do not nest
  // inside each other. Qt deletes the event after delivery.
  void PostAnimationTick() override { QCoreApplication::postEvent(this, new QEvent(kAnimationTick)); }
  void CaptureMouse(bool capture) override { captured = capture; }
  int32_t GameAreaWidth() const override { return width; }
  int32_t GameAreaHeight() const override { return height; }
  int32_t GameAreaTop() const override { return top; }
  bool BlockDrag() const override { return blockDrag; }
  bool StopsAnimation(const QEvent& event) const override { return event.type() == kCommand; }

  bool event(QEvent* e) override {
    if (e->type() != kAnimationTick) return QObject::event(e);
    if (view) {
      view->AnimationStep();
      // The tick that ends the move is not recorded, because Moving() is false by then.
      if (view->Moving()) frames.push_back({view->CurrentX(), view->CurrentY()});
    }
    return true;
  }

  // The view needs its host when it is built, so this link back is set afterwards; until then
  // ticks are ignored.
  clBoardView* view = nullptr;
  bool captured = false;
  bool blockDrag = true;
  int32_t width = 800, height = 600, top = 40;
  std::vector<std::pair<int32_t, int32_t>> frames;
};

// Counts the keys it is given.
class KeyCounter : public QWidget {
 public:
  int keys = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++keys; }
};

// Row by row, so two copies of the same surface are equal exactly when no pixel has changed.
std::vector<uint32_t> Pixels(const clImage& image) {
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < image.Height(); ++y) {
    for (int32_t x = 0; x < image.Width(); ++x) out.push_back(image.Pixel(x, y));
  }
  return out;
}

class BoardViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fixture::EnsureApp();
    folder_ = testing_support::ScratchFolder("boardview_test");
    fixture::WriteTileSet(folder_ / "tsln.tiles", {{45, 60, 6, 6}});
    fixture::WriteSymbols(folder_ / "tsln.symbol", {{45, 60, 6, 6}});
  }

  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // The tile set is opened by its bare file name, so the test has to run inside the folder that
    // holds it. TearDown goes back.
    std::filesystem::current_path(folder_);
    clTileSetInfo info;
    ASSERT_TRUE(info.Read("tsln.tiles"));
    list_.push_back(info);
    display_ = std::make_unique<clDisplay>(settings_);
    // The list and the sink are given before Initialize, so they are in place when the display
    // starts up.
    display_->SetTileSetList(&list_);
    display_->SetChangeSink([this](const clRect& r) { changed_.push_back(r); });
    ASSERT_TRUE(display_->Initialize());
    display_->Resize(800, 600);
    ASSERT_TRUE(display_->SetBoard(12, 6, 2));
    view_ = std::make_unique<clBoardView>(*display_, host_);
    host_.view = view_.get();
    for (int i = 0; i < 3; ++i) {
      tiles_[i].inPlay = true;
      tiles_[i].id = i;
      tiles_[i].face = 4 + i;
      tiles_[i].x = 2 + i;
      tiles_[i].y = 1;
    }
    for (const clTile& t : tiles_) display_->DrawTile(t);
    // Drawing the tiles has reported its own rectangles; they are dropped so that a test sees just
    // what it causes.
    changed_.clear();
  }
  void TearDown() override {
    // The view goes first, while the display and the host it was built on still exist.
    view_.reset();
    std::filesystem::current_path(previous_);
  }

  static std::filesystem::path folder_;
  std::filesystem::path previous_;
  clSettings settings_;
  // Declared before display_, which is given its address. Members are destroyed in reverse order,
  // so the list outlives the display.
  std::vector<clTileSetInfo> list_;
  std::unique_ptr<clDisplay> display_;
  TestHost host_;
  std::unique_ptr<clBoardView> view_;
  std::vector<clRect> changed_;
  clTile tiles_[3];
};

std::filesystem::path BoardViewTest::folder_;

TEST_F(BoardViewTest, ClipGrowsFromTileToTile) {
  EXPECT_EQ(view_->ActiveClip(), nullptr);
  view_->ExtendClipToTile(&tiles_[0]);  // an inactive clip is simply set
  ASSERT_NE(view_->ActiveClip(), nullptr);
  EXPECT_EQ(*view_->ActiveClip(), display_->ImageRect(tiles_[0]));
  view_->ExtendClipToTile(&tiles_[2]);
  const clRect a = display_->ImageRect(tiles_[0]), c = display_->ImageRect(tiles_[2]);
  // The clip runs from the corner of the first tile to the far corner of the third and so takes in
  // the tile between them.
  EXPECT_EQ(*view_->ActiveClip(), (clRect{a.left, a.top, c.right, c.bottom}));
  // Null leaves the clip as it is.
  view_->ExtendClipToTile(nullptr);
  EXPECT_EQ(view_->ActiveClip()->right, c.right);

  // Restoring the background inside the clip leaves the rest alone.
  view_->SetClipToTile(&tiles_[1]);
  const clRect b = display_->ImageRect(tiles_[1]);
  const clImage& s = display_->Surface();
  // Three pixels into the first tile, which is left of the second tile's clip.
  const uint32_t outside = s.Pixel(a.left + 3, a.top + 3);
  view_->RestoreBackground();
  EXPECT_EQ(s.Pixel(b.left + 20, b.top + 20), display_->Background().Pixel(b.left + 20, b.top + 20));
  EXPECT_EQ(s.Pixel(a.left + 3, a.top + 3), outside);
  view_->ClearClip();
  EXPECT_EQ(view_->ActiveClip(), nullptr);

  // Painting through the clip touches only the clip; the report is the tile's.
  view_->DrawTile(tiles_[1]);
  view_->SetClipToTile(&tiles_[0]);
  changed_.clear();
  view_->EraseTile(tiles_[1]);
  const int32_t mx = b.left + 20, my = b.top + 20;  // in tile 1, outside tile 0
  EXPECT_NE(s.Pixel(mx, my), display_->Background().Pixel(mx, my));
  // The first tile's image is wider than a tile by the depth and reaches over the left edge of the
  // second. Two pixels in is therefore inside the clip and erased, while 20 pixels in is outside
  // and keeps its picture.
  EXPECT_EQ(s.Pixel(b.left + 2, my), display_->Background().Pixel(b.left + 2, my));
  view_->DrawTile(tiles_[1]);
  ASSERT_FALSE(changed_.empty());
  // The report covers the whole tile even though the clip held back part of the painting.
  EXPECT_EQ(changed_.back(), b);
}

TEST_F(BoardViewTest, PileDragShowsThePileOnlyWithBlockDrag) {
  const clTile* pile[] = {&tiles_[0], &tiles_[1], &tiles_[2]};
  const int w = display_->TileWidth() + display_->DepthX();
  host_.blockDrag = false;
  ASSERT_TRUE(view_->BeginDragPile(pile));
  EXPECT_TRUE(host_.captured);
  // Starting the drag captures the mouse but paints nothing; the first move does that.
  EXPECT_FALSE(view_->DragDrawn());
  view_->MoveDrag(300, 300);
  // Without block drag the picture has the size of one tile plus its depth, however many tiles are
  // in the pile.
  EXPECT_EQ(view_->DragRect().Width(), w);
  EXPECT_EQ(view_->DragRect().Height(), display_->TileHeight() + display_->DepthY());
  // The pointer holds the tile by the middle of its face, with the depth left out.
  EXPECT_EQ(view_->DragRect().left, 300 - display_->TileWidth() / 2);
  view_->EndDrag();
  EXPECT_FALSE(host_.captured);

  host_.blockDrag = true;
  ASSERT_TRUE(view_->BeginDragPile(pile));
  view_->MoveDrag(300, 300);
  EXPECT_EQ(view_->DragRect().Width(), w);
  // Three tiles hang one below the other, and the depth is added once for the whole pile.
  EXPECT_EQ(view_->DragRect().Height(), 3 * display_->TileHeight() + display_->DepthY());
  view_->EndDrag();
}

TEST_F(BoardViewTest, DraggingNearTheEdgeSavesOnlyWhatIsInside) {
  const std::vector<uint32_t> before = Pixels(display_->Surface());
  ASSERT_TRUE(view_->BeginDragTile(tiles_[1]));
  // The middle, two corners where the tile hangs over the edge, and a point far outside. No
  // reported rectangle may reach past the area in any of them.
  for (auto [x, y] : {std::pair{400, 300}, std::pair{795, 596}, std::pair{2, 1}, std::pair{-500, 900}}) {
    changed_.clear();
    view_->MoveDrag(x, y);
    for (const clRect& r : changed_) {
      EXPECT_GE(r.left, 0);
      EXPECT_GE(r.top, 0);
      EXPECT_LE(r.right, display_->AreaWidth());
      EXPECT_LE(r.bottom, display_->AreaHeight());
    }
  }
  // The last point was off the board, so the tile is brought back into view to make sure there is
  // something for EndDrag to remove.
  view_->MoveDrag(795, 596);
  EXPECT_NE(Pixels(display_->Surface()), before);
  view_->EndDrag();
  EXPECT_EQ(Pixels(display_->Surface()), before);

  // A blank drag is drawn at once.
  ASSERT_TRUE(view_->BeginDragBlank(100, 100));
  EXPECT_TRUE(view_->DragDrawn());
  view_->EndDrag();
  EXPECT_EQ(Pixels(display_->Surface()), before);
}

TEST_F(BoardViewTest, AnimationRunsItsFramesAndLeavesNoTrace) {
  const std::vector<uint32_t> before = Pixels(display_->Surface());
  ASSERT_TRUE(view_->PrepareTile(tiles_[0]));
  const auto start = display_->TileToScreen(tiles_[0].x, tiles_[0].y, 0);
  host_.frames.clear();
  view_->Animate(start.x + 70, start.y + 140, 1, 8);
  EXPECT_FALSE(view_->Moving());
  // One past the eight steps: the tick after the last frame is the one that ends the move.
  EXPECT_EQ(view_->Step(), 9);
  // The first frame is drawn by Animate itself; the ticks draw the other 7.
  ASSERT_EQ(host_.frames.size(), 7u);
  // Eight frames have seven gaps, so each tick moves the tile by 70 / 7 = 10 across and 140 / 7 =
  // 20 down. The last frame is exactly on the target.
  EXPECT_EQ(host_.frames[0], (std::pair{start.x + 10, start.y + 20}));
  EXPECT_EQ(host_.frames.back(), (std::pair{start.x + 70, start.y + 140}));
  EXPECT_EQ(Pixels(display_->Surface()), before);

  // No steps: nothing is drawn at all.
  ASSERT_TRUE(view_->PrepareTile(tiles_[0]));
  changed_.clear();
  view_->Animate(0, 0, 1, 0);
  EXPECT_FALSE(view_->Moving());
  EXPECT_TRUE(changed_.empty());
}

TEST_F(BoardViewTest, AKeyPressStopsTheAnimationAndIsHandledAfterIt) {
  KeyCounter widget;
  widget.resize(200, 200);
  widget.show();
  const std::vector<uint32_t> before = Pixels(display_->Surface());
  ASSERT_TRUE(view_->PrepareTile(tiles_[2]));
  // Animate does not return until the move is over, so the key has to come from a timer that fires
  // while it handles events.
  QTimer::singleShot(30, [&] {
    QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z"));
  });
  int keysWhenReturned = -1;
  // 200 steps of 20 milliseconds each.
  view_->Animate(700, 500, 20, 200);  // four seconds if nothing stopped it
  keysWhenReturned = widget.keys;
  EXPECT_FALSE(view_->Moving());
  EXPECT_LT(view_->Step(), 200);
  EXPECT_EQ(keysWhenReturned, 0);  // the caller finishes its move first
  EXPECT_EQ(Pixels(display_->Surface()), before);
  // The key was held back, not lost: the next round of events delivers it once.
  QCoreApplication::processEvents();
  EXPECT_EQ(widget.keys, 1);
}

TEST_F(BoardViewTest, WhichEventsStopAnAnimation) {
  QWidget window;
  window.resize(400, 300);
  // Above the game area (the tool bar) and inside it.
  QMouseEvent releaseAbove(QEvent::MouseButtonRelease, QPointF(50, 10), QPointF(50, 10), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
  QMouseEvent releaseInside(QEvent::MouseButtonRelease, QPointF(50, 200), QPointF(50, 200), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 200), QPointF(50, 200), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QKeyEvent keyUp(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
  // The command stops the move because the host says so. A tick must not, or an animation would
  // end itself at its first step.
  QEvent close(QEvent::Close), command(kCommand), paint(QEvent::UpdateRequest), tick(kAnimationTick);
  struct Case {
    const QEvent* event;
    bool stops;
  } cases[] = {
      {&key, true},      {&keyUp, false},  {&press, true},  {&releaseAbove, true}, {&releaseInside, false},
      {&close, true},    {&command, true}, {&paint, false}, {&tick, false},
  };
  for (const Case& c : cases) {
    // The host's game area starts at 40, so the release at y = 10 is above it and stops the move,
    // while the one at y = 200 is inside and does not.
    EXPECT_EQ(view_->StopsAnimation(&window, *c.event), c.stops) << "event type " << c.event->type();
  }
}

TEST_F(BoardViewTest, ScatteredTilesLandInsideTheGameArea) {
  const int32_t w = display_->TileWidth() + display_->DepthX();
  for (int i = 0; i < 20; ++i) {
    changed_.clear();
    // Repeated 20 times over the three tiles, so that the limits are tried with many landings and
    // not just one.
    view_->ScatterTile(tiles_[i % 3]);
    ASSERT_EQ(changed_.size(), 1u);
    EXPECT_GE(changed_[0].left, 0);
    EXPECT_LE(changed_[0].right, host_.width);
    EXPECT_LE(changed_[0].bottom, host_.height);
  }
  // The area is now 5 pixels narrower than the tile's image, so the room left for the left edge
  // would be -5.
  host_.width = w - 5;  // no room to move: the tile goes to the left edge
  changed_.clear();
  view_->ScatterTile(tiles_[0]);
  ASSERT_EQ(changed_.size(), 1u);
  EXPECT_EQ(changed_[0].left, 0);
}

}  // namespace
