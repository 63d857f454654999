/*
 * Shows the faces of the tile set in use on a sheet in a tool window, and manages the life of the
 * single legend object. ToggleLegend creates it and hands it to Owned() once its window exists; a
 * second call only posts a close message. The window's destruction then comes back through
 * LegendProc, which empties Owned() and deletes the object later. RebuildLegend redraws an open
 * legend in place.
 */
#include "matching/ui/legend.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <memory>

#include "game/interface.h"
#include "graphics/display.h"
#include "kestlib/text.h"
#include "kestlib/ui/bridge.h"
#include "kestlib/ui/textpainter.h"
#include "playerdata/settings.h"

namespace {

// A function static, so the pointer is made on first use. An empty pointer means that no legend is
// open.
std::unique_ptr<clLegend>& Owned() {
  static std::unique_ptr<clLegend> legend;
  return legend;
}

// Forgets the object once its window is gone; later, so the procedure
// that destroys the window finishes with the object still there.
void ForgetLegend() {
  // Releasing empties Owned() at once, so a new legend can be opened before the old object is
  // deleted from the event loop.
  clLegend* legend = Owned().release();
  if (legend) QTimer::singleShot(0, [legend] { delete legend; });
}

// The legend is a tool window of the main window, so the main window's keys
// reach it first: Escape would pause the game. Escape and F9 pressed in the
// legend close it instead.
class clLegendKeys : public QObject {
 public:
  // The window is also the QObject parent, so the filter is deleted together with it.
  explicit clLegendKeys(QWidget* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Accepting the ShortcutOverride makes Qt deliver the key as an ordinary KeyPress instead of
    // running a shortcut. The close is posted on the KeyPress alone, so one key press does not
    // post it twice.
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (override || event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape || key == Qt::Key_F9) {
        event->accept();
        if (!override) clWindow(window_).Post(msg::kClose);
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
};

intptr_t LegendProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case msg::kPaint:
      if (Owned()) Owned()->Sheet().Paint();
      return 0;
    case msg::kKeyDown:
      if (static_cast<int>(wParam) == Qt::Key_F9 || static_cast<int>(wParam) == Qt::Key_Escape)
        clWindow(window).Post(msg::kClose);
      return 0;
    case msg::kDestroy:
      // The handle check ignores windows that do not belong to the current legend. Forget comes
      // before the deferred delete, so the destructor's Close does not try to destroy the same
      // window again.
      if (Owned() && Owned()->Sheet().Window().Handle() == window) {
        Owned()->Sheet().Window().Forget();
        ForgetLegend();
      }
      return 0;
    default:
      return DefaultWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

clLegend::~clLegend() { sheet_.Close(); }

void clLegend::TakeSizes() {
  const clDisplay& display = GameDisplay();
  w_ = std::max(display.TileWidth(), 1);
  h_ = std::max(display.TileHeight(), 1);
  // Other games always show the ordinary layout.
  kind_ = Settings().usesMatchingTiles ? tilesheet::KindOf(display.SetInUse()) : tilesheet::kOrdinary;
}

// Without a tile set the brackets stay empty: "Tile Legend []".
std::string clLegend::Title() const {
  const clTileSetInfo* info = GameDisplay().SetInUse();
  return kest::Format("Tile Legend [%s]", info ? info->description.c_str() : "");
}

bool clLegend::Create() {
  TakeSizes();
  if (!sheet_.MakeSurface(tilesheet::Width(w_), tilesheet::LegendHeight(kind_, h_))) return false;
  RegisterWindowClass({kClassName, &LegendProc, 0, -1, 100});
  Draw();
  if (!sheet_.CreateWindow(kClassName, Title(), sheet_.Width(), sheet_.Height(), true)) return false;
  QWidget* window = sheet_.Window().Handle();
  auto* keys = new clLegendKeys(window);
  window->installEventFilter(keys);
  // The client area can be a widget of its own, and key events go to the widget with the focus, so
  // the same filter watches both.
  if (QWidget* client = kest::ui::ClientOf(window); client && client != window) client->installEventFilter(keys);
  return true;
}

bool clLegend::Rebuild() {
  TakeSizes();
  // Made before the title and window size change, so on failure the window keeps both;
  // RebuildLegend then closes it.
  if (!sheet_.MakeSurface(tilesheet::Width(w_), tilesheet::LegendHeight(kind_, h_))) return false;
  sheet_.Window().SetText(Title());
  sheet_.SetClientSize(sheet_.Width(), sheet_.Height());
  Draw();
  sheet_.Invalidate();
  return true;
}

void clLegend::Close() { sheet_.Close(); }

void clLegend::Draw() {
  sheet_.Clear();
  const clDisplay& display = GameDisplay();
  for (int f = 0; f < tileface::kFaces; ++f) {
    const tilesheet::clPlace p = tilesheet::LegendPlace(kind_, f, w_, h_);
    if (p.shown) sheet_.DrawImage(display.FaceImage(f, false), p.x, p.y);
  }
  if (kind_ == tilesheet::kOrdinary) DrawCaptions();
}

void clLegend::DrawCaptions() { tilesheet::DrawCaptions(sheet_.Surface(), w_, h_); }

clLegend* OpenLegendWindow() { return Owned().get(); }

bool ToggleLegend() {
  if (Owned()) {
    // Posted, not done here: Owned() stays set until the window is really destroyed.
    Owned()->Sheet().Window().Post(msg::kClose);
    return true;
  }
  auto legend = std::make_unique<clLegend>();
  if (!legend->Create()) return false;
  Owned() = std::move(legend);
  return true;
}

bool RebuildLegend() {
  // No open legend counts as success, since there is nothing to rebuild.
  if (!Owned()) return true;
  if (Owned()->Rebuild()) return true;
  // Closing can already empty Owned() through LegendProc, in which case the reset below does
  // nothing.
  Owned()->Close();
  Owned().reset();
  return false;
}

void InstallLegendHooks(clInterfaceHooks& hooks) {
  hooks.openLegend = &ToggleLegend;
  hooks.rebuildLegend = &RebuildLegend;
}
