/*
 * Joins the main window to the game that fills it. Window events enter through the On... methods,
 * are converted to board coordinates and go on to current_, while board changes return through the
 * display's change sink as window invalidations. Layout runs in one direction in Relayout: bars,
 * game area, display size, scroll ranges, then the game. A change of game is requested by storing
 * pendingName_ and pendingFile_, which SwitchGame reads later. current_ is a raw pointer that
 * ReplaceCurrent and Shutdown terminate and delete, so it must point to a heap object that nobody
 * else frees.
 */
#include "game/interface.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>

#include "audio/audio.h"
#include "game/commands.h"
#include "game/timer.h"
#include "graphics/display.h"
#include "graphics/tileset.h"
#include "kestlib/context.h"
#include "kestlib/file.h"
#include "kestlib/random.h"
#include "kestlib/text.h"
#include "kestlib/ui/dialog.h"
#include "kestlib/ui/menu.h"
#include "kestlib/ui/statusbar.h"
#include "kestlib/ui/toolbar.h"
#include "playerdata/settings.h"
#include "game/commandline.h"

namespace {

// One tile size command with the size it selects. Width 0 marks the automatic choice:
// SelectTileSize then stores zero in all four size limits, and SetTileSizeMarks recognises it by
// those zeros.
struct TileSizeChoice {
  int command;
  int width;
  int height;
};
constexpr TileSizeChoice kTileSizes[] = {{cmd::kTileSizeFirst, 0, 0}, {40051, 72, 96}, {40052, 54, 72},
                                         {40053, 45, 60},             {40054, 36, 48}, {40055, 27, 36}};

// Doubles as state: a scroll range with this maximum means the direction does not scroll.
// UpdateScrollBars sets it, and Scroll and OnMouseWheel test for it.
constexpr int kScrollMax = 2147483647;

// The options menu is the third item of the menu bar; its last two items are
// the Tile Set and Tile Size submenus.
bool EnterOptionsSubmenu(clMenu& menu, WindowHandle window, int fromEnd) {
  // A window whose menu cannot be reached counts as having no submenu, so callers skip their check
  // marks and carry on.
  try {
    menu.FromWindow(window, 2);
  } catch (const clContextError&) {
    return false;
  }
  // fromEnd counts from 1 at the last item: in a menu of 8, 1 enters index 7 (Tile Size) and 2
  // enters index 6 (Tile Set). The count test keeps the index from going negative in a shorter
  // menu.
  const int n = menu.Count();
  return n >= fromEnd && menu.EnterSubmenu(n - fromEnd);
}

}  // namespace

// The notification-area icon of the main window.
class clInterface::TrayIcon {
 public:
  explicit TrayIcon(clInterface& owner) : owner_(owner), icon_(QApplication::windowIcon()) {
    if (icon_.icon().isNull()) icon_.setIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    icon_.setToolTip(QStringLiteral("Tessellan"));
    // The two codes are the ones TrayNotify acts on: 513 restores the window, 516 opens the tray
    // menu. The lambda may hold the owner by reference because the owner holds this object, and
    // the connection ends with icon_.
    QObject::connect(&icon_, &QSystemTrayIcon::activated, [&owner](QSystemTrayIcon::ActivationReason reason) {
      if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) owner.TrayNotify(513);
      if (reason == QSystemTrayIcon::Context) owner.TrayNotify(516);
    });
  }
  // A trayIcon hook, when set, stands in for the system icon and its answer is returned. Otherwise
  // the icon must really be visible after show(), since MinimizeToTray relies on false to bring
  // the window back.
  bool Add() {
    if (owner_.hooks.trayIcon) return owner_.hooks.trayIcon(true);
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    icon_.show();
    return icon_.isVisible();
  }
  void Remove() {
    if (owner_.hooks.trayIcon) owner_.hooks.trayIcon(false);
    icon_.hide();
  }

 private:
  clInterface& owner_;
  QSystemTrayIcon icon_;
};

namespace {

// Answers the board view's questions from the live window and settings at each call and caches
// nothing, so its answers stay right after a Relayout.
class clGameAreaHost : public clBoardHost {
 public:
  explicit clGameAreaHost(clInterface& ui) : ui_(ui) {}
  void PostAnimationTick() override { ui_.MainWindow().Post(MSG_ANIMATION_TICK); }
  void CaptureMouse(bool capture) override {
    if (capture) {
      ui_.MainWindow().SetCapture();
    } else {
      ui_.MainWindow().ReleaseCapture();
    }
  }
  // In surface pixels, as the board is drawn.
  int32_t GameAreaWidth() const override { return GameDisplay().ToSurface(ui_.GetGameArea().width()); }
  int32_t GameAreaHeight() const override { return GameDisplay().ToSurface(ui_.GetGameArea().height()); }
  int32_t GameAreaTop() const override { return ui_.GetGameArea().top(); }
  bool BlockDrag() const override { return Settings().blockDrag; }

 private:
  clInterface& ui_;
};

}  // namespace

