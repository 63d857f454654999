/*
 * Shows one item model through two stacked Qt views, a tree view for details and a list view for
 * the icon and list modes, with a single selection shared by both. clListView is the handle side:
 * its methods here find the widget through Widget and report failure when there is none. The item
 * in column 0 carries the row's value and image index, from which icons, sorting and reselection
 * are worked out. Code that inserts, clears or reorders rows sets the quiet flag meanwhile, so the
 * owner gets no kItemChanged for passing states.
 */
#include "kestlib/ui/listview.h"

#include <QHeaderView>
#include <QListView>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>
#include <vector>

#include "kestlib/context.h"
#include "kestlib/text.h"
#include "kestlib/ui/bridge.h"
#include "kestlib/ui/resource.h"

namespace kest::ui {
namespace {

constexpr int kValueRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;

// Square images cut from a strip; magenta is transparent.
std::vector<QIcon> CutStrip(int bitmap, int size) {
  std::vector<QIcon> icons;
  QImage strip = res::LoadBitmap(bitmap);
  // A missing strip, or one lower than a single image, gives an empty list, and IconFor then
  // answers with empty icons.
  if (strip.isNull() || strip.height() < size) return icons;
  for (int y = 0; y < strip.height(); ++y) {
    // Pixels are read as 32-bit values, so the bitmap must be in a 32-bit format. The test masks
    // out alpha, and writing 0 also clears alpha, which is what makes the pixel transparent.
    auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
    for (int x = 0; x < strip.width(); ++x)
      if ((row[x] & 0xFFFFFF) == 0xFF00FF) row[x] = 0;
  }
  // Only whole squares are cut: a strip 100 pixels wide at size 32 gives images at 0, 32 and 64,
  // and the last 4 pixels are dropped.
  for (int x = 0; x + size <= strip.width(); x += size)
    icons.emplace_back(QPixmap::fromImage(strip.copy(x, 0, size, size)));
  return icons;
}

// Holds the model and both views. The views must keep this one model and selection model, since
// switching views relies on the selection carrying over and the notifications are connected to it.
class ListViewWidget : public QStackedWidget {
 public:
  ListViewWidget(QWidget* parent, bool sortable) : QStackedWidget(parent) {
    details_ = new QTreeView(this);
    icons_ = new QListView(this);
    details_->setModel(&model_);
    icons_->setModel(&model_);
    // Must follow both setModel calls, because setModel gives a view a fresh selection model of
    // its own.
    icons_->setSelectionModel(details_->selectionModel());
    details_->setRootIsDecorated(false);
    details_->setUniformRowHeights(true);
    details_->setAllColumnsShowFocus(true);
    details_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    details_->setSelectionMode(QAbstractItemView::SingleSelection);
    icons_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on an icon selects its whole row, as the details view does.
    icons_->setSelectionBehavior(QAbstractItemView::SelectRows);
    details_->header()->setSectionsClickable(sortable);
    details_->header()->setSectionsMovable(false);
    details_->header()->setStretchLastSection(false);
    icons_->setResizeMode(QListView::Adjust);
    icons_->setMovement(QListView::Static);
    // Each name is measured on its own: a short first name must not make
    // the longer ones elided.
    icons_->setUniformItemSizes(false);
    addWidget(details_);
    addWidget(icons_);
    large_ = CutStrip(clListView::kLargeBitmap, 32);
    small_ = CutStrip(clListView::kSmallBitmap, 24);
    smallSize_ = 24;

    QObject::connect(details_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
      // A column click has no item, so -1 goes in the item's place and the column follows.
      if (details_->header()->sectionsClickable()) SendNotify(this, notify::kColumnClick, -1, column);
    });
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(details_), static_cast<QAbstractItemView*>(icons_)}) {
      QObject::connect(v, &QAbstractItemView::activated, this,
                       [this](const QModelIndex& index) { SendNotify(this, notify::kItemActivate, index.row()); });
      v->setContextMenuPolicy(Qt::CustomContextMenu);
      QObject::connect(v, &QWidget::customContextMenuRequested, this, [this, v](const QPoint& at) {
        const QModelIndex index = v->indexAt(at);
        // The row under the pointer is selected before the owner hears of the click, so
        // SelectionMark already names it. A click on empty space keeps the selection and reports
        // -1.
        if (index.isValid()) details_->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        SendNotify(this, notify::kRightClick, index.isValid() ? index.row() : -1);
      });
    }
    // After the selection itself changed (a click makes the row current
    // first and selects it after), so the owner reads the new selection.
    QObject::connect(details_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
      if (quiet_) return;
      const QModelIndex current = details_->selectionModel()->currentIndex();
      SendNotify(this, notify::kItemChanged, current.isValid() ? current.row() : -1);
    });
    // Also counts as the first arrangement, so ArrangeCount is 1 for a new widget.
    ApplyView(clListView::kDetails);
  }

  QStandardItemModel& Model() { return model_; }
  QTreeView* Details() { return details_; }
  int View() const { return view_; }
  int Arranged() const { return arranged_; }

  void UseTinyImages() {
    small_ = CutStrip(clListView::kTinyBitmap, 17);
    smallSize_ = 17;
    RefreshIcons();
  }

  // Details, small icons and list share the small strip; only the large view uses the other. An
  // index outside the strip, such as -1, gives an empty icon.
  QIcon IconFor(int image) const {
    const auto& list = view_ == clListView::kLargeIcons ? large_ : small_;
    return image >= 0 && image < static_cast<int>(list.size()) ? list[image] : QIcon();
  }

  // The same image index means a different picture after a change of view or strip, so the icons
  // are looked up again from the index stored in column 0.
  void RefreshIcons() {
    for (int r = 0; r < model_.rowCount(); ++r) {
      QStandardItem* item = model_.item(r, 0);
      if (item) item->setIcon(IconFor(item->data(kImageRole).toInt()));
    }
  }

  void ApplyView(int view) {
    // Set first, because RefreshIcons and FitGrid below read it to choose the strip and the cell
    // size.
    view_ = view;
    if (view == clListView::kDetails) {
      details_->setIconSize(QSize(smallSize_, smallSize_));
      setCurrentWidget(details_);
    } else {
      if (view == clListView::kLargeIcons) {
        icons_->setViewMode(QListView::IconMode);
        icons_->setIconSize(QSize(32, 32));
        icons_->setFlow(QListView::LeftToRight);
        icons_->setWordWrap(true);
      } else {
        icons_->setViewMode(QListView::ListMode);
        icons_->setIconSize(QSize(smallSize_, smallSize_));
        // Small icons fill rows from left to right; the list fills columns from top to bottom.
        // Both wrap at the edge of the view.
        icons_->setFlow(view == clListView::kSmallIcons ? QListView::LeftToRight : QListView::TopToBottom);
        icons_->setWrapping(true);
        icons_->setWordWrap(false);
      }
      icons_->setResizeMode(QListView::Adjust);
      setCurrentWidget(icons_);
    }
    RefreshIcons();
    Arrange();
  }

  // Fits the cells before the layout, which places the items by grid size. The counter is what
  // ArrangeCount returns.
  void Arrange() {
    ++arranged_;
    FitGrid();
    icons_->doItemsLayout();
  }

  // Grid cells wide enough for the names shown: a whole name on one line
  // in the list views, every word of it in the wrapped large icon view
  // (within a bound, so one very long name does not make a single column).
  void FitGrid() {
    if (view_ == clListView::kDetails) return;
    const QFontMetrics metrics = icons_->fontMetrics();
    const int average = metrics.averageCharWidth();
    int widestName = 0, widestWord = 0;
    for (int r = 0; r < model_.rowCount(); ++r) {
      const QStandardItem* item = model_.item(r, 0);
      if (!item) continue;
      const QString text = item->text();
      widestName = std::max(widestName, metrics.horizontalAdvance(text));
      for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
    }
    constexpr int kPadding = 16;  // the item's margins and focus frame
    if (view_ == clListView::kLargeIcons) {
      // With an average character of 7 pixels the bounds are 112 and 224: a widest word of 60
      // gives 76 and is raised to 112, one of 150 gives 166 and stays. The height leaves room for
      // the image and three lines of text.
      const int width = std::clamp(widestWord + kPadding, average * 16, average * 32);
      icons_->setGridSize(QSize(width, 32 + metrics.height() * 3 + kPadding / 2));
    } else {
      // Here the image stands beside the name. A 200 pixel name with 24 pixel images gives 240,
      // which lies within 168 and 336 for an average character of 7.
      const int width = std::clamp(widestName + smallSize_ + kPadding, average * 24, average * 48);
      icons_->setGridSize(QSize(width, std::max(smallSize_, metrics.height()) + 6));
    }
  }

  void SetQuiet(bool quiet) { quiet_ = quiet; }

 private:
  QStandardItemModel model_;
  QTreeView* details_;
  QListView* icons_;
  std::vector<QIcon> large_, small_;
  // Must match the size small_ was cut to, since the icon size and the cell width are taken from
  // it.
  int smallSize_ = 24;
  int view_ = clListView::kDetails;
  int arranged_ = 0;
  bool quiet_ = false;
};

}  // namespace

