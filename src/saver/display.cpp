/*
 * Draws the saver's picture in memory: tiles are blended one at a time onto a surface that starts
 * as a copy of a prepared background. Initialize has to succeed first, since it creates both
 * images and loads the tiles; after that Drop adds a tile and Wipe restores the background and
 * writes the titles. The background is kept apart from the surface, so a change to it shows only
 * at the next copy. Failing pictures and tile sets are replaced by fallbacks rather than stopping
 * the saver.
 */
#include "saver/display.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <vector>

#include "kestlib/context.h"

namespace {

constexpr char kTitle[] = "Tessellan";

// Text onto the surface, whose rows lie bottom-up in memory: the painter
// is flipped so that top-down coordinates land on the right rows.
void DrawTitleText(const clImage& surface, const std::string& text, const QRect& box, int align, QColor colour,
                   QColor shadow) {
  QImage view(surface.Pixels(), surface.Width(), surface.Height(), surface.Stride(), QImage::Format_ARGB32);
  QPainter painter(&view);
  // Together the two calls map y to height - y, so text placed near y = 2 ends up in the last rows
  // of memory, which are the top of the picture.
  painter.translate(0, surface.Height());
  painter.scale(1, -1);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(SaverFont());
  const QString s = QString::fromStdString(text);
  const int flags = align | Qt::AlignTop | Qt::TextWordWrap;
  // The shadow goes first, one pixel right and down, so that the text proper covers it.
  painter.setPen(shadow);
  painter.drawText(box.translated(1, 1), flags, s);
  painter.setPen(colour);
  painter.drawText(box, flags, s);
}

}  // namespace

QFont SaverFont() {
  constexpr int kLine = 20;
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setPixelSize(kLine);
  // The line height of a font can exceed its pixel size. A height of 23 gives 20 * 20 / 23 = 17,
  // rounded down.
  const int height = QFontMetrics(font).height();
  if (height > kLine) font.setPixelSize(kLine * kLine / height);
  return font;
}

clDropChoice ChooseDrop(uint32_t pictureRandom, uint32_t faceRandom, uint32_t turnRandom) {
  clDropChoice c;
  c.back = pictureRandom % 12 == 0;
  if (!c.back) {
    // 144 equally likely values: 0..135 give faces 0..33 four times each, and 136..143 give faces
    // 34..41 once each (136 - 102 = 34, 143 - 102 = 41).
    const int32_t a = static_cast<int32_t>(faceRandom % 144);
    c.face = a < 136 ? a / 4 : a - 102;
  }
  c.rotated = turnRandom % 8 == 0;
  return c;
}

int32_t DropCoordinate(uint32_t random, int32_t client, int32_t picture) {
  // The result runs from 0 to range - 1: a client of 800 and a picture of 60 give 0..739. A
  // picture as large as the client or larger goes to 0, which also avoids a modulo by zero.
  const int32_t range = client - picture;
  return range > 0 ? static_cast<int32_t>(random % static_cast<uint32_t>(range)) : 0;
}

int LargestSize(const clTileSetInfo& info) {
  int best = 0;
  // Starting below zero lets the first size win even with an area of 0; the strict comparison
  // further down keeps the earlier size on a tie.
  int64_t bestArea = -1;
  for (int k = 0; k < info.SizeCount(); ++k) {
    const clTileSize& s = info.sizes[static_cast<std::size_t>(k)];
    const int64_t area = int64_t{s.width + s.depthX} * (s.height + s.depthY);
    if (area > bestArea) {
      best = k;
      bestArea = area;
    }
  }
  return best;
}

int LargestSize(const clSaverSettings& settings, const std::string& file) {
  // A file that cannot be read itself borrows the sizes of the last listed
  // set; its load then fails and the fallbacks take over.
  clTileSetInfo info;
  if (info.Read(file)) return LargestSize(info);
  if (!settings.tileSets.empty() && info.Read(settings.tileSets.back().file)) return LargestSize(info);
  return 0;
}

bool clSaverDisplay::Initialize(int32_t w, int32_t h, clSaverSettings& settings) {
  Free();
  if (!device_.CreateSurface(w, h, surface_)) return false;
  if (!background_.CreateImage(w, h)) return false;
  web_ = settings.web;
  // Needs background_ at its final size, because the width and height to fill are taken from it.
  ChangeBackground(settings);
  // The result is not needed here: without tiles the display still comes up, and message_ tells
  // DrawTitles what to show.
  ChangeTileSet(settings);
  surface_.Copy(background_, 0, 0);
  return true;
}

