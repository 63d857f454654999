/*
 * Keeps menus, accelerator tables, dialogs and bitmap sources in tables keyed by number, and
 * builds the records that go into them. The builder functions return plain values that nest into
 * trees, so nothing is registered until an Add function moves a finished record into the table of
 * its type. The Find functions hand out pointers into those tables, or null for an unknown number.
 * Bitmaps differ: their table holds a function, and the image is made when it is loaded.
 */
#include "kestlib/ui/resource.h"

#include <map>

namespace res {
namespace {

// One table per record type, created on the first call. Registrations run during static
// initialisation, whose order between source files is not fixed, so a plain global map might not
// be constructed yet when the first one arrives. Numbers are unique only within a type: a menu 112
// and a dialog 112 can coexist.
template <class T>
std::map<int, T>& Table() {
  static std::map<int, T> table;
  return table;
}

// T is deduced from the value and picks the table, so it must be exactly the type later given to
// Find. emplace leaves an existing entry alone: a second value for the same number is dropped and
// the result is false.
template <class T>
bool Insert(int id, T value) {
  return Table<T>().emplace(id, std::move(value)).second;
}

// std::map does not move its entries, so a returned pointer stays valid while further numbers are
// registered.
template <class T>
const T* Find(int id) {
  auto& table = Table<T>();
  auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

// Fills the fields that controls share; the others keep their DialogItem defaults until the caller
// sets them. Edit(1056, kDigits, 12) gets its kind, id and flags (32) here, then sets chars to 12
// itself.
DialogItem Make(Kind kind, int id, std::string text, unsigned flags) {
  DialogItem item;
  item.kind = kind;
  item.id = id;
  item.text = std::move(text);
  item.flags = flags;
  return item;
}

// A box starts with id -1 and no text; Group and Field fill in what they need afterwards.
DialogItem Box(Kind kind, std::vector<DialogItem> children, unsigned flags) {
  DialogItem item = Make(kind, -1, {}, flags);
  item.children = std::move(children);
  return item;
}

}  // namespace

MenuItem Item(std::string text, int command, unsigned flags) {
  return {MenuItem::Kind::Item, std::move(text), command, flags, {}};
}
MenuItem Separator() { return {MenuItem::Kind::Separator, {}, 0, 0, {}}; }
// The command is 0, as for a separator, so the two are told apart by kind and not by command.
MenuItem Popup(std::string text, std::vector<MenuItem> items) {
  return {MenuItem::Kind::Popup, std::move(text), 0, 0, std::move(items)};
}

bool AddMenu(int id, std::vector<MenuItem> items) { return Insert(id, Menu{id, std::move(items)}); }
const Menu* FindMenu(int id) { return Find<Menu>(id); }

bool AddAccelerators(int id, std::vector<Accelerator> table) { return Insert(id, std::move(table)); }
const std::vector<Accelerator>* FindAccelerators(int id) { return Find<std::vector<Accelerator>>(id); }

DialogItem Label(std::string text, int id, unsigned flags, int chars) {
  DialogItem item = Make(Kind::Label, id, std::move(text), flags);
  item.chars = chars;
  return item;
}
DialogItem Edit(int id, unsigned flags, int chars) {
  DialogItem item = Make(Kind::Edit, id, {}, flags);
  item.chars = chars;
  return item;
}
DialogItem Button(int id, std::string text, unsigned flags) { return Make(Kind::Button, id, std::move(text), flags); }
DialogItem DefaultButton(int id, std::string text, unsigned flags) {
  return Make(Kind::DefaultButton, id, std::move(text), flags);
}
DialogItem CheckBox(int id, std::string text, unsigned flags) { return Make(Kind::CheckBox, id, std::move(text), flags); }
DialogItem Radio(int id, std::string text, unsigned flags) { return Make(Kind::Radio, id, std::move(text), flags); }
DialogItem ComboBox(int id, int chars, unsigned flags) {
  DialogItem item = Make(Kind::ComboBox, id, {}, flags);
  item.chars = chars;
  return item;
}
static DialogItem List(Kind kind, int id, int chars, int lines, unsigned flags) {
  DialogItem item = Make(kind, id, {}, flags);
  item.chars = chars;
  item.lines = lines;
  return item;
}
DialogItem ListBox(int id, int chars, int lines, unsigned flags) { return List(Kind::ListBox, id, chars, lines, flags); }
DialogItem MultiListBox(int id, int chars, int lines, unsigned flags) {
  return List(Kind::MultiListBox, id, chars, lines, flags);
}
DialogItem ListView(int id, int chars, int lines, unsigned flags) { return List(Kind::ListView, id, chars, lines, flags); }
DialogItem TabControl(int id, unsigned flags) { return Make(Kind::TabControl, id, {}, flags); }
DialogItem Group(std::string title, std::vector<DialogItem> children, int id, unsigned flags) {
  DialogItem item = Box(Kind::Group, std::move(children), flags);
  item.id = id;
  item.text = std::move(title);
  return item;
}
DialogItem Row(std::vector<DialogItem> children, unsigned flags) { return Box(Kind::Row, std::move(children), flags); }
DialogItem Column(std::vector<DialogItem> children, unsigned flags) {
  return Box(Kind::Column, std::move(children), flags);
}
DialogItem Form(std::vector<DialogItem> fields) { return Box(Kind::Form, std::move(fields), 0); }
// The control becomes the only child; the label is kept as the text of the Field, not as a Label
// item.
DialogItem Field(std::string label, DialogItem control) {
  DialogItem item = Box(Kind::Field, {std::move(control)}, 0);
  item.text = std::move(label);
  return item;
}
DialogItem Buttons(std::vector<DialogItem> buttons) { return Box(Kind::Buttons, std::move(buttons), 0); }
DialogItem Stretch() { return Make(Kind::Stretch, -1, {}, 0); }
DialogItem Spacing(int pixels) {
  DialogItem item = Make(Kind::Spacing, -1, {}, 0);
  item.pixelWidth = pixels;
  return item;
}
DialogItem HScrollBar(int id, unsigned flags) { return Make(Kind::HScrollBar, id, {}, flags); }
DialogItem OwnerDraw(int id, int pixelWidth, int pixelHeight, unsigned flags) {
  DialogItem item = Make(Kind::OwnerDraw, id, {}, flags);
  item.pixelWidth = pixelWidth;
  item.pixelHeight = pixelHeight;
  return item;
}
DialogItem Picture(int id, int bitmap, int pixelWidth, int pixelHeight, unsigned flags) {
  DialogItem item = Make(Kind::Picture, id, {}, flags);
  item.bitmap = bitmap;
  item.pixelWidth = pixelWidth;
  item.pixelHeight = pixelHeight;
  return item;
}
DialogItem ArrowButton(int id, int bitmap, unsigned flags) {
  DialogItem item = Make(Kind::ArrowButton, id, {}, flags);
  item.bitmap = bitmap;
  return item;
}

// The bitmap field holds a kIcon... value here, not a resource number: Icon(kIconQuestion) stores
// 2, which has no meaning for LoadBitmap.
DialogItem Icon(int which) {
  DialogItem item = Make(Kind::Icon, -1, {}, 0);
  item.bitmap = which;
  return item;
}

// The key is the dialog's own id, read before the record is moved away, so key and record agree.
bool AddDialog(Dialog dialog) {
  const int id = dialog.id;
  return Insert(id, std::move(dialog));
}
const Dialog* FindDialog(int id) { return Find<Dialog>(id); }

std::vector<int> DialogIds() {
  std::vector<int> ids;
  // std::map iterates by ascending key, which gives the order the header promises without sorting.
  for (const auto& entry : Table<Dialog>()) ids.push_back(entry.first);
  return ids;
}

bool AddBitmap(int id, BitmapSource source) { return Insert(id, std::move(source)); }
// Unlike AddBitmap this overwrites, and it also creates a missing entry. An AddBitmap for the same
// number that runs later is then refused.
void SetBitmap(int id, BitmapSource source) { Table<BitmapSource>()[id] = std::move(source); }

QImage LoadBitmap(int id) {
  const BitmapSource* source = Find<BitmapSource>(id);
  // An empty std::function counts as missing too; calling it would throw std::bad_function_call.
  if (!source || !*source) return {};
  // The source runs on every call and nothing is cached, which is why a source changed by
  // SetBitmap takes effect at the next load.
  QImage image = (*source)();
  if (image.isNull()) return {};
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace res