// The tile set list, the blank set and the board host are made here rather than in Initialize,
// because their accessors dereference the pointers unchecked, also when only AttachWindow is used.
// The host merely stores the reference to this half-built object.
clInterface::clInterface()
    : tileSets_(std::make_unique<std::vector<clTileSetInfo>>()),
      blank_(std::make_unique<clTileSetInfo>()),
      boardHost_(std::make_unique<clGameAreaHost>(*this)) {
  clock = [] { return TickCount(); };
  doubleClickTime = QApplication::doubleClickInterval() > 0 ? QApplication::doubleClickInterval() : 400;
}

// Defined here, where the types the header only declares are complete, as unique_ptr needs that to
// delete them. It does not free current_; Shutdown does.
clInterface::~clInterface() = default;

// ------------------------------------------------------------------ life

bool clInterface::Initialize(const clWindow& mainWindow) {
  main_ = mainWindow;
  // The game clock stands still while a modal window waits for the player.
  SetModalObserver(&clTimer::HoldActive);
  // Failures of the steps below arrive as clContextError, with false results turned into one by
  // RaiseContext, so a single handler can undo a start that got only part of the way.
  try {
    clSettings& s = Settings();
    kest::MakeDataFolders(s.playerName);
    baseGame_ = std::make_unique<clGame>();
    if (!baseGame_->Initialize()) RaiseContext("clGame::Initialize");
    if (!CreateToolBar()) RaiseContext("clInterface::CreateToolBar");
    CreateStatusBar();
    if (!main_.AttachPalette()) RaiseContext("clWindow::AttachPalette");
    clDisplay& display = GameDisplay();
    display.SetTileSetList(tileSets_.get());
    display.SetChangeSink([this](const clRect& r) { InvalidateGameRect(r); });
    // The display first gets the whole client area. The Relayout inside InitGameList later cuts it
    // down to the space between the bars.
    const QSize client = main_.ClientSize();
    display.SetScale(DeviceScale());
    display.Resize(client.width(), client.height());
    if (!display.Initialize()) RaiseContext("clDisplay::Initialize");
    if (!GameAudio().Initialize(&s.sounds)) RaiseContext("clAudio::Initialize");
    // The window shows before its first screen, the game list, is built.
    // That screen paints its whole area itself, so the display is told now
    // and draws no background of its own for the first show.
    s.gameListShown = true;
    if (hooks.showWindow) hooks.showWindow();
    if (!InitGameList()) RaiseContext("clInterface::InitGameList");
  } catch (const clContextError&) {
    // The flag was set before the list existed, so a failed start has to take it back.
    Settings().gameListShown = false;
    DeleteBars();
    if (baseGame_) baseGame_->Terminate();
    baseGame_.reset();
    return false;
  }
  return true;
}

void clInterface::Shutdown() {
  // The icon goes first, while the rest of the object still stands. Later steps test their
  // pointers, so a second call finds nothing left to do.
  if (tray_ && iconShown_) tray_->Remove();
  iconShown_ = false;
  if (current_) {
    clGame* game = current_;
    // Cleared before Terminate, so that anything called back during it finds no current game
    // instead of one being torn down. ReplaceCurrent keeps the same order.
    current_ = nullptr;
    game->Terminate();
    delete game;
  }
  if (baseGame_) {
    baseGame_->Terminate();
    baseGame_.reset();
  }
}

// The bar is built in a local pointer and handed over only when complete, so toolBar_ is either
// null or usable. An earlier bar is dropped even if the new one then fails.
bool clInterface::CreateToolBar() {
  toolBar_.reset();
  auto bar = std::make_unique<clToolBar>();
  try {
    bar->Create(main_.Handle(), kToolBarId, 103, 20);
  } catch (const clContextError&) {
    // Create may fail after its window exists; only then is there something to destroy.
    if (bar->IsValid()) bar->Destroy();
    return false;
  }
  bar->AddSeparator();
  bar->AddButton(0, cmd::kToolHelp, " Help ");
  bar->AddSeparator();
  bar->AddButton(1, cmd::kExit, " Exit ");
  toolBar_ = std::move(bar);
  return true;
}

// Failure leaves as a raised error and never as false, which is why Initialize does not test the
// result.
bool clInterface::CreateStatusBar() {
  auto bar = std::make_unique<clStatusBar>();
  bar->Create(main_.Handle());  // raises "clStatusBar::Initialize"
  statusBar_ = std::move(bar);
  // Must follow the hand-over, because ClearStatusFields works on statusBar_ and would skip the
  // bar if it were still null.
  ClearStatusFields();
  return true;
}

// Leaves both pointers null, which the layout and status methods test, so they stay callable after
// the bars are gone.
void clInterface::DeleteBars() {
  if (statusBar_) statusBar_->Destroy();
  statusBar_.reset();
  if (toolBar_) toolBar_->Destroy();
  toolBar_.reset();
}

