/*
 * Runs modal dialogs and tabbed property sheets as Qt widgets whose behaviour comes from one
 * clDialog or clPropertyPage object each. Events become messages that pass through Dispatch: the
 * object's OnMessage sees them first, and what it leaves goes on to handlers such as OnCommand,
 * OnOK or OnApply, whose answers decide whether the window may close. For a dialog the order is
 * attach the object, initialise, then exec. A sheet adds its pages first, then starts, and sets up
 * a page only when its tab is first opened. The rest of the code centres windows, fits them to the
 * screen and moves oversized contents into a scroll area.
 */
#include "kestlib/ui/dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <vector>

#include "kestlib/ui/bridge.h"
#include "kestlib/ui/builder.h"
#include "kestlib/ui/resource.h"
#include "kestlib/ui/window.h"

// ---- default virtual operations ------------------------------------------------

clDialog::~clDialog() = default;
bool clDialog::OnMessage(WindowHandle, uint32_t, uintptr_t, intptr_t, intptr_t&) { return false; }
bool clDialog::OnCommand(WindowHandle, int, int, WindowHandle) { return false; }
void clDialog::OnInit(WindowHandle) {}
bool clDialog::OnOK(WindowHandle) { return true; }
bool clDialog::OnCancel(WindowHandle) { return true; }

clPropertyPage::~clPropertyPage() = default;
bool clPropertyPage::OnMessage(WindowHandle, uint32_t, uintptr_t, intptr_t, intptr_t&) { return false; }
bool clPropertyPage::OnCommand(WindowHandle, int, int, WindowHandle) { return false; }
bool clPropertyPage::OnDrawItem(WindowHandle, int, const clDrawItem&) { return false; }
void clPropertyPage::OnInit(WindowHandle) {}
bool clPropertyPage::OnKillActive(WindowHandle) {
  // Without a sheet this does nothing, so the default also works on a page that has not been
  // activated.
  SetChanged(this, false);
  return true;
}
bool clPropertyPage::OnApply(WindowHandle) {
  SetChanged(this, false);
  return true;
}

