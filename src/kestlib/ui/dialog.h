#pragma once
// Modal dialogs and property sheets driven by one object each.
//
// A dialog is a clDialog subclass run on a dialog resource (resource.h):
//
//   class clAskDialog : public clDialog {
//     void OnInit(WindowHandle dialog) override { clEditBox(dialog, 1056).SetNumber(number); }
//     bool OnCommand(WindowHandle dialog, int code, int id, WindowHandle) override {
//       if (id == 1060 && code == notify::kClicked) { ...; return true; }
//       return false;  // OK (1) and Cancel (2) then take their usual paths
//     }
//     bool OnOK(WindowHandle dialog) override { return clEditBox(dialog, 1056).GetNumber(number); }
//   };
//   clAskDialog ask;
//   if (DoModal(&ask, 144, mainWindow)) ...
//
// The shared procedure: OnMessage sees every message first (once the object
// is attached, at initialisation); initialisation centres the dialog over
// its owner and calls OnInit; commands go to OnCommand with the
// notification code and the control id; unhandled, OK (1) asks OnOK and
// ends with 1, Cancel (2) asks OnCancel and ends with 0. Esc and the close
// box take the Cancel path; Enter presses the focused push button, else the
// default button (OK when there is none).
//
// Property sheets: clPropertyPage subclasses on page resources, collected by
// clPropertySheet (up to 16) and run as one modal sheet with OK, Cancel and
// Apply. A page that answers false to OnKillActive cannot be left; OnApply
// answering false keeps the sheet open on that page.
#include <QSize>

#include <cstdint>
#include <functional>
#include <string>

#include "kestlib/ui/message.h"

class clWindow;

class clDialog {
 public:
  virtual ~clDialog();
  // `result` starts at 1; answer true when the message was handled.
  virtual bool OnMessage(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result);
  virtual bool OnCommand(WindowHandle dialog, int code, int id, WindowHandle control);
  virtual void OnInit(WindowHandle dialog);
  virtual bool OnOK(WindowHandle dialog);
  virtual bool OnCancel(WindowHandle dialog);
};

class clPropertyPage {
 public:
  explicit clPropertyPage(int templateId) : templateId_(templateId) {}
  virtual ~clPropertyPage();
  virtual bool OnMessage(WindowHandle page, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result);
  virtual bool OnCommand(WindowHandle page, int code, int id, WindowHandle control);
  virtual bool OnDrawItem(WindowHandle page, int id, const clDrawItem& item);
  virtual void OnInit(WindowHandle page);
  // Default: mark this page unchanged and allow leaving.
  virtual bool OnKillActive(WindowHandle page);
  // Default: mark this page unchanged and accept.
  virtual bool OnApply(WindowHandle page);

  int TemplateId() const { return templateId_; }
  // The sheet's window; none until the page was first activated.
  WindowHandle Sheet() const { return sheet_; }

 private:
  friend class clPropertySheet;
  friend struct clPageAccess;
  int templateId_;
  WindowHandle sheet_ = nullptr;
};

// True when the dialog ended with result 1. False also when the resource
// is missing.
bool DoModal(clDialog* dialog, int templateId, const clWindow& owner);
bool DoModalOwned(clDialog* dialog, int templateId, WindowHandle owner);
// Told true before a modal dialog, property sheet or message box runs and
// false after it: the program stops its game clock meanwhile.
void SetModalObserver(std::function<void(bool running)> observer);
// Tells the observer for the lifetime of the scope (modal loops of our own).
class clModalScope {
 public:
  clModalScope();
  ~clModalScope();
  clModalScope(const clModalScope&) = delete;
  clModalScope& operator=(const clModalScope&) = delete;
};
// The result DoModal got (for dialogs ended with other values).
int DoModalResult(clDialog* dialog, int templateId, WindowHandle owner);
bool EndDialog(WindowHandle dialog, int result);
// As if the Cancel button (2) had been pressed.
void PressCancel(WindowHandle dialog);
// Over the parent's window rectangle (not clamped to the screen).
void CenterDialog(WindowHandle window);
// Keeps a top-level window inside the free area of its screen (the owner's
// screen): a window too big for it shrinks, a fixed-size dialog too big for
// it scrolls its contents, and a window reaching past an edge moves in,
// title bar first. Every dialog and sheet does this before it shows.
void FitToScreen(WindowHandle window);
// The largest client area a top-level window can have and still show whole,
// frame included, in the free area of its screen; empty when unknown.
QSize RoomOnScreen(WindowHandle window);
void ShowControl(WindowHandle dialog, int id);
void HideControl(WindowHandle dialog, int id);
void EnableControl(WindowHandle dialog, int id, bool enable);
// The object of a dialog window (null before initialisation).
clDialog* DialogObject(WindowHandle dialog);

// Page notifications, seen by a page's OnMessage as msg::kNotify records.
namespace notify {
constexpr int kPageSetActive = -200;
constexpr int kPageKillActive = -201;
constexpr int kPageApply = -202;
}  // namespace notify
// Sent to every created page when one of them asks its siblings.
namespace msg {
constexpr uint32_t kQuerySiblings = 0x046C;
}

// Marks a page changed (Apply becomes enabled) or unchanged.
void SetChanged(clPropertyPage* page, bool changed);
// Every page that has been shown reloads its controls (OnInit again).
void QuerySiblings(clPropertyPage* page);

class clPropertySheet {
 public:
  static constexpr int kMaxPages = 16;
  // Ignored when 16 pages are present; null title: the page's caption.
  void AddPage(clPropertyPage* page, const char* title = nullptr);
  int PageCount() const { return count_; }
  // Opens on the first page. The result: 1 when something was applied,
  // 0 when not, -1 when the sheet could not be built.
  int Run(const clWindow& owner, const std::string& caption);
  int RunOwned(WindowHandle owner, const std::string& caption);

 private:
  struct Record {
    clPropertyPage* page = nullptr;
    std::string title;
    bool useTitle = false;
  };
  int count_ = 0;
  Record pages_[kMaxPages];
};