QWidget* CreateListViewWidget(QWidget* parent, bool sortableHeaders) {
  return new ListViewWidget(parent, sortableHeaders);
}

}  // namespace kest::ui

using kest::ui::ListViewWidget;

namespace {
// Null both when nothing is attached and when the attached widget is of another kind, so callers
// need one test.
ListViewWidget* Widget(const clWindow& w) { return dynamic_cast<ListViewWidget*>(w.Handle()); }
// These must equal the pair used by the widget class: InsertItem stores the image under this
// kImageRole and RefreshIcons reads it under the other.
constexpr int kValueRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
}  // namespace

clListView::clListView(WindowHandle dialog, int id) {
  if (!Bind(dialog, id)) RaiseContext("clListView::Initialize");
}

// A missing control, or one of another kind, attaches null and returns false. On success view_ is
// copied from the widget, so View agrees with what is shown.
bool clListView::Bind(WindowHandle dialog, int id) {
  auto* w = dynamic_cast<ListViewWidget*>(FindControl(dialog, id));
  Attach(w);
  view_ = w ? w->View() : kDetails;
  return w != nullptr;
}

bool clListView::CreateChild(WindowHandle parent, const QRect& rect, bool sortableHeaders, int id) {
  QWidget* client = kest::ui::ClientOf(parent);
  if (!client) return false;
  auto* w = new ListViewWidget(client, sortableHeaders);
  kest::ui::SetControlId(w, id);
  w->setGeometry(rect);
  w->hide();
  Attach(w);
  view_ = kDetails;
  return true;
}