namespace kest::ui {
namespace {

// Relative luminance from 0 (black) to 1 (white). Each channel is made linear before weighting,
// and the three weights add up to 1.
double Luminance(const QColor& c) {
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Ranges from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 + 0.05). The order of
// the arguments does not matter.
double Contrast(const QColor& a, const QColor& b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Text on a coloured background stays readable whatever the desktop's own
// colours are: a text colour too close to its background (black inherited
// from a light theme on navy, a dark theme's white on a pale colour) gives
// way to black or white, whichever stands out more.
void KeepTextReadable(QWidget* w) {
  QPalette palette = w->palette();
  const QColor background = palette.color(QPalette::Window);
  // Worked case: black on navy (0, 0, 128) has a luminance of about 0.016 behind it, so the
  // contrast is about 1.3 and the text is replaced. White reaches about 16 there, so white is
  // chosen.
  if (Contrast(palette.color(QPalette::WindowText), background) >= 4.5) return;
  const QColor text = Contrast(Qt::black, background) >= Contrast(Qt::white, background) ? QColor(Qt::black)
                                                                                        : QColor(Qt::white);
  palette.setColor(QPalette::WindowText, text);
  w->setPalette(palette);
}

// Colours and fonts the object asks for, per static text and for the dialog.
void ApplyControlColours(MessageTarget* target, QWidget* surface) {
  // Asks the object about one control and applies the answer to w. Dispatch has no default for
  // kCtlColor and gives 0, so a widget is changed only when OnMessage takes the message and leaves
  // a non-zero result. The answer comes back through the fields of `colour`, which lives just for
  // this call.
  auto ask = [target](int id, QWidget* w) -> bool {
    clControlColour colour;
    colour.controlId = id;
    colour.control = w;
    if (!target->Dispatch(msg::kCtlColor, static_cast<uintptr_t>(id), reinterpret_cast<intptr_t>(&colour))) return false;
    QPalette palette = w->palette();
    if (colour.backgroundColour >= 0) {
      palette.setColor(QPalette::Window, ColourFromRef(colour.backgroundColour));
      // A child widget does not paint its Window colour by itself, so without this the new
      // background would not show.
      w->setAutoFillBackground(true);
    }
    if (colour.textColour >= 0) {
      palette.setColor(QPalette::WindowText, ColourFromRef(colour.textColour));
    }
    w->setPalette(palette);
    // Runs after both colours are set, because the check reads them back from the widget's
    // palette. It can therefore override a text colour the object asked for.
    KeepTextReadable(w);
    if (colour.fontHeight > 0 || colour.fontWeight > 0) {
      QFont font = w->font();
      if (colour.fontHeight > 0) font.setPixelSize(colour.fontHeight);
      // Weights are reduced to two steps: 700 gives bold, 500 gives normal.
      if (colour.fontWeight > 0) font.setWeight(colour.fontWeight >= 600 ? QFont::Bold : QFont::Normal);
      w->setFont(font);
    }
    return true;
  };
  // The dialog's own text colour reaches everything not asked for (group
  // titles, tab labels).
  ask(0, surface);
  // Labels and groups come after the surface because they inherit its palette: one that sets just
  // a background is then checked against the dialog's text colour.
  for (QLabel* label : surface->findChildren<QLabel*>()) ask(ControlId(label), label);
  for (QGroupBox* group : surface->findChildren<QGroupBox*>()) ask(ControlId(group), group);
}

// The window of one dialog. It does not own the clDialog, which has to outlive it. Messages that
// arrive before AttachObject get 0.
class DialogWidget : public QDialog, public MessageTarget {
 public:
  DialogWidget(const res::Dialog& resource, QWidget* owner) : QDialog(owner) {
    setWindowTitle(QString::fromStdString(resource.caption));
    Qt::WindowFlags flags = windowFlags() & ~Qt::WindowContextHelpButtonHint;
    if (resource.flags & res::kNoCloseBox) flags &= ~Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(BuildBody(resource.body, this));
    // SetFixedSize ties the window to the layout's size hint, so it follows controls being shown
    // or hidden. It also raises the minimum size, which is why FitToScreen cannot simply shrink
    // such a dialog.
    if (!(resource.flags & res::kResizable)) outer->setSizeConstraint(QLayout::SetFixedSize);
    setSizeGripEnabled(false);
  }
  ~DialogWidget() override { KillAllTimers(); }

  QWidget* Widget() override { return this; }

  void AttachObject(clDialog* object) {
    object_ = object;
    setProperty("tslnDialogObject", QVariant::fromValue<void*>(object));
  }
  clDialog* Object() const { return object_; }

  // Returns the object's own result when OnMessage handles the message; otherwise 1 for a command
  // that was dealt with and 0 for the rest. A command packs the control id in the low word of
  // wParam and the notification code in the high word. An unhandled kClose is sent round again as
  // a Cancel command, so OnMessage and OnCommand both get to see that too.
  intptr_t Dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    if (!object_) return 0;
    intptr_t result = 1;
    if (object_->OnMessage(this, message, wParam, lParam, result)) return result;
    if (message == msg::kCommand) return Command(HighWord(wParam), LowWord(wParam), reinterpret_cast<QWidget*>(lParam));
    if (message == msg::kClose) {
      // The close box is the Cancel button.
      Dispatch(msg::kCommand, MakeWParam(kIdCancel, notify::kClicked), reinterpret_cast<intptr_t>(FindControl(this, kIdCancel)));
    }
    return 0;
  }

  // Needs an attached object, since object_ is used here without a check. The window is sized and
  // centred before OnInit, so OnInit finds a real position and may change it.
  void Initialise() {
    if (QLayout* l = layout()) l->activate();
    adjustSize();
    CenterDialog(this);
    // Compared after OnInit to tell whether the object moved the dialog; an unchanged position
    // means it may be centred again.
    const QPoint before = pos();
    object_->OnInit(this);
    // Follows OnInit, so colours the object works out there are already known. Fonts set here can
    // change the size hint, hence the second layout pass below.
    ApplyControlColours(this, this);
    if (QLayout* l = layout()) l->activate();
    adjustSize();
    // Controls shown or hidden by OnInit change the size: stay centred
    // unless OnInit placed the dialog itself.
    if (pos() == before) CenterDialog(this);
    FitToScreen(this);
  }

  // ending_ must be set before done(): a close event raised while finishing is then accepted
  // rather than turned into another Cancel command.
  void End(int result) {
    ending_ = true;
    done(result);
  }

 protected:
  bool event(QEvent* event) override {
    if (HandleEvent(event)) return true;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        // Mouse events that HandleInput does not take still reach QDialog.
        if (object_ && HandleInput(event, true)) return true;
        break;
      default: break;
    }
    return QDialog::event(event);
  }

