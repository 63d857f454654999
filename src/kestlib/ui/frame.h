#pragma once
// Inside the window layer: the widget behind a window of a registered class.
// A frame holds an optional menu bar, the client area and optional scroll
// bars; its procedure gets every event as a message.
#include <QPointer>
#include <QWidget>

#include "kestlib/ui/bridge.h"
#include "kestlib/ui/window.h"

class QMenu;
class QMenuBar;
class QScrollBar;
class QGridLayout;

namespace kest::ui {

class ClientView;

class WindowFrame : public QWidget, public MessageTarget {
 public:
  WindowFrame(const clWindowClass& windowClass, QWidget* parent, Qt::WindowFlags flags, void* parameter);
  ~WindowFrame() override;

  intptr_t Dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  QWidget* Widget() override { return this; }
  QWidget* Client() override;

  // Sends msg::kCreate once the frame is complete.
  void Created();
  // Sends msg::kDestroy once and hides; deleted later.
  void DestroyWindow();

  // The menu bar shows the actions of `menu` (which the frame does not own).
  void SetMenu(QMenu* menu);
  QMenu* Menu() const;
  void SyncMenuBar();

  QScrollBar* Bar(int which) const;
  void ShowBars(bool show);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class ClientView;
  uintptr_t SizeType() const;

  clWindowClass class_;
  void* parameter_;
  ClientView* client_;
  QScrollBar* bars_[2];
  QGridLayout* grid_;
  QMenuBar* menuBar_ = nullptr;
  QPointer<QMenu> menu_;
  bool destroyed_ = false;
};

}  // namespace kest::ui
