#pragma once
// Every picture the program ships; each function paints one picture.
#include <QImage>
#include <QString>
#include <vector>

namespace uiart {

// "tsln.iface": filter buttons, splash, about box, panel pattern and the
// layout preview's tiles at the places the game cuts them from.
QImage InterfaceImage();
QImage FilterButton(int button, int state);  // 160 x 40
QImage PanelPattern();                       // 164 x 128, tiles seamlessly
QImage SplashPicture();                      // 400 x 300
QImage AboutPicture();                       // 400 x 300
QImage PreviewTile(int w, int h, int depth);

// "tessel.jpg": the screen saver's splash.
QImage SaverSplashPicture();
// "tsln_help.iface": the help center's face, 785 x 568.
QImage HelpCenterPicture();
// Tool bar strip, bitmap 103: 20 images of 32 x 32.
QImage ToolBarStrip();
QImage ToolBarImage(int index);  // one 32 x 32 image
// List view image lists, one image per family: 10003 (32), 10004 (24), 10002 (17).
constexpr int kListImageCount = 14;
QImage ListImages(int size);
// The program icon, resource 100.
QImage ProgramIcon(int size);
// "tsln.jpg": the players' default background picture (tiles seamlessly).
QImage BackgroundPicture();

// Pictures for the help pages: name (file name below help/images) and picture.
struct HelpPicture {
  QString name;
  QImage image;
};
std::vector<HelpPicture> HelpPictures();

// Everything above on one sheet, for looking at.
QImage ContactSheet();
// A picture enlarged `scale` times without smoothing, over a checker board.
QImage Zoom(const QImage& img, int scale);

}  // namespace uiart