bool clListView::UseSmallListImages() {
  auto* w = Widget(*this);
  if (!w) return false;
  w->UseTinyImages();
  return true;
}

bool clListView::InsertColumn(int index, int width, const std::string& title) {
  auto* w = Widget(*this);
  if (!w) return false;
  auto& model = w->Model();
  // An index past the end appends. Rows already present get no cell objects for the new column;
  // SetItemText makes them when needed.
  index = std::clamp(index, 0, model.columnCount());
  model.insertColumn(index);
  model.setHeaderData(index, Qt::Horizontal, QString::fromStdString(kest::Truncate(title, 64)));
  w->Details()->setColumnWidth(index, width);
  return true;
}

int clListView::InsertItem(int index, int image, const std::string& text, intptr_t value) {
  auto* w = Widget(*this);
  if (!w) return -1;
  auto& model = w->Model();
  // With 3 items, an index of 99 becomes 3, and that is the index returned, not the one asked for.
  index = std::clamp(index, 0, model.rowCount());
  QList<QStandardItem*> row;
  auto* first = new QStandardItem(QString::fromStdString(text));
  first->setData(QVariant::fromValue<qlonglong>(value), kValueRole);
  first->setData(image, kImageRole);
  first->setIcon(w->IconFor(image));
  first->setEditable(false);
  row.append(first);
  // Column 0 is built above, so this fills the remaining columns with empty cells that cannot be
  // edited. The model takes ownership of the whole row.
  for (int c = 1; c < std::max(1, model.columnCount()); ++c) {
    auto* cell = new QStandardItem;
    cell->setEditable(false);
    row.append(cell);
  }
  w->SetQuiet(true);
  model.insertRow(index, row);
  w->SetQuiet(false);
  return index;
}

bool clListView::SetItemText(int item, int column, const std::string& text) {
  auto* w = Widget(*this);
  // Column 0 is accepted even when no column was inserted, because InsertItem still makes its
  // first cell then.
  if (!w || item < 0 || item >= w->Model().rowCount() || column < 0 || column >= std::max(1, w->Model().columnCount()))
    return false;
  QStandardItem* cell = w->Model().item(item, column);
  if (!cell) {
    cell = new QStandardItem;
    cell->setEditable(false);
    w->Model().setItem(item, column, cell);
  }
  // The limit of 64 applies here, while InsertItem keeps its text whole.
  cell->setText(QString::fromStdString(kest::Truncate(text, 64)));
  return true;
}

std::string clListView::ItemText(int item, int column) const {
  auto* w = Widget(*this);
  if (!w) return {};
  QStandardItem* cell = w->Model().item(item, column);
  return cell ? cell->text().toStdString() : std::string();
}

// 0 stands for a missing item as well as for a stored 0, so check the index against Count where
// that matters.
intptr_t clListView::ItemValue(int index) const {
  auto* w = Widget(*this);
  if (!w) return 0;
  QStandardItem* item = w->Model().item(index, 0);
  return item ? static_cast<intptr_t>(item->data(kValueRole).toLongLong()) : 0;
}