// Takes ownership of the new game and ends the old one completely before installing it.
// SetCurrent, in contrast, neither terminates nor deletes. Null leaves no current game.
void clInterface::ReplaceCurrent(clGame* game) {
  if (current_) {
    clGame* old = current_;
    current_ = nullptr;
    old->Terminate();
    delete old;
  }
  current_ = game;
}

bool clInterface::InitGameList() {
  // Tested before the old game is ended, so a missing hook leaves the running game alone. Past
  // ReplaceCurrent the old game is gone, even if the new list then fails.
  if (!hooks.createGameList) return false;
  ReplaceCurrent(nullptr);
  clGame* list = hooks.createGameList();
  if (!list) return false;
  if (!list->Initialize()) {
    delete list;
    return false;
  }
  // Set before Relayout, which calls UpdateLayout on whatever is current; the other way round the
  // list would miss its first layout.
  current_ = list;
  Relayout();
  main_.Invalidate();
  return true;
}

// ------------------------------------------------------- geometry, paint

QRect clInterface::GetGameArea() const {
  const QSize client = main_.ClientSize();
  QRect area(0, 0, client.width(), client.height());
  const clSettings& s = Settings();
  // The tool bar's room counts whenever it is wanted, also while the window
  // (and so the bar) is hidden or being resized.
  if (toolBar_ && s.toolbar) area.setTop(toolBar_->Height());
  // QRect's bottom is inclusive, hence the extra 1: a client height of 600 with a 20 pixel status
  // bar gives bottom 579. With a 30 pixel tool bar on top, the area is 550 high. Unlike the tool
  // bar, a hidden status bar takes no room.
  if (statusBar_ && s.statusbar && statusBar_->IsShown()) area.setBottom(client.height() - statusBar_->Height() - 1);
  return area;
}

double clInterface::DeviceScale() const {
  const QWidget* w = main_.Handle();
  return w ? w->devicePixelRatioF() : 1.0;
}

// The window works in logical pixels, the board in surface pixels (device
// pixels when a board is drawn on a HiDPI screen): the mouse is converted
// here, after the scroll position is added.
bool clInterface::ClientToGame(int& x, int& y) const {
  // x and y are rewritten even when the result is false: button release, right button and mouse
  // move ignore the result and use the converted point.
  const QRect area = GetGameArea();
  x -= area.left();
  y -= area.top();
  int width = area.width();
  int height = area.height();
  const clDisplay& display = GameDisplay();
  if (display.VirtualScreenActive()) {
    // A scrolled board counts as inside up to its own far edge, but never less than the visible
    // area, so a board that overflows in one direction only still accepts clicks beside it in the
    // other.
    width = std::max(width, display.ToLogicalCeil(display.AreaWidth()));
    height = std::max(height, display.ToLogicalCeil(display.AreaHeight()));
    x += main_.ScrollPosition(scroll::kHorizontal);
    y += main_.ScrollPosition(scroll::kVertical);
  }
  // Decided in logical pixels, before the two conversions below change the unit of x and y.
  const bool inside = x >= 0 && x < width && y >= 0 && y < height;
  x = display.ToSurface(x);
  y = display.ToSurface(y);
  return inside;
}

void clInterface::InvalidateGameRect(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  const QRect area = GetGameArea();
  const clDisplay& display = GameDisplay();
  // The far edges are computed before x and y are overwritten. Near edges round down and far edges
  // up, so partly touched pixels are repainted too: at scale 2, surface 3 to 7 becomes logical 1
  // to 4.
  const int right = display.ToLogicalCeil(x + width), bottom = display.ToLogicalCeil(y + height);
  x = display.ToLogicalFloor(x);
  y = display.ToLogicalFloor(y);
  width = right - x;
  height = bottom - y;
  if (display.VirtualScreenActive()) {
    x -= main_.ScrollPosition(scroll::kHorizontal);
    y -= main_.ScrollPosition(scroll::kVertical);
  }
  // Clipped to the game area while still relative to its corner, then moved into client
  // coordinates, so a board change never repaints the bars.
  QRect r = QRect(x, y, width, height).intersected(QRect(0, 0, area.width(), area.height()));
  if (r.isEmpty()) return;
  main_.Invalidate(r.translated(area.topLeft()));
}

void clInterface::InvalidateGameRect(const clRect& rect) {
  InvalidateGameRect(rect.left, rect.top, rect.Width(), rect.Height());
}

std::vector<int> clInterface::FieldEdges(int barWidth) const {
  const int count = std::max(fieldCount_, 1);
  std::vector<int> edges(static_cast<std::size_t>(count));
  // With no field or one, a single part fills the bar.
  if (count == 1) {
    edges[0] = -1;
    return edges;
  }
  int sum = 0;
  for (int i = 0; i < count - 2; ++i) {
    sum += fieldWidths_[static_cast<std::size_t>(i)];
    edges[static_cast<std::size_t>(i)] = sum;
  }
  // The last field is pinned to the right and the one before it takes the slack, whatever its own
  // width. Widths 60, 80 and 50 in a bar of 400 give edges 60, 335 (400 - 50 - 15) and -1.
  edges[static_cast<std::size_t>(count - 2)] = barWidth - fieldWidths_[static_cast<std::size_t>(count - 1)] - 15;
  edges[static_cast<std::size_t>(count - 1)] = -1;
  return edges;
}

