// tsln-gamepics FOLDER: paints the opening position of deal 1 of every game
// type the game list can start into FOLDER/<key>.png, then FOLDER/games.stamp.
// The pictures show exactly what a player sees, so they follow every change
// of a game's layout or drawing.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/game.h"
#include "game/interface.h"
#include "gamelist/gameinfo.h"
#include "gamelist/registry.h"
#include "kestlib/ui/bridge.h"
#include "playerdata/settings.h"
#include "shell/offscreen.h"

namespace {

constexpr int kPictureWidth = 480;
constexpr int kMargin = 12;

// The part of the picture that differs from the background (the colour of
// its top left corner), with a margin: the board without the empty table.
QRect Board(const QImage& image) {
  const QRgb background = image.pixel(0, 0);
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] != background) box |= QRect(x, y, 1, 1);
    }
  }
  if (box.isEmpty()) return image.rect();
  return box.adjusted(-kMargin, -kMargin, kMargin, kMargin).intersected(image.rect());
}

void QuietSettings() {
  clSettings& s = Settings();
  s.prompt = false;
  s.autoSave = false;
  s.climbMode = false;
  s.animation = false;
  s.sounds = false;
}

// The game area of the row's deal 1, scaled to the pages' width.
bool Paint(const clGameInfo& info, const std::filesystem::path& file) {
  clInterface& ui = Interface();
  ui.RequestGame(info.name, "");
  ui.SwitchGame();
  clGame* game = ui.Current();
  bool ok = false;
  if (game && Settings().gameName == info.name) {
    QuietSettings();
    Settings().gameNumber = 1;
    game->RestartGame();
    PumpEvents();
    QWidget* client = kest::ui::ClientOf(ui.MainWindow().Handle());
    const QImage area = client->grab(ui.GetGameArea()).toImage().convertToFormat(QImage::Format_RGB32);
    QImage picture = area.copy(Board(area));
    if (picture.width() > kPictureWidth) picture = picture.scaledToWidth(kPictureWidth, Qt::SmoothTransformation);
    ok = !picture.isNull() && picture.save(QString::fromStdString(file.string()), "PNG");
  }
  ui.InitGameList();
  PumpEvents();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tsln-gamepics FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!StartOffscreenProgram("Help Pictures", 900, 700)) {
    std::fprintf(stderr, "tsln-gamepics: the game could not be started\n");
    return 1;
  }
  QuietSettings();
  int painted = 0;
  for (const clGameInfo& info : GameTable()) {
    if (!FactoryOf(info)) continue;
    const std::filesystem::path file = folder / (std::string(info.key) + ".png");
    if (!Paint(info, file)) {
      std::fprintf(stderr, "tsln-gamepics: %s could not be painted\n", info.name);
      return 1;
    }
    ++painted;
  }
  std::ofstream(folder / "games.stamp") << painted << " pictures\n";
  return 0;
}
