/*
 * Builds the Qt widgets and layouts of a dialog from a tree of res::DialogItem. BuildBody starts
 * the walk; BuildLayout handles the kinds that arrange others, BuildControl makes single widgets,
 * and AddTo chooses between them and calls itself for the contents of groups. A control made by
 * BuildControl gets its id, its hidden or disabled state and its signal wiring, in that order.
 * From then on its signals travel as messages to the nearest MessageTarget above it, looked up at
 * the moment of sending, and owner-drawn buttons ask that target to paint them.
 */
#include "kestlib/ui/builder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolButton>

#include "kestlib/ui/bridge.h"
#include "kestlib/ui/listview.h"

namespace kest::ui {

// ---- owner-drawn buttons -------------------------------------------------------

OwnerDrawButton::OwnerDrawButton(QWidget* parent, bool clickable) : QAbstractButton(parent) {
  setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize OwnerDrawButton::sizeHint() const {
  // After setFixedSize the minimum and maximum are equal, so a fixed size set directly on the
  // widget wins over fixed_.
  if (minimumSize() == maximumSize() && minimumSize().isValid()) return minimumSize();
  return fixed_.isValid() ? fixed_ : QSize(24, 24);
}

void OwnerDrawButton::SetFixed(QSize size) {
  fixed_ = size;
  setFixedSize(size);
  updateGeometry();
}

void OwnerDrawButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The item and its painter live only for this paint call; the owner must finish drawing before
  // Dispatch returns.
  clDrawItem item;
  item.controlId = ControlId(this);
  item.control = this;
  item.painter = &painter;
  item.width = width();
  item.height = height();
  if (isDown()) item.state |= kDrawSelected;
  if (!isEnabled()) item.state |= kDrawDisabled;
  if (hasFocus()) item.state |= kDrawFocus;
  MessageTarget* owner = OwnerTarget(this);
  // A result of 0 from the owner means it drew nothing, just as if there were no owner.
  if (!owner || !owner->Dispatch(msg::kDrawItem, static_cast<uintptr_t>(item.controlId), reinterpret_cast<intptr_t>(&item))) {
    // Nobody draws it: a plain button face.
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
  }
}

void OwnerDrawButton::mousePressEvent(QMouseEvent* event) {
  // Stored before the base class acts, so that whatever the press or click sets off already finds
  // the point.
  setProperty("tslnMousePoint", event->position().toPoint());
  QAbstractButton::mousePressEvent(event);
}

// The base class is not called, so the second press does not push the button down and its release
// gives no click. A double click thus sends kClicked once, for the first press, and then
// kButtonDoubleClick.
void OwnerDrawButton::mouseDoubleClickEvent(QMouseEvent* event) {
  setProperty("tslnMousePoint", event->position().toPoint());
  if (event->button() == Qt::LeftButton) SendCommand(this, notify::kButtonDoubleClick);
}

// ---- wiring --------------------------------------------------------------------

namespace {

void WireScrollBar(QScrollBar* bar) {
  QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar](int action) {
    // The owner is looked up on each action, so a bar moved to another parent reports to the new
    // one. The bar's address in lParam tells it from a window's own bars, which pass 0.
    DispatchScroll(OwnerTarget(bar), bar, action, reinterpret_cast<intptr_t>(bar));
  });
  QObject::connect(bar, &QAbstractSlider::sliderReleased, bar,
                   [bar] { DispatchThumbRelease(OwnerTarget(bar), bar, reinterpret_cast<intptr_t>(bar)); });
}

}  // namespace

void WireControl(QWidget* control) {
  if (auto* list = qobject_cast<QListWidget*>(control)) {
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list] { SendCommand(list, notify::kSelChange); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                     [list](QListWidgetItem*) { SendCommand(list, notify::kDoubleClick); });
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // activated comes only from the user's choice, so selecting an entry from code sends no
    // command.
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo,
                     [combo](int) { SendCommand(combo, notify::kSelChange); });
  } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
    // Unlike the combo box's signal, textChanged also fires when the program sets the text, so an
    // owner filling the field receives kEditChange from its own call.
    QObject::connect(line, &QLineEdit::textChanged, line, [line] { SendCommand(line, notify::kEditChange); });
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
    QObject::connect(plain, &QPlainTextEdit::textChanged, plain, [plain] { SendCommand(plain, notify::kEditChange); });
  } else if (auto* tabs = qobject_cast<QTabBar*>(control)) {
    QObject::connect(tabs, &QTabBar::currentChanged, tabs,
                     [tabs](int index) { SendNotify(tabs, notify::kTabSelChange, index); });
  } else if (auto* bar = qobject_cast<QScrollBar*>(control)) {
    WireScrollBar(bar);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    QObject::connect(button, &QAbstractButton::clicked, button, [button] { SendCommand(button, notify::kClicked); });
  }
}