void clInterface::Relayout() {
  const clSettings& s = Settings();
  if (toolBar_) {
    toolBar_->AutoSize();
    if (s.toolbar) {
      toolBar_->Show();
    } else {
      toolBar_->Hide();
    }
  }
  if (statusBar_) {
    statusBar_->Resize();
    if (s.statusbar) {
      statusBar_->Show();
    } else {
      statusBar_->Hide();
    }
    const std::vector<int> edges = FieldEdges(statusBar_->Width());
    statusBar_->SetParts(static_cast<int>(edges.size()), edges.data());
  }
  // Measured only now, because the area depends on the tool bar's height and on whether the status
  // bar is shown.
  const QRect area = GetGameArea();
  GameDisplay().SetScale(DeviceScale());
  GameDisplay().Resize(area.width(), area.height());
  // Needs the display's new size, as the scroll ranges come from the board area it reports. The
  // game follows, so it lays itself out in final measurements.
  UpdateScrollBars();
  if (current_) current_->UpdateLayout();
  main_.Invalidate();
}

void clInterface::UpdateScrollBars() {
  const clDisplay& display = GameDisplay();
  const bool active = display.VirtualScreenActive();
  Settings().needsScrolling = active;
  main_.ShowScrollBars(active);
  if (!active) {
    // Nothing to scroll: a scroll message must change nothing, and the next
    // board starts at its top-left.
    for (int bar : {scroll::kHorizontal, scroll::kVertical}) {
      main_.SetScrollRange(bar, 0, kScrollMax);
      main_.SetScrollPosition(bar, 0);
      main_.EnableScrollArrows(bar, false);
    }
    return;
  }
  const QRect area = GetGameArea();
  // The range is the hidden part of the board: 1000 logical pixels in a window area of 800 scroll
  // from 0 to 200. A direction that fits gives zero or less and receives kScrollMax, so it stays
  // fixed while the other scrolls.
  const int hmax = display.ToLogicalCeil(display.AreaWidth()) - area.width();
  const int vmax = display.ToLogicalCeil(display.AreaHeight()) - area.height();
  main_.SetScrollRange(scroll::kHorizontal, 0, hmax > 0 ? hmax : kScrollMax);
  main_.EnableScrollArrows(scroll::kHorizontal, hmax > 0);
  main_.SetScrollRange(scroll::kVertical, 0, vmax > 0 ? vmax : kScrollMax);
  main_.EnableScrollArrows(scroll::kVertical, vmax > 0);
}

void clInterface::OnSize(int sizeType) {
  if (sizeType == 0) maximized_ = false;
  // Minimising leaves maximized_ as it was, which lets RestoreFromTray bring a maximised window
  // back maximised.
  if (sizeType == 1) MinimizeToTray();
  if (sizeType == 2) maximized_ = true;
  Relayout();
}

// The bars stay hidden until the next Relayout, which shows them again according to the settings.
void clInterface::OnWindowSizeChanging() {
  if (statusBar_) statusBar_->Hide();
  if (toolBar_) toolBar_->Hide();
}

void clInterface::OnPaint() {
  QRect damaged;
  if (!main_.BeginPaint(&damaged)) return;
  const QRect area = GetGameArea();
  clDisplay& display = GameDisplay();
  // The window went to a screen of another pixel density without changing
  // its size: lay out again for the new device pixels, after this paint.
  if (display.ScaleSetting() != clDisplay::UsableScale(DeviceScale()) && !rescalePending_) {
    // Allows one queued Relayout at a time, however many paints arrive before it runs.
    rescalePending_ = true;
    QTimer::singleShot(0, QApplication::instance(), [this] {
      rescalePending_ = false;
      Relayout();
    });
  }
  QRect target;
  int sx = 0, sy = 0;
  if (display.VirtualScreenActive()) {
    // A scrolled board is copied whole, starting at the scroll position; the damaged rectangle is
    // used only in the other branch.
    sx = main_.ScrollPosition(scroll::kHorizontal);
    sy = main_.ScrollPosition(scroll::kVertical);
    target = area;
  } else {
    // The damage is cut to the rows between the bars, and the source start moves with it. With the
    // area's top at 30, damage from 10 starts at target row 30 and source row 0, damage from 50 at
    // source row 20.
    target = QRect(QPoint(damaged.left(), std::max(damaged.top(), area.top())),
                   QPoint(damaged.right(), std::min(damaged.bottom(), area.bottom())));
    sx = damaged.left() - area.left();
    sy = damaged.top() > area.top() ? damaged.top() - area.top() : 0;
  }
  // The target is empty when only a bar was damaged. EndPaint still has to follow, since
  // BeginPaint succeeded.
  if (QPainter* painter = main_.Painter(); painter && !target.isEmpty()) {
    display.Blit(*painter, target.left(), target.top(),
                 {display.ToSurface(sx), display.ToSurface(sy), display.ToSurface(sx + target.width()),
                  display.ToSurface(sy + target.height())});
  }
  main_.EndPaint();
}

