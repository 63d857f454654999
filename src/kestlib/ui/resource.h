#pragma once
// Resources: menus, accelerator tables, dialogs and bitmaps, each looked up by
// its number. They are defined in C++ as constant tables and registered once
// at static initialisation, in the .cpp file of the code that uses them (that
// file is always linked, so its registration always runs):
//
//   #include "kestlib/ui/resource.h"
//   using namespace res;
//
//   // Menu 112: a menu bar of pop-ups; Item(text, command), Separator(),
//   // Popup(text, items). A tab separates the shortcut text.
//   const bool kMenu112 = AddMenu(112, {
//       Popup("&Game", {Item("&New\tCtrl+N", 40003), Separator(),
//                       Item("E&xit\tCtrl+X", 40001)}),
//       Popup("&Options", {Item("&Game...", 40031)})});
//
//   // Accelerator table 110: keys (Qt key combinations) to commands.
//   const bool kKeys110 = AddAccelerators(110, {{Qt::CTRL | Qt::Key_N, 40003},
//                                                {Qt::Key_F1, 40082}});
//
//   // Dialog 144: a caption and a tree of rows and columns; controls carry
//   // their numbers (Edit(1056) is "edit 1056"); widths are in average
//   // characters and list heights in lines, so layouts follow the font.
//   const bool kDialog144 = AddDialog({144, "Select Game", Column({
//       Label("Select a game number from 1 to 2147483647:"),
//       Row({Edit(1056, kDigits, 12), Button(1057, "+"), Button(1060, "Random")}),
//       Buttons({Button(2, "Cancel"), DefaultButton(1, "Play")})})});
//
//   // Bitmap 103: a picture made on demand (a generated data file, or
//   // painted in code); null images count as missing.
//   const bool kBitmap103 = AddBitmap(103, [] { return QImage(DataFilePath("toolbar.png")); });
//
// Property pages are dialogs too: their body is the page's content and the
// caption is the default tab title. A number can be registered only once;
// AddX returns false for a second registration (the first one stays).
#include <QImage>
#include <QKeyCombination>
#include <functional>
#include <string>
#include <vector>

