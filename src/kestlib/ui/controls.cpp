/*
 * Puts dialog-style control calls on top of Qt widgets. Binding looks the widget up by dialog and
 * number, checks its Qt type and hands it to Attach; later calls fetch it back through Handle and
 * cast it again, so the widget itself holds the texts, selections and positions. The constructors
 * go through Bind and raise a context text when it fails. CreateChild makes a new widget instead,
 * and numbers and wires it before attaching it. Texts cross the boundary as UTF-8, and the tab and
 * scroll bar setters that could set off change signals block them while they work.
 */
#include "kestlib/ui/controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <climits>

#include "kestlib/context.h"
#include "kestlib/text.h"
#include "kestlib/ui/bridge.h"
#include "kestlib/ui/builder.h"
#include "kestlib/ui/resource.h"

namespace {

// qobject_cast answers null both for a null handle and for a widget of another type, so callers
// need just one test to cover an unbound wrapper and a wrong control.
template <class T>
T* As(const clWindow& w) {
  return qobject_cast<T*>(w.Handle());
}

// The answer tells whether the source text had anything in it, not whether all of it fitted. An
// empty text is still copied, so the buffer doesn't keep its old content, but the result is false.
bool CopyOut(const QString& text, char* buffer, std::size_t capacity) {
  if (!buffer || capacity == 0) return false;
  const std::string utf8 = text.toStdString();
  kest::CopyText(buffer, capacity, utf8);
  return !utf8.empty();
}

// Unlike the buffer version, this one judges the text after it has been cut to `capacity`.
bool CopyOut(const QString& text, std::string& out, std::size_t capacity) {
  out = kest::Truncate(text.toStdString(), capacity);
  return !out.empty();
}

// The control `id` of `dialog` when it is a T.
template <class T>
T* Lookup(WindowHandle dialog, int id) {
  return qobject_cast<T*>(FindControl(dialog, id));
}

// The search begins with the item after `start`, which is itself tried last once the callers wrap
// round. With 3 items and start 1 the order is 2, 0, 1. An empty list takes the first branch for
// any `start`, which keeps the modulo from dividing by zero.
int StartOfSearch(int start, int count) { return start < 0 || start >= count ? 0 : (start + 1) % count; }

}  // namespace

// ---- clControl ----------------------------------------------------------------

clControl::clControl(WindowHandle dialog, int id) {
  if (!Bind(dialog, id)) RaiseContext("clControl::clControl");
}

// Attach gets the lookup's result even when it is null, so a failed bind doesn't leave the wrapper
// on its former control.
bool clControl::Bind(WindowHandle dialog, int id) {
  WindowHandle control = FindControl(dialog, id);
  Attach(control);
  return control != nullptr;
}

// ---- clButton -----------------------------------------------------------------

clButton::clButton(WindowHandle dialog, int id) {
  if (!Bind(dialog, id)) RaiseContext("clButton::Initialize");
}

// Any QAbstractButton is accepted here, while SetDefault later asks for a QPushButton and can
// still answer false on a bound button.
bool clButton::Bind(WindowHandle dialog, int id) {
  QAbstractButton* b = Lookup<QAbstractButton>(dialog, id);
  Attach(b);
  return b != nullptr;
}

// The new button is a Qt child of the parent's client widget, which deletes it along with itself.
// The style argument is ignored.
bool clButton::CreateChild(WindowHandle parent, int id, const std::string& text, const QRect& rect, unsigned) {
  QWidget* client = kest::ui::ClientOf(parent);
  if (!client) return false;
  auto* button = new QPushButton(QString::fromStdString(text), client);
  kest::ui::SetControlId(button, id);
  button->setGeometry(rect);
  kest::ui::WireControl(button);
  // Qt keeps a child hidden when it is added to a parent already on screen, until it is shown
  // explicitly.
  button->show();
  Attach(button);
  return true;
}

bool clButton::SetBitmap(int bitmap) {
  auto* b = As<QAbstractButton>(*this);
  if (!b) return false;
  const QImage image = res::LoadBitmap(bitmap);
  if (image.isNull()) return false;
  b->setIcon(QIcon(QPixmap::fromImage(image)));
  // Without this Qt would scale a larger picture down to the style's default icon size.
  b->setIconSize(image.size());
  return true;
}

