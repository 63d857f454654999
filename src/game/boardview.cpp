/*
 * Paints tiles onto the display's surface and moves a picture across them, for a drag or an
 * animation, without redrawing the board. Painting can be limited to a clip rectangle that the
 * view keeps between calls. A moving picture is a sprite: it is built off screen, saves the
 * surface beneath it when shown and puts that back when hidden, so it must be hidden before it
 * moves or is rebuilt. An animation is prepared, then started, and its timer ticks go through the
 * host. The blocking form runs an event loop until the last step, while a gate holds back input.
 */
#include "game/boardview.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "graphics/display.h"
#include "kestlib/context.h"

namespace {

// Rectangles that do not meet give an inverted result: spans 0..10 and 20..30 yield left 20 and
// right 10. Callers therefore test IsEmpty before using it.
clRect Intersect(const clRect& a, const clRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

clRect Union(const clRect& a, const clRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Where a mouse event lies in its top-level window, and whether that window
// is a pop-up (a menu).
bool WindowPosition(const QObject* receiver, const QMouseEvent& event, QPointF& pos, bool& popup) {
  if (receiver->isWindowType()) {
    const auto* window = static_cast<const QWindow*>(receiver);
    pos = event.position();
    popup = window->type() == Qt::Popup;
    return true;
  }
  if (receiver->isWidgetType()) {
    const auto* widget = static_cast<const QWidget*>(receiver);
    // A widget's event is relative to that widget, so it is mapped to the top-level window; a
    // QWindow's event above already is relative to the window.
    pos = widget->mapTo(widget->window(), event.position());
    popup = widget->window()->windowType() == Qt::Popup;
    return true;
  }
  return false;
}

}  // namespace

// Holds back, during an animation, every event that could change the game:
// the first one stops the animation; they are all posted again, in order,
// once Animate returns, so the caller applies its move first.
class clBoardView::clEventGate : public QObject {
 public:
  explicit clEventGate(clBoardView& view) : view_(view) { QCoreApplication::instance()->installEventFilter(this); }
  ~clEventGate() override {
    // The filter goes first, and postEvent only queues, so the held events are delivered later
    // without being caught here again.
    QCoreApplication::instance()->removeEventFilter(this);
    for (Held& h : held_) {
      // The queue takes ownership of the event. A receiver destroyed in the meantime has a null
      // QPointer, and its event is freed with held_.
      if (h.receiver) QCoreApplication::postEvent(h.receiver, h.event.release());
    }
  }

  bool eventFilter(QObject* receiver, QEvent* event) override {
    const bool stops = view_.StopsAnimation(receiver, *event);
    // Once stopped, later input waits as well, so it keeps its order.
    if (!stops && !(stopped_ && (event->isInputEvent() || event->type() == QEvent::Shortcut))) return false;
    if (stops && !stopped_) {
      stopped_ = true;
      view_.StopAnimation();
    }
    // Qt keeps ownership of the event it is delivering, so a clone is stored; returning true then
    // keeps the original from its receiver.
    held_.push_back({QPointer<QObject>(receiver), std::unique_ptr<QEvent>(event->clone())});
    return true;
  }

 private:
  struct Held {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };
  clBoardView& view_;
  bool stopped_ = false;
  std::vector<Held> held_;
};

clBoardView::clBoardView(clDisplay& display, clBoardHost& host)
    : display_(display), host_(host), timerOwner_(std::make_unique<QObject>()) {}

clBoardView::~clBoardView() = default;

// ------------------------------------------------------------ clip rectangle

void clBoardView::SetClipToTile(const clTile* tile) {
  if (!tile) return;
  clip_ = display_.ImageRect(*tile);
  // The pointer refers to the member itself, so a later ExtendClipToTile takes effect without
  // setting it again. Null means that no clip is set.
  activeClip_ = &clip_;
}

void clBoardView::ExtendClipToTile(const clTile* tile) {
  if (!tile) return;
  if (!activeClip_) {
    SetClipToTile(tile);
    return;
  }
  clip_ = Union(clip_, display_.ImageRect(*tile));
}

void clBoardView::RestoreBackground() {
  // The copy respects the clip, but the whole area is reported as changed afterwards.
  display_.RestoreBackground(activeClip_);
  ReportAll();
}

void clBoardView::ReportAll() { display_.ReportChanged(display_.Area()); }

// ------------------------------------------------------------------ painting

void clBoardView::DrawTile(const clTile& tile) { display_.DrawTile(tile, activeClip_, true); }

void clBoardView::DrawTile(const clTile& tile, const clRect* clip) { display_.DrawTile(tile, clip, false); }

void clBoardView::DrawBack(const clTile& tile) { display_.DrawBack(tile, activeClip_, true); }

void clBoardView::DrawBlank(const clTile& tile) {
  int32_t sx = 0, sy = 0;
  if (!display_.TileToScreen(tile, sx, sy)) return;
  display_.Surface().AlphaOver(display_.Body(false, tile.rotated), sx, sy, nullptr, activeClip_);
  display_.ReportChanged(display_.ImageRect(tile));
}

void clBoardView::EraseTile(const clTile& tile) {
  // Erasing needs no tile in play: games erase what they just took away.
  const clRect r = Intersect(display_.ImageRect(tile), display_.Area());
  if (r.IsEmpty()) return;
  // This puts back bare background, so parts of neighbouring tiles inside the rectangle vanish too
  // and have to be drawn again.
  display_.Surface().Copy(display_.Background(), r.left, r.top, &r, activeClip_);
  display_.ReportChanged(r);
}

void clBoardView::DrawGlyph(int index, double x, double y) { display_.DrawGlyph(index, x, y, activeClip_); }

void clBoardView::ScatterTile(const clTile& tile) {
  const clImage* face = tile.faceDown ? nullptr : display_.FaceImage(tile.face, tile.rotated);
  const clImage& image = face ? *face : display_.Body(tile.faceDown, tile.rotated);
  if (image.IsEmpty()) return;
  // Where the area is no larger than the tile there is only one place.
  const int32_t rangeX = host_.GameAreaWidth() - image.Width();
  const int32_t rangeY = host_.GameAreaHeight() - image.Height();
  // The upper bound of bounded is exclusive: an area 800 wide and an image 60 wide give x from 0
  // to 739, so the image stays inside.
  const int32_t x = rangeX > 0 ? static_cast<int32_t>(QRandomGenerator::global()->bounded(rangeX)) : 0;
  const int32_t y = rangeY > 0 ? static_cast<int32_t>(QRandomGenerator::global()->bounded(rangeY)) : 0;
  display_.Surface().AlphaOver(image, x, y);
  display_.ReportChanged({x, y, x + image.Width(), y + image.Height()});
}

// ------------------------------------------------------------------- sprites

bool clBoardView::Reserve(clSprite& sprite, int32_t w, int32_t h) {
  if (w < 1 || h < 1) return false;
  try {
    // Buffers grow per axis and do not shrink: a 60x80 buffer asked for 50x100 becomes 60x100. The
    // sprite must be hidden by now, because a new saveUnder no longer holds the pixels to put
    // back.
    if (sprite.image.Width() < w || sprite.image.Height() < h) {
      const int32_t iw = std::max(sprite.image.Width(), w), ih = std::max(sprite.image.Height(), h);
      clImage grown;
      if (!grown.CreateImage(iw, ih)) return false;
      sprite.image = std::move(grown);
    }
    if (sprite.saveUnder.Width() < w || sprite.saveUnder.Height() < h) {
      const int32_t sw = std::max(sprite.saveUnder.Width(), w), sh = std::max(sprite.saveUnder.Height(), h);
      clImage grown;
      if (!grown.CreateImage(sw, sh)) return false;
      sprite.saveUnder = std::move(grown);
    }
  } catch (const clContextError&) {
    return false;
  }
  // A reused buffer still holds the previous picture, which would show through wherever the new
  // one leaves gaps.
  sprite.image.FillRect(0, {0, 0, w, h});
  // The view has the requested size, not that of the possibly larger buffer; ShowSprite and
  // DragRect take their measurements from it.
  sprite.view.View(sprite.image, 0, 0, w, h);
  return true;
}

bool clBoardView::BuildImage(clSprite& sprite, std::span<const clTile* const> tiles, bool pile) {
  const auto first = std::find_if(tiles.begin(), tiles.end(), [](const clTile* t) { return t; });
  if (first == tiles.end() || !display_.TileSet().IsLoaded()) return false;
  const int32_t h = display_.TileHeight();
  auto imageOf = [&](const clTile& t) -> const clImage& {
    const clImage* face = t.faceDown ? nullptr : display_.FaceImage(t.face, t.rotated);
    return face ? *face : display_.Body(t.faceDown, t.rotated);
  };
  if (!pile) {
    // Without a pile, only the first tile that is not null is pictured, however many were passed.
    const clImage& image = imageOf(**first);
    if (!Reserve(sprite, image.Width(), image.Height())) return false;
    sprite.view.Copy(image, 0, 0);
    return true;
  }
  const auto count = static_cast<int32_t>(tiles.size());
  // Tiles are stacked one tile height apart, with the depth added once at the end: three tiles of
  // height 80 and depth 6 need 246 rows and start at 0, 80 and 160. A null entry leaves its slot
  // empty.
  if (!Reserve(sprite, display_.TileWidth() + display_.DepthX(), count * h + display_.DepthY())) return false;
  for (int32_t i = 0; i < count; ++i) {
    if (tiles[i]) sprite.view.Compose(imageOf(*tiles[i]), 0, i * h);
  }
  return true;
}

bool clBoardView::BuildBlank(clSprite& sprite) {
  const clImage& body = display_.Body(false, false);
  if (body.IsEmpty() || !Reserve(sprite, body.Width(), body.Height())) return false;
  sprite.view.Copy(body, 0, 0);
  return true;
}

void clBoardView::ShowSprite(clSprite& sprite, int32_t x, int32_t y) {
  clImage& surface = display_.Surface();
  const clRect area = display_.Area();
  sprite.x = x;
  sprite.y = y;
  // Only the part inside the area is saved, drawn and reported.
  sprite.saved = Intersect({x, y, x + sprite.view.Width(), y + sprite.view.Height()}, area);
  // Set even when the sprite lies wholly outside the area; HideSprite then clears the flag and
  // finds nothing to restore.
  sprite.drawn = true;
  if (sprite.saved.IsEmpty()) return;
  // Saving must come before drawing, or the sprite would be saved as its own background. The
  // pixels go to the corner of the buffer: a sprite 60 wide at x -10, in an area starting at 0,
  // saves columns 0 to 49.
  sprite.saveUnder.Copy(surface, 0, 0, &sprite.saved);
  surface.AlphaOver(sprite.view, x, y, nullptr, &area);
  display_.ReportChanged(sprite.saved);
}

void clBoardView::HideSprite(clSprite& sprite) {
  if (!sprite.drawn) return;
  sprite.drawn = false;
  if (sprite.saved.IsEmpty()) return;
  const clRect held{0, 0, sprite.saved.Width(), sprite.saved.Height()};
  // Whatever was painted under the sprite while it was visible is overwritten here by the older
  // pixels, so hide it before changing the board beneath.
  display_.Surface().Copy(sprite.saveUnder, sprite.saved.left, sprite.saved.top, &held);
  display_.ReportChanged(sprite.saved);
}

// ------------------------------------------------------------------ dragging

bool clBoardView::BeginDragPile(std::span<const clTile* const> tiles) {
  // Takes a previous drag picture off the surface before its buffers are reused. The new one
  // appears with the first MoveDrag.
  EndDrag();
  if (!BuildImage(drag_, tiles, host_.BlockDrag())) return false;
  host_.CaptureMouse(true);
  dragging_ = true;
  return true;
}

bool clBoardView::BeginDragTile(const clTile& tile) {
  const clTile* one[] = {&tile};
  return BeginDragPile(one);
}

bool clBoardView::BeginDragBlank(int32_t x, int32_t y) {
  EndDrag();
  if (!BuildBlank(drag_)) return false;
  host_.CaptureMouse(true);
  dragging_ = true;
  MoveDrag(x, y);
  return true;
}

void clBoardView::MoveDrag(int32_t x, int32_t y) {
  if (!dragging_) return;
  HideSprite(drag_);
  // Centres one tile on the pointer: with 60x80 tiles and the pointer at (200, 150) the sprite
  // goes to (170, 110). In a pile the pointer thus holds the top slot.
  ShowSprite(drag_, x - display_.TileWidth() / 2, y - display_.TileHeight() / 2);
}

void clBoardView::EndDrag() {
  HideSprite(drag_);
  // The capture is released only if a drag took it, since the Begin methods also call this when
  // nothing is being dragged.
  if (dragging_) host_.CaptureMouse(false);
  dragging_ = false;
}

// Not clipped to the area. The position comes from the last MoveDrag and stays readable after
// EndDrag, until another drag is built.
clRect clBoardView::DragRect() const {
  return {drag_.x, drag_.y, drag_.x + drag_.view.Width(), drag_.y + drag_.view.Height()};
}

// ----------------------------------------------------------------- animation

bool clBoardView::PreparePile(std::span<const clTile* const> tiles) {
  StopAnimation();
  if (!BuildImage(move_, tiles, true)) return false;
  // The search cannot fail here, because BuildImage has already refused a list without a tile.
  const clTile* first = *std::find_if(tiles.begin(), tiles.end(), [](const clTile* t) { return t; });
  const clDisplay::clPoint p = display_.TileToScreen(first->x, first->y, first->z);
  startX_ = currentX_ = p.x;
  startY_ = currentY_ = p.y;
  step_ = 0;
  return true;
}

bool clBoardView::PrepareTile(const clTile& tile) {
  StopAnimation();
  const clTile* one[] = {&tile};
  if (!BuildImage(move_, one, false)) return false;
  // The start is read from the tile now, so prepare the animation before giving the tile its new
  // position.
  const clDisplay::clPoint p = display_.TileToScreen(tile.x, tile.y, tile.z);
  startX_ = currentX_ = p.x;
  startY_ = currentY_ = p.y;
  step_ = 0;
  return true;
}

void clBoardView::StopAnimation() {
  HideSprite(move_);
  moving_ = false;
  // Pending one-shot ticks die with their owner.
  timerOwner_ = std::make_unique<QObject>();
}

void clBoardView::StartAnimation(int32_t targetX, int32_t targetY, int32_t interval, int32_t steps) {
  // Nothing was prepared, so moving_ stays false and Animate returns at once.
  if (move_.view.IsEmpty()) return;
  StopAnimation();
  targetX_ = targetX;
  targetY_ = targetY;
  interval_ = std::max(interval, 0);
  steps_ = std::max(steps, 0);
  step_ = 0;
  moving_ = true;
  AnimationStep();
}

void clBoardView::Animate(int32_t targetX, int32_t targetY, int32_t interval, int32_t steps) {
  StartAnimation(targetX, targetY, interval, steps);
  if (!moving_) return;
  if (!QCoreApplication::instance()) {
    StopAnimation();
    return;
  }
  // Destroyed when Animate returns, which is what posts the held input again.
  clEventGate gate(*this);
  // Should the ticks not come back (a host that drops them), the animation
  // still ends.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [this] { StopAnimation(); });
  // One interval more than the steps, for the tick that ends the animation, plus two seconds: 10
  // steps of 20 ms allow 2220 ms.
  watchdog.start((steps_ + 1) * std::max(interval_, 1) + 2000);
  while (moving_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void clBoardView::AnimationStep() {
  // A tick the host had already posted can still arrive after a stop; it is dropped here.
  if (!moving_) return;
  HideSprite(move_);
  // The first step shows the start and the last one the target: from 100 to 400 in 4 steps gives
  // 100, 200, 300, 400. A single step would otherwise divide by zero.
  const int32_t span = steps_ > 1 ? steps_ - 1 : 1;
  currentX_ = startX_ + (targetX_ - startX_) * step_ / span;
  currentY_ = startY_ + (targetY_ - startY_) * step_ / span;
  ++step_;
  // The call after the last step ends the animation with the sprite already hidden, so the caller
  // draws the tile at its destination.
  if (step_ > steps_) {
    moving_ = false;
    return;
  }
  if (QCoreApplication::instance()) {
    // Bound to timerOwner_, so StopAnimation cancels the timer by replacing that object.
    QTimer::singleShot(interval_, Qt::PreciseTimer, timerOwner_.get(), [this] { host_.PostAnimationTick(); });
  }
  ShowSprite(move_, currentX_, currentY_);
}

bool clBoardView::StopsAnimation(const QObject* receiver, const QEvent& event) const {
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::Close:
    case QEvent::Quit:
      return true;
    // A left release over the board does not stop the animation, but once something else has, the
    // gate holds it back like other input.
    case QEvent::MouseButtonRelease: {
      const auto& mouse = static_cast<const QMouseEvent&>(event);
      QPointF pos;
      bool popup = false;
      if (mouse.button() != Qt::LeftButton || !receiver || !WindowPosition(receiver, mouse, pos, popup)) {
        return false;
      }
      // A release on the tool bar or in a menu runs a command.
      return popup || pos.y() < host_.GameAreaTop();
    }
    default:
      return host_.StopsAnimation(event);
  }
}
