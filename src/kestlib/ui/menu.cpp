/*
 * Builds Qt menus from resources, edits them by command number or position, and turns a chosen
 * entry into a posted kCommand message. An item's action carries its command as a property, while
 * the receiving window is kept on the topmost menu, so submenus share it. A clMenu works on
 * current_, the level last entered; loaded_ is the root it built itself, and window_ is the frame
 * whose bar must follow the edits. Load or FromWindow has to come first, since without a current
 * menu the edits return false.
 */
#include "kestlib/ui/menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

#include "kestlib/context.h"
#include "kestlib/text.h"
#include "kestlib/ui/bridge.h"
#include "kestlib/ui/frame.h"
#include "kestlib/ui/resource.h"
#include "kestlib/ui/window.h"

namespace {

const char* const kCommandProperty = "tslnCommand";
const char* const kTargetProperty = "tslnMenuTarget";

// The window a menu's commands go to, kept on the top menu.
QMenu* TopMenu(QObject* object) {
  // Climbs the whole parent chain and keeps the last menu met, so an action in a nested submenu
  // leads to the root. This works because Build makes the outer menu the parent of the inner one.
  QMenu* top = nullptr;
  for (QObject* o = object; o; o = o->parent())
    if (auto* m = qobject_cast<QMenu*>(o)) top = m;
  return top;
}

void SetTarget(QMenu* top, QWidget* window) {
  // Held as a QPointer, so a window destroyed in the meantime reads as null and a click then posts
  // nothing.
  if (top) top->setProperty(kTargetProperty, QVariant::fromValue(QPointer<QObject>(window)));
}

QWidget* TargetWindow(QMenu* top) {
  if (!top) return nullptr;
  return qobject_cast<QWidget*>(top->property(kTargetProperty).value<QPointer<QObject>>().data());
}

int CommandOf(const QAction* action) {
  const QVariant v = action->property(kCommandProperty);
  // 0 means no command, which is also the answer for separators and submenu entries.
  return v.isValid() ? v.toInt() : 0;
}

QAction* NewItem(QMenu* menu, int command, const std::string& text) {
  auto* action = new QAction(QString::fromStdString(text), menu);
  action->setProperty(kCommandProperty, command);
  QObject::connect(action, &QAction::triggered, action, [action] {
    // Looked up at the click, not when the item is made, because AttachTo and TrackPopup set the
    // window later.
    QWidget* window = TargetWindow(TopMenu(action));
    if (window) clWindow(window).Post(msg::kCommand, MakeWParam(CommandOf(action), notify::kClicked), 0);
  });
  return action;
}

void Build(QMenu* menu, const std::vector<res::MenuItem>& items) {
  for (const res::MenuItem& item : items) {
    switch (item.kind) {
      case res::MenuItem::Kind::Separator: menu->addSeparator(); break;
      case res::MenuItem::Kind::Popup: {
        // The parent matters twice: TopMenu climbs through it, and deleting the root deletes the
        // submenus with it.
        auto* sub = new QMenu(QString::fromStdString(item.text), menu);
        Build(sub, item.items);
        menu->addMenu(sub);
        break;
      }
      case res::MenuItem::Kind::Item: {
        QAction* action = NewItem(menu, item.command, item.text);
        menu->addAction(action);
        if (item.flags & res::kGrayed) action->setEnabled(false);
        if (item.flags & res::kChecked) {
          // Only items that start checked become checkable here; Check does the same for others on
          // first use.
          action->setCheckable(true);
          action->setChecked(true);
        }
        if (item.flags & res::kDefault) {
          QFont bold = action->font();
          bold.setBold(true);
          action->setFont(bold);
          menu->setDefaultAction(action);
        }
        break;
      }
    }
  }
}

// Searches depth first in menu order, so a match inside a submenu wins over a later entry of the
// outer menu. Submenu entries and separators are never returned, even for command 0.
QAction* FindCommand(QMenu* menu, int command) {
  if (!menu) return nullptr;
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      if (QAction* found = FindCommand(a->menu(), command)) return found;
    } else if (!a->isSeparator() && CommandOf(a) == command) {
      return a;
    }
  }
  return nullptr;
}

