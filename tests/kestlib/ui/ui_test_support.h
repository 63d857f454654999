#pragma once
// Shared by the window and dialog tests: one QApplication for the whole
// test program, modal dialogs driven from a timer, screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace ui_testing {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "tsln-ui-tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) app_ = new QApplication(argc, argv);
  }

 private:
  QApplication* app_ = nullptr;
};

inline const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new QtEnvironment), true);

// Runs `action` with the modal dialog once it is on screen (within a
// few seconds); a missing dialog fails the test.
inline void WhenModal(std::function<void(QWidget*)> action, int attempts = 200) {
  QTimer::singleShot(10, [action, attempts] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->isVisible()) {
      action(w);
    } else if (attempts > 0) {
      WhenModal(action, attempts - 1);
    } else {
      ADD_FAILURE() << "no modal dialog appeared";
    }
  });
}

// Lets queued events (posted messages, deferred deletes) run.
inline void Pump() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

// Saves a picture of the widget as TSLN_TEST_OUT/<name>.png; the path.
inline std::string Screenshot(QWidget* w, const std::string& name) {
  const char* out = std::getenv("TSLN_TEST_OUT");
  const QString dir = QString::fromUtf8(out ? out : ".") + "/screenshots";
  QDir().mkpath(dir);
  const QString path = dir + "/" + QString::fromStdString(name) + ".png";
  w->grab().save(path);
  return path.toStdString();
}

// The contrast ratio of two colours as the accessibility guidelines
// define it (1 to 21; readable text needs 4.5).
inline double Luminance(const QColor& c) {
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double Contrast(const QColor& a, const QColor& b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

}  // namespace ui_testing
