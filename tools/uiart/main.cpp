// Writes every interface picture of the program into the data folder:
//   uiart FOLDER           all pictures
//   uiart --sheet FILE     one contact sheet of them all, for looking at
//   uiart --zoom IN N OUT [X Y W H]  IN (or a part) enlarged N times
#include <QGuiApplication>
#include <cstdio>
#include <functional>

#include "paint.h"
#include "pictures.h"

namespace {

// One picture to make: its path below the data folder and a function that draws it, saves it to
// the full path and returns false if that fails.
struct Output {
  const char* name;
  std::function<bool(const QString&)> write;
};

bool Png(const QImage& img, const QString& path) { return uiart::SavePng(img, path); }

}  // namespace

// Returns 0 when everything was written, 1 when a picture could not be saved and 2 for a wrong
// argument count. The application object comes first because Qt needs it for fonts.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == QStringLiteral("--sheet")) {
    return uiart::SavePng(uiart::ContactSheet(), args[2]) ? 0 : 1;
  }
  // The counts include the program's name, so 5 means no part was given and 9 that X Y W H follow.
  // The part is cut out before enlarging, so it is measured in pixels of the input.
  if ((args.size() == 5 || args.size() == 9) && args[1] == QStringLiteral("--zoom")) {
    QImage in(args[2]);
    if (args.size() == 9) in = in.copy(args[5].toInt(), args[6].toInt(), args[7].toInt(), args[8].toInt());
    return uiart::SavePng(uiart::Zoom(in, args[3].toInt()), args[4]) ? 0 : 1;
  }
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: uiart FOLDER | uiart --sheet FILE\n");
    return 2;
  }
  const QString dir = args[1] + QStringLiteral("/");
  // Each function draws its picture when the loop below calls it, so building this table paints
  // nothing.
  const std::vector<Output> outputs = {
      {"tsln.iface", [](const QString& p) { return Png(uiart::InterfaceImage(), p); }},
      {"tsln_help.iface", [](const QString& p) { return Png(uiart::HelpCenterPicture(), p); }},
      {"tessel.jpg", [](const QString& p) { return uiart::SaveJpeg(uiart::SaverSplashPicture(), p, 92); }},
      {"tsln.jpg", [](const QString& p) { return uiart::SaveJpeg(uiart::BackgroundPicture(), p, 90); }},
      {"res/100.png", [](const QString& p) { return Png(uiart::ProgramIcon(256), p); }},
      {"res/103.png", [](const QString& p) { return Png(uiart::ToolBarStrip(), p); }},
      {"res/10002.png", [](const QString& p) { return Png(uiart::ListImages(17), p); }},
      {"res/10003.png", [](const QString& p) { return Png(uiart::ListImages(32), p); }},
      {"res/10004.png", [](const QString& p) { return Png(uiart::ListImages(24), p); }},
  };
  // A failed picture is reported and counted, but the rest are still written; the count decides
  // the exit code at the end.
  int failures = 0;
  for (const Output& out : outputs) {
    if (!out.write(dir + QString::fromLatin1(out.name))) {
      std::fprintf(stderr, "uiart: cannot write %s%s\n", qPrintable(dir), out.name);
      ++failures;
    }
  }
  for (const uiart::HelpPicture& pic : uiart::HelpPictures()) {
    if (!Png(pic.image, dir + QStringLiteral("help/images/") + pic.name)) {
      std::fprintf(stderr, "uiart: cannot write help picture %s\n", qPrintable(pic.name));
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