// ---- building ------------------------------------------------------------------

namespace {

int CharWidth(const QWidget* w, int chars) { return chars > 0 ? w->fontMetrics().averageCharWidth() * chars : 0; }

void ApplyFlags(QWidget* w, const res::DialogItem& item) {
  // Hiding a widget explicitly keeps it hidden when its parent is shown later.
  if (item.flags & res::kHidden) w->setVisible(false);
  if (item.flags & res::kDisabled) w->setEnabled(false);
}

QIcon ArrowIcon(int bitmap) {
  const QImage image = res::LoadBitmap(bitmap);
  if (!image.isNull()) return QIcon(QPixmap::fromImage(image));
  return {};
}

// Makes one widget as a child of host, or returns null for a kind it does not build, such as a row
// or a group. Callers use that null to try something else or to leave the item out.
QWidget* BuildControl(const res::DialogItem& item, QWidget* host) {
  using res::Kind;
  QWidget* w = nullptr;
  const QString text = QString::fromStdString(item.text);
  switch (item.kind) {
    case Kind::Label: {
      auto* label = new QLabel(text, host);
      label->setTextFormat(Qt::PlainText);
      if (item.flags & res::kWrap) label->setWordWrap(true);
      if (item.flags & res::kCentre) label->setAlignment(Qt::AlignCenter);
      if (item.flags & res::kBold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
      }
      if (item.flags & res::kSunken) {
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
      }
      // Measured after the font is set, so a bold label is sized by its bold characters.
      if (item.chars) label->setMinimumWidth(CharWidth(label, item.chars));
      w = label;
      break;
    }
    case Kind::Edit: {
      if (item.flags & res::kMultiLine) {
        auto* edit = new QPlainTextEdit(host);
        edit->setReadOnly(item.flags & res::kReadOnly);
        w = edit;
      } else {
        auto* edit = new QLineEdit(host);
        // The star in the pattern lets the field be empty.
        if (item.flags & res::kDigits)
          edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
        if (item.flags & res::kPassword) edit->setEchoMode(QLineEdit::Password);
        edit->setReadOnly(item.flags & res::kReadOnly);
        w = edit;
      }
      // With 10 chars of 7 pixels on average the field is at least 82 pixels wide.
      if (item.chars) w->setMinimumWidth(CharWidth(w, item.chars) + 12);
      break;
    }
    case Kind::Button:
    case Kind::DefaultButton: {
      auto* button = new QPushButton(text, host);
      // Enter presses an auto-default button while it has the focus; the default button takes
      // Enter when no such button has it.
      button->setAutoDefault(true);
      if (item.kind == Kind::DefaultButton) button->setDefault(true);
      w = button;
      break;
    }
    case Kind::CheckBox: w = new QCheckBox(text, host); break;
    case Kind::Radio: {
      auto* radio = new QRadioButton(text, host);
      // Qt would otherwise make all radio buttons with the same parent exclude each other, though
      // several sets can share one host. AddTo puts them into button groups instead.
      radio->setAutoExclusive(false);
      w = radio;
      break;
    }
    case Kind::ComboBox: {
      auto* combo = new QComboBox(host);
      // The width follows the minimum length set below and not the entries, so a long entry cannot
      // widen the dialog.
      combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      if (item.chars) combo->setMinimumContentsLength(item.chars);
      w = combo;
      break;
    }
    case Kind::ListBox:
    case Kind::MultiListBox: {
      auto* list = new QListWidget(host);
      list->setSelectionMode(item.kind == Kind::ListBox ? QAbstractItemView::SingleSelection
                                                        : QAbstractItemView::ExtendedSelection);
      // With sorting on, a new entry goes to its sorted place, whatever row it was inserted at.
      if (item.flags & res::kSorted) list->setSortingEnabled(true);
      if (item.chars) list->setMinimumWidth(CharWidth(list, item.chars) + 24);
      if (item.lines) list->setMinimumHeight(list->fontMetrics().height() * item.lines + 8);
      w = list;
      break;
    }
    case Kind::ListView: {
      w = CreateListViewWidget(host, (item.flags & res::kSortHeaders) != 0);
      if (item.chars) w->setMinimumWidth(CharWidth(w, item.chars) + 24);
      if (item.lines) w->setMinimumHeight(w->fontMetrics().height() * (item.lines + 1) + 12);
      break;
    }
    case Kind::TabControl: {
      auto* tabs = new QTabBar(host);
      tabs->setDrawBase(true);
      tabs->setExpanding(false);
      w = tabs;
      break;
    }
    case Kind::HScrollBar: w = new QScrollBar(Qt::Horizontal, host); break;
    case Kind::OwnerDraw:
    case Kind::Picture: {
      // A picture without a bitmap number falls through to an owner-drawn button that takes no
      // focus, so the owner paints it.
      if (item.kind == Kind::Picture && item.bitmap) {
        auto* label = new QLabel(host);
        const QImage image = res::LoadBitmap(item.bitmap);
        if (!image.isNull()) label->setPixmap(QPixmap::fromImage(image));
        if (item.pixelWidth > 0 && item.pixelHeight > 0) label->setFixedSize(item.pixelWidth, item.pixelHeight);
        w = label;
      } else {
        auto* button = new OwnerDrawButton(host, item.kind == Kind::OwnerDraw);
        // Zero or negative sizes become 1 pixel.
        button->SetFixed(QSize(std::max(1, item.pixelWidth), std::max(1, item.pixelHeight)));
        w = button;
      }
      break;
    }
    case Kind::ArrowButton: {
      auto* button = new QToolButton(host);
      const QIcon icon = ArrowIcon(item.bitmap);
      if (!icon.isNull())
        button->setIcon(icon);
      else
        button->setArrowType(item.bitmap == 105 ? Qt::DownArrow : Qt::UpArrow);
      button->setAutoRepeat(true);
      button->setFocusPolicy(Qt::TabFocus);
      // Two of them stacked are as tall as an edit beside them.
      const int editHeight = QLineEdit(host).sizeHint().height();
      // For an edit 25 pixels high each button is 18 wide and 13 high; rounding the half up makes
      // two of them 26, never shorter than the edit.
      button->setFixedSize(std::max(18, editHeight * 3 / 4), (editHeight + 1) / 2);
      button->setIconSize(QSize(editHeight / 2 - 4, editHeight / 2 - 4));
      w = button;
      break;
    }
    case Kind::Icon: {
      QStyle::StandardPixmap which = QStyle::SP_MessageBoxInformation;
      if (item.bitmap == res::kIconQuestion) which = QStyle::SP_MessageBoxQuestion;
      if (item.bitmap == res::kIconWarning) which = QStyle::SP_MessageBoxWarning;
      if (item.bitmap == res::kIconError) which = QStyle::SP_MessageBoxCritical;
      auto* label = new QLabel(host);
      const int size = host->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, host);
      label->setPixmap(host->style()->standardIcon(which, nullptr, host).pixmap(size, size));
      label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
      w = label;
      break;
    }
    default: return nullptr;
  }
  SetControlId(w, item.id);
  ApplyFlags(w, item);
  // Wired last, so that nothing set above reaches the owner as a command.
  WireControl(w);
  return w;
}