namespace {

// The new position of a scroll bar for a scroll code: lines move by `step`,
// pages and ends go to the limits, the thumb takes its own position.
int ScrollTo(int code, int position, int current, int minimum, int maximum, int step) {
  switch (code) {
    case scroll::kLineLeft: return std::max(minimum, current - step);
    case scroll::kLineRight: return std::min(maximum, current + step);
    case scroll::kPageLeft:
    case scroll::kLeft: return minimum;
    case scroll::kPageRight:
    case scroll::kRight: return maximum;
    case scroll::kThumbPosition:
    case scroll::kThumbTrack: return position;
    default: return current;
  }
}

}  // namespace

void clInterface::Scroll(int bar, int code, int position, int step) {
  int minimum = 0, maximum = 0;
  main_.GetScrollRange(bar, &minimum, &maximum);
  if (maximum == kScrollMax) return;  // this direction does not scroll
  // The old position is read before the new one is set, as line steps count from it. The whole
  // window is then repainted, since every visible tile moves.
  main_.SetScrollPosition(bar, ScrollTo(code, position, main_.ScrollPosition(bar), minimum, maximum, step));
  main_.Invalidate();
}

void clInterface::OnHScroll(int code, int position) { Scroll(scroll::kHorizontal, code, position, 3); }

void clInterface::OnMouseWheel(int delta, bool sideways) {
  if (delta == 0) return;
  int minimum = 0, maximum = 0;
  int bar = sideways ? scroll::kHorizontal : scroll::kVertical;
  main_.GetScrollRange(bar, &minimum, &maximum);
  // A board that only scrolls sideways takes the plain wheel sideways.
  if (!sideways && maximum == kScrollMax) bar = scroll::kHorizontal;
  // One notch (120) moves ten lines of the vertical step.
  const int distance = -delta * 40 / 120;
  // A positive delta moves towards the start: 120 takes position 100 to 60, and position 25 to 0
  // through the limit below. Multiplying before dividing keeps parts of a notch, so 30 still moves
  // by 10.
  const int position = main_.ScrollPosition(bar) + distance;
  // Sent as a thumb position to share Scroll's test for a fixed direction; the step of 0 plays no
  // part for that code.
  Scroll(bar, scroll::kThumbPosition, std::max(position, 0), 0);
}

void clInterface::OnVScroll(int code, int position) { Scroll(scroll::kVertical, code, position, 4); }

// ------------------------------------------------------------------ mouse

void clInterface::OnLeftButtonDown(int x, int y) {
  if (!current_ || current_->IsPaused()) return;
  const uint32_t now = clock();
  int gx = x, gy = y;
  // The signed difference stays right when the millisecond counter wraps: now 0xFFFFFFF0 against a
  // deadline of 100 gives -116, still in time. The position must match exactly. The stored click
  // is not renewed here, so further clicks on the same pixel before the deadline are double clicks
  // too.
  if (clickStored_ && static_cast<int32_t>(now - clickDeadline_) < 0 && x == clickX_ && y == clickY_) {
    if (ClientToGame(gx, gy)) current_->DoubleClick(gx, gy);
    return;
  }
  clickStored_ = true;
  clickDeadline_ = now + static_cast<uint32_t>(doubleClickTime);
  // Kept in client coordinates, as they came in, because the comparison above is made before any
  // conversion.
  clickX_ = x;
  clickY_ = y;
  if (ClientToGame(gx, gy)) current_->LeftButtonDown(gx, gy);
}

void clInterface::OnLeftButtonUp(int x, int y) {
  if (!current_ || current_->IsPaused()) return;
  // The result is ignored on purpose: a button released outside the area must still reach the
  // game, or a drag begun inside would not end.
  ClientToGame(x, y);
  current_->LeftButtonUp(x, y);
}

void clInterface::OnRightButtonDown(int x, int y) {
  if (!current_ || current_->IsPaused()) return;
  ClientToGame(x, y);
  current_->RightButtonDown(x, y);
}

// The 11 pixels along the left and right edges of the game area and the
// 15 along its top and bottom. Distances are unsigned: a point outside the
// area is far from that edge.
bool clInterface::InAutoScrollZone(const QRect& area, int x, int y) {
  // In an area from 0 to 799 across, x counts from 0 to 10 and from 789 to 799. One edge is
  // enough, whatever the other coordinate is.
  return static_cast<unsigned>(x - area.left()) < 11 || static_cast<unsigned>(area.right() - x) < 11 ||
         static_cast<unsigned>(y - area.top()) < 15 || static_cast<unsigned>(area.bottom() - y) < 15;
}

