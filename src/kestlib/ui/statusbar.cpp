/*
 * Shows a line of text fields along the bottom of a window's client area, each field a label in a
 * QStatusBar that is positioned by hand. Create has to come first; the other calls reach the
 * widget through a QPointer, which turns null when Qt deletes the bar along with its parent, so
 * they then report failure or an empty result. The bar does not follow its parent's size by
 * itself: Resize has to be called after each change.
 */
#include "kestlib/ui/statusbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <vector>

#include "kestlib/context.h"
#include "kestlib/ui/bridge.h"

namespace {

// Every part is a sunken label with a little room on both sides.
void StylePart(QLabel* label) {
  // Plain text keeps Qt from reading markup into a text such as "<b>", so it is shown and measured
  // literally.
  label->setTextFormat(Qt::PlainText);
  label->setContentsMargins(4, 0, 4, 0);
  label->setFrameShape(QFrame::StyledPanel);
  label->setFrameShadow(QFrame::Sunken);
}

class StatusWidget : public QStatusBar {
 public:
  explicit StatusWidget(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    // The client area paints only its own board, so the bar fills its own
    // background or the board shows through under the texts.
    setAutoFillBackground(true);
    SetParts({-1});
  }

  // Rebuilds all labels, carrying texts over by index; texts beyond the new count are lost. Edges
  // {100, 250, -1} give widths of 100 and 150, and the third part takes the remaining room.
  void SetParts(const std::vector<int>& edges) {
    std::vector<QString> texts;
    for (QLabel* l : parts_) {
      texts.push_back(l->text());
      // removeWidget only takes the label out of the bar's layout, so it still has to be deleted.
      removeWidget(l);
      delete l;
    }
    parts_.clear();
    int left = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
      auto* label = new QLabel(this);
      StylePart(label);
      if (i < texts.size()) label->setText(texts[i]);
      const bool last = edges[i] < 0;
      if (last) {
        label->setMinimumWidth(0);
        addWidget(label, 1);
      } else {
        // An edge left of the previous one would give a negative width, so it is held at 0: {100,
        // 80} yields 100 and 0.
        label->setFixedWidth(std::max(0, edges[i] - left));
        addWidget(label, 0);
        left = edges[i];
      }
      parts_.push_back(label);
    }
  }

  std::vector<QLabel*> parts_;
};

// Null when the bar is gone, since dynamic_cast passes a null pointer through.
StatusWidget* Widget(const QPointer<QWidget>& w) { return dynamic_cast<StatusWidget*>(w.data()); }

}  // namespace

void clStatusBar::Create(WindowHandle parent) {
  QWidget* client = kest::ui::ClientOf(parent);
  if (!client) RaiseContext("clStatusBar::Initialize");
  auto* bar = new StatusWidget(client);
  kest::ui::SetControlId(bar, kControlId);
  window_ = bar;
  created_ = true;
  shown_ = true;
  // Placed before it is shown, so it does not appear first at a default position.
  Resize();
  bar->show();
}

WindowHandle clStatusBar::Handle() const { return window_.data(); }

// isVisible is also false while a parent window is hidden, so this can be 0 although IsShown,
// which keeps the last request, is true.
int clStatusBar::Height() const {
  QWidget* w = window_.data();
  return w && w->isVisible() ? w->height() : 0;
}

int clStatusBar::Width() const {
  QWidget* w = window_.data();
  return w && w->isVisible() ? w->width() : 0;
}

bool clStatusBar::Show() {
  QWidget* w = window_.data();
  if (!w) return false;
  w->show();
  shown_ = true;
  return true;
}

bool clStatusBar::Hide() {
  QWidget* w = window_.data();
  if (!w) return false;
  w->hide();
  shown_ = false;
  return true;
}

bool clStatusBar::Resize() {
  QWidget* w = window_.data();
  if (!w || !w->parentWidget()) return false;
  const int h = w->sizeHint().height();
  const QWidget* parent = w->parentWidget();
  // With a parent 600 pixels high and a hint of 22, the bar starts at y = 578.
  w->setGeometry(0, parent->height() - h, parent->width(), h);
  return true;
}

bool clStatusBar::SetParts(int count, const int* rightEdges) {
  StatusWidget* bar = Widget(window_);
  if (!bar || count <= 0 || !rightEdges) return false;
  // Copies the edges, so the caller's array must hold count values but need not outlive the call.
  bar->SetParts(std::vector<int>(rightEdges, rightEdges + count));
  return true;
}

bool clStatusBar::SetText(int part, const std::string& text) {
  StatusWidget* bar = Widget(window_);
  if (!bar || part < 0 || part >= static_cast<int>(bar->parts_.size())) return false;
  bar->parts_[part]->setText(QString::fromStdString(text));
  return true;
}

std::string clStatusBar::Text(int part) const {
  StatusWidget* bar = Widget(window_);
  if (!bar || part < 0 || part >= static_cast<int>(bar->parts_.size())) return {};
  return bar->parts_[part]->text().toStdString();
}

int clStatusBar::PartCount() const {
  StatusWidget* bar = Widget(window_);
  return bar ? static_cast<int>(bar->parts_.size()) : 0;
}

int clStatusBar::MeasureText(const std::string& text) const {
  StatusWidget* bar = Widget(window_);
  return bar ? bar->fontMetrics().horizontalAdvance(QString::fromStdString(text)) : -1;
}

int clStatusBar::PartWidth(const std::string& text) const {
  StatusWidget* bar = Widget(window_);
  if (!bar) return -1;
  // A temporary label, styled like a real part and parented to the bar to take its font. It never
  // enters parts_, and its destructor detaches it from the bar.
  QLabel probe(bar);
  StylePart(&probe);
  probe.setText(QString::fromStdString(text));
  return probe.sizeHint().width();
}

bool clStatusBar::Destroy() {
  QWidget* w = window_.data();
  // Forgotten first, so later calls find no bar while the widget still waits for deletion.
  window_ = nullptr;
  created_ = false;
  shown_ = false;
  if (!w) return false;
  // deleteLater acts only once the event loop runs, so the bar is hidden at once.
  w->hide();
  w->deleteLater();
  return true;
}
