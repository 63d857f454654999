#include <QApplication>

// Placeholder entry until the screen saver arrives.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return 0;
}