bool clButton::SetDefault(bool isDefault) {
  auto* b = As<QPushButton>(*this);
  if (!b) return false;
  b->setDefault(isDefault);
  return true;
}

// ---- clCheckBox ---------------------------------------------------------------

clCheckBox::clCheckBox(WindowHandle dialog, int id) {
  if (!Bind(dialog, id)) RaiseContext("clCheckBox::Initialize");
}

// Hides the base class's Bind so that the dialog and number are kept too. Both are reset when the
// lookup fails, so they never describe a control that isn't attached.
bool clCheckBox::Bind(WindowHandle dialog, int id) {
  QAbstractButton* b = Lookup<QAbstractButton>(dialog, id);
  Attach(b);
  dialog_ = b ? dialog : nullptr;
  id_ = b ? id : -1;
  return b != nullptr;
}

bool clCheckBox::SetChecked(bool checked) {
  auto* b = As<QAbstractButton>(*this);
  if (!b) return false;
  // A check box is set through its state, so a box in the third state also ends up plainly checked
  // or unchecked. Other buttons have only the two states.
  if (auto* box = qobject_cast<QCheckBox*>(b))
    box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  else
    b->setChecked(checked);
  return true;
}

bool clCheckBox::IsChecked() const {
  auto* b = As<QAbstractButton>(*this);
  if (!b) return false;
  // Qt's isChecked is also true for a partially checked box, so the state is compared instead.
  if (auto* box = qobject_cast<QCheckBox*>(b)) return box->checkState() == Qt::Checked;
  return b->isChecked();
}

// ---- clEditBox ----------------------------------------------------------------

bool ParseDialogNumber(const std::string& text, int32_t& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && text[i] == '-') {
    negative = true;
    ++i;
  }
  const std::size_t digitsStart = i;
  int64_t v = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    v = v * 10 + (text[i] - '0');
    // Stopping here keeps `v` far from overflowing 64 bits however many digits follow. The one
    // extra step lets 2147483648 through, since "-2147483648" is valid; without the minus, the
    // range check after the loop refuses it.
    if (v > int64_t{INT32_MAX} + 1) return false;
    ++i;
  }
  // Catches empty or blank text and a lone minus.
  if (i == digitsStart) return false;
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i != n) return false;
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int32_t>(v);
  return true;
}

namespace {

QString EditText(QWidget* w) {
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
  return {};
}

bool IsEdit(QWidget* w) { return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w); }

}  // namespace

clEditBox::clEditBox(WindowHandle dialog, int id) {
  if (!Bind(dialog, id)) RaiseContext("clEditBox::Initialize");
}

bool clEditBox::Bind(WindowHandle dialog, int id) {
  WindowHandle control = FindControl(dialog, id);
  // A control of another type counts as missing, so the wrapper only ever binds to a single-line
  // or multi-line edit.
  if (!IsEdit(control)) control = nullptr;
  Attach(control);
  dialog_ = control ? dialog : nullptr;
  id_ = control ? id : -1;
  return control != nullptr;
}

// `value` is input as well as output. For the text "abc", 7 coming in gives true and 0 coming in
// gives false; `value` is 0 afterwards in both cases. Without a control it stays untouched.
bool clEditBox::GetNumber(int32_t& value) const {
  QWidget* w = Handle();
  if (!w) return false;
  int32_t number = 0;
  const bool isNumber = ParseDialogNumber(EditText(w).toStdString(), number);
  // Has to be worked out before the next line overwrites the incoming `value`.
  const bool result = isNumber || value != 0;
  value = isNumber ? number : 0;
  return result;
}

bool clEditBox::GetText(char* buffer, std::size_t capacity) const {
  QWidget* w = Handle();
  if (!w) {
    if (buffer && capacity) buffer[0] = 0;
    return false;
  }
  return CopyOut(EditText(w), buffer, capacity);
}

bool clEditBox::GetText(std::string& text, std::size_t capacity) const {
  QWidget* w = Handle();
  if (!w) {
    text.clear();
    return false;
  }
  return CopyOut(EditText(w), text, capacity);
}

bool clEditBox::SetNumber(int32_t value) { return SetText(std::to_string(value)); }

// Signals are not blocked here, so Qt reports a change made from code just as it reports typing.
bool clEditBox::SetText(const std::string& text) {
  QWidget* w = Handle();
  if (auto* line = qobject_cast<QLineEdit*>(w)) {
    line->setText(QString::fromStdString(text));
    return true;
  }
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
    plain->setPlainText(QString::fromStdString(text));
    return true;
  }
  return false;
}