  void paintEvent(QPaintEvent* event) override {
    QDialog::paintEvent(event);
    if (!object_) return;
    QPainter p(this);
    // The painter lives on this stack frame, so the pointer is valid only while kPaint is being
    // dispatched and is cleared before returning. The base class has painted by then, so the
    // object draws on top of it.
    painter = &p;
    damaged = event->rect();
    Dispatch(msg::kPaint, 0, 0);
    painter = nullptr;
  }

  void keyPressEvent(QKeyEvent* event) override {
    // Enter on the numeric keypad carries KeypadModifier and has to count as plain Enter. Other
    // combinations, such as Ctrl+Return, go to QDialog.
    if (event->modifiers() == Qt::NoModifier || (event->modifiers() & Qt::KeypadModifier)) {
      if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        PressEnter();
        return;
      }
      if (event->key() == Qt::Key_Escape) {
        reject();
        return;
      }
    }
    QDialog::keyPressEvent(event);
  }

  // QDialog::reject is not called, so the dialog stays open when OnCommand takes the command or
  // OnCancel answers false.
  void reject() override {
    // Esc: the Cancel command, whether or not there is a Cancel button.
    Dispatch(msg::kCommand, MakeWParam(kIdCancel, notify::kClicked), reinterpret_cast<intptr_t>(FindControl(this, kIdCancel)));
  }

  // The close is refused first and then offered as kClose. The window goes away only if that path
  // reaches End.
  void closeEvent(QCloseEvent* event) override {
    if (ending_) {
      event->accept();
      return;
    }
    event->ignore();
    Dispatch(msg::kClose, 0, 0);
  }

 private:
  // Called from Dispatch alone, which has already checked object_. OK and Cancel return 1 even
  // when OnOK or OnCancel refuses, because the command was still dealt with.
  intptr_t Command(int code, int id, QWidget* control) {
    if (object_->OnCommand(this, code, id, control)) return 1;
    if (id == kIdOk) {
      if (object_->OnOK(this)) End(1);
      return 1;
    }
    if (id == kIdCancel) {
      if (object_->OnCancel(this)) End(0);
      return 1;
    }
    return 0;
  }

  void PressEnter() {
    // The focused push button, else the default one, else OK.
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled()) {
      focused->click();
      return;
    }
    for (QPushButton* b : findChildren<QPushButton*>()) {
      if (b->isDefault() && b->isVisible()) {
        // A visible default button that is disabled uses up the key: nothing is clicked and no OK
        // command follows.
        if (b->isEnabled()) b->click();
        return;
      }
    }
    Dispatch(msg::kCommand, MakeWParam(kIdOk, notify::kClicked), 0);
  }

  clDialog* object_ = nullptr;
  bool ending_ = false;
};

// ---- property sheets -----------------------------------------------------------

class SheetWidget;

// The contents of one tab. Until Activate has run, Dispatch drops every message, so controls being
// built cannot call into a page object that has not had OnInit.
class PageWidget : public QWidget, public MessageTarget {
 public:
  PageWidget(const res::Dialog& resource, clPropertyPage* object, SheetWidget* sheet)
      : object_(object), sheet_(sheet) {
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(BuildBody(resource.body, this));
    // Takes up spare height, so the controls of a short page stay at the top when another page
    // makes the tab area taller.
    outer->addStretch(1);
  }
  ~PageWidget() override { KillAllTimers(); }

