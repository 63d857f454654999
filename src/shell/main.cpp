#include <QApplication>
#include <QLabel>

// Placeholder entry until the main window arrives.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("Tessellan 2.80"));
  window.setWindowTitle(QStringLiteral("Tessellan 2.80"));
  window.resize(640, 480);
  window.show();
  return app.exec();
}