// Positions count separators and submenus too.
QAction* ActionAt(QMenu* menu, int position) {
  if (!menu || position < 0) return nullptr;
  const auto actions = menu->actions();
  return position < actions.size() ? actions[position] : nullptr;
}

}  // namespace

clMenu::clMenu() = default;
clMenu::~clMenu() = default;

void clMenu::FromWindow(WindowHandle window, int position) {
  auto* frame = dynamic_cast<kest::ui::WindowFrame*>(window);
  QAction* action = frame ? ActionAt(frame->Menu(), position) : nullptr;
  // The lines below use action unchecked, so they rely on RaiseContext not returning.
  if (!action || !action->menu()) RaiseContext("clMenu::Initialize");
  // The menu is only borrowed from the window, so Destroy must find nothing to delete.
  loaded_ = nullptr;
  current_ = action->menu();
  window_ = window;
}

void clMenu::Load(int resource) {
  if (!TryLoad(resource)) RaiseContext("clMenu::Initialize");
}

bool clMenu::TryLoad(int resource) {
  const res::Menu* menu = res::FindMenu(resource);
  if (!menu) return false;
  // The root has no parent to delete it; Destroy does that. An unknown resource returns before
  // this and leaves the object as it was.
  auto* root = new QMenu();
  Build(root, menu->items);
  loaded_ = root;
  current_ = root;
  window_ = nullptr;
  return true;
}

// Later edits and searches start from the submenu entered here and no longer reach the levels
// above it.
bool clMenu::EnterSubmenu(int position) {
  QAction* action = ActionAt(current_, position);
  if (!action || !action->menu()) return false;
  current_ = action->menu();
  return true;
}

bool clMenu::EnterLastSubmenu() {
  if (!current_ || current_->actions().isEmpty()) return false;
  return EnterSubmenu(static_cast<int>(current_->actions().size()) - 1);
}

bool clMenu::Append(int command, const std::string& text) {
  if (!current_) return false;
  current_->addAction(NewItem(current_, command, text));
  Changed();
  return true;
}

bool clMenu::AppendSeparator() {
  if (!current_) return false;
  current_->addSeparator();
  Changed();
  return true;
}

bool clMenu::Insert(int position, int command, const std::string& text) {
  if (!current_) return false;
  // A position outside the menu gives null, and Qt then appends: in a menu of 3 entries, 1 goes
  // before the second, while -1 or 3 go to the end.
  QAction* before = ActionAt(current_, position);
  current_->insertAction(before, NewItem(current_, command, kest::Truncate(text, 64)));
  Changed();
  return true;
}

bool clMenu::InsertDefault(int position, int command, const std::string& text) {
  if (!Insert(position, command, text)) return false;
  // Count already includes the new entry. Position 5 in a menu of 3 was appended, Count is now 4,
  // and the entry is found at 3.
  QAction* action = ActionAt(current_, position < 0 || position >= Count() ? Count() - 1 : position);
  QFont bold = action->font();
  bold.setBold(true);
  action->setFont(bold);
  current_->setDefaultAction(action);
  Changed();
  return true;
}

bool clMenu::InsertSeparator(int position) {
  if (!current_) return false;
  current_->insertSeparator(ActionAt(current_, position));
  Changed();
  return true;
}

bool clMenu::Delete(int command) {
  QAction* action = FindCommand(current_, command);
  if (!action) return false;
  // Deleting an action also takes it out of the widgets that show it, including a submenu it was
  // found in.
  delete action;
  Changed();
  return true;
}

bool clMenu::DeleteLast() {
  if (!current_ || current_->actions().isEmpty()) return false;
  QAction* last = current_->actions().last();
  if (last->menu()) {
    current_->removeAction(last);
    // A submenu's entry belongs to the submenu itself, so the submenu is deleted and the action
    // goes with it.
    last->menu()->deleteLater();
  } else {
    current_->removeAction(last);
    // Only an action this menu owns may be deleted; one that was merely added belongs to its
    // parent.
    if (last->parent() == current_) delete last;
  }
  Changed();
  return true;
}