  QWidget* Widget() override { return this; }
  clPropertyPage* Object() const { return object_; }
  bool Initialised() const { return initialised_; }

  intptr_t Dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  void Activate();

 protected:
  bool event(QEvent* event) override {
    if (HandleEvent(event)) return true;
    return QWidget::event(event);
  }

 private:
  clPropertyPage* object_;
  SheetWidget* sheet_;
  // Set once by Activate and never cleared. Apply and sibling queries skip pages where it is
  // false.
  bool initialised_ = false;
};

}  // namespace
}  // namespace kest::ui

// Writes the private sheet_ of clPropertyPage through friendship. It has to be in the global
// namespace, where the header's friend declaration names it, so the surrounding namespaces are
// closed and reopened around it.
struct clPageAccess {
  static void SetSheet(clPropertyPage* page, WindowHandle sheet) { page->sheet_ = sheet; }
};

namespace kest::ui {
namespace {

class SheetWidget : public QDialog {
 public:
  SheetWidget(QWidget* owner, const QString& caption) : QDialog(owner) {
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setUsesScrollButtons(true);
    outer->addWidget(tabs_);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    outer->addWidget(buttons_);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    buttons_->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons_->button(QDialogButtonBox::Apply)->setEnabled(false);
    QObject::connect(buttons_->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] { PressOk(); });
    // Cancel asks no page: neither OnKillActive nor OnApply is called.
    QObject::connect(buttons_->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, [this] { done(0); });
    QObject::connect(buttons_->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { ApplyAll(); });
    QObject::connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { TabChanged(index); });
  }

  void AddPage(PageWidget* page, const QString& title) {
    // The first addTab makes tab 0 current and emits currentChanged. Unblocked, that would run
    // TabChanged and activate page 0 while the sheet is still being built.
    const QSignalBlocker block(tabs_);
    tabs_->addTab(page, title);
    pages_.push_back(page);
    changed_.push_back(false);
  }

  // Call once all pages are added. Tab 0 is already current by then, so no signal arrives and the
  // page is activated directly.
  void Start() {
    current_ = -1;
    if (!pages_.empty()) {
      tabs_->setCurrentIndex(0);
      current_ = 0;
      pages_[0]->Activate();
    }
  }

  // Returns the first match, or -1 for an object that is not on this sheet.
  int Index(const clPropertyPage* page) const {
    for (std::size_t i = 0; i < pages_.size(); ++i)
      if (pages_[i]->Object() == page) return static_cast<int>(i);
    return -1;
  }

  // Apply stays enabled while at least one page is marked. With pages 0 and 2 marked, clearing 0
  // leaves it on, and clearing 2 as well turns it off.
  void SetChanged(const clPropertyPage* page, bool changed) {
    const int i = Index(page);
    if (i < 0) return;
    changed_[i] = changed;
    bool any = false;
    for (bool c : changed_) any = any || c;
    buttons_->button(QDialogButtonBox::Apply)->setEnabled(any);
  }

  // The page that asked is included, so its own OnInit runs again too.
  void QuerySiblings() {
    for (PageWidget* page : pages_)
      if (page->Initialised()) page->Dispatch(msg::kQuerySiblings, 0, 0);
  }

  bool Applied() const { return applied_; }

