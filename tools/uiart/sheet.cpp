// One sheet with every picture, some enlarged, for looking at them together.
#include "paint.h"
#include "pictures.h"

namespace uiart {

namespace {

// Lays pictures out like words on a page: x_ and y_ mark the next free place, and rowH_ holds the
// tallest entry of the current row.
class Sheet {
 public:
  explicit Sheet(QImage& img) : p_(&img) { p_.setFont(Font(kSans, 13, QFont::Bold)); }
  // Places a picture at `scale` on the current row, with its title above.
  void Put(const QImage& img, const QString& title, int scale = 1) {
    const int w = img.width() * scale, h = img.height() * scale;
    // On a row that is still empty rowH_ is 0, so wrapping an overwide picture leaves no blank
    // row.
    if (x_ + w > 1960) NewRow();
    p_.setPen(Qt::white);
    p_.drawText(QRect(x_, y_, w + 200, 18), Qt::AlignLeft, title);
    Checker(QRect(x_, y_ + 20, w, h));
    p_.drawImage(QRect(x_, y_ + 20, w, h), img);
    x_ += w + 24;
    // The 44 covers 20 pixels for the title and a gap of 24 below the picture.
    rowH_ = std::max(rowH_, h + 44);
  }
  void NewRow() {
    x_ = 16;
    y_ += rowH_;
    rowH_ = 0;
  }

 private:
  // Stepping by 8 changes the quotient by one, so the squares alternate even when r does not start
  // on a multiple of 8. Intersecting keeps edge squares off neighbouring pictures.
  void Checker(const QRect& r) {
    for (int y = r.top(); y < r.bottom(); y += 8)
      for (int x = r.left(); x < r.right(); x += 8)
        p_.fillRect(QRect(x, y, 8, 8).intersected(r), ((x + y) / 8) % 2 ? QColor(200, 200, 200) : QColor(150, 150, 150));
  }
  QPainter p_;
  int x_ = 16, y_ = 16, rowH_ = 0;
};

}  // namespace

QImage Zoom(const QImage& img, int scale) {
  scale = std::max(1, scale);
  QImage out = NewCanvas(img.width() * scale, img.height() * scale);
  QPainter p(&out);
  for (int y = 0; y < out.height(); y += 8)
    for (int x = 0; x < out.width(); x += 8)
      p.fillRect(QRect(x, y, 8, 8), ((x + y) / 8) % 2 ? QColor(200, 200, 200) : QColor(150, 150, 150));
  // No smoothing hint is set on this painter, so each source pixel becomes a hard-edged block.
  p.drawImage(out.rect(), img);
  return out;
}

QImage ContactSheet() {
  QImage img = NewCanvas(1980, 2400, QColor(60, 60, 66));
  {
    // The inner scope destroys the sheet, and with it the painter open on img, before img is
    // returned.
    Sheet s(img);
    s.Put(InterfaceImage(), QStringLiteral("tsln.iface"));
    s.Put(ProgramIcon(256), QStringLiteral("res/100.png"));
    s.Put(ProgramIcon(256).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation), QStringLiteral("48"));
    s.Put(ProgramIcon(256).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation), QStringLiteral("16"), 2);
    s.NewRow();
    s.Put(ToolBarStrip(), QStringLiteral("res/103.png x2"), 2);
    s.NewRow();
    s.Put(ListImages(32), QStringLiteral("res/10003.png x2"), 2);
    s.Put(ListImages(24), QStringLiteral("res/10004.png x2"), 2);
    s.NewRow();
    s.Put(ListImages(17), QStringLiteral("res/10002.png x3"), 3);
    s.Put(ListImages(32), QStringLiteral("res/10003.png"));
    s.NewRow();
    s.Put(HelpCenterPicture(), QStringLiteral("tsln_help.iface"));
    s.Put(SaverSplashPicture(), QStringLiteral("tessel.jpg"));
    s.Put(BackgroundPicture().scaled(512, 384), QStringLiteral("tsln.jpg (half)"));
    s.NewRow();
    for (const HelpPicture& pic : HelpPictures()) s.Put(pic.image, QStringLiteral("help/images/") + pic.name);
  }
  return img;
}

}  // namespace uiart