void clSaverDisplay::Free() {
  tiles_.Free();
  background_.Free();
  surface_.Free();
  device_.Free();
  pictureUsed_ = false;
}

void clSaverDisplay::ChangeBackground(const clSaverSettings& settings) {
  const int32_t w = background_.Width(), h = background_.Height();
  const SaverBackground kind = settings.Kind();
  pictureUsed_ = false;
  if (kind == SaverBackground::kStretched || kind == SaverBackground::kTiled) {
    clImage picture;
    if (picture.DecodeFile(settings.image)) {
      if (kind == SaverBackground::kStretched) {
        background_.Stretch(picture, w, h);
      } else {
        background_.TileFill(picture, w, h);
      }
      background_.SetAlpha(255);
      pictureUsed_ = true;
      return;
    }
  }
  // A picture that failed to decode arrives here too and gets the plain colour. The top byte is
  // forced to 255 so that the colour is opaque.
  const clColour opaque = settings.color | 0xFF000000u;
  if (kind == SaverBackground::kFaded) {
    background_.Fade(opaque, h);
  } else {
    background_.Fill(opaque);
  }
}

bool clSaverDisplay::ChangeTileSet(clSaverSettings& settings) {
  // Tried in this order: the chosen set, the two defaults, then the listed ones. A set may occur
  // twice, which only costs another attempt.
  std::vector<std::string> candidates = {settings.tileset, clSaverSettings::kDefaultTileSet,
                                         clSaverSettings::kSecondTileSet};
  // With those damaged or missing, any set that reads will do.
  for (const clSaverTileSet& listed : settings.tileSets) candidates.push_back(listed.file);
  for (const std::string& file : candidates) {
    bool loaded = false;
    try {
      loaded = tiles_.Load(file, LargestSize(settings, file)) && tiles_.IsLoaded();
    } catch (...) {
      loaded = false;  // a damaged file: try the next one
    }
    if (loaded) {
      // The caller's settings are changed to name the set really in use.
      if (file != settings.tileset) settings.tileset = file;
      message_.clear();
      return true;
    }
    // Clears what a failed load may have left, so that after the last failure IsLoaded does not
    // let Drop go on.
    tiles_.Free();
  }
  message_ = "Unable to load tileset (*.tiles) files.";
  return false;
}

void clSaverDisplay::Wipe() {
  // Copying the whole background removes the dropped tiles and the old titles, so the titles have
  // to be drawn again afterwards.
  surface_.Copy(background_, 0, 0);
  DrawTitles();
}

void clSaverDisplay::DrawTitles() {
  const int32_t w = surface_.Width(), h = surface_.Height();
  if (surface_.IsEmpty()) return;
  DrawTitleText(surface_, kTitle, QRect(4, 2, w - 8, 40), Qt::AlignLeft, Qt::white, Qt::black);
  if (!web_.empty()) DrawTitleText(surface_, web_, QRect(4, h - 20, w - 8, 20), Qt::AlignRight, Qt::black, Qt::white);
  // Without tiles to drop the screen says why, rather than staying empty.
  if (!message_.empty())
    DrawTitleText(surface_, message_, QRect(4, h / 2 - 20, w - 8, 40), Qt::AlignHCenter, Qt::white, Qt::black);
}

clRect clSaverDisplay::Drop(const Random& random) {
  if (!tiles_.IsLoaded() || surface_.IsEmpty()) return {};
  // Separate declarations fix the order of the draws; calls written as arguments of ChooseDrop
  // could be evaluated in any order.
  const uint32_t r1 = random(), r2 = random(), r3 = random();
  const clDropChoice choice = ChooseDrop(r1, r2, r3);
  const clImage* picture = nullptr;
  if (choice.back) {
    picture = choice.rotated ? &tiles_.RotatedBack() : &tiles_.Back();
  } else {
    picture = choice.rotated ? tiles_.RotatedTile(choice.face) : tiles_.Tile(choice.face);
  }
  // A face the set cannot supply is replaced by the upright back, even if a rotated picture was
  // chosen; without a back nothing is drawn and the result is an empty rectangle.
  if (picture == nullptr || picture->IsEmpty()) picture = &tiles_.Back();
  if (picture->IsEmpty()) return {};
  const int32_t x = DropCoordinate(random(), surface_.Width(), picture->Width());
  const int32_t y = DropCoordinate(random(), surface_.Height(), picture->Height());
  surface_.AlphaOver(*picture, x, y);
  return clRect::Sized(x, y, picture->Width(), picture->Height());
}
