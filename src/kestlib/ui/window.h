#pragma once
// clWindow: one window handle (a QWidget) and the calls the program makes on
// it. The wrapper never owns the window: destroying a clWindow leaves the
// window alone; Destroy() closes and deletes it. Calls on a wrapper without
// a window do nothing and return false, 0 or an empty value.
//
// Windows of the program's own classes (main window, timers, legend,
// preview, screen saver) are created from a registered window class whose
// procedure receives every event as a message (see message.h):
//
//   intptr_t MainProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
//     switch (m) {
//       case msg::kPaint: { clWindow win(w); QRect damaged;
//                           if (win.BeginPaint(&damaged)) { ...; win.EndPaint(); } return 0; }
//       case msg::kCommand: return Router(LowWord(wp), HighWord(wp)) ? 0 : DefaultWindowProc(w, m, wp, lp);
//     }
//     return DefaultWindowProc(w, m, wp, lp);
//   }
//   RegisterWindowClass({"TSLNWindowClass", MainProc, kClassDoubleClicks});
//   clWindow main;
//   main.Create("TSLNWindowClass", "Tessellan 2.80", kStyleOverlapped, nullptr, nullptr, 111);
//
// A top-level window has a frame with an optional menu bar and optional
// scroll bars around its client area; child windows are created inside the
// client area and positioned in client coordinates.
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "kestlib/placement.h"
#include "kestlib/ui/message.h"

// The procedure of a window class; the result goes back to Send's caller.
using clWindowProc = std::function<intptr_t(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)>;

// Class styles.
constexpr unsigned kClassDoubleClicks = 0x0008;  // second click of a pair arrives as kLButtonDblClk

struct clWindowClass {
  std::string name;
  clWindowProc procedure;
  unsigned style = 0;
  int64_t background = -1;  // 0x00BBGGRR erased before paint; -1: no erasing
  int icon = 0;             // bitmap resource used as the window icon; 0 none
};
// False when the name is empty or already registered.
bool RegisterWindowClass(const clWindowClass& windowClass);
bool IsWindowClassRegistered(const std::string& name);
// What a procedure returns for messages it leaves alone: a close destroys
// the window; everything else returns 0.
intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Window styles of clWindow::Create.
constexpr unsigned kStyleOverlapped = 0x00CF0000;  // top-level with title bar, frame, min/max boxes
constexpr unsigned kStylePopup = 0x80000000;       // top-level without frame
constexpr unsigned kStyleChild = 0x40000000;       // inside the parent's client area
constexpr unsigned kStyleVisible = 0x10000000;
constexpr unsigned kStyleDisabled = 0x08000000;
constexpr unsigned kStyleClipChildren = 0x02000000;
constexpr unsigned kStyleToolWindow = 0x00000080;  // extended: small tool window
constexpr unsigned kStyleTopmost = 0x00000008;     // extended: stays on top

// Show states of the placement record.
constexpr uint32_t kShowNormal = 1;
constexpr uint32_t kShowMinimized = 2;
constexpr uint32_t kShowMaximized = 3;
constexpr uint32_t kPlacementRestoreToMaximized = 2;

// The program-wide application name: "Kestlib game library" until the
// program sets its product name at start-up (at most 259 bytes are kept).
const std::string& ApplicationName();
void SetApplicationName(const std::string& name);

class clWindow {
 public:
  clWindow();
  explicit clWindow(WindowHandle window);
  // The control `id` of a dialog; raises "clWindow::clWindow" when missing.
  clWindow(WindowHandle dialog, int id);
  virtual ~clWindow();
  clWindow(const clWindow& other);
  clWindow& operator=(const clWindow& other);

  WindowHandle Handle() const;
  bool IsValid() const { return Handle() != nullptr; }
  void Attach(WindowHandle window);
  void Forget();

  // Creates a window of a registered class. rect null: default position and
  // size. parent: owner of a top-level window, or the parent of a child.
  // menuOrId: a menu resource for top-level windows, the control id for
  // child windows.
  bool Create(const std::string& className, const std::string& title, unsigned style, const QRect* rect,
              WindowHandle parent, int menuOrId = 0, unsigned exStyle = 0, void* parameter = nullptr);
  bool Destroy();

  bool Show();
  bool Hide();
  bool ShowMaximized();
  bool Minimize();
  bool Restore();
  bool Enable(bool enable);
  bool Update();
  bool SetText(const std::string& text);
  std::string Text() const;
  bool SetFocus();
  bool SetParent(WindowHandle parent);
  // The parent of a child window, the owner of a top-level one.
  WindowHandle Parent() const;
  bool IsVisible() const;
  bool IsMinimized() const;
  bool IsMaximized() const;