 protected:
  // The base class rejects a visible dialog, so the close box ends the sheet with 0 as Cancel
  // does, without asking a page.
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    QDialog::closeEvent(event);
  }

 private:
  // The reply is read from the record, not from Dispatch's return value. A page that handles the
  // notification in OnMessage therefore has to fill in `answer` itself.
  intptr_t Notify(PageWidget* page, int code) {
    clNotification n;
    n.code = code;
    n.control = this;
    page->Dispatch(msg::kNotify, 0, reinterpret_cast<intptr_t>(&n));
    return n.answer;
  }

  bool KillActive() {
    if (current_ < 0) return true;
    return Notify(pages_[current_], notify::kPageKillActive) != kPageInvalid;
  }

  // The signal comes after the tab has already switched, so a refusal has to switch back: going
  // from 0 to 2 with page 0 refusing sets tab 0 again. current_ still holds the old page until
  // KillActive has agreed.
  void TabChanged(int index) {
    if (switching_ || index == current_) return;
    if (!KillActive()) {
      // The page refuses to be left.
      switching_ = true;
      tabs_->setCurrentIndex(current_);
      switching_ = false;
      return;
    }
    current_ = index;
    if (index >= 0) pages_[index]->Activate();
  }

  // Asks the current page for permission to leave, then applies the opened pages in tab order and
  // stops at the first refusal. Pages before that one have already had their OnApply. Pages never
  // opened hold no edits and are skipped.
  bool ApplyAll() {
    if (!KillActive()) return false;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      if (!pages_[i]->Initialised()) continue;
      if (Notify(pages_[i], notify::kPageApply) == kPageInvalid) {
        // Brings the refusing page to the front. If page 0 is current and page 2 refuses, the
        // signal is muted by switching_, so page 0 is not asked again, and current_ and Activate
        // have to be handled here by hand.
        if (static_cast<int>(i) != current_) {
          switching_ = true;
          tabs_->setCurrentIndex(static_cast<int>(i));
          switching_ = false;
          current_ = static_cast<int>(i);
          pages_[i]->Activate();
        }
        return false;
      }
    }
    applied_ = true;
    return true;
  }

  void PressOk() {
    if (ApplyAll()) done(1);
  }

  QTabWidget* tabs_;
  QDialogButtonBox* buttons_;
  // Index i means the same page here, in changed_ and among the tabs. AddPage keeps the three in
  // step. The sheet owns the widgets through Qt's parent links.
  std::vector<PageWidget*> pages_;
  std::vector<bool> changed_;
  // The page that counts as active, -1 before Start. It can differ from the tab widget's index
  // while a switch is being decided.
  int current_ = -1;
  bool switching_ = false;
  // Set by a complete ApplyAll and never reset, so a later Cancel does not hide that something was
  // applied.
  bool applied_ = false;
};

// Defined after SheetWidget because passing sheet_ as a window handle needs the complete class.
intptr_t PageWidget::Dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!initialised_) return 0;
  intptr_t result = 1;
  if (object_->OnMessage(this, message, wParam, lParam, result)) return result;
  switch (message) {
    case msg::kDrawItem: {
      const auto* item = reinterpret_cast<const clDrawItem*>(lParam);
      return item && object_->OnDrawItem(this, item->controlId, *item) ? 1 : 0;
    }
    case msg::kQuerySiblings: object_->OnInit(this); return 1;
    case msg::kCommand:
      return object_->OnCommand(this, HighWord(wParam), LowWord(wParam), reinterpret_cast<QWidget*>(lParam)) ? 1 : 0;
    case msg::kNotify: {
      auto* n = reinterpret_cast<clNotification*>(lParam);
      if (!n) return 0;
      switch (n->code) {
        case notify::kPageSetActive: clPageAccess::SetSheet(object_, sheet_); return 1;
        case notify::kPageKillActive: n->answer = object_->OnKillActive(this) ? kPageNoError : kPageInvalid; return 1;
        case notify::kPageApply: n->answer = object_->OnApply(this) ? kPageNoError : kPageInvalid; return 1;
        default: return 0;
      }
    }
    default: return 0;
  }
}