bool clListView::ClearItems() {
  auto* w = Widget(*this);
  if (!w) return false;
  // Removing the selected row changes the selection; quiet keeps that from reaching the owner. The
  // columns stay.
  w->SetQuiet(true);
  w->Model().removeRows(0, w->Model().rowCount());
  w->SetQuiet(false);
  return true;
}

int clListView::Count() const {
  auto* w = Widget(*this);
  return w ? w->Model().rowCount() : 0;
}

// Changes nothing, since the model grows with the inserts; the result only tells whether there is
// a widget and the count is not negative.
bool clListView::SetItemCount(int count) { return Widget(*this) != nullptr && count >= 0; }

int clListView::SelectionMark() const {
  auto* w = Widget(*this);
  if (!w) return -1;
  const QModelIndex current = w->Details()->selectionModel()->currentIndex();
  // The current row can stay set after it was deselected, so it counts only if it is selected too.
  return current.isValid() && w->Details()->selectionModel()->isRowSelected(current.row(), QModelIndex())
             ? current.row()
             : -1;
}

// -1 clears the selection. This does not run quietly, so a real change of selection sends
// kItemChanged to the owner just as a click does.
bool clListView::Select(int index) {
  auto* w = Widget(*this);
  if (!w || index < -1 || index >= w->Model().rowCount()) return false;
  auto* selection = w->Details()->selectionModel();
  if (index < 0) {
    selection->clear();
  } else {
    const QModelIndex at = w->Model().index(index, 0);
    selection->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w->Details()->scrollTo(at);
  }
  return true;
}

int clListView::ColumnWidth(int index) const {
  auto* w = Widget(*this);
  if (!w || index < 0 || index >= w->Model().columnCount()) return 0;
  return w->Details()->columnWidth(index);
}

bool clListView::SetColumnWidth(int index, int width) {
  auto* w = Widget(*this);
  if (!w || index < 0 || index >= w->Model().columnCount()) return false;
  w->Details()->setColumnWidth(index, width);
  return true;
}

bool clListView::SetGridLines(bool on) {
  auto* w = Widget(*this);
  if (!w) return false;
  w->Details()->setStyleSheet(
      on ? "QTreeView::item { border-right: 1px solid palette(midlight); border-bottom: 1px solid palette(midlight); }"
         : QString());
  return true;
}

// Takes the rows out of the model, sorts them and puts them back. Items with equal order keep
// their places, and the selected item is found again by its value; among rows with the same value
// the last is picked.
bool clListView::Sort(intptr_t value, Comparison comparison) {
  auto* w = Widget(*this);
  if (!w || !comparison) return false;
  auto& model = w->Model();
  const int selected = SelectionMark();
  const intptr_t selectedValue = selected >= 0 ? ItemValue(selected) : 0;
  std::vector<QList<QStandardItem*>> rows;
  // Taking rows out drops the selection step by step, which the owner must not see.
  w->SetQuiet(true);
  while (model.rowCount() > 0) rows.push_back(model.takeRow(0));
  std::stable_sort(rows.begin(), rows.end(), [&](const QList<QStandardItem*>& a, const QList<QStandardItem*>& b) {
    // A negative result puts a before b; the caller's value is passed through unchanged as the
    // third argument.
    return comparison(static_cast<intptr_t>(a[0]->data(kValueRole).toLongLong()),
                      static_cast<intptr_t>(b[0]->data(kValueRole).toLongLong()), value) < 0;
  });
  int reselect = -1;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (selected >= 0 && static_cast<intptr_t>(rows[r][0]->data(kValueRole).toLongLong()) == selectedValue)
      reselect = static_cast<int>(r);
    model.appendRow(rows[r]);
  }
  w->SetQuiet(false);
  // Runs after quiet has ended, so the owner hears kItemChanged with the item's new row.
  if (reselect >= 0) Select(reselect);
  return true;
}

bool clListView::SetView(int view) {
  auto* w = Widget(*this);
  if (!w) return false;
  // Asking for the view already shown skips the work and leaves ArrangeCount as it was.
  if (w->View() != view) w->ApplyView(view);
  view_ = view;
  return true;
}

int clListView::ArrangeCount() const {
  auto* w = Widget(*this);
  return w ? w->Arranged() : 0;
}

bool clListView::SetRect(const QRect& rect) {
  auto* w = Widget(*this);
  if (!w) return false;
  w->setGeometry(rect);
  // The wrapped views depend on the width, so a new rectangle needs a new layout.
  w->Arrange();
  return true;
}