namespace res {

// ---- menus ---------------------------------------------------------------
struct MenuItem {
  enum class Kind { Item, Separator, Popup };
  Kind kind = Kind::Item;
  std::string text;
  int command = 0;
  unsigned flags = 0;  // kGrayed, kChecked, kDefault
  std::vector<MenuItem> items;
};
constexpr unsigned kGrayed = 1;
constexpr unsigned kChecked = 2;
constexpr unsigned kDefault = 4;

MenuItem Item(std::string text, int command, unsigned flags = 0);
MenuItem Separator();
MenuItem Popup(std::string text, std::vector<MenuItem> items);

struct Menu {
  int id = 0;
  std::vector<MenuItem> items;  // menu bar items (pop-ups), or one pop-up for context menus
};
bool AddMenu(int id, std::vector<MenuItem> items);
const Menu* FindMenu(int id);

// ---- accelerators --------------------------------------------------------
struct Accelerator {
  QKeyCombination key;
  int command = 0;
};
bool AddAccelerators(int id, std::vector<Accelerator> table);
const std::vector<Accelerator>* FindAccelerators(int id);

// ---- dialogs -------------------------------------------------------------
enum class Kind {
  Label,          // static text; kWrap, kCentre, kBold
  Edit,           // single-line edit; kDigits, kPassword, kReadOnly, kMultiLine
  Button,         // push button
  DefaultButton,  // the push button Enter presses
  CheckBox,
  Radio,          // radio buttons of one Group or Row/Column form one group
  ComboBox,       // drop-down list
  ListBox,        // single selection
  MultiListBox,   // extended selection
  ListView,       // clListView inside a dialog
  TabControl,     // tab strip (clTabControl)
  Group,          // framed box with a title around its children (a column)
  Row,            // children side by side
  Column,         // children one below the other
  Form,           // two columns: label text, control (children are Field pairs)
  Field,          // one row of a Form: text is the label, the child the control
  Buttons,        // the dialog's button row, aligned to the right
  Stretch,        // flexible empty space
  Spacing,        // fixed empty space (pixelWidth pixels)
  HScrollBar,     // horizontal scroll bar (messages msg::kHScroll)
  OwnerDraw,      // a button that paints itself through msg::kDrawItem
  Picture,        // a bitmap resource, or an owner-drawn area when bitmap is 0
  ArrowButton,    // small button showing a bitmap resource (104 up, 105 down)
  Icon,           // the desktop's standard message icon (kIconQuestion ...)
};

// Standard icons of Icon().
constexpr int kIconInformation = 1;
constexpr int kIconQuestion = 2;
constexpr int kIconWarning = 3;
constexpr int kIconError = 4;

// Flags of dialog items.
constexpr unsigned kHidden = 1u << 0;
constexpr unsigned kDisabled = 1u << 1;
constexpr unsigned kWrap = 1u << 2;
constexpr unsigned kCentre = 1u << 3;
constexpr unsigned kBold = 1u << 4;
constexpr unsigned kDigits = 1u << 5;
constexpr unsigned kPassword = 1u << 6;
constexpr unsigned kReadOnly = 1u << 7;
constexpr unsigned kMultiLine = 1u << 8;
constexpr unsigned kSorted = 1u << 9;    // list and combo boxes keep items sorted
constexpr unsigned kExpand = 1u << 10;   // takes spare room in its row or column
constexpr unsigned kSortHeaders = 1u << 11;  // list view headers act as buttons
constexpr unsigned kSunken = 1u << 12;   // labels: sunken frame
constexpr unsigned kTight = 1u << 13;    // rows and columns: no space between children

struct DialogItem {
  Kind kind = Kind::Label;
  int id = -1;  // -1: no number (static texts, layout boxes)
  std::string text;
  unsigned flags = 0;
  int chars = 0;        // text controls and lists: minimum width in average characters
  int lines = 0;        // list boxes and list views: visible lines
  int pixelWidth = 0;   // OwnerDraw, Picture: size in pixels; Spacing: pixels
  int pixelHeight = 0;
  int bitmap = 0;       // Picture, ArrowButton: bitmap resource number
  std::vector<DialogItem> children;
};

DialogItem Label(std::string text, int id = -1, unsigned flags = 0, int chars = 0);
DialogItem Edit(int id, unsigned flags = 0, int chars = 0);
DialogItem Button(int id, std::string text, unsigned flags = 0);
DialogItem DefaultButton(int id, std::string text, unsigned flags = 0);
DialogItem CheckBox(int id, std::string text, unsigned flags = 0);
DialogItem Radio(int id, std::string text, unsigned flags = 0);
DialogItem ComboBox(int id, int chars = 0, unsigned flags = 0);
DialogItem ListBox(int id, int chars = 0, int lines = 0, unsigned flags = 0);
DialogItem MultiListBox(int id, int chars = 0, int lines = 0, unsigned flags = 0);
DialogItem ListView(int id, int chars = 0, int lines = 0, unsigned flags = 0);
DialogItem TabControl(int id, unsigned flags = 0);
DialogItem Group(std::string title, std::vector<DialogItem> children, int id = -1, unsigned flags = 0);
DialogItem Row(std::vector<DialogItem> children, unsigned flags = 0);
DialogItem Column(std::vector<DialogItem> children, unsigned flags = 0);
// Form rows: Field("Label:", control) pairs.
DialogItem Form(std::vector<DialogItem> fields);
DialogItem Field(std::string label, DialogItem control);
DialogItem Buttons(std::vector<DialogItem> buttons);
DialogItem Stretch();
DialogItem Spacing(int pixels);
DialogItem HScrollBar(int id, unsigned flags = 0);
DialogItem OwnerDraw(int id, int pixelWidth, int pixelHeight, unsigned flags = 0);
DialogItem Picture(int id, int bitmap, int pixelWidth = 0, int pixelHeight = 0, unsigned flags = 0);
DialogItem ArrowButton(int id, int bitmap, unsigned flags = 0);
DialogItem Icon(int which);

// Flags of whole dialogs.
constexpr unsigned kResizable = 1u << 0;  // the player may resize it (lists)
constexpr unsigned kNoCloseBox = 1u << 1;

struct Dialog {
  int id = 0;
  std::string caption;
  DialogItem body;
  unsigned flags = 0;
};
bool AddDialog(Dialog dialog);
const Dialog* FindDialog(int id);
// The numbers of every dialog known to the program, lowest first.
std::vector<int> DialogIds();

// ---- bitmaps -------------------------------------------------------------
using BitmapSource = std::function<QImage()>;
bool AddBitmap(int id, BitmapSource source);
// Replaces the source of a bitmap (the program pointing a number at its data
// file at start-up); the next LoadBitmap reads it.
void SetBitmap(int id, BitmapSource source);
// The bitmap as a 32-bit image; null when unknown or unreadable.
QImage LoadBitmap(int id);

}  // namespace res
