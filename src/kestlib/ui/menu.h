#pragma once
// clMenu: a menu bar or pop-up menu loaded from a menu resource (see
// resource.h), and the current menu or submenu the calls work on. Items are
// QActions carrying their command ids; choosing one posts msg::kCommand with
// the id (notification 0) to the window the menu is attached to or tracked
// for. Every change shows at once, in the menu bar as well.
//
// Accelerator tables (resource.h) are attached to a window with
// AttachAccelerators: their keys post msg::kCommand with notification 1.
#include <QPoint>
#include <QPointer>
#include <string>

#include "kestlib/ui/message.h"

class QMenu;

class clMenu {
 public:
  clMenu();
  ~clMenu();
  clMenu(const clMenu&) = delete;
  clMenu& operator=(const clMenu&) = delete;

  // The submenu at `position` of the window's menu bar; raises
  // "clMenu::Initialize" when there is none.
  void FromWindow(WindowHandle window, int position);
  // Raises "clMenu::Initialize" when the resource is missing.
  void Load(int resource);
  bool TryLoad(int resource);

  bool EnterSubmenu(int position);
  bool EnterLastSubmenu();

  bool Append(int command, const std::string& text);
  bool AppendSeparator();
  // The bold default item; texts are cut to 63 bytes.
  bool InsertDefault(int position, int command, const std::string& text);
  bool Insert(int position, int command, const std::string& text);
  bool InsertSeparator(int position);
  // Searches the current menu and its submenus.
  bool Delete(int command);
  bool DeleteLast();
  int Count() const;

  bool Check(int command, bool checked);
  bool Enable(int command, bool enabled);
  bool IsChecked(int command) const;
  bool IsEnabled(int command) const;
  // The text of the item (empty when there is none).
  std::string Text(int command) const;
  // The command of the item at `position` of the current menu (0 for
  // separators and submenus, -1 when there is none).
  int CommandAt(int position) const;

  // Makes the loaded menu the window's menu bar; commands go to it.
  bool AttachTo(WindowHandle window);
  // Shows the current menu as a pop-up at a screen point; the chosen
  // command is posted to `window`. Returns the command (0 for none).
  int TrackPopup(WindowHandle window, QPoint screenPoint);

  // Destroys the loaded menu (if any) and forgets all handles.
  void Destroy();

  QMenu* Current() const;
  QMenu* Loaded() const;

 private:
  void Changed() const;

  QPointer<QMenu> loaded_;
  QPointer<QMenu> current_;
  QPointer<QWidget> window_;
};

// The keys of accelerator table `resource` post their commands to the
// window while it is active. False when the table or the window is missing.
bool AttachAccelerators(WindowHandle window, int resource);