// Declared ahead because the calls form a ring: BuildBox uses AddTo, which uses BuildLayout, which
// uses BuildBox.
void AddTo(QBoxLayout* box, const res::DialogItem& child, QWidget* host, QButtonGroup*& radios);

QBoxLayout* BuildBox(const res::DialogItem& item, QWidget* host, bool horizontal) {
  auto* box = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
  box->setContentsMargins(0, 0, 0, 0);
  if (item.flags & res::kTight) box->setSpacing(0);
  // Each box starts its own set of radio buttons, so those in a nested row do not exclude those in
  // the column around it.
  QButtonGroup* radios = nullptr;
  for (const res::DialogItem& child : item.children) AddTo(box, child, host, radios);
  return box;
}

// Returns null for a kind that is not a layout, which tells the caller to treat the item as a
// control.
QLayout* BuildLayout(const res::DialogItem& item, QWidget* host) {
  using res::Kind;
  switch (item.kind) {
    case Kind::Row: return BuildBox(item, host, true);
    case Kind::Column: return BuildBox(item, host, false);
    case Kind::Form: {
      auto* form = new QFormLayout;
      form->setContentsMargins(0, 0, 0, 0);
      form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
      form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      for (const res::DialogItem& field : item.children) {
        // A field is only a wrapper: its text is the row's label and its first child the control.
        // Further children are ignored, and a field without one gives no row.
        if (field.children.empty()) continue;
        const res::DialogItem& control = field.children.front();
        QWidget* w = BuildControl(control, host);
        if (w) {
          form->addRow(QString::fromStdString(field.text), w);
        } else if (QLayout* inner = BuildLayout(control, host)) {
          form->addRow(QString::fromStdString(field.text), inner);
        }
      }
      return form;
    }
    case Kind::Buttons: {
      auto* row = new QHBoxLayout;
      row->setContentsMargins(0, 0, 0, 0);
      // The stretch comes first and takes the spare width, which pushes the buttons to the right.
      row->addStretch(1);
      for (const res::DialogItem& child : item.children) {
        QWidget* w = BuildControl(child, host);
        if (!w) continue;
        // Buttons of one row share a comfortable common width.
        w->setMinimumWidth(std::max(w->sizeHint().width(), w->fontMetrics().averageCharWidth() * 12));
        row->addWidget(w);
      }
      return row;
    }
    default: return nullptr;
  }
}