void clInterface::OnMouseMove(int x, int y) {
  if (!current_ || current_->IsPaused()) return;
  // Has to come before ClientToGame, which overwrites the client coordinates that the zone test
  // needs.
  if (InAutoScrollZone(GetGameArea(), x, y)) StartAutoScroll();
  ClientToGame(x, y);
  current_->MouseMove(x, y);
}

void clInterface::OnMiddleButtonDown() {
  if (current_ && !current_->IsPaused()) current_->Undo();
}

void clInterface::StartAutoScroll() {
  // autoScrolling_ keeps a single chain of ticks alive; without it each mouse move in the zone
  // would start another and the scrolling would speed up.
  if (!GameDisplay().VirtualScreenActive() || !Settings().autoScroll || autoScrolling_) return;
  autoScrolling_ = true;
  QTimer::singleShot(100, QApplication::instance(), [this] { AutoScrollTick(); });
}

void clInterface::AutoScrollTick() {
  // Asked afresh at each tick, because scrolling goes on while the mouse rests and sends no moves.
  const QPoint cursor = main_.CursorPosition();
  const QRect area = GetGameArea();
  bool posted = false;
  // The band of 32 pixels is wider than the zone that starts the scrolling, so small movements do
  // not stop it. A negative distance turns into a huge unsigned one, so a pointer beyond an edge
  // is not near it.
  auto near = [](int distance) { return static_cast<unsigned>(distance) < 32u; };
  // Post runs first and its result is then overridden, so the chain continues even if a message
  // could not be posted.
  if (near(cursor.x() - area.left())) posted = main_.Post(msg::kHScroll, MakeWParam(scroll::kLineLeft, 0)) || true;
  if (near(area.right() - cursor.x())) posted = main_.Post(msg::kHScroll, MakeWParam(scroll::kLineRight, 0)) || true;
  // The left and right line codes also serve for up and down, as ScrollTo uses one set of codes
  // for both bars.
  if (near(cursor.y() - area.top())) posted = main_.Post(msg::kVScroll, MakeWParam(scroll::kLineLeft, 0)) || true;
  if (near(area.bottom() - cursor.y())) posted = main_.Post(msg::kVScroll, MakeWParam(scroll::kLineRight, 0)) || true;
  if (posted) {
    QTimer::singleShot(20, QApplication::instance(), [this] { AutoScrollTick(); });
  } else {
    // Ends the chain; the next mouse move into the zone may start a new one.
    autoScrolling_ = false;
  }
}

// ------------------------------------------------------------- status bar

void clInterface::AddStatusField(const std::string& sample) {
  if (fieldCount_ >= kMaxFields) return;
  int width = statusBar_ ? statusBar_->MeasureText(sample) : -1;
  const int extra = statusBar_ ? statusBar_->MeasureText("0 ") : -1;
  // A measurement below zero, or no bar at all, gives the fixed width 96. Otherwise the sample
  // gets the width of "0 " as spare room.
  width = width < 0 || extra < 0 ? 96 : width + extra;
  // Never narrower than the sample needs with the part's margins and frame.
  if (statusBar_) width = std::max(width, statusBar_->PartWidth(sample));
  // Only recorded here: the bar receives the new edges at the next Relayout. Fields beyond
  // kMaxFields were dropped above.
  fieldWidths_[static_cast<std::size_t>(fieldCount_++)] = width;
}

void clInterface::AddTimerField() {
  // A spacer of width 0 ahead of the timer. FieldEdges stretches the last field but one, so the
  // spacer takes the slack and the timer sits at the right end.
  if (fieldCount_ < kMaxFields) fieldWidths_[static_cast<std::size_t>(fieldCount_++)] = 0;
  AddStatusField(" 00:00.0");
}

void clInterface::ClearStatusFields() {
  // Reset even without a bar, so that fields can be counted and measured anew before one exists.
  fieldCount_ = 0;
  if (!statusBar_) return;
  const int edge = -1;
  statusBar_->SetParts(1, &edge);
  statusBar_->SetText(0, "");
}

void clInterface::SetStatusText(int field, const std::string& text) {
  if (statusBar_ && field < fieldCount_) statusBar_->SetText(field, text);
}

void clInterface::SetFirstStatusText(const std::string& text) {
  if (statusBar_) statusBar_->SetText(0, text);
}

void clInterface::SetTimerText(const std::string& text) {
  // The timer is taken to be the last field, so AddTimerField has to come after the other fields.
  if (statusBar_ && fieldCount_ > 0) statusBar_->SetText(fieldCount_ - 1, text);
}

// ------------------------------------------------------ menus and options

void clInterface::UpdateTileMenus(int index) {
  if (Settings().gameListShown) return;
  clMenu menu;
  if (EnterOptionsSubmenu(menu, main_.Handle(), 2)) {
    const int n = static_cast<int>(tileSets_->size());
    for (int i = 0; i < n; ++i) menu.Check(cmd::kTileSetFirst + i, i == index);
  }
  SetTileSizeMarks();
}

