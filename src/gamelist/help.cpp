/*
 * Shows help pages in a single reusable window. Each call turns a context number into a path
 * through HelpPagePath, then OpenPage creates the window if none exists, loads the page and brings
 * the window to the front. Links clicked inside come back through Follow, which decides between
 * the window itself and the desktop's web browser.
 */
#include "gamelist/help.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "gamelist/helptopics.h"
#include "kestlib/file.h"
#include "kestlib/ui/dialog.h"

namespace {

class clHelpWindow : public QWidget {
 public:
  clHelpWindow() {
    setWindowTitle(QStringLiteral("Tessellan Help"));
    // Closing deletes the window, which clears the QPointer in Window(), so the next OpenPage
    // builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* contents = new QPushButton(QStringLiteral("Contents"), this);
    auto* back = new QPushButton(QStringLiteral("Back"), this);
    auto* forward = new QPushButton(QStringLiteral("Forward"), this);
    browser_ = new QTextBrowser(this);
    // Web links go to the browser; pages of the help folder stay here.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { Follow(url); });
    // There is no history yet; the two signals below switch the buttons on and off as it grows or
    // is walked.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    // This goes through OpenPage again, which finds this same window and reuses it.
    connect(contents, &QPushButton::clicked, this, [] { ShowHelpContents(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addLayout(buttons);
    column->addWidget(browser_, 1);
    resize(720, 620);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect desk = screen->availableGeometry();
      move(desk.center() - QPoint(width() / 2, height() / 2));
    }
    FitToScreen(this);
  }

  QTextBrowser* Browser() const { return browser_; }

  void Open(const std::string& path) {
    // Regular files only: the browser would wait on a FIFO for ever.
    std::string chosen = kest::IsRegularFile(path) ? path : HelpPagePath(0);
    const QString file = QString::fromStdString(chosen);
    // Second fallback: even the contents page is missing, so a built-in message is shown instead.
    if (!kest::IsRegularFile(chosen)) {
      browser_->setHtml(QStringLiteral("<h2>Help is not installed</h2><p>The help pages were not found in the "
                                       "program's data folder.</p>"));
      return;
    }
    browser_->setSource(QUrl::fromLocalFile(file));
  }

 private:
  void Follow(const QUrl& url) {
    if (url.isRelative() || url.isLocalFile()) {
      // Relative links are resolved against the page on show: "tiles.html" on /help/index.html
      // becomes /help/tiles.html. Links of other schemes, such as mailto, do nothing.
      browser_->setSource(browser_->source().resolved(url));
    } else if (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https")) {
      QDesktopServices::openUrl(url);
    }
  }

  QTextBrowser* browser_;
};

// Does not own the window; it reads as null once the window is deleted, so callers must test it.
QPointer<clHelpWindow>& Window() {
  static QPointer<clHelpWindow> window;
  return window;
}

void OpenPage(const std::string& path) {
  if (!Window()) Window() = new clHelpWindow;
  Window()->Open(path);
  Window()->show();
  Window()->raise();
  Window()->activateWindow();
}

}  // namespace

void ShowHelp(int context) { OpenPage(HelpPagePath(context)); }

void ShowHelpContents() { OpenPage(HelpPagePath(0)); }

QWidget* HelpWindow() { return Window().data(); }

QTextBrowser* HelpBrowser() { return Window() ? Window()->Browser() : nullptr; }