bool clEditBox::LimitText(int characters) {
  auto* line = qobject_cast<QLineEdit*>(Handle());
  if (!line) return false;
  // Zero or less means no limit of its own and restores 32767, Qt's default for a line edit. Qt
  // cuts text already in the field if it is longer than the new limit.
  line->setMaxLength(characters > 0 ? characters : 32767);
  return true;
}

bool clEditBox::SelectAll() {
  auto* line = qobject_cast<QLineEdit*>(Handle());
  if (!line) return false;
  line->selectAll();
  return true;
}

// ---- clComboBox ---------------------------------------------------------------

clComboBox::clComboBox(WindowHandle dialog, int id) {
  if (!Bind(dialog, id)) RaiseContext("clComboBox::Initialize");
}

bool clComboBox::Bind(WindowHandle dialog, int id) {
  QComboBox* c = Lookup<QComboBox>(dialog, id);
  Attach(c);
  return c != nullptr;
}

bool clComboBox::CreateChild(WindowHandle parent, const QRect& rect, int id) {
  QWidget* client = kest::ui::ClientOf(parent);
  if (!client) return false;
  auto* combo = new QComboBox(client);
  // Keeps the size hint from following the longest item text.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  kest::ui::SetControlId(combo, id);
  // The height of `rect` is ignored: the closed box takes its natural height, and Qt sizes the
  // drop-down list separately.
  combo->setGeometry(rect.x(), rect.y(), rect.width(), combo->sizeHint().height());
  kest::ui::WireControl(combo);
  combo->show();
  Attach(combo);
  return true;
}

bool clComboBox::AddString(const std::string& text, int* index) {
  auto* c = As<QComboBox>(*this);
  if (!c) return false;
  c->addItem(QString::fromStdString(text));
  // addItem appends, so the new item is the last one.
  if (index) *index = c->count() - 1;
  return true;
}

bool clComboBox::Clear() {
  auto* c = As<QComboBox>(*this);
  if (!c) return false;
  c->clear();
  return true;
}

// `index` is left as it was when nothing is selected, which Qt reports as -1.
bool clComboBox::Selection(int& index) const {
  auto* c = As<QComboBox>(*this);
  if (!c || c->currentIndex() < 0) return false;
  index = c->currentIndex();
  return true;
}

bool clComboBox::SelectedText(char* buffer, std::size_t capacity) const {
  auto* c = As<QComboBox>(*this);
  if (!c || c->currentIndex() < 0) {
    if (buffer && capacity) buffer[0] = 0;
    return false;
  }
  return CopyOut(c->currentText(), buffer, capacity);
}

bool clComboBox::SelectedText(std::string& text, std::size_t capacity) const {
  auto* c = As<QComboBox>(*this);
  if (!c || c->currentIndex() < 0) {
    text.clear();
    return false;
  }
  return CopyOut(c->currentText(), text, capacity);
}

bool clComboBox::SelectString(const std::string& text, int start) {
  auto* c = As<QComboBox>(*this);
  if (!c) return false;
  const QString wanted = QString::fromStdString(text);
  const int count = c->count();
  // `k` counts the tries and `i` is the item tried, so each item is looked at once at most,
  // wrapping past the end.
  for (int k = 0, i = StartOfSearch(start, count); k < count; ++k, i = (i + 1) % count) {
    if (c->itemText(i).startsWith(wanted, Qt::CaseInsensitive)) {
      c->setCurrentIndex(i);
      return true;
    }
  }
  return false;
}

// -1 is allowed and leaves the box with no selection.
bool clComboBox::Select(int index) {
  auto* c = As<QComboBox>(*this);
  if (!c || index < -1 || index >= c->count()) return false;
  c->setCurrentIndex(index);
  return true;
}

int clComboBox::Count() const {
  auto* c = As<QComboBox>(*this);
  return c ? c->count() : 0;
}

// ---- clListBox ----------------------------------------------------------------

clListBox::clListBox(WindowHandle dialog, int id) {
  if (!Bind(dialog, id)) RaiseContext("clListBox::Initialize");
}

bool clListBox::Bind(WindowHandle dialog, int id) {
  QListWidget* l = Lookup<QListWidget>(dialog, id);
  Attach(l);
  return l != nullptr;
}

