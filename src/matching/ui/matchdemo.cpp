// clMatch: Demo. The solver's sequence for the position on the board is
// played pair by pair, each first tile sliding onto its partner. The player's
// game is not touched: a key or click returns to where the demo began, and a
// cleared board ends the deal without a result.
#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <functional>

#include "game/boardview.h"
#include "game/interface.h"
#include "game/timer.h"
#include "graphics/display.h"
#include "matching/ui/match.h"
#include "matching/ui/matchdemo.h"
#include "matching/ui/solvejob.h"
#include "playerdata/settings.h"

namespace {

// How long the search for the sequence may take, the pause between pairs,
// and the slide of a tile onto its partner.
constexpr int64_t kDemoSearchMs = 3000;
constexpr int kDemoPauseMs = 350;
constexpr int32_t kSlideInterval = 15;
constexpr int32_t kSlideSteps = 12;

// Any key or mouse button anywhere in the program stops the demo; the event
// itself goes no further, so it changes nothing else.
class clDemoWatcher : public QObject {
 public:
  explicit clDemoWatcher(std::function<void()> stop) : stop_(std::move(stop)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        stop_();
        return true;
      default: return QObject::eventFilter(watched, event);
    }
  }

 private:
  std::function<void()> stop_;
};

// The demo's state goes once the step or event that ended it is over: its
// timer or watcher may be the one calling.
void Retire(std::unique_ptr<clMatch::clDemo>& demo) {
  clMatch::clDemo* old = demo.release();
  old->timer.stop();
  QObject* app = QCoreApplication::instance();
  if (app) app->removeEventFilter(old->watcher.get());
  if (!app) {
    delete old;
    return;
  }
  QMetaObject::invokeMethod(app, [old] { delete old; }, Qt::QueuedConnection);
}

}  // namespace

void clMatch::Demo() {
  if (!Started() || paused_ || ended_ || !board_ || Settings().climbMode) return;
  if (demo_) {
    StopDemo();
    return;
  }
  if (SolveRunning()) return;
  if (!solveJob_) solveJob_ = std::make_unique<clSolveJob>();
  ClearSelections();
  const std::size_t at = History().Position();
  std::vector<std::unique_ptr<clLayout>> boards;
  boards.push_back(std::make_unique<clLayout>(*board_));
  solveJob_->Start(std::move(boards), kDemoSearchMs, [this, at](const clSolveOutcome& outcome) {
    CloseSolveProgress();
    if (!board_ || History().Position() != at || paused_ || ended_) return;
    if (outcome.answer == SolveAnswer::kWinnable) {
      StartDemo(outcome.now.pairs);
      return;
    }
    Tell(WinAnswerText(outcome));
  });
  OpenSolveProgress("Demo");
}

void clMatch::StartDemo(std::vector<clTilePair> pairs) {
  demo_ = std::make_unique<clDemo>();
  demo_->pairs = std::move(pairs);
  demo_->from = History().Position();
  demo_->clockWasRunning = Timer().Running();
  Timer().Halt();
  // The stop comes after the event that asked for it has been swallowed,
  // never in the middle of a step.
  demo_->watcher = std::make_unique<clDemoWatcher>([this] {
    if (!demo_ || demo_->stopping) return;
    demo_->stopping = true;
    QObject* context = keyFilter_ ? keyFilter_.get() : QCoreApplication::instance();
    QMetaObject::invokeMethod(context, [this] { StopDemo(); }, Qt::QueuedConnection);
  });
  if (QApplication::instance()) QApplication::instance()->installEventFilter(demo_->watcher.get());
  demo_->timer.setSingleShot(true);
  demo_->timer.setInterval(kDemoPauseMs);
  QObject::connect(&demo_->timer, &QTimer::timeout, [this] { DemoStep(); });
  Interface().SetFirstStatusText(" Demo");
  UpdateMenus();
  demo_->timer.start();
}

void clMatch::DemoStep() {
  if (!demo_ || demo_->stopping || !board_) return;
  if (demo_->next >= demo_->pairs.size()) return;
  const clTilePair pair = demo_->pairs[demo_->next++];
  if (!board_->CanTakePair(pair.a, pair.b)) {
    StopDemo();  // the board is not the one solved: nothing more to show
    return;
  }
  if (Settings().animation) {
    // The first tile leaves its place and slides onto its partner.
    clTile& moving = board_->Place(pair.a);
    const clTile shown = moving;
    const clTile& target = board_->Place(pair.b);
    moving.inPlay = false;
    EraseAndRepair(shown);
    clBoardView& view = View();
    const clDisplay::clPoint to = GameDisplay().TileToScreen(target.x, target.y, target.z);
    if (view.PrepareTile(shown)) view.Animate(to.x, to.y, kSlideInterval, kSlideSteps);
    if (!demo_ || !board_) return;
    board_->Place(pair.a).inPlay = true;
    if (demo_->stopping) {
      DrawTileNow(pair.a);
      return;
    }
  }
  RemovePair(pair.a, pair.b);  // may end the demo: the board is clear
  if (demo_ && !demo_->stopping) demo_->timer.start();
}

// Back to the position the demo started from; the pairs it took stay ahead
// as the redo part of the history.
void clMatch::StopDemo() {
  if (!demo_) return;
  const std::size_t from = demo_->from;
  const bool clock = demo_->clockWasRunning;
  Retire(demo_);
  ClearSelections();
  // The demo took pairs only, each put back as Undo would.
  while (History().Position() > from) {
    const clMove* m = Moves().StepBack();
    if (!m) break;
    TakeBackRecord(*m);
  }
  PositionChanged();
  DrawBoard();
  UpdateTitle();
  UpdateMenus();
  if (clock) Timer().Resume();
}

// The demo cleared the board: this deal is over, and nothing is recorded
// (the history goes, so leaving the deal later records nothing either).
void clMatch::EndDemo() {
  Retire(demo_);
  ended_ = true;
  Moves().Empty();
  Interface().SetFirstStatusText(" Demo finished.");
  UpdateMenus();
}