  // Positions are relative to the parent's client area (screen for
  // top-level windows); the Z order is left alone.
  bool SetRect(const QRect& rect);
  bool SetPosition(int x, int y, int width, int height);
  bool SetSize(int width, int height);
  bool Move(int x, int y);
  // Over the parent's window rectangle, then back inside the desktop.
  bool CenterOnParent();

  QSize ClientSize() const;
  QRect WindowRect() const;  // screen coordinates, frame included
  QSize WindowSize() const;
  bool GetPlacement(clWindowPlacement& placement) const;
  bool SetPlacement(const clWindowPlacement& placement);
  QPoint ClientToScreen(QPoint point) const;
  QPoint ScreenToClient(QPoint point) const;
  // The cursor position in client coordinates.
  QPoint CursorPosition() const;

  // Repaint later without erasing the background.
  bool Invalidate();
  bool Invalidate(const QRect& rect);
  // Paint now (the paint message runs before this returns).
  bool UpdateNow();

  // Only inside the paint message: the damaged rectangle in client
  // coordinates. PaintFrom copies the part of a 32-bit surface (rows
  // bottom-up, see clImage) under `target` from (sourceX, sourceY) on.
  bool BeginPaint(QRect* damaged = nullptr);
  bool PaintFrom(const uint8_t* pixels, int width, int height, int stride, const QRect& target, int sourceX,
                 int sourceY);
  template <class Image>
  bool PaintFrom(const Image& surface, const QRect& target, int sourceX, int sourceY) {
    return PaintFrom(surface.Pixels(), surface.Width(), surface.Height(), surface.Stride(), target, sourceX, sourceY);
  }
  // The painter of the current paint message, for text and frames.
  QPainter* Painter() const;
  void EndPaint();

  // Queues the message for the window's procedure (safe from any thread).
  bool Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) const;
  // Drops the input waiting for this window: mouse and key events not yet
  // delivered and posted command, mouse and keyboard messages. Other
  // waiting messages are delivered now, in order.
  bool FlushInput() const;
  // Runs the window's procedure now; 0 for windows without one.
  intptr_t Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) const;

  // Timers deliver msg::kTimer with the id every `milliseconds`.
  bool SetTimer(int id, int milliseconds);
  bool KillTimer(int id);

  // Mouse capture: moves and the release reach this window wherever the
  // pointer goes.
  bool SetCapture();
  bool ReleaseCapture();

  // The window's own scroll bars (scroll::kHorizontal / kVertical).
  bool SetScrollRange(int bar, int minimum, int maximum);
  bool GetScrollRange(int bar, int* minimum, int* maximum) const;
  bool SetScrollPosition(int bar, int position);
  int ScrollPosition(int bar) const;
  bool EnableScrollArrows(int bar, bool enable);
  bool ShowScrollBars(bool show);

  // Palettes belong to 8-bit displays; these keep the calls and their
  // results so the program reads as written.
  bool AttachPalette();
  bool RealizePalette();
  void ReleasePalette();

  // Opens a file or an address with the desktop's default handler.
  static bool OpenDocument(const std::string& pathOrAddress);

 protected:
  QPointer<QWidget> window_;
  bool palette_ = false;
};

// The control with that number inside a dialog, page or window; null when
// there is none.
WindowHandle FindControl(WindowHandle parent, int id);
// The number of a control (-1 when it has none).
int ControlId(WindowHandle control);
// The point of the last mouse press on a control, in its coordinates.
QPoint LastMousePoint(WindowHandle control);

// Paints part of a 32-bit surface (rows bottom-up, see clImage) with
// `painter` (a paint message's, or an owner-drawn control's clDrawItem):
// the surface from (sourceX, sourceY) on fills `target`.
bool PaintSurface(QPainter* painter, const uint8_t* pixels, int width, int height, int stride, const QRect& target,
                  int sourceX, int sourceY);
template <class Image>
bool PaintSurface(QPainter* painter, const Image& surface, const QRect& target, int sourceX = 0, int sourceY = 0) {
  return PaintSurface(painter, surface.Pixels(), surface.Width(), surface.Height(), surface.Stride(), target, sourceX,
                      sourceY);
}
// The whole surface at the painter's origin, `scale` surface pixels to a
// logical pixel: on a screen of that scale, one surface pixel per device
// pixel (surfaces drawn in device pixels stay sharp).
bool PaintSurfaceScaled(QPainter* painter, const uint8_t* pixels, int width, int height, int stride, double scale);
template <class Image>
bool PaintSurfaceScaled(QPainter* painter, const Image& surface, double scale) {
  return PaintSurfaceScaled(painter, surface.Pixels(), surface.Width(), surface.Height(), surface.Stride(), scale);
}