bool clListBox::AddString(const std::string& text, int* index) {
  auto* l = As<QListWidget>(*this);
  if (!l) return false;
  auto* item = new QListWidgetItem(QString::fromStdString(text));
  l->addItem(item);
  // Asks the list for the row, because a sorted list may put the item somewhere other than the
  // end. The list owns the item from addItem on.
  if (index) *index = l->row(item);
  return true;
}

bool clListBox::DeleteString(int index) {
  auto* l = As<QListWidget>(*this);
  if (!l || index < 0 || index >= l->count()) return false;
  // takeItem gives ownership back to the caller, so the item must be deleted here.
  delete l->takeItem(index);
  return true;
}

bool clListBox::Clear() {
  auto* l = As<QListWidget>(*this);
  if (!l) return false;
  l->clear();
  return true;
}

bool clListBox::Selection(int& index) const {
  auto* l = As<QListWidget>(*this);
  if (!l) return false;
  const auto selected = l->selectedItems();
  if (selected.isEmpty()) return false;
  // With several items selectable, the answer is the current row, the one with the focus, which
  // need not be selected itself. The selection test above still makes an empty selection fail.
  index = l->selectionMode() == QAbstractItemView::SingleSelection ? l->row(selected.first()) : l->currentRow();
  return index >= 0;
}

bool clListBox::SelectedText(char* buffer, std::size_t capacity) const {
  int index = -1;
  if (!Selection(index)) {
    if (buffer && capacity) buffer[0] = 0;
    return false;
  }
  return Text(index, buffer, capacity);
}

bool clListBox::SelectedText(std::string& text, std::size_t capacity) const {
  int index = -1;
  if (!Selection(index)) {
    text.clear();
    return false;
  }
  return Text(index, text, capacity);
}

bool clListBox::Text(int index, char* buffer, std::size_t capacity) const {
  auto* l = As<QListWidget>(*this);
  if (!l || index < 0 || index >= l->count()) {
    if (buffer && capacity) buffer[0] = 0;
    return false;
  }
  // CopyOut's answer is dropped on purpose: an existing item with an empty text is still a
  // success, unlike in the combo box's SelectedText.
  CopyOut(l->item(index)->text(), buffer, capacity);
  return true;
}

bool clListBox::Text(int index, std::string& text, std::size_t capacity) const {
  auto* l = As<QListWidget>(*this);
  if (!l || index < 0 || index >= l->count()) {
    text.clear();
    return false;
  }
  CopyOut(l->item(index)->text(), text, capacity);
  return true;
}

bool clListBox::SelectString(const std::string& text, int start) {
  auto* l = As<QListWidget>(*this);
  if (!l) return false;
  const QString wanted = QString::fromStdString(text);
  const int count = l->count();
  for (int k = 0, i = StartOfSearch(start, count); k < count; ++k, i = (i + 1) % count) {
    if (l->item(i)->text().startsWith(wanted, Qt::CaseInsensitive)) {
      // ClearAndSelect makes the match the sole selected item, even in a list that allows several.
      l->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
      return true;
    }
  }
  return false;
}

bool clListBox::Select(int index) {
  auto* l = As<QListWidget>(*this);
  if (!l || index < -1 || index >= l->count()) return false;
  // Clears the selection but leaves the current row, which is why Selection looks at the selected
  // items first.
  if (index < 0)
    l->clearSelection();
  else
    l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  return true;
}

int clListBox::Count() const {
  auto* l = As<QListWidget>(*this);
  return l ? l->count() : 0;
}

int clListBox::SelectedCount() const {
  auto* l = As<QListWidget>(*this);
  return l ? static_cast<int>(l->selectedItems().size()) : 0;
}

int clListBox::SelectedItems(int capacity, int* items) const {
  auto* l = As<QListWidget>(*this);
  if (!l || !items || capacity <= 0) return 0;
  int n = 0;
  // Walks the rows from the top so the indexes come out ascending, whatever order the items were
  // selected in. It stops once `capacity` are stored.
  for (int i = 0; i < l->count() && n < capacity; ++i)
    if (l->item(i)->isSelected()) items[n++] = i;
  return n;
}

