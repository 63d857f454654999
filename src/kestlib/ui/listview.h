#pragma once
// clListView: a list of items with text columns and images, shown as large
// icons (0), details (1, the start), small icons (2) or a list (3). Items
// carry a value; the owner hears of header clicks, activation, selection
// and right clicks through msg::kNotify (notify::kColumnClick ...).
//
// Image lists come from bitmap strips (resource.h) cut into square images:
// large icons from bitmap 10003 (32 pixels), small from 10004 (24 pixels) or,
// after UseSmallListImages, 10002 (17 pixels); magenta (0xFF00FF) pixels are
// transparent. Missing bitmaps leave the items without images.
#include <QRect>
#include <cstdint>
#include <string>

#include "kestlib/ui/window.h"

class clListView : public clWindow {
 public:
  static constexpr int kLargeIcons = 0;
  static constexpr int kDetails = 1;
  static constexpr int kSmallIcons = 2;
  static constexpr int kList = 3;
  static constexpr int kLargeBitmap = 10003;
  static constexpr int kSmallBitmap = 10004;
  static constexpr int kTinyBitmap = 10002;

  clListView() = default;
  // Raises "clListView::Initialize".
  clListView(WindowHandle dialog, int id);
  bool Bind(WindowHandle dialog, int id);

  // A details list inside `parent`, hidden until shown; its headers act as
  // buttons only when `sortableHeaders` is set.
  bool CreateChild(WindowHandle parent, const QRect& rect, bool sortableHeaders, int id = 0);
  bool UseSmallListImages();

  bool InsertColumn(int index, int width, const std::string& title);
  // Returns the new item's index, -1 on failure.
  int InsertItem(int index, int image, const std::string& text, intptr_t value);
  bool SetItemText(int item, int column, const std::string& text);
  std::string ItemText(int item, int column) const;
  intptr_t ItemValue(int index) const;
  bool ClearItems();
  int Count() const;
  bool SetItemCount(int count);
  // The selected item (-1 for none).
  int SelectionMark() const;
  bool Select(int index);
  int ColumnWidth(int index) const;
  bool SetColumnWidth(int index, int width);
  bool SetGridLines(bool on);
  // Orders the items by comparison(value of a, value of b, value).
  using Comparison = int (*)(intptr_t a, intptr_t b, intptr_t value);
  bool Sort(intptr_t value, Comparison comparison);

  bool ViewLargeIcons() { return SetView(kLargeIcons); }
  bool ViewSmallIcons() { return SetView(kSmallIcons); }
  bool ViewList() { return SetView(kList); }
  bool ViewDetails() { return SetView(kDetails); }
  int View() const { return view_; }
  // How often the items were arranged (each real change of view, SetRect).
  int ArrangeCount() const;

  bool SetRect(const QRect& rect);

 private:
  bool SetView(int view);
  int view_ = kDetails;
};

namespace kest::ui {
// The widget behind a list view, for dialogs built from resources.
QWidget* CreateListViewWidget(QWidget* parent, bool sortableHeaders);
}  // namespace kest::ui