void clInterface::SetTileSizeMarks() {
  clMenu menu;
  if (!EnterOptionsSubmenu(menu, main_.Handle(), 1)) return;
  const clSettings& s = Settings();
  // All four limits at zero mean automatic. That also satisfies the test for a fixed size, so the
  // loop tells them apart by width 0. A true range, such as 54 to 72, matches no entry and leaves
  // every size unmarked.
  const bool automatic = s.minTileWidth == 0 && s.maxTileWidth == 0 && s.minTileHeight == 0 && s.maxTileHeight == 0;
  const bool fixed = s.minTileWidth == s.maxTileWidth && s.minTileHeight == s.maxTileHeight;
  for (const TileSizeChoice& c : kTileSizes) {
    const bool checked = c.width == 0 ? automatic
                                      : fixed && s.minTileWidth == c.width && s.minTileHeight == c.height;
    menu.Check(c.command, checked);
  }
}

void clInterface::SelectTileSet(int index) {
  if (index < 0 || index >= static_cast<int>(tileSets_->size())) return;
  clSettings& s = Settings();
  s.tileSetFile = (*tileSets_)[static_cast<std::size_t>(index)].path;
  // The file is stored separately for the two kinds of game, so the choice applies to the kind
  // being played.
  if (s.usesMatchingTiles) {
    s.UseAsMatchingTileSet();
  } else {
    s.UseAsSolitaireTileSet();
  }
  if (GameDisplay().ChangeTiles() && current_) current_->Refresh();
  if (hooks.rebuildLegend) hooks.rebuildLegend();
  if (s.usesMatchingTiles && current_) current_->UpdateLayout();
  // The marks follow the path now in the settings, compared without regard to case, and not the
  // index passed in.
  clMenu menu;
  if (EnterOptionsSubmenu(menu, main_.Handle(), 2)) {
    for (int i = 0; i < static_cast<int>(tileSets_->size()); ++i)
      menu.Check(cmd::kTileSetFirst + i,
                 kest::EqualsNoCase((*tileSets_)[static_cast<std::size_t>(i)].path, s.tileSetFile));
  }
}

void clInterface::SelectTileSize(int command) {
  clSettings& s = Settings();
  // A command that is not in the table leaves the limits as they are, but the display is still
  // rebuilt below.
  for (const TileSizeChoice& c : kTileSizes) {
    if (c.command != command) continue;
    s.minTileWidth = s.maxTileWidth = c.width;
    s.minTileHeight = s.maxTileHeight = c.height;
  }
  // Called for its effect on the settings; the index it returns is not needed.
  const int32_t index = s.usesMatchingTiles ? s.ActivateMatchingTileSet() : s.ActivateSolitaireTileSet();
  (void)index;
  const QRect area = GetGameArea();
  GameDisplay().SetScale(DeviceScale());
  GameDisplay().Resize(area.width(), area.height());
  if (GameDisplay().ChangeTiles() && current_) current_->Refresh();
  if (hooks.rebuildLegend) hooks.rebuildLegend();
  // The background comes before the second Refresh, because the game draws its tiles over it.
  GameDisplay().DrawBackground();
  if (current_) current_->Refresh();
  Relayout();
  SetTileSizeMarks();
}

void clInterface::ToggleClimbMode() {
  clSettings& s = Settings();
  s.climbMode = !s.climbMode;
  clMenu menu;
  // Without a menu only the check mark is skipped; the setting has changed already and the tool
  // bar image still follows.
  try {
    menu.FromWindow(main_.Handle(), 2);
    menu.Check(cmd::kClimbMode, s.climbMode);
  } catch (const clContextError&) {
  }
  if (toolBar_) toolBar_->ChangeImage(cmd::kClimbMode, s.climbMode ? 17 : 18);
}

void clInterface::OpenLegend() {
  if (hooks.openLegend) hooks.openLegend();
}

void clInterface::ShowHelp(int context) {
  if (hooks.showHelp) hooks.showHelp(context);
}

void clInterface::FlushInput() {
  // Input that arrived during the last move must not be replayed.
  main_.FlushInput();
}

// ------------------------------------------------- the window and switching

void clInterface::MinimizeToTray() {
  if (iconShown_) return;
  // Pausing comes before the test of the icon setting, so a game also stops when the window is
  // minimised in the ordinary way.
  if (current_ && !current_->IsPaused()) current_->Pause();
  if (!Settings().taskbarIcon) return;
  main_.Hide();
  if (!tray_) tray_ = std::make_unique<TrayIcon>(*this);
  if (tray_->Add()) {
    iconShown_ = true;
  } else {
    // Without an icon a hidden window could not be reached again, so it is shown.
    main_.Show();
  }
}

void clInterface::RestoreFromTray() {
  if (!iconShown_) return;
  main_.Show();
  if (maximized_) {
    main_.ShowMaximized();
  } else {
    main_.Restore();
  }
  if (tray_) tray_->Remove();
  // Cleared last: while it is set, MinimizeToTray returns at once, so a size event during the
  // restore cannot hide the window again.
  iconShown_ = false;
}