// The current row doesn't move, so Selection may afterwards report another row than this one.
bool clMultiSelectListBox::SetSelected(int index, bool selected) {
  auto* l = As<QListWidget>(*this);
  if (!l || index < 0 || index >= l->count()) return false;
  l->item(index)->setSelected(selected);
  return true;
}

// ---- clTabControl -------------------------------------------------------------

clTabControl::clTabControl(WindowHandle dialog, int id) {
  // The extra lookup tells a missing control from one of the wrong type, so each gets its own
  // context text.
  if (!FindControl(dialog, id)) RaiseContext("clControl::clControl");
  if (!Bind(dialog, id)) RaiseContext("clTabControl::Initialize");
}

bool clTabControl::Bind(WindowHandle dialog, int id) {
  QTabBar* t = Lookup<QTabBar>(dialog, id);
  Attach(t);
  return t != nullptr;
}

bool clTabControl::InsertItem(int index, const std::string& text, intptr_t value) {
  auto* t = As<QTabBar>(*this);
  if (!t) return false;
  // Qt makes the first tab of an empty bar current and signals it; the blocker keeps filling the
  // bar from looking like a click.
  const QSignalBlocker block(t);
  // Qt appends when `index` is out of range, so the value goes to the place it returns: index 99
  // on a bar with two tabs stores it at 2.
  const int at = t->insertTab(index, QString::fromStdString(text));
  t->setTabData(at, QVariant::fromValue<qlonglong>(value));
  return true;
}

// 0 stands both for a bad index and for a stored 0; compare with Count first where that matters.
intptr_t clTabControl::ItemValue(int index) const {
  auto* t = As<QTabBar>(*this);
  if (!t || index < 0 || index >= t->count()) return 0;
  return static_cast<intptr_t>(t->tabData(index).toLongLong());
}

int clTabControl::Selection() const {
  auto* t = As<QTabBar>(*this);
  return t ? t->currentIndex() : -1;
}

bool clTabControl::Select(int index) {
  auto* t = As<QTabBar>(*this);
  if (!t || index < 0 || index >= t->count()) return false;
  // Selecting from code sends no notification, as with the click's.
  const QSignalBlocker block(t);
  t->setCurrentIndex(index);
  return true;
}

int clTabControl::Count() const {
  auto* t = As<QTabBar>(*this);
  return t ? t->count() : 0;
}

bool clTabControl::Clear() {
  auto* t = As<QTabBar>(*this);
  if (!t) return false;
  // Removing the current tab makes Qt choose another, which would send a change for nearly every
  // step of the loop.
  const QSignalBlocker block(t);
  while (t->count() > 0) t->removeTab(0);
  return true;
}

// ---- clScrollBar ------------------------------------------------------------

clScrollBar::clScrollBar(WindowHandle dialog, int id) {
  if (!Bind(dialog, id)) RaiseContext("clScrollBar::Initialize");
}

bool clScrollBar::Bind(WindowHandle dialog, int id) {
  QScrollBar* b = Lookup<QScrollBar>(dialog, id);
  Attach(b);
  return b != nullptr;
}

bool clScrollBar::SetRange(int minimum, int maximum) {
  auto* b = As<QScrollBar>(*this);
  if (!b) return false;
  const QSignalBlocker block(b);
  // A maximum below the minimum collapses the range to one position: (5, 3) becomes 5 to 5. Qt
  // also pulls the current value into the new range, and the blocker keeps that move quiet.
  b->setRange(minimum, std::max(minimum, maximum));
  return true;
}

bool clScrollBar::SetPage(int page) {
  auto* b = As<QScrollBar>(*this);
  if (!b || page < 1) return false;
  b->setPageStep(page);
  return true;
}

// Qt clamps the position to the current range, so call SetRange first: with 0 to 10 set, 15 ends
// up as 10. The blocker holds back signals only; the bar still redraws.
bool clScrollBar::SetPosition(int position) {
  auto* b = As<QScrollBar>(*this);
  if (!b) return false;
  const QSignalBlocker block(b);
  b->setValue(position);
  return true;
}

int clScrollBar::Position() const {
  auto* b = As<QScrollBar>(*this);
  return b ? b->value() : 0;
}

int clScrollBar::Minimum() const {
  auto* b = As<QScrollBar>(*this);
  return b ? b->minimum() : 0;
}

int clScrollBar::Maximum() const {
  auto* b = As<QScrollBar>(*this);
  return b ? b->maximum() : 0;
}