void PageWidget::Activate() {
  if (!initialised_) {
    // Set before OnInit, because messages raised by controls while OnInit fills them, and the
    // colour queries after it, would otherwise be dropped by Dispatch.
    initialised_ = true;
    // Comes before OnInit so that SetChanged and QuerySiblings called from there find the sheet.
    clPageAccess::SetSheet(object_, sheet_);
    CenterDialog(sheet_);
    FitToScreen(sheet_);
    object_->OnInit(this);
    ApplyControlColours(this, this);
  }
  // Sent on every activation, not just the first, and after OnInit when both happen.
  clNotification n;
  n.code = notify::kPageSetActive;
  n.control = sheet_;
  Dispatch(msg::kNotify, 0, reinterpret_cast<intptr_t>(&n));
}

}  // namespace
}  // namespace kest::ui

using kest::ui::DialogWidget;
using kest::ui::PageWidget;
using kest::ui::SheetWidget;

// ---- dialogs -------------------------------------------------------------------

namespace {

// A function-local static is created on first use, so an observer can be set even from another
// static initialiser.
std::function<void(bool)>& ModalObserver() {
  static std::function<void(bool)> observer;
  return observer;
}

}  // namespace

void SetModalObserver(std::function<void(bool running)> observer) { ModalObserver() = std::move(observer); }

clModalScope::clModalScope() {
  // Calling an empty std::function throws, so having no observer is checked for first.
  if (ModalObserver()) ModalObserver()(true);
}

clModalScope::~clModalScope() {
  if (ModalObserver()) ModalObserver()(false);
}

// Returns -1 for a null object or an unknown template, before any window exists. Otherwise it
// blocks until the dialog ends. The scope object is declared after the widget, so the observer
// hears false before the widget is destroyed.
int DoModalResult(clDialog* dialog, int templateId, WindowHandle owner) {
  const res::Dialog* resource = res::FindDialog(templateId);
  if (!dialog || !resource) return -1;
  DialogWidget widget(*resource, owner ? owner->window() : nullptr);
  widget.AttachObject(dialog);
  widget.Initialise();
  const clModalScope modal;
  return widget.exec();
}

bool DoModalOwned(clDialog* dialog, int templateId, WindowHandle owner) {
  return DoModalResult(dialog, templateId, owner) == 1;
}

bool DoModal(clDialog* dialog, int templateId, const clWindow& owner) {
  return DoModalOwned(dialog, templateId, owner.Handle());
}

// A dialog goes through End so that ending_ is set; a sheet needs just done(). Null, a page or any
// other window gives false.
bool EndDialog(WindowHandle dialog, int result) {
  if (auto* w = dynamic_cast<DialogWidget*>(dialog)) {
    w->End(result);
    return true;
  }
  if (auto* sheet = dynamic_cast<SheetWidget*>(dialog)) {
    sheet->done(result);
    return true;
  }
  return false;
}

// On a dialog this runs the full Cancel path, so OnCancel can still refuse. A sheet is no
// MessageTarget, so nothing happens for it.
void PressCancel(WindowHandle dialog) {
  if (auto* t = dynamic_cast<kest::ui::MessageTarget*>(dialog))
    t->Dispatch(msg::kCommand, MakeWParam(kIdCancel, notify::kClicked),
                reinterpret_cast<intptr_t>(FindControl(dialog, kIdCancel)));
}