void clInterface::TrayNotify(int code) {
  if (code == 1) {
    // Adds the icon again, but only if it is supposed to be there.
    if (iconShown_ && tray_) tray_->Add();
  } else if (code == 513) {
    RestoreFromTray();
  } else if (code == 516) {
    ShowTrayMenu();
  }
}

void clInterface::ShowTrayMenu() {
  // Loaded at first use and kept. The member is set only once the menu is complete, so a failed
  // load is tried again next time.
  if (!trayMenu_) {
    auto menu = std::make_unique<clMenu>();
    if (!menu->TryLoad(119)) return;
    menu->InsertDefault(0, cmd::kTrayPlay, "Tessellan");
    trayMenu_ = std::move(menu);
  }
  main_.Show();
  if (QWidget* w = main_.Handle()) w->activateWindow();
  trayMenu_->TrackPopup(main_.Handle(), QCursor::pos());
}

void clInterface::Exit() {
  clSettings& s = Settings();
  // Exit steps back where it can: to the editor if that is set, or from a game to the list. With
  // the icon shown, on the list, or when the list cannot be built, it goes on to close the window.
  if (iconShown_) {
    RestoreFromTray();
  } else if (s.returnToEditor) {
    RequestGame("Layout Editor", "");
    main_.Post(MSG_SWITCH_GAME);
    return;
  } else if (current_ && !current_->IsGameList()) {
    if (InitGameList()) return;
  }
  main_.Hide();
  clWindowPlacement placement;
  // Read while the window still exists; after Destroy there would be no placement to keep.
  if (main_.GetPlacement(placement)) s.windowPlacement = placement;
  DeleteBars();
  main_.ReleasePalette();
  main_.Destroy();
}

void clInterface::SwitchGame() {
  if (!current_ || !hooks.createGameList) return;
  // StartGame is asked of a game list, so any other game is first replaced by a new list, which is
  // not initialised unless the start fails.
  if (!current_->IsGameList()) {
    clGame* list = hooks.createGameList();
    ReplaceCurrent(list);
    if (!list) return;
  }
  if (!pendingName_.empty()) {
    // StartGame installs the new game and deletes the list on success.
    if (!current_->StartGame(pendingName_)) {
      current_->Initialize();
      Relayout();
      return;
    }
  }
  // current_ is read again because StartGame may have replaced it. With an empty pending name the
  // file goes to the list itself.
  if (current_) current_->OpenFile(pendingFile_);
}

// Only stores the request, cut to 64 and 260 characters; nothing changes until SwitchGame runs.
void clInterface::RequestGame(const std::string& name, const std::string& file) {
  pendingName_ = kest::Truncate(name, 64);
  pendingFile_ = kest::Truncate(file, 260);
}

void clInterface::ParseCommandLine(const std::string& text) {
  // Dropped first, so nothing of an earlier request survives a line that names no game or file.
  pendingName_.clear();
  pendingFile_.clear();
  // The leading :: selects the free function; without it the name would mean this member.
  const clCommandLine line = ::ParseCommandLine(text);
  // Each switch acts at its place: /O turns climb mode off for the player
  // current at that point of the line.
  const auto open = [&] {
    pendingFile_ = line.file;
    if (Settings().climbMode) ToggleClimbMode();
  };
  if (line.openSwitch && !line.openAfterPlayer) open();
  if (line.hasPlayer && current_) current_->ChangePlayer(line.player);
  if (line.openSwitch && line.openAfterPlayer) open();
  pendingName_ = line.gameName;
  if (line.Switches()) main_.Post(MSG_SWITCH_GAME);
}

std::string clInterface::WebPageAddress(const std::string& page) const {
  const clSettings& s = Settings();
  // Page "rules" with source "a=1" ends in "/app/rules.html?&a=1". The question mark is there even
  // without a source.
  std::string address = s.webAddress + "/app/" + page + ".html?";
  if (!s.source.empty()) address += "&" + s.source;
  return kest::Truncate(address, 512);
}

std::string clInterface::FullAddress(const std::string& address) const {
  const clSettings& s = Settings();
  std::string full = address + "?";
  if (!s.source.empty()) full += "&" + s.source;
  return kest::Truncate(full, 512);
}

void clInterface::OpenWebPage(const std::string& page) { clWindow::OpenDocument(WebPageAddress(page)); }

void clInterface::OpenAddress(const std::string& address) { clWindow::OpenDocument(FullAddress(address)); }

// ------------------------------------------------------ single instances

clInterface& Interface() {
  static clInterface ui;
  return ui;
}

clAudio& GameAudio() {
  static clAudio audio;
  return audio;
}

clDisplay& GameDisplay() {
  // Settings() is evaluated first, so the settings exist before the display that is built on them.
  // The display itself is made at the first call.
  static clDisplay display(Settings());
  return display;
}