int clMenu::Count() const { return current_ ? static_cast<int>(current_->actions().size()) : 0; }

bool clMenu::Check(int command, bool checked) {
  QAction* action = FindCommand(current_, command);
  if (!action) return false;
  action->setCheckable(true);
  action->setChecked(checked);
  Changed();
  return true;
}

bool clMenu::Enable(int command, bool enabled) {
  QAction* action = FindCommand(current_, command);
  if (!action) return false;
  action->setEnabled(enabled);
  Changed();
  return true;
}

bool clMenu::IsChecked(int command) const {
  QAction* action = FindCommand(current_, command);
  return action && action->isChecked();
}

bool clMenu::IsEnabled(int command) const {
  QAction* action = FindCommand(current_, command);
  return action && action->isEnabled();
}

std::string clMenu::Text(int command) const {
  QAction* action = FindCommand(current_, command);
  return action ? action->text().toStdString() : std::string();
}

// Gives -1 for a position outside the menu and 0 for a submenu or separator.
int clMenu::CommandAt(int position) const {
  QAction* action = ActionAt(current_, position);
  if (!action) return -1;
  return action->menu() || action->isSeparator() ? 0 : CommandOf(action);
}

bool clMenu::AttachTo(WindowHandle window) {
  auto* frame = dynamic_cast<kest::ui::WindowFrame*>(window);
  // Needs a menu loaded by this object; one borrowed through FromWindow is refused. The bar gets
  // the root, even if a submenu has been entered since.
  if (!frame || !loaded_) return false;
  SetTarget(loaded_, frame);
  frame->SetMenu(loaded_);
  window_ = frame;
  return true;
}

int clMenu::TrackPopup(WindowHandle window, QPoint screenPoint) {
  if (!current_) return 0;
  QMenu* top = TopMenu(current_);
  SetTarget(top, window);
  // Waits until the popup closes. A chosen entry is both posted to the window by its triggered
  // handler and returned here; 0 means the popup was dismissed.
  QAction* chosen = current_->exec(screenPoint);
  return chosen ? CommandOf(chosen) : 0;
}

void clMenu::Destroy() {
  if (loaded_) {
    QMenu* menu = loaded_;
    auto* frame = dynamic_cast<kest::ui::WindowFrame*>(window_.data());
    // The frame must let go of the menu before it is deleted, but only if it still shows this one
    // and not a later menu.
    if (frame && frame->Menu() == menu) frame->SetMenu(nullptr);
    delete menu;
  }
  loaded_ = nullptr;
  current_ = nullptr;
  window_ = nullptr;
}

QMenu* clMenu::Current() const { return current_; }
QMenu* clMenu::Loaded() const { return loaded_; }

// The bar holds its own list of the top entries, so it has to be filled again after an edit. For a
// menu without a frame this does nothing.
void clMenu::Changed() const {
  if (auto* frame = dynamic_cast<kest::ui::WindowFrame*>(window_.data())) frame->SyncMenuBar();
}

bool AttachAccelerators(WindowHandle window, int resource) {
  const auto* table = res::FindAccelerators(resource);
  if (!table || !window) return false;
  QWidget* top = window->window();
  for (const res::Accelerator& key : *table) {
    // Owned by the top-level window, so the shortcuts work wherever the focus is inside it. That
    // window can outlive the target, so the handler checks a QPointer before posting.
    auto* action = new QAction(top);
    action->setShortcut(QKeySequence(key.key));
    action->setShortcutContext(Qt::WindowShortcut);
    const int command = key.command;
    QPointer<QWidget> target = window;
    QObject::connect(action, &QAction::triggered, action, [target, command] {
      if (target) clWindow(target).Post(msg::kCommand, MakeWParam(command, notify::kAccelerator), 0);
    });
    top->addAction(action);
  }
  return true;
}