namespace {

// The free area of the screen the window belongs on: its owner's, else the
// one under it, else the primary screen.
QRect AvailableArea(const QWidget* window) {
  QScreen* screen = nullptr;
  if (const QWidget* parent = window->parentWidget()) screen = parent->window()->screen();
  if (!screen) screen = QGuiApplication::screenAt(window->geometry().center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// The frame the window manager puts around the window. Known once a window
// has been shown (the window's own or its owner's); before that, room for a
// title bar is kept.
QMargins FrameMargins(QWidget* window) {
  if (const QWindow* handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
    return handle->frameMargins();
  if (const QWidget* parent = window->parentWidget()) {
    const QWidget* owner = parent->window();
    const QRect outer = owner->frameGeometry(), inner = owner->geometry();
    if (owner->isVisible() && outer != inner)
      return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
              outer.bottom() - inner.bottom()};
  }
  const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
  // At least 24 pixels are kept for the title bar, even when the style reports less.
  return {0, std::max(title, 24), 0, 0};
}

// Moves the dialog's contents into a scroll area, so a dialog laid out
// taller or wider than the screen can be shown at the screen's size.
void ScrollContents(QWidget* window, QSize room) {
  // The caller has checked that a layout exists. The size is noted before the contents move, since
  // it is what the window is measured by afterwards.
  QLayout* outer = window->layout();
  const QSize wanted = window->size();
  auto* content = new QWidget;
  auto* inner = new QVBoxLayout(content);
  inner->setContentsMargins(outer->contentsMargins());
  inner->setSpacing(outer->spacing());
  while (QLayoutItem* item = outer->takeAt(0)) {
    if (QLayout* l = item->layout()) {
      // addLayout rejects a layout that still has a parent, so it is detached first. A layout is
      // its own item and must not be deleted here, whereas the separate item around a widget
      // passes to the caller of takeAt and is deleted below.
      l->setParent(nullptr);
      inner->addLayout(l);
    } else if (QWidget* w = item->widget()) {
      inner->addWidget(w);
      delete item;
    } else {
      inner->addItem(item);
    }
  }
  auto* scroll = new QScrollArea(window);
  scroll->setObjectName(QStringLiteral("tslnDialogScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // The dialog's own background (a coloured results dialog) shows through.
  scroll->viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  scroll->setWidget(content);
  outer->setContentsMargins(0, 0, 0, 0);
  // With SetFixedSize still in force, the layout would hold the window at its size hint. The
  // minimum and maximum it left behind are lifted below for the same reason.
  outer->setSizeConstraint(QLayout::SetDefaultConstraint);
  outer->addWidget(scroll);
  window->setMinimumSize(0, 0);
  window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // The bar that is needed takes room of its own.
  const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
  QSize size = wanted;
  // A vertical bar costs width and a horizontal one height. With room for 1000x700, contents of
  // 600x900 and a bar of 16, the window is asked for 616x900 and cut to 616x700.
  if (wanted.height() > room.height()) size.rwidth() += bar;
  if (wanted.width() > room.width()) size.rheight() += bar;
  window->resize(size.boundedTo(room));
}

}  // namespace

QSize RoomOnScreen(WindowHandle window) {
  if (!window) return {};
  const QRect area = AvailableArea(window);
  if (area.isEmpty()) return {};
  return area.size().shrunkBy(FrameMargins(window));
}

void FitToScreen(WindowHandle window) {
  if (!window || !window->isWindow()) return;
  const QRect area = AvailableArea(window);
  if (area.isEmpty()) return;
  const QMargins frame = FrameMargins(window);
  const QSize room = area.size().shrunkBy(frame);
  if (room.isEmpty()) return;
  // Pending layout changes are applied first; otherwise the size read next could be out of date.
  if (QLayout* l = window->layout(); l && l->isEnabled()) l->activate();
  const QSize size = window->size();
  if (size.width() > room.width() || size.height() > room.height()) {
    // A minimum above the room means that a plain resize would clip the contents, so such a window
    // gets a scroll area instead. The name lookup below prevents wrapping twice, since a sheet
    // comes here again as its pages are first opened.
    const bool fixed = window->minimumWidth() > room.width() || window->minimumHeight() > room.height();
    QLayout* l = window->layout();
    if (fixed && l && l->isEnabled() && !window->findChild<QScrollArea*>(QStringLiteral("tslnDialogScroll"))) {
      ScrollContents(window, room);
    } else {
      // The minimum has to come down first, or resize() would stop at it.
      window->setMinimumSize(window->minimumSize().boundedTo(room));
      window->resize(size.boundedTo(room));
    }
  }
  // pos() is the frame's top-left: the whole frame goes inside the area,
  // and when it cannot, its top-left corner (the title bar) does.
  const int fullWidth = window->width() + frame.left() + frame.right();
  const int fullHeight = window->height() + frame.top() + frame.bottom();
  // For an area from 0 to 1920 and a full width of 800, x = 1500 becomes 1120. At a full width of
  // 2000 the inner minimum is at most -80 and the outer maximum gives 0, so the left edge wins.
  const int x = std::max(area.left(), std::min(window->x(), area.left() + area.width() - fullWidth));
  const int y = std::max(area.top(), std::min(window->y(), area.top() + area.height() - fullHeight));
  if (x != window->x() || y != window->y()) window->move(x, y);
}

// Windows without a parent stay where they are. An owner at x = 100 with width 1000 puts a dialog
// 400 wide at 100 + 300 = 400. A dialog larger than its owner starts left of or above it, so
// callers here run FitToScreen afterwards.
void CenterDialog(WindowHandle window) {
  if (!window) return;
  QWidget* parent = window->parentWidget();
  if (!parent) return;
  const QRect area = parent->window()->frameGeometry();
  const QRect own = window->frameGeometry();
  window->move(area.left() + (area.width() - own.width()) / 2, area.top() + (area.height() - own.height()) / 2);
}

void ShowControl(WindowHandle dialog, int id) {
  if (WindowHandle c = FindControl(dialog, id)) c->show();
}

void HideControl(WindowHandle dialog, int id) {
  if (WindowHandle c = FindControl(dialog, id)) c->hide();
}

void EnableControl(WindowHandle dialog, int id, bool enable) {
  if (WindowHandle c = FindControl(dialog, id)) c->setEnabled(enable);
}

// Null for sheets, pages and other windows as well.
clDialog* DialogObject(WindowHandle dialog) {
  auto* w = dynamic_cast<DialogWidget*>(dialog);
  return w ? w->Object() : nullptr;
}

// ---- property sheets -------------------------------------------------------------

void SetChanged(clPropertyPage* page, bool changed) {
  if (!page) return;
  // Sheet() is null before the first activation and again after RunOwned has finished, and the
  // cast then gives null, so the call has no effect.
  if (auto* sheet = dynamic_cast<SheetWidget*>(page->Sheet())) sheet->SetChanged(page, changed);
}

void QuerySiblings(clPropertyPage* page) {
  if (!page) return;
  if (auto* sheet = dynamic_cast<SheetWidget*>(page->Sheet())) sheet->QuerySiblings();
}

// The page is kept as a plain pointer and has to live until the sheet has run; the title text is
// copied.
void clPropertySheet::AddPage(clPropertyPage* page, const char* title) {
  if (count_ >= kMaxPages || !page) return;
  Record& r = pages_[count_++];
  r.page = page;
  r.useTitle = title != nullptr;
  r.title = title ? title : "";
}

int clPropertySheet::Run(const clWindow& owner, const std::string& caption) { return RunOwned(owner.Handle(), caption); }

// All page widgets are built before one is activated, so a missing resource gives -1 without any
// OnInit having run. The widgets already made are deleted with the local sheet.
int clPropertySheet::RunOwned(WindowHandle owner, const std::string& caption) {
  if (count_ == 0) return -1;
  SheetWidget sheet(owner ? owner->window() : nullptr, QString::fromStdString(caption));
  for (int i = 0; i < count_; ++i) {
    const res::Dialog* resource = res::FindDialog(pages_[i].page->TemplateId());
    if (!resource) return -1;
    auto* page = new PageWidget(*resource, pages_[i].page, &sheet);
    sheet.AddPage(page, QString::fromStdString(pages_[i].useTitle ? pages_[i].title : resource->caption));
  }
  sheet.adjustSize();
  CenterDialog(&sheet);
  sheet.Start();
  // Start has run the first page's OnInit, which can change the sheet's size, so the fit is
  // checked once more before showing.
  FitToScreen(&sheet);
  const clModalScope modal;
  const int result = sheet.exec();
  // The pages forget the sheet that is about to go.
  for (int i = 0; i < count_; ++i) clPageAccess::SetSheet(pages_[i].page, nullptr);
  // Pressing Apply and then Cancel gives result 0 with Applied() true, so 1 is returned. A sheet
  // ended with any other value counts as 0 unless something was applied.
  return result == 1 || sheet.Applied() ? 1 : 0;
}