// Adds one item to a box. The caller owns the radios pointer and passes the same one for all items
// of a box, so the first radio button creates the group and later ones join it.
void AddTo(QBoxLayout* box, const res::DialogItem& child, QWidget* host, QButtonGroup*& radios) {
  using res::Kind;
  const int stretch = child.flags & res::kExpand ? 1 : 0;
  switch (child.kind) {
    case Kind::Stretch: box->addStretch(1); return;
    case Kind::Spacing: box->addSpacing(child.pixelWidth); return;
    case Kind::Group: {
      auto* group = new QGroupBox(QString::fromStdString(child.text), host);
      SetControlId(group, child.id);
      auto* inner = new QVBoxLayout(group);
      // A group box starts a new set, so its radio buttons are independent of those outside it.
      QButtonGroup* groupRadios = nullptr;
      for (const res::DialogItem& c : child.children) AddTo(inner, c, group, groupRadios);
      // Disabling or hiding the group box takes everything inside it along.
      ApplyFlags(group, child);
      box->addWidget(group, stretch);
      return;
    }
    default: break;
  }
  if (QLayout* layout = BuildLayout(child, host)) {
    box->addLayout(layout, stretch);
    return;
  }
  QWidget* w = BuildControl(child, host);
  if (!w) return;
  if (child.kind == Kind::Radio) {
    if (!radios) {
      // Made only when a radio button turns up, and owned by host, which deletes it.
      radios = new QButtonGroup(host);
      radios->setExclusive(true);
    }
    radios->addButton(static_cast<QAbstractButton*>(w));
  }
  // An empty alignment lets the widget fill its cell; the kinds below keep their own size and are
  // placed within it.
  Qt::Alignment align;
  if (child.kind == Kind::OwnerDraw || child.kind == Kind::Picture || child.kind == Kind::ArrowButton)
    align = Qt::AlignCenter;
  if (child.kind == Kind::Icon) align = Qt::AlignTop;
  box->addWidget(w, stretch, align);
}

}  // namespace

// The widgets already belong to host, but the returned layout is not installed on it here; that is
// left to the caller.
QLayout* BuildBody(const res::DialogItem& item, QWidget* host) {
  if (QLayout* layout = BuildLayout(item, host)) return layout;
  // A single control or group: put it in a column.
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  QButtonGroup* radios = nullptr;
  // AddTo is used because it also handles a group, for which BuildControl returns null.
  AddTo(column, item, host, radios);
  return column;
}

}  // namespace kest::ui
