#pragma once
// One QApplication for a whole test program, made on first use (the tests
// run on the offscreen platform).
#include <QApplication>

namespace testing_support {

inline QApplication& EnsureApplication() {
  static int argc = 1;
  static char name[] = "tsln-tests";
  static char* argv[] = {name, nullptr};
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace testing_support
