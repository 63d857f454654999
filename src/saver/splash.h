#pragma once
// The saver's splash: "tessel.jpg" with the version line, centred over
// the saver window.
#include <QImage>
#include <QWidget>

// The 400 x 300 picture with its text; null when "tessel.jpg" does not load.
QImage MakeSaverSplashPicture();

class clSaverSplash : public QWidget {
 public:
  // Null when there is no picture (then nothing is shown).
  static clSaverSplash* Create(QWidget* owner);
  explicit clSaverSplash(const QImage& picture, QWidget* owner);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};
